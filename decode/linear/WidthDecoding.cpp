/*
 * Small helpers that bound where a symbol may lie in a run, store its text and place, and look up
 * words and width margins.
 */
#include "decode/linear/WidthDecoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int32_t lastStartOffset(int32_t spareLimit, int32_t count, int32_t shortest) {
    const int32_t last = count - shortest;
    return spareLimit < 0 ? last : std::min(spareLimit, last);
}

bool tooManyAfter(int32_t spareLimit, int32_t count, int32_t end) {
    return spareLimit >= 0 && count - end > spareLimit;
}

void setDecodedText(DecodeBuffer& buffer, const char* text, int32_t length) {
    // One byte stays free for the terminator, and a negative length gives an empty text.
    buffer.length = std::clamp(length, 0, kTextCapacity - 1);
    std::memcpy(buffer.text, text, static_cast<size_t>(buffer.length));
    buffer.text[buffer.length] = '\0';
}

void appendDecoded(DecodeBuffer& buffer, char c) {
    // A full buffer drops further characters silently.
    if (buffer.length >= kTextCapacity - 1)
        return;
    buffer.text[buffer.length++] = c;
    buffer.text[buffer.length] = '\0';
}

void markSymbol(ElementRun& run, int32_t start, int32_t end, bool reversed) {
    run.symbolStart = start;
    run.symbolEnd = end;
    run.reversed = reversed ? 1 : 0;
}

float marginToLimits(float modules, float first, float last) {
    float margin = 1e30f;
    // For 2.3 modules and limits 1.5 and 2.5 the nearest is 0.2 away, which gives 0.4.
    for (float limit = first; limit <= last; limit += 1.0f)
        margin = std::min(margin, std::fabs(modules - limit));
    return margin / 0.5f;
}

int32_t indexOfWord(const uint32_t* words, int32_t count, uint32_t word) {
    for (int32_t i = 0; i < count; ++i)
        if (words[i] == word)
            return i;
    return -1;
}
