/*
 * Checks lines stored as a slope and two axis intercepts, with infinity standing for a vertical
 * slope or an intercept that does not exist. Lines are made from two points, from a slope and one
 * intercept, or by fitting a list of points. They are then measured against points and cut with a
 * level line, and the fit is held to reference values from a separate calculation.
 */
#include "vision/geometry/LineEquation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using VC::FloatPoint;
using VC::LineEquation;

constexpr float kInf = INFINITY;

// Sizes the list to the points exactly, so each append has a place. The result is 0 for a fitted
// line and 1 for a refusal.
int fit(const std::vector<FloatPoint>& points, LineEquation& line) {
    VC::PointList list(static_cast<int32_t>(points.size()), nullptr);
    for (const FloatPoint& p : points)
        list.append(p);
    return VC::fitLine(list, line);
}

TEST(LineEquationTest, LineThroughTwoPoints) {
    // Two equal points count as a level line through them, told apart from a real level line by an
    // x-intercept of minus infinity instead of plus. In the last case the slope is (5 - 1) / (2 -
    // 0) = 2 and the x-intercept -1 / 2.
    const struct {
        FloatPoint p1, p2;
        float slope, yIntercept, xIntercept;
    } cases[] = {
        {FloatPoint(2, 3), FloatPoint(2, 3), 0.0f, 3.0f, -kInf},
        {FloatPoint(1, 4), FloatPoint(6, 4), 0.0f, 4.0f, kInf},
        {FloatPoint(5, 1), FloatPoint(5, 9), kInf, kInf, 5.0f},
        {FloatPoint(0, 1), FloatPoint(2, 5), 2.0f, 1.0f, -0.5f},
    };
    for (const auto& c : cases) {
        const LineEquation line(c.p1, c.p2);
        EXPECT_EQ(line.slope, c.slope);
        EXPECT_EQ(line.yIntercept, c.yIntercept);
        EXPECT_EQ(line.xIntercept, c.xIntercept);
        // Construction leaves the sine uncomputed; the distance test sees the flag change.
        EXPECT_EQ(line.sineValid, 0);
    }
}

TEST(LineEquationTest, LineFromSlopeAndIntercept) {
    // isY says which axis the value belongs to. With slope 3 and x-intercept 2 the y-intercept is
    // -3 * 2 = -6; with slope 2 and y-intercept 4 the x-intercept is -4 / 2 = -2.
    const struct {
        float slope, value;
        bool isY;
        float yIntercept, xIntercept;
    } cases[] = {
        {2.0f, 4.0f, true, 4.0f, -2.0f},  {0.0f, 0.0f, true, 0.0f, kInf},
        {kInf, 0.0f, true, 0.0f, kInf},   {kInf, kInf, true, kInf, kInf},
        {3.0f, 2.0f, false, -6.0f, 2.0f}, {kInf, 0.0f, false, kInf, 0.0f},
        {0.0f, kInf, false, kInf, kInf},
    };
    for (const auto& c : cases) {
        const LineEquation line = LineEquation::fromSlope(c.slope, c.value, c.isY);
        EXPECT_EQ(line.yIntercept, c.yIntercept) << c.slope << " " << c.value;
        EXPECT_EQ(line.xIntercept, c.xIntercept) << c.slope << " " << c.value;
    }
}

TEST(LineEquationTest, DistanceIsPerpendicular) {
    LineEquation slanted(FloatPoint(0, 1), FloatPoint(2, 5));
    // |cross product| / length of the direction (1, 2).
    const FloatPoint p(4, 1);
    // For p the cross product is 1 * 0 - 2 * 4 = -8, so the distance is 8 / sqrt(5), about 3.578.
    const float expected = std::fabs(1.0f * (p.y - 1.0f) - 2.0f * (p.x - 0.0f)) / std::sqrt(5.0f);
    EXPECT_NEAR(slanted.distanceTo(p), expected, 1e-5f);
    EXPECT_EQ(slanted.sineValid, 1);
    // The first call has set sineValid, so this one starts from the other state of the line and
    // must give the same distance.
    EXPECT_NEAR(slanted.distanceTo(p), expected, 1e-5f);
    LineEquation vertical(FloatPoint(5, 0), FloatPoint(5, 3));
    EXPECT_FLOAT_EQ(vertical.distanceTo(FloatPoint(2, 7)), 3.0f);
    LineEquation horizontal(FloatPoint(0, 2), FloatPoint(3, 2));
    EXPECT_FLOAT_EQ(horizontal.distanceTo(FloatPoint(9, -1)), 3.0f);
}

// The slanted line y = 2x + 1 reaches 3 at x = 1. The vertical line has no finite y-intercept to
// calculate with, so its x has to come from the x-intercept. Parallel lines give false.
TEST(LineEquationTest, MeetsAHorizontalLine) {
    const LineEquation level = LineEquation::fromSlope(0.0f, 3.0f, true);
    FloatPoint p;
    ASSERT_TRUE(LineEquation(FloatPoint(0, 1), FloatPoint(2, 5)).intersect(level, p));
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    ASSERT_TRUE(LineEquation(FloatPoint(7, 0), FloatPoint(7, 1)).intersect(level, p));
    EXPECT_FLOAT_EQ(p.x, 7.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FALSE(LineEquation(FloatPoint(0, 1), FloatPoint(4, 1)).intersect(level, p));
    EXPECT_FLOAT_EQ(LineEquation(FloatPoint(7, 0), FloatPoint(7, 1)).angle(), 1.5707964f);
}

TEST(LineEquationTest, FitRefusesTooFewOrEqualPoints) {
    LineEquation line;
    EXPECT_EQ(fit({FloatPoint(1, 1)}, line), 1);
    // Equal points have no spread in x or y, so no direction can be fitted although there are two
    // of them.
    EXPECT_EQ(fit({FloatPoint(1, 1), FloatPoint(1, 1)}, line), 1);
}

// With all x equal, a regression of y on x would divide by zero; the fit has to return the
// vertical form with its x-intercept.
TEST(LineEquationTest, FitsVerticalPointsAsAVerticalLine) {
    LineEquation line;
    ASSERT_EQ(fit({FloatPoint(4, 0), FloatPoint(4, 2), FloatPoint(4, 7)}, line), 0);
    EXPECT_TRUE(std::isinf(line.slope));
    EXPECT_FLOAT_EQ(line.xIntercept, 4.0f);
    EXPECT_EQ(line.yIntercept, kInf);
}

// Regression of y on x keeps vertical residuals small, x on y horizontal ones. For nearly straight
// data the vertical residual is about the slope times the horizontal one, so slopes below 1 favour
// the first and slopes above 1 the second. One data set lies on each side.
TEST(LineEquationTest, FitTakesTheRegressionWithTheSmallerResidual) {
    const std::vector<float> x = {0, 1, 2, 3, 4, 5};
    const std::vector<float> shallow = {1.1f, 1.4f, 2.1f, 2.4f, 3.0f, 3.4f};
    const std::vector<float> steep = {1.1f, 2.9f, 5.2f, 7.1f, 8.8f, 11.0f};
    std::vector<FloatPoint> a;
    std::vector<FloatPoint> b;
    for (size_t i = 0; i < x.size(); ++i) {
        a.emplace_back(x[i], shallow[i]);
        b.emplace_back(x[i], steep[i]);
    }
    LineEquation line;
    // Shallow: y on x, numpy.polyfit(x, y, 1) = 0.47428571, 1.04761905.
    ASSERT_EQ(fit(a, line), 0);
    EXPECT_NEAR(line.slope, 0.47428571f, 1e-5f);
    EXPECT_NEAR(line.yIntercept, 1.04761905f, 1e-5f);
    // Steep: horizontal residuals are the smaller, x on y; numpy.polyfit(y, x, 1)
    // = t, v gives slope 1 / t = 1.97708635, y-intercept -v / t = 1.07395080
    // and x-intercept v = -0.54319873.
    ASSERT_EQ(fit(b, line), 0);
    EXPECT_NEAR(line.slope, 1.97708635f, 1e-5f);
    EXPECT_NEAR(line.yIntercept, 1.0739508f, 1e-5f);
    EXPECT_NEAR(line.xIntercept, -0.54319873f, 1e-5f);
}

} // namespace
