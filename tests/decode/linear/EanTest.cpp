#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

namespace {

TEST(EanTest, SpareElementsMustFitTheLimitOnEitherSide) {
    expectSpareCases(linearSymbolNamed("ean13_first_4"), {
        {"61 elements without spare elements", {}, {3, 4}, 0, kNotRead},
        {"2 spare elements after, 1 allowed", {}, {3, 4}, 1, kNotRead},
        {"2 spare elements after, 2 allowed", {}, {3, 4}, 2, 0},
        {"4 spare elements, any allowed", {4, 3}, {3, 4}, -1, 2},
    });
    expectSpareCases(linearSymbolNamed("upce_123455"), {
        {"2 spare elements each side, 2 allowed", {4, 3}, {3, 4}, 2, 2},
        {"4 spare elements before, 1 allowed", {4, 3, 4, 3}, {}, 1, kNotRead},
    });
}

} // namespace
