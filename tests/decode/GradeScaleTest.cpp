/*
 * Pins the edges of the grading rules and of the rounding to hundredths. A grade from 4 to 0 comes
 * from comparing a value with four bounds, and the tests try values on each side of a bound as
 * well as the bound itself. The rounding tests use values on which the forms disagree, so that
 * replacing one form by another shows up.
 */
#include "decode/GradeScale.h"

#include <gtest/gtest.h>

namespace {

using GradeScale::Bounds;

// Bounds are listed from grade 4 down to grade 1, and a value that meets none gets 0. They fall
// where more is better and rise where less is better.
constexpr Bounds<int32_t> kMore = {62, 50, 37, 25};
constexpr Bounds<int32_t> kLess = {6, 8, 10, 12};
constexpr Bounds<float> kMoreFloat = {70.0f, 55.0f, 40.0f, 20.0f};

static_assert(GradeScale::gradeAtLeast(50, kMore) == 3, "the rules hold in constant expressions");
static_assert(GradeScale::gradeBelow(8, kLess) == 2, "the rules hold in constant expressions");

TEST(GradeScaleTest, AtLeastTakesEachBoundIntoItsGrade) {
    EXPECT_EQ(GradeScale::gradeAtLeast(100, kMore), 4);
    EXPECT_EQ(GradeScale::gradeAtLeast(62, kMore), 4);
    EXPECT_EQ(GradeScale::gradeAtLeast(61, kMore), 3);
    EXPECT_EQ(GradeScale::gradeAtLeast(50, kMore), 3);
    EXPECT_EQ(GradeScale::gradeAtLeast(37, kMore), 2);
    EXPECT_EQ(GradeScale::gradeAtLeast(25, kMore), 1);
    EXPECT_EQ(GradeScale::gradeAtLeast(24, kMore), 0);
    EXPECT_EQ(GradeScale::gradeAtLeast(-1, kMore), 0);
    EXPECT_EQ(GradeScale::gradeAtLeast(55.0f, kMoreFloat), 3);
    EXPECT_EQ(GradeScale::gradeAtLeast(54.99f, kMoreFloat), 2);
}

// On the bound 6 itself gradeAtMost gives 4, while gradeBelow moves on to the next bound, 8, and
// gives 3.
TEST(GradeScaleTest, AtMostTakesTheBoundBelowDoesNot) {
    EXPECT_EQ(GradeScale::gradeAtMost(6, kLess), 4);
    EXPECT_EQ(GradeScale::gradeAtMost(7, kLess), 3);
    EXPECT_EQ(GradeScale::gradeAtMost(12, kLess), 1);
    EXPECT_EQ(GradeScale::gradeAtMost(13, kLess), 0);
    EXPECT_EQ(GradeScale::gradeBelow(6, kLess), 3);
    EXPECT_EQ(GradeScale::gradeBelow(5, kLess), 4);
    EXPECT_EQ(GradeScale::gradeBelow(11, kLess), 1);
    EXPECT_EQ(GradeScale::gradeBelow(12, kLess), 0);
}

// The rounding forms are kept apart because they give different hundredths.
TEST(GradeScaleTest, HundredthsInDoubleAndInFloatDiffer) {
    // 0.285f is a hair below 0.285: exact in double, rounded up in float.
    EXPECT_EQ(GradeScale::hundredthsHalfUp<double>(0.285f), 28);
    EXPECT_EQ(GradeScale::hundredthsHalfUp<float>(0.285f), 29);
    // 0.625 is 5/8, exact in both types, so 62.5 goes up to 63 either way.
    EXPECT_EQ(GradeScale::hundredthsHalfUp<double>(0.625f), 63);
    EXPECT_EQ(GradeScale::hundredthsHalfUp<float>(0.625f), 63);
}

TEST(GradeScaleTest, HalfUpCutsTowardZeroWhereFloorRoundsDown) {
    // -99.6 plus a half is -99.1: cutting toward zero leaves -99, the floor gives -100. For
    // positive values the two agree.
    EXPECT_EQ(GradeScale::hundredthsHalfUp<float>(-0.996f), -99);
    EXPECT_EQ(GradeScale::hundredthsFloorHalfUp(-0.996f), -100);
    EXPECT_EQ(GradeScale::hundredthsHalfUp<float>(0.996f), 100);
    EXPECT_EQ(GradeScale::hundredthsFloorHalfUp(0.996f), 100);
}

TEST(GradeScaleTest, NearestTakesNegativeHalvesAwayFromZero) {
    EXPECT_EQ(GradeScale::hundredthsNearest(0.125f), 13);
    EXPECT_EQ(GradeScale::hundredthsFloorHalfUp(0.125f), 13);
    // -12.5 is exact and lies midway: nearest goes away from zero to -13, while adding a half
    // gives exactly -12, which neither floor nor cut changes.
    EXPECT_EQ(GradeScale::hundredthsNearest(-0.125f), -13);
    EXPECT_EQ(GradeScale::hundredthsFloorHalfUp(-0.125f), -12);
    EXPECT_EQ(GradeScale::hundredthsHalfUp<float>(-0.125f), -12);
}

TEST(GradeScaleTest, PercentAndHundredthsBack) {
    EXPECT_FLOAT_EQ(GradeScale::percentOf(1275, 1275.0), 100.0f);
    EXPECT_FLOAT_EQ(GradeScale::percentOf(51, 255.0f), 20.0f);
    // Compared with a small tolerance, since 0.37 has no exact binary form.
    EXPECT_FLOAT_EQ(GradeScale::fromHundredths<double>(37), 0.37f);
    EXPECT_FLOAT_EQ(GradeScale::fromHundredths<float>(-99), -0.99f);
}

} // namespace
