/*
 * Holds the fast search for a two-width symbol's start against a plain one that classes the
 * elements at every offset allowed. Random runs of wide and narrow elements, some with a start
 * word laid in, go through plainStart and then startTwoWidthSymbol on the same engine. Both must
 * agree on whether a start is found and, if so, on its position, direction, width sums and
 * character. The searches share the engine's run, spare element limit and clock, so the time limit
 * is started afresh before the second one.
 */
#include "decode/linear/TwoWidthClassification.h"

#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The start search in its plain form: every offset classed in full, then
// its word looked up.
bool plainStart(LinearDecoder& engine, const CharacterShape& shape, const StartWords& words, TwoWidthSymbol& symbol) {
    const ElementRun& run = engine.run;
    // A character is followed by one gap element, so nine elements give a pitch of 10. The
    // shortest run holds three characters and the two gaps between them: 3 * 10 - 1 = 29 elements,
    // or 23 for seven-element characters.
    const int32_t pitch = shape.elements + 1;
    const int32_t shortest = 3 * pitch - 1;
    // With no spare elements the run must be whole characters with gaps between, so its count
    // leaves a remainder of shape.elements: 29 % 10 is 9.
    if (run.count < shortest || (engine.active.spareElements == 0 && run.count % pitch != shape.elements))
        return false;
    const int32_t last = run.count - shortest;
    // A negative limit lets the start lie anywhere that leaves room for the shortest symbol;
    // otherwise the limit also caps the offset.
    const int32_t lastStart = engine.active.spareElements < 0 ? last : std::min(engine.active.spareElements, last);
    for (int32_t offset = 0; offset <= lastStart; ++offset) {
        // The number of clock readings matters, since the stepping clock moves on at each one: a
        // search that read it more or less often would run out of time at another offset.
        if (offset > 0 && offset % 10 == 0 && engine.timeLimitReached())
            return false;
        // Cleared at each offset, so that nothing summed for a rejected character reaches the sums
        // that are compared.
        symbol.sums = TwoWidthSums{};
        CharacterClasses& character = symbol.characters[0];
        if (!classifyWideNarrow(run, offset, shape.elements, shape.thresholdShare, false, symbol.sums, character))
            continue;
        // The forward words are tried first, so a word in both lists would count as forward.
        const bool forward = indexOfWord(words.forward, words.count, character.word) >= 0;
        if (!forward && indexOfWord(words.reversed, words.count, character.word) < 0)
            continue;
        symbol.shape = shape;
        symbol.start = offset;
        symbol.reversed = !forward;
        // Skips the character and the gap after it: a nine-element start at offset 4 puts next at
        // 14.
        symbol.next = offset + pitch;
        symbol.count = 1;
        return !engine.timeLimitReached();
    }
    return false;
}

// A clock a millisecond further on at each reading.
uint32_t steppingTicks() {
    return fakeTickCount += 1000;
}

uint32_t nextRandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after a few steps, the very lowest just
    // alternating, so they are dropped before callers take remainders by 2 or 3.
    return seed >> 8;
}

std::string statsText(const WidthStats& s) {
    return std::to_string(s.count) + " " + std::to_string(s.sum) + " " + std::to_string(s.squares);
}

// What a found start leaves in the symbol, to compare whole.
std::string startText(const TwoWidthSymbol& s) {
    const CharacterClasses& c = s.characters[0];
    return std::to_string(s.start) + (s.reversed ? " reversed" : " forward") + " next " + std::to_string(s.next) +
           " count " + std::to_string(s.count) + " elements " + std::to_string(s.shape.elements) + " sums " +
           statsText(s.sums.wideBars) + " / " + statsText(s.sums.wideSpaces) + " / " + statsText(s.sums.narrowBars) +
           " / " + statsText(s.sums.narrowSpaces) + " character " + std::to_string(c.word) + " " +
           std::to_string(c.total) + " " + std::to_string(c.threshold) + " " + std::to_string(c.widestNarrow) + " " +
           std::to_string(c.narrowestWide);
}

// The engine's run is filled anew in each trial, and the seed carries on from trial to trial, so
// adding or reordering cases changes the runs of those after them.
TEST(TwoWidthClassificationTest, FindsTheStartAsClassingEveryOffsetDoes) {
    // Code 39's start and stop, and four 7-element words as Codabar's letters
    // might be, with the words they read as backwards.
    const uint32_t code39Forward[] = {0b010010100};
    const uint32_t code39Reversed[] = {0b001010010};
    const uint32_t lettersForward[] = {0b0011010, 0b0101001, 0b0001011, 0b0001110};
    const uint32_t lettersReversed[] = {0b0101100, 0b1001010, 0b1101000, 0b0111000};
    struct Family {
        const char* what;
        CharacterShape shape;
        StartWords words;
    };
    const Family families[] = {
        {"nine elements, one start word", {9, 1.0f / 8.0f}, {code39Forward, code39Reversed, 1}},
        {"seven elements, four start words", {7, 0.166f}, {lettersForward, lettersReversed, 4}},
    };
    struct Case {
        const char* what;
        int32_t spareElements;
        float noise; // of a module, at most
        bool timed; // 10 ms, the clock read every ten offsets a millisecond on
    };
    const Case cases[] = {
        {"any number of spare elements, clean widths", -1, 0.0f, false},
        {"any number, noisy widths: some characters uneven", -1, 0.45f, false},
        {"no spare elements", 0, 0.1f, false},
        {"five spare elements", 5, 0.2f, false},
        {"forty spare elements", 40, 0.3f, false},
        {"a time limit, run out at the ninetieth offset", -1, 0.1f, true},
    };
    uint32_t seed = 11;
    int32_t found = 0;
    int32_t compared = 0;
    EngineFixture fixture(20, 20);
    LinearDecoder& engine = fixture.engine;
    for (const Family& family : families)
        for (const Case& c : cases)
            for (int32_t trial = 0; trial < 60; ++trial) {
                engine.stopwatch.setUp(c.timed ? steppingTicks : fakeTicks);
                fixture.startTimed(c.timed ? 10 : 0);
                engine.active.spareElements = c.spareElements;
                ElementRun& run = engine.run;
                // Without spare elements the count is made to fit 3 to 27 whole characters, or
                // both searches would give up at once. Otherwise it goes from 20 to kMaxElements,
                // which takes in runs too short for three characters.
                const int32_t pitch = family.shape.elements + 1;
                run.count = c.spareElements == 0 ? pitch * static_cast<int32_t>(3 + nextRandom(seed) % 25) - 1
                                                 : static_cast<int32_t>(20 + nextRandom(seed) % (kMaxElements - 19));
                // Wide elements about a third of the time; now and then a
                // start word laid in whole, forwards or backwards.
                const float module = 1.5f + static_cast<float>(nextRandom(seed) % 40) / 10.0f;
                for (int32_t i = 0; i < run.count; ++i) {
                    // The draw of 0 to 200 becomes -1 to 1 times the case's noise. At 0.45 a
                    // narrow element measures 0.55 to 1.45 modules and a wide one 2.05 to 2.95.
                    const float noise = c.noise * (static_cast<float>(nextRandom(seed) % 201) / 100.0f - 1.0f);
                    run.widths[i] = module * ((nextRandom(seed) % 3 == 0 ? 2.5f : 1.0f) + noise);
                }
                if (nextRandom(seed) % 2 == 0) {
                    const int32_t at = static_cast<int32_t>(nextRandom(seed) % std::max(1, run.count - pitch));
                    const bool backwards = nextRandom(seed) % 2 == 0;
                    const uint32_t* laid = backwards ? family.words.reversed : family.words.forward;
                    const uint32_t word = laid[nextRandom(seed) % family.words.count];
                    // The first element takes the word's highest bit: 0b010010100 makes elements
                    // 1, 4 and 6 wide, counted from 0. Laid widths carry no noise.
                    for (int32_t i = 0; i < family.shape.elements && at + i < run.count; ++i)
                        run.widths[at + i] =
                            module * ((word >> (family.shape.elements - 1 - i) & 1u) != 0 ? 2.5f : 1.0f);
                }
                TwoWidthSymbol expected{};
                TwoWidthSymbol symbol{};
                const bool plainFound = plainStart(engine, family.shape, family.words, expected);
                fixture.startTimed(c.timed ? 10 : 0);
                const bool fastFound = startTwoWidthSymbol(engine, family.shape, family.words, symbol);
                ASSERT_EQ(fastFound, plainFound) << family.what << ", " << c.what << ", trial " << trial;
                ++compared;
                if (!plainFound)
                    continue;
                ++found;
                EXPECT_EQ(startText(symbol), startText(expected)) << family.what << ", " << c.what << ", trial " << trial;
            }
    // Both answers are met often.
    EXPECT_GT(found, compared / 4);
    // Two families, six cases and 60 trials make 720 comparisons, so between 181 and 539 of them
    // must find a start.
    EXPECT_LT(found, compared * 3 / 4);
}

} // namespace
