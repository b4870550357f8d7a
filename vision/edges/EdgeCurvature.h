#pragma once

#include "vision/geometry/Streak.h"

#include <cstdint>

namespace VC {

class GradientImage;

// Status codes of the curvature, culling and chain steps.
constexpr int kChainsDone = 0;
constexpr int kChainsSizesDiffer = 1;
constexpr int kChainsNoStreaks = 4;
constexpr int kChainsNoMemory = 6;

// The curvature field of an edge word, in place.
constexpr uint16_t kCurvatureHighBits = 0x1000;
constexpr uint16_t kCurvatureMediumBits = 0x2000;
constexpr uint16_t kCurvatureLowBits = 0x3000;

// Sets the curvature field of every edge pixel of the streaks (rows and
// columns off the border) from how many of its 3 x 3 neighbours share its
// direction: within sameTolerance degrees (the pixel itself counts) at least
// three gives low, with those within nearTolerance at least three gives
// medium, else high. 0, or kChainsNoStreaks.
int classifyCurvature(GradientImage& gradient, const StreakList& streaks, int32_t sameTolerance,
                      int32_t nearTolerance);

} // namespace VC
