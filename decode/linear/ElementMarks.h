#pragma once

#include "decode/linear/ScanLine.h"

#include <algorithm>
#include <cstdint>

// One mark for each element between the listed edges of a scan line, kept as
// edges are put in: the dispatcher marks the quiet zones and finds the ones
// nearest an admitted edge without testing the elements between.
class ElementMarks {
public:
    // Marks the first `count` elements where `marked(element)` holds and
    // clears the rest, a word at a time.
    template <typename Test>
    void markWhere(int32_t count, Test marked) {
        for (int32_t w = 0; w < kWords; ++w) {
            uint64_t bits = 0;
            const int32_t end = std::min(count - w * 64, 64);
            for (int32_t b = 0; b < end; ++b)
                bits |= static_cast<uint64_t>(marked(w * 64 + b) ? 1 : 0) << b;
            words[w] = bits;
        }
    }

    void assign(int32_t element, bool mark) {
        uint64_t& word = words[element >> 6];
        const uint64_t bit = uint64_t{1} << (element & 63);
        word = mark ? word | bit : word & ~bit;
    }

    bool test(int32_t element) const { return ((words[element >> 6] >> (element & 63)) & 1) != 0; }

    // The marks of the elements from `at` on move `count` places up (1 to
    // 63), the places they leave cleared; marks past the last place are lost.
    void open(int32_t at, int32_t count) {
        const int32_t word = at >> 6;
        const uint64_t below = (uint64_t{1} << (at & 63)) - 1;
        for (int32_t w = kWords - 1; w > word; --w) {
            const uint64_t carried = w - 1 == word ? words[w - 1] & ~below : words[w - 1];
            words[w] = (words[w] << count) | (carried >> (64 - count));
        }
        words[word] = (words[word] & below) | ((words[word] & ~below) << count);
    }

    // The last marked element before `element`, or -1.
    int32_t lastBefore(int32_t element) const {
        int32_t w = element >> 6;
        uint64_t bits = words[w] & ((uint64_t{1} << (element & 63)) - 1);
        while (bits == 0) {
            if (--w < 0)
                return -1;
            bits = words[w];
        }
        return w * 64 + 63 - __builtin_clzll(bits);
    }

    // The first marked element from `element` on below `limit`, or `limit`.
    int32_t firstFrom(int32_t element, int32_t limit) const {
        if (element >= limit)
            return limit;
        int32_t w = element >> 6;
        uint64_t bits = words[w] & (~uint64_t{0} << (element & 63));
        while (bits == 0) {
            if (++w >= kWords)
                return limit;
            bits = words[w];
        }
        return std::min(w * 64 + __builtin_ctzll(bits), limit);
    }

private:
    static constexpr int32_t kWords = (kMaxOrderedEdges + 63) / 64;
    uint64_t words[kWords] = {};
};
