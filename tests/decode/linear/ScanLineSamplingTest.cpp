/*
 * Drives the engine's scan-line code through an image fixture and checks its endpoints, sample
 * counts, sample positions and sample values. The engine keeps its current line as shared state:
 * clipping or segment setup leaves endpoints there, and sampling reads them and fills in positions
 * and samples. Tests that target sampling write the endpoints directly and so must do so before
 * each sampling call. Expected wide samples come from two independent models, one in
 * floating-point geometry and one in integer weights, so the engine is compared with a separate
 * calculation.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace {

// Every pixel its own value, so a sample shows which pixels it read.
void fillDistinct(TestImage& image) {
    // Values stay within 3 to 252, so none is zero or wraps in a byte. Moving one column changes
    // the value by 7 and one row by 13, modulo 250, so reading a direct neighbour by mistake gives
    // a different number.
    for (int32_t r = 0; r < image.rows; ++r)
        for (int32_t c = 0; c < image.columns; ++c)
            image.at(r, c) = static_cast<uint8_t>((c * 7 + r * 13) % 250 + 3);
}

// Writes endpoints straight into the engine without clipping, which lets a test choose exact
// extents or even endpoints outside the image. Samples and counts from an earlier line are left as
// they were until sampling runs again.
void setLine(LinearDecoder& engine, int32_t firstRow, int32_t firstColumn, int32_t lastRow,
             int32_t lastColumn, bool smallBars = false) {
    engine.line.firstRow = firstRow;
    engine.line.firstColumn = firstColumn;
    engine.line.lastRow = lastRow;
    engine.line.lastColumn = lastColumn;
    engine.line.smallBars = smallBars ? 1 : 0;
}

// Input is a point and a direction; the expected endpoints are where that line crosses the first
// or last row or column, rounded to whole pixels. For slope 2 through row 50, column 100, row 0
// lies 50 rows up and so 25 columns left, at 75; row 99 gives 124.5, expected as 125. Directions
// close to an axis snap to it, so a row step of 0.5 beside a column step of 1.0 still yields one
// full row.
TEST(ScanLineSamplingTest, ClipsALineToWhereItMeetsTheBorder) {
    struct Case {
        // The input gives column before row, whereas the expected points are written row first;
        // mixing the two orders would swap the axes of a new case.
        const char* what;
        int32_t column, row;
        float columnStep, rowStep;
        bool meets;
        ImagePoint first, last;
    };
    // 100 rows, 200 columns.
    const Case cases[] = {
        {"nearly horizontal: the whole row", 150, 30, 1.0f, 0.5f, true, {30, 0}, {30, 199}},
        {"(0.5, 0.5) counts as vertical", 40, 70, 0.5f, 0.5f, true, {0, 40}, {99, 40}},
        {"steep: vertical", 12, 3, 0.89f, 5.0f, true, {0, 12}, {99, 12}},
        {"slope 2", 100, 50, 1.0f, 2.0f, true, {0, 75}, {99, 125}},
        {"slope -2", 100, 50, -1.0f, 2.0f, true, {0, 125}, {99, 76}}, // 75.5 rounds up
        {"through the corner: the farthest pair", 50, 50, 1.0f, 1.0f, true, {0, 0}, {99, 99}},
        {"shallow across the side borders", 100, 50, 4.0f, 1.0f, true, {25, 0}, {75, 199}},
        {"vertical outside", 250, 10, 0.0f, 1.0f, false, {}, {}},
        {"diagonal past the image", 300, 50, 1.0f, 1.0f, false, {}, {}},
    };
    EngineFixture fixture(100, 200);
    for (const Case& c : cases) {
        EXPECT_EQ(fixture.engine.clipLineToImage(c.column, c.row, c.columnStep, c.rowStep), c.meets)
            << c.what;
        // Without a crossing there are no expected endpoints, so whatever the line holds then is
        // not checked.
        if (!c.meets)
            continue;
        const ScanLine& line = fixture.engine.line;
        EXPECT_EQ(line.firstRow, c.first.row) << c.what;
        EXPECT_EQ(line.firstColumn, c.first.column) << c.what;
        EXPECT_EQ(line.lastRow, c.last.row) << c.what;
        EXPECT_EQ(line.lastColumn, c.last.column) << c.what;
    }
}

// Tells the two sampling modes apart by their counts alone. A wide line moves one axis at a time
// and needs the sum of both extents plus one, while a narrow line needs only the longer extent
// plus one. Extents 20 and 40 give 41 samples normally but 61 with small bars, which lower the
// slope at which wide sampling begins. The 7 and 8 over 40 cases straddle 10 degrees, whose
// tangent is about 0.176.
TEST(ScanLineSamplingTest, SamplesNearAxisLinesNarrowAndDiagonalOnesWide) {
    struct Case {
        const char* what;
        int32_t rowExtent, columnExtent;
        bool smallBars;
        bool wide;
    };
    const Case cases[] = {
        {"slope 1", 40, 40, false, true},
        {"slope 0.5", 20, 40, false, false},
        {"slope 0.5 with small bars", 20, 40, true, true},
        {"slope 0.1 with small bars", 4, 40, true, false},
        {"just inside 10 degrees", 7, 40, true, false},
        {"just outside 10 degrees", 8, 40, true, true},
        {"steep slope 0.8", 40, 32, false, true},
        {"steep slope 0.75", 40, 30, false, false},
        {"vertical", 40, 0, true, false},
    };
    EngineFixture fixture;
    for (const Case& c : cases) {
        setLine(fixture.engine, 20, 100, 20 + c.rowExtent, 100 + c.columnExtent, c.smallBars);
        const int32_t longer = std::max(c.rowExtent, c.columnExtent);
        const int32_t expected = c.wide ? c.rowExtent + c.columnExtent + 1 : longer + 1;
        EXPECT_EQ(fixture.engine.sampleScanLine(), expected) << c.what;
        EXPECT_EQ(fixture.engine.line.sampleCount, expected) << c.what;
    }
}

// Uses a shallow line of extents 11 and 100, so there is one sample per column and the row is the
// rounded one.
TEST(ScanLineSamplingTest, NarrowSamplesArePixelsOnTheLine) {
    EngineFixture fixture(100, 200);
    fillDistinct(fixture.image);
    LinearDecoder& engine = fixture.engine;
    setLine(engine, 10, 5, 21, 105); // slope 0.11
    ASSERT_EQ(engine.sampleScanLine(), 101);
    const ScanLine& line = engine.line;
    for (int32_t i = 0; i <= 100; ++i) {
        EXPECT_EQ(line.sampleColumns[i], 5 + i);
        const double onLine = 10 + i * 11.0 / 100.0;
        // Half a pixel is allowed inclusively because a tie may round either way: at sample 50 the
        // line is at row 15.5, so 15 and 16 both pass.
        EXPECT_LE(std::fabs(line.sampleRows[i] - onLine), 0.5) << i;
        // The factor is five times the longer extent, here 100. It puts a single pixel on the same
        // scale as a wide sample, whose five values each carry a weight equal to that extent.
        EXPECT_EQ(line.samples[i], 5 * 100 * fixture.image.at(line.sampleRows[i], line.sampleColumns[i]));
    }
    EXPECT_EQ(line.sampleRows[100], 21);
}

// The five values across the line, by its own geometry: the pixel on it and,
// one and two steps away along the perpendicular, the value between the two
// pixels nearest that point.
double referenceWideSample(TestImage& image, int32_t row, int32_t column, int32_t rowExtent,
                           int32_t columnExtent, int32_t rowSign, int32_t columnSign) {
    const int32_t length = std::max(rowExtent, columnExtent);
    // Steps across the line reach two pixels each way, so a centre nearer than that to a border
    // falls back to its own pixel, counted five times to keep the scale.
    if (row < 2 || row > image.rows - 3 || column < 2 || column > image.columns - 3)
        return 5.0 * length * image.at(row, column);
    const double across = std::max(rowExtent, columnExtent);
    // This swaps the extents and negates one to get a perpendicular, scaled so its larger part is
    // exactly 1. For extents 40 down and 35 right it is 0.875 rows and -1 column, and 40 * 0.875 -
    // 35 * 1 = 0.
    const double acrossRow = columnSign * columnExtent / across;
    const double acrossColumn = -rowSign * rowExtent / across;
    double sum = image.at(row, column);
    for (int32_t d : {-2, -1, 1, 2}) {
        const double r = row + d * acrossRow;
        const double c = column + d * acrossColumn;
        // Floor, not truncation, is needed on negative steps too: 0.875 rows above row 20 is
        // 19.125, giving row 19 weight 0.875 and row 20 weight 0.125.
        const int32_t r0 = static_cast<int32_t>(std::floor(r));
        const int32_t c0 = static_cast<int32_t>(std::floor(c));
        const double fr = r - r0;
        const double fc = c - c0;
        // One of the two is whole.
        sum += fr > 0 ? (1 - fr) * image.at(r0, c0) + fr * image.at(r0 + 1, c0)
                      : (1 - fc) * image.at(r0, c0) + fc * image.at(r0, c0 + 1);
    }
    return sum * length;
}

TEST(ScanLineSamplingTest, WideSamplesSumFiveValuesAcrossTheLine) {
    struct Case {
        int32_t firstRow, firstColumn, lastRow, lastColumn;
    };
    // All four slopes are at least 0.8, so they sample wide without the small-bars flag, and
    // together they cover steep, shallow and equal extents.
    const Case cases[] = {
        {10, 10, 50, 45},  // steep, down and right
        {60, 90, 20, 50},  // exact diagonal, up and left
        {0, 150, 40, 110}, // from the border: its samples are single pixels
        {30, 20, 60, 56},  // shallow
    };
    EngineFixture fixture(100, 200);
    fillDistinct(fixture.image);
    LinearDecoder& engine = fixture.engine;
    for (const Case& c : cases) {
        setLine(engine, c.firstRow, c.firstColumn, c.lastRow, c.lastColumn);
        const int32_t rowExtent = std::abs(c.lastRow - c.firstRow);
        const int32_t columnExtent = std::abs(c.lastColumn - c.firstColumn);
        const int32_t rowSign = c.lastRow > c.firstRow ? 1 : -1;
        const int32_t columnSign = c.lastColumn > c.firstColumn ? 1 : -1;
        ASSERT_EQ(engine.sampleScanLine(), rowExtent + columnExtent + 1);
        const ScanLine& line = engine.line;
        EXPECT_EQ(line.sampleRows[line.sampleCount - 1], c.lastRow);
        EXPECT_EQ(line.sampleColumns[line.sampleCount - 1], c.lastColumn);
        for (int32_t i = 0; i < line.sampleCount; ++i) {
            const int32_t row = line.sampleRows[i];
            const int32_t column = line.sampleColumns[i];
            if (i > 0) {
                // A step of exactly one rules out both repeated pixels and diagonal jumps, which
                // is also why the count is the sum of the extents plus one.
                const int32_t step = std::abs(row - line.sampleRows[i - 1]) +
                                     std::abs(column - line.sampleColumns[i - 1]);
                EXPECT_EQ(step, 1) << "one axis at a time, sample " << i;
            }
            // Within a pixel of the true line.
            const double distance =
                std::fabs((row - c.firstRow) * double(c.lastColumn - c.firstColumn) -
                          (column - c.firstColumn) * double(c.lastRow - c.firstRow)) /
                std::hypot(rowExtent, columnExtent);
            EXPECT_LE(distance, 1.0) << "sample " << i;
            const double expected =
                referenceWideSample(fixture.image, row, column, rowExtent, columnExtent, rowSign, columnSign);
            // Each weight is a multiple of one over the longer extent, so the exact total is an
            // integer and rounding only removes floating-point error.
            EXPECT_EQ(line.samples[i], std::llround(expected)) << "sample " << i;
        }
    }
}

// A wide sample as first written: each step across the line divided out at
// the sample itself, the second pixel of a step read only when it weighs.
int32_t plainWideSample(TestImage& image, int32_t r, int32_t c, int32_t rowExtent, int32_t columnExtent,
                        int32_t rowStep, int32_t columnStep) {
    const int32_t length = std::max(rowExtent, columnExtent);
    if (r < 2 || r > image.rows - 3 || c < 2 || c > image.columns - 3)
        return 5 * length * image.at(r, c);
    const bool steep = rowExtent >= columnExtent;
    const int32_t acrossMinor = steep ? columnExtent : rowExtent;
    const int32_t acrossMajorSign = steep ? -rowStep : columnStep;
    const int32_t acrossMinorSign = steep ? columnStep : -rowStep;
    // Major is the axis on which a step across moves whole pixels: columns for a steep line, rows
    // for a shallow one. Minor is the axis that gets interpolated.
    auto across = [&](int32_t major, int32_t minor) {
        return steep ? image.at(r + minor, c + major) : image.at(r + major, c + minor);
    };
    int32_t sum = length * image.at(r, c);
    for (int32_t side = -1; side <= 1; side += 2)
        for (int32_t distance = 1; distance <= 2; ++distance) {
            const int32_t major = side * distance * acrossMajorSign;
            const int32_t whole = distance * acrossMinor / length;
            const int32_t fraction = distance * acrossMinor % length;
            const int32_t minorSign = side * acrossMinorSign;
            sum += (length - fraction) * across(major, minorSign * whole);
            // On an exact diagonal two steps give a whole offset of 2 and no fraction; the next
            // pixel would be 3 away, beyond the margin of two checked above.
            if (fraction > 0)
                sum += fraction * across(major, minorSign * (whole + 1));
        }
    return sum;
}

// Random lines in every direction, from whole-image lines to a few pixels,
// exact diagonals and lines along the border among them, over random pixels.
TEST(ScanLineSamplingTest, WideSamplesAsThePlainSamplingDoes) {
    EngineFixture fixture(120, 160);
    LinearDecoder& engine = fixture.engine;
    std::mt19937 random(11);
    // The distribution draws a 32-bit integer because the standard does not allow character-sized
    // types there; the result is then narrowed to a byte.
    for (uint8_t& p : fixture.image.pixels)
        p = static_cast<uint8_t>(std::uniform_int_distribution<int32_t>(0, 255)(random));
    std::uniform_int_distribution<int32_t> row(0, 119);
    std::uniform_int_distribution<int32_t> column(0, 159);
    int32_t wide = 0;
    for (int32_t k = 0; k < 3000; ++k) {
        int32_t firstRow = row(random);
        int32_t firstColumn = column(random);
        int32_t lastRow = row(random);
        int32_t lastColumn = column(random);
        if (k % 10 == 1) {
            // An exact diagonal, down and right as far as the image allows.
            const int32_t steps = std::min({119 - firstRow, 159 - firstColumn, 40});
            lastRow = firstRow + steps;
            lastColumn = firstColumn + steps;
        } else if (k % 10 == 2) {
            // Puts the first end on the top row for k = 2 and the bottom row for k = 12, so
            // sampling starts in the margin where single pixels are used.
            firstRow = k % 20 == 2 ? 0 : 119;
        } else if (k % 10 == 3) {
            // Tiny lines with extents 3 and 4; the direction flips near the far borders to keep
            // the last end inside.
            lastRow = firstRow + (firstRow < 116 ? 3 : -3);
            lastColumn = firstColumn + (firstColumn < 155 ? 4 : -4);
        }
        // Swapping only the rows mirrors the line instead of reversing it, which changes the sign
        // of its slope.
        if (k % 2 == 1)
            std::swap(firstRow, lastRow);
        setLine(engine, firstRow, firstColumn, lastRow, lastColumn, true);
        const int32_t count = engine.sampleScanLine();
        // Narrow lines have no five values across, so the plain model does not apply to them.
        if (engine.line.fiveAcross == 0)
            continue;
        ++wide;
        const int32_t rowExtent = std::abs(lastRow - firstRow);
        const int32_t columnExtent = std::abs(lastColumn - firstColumn);
        ASSERT_EQ(count, rowExtent + columnExtent + 1);
        // Gives -1, 0 or 1, so an axis without extent has no direction.
        const int32_t rowStep = (lastRow > firstRow) - (lastRow < firstRow);
        const int32_t columnStep = (lastColumn > firstColumn) - (lastColumn < firstColumn);
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(engine.line.samples[i],
                      plainWideSample(fixture.image, engine.line.sampleRows[i], engine.line.sampleColumns[i],
                                      rowExtent, columnExtent, rowStep, columnStep))
                << "line (" << firstRow << ", " << firstColumn << ") to (" << lastRow << ", " << lastColumn
                << "), sample " << i;
    }
    // Guards against the skip above hiding everything: the test fails if too few of the 3000 lines
    // were sampled wide.
    EXPECT_GE(wide, 2000);
}

// Each extension counts double in the result: 3 and 5 on columns 40 to 80 give 34 and 90. An
// extension that would pass the border ends on it, as 50 plus 200 becomes 199.
TEST(ScanLineSamplingTest, SegmentExtensionsStopAtTheBorder) {
    struct Case {
        const char* what;
        int32_t firstColumn, firstRow, lastColumn, lastRow, firstExtension, lastExtension;
        ImagePoint first, last;
    };
    // 100 rows, 200 columns.
    const Case cases[] = {
        {"both inside", 40, 20, 80, 20, 3, 5, {20, 34}, {20, 90}},
        {"last one cut at the border", 10, 20, 50, 20, 3, 100, {20, 4}, {20, 199}},
        {"diagonal into the corner", 10, 10, 30, 30, 20, 0, {0, 0}, {30, 30}},
        {"no extension", 10, 90, 50, 60, 0, 0, {90, 10}, {60, 50}},
    };
    EngineFixture fixture(100, 200);
    for (const Case& c : cases) {
        int32_t length = 0;
        const int32_t count = fixture.engine.sampleSegment(c.firstColumn, c.firstRow, c.lastColumn, c.lastRow,
                                                           c.firstExtension, c.lastExtension, length);
        const ScanLine& line = fixture.engine.line;
        EXPECT_EQ(line.firstRow, c.first.row) << c.what;
        EXPECT_EQ(line.firstColumn, c.first.column) << c.what;
        EXPECT_EQ(line.lastRow, c.last.row) << c.what;
        EXPECT_EQ(line.lastColumn, c.last.column) << c.what;
        EXPECT_EQ(length, std::max(std::abs(c.last.row - c.first.row), std::abs(c.last.column - c.first.column)))
            << c.what;
        // Narrow sampling gives one more sample than the length and wide sampling at least that
        // many, so this holds in either mode.
        EXPECT_GT(count, length) << c.what;
    }
}

// Covers a bad last end and a bad first end: column 200 is one past the last column, and row -1 is
// one above the first. The whole line is then refused, not sampled up to the border.
TEST(ScanLineSamplingTest, ALineOutsideTheImageGivesNoSamples) {
    EngineFixture fixture(100, 200);
    setLine(fixture.engine, 10, 10, 10, 200);
    EXPECT_EQ(fixture.engine.sampleScanLine(), 0);
    setLine(fixture.engine, -1, 10, 50, 60);
    EXPECT_EQ(fixture.engine.sampleScanLine(), 0);
}

} // namespace
