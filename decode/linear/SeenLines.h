#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

// The scan lines a search has probed without reading a run on them: the same
// line at the same contrast and bar size reads nothing again while no run
// was read since (a run read is what may add a code or an outline, and with
// them marks that change what a line reads). Segments of one grid line, or
// of neighbouring ones, often give the same line: across a field of
// upright bars every direction found is the same column.
class SeenLines {
public:
    void forget() {
        if (count == 0)
            return;
        std::memset(keys, 0, sizeof keys);
        count = 0;
    }

    bool seen(int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn, uint8_t smallBars,
              int32_t contrast) const {
        const uint64_t key = keyOf(firstRow, firstColumn, lastRow, lastColumn, smallBars, contrast);
        if (key == kNoKey)
            return false;
        for (uint32_t slot = slotOf(key);; slot = (slot + 1) % kSlots) {
            if (keys[slot] == key)
                return true;
            if (keys[slot] == kNoKey)
                return false;
        }
    }

    // Once half the slots are taken the rest are not remembered.
    void add(int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn, uint8_t smallBars,
             int32_t contrast) {
        const uint64_t key = keyOf(firstRow, firstColumn, lastRow, lastColumn, smallBars, contrast);
        if (key == kNoKey || count >= kSlots / 2)
            return;
        uint32_t slot = slotOf(key);
        while (keys[slot] != kNoKey && keys[slot] != key)
            slot = (slot + 1) % kSlots;
        if (keys[slot] == kNoKey) {
            keys[slot] = key;
            ++count;
        }
    }

private:
    static constexpr uint32_t kSlots = 1024;
    static constexpr uint64_t kNoKey = 0;
    static constexpr int32_t kCoordinateBits = 12;
    static constexpr int32_t kContrastBits = 14;

    static bool fits(int32_t value, int32_t bits) { return value >= 0 && value < (1 << bits); }

    // Every field packed, with a top bit so no line's key is kNoKey; a line
    // whose fields do not fit gets kNoKey and is never remembered.
    static uint64_t keyOf(int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn,
                          uint8_t smallBars, int32_t contrast) {
        if (!fits(firstRow, kCoordinateBits) || !fits(firstColumn, kCoordinateBits) ||
            !fits(lastRow, kCoordinateBits) || !fits(lastColumn, kCoordinateBits) ||
            !fits(contrast, kContrastBits))
            return kNoKey;
        uint64_t key = 1;
        for (const int32_t field : {firstRow, firstColumn, lastRow, lastColumn})
            key = key << kCoordinateBits | static_cast<uint64_t>(field);
        key = key << 1 | (smallBars != 0 ? 1u : 0u);
        return key << kContrastBits | static_cast<uint64_t>(contrast);
    }

    static uint32_t slotOf(uint64_t key) {
        return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 54) % kSlots;
    }

    uint64_t keys[kSlots] = {};
    uint32_t count = 0;
};
