#include "EngineFixture.h"
#include "LineProfile.h"

#include "decode/linear/PostalBarTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int32_t kRows = 100;
constexpr int32_t kColumns = 200;

// A bar 2 pixels wide from `top` to `bottom`, leaning one column to the
// right for every `rowsPerColumn` rows up (0: upright).
void drawBar(TestImage& image, int32_t top, int32_t bottom, int32_t column, int32_t rowsPerColumn) {
    for (int32_t r = top; r <= bottom; ++r) {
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
        EXPECT_LE(std::abs(ends.up.row - c.up.row), 2) << c.what;
        EXPECT_LE(std::abs(ends.up.column - c.up.column), 2) << c.what;
        EXPECT_LE(std::abs(ends.down.row - c.down.row), 2) << c.what;
        EXPECT_LE(std::abs(ends.down.column - c.down.column), 2) << c.what;
    }
}

} // namespace
