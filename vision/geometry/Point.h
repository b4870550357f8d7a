#pragma once

#include "vision/base/HeapArray.h"
#include "vision/base/Heapable.h"

#include <cstdint>

namespace VC {

struct FixedRigidTransform;

class IntPoint : public Heapable {
public:
    IntPoint() = default;
    IntPoint(int32_t px, int32_t py) : x(px), y(py) {}
    virtual ~IntPoint() = default;
    IntPoint(const IntPoint&) = default;
    IntPoint& operator=(const IntPoint&) = default;

    virtual void print() const;

    int32_t x = 0;
    int32_t y = 0;
};

class FloatPoint : public Heapable {
public:
    FloatPoint() = default;
    FloatPoint(float px, float py) : x(px), y(py) {}
    virtual ~FloatPoint() = default;
    FloatPoint(const FloatPoint&) = default;
    FloatPoint& operator=(const FloatPoint&) = default;

    virtual void print() const;

    // Exact float comparison: a NaN is never equal.
    bool operator==(const FloatPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const FloatPoint& other) const { return !(*this == other); }

    float x = 0.0f;
    float y = 0.0f;
};

class ShortPoint : public Heapable {
public:
    ShortPoint() = default;
    ShortPoint(int16_t px, int16_t py) : x(px), y(py) {}
    virtual ~ShortPoint() = default;
    ShortPoint(const ShortPoint&) = default;
    ShortPoint& operator=(const ShortPoint&) = default;

    virtual void print() const;

    int16_t x = 0;
    int16_t y = 0;
};

// An edge pixel: position and its 16-bit edge word (strength in bits 15-14,
// curvature in 13-12, direction in 11-0 as a 12-bit angle in 1/512 radian).
class GradientPoint : public ShortPoint {
public:
    GradientPoint() = default;
    GradientPoint(int16_t px, int16_t py, uint16_t edgeWord) : ShortPoint(px, py), edge(edgeWord) {}

    void print() const override;

    // Moves the point and turns its direction in place.
    void transformBy(const FixedRigidTransform& t);

    // Curvature and strength texts, direction in radians and degrees, the word.
    static void printEdgeWord(uint16_t word);

    uint16_t edge = 0;
};

using PointList = ::HeapArray<FloatPoint>;

} // namespace VC
