#pragma once

#include <cstdint>

// What the last decode left, as every decoder answers it.
struct DecodeResultsHeader {
    int32_t count = 0;
    int32_t status = 0;
    int32_t flag = 0;
};

// Values of the header's flag. A caller reads no results unless it is 0.
constexpr int32_t kDecodeEnded = 0;
constexpr int32_t kDecodeTimedOut = 1;
