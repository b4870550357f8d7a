#pragma once

#include "vision/images/BmpFile.h"
#include "vision/images/Image.h"

#include <cstdint>

class BlockHeap;

namespace VC {

// File kinds, chosen by the extension; only BMP is read and written.
constexpr int32_t kImageKindUnknown = 0;
constexpr int32_t kImageKindBmp = 1;
constexpr int32_t kImageKindPng = 2;
constexpr int32_t kImageKindJpeg = 3;
constexpr int32_t kImageKindGif = 4;
constexpr int32_t kImageKindTiff = 5;

// Only the last '.' counts, and the extension is matched exactly in lower or
// upper case ("bmp", "BMP"; "Bmp" is unknown).
int32_t imageKindFromExtension(const char16_t* path);

// A kind of kImageKindUnknown is taken from the extension. The results are
// the bitmap status codes (kBmp...); a failure prints a diagnostic line.
int32_t readImageFromFile(GrayImage& image, const char16_t* path, BlockHeap* heap, int32_t kind);
// The same where only the image's first `rows` rows are wanted: of a plain
// 8-bit bitmap the others are not read (the statuses stay those of the
// whole file); of any other the whole image is read.
int32_t readImageTopFromFile(GrayImage& image, const char16_t* path, BlockHeap* heap,
                             int32_t kind, int32_t rows);
int32_t writeImageToFile(const GrayImage& image, const char16_t* path, BlockHeap* heap,
                         int32_t kind);
// The status refuses what the file holds, so reading it again gives the
// same; the others (open, read, memory) may pass another time.
bool isContentRefusal(int32_t status);
// Decodes into the image's own pixels.
int32_t readImageFromBuffer(GrayImage& image, const uint8_t* buffer, int32_t length,
                            BlockHeap* heap, int32_t kind);

} // namespace VC
