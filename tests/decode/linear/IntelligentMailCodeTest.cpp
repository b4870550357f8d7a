/*
 * Decodes the bar states of fixture symbols to text, forwards and backwards, clean and with bars
 * damaged on purpose. The reading tests go through decode(), which makes a fresh state, sets the
 * correction depth, runs decodeBars and writes the text only after a success; readBackwards()
 * supplies the same bars as seen from the other end. Damage is placed with the help of
 * barsToCharacters(), so that a test knows how many characters it has spoilt and can set that
 * against the depth. The frame check is tested apart, against a bit-by-bit division.
 */
#include "LinearSymbols.h"

#include "decode/linear/IntelligentMailCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bars read from the other end: in reverse order, up and down exchanged.
std::vector<uint8_t> readBackwards(const std::vector<uint8_t>& states) {
    std::vector<uint8_t> out(states.rbegin(), states.rend());
    // Trackers and full bars look the same from the other end and stay as they are, as does a
    // value that is none of the four states.
    for (uint8_t& s : out)
        s = s == kAscender ? uint8_t{kDescender} : s == kDescender ? uint8_t{kAscender} : s;
    return out;
}

struct Decoded {
    bool ok;
    std::string text;
    uint8_t reversed;
};

Decoded decode(const std::vector<uint8_t>& states, int32_t depth) {
    IntelligentMailState state{};
    state.correctionDepth = depth;
    // Only a pointer goes in, so the vector must hold kImbBars states.
    const bool ok = state.decodeBars(states.data());
    char text[64];
    // A failed decode gives an empty text, and writeText is not called on its state.
    const int32_t length = ok ? state.writeText(text, sizeof text) : 0;
    return {ok, std::string(text, static_cast<size_t>(length)), state.reversed};
}

// The first bar whose descender (or ascender) sets a bit of `character`,
// worked out from the fixture's own encoding: flipping that bar part and
// comparing the characters.
int32_t barOfCharacter(const std::vector<uint8_t>& states, int32_t character, uint8_t part) {
    uint16_t before[kImbCharacters];
    barsToCharacters(states.data(), before);
    for (int32_t k = 0; k < kImbBars; ++k) {
        std::vector<uint8_t> changed = states;
        // The parts are bits of the state: the exclusive or takes away a part the bar has and adds
        // one it lacks, so either way the character it belongs to changes.
        changed[k] ^= part;
        uint16_t after[kImbCharacters];
        barsToCharacters(changed.data(), after);
        if (after[character] != before[character])
            return k;
    }
    return -1;
}

TEST(IntelligentMailCodeTest, ZintSymbolsReadAsTheirInputEitherWayRound) {
    const std::vector<LinearSymbol> symbols = linearSymbolsOf({kIntelligentMail});
    ASSERT_GE(symbols.size(), 6u);
    for (const LinearSymbol& symbol : symbols) {
        // This symbol carries a damaged character and fails at depth 0, so it has a test of its
        // own.
        if (symbol.name == "imail_orientation_trap")
            continue;
        SCOPED_TRACE(symbol.name);
        ASSERT_EQ(symbol.states.size(), static_cast<size_t>(kImbBars));
        // An undamaged symbol must read the same however much repair is allowed.
        for (const int32_t depth : {0, 2, 4}) {
            const Decoded forward = decode(symbol.states, depth);
            EXPECT_TRUE(forward.ok);
            EXPECT_EQ(forward.text, symbol.text);
            EXPECT_EQ(forward.reversed, 0);
            const Decoded backward = decode(readBackwards(symbol.states), depth);
            EXPECT_TRUE(backward.ok);
            EXPECT_EQ(backward.text, symbol.text);
            EXPECT_EQ(backward.reversed, 1);
        }
    }
}

TEST(IntelligentMailCodeTest, TextShowsTheRoutingCodeLength) {
    // The split 2-3-6-9 and the routing code as zint was given them.
    EXPECT_EQ(linearSymbolNamed("imail_all_zero").text, "00-000-000000-000000000-");
    EXPECT_EQ(decode(linearSymbolNamed("imail_all_zero").states, 2).text,
              "00-000-000000-000000000-");
    // Five zeros and no routing code have the same numeric value; the text must still tell them
    // apart.
    EXPECT_EQ(decode(linearSymbolNamed("imail_zero_00000").states, 2).text,
              "00-000-000000-000000000-00000");
    // Up to and including the last hyphen there are 2 + 1 + 3 + 1 + 6 + 1 + 9 + 1 = 24 characters,
    // and 11 routing digits make 35.
    EXPECT_EQ(decode(linearSymbolNamed("imail_routing_11").states, 2).text.size(), 35u);
}

TEST(IntelligentMailCodeTest, DamagedCharactersAreRepairedUpToTheDepth) {
    const LinearSymbol symbol = linearSymbolNamed("imail_routing_9");
    // A full bar that loses its descender, and an ascender that loses its
    // ascender, each in a character of its own.
    std::vector<uint8_t> oneDamaged = symbol.states;
    int32_t first = -1;
    for (int32_t k = 0; k < kImbBars && first < 0; ++k)
        if (oneDamaged[k] == kFullBar)
            first = k;
    ASSERT_GE(first, 0);
    oneDamaged[first] = kAscender;
    std::vector<uint8_t> twoDamaged = oneDamaged;
    uint16_t clean[kImbCharacters];
    uint16_t hit[kImbCharacters];
    barsToCharacters(symbol.states.data(), clean);
    barsToCharacters(oneDamaged.data(), hit);
    int32_t damagedCharacter = 0;
    // Relies on the lost descender having changed a character; that is what ends the loop.
    while (clean[damagedCharacter] == hit[damagedCharacter])
        ++damagedCharacter;
    // Three further on, wrapping round, is a different character: of the ten, 8 leads to 1.
    const int32_t other = (damagedCharacter + 3) % kImbCharacters;
    // This cannot be the first bar again, since that bar's descender belongs to damagedCharacter.
    const int32_t second = barOfCharacter(symbol.states, other, kDescender);
    ASSERT_GE(second, 0);
    twoDamaged[second] ^= kDescender;

    struct Case {
        const char* what;
        const std::vector<uint8_t>* bars;
        int32_t depth;
        bool read;
    };
    // The depth bounds how many characters may be repaired: two damaged ones need 2, and at depth
    // 1 the symbol must be refused.
    const Case cases[] = {
        {"one damaged, depth 0", &oneDamaged, 0, false},
        {"one damaged, depth 1", &oneDamaged, 1, true},
        {"one damaged, depth 4", &oneDamaged, 4, true},
        {"two damaged, depth 1", &twoDamaged, 1, false},
        {"two damaged, depth 2", &twoDamaged, 2, true},
    };
    for (const Case& c : cases) {
        const Decoded forward = decode(*c.bars, c.depth);
        EXPECT_EQ(forward.ok, c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(forward.text, symbol.text) << c.what;
        }
        const Decoded backward = decode(readBackwards(*c.bars), c.depth);
        EXPECT_EQ(backward.ok, c.read) << c.what << ", read backwards";
        if (c.read) {
            EXPECT_EQ(backward.text, symbol.text) << c.what << ", read backwards";
        }
    }
}

TEST(IntelligentMailCodeTest, AForwardSymbolTakenForAReversedOneIsStillRead) {
    // Character J damaged so the orientation shortcut says "reversed": the
    // forward reading must still be tried and repair J.
    const LinearSymbol symbol = linearSymbolNamed("imail_orientation_trap");
    ASSERT_EQ(symbol.states.size(), static_cast<size_t>(kImbBars));
    const Decoded read = decode(symbol.states, 1);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.text, symbol.text);
    EXPECT_EQ(read.reversed, 0);
    EXPECT_FALSE(decode(symbol.states, 0).ok);
}

TEST(IntelligentMailCodeTest, RefusesStatesAndCharactersThatCannotBe) {
    std::vector<uint8_t> bars = linearSymbolNamed("imail_routing_0").states;
    bars[10] = 4;
    EXPECT_FALSE(decode(bars, 4).ok) << "a state outside 0 to 3";
    // The refusals are asked for at depth 4, the deepest used here, so that they do not come
    // merely from a lack of repair.
    EXPECT_FALSE(decode(std::vector<uint8_t>(kImbBars, kTracker), 4).ok)
        << "characters without a bit";
    EXPECT_FALSE(decode(std::vector<uint8_t>(kImbBars, kFullBar), 4).ok) << "characters of 13 bits";
}

TEST(IntelligentMailCodeTest, FrameCheckMatchesTheBitwiseDivision) {
    // CRC-11, generator 0xF35, start 0x7FF over the 102 bits, most significant first.
    auto bitwise = [](ImbValue value) {
        uint32_t fcs = 0x7FF;
        // The register's top bit is compared with the next message bit, and the generator goes in
        // where they differ. The mask drops what was shifted out, so 0xF35 acts on the 11 bits as
        // 0x735.
        for (int32_t bit = 101; bit >= 0; --bit)
            fcs = ((fcs << 1) ^
                   ((((fcs >> 10) ^ static_cast<uint32_t>(value >> bit)) & 1) != 0 ? 0xF35u : 0u)) &
                  0x7FF;
        return fcs;
    };
    ImbValue value = 0;
    EXPECT_EQ(frameCheckSequence(value), 0x6E0);
    for (int32_t i = 0; i < 200; ++i) {
        value = value * 6364136223846793005ull + 1442695040888963407ull;
        // The division above looks at bits 101 to 0 only, so the value is cut to that range; the
        // product runs past it from the second round on.
        value &= (static_cast<ImbValue>(1) << 102) - 1;
        EXPECT_EQ(frameCheckSequence(value), bitwise(value));
    }
}

} // namespace
