/*
 * Lines in slope and intercept form, with infinities standing for missing crossings. A line is
 * built from two points, from a slope and one intercept, or by fitLine, which regresses in both
 * directions so that steep and vertical point sets can be fitted as well as flat ones. Distance
 * and intersection test for vertical lines first, because the slope formulas would otherwise
 * compute with infinity.
 */
#include "vision/geometry/LineEquation.h"

#include <cmath>
#include <limits>

namespace VC {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr int kFitDone = 0;
constexpr int kFitFailed = 1;

// Regression of v on u: v = slope u + intercept, with its sum of squared
// residuals (NaN when the u spread is 0).
struct Regression {
    double slope = 0.0;
    double intercept = 0.0;
    double residual = 0.0;
};

struct Sums {
    double n = 0.0;
    double u = 0.0;
    double v = 0.0;
    double uu = 0.0;
    double uv = 0.0;
};

// The sums must have been taken with the same xOnY, which swaps the roles of the coordinates: u is
// y and v is x when it is set.
Regression regress(const Sums& s, const PointList& points, bool xOnY) {
    Regression r;
    // Zero when all u are equal, as for y on x over a vertical row of points. Both divisions below
    // would then be by zero, so NaN marks this direction as unusable.
    const double spread = s.n * s.uu - s.u * s.u;
    if (spread == 0.0) {
        r.residual = std::numeric_limits<double>::quiet_NaN();
        return r;
    }
    r.slope = (s.n * s.uv - s.u * s.v) / spread;
    r.intercept = (s.uu * s.v - s.uv * s.u) / spread;
    for (int32_t i = 0; i < points.count; ++i) {
        const double u = xOnY ? points[i].y : points[i].x;
        const double v = xOnY ? points[i].x : points[i].y;
        const double e = v - (r.slope * u + r.intercept);
        r.residual += e * e;
    }
    return r;
}

Sums sumsOf(const PointList& points, bool xOnY) {
    Sums s;
    s.n = points.count;
    for (int32_t i = 0; i < points.count; ++i) {
        const double u = xOnY ? points[i].y : points[i].x;
        const double v = xOnY ? points[i].x : points[i].y;
        s.u += u;
        s.v += v;
        s.uu += u * u;
        s.uv += u * v;
    }
    return s;
}

// Solves x = s y + c for y, giving slope 1 / s and y intercept -c / s. For x = 0.5 y + 3 the slope
// is 2, the y intercept -6 and the x intercept 3. With s = 0 the line is vertical at x = c.
LineEquation lineFromXOnY(const Regression& r) {
    LineEquation line;
    line.xIntercept = static_cast<float>(r.intercept);
    if (r.slope == 0.0) {
        line.slope = kInfinity;
        line.yIntercept = kInfinity;
    } else {
        line.slope = static_cast<float>(1.0 / r.slope);
        line.yIntercept = static_cast<float>(-r.intercept / r.slope);
    }
    return line;
}

LineEquation lineFromYOnX(const Regression& r) {
    LineEquation line;
    line.slope = static_cast<float>(r.slope);
    line.yIntercept = static_cast<float>(r.intercept);
    line.xIntercept = r.slope == 0.0 ? kInfinity : static_cast<float>(-r.intercept / r.slope);
    return line;
}

} // namespace

LineEquation::LineEquation(const FloatPoint& p1, const FloatPoint& p2) {
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    if (dx == 0.0f && dy == 0.0f) {
        slope = 0.0f;
        yIntercept = p1.y;
        xIntercept = -kInfinity;
    } else if (dy == 0.0f) {
        slope = 0.0f;
        yIntercept = p2.y;
        xIntercept = kInfinity;
    } else if (dx == 0.0f) {
        slope = kInfinity;
        xIntercept = p2.x;
        yIntercept = kInfinity;
    } else {
        // Neither difference is zero here, so both divisions are defined. Points (1, 1) and (3, 5)
        // give slope 2, y intercept 5 - 6 = -1 and x intercept 0.5.
        slope = dy / dx;
        yIntercept = p2.y - slope * p2.x;
        xIntercept = -yIntercept / slope;
    }
}

// Derives the other intercept from the given one: slope 2 with x intercept 3 gives y intercept -6,
// and slope 2 with y intercept -6 gives 3 back.
LineEquation LineEquation::fromSlope(float m, float value, bool valueIsYIntercept) {
    LineEquation line;
    line.slope = m;
    const bool mInfinite = std::isinf(m);
    if (valueIsYIntercept) {
        line.yIntercept = value;
        // Catches 0 / 0 and infinity / infinity, which would give NaN, and also 0 / infinity,
        // which would give 0.
        const bool noCrossing =
            (value == 0.0f && m == 0.0f) || ((value == 0.0f || std::isinf(value)) && mInfinite);
        line.xIntercept = noCrossing ? kInfinity : -value / m;
    } else {
        line.xIntercept = value;
        // Zero times infinity would be NaN, in either order.
        const bool noCrossing = (value == 0.0f && mInfinite) || (std::isinf(value) && m == 0.0f);
        line.yIntercept = noCrossing ? kInfinity : -value * m;
    }
    return line;
}

bool LineEquation::isVertical() const {
    return std::isinf(slope);
}

float LineEquation::distanceTo(const FloatPoint& p) {
    if (isVertical())
        return std::fabs(p.x - xIntercept);
    if (slope == 0.0f)
        return std::fabs(p.y - yIntercept);
    // The sine is computed on first use and kept in the object, which is why this method is not
    // const. Code that changes slope afterwards has to clear sineValid, or the old sine is used.
    if (!sineValid) {
        sine = std::sin(std::atan(slope));
        sineValid = 1;
    }
    // Horizontal gap to the line at the height of p, times the sine of the slope angle. For y = x
    // and p = (2, 0) this is 2 * 0.7071 = 1.414. A zero slope has already returned, so the
    // division is defined.
    return std::fabs(p.x - (p.y - yIntercept) / slope) * std::fabs(sine);
}

float LineEquation::angle() const {
    return std::atan(slope);
}

bool LineEquation::intersect(const LineEquation& other, FloatPoint& point) const {
    if (isVertical() && other.isVertical())
        return false;
    if (isVertical()) {
        point = FloatPoint(xIntercept, other.slope * xIntercept + other.yIntercept);
        return true;
    }
    if (other.isVertical()) {
        point = FloatPoint(other.xIntercept, slope * other.xIntercept + yIntercept);
        return true;
    }
    // Identical lines also end here, and point is left unwritten. The test keeps the divisor below
    // from being zero.
    if (slope == other.slope)
        return false;
    // Equates both lines: y = x and y = -x + 4 give x = 4 / 2 = 2, then y = 2.
    const float x = (other.yIntercept - yIntercept) / (slope - other.slope);
    point = FloatPoint(x, other.slope * x + other.yIntercept);
    return true;
}

int fitLine(const PointList& points, LineEquation& line) {
    if (points.count < 2)
        return kFitFailed;
    const Regression yOnX = regress(sumsOf(points, false), points, false);
    const Regression xOnY = regress(sumsOf(points, true), points, true);
    if (std::isnan(yOnX.residual) && std::isnan(xOnY.residual))
        return kFitFailed;
    // Comparisons with NaN are false, so a NaN residual has to be tested for explicitly. Points on
    // one vertical line leave y on x NaN and select x on y.
    const bool useXOnY =
        !std::isnan(xOnY.residual) && (std::isnan(yOnX.residual) || xOnY.residual < yOnX.residual);
    line = useXOnY ? lineFromXOnY(xOnY) : lineFromYOnX(yOnX);
    return kFitDone;
}

} // namespace VC
