// Images reach the Data Matrix decoder from the image folder and from logs:
// any settings and pixels must give a status and records within the
// handle's buffers, never a read or write outside the image or the engine.
//
// Bytes 0 to 7 choose the eight settings (out-of-range values included),
// bytes 8 and 9 the image's size in cells and byte 10 the pixels a cell
// has on a side; the rest are the cells' grey values, repeated when short.
// The seeds are drawn symbols, a module a cell.
#include "decode/matrix/datamatrix/DataMatrixDecoder.h"
#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sanitizer/asan_interface.h>

namespace {

constexpr int32_t kMostRows = 240;
constexpr int32_t kMostColumns = 320;
constexpr size_t kHeaderBytes = 11;

// A clock that moves a millisecond every 64 reads: the time limit is met
// the same way on every run of an input.
int64_t steppingClock() {
    static int64_t reads = 0;
    return ++reads / 64;
}

// The image's pixels, in one buffer of the largest image kept for every
// input (fresh memory for each would cost a page fault a page): what lies
// past this image is poisoned, so that a read beyond its last row is caught
// as in a block of its own size. Every pixel is written before the decode.
uint8_t* imageBuffer(size_t bytes) {
    constexpr size_t kMostBytes = static_cast<size_t>(kMostRows) * kMostColumns;
    static uint8_t* const buffer = new uint8_t[kMostBytes];
    ASAN_UNPOISON_MEMORY_REGION(buffer, bytes);
    ASAN_POISON_MEMORY_REGION(buffer + bytes, kMostBytes - bytes);
    return buffer;
}

DataMatrixDecoder* engine() {
    static DataMatrixDecoder* decoder = dataMatrixDecoderCreate(kMostRows, kMostColumns);
    return decoder;
}

void checkRecords(const DataMatrixDecoderHandle* handle) {
    const DecodeResultsHeader* header = dataMatrixDecoderGetResultsHeader(handle);
    if (header == nullptr || header->count < 0 || header->count > handle->config.maxCodes)
        std::abort();
    const char* buffer = handle->textBuffer;
    for (int32_t i = 0; i < header->count; ++i) {
        const DataMatrixDecodeResult* record = dataMatrixDecoderGetResult(handle, i);
        if (record == nullptr || record->textLength < 0)
            std::abort();
        if (record->text == nullptr)
            continue;
        if (record->text < buffer ||
            record->text + record->textLength >= buffer + handle->textBufferBytes ||
            record->text[record->textLength] != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size <= kHeaderBytes)
        return 0;
    const int32_t scale = 1 + data[10] % 6;
    const int32_t cellRows = 1 + data[8] % (kMostRows / scale);
    const int32_t cellColumns = 1 + data[9] % (kMostColumns / scale);
    const int32_t rows = cellRows * scale;
    const int32_t columns = cellColumns * scale;
    const uint8_t* cells = data + kHeaderBytes;
    const size_t cellCount = size - kHeaderBytes;
    uint8_t* pixels = imageBuffer(static_cast<size_t>(rows) * columns);
    std::vector<const uint8_t*> rowPointers(static_cast<size_t>(rows));
    // Pixel (r, c) is cell (r / scale, c / scale): a row of cells laid out
    // once, then copied to the other rows of its cells.
    for (int32_t r = 0; r < rows; ++r) {
        uint8_t* row = pixels + static_cast<size_t>(r) * columns;
        if (r % scale == 0) {
            for (int32_t k = 0; k < cellColumns; ++k)
                std::memset(row + k * scale,
                            cells[(static_cast<size_t>(r / scale) * cellColumns + k) % cellCount],
                            scale);
        } else {
            std::memcpy(row, row - columns, static_cast<size_t>(columns));
        }
        rowPointers[static_cast<size_t>(r)] = row;
    }

    DataMatrixDecoder* decoder = engine();
    DataMatrixDecoderHandle* handle = dataMatrixDecoderConfigure(
        decoder, data[0] % 4, data[1] % 5, data[2] % 5, data[3] % 6,
        data[4] & 1 ? 0x7FFF : data[4] % 16, data[5] % 5, 1 + data[6] % 200, data[7] % 7);
    if (handle == nullptr)
        std::abort();
    decoder->timer.clock = steppingClock;
    dataMatrixDecoderDecode(handle, rows, columns, rowPointers.data());
    checkRecords(handle);
    dataMatrixDecoderDestroyHandle(&handle);
    return 0;
}
