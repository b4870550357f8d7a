/*
 * Checks the steps around a linear decode rather than the reading of bars: turning a selection
 * value into symbology flags, bringing settings into range and filling a result slot. The clamping
 * test goes through the handle calls in order, create, configure, decode, destroy, and compares
 * the settings the handle keeps with those the engine used. The other tests call the engine or its
 * static slot functions directly.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(LinearDecoderTest, SelectsSymbologiesByTheSelectionRule) {
    struct Case {
        int32_t value;
        uint32_t flags;
        int32_t number;
    };
    // A single number n sets flag bit n + 8: 1 gives 0x200, 5 gives 0x2000 and 17 gives 0x2000000.
    // Bit pairs such as 12 or 34 resolve to one symbology, while 0, -1, 32 and 0x10000 fall back
    // to 0xFE00, which is flag bits 9 to 15.
    const Case cases[] = {
        {1, 0x200, kCode128},
        {5, 0x2000, kEan13},
        {8, 0x10000, kPostnet},
        {10, 0x40000, kPharmacode},
        {17, 0x2000000, kThirdPostalLocator},  // bits 0 and 4
        {40, 0x20000, kIntelligentMail},       // bits 3 and 5
        {12, 0x20000, kIntelligentMail},       // bits 2 and 3
        {18, 0x2000000, kThirdPostalLocator},  // bits 1 and 4
        {24, 0x2000000, kThirdPostalLocator},  // bits 3 and 4
        {34, 0x40000, kPharmacode},            // bits 1 and 5
        {0x10000, 0xFE00, kSeveralSymbologies},
        {0, 0xFE00, kSeveralSymbologies},
        {-1, 0xFE00, kSeveralSymbologies},
        {0x8400, 0x8400, kSeveralSymbologies}, // Code 39 and UPC-E
        {0x8401, 0x8400, kSeveralSymbologies}, // the width-modulated bits go first
        {32, 0xFE00, kSeveralSymbologies},
    };
    EngineFixture fixture;
    for (const Case& c : cases) {
        // One engine serves all cases, so each call has to replace the earlier selection
        // completely. A flag left over would break the exact comparison of the next case.
        fixture.engine.setSymbology(c.value);
        EXPECT_EQ(fixture.engine.symbologyFlags, c.flags) << c.value;
        EXPECT_EQ(fixture.engine.symbologyNumber, c.number) << c.value;
    }
}

TEST(LinearDecoderTest, PostalSelectionsRunThePostalSearch) {
    struct Case {
        int32_t symbology;
        bool postal;
    };
    // 34 has bit 5 set just as 40 does, but it resolves to Pharmacode and so is not postal. -1
    // selects several symbologies at once, and that set runs no postal search.
    const Case cases[] = {{8, true},  {9, true},   {17, true},      {40, true},
                          {-1, false}, {1, false}, {10, false},     {34, false},
                          {7, false},  {0x8400, false}};
    EngineFixture fixture;
    for (const Case& c : cases) {
        fixture.engine.setSymbology(c.symbology);
        EXPECT_EQ(fixture.engine.runsPostalSearch(), c.postal) << c.symbology;
    }
}

// Settings as a decode of a 240-row, 320-column image clamps them.
TEST(LinearDecoderTest, ClampsEverySettingAtDecode) {
    struct Case {
        const char* what;
        // A pointer to member lets one table name any int32_t setting, both to write it and to
        // read it back from either copy of the settings.
        int32_t LinearDecoderConfig::*slot;
        int32_t given;
        int32_t used;
    };
    using C = LinearDecoderConfig;
    // A value out of range does not always go to the nearest limit: 101 codes become 1, not 100,
    // and step 21 becomes 8, not 20. The time limit does stop at its ends, 0 and 100000.
    const Case cases[] = {
        {"no codes", &C::maxCodes, 0, 1},
        {"negative codes", &C::maxCodes, -5, 1},
        {"too many codes", &C::maxCodes, 101, 1},
        {"most codes", &C::maxCodes, 100, 100},
        {"negative time", &C::timeLimitMs, -7, 0},
        {"long time", &C::timeLimitMs, 250000, 100000},
        {"grading 2", &C::grading, 2, 0},
        {"grading on", &C::grading, 1, 1},
        {"check -1", &C::code39Check, -1, 0},
        {"check on", &C::interleaved2of5Check, 1, 1},
        {"quiet zone 16", &C::quietZone, 16, -1},
        {"quiet zone -3", &C::quietZone, -3, -1},
        {"quiet zone 15", &C::quietZone, 15, 15},
        {"quiet zone 0", &C::quietZone, 0, 0},
        {"spare elements kept", &C::spareElements, -4, -4},
        {"mail depth kept", &C::intelligentMailDepth, 9, 9},
        {"direction 6", &C::pharmacodeDirection, 6, 0},
        {"direction -1", &C::pharmacodeDirection, -1, 0},
        {"direction 5", &C::pharmacodeDirection, 5, 5},
        {"orientation 3", &C::orientation, 3, 2},
        {"orientation -1", &C::orientation, -1, 2},
        {"orientation 1", &C::orientation, 1, 1},
        {"step 0", &C::step, 0, 8},
        {"step 21", &C::step, 21, 8},
        {"step 20", &C::step, 20, 20},
        {"first column 500", &C::firstColumn, 500, 0},
        {"first column 319", &C::firstColumn, 319, 319},
        {"last column 10", &C::lastColumn, 10, 10},
        {"last column 320", &C::lastColumn, 320, 319},
        {"last row -1", &C::lastRow, -1, 239},
        {"first row -1", &C::firstRow, -1, 0},
        {"first row 239", &C::firstRow, 239, 239},
    };
    TestImage image(240, 320);
    for (const Case& c : cases) {
        // The handle is made for 752 x 752, larger than the image. The bounds must still follow
        // the image handed to the decode, so last column 320 becomes 319 and not 751.
        LinearDecoderHandle* first = linearDecoderCreate(752, 752);
        // Starting from the defaults each time leaves exactly one setting changed per case.
        LinearDecoderConfig config = kDefaultLinearDecoderConfig;
        config.*c.slot = c.given;
        LinearDecoderHandle* handle = linearDecoderConfigure(
            first, config.maxCodes, config.symbology, config.timeLimitMs, config.grading,
            config.interleaved2of5Check, config.code39Check, config.quietZone,
            config.spareElements, config.intelligentMailDepth, config.pharmacodeDirection,
            config.orientation, config.step, config.firstColumn, config.lastColumn,
            config.firstRow, config.lastRow);
        ASSERT_NE(handle, nullptr) << c.what;
        // The handle keeps the value as given and only the engine's active copy is clamped, so a
        // later image of another size can be clamped afresh.
        EXPECT_EQ(handle->config.*c.slot, c.given) << c.what << ": the handle keeps its value";
        EXPECT_EQ(linearDecoderDecode(handle, 240, 320, image.rowPointers.data()), 0) << c.what;
        EXPECT_EQ(handle->engine->active.*c.slot, c.used) << c.what;
        if (c.slot == &C::maxCodes) {
            EXPECT_EQ(handle->resultCapacity, c.used) << c.what;
        }
        linearDecoderDestroy(&first);
    }
}

TEST(LinearDecoderTest, WritesTheAimIdentifierAheadOfTheText) {
    struct Case {
        int32_t readValue;
        int32_t symbology;
        const char* aim;
    };
    // The low byte of the read value is the symbology and the next byte its modifier: 257 is 1 +
    // (1 << 8) and gives "]C1". Modifiers above 9 are written as letters, 11 as B and 15 as F.
    // Number 5 gives "]E0" even with modifier 3.
    const Case cases[] = {
        {1, 1, "]C0"},          {257, 1, "]C1"},         {2, 2, "]A0"},
        {3, 3, "]F0"},          {4, 4, "]I0"},           {5 | 3 << 8, 5, "]E0"},
        {6 | 1 << 8, 6, "]E4"}, {7 | 1 << 8, 7, "]X1"},  {8, 8, "]X0"},
        {9, 9, "]X0"},          {10 | 11 << 8, 10, "]XB"}, {17 | 15 << 8, 17, "]XF"},
    };
    for (const Case& c : cases) {
        LinearResultSlot slot{};
        // The identifier sits in the three bytes right before the text, so reading from text - 3
        // yields both as one string, such as "]C042".
        LinearDecoder::storeSlotText(slot, "42", 2);
        LinearDecoder::makeAimId(c.readValue, slot);
        EXPECT_EQ(slot.symbology, c.symbology) << c.readValue;
        EXPECT_EQ(slot.aimId[0], '\0');
        EXPECT_EQ(std::string(slot.text - 3), std::string(c.aim) + "42") << c.readValue;
    }
}

TEST(LinearDecoderTest, SlotTextIsBoundedAndTerminated) {
    struct Case {
        int32_t length;
        int32_t kept;
    };
    // At most 255 characters are kept, and a negative length counts as empty.
    const Case cases[] = {{3, 3}, {0, 0}, {-4, 0}, {255, 255}, {300, 255}};
    // The source has no terminator and is longer than the largest length asked for, so only the
    // length argument can end the copy.
    char source[400];
    std::memset(source, 'a', sizeof source);
    for (const Case& c : cases) {
        LinearResultSlot slot;
        // Filling the slot with 'x' shows that the terminator is written by the call. In a zeroed
        // slot strlen would pass without it.
        std::memset(&slot, 'x', sizeof slot);
        LinearDecoder::storeSlotText(slot, source, c.length);
        EXPECT_EQ(slot.textLength, c.kept) << c.length;
        EXPECT_EQ(std::strlen(slot.text), static_cast<size_t>(c.kept)) << c.length;
    }
}

TEST(LinearDecoderTest, DecodeClearsTheCoverageOfItsImage) {
    EngineFixture fixture(240, 320);
    fixture.engine.coverage[0][0] = 1;
    // One coverage cell stands for 4 x 4 pixels, so the last cell inside this image is [59][79].
    // Cell [60][80] lies one past it each way and has to be cleared as well.
    fixture.engine.coverage[60][80] = 1; // rows 240..243, columns 320..323
    fixture.engine.setImage(240, 320, fixture.image.rowPointers.data());
    EXPECT_EQ(fixture.engine.coverage[0][0], 0);
    EXPECT_EQ(fixture.engine.coverage[60][80], 0);
    EXPECT_EQ(fixture.engine.resultCount, 0);
    EXPECT_EQ(fixture.engine.headerStatus, kHeaderImageSet);
}

} // namespace
