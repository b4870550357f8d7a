/*
 * Converts text one code point at a time: nextCodePoint or the surrogate check in Utf16ToUtf8
 * decodes the input, and the append helper of the other encoding writes the result. A bad sequence
 * costs one replacement character and decoding goes on after it.
 */
#include "platform/host/HostText.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t c) {
    // Above the 16-bit range a surrogate pair carries 20 bits: U+1F600 less 0x10000 is 0xF600,
    // giving 0xD83D and 0xDE00.
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(char16_t(0xD800 + (c >> 10)));
        out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(char16_t(c));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// One code point from s, advancing it; kReplacement for a bad sequence.
char32_t nextCodePoint(const unsigned char*& s) {
    const unsigned char lead = *s++;
    int32_t extra;
    char32_t c;
    char32_t least;
    if (lead < 0x80)
        return lead;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return kReplacement;
    }
    for (int32_t i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed, so it is decoded next as a lead. The
        // closing zero also fails this test, which keeps a cut-off sequence from running past the
        // end.
        if ((*s & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (*s++ & 0x3F);
    }
    // Overlong forms are refused through least: C0 80 decodes to 0, below 0x80.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacement;
    return c;
}

} // namespace

std::u16string Utf8ToUtf16(const char* text) {
    std::u16string out;
    if (text == nullptr)
        return out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    while (*s != 0)
        appendUtf16(out, nextCodePoint(s));
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high half directly followed by a low half makes a pair; a lone half is replaced.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}
