#pragma once

#include "vision/images/Gradient.h"
#include "vision/images/Image.h"

#include <cstdint>

class BlockHeap;

namespace VC {

constexpr int32_t kPyramidLevels = 12;
constexpr int32_t kCoarsestLevel = kPyramidLevels - 1;

// Results of the pyramid and album operations.
constexpr int kPyramidOk = 0;
constexpr int kPyramidBuildFailed = 1;       // gradient failed, or not buildable from finer levels
constexpr int kPyramidLevelHasNoSize = 2;    // width or height below 1 (below 2 for Bayer)
constexpr int kPyramidBadLevel = 3;          // index above 11, no buffer, or sizes refused
constexpr int kPyramidLevelZeroNotBuilt = 4; // level 0 must be supplied
constexpr int kPyramidNotSelfBuilding = 5;   // gradient levels are computed, not built
constexpr int kPyramidNoBufferForCopy = 7;
constexpr int kPyramidCopyFailed = 8;
constexpr int kPyramidInvalidValue = 9;
constexpr int kPyramidNoRoomForGradient = 10;
constexpr int kPyramidNoValidLevel = 11;

inline bool isPyramidLevel(int32_t n) {
    return n >= 0 && n < kPyramidLevels;
}

// Twelve levels of one image, level 0 finest, each coarser one half as wide
// and high, with a valid flag each. The level images wrap buffers their owner
// attaches; coarser levels are built on demand from finer ones.
class ImagePyramid {
public:
    ImagePyramid() = default;
    virtual ~ImagePyramid() = default;
    ImagePyramid(const ImagePyramid&) = delete;
    ImagePyramid& operator=(const ImagePyramid&) = delete;

    virtual int buildLevel(int32_t n) = 0;
    // Level n has a buffer and exactly half the size of level n - 1 (when that
    // one has a buffer), or at least 1 x 1.
    virtual bool isLevelConsistent(int32_t n) const;
    // Clears the valid flags and sizes every level that has a buffer, halving
    // from one level to the next; false on the first size refused.
    virtual bool setLevelSizes(int32_t width, int32_t height);

    void invalidateLevels();
    // Sets the flag only for a consistent level; answers whether it is set.
    bool setLevelValid(int32_t n, bool flag);
    bool isLevelValid(int32_t n) const { return isPyramidLevel(n) && valid[n]; }

    // Makes level n valid: built from the finest valid level when that is
    // finer, resampled from it when only coarser levels are valid. A level of
    // no size with only coarser levels valid answers 0 and stays invalid.
    int ensureLevel(int32_t n);

    virtual Image& levelImage(int32_t n) = 0;
    virtual const Image& levelImage(int32_t n) const = 0;

    bool valid[kPyramidLevels] = {};

protected:
    // Level n from the coarser valid level i.
    virtual int resampleLevel(int32_t n, int32_t coarser) = 0;

    bool hasBuffer(int32_t n) const { return levelImage(n).pixels != nullptr; }
    // Builds level n from level n - 1 (built first when it is not valid) with
    // the kind's decimation; minimumSide is the smallest width and height a
    // level of the kind may have.
    template <class Decimate> int buildFromFiner(int32_t n, int32_t minimumSide, Decimate decimate);
    // Level n - 1 is large enough to be read at twice level n's size.
    bool finerLevelCovers(int32_t n) const;
    int finestValidLevel() const;
};

// The level images of one kind, and the copy between pyramids of that kind.
template <class LevelImage> class PyramidOf : public ImagePyramid {
public:
    Image& levelImage(int32_t n) override { return levels[n]; }
    const Image& levelImage(int32_t n) const override { return levels[n]; }

    // Clears the valid flags, then level by level takes the other's size and
    // valid flag and copies a valid level's pixels; stops at a level that
    // cannot take them (7 no buffer here, 8 copy refused).
    int copyLevelsFrom(const PyramidOf& other);

    LevelImage levels[kPyramidLevels];
};

class GrayPyramid : public PyramidOf<GrayImage> {
public:
    int buildLevel(int32_t n) override;
    int copyFrom(const GrayPyramid& other) { return copyLevelsFrom(other); }

protected:
    int resampleLevel(int32_t n, int32_t coarser) override;
};

class RGBPyramid : public PyramidOf<RGBImage> {
public:
    int buildLevel(int32_t n) override;
    int copyFrom(const RGBPyramid& other) { return copyLevelsFrom(other); }

protected:
    int resampleLevel(int32_t n, int32_t coarser) override;
};

// Coarser levels keep the Bayer pattern: every other 2 x 2 quad is kept.
class BayerPyramid : public PyramidOf<BayerImage> {
public:
    explicit BayerPyramid(int32_t bayerPhase);

    int buildLevel(int32_t n) override;
    int copyFrom(const BayerPyramid& other) { return copyLevelsFrom(other); }

protected:
    int resampleLevel(int32_t n, int32_t coarser) override;
};

// Edge words of the grey levels, computed level by level from a grey pyramid.
class GradientPyramid : public PyramidOf<GradientImage> {
public:
    int buildLevel(int32_t n) override;
    int copyFrom(const GradientPyramid& other);

    // Builds grey level n, then its edge words into level n with this
    // pyramid's thresholds, the heap giving the work space.
    int computeLevel(int32_t n, GrayPyramid& gray, BlockHeap* heap);

    uint16_t weak = kDefaultWeakThreshold;
    uint16_t medium = kDefaultMediumThreshold;
    uint16_t strong = kDefaultStrongThreshold;

protected:
    int resampleLevel(int32_t n, int32_t coarser) override;
};

} // namespace VC
