/*
 * Checks the plane geometry used on fitted lines: fitting, intersection and the angle at a vertex.
 * Lines are held as a x + b y + c = 0 with a unit normal, which also covers vertical lines, and
 * the degenerate inputs have defined answers of their own.
 */
#include "decode/linear/LineFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LineFitTest, FitsSteepAndFlatLinesWithAUnitNormal) {
    struct Case {
        const char* what;
        PlanePoint points[4];
        double slopeX; // dy/dx of the line; NAN for a vertical one
        double atX0;   // y where x is 0, or x for a vertical line
    };
    const Case cases[] = {
        {"flat, y = 0.5 x + 3", {{0, 3}, {2, 4}, {4, 5}, {6, 6}}, 0.5, 3.0},
        {"steep, x = 7", {{7, 0}, {7, 5}, {7, 10}, {7, 20}}, NAN, 7.0},
        {"steep, y = 4 x - 8", {{2, 0}, {3, 4}, {4, 8}, {5, 12}}, 4.0, -8.0},
    };
    for (const Case& c : cases) {
        PlaneLine line{};
        ASSERT_TRUE(fitLine(c.points, 4, line)) << c.what;
        EXPECT_NEAR(line.a * line.a + line.b * line.b, 1.0, 1e-12) << c.what;
        // A line could be written with either sign of its three values; c at or below zero settles
        // which one.
        EXPECT_LE(line.c, 0.0) << c.what;
        for (const PlanePoint& p : c.points)
            EXPECT_NEAR(line.valueAt(p), 0.0, 1e-9) << c.what;
        // A vertical line has b = 0, so the division for the slope must be kept away from it.
        if (std::isnan(c.slopeX)) {
            EXPECT_NEAR(line.b, 0.0, 1e-12) << c.what;
        } else {
            EXPECT_NEAR(-line.a / line.b, c.slopeX, 1e-9) << c.what;
        }
    }
    const PlanePoint same[2] = {{3, 3}, {3, 3}};
    PlaneLine line{};
    EXPECT_FALSE(fitLine(same, 2, line)) << "no spread";
    EXPECT_FALSE(fitLine(same, 0, line)) << "no points";
}

TEST(LineFitTest, ParallelLinesDoNotMeet) {
    PlaneLine first{};
    PlaneLine second{};
    ASSERT_TRUE(lineThroughPoints({0, 0}, {10, 5}, first));
    ASSERT_TRUE(lineThroughPoints({0, 3}, {10, 8}, second));
    PlanePoint at{};
    EXPECT_FALSE(intersectLines(first, second, at));
    // The line x = 4 meets y = 0.5 x at y = 2.
    ASSERT_TRUE(intersectLineThroughPoints({4, -10}, {4, 10}, first, at));
    EXPECT_NEAR(at.x, 4.0, 1e-12);
    EXPECT_NEAR(at.y, 2.0, 1e-12);
}

TEST(LineFitTest, AngleOfPointsInLineIsStraightNotUndefined) {
    // Three points on one line whose law-of-cosines value rounds to just
    // below -1 in double arithmetic.
    const PlanePoint vertex = {166.57523896432394, 217.69169011838073};
    const PlanePoint a = {158.34072340936882, 224.2719682545996};
    const PlanePoint b = {175.33997483819138, 210.6877079829851};
    // Near 180 degrees a tiny rounding of the cosine moves the angle far more, hence the wide
    // tolerance. A NaN would fail the comparison as well.
    EXPECT_NEAR(angleAt(vertex, a, b), 180.0, 1e-4);
    EXPECT_NEAR(angleAt({0, 0}, {0, -5}, {7, 0}), 90.0, 1e-4);
    EXPECT_NEAR(angleAt({0, 0}, {5, 5}, {7, 0}), 45.0, 1e-4);
    EXPECT_EQ(angleAt({1, 1}, {1, 1}, {7, 0}), 90.0) << "a point on the vertex";
}

} // namespace
