#pragma once

#include <cstdint>

// What the last decode of a barcode decoder found, read by its caller before
// the result records; every decoder answers it in this form. A plain record,
// so the engines that take their records zeroed from the allocator can hold it.
struct DecodeResultsHeader {
    int32_t count;  // result records of the last decode
    int32_t status; // the decoder's own summary of the last decode
    int32_t flag;   // 1 when the time limit ended the decode, else 0
};

// Values of the header's flag. A caller reads no results unless it is 0.
constexpr int32_t kDecodeEnded = 0;
constexpr int32_t kDecodeTimedOut = 1;
