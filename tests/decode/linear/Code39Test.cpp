#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

namespace {

constexpr size_t kCharacterPitch = 10;

TEST(Code39Test, NeighbouringCharactersDifferByAtMostHalfTheirWidth) {
    // "*CODE39*": the middle character D is the fourth.
    const LinearSymbol symbol = linearSymbolNamed("code39_code39");
    struct Case {
        const char* what;
        float factor;
        int32_t value;
    };
    const Case cases[] = {
        {"D 1.4 times as wide", 1.4f, kCode39},
        {"D 1.6 times as wide", 1.6f, kNoSymbol},
        {"D 1.6 times as narrow", 1.0f / 1.6f, kNoSymbol},
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        const WidthRead r = readRun(fixture.engine, kCode39, widened(symbol.widths, 3 * kCharacterPitch, 9, c.factor));
        EXPECT_EQ(r.value, c.value) << c.what;
        if (c.value >= 0) {
            EXPECT_EQ(r.text, "CODE39") << c.what;
        }
    }
}

TEST(Code39Test, ElementsAfterTheStopCountAgainstTheLimit) {
    expectSpareCases(linearSymbolNamed("code39_a"), {
        {"2 after, none allowed", {}, {3, 4}, 0, kNotRead},
        {"2 after, 1 allowed", {}, {3, 4}, 1, kNotRead},
        {"2 after, 2 allowed", {}, {3, 4}, 2, 0},
        {"2 after, any allowed", {}, {3, 4}, -1, 0},
    });
}

TEST(Code39Test, AWideElementThatStraysFromTheOthersRejectsTheCharacter) {
    // In "A" (wide bar, narrow ..., wide bar at the ends) the first bar is
    // widened: the two wide bars no longer agree within the character.
    const LinearSymbol symbol = linearSymbolNamed("code39_a");
    EngineFixture fixture;
    EXPECT_EQ(readRun(fixture.engine, kCode39, widened(symbol.widths, 10, 1, 1.2f)).value, kCode39);
    EXPECT_EQ(readRun(fixture.engine, kCode39, widened(symbol.widths, 10, 1, 1.4f)).value, kNoSymbol);
}

} // namespace
