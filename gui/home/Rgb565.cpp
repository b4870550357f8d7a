/*
 * Converts 8-bit grey and 3-3-2 colour pixels to 16-bit 5-6-5 ones, merges an overlay with an
 * image, and magnifies a crop of an image into a destination buffer. The zoom functions differ in
 * the fetch lambda they hand to zoomCrop, which clamps the centre, reports it back and repeats
 * each source pixel as a block. The windowed forms read through windowedPixel, because their
 * source holds just a part of the image. Nothing is kept between calls, and buffers come from the
 * caller except the one Rgb332BitmapToRgb565 allocates.
 */
#include "gui/home/Rgb565.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr COLORVAL kWhite565 = 0xFFFF;
constexpr uint8_t kWhite8 = 255;

// Pixel (column, row) of a width x height image from a source holding only
// the window (x0, y0)-(x1, y1).
template <class Pixel>
Pixel windowedPixel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Pixel* source,
                    int64_t column, int64_t row, int32_t width, int32_t height, Pixel white) {
    // The image bounds are tested before the window, so a position off the image is black even if
    // the window reaches past the edge.
    if (column < 0 || row < 0 || column >= width || row >= height)
        return 0;
    if (column < x0 || column > x1 || row < y0 || row > y1)
        return white;
    // The window's corners are inclusive, hence the + 1. For a window (10, 20)-(19, 29), pixel
    // (12, 21) is source[2 + 10 * 1], element 12.
    const int64_t windowWidth = int64_t{x1} - x0 + 1;
    return source[(column - x0) + windowWidth * (row - y0)];
}

// The index counts row by row through the whole image, not through the window: at width 376, index
// 800 is column 48 of row 2.
template <class Pixel>
Pixel windowedPixelAt(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Pixel* source,
                      int32_t index, int32_t width, int32_t height, Pixel white) {
    // A width below 1 must stop here, before the division and remainder.
    if (index < 0 || width < 1)
        return 0;
    return windowedPixel(x0, y0, x1, y1, source, index % width, index / width, width, height,
                         white);
}

// The window of the destination's size over f around the centre, clamped
// into the image; both tests of a pair see the centre as passed, so a window
// wider than the image ends up right- or bottom-aligned.
int32_t clampCentre(int32_t centre, int32_t window, int32_t side) {
    // With side 376 and window 94, half is 47: a centre of 10 becomes 47, so the window starts at
    // 0, and a centre of 370 becomes 329, so it covers 282 to 375.
    const int32_t half = window / 2;
    int32_t used = centre;
    if (centre - half < 0)
        used = half;
    if (centre - half + window > side)
        used = side - window + half;
    return used;
}

// The one copy behind every zoom-and-crop form. fetch(column, row) gives the
// pixel of a position inside the image; positions past the row's end or the
// last row are black. The first block of each row is f - phaseX pixels wide
// and the first block row f - phaseY rows high.
template <class Fetch>
int32_t zoomCrop(Fetch fetch, COLORVAL* destination, int32_t cx, int32_t cy, int32_t f,
                 int32_t* outX, int32_t* outY, int32_t width, int32_t height,
                 int32_t destinationWidth, int32_t destinationHeight, int32_t phaseX = 0,
                 int32_t phaseY = 0) {
    *outX = cx;
    *outY = cy;
    // On this refusal outX and outY hold the centre as passed. The test also keeps zero out of the
    // divisions by f and width below.
    if (f < 1 || width < 1 || height < 1 || destinationWidth < 1 || destinationHeight < 1)
        return kZoomCropNothingDrawn;
    const int32_t columns = destinationWidth / f;
    const int32_t rows = destinationHeight / f;
    *outX = clampCentre(cx, columns, width);
    *outY = clampCentre(cy, rows, height);
    // The crop's top left pixel as one index into the image, split again into column c0 and row r
    // below.
    const int64_t start = int64_t{*outY - rows / 2} * width + *outX - columns / 2;
    // A window larger than the image can start before the first pixel. Nothing is drawn then, but
    // outX and outY already hold the clamped centre.
    if (start < 0)
        return kZoomCropNothingDrawn;
    const int32_t c0 = int32_t(start % width);
    const size_t rowBytes = size_t(destinationWidth) * sizeof(COLORVAL);
    int32_t written = 0;
    // The destination's height ends the loop, not the image's, so rows below the image are still
    // written, in black.
    for (int64_t r = start / width; written < destinationHeight; ++r) {
        COLORVAL* line = destination + int64_t{written} * destinationWidth;
        int32_t x = 0;
        for (int32_t k = 0; x < destinationWidth; ++k) {
            // Both bounds are tested before fetch is called, so the source is not read past its
            // last row and a row does not run on into the next one.
            const COLORVAL pixel = k >= width - c0 || r >= height ? 0 : fetch(c0 + k, r);
            // The last block is cut at the destination's edge: 10 pixels at f 4 and phaseX 1 give
            // runs of 3, 4 and 3.
            const int32_t run = std::min(k == 0 ? f - phaseX : f, destinationWidth - x);
            std::fill_n(line + x, run, pixel);
            x += run;
        }
        ++written;
        // The line just built counts as the first of its repeats, so j starts at 1. At f 4 and
        // phaseY 1 the first block row is that line plus two copies.
        const int32_t repeats = written == 1 ? f - phaseY : f;
        for (int32_t j = 1; j < repeats && written < destinationHeight; ++j, ++written)
            std::memcpy(destination + int64_t{written} * destinationWidth, line, rowBytes);
    }
    return kZoomCropOk;
}

} // namespace

COLORVAL MakeRgb565(uint32_t r, uint32_t g, uint32_t b) {
    // An out-of-range component gives black instead of spilling its bits into the neighbouring
    // field.
    if (r >= 32 || g >= 64 || b >= 32)
        return 0;
    return COLORVAL((r << 11) | (g << 5) | b);
}

COLORVAL Gray8ToRgb565(uint8_t grey) {
    // Grey keeps its top 5, 6 and 5 bits for red, green and blue: 128 gives 16, 32 and 16, which
    // is 0x8410.
    return COLORVAL(((grey >> 3) << 11) | ((grey >> 2) << 5) | (grey >> 3));
}

COLORVAL Rgb332ToRgb565(uint8_t colour) {
    if (colour == 0)
        return 0;
    // White needs its own case: the shifts below leave the low bits of each field at zero and
    // would turn 255 into 0xE718.
    if (colour == 255)
        return kWhite565;
    return COLORVAL(((colour >> 5) << 13) | (((colour >> 2) & 7) << 8) | ((colour & 3) << 3));
}

int32_t GrayToRgb565Into(const uint8_t* grey, COLORVAL* out, int32_t width, int32_t height) {
    // A negative side counts as zero, so nothing is converted and 0 is returned.
    const int64_t count = int64_t{std::max(width, 0)} * std::max(height, 0);
    std::transform(grey, grey + count, out, Gray8ToRgb565);
    return int32_t(count);
}

bool GrayToRgb565Bitmap(const uint8_t* grey, PegBitmap* out, COLORVAL* buffer, int32_t width,
                        int32_t height) {
    if (buffer == nullptr || out == nullptr)
        return false;
    GrayToRgb565Into(grey, buffer, width, height);
    out->flags = 0;
    out->bitsPerPixel = 16;
    out->width = uint16_t(width);
    out->height = uint16_t(height);
    out->transparentColor = 0;
    // The bitmap points at the caller's buffer without copying it, so the buffer must outlive the
    // bitmap's use.
    out->pixels = reinterpret_cast<uint8_t*>(buffer);
    return true;
}

void Rgb332ArrayToRgb565(const uint8_t* in, COLORVAL* out, int32_t count) {
    std::transform(in, in + std::max(count, 0), out, Rgb332ToRgb565);
}

int32_t Rgb332BitmapToRgb565(const PegBitmap* in, PegBitmap* out) {
    // A run-length record holds fewer bytes than width x height.
    if (in == nullptr || out == nullptr || in->pixels == nullptr || in->bitsPerPixel != 8 ||
        (in->flags & kBitmapRle) != 0)
        return 0;
    const size_t count = size_t(in->width) * in->height;
    // At least one element is requested, since malloc(0) may return null and an empty bitmap would
    // then look like a failed allocation. The block must be released with free.
    auto* pixels = static_cast<COLORVAL*>(std::malloc(std::max<size_t>(count, 1) * 2));
    if (pixels == nullptr)
        return 0;
    Rgb332ArrayToRgb565(in->pixels, pixels, int32_t(count));
    out->flags = in->flags;
    out->bitsPerPixel = 16;
    out->width = in->width;
    out->height = in->height;
    // The transparent colour goes through the same conversion as the pixels, so it still matches
    // them afterwards.
    out->transparentColor = Rgb332ToRgb565(uint8_t(in->transparentColor));
    out->pixels = reinterpret_cast<uint8_t*>(pixels);
    return 1;
}

void FillPixels0001(COLORVAL* pixels, int32_t count) {
    // ComposeOverlay565 shows the image wherever the overlay holds this value, so a buffer filled
    // here is an empty overlay.
    std::fill_n(pixels, std::max(count, 0), kTransparentPixel);
}

COLORVAL* ComposeOverlay565(COLORVAL* destination, const COLORVAL* image,
                            const COLORVAL* overlay) {
    if (image == nullptr)
        return nullptr;
    // All the buffers must hold kOverlayWidth x kOverlayHeight pixels. A null overlay gives a
    // plain copy of the image.
    for (int32_t i = 0; i < kOverlayWidth * kOverlayHeight; ++i)
        destination[i] =
            overlay != nullptr && overlay[i] != kTransparentPixel ? overlay[i] : image[i];
    return destination;
}

bool ReverseBitmap565(PegBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->bitsPerPixel != 16 || bitmap->pixels == nullptr)
        return false;
    auto* pixels = reinterpret_cast<COLORVAL*>(bitmap->pixels);
    // Reversing the whole pixel array turns the picture by 180 degrees in place: (x, y) moves to
    // (width - 1 - x, height - 1 - y).
    std::reverse(pixels, pixels + size_t(bitmap->width) * bitmap->height);
    return true;
}

COLORVAL GetWindowedPixel16(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            const COLORVAL* source, int32_t index, int32_t width, int32_t height) {
    return windowedPixelAt(x0, y0, x1, y1, source, index, width, height, kWhite565);
}

uint8_t GetWindowedPixel8(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* source,
                          int32_t index, int32_t width, int32_t height) {
    return windowedPixelAt(x0, y0, x1, y1, source, index, width, height, kWhite8);
}

int32_t ZoomCrop16(const COLORVAL* source, COLORVAL* destination, int32_t cx, int32_t cy, int32_t f,
                   int32_t* outX, int32_t* outY, int32_t width, int32_t height,
                   int32_t destinationWidth, int32_t destinationHeight) {
    const auto fetch = [&](int64_t column, int64_t row) { return source[row * width + column]; };
    return zoomCrop(fetch, destination, cx, cy, f, outX, outY, width, height, destinationWidth,
                    destinationHeight);
}

int32_t ZoomCropWindowed16(const COLORVAL* source, COLORVAL* destination, int32_t cx, int32_t cy,
                           int32_t f, int32_t* outX, int32_t* outY, int32_t width, int32_t height,
                           int32_t destinationWidth, int32_t destinationHeight, int32_t x0,
                           int32_t y0, int32_t x1, int32_t y1) {
    const auto fetch = [&](int64_t column, int64_t row) {
        return windowedPixel(x0, y0, x1, y1, source, column, row, width, height, kWhite565);
    };
    return zoomCrop(fetch, destination, cx, cy, f, outX, outY, width, height, destinationWidth,
                    destinationHeight);
}

int32_t ZoomCropGray(const uint8_t* source, COLORVAL* destination, int32_t, int32_t cx,
                     int32_t cy, int32_t f, int32_t* outX, int32_t* outY, int32_t width,
                     int32_t height, int32_t destinationWidth, int32_t destinationHeight) {
    // The conversion happens per fetched pixel, so just the visible part of the grey image is
    // converted, once per block.
    const auto fetch = [&](int64_t column, int64_t row) {
        return Gray8ToRgb565(source[row * width + column]);
    };
    return zoomCrop(fetch, destination, cx, cy, f, outX, outY, width, height, destinationWidth,
                    destinationHeight);
}

int32_t ZoomCropGrayWindowed(const uint8_t* source, COLORVAL* destination, int32_t cx, int32_t cy,
                             int32_t f, int32_t* outX, int32_t* outY, int32_t width,
                             int32_t height, int32_t destinationWidth, int32_t destinationHeight,
                             int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const auto fetch = [&](int64_t column, int64_t row) {
        return Gray8ToRgb565(
            windowedPixel(x0, y0, x1, y1, source, column, row, width, height, kWhite8));
    };
    return zoomCrop(fetch, destination, cx, cy, f, outX, outY, width, height, destinationWidth,
                    destinationHeight);
}

int32_t ZoomCropPhase16(const COLORVAL* source, COLORVAL* destination, int32_t cx, int32_t cy,
                        int32_t f, int32_t px, int32_t py, int32_t* outX, int32_t* outY,
                        int32_t* outPx, int32_t* outPy, int32_t width, int32_t height) {
    *outPx = px;
    *outPy = py;
    // A phase must lie in 0 to f - 1, so that the first block keeps at least one pixel. The test
    // also refuses every f below 1.
    if (px < 0 || px >= f || py < 0 || py >= f) {
        *outX = cx;
        *outY = cy;
        return kZoomCropNothingDrawn;
    }
    const auto fetch = [&](int64_t column, int64_t row) { return source[row * width + column]; };
    // The destination has the image's own size here, so width and height are passed twice.
    return zoomCrop(fetch, destination, cx, cy, f, outX, outY, width, height, width, height, px,
                    py);
}
