#pragma once

// Pixel-set models of the region shapes for the tests, written from the
// rasterisation rules without the library's code: the rectangle in 1/1024
// pixel with each pixel's centre tested against the sides, the circle on row
// centre lines, the ellipse on the lines y = row. Plus exact geometry in
// double, to check everything away from the border.

#include "vision/geometry/Streak.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>

namespace model {

using Pixel = std::pair<int, int>; // row, column
using PixelSet = std::set<Pixel>;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

inline PixelSet pixelsOf(const VC::StreakList& list) {
    PixelSet pixels;
    for (int32_t i = 0; i < list.count; ++i)
        for (int c = list[i].start; c <= list[i].end; ++c)
            pixels.insert({list[i].row, c});
    return pixels;
}

// Rows ascending, then starts ascending, runs of a row apart and not empty.
inline bool sortedAndDisjoint(const VC::StreakList& list) {
    for (int32_t i = 0; i < list.count; ++i) {
        if (list[i].end < list[i].start)
            return false;
        if (i == 0)
            continue;
        const VC::Streak& p = list[i - 1];
        const VC::Streak& s = list[i];
        if (s.row < p.row || (s.row == p.row && s.start <= p.end))
            return false;
    }
    return true;
}

inline bool oneRunPerRow(const VC::StreakList& list) {
    for (int32_t i = 1; i < list.count; ++i)
        if (list[i].row <= list[i - 1].row)
            return false;
    return true;
}

inline PixelSet minus(PixelSet a, const PixelSet& b) {
    for (const Pixel& p : b)
        a.erase(p);
    return a;
}

inline PixelSet withinBox(const PixelSet& a, int x0, int y0, int x1, int y1) {
    PixelSet kept;
    for (const Pixel& p : a)
        if (p.first >= y0 && p.first <= y1 && p.second >= x0 && p.second <= x1)
            kept.insert(p);
    return kept;
}

inline int trunc32(float v) {
    return static_cast<int>(v);
}

inline PixelSet boxPixels(float x0, float y0, float x1, float y1) {
    PixelSet pixels;
    for (int r = trunc32(y0 + 0.5f); r <= trunc32(y1 - 0.5f); ++r)
        for (int c = trunc32(x0 + 0.5f); c <= trunc32(x1 - 0.5f); ++c)
            pixels.insert({r, c});
    return pixels;
}

inline float oneStepNormalize(float a) {
    if (a < -kPi)
        a += kTwoPi;
    if (a >= kPi)
        a -= kTwoPi;
    return a;
}

struct P {
    float x, y;
};

// The turn of a point about an origin, as the region corners take it.
inline P turnAbout(P p, P origin, float radians) {
    if (radians == 0.0f)
        return p;
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * (p.x - origin.x) - s * (p.y - origin.y) + origin.x,
            s * (p.x - origin.x) + c * (p.y - origin.y) + origin.y};
}

inline int64_t q(float v) {
    return static_cast<int64_t>(static_cast<double>(v) * 1024 + 0.5);
}

inline int64_t floorDiv1024(int64_t v) {
    return v >= 0 ? v / 1024 : -((-v + 1023) / 1024);
}

inline PixelSet rectanglePixels(float cx, float cy, float w, float h, float angle) {
    const float a = oneStepNormalize(angle);
    auto near = [a](float b) { return std::fabs(a - b) < 0.001f; };
    if (near(0) || near(kPi) || near(-kPi))
        return boxPixels(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    if (near(1.5707964f) || near(-1.5707964f))
        return boxPixels(cx - h / 2, cy - w / 2, cx + h / 2, cy + w / 2);

    const P o{cx, cy};
    P k[4] = {turnAbout({cx - w / 2, cy - h / 2}, o, angle),
              turnAbout({cx + w / 2, cy - h / 2}, o, angle),
              turnAbout({cx - w / 2, cy + h / 2}, o, angle),
              turnAbout({cx + w / 2, cy + h / 2}, o, angle)};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (k[j].y < k[i].y)
                std::swap(k[i], k[j]);
    const P T = k[0], B = k[3];
    const P R = k[1].x > k[2].x ? k[1] : k[2];
    const P L = k[1].x > k[2].x ? k[2] : k[1];
    const int64_t tx = q(T.x), ty = q(T.y), lx = q(L.x), ly = q(L.y);
    const int64_t rx = q(R.x), ry = q(R.y), bx = q(B.x), by = q(B.y);
    // A level side gets no slope: it bounds no row.
    auto slope = [](int64_t dx, int64_t dy) { return dy == 0 ? 0 : dx * 1024 / dy; };
    const int64_t sL = slope(tx - lx, ty - ly), sR = slope(tx - rx, ty - ry);

    PixelSet pixels;
    for (int r = static_cast<int>(std::floor(T.y)) - 2; r <= static_cast<int>(B.y) + 2; ++r) {
        const int64_t Y = int64_t{r} * 1024 + 512;
        if (!(ty < Y && Y <= by))
            continue;
        const int64_t xl =
            ly < Y ? bx + floorDiv1024((Y - by) * sR) : lx + floorDiv1024((Y - ly) * sL);
        const int64_t xr =
            ry < Y ? bx + floorDiv1024((Y - by) * sL) : rx + floorDiv1024((Y - ry) * sR);
        for (int c = static_cast<int>(std::floor(xl / 1024.0)) - 2; c <= xr / 1024 + 2; ++c) {
            const int64_t X = int64_t{c} * 1024 + 512;
            if (xl < X && X <= xr)
                pixels.insert({r, c});
        }
    }
    return pixels;
}

inline PixelSet circlePixels(float cx, float cy, float r) {
    PixelSet pixels;
    for (int row = trunc32(cy - r + 0.5f); row <= trunc32(cy + r - 0.5f); ++row) {
        const float e = static_cast<float>(row) + 0.5f - cy;
        const float half = r * r > e * e ? std::sqrt(r * r - e * e) : 0.0f;
        for (int c = trunc32(cx - half + 0.5f); c <= trunc32(cx + half - 0.5f); ++c)
            pixels.insert({row, c});
    }
    return pixels;
}

inline PixelSet ellipsePixels(float cx, float cy, float w, float h, float angle) {
    float theta = angle;
    while (theta < 0)
        theta += kTwoPi;
    while (theta >= kTwoPi)
        theta -= kTwoPi;
    const float s = std::sin(theta), c = std::cos(theta);
    const float A = w / 2, Bh = h / 2;
    const float H = c * c * Bh * Bh + s * s * A * A;
    const float o = std::sqrt(H);
    const float K = (A * A - Bh * Bh) * (c * s);
    PixelSet pixels;
    const int first = trunc32(cy - o + 0.5f), last = trunc32(cy + o - 0.5f);
    float t = static_cast<float>(first) - cy;
    float u = t * K;
    for (int row = first; row <= last; ++row, t += 1, u += K) {
        if (H - t * t < 0)
            continue;
        const float wd = A * Bh * std::sqrt(H - t * t);
        const float inv = 1.0f / H;
        for (int col = trunc32((u - wd) * inv + cx + 0.5f);
             col <= trunc32((wd + u) * inv + cx - 0.5f); ++col)
            pixels.insert({row, col});
    }
    return pixels;
}

// Signed clearance of a point from a shape's border in pixels, positive
// inside; pixels closer than a tolerance are not judged by geometry.
using Clearance = std::function<double(double x, double y)>;

inline Clearance rectangleClearance(double cx, double cy, double w, double h, double angle) {
    return [=](double x, double y) {
        const double c = std::cos(angle), s = std::sin(angle);
        const double u = c * (x - cx) + s * (y - cy), v = -s * (x - cx) + c * (y - cy);
        return std::min(w / 2 - std::fabs(u), h / 2 - std::fabs(v));
    };
}

inline Clearance circleClearance(double cx, double cy, double r) {
    return [=](double x, double y) { return r - std::hypot(x - cx, y - cy); };
}

// Not a true distance, but zero on the border and positive inside. Rows are
// sampled on y = row, yet the last row taken lies at least half a pixel above
// the ellipse's bottom: that band is part of the shape.
inline Clearance ellipseClearance(double cx, double cy, double w, double h, double angle) {
    return [=](double x, double y) {
        const double c = std::cos(angle), s = std::sin(angle);
        const double u = c * (x - cx) + s * (y - cy), v = -s * (x - cx) + c * (y - cy);
        const double f = (u / (w / 2)) * (u / (w / 2)) + (v / (h / 2)) * (v / (h / 2));
        const double halfHeight = std::sqrt(c * c * h * h / 4 + s * s * w * w / 4);
        return std::min((1.0 - std::sqrt(f)) * std::min(std::fabs(w), std::fabs(h)) / 2,
                        halfHeight - 0.5 - (y - cy));
    };
}

// Pixels of non-negative coordinates whose sample point (the centre, raised by
// `sampleDy` for shapes sampled on other lines) is clearly inside or clearly
// outside but which the set gets wrong.
inline int geometryMismatches(const PixelSet& pixels, const Clearance& clearance, double sampleDy,
                              double tolerance, int extent) {
    int wrong = 0;
    for (int r = 0; r < extent; ++r)
        for (int c = 0; c < extent; ++c) {
            const double d = clearance(c + 0.5, r + 0.5 + sampleDy);
            if (std::fabs(d) < tolerance)
                continue;
            if ((d > 0) != (pixels.count({r, c}) > 0))
                ++wrong;
        }
    return wrong;
}

} // namespace model
