#pragma once

#include <cstdint>

namespace Qr {

// A block or format word that could not be corrected. Its data are left part
// corrected and must not be used.
constexpr int32_t kUncorrectable = -13;

// Reed-Solomon decoding over GF(256) with the polynomial x^8 + x^4 + x^3 +
// x^2 + 1 and generator roots alpha^0 .. alpha^(ecCount - 1) (ISO/IEC 18004).
// The block holds dataCount data codewords and then ecCount check codewords,
// in the order the symbol places them. At most (ecCount - protection) / 2
// codeword errors are corrected; the protection codewords only help to
// detect more. Returns the number of codewords corrected in place, or
// kUncorrectable.
int32_t rsDecodeBlock(int32_t dataCount, int32_t ecCount, int32_t protection, uint8_t* block);

} // namespace Qr
