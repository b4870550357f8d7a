#pragma once

#include <cstdint>

namespace Qr {

// The format information of QR Code and Micro QR: five data bits and a
// BCH (15, 5) remainder of the generator 0x537 (ISO/IEC 18004 Annex C).
constexpr int32_t kFormatBits = 15;
constexpr int32_t kFormatDataShift = 10;
constexpr int32_t kFormatGenerator = 0x537;

// Corrects up to three bit errors of a 15-bit word (bit i the coefficient of
// x^i, bits 14 to 10 the data) in place and hands back its five data bits.
// Returns the number of bits corrected, or kUncorrectable.
int32_t bchDecodeFormat(int32_t& word, int32_t& data);

} // namespace Qr
