#pragma once

#include "decode/KeptEngineMemory.h"
#include "decode/matrix/qr/QrVersionTables.h"

#include <cstdint>

// Every numeric symbol of version 40-L fits: 7,089 digits.
constexpr int32_t kQrMaxTextUnits = 7089;

// A module of the function-pattern template that is no function module.
constexpr uint8_t kQrNoFunction = 0xFF;

// The symbol being decoded: what the front end sampled and what the
// format, codeword and data steps make of it.
struct QrWorkArea : KeptEngineAllocation<QrWorkArea> {
    static constexpr int32_t kGridModules = Qr::kMaxSymbolSize * Qr::kMaxSymbolSize;

    uint8_t& module(int32_t row, int32_t column) { return grid[row * size + column]; }
    uint8_t templateModule(int32_t row, int32_t column) const {
        return functionTemplate[row * size + column];
    }

    int32_t version = 0;
    int32_t level = 0; // Qr::kLevelL .. kLevelH
    int32_t levelLetter = 0;
    int32_t mask = 0;
    int32_t size = 0;
    bool micro = false;

    // Modules row by row, size on a side: 1 dark, 0 light.
    uint8_t grid[kGridModules] = {};
    // Function modules with their expected value (0 or 1), else kQrNoFunction.
    uint8_t functionTemplate[kGridModules] = {};
    // 1 for a module that carries codeword bits.
    uint8_t dataModules[kGridModules] = {};
    // What sampling saw: each module's grey level and the threshold it was
    // judged by; the spread from darkest to lightest and the mean level.
    uint8_t samples[kGridModules] = {};
    uint8_t thresholds[kGridModules] = {};
    int32_t sampleContrast = 0;
    float sampleMean = 0.0f;
    // The version information read: 0 none, 1 the block at the top right, 2
    // the one at the bottom left; and the code found there.
    int32_t versionBlock = 0;
    int32_t versionCodeRead = 0;

    // Format words as read and corrected, with their mask taken off again
    // (-1: the copy did not decode), and the bits corrected (-13: not decoded).
    // Micro QR has one copy.
    int32_t formatWords[2] = {-1, -1};
    int32_t formatCorrected[2] = {-13, -13};

    int32_t codewordCount = 0;
    uint8_t codewords[Qr::kMaxCodewords] = {}; // in placement order
    // For each codeword in placement order: its modules (row * size +
    // column, most significant bit first; -1 past the 4 bits of a short
    // codeword) and the block it belongs to.
    int16_t codewordModules[Qr::kMaxCodewords][8] = {};
    uint8_t codewordBlocks[Qr::kMaxCodewords] = {};
    // All data codewords block after block, then all check codewords.
    uint8_t stream[Qr::kMaxCodewords] = {};
    int32_t dataCodewordCount = 0;
    int32_t correctedCodewords = -1; // -1 correction not run, -13 a block uncorrectable
    int32_t largestBlockCorrections = -1;
    int32_t blockCapacity = 0; // correction capacity of a first-group block

    int32_t bitPosition = 0;
    int32_t applicationIndicator = -1; // FNC1 in second position
    bool fnc1 = false;
    int32_t textLength = 0;
    char16_t text[kQrMaxTextUnits + 1] = {};
};
