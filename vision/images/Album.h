#pragma once

#include "vision/geometry/IntBox.h"
#include "vision/geometry/Point.h"
#include "vision/images/ImagePyramid.h"

#include <cstdint>

namespace VC {

constexpr int32_t kSensorWidth = 752;
constexpr int32_t kSensorHeight = 480;
constexpr int32_t kMaximumGain = 100;
constexpr int32_t kAlbumBayerPhase = 1;

// The images of one inspection cycle at every pyramid level, in grey, colour,
// Bayer and edge-word form, with the capture values and the region.
class Album {
public:
    Album() = default;
    Album(const Album&) = delete;
    Album& operator=(const Album&) = delete;

    // Stores the base level and the region (at that level, corners included)
    // and sizes every pyramid for it.
    int configure(int32_t baseLevel, const IntBox& imageRegion);
    int setGain(int32_t value);
    int setExposure(int32_t value);
    // Moves the base level; the region follows it.
    int setLevel(int32_t newLevel);

    void copyParametersFrom(const Album& other);
    int copyFrom(const Album& other);

    int32_t gain = 0;
    int32_t exposure = 0;
    int32_t level = 0;
    int32_t weak = kDefaultWeakThreshold;
    int32_t medium = kDefaultMediumThreshold;
    int32_t strong = kDefaultStrongThreshold;
    IntBox region{0, 0, 1, 1};
    IntPoint sensorSize{kSensorWidth, kSensorHeight};
    GrayPyramid gray;
    RGBPyramid rgb;
    BayerPyramid bayer{kAlbumBayerPhase};
    GradientPyramid gradient;

private:
    int moveRegionFiner(int32_t steps);
    void moveRegionCoarser(int32_t steps);
};

} // namespace VC
