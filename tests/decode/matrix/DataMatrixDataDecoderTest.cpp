// Data codewords into text, for what the encoders of the symbol fixtures do
// not write: FNC1 in second place, ECI designators of every length, unused
// set positions, and the codewords that make a symbol unreadable.
#include "decode/matrix/datamatrix/DataMatrixDataDecoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using DataMatrix::decodeDataCodewords;
using DataMatrix::DecodedText;
using Codewords = std::vector<uint8_t>;

// Base 256 codeword of value at 1-based position (ISO/IEC 16022, Annex B).
uint8_t randomised(int value, int position) {
    // The term added depends on the position alone: at position 2 it is 298 % 255 + 1 = 44, so a
    // length of 2 is written as 46. The position counts from the start of the data with the latch
    // 231 included, which puts the length at 2 and the first byte at 3.
    return static_cast<uint8_t>((value + (149 * position) % 255 + 1) % 256);
}

// Two codewords holding three C40, Text or X12 values.
Codewords triplet(int first, int second, int third) {
    // The values run from 0 to 39. 14, 15 and 16 pack to 22400 + 600 + 16 + 1 = 23017, the
    // codewords 89 and 233. The added 1 keeps a triplet from becoming two zero codewords, and the
    // largest, 64000, starts with 250, so no triplet can be taken for the unlatch 254.
    const int packed = first * 1600 + second * 40 + third + 1;
    return {static_cast<uint8_t>(packed / 256), static_cast<uint8_t>(packed % 256)};
}

// Takes the parts in the order given, so a latch, its triplets and what follows read as one
// stream.
Codewords join(std::initializer_list<Codewords> parts) {
    Codewords out;
    for (const Codewords& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

struct Case {
    const char* shows;
    Codewords codewords;
    std::optional<std::string> text; // with its identifier; none: not readable
};

// The text stays with the caller, so a test can look at the structured append fields or the length
// after a refusal.
std::optional<std::string> decode(const Codewords& codewords, DecodedText& text) {
    if (!decodeDataCodewords(codewords.data(), static_cast<int32_t>(codewords.size()), text))
        return std::nullopt;
    // The length leaves out the terminator, which must stand right after the last byte.
    EXPECT_EQ(text.bytes[text.length], 0);
    // Built from the length and not from the terminator, since Base 256 data may hold zero bytes.
    return std::string(reinterpret_cast<const char*>(text.bytes), static_cast<size_t>(text.length));
}

TEST(DataMatrixDataDecoderTest, DecodesCodewordsAsTheStandardMapsThem) {
    // Literals are split after a hex escape where the next character would be taken as another hex
    // digit, as in "\x1d" "C". A text with a zero byte gives its length, 6 for the Base 256 case.
    // The ECI of two codewords works out as (131 - 128) x 254 + (11 - 1) + 127 = 899. In the
    // EDIFACT case the upper six bits of 124 are 31, the unlatch, and the rest of that codeword is
    // dropped.
    const Case cases[] = {
        {"ASCII letters, then a pad ends the data", {66, 67, 68, 129, 66}, "]d1ABC"},
        {"digit pairs", {130, 229, 142}, "]d1009912"},
        {"codeword 0 gives 255", {0}, std::string("]d1\xff")},
        {"upper shift", {235, 106}, std::string("]d1\xe9")},
        {"FNC1 first marks GS1 data", {232, 66, 67}, "]d2AB"},
        {"FNC1 second marks an industry format", {66, 232, 67}, "]d3AB"},
        {"a later FNC1 separates fields", {66, 67, 232, 68}, "]d1AB\x1d" "C"},
        {"FNC1 first after structured append", {233, 0x1E, 1, 1, 232, 66}, "]d2A"},
        {"FNC1 second after structured append", {233, 0x1E, 1, 1, 66, 232, 67}, "]d3AB"},
        {"Macro 05 header and trailer", {236, 66}, "]d1[)>\x1e" "05\x1d" "A\x1e\x04"},
        {"Macro 06 header and trailer", {237}, "]d1[)>\x1e" "06\x1d\x1e\x04"},
        {"ECI of one codeword", {241, 4, 66}, "]d1\\000003A"},
        {"ECI of two codewords", {241, 131, 11}, "]d1\\000899"},
        {"ECI of three codewords", {241, 204, 84, 143}, "]d1\\811799"},
        {"C40 shift sets", join({{230}, triplet(0, 1, 1), triplet(1, 2, 0), triplet(2, 30, 3)}),
         "]d1\x01\"`~ "},
        {"C40 unused set positions give *", join({{230}, triplet(1, 28, 0), triplet(32, 3, 3)}),
         "]d1**  "},
        {"C40 FNC1 is a separator", join({{230}, triplet(1, 27, 14)}), "]d1\x1d" "A"},
        {"C40 upper shift", join({{230}, triplet(1, 30, 14)}), std::string("]d1\xc1")},
        {"Text sets", join({{239}, triplet(14, 2, 1), triplet(3, 2, 27)}), "]d1aA {"},
        {"X12 set", join({{238}, triplet(0, 1, 2), triplet(3, 4, 39)}), "]d1\r*> 0Z"},
        {"unlatch to ASCII", join({{230}, triplet(14, 15, 16), {254, 66}}), "]d1ABCA"},
        {"an unlatch as the last codeword", join({{230}, triplet(14, 15, 16), {254}}), "]d1ABC"},
        {"one codeword left after C40 is ASCII", join({{230}, triplet(14, 15, 16), {66}}),
         "]d1ABCA"},
        {"EDIFACT unlatch in first place resumes after one codeword", {240, 124, 66, 67},
         "]d1AB"},
        {"EDIFACT with fewer than three codewords left is ASCII", {240, 66, 67}, "]d1AB"},
        {"Base 256 with its length", {231, randomised(2, 2), randomised('x', 3), randomised(0, 4), 66},
         std::string("]d1x\0A", 6)},
        {"Base 256 to the end of the data", {231, randomised(0, 2), randomised('a', 3), randomised('b', 4)},
         "]d1ab"},
        {"Reader programming", {234, 66}, std::nullopt},
        {"unassigned codeword", {66, 242}, std::nullopt},
        {"structured append not first", {66, 233, 0x1E, 1, 1}, std::nullopt},
        {"macro not first", {66, 236}, std::nullopt},
        {"structured append cut short", {233, 0x1E, 1}, std::nullopt},
        {"upper shift of a codeword above 128", {235, 129}, std::nullopt},
        {"upper shift as the last codeword", {66, 235}, std::nullopt},
        {"ECI first codeword out of range", {241, 208, 1, 1}, std::nullopt},
        {"ECI codeword 0 after the first", {241, 128, 0}, std::nullopt},
        {"ECI beyond six digits", {241, 207, 254, 254}, std::nullopt},
        {"C40 value beyond the set", {230, 255, 1}, std::nullopt},
        {"X12 pair of two zero codewords", {238, 0, 0}, std::nullopt},
        {"Base 256 longer than the data", {231, randomised(5, 2), randomised('a', 3)},
         std::nullopt},
    };
    for (const Case& test : cases) {
        // Names the case in a failure message, as the loop shares one expectation.
        SCOPED_TRACE(test.shows);
        DecodedText text;
        EXPECT_EQ(decode(test.codewords, text), test.text);
    }
}

TEST(DataMatrixDataDecoderTest, ReadsStructuredAppendValues) {
    // Symbol 2 of 3: high bits 1, low bits 17 - 3.
    DecodedText text;
    // 0x1E is 1 x 16 + 14. The two codewords after it are the file identifiers, and 66 is the
    // first one of the text.
    EXPECT_EQ(decode({233, 0x1E, 12, 34, 66}, text), "]d1A");
    EXPECT_EQ(text.appendTotal, 3);
    EXPECT_EQ(text.appendPosition, 2);
    EXPECT_EQ(text.appendFileId1, 12);
    EXPECT_EQ(text.appendFileId2, 34);

    // The same text object is decoded into again, so values left from the symbol before would show
    // here. A symbol without structured append must set all four fields back to 0.
    EXPECT_EQ(decode({66}, text), "]d1A");
    EXPECT_EQ(text.appendTotal + text.appendPosition + text.appendFileId1 + text.appendFileId2, 0);
}

TEST(DataMatrixDataDecoderTest, RefusesTextBeyondItsRoom) {
    // Identifier, 2 x 1598 digits and the terminator fill the 3200 bytes.
    DecodedText text;
    // Codeword 130 is the digit pair 00, so each codewords adds two bytes: 3 + 3196 + 1 = 3200.
    const Codewords fits(1598, 130);
    EXPECT_EQ(decode(fits, text), "]d1" + std::string(3196, '0'));

    // One pair more would need 3202 bytes with the terminator.
    const Codewords tooLong(1599, 130);
    EXPECT_EQ(decode(tooLong, text), std::nullopt);

    // ECI designators make seven bytes of two codewords.
    Codewords designators;
    // Here the output grows faster than a check on the number of codewords would suggest: 1200
    // codewords ask for 4200 bytes, a backslash and six digits for each designator.
    for (int i = 0; i < 600; ++i)
        designators.insert(designators.end(), {241, 1});
    EXPECT_EQ(decode(designators, text), std::nullopt);
    // A refusal part way must not have moved the length past the room, or the terminator's place
    // would lie outside the buffer.
    EXPECT_LT(text.length, DataMatrix::kTextBytes);
}

TEST(DataMatrixDataDecoderTest, ReadsTwoByteBase256Lengths) {
    // A first length value of 250 or more counts 250 x (value - 249) plus the
    // next value: 300 = 250 x 1 + 50.
    Codewords codewords = {231, randomised(250, 2), randomised(50, 3)};
    std::string expected = "]d1";
    // 300 bytes go through all 256 values, zero included, and need the long form of the length.
    for (int i = 0; i < 300; ++i) {
        // The latch and the two length codewords hold positions 1 to 3, so the first byte of data
        // is randomised for position 4.
        codewords.push_back(randomised(i % 256, 4 + i));
        expected.push_back(static_cast<char>(i % 256));
    }
    DecodedText text;
    EXPECT_EQ(decode(codewords, text), expected);
}

} // namespace
