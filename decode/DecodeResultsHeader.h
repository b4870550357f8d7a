#pragma once

#include <cstdint>

// Summary of the last decode, shared by the linear, QR and Data Matrix
// decoders. A caller reads no results while flag is not 0.
struct DecodeResultsHeader {
    int32_t count = 0;  // result records of the last decode
    int32_t status = 0; // decoder-specific summary
    int32_t flag = 0;   // 0 the search ended by itself, 1 the time limit ended it
};
