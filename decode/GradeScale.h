#pragma once

// The print-quality grade scale the graders share: a measure grades 4 (A),
// 3 (B), 2 (C), 1 (D) or 0 (F) against the bounds of grades 4 to 1, and
// measures are taken to hundredths before they are graded.
//
// The graders do not round alike: the linear grader adds a half in double,
// the QR grader in float, and the Data Matrix grader either adds a half and
// rounds down or rounds to the nearest. Each form is named here and each
// grader names the one it uses: they give different hundredths near halves
// and below zero.
#include <cmath>
#include <cstdint>

namespace GradeScale {

// Grades 4 to 1 have a bound each; past the bound of grade 1 the grade is 0.
constexpr int32_t kBoundedGrades = 4;

// The bounds of grades 4, 3, 2 and 1, in that order.
template <typename T>
using Bounds = T[kBoundedGrades];

// Grade 4 where the value passes the bound of grade 4, else 3 where it
// passes that of 3, and so on; 0 where it passes none. The three rules
// below say what passing a bound is.
template <typename T, typename Passes>
constexpr int32_t gradeBy(T value, const Bounds<T>& bounds, Passes passes) {
    for (int32_t i = 0; i < kBoundedGrades; ++i)
        if (passes(value, bounds[i]))
            return kBoundedGrades - i;
    return 0;
}

// More is better: a value passes a bound at or above it.
template <typename T>
constexpr int32_t gradeAtLeast(T value, const Bounds<T>& bounds) {
    return gradeBy(value, bounds, [](T v, T bound) { return v >= bound; });
}

// Less is better, the bounds inclusive: a value passes a bound at or below it.
template <typename T>
constexpr int32_t gradeAtMost(T value, const Bounds<T>& bounds) {
    return gradeBy(value, bounds, [](T v, T bound) { return v <= bound; });
}

// Less is better, the bounds exclusive: a value passes a bound below it.
template <typename T>
constexpr int32_t gradeBelow(T value, const Bounds<T>& bounds) {
    return gradeBy(value, bounds, [](T v, T bound) { return v < bound; });
}

// A value on a full scale in percent, computed in Real (float or double).
template <typename Real>
float percentOf(int32_t value, Real fullScale) {
    return static_cast<float>(value * static_cast<Real>(100) / fullScale);
}

// 100 times a value plus one half, computed in Real (float or double) and
// cut toward zero: rounded half up at or above zero, toward zero below
// (-0.996 gives -99). Float and double differ where the product is a hair
// off a half.
template <typename Real>
int32_t hundredthsHalfUp(float value) {
    return static_cast<int32_t>(static_cast<Real>(100) * value + static_cast<Real>(0.5));
}

// 100 times a value plus one half in float, rounded down: rounded half up
// on either side of zero (-0.996 gives -100).
inline int32_t hundredthsFloorHalfUp(float value) {
    return static_cast<int32_t>(std::floor(100.0f * value + 0.5f));
}

// 100 times a value in float, rounded to the nearest whole, halves away from
// zero. Unlike adding one half first, a product just below a half stays
// below it.
inline int32_t hundredthsNearest(float value) {
    return static_cast<int32_t>(std::lround(100.0f * value));
}

// A count of hundredths as a value, divided in Real (float or double).
template <typename Real>
float fromHundredths(int32_t hundredths) {
    return static_cast<float>(hundredths / static_cast<Real>(100));
}

} // namespace GradeScale
