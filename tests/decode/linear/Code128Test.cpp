/*
 * Checks Code 128 in two stages. Expansion tests pass symbol values straight to expandCode128Text
 * and compare the text and the FNC1 mark, with no widths involved. The decode tests go through the
 * engine instead: they take the element widths of a known symbol, change them, and look at whether
 * the run is still read and with what decodability.
 */
#include "EngineFixture.h"
#include "LinearSymbols.h"

#include "decode/linear/Code128.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Values = std::vector<uint8_t>;

struct Expansion {
    std::string text;
    bool fnc1First;
    bool operator==(const Expansion& other) const { return text == other.text && fnc1First == other.fnc1First; }
};

Expansion expand(const Values& values, Code128CodeSet start) {
    DecodeBuffer buffer;
    // Must run before the buffer is read, as it fills it. The string is built from the length
    // because set A can yield a null character in the middle of a text.
    const bool fnc1First = expandCode128Text(values.data(), static_cast<int32_t>(values.size()), start, buffer);
    return {std::string(buffer.text, buffer.text + buffer.length), fnc1First};
}

// Values and their meaning from ISO/IEC 15417, Table 1.
TEST(Code128Test, CodeSetsTurnValuesIntoText) {
    using Set = Code128CodeSet;
    struct Case {
        const char* what;
        Set start;
        Values values;
        Expansion expected;
    };
    // In sets A and B a value below 64 is the character 32 higher; from 64 on, B goes on the same
    // way while A gives the control character 64 lower, so 73 is "i" in B and a tab in A. FNC4
    // adds 128: "i", 0x69, becomes 0xe9. Some literals are split, as in "10\x1d" "21", because a
    // hex escape would otherwise swallow the digits or letters a to f that follow.
    const Case cases[] = {
        {"set B printable", Set::B, {33, 34, 65, 94}, {"ABa~", false}},
        {"set B value 95 is DEL", Set::B, {33, 95}, {"A\x7f", false}},
        {"set A control characters", Set::A, {33, 73, 64, 95}, {std::string("A\t\0\x1f", 4), false}},
        {"set C digit pairs", Set::C, {12, 34, 5, 0}, {"12340500", false}},
        {"Code C from B and Code B back", Set::B, {33, 99, 12, 100, 65}, {"A12a", false}},
        {"Code A from C, and 99 is digits in C", Set::C, {99, 101, 73}, {"99\t", false}},
        {"set A value 100 is Code B", Set::A, {100, 65}, {"a", false}},
        {"set B value 101 is Code A", Set::B, {101, 73}, {"\t", false}},
        {"a Shift in B takes one character from A", Set::B, {65, 98, 73, 65}, {"a\ta", false}},
        {"a Shift in A takes one character from B", Set::A, {33, 98, 65, 65}, {"Aa\x01", false}},
        {"FNC1 first marks GS1 and gives nothing", Set::C, {102, 1, 12}, {"0112", true}},
        {"FNC1 inside separates", Set::C, {102, 10, 102, 21}, {"10\x1d" "21", true}},
        {"FNC1 last gives nothing", Set::B, {33, 102}, {"A", false}},
        {"FNC2 and FNC3 give nothing", Set::B, {97, 33, 96}, {"A", false}},
        {"FNC4 in B lifts the next character", Set::B, {100, 73, 73}, {"\xe9i", false}},
        {"FNC4 in A lifts the next character", Set::A, {101, 33, 33}, {"\xc1" "A", false}},
        {"FNC4 doubled lifts all that follow", Set::B, {100, 100, 32, 33}, {"\xc0\xc1", false}},
        {"a single FNC4 inside the latch gives one plain character", Set::B, {100, 100, 32, 100, 65, 34},
         {"\xc0" "a\xc2", false}},
        {"FNC4 doubled again ends the latch", Set::B, {100, 100, 32, 100, 100, 32}, {"\xc0@", false}},
        {"the latch outlives a code set change", Set::B, {100, 100, 101, 33, 73}, {"\xc1\x89", false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.values, c.start), c.expected) << c.what;
}

class Code128Decode : public ::testing::Test {
protected:
    WidthRead read(const std::vector<float>& modules, int32_t spareElements = 0) {
        // Set on each read, since the engine is kept for the whole test and would otherwise still
        // have the limit of the case before.
        fixture.engine.active.spareElements = spareElements;
        return readRun(fixture.engine, kCode128, modules);
    }
    EngineFixture fixture;
};

TEST_F(Code128Decode, FramingWantsWholeCharactersAndOneDataCharacter) {
    const std::vector<float> one = linearSymbolNamed("code128_one_character").widths;
    // Start, data and check character have 6 elements each and the stop has 7, which makes 25. The
    // offsets used below rely on this.
    ASSERT_EQ(one.size(), 25u);
    std::vector<float> longer = one;
    // A bar and a space more make 27 elements, which no whole number of characters fills.
    longer.insert(longer.end(), {3.0f, 4.0f});
    // Start, the check character and the stop: the data character taken out.
    std::vector<float> checkOnly = one;
    // Elements 6 to 11 are the data character. The 19 left are tried with -1, no limit on spare
    // elements, so that such a limit is not what rejects them.
    checkOnly.erase(checkOnly.begin() + 6, checkOnly.begin() + 12);
    struct Case {
        const char* what;
        std::vector<float> modules;
        int32_t spareElements;
        int32_t value;
    };
    const Case cases[] = {
        {"one data character and the check character", one, 0, kCode128},
        {"27 elements without spare elements", longer, 0, kNoSymbol},
        {"27 elements with 2 spare elements allowed", longer, 2, kCode128},
        {"only the check character", checkOnly, -1, kNoSymbol},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.modules, c.spareElements).value, c.value) << c.what;
}

TEST_F(Code128Decode, DecodabilityIsTheSmallestMarginOfAnyCharacter) {
    // In "ABC", 0.3 module moves from the space to the bar before it in the
    // data character A: its second e-value lies 0.2 module from a class
    // limit (0.4 half modules), its bar sum 0.3 module off (1 - 0.3 / 1.75).
    std::vector<float> modules = linearSymbolNamed("code128_abc").widths;
    // Elements 6 and 7 are the first bar and space of the data character. What one gains the other
    // loses, so their sum and the character's width stay the same; the sum of the space and the
    // next bar drops by 0.3 module, leaving 0.2 of the 0.5 module to the class limit.
    modules[6] += 0.3f;
    modules[7] -= 0.3f;
    const WidthRead r = read(modules);
    ASSERT_EQ(r.value, kCode128);
    EXPECT_EQ(r.text, "ABC");
    // The smaller of 0.2 / 0.5 = 0.4 and 1 - 0.3 / 1.75, about 0.83, counts.
    EXPECT_NEAR(r.decodability, 0.4f, 1e-4f);
}

} // namespace
