#include "vision/images/ImagePyramid.h"

#include "vision/images/ImageResample.h"

#include <cstring>

namespace VC {
namespace {

constexpr int32_t kGrayMinimumSide = 1;
constexpr int32_t kBayerMinimumSide = 2;
constexpr int32_t kRgbBytes = 3;

uint8_t* rgbPixel(RGBImage& image, int32_t x, int32_t y) {
    return image.pixels + (static_cast<int64_t>(y) * image.width + x) * kRgbBytes;
}

const uint8_t* rgbPixel(const RGBImage& image, int32_t x, int32_t y) {
    return image.pixels + (static_cast<int64_t>(y) * image.width + x) * kRgbBytes;
}

// One row of the coarser level from two of the finer one. The rows never
// overlap; saying so lets the loop run on vectors, where a store through a
// byte pointer would otherwise make the compiler reload everything after it.
// Each pair of neighbours is read as one 16-bit word (the sum of its bytes
// is the same in either byte order), which spares the vectors a shuffle.
void averageRowPair(const uint8_t* __restrict top, const uint8_t* __restrict bottom,
                    uint8_t* __restrict out, int32_t width) {
    for (int32_t j = 0; j < width; ++j) {
        uint16_t upper = 0;
        uint16_t lower = 0;
        std::memcpy(&upper, top + 2 * j, sizeof upper);
        std::memcpy(&lower, bottom + 2 * j, sizeof lower);
        out[j] = static_cast<uint8_t>(
            ((upper & 0xFF) + (upper >> 8) + (lower & 0xFF) + (lower >> 8)) >> 2);
    }
}

// Truncated mean of the four pixels of each 2 x 2 block of the finer level.
void averageGrayBlocks(const GrayImage& finer, GrayImage& coarser) {
    const int32_t width = coarser.width;
    const int32_t height = coarser.height;
    for (int32_t i = 0; i < height; ++i)
        averageRowPair(finer.row(2 * i), finer.row(2 * i + 1), coarser.row(i), width);
}

void averageRgbBlocks(const RGBImage& finer, RGBImage& coarser) {
    for (int32_t i = 0; i < coarser.height; ++i)
        for (int32_t j = 0; j < coarser.width; ++j) {
            const uint8_t* top = rgbPixel(finer, 2 * j, 2 * i);
            const uint8_t* bottom = rgbPixel(finer, 2 * j, 2 * i + 1);
            uint8_t* out = rgbPixel(coarser, j, i);
            for (int32_t c = 0; c < kRgbBytes; ++c)
                out[c] = static_cast<uint8_t>(
                    (top[c] + top[c + kRgbBytes] + bottom[c] + bottom[c + kRgbBytes]) >> 2);
        }
}

// Keeps the top-left quad of every 4 x 4 block: destination pixel (x, y)
// reads column 4 (x / 2) + x % 2 and row 4 (y / 2) + y % 2. Driven by the
// destination so an odd width neither overruns a row nor leaves a column out.
void keepBayerQuads(const GrayImage& finer, GrayImage& coarser) {
    for (int32_t y = 0; y < coarser.height; ++y) {
        const uint8_t* in = finer.row(4 * (y / 2) + y % 2);
        uint8_t* out = coarser.row(y);
        for (int32_t x = 0; x < coarser.width; ++x)
            out[x] = in[4 * (x / 2) + x % 2];
    }
}

} // namespace

bool ImagePyramid::isLevelConsistent(int32_t n) const {
    if (!isPyramidLevel(n) || !hasBuffer(n))
        return false;
    const Image& level = levelImage(n);
    if (n == 0 || !hasBuffer(n - 1))
        return level.width >= 1 && level.height >= 1;
    const Image& finer = levelImage(n - 1);
    const int32_t halfWidth = finer.width / 2;
    const int32_t halfHeight = finer.height / 2;
    return halfWidth != 0 && halfHeight != 0 && level.width == halfWidth &&
           level.height == halfHeight;
}

bool ImagePyramid::setLevelSizes(int32_t width, int32_t height) {
    invalidateLevels();
    for (int32_t n = 0; n < kPyramidLevels; ++n) {
        if (hasBuffer(n) && !levelImage(n).setSize(width, height))
            return false;
        width /= 2;
        height /= 2;
    }
    return true;
}

void ImagePyramid::invalidateLevels() {
    for (bool& flag : valid)
        flag = false;
}

bool ImagePyramid::setLevelValid(int32_t n, bool flag) {
    if (!isPyramidLevel(n))
        return false;
    valid[n] = flag && isLevelConsistent(n);
    return valid[n];
}

int ImagePyramid::finestValidLevel() const {
    for (int32_t n = 0; n < kPyramidLevels; ++n)
        if (valid[n])
            return n;
    return -1;
}

int ImagePyramid::ensureLevel(int32_t n) {
    if (!isPyramidLevel(n))
        return kPyramidBadLevel;
    if (valid[n])
        return kPyramidOk;
    const int32_t finest = finestValidLevel();
    if (finest < 0)
        return kPyramidNoValidLevel;
    if (finest < n) {
        const int status = buildLevel(n);
        return status == kPyramidLevelZeroNotBuilt ? kPyramidBuildFailed : status;
    }
    // A level of no size has nothing to resample and stays invalid.
    const Image& level = levelImage(n);
    if (level.width < 1 || level.height < 1)
        return kPyramidOk;
    const int status = resampleLevel(n, finest);
    if (status != kPyramidOk)
        return status;
    setLevelValid(n, true);
    return kPyramidOk;
}

template <class Decimate>
int ImagePyramid::buildFromFiner(int32_t n, int32_t minimumSide, Decimate decimate) {
    if (!isPyramidLevel(n))
        return kPyramidBadLevel;
    const Image& level = levelImage(n);
    if (level.width < minimumSide || level.height < minimumSide)
        return kPyramidLevelHasNoSize;
    if (valid[n])
        return kPyramidOk;
    if (n == 0)
        return kPyramidLevelZeroNotBuilt;
    if (!valid[n - 1]) {
        const int status = buildLevel(n - 1);
        if (status != kPyramidOk)
            return status;
    }
    if (!finerLevelCovers(n))
        return kPyramidBuildFailed;
    decimate();
    setLevelValid(n, true);
    return kPyramidOk;
}

bool ImagePyramid::finerLevelCovers(int32_t n) const {
    const Image& finer = levelImage(n - 1);
    const Image& level = levelImage(n);
    return hasBuffer(n - 1) && finer.width >= 2 * static_cast<int64_t>(level.width) &&
           finer.height >= 2 * static_cast<int64_t>(level.height);
}

template <class LevelImage> int PyramidOf<LevelImage>::copyLevelsFrom(const PyramidOf& other) {
    invalidateLevels();
    for (int32_t n = 0; n < kPyramidLevels; ++n) {
        const LevelImage& source = other.levels[n];
        levels[n].setSize(source.width, source.height);
        if (!other.valid[n])
            continue;
        if (!hasBuffer(n))
            return kPyramidNoBufferForCopy;
        if (!levels[n].copyFrom(source))
            return kPyramidCopyFailed;
        valid[n] = true;
    }
    return kPyramidOk;
}

template class PyramidOf<GrayImage>;
template class PyramidOf<RGBImage>;
template class PyramidOf<BayerImage>;
template class PyramidOf<GradientImage>;

int GrayPyramid::buildLevel(int32_t n) {
    return buildFromFiner(n, kGrayMinimumSide,
                          [this, n] { averageGrayBlocks(levels[n - 1], levels[n]); });
}

int GrayPyramid::resampleLevel(int32_t n, int32_t coarser) {
    resample(levels[coarser], levels[n]);
    return kPyramidOk;
}

int RGBPyramid::buildLevel(int32_t n) {
    return buildFromFiner(n, kGrayMinimumSide,
                          [this, n] { averageRgbBlocks(levels[n - 1], levels[n]); });
}

// The area-average resampler reads one byte a pixel; colour levels are only
// ever built from finer ones.
int RGBPyramid::resampleLevel(int32_t, int32_t) {
    return kPyramidBuildFailed;
}

BayerPyramid::BayerPyramid(int32_t bayerPhase) {
    for (BayerImage& level : levels)
        level.bayerPhase = bayerPhase;
}

int BayerPyramid::buildLevel(int32_t n) {
    return buildFromFiner(n, kBayerMinimumSide,
                          [this, n] { keepBayerQuads(levels[n - 1], levels[n]); });
}

// Averaging would mix the colours of the pattern.
int BayerPyramid::resampleLevel(int32_t, int32_t) {
    return kPyramidBuildFailed;
}

int GradientPyramid::buildLevel(int32_t) {
    return kPyramidNotSelfBuilding;
}

int GradientPyramid::resampleLevel(int32_t, int32_t) {
    return kPyramidNotSelfBuilding;
}

int GradientPyramid::copyFrom(const GradientPyramid& other) {
    weak = other.weak;
    medium = other.medium;
    strong = other.strong;
    return copyLevelsFrom(other);
}

int GradientPyramid::computeLevel(int32_t n, GrayPyramid& gray, BlockHeap* heap) {
    if (!isPyramidLevel(n) || !hasBuffer(n))
        return kPyramidBadLevel;
    const int built = gray.buildLevel(n);
    if (built != kPyramidOk)
        return built;
    // A failed computation may have cleared the level; it is current only on success.
    valid[n] = false;
    const int status = computeGradientImage(gray.levels[n], weak, medium, strong, levels[n], heap);
    if (status == kGradientNoScratch)
        return kPyramidNoRoomForGradient;
    if (status != kGradientOk)
        return kPyramidBuildFailed;
    valid[n] = isLevelConsistent(n);
    return kPyramidOk;
}

} // namespace VC
