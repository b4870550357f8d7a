#include "vision/regions/MeasureRegion.h"

#include "vision/images/Image.h"
#include "vision/regions/StreakOps.h"

#include <cmath>

namespace VC {

int32_t interpolateCapacity(int32_t low, int32_t high, float area) {
    if (!(area > kCapacityLowArea))
        return low;
    // Multiplied before dividing, so that the high area gives exactly `high`.
    const double rise = (static_cast<double>(high) - low) * (area - kCapacityLowArea) /
                        (kCapacityHighArea - kCapacityLowArea);
    const double places = std::ceil(rise + low);
    if (!(places < static_cast<double>(INT32_MAX)))
        return INT32_MAX;
    return static_cast<int32_t>(places);
}

int32_t interpolateCapacity(int32_t low, int32_t high, const MaskedGenericShape& region) {
    return interpolateCapacity(low, high, region.primary.area());
}

RegionCheck rasterizeInImage(const MaskedGenericShape& region, const Image& image,
                             StreakList& streaks, BlockHeap* scratchHeap) {
    if (region.rasterize(streaks) != kShapeDone)
        return RegionCheck::kRasterFailed;
    const int64_t areaBefore = streakArea(streaks);
    if (streaks.count == 0 || areaBefore <= 0)
        return RegionCheck::kEmpty;
    const IntBox imageBox(0, 0, image.width - 1, image.height - 1);
    if (clipStreaksToBox(streaks, imageBox, scratchHeap) != 0)
        return RegionCheck::kNoMemory;
    const float share = static_cast<float>(streakArea(streaks)) / static_cast<float>(areaBefore);
    return share < kLeastShareInside ? RegionCheck::kMostlyOutside : RegionCheck::kReady;
}

int statusOf(RegionCheck check, const RegionStatuses& statuses) {
    switch (check) {
    case RegionCheck::kReady:
        return statuses.ready;
    case RegionCheck::kRasterFailed:
        return statuses.rasterFailed;
    case RegionCheck::kEmpty:
        return statuses.empty;
    case RegionCheck::kMostlyOutside:
        return statuses.mostlyOutside;
    case RegionCheck::kNoMemory:
        break;
    }
    return statuses.noMemory;
}

} // namespace VC
