/*
 * Checks pharmacode reading on runs of bar and space widths, most of them spelt as short strings
 * of n and w. The first test lays a run in the engine, sets the direction to read in and calls
 * decodePharmacode itself, so that the decoded text can be compared. The other two hand their
 * widths to readRun and look only at the value it returns. Each case builds its own fixture and so
 * starts from a fresh engine.
 */
#include "EngineFixture.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Bars of 1 (narrow) and 3 (wide) modules with spaces of 2, as zint draws them.
std::vector<float> bars(const std::string& classes) {
    std::vector<float> modules;
    for (const char c : classes) {
        // A space goes in ahead of each bar but the first, so n bars give 2n - 1 elements that
        // start and end on a bar: "wnn" becomes 3, 2, 1, 2, 1.
        if (!modules.empty())
            modules.push_back(2.0f);
        modules.push_back(c == 'w' ? 3.0f : 1.0f);
    }
    return modules;
}

// Turns the laid run into one along a column, first sample at the top.
void layDownwards(LinearDecoder& engine, bool upwards) {
    ScanLine& line = engine.line;
    for (int32_t i = 0; i < line.sampleCount; ++i) {
        line.sampleRows[i] = upwards ? line.sampleCount - 1 - i : i;
        line.sampleColumns[i] = kRunFirstColumn;
    }
}

TEST(PharmacodeTest, TheDirectionSetsWhichBarWeighsMost) {
    struct Case {
        const char* what;
        std::string classes;
        int32_t direction;
        bool scannedBackwards; // right to left, or bottom to top
        bool vertical;
        std::string text;
    };
    // Counting places from 0 at the last bar read, a narrow bar adds 2 to the power of its place
    // and a wide one twice that. "wnn" read from its wide bar is 8 + 2 + 1 = 11, and read from the
    // other end 4 + 2 + 2 = 8.
    const Case cases[] = {
        {"narrow, wide, narrow left to right", "nwn", 0, false, false, "9"},
        {"narrow, wide, narrow right to left", "nwn", 2, false, false, "9"},
        {"wide, narrow, narrow left to right", "wnn", 0, false, false, "11"},
        {"the same scanned from the right", "wnn", 0, true, false, "11"},
        {"wide, narrow, narrow right to left", "wnn", 2, false, false, "8"},
        {"wide, narrow, narrow both ways", "wnn", 4, false, false, "11 8"},
        {"both ways, scanned from the right", "wnn", 4, true, false, "11 8"},
        {"top to bottom", "wnn", 1, false, true, "11"},
        {"top to bottom, scanned upwards", "wnn", 1, true, true, "11"},
        {"bottom to top", "wnn", 3, false, true, "8"},
        {"top to bottom both ways", "wnn", 5, false, true, "11 8"},
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        LinearDecoder& engine = fixture.engine;
        engine.active.pharmacodeDirection = c.direction;
        layRun(engine, bars(c.classes), {3.0f, 0.0f, c.scannedBackwards && !c.vertical, 1, {}, {}});
        if (c.vertical) {
            // layRun is told of a backward scan only for runs along a row. Along a column the
            // widths are reversed here and the rows numbered from the bottom, and both are needed
            // to describe the same symbol. This has to follow layRun, which sets up the run and
            // line being changed.
            if (c.scannedBackwards)
                std::reverse(engine.run.widths, engine.run.widths + engine.run.count);
            layDownwards(engine, c.scannedBackwards);
        }
        WidthDecode read = {0, -1.0f, kCheckFailed};
        ASSERT_EQ(decodePharmacode(engine, read), kPharmacode) << c.what;
        EXPECT_EQ(std::string(engine.decoded.text, engine.decoded.length), c.text) << c.what;
    }
}

TEST(PharmacodeTest, RunsOfFewerThan5OrMoreThan32ElementsAreRefused) {
    struct Case {
        std::string classes;
        int32_t value;
    };
    const Case cases[] = {
        {"nn", kNoSymbol},                 // 3 elements
        {"nnn", kPharmacode},              // 5
        {"nnnnnnnnnnnnnnnn", kPharmacode}, // 31
        {"nnnnnnnnnnnnnnnnn", kNoSymbol},  // 33
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        EXPECT_EQ(readRun(fixture.engine, kPharmacode, bars(c.classes)).value, c.value) << c.classes;
    }
    // 4 elements: a space after the last bar.
    EngineFixture fixture;
    std::vector<float> four = bars("nn");
    // bars() ends on a bar and so gives odd counts; an even one has to be made by hand.
    four.push_back(2.0f);
    EXPECT_EQ(readRun(fixture.engine, kPharmacode, four).value, kNoSymbol);
}

TEST(PharmacodeTest, BarsAndSpacesMustKeepToTheirWidths) {
    struct Case {
        const char* what;
        std::vector<float> modules;
        int32_t value;
    };
    // Every case has 5 or 7 elements, counts that are accepted, so a refusal comes from the
    // widths. The space of 1.1 is 0.55 of the widest, 2; in the last case 6 narrow bars come to
    // 1.8, less than the space of 2.
    const Case cases[] = {
        {"as drawn", {1, 2, 3, 2, 1, 2, 3}, kPharmacode},
        {"a space under 0.6 of the widest", {1, 2, 3, 1.1f, 1, 2, 3}, kNoSymbol},
        {"a wide bar over 6 narrow ones", {1, 2, 7, 2, 1, 2, 3}, kNoSymbol},
        {"wide bars that disagree", {1, 2, 3, 2, 1, 2, 4.2f}, kNoSymbol},
        {"spaces wider than 6 narrow bars", {0.3f, 2, 0.3f, 2, 0.3f}, kNoSymbol},
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        EXPECT_EQ(readRun(fixture.engine, kPharmacode, c.modules).value, c.value) << c.what;
    }
}

} // namespace
