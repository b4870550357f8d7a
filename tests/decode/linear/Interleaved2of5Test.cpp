/*
 * Checks how Interleaved 2 of 5 is read from bar and space widths and from a whole scan line. The
 * first two tests work on a run of widths: one varies the spare elements around a symbol, the
 * other makes sure that decoding leaves the engine's widths untouched. The last builds grey levels
 * itself and takes them through setProfile, extractEdges and decodeScanLine, in that order, since
 * each step works on what the one before left in the engine.
 */
#include "EngineFixture.h"
#include "LineProfile.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// With a limit of -1 the pair counts only if nothing is left over in the run; a limit of 2 lets
// the same surplus through.
TEST(Interleaved2of5Test, OnePairWithoutALimitMustFillItsRun) {
    // "00": a single digit pair.
    expectSpareCases(linearSymbolNamed("i2of5_00"), {
        {"filling the run, no spare elements", {}, {}, 0, 0},
        {"filling the run, no limit", {}, {}, -1, 0},
        {"with spare elements, no limit", {4, 3}, {3, 4}, -1, kNotRead},
        {"with spare elements, 2 allowed", {4, 3}, {3, 4}, 2, 2},
    });
}

TEST(Interleaved2of5Test, TheWidthsAreLeftAsTheyWere) {
    EngineFixture fixture;
    LinearDecoder& engine = fixture.engine;
    const LinearSymbol symbol = linearSymbolNamed("i2of5_123456");
    for (const bool reversed : {false, true}) {
        for (const float stretch : {1.0f, 3.0f}) {
            // A stretched start character makes the run unreadable both ways.
            const std::vector<float> modules = widened(symbol.widths, 0, 1, stretch);
            layRun(engine, modules, {3.0f, 0.0f, reversed, 1, {}, {}});
            // Copied after layRun and before the decode, so that both the successful and the
            // failing way out are held to the same widths.
            const std::vector<float> before(engine.run.widths, engine.run.widths + engine.run.count);
            WidthDecode read = {0, -1.0f, kCheckFailed};
            EXPECT_EQ(decodeInterleaved2of5(engine, read), stretch == 1.0f ? kInterleaved2of5 : kNoSymbol);
            EXPECT_EQ(std::vector<float>(engine.run.widths, engine.run.widths + engine.run.count), before);
        }
    }
}

// "98765432" at 2 samples a module, wide elements 3 modules, the pair "54"
// beginning wide bar, narrow space, narrow bar as the stop does. From its
// fourth element on the code is printed fainter, under the strong-edge
// threshold but at more than half the contrast of the rest, as glare leaves it.
TEST(Interleaved2of5Test, ASymbolThatGoesOnFainterIsNotReadShort) {
    // ISO/IEC 16390 digit patterns, 1 wide.
    const char* const kDigits[] = {"00110", "10001", "01001", "11000", "00101",
                                   "10100", "01100", "00011", "10010", "01010"};
    const std::string text = "98765432";
    std::vector<int32_t> widths = {2, 2, 2, 2};
    // The first digit of a pair sets the bars and the second the spaces. "98", patterns 01010 and
    // 10010, gives 2 6 6 2 2 2 6 6 2 2.
    for (size_t d = 0; d < text.size(); d += 2)
        for (int32_t i = 0; i < 5; ++i)
            for (const char digit : {text[d], text[d + 1]})
                widths.push_back(kDigits[digit - '0'][i] == '1' ? 6 : 2);
    widths.insert(widths.end(), {6, 2, 2});
    // Start, two pairs and three elements of "54" make 27. Those three are 6 2 2 samples, exactly
    // the stop pattern, and element 27 is a space, so the first faint bar is element 28.
    constexpr int32_t kFaintFrom = 4 + 2 * 10 + 3;
    constexpr int32_t kQuiet = 40;
    constexpr int32_t kBar = 60;
    // Against spaces of 200 this is a step of 75 grey levels, or 375 in samples: under the strong
    // threshold of 400, yet over half of the 700 that the dark bars give.
    constexpr int32_t kFaintBar = 125;
    std::vector<int32_t> greys(kQuiet, kSpaceGrey);
    for (size_t i = 0; i < widths.size(); ++i) {
        const int32_t bar = static_cast<int32_t>(i) < kFaintFrom ? kBar : kFaintBar;
        greys.insert(greys.end(), widths[i], i % 2 == 0 ? bar : kSpaceGrey);
    }
    greys.insert(greys.end(), kQuiet, kSpaceGrey);

    for (const bool reversed : {false, true}) {
        std::vector<int32_t> line = greys;
        if (reversed)
            std::reverse(line.begin(), line.end());
        EngineFixture fixture;
        LinearDecoder& engine = fixture.engine;
        // No other symbology may answer for this line.
        engine.symbologyFlags = symbologyFlag(kInterleaved2of5);
        engine.active.spareElements = 0;
        setProfile(engine, line);
        ASSERT_TRUE(engine.extractEdges(kStrongThreshold, kUnitLength));
        float decodability = -1.0f;
        uint8_t quietZoneMet = 0;
        uint8_t checkValid = 0;
        const int32_t value =
            engine.decodeScanLine(kStrongThreshold, kUnitLength, decodability, quietZoneMet, checkValid);
        // No reading is an accepted outcome. What must not come back is "9876", with the start of
        // "54" taken for the stop.
        if (value == kNoSymbol)
            continue;
        EXPECT_EQ(value, kInterleaved2of5) << reversed;
        EXPECT_EQ(std::string(engine.decoded.text, engine.decoded.length), text) << reversed;
    }
}

} // namespace
