/*
 * Checks the arithmetic that puts points on a line of pixels, each form against a plainer one.
 * nearestWhole is held to std::lround, along to the same rounding, StepWalk to along, and
 * StepCursor to StepWalk, so a fault in an early link can show up in the later tests too. The last
 * test reads pixels at a walk's points and compares AcrossSums with sums whose reads are clamped
 * one by one. Agreement has to be exact, because a point one pixel off is another point.
 */
#include "EngineFixture.h"

#include "decode/linear/PostalSearchSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using PostalSearchSteps::AcrossSums;
using PostalSearchSteps::along;
using PostalSearchSteps::nearestWhole;
using PostalSearchSteps::StepCursor;
using PostalSearchSteps::StepWalk;

TEST(PostalSearchStepsTest, RoundsAsTheLibraryDoes) {
    struct Case {
        const char* what;
        double value;
    };
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The value just under a half must
    // give 0, though adding 0.5 to it in double arithmetic already rounds up to 1.
    const Case cases[] = {
        {"zero", 0.0},
        {"negative zero", -0.0},
        {"a half", 0.5},
        {"less a half", -0.5},
        {"just under a half", 0.49999999999999994},
        {"just over less a half", -0.49999999999999994},
        {"one and a half", 1.5},
        {"two and a half", 2.5},
        {"less two and a half", -2.5},
        {"just under three and a half", std::nextafter(3.5, 0.0)},
        {"just over three and a half", std::nextafter(3.5, 4.0)},
        {"a whole number", 17.0},
        {"beyond the largest image side", 4000.5},
        {"less the largest image side", -4000.5},
        {"a third of a step", 1.0 / 3.0},
        {"a far reach of the inset walk", -1e9 + 0.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestWhole(c.value), static_cast<int32_t>(std::lround(c.value))) << c.what;
}

TEST(PostalSearchStepsTest, StepsAlongALineAsTheLibraryRoundsThem) {
    // Every step of lines of every slope to 200 steps, both ways: the
    // products land on and about the halves.
    for (int32_t steps = 1; steps <= 200; ++steps) {
        for (int32_t rise = -steps; rise <= steps; ++rise) {
            const double rowStep = static_cast<double>(rise) / steps;
            const double columnStep = -1.0;
            for (int32_t i = 0; i <= steps; ++i) {
                const ImagePoint p = along({50, 4000}, rowStep, columnStep, i);
                // The offset is rounded before the start is added, which matters for negative
                // halves: an offset of -2.5 gives -3 and row 47, while rounding 47.5 would give
                // 48. Rows below 0 are expected as they come, so along does no clamping.
                ASSERT_EQ(p.row, 50 + static_cast<int32_t>(std::lround(rowStep * i))) << rise << "/" << steps;
                ASSERT_EQ(p.column, 4000 - i);
            }
            // The step needn't be whole: with 4 steps it is 2.5 here, and a rise of 4 then gives
            // an offset of 2.5, rounded to 3, and row 10.
            const ImagePoint middle = along({7, 7}, rowStep, columnStep, steps / 2.0 + 0.5);
            ASSERT_EQ(middle.row, 7 + static_cast<int32_t>(std::lround(rowStep * (steps / 2.0 + 0.5))));
        }
    }
}

TEST(PostalSearchStepsTest, AStepWalkPutsEachPointWhereAlongDoes) {
    // Every line to 120 steps either way in either axis, the diagonals among them.
    const ImagePoint first = {500, 700};
    for (int32_t steps = 1; steps <= 120; ++steps) {
        for (int32_t other = -steps; other <= steps; ++other) {
            // One axis moves by the full number of steps and the other by no more than that, so
            // neither coordinate changes by more than one pixel a step.
            const ImagePoint ends[] = {{first.row + steps, first.column + other},
                                       {first.row - steps, first.column + other},
                                       {first.row + other, first.column + steps},
                                       {first.row + other, first.column - steps}};
            for (const ImagePoint last : ends) {
                const StepWalk walk(first, last, steps);
                const double rowStep = static_cast<double>(last.row - first.row) / steps;
                const double columnStep = static_cast<double>(last.column - first.column) / steps;
                for (int32_t i = 0; i <= steps; ++i) {
                    const ImagePoint expected = along(first, rowStep, columnStep, i);
                    // The walk has to match along even where doubles fall short of a half. For 15
                    // across in 22 steps, step 11 is 7.5 exactly, but the double product lies just
                    // below it and gives 7, where exact rounding would give 8.
                    const ImagePoint got = walk.at(i);
                    ASSERT_EQ(got.row, expected.row) << last.row << "," << last.column << " step " << i;
                    ASSERT_EQ(got.column, expected.column) << last.row << "," << last.column << " step " << i;
                }
            }
        }
    }
}

TEST(PostalSearchStepsTest, ACursorStepsThroughTheWalksPoints) {
    // Every line to 120 steps either way in either axis, among them the
    // halves whose double product falls short (22 steps, 15 across, step 11),
    // and lines across a large image.
    const ImagePoint first = {2000, 2000};
    // A failed ASSERT returns from this lambda only, so the remaining lines are still compared.
    const auto expectAlike = [](ImagePoint from, ImagePoint to, int32_t steps) {
        const StepWalk walk(from, to, steps);
        StepCursor cursor(from, to, steps);
        // The walk can be asked for any step, but the cursor knows only its current one, so it
        // must advance once for each i. The loop also advances it once past the last point, where
        // it is no longer read.
        for (int32_t i = 0; i <= steps; ++i, cursor.advance()) {
            const ImagePoint expected = walk.at(i);
            const ImagePoint got = cursor.point();
            ASSERT_EQ(got.row, expected.row) << to.row << "," << to.column << " step " << i;
            ASSERT_EQ(got.column, expected.column) << to.row << "," << to.column << " step " << i;
        }
    };
    for (int32_t steps = 1; steps <= 120; ++steps)
        for (int32_t other = -steps; other <= steps; ++other)
            for (const ImagePoint last : {ImagePoint{first.row + steps, first.column + other},
                                          ImagePoint{first.row - steps, first.column + other},
                                          ImagePoint{first.row + other, first.column + steps},
                                          ImagePoint{first.row + other, first.column - steps}})
                expectAlike(first, last, steps);
    // These run from straight down (0) to the full diagonal (3990), with neighbouring values in
    // between so that the roundings fall at different steps.
    for (const int32_t other : {0, 1, 15, 999, 1000, 1001, 1999, 2000, 2001, 3989, 3990})
        expectAlike({5, 5}, {3995, 5 + other}, 3990);
}

// The plain form: each of the three pixels clamped into the image.
int32_t clampedAcrossSum(const LinearDecoder& engine, ImagePoint p, ImagePoint across) {
    const auto at = [&](int32_t row, int32_t column) {
        // Off the image the nearest border pixel stands in: on row 0 with across {1, 0}, the pixel
        // above is row 0 again, so the centre counts twice.
        return engine.pixel(std::clamp(row, 0, engine.rows - 1), std::clamp(column, 0, engine.columns - 1));
    };
    return at(p.row, p.column) + at(p.row - across.row, p.column - across.column) +
           at(p.row + across.row, p.column + across.column);
}

TEST(PostalSearchStepsTest, SumsAcrossALineAsTheClampedReadsDo) {
    EngineFixture fixture(60, 90);
    uint32_t seed = 99;
    for (uint8_t& pixel : fixture.image.pixels) {
        seed = seed * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods. The fixed starting seed gives the same image on every run.
        pixel = static_cast<uint8_t>(seed >> 24);
    }
    struct Case {
        const char* what;
        ImagePoint first;
        ImagePoint last;
    };
    // The first five lines keep at least a pixel from the border, so no read across them needs
    // clamping; the others touch it. The shallow slope covers 17 rows in 85 steps, changing row
    // once in 5.
    const Case cases[] = {
        {"along a row, a pixel inside", {1, 1}, {1, 88}},
        {"down a column, a pixel inside", {1, 88}, {58, 88}},
        {"a diagonal, changing row each step", {1, 1}, {58, 58}},
        {"a shallow slope, changing row now and then", {3, 2}, {20, 87}},
        {"a steep slope backwards", {58, 40}, {2, 30}},
        {"on the first row", {0, 4}, {0, 80}},
        {"on the last column", {5, 89}, {55, 89}},
        {"from corner to corner", {0, 0}, {59, 89}},
        {"ending on the last row", {10, 10}, {59, 30}},
    };
    // An across of {0, 0} reads the centre three times; the other eight are the neighbouring
    // directions, each also given reversed.
    const ImagePoint acrosses[] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const Case& c : cases) {
        const int32_t steps =
            std::max(std::abs(c.last.row - c.first.row), std::abs(c.last.column - c.first.column));
        const StepWalk walk(c.first, c.last, steps);
        for (const ImagePoint across : acrosses) {
            // The sums are built for one line and one across, from the same ends as the walk, and
            // are then asked for the walk's points in order from the first to the last.
            AcrossSums sums(fixture.engine, across, c.first, c.last);
            for (int32_t i = 0; i <= steps; ++i) {
                const ImagePoint p = walk.at(i);
                ASSERT_EQ(sums.at(p), clampedAcrossSum(fixture.engine, p, across))
                    << c.what << ", across " << across.row << "," << across.column << ", step " << i;
            }
        }
    }
}

} // namespace
