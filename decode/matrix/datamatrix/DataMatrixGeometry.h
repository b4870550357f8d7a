#pragma once

#include <cmath>
#include <cstdint>

namespace DataMatrix {

// A point in image pixels; pixel (r, c) covers [r, r + 1) x [c, c + 1).
struct Point {
    float row;
    float column;
};

inline Point operator+(Point a, Point b) {
    return {a.row + b.row, a.column + b.column};
}

inline Point operator-(Point a, Point b) {
    return {a.row - b.row, a.column - b.column};
}

inline Point operator*(Point a, float f) {
    return {a.row * f, a.column * f};
}

inline Point midpoint(Point a, Point b) {
    return {(a.row + b.row) / 2, (a.column + b.column) / 2};
}

inline float length(Point a) {
    return std::hypot(a.row, a.column);
}

// The larger of a vector's row and column extents.
inline float extent(Point a) {
    return std::fmax(std::fabs(a.row), std::fabs(a.column));
}

// Row of a times column of b, less column of a times row of b.
inline float cross(Point a, Point b) {
    return a.row * b.column - a.column * b.row;
}

// Where the line through a along u meets the line through b along v; false
// when they are parallel within one (cross product).
bool intersectLines(Point a, Point u, Point b, Point v, Point& meeting);

// The perspective map from the unit square (u, v) onto the symbol:
// row = (m11 u + m21 v + m31) / w and column = (m12 u + m22 v + m32) / w with
// w = m13 u + m23 v + m33. (0, 0) maps to corner c0, (0, 1) to c1 (the
// corner of the L), (1, 1) to c2 and (1, 0) to c3.
struct Transform {
    float m11, m12, m13;
    float m21, m22, m23;
    float m31, m32, m33;
};

// A mapped point before the perspective division.
struct ProjectedPoint {
    float row;
    float column;
    float w;
};

// Corners nearer than this to a straight line give no transform.
constexpr float kLeastTransformDeterminant = 100.0f;

// The transform that takes the unit square onto corners c0 to c3; false when
// the corners are too nearly degenerate.
bool makeTransform(const Point (&corners)[4], Transform& transform);

inline ProjectedPoint project(const Transform& t, float u, float v) {
    return {t.m11 * u + t.m21 * v + t.m31, t.m12 * u + t.m22 * v + t.m32,
            t.m13 * u + t.m23 * v + t.m33};
}

inline Point divide(const ProjectedPoint& p) {
    return {p.row / p.w, p.column / p.w};
}

inline Point mapToImage(const Transform& t, float u, float v) {
    return divide(project(t, u, v));
}

// Where module (row r, column k) of a rows x columns grid has its centre in
// the unit square: row 0 along the arm c1-c2, column 0 along the arm c1-c0.
struct UnitPoint {
    float u;
    float v;
};

inline UnitPoint moduleCentre(int32_t r, int32_t k, int32_t rows, int32_t columns, float uOffset,
                              float vOffset) {
    return {uOffset + (k + 0.5f) / columns, vOffset + 1.0f - (r + 0.5f) / rows};
}

} // namespace DataMatrix
