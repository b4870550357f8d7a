#pragma once

#include "vision/geometry/IntBox.h"

#include <cstdint>

namespace VC {

// A pixel container that either owns its buffer (from the ordinary allocator)
// or wraps one its caller keeps, so one frame buffer can serve several views
// without copying. Pixels run row after row without padding: pixel (x, y) is
// at (y * width + x) * bytesPerPixel. width * height never exceeds capacity.
class Image {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // False, image unchanged, when either is negative or the pixels do not fit
    // the capacity; the pixels themselves are left as they are.
    bool setSize(int32_t newWidth, int32_t newHeight);

    // Frees owned pixels and wraps the buffer without owning it. A negative
    // capacity means newWidth * newHeight; a size that does not fit gives 0 x 0.
    void attachBuffer(void* buffer, int32_t newWidth, int32_t newHeight, int32_t newCapacity);

    bool isInside(int32_t x, int32_t y) const;

    // Every pixel byte set to the value, or every 16-bit unit for the 16-bit
    // kinds.
    void fill(uint16_t value);

    int64_t pixelCount() const { return static_cast<int64_t>(width) * height; }

    int32_t capacity = 0;
    int32_t width = 0;
    int32_t height = 0;
    const int32_t bytesPerPixel;
    bool ownsBuffer = false;
    uint8_t* pixels = nullptr;

protected:
    explicit Image(int32_t pixelBytes);
    // Allocates and owns width * height pixels; a size that cannot be had
    // leaves the image empty.
    Image(int32_t pixelBytes, int32_t newWidth, int32_t newHeight);
    // Wraps the caller's buffer, capacity width * height.
    Image(int32_t pixelBytes, void* buffer, int32_t newWidth, int32_t newHeight);

    // False when the other's size is negative or does not fit this capacity.
    bool copyPixelsFrom(const Image& other);

    uint8_t* rowBytes(int32_t y) const {
        return pixels + static_cast<int64_t>(y) * width * bytesPerPixel;
    }

private:
    void releasePixels();
};

class GrayImage : public Image {
public:
    GrayImage() : Image(1) {}
    GrayImage(int32_t newWidth, int32_t newHeight) : Image(1, newWidth, newHeight) {}
    GrayImage(uint8_t* buffer, int32_t newWidth, int32_t newHeight)
        : Image(1, buffer, newWidth, newHeight) {}

    bool copyFrom(const GrayImage& other) { return copyPixelsFrom(other); }

    // Copies the source box of the source image to the destination box of this
    // one (both boxes corners included). False, nothing copied, unless both
    // boxes are proper, of the same size and fully inside their images.
    bool copyRegion(const IntBox& destination, const IntBox& source, const GrayImage& sourceImage);

    // Mean over the real box (x0, y0)-(x1, y1), partial pixels weighted by
    // their covered part, pixels outside counting 0; rounded half to even.
    uint8_t areaSample(float x0, float y0, float x1, float y1) const;

    uint8_t* row(int32_t y) { return rowBytes(y); }
    const uint8_t* row(int32_t y) const { return rowBytes(y); }
};

// Raw values of a Bayer-pattern sensor.
class BayerImage : public GrayImage {
public:
    static constexpr int32_t kDefaultBayerPhase = 1;

    BayerImage() = default;

    bool copyFrom(const BayerImage& other);

    int32_t bayerPhase = kDefaultBayerPhase;
};

// Three bytes a pixel: blue, green, red.
class RGBImage : public Image {
public:
    RGBImage() : Image(3) {}

    bool copyFrom(const RGBImage& other) { return copyPixelsFrom(other); }
};

// Pixels of 16 bits; the buffers it wraps are 2-byte aligned.
class ShortImage : public Image {
public:
    ShortImage() : Image(2) {}
    ShortImage(uint16_t* buffer, int32_t newWidth, int32_t newHeight)
        : Image(2, buffer, newWidth, newHeight) {}

    bool copyFrom(const ShortImage& other) { return copyPixelsFrom(other); }

    uint16_t* row(int32_t y) { return reinterpret_cast<uint16_t*>(rowBytes(y)); }
    const uint16_t* row(int32_t y) const { return reinterpret_cast<const uint16_t*>(rowBytes(y)); }
};

// One 16-bit edge word a pixel.
class GradientImage : public Image {
public:
    GradientImage() : Image(2) {}
    GradientImage(uint16_t* buffer, int32_t newWidth, int32_t newHeight)
        : Image(2, buffer, newWidth, newHeight) {}

    bool copyFrom(const GradientImage& other) { return copyPixelsFrom(other); }

    uint16_t* row(int32_t y) { return reinterpret_cast<uint16_t*>(rowBytes(y)); }
    const uint16_t* row(int32_t y) const { return reinterpret_cast<const uint16_t*>(rowBytes(y)); }
};

} // namespace VC
