/*
 * Checks when a Codabar run is accepted: a very short symbol depends on the spare elements around
 * it, and a start letter found backwards inside a symbol rejects the whole.
 */
#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Seven elements and the gap after them.
constexpr size_t kCharacterPitch = 8;

TEST(CodabarTest, AShortSymbolWithoutALimitMustFillItsRun) {
    // "D5C": one data character.
    expectSpareCases(linearSymbolNamed("codabar_d5c"), {
        {"filling the run, no limit", {}, {}, -1, 0},
        {"filling the run, no spare elements", {}, {}, 0, 0},
        {"with spare elements, no limit", {4, 3}, {3, 4}, -1, kNotRead},
        {"with spare elements, 2 allowed", {4, 3}, {3, 4}, 2, 2},
    });
}

TEST(CodabarTest, AStartLetterReadBackwardsInsideTheSymbolRejectsIt) {
    // "A1234B" with its "2" replaced by the start letter A, turned round.
    const LinearSymbol symbol = linearSymbolNamed("codabar_a1234b");
    std::vector<float> modules = symbol.widths;
    // The "2" is the third character, so it starts at element 16. Its seven elements are
    // overwritten and the gap at 23 stays.
    std::reverse_copy(modules.begin(), modules.begin() + 7, modules.begin() + 2 * kCharacterPitch);
    EngineFixture fixture;
    EXPECT_EQ(readRun(fixture.engine, kCodabar, symbol.widths).value, kCodabar);
    EXPECT_EQ(readRun(fixture.engine, kCodabar, modules).value, kNoSymbol);
}

} // namespace
