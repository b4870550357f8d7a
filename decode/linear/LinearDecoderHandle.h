#pragma once

#include "decode/DecodeResultsHeader.h"
#include "decode/linear/LinearDecoderApi.h"
#include "decode/linear/LinearDecoderConfig.h"

#include <cstdint>

struct LinearDecoder;

constexpr uint32_t kLinearHandleMagic = 0x7178FB0D;

// What a caller holds: its settings, unchanged, on a shared engine, and its
// own copy of the header and of the results it reads.
struct LinearDecoderHandle {
    uint32_t magic; // kLinearHandleMagic while valid
    LinearDecoder* engine;
    LinearDecoderConfig config;
    DecodeResultsHeader header; // count 0 until first refreshed
    LinearDecodeResult* results;
    int32_t resultCapacity;

    // With `sameImage` the caller vouches for the pixels being those of the
    // engine's last decode.
    int32_t decode(int32_t rows, int32_t columns, const uint8_t* const* rowPointers,
                   bool sameImage = false);
    void refreshHeader();
    const LinearDecodeResult* getResult(int32_t index);
};

inline bool isValidHandle(const LinearDecoderHandle* handle) {
    return handle != nullptr && handle->magic == kLinearHandleMagic;
}

inline bool isUsableHandle(const LinearDecoderHandle* handle) {
    return isValidHandle(handle) && handle->engine != nullptr;
}
