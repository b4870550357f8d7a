#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
            const std::vector<float> before(engine.run.widths, engine.run.widths + engine.run.count);
            WidthDecode read = {0, -1.0f, kCheckFailed};
            EXPECT_EQ(decodeInterleaved2of5(engine, read), stretch == 1.0f ? kInterleaved2of5 : kNoSymbol);
            EXPECT_EQ(std::vector<float>(engine.run.widths, engine.run.widths + engine.run.count), before);
        }
    }
}

} // namespace
