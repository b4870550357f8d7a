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

// The characters of Code 39 or Codabar: how many elements, each followed by
// a gap whose width is not tested, and the share of a character's width
// above which an element is wide.
struct CharacterShape {
    int32_t elements;
    float thresholdShare;
};

// A Code 39 or Codabar symbol as read so far: its characters in run order.
struct TwoWidthSymbol {
    CharacterShape shape;
    int32_t start;
    bool reversed;
    int32_t next; // the first element of the next character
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

// The first offset, up to the spare-element limit, whose character reads as
// a start word; the symbol then holds it as its first character. False when
// the run cannot hold a start, a character and a stop (without spare
// elements, exactly), when no start is found, or when time ran out.
bool startTwoWidthSymbol(LinearDecoder& engine, const CharacterShape& shape, const StartWords& words,
                         TwoWidthSymbol& symbol);

// Reads the next character into the symbol: false at the run's end, when it
// does not classify, or when its width differs by more than half from the
// one before.
bool readNextCharacter(const ElementRun& run, TwoWidthSymbol& symbol, uint32_t& word);

// Leaves a Code 39 or Codabar read: with grading on its decodability, which
// refuses a symbol that lacks one of the four classes; its text and place.
// The symbol ends with the last character read.
bool finishTwoWidthRead(LinearDecoder& engine, WidthDecode& read, const TwoWidthSymbol& symbol,
                        const char* text, int32_t length);

// The smallest margin, over the characters, of their narrowest wide element
// above and their widest narrow element below their threshold, relative to
// the symbol's wide and narrow averages; `start` without characters. False
// when the symbol lacks one of the four classes.
bool twoWidthDecodability(const CharacterClasses* characters, int32_t count, const TwoWidthSums& sums,
                          float start, float& decodability);
