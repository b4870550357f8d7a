#pragma once

#include <cstdint>

// The sixteen settings of a handle, in the order the caller passes them. A
// handle keeps them as given; they are clamped into the engine at each decode.
struct LinearDecoderConfig {
    int32_t maxCodes;
    int32_t symbology;
    int32_t timeLimitMs;
    int32_t grading;              // on only when exactly 1
    int32_t interleaved2of5Check; // on only when exactly 1
    int32_t code39Check;          // on only when exactly 1
    int32_t quietZone;            // in narrow elements; -1 the decoders' own rule
    int32_t spareElements;        // beyond the symbol in a run; negative: any number
    int32_t intelligentMailDepth; // damaged characters the decoder may repair
    int32_t pharmacodeDirection;
    int32_t orientation;
    int32_t step;
    int32_t firstColumn;
    int32_t lastColumn;
    int32_t firstRow;
    int32_t lastRow;
};

constexpr LinearDecoderConfig kDefaultLinearDecoderConfig = {
    1, -1, 0, 1, 0, 0, -1, 0, 2, 0, 2, 8, -1, -1, -1, -1,
};

constexpr int32_t kSwitchOn = 1;

constexpr int32_t kMaxCodesLimit = 100;
constexpr int32_t kMaxTimeLimitMs = 100000;
constexpr int32_t kMaxQuietZone = 15;
constexpr int32_t kNoQuietZoneSetting = -1;
constexpr int32_t kMaxPharmacodeDirection = 5;
constexpr int32_t kMaxStep = 20;
constexpr int32_t kDefaultStep = 8;

// Scan orientations.
constexpr int32_t kScanColumns = 0;
constexpr int32_t kScanRows = 1;
constexpr int32_t kScanBoth = 2;

// The clamp of a setting at decode: a value outside first..last (negatives
// included) gives the fallback.
constexpr int32_t inRangeOr(int32_t value, int32_t first, int32_t last, int32_t fallback) {
    return value >= first && value <= last ? value : fallback;
}

constexpr int32_t clampMaxCodes(int32_t value) {
    return inRangeOr(value, 1, kMaxCodesLimit, 1);
}
