#pragma once

#include "decode/linear/ElementRun.h"

#include <cstdint>

// Code 128 symbol character values (ISO/IEC 15417) with a meaning of their
// own; FNC3 (96) and FNC2 (97) give nothing.
constexpr uint8_t kCode128Fnc3 = 96;
constexpr uint8_t kCode128Shift = 98;
constexpr uint8_t kCode128CodeC = 99;
// In code set A: Code B; in B: FNC4; in C: Code B.
constexpr uint8_t kCode128Value100 = 100;
// In code set A: FNC4; in B: Code A; in C: Code A.
constexpr uint8_t kCode128Value101 = 101;
constexpr uint8_t kCode128Fnc1 = 102;
constexpr uint8_t kCode128StartA = 103;
constexpr uint8_t kCode128StartB = 104;
constexpr uint8_t kCode128StartC = 105;
constexpr uint8_t kCode128Stop = 106;
constexpr uint8_t kCode128NoValue = 255;

enum class Code128CodeSet : uint8_t { A, B, C };

// Turns the data characters' values (check character excluded) into text,
// from the start character's code set on. True when the first data
// character is FNC1, which marks GS1-128.
bool expandCode128Text(const uint8_t* values, int32_t count, Code128CodeSet start,
                       DecodeBuffer& text);
