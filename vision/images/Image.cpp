/*
 * Holds pixel storage, either allocated here or lent by a caller, and fills, copies and averages
 * over it. A new size is counted by countPixels in 64 bits and must fit the capacity before width
 * and height change. Copies check sizes first and leave the destination untouched when they
 * refuse. The grey operations find their pixels through isInside and row, and ownsBuffer decides
 * whether releasePixels frees the memory.
 */
#include "vision/images/Image.h"

#include "vision/geometry/Angle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace VC {

namespace {

constexpr int64_t kLargestCapacity = INT32_MAX;

// Pixel count of a size, or -1 when a side is negative or the count does not
// fit a capacity.
int64_t countPixels(int32_t w, int32_t h) {
    if (w < 0 || h < 0)
        return -1;
    // The cast widens before the product is taken: 70000 x 70000 is 4900000000, which int32_t
    // cannot hold, and so becomes -1. A zero side gives a valid count of 0.
    const int64_t count = static_cast<int64_t>(w) * h;
    return count > kLargestCapacity ? -1 : count;
}

} // namespace

Image::Image(int32_t pixelBytes) : bytesPerPixel(pixelBytes) {}

Image::Image(int32_t pixelBytes, int32_t newWidth, int32_t newHeight) : bytesPerPixel(pixelBytes) {
    const int64_t count = countPixels(newWidth, newHeight);
    if (count < 0)
        return;
    // The nothrow form gives null instead of an exception, so both early returns leave size and
    // capacity 0 and ownsBuffer false. The new bytes are not initialised.
    pixels = new (std::nothrow) uint8_t[static_cast<std::size_t>(count * bytesPerPixel)];
    if (pixels == nullptr)
        return;
    ownsBuffer = true;
    capacity = static_cast<int32_t>(count);
    width = newWidth;
    height = newHeight;
}

Image::Image(int32_t pixelBytes, void* buffer, int32_t newWidth, int32_t newHeight)
    : bytesPerPixel(pixelBytes) {
    attachBuffer(buffer, newWidth, newHeight, -1);
}

Image::~Image() {
    releasePixels();
}

void Image::releasePixels() {
    if (ownsBuffer)
        delete[] pixels;
    // Size and capacity keep their old values here, so a caller that goes on using the image must
    // set them again, as attachBuffer does.
    pixels = nullptr;
    ownsBuffer = false;
}

bool Image::setSize(int32_t newWidth, int32_t newHeight) {
    const int64_t count = countPixels(newWidth, newHeight);
    if (count < 0 || count > capacity)
        return false;
    width = newWidth;
    height = newHeight;
    return true;
}

void Image::attachBuffer(void* buffer, int32_t newWidth, int32_t newHeight, int32_t newCapacity) {
    // Must come while ownsBuffer still describes the old pixels; after the pointer is replaced,
    // delete[] would hit the caller's buffer.
    releasePixels();
    pixels = static_cast<uint8_t*>(buffer);
    const int64_t count = countPixels(newWidth, newHeight);
    if (newCapacity >= 0)
        capacity = newCapacity;
    else
        capacity = count < 0 ? 0 : static_cast<int32_t>(count);
    // Zeroed first because setSize keeps the current size when it refuses: 10 x 10 with capacity
    // 50 ends as 0 x 0, not as the former buffer's size.
    width = 0;
    height = 0;
    setSize(newWidth, newHeight);
}

bool Image::isInside(int32_t x, int32_t y) const {
    return x >= 0 && x < width && y >= 0 && y < height;
}

void Image::fill(uint16_t value) {
    const int64_t count = pixelCount();
    // An empty image may have null pixels, which memset must not be given.
    if (count == 0)
        return;
    if (bytesPerPixel != 2) {
        // Only the low byte counts here: 0x1FF fills with 0xFF.
        std::memset(pixels, value & 0xFF, static_cast<std::size_t>(count * bytesPerPixel));
        return;
    }
    uint16_t* units = reinterpret_cast<uint16_t*>(pixels);
    for (int64_t i = 0; i < count; ++i)
        units[i] = value;
}

bool Image::copyPixelsFrom(const Image& other) {
    const int64_t count = countPixels(other.width, other.height);
    // Capacity counts pixels, not bytes, so it bounds the copy only when both images have the same
    // bytesPerPixel.
    if (count < 0 || count > capacity || other.bytesPerPixel != bytesPerPixel)
        return false;
    width = other.width;
    height = other.height;
    if (count > 0)
        std::memcpy(pixels, other.pixels, static_cast<std::size_t>(count * bytesPerPixel));
    return true;
}

namespace {

bool boxInside(const IntBox& box, const Image& image) {
    return box.p0.x <= box.p1.x && box.p0.y <= box.p1.y && image.isInside(box.p0.x, box.p0.y) &&
           image.isInside(box.p1.x, box.p1.y);
}

// Pixels spanned from a to b, corners included, in 64 bits: boxes come from
// stored inspections.
int64_t span(int32_t a, int32_t b) {
    return static_cast<int64_t>(b) - a + 1;
}

} // namespace

bool GrayImage::copyRegion(const IntBox& destination, const IntBox& source,
                           const GrayImage& sourceImage) {
    const int64_t w = span(source.p0.x, source.p1.x);
    const int64_t h = span(source.p0.y, source.p1.y);
    // Reversed corners can still compare equal, say -1 against -1; boxInside refuses those below,
    // so the loop sees w and h of at least 1.
    if (w != span(destination.p0.x, destination.p1.x) ||
        h != span(destination.p0.y, destination.p1.y))
        return false;
    if (!boxInside(source, sourceImage) || !boxInside(destination, *this))
        return false;
    for (int64_t r = 0; r < h; ++r) {
        const uint8_t* from = sourceImage.row(static_cast<int32_t>(source.p0.y + r)) + source.p0.x;
        uint8_t* to = row(static_cast<int32_t>(destination.p0.y + r)) + destination.p0.x;
        std::memmove(to, from, static_cast<std::size_t>(w));
    }
    return true;
}

namespace {

// Weight of column (or row) i of the span first..last over the real interval
// a..b of length extent.
float coverWeight(int32_t i, int32_t first, int32_t last, float a, float b, float extent) {
    // The interval lies within one pixel, which then is the whole mean: 2.2 to 2.6 gives column 2
    // weight 1.
    if (first == last)
        return 1.0f;
    // For 1.25 to 3.5 the extent is 2.25, and columns 1, 2 and 3 weigh 0.75, 1 and 0.5 over 2.25,
    // which add up to 1.
    if (i == first)
        return (1.0f - (a - std::trunc(a))) / extent;
    // An end on a whole number gives its pixel weight 0: 1.0 to 3.0 visits column 3 but adds
    // nothing.
    if (i == last)
        return (b - std::trunc(b)) / extent;
    return 1.0f / extent;
}

} // namespace

uint8_t GrayImage::areaSample(float x0, float y0, float x1, float y1) const {
    // Written as negated comparisons so that NaN coordinates are refused too.
    if (!(x0 < x1) || !(y0 < y1))
        return 0;
    const float w = x1 - x0;
    const float h = y1 - y0;
    const int32_t firstColumn = truncToInt(x0);
    const int32_t lastColumn = truncToInt(x1);
    const int32_t firstRow = truncToInt(y0);
    const int32_t lastRow = truncToInt(y1);
    float sum = 0.0f;
    // The loops are clipped to the image, but coverWeight gets the unclipped ends, so the missing
    // share counts as 0. With width 4, x from 2 to 6 and rows fully inside, pixels of 100 give 50.
    for (int32_t y = std::max(firstRow, 0); y <= std::min(lastRow, height - 1); ++y) {
        const float rowWeight = coverWeight(y, firstRow, lastRow, y0, y1, h);
        const uint8_t* line = row(y);
        for (int32_t x = std::max(firstColumn, 0); x <= std::min(lastColumn, width - 1); ++x)
            sum += line[x] * coverWeight(x, firstColumn, lastColumn, x0, x1, w) * rowWeight;
    }
    const int32_t mean = roundHalfEven(sum);
    return static_cast<uint8_t>(std::min(std::max(mean, 0), 255));
}

bool BayerImage::copyFrom(const BayerImage& other) {
    if (!copyPixelsFrom(other))
        return false;
    bayerPhase = other.bayerPhase;
    return true;
}

} // namespace VC
