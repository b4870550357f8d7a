#pragma once

#include "vision/base/LimitFlags.h"
#include "vision/edges/EdgeCurvature.h"
#include "vision/geometry/Streak.h"

#include <cstdint>

class BlockHeap;

namespace VC {

class GradientImage;
class ShortImage;

// Hysteresis: keeps the edge pixels of the streaks that are 8-connected to an
// edge pixel of at least strongMagnitude, and zeroes the others (the image
// border is never touched). 0, kChainsSizesDiffer, kChainsNoStreaks or
// kChainsNoMemory. A full seed list raises limits->truncated, a full stack
// limits->overflow; either may leave weak edges culled that would have been
// kept.
int cullStrayWeakEdges(const ShortImage& magnitude, GradientImage& gradient,
                       const StreakList& streaks, int32_t strongMagnitude, BlockHeap* heap,
                       LimitFlags* limits = nullptr);

} // namespace VC
