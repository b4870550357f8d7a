/*
 * Grades how straight an edge runs at each pixel by comparing its direction with those in the 3 x
 * 3 block around it. Directions are turned into whole degrees, compared across the wrap at 180,
 * and counted in two tolerance bands; the grade then replaces the curvature bits in the image
 * itself.
 */
#include "vision/edges/EdgeCurvature.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/images/Image.h"
#include "vision/regions/StreakWalk.h"

#include <cstdlib>

namespace VC {

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
// A pixel is low (or medium) curvature when this many of its 3 x 3 block agree.
constexpr int32_t kAgreeingNeighbours = 3;

// Truncates toward zero: a direction of 402 is 44.99 degrees and gives 44.
int32_t directionDegrees(uint16_t word) {
    return static_cast<int32_t>(edgeDirectionRadians(word) * kDegreesPerRadian);
}

// The unsigned angle, 0 to 180, the same in either order: 170 and -170 differ by 340, which
// normalises to -20 and gives 20.
int32_t angleBetweenDegrees(int32_t d, int32_t d0) {
    int32_t difference = normalizeDegrees(d) - normalizeDegrees(d0);
    if (difference < 0)
        difference += 360;
    return std::abs(normalizeDegrees(difference));
}

uint16_t curvatureOf(const GradientImage& gradient, int32_t x, int32_t y, int32_t sameTolerance,
                     int32_t nearTolerance) {
    const int32_t d0 = directionDegrees(gradient.row(y)[x]);
    int32_t same = 0;
    int32_t near = 0;
    for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
        const uint16_t* row = gradient.row(ny);
        for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
            if (!isEdgePixel(row[nx]))
                continue;
            const int32_t difference = angleBetweenDegrees(directionDegrees(row[nx]), d0);
            if (difference <= sameTolerance)
                ++same;
            else if (difference <= nearTolerance)
                ++near;
        }
    }
    // The centre has counted itself, so two agreeing neighbours are enough. With tolerances 10 and
    // 20, a centre at 44 and neighbours at 50 and 60 make same 2 and near 1, hence medium.
    if (same >= kAgreeingNeighbours)
        return kCurvatureLowBits;
    if (same + near >= kAgreeingNeighbours)
        return kCurvatureMediumBits;
    return kCurvatureHighBits;
}

} // namespace

int classifyCurvature(GradientImage& gradient, const StreakList& streaks, int32_t sameTolerance,
                      int32_t nearTolerance) {
    if (streaks.count == 0)
        return kChainsNoStreaks;
    const PixelLimits inner{1, 1, gradient.width - 2, gradient.height - 2};
    forEachStreakPixel(streaks, inner, [&](int32_t x, int32_t y) {
        uint16_t& word = gradient.row(y)[x];
        if (!isEdgePixel(word))
            return;
        const uint16_t curvature = curvatureOf(gradient, x, y, sameTolerance, nearTolerance);
        // Writing during the walk does not disturb later pixels: their counts read only the
        // strength and direction bits, which stay as they were.
        word = static_cast<uint16_t>((word & ~kCurvatureMask) | curvature);
    });
    return kChainsDone;
}

} // namespace VC
