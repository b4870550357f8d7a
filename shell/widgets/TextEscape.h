#pragma once

// Decoded code data made displayable: printable characters as they are,
// any other as "\x" and its hexadecimal value, cut with "..." when the
// output is full.

#include <cstdint>

// Bytes: printable 0x20..0x7E as one unit, others as \xNN (lower case; a
// value below 16 as \x and one digit). Out holds at most size units with the
// terminator. True when every byte was taken; false when cut, when there
// are no bytes, or when size is below 1 (nothing is written then).
bool EscapeBytesToText(const uint8_t* bytes, int32_t length, char16_t* out, int32_t size);
// UTF-16 units: displayable ones as they are, others as \xNNNN (lower case).
bool EscapeWideToText(const char16_t* units, int32_t count, char16_t* out, int32_t size);
