#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

namespace {

TEST(EanTest, SpareElementsMustFitTheLimitOnEitherSide) {
    const LinearSymbol ean13 = linearSymbolNamed("ean13_first_4");
    const LinearSymbol upce = linearSymbolNamed("upce_123455");
    struct Case {
        const char* what;
        const LinearSymbol& symbol;
        RunLayout layout;
        int32_t spareElements;
        int32_t symbolStart; // -1: not read
    };
    const Case cases[] = {
        {"EAN-13 of 61 elements without spare elements", ean13, {3.0f, 0.0f, false, 1, {}, {3, 4}}, 0, -1},
        {"EAN-13 with 2 spare elements after, 1 allowed", ean13, {3.0f, 0.0f, false, 1, {}, {3, 4}}, 1, -1},
        {"EAN-13 with 2 spare elements after, 2 allowed", ean13, {3.0f, 0.0f, false, 1, {}, {3, 4}}, 2, 0},
        {"EAN-13 with 4 spare elements, any allowed", ean13, {3.0f, 0.0f, false, 1, {4, 3}, {3, 4}}, -1, 2},
        {"UPC-E with 2 spare elements each side, 2 allowed", upce, {3.0f, 0.0f, false, 1, {4, 3}, {3, 4}}, 2, 2},
        {"UPC-E with 4 spare elements before, 1 allowed", upce, {3.0f, 0.0f, false, 1, {4, 3, 4, 3}, {}}, 1, -1},
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        fixture.engine.active.spareElements = c.spareElements;
        const WidthRead r = readRun(fixture.engine, c.symbol.symbology, c.symbol.widths, c.layout);
        if (c.symbolStart < 0) {
            EXPECT_EQ(r.value, kNoSymbol) << c.what;
            continue;
        }
        EXPECT_EQ(r.value, c.symbol.read) << c.what;
        EXPECT_EQ(r.text, c.symbol.text) << c.what;
        EXPECT_EQ(r.symbolStart, c.symbolStart) << c.what;
    }
}

} // namespace
