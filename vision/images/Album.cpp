/*
 * Keeps four image pyramids together with the level and region they are used at. configure
 * validates the region and sizes the pyramids for full resolution. setLevel later rescales the
 * region and prepares only the gray pyramid, and copyFrom duplicates the images before the
 * settings.
 */
#include "vision/images/Album.h"

#include <cstdint>

namespace VC {
namespace {

// The strict comparisons require at least two pixels in each direction.
bool isRegionProper(const IntBox& r) {
    return r.p0.x >= 0 && r.p0.y >= 0 && r.p0.x < r.p1.x && r.p0.y < r.p1.y;
}

// Side at level 0 of a region side at the given level; 0 when it does not
// fit a 32-bit size.
int32_t fullResolutionSide(int32_t first, int32_t last, int32_t baseLevel) {
    // Columns 0..319 at level 1 give 320 << 1 = 640. A proper region has sides of at least 2, so 0
    // is free to signal failure.
    const int64_t side = (static_cast<int64_t>(last) - first + 1) << baseLevel;
    return side > INT32_MAX ? 0 : static_cast<int32_t>(side);
}

bool fitsInt32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

} // namespace

int Album::configure(int32_t baseLevel, const IntBox& imageRegion) {
    if (!isPyramidLevel(baseLevel))
        return kPyramidBadLevel;
    if (!isRegionProper(imageRegion))
        return kPyramidInvalidValue;
    // Stored before the pyramids are sized, so a sizing failure below returns with the new level
    // and region in place.
    level = baseLevel;
    region = imageRegion;
    const int32_t width = fullResolutionSide(region.p0.x, region.p1.x, level);
    const int32_t height = fullResolutionSide(region.p0.y, region.p1.y, level);
    const bool fits = width != 0 && height != 0;
    ImagePyramid* const pyramids[] = {&gray, &gradient, &bayer, &rgb};
    bool sized = fits;
    for (ImagePyramid* pyramid : pyramids) {
        // A size beyond 32 bits is refused like one beyond the buffers, flags cleared.
        if (!fits)
            pyramid->invalidateLevels();
        else
            sized = pyramid->setLevelSizes(width, height) && sized;
    }
    return sized ? kPyramidOk : kPyramidBadLevel;
}

int Album::setGain(int32_t value) {
    // As unsigned, a negative value becomes very large, so one comparison checks both ends.
    if (static_cast<uint32_t>(value) > kMaximumGain)
        return kPyramidInvalidValue;
    gain = value;
    return kPyramidOk;
}

int Album::setExposure(int32_t value) {
    exposure = value;
    return kPyramidOk;
}

int Album::setLevel(int32_t newLevel) {
    if (newLevel == level)
        return kPyramidOk;
    if (!isPyramidLevel(newLevel))
        return kPyramidBadLevel;
    if (newLevel < level) {
        // Like every failed level change, 11 with level and region kept.
        if (moveRegionFiner(level - newLevel) != kPyramidOk)
            return kPyramidNoValidLevel;
        // The finer detail is not recreated: the level is blanked and left for
        // ensureLevel to resample from the coarser ones.
        gray.levels[newLevel].fill(0);
        gray.setLevelValid(newLevel, false);
    } else {
        // Runs before the region is touched, so a failure leaves level and region matching each
        // other.
        if (gray.ensureLevel(newLevel) != kPyramidOk)
            return kPyramidNoValidLevel;
        moveRegionCoarser(newLevel - level);
    }
    level = newLevel;
    return kPyramidOk;
}

// Each step doubles the first pixel and takes the last to the second of its two finer pixels:
// 0..319 becomes 0..639. The region is written only after all four results fit, so a failure
// leaves it unchanged.
int Album::moveRegionFiner(int32_t steps) {
    int64_t x0 = region.p0.x;
    int64_t y0 = region.p0.y;
    int64_t x1 = region.p1.x;
    int64_t y1 = region.p1.y;
    for (int32_t i = 0; i < steps; ++i) {
        x0 *= 2;
        y0 *= 2;
        x1 = 2 * x1 + 1;
        y1 = 2 * y1 + 1;
    }
    if (!fitsInt32(x0) || !fitsInt32(y0) || !fitsInt32(x1) || !fitsInt32(y1))
        return kPyramidInvalidValue;
    region = IntBox(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                    static_cast<int32_t>(y1));
    return kPyramidOk;
}

void Album::moveRegionCoarser(int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
        region.p0.x /= 2;
        region.p0.y /= 2;
        // Reverses 2 * x + 1, so 639 returns to 319. An even last pixel loses its unpaired column:
        // 0..10 becomes 0..4, five full pairs.
        region.p1.x = (region.p1.x - 1) / 2;
        region.p1.y = (region.p1.y - 1) / 2;
    }
}

void Album::copyParametersFrom(const Album& other) {
    gain = other.gain;
    exposure = other.exposure;
    level = other.level;
    weak = other.weak;
    medium = other.medium;
    strong = other.strong;
    region = other.region;
    sensorSize = other.sensorSize;
}

// Stops at the first pyramid that fails. Those copied earlier keep their new content, while level,
// region and the other parameters keep their old values because they are copied last.
int Album::copyFrom(const Album& other) {
    int status = gray.copyFrom(other.gray);
    if (status == kPyramidOk)
        status = rgb.copyFrom(other.rgb);
    if (status == kPyramidOk)
        status = bayer.copyFrom(other.bayer);
    if (status == kPyramidOk)
        status = gradient.copyFrom(other.gradient);
    if (status != kPyramidOk)
        return status;
    copyParametersFrom(other);
    return kPyramidOk;
}

} // namespace VC
