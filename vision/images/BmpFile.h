#pragma once

#include "vision/images/Image.h"

#include <cstdint>
#include <cstdio>

class BlockHeap;

namespace VC {

// Status codes of the image file readers and writers.
constexpr int32_t kBmpOk = 0;
constexpr int32_t kBmpUnknownKind = 1;
constexpr int32_t kBmpOtherKind = 2;
constexpr int32_t kBmpUnsupported = 3;
constexpr int32_t kBmpOpenFailed = 4;
constexpr int32_t kBmpWriteFailed = 5;
constexpr int32_t kBmpTooShort = 6;
constexpr int32_t kBmpBadColorModel = 7;
constexpr int32_t kBmpReadFailed = 8;
constexpr int32_t kBmpBadHeader = 9;
constexpr int32_t kBmpImageTooSmall = 10;
constexpr int32_t kBmpRowTooWide = 11;
constexpr int32_t kBmpNoHeapRoom = 12;

// Colour models asked of the reader, and the colour modes of the writer.
constexpr int32_t kBmpColorGray = 1;  // 1 byte a pixel
constexpr int32_t kBmpColorColor = 2; // 3 bytes a pixel: blue, green, red

// Compression field values.
constexpr uint32_t kBmpCompressionNone = 0;
constexpr uint32_t kBmpCompressionRle8 = 1;
constexpr uint32_t kBmpCompressionRle4 = 2;

constexpr int32_t kBmpFileHeaderBytes = 14;
constexpr int32_t kBmpInfoHeaderBytes = 40;
constexpr int32_t kBmpCoreHeaderBytes = 12;
constexpr int32_t kBmpColorTableEntries = 256;
constexpr int32_t kBmpColorTableBytes = 4 * kBmpColorTableEntries;
// Header of the 8-bit grey files written: file and info headers, grey ramp.
constexpr int32_t kBmpGrayHeaderBytes =
    kBmpFileHeaderBytes + kBmpInfoHeaderBytes + kBmpColorTableBytes;
// Widest decoded row: 4,096 pixels of 24 bits.
constexpr int32_t kBmpRowBufferBytes = 0x3000;

// All work buffers below come from the heap (null: the ordinary allocator).

// Loads a whole open file into one buffer taken from the heap; the caller
// frees it to the same heap.
int32_t readBMPFileIntoBuffer(FILE* file, uint8_t** buffer, int32_t* length, BlockHeap* heap);

// Decodes a BMP file held in memory into destination, which holds the
// image's pixels; the image's size is set to the bitmap's. colorModel is
// kBmpColorGray or kBmpColorColor.
int32_t readBMPFromBuffer(const uint8_t* buffer, int32_t length, int32_t colorModel, Image& image,
                          uint8_t* destination, BlockHeap* heap);

// Reads an open BMP file into destination as readBMPFileIntoBuffer and
// readBMPFromBuffer do together, with their statuses and lines; an
// uncompressed 8-bit file read as grey has its rows read straight into the
// image instead of the whole file into one buffer first, and of those only
// the image's first `rowsWanted` (the others left as they were). fileRead
// tells whether the file was read, so that a failure is the decoding's.
int32_t readBMPFromFile(FILE* file, int32_t colorModel, int32_t rowsWanted, Image& image,
                        uint8_t* destination, BlockHeap* heap, bool& fileRead);

// Decodes the pixel data at dataOffset. colorTable holds 256 entries of
// blue, green, red, reserved. A negative height means rows stored top-down.
// Pixels the compressed data does not set are 0.
int32_t readBMPDataFromBuffer(const uint8_t* buffer, int32_t length, int32_t dataOffset,
                              int32_t bitsPerPixel, int32_t wantedBytesPerPixel,
                              const uint8_t* colorTable, uint32_t compression, int32_t width,
                              int32_t height, uint8_t* destination, BlockHeap* heap);

// A file of this size can be written and read back: at least 1 x 1.
bool isWritableBMPSize(int32_t width, int32_t height);

// Writes the headers of a bottom-up file: for kBmpColorGray 8 bits with a
// grey ramp (kBmpGrayHeaderBytes), for kBmpColorColor 24 bits with no colour
// table. kBmpBadHeader for a size isWritableBMPSize refuses.
int32_t writeBMPHeaderToBuffer(int32_t width, int32_t height, int32_t colorMode, uint8_t* buffer,
                               int32_t bufferBytes);

// Writes the image as an 8-bit grey file, rows padded to 4 bytes.
int32_t writeBMPToFile(const GrayImage& image, FILE* file, BlockHeap* heap);

} // namespace VC
