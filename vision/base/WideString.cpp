/*
 * Handles zero-terminated 16-bit strings one unit at a time, with no locale and no regard for
 * surrogate pairs.
 */
#include "vision/base/WideString.h"

#include <cstdio>

int32_t wideStrLen(const char16_t* s) {
    int32_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

char16_t* wideStrCat(char16_t* dst, const char16_t* src) {
    char16_t* out = dst + wideStrLen(dst);
    // The unit is copied before it is tested, so the terminator is written too and then ends the
    // loop.
    while ((*out++ = *src++) != 0) {
    }
    return dst;
}

char16_t* wideStrNCat(char16_t* dst, const char16_t* src, int32_t n) {
    char16_t* out = dst + wideStrLen(dst);
    int32_t remaining = n;
    while (*src != 0 && remaining > 0) {
        *out++ = *src++;
        --remaining;
    }
    // Units are left over only when src ended first, so *src is the terminator here. For "abc", n
    // = 4 writes it and n = 3 does not.
    if (remaining > 0)
        *out = *src;
    return dst;
}

namespace {

// Expects two different units; equal ones would give 1.
int32_t compareUnits(char16_t a, char16_t b) {
    return a < b ? -1 : 1;
}

} // namespace

int32_t wideStrCmp(const char16_t* a, const char16_t* b) {
    // Testing only b's end is enough: if a ends first, its 0 differs from b's unit and gives -1.
    for (; *b != 0; ++a, ++b) {
        if (*a != *b)
            return compareUnits(*a, *b);
    }
    return *a == 0 ? 0 : 1;
}

int32_t wideStrNCmp(const char16_t* a, const char16_t* b, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        if (a[i] == 0)
            return b[i] == 0 ? 0 : -1;
        if (b[i] == 0)
            return 1;
        if (a[i] != b[i])
            return compareUnits(a[i], b[i]);
    }
    return 0;
}

void wideStrFromAscii(char16_t* dst, const char* src) {
    // The unsigned cast prevents sign extension, which could turn byte 0xE9 into 0xFFE9.
    while (*src != 0)
        *dst++ = static_cast<unsigned char>(*src++);
    *dst = 0;
}

void wideStrToAscii(char* dst, const char16_t* src) {
    while (*src != 0)
        *dst++ = static_cast<char>(*src++ & 0xFF);
    *dst = 0;
}

void printWideStr(const char16_t* s) {
    if (s == nullptr) {
        std::printf("NULL");
        return;
    }
    for (; *s != 0; ++s)
        std::printf("%c", static_cast<int>(*s & 0xFF));
}
