/*
 * Reads symbols of wide and narrow elements by comparing each element with a share of its
 * character's total width. startTwoWidthSymbol finds a start word and fills the symbol's first
 * character, then readNextCharacter extends the symbol one character at a time. Both go through
 * classifyWideNarrow, which also gathers the symbol's width sums. finishTwoWidthRead comes last:
 * it grades from those sums and the stored characters, then writes the text and place to the
 * engine.
 */
#include "decode/linear/TwoWidthClassification.h"

#include <algorithm>

namespace {

// Wide elements within a character agree more closely than narrow ones.
constexpr double kWideUniformity = 1.02;
// Widths 2 and 3 give 2 x 13 = 26 on the left of the uniformity test: narrow elements pass against
// 1.2 x 25 = 30, wide ones fail against 25.5.
constexpr double kNarrowUniformity = 1.2;
constexpr float kNeighbourWidthRatio = 1.5f;
constexpr int32_t kStartChecksEvery = 10;
constexpr float kNoCharacterDecodability = 10000.0f;

// The margin of a measured width beyond the threshold, relative to the
// average's; nothing to measure when the average does not lie beyond it.
float marginTowards(float measured, float average, float threshold) {
    // For narrow elements both differences are negative, so the quotient is positive again: width
    // 3, average 2 and threshold 4 give -1 / -2 = 0.5.
    const float span = average - threshold;
    return span != 0.0f ? (measured - threshold) / span : 0.0f;
}

// The word classifyWideNarrow gives a character read forwards, alone.
uint32_t forwardWord(const ElementRun& run, int32_t first, int32_t elements, float thresholdShare) {
    float total = 0.0f;
    for (int32_t i = 0; i < elements; ++i)
        total += run.widths[first + i];
    const float threshold = thresholdShare * total;
    uint32_t word = 0;
    for (int32_t i = 0; i < elements; ++i)
        word = word << 1 | (run.widths[first + i] > threshold ? 1u : 0u);
    return word;
}

} // namespace

bool classifyWideNarrow(const ElementRun& run, int32_t first, int32_t elements, float thresholdShare,
                        bool reversed, TwoWidthSums& sums, CharacterClasses& character) {
    float total = 0.0f;
    for (int32_t i = 0; i < elements; ++i)
        total += run.widths[first + i];
    // The narrowest wide width starts at the total, which no element exceeds, and the widest
    // narrow one at 0, so the first element of either class replaces it.
    character = {0, total, thresholdShare * total, 0.0f, total};
    TwoWidthSums own;
    for (int32_t i = 0; i < elements; ++i) {
        const int32_t element = first + i;
        const float w = run.widths[element];
        const bool wide = w > character.threshold;
        const bool bar = element % 2 == 0;
        // With nine elements, the first sets bit 8 forwards and bit 0 in a reversed symbol.
        const uint32_t bit = reversed ? 1u << i : 1u << (elements - 1 - i);
        if (wide) {
            character.word |= bit;
            character.narrowestWide = std::min(character.narrowestWide, w);
        } else {
            character.widestNarrow = std::max(character.widestNarrow, w);
        }
        WidthStats& ownClass = wide ? (bar ? own.wideBars : own.wideSpaces) : (bar ? own.narrowBars : own.narrowSpaces);
        WidthStats& symbolClass =
            wide ? (bar ? sums.wideBars : sums.wideSpaces) : (bar ? sums.narrowBars : sums.narrowSpaces);
        ownClass.add(w);
        symbolClass.add(w);
    }
    // A class without elements passes, as 0 <= 0 holds.
    return own.wideBars.uniform(kWideUniformity) && own.wideSpaces.uniform(kWideUniformity) &&
           own.narrowBars.uniform(kNarrowUniformity) && own.narrowSpaces.uniform(kNarrowUniformity);
}

bool startTwoWidthSymbol(LinearDecoder& engine, const CharacterShape& shape, const StartWords& words,
                         TwoWidthSymbol& symbol) {
    const ElementRun& run = engine.run;
    const int32_t pitch = shape.elements + 1;
    // Three characters and the two gaps between them: nine elements make a pitch of 10 and a
    // shortest run of 29, and 29 % 10 = 9 meets the exact-fit test below.
    const int32_t shortest = 3 * pitch - 1;
    if (run.count < shortest || (engine.active.spareElements == 0 && run.count % pitch != shape.elements))
        return false;
    const int32_t lastStart = lastStartOffset(engine.active.spareElements, run.count, shortest);
    for (int32_t offset = 0; offset <= lastStart; ++offset) {
        if (offset > 0 && offset % kStartChecksEvery == 0 && engine.timeLimitReached())
            return false;
        // Most offsets hold no start word: only one that does is classed in full.
        const uint32_t word = forwardWord(run, offset, shape.elements, shape.thresholdShare);
        // The word is always read forwards here, so a reversed symbol is known by its own list; a
        // word in both lists counts as forward.
        const bool forward = indexOfWord(words.forward, words.count, word) >= 0;
        if (!forward && indexOfWord(words.reversed, words.count, word) < 0)
            continue;
        // classifyWideNarrow adds widths even when it then fails, so each candidate offset needs
        // empty sums.
        symbol.sums = TwoWidthSums{};
        // Direction changes only the word, not the classes or sums, so the first character keeps
        // its word as read forwards even in a reversed symbol.
        if (!classifyWideNarrow(run, offset, shape.elements, shape.thresholdShare, false, symbol.sums,
                                symbol.characters[0]))
            continue;
        symbol.shape = shape;
        symbol.start = offset;
        symbol.reversed = !forward;
        symbol.next = offset + pitch;
        symbol.count = 1;
        return !engine.timeLimitReached();
    }
    return false;
}

bool readNextCharacter(const ElementRun& run, TwoWidthSymbol& symbol, uint32_t& word) {
    const int32_t first = symbol.next;
    // The last character needs no gap after it, so only its own elements must fit.
    if (first + symbol.shape.elements > run.count || symbol.count >= kMaxTwoWidthCharacters)
        return false;
    CharacterClasses& character = symbol.characters[symbol.count];
    if (!classifyWideNarrow(run, first, symbol.shape.elements, symbol.shape.thresholdShare, symbol.reversed,
                            symbol.sums, character))
        return false;
    // Needs a character already in the symbol. After a total of 20, one of 30 still passes and 31
    // does not.
    const float previous = symbol.characters[symbol.count - 1].total;
    if (character.total > kNeighbourWidthRatio * previous || previous > kNeighbourWidthRatio * character.total)
        return false;
    ++symbol.count;
    symbol.next = first + symbol.shape.elements + 1;
    word = character.word;
    return true;
}

bool twoWidthDecodability(const CharacterClasses* characters, int32_t count, const TwoWidthSums& sums,
                          float start, float& decodability) {
    // An empty class has no mean: its count would be the divisor.
    if (sums.wideBars.count == 0 || sums.wideSpaces.count == 0 || sums.narrowBars.count == 0 ||
        sums.narrowSpaces.count == 0)
        return false;
    // Bars and spaces weigh the same here, however many elements each class has.
    const float wide = static_cast<float>((sums.wideBars.mean() + sums.wideSpaces.mean()) / 2.0);
    const float narrow = static_cast<float>((sums.narrowBars.mean() + sums.narrowSpaces.mean()) / 2.0);
    decodability = start;
    for (int32_t k = 0; k < count; ++k) {
        const CharacterClasses& c = characters[k];
        decodability = std::min({decodability, marginTowards(c.narrowestWide, wide, c.threshold),
                                 marginTowards(c.widestNarrow, narrow, c.threshold)});
    }
    return true;
}

bool finishTwoWidthRead(LinearDecoder& engine, WidthDecode& read, const TwoWidthSymbol& symbol,
                        const char* text, int32_t length) {
    if (engine.active.grading != 0 &&
        !twoWidthDecodability(symbol.characters, symbol.count, symbol.sums, kNoCharacterDecodability,
                              read.decodability))
        return false;
    // Reached only once grading has passed, so a refused symbol leaves the decode buffer as it
    // was.
    setDecodedText(engine.decoded, text, length);
    // The end is one past the last element: three nine-element characters from 0 leave next at 30,
    // and the symbol ends at 29.
    markSymbol(engine.run, symbol.start, symbol.next - 1, symbol.reversed);
    return true;
}
