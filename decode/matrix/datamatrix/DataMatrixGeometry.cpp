/*
 * Finds where two lines meet and builds the perspective map from the unit square onto four
 * corners; both refuse nearly degenerate input and then leave their output untouched.
 */
#include "decode/matrix/datamatrix/DataMatrixGeometry.h"

#include <cmath>

namespace DataMatrix {

bool intersectLines(Point a, Point u, Point b, Point v, Point& meeting) {
    const float denominator = cross(u, v);
    // The directions are not normalised, so longer vectors pass this limit at smaller angles.
    if (std::fabs(denominator) <= 1.0f)
        return false;
    const float t = cross(b - a, v) / denominator;
    meeting = a + u * t;
    return true;
}

bool makeTransform(const Point (&corners)[4], Transform& transform) {
    const float a = corners[0].row, b = corners[0].column;
    const float c = corners[1].row, d = corners[1].column;
    const float e = corners[2].row, f = corners[2].column;
    const float g = corners[3].row, h = corners[3].column;
    const float l = (g - e) * (f - d) - (h - f) * (e - c);
    if (std::fabs(l) < kLeastTransformDeterminant)
        return false;
    transform.m33 = 1.0f;
    transform.m31 = a;
    transform.m32 = b;
    transform.m13 = ((h - b) * (e - c) - (g - a) * (f - d)) / l;
    transform.m23 = ((d - b) * (g - e) - (c - a) * (h - f)) / l;
    // At (1, 0) the row is g * (1 + m13) and w is 1 + m13, so the division gives g, the row of c3.
    transform.m11 = g - a + g * transform.m13;
    transform.m12 = h - b + h * transform.m13;
    transform.m21 = c - a + c * transform.m23;
    transform.m22 = d - b + d * transform.m23;
    return true;
}

} // namespace DataMatrix
