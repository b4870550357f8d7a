#pragma once

// Pixel helpers on RGB565 (red in bits 15-11, green 10-5, blue 4-0):
// packing, grey and RGB332 conversion, filling, and the zoom-and-crop copies
// that make the image pane's picture. Every function works on buffers its
// caller owns; only Rgb332BitmapToRgb565 allocates. Images are row-major
// with no gap between rows. The grey ramps behind the sliders are in
// shell/screen/GreyRamp.h.

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegTypes.h"

#include <cstdint>

// Results of the zoom-and-crop copies.
constexpr int32_t kZoomCropOk = 0;
constexpr int32_t kZoomCropNothingDrawn = -1;

constexpr int32_t kOverlayWidth = 320;
constexpr int32_t kOverlayHeight = 240;

// (r << 11) | (g << 5) | b; 0 when a part does not fit its field.
COLORVAL MakeRgb565(uint32_t r, uint32_t g, uint32_t b);
// Red and blue take the top 5 bits, green the top 6.
COLORVAL Gray8ToRgb565(uint8_t grey);
// The 3-3-2 bits at the top of each field, lower bits 0; black and white
// exactly.
COLORVAL Rgb332ToRgb565(uint8_t colour);

// Converts width x height grey pixels; answers their count.
int32_t GrayToRgb565Into(const uint8_t* grey, COLORVAL* out, int32_t width, int32_t height);
// Converts into the buffer and describes it in the record; false without a
// buffer or a record.
bool GrayToRgb565Bitmap(const uint8_t* grey, PegBitmap* out, COLORVAL* buffer, int32_t width,
                        int32_t height);
void Rgb332ArrayToRgb565(const uint8_t* in, COLORVAL* out, int32_t count);
// A 16-bit copy of an 8-bit RGB332 bitmap, pixels from malloc (the caller
// frees them); nonzero on success.
int32_t Rgb332BitmapToRgb565(const PegBitmap* in, PegBitmap* out);

// Fills with kTransparentPixel, the "no image" value.
void FillPixels0001(COLORVAL* pixels, int32_t count);
// The 320 x 240 image with the overlay's pixels over it wherever the
// overlay is given and not kTransparentPixel; null without an image.
COLORVAL* ComposeOverlay565(COLORVAL* destination, const COLORVAL* image, const COLORVAL* overlay);
// Turns a 16-bit bitmap by 180 degrees in place.
bool ReverseBitmap565(PegBitmap* bitmap);

// Pixel index of a width x height image, read from a source that holds only
// the window (x0, y0)-(x1, y1): black outside the image, white inside it but
// outside the window.
COLORVAL GetWindowedPixel16(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            const COLORVAL* source, int32_t index, int32_t width, int32_t height);
uint8_t GetWindowedPixel8(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* source,
                          int32_t index, int32_t width, int32_t height);

// Copies the window of DW / f by DH / f source pixels around (cx, cy) into
// the DW x DH destination, each pixel an f x f block. The centre used,
// clamped so the window stays in the image where it can, is handed back.
// kZoomCropNothingDrawn, destination untouched, when the window would start
// before the first pixel or f is below 1.
int32_t ZoomCrop16(const COLORVAL* source, COLORVAL* destination, int32_t cx, int32_t cy, int32_t f,
                   int32_t* outX, int32_t* outY, int32_t width, int32_t height,
                   int32_t destinationWidth, int32_t destinationHeight);
// The same from a windowed source: white outside the window.
int32_t ZoomCropWindowed16(const COLORVAL* source, COLORVAL* destination, int32_t cx, int32_t cy,
                           int32_t f, int32_t* outX, int32_t* outY, int32_t width, int32_t height,
                           int32_t destinationWidth, int32_t destinationHeight, int32_t x0,
                           int32_t y0, int32_t x1, int32_t y1);
// From 8-bit grey; the argument before the centre is not used.
int32_t ZoomCropGray(const uint8_t* source, COLORVAL* destination, int32_t unused, int32_t cx,
                     int32_t cy, int32_t f, int32_t* outX, int32_t* outY, int32_t width,
                     int32_t height, int32_t destinationWidth, int32_t destinationHeight);
int32_t ZoomCropGrayWindowed(const uint8_t* source, COLORVAL* destination, int32_t cx, int32_t cy,
                             int32_t f, int32_t* outX, int32_t* outY, int32_t width,
                             int32_t height, int32_t destinationWidth, int32_t destinationHeight,
                             int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Into a destination of the source's size, with the blocks shifted by the
// phase (px, py), each 0 to f - 1: the first column and the first row of
// blocks are f - px and f - py pixels long. The phase is handed back.
int32_t ZoomCropPhase16(const COLORVAL* source, COLORVAL* destination, int32_t cx, int32_t cy,
                        int32_t f, int32_t px, int32_t py, int32_t* outX, int32_t* outY,
                        int32_t* outPx, int32_t* outPy, int32_t width, int32_t height);
