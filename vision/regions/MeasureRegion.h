#pragma once

#include "vision/base/BlockHeap.h"
#include "vision/geometry/Streak.h"
#include "vision/regions/MaskedGenericShape.h"

#include <cstdint>

namespace VC {

class Image;

// Result arrays of the region measures grow with the region: `low` places up
// to kCapacityLowArea pixels, rising linearly to `high` at kCapacityHighArea.
constexpr float kCapacityLowArea = 76800.0f;   // 320 x 240
constexpr float kCapacityHighArea = 360960.0f; // 752 x 480

// By the area of the region's primary shape (masks ignored); beyond the high
// area the line goes on, saturating at the 32-bit limit.
int32_t interpolateCapacity(int32_t low, int32_t high, float area);
int32_t interpolateCapacity(int32_t low, int32_t high, const MaskedGenericShape& region);

// A measure refuses a region of which less than this share lies in the image.
constexpr float kLeastShareInside = 0.2f;

enum class RegionCheck {
    kReady,
    kRasterFailed,  // the streak list was full or a work list could not be had
    kEmpty,         // no pixels, masks taken off
    kMostlyOutside, // less than kLeastShareInside of it in the image
    kNoMemory,      // the clipping scratch list could not be had
};

// Rasterises the region (masks cut) into `streaks` and clips them to the
// image, the clipping scratch coming from `scratchHeap`.
RegionCheck rasterizeInImage(const MaskedGenericShape& region, const Image& image,
                             StreakList& streaks, BlockHeap* scratchHeap);

// The status a measure gives for each outcome of the region check.
struct RegionStatuses {
    int ready;
    int rasterFailed;
    int empty;
    int mostlyOutside;
    int noMemory;
};

int statusOf(RegionCheck check, const RegionStatuses& statuses);

} // namespace VC
