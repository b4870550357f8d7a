#pragma once

#include <cstdint>

namespace Qr {

constexpr int32_t kKanjiValues = 1 << 13;
constexpr char16_t kNoCharacter = 0xFFFD;

// The character of a 13-bit Kanji mode value (Shift_JIS, JIS X 0208), or
// kNoCharacter where Shift_JIS defines none.
char16_t kanjiToUnicode(int32_t value);

} // namespace Qr
