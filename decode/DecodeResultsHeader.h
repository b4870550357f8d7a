#pragma once

#include <cstdint>

// What the last decode of a barcode decoder found, read by its caller before
// the result records.
struct DecodeResultsHeader {
    int32_t count;  // result records of the last decode
    int32_t status; // the decoder's own summary of the last decode
    int32_t flag;   // 1 when the time limit ended the decode, else 0
};
