// Every symbol zint draws, as element widths: read forwards and backwards, at
// several scales, with edge jitter and with spare elements around it.
#include "EngineFixture.h"
#include "LineProfile.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The text is cut by the decoder's length and needs no terminator.
std::string decodedText(const LinearDecoder& engine) {
    return std::string(engine.decoded.text, engine.decoded.text + engine.decoded.length);
}

// One way of laying a symbol out as a run, with the spare element limit the engine needs in order
// to accept that layout.
struct Variant {
    std::string what;
    RunLayout layout;
    int32_t spareLimit;
    bool exact; // widths of whole modules
};

// Gives eight variants, or six for Pharmacode. Those with jitter are not marked exact, because
// their widths no longer sit on whole modules and the decodability cannot be foretold.
std::vector<Variant> variantsOf(const LinearSymbol& symbol) {
    std::vector<Variant> variants;
    for (const bool reversed : {false, true}) {
        const std::string way = reversed ? " reversed" : " forward";
        variants.push_back({"1 sample a module" + way, {1.0f, 0.0f, reversed, 1, {}, {}}, 0, true});
        variants.push_back({"2.5 samples, jitter 0.1" + way, {2.5f, 0.1f, reversed, 7, {}, {}}, 0, false});
        variants.push_back({"4.3 samples, jitter 0.1" + way, {4.3f, 0.1f, reversed, 11, {}, {}}, 0, false});
        // Pharmacode takes the whole run.
        if (symbol.symbology != kPharmacode)
            variants.push_back({"2 spare elements each side" + way, {3.0f, 0.0f, reversed, 1, {4, 3}, {3, 4}}, 2, true});
    }
    return variants;
}

// A symbol without damage measures 1.0 everywhere but on the EAN digits 1,
// 2, 7 and 8, whose two sets differ by one module in one place (13/15).
void expectExactDecodability(const LinearSymbol& symbol, float decodability) {
    // Only the EAN and UPC family may measure 13/15, about 0.867; any other symbology with that
    // value falls through and fails the comparison with 1.0.
    const bool ean = symbol.symbology == kEan13 || symbol.symbology == kEan8 || symbol.symbology == kUpcE;
    if (ean && std::fabs(decodability - 13.0f / 15.0f) < 1e-4f)
        return;
    EXPECT_NEAR(decodability, 1.0f, 1e-4f);
}

TEST(WidthDecodersTest, ReadEveryZintSymbolAsItIsMeant) {
    EngineFixture fixture;
    LinearDecoder& engine = fixture.engine;
    const std::vector<LinearSymbol> symbols = linearSymbolsOf(
        {kCode128, kEan13, kEan8, kUpcE, kCode39, kCodabar, kInterleaved2of5, kPharmacode});
    // Guards against a short or empty list of symbols, with which the loops below would pass
    // without testing much.
    ASSERT_GT(symbols.size(), 60u);
    for (const LinearSymbol& symbol : symbols) {
        for (const Variant& variant : variantsOf(symbol)) {
            SCOPED_TRACE(symbol.name + ", " + variant.what + ": " + symbol.made);
            engine.active.spareElements = variant.spareLimit;
            const WidthRead read = readRun(engine, symbol.symbology, symbol.widths, variant.layout);
            // A read value of 0 marks a symbol that must be refused, so there is no text or
            // position to compare.
            if (symbol.read == 0) {
                EXPECT_EQ(read.value, kNoSymbol);
                continue;
            }
            // Stops the test on a wrong value, as the comparisons below mean nothing for another
            // symbol.
            ASSERT_EQ(read.value, symbol.read);
            EXPECT_EQ(read.text, symbol.text);
            EXPECT_EQ(read.checkValid, symbol.check);
            EXPECT_EQ(read.reversed, variant.layout.reversed ? 1 : 0);
            // Turned round, the run begins with the elements that otherwise follow the symbol, so
            // their number is where the symbol starts.
            const size_t first = (variant.layout.reversed ? variant.layout.after : variant.layout.before).size();
            EXPECT_EQ(read.symbolStart, static_cast<int32_t>(first));
            // The end is one past the symbol's last element: 59 widths after two spare elements
            // start at 2 and end at 61.
            EXPECT_EQ(read.symbolEnd, static_cast<int32_t>(first + symbol.widths.size()));
            if (variant.exact)
                expectExactDecodability(symbol, read.decodability);
        }
    }
}

// The symbols must still be read with grading off; only the decodability changes, to -1.
TEST(WidthDecodersTest, WithoutGradingNoDecodabilityIsMeasured) {
    EngineFixture fixture;
    fixture.engine.active.grading = 0;
    for (const LinearSymbol& symbol : linearSymbolsOf({kCode128, kEan13, kCode39, kInterleaved2of5})) {
        if (symbol.read == 0)
            continue;
        const WidthRead read = readRun(fixture.engine, symbol.symbology, symbol.widths);
        ASSERT_GE(read.value, 0) << symbol.name;
        EXPECT_EQ(read.decodability, -1.0f) << symbol.name;
    }
}

// Each symbol is read twice under one 2 ms limit. The first read, before the clock is moved, must
// succeed, which shows that the second fails for lack of time and not because of the symbol.
TEST(WidthDecodersTest, EveryDecoderButPharmacodesGivesUpOnceTheTimeIsUp) {
    constexpr uint32_t kTicksPastTwoMilliseconds = 5000;
    for (const char* name : {"code128_abc", "ean13_first_4", "ean8_1234567", "upce_123455", "code39_code39",
                             "codabar_a1234b", "i2of5_123456"}) {
        const LinearSymbol symbol = linearSymbolNamed(name);
        EngineFixture fixture;
        fixture.startTimed(2);
        EXPECT_EQ(readRun(fixture.engine, symbol.symbology, symbol.widths).value, symbol.read) << name;
        // The limit is not started again here, so this moves the clock past its end.
        fakeTickCount = kTicksPastTwoMilliseconds;
        EXPECT_EQ(readRun(fixture.engine, symbol.symbology, symbol.widths).value, kNoSymbol) << name;
        EXPECT_EQ(fixture.engine.timedOut, 1) << name;
    }
}

// Through the dispatcher with every width-modulated symbology on, each
// symbol is read by its own decoder alone: no other claims it first.
TEST(WidthDecodersTest, NoDecoderReadsAnotherSymbologysSymbol) {
    constexpr int32_t kSamplesPerModule = 3;
    constexpr int32_t kQuietSamples = 15 * kSamplesPerModule;
    EngineFixture fixture(200, 1200);
    LinearDecoder& engine = fixture.engine;
    for (const LinearSymbol& symbol : linearSymbolsOf(
             {kCode128, kEan13, kEan8, kUpcE, kCode39, kCodabar, kInterleaved2of5, kPharmacode})) {
        SCOPED_TRACE(symbol.name);
        // A Pharmacode symbol is tried with its own symbology selected alone, the others with -1.
        engine.setSymbology(symbol.symbology == kPharmacode ? kPharmacode : -1);
        std::vector<int32_t> widths;
        // The cast comes before the multiplication, so this suits widths of whole modules only: 2
        // modules give 6 samples, but 2.5 would also give 6.
        for (const float m : symbol.widths)
            widths.push_back(static_cast<int32_t>(m) * kSamplesPerModule);
        // The order matters: the profile is set, its edges are extracted, and only then is the
        // scan line decoded from them.
        setProfile(engine, barGreys(kQuietSamples, widths, kQuietSamples));
        ASSERT_TRUE(engine.extractEdges(kStrongThreshold, kUnitLength));
        float decodability = 0.0f;
        uint8_t quietZoneMet = 0;
        uint8_t checkValid = 0;
        const int32_t value =
            engine.decodeScanLine(kStrongThreshold, kUnitLength, decodability, quietZoneMet, checkValid);
        // A symbol that its own decoder must refuse must not be picked up by another decoder
        // either.
        if (symbol.read == 0) {
            EXPECT_EQ(value, kNoSymbol);
            continue;
        }
        EXPECT_EQ(value, symbol.read);
        EXPECT_EQ(decodedText(engine), symbol.text);
        EXPECT_EQ(checkValid, symbol.check);
    }
}

} // namespace
