/*
 * Answers the exposure limits from constants and converts numbers and bytes to text in buffers the
 * caller owns.
 */
#include "datastore/system/PlatformBasics.h"

#include <cstdio>

int32_t GetMaxExposureUs() {
    return kMaxExposureUs;
}

int32_t GetMinExposureUs() {
    return kMinExposureUs;
}

char* IntToDecimalText(int32_t value, char* buffer, int32_t capacity) {
    if (buffer != nullptr && capacity > 0)
        std::snprintf(buffer, static_cast<size_t>(capacity), "%d", value);
    return buffer;
}

int32_t AsciiToWide(const char* text, char16_t* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return 0;
    int32_t count = 0;
    if (text != nullptr)
        for (; count < capacity - 1 && text[count] != '\0'; ++count)
            buffer[count] = static_cast<char16_t>(static_cast<unsigned char>(text[count]));
    buffer[count] = u'\0';
    // With capacity 4, "ABCDE" gives three units and a terminator, and the answer is 6.
    return 2 * count;
}
