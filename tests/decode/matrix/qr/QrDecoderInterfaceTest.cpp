// The engine's interface and search driver, with symbols seen through the
// pixel stand-in of the image front end.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrReedSolomon.h"

#include "QrPixelFrontEnd.h"
#include "QrSymbolTools.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qrtest::Grid;
using qrtest::Image;
using qrtest::Outcome;
using qrtest::Placement;

// Symbols printed in a row, 4 modules of quiet zone round each.
struct Gallery {
    // The one-by-one image only fills the member until gallery() assigns the real picture.
    Image image{1, 1};
    // One placement per printed symbol, in printing order from left to right; the pixel front end
    // is built from this list.
    std::vector<Placement> placed;
};

// Lays the symbols side by side at one pixel a module. Each takes its size plus 8 columns, so
// neighbours stand 8 modules apart and the outer margin is 4. Three version 1 symbols of 21
// modules give an image of 87 by 29 with left edges at 4, 33 and 62. The two flag lists may be
// shorter than the grids.
Gallery gallery(const std::vector<Grid>& grids, const std::vector<bool>& inverted = {},
                const std::vector<bool>& micro = {}) {
    int32_t width = 0;
    int32_t height = 0;
    for (const Grid& grid : grids) {
        width += grid.size + 8;
        height = std::max(height, grid.size + 8);
    }
    Gallery g;
    g.image = Image(width, height);
    int32_t left = 4;
    for (size_t i = 0; i < grids.size(); ++i) {
        // A symbol past the end of the list counts as dark on light, so callers that don't care
        // about polarity can leave the list out.
        const bool light = i < inverted.size() && inverted[i];
        g.image.print(grids[i], 4, left, light, light ? 4 : 0);
        g.placed.push_back({4, left, grids[i].size, i < micro.size() && micro[i]});
        // Advances past this symbol and both margins: from 4 to 4 + 21 + 8 = 33 for a version 1
        // symbol.
        left += grids[i].size + 8;
    }
    return g;
}

// Version 1 is 21 modules a side, the size that the corner and symbolSize checks below count on.
// Level M matters to uncorrectable(), whose damage is measured against it.
Grid symbol(const std::string& text) { return qrtest::qrencode({"-v", "1", "-l", "M"}, text); }

// Flips the two rightmost module columns of rows 9 to 20: six codewords of
// a version 1 symbol, beyond what level M corrects.
Grid uncorrectable(Grid grid) {
    // Twelve rows of four modules are 48 modules, or six codewords of eight. Starting at row 9
    // leaves the top-right finder pattern and the format information in row 8 intact, so the
    // symbol is still located and read and fails only at error correction.
    for (int32_t r = 9; r <= 20; ++r)
        for (int32_t c = 17; c <= 20; ++c)
            grid.modules[r * grid.size + c] ^= 1;
    return grid;
}

// Leaves every other setting at its default. The engine still clamps the value to the range 1 to
// 10 when the handle is configured.
QrDecoderConfig withMaxCodes(int32_t maxCodes) {
    QrDecoderConfig config;
    config.maxCodes = maxCodes;
    return config;
}

std::vector<std::u16string> textsOf(const Outcome& outcome) { return outcome.texts; }

// Each case changes one field of a default configuration and reads it back from the handle, where
// the engine keeps the adjusted values. Only maxCodes goes to the nearest bound (0 becomes 1, 11
// becomes 10). A polarity or kind out of range falls back to a fixed value instead, so polarity 4
// becomes 1 and not 3, and a nonzero grading mask turns into 0xFFFF.
TEST(QrDecoderInterface, ClampsTheConfiguration) {
    struct Case {
        const char* name;
        std::function<void(QrDecoderConfig&)> set;
        std::function<int32_t(const QrDecoderConfig&)> get;
        int32_t expected;
    };
    using C = QrDecoderConfig;
    const Case cases[] = {
        {"maxCodes 0", [](C& c) { c.maxCodes = 0; }, [](const C& c) { return c.maxCodes; }, 1},
        {"maxCodes 11", [](C& c) { c.maxCodes = 11; }, [](const C& c) { return c.maxCodes; }, 10},
        {"maxCodes 7", [](C& c) { c.maxCodes = 7; }, [](const C& c) { return c.maxCodes; }, 7},
        {"polarity 0", [](C& c) { c.polarityMode = 0; }, [](const C& c) { return c.polarityMode; }, 1},
        {"polarity 4", [](C& c) { c.polarityMode = 4; }, [](const C& c) { return c.polarityMode; }, 1},
        {"polarity 3", [](C& c) { c.polarityMode = 3; }, [](const C& c) { return c.polarityMode; }, 3},
        {"slot 2", [](C& c) { c.reserved2 = 9; }, [](const C& c) { return c.reserved2; }, 1},
        {"slot 3", [](C& c) { c.reserved3 = 9; }, [](const C& c) { return c.reserved3; }, 0},
        {"grading 1", [](C& c) { c.gradingMask = 1; }, [](const C& c) { return c.gradingMask; }, 0xFFFF},
        {"grading -2", [](C& c) { c.gradingMask = -2; }, [](const C& c) { return c.gradingMask; }, 0xFFFF},
        {"slot 5", [](C& c) { c.reserved5 = 9; }, [](const C& c) { return c.reserved5; }, 0},
        {"time -5", [](C& c) { c.timeLimitMs = -5; }, [](const C& c) { return c.timeLimitMs; }, 0},
        {"time 1000", [](C& c) { c.timeLimitMs = 1000; }, [](const C& c) { return c.timeLimitMs; }, 1000},
        {"prefilter 2", [](C& c) { c.prefilter = 2; }, [](const C& c) { return c.prefilter; }, 0},
        {"prefilter 1", [](C& c) { c.prefilter = 1; }, [](const C& c) { return c.prefilter; }, 1},
        {"kinds 3", [](C& c) { c.symbolKinds = 3; }, [](const C& c) { return c.symbolKinds; }, 0},
        {"kinds 2", [](C& c) { c.symbolKinds = 2; }, [](const C& c) { return c.symbolKinds; }, 2},
        {"quiet zone -1", [](C& c) { c.relaxedQuietZone = -1; },
         [](const C& c) { return c.relaxedQuietZone; }, 0},
        {"quiet zone 1", [](C& c) { c.relaxedQuietZone = 1; },
         [](const C& c) { return c.relaxedQuietZone; }, 1},
    };
    QrDecoder* engine = qrDecoderCreate(752, 752);
    for (const Case& c : cases) {
        QrDecoderConfig config;
        c.set(config);
        QrDecoderHandle* handle = qrDecoderConfigure(engine, config);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(c.get(handle->config), c.expected) << c.name;
        // Gives the handle's place back before the next case, so the table can grow past the
        // number of handles an engine holds.
        qrDecoderDestroyHandle(&handle);
    }
    qrDecoderDestroy(&engine);
}

// The destroy calls take the address of the caller's pointer, so both a null address and the
// address of a null pointer are tried. They have nothing to compare: the test passes when they
// return.
TEST(QrDecoderInterface, NullHandlesAndEnginesGiveNullOrMinusOne) {
    EXPECT_EQ(qrDecoderDecode(nullptr, 1, 1, nullptr), kQrDecodeNoHandle);
    EXPECT_EQ(qrDecoderGetResultsHeader(nullptr), nullptr);
    EXPECT_EQ(qrDecoderGetResult(nullptr, 0), nullptr);
    EXPECT_EQ(qrDecoderConfigure(nullptr, QrDecoderConfig{}), nullptr);
    QrDecoderHandle* handle = nullptr;
    QrDecoder* engine = nullptr;
    qrDecoderDestroyHandle(&handle);
    qrDecoderDestroyHandle(nullptr);
    qrDecoderDestroy(&engine);
    qrDecoderDestroy(nullptr);
}

// The engine keeps its handles in a list of kQrMaxHandles places without gaps. The test fills it,
// checks that one more is refused with null, then removes one from the middle.
TEST(QrDecoderInterface, RefusesA33rdHandleAndFreesTheRestWithTheEngine) {
    QrDecoder* engine = qrDecoderCreate(752, 752);
    std::vector<QrDecoderHandle*> handles;
    for (int32_t i = 0; i < kQrMaxHandles; ++i)
        handles.push_back(qrDecoderConfigure(engine, QrDecoderConfig{}));
    EXPECT_EQ(std::count(handles.begin(), handles.end(), nullptr), 0);
    EXPECT_EQ(qrDecoderConfigure(engine, QrDecoderConfig{}), nullptr);

    // Removing one keeps the others in order and makes room again.
    qrDecoderDestroyHandle(&handles[1]);
    // Destroying through the pointer's address also clears the caller's pointer, so a stale handle
    // can't be used through it.
    EXPECT_EQ(handles[1], nullptr);
    EXPECT_EQ(engine->handles[0], handles[0]);
    // The third handle has moved down into the second place; a removal that left a hole would fail
    // here.
    EXPECT_EQ(engine->handles[1], handles[2]);
    EXPECT_NE(qrDecoderConfigure(engine, QrDecoderConfig{}), nullptr);
    // The handles left are not destroyed one by one but go with the engine, so the pointers in the
    // vector must not be used after this.
    qrDecoderDestroy(&engine);
    EXPECT_EQ(engine, nullptr);
}

// In each case one argument is wrong and the others would do for the 8 by 8 image, so a refusal
// can only come from the argument named. The holed table has a good first row, which means that
// checking only the start of the table is not enough.
TEST(QrDecoderInterface, RefusesImagesWithoutPixels) {
    const Image image(8, 8);
    const std::vector<const uint8_t*> rows = image.rows();
    std::vector<const uint8_t*> holed = rows;
    holed[5] = nullptr;
    struct Case {
        const char* name;
        int32_t height;
        int32_t width;
        const uint8_t* const* rows;
    };
    const Case cases[] = {{"no rows", 0, 8, rows.data()},
                          {"no columns", 8, 0, rows.data()},
                          {"negative height", -8, 8, rows.data()},
                          {"negative width", 8, -1, rows.data()},
                          {"no row table", 8, 8, nullptr},
                          {"a null row", 8, 8, holed.data()}};
    QrDecoder* engine = qrDecoderCreate(752, 752);
    QrDecoderHandle* handle = qrDecoderConfigure(engine, QrDecoderConfig{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused image returns kQrDecodeStopped, not the kQrDecodeNoHandle of a null handle,
        // because the handle is good and its header can still be read.
        EXPECT_EQ(qrDecoderDecode(handle, c.height, c.width, c.rows), kQrDecodeStopped);
        const DecodeResultsHeader* header = qrDecoderGetResultsHeader(handle);
        EXPECT_EQ(header->count, 0);
        EXPECT_EQ(header->status, kQrStatusNotStarted);
        // The flag stays 0 because no time ran out; the prefilter test further down gets the same
        // status and return value with the flag at 1.
        EXPECT_EQ(header->flag, 0);
    }
    qrDecoderDestroy(&engine);
}

// Finding nothing is a completed decode: it shows in the header's status and not in the return
// value. No pixel front end is installed here, so the engine searches with the one it was created
// with.
TEST(QrDecoderInterface, AnImageWithoutSymbolsCompletesWithNothingFound) {
    const Image blank(64, 48);
    const std::vector<const uint8_t*> rows = blank.rows();
    QrDecoder* engine = qrDecoderCreate(752, 752);
    QrDecoderConfig config;
    config.polarityMode = 3;
    QrDecoderHandle* handle = qrDecoderConfigure(engine, config);
    // The call takes height before width, while Image is built with width first, hence 48, 64 for
    // an image made as 64, 48.
    EXPECT_EQ(qrDecoderDecode(handle, 48, 64, rows.data()), kQrDecodeComplete);
    const DecodeResultsHeader* header = qrDecoderGetResultsHeader(handle);
    EXPECT_EQ(header->status, kQrStatusNothingFound);
    EXPECT_EQ(header->count, 0);
    EXPECT_EQ(header->flag, 0);
    qrDecoderDestroy(&engine);
}

// Mode 1 reads dark on light, mode 2 light on dark and mode 3 both in that order. The pass of each
// result, 1 or 2, shows which search found it.
TEST(QrDecoderInterface, ReadsEachPolarityItsModeAsksForAndLeavesTheImageAlone) {
    const Grid dark = symbol("DARK");
    const Grid light = symbol("LIGHT");
    struct Case {
        const char* name;
        std::vector<bool> inverted;
        int32_t mode;
        std::vector<std::u16string> texts;
        std::vector<int32_t> passes;
    };
    const Case cases[] = {
        {"dark on light, mode 1", {false}, 1, {u"DARK"}, {1}},
        {"dark on light, mode 2", {false}, 2, {}, {}},
        {"light on dark, mode 1", {true}, 1, {}, {}},
        {"light on dark, mode 2", {true}, 2, {u"LIGHT"}, {2}},
        {"both, mode 3: dark on light first", {false, true}, 3, {u"DARK", u"LIGHT"}, {1, 2}},
        // With no finder candidate in the first pass the inverted one is not tried.
        {"light on dark alone, mode 3", {true}, 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first flag chooses the first symbol's text, so the text that comes back also tells
        // its polarity. A second symbol is light in the one case that has it.
        std::vector<Grid> grids = {c.inverted[0] ? light : dark};
        if (c.inverted.size() > 1)
            grids.push_back(light);
        const Gallery g = gallery(grids, c.inverted);
        const std::vector<uint8_t> before = g.image.pixels;
        // Two codes are allowed so that mode 3 has room left for the inverted symbol after the
        // dark one is recorded.
        QrDecoderConfig config = withMaxCodes(2);
        config.polarityMode = c.mode;
        const Outcome outcome = qrtest::decodePlaced(g.image, g.placed, config);
        EXPECT_EQ(outcome.texts, c.texts);
        std::vector<int32_t> passes;
        for (const QrDecodeResult& result : outcome.results)
            passes.push_back(result.pass);
        EXPECT_EQ(passes, c.passes);
        // Reading the inverted polarity must not leave the caller's pixels inverted, whether or
        // not a symbol was found.
        EXPECT_EQ(g.image.pixels, before);
    }
}

// With room for two codes the third symbol is left out, and with room for ten the three come back
// in printing order.
TEST(QrDecoderInterface, ReportsSymbolsInTheOrderDecodedUpToMaxCodes) {
    const Gallery g = gallery({symbol("ONE"), symbol("TWO"), symbol("THREE")});
    EXPECT_EQ(textsOf(qrtest::decodePlaced(g.image, g.placed, withMaxCodes(2))),
              (std::vector<std::u16string>{u"ONE", u"TWO"}));
    const Outcome all = qrtest::decodePlaced(g.image, g.placed, withMaxCodes(10));
    EXPECT_EQ(all.texts, (std::vector<std::u16string>{u"ONE", u"TWO", u"THREE"}));
    // Corners: top-right, top-left, bottom-left, bottom-right as (row, column).
    const float expected[4][2] = {{4, 33 + 21}, {4, 33}, {4 + 21, 33}, {4 + 21, 33 + 21}};
    for (int32_t i = 0; i < 4; ++i) {
        // Exact comparison of floats holds here because a module is one pixel, so corners are
        // whole numbers. Result 1 is the second symbol, whose left edge is at 4 + 21 + 8 = 33 and
        // right edge at 54.
        EXPECT_EQ(all.results[1].corners[i][0], expected[i][0]) << i;
        EXPECT_EQ(all.results[1].corners[i][1], expected[i][1]) << i;
    }
}

// Two symbols are decoded with three places for results and then with two. An index without a
// result must still give a record with empty text, never null, so callers may read the answer
// without checking the index first.
TEST(QrDecoderInterface, AnswersEveryResultIndexWithinItsRecords) {
    const Gallery g = gallery({symbol("ONE"), symbol("TWO")});
    QrDecoder* engine = qrDecoderCreate(752, 752);
    qrtest::PixelFrontEnd frontEnd(g.placed);
    // The engine only borrows this front end, which lives on the stack. The engine has to be
    // destroyed before it goes out of scope.
    engine->frontEnd = &frontEnd;
    const std::vector<const uint8_t*> rows = g.image.rows();
    for (int32_t maxCodes : {3, 2}) {
        SCOPED_TRACE(maxCodes);
        QrDecoderHandle* handle = qrDecoderConfigure(engine, withMaxCodes(maxCodes));
        qrDecoderDecode(handle, g.image.height, g.image.width, rows.data());
        ASSERT_EQ(qrDecoderGetResultsHeader(handle)->count, 2);
        const QrDecodeResult* first = qrDecoderGetResult(handle, 0);
        EXPECT_EQ(std::u16string(first->text), u"ONE");
        // With three places, index 2 is a real but unused record; with two it is already out of
        // range, like 3, -1 and 100.
        for (int32_t index : {2, 3, -1, 100}) {
            const QrDecodeResult* answer = qrDecoderGetResult(handle, index);
            ASSERT_NE(answer, nullptr) << index;
            EXPECT_EQ(answer->textLength, 0) << index;
            EXPECT_EQ(answer->text[0], 0) << index;
        }
        // The slot past the last result, while there is room for it, is empty.
        if (maxCodes == 3)
            EXPECT_EQ(qrDecoderGetResult(handle, 2)->correctedCodewords, -1);
        else
            EXPECT_EQ(qrDecoderGetResult(handle, 2)->symbolSize, 21) << "a copy of the first";
        // The out-of-range answer is a copy with its text emptied, so it must be kept apart from
        // the first record. Emptying the record itself would wipe the text that this pointer still
        // reads.
        EXPECT_EQ(std::u16string(first->text), u"ONE") << "earlier answers stay";
        qrDecoderDestroyHandle(&handle);
    }
    qrDecoderDestroy(&engine);
}

// At most one failure is recorded, in the place that a decoded symbol then takes over. After a
// success, later failures leave neither a record nor a status. The front end offers the symbols
// from left to right, so the order of the grids is the order of the attempts.
TEST(QrDecoderInterface, RecordsOnlyTheFirstFailureAndOnlyUntilASymbolDecodes) {
    const Grid good = symbol("GOOD");
    const Grid broken = uncorrectable(symbol("BROKEN"));
    const Grid eci = qrtest::zint({"-b", "QRCODE", "--eci=26"}, "\xC3\xA9");
    struct Case {
        const char* name;
        std::vector<Grid> grids;
        int32_t status;
        int32_t corrected;
        std::u16string text;
    };
    // The ECI symbol passes error correction with nothing to correct, hence 0 corrected codewords,
    // and is turned down afterwards; its empty text and status tell it from a decoded one.
    const Case cases[] = {
        {"uncorrectable alone", {broken}, kQrStatusCorrection, Qr::kUncorrectable, u""},
        {"uncorrectable, then decoded", {broken, good}, kQrStatusDecoded, 0, u"GOOD"},
        {"decoded, then uncorrectable", {good, broken}, kQrStatusDecoded, 0, u"GOOD"},
        {"uncorrectable, then ECI", {broken, eci}, kQrStatusCorrection, Qr::kUncorrectable, u""},
        {"ECI, then uncorrectable", {eci, broken}, kQrStatusEci, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Gallery g = gallery(c.grids);
        // Room for three codes, so a count of 1 comes from the recording rule and not from a full
        // list.
        const Outcome outcome = qrtest::decodePlaced(g.image, g.placed, withMaxCodes(3));
        EXPECT_EQ(outcome.header.status, c.status);
        ASSERT_EQ(outcome.header.count, 1);
        EXPECT_EQ(outcome.results[0].correctedCodewords, c.corrected);
        EXPECT_EQ(outcome.texts[0], c.text);
        EXPECT_EQ(outcome.results[0].symbolSize, 21);
    }
}

TEST(QrDecoderInterface, SamplesAFailingSymbolAgainBeforeGivingUp) {
    const Gallery g = gallery({uncorrectable(symbol("BROKEN"))});
    QrDecoder* engine = qrDecoderCreate(752, 752);
    qrtest::PixelFrontEnd frontEnd(g.placed);
    engine->frontEnd = &frontEnd;
    QrDecoderHandle* handle = qrDecoderConfigure(engine, withMaxCodes(2));
    const std::vector<const uint8_t*> rows = g.image.rows();
    qrDecoderDecode(handle, g.image.height, g.image.width, rows.data());
    // One failing symbol leads to one more sampling: fewer would give up at once, more would spend
    // time on a symbol that can't be corrected.
    EXPECT_EQ(frontEnd.resamples, 1);
    qrDecoderDestroy(&engine);
}

// 7089 digits are the most a version 40 symbol of level L holds. The first two texts take 7089 + 5
// = 7094 characters; another 7089 no longer fit. The third symbol is dropped whole, not cut short,
// and the status stays that of a successful decode.
TEST(QrDecoderInterface, StopsRecordingWhenTheTextPoolIsFull) {
    const std::string digits(7089, '1');
    const Grid big = qrtest::qrencode({"-v", "40", "-l", "L"}, digits);
    const Gallery g = gallery({big, symbol("SMALL"), big});
    // The limit of three equals the number of symbols, so it is not what keeps the last one out.
    const Outcome outcome = qrtest::decodePlaced(g.image, g.placed, withMaxCodes(3));
    EXPECT_EQ(outcome.header.status, kQrStatusDecoded);
    EXPECT_EQ(outcome.texts,
              (std::vector<std::u16string>{std::u16string(7089, u'1'), u"SMALL"}));
}

// Kind 0 asks for QR, 1 for Micro QR and 2 for both. The Micro QR symbol is printed first, yet
// with kind 2 the QR text comes first, so the order of the kinds outranks the order of placement.
TEST(QrDecoderInterface, SearchesTheSymbolKindsAsked) {
    const Grid micro = qrtest::qrencode({"-M", "-v", "2"}, "MICRO");
    struct Case {
        int32_t kinds;
        std::vector<std::u16string> texts;
    };
    const Case cases[] = {{0, {u"QR"}}, {1, {u"MICRO"}}, {2, {u"QR", u"MICRO"}}};
    const Gallery g = gallery({micro, symbol("QR")}, {}, {true, false});
    for (const Case& c : cases) {
        QrDecoderConfig config = withMaxCodes(2);
        config.symbolKinds = c.kinds;
        const Outcome outcome = qrtest::decodePlaced(g.image, g.placed, config);
        EXPECT_EQ(outcome.texts, c.texts) << c.kinds;
    }
}

// One wrong module is enough to fail an M1 symbol, since its check codewords serve detection
// alone. The failure is still recorded, with its micro mark.
TEST(QrDecoderInterface, DetectsButNeverCorrectsM1Errors) {
    Grid m1 = qrtest::qrencode({"-M", "-v", "1"}, "12345");
    // The bottom-right module carries the first data bit.
    m1.modules[10 * m1.size + 10] ^= 1;
    const Outcome outcome = qrtest::decodeGrid(m1, true);
    EXPECT_EQ(outcome.header.status, kQrStatusCorrection);
    ASSERT_EQ(outcome.header.count, 1);
    EXPECT_EQ(outcome.results[0].micro, 1);
}

// A mask of 1 is widened to 0xFFFF by the configuration, so any nonzero value turns grading on.
// Without it the grade stays at 0 and does not hold a leftover or a guess.
TEST(QrDecoderInterface, GradesOnlyWhenAsked) {
    for (int32_t mask : {0, 1}) {
        QrDecoderConfig config;
        config.gradingMask = mask;
        const Outcome outcome = qrtest::decodeGrid(symbol("GRADE"), false, config);
        ASSERT_EQ(outcome.header.count, 1);
        EXPECT_EQ(outcome.results[0].grades[0], mask ? 1.0f : 0.0f);
    }
}

// Decodes six symbols against a clock that advances by a fixed step at each reading. Time then
// depends on how often the engine looks at the clock and not on the machine, so the limits are hit
// at the same point in each run.
class QrDecoderTimeLimit : public ::testing::Test {
protected:
    void SetUp() override {
        engine = qrDecoderCreate(752, 752);
        engine->frontEnd = &frontEnd;
    }
    void TearDown() override { qrDecoderDestroy(&engine); }

    // The clock has to be in place before the decode starts its timing. The handle is kept in the
    // fixture so that a test can read its counters after the call; it is freed with the engine in
    // TearDown.
    Outcome decode(const QrDecoderConfig& config, int32_t msPerReading) {
        qrtest::FakeClock::install(*engine->timer, msPerReading, 1000);
        handle = qrDecoderConfigure(engine, config);
        const std::vector<const uint8_t*> rows = g.image.rows();
        return qrtest::readOutcome(handle,
                                   qrDecoderDecode(handle, g.image.height, g.image.width, rows.data()));
    }

    Gallery g = gallery({symbol("A"), symbol("B"), symbol("C"), symbol("D"), symbol("E"), symbol("F")});
    // Must stay declared after g, because members are initialised in order of declaration and this
    // one is built from the placements in g.
    qrtest::PixelFrontEnd frontEnd{g.placed};
    QrDecoder* engine = nullptr;
    QrDecoderHandle* handle = nullptr;
};

// At one millisecond a reading the limit of 40 is used up after about forty looks at the clock,
// enough for a first symbol but not for six. The exact number depends on where the engine checks
// the time, so the test asks only for a count between 1 and 5.
TEST_F(QrDecoderTimeLimit, EndsTheSearchKeepingWhatWasRecorded) {
    QrDecoderConfig config = withMaxCodes(6);
    config.timeLimitMs = 40;
    const Outcome outcome = decode(config, 1);
    EXPECT_EQ(outcome.returned, kQrDecodeStopped);
    EXPECT_EQ(outcome.header.flag, 1);
    EXPECT_EQ(outcome.header.status, kQrStatusDecoded);
    ASSERT_GT(outcome.header.count, 0);
    ASSERT_LT(outcome.header.count, 6);
    const std::u16string names = u"ABCDEF";
    // What was recorded has to be an unbroken run from the first symbol: with three results, A, B
    // and C.
    for (int32_t i = 0; i < outcome.header.count; ++i)
        EXPECT_EQ(outcome.texts[i], names.substr(i, 1));
}

// The limit is far beyond what the readings add up to, so the search ends by itself. The handle
// then holds the timer's own count of checks.
TEST_F(QrDecoderTimeLimit, CompletedDecodesKeepTheTimerStatistics) {
    QrDecoderConfig config = withMaxCodes(6);
    config.timeLimitMs = 100000;
    const Outcome outcome = decode(config, 1);
    EXPECT_EQ(outcome.returned, kQrDecodeComplete);
    EXPECT_EQ(outcome.header.count, 6);
    EXPECT_EQ(handle->checks, engine->timer->checks);
    // More checks than symbols means that time is also checked within the work on a symbol or
    // between stages.
    EXPECT_GT(handle->checks, 6);
    // The clock moves one millisecond a reading, so two checks in a row lie exactly that far
    // apart.
    EXPECT_EQ(handle->longestIntervalMs, 1);
}

// A single reading moves the clock by 10 ms, past the limit of 5, so time is up before the search
// begins. That leaves the status at not started, and only the flag tells this from a refused
// image.
TEST_F(QrDecoderTimeLimit, APrefilterThatRunsOutOfTimeFlagsTheTimeOut) {
    QrDecoderConfig config;
    config.prefilter = 1;
    config.timeLimitMs = 5;
    const Outcome outcome = decode(config, 10);
    EXPECT_EQ(outcome.returned, kQrDecodeStopped);
    EXPECT_EQ(outcome.header.flag, 1);
    EXPECT_EQ(outcome.header.status, kQrStatusNotStarted);
    EXPECT_EQ(outcome.header.count, 0);
}

// The prefilter works on an image of its own, whose coordinates differ from the caller's by the
// shift of 2. The engine has to add it back before reporting: 4 + 2 = 6 in both row and column.
TEST(QrDecoderInterface, PrefiltersACopyAndReportsCornersInTheCallersImage) {
    const Gallery g = gallery({symbol("SHARP")});
    const std::vector<uint8_t> before = g.image.pixels;
    QrDecoder* engine = qrDecoderCreate(752, 752);
    qrtest::PixelFrontEnd frontEnd(g.placed);
    frontEnd.prefilterShift = 2;
    engine->frontEnd = &frontEnd;
    QrDecoderConfig config;
    config.prefilter = 1;
    QrDecoderHandle* handle = qrDecoderConfigure(engine, config);
    const std::vector<const uint8_t*> rows = g.image.rows();
    const Outcome outcome =
        qrtest::readOutcome(handle, qrDecoderDecode(handle, g.image.height, g.image.width, rows.data()));
    EXPECT_EQ(frontEnd.prefilterRuns, 1);
    // Filtering in place would also give the right text, so the caller's pixels are compared
    // separately.
    EXPECT_EQ(g.image.pixels, before);
    ASSERT_EQ(outcome.header.count, 1);
    // The front end saw the symbol's top-left corner at (4, 4) of the filtered image.
    EXPECT_EQ(outcome.results[0].corners[1][0], 6.0f);
    EXPECT_EQ(outcome.results[0].corners[1][1], 6.0f);
    qrDecoderDestroy(&engine);
}

} // namespace
