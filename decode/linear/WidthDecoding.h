#pragma once

#include "decode/linear/LinearDecoder.h"

#include <cstdint>

// What the width decoders share: where a symbol may start and end in a run,
// width statistics for the uniformity tests, and writing the read.

// The last element at which a symbol of `shortest` elements may start: the
// spare-element limit bounds it, a negative limit does not. Negative when the
// run is too short.
int32_t lastStartOffset(int32_t spareLimit, int32_t count, int32_t shortest);

// True when more elements follow the symbol's end than the limit allows.
bool tooManyAfter(int32_t spareLimit, int32_t count, int32_t end);

// Count, sum and sum of squares of a class of element widths.
struct WidthStats {
    int32_t count = 0;
    double sum = 0.0;
    double squares = 0.0;

    void add(double width) {
        ++count;
        sum += width;
        squares += width * width;
    }
    double mean() const { return sum / count; }
    // c x q <= k x s x s: the widths spread little around their mean.
    bool uniform(double factor) const { return count * squares <= factor * sum * sum; }
    // The narrow elements' test: c x q <= s x (1.01 x s + 0.2 x c), which
    // allows some more spread to small widths.
    bool uniformNarrow() const { return count * squares <= sum * (1.01 * sum + 0.2 * count); }
};

// The symbol's text, cut at the buffer's room.
void setDecodedText(DecodeBuffer& buffer, const char* text, int32_t length);
void appendDecoded(DecodeBuffer& buffer, char c);

// Where the symbol lies in the run and how, as every decoder leaves it.
void markSymbol(ElementRun& run, int32_t start, int32_t end, bool reversed);

// The smallest distance of `modules` from the class limits first, first + 1,
// ..., last, in half modules: 1.0 for a value on a whole module.
float marginToLimits(float modules, float first, float last);

// Where a word stands in a decode table of `count` words; -1 when it is not there.
int32_t indexOfWord(const uint32_t* words, int32_t count, uint32_t word);

// The run's element `offset` places from `first`, forwards or backwards.
inline float elementAt(const ElementRun& run, int32_t first, int32_t offset, bool backwards) {
    return run.widths[backwards ? first - offset : first + offset];
}
