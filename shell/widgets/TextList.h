#pragma once

// Up to 100 texts of at most 127 UTF-16 characters each; a longer text is
// kept cut to 127.

#include <cstdint>

constexpr int32_t kTextListCapacity = 100;
constexpr int32_t kTextListTextLength = 127;

class TextList {
public:
    // Ignored for no text and when the list is full.
    void Append(const char16_t* text);
    int32_t Count() const { return mCount; }
    // Null outside 0 .. Count() - 1.
    const char16_t* Text(int32_t index) const;

private:
    char16_t mTexts[kTextListCapacity][kTextListTextLength + 1] = {};
    int32_t mCount = 0;
};
