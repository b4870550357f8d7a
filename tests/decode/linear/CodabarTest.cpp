#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr size_t kCharacterPitch = 8;

TEST(CodabarTest, AShortSymbolWithoutALimitMustFillItsRun) {
    // "D5C": one data character.
    const LinearSymbol symbol = linearSymbolNamed("codabar_d5c");
    const RunLayout spare = {3.0f, 0.0f, false, 1, {4, 3}, {3, 4}};
    struct Case {
        const char* what;
        RunLayout layout;
        int32_t spareElements;
        int32_t value;
    };
    const Case cases[] = {
        {"filling the run, no limit", {}, -1, kCodabar},
        {"filling the run, no spare elements", {}, 0, kCodabar},
        {"with spare elements, no limit", spare, -1, kNoSymbol},
        {"with spare elements, 2 allowed", spare, 2, kCodabar},
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        fixture.engine.active.spareElements = c.spareElements;
        const WidthRead r = readRun(fixture.engine, kCodabar, symbol.widths, c.layout);
        EXPECT_EQ(r.value, c.value) << c.what;
        if (c.value >= 0) {
            EXPECT_EQ(r.text, "D5C") << c.what;
        }
    }
}

TEST(CodabarTest, AStartLetterReadBackwardsInsideTheSymbolRejectsIt) {
    // "A1234B" with its "2" replaced by the start letter A, turned round.
    const LinearSymbol symbol = linearSymbolNamed("codabar_a1234b");
    std::vector<float> modules = symbol.widths;
    std::reverse_copy(modules.begin(), modules.begin() + 7, modules.begin() + 2 * kCharacterPitch);
    EngineFixture fixture;
    EXPECT_EQ(readRun(fixture.engine, kCodabar, symbol.widths).value, kCodabar);
    EXPECT_EQ(readRun(fixture.engine, kCodabar, modules).value, kNoSymbol);
}

} // namespace
