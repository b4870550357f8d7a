/*
 * Follows the search for linear codes from the grid of scan lines down to a read. The stages are
 * tested in the order the data takes: the search area, the grid walk over it, the choice of
 * segments that look like bars, the direction across those bars, and the decoding of a line laid
 * along it, with the report of a failed candidate checked in between. Segment and edge finding are
 * compared with plain, slow forms of the same rules, so a change to a rule has to be made in both.
 */
#include "BarImage.h"
#include "EngineFixture.h"
#include "LineProfile.h"
#include "LinearSymbols.h"
#include "PlainRunWalk.h"
#include "PlainSegmentEdges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The search area of a decode of a blank image with these settings.
SearchArea areaOf(int32_t rows, int32_t columns, LinearDecoderConfig config = kDefaultLinearDecoderConfig) {
    // The area is worked out inside searchLinear, so a whole search has to run to get it. A blank
    // image keeps that short and finds nothing. The area is returned by value because the engine
    // ends with this function.
    EngineFixture fixture(rows, columns);
    // The bounds have to be clamped for this image before the search reads them.
    fixture.engine.clampConfig(config, rows, columns);
    fixture.engine.setImage(rows, columns, fixture.image.rowPointers.data());
    EXPECT_FALSE(fixture.engine.searchLinear());
    return fixture.engine.search.area;
}

TEST(LinearScanSearchTest, TheSearchAreaKeepsOffTheBorders) {
    struct Case {
        const char* what;
        int32_t rows;
        int32_t columns;
        int32_t firstColumn, lastColumn, firstRow, lastRow; // settings
        SearchArea area;
    };
    // For 100 x 300 the columns run from 2 to 297: 296 of them, middle 150, half range 296 / 2 - 1
    // = 147 and four segments of 74. Lengths that do not divide by four are rounded up, so 751
    // pixels give 188. Nine columns, 2 to 10, give segments of 3 and a half range of 9 / 2 - 1 =
    // 3. Bounds given in the wrong order are swapped.
    const Case cases[] = {
        {"100 rows, 300 columns", 100, 300, -1, -1, -1, -1, {2, 297, 2, 97, 50, 150, 47, 147, 74, 24}},
        {"a sensor frame", 480, 752, -1, -1, -1, -1, {2, 749, 2, 477, 240, 376, 237, 373, 187, 119}},
        {"first column 500 of 320 becomes 0, last 10 stays", 240, 320, 500, 10, -1, -1,
         {2, 10, 2, 237, 120, 6, 117, 3, 3, 59}},
        {"bounds given the wrong way round", 240, 320, 200, 100, 150, 50, {100, 200, 50, 150, 100, 150, 49, 49, 26, 26}},
        {"751 pixels: four segments of 188", 240, 755, -1, -1, -1, -1, {2, 752, 2, 237, 120, 377, 117, 374, 188, 59}},
    };
    for (const Case& c : cases) {
        LinearDecoderConfig config = kDefaultLinearDecoderConfig;
        config.firstColumn = c.firstColumn;
        config.lastColumn = c.lastColumn;
        config.firstRow = c.firstRow;
        config.lastRow = c.lastRow;
        const SearchArea a = areaOf(c.rows, c.columns, config);
        const SearchArea& e = c.area;
        // Comparing the fields as vectors prints all ten of them when one differs.
        EXPECT_EQ(std::vector<int32_t>({a.firstColumn, a.lastColumn, a.firstRow, a.lastRow, a.middleRow,
                                        a.middleColumn, a.rowHalfRange, a.columnHalfRange, a.rowSegmentLength,
                                        a.columnSegmentLength}),
                  std::vector<int32_t>({e.firstColumn, e.lastColumn, e.firstRow, e.lastRow, e.middleRow,
                                        e.middleColumn, e.rowHalfRange, e.columnHalfRange, e.rowSegmentLength,
                                        e.columnSegmentLength}))
            << c.what;
    }
}

// Runs the walk to its end and keeps the order of the lines, which is part of what is tested. The
// loop relies on next returning false once neither direction has a line left.
std::vector<GridLine> gridLines(int32_t rows, int32_t columns, int32_t orientation, int32_t step) {
    GridWalk walk = startGridWalk(areaOf(rows, columns), orientation, step);
    std::vector<GridLine> lines;
    for (GridLine line{}; walk.next(line);)
        lines.push_back(line);
    return lines;
}

std::vector<int32_t> positionsOf(const std::vector<GridLine>& lines, bool horizontal) {
    std::vector<int32_t> positions;
    for (const GridLine& line : lines)
        if (line.horizontal == horizontal)
            positions.push_back(line.position);
    return positions;
}

TEST(LinearScanSearchTest, TheGridWorksOutwardFromTheMiddleRowsAndColumnsInTurn) {
    // 100 x 300, step 8, both: the row half range is 47, so row lines stop
    // after offset 40; column lines go on alone up to offset 144.
    const std::vector<GridLine> lines = gridLines(100, 300, kScanBoth, 8);
    const std::vector<int32_t> rows = positionsOf(lines, true);
    const std::vector<int32_t> columns = positionsOf(lines, false);
    // Offset 0 gives one line, and each further offset a pair, the lower position first: 50, then
    // 42 and 58. Offset 48 would be past the half range of 47.
    EXPECT_EQ(rows, std::vector<int32_t>({50, 42, 58, 34, 66, 26, 74, 18, 82, 10, 90}));
    // 144 is 18 steps of 8 and the next, 152, exceeds the half range of 147, which makes 1 + 2 x
    // 18 = 37 lines. The check stops the test here because fixed indices up to 36 follow.
    ASSERT_EQ(columns.size(), 37u);
    EXPECT_EQ(columns.front(), 150);
    EXPECT_EQ(columns[35], 150 - 144);
    EXPECT_EQ(columns[36], 150 + 144);
    // One row line, then one column line, while both last.
    for (size_t i = 0; i < 2 * rows.size(); ++i)
        EXPECT_EQ(lines[i].horizontal, i % 2 == 0) << i;
    // The 11 row lines alternate with the first 11 column lines, so from index 22 on only columns
    // are left.
    for (size_t i = 2 * rows.size(); i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].horizontal) << i;
}

TEST(LinearScanSearchTest, TheStepSetsHowManyLinesTheGridHas) {
    struct Case {
        const char* what;
        int32_t orientation;
        int32_t step;
        size_t rowLines;
        size_t columnLines;
    };
    // The half ranges of 480 x 752 are 237 rows and 373 columns. Step 20 fits 11 times into the
    // first and 18 times into the second, which gives 2 x 11 + 1 = 23 and 2 x 18 + 1 = 37 lines.
    const Case cases[] = {
        {"rows only, step 20", kScanRows, 20, 23, 0},
        {"columns only, step 20", kScanColumns, 20, 0, 37},
        {"rows only, step 1: every row of the area but its first", kScanRows, 1, 475, 0},
    };
    for (const Case& c : cases) {
        const std::vector<GridLine> lines = gridLines(480, 752, c.orientation, c.step);
        const std::vector<int32_t> rows = positionsOf(lines, true);
        EXPECT_EQ(rows.size(), c.rowLines) << c.what;
        EXPECT_EQ(positionsOf(lines, false).size(), c.columnLines) << c.what;
        if (c.step == 1) {
            // No row comes twice. Together with the count of 475 and the ends 3 and 477 this shows
            // that there is no gap either.
            EXPECT_EQ(std::set<int32_t>(rows.begin(), rows.end()).size(), rows.size());
            // The middle row 240 less the half range 237.
            EXPECT_EQ(*std::min_element(rows.begin(), rows.end()), 3);
            EXPECT_EQ(*std::max_element(rows.begin(), rows.end()), 477);
        }
    }
}

TEST(LinearScanSearchTest, ASegmentsContrastSpansTheEighthsOfItsHistogram) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> greys; // (grey level, pixels)
        int32_t contrast;
        bool enough;
    };
    // Contrast is three tenths of the grey range, rounded down: 20 to 220 gives 60, 13 levels give
    // 3 and 14 give 4, the least that is enough. An eighth of 100 pixels is 12.5, so 13 dark
    // pixels count and 10 are passed over, which leaves a range of 0.
    const Case cases[] = {
        {"one grey", {{100, 100}}, 0, false},
        {"half dark, half light", {{20, 50}, {220, 50}}, 60, true},
        {"a tenth dark: below the lower eighth", {{20, 10}, {220, 90}}, 0, false},
        {"13 in 100 dark", {{20, 13}, {220, 87}}, 60, true},
        {"13 levels apart", {{100, 60}, {113, 40}}, 3, false},
        {"14 levels apart", {{100, 60}, {114, 40}}, 4, true},
    };
    for (const Case& c : cases) {
        int32_t histogram[kGreyLevels] = {};
        int32_t pixels = 0;
        for (const auto& [grey, count] : c.greys) {
            histogram[grey] += count;
            pixels += count;
        }
        // -1 cannot be a result, so it shows that the contrast is written even when the answer is
        // false.
        int32_t contrast = -1;
        EXPECT_EQ(LinearDecoder::segmentContrast(pixels, histogram, contrast), c.enough) << c.what;
        EXPECT_EQ(contrast, c.contrast) << c.what;
    }
}

TEST(LinearScanSearchTest, OnlySegmentsThatLookLikeBarsAreLookedAt) {
    // A row of 395 pixels (2 to 396): four segments of 99.
    EngineFixture fixture(200, 400);
    TestImage& image = fixture.image;
    const LinearSymbol symbol = linearSymbolNamed("code128_abc");
    // The segments cover columns 2 to 100, 101 to 199, 200 to 298 and 299 to 396, the last one
    // pixel short. Each drawing below stays inside one of them, so each segment has one reason to
    // be kept or dropped.
    drawBars(image, symbol.widths, 205, 1, 0, 199);            // segment 2: the code
    drawBars(image, {2, 3, 2, 3, 2, 3, 2}, 320, 1, 0, 199, 0.0, 140); // segment 3: a few grey bars
    for (int32_t c = 2; c < 100; ++c)                          // segment 0: faint noise
        image.at(100, c) = static_cast<uint8_t>(200 + (c * 7) % 5);
    // The patch is 30 of the segment's 99 pixels, more than an eighth, so contrast does not rule
    // it out. One way down and one way up are too few extrema.
    for (int32_t c = 130; c < 160; ++c)                        // segment 1: one dark patch
        image.at(100, c) = 20;
    int32_t count = 0;
    fixture.engine.findLineSegments(count, 99, true, 100, 2, 396);
    ASSERT_EQ(count, 4);
    const LineSegment* s = fixture.engine.search.segments;
    // An activity of 0 is how a segment is marked as not worth a look; the entry itself stays, so
    // the index still tells the place on the line.
    EXPECT_EQ(s[0].activity, 0) << "no contrast";
    EXPECT_EQ(s[1].activity, 0) << "too few extrema";
    EXPECT_GT(s[2].activity, 0);
    EXPECT_GT(s[2].contrast, 50);
    // The grey bars have contrast and extrema enough. They drop out only in comparison with the
    // code, and so could not be judged before all four segments are measured.
    EXPECT_EQ(s[3].activity, 0) << "not above half the busiest segment";
}

// The plain form of the segment look: each pixel into a histogram and the
// monotone runs walked one step at a time.
std::vector<LineSegment> plainLineSegments(const TestImage& image, int32_t segmentLength, bool horizontal,
                                           int32_t position, int32_t first, int32_t last) {
    std::vector<LineSegment> segments;
    int32_t largest = 0;
    for (int32_t pixel = first; pixel <= last && segments.size() < kGridSegments;) {
        // The last segment runs to the end of the line whatever its length. With length 7 the
        // first three cover 2 to 22 and the fourth 23 to 396.
        const bool lastSegment = segments.size() == kGridSegments - 1;
        const int32_t end = lastSegment ? last : std::min(pixel + segmentLength - 1, last);
        LineSegment segment = {0, 0, 0};
        int32_t histogram[kGreyLevels] = {};
        std::vector<uint8_t> values;
        for (int32_t i = pixel; i <= end; ++i) {
            const uint8_t value = horizontal ? image.rowPointers[position][i] : image.rowPointers[i][position];
            ++histogram[value];
            values.push_back(value);
        }
        // Activity is the sum of the steps the walk reports and extrema the number of its monotone
        // runs.
        const PlainRuns runs = plainRunWalk(values);
        segment.activity = runs.steps;
        segment.extrema = runs.runs;
        // The order matters: with fewer than two extrema segmentContrast is not called and the
        // contrast stays 0. The test compares contrasts too, so the engine has to skip it in the
        // same cases.
        const bool contrasted = segment.extrema >= 2 &&
                                LinearDecoder::segmentContrast(end - pixel + 1, histogram, segment.contrast) &&
                                segment.contrast >= 5;
        if (!contrasted || segment.activity <= 0)
            segment.activity = 0;
        largest = std::max(largest, segment.activity);
        segments.push_back(segment);
        pixel = end + 1;
    }
    // A second pass, because the busiest segment is known only now. The bound is strict: with a
    // largest activity of 40, 20 is dropped and 21 kept. Only the activity is cleared; contrast
    // and extrema keep their values.
    for (LineSegment& segment : segments)
        if (2 * segment.activity <= largest || segment.extrema < 3)
            segment.activity = 0;
    return segments;
}

TEST(LinearScanSearchTest, SegmentsLookedAtAsThePlainFormLooksAtThem) {
    EngineFixture fixture(240, 400);
    TestImage& image = fixture.image;
    uint32_t seed = 11;
    for (uint8_t& value : image.pixels) {
        // A linear congruential step. The unsigned product wraps modulo 2^32 by definition, so the
        // image is the same on every platform.
        seed = seed * 1103515245u + 12345u;
        // The remainder 0 to 40 spreads the background from 180 to 220.
        value = static_cast<uint8_t>(200 + (seed >> 16) % 41 - 20);
    }
    const LinearSymbol symbol = linearSymbolNamed("code128_abc");
    drawBars(image, symbol.widths, 150, 1, 0, 119);
    for (int32_t r = 130; r < 200; ++r) // flat dark patch
        for (int32_t c = 20; c < 120; ++c)
            image.at(r, c) = 25;
    struct Case {
        const char* what;
        bool horizontal;
        int32_t position;
        int32_t segmentLength;
        int32_t first;
        int32_t last;
    };
    // The cases cross the code and the patch both ways. The segment length of 300 is cut at the
    // last row 236, which leaves a single segment where the others have four.
    const Case cases[] = {
        {"a row across the code", true, 60, 99, 2, 396},
        {"a row of noise and the flat patch", true, 160, 99, 2, 396},
        {"a column through the code", false, 200, 59, 2, 236},
        {"a column through the patch", false, 50, 59, 2, 236},
        {"short segments, the last taking the rest", true, 60, 7, 2, 396},
        {"a column of one segment", false, 300, 300, 2, 236},
    };
    for (const Case& c : cases) {
        int32_t count = 0;
        fixture.engine.findLineSegments(count, c.segmentLength, c.horizontal, c.position, c.first, c.last);
        const std::vector<LineSegment> expected =
            plainLineSegments(image, c.segmentLength, c.horizontal, c.position, c.first, c.last);
        // The counts must agree before the loop, which indexes the expected segments by the
        // engine's count.
        ASSERT_EQ(count, static_cast<int32_t>(expected.size())) << c.what;
        for (int32_t k = 0; k < count; ++k) {
            const LineSegment& s = fixture.engine.search.segments[k];
            EXPECT_EQ(s.activity, expected[k].activity) << c.what << ", segment " << k;
            EXPECT_EQ(s.contrast, expected[k].contrast) << c.what << ", segment " << k;
            EXPECT_EQ(s.extrema, expected[k].extrema) << c.what << ", segment " << k;
        }
    }
}

// The angle between the found direction, either way along it, and the true
// one across the bars, in degrees.
double angleOff(const BarDirection& d, double trueColumn, double trueRow) {
    // Cross over dot is the tangent of the angle between the two vectors, so neither needs unit
    // length. The absolute value makes a direction and its opposite count the same.
    const double dot = d.columnPart * trueColumn + d.rowPart * trueRow;
    const double cross = d.columnPart * trueRow - d.rowPart * trueColumn;
    return std::atan(std::fabs(cross / dot)) * 180.0 / M_PI;
}

TEST(LinearScanSearchTest, TheDirectionAcrossTheBarsComesFromTheirEdges) {
    struct Case {
        const char* what;
        std::vector<float> modules;
        double pixelsPerModule;
        double shear;
        // Which of the two ways of estimating was taken: 0 for wide bars, 1 for the dense ones
        // judged by gradients.
        uint8_t smallBars;
        double tolerance; // degrees
    };
    std::vector<float> dense(120, 1.0f);
    // For the shear of 0.15 the true slant is about 8.5 degrees, while a shift of 1 pixel over 8
    // rows reads as about 7.1. The 1.4 degrees between them just fit the tolerance of 1.5.
    const Case cases[] = {
        {"wide bars upright: a probe line one step away", linearSymbolNamed("code128_abc").widths, 3, 0.0, 0, 1.0},
        // Edges fall on whole pixels: a shift of 1.2 over the step of 8 reads as 1.
        {"wide bars slanted: the shift of their edges", linearSymbolNamed("code128_abc").widths, 3, 0.15, 0, 1.5},
        // Rough: the edge follower keeps to the bars from there.
        {"dense bars slanted: the gradients at their edges", dense, 2, 0.3, 1, 10.0},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(200, 400);
        drawBars(fixture.image, c.modules, 60, c.pixelsPerModule, 0, 199, c.shear);
        // Looks along row 100 from column 60 to 250, with 50 as the contrast of the segment.
        const BarDirection d = fixture.engine.estimateBarDirection(60, 250, 100, true, 50);
        ASSERT_TRUE(d.found) << c.what;
        EXPECT_EQ(fixture.engine.line.smallBars, c.smallBars) << c.what;
        // Bars run along (shear, 1): across them is (1, -shear).
        EXPECT_LE(angleOff(d, 1.0, -c.shear), c.tolerance) << c.what << ": " << d.columnPart << "," << d.rowPart;
        EXPECT_EQ(d.point.row, 100) << c.what;
    }
    // On a blank row the estimate has to say that nothing was found rather than return a
    // direction.
    EngineFixture blank(200, 400);
    EXPECT_FALSE(blank.engine.estimateBarDirection(60, 250, 100, true, 50).found) << "no bars";
}

// The directions found at the active segments of every eighth row of the
// image, as the search looks for them.
std::vector<BarDirection> rowDirections(EngineFixture& fixture) {
    // Repeats the first half of the search by hand: segments of a row first, then a direction for
    // each active one, without going on to decode.
    LinearDecoder& engine = fixture.engine;
    const int32_t first = 2;
    const int32_t last = fixture.image.columns - 3;
    // Rounds up, as the search area does: 395 pixels make four segments of 99.
    const int32_t length = (last - first + 1 + kGridSegments - 1) / kGridSegments;
    std::vector<BarDirection> found;
    // Starts four rows in and ends four before the border, which leaves room for what the estimate
    // reads above and below the row.
    for (int32_t row = 4; row < fixture.image.rows - 4; row += 8) {
        int32_t count = 0;
        engine.findLineSegments(count, length, true, row, first, last);
        for (int32_t k = 0; k < count; ++k) {
            const LineSegment segment = engine.search.segments[k];
            const int32_t from = std::max(k * length + first, 1);
            const int32_t to = std::min(from + length, last - 2);
            // Inactive segments are passed over, as are those with no columns left once the range
            // is cut at the border.
            if (segment.activity == 0 || to <= from)
                continue;
            const BarDirection d = engine.estimateBarDirection(from, to, row, true, segment.contrast);
            // Only directions taken from the gradients of small bars count here. The flag belongs
            // to the latest estimate, so it has to be read before the next call.
            if (d.found && engine.line.smallBars == 1)
                found.push_back(d);
        }
    }
    return found;
}

// Grey noise of the given sigma over the image, from a fixed seed.
void addNoise(TestImage& image, double sigma, uint32_t seed) {
    // The same seed gives the same noise from run to run with a given standard library. Sums are
    // rounded and held to 0 to 255, since a plain cast would wrap a value such as 260 to 4.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    for (uint8_t& p : image.pixels)
        p = static_cast<uint8_t>(std::clamp(std::lround(p + noise(random)), 0L, 255L));
}

// Each pixel the mean of its 3 x 3 neighbourhood (the border kept).
void blur3(TestImage& image) {
    // The means are taken from a copy. Read from the image itself, pixels already averaged would
    // flow into their right and lower neighbours.
    const TestImage original = image;
    for (int32_t r = 1; r + 1 < image.rows; ++r)
        for (int32_t c = 1; c + 1 < image.columns; ++c) {
            int32_t sum = 0;
            for (int32_t dr = -1; dr <= 1; ++dr)
                for (int32_t dc = -1; dc <= 1; ++dc)
                    sum += original.pixels[static_cast<size_t>(r + dr) * image.columns + c + dc];
            // Adding 4 rounds to the nearest grey: a sum of 14 gives 18 / 9 = 2, while 13 gives 1.
            image.at(r, c) = static_cast<uint8_t>((sum + 4) / 9);
        }
}

// Dense edges whose gradients point every way are no bar field: grey noise
// gets no direction at any segment, while dense bars keep theirs under
// blur, noise and low contrast.
TEST(LinearScanSearchTest, DenseEdgesOfNoiseGiveNoDirectionWhileBlurredNoisyFaintBarsDo) {
    for (const double sigma : {10.0, 20.0, 40.0}) {
        EngineFixture noise(200, 400);
        // The noise has strong edges everywhere, so segments pass as active and the refusal has to
        // come from the estimate of the direction.
        addNoise(noise.image, sigma, 5);
        EXPECT_TRUE(rowDirections(noise).empty()) << "noise of sigma " << sigma;
    }
    struct Case {
        const char* what;
        double pixelsPerModule;
        uint8_t barGrey;
        bool blurred;
        double noise;
    };
    const Case cases[] = {
        {"small modules, blurred", 1.5, 20, true, 0.0},
        {"small modules, noise of sigma 20", 1.5, 20, false, 20.0},
        {"blurred and noise of sigma 20", 2.0, 20, true, 20.0},
        {"low contrast, blurred and noisy", 2.0, 150, true, 8.0},
    };
    const std::vector<float> modules = linearSymbolNamed("code128_abc").widths;
    constexpr double kShear = 0.2;
    for (const Case& c : cases) {
        EngineFixture bars(200, 400);
        drawBars(bars.image, modules, 150, c.pixelsPerModule, 0, 199, kShear, c.barGrey);
        // Blur comes before noise. The other way round the blur would smooth the noise away and
        // the case would be easier than its label says.
        if (c.blurred)
            blur3(bars.image);
        if (c.noise > 0.0)
            addNoise(bars.image, c.noise, 7);
        const std::vector<BarDirection> found = rowDirections(bars);
        // Without this the loop below would pass on an empty list, with no direction checked at
        // all.
        ASSERT_FALSE(found.empty()) << c.what;
        for (const BarDirection& d : found)
            EXPECT_LE(angleOff(d, 1.0, -kShear), 15.0) << c.what << ": " << d.columnPart << "," << d.rowPart;
    }
}

// Noise smeared along one way, as brushed metal, has dense edges whose
// gradients lean one way too, but less alike than those of bars: hardly a
// segment of it gives a direction.
TEST(LinearScanSearchTest, NoiseSmearedOneWayGivesNoDirection) {
    // Each pixel the mean of two grains one above the other.
    EngineFixture brushed(200, 400);
    // One row more than the image has, because row r takes its mean from rows r and r + 1.
    TestImage grains(201, 400, 128);
    addNoise(grains, 60.0, 11);
    for (int32_t r = 0; r < 200; ++r)
        for (int32_t c = 0; c < 400; ++c)
            brushed.image.at(r, c) = static_cast<uint8_t>((grains.at(r, c) + grains.at(r + 1, c)) / 2);
    // A few stray segments lean alike enough; smeared over three rows or
    // more it is a field of bars to the search.
    EXPECT_LE(rowDirections(brushed).size(), 10u);
}

// A column's edges are the edges of the same pixels laid out as a row: the
// image and its transpose, random pixels, bars and flat runs among them.
TEST(LinearScanSearchTest, AColumnsEdgesAreThoseOfTheSamePixelsInARow) {
    constexpr int32_t kSide = 200;
    EngineFixture image(kSide, kSide);
    // Holds the same pixels with row and column exchanged, so a column of one is a row of the
    // other.
    EngineFixture transposed(kSide, kSide);
    std::mt19937 random(23);
    std::uniform_int_distribution<int32_t> grey(0, 255);
    for (int32_t r = 0; r < kSide; ++r)
        for (int32_t c = 0; c < kSide; ++c) {
            // Random grey on the left, bars of random width on the right.
            const int32_t value = c < kSide / 2 ? grey(random) : ((r / (2 + c % 5)) % 2 == 0 ? 40 : 210);
            image.image.at(r, c) = static_cast<uint8_t>(value);
            transposed.image.at(c, r) = static_cast<uint8_t>(value);
        }
    std::uniform_int_distribution<int32_t> place(0, kSide - 1);
    int32_t edges = 0;
    for (int32_t k = 0; k < 400; ++k) {
        const int32_t line = place(random);
        int32_t first = place(random);
        int32_t last = place(random);
        if (first > last)
            std::swap(first, last);
        // Every fourth line uses threshold 0, where the smallest step can count; the others go
        // from 5 to 64.
        const int32_t threshold = k % 4 == 0 ? 0 : 5 + k % 60;
        SegmentEdges column = {};
        SegmentEdges row = {};
        // 2 is neither true nor false as the engine writes it. Both start alike, so they also
        // compare equal if a line has no edges and the flag is left alone.
        uint8_t columnRising = 2;
        uint8_t rowRising = 2;
        const int32_t n =
            image.engine.findSegmentEdges(columnRising, first, last, line, column, threshold, false);
        // A difference in the number of edges stops the test here, before the loop compares them
        // one by one.
        ASSERT_EQ(n, transposed.engine.findSegmentEdges(rowRising, first, last, line, row, threshold, true))
            << "column " << line << " from " << first << " to " << last;
        EXPECT_EQ(columnRising, rowRising);
        for (int32_t e = 0; e < n; ++e) {
            ASSERT_EQ(column.edges[e].position, row.edges[e].position) << "edge " << e;
            ASSERT_EQ(column.edges[e].width, row.edges[e].width) << "edge " << e;
        }
        edges += n;
    }
    // Guards against a test that passes because hardly any edges were found and compared.
    EXPECT_GE(edges, 5000);
}

// The edges of a segment are those of the plain walk, on rows of every kind
// the search meets: grey noise, noise smoothed into texture, bars of random
// widths under noise, and a few levels with flat runs, at thresholds from 0
// to past the contrast.
TEST(LinearScanSearchTest, SegmentEdgesAreThoseOfThePlainWalk) {
    constexpr int32_t kRows = 64;
    constexpr int32_t kColumns = 752;
    EngineFixture fixture(kRows, kColumns);
    std::mt19937 random(41);
    std::uniform_int_distribution<int32_t> grey(0, 255);
    std::normal_distribution<double> noise(0.0, 12.0);
    std::vector<std::vector<uint8_t>> rows(kRows);
    for (int32_t r = 0; r < kRows; ++r) {
        std::vector<uint8_t>& row = rows[r];
        row.resize(kColumns);
        // Rows take the four kinds in turn: raw noise, smoothed noise, bars and flat levels.
        const int32_t kind = r % 4;
        int32_t bar = 0;
        int32_t barEnd = 0;
        double smoothed = 128.0;
        for (int32_t c = 0; c < kColumns; ++c) {
            int32_t value = 0;
            if (kind == 0) {
                value = grey(random);
            } else if (kind == 1) {
                // Each value keeps 0.6 of the one before, so neighbours are related and the row
                // gets slow, uneven slopes instead of single spikes.
                smoothed = 0.6 * smoothed + 0.4 * grey(random);
                value = static_cast<int32_t>(smoothed);
            } else if (kind == 2) {
                // Column 0 already meets this, so each such row starts with a dark bar. Every
                // element is 1 to 9 pixels wide.
                if (c >= barEnd) {
                    bar ^= 1;
                    barEnd = c + 1 + grey(random) % 9;
                }
                value = (bar != 0 ? 50 : 200) + static_cast<int32_t>(noise(random));
            } else {
                // Only every third block of 7 columns varies, among 20, 80, 140 and 200. The rest
                // is flat at 20, which gives long runs of equal pixels and sudden steps.
                value = 60 * (grey(random) % 4) * (c / 7 % 3 == 0 ? 1 : 0) + 20;
            }
            row[c] = static_cast<uint8_t>(std::clamp(value, 0, 255));
            // The engine reads the image and the plain walk the vector, so both must hold the same
            // bytes.
            fixture.image.at(r, c) = row[c];
        }
    }
    std::uniform_int_distribution<int32_t> place(0, kColumns - 1);
    int32_t edges = 0;
    for (int32_t k = 0; k < 2000; ++k) {
        const int32_t r = k % kRows;
        int32_t first = place(random);
        // Every third segment is 189 pixels long, as long as the search's own on a 752-pixel row
        // or nearly so, unless the border cuts it. The others are of any length, down to one
        // pixel.
        int32_t last = k % 3 == 0 ? std::min(first + 188, kColumns - 1) : place(random);
        if (first > last)
            std::swap(first, last);
        // In every fifth round over the rows the threshold is 0; otherwise it varies between 0 and
        // 89.
        const int32_t threshold = (k / kRows) % 5 == 0 ? 0 : (k * 7) % 90;
        SegmentEdges found = {};
        uint8_t rising = 2;
        const int32_t n = fixture.engine.findSegmentEdges(rising, first, last, r, found, threshold, true);
        const PlainSegmentEdges plain = plainSegmentEdges(rows[r], first, last, threshold);
        ASSERT_EQ(n, static_cast<int32_t>(plain.positions.size()))
            << "row " << r << " from " << first << " to " << last << " threshold " << threshold;
        // Without an edge there is no first direction to compare, so the flag is looked at only
        // when some were found.
        if (n > 0) {
            EXPECT_EQ(rising, plain.firstRising ? 1 : 0) << "row " << r;
        }
        for (int32_t e = 0; e < n; ++e) {
            ASSERT_EQ(found.edges[e].position, plain.positions[e]) << "row " << r << " edge " << e;
            ASSERT_EQ(found.edges[e].width, plain.widths[e]) << "row " << r << " edge " << e;
        }
        edges += n;
    }
    // Makes sure that the comparison above had plenty of edges to work on.
    EXPECT_GE(edges, 50000);
}

TEST(LinearScanSearchTest, TheLastCandidateThatFailedIsReportedWhenNothingElseIs) {
    struct Case {
        const char* what;
        int32_t flags;
        bool foundAlready; // a result lies where the candidate does
        int32_t results;
        int32_t status; // of the candidate's result
        int32_t read = kCode39; // the read's value
        const char* aimId = "]A0";
    };
    // A Code 128 read with modifier 1, which is what turns "]C0" into "]C1".
    constexpr int32_t kGs1Read = kCode128 | (1 << kAimModifierShift);
    const Case cases[] = {
        {"too few scans", kVerdictTooFewScans, false, 1, kResultTooFewScans},
        {"check failed over too few scans", kVerdictCheckFailed | kVerdictTooFewScans, false, 1, kResultCheckFailed},
        {"no quiet zone", kVerdictNoQuietZone, false, 1, kResultNoQuietZone},
        {"a GS1-128 keeps its modifier", kVerdictTooFewScans, false, 1, kResultTooFewScans, kGs1Read, "]C1"},
        {"at a code found already", kVerdictTooFewScans, true, 1, 0},
        {"no candidate", 0, false, 0, 0},
    };
    const CodeOutline outline = {{{40, 100}, {80, 100}, {80, 200}, {40, 200}}};
    for (const Case& c : cases) {
        EngineFixture fixture(200, 400);
        LinearDecoder& engine = fixture.engine;
        // Puts a read result on the very outline of the candidate. The candidate must then be
        // dropped: the count stays 1 and the result is left as it was.
        if (c.foundAlready) {
            writeOutline(engine.slots[0], outline);
            engine.slots[0].status = kResultRead;
            engine.resultCount = 1;
            engine.headerStatus = kResultRead;
        }
        LinearGradingState& grading = engine.grading;
        grading.clearFallback();
        // Fills the fallback as a failed verdict would leave it: flags, symbology, the selected
        // line with its text, the grades and the outline. It has to be cleared first, or older
        // values could show through.
        grading.fallback.flags = c.flags;
        grading.fallback.symbology = c.read;
        grading.fallback.selectedLine = 3;
        std::strcpy(grading.fallback.lines[3].text, "CODE39");
        grading.fallback.lines[3].textLength = 6;
        grading.fallback.grades.values[kScanGrade] = 2.0f;
        grading.fallback.outline = outline;
        // The return value tells whether there is any result at all, so it is also true when only
        // the earlier one is there.
        EXPECT_EQ(engine.finishLinearSearch(), c.results > 0) << c.what;
        ASSERT_EQ(engine.resultCount, c.results) << c.what;
        // The checks that follow are about a slot filled from the candidate, which these two cases
        // do not have.
        if (c.foundAlready || c.results == 0)
            continue;
        const LinearResultSlot& slot = engine.slots[0];
        EXPECT_EQ(slot.status, c.status) << c.what;
        EXPECT_EQ(engine.headerStatus, c.status) << c.what;
        EXPECT_EQ(std::string(slot.text), "CODE39") << c.what;
        EXPECT_EQ(std::string(slot.aimId + 1, 3), c.aimId) << c.what;
        // The slot takes the symbology without its modifier; that survives only in the identifier
        // checked just before.
        EXPECT_EQ(slot.symbology, symbologyOf(c.read)) << c.what;
        // Corners are stored flat, two values to a point, so 6 and 7 hold the fourth point, 40 and
        // 200.
        EXPECT_EQ(slot.corners[6], 40) << c.what;
        EXPECT_EQ(slot.corners[7], 200) << c.what;
        // The grading kept with the candidate moves into the slot of the result, with the grades
        // under the line that was selected.
        EXPECT_EQ(grading.slots[0].selectedLine, 3) << c.what;
        EXPECT_EQ(grading.slots[0].grades[3].values[kScanGrade], 2.0f) << c.what;
    }
}

TEST(LinearScanSearchTest, ASegmentLineThatReadsNothingIsGradedWhole) {
    for (const int32_t grading : {1, 0}) {
        EngineFixture fixture(200, 400);
        LinearDecoder& engine = fixture.engine;
        // Set straight in the active settings, since no configure call or decode runs here to fill
        // them.
        engine.active.grading = grading;
        // Bars that are no code.
        drawBars(fixture.image, {2, 2, 5, 1, 1, 3, 2, 2, 4, 1, 1, 1, 6}, 100, 3, 0, 199);
        float decodability = 0.0f;
        // The flags start at 1 and the decodability at 0 only to have defined values; this test
        // does not look at them afterwards.
        uint8_t quietZoneMet = 1;
        uint8_t checkValid = 1;
        int32_t length = 0;
        const int32_t value =
            engine.decodeSegmentLine({100, 60}, {100, 300}, 5, 5, 50, decodability, quietZoneMet, checkValid, length);
        EXPECT_EQ(value, kNoSymbol);
        // The ends given are 240 columns apart, so the line sampled reaches beyond them by 20 in
        // all.
        EXPECT_EQ(length, 260);
        const ElementRun& run = engine.run;
        ASSERT_GE(run.edgeCount, 2);
        // With grading on, a line without a read is measured from its first sample to its last, so
        // its edge list has to span the whole profile. With grading off the first edge stays at a
        // real bar, some way into the line.
        if (grading == 1) {
            EXPECT_EQ(run.edgePositions[0], 0.0f);
            EXPECT_EQ(run.edgePositions[run.edgeCount - 1], static_cast<float>(engine.line.sampleCount - 1));
        } else {
            EXPECT_GT(run.edgePositions[0], 0.0f);
        }
    }
}

TEST(LinearScanSearchTest, ReadsALineWhoseBlurredNarrowElementsSpreadIntoTheirNeighbours) {
    // Two pixels a module, blurred by about a module: a narrow element
    // between wide ones never reaches their grey, and edges at the middle of
    // its own extremes make it wider than they are.
    struct Case {
        const char* symbol;
        double sigma;
        int32_t bar;
        int32_t space;
    };
    const Case cases[] = {
        {"codabar_a1234b", 1.0, 60, 170},
        {"codabar_b98765a", 1.0, 50, 190},
        {"ean8_1234567", 1.2, 70, 170},
        {"ean13_first_7", 1.2, 60, 180},
        {"code39_code39", 1.2, 50, 160},
    };
    for (const Case& c : cases) {
        const LinearSymbol symbol = linearSymbolNamed(c.symbol);
        // An unknown name would give no widths, and the test would then fail later in a way that
        // is harder to trace.
        ASSERT_FALSE(symbol.widths.empty()) << c.symbol;
        EngineFixture fixture;
        LinearDecoder& engine = fixture.engine;
        // Sets the samples directly, so no image is read and only the step from profile to text is
        // tested.
        setProfile(engine, blurredGreys(symbol.widths, 2.0, c.sigma, c.bar, c.space));
        // The contrast value a segment over these bars gives.
        const int32_t contrast = (c.space - c.bar) * 3 / 10;
        float decodability = 0.0f;
        uint8_t quietZoneMet = 0;
        uint8_t checkValid = 0;
        const int32_t value = engine.decodeSampledLine(contrast, kUnitLength, decodability, quietZoneMet, checkValid);
        // symbologyOf drops a modifier the read may carry, so only the kind of code is compared.
        EXPECT_EQ(symbologyOf(value), symbol.symbology) << c.symbol;
        EXPECT_EQ(std::string(engine.decoded.text, engine.decoded.length), symbol.text) << c.symbol;
    }
}

TEST(LinearScanSearchTest, ReadsANoisyGradingLineAgainFivePixelsAcross) {
    // Two pixels a module, blurred, bars 50 on 150 with noise of 6 grey
    // levels in every pixel: one pixel a sample, the noise makes edges among
    // the weak narrow elements; five pixels along the bars leave them out.
    // Lines across a code found are read so; the line that finds it is not.
    struct Case {
        const char* symbol;
        uint32_t seed;
    };
    const Case cases[] = {
        {"ean13_first_7", 7},
        {"ean8_9638507", 11},
        {"code39_code39", 3},
    };
    for (const Case& c : cases) {
        const LinearSymbol symbol = linearSymbolNamed(c.symbol);
        ASSERT_FALSE(symbol.widths.empty()) << c.symbol;
        const std::vector<int32_t> greys = blurredGreys(symbol.widths, 2.0, 0.8, 50, 150);
        // Ten columns on each side stay outside the drawn profile, which is why it is written from
        // column 10 on.
        const int32_t columns = static_cast<int32_t>(greys.size()) + 20;
        EngineFixture fixture(40, columns);
        uint32_t state = c.seed;
        for (int32_t r = 0; r < 40; ++r)
            for (int32_t k = 0; k < static_cast<int32_t>(greys.size()); ++k) {
                // Every pixel gets its own noise. The mean of five independent ones has a spread
                // of about 6 / sqrt(5) = 2.7, which is what lets the wider reading succeed.
                const double noise = 6.0 * normalDeviate(state);
                fixture.image.at(r, 10 + k) = static_cast<uint8_t>(std::clamp(std::lround(greys[k] + noise), 0L, 255L));
            }
        LinearDecoder& engine = fixture.engine;
        float decodability = 0.0f;
        uint8_t quietZoneMet = 0;
        uint8_t checkValid = 0;
        int32_t length = 0;
        // The line runs along row 20 over the full width, with rows enough on both sides for five
        // pixels across. 30 is three tenths of the range from 50 to 150.
        const int32_t value = engine.decodeSegmentLine({20, 0}, {20, columns - 1}, 0, 0, 30, decodability,
                                                       quietZoneMet, checkValid, length);
        EXPECT_EQ(symbologyOf(value), symbol.symbology) << c.symbol;
        EXPECT_EQ(std::string(engine.decoded.text, engine.decoded.length), symbol.text) << c.symbol;
    }
}

TEST(LinearScanSearchTest, AGradingLineThatReadsOnlyFivePixelsAcrossIsASecondReading) {
    // Bars on the rows beside the line but none on it: one pixel a sample
    // the line has no edges at all, five pixels across it reads the code.
    const LinearSymbol symbol = linearSymbolNamed("codabar_a1234b");
    ASSERT_FALSE(symbol.widths.empty());
    EngineFixture fixture(40, 400);
    // The bars cover rows 10 to 30, so the row blanked next has bars directly above and below it.
    drawBars(fixture.image, symbol.widths, 100, 2, 10, 30);
    // Wipes the bars from row 20 alone. Of the five pixels across the line four still lie on a
    // bar, so their mean stays dark enough to show it.
    for (int32_t c = 0; c < 400; ++c)
        fixture.image.at(20, c) = 200;
    LinearDecoder& engine = fixture.engine;
    float decodability = 0.0f;
    uint8_t quietZoneMet = 0;
    uint8_t checkValid = 0;
    int32_t length = 0;
    const int32_t value =
        engine.decodeSegmentLine({20, 0}, {20, 399}, 0, 0, 30, decodability, quietZoneMet, checkValid, length);
    EXPECT_EQ(symbologyOf(value), kCodabar);
    EXPECT_EQ(std::string(engine.decoded.text, engine.decoded.length), symbol.text);
    // The two flags say how the read came about: the samples were taken five pixels across, and
    // this was a second reading after the first gave nothing.
    EXPECT_EQ(engine.line.fiveAcross, 1);
    EXPECT_EQ(engine.line.reread, 1);
}

} // namespace
