#pragma once

#include <cstdint>

// What the last decode of a barcode decoder found, read by its caller before
// the result records; every decoder answers it in this form.
struct DecodeResultsHeader {
    int32_t count = 0;  // result records of the last decode
    int32_t status = 0; // the decoder's own summary of the last decode
    int32_t flag = 0;   // 1 when the time limit ended the decode, else 0
};

// Values of the header's flag. A caller reads no results unless it is 0.
constexpr int32_t kDecodeEnded = 0;
constexpr int32_t kDecodeTimedOut = 1;
