#pragma once

// Synthetic scenes for pattern training and search: heaps of the sizes the
// main frame uses, an album with buffers for the first pyramid levels, and a
// renderer that draws a pattern (a union of rectangles and discs in its own
// frame) at a known pose, 4 x 4 supersampled. Ground truth comes from the pose
// given to the renderer, never from the code under test.

#include "support/OwnedHeap.h"
#include "vision/base/BlockHeap.h"
#include "vision/geometry/IntBox.h"
#include "vision/images/Album.h"
#include "vision/pattern/FeatureFinder.h"
#include "vision/regions/Rectangle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace scene {

constexpr int32_t kWidth = 752;
constexpr int32_t kHeight = 480;
constexpr uint8_t kBackground = 50;
constexpr uint8_t kForeground = 200;
constexpr double kPi = 3.14159265358979323846;

// An album whose levels 0 to 3 have buffers, as the main frame gives them.
struct SceneAlbum {
    static constexpr int32_t kLevels = 4;

    SceneAlbum(int32_t width = kWidth, int32_t height = kHeight) {
        for (int32_t n = 0; n < kLevels; ++n) {
            gray[n].assign(static_cast<size_t>(width) * height, 0);
            edges[n].assign(static_cast<size_t>(width) * height, 0);
            album.gray.levels[n].attachBuffer(gray[n].data(), width >> n, height >> n,
                                              width * height);
            album.gradient.levels[n].attachBuffer(edges[n].data(), width >> n, height >> n,
                                                  width * height);
        }
        album.configure(0, VC::IntBox(0, 0, width - 1, height - 1));
    }

    // Takes a new level-0 image; every coarser level is rebuilt on demand.
    void setImage(const std::vector<uint8_t>& pixels) {
        album.gray.invalidateLevels();
        album.gradient.invalidateLevels();
        std::copy(pixels.begin(), pixels.end(), album.gray.levels[0].pixels);
        album.gray.setLevelValid(0, true);
    }

    std::vector<uint8_t> gray[kLevels];
    std::vector<uint16_t> edges[kLevels];
    VC::Album album;
};

// The heaps of the program's sizes, an album and a finder, with a target and
// results on the first heap.
struct FinderSetup {
    explicit FinderSetup(int32_t width = kWidth, int32_t height = kHeight, int32_t edgeCapacity = 1,
                         int32_t symmetryCapacity = 1)
        : images(width, height), target(&first.heap, edgeCapacity, symmetryCapacity) {}

    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{kSecondHeapBytes};
    SceneAlbum images;
    VC::FeatureFinder finder{&first.heap, &second.heap};
    VC::FeatureFindTarget target;
    VC::FeatureFindResults results{&first.heap};
};

struct Element {
    bool disc;
    double x0, y0, x1, y1; // rectangle corners, or disc centre (x0, y0) and radius x1
};

// An asymmetric pattern about 70 x 64 pixels times the scale: an F with a disc.
inline std::vector<Element> asymmetricPattern(double scale = 1.0) {
    std::vector<Element> elements = {{false, -30, -32, -16, 32},
                                     {false, -16, -32, 30, -18},
                                     {false, -16, -6, 14, 6},
                                     {true, 18, 20, 9, 0}};
    for (Element& p : elements) {
        p.x0 *= scale;
        p.y0 *= scale;
        p.x1 *= scale;
        p.y1 *= scale;
    }
    return elements;
}

inline std::vector<Element> squarePattern(double half) {
    return {{false, -half, -half, half, half}};
}

// Pixel (x, y) covers [x, x + 1) x [y, y + 1); the pose puts the pattern's
// origin at (px, py) turned by angle degrees (x towards y).
struct Pose {
    double x;
    double y;
    double angle;
};

inline bool insidePattern(const std::vector<Element>& elements, double u, double v) {
    for (const Element& p : elements) {
        if (p.disc ? (u - p.x0) * (u - p.x0) + (v - p.y0) * (v - p.y0) <= p.x1 * p.x1
                   : u >= p.x0 && u <= p.x1 && v >= p.y0 && v <= p.y1)
            return true;
    }
    return false;
}

// Distance from (u, v) to the nearest element outline.
inline double outlineDistance(const std::vector<Element>& elements, double u, double v) {
    double nearest = 1e300;
    for (const Element& p : elements) {
        double d = 0.0;
        if (p.disc) {
            d = std::fabs(std::hypot(u - p.x0, v - p.y0) - p.x1);
        } else {
            const double ox = std::max({p.x0 - u, 0.0, u - p.x1});
            const double oy = std::max({p.y0 - v, 0.0, v - p.y1});
            d = ox > 0.0 || oy > 0.0 ? std::hypot(ox, oy)
                                     : std::min({u - p.x0, p.x1 - u, v - p.y0, p.y1 - v});
        }
        nearest = std::min(nearest, d);
    }
    return nearest;
}

// Samples of a pixel lie within this distance of its centre.
constexpr double kSampleReach = 0.54;

// How many of the 4 x 4 samples of the pixel whose top-left corner is (x, y),
// relative to the pattern's origin, fall inside the pattern turned by (c, s).
inline int32_t pixelCoverage(const std::vector<Element>& elements, double c, double s, double x,
                             double y) {
    const auto inside = [&](double dx, double dy) {
        // Back into the pattern's frame.
        return insidePattern(elements, c * dx + s * dy, -s * dx + c * dy);
    };
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    // Far from every outline all samples agree with the centre.
    if (outlineDistance(elements, c * cx + s * cy, -s * cx + c * cy) > kSampleReach)
        return inside(cx, cy) ? 16 : 0;
    int32_t covered = 0;
    for (int32_t sy = 0; sy < 4; ++sy)
        for (int32_t sx = 0; sx < 4; ++sx)
            covered += inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) ? 1 : 0;
    return covered;
}

inline void drawPattern(std::vector<uint8_t>& image, int32_t width, int32_t height,
                        const std::vector<Element>& elements, const Pose& pose,
                        uint8_t foreground = kForeground) {
    const double c = std::cos(pose.angle * kPi / 180.0);
    const double s = std::sin(pose.angle * kPi / 180.0);
    // Every point of the pattern lies within `reach` of its origin; a pixel
    // whose centre is farther than reach + 1 has no sample inside.
    double reach = 0.0;
    for (const Element& p : elements)
        reach = std::max(reach, p.disc ? std::hypot(p.x0, p.y0) + p.x1
                                       : std::hypot(std::max(std::fabs(p.x0), std::fabs(p.x1)),
                                                    std::max(std::fabs(p.y0), std::fabs(p.y1))));
    for (int32_t y = static_cast<int32_t>(pose.y - reach) - 1; y <= pose.y + reach + 1; ++y) {
        for (int32_t x = static_cast<int32_t>(pose.x - reach) - 1; x <= pose.x + reach + 1; ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height ||
                std::hypot(x + 0.5 - pose.x, y + 0.5 - pose.y) > reach + 1.0)
                continue;
            const int32_t covered = pixelCoverage(elements, c, s, x - pose.x, y - pose.y);
            uint8_t& pixel = image[static_cast<size_t>(y) * width + x];
            pixel = static_cast<uint8_t>(
                std::lround((pixel * (16 - covered) + foreground * covered) / 16.0));
        }
    }
}

inline std::vector<uint8_t> plainImage(int32_t width = kWidth, int32_t height = kHeight) {
    return std::vector<uint8_t>(static_cast<size_t>(width) * height, kBackground);
}

inline void addNoise(std::vector<uint8_t>& image, double sigma, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    for (uint8_t& pixel : image)
        pixel = static_cast<uint8_t>(std::clamp(std::lround(pixel + noise(random)), 0L, 255L));
}

inline void fillBox(std::vector<uint8_t>& image, int32_t width, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1, uint8_t value) {
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            image[static_cast<size_t>(y) * width + x] = value;
}

// Parameters as a Match tool passes them, training at one level.
inline VC::FeatureFindBladeParameters parameters(const Pose& pose, float regionSide,
                                                 int32_t level) {
    VC::FeatureFindBladeParameters p;
    p.regionLevel = 0;
    p.finestTrainingLevel = level;
    p.coarsestTrainingLevel = level;
    p.searchRegion.setIntBox(VC::IntBox(0, 0, kWidth - 1, kHeight - 1));
    p.patternRegion.primary.setRectangle(
        VC::Rectangle(VC::FloatPoint(static_cast<float>(pose.x), static_cast<float>(pose.y)),
                      regionSide, regionSide, 0.0f));
    p.weakThreshold = 40;
    p.mediumThreshold = 80;
    p.strongThreshold = 120;
    p.minimumQuality = 70;
    p.minimumAngle = -180.0f;
    p.maximumAngle = 180.0f;
    p.timeOutMs = -1.0f;
    return p;
}

// Where a search should find the trained pattern: the pivot of the target (its
// centre, a continuous point at the target level) carried from the training
// pose to the new pose, in base-level pixels.
inline void expectedPosition(const VC::FeatureFindTarget& target, const Pose& trained,
                             const Pose& placed, double& x, double& y) {
    const double scale = static_cast<double>(1 << target.level);
    const double u = target.center.x * scale - trained.x;
    const double v = target.center.y * scale - trained.y;
    const double turn = (placed.angle - trained.angle) * kPi / 180.0;
    x = placed.x + std::cos(turn) * u - std::sin(turn) * v;
    y = placed.y + std::sin(turn) * u + std::cos(turn) * v;
}

inline double angleError(double found, double wanted) {
    double d = std::fmod(found - wanted, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

} // namespace scene
