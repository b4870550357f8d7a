/*
 * Checks two helpers for reading postal bars. The first test draws one bar into the fixture's
 * image, traces it from a point on it and compares the two ends found with the drawn ones. The
 * second needs no image: it writes element widths straight into the engine's run and asks whether
 * their pitch is even.
 */
#include "EngineFixture.h"
#include "LineProfile.h"

#include "decode/linear/PostalBarTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kRows = 100;
constexpr int32_t kColumns = 200;

// A bar 2 pixels wide from `top` to `bottom`, leaning one column to the
// right for every `rowsPerColumn` rows up (0: upright).
void drawBar(TestImage& image, int32_t top, int32_t bottom, int32_t column, int32_t rowsPerColumn) {
    for (int32_t r = top; r <= bottom; ++r) {
        // The bottom row keeps the given column and the lean grows upwards in whole columns: with
        // 4 rows to a column and the bottom at 80, row 50 lies 30 / 4 = 7 columns to the right and
        // row 20 lies 15.
        const int32_t c = column + (rowsPerColumn > 0 ? (bottom - r) / rowsPerColumn : 0);
        image.at(r, c) = image.at(r, c + 1) = kBarGrey;
    }
}

TEST(PostalBarTraceTest, FollowsABarToBothEnds) {
    struct Case {
        const char* what;
        int32_t top;
        int32_t bottom;
        int32_t rowsPerColumn;
        ImagePoint direction; // of the scan line
        ImagePoint start;
        ImagePoint up;
        ImagePoint down;
    };
    // Up and down are relative to the scan: turning it from right to left swaps the two ends. The
    // leaning bar climbs 4 rows for each column to the right, so the direction {1, 4} crosses it
    // at a right angle.
    const Case cases[] = {
        {"upright, scanned to the right", 20, 70, 0, {0, 1}, {45, 50}, {20, 50}, {70, 50}},
        {"upright, scanned to the left", 20, 70, 0, {0, -1}, {45, 51}, {70, 51}, {20, 51}},
        {"running off the image: 3 pixels short of the border", 20, 99, 0, {0, 1}, {45, 50}, {20, 50}, {96, 50}},
        {"leaning, scanned across it", 20, 80, 4, {1, 4}, {50, 57}, {20, 65}, {80, 50}},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(kRows, kColumns);
        drawBar(fixture.image, c.top, c.bottom, 50, c.rowsPerColumn);
        const PostalBarEnds ends = tracePostalBar(fixture.engine, c.start, c.direction.row, c.direction.column);
        // The 2 pixels allowed still tell the border case apart, since the bar's drawn end at row
        // 99 is 3 away from the 96 expected.
        EXPECT_LE(std::abs(ends.up.row - c.up.row), 2) << c.what;
        EXPECT_LE(std::abs(ends.up.column - c.up.column), 2) << c.what;
        EXPECT_LE(std::abs(ends.down.row - c.down.row), 2) << c.what;
        EXPECT_LE(std::abs(ends.down.column - c.down.column), 2) << c.what;
    }
}

TEST(PostalBarTraceTest, EvenPitchNeedsBarsOfSomeWidth) {
    struct Case {
        const char* what;
        std::vector<float> widths;
        float roundUp;
        bool even;
    };
    // Pitches (pairs of neighbours) against the largest, hand-worked.
    const Case cases[] = {
        {"every pitch 8 of 8", {4, 4, 4, 4, 4}, 0.4f, true},
        {"a pitch 5 of 8: 0.625 + 0.4 is 1", {4, 4, 1, 4, 4}, 0.4f, true},
        {"a pitch 4 of 8: 0.5 + 0.4 is 0", {4, 4, 0, 4, 4}, 0.4f, false},
        {"a pitch 4 of 8 with Intelligent Mail's 0.5", {4, 4, 0, 4, 4}, 0.5f, true},
        {"every width 0: no largest pitch to divide by", {0, 0, 0, 0, 0}, 0.5f, false},
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        ElementRun& run = fixture.engine.run;
        run.count = static_cast<int32_t>(c.widths.size());
        std::copy(c.widths.begin(), c.widths.end(), run.widths);
        EXPECT_EQ(evenPitch(run, c.roundUp), c.even) << c.what;
    }
}

} // namespace
