/*
 * Checks how the engine finds the four corners of a linear code and how it judges them. Symbols of
 * known size are drawn into the fixture's image, which the engine then reads, so the right corners
 * are known in advance. The walk along a single edge is compared with plainTraceEdgeEnd, a second
 * form of the same walk that reads the engine's pixels and colour flag; both must end on the same
 * pixel. The last two tests work on tables of bare coordinates and need no image.
 */
#include "BarImage.h"
#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The symbol's 68 modules make 68 x 3 = 204 pixels, so an upright code that starts at column 60
// fills columns 60 to 263.
constexpr int32_t kPixelsPerModule = 3;
constexpr int32_t kFirstColumn = 60;

struct Corner {
    int32_t row;
    int32_t column;
};

std::string outlineText(const CodeOutline& outline) {
    std::string text;
    for (const ImagePoint& c : outline.corners)
        text += " " + std::to_string(c.row) + "," + std::to_string(c.column);
    return text;
}

TEST(CodeOutlineTest, FollowsTheFirstAndLastEdgeToTheEndsOfTheBars) {
    struct Case {
        const char* what;
        int32_t rows;
        int32_t top;
        int32_t bottom;
        double shear; // columns a row
        bool reversed;
        Corner corners[4]; // upper left, lower left, lower right, upper right; columns from the first bar's
    };
    const LinearSymbol symbol = linearSymbolNamed("code128_abc");
    const int32_t width = 68 * kPixelsPerModule; // 68 modules: the last bar ends there
    // In the slanted case the bottom row lies 119 rows below the top one, so the left edge has
    // moved 119 x 0.125 = 14.875, about 15 columns, and the right edge from width - 1 to width +
    // 14.
    const Case cases[] = {
        {"upright, read forward", 200, 50, 149, 0.0, false, {{50, 0}, {149, 0}, {149, width - 1}, {50, width - 1}}},
        {"upright, read in reverse: the same corners", 200, 50, 149, 0.0, true,
         {{50, 0}, {149, 0}, {149, width - 1}, {50, width - 1}}},
        {"slanted by an eighth", 200, 40, 159, 0.125, false,
         {{40, 0}, {159, 15}, {159, width + 14}, {40, width - 1}}},
        {"bars into the top border: corners 3 pixels inside it", 200, 0, 149, 0.0, false,
         {{3, 0}, {149, 0}, {149, width - 1}, {3, width - 1}}},
        // Sides of 360 pixels: their fourth power is past 32 bits.
        {"bars 360 pixels high", 400, 20, 379, 0.0, false, {{20, 0}, {379, 0}, {379, width - 1}, {20, width - 1}}},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(c.rows, 400);
        drawBars(fixture.image, symbol.widths, kFirstColumn, kPixelsPerModule, c.top, c.bottom, c.shear);
        LinearDecoder& engine = fixture.engine;
        engine.run.colourFlag = 1;
        engine.run.reversed = c.reversed ? 1 : 0;
        // The scan line across the middle, and the direction across the bars.
        const int32_t middle = (c.top + c.bottom) / 2;
        // Columns the bars have moved by the middle row: for the slanted case (99 - 40) x 0.125 =
        // 7.375, so 7. Without it the end points would miss the edges they are meant to lie on.
        const int32_t shift = static_cast<int32_t>(std::lround(c.shear * (middle - c.top)));
        // first and last stay the left and the right edge in the reversed case too; only the
        // direction turns, and the corners must come out in the same order.
        const ImagePoint first = {middle, kFirstColumn + shift};
        const ImagePoint last = {middle, kFirstColumn + shift + width - 1};
        const float along = c.reversed ? -1.0f : 1.0f;
        const ImagePoint reference = {middle, (first.column + last.column) / 2};
        CodeOutline outline{};
        // The direction is given as columns, then rows. Bars that move `shear` columns a row are
        // met at right angles by (1, -shear), as shear x 1 - 1 x shear = 0. A failed trace ends
        // the test here, since its corners would mean nothing.
        ASSERT_TRUE(engine.traceOutline(reference, along, static_cast<float>(-along * c.shear), first, last, outline))
            << c.what;
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_LE(std::abs(outline.corners[k].row - c.corners[k].row), 3)
                << c.what << ", corner " << k << ":" << outlineText(outline);
            EXPECT_LE(std::abs(outline.corners[k].column - kFirstColumn - c.corners[k].column), 2)
                << c.what << ", corner " << k << ":" << outlineText(outline);
        }
    }
}

// The walk to an edge's end in its plain form: the five samples across the
// edge rounded by the library, the last steps' side sums in a ring.
ImagePoint plainTraceEdgeEnd(const LinearDecoder& engine, float barColumn, float barRow, ImagePoint start,
                             ImagePoint reference) {
    // The samples reach 2 pixels to each side of the walk. Ending it 3 pixels from the border
    // keeps them all inside the image, even after rounding.
    constexpr int32_t kMargin = 3;
    constexpr int32_t kSteps = 5;
    const double major = std::max(std::fabs(barColumn), std::fabs(barRow));
    // A direction of no length gives no step to take, and dividing by it must be avoided; the walk
    // ends where it starts.
    if (!(major > 0.0))
        return start;
    // The longer component becomes 1, so each step moves one pixel along it. The other is rounded
    // to hundredths: (0.0333, 0.9) gives 0.037 and so 0.04 columns a row.
    const double stepColumn = std::lround(100.0 * barColumn / major) / 100.0;
    const double stepRow = std::lround(100.0 * barRow / major) / 100.0;
    double acrossColumn = stepRow;
    double acrossRow = -stepColumn;
    // Of the two directions at right angles to the bar, take the one that points towards the
    // reference. Samples 0 and 1 then lie on the outer side of the edge and samples 3 and 4 on the
    // inner side, which all the sums below rely on.
    if (acrossColumn * (reference.column - start.column) + acrossRow * (reference.row - start.row) < 0.0) {
        acrossColumn = -acrossColumn;
        acrossRow = -acrossRow;
    }
    const double acrossMajor = std::max(std::fabs(acrossColumn), std::fabs(acrossRow));
    acrossColumn /= acrossMajor;
    acrossRow /= acrossMajor;
    const bool light = engine.run.colourFlag == 1;
    // Each slot holds one step's sum of two samples for its side; outer and inner are the totals
    // over the slots in use, five at most.
    int32_t outerSums[kSteps] = {};
    int32_t innerSums[kSteps] = {};
    int32_t newest = kSteps - 1;
    int32_t steps = 0;
    int32_t outer = 0;
    int32_t inner = 0;
    double mid = 0.0;
    int32_t before[5] = {};
    int32_t now[5] = {};
    // The position is kept unrounded, so that steps of a fraction of a pixel add up; only the
    // pixel looked at is rounded.
    double row = start.row;
    double column = start.column;
    for (bool first = true;; first = false) {
        const ImagePoint at = {static_cast<int32_t>(std::lround(row)), static_cast<int32_t>(std::lround(column))};
        if (at.row <= kMargin || at.row >= engine.rows - 1 - kMargin || at.column <= kMargin ||
            at.column >= engine.columns - 1 - kMargin)
            return at;
        for (int32_t k = -2; k <= 2; ++k)
            now[k + 2] = engine.pixel(static_cast<int32_t>(std::lround(row + k * acrossRow)),
                                      static_cast<int32_t>(std::lround(column + k * acrossColumn)));
        if (!first) {
            const int32_t high = std::max(outer, inner);
            const int32_t low = std::min(outer, inner);
            // The totals hold 2 x steps samples a side, so 2 x steps x value compares a sample
            // with a side's mean without dividing. After 5 steps with totals of 2000 and 200 the
            // margin is 1800 / 128 = 14.06: all ten samples must be 199 or more, or all 21 or
            // less, for the edge to count as gone.
            const double margin = (high - low) / 128.0;
            bool allLight = true;
            bool allDark = true;
            for (const int32_t* values : {now, before})
                for (int32_t k = 0; k < 5; ++k) {
                    allLight = allLight && 2 * steps * values[k] > high - margin;
                    allDark = allDark && 2 * steps * values[k] < low + margin;
                }
            // The limit of 20 is on the totals, not the means: after one step the sides must
            // differ by 10 grey levels a sample, after five by only 2.
            if (allLight || allDark || (steps > 0 && std::abs(outer - inner) < 20))
                return at;
        }
        // Before the first step there are no side sums, so the plain mean of the five samples
        // serves as the level between light and dark.
        if (steps == 0)
            mid = (now[0] + now[1] + now[2] + now[3] + now[4]) / 5.0;
        // With the ring full, the slot after the newest is the oldest. Its sums must leave the
        // totals before the slot is overwritten below.
        if (steps == kSteps) {
            const int32_t oldest = (newest + 1) % kSteps;
            outer -= outerSums[oldest];
            inner -= innerSums[oldest];
            --steps;
        }
        newest = (newest + 1) % kSteps;
        // The centre sample goes to the side it looks like, and the sample farthest out on the
        // other side is left out. Each side thus always adds two samples: 1, 2 and 3, 4, or 0, 1
        // and 2, 3.
        const bool centreOuter = (now[2] > mid) == light;
        outerSums[newest] = centreOuter ? now[1] + now[2] : now[0] + now[1];
        innerSums[newest] = centreOuter ? now[3] + now[4] : now[2] + now[3];
        outer += outerSums[newest];
        inner += innerSums[newest];
        ++steps;
        mid = (outer + inner) / (4.0 * steps);
        int32_t drift = 0;
        // If sample 1 already has the inner side's shade, the edge lies farther out and the walk
        // moves one pixel outwards; if sample 3 still has the outer side's shade, it moves one
        // inwards. This keeps it on slanted edges whose direction is only roughly known.
        if ((now[1] < mid) == light)
            drift = -1;
        else if ((now[3] < mid) != light)
            drift = 1;
        row += drift * acrossRow + stepRow;
        column += drift * acrossColumn + stepColumn;
        std::copy(now, now + 5, before);
    }
}

uint32_t nextRandom(uint32_t& seed) {
    // The product wraps at 32 bits by design. The lowest bits of such a generator repeat after few
    // steps, so the top 24 are returned.
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

TEST(CodeOutlineTest, WalksToEachEdgeEndAsThePlainWalkDoes) {
    const LinearSymbol symbol = linearSymbolNamed("code128_abc");
    struct Case {
        const char* what;
        double shear;
        int32_t noise; // grey added or taken at random, at most
        bool blocks;   // patches of random grey over the bars
    };
    const Case cases[] = {
        {"upright bars", 0.0, 0, false},
        {"bars slanted by an eighth, noisy", 0.125, 12, false},
        {"bars slanted the other way by a third", -0.33, 4, false},
        {"steep bars, a column and a half a row", 1.5, 0, false},
        {"bars under patches of grey", 0.05, 30, true},
        {"noise only", 0.0, 127, false},
    };
    // Directions along the bars, the scan line turned; some between the
    // hundredths the walk steps in, some that put samples on halves, which
    // round away from zero.
    const float directions[][2] = {{0.0f, 1.0f},    {0.0f, -1.0f},   {1.0f, 0.0f},   {-1.0f, 0.0f},
                                   {0.125f, 1.0f},  {-0.33f, -1.0f}, {1.5f, 1.0f},   {0.7071f, 0.7071f},
                                   {0.0333f, 0.9f}, {-2.0f, 0.005f}, {0.0f, 0.0f},   {0.3f, -0.3f},
                                   {0.5f, 1.0f},    {1.0f, -0.5f},   {-0.25f, 1.0f}, {-1.0f, -0.75f}};
    // A fixed seed gives the same images and walks on each run, so a failing trial can be
    // repeated. Adding a case or a draw changes all that follow it.
    uint32_t seed = 7;
    int32_t longWalks = 0;
    for (const Case& c : cases) {
        EngineFixture fixture(240, 360);
        TestImage& image = fixture.image;
        // The noise of 127 marks the case without bars: its offsets run from -127 to 127 over the
        // empty image.
        if (c.noise < 127)
            drawBars(image, symbol.widths, 60, 3, 30, 209, c.shear);
        for (uint8_t& p : image.pixels) {
            const int32_t offset = static_cast<int32_t>(nextRandom(seed) % (2 * c.noise + 1)) - c.noise;
            p = static_cast<uint8_t>(std::clamp(p + offset, 0, 255));
        }
        if (c.blocks)
            for (int32_t b = 0; b < 12; ++b) {
                // The limits 220 and 340 keep a patch of 20 by 20 inside the 240 rows and 360
                // columns.
                const int32_t top = static_cast<int32_t>(nextRandom(seed) % 220);
                const int32_t left = static_cast<int32_t>(nextRandom(seed) % 340);
                const uint8_t grey = static_cast<uint8_t>(nextRandom(seed) % 256);
                for (int32_t r = top; r < top + 20; ++r)
                    for (int32_t col = left; col < left + 20; ++col)
                        image.at(r, col) = grey;
            }
        LinearDecoder& engine = fixture.engine;
        for (int32_t trial = 0; trial < 320; ++trial) {
            // The 16 directions take turns, and the colour flag changes after each round of them.
            // In 320 trials each direction is walked 10 times with either flag.
            const float* d = directions[trial % std::size(directions)];
            engine.run.colourFlag = static_cast<uint8_t>(trial / std::size(directions) % 2);
            // Starts on or near the bars' edges, and anywhere, the border included.
            const ImagePoint start = {static_cast<int32_t>(nextRandom(seed) % 240),
                                      trial % 3 == 0 ? static_cast<int32_t>(nextRandom(seed) % 360)
                                                     : 50 + static_cast<int32_t>(nextRandom(seed) % 230)};
            const ImagePoint reference = {static_cast<int32_t>(nextRandom(seed) % 240),
                                          static_cast<int32_t>(nextRandom(seed) % 360)};
            const ImagePoint expected = plainTraceEdgeEnd(engine, d[0], d[1], start, reference);
            const ImagePoint found = engine.traceEdgeEnd(d[0], d[1], start, reference);
            EXPECT_TRUE(found.row == expected.row && found.column == expected.column)
                << c.what << ", trial " << trial << ": " << found.row << "," << found.column << " instead of "
                << expected.row << "," << expected.column;
            longWalks += std::abs(expected.row - start.row) + std::abs(expected.column - start.column) > 40 ? 1 : 0;
        }
    }
    // The table holds walks along whole bars, not only ones that end at once.
    EXPECT_GT(longWalks, 100);
}

// The measure is twice the area of the triangle from the side to the point: beside a side of 10
// pixels, 10 x 10 = 100 still passes and 10 x 11 = 110 does not. The distance allowed depends on
// the side's length, as 100 pixels pass beside 1000 but 1 fails beside 2. A side of no length
// passes even with a point far away.
TEST(CodeOutlineTest, ATracedSideMustPassNearItsPoint) {
    struct Case {
        const char* what;
        ImagePoint from;
        ImagePoint to;
        ImagePoint point;
        bool plausible;
    };
    const Case cases[] = {
        {"on a long side", {0, 0}, {0, 300}, {0, 150}, true},
        {"off a side of 1000 pixels by 100", {0, 0}, {1000, 0}, {500, 100}, true},
        {"off a side of 2 pixels by 1", {0, 0}, {2, 0}, {1, 1}, false},
        {"off a side of 10 pixels by 10", {0, 0}, {10, 0}, {5, 10}, true},  // 2A = 100 <= 100
        {"off a side of 10 pixels by 11", {0, 0}, {10, 0}, {5, 11}, false}, // 2A = 110
        {"a side of no length", {5, 5}, {5, 5}, {40, 40}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outlineSidePlausible(c.from, c.to, c.point), c.plausible) << c.what;
}

// A code lying along the columns: its first edge `height` high, its last
// `lastHeight`, `length` long.
CodeOutline barsOutline(int32_t height, int32_t lastHeight, int32_t length) {
    // Corners run upper left, lower left, lower right, upper right, as in the tracing test;
    // barsOutline(60, 10, 100) has a first edge of 60 rows and a last of 10.
    return {{{0, 0}, {height, 0}, {lastHeight, length}, {0, length}}};
}

TEST(CodeOutlineTest, APharmacodeMustHaveThePartsOfOne) {
    struct Case {
        const char* what;
        int32_t symbology;
        CodeOutline outline;
        int32_t answer;
    };
    // The pairs close in on each limit: a length of 32 times the bars passes and 40 fails, a first
    // bar of 5 times the last passes and 6 fails, half the bars' height passes and 9 for 20 fails.
    // The last case repeats a refused shape to show that the symbology decides whether these
    // limits apply.
    const Case cases[] = {
        {"10 times as long as its bars", kPharmacode, barsOutline(10, 10, 100), 1},
        {"40 times as long", kPharmacode, barsOutline(10, 10, 400), -1},
        {"32 times as long", kPharmacode, barsOutline(10, 10, 320), 1},
        {"first bar 6 times the last", kPharmacode, barsOutline(60, 10, 100), -1},
        {"first bar 5 times the last", kPharmacode, barsOutline(50, 10, 100), 1},
        {"shorter than half its bars", kPharmacode, barsOutline(20, 20, 9), -1},
        {"half its bars", kPharmacode, barsOutline(20, 20, 10), 1},
        {"any other code passes", kCode128, barsOutline(10, 10, 400), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinearDecoder::outlineShapeAcceptable(c.symbology, c.outline), c.answer) << c.what;
}

} // namespace
