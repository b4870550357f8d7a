#pragma once

#include "decode/linear/WidthDecoding.h"

#include <cstdint>

// Wide and narrow elements of the two-width codes (Code 39, Codabar,
// Interleaved 2 of 5): the classes of a character and of the whole symbol,
// and the decodability that grading takes from them.

constexpr int32_t kMaxTwoWidthCharacters = kMaxElements;

// The widths of the whole symbol by class.
struct TwoWidthSums {
    WidthStats wideBars;
    WidthStats wideSpaces;
    WidthStats narrowBars;
    WidthStats narrowSpaces;
};

// One character: its wide/narrow word and what its decodability needs.
struct CharacterClasses {
    uint32_t word;
    float total;
    float threshold;
    float widestNarrow;
    float narrowestWide;
};

// Classes `elements` elements from `first` against `thresholdShare` of their
// total width: bit 1 for a wide element, the first element in the highest
// bit, or for a character of a reversed symbol in the lowest, so that it
// yields the forward word. Even elements of the run are bars. Adds them to
// the symbol's sums; false when a class within the character is uneven.
bool classifyWideNarrow(const ElementRun& run, int32_t first, int32_t elements, float thresholdShare,
                        bool reversed, TwoWidthSums& sums, CharacterClasses& character);

// A Code 39 or Codabar symbol as read so far: its characters in run order.
struct TwoWidthSymbol {
    int32_t start;
    bool reversed;
    TwoWidthSums sums;
    CharacterClasses characters[kMaxTwoWidthCharacters];
    int32_t count;
};

// Words a start or stop character reads as, forwards and in a reversed symbol.
struct StartWords {
    const uint32_t* forward;
    const uint32_t* reversed;
    int32_t count;
};

// The first offset, up to the spare-element limit, whose character of
// `elements` elements reads as a start word; the symbol then holds it as its
// first character. False when there is none or time ran out.
bool findTwoWidthStart(LinearDecoder& engine, int32_t elements, int32_t shortest, float thresholdShare,
                       const StartWords& words, TwoWidthSymbol& symbol);

// Reads the character at `first` into the symbol: false when it does not
// classify or its width differs by more than half from the one before.
bool readNextCharacter(const ElementRun& run, int32_t first, int32_t elements, float thresholdShare,
                       TwoWidthSymbol& symbol, uint32_t& word);

// The smallest margin, over the characters, of their narrowest wide element
// above and their widest narrow element below their threshold, relative to
// the symbol's wide and narrow averages; `start` without characters. False
// when the symbol lacks one of the four classes.
bool twoWidthDecodability(const CharacterClasses* characters, int32_t count, const TwoWidthSums& sums,
                          float start, float& decodability);
