#pragma once

#include <cstdint>

// Zero-terminated strings of 16-bit units, the character type of every name
// and text of the program. No helper allocates: destinations are the caller's
// buffers, large enough; null pointers are the caller's error (printWideStr
// excepted).

// Units before the terminator.
int32_t wideStrLen(const char16_t* s);

// Appends src, terminator included, at dst's terminator; returns dst.
char16_t* wideStrCat(char16_t* dst, const char16_t* src);

// Appends at most n units of src; the terminator is written only when src
// ended before n units were appended. Returns dst.
char16_t* wideStrNCat(char16_t* dst, const char16_t* src, int32_t n);

// Unit-wise unsigned comparison: -1, 0 or 1 (a proper prefix is smaller).
int32_t wideStrCmp(const char16_t* a, const char16_t* b);

// As wideStrCmp over at most n units; n <= 0 gives 0.
int32_t wideStrNCmp(const char16_t* a, const char16_t* b, int32_t n);

// Widens each byte as an unsigned value (Latin-1) and writes the terminator.
void wideStrFromAscii(char16_t* dst, const char* src);

// Keeps the low byte of each unit and writes a zero byte.
void wideStrToAscii(char* dst, const char16_t* src);

// Diagnostic: "NULL" for a null pointer, else each unit's low byte.
void printWideStr(const char16_t* s);

// Copies into a fixed array as much as fits and terminates it; a null
// source gives an empty text.
template <int32_t N> void wideStrCopyInto(char16_t (&dst)[N], const char16_t* src) {
    int32_t i = 0;
    for (; src != nullptr && i + 1 < N && src[i] != 0; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}
