/*
 * Prepares a region for measuring: it sizes result arrays from the primary's area, and turns the
 * region into runs clipped to the image. rasterizeInImage reports the first check that fails as a
 * RegionCheck, which statusOf translates into the calling measure's own status codes.
 */
#include "vision/regions/MeasureRegion.h"

#include "vision/images/Image.h"
#include "vision/regions/StreakOps.h"

#include <cmath>

namespace VC {

namespace {

// 2^31: the first float above every 32-bit count.
constexpr float kLargestCapacity = 2147483648.0f;

} // namespace

// In single precision and in this order: the rise per pixel first. Some
// areas come out one place lower than exact arithmetic would give.
int32_t interpolateCapacity(int32_t low, int32_t high, float area) {
    // Written as a negation so that a NaN area also gets `low`. With low 0 and high 142080 the
    // rise is 0.5, so an area of 76803 gives 1.5, rounded up to 2.
    if (!(area > kCapacityLowArea))
        return low;
    // Widened to 64 bits because the difference of two 32-bit counts can overflow.
    const float risePerPixel =
        static_cast<float>(int64_t{high} - low) / (kCapacityHighArea - kCapacityLowArea);
    const float places =
        std::ceil(risePerPixel * (area - kCapacityLowArea) + static_cast<float>(low));
    // Converting a float beyond the 32-bit range is undefined, so large values and NaN stop here.
    if (!(places < kLargestCapacity))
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
    // Taken before clipping, which changes the list in place.
    const int64_t areaBefore = streakArea(streaks);
    if (streaks.count == 0 || areaBefore <= 0)
        return RegionCheck::kEmpty;
    // Box corners are inclusive: a 640 x 480 image gives 0, 0, 639, 479.
    const IntBox imageBox(0, 0, image.width - 1, image.height - 1);
    if (clipStreaksToBox(streaks, imageBox, scratchHeap) != 0)
        return RegionCheck::kNoMemory;
    // Of 1000 pixels, 200 inside still pass and 199 do not.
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
