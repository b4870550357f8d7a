#include "BarImage.h"
#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kPixelsPerModule = 3;
constexpr int32_t kFirstColumn = 60;

struct Corner {
    int32_t row;
    int32_t column;
};

std::string outlineText(const CodeOutline& outline) {
    std::string text;
    for (const ImagePoint& c : outline.corners)
        text += " " + std::to_string(c.row) + "," + std::to_string(c.column);
    return text;
}

TEST(CodeOutlineTest, FollowsTheFirstAndLastEdgeToTheEndsOfTheBars) {
    struct Case {
        const char* what;
        int32_t rows;
        int32_t top;
        int32_t bottom;
        double shear; // columns a row
        bool reversed;
        Corner corners[4]; // upper left, lower left, lower right, upper right; columns from the first bar's
    };
    const LinearSymbol symbol = linearSymbolNamed("code128_abc");
    const int32_t width = 68 * kPixelsPerModule; // 68 modules: the last bar ends there
    const Case cases[] = {
        {"upright, read forward", 200, 50, 149, 0.0, false, {{50, 0}, {149, 0}, {149, width - 1}, {50, width - 1}}},
        {"upright, read in reverse: the same corners", 200, 50, 149, 0.0, true,
         {{50, 0}, {149, 0}, {149, width - 1}, {50, width - 1}}},
        {"slanted by an eighth", 200, 40, 159, 0.125, false,
         {{40, 0}, {159, 15}, {159, width + 14}, {40, width - 1}}},
        {"bars into the top border: corners 3 pixels inside it", 200, 0, 149, 0.0, false,
         {{3, 0}, {149, 0}, {149, width - 1}, {3, width - 1}}},
        // Sides of 360 pixels: their fourth power is past 32 bits.
        {"bars 360 pixels high", 400, 20, 379, 0.0, false, {{20, 0}, {379, 0}, {379, width - 1}, {20, width - 1}}},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(c.rows, 400);
        drawBars(fixture.image, symbol.widths, kFirstColumn, kPixelsPerModule, c.top, c.bottom, c.shear);
        LinearDecoder& engine = fixture.engine;
        engine.run.colourFlag = 1;
        engine.run.reversed = c.reversed ? 1 : 0;
        // The scan line across the middle, and the direction across the bars.
        const int32_t middle = (c.top + c.bottom) / 2;
        const int32_t shift = static_cast<int32_t>(std::lround(c.shear * (middle - c.top)));
        const ImagePoint first = {middle, kFirstColumn + shift};
        const ImagePoint last = {middle, kFirstColumn + shift + width - 1};
        const float along = c.reversed ? -1.0f : 1.0f;
        const ImagePoint reference = {middle, (first.column + last.column) / 2};
        CodeOutline outline{};
        ASSERT_TRUE(engine.traceOutline(reference, along, static_cast<float>(-along * c.shear), first, last, outline))
            << c.what;
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_LE(std::abs(outline.corners[k].row - c.corners[k].row), 3)
                << c.what << ", corner " << k << ":" << outlineText(outline);
            EXPECT_LE(std::abs(outline.corners[k].column - kFirstColumn - c.corners[k].column), 2)
                << c.what << ", corner " << k << ":" << outlineText(outline);
        }
    }
}

TEST(CodeOutlineTest, ATracedSideMustPassNearItsPoint) {
    struct Case {
        const char* what;
        ImagePoint from;
        ImagePoint to;
        ImagePoint point;
        bool plausible;
    };
    const Case cases[] = {
        {"on a long side", {0, 0}, {0, 300}, {0, 150}, true},
        {"off a side of 1000 pixels by 100", {0, 0}, {1000, 0}, {500, 100}, true},
        {"off a side of 2 pixels by 1", {0, 0}, {2, 0}, {1, 1}, false},
        {"off a side of 10 pixels by 10", {0, 0}, {10, 0}, {5, 10}, true},  // 2A = 100 <= 100
        {"off a side of 10 pixels by 11", {0, 0}, {10, 0}, {5, 11}, false}, // 2A = 110
        {"a side of no length", {5, 5}, {5, 5}, {40, 40}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outlineSidePlausible(c.from, c.to, c.point), c.plausible) << c.what;
}

// A code lying along the columns: its first edge `height` high, its last
// `lastHeight`, `length` long.
CodeOutline barsOutline(int32_t height, int32_t lastHeight, int32_t length) {
    return {{{0, 0}, {height, 0}, {lastHeight, length}, {0, length}}};
}

TEST(CodeOutlineTest, APharmacodeMustHaveThePartsOfOne) {
    struct Case {
        const char* what;
        int32_t symbology;
        CodeOutline outline;
        int32_t answer;
    };
    const Case cases[] = {
        {"10 times as long as its bars", kPharmacode, barsOutline(10, 10, 100), 1},
        {"40 times as long", kPharmacode, barsOutline(10, 10, 400), -1},
        {"32 times as long", kPharmacode, barsOutline(10, 10, 320), 1},
        {"first bar 6 times the last", kPharmacode, barsOutline(60, 10, 100), -1},
        {"first bar 5 times the last", kPharmacode, barsOutline(50, 10, 100), 1},
        {"shorter than half its bars", kPharmacode, barsOutline(20, 20, 9), -1},
        {"half its bars", kPharmacode, barsOutline(20, 20, 10), 1},
        {"any other code passes", kCode128, barsOutline(10, 10, 400), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinearDecoder::outlineShapeAcceptable(c.symbology, c.outline), c.answer) << c.what;
}

} // namespace
