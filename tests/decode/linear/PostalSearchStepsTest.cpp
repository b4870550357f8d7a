#include "decode/linear/PostalSearchSteps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using PostalSearchSteps::along;
using PostalSearchSteps::nearestWhole;
using PostalSearchSteps::StepWalk;

TEST(PostalSearchStepsTest, RoundsAsTheLibraryDoes) {
    struct Case {
        const char* what;
        double value;
    };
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
                ASSERT_EQ(p.row, 50 + static_cast<int32_t>(std::lround(rowStep * i))) << rise << "/" << steps;
                ASSERT_EQ(p.column, 4000 - i);
            }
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
                    const ImagePoint got = walk.at(i);
                    ASSERT_EQ(got.row, expected.row) << last.row << "," << last.column << " step " << i;
                    ASSERT_EQ(got.column, expected.column) << last.row << "," << last.column << " step " << i;
                }
            }
        }
    }
}

} // namespace
