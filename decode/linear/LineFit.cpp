/*
 * Plane geometry on lines held as a x + b y + c = 0. Lines made from two points or from a
 * least-squares fit are scaled by one shared helper to a unit normal with c not positive, and the
 * intersection test relies on that scale. The functions that can fail return false and leave their
 * output as it was.
 */
#include "decode/linear/LineFit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.295776;

// Parallel lines: the determinant of their normals is this small.
constexpr double kParallel = 1e-12;

bool normalised(double a, double b, double c, PlaneLine& line) {
    const double norm = std::hypot(a, b);
    // Two equal points give a = b = 0, which has no direction to scale.
    if (norm == 0.0)
        return false;
    // Points (0, 2) and (4, 2) give b = -4 and c = 8, so the signs flip and the line is (0, 1,
    // -2). When c is 0 the normal may point either way.
    const double sign = c > 0.0 ? -1.0 : 1.0;
    line = {sign * a / norm, sign * b / norm, sign * c / norm};
    return true;
}

} // namespace

bool lineThroughPoints(PlanePoint p, PlanePoint q, PlaneLine& line) {
    const double a = q.y - p.y;
    const double b = p.x - q.x;
    return normalised(a, b, -(a * p.x + b * p.y), line);
}

bool intersectLines(const PlaneLine& first, const PlaneLine& second, PlanePoint& at) {
    const double determinant = first.a * second.b - second.a * first.b;
    // With unit normals the determinant is the sine of the angle between the lines, so one
    // threshold serves lines of any position.
    if (std::fabs(determinant) < kParallel)
        return false;
    at = {(first.b * second.c - second.b * first.c) / determinant,
          (second.a * first.c - first.a * second.c) / determinant};
    return true;
}

bool intersectLineThroughPoints(PlanePoint p, PlanePoint q, const PlaneLine& line, PlanePoint& at) {
    PlaneLine through{};
    return lineThroughPoints(p, q, through) && intersectLines(through, line, at);
}

bool fitLine(const PlanePoint* points, int32_t count, PlaneLine& line) {
    if (count < 1)
        return false;
    double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        sx += points[i].x;
        sy += points[i].y;
        sxx += points[i].x * points[i].x;
        syy += points[i].y * points[i].y;
        sxy += points[i].x * points[i].y;
    }
    const double n = count;
    const double spreadX = n * sxx - sx * sx;
    const double spreadY = n * syy - sy * sy;
    if (spreadX == 0.0 && spreadY == 0.0)
        return false;
    const double cross = n * sxy - sx * sy;
    // Solving along the axis of larger spread keeps the slope within -1 to 1 and the divisor away
    // from zero, even for upright lines. Points (0, 1), (2, 2), (4, 3) have spreads 24 and 6 and
    // cross 12, so m = 0.5 and q = 1.
    if (std::fabs(spreadY) < std::fabs(spreadX)) {
        // y = m x + q
        const double m = cross / spreadX;
        return normalised(m, -1.0, (sy - m * sx) / n, line);
    }
    // x = m y + q
    const double m = cross / spreadY;
    return normalised(-1.0, m, (sx - m * sy) / n, line);
}

double angleAt(PlanePoint vertex, PlanePoint a, PlanePoint b) {
    const double va = std::hypot(a.x - vertex.x, a.y - vertex.y);
    const double vb = std::hypot(b.x - vertex.x, b.y - vertex.y);
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    if (va == 0.0 || vb == 0.0)
        return 90.0;
    // Rounding can put the cosine of a straight angle just beyond -1 or 1.
    const double cosine = std::clamp((va * va + vb * vb - ab * ab) / (2 * va * vb), -1.0, 1.0);
    return std::acos(cosine) * kDegreesPerRadian;
}
