#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(EanTest, SpareElementsMustFitTheLimitOnEitherSide) {
    expectSpareCases(linearSymbolNamed("ean13_first_4"), {
        {"61 elements without spare elements", {}, {3, 4}, 0, kNotRead},
        {"2 spare elements after, 1 allowed", {}, {3, 4}, 1, kNotRead},
        {"2 spare elements after, 2 allowed", {}, {3, 4}, 2, 0},
        {"4 spare elements, any allowed", {4, 3}, {3, 4}, -1, 2},
        {"4 spare elements, the largest limit", {4, 3}, {3, 4}, std::numeric_limits<int32_t>::max(), 2},
    });
    expectSpareCases(linearSymbolNamed("upce_123455"), {
        {"2 spare elements each side, 2 allowed", {4, 3}, {3, 4}, 2, 2},
        {"4 spare elements before, 1 allowed", {4, 3, 4, 3}, {}, 1, kNotRead},
        {"2 spare elements each side, the largest limit", {4, 3}, {3, 4}, std::numeric_limits<int32_t>::max(), 2},
    });
}

TEST(EanTest, ADigitWhoseEValuesMissIsReadByItsWidths) {
    // "1234567890128": the right-hand 0 (3, 2, 1, 1 modules) is elements 40
    // to 43. Its first e-value pushed past 5.5 modules leaves the widths.
    const LinearSymbol symbol = linearSymbolNamed("ean13_first_1");
    ASSERT_EQ(symbol.text, "1234567890128");
    struct Case {
        const char* what;
        std::vector<float> digit;
        int32_t value;
    };
    const Case cases[] = {
        {"widths still 3, 2, 1, 1", {3.4f, 2.2f, 0.9f, 0.5f}, kEan13},
        {"an element under half a module", {3.6f, 2.2f, 0.9f, 0.3f}, kNoSymbol},
    };
    for (const Case& c : cases) {
        std::vector<float> modules = symbol.widths;
        std::copy(c.digit.begin(), c.digit.end(), modules.begin() + 40);
        EngineFixture fixture;
        const WidthRead r = readRun(fixture.engine, kEan13, modules);
        EXPECT_EQ(r.value, c.value) << c.what;
        if (c.value >= 0) {
            EXPECT_EQ(r.text, symbol.text) << c.what;
        }
    }
}

TEST(EanTest, ADigitWhoseBarsGrewIsReadByItsEValues) {
    // "1234567890128" (first digit 1: left parities A A G A G G): the third
    // left digit, a 4 of set G, is elements 11 to 14: space 2, bar 3, space 1,
    // bar 1 modules. Ink spread widens its bars and narrows its spaces alike;
    // its e-values stay 2 and 4, which no other digit has.
    const LinearSymbol symbol = linearSymbolNamed("ean13_first_1");
    ASSERT_EQ(symbol.text, "1234567890128");
    ASSERT_EQ(std::vector<float>(symbol.widths.begin() + 11, symbol.widths.begin() + 15),
              (std::vector<float>{2, 3, 1, 1}));
    struct Case {
        const char* what;
        float growth; // modules added to each bar, taken from each space
    };
    const Case cases[] = {
        {"a third of a module: the widths still round to the digit", 0.3f},
        {"more than half a module: the 1-module space under half a module", 0.55f},
    };
    for (const Case& c : cases) {
        std::vector<float> modules = symbol.widths;
        for (size_t i = 11; i < 15; ++i)
            modules[i] += i % 2 == 0 ? c.growth : -c.growth;
        EngineFixture fixture;
        const WidthRead r = readRun(fixture.engine, kEan13, modules);
        EXPECT_EQ(r.value, kEan13) << c.what;
        EXPECT_EQ(r.text, symbol.text) << c.what;
        EXPECT_EQ(r.checkValid, 1) << c.what;
    }
}

// The widths a renderer draws at `pixels` a module when it puts every edge on
// a whole pixel, as zint does at 1.5 pixels a module: an edge `modules` into
// the symbol lands at floor(pixels x modules + phase).
std::vector<float> onWholePixels(const std::vector<float>& modules, float pixels, float phase) {
    std::vector<float> widths;
    float edge = 0.0f;
    float previous = std::floor(phase);
    for (const float m : modules) {
        edge += m;
        const float next = std::floor(pixels * edge + phase);
        widths.push_back(next - previous);
        previous = next;
    }
    return widths;
}

TEST(EanTest, ReadsDigitsWhoseEdgesStandOnWholePixels) {
    // At 1.5 pixels a module each edge is up to half a pixel off, and a digit
    // of 7 modules spans 10 or 11 pixels: its own width is a poor module.
    for (const LinearSymbol& symbol : linearSymbolsOf({kEan13, kEan8, kUpcE})) {
        if (symbol.read == 0)
            continue;
        for (const float phase : {0.0f, 0.5f}) {
            EngineFixture fixture;
            const WidthRead r = readRun(fixture.engine, symbol.symbology, onWholePixels(symbol.widths, 1.5f, phase));
            EXPECT_EQ(r.value, symbol.read) << symbol.name << " at phase " << phase;
            EXPECT_EQ(r.text, symbol.text) << symbol.name << " at phase " << phase;
        }
    }
}

} // namespace
