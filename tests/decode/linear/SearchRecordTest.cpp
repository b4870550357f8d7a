// One engine decoding the same image for kind after kind, told the image is
// the same, against a fresh engine for each kind: a search that goes over
// the record of the one before reads what a whole search reads, with the
// same statuses, corners and grades.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderHandle.h"
#include "BarImage.h"
#include "LinearSymbols.h"
#include "SameDecode.h"
#include "support/LinearFrames.h"
#include "support/NoiseFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using linearframes::DecodeSettings;
using linearframes::Frame;
using linearframes::FrameCode;
using linearframes::FrameDecode;

// The tool's order after all linear: Intelligent Mail, the bar symbologies
// one by one, Postnet and Pharmacode.
const std::vector<int32_t> kToolOrder = {-1, 9, 1, 2, 3, 4, 5, 6, 7, 8, 10};
// Single bar symbologies first: none covers the next.
const std::vector<int32_t> kSinglesFirst = {7, 6, 1, -1, 2};

// Each symbology of `order` decoded on one engine, the first decode as any
// with `first`, the others as the same image with `later`; each compared
// with a decode by a fresh engine. With `pharmacodeExpected` the first
// decode is told a Pharmacode decode follows. Returns the codes read.
size_t expectSharedAsAlone(const Frame& frame, const std::vector<int32_t>& order, const DecodeSettings& first,
                           const DecodeSettings& later, bool pharmacodeExpected = false) {
    const std::vector<const uint8_t*> rows = linearframes::rowsOf(frame);
    LinearDecoderHandle* engine = linearDecoderCreate(752, 752);
    size_t read = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        DecodeSettings settings = i == 0 ? first : later;
        settings.symbology = order[i];
        SCOPED_TRACE(frame.name + " decode " + std::to_string(i) + " of symbology " + std::to_string(order[i]));
        LinearDecoderHandle* handle = linearframes::configureFor(engine, settings);
        linearDecoderExpectPharmacode(handle, i == 0 && pharmacodeExpected ? 1 : 0);
        const int32_t answer = i == 0 ? linearDecoderDecode(handle, frame.rows, frame.columns, rows.data())
                                      : linearDecoderDecodeSameImage(handle, frame.rows, frame.columns, rows.data());
        const FrameDecode shared = linearframes::readDecode(handle, answer);
        linearDecoderDestroyHandle(&handle);
        const FrameDecode alone = linearframes::decodeFrame(frame, settings);
        expectSameDecode(shared, alone);
        read += alone.codes.size();
    }
    linearDecoderDestroy(&engine);
    return read;
}

std::vector<Frame> framesOfTheTable() {
    std::vector<Frame> frames = linearframes::fixtureFrames();
    frames.push_back(linearframes::noiseFrame(20.0));
    return frames;
}

TEST(SearchRecordTest, KindsDecodedAfterAnotherOnTheSameImageReadAsAlone) {
    const std::vector<Frame> frames = framesOfTheTable();
    ASSERT_GE(frames.size(), 30u) << "frames missing: tests/fixtures/linear_frames.py";
    size_t read = 0;
    for (const Frame& frame : frames) {
        DecodeSettings settings;
        settings.timeLimitMs = 0;
        read += expectSharedAsAlone(frame, kToolOrder, settings, settings);
        // Pharmacode over the record of a search told it follows, as the
        // tool asks and cut to one code.
        read += expectSharedAsAlone(frame, kToolOrder, settings, settings, true);
        DecodeSettings one = settings;
        one.maxCodes = 1;
        read += expectSharedAsAlone(frame, {-1, 10}, one, one, true);
        // A search cut short by the number of codes, and records of single
        // symbologies, on the frames of several codes.
        if (frame.codes.size() < 2)
            continue;
        read += expectSharedAsAlone(frame, kSinglesFirst, settings, settings);
        settings.maxCodes = 1;
        read += expectSharedAsAlone(frame, kToolOrder, settings, settings);
    }
    // The table compares reads, not only misses.
    EXPECT_GE(read, 100u);
}

// A record made with other settings than the number of codes and the time
// limit is not gone over: with grading off or a relaxed quiet zone the width
// decoders read runs the recorded search did not.
TEST(SearchRecordTest, KindsDecodedWithOtherSettingsReadAsAlone) {
    const std::vector<Frame> frames = framesOfTheTable();
    DecodeSettings recorded;
    recorded.timeLimitMs = 0;
    for (const DecodeSettings& later : {DecodeSettings{10, -1, 0, 0}, DecodeSettings{10, -1, 0, 1, 0, 2}}) {
        for (size_t i = 0; i < frames.size(); i += 3)
            expectSharedAsAlone(frames[i], {-1, 1, 3, 4}, recorded, later);
    }
}

// A frame of upright bars of random widths, dark and light in turn, that
// make no code: every segment of its rows looks like bars.
Frame randomBarsFrame() {
    Frame frame = linearframes::noiseFrame(0.0);
    frame.name = "random_bars";
    std::mt19937 random(31);
    std::uniform_int_distribution<int32_t> width(1, 8);
    std::vector<uint8_t> column(static_cast<size_t>(frame.columns));
    bool dark = true;
    for (int32_t c = 0; c < frame.columns; dark = !dark)
        for (int32_t w = width(random); w > 0 && c < frame.columns; --w)
            column[static_cast<size_t>(c++)] = dark ? 40 : 200;
    for (int32_t r = 0; r < frame.rows; ++r)
        std::copy(column.begin(), column.end(), frame.pixels.begin() + static_cast<ptrdiff_t>(r) * frame.columns);
    return frame;
}

// An engine that has searched the frame's rows for every bar kind with no
// time limit, told or not that a Pharmacode search follows. It reads the rows
// again later; the caller keeps them and destroys the engine.
LinearDecoderHandle* searchedWhole(const Frame& frame, const std::vector<const uint8_t*>& rows,
                                   bool pharmacodeFollows) {
    LinearDecoderHandle* engine = linearDecoderCreate(752, 752);
    DecodeSettings settings;
    settings.timeLimitMs = 0;
    LinearDecoderHandle* handle = linearframes::configureFor(engine, settings);
    if (pharmacodeFollows)
        linearDecoderExpectPharmacode(handle, 1);
    linearDecoderDecode(handle, frame.rows, frame.columns, rows.data());
    return engine;
}

// The search is recorded whole on a frame without a code, so the kinds after
// all linear go over it at once.
TEST(SearchRecordTest, AFrameOfNoiseKeepsAWholeRecordOfEveryCandidate) {
    for (const Frame& frame : {linearframes::noiseFrame(4.0), linearframes::noiseFrame(20.0), randomBarsFrame()}) {
        SCOPED_TRACE(frame.name);
        const std::vector<const uint8_t*> rows = linearframes::rowsOf(frame);
        LinearDecoderHandle* engine = searchedWhole(frame, rows, false);
        const SearchRecord& record = engine->engine->searchRecord;
        EXPECT_TRUE(record.complete);
        // Every segment of random bars is a candidate; the gradients at the
        // dense edges of noise point every way, and it has none.
        if (frame.name == "random_bars")
            EXPECT_GT(record.count, 100);
        else
            EXPECT_EQ(record.count, 0);
        EXPECT_TRUE(record.covers(symbologyFlag(kCode128), engine->engine->active, frame.rows, frame.columns));
        EXPECT_FALSE(record.covers(symbologyFlag(kPharmacode), engine->engine->active, frame.rows, frame.columns));
        linearDecoderDestroy(&engine);
    }
}

// A frame of a drawn image.
Frame frameOf(const TestImage& image, const std::string& name) {
    Frame frame;
    frame.name = name;
    frame.rows = image.rows;
    frame.columns = image.columns;
    frame.pixels = image.pixels;
    return frame;
}

// A Pharmacode of three bars standing across the border of two segments of
// every grid row: each segment holds three of its edges, too few for the
// all-linear search to take a direction from, enough for Pharmacode alone.
Frame pharmacodeOfFewEdgesASegment() {
    TestImage image(480, 752);
    // Narrow, wide, narrow bars of 12 and 24 pixels with 12 between them; the
    // wide one stands across column 376, where the third segment begins.
    const std::vector<float> modules = {1, 1, 2, 1, 1};
    drawBars(image, modules, 340.0, 12.0, 200, 260);
    return frameOf(image, "pharmacode_across_segments");
}

void searchPlainly(LinearDecoderHandle* handle) {
    handle->engine->form = SearchForm::plain;
}

TEST(SearchRecordTest, PharmacodeEstimatesTheDirectionAgainWhereASegmentHasFewEdges) {
    const Frame frame = pharmacodeOfFewEdgesASegment();
    DecodeSettings settings;
    settings.timeLimitMs = 0;
    settings.symbology = kPharmacode;
    const FrameDecode alone = linearframes::decodeFrame(frame, settings, searchPlainly);
    ASSERT_EQ(alone.codes.size(), 1u);
    EXPECT_EQ(alone.codes[0].text, "9");
    settings.symbology = -1;
    EXPECT_TRUE(linearframes::decodeFrame(frame, settings).codes.empty());
    for (const int32_t maxCodes : {1, 10}) {
        settings.maxCodes = maxCodes;
        EXPECT_EQ(expectSharedAsAlone(frame, {-1, 10}, settings, settings, true), 1u);
    }
}

// Only a search told that Pharmacode follows, in the fast form, notes its
// runs; on noise its record stands for the Pharmacode search.
TEST(SearchRecordTest, ARecordStandsForPharmacodeOnlyWhenTheSearchExpectedIt) {
    const Frame frame = linearframes::noiseFrame(20.0);
    const std::vector<const uint8_t*> rows = linearframes::rowsOf(frame);
    DecodeSettings settings;
    settings.timeLimitMs = 0;
    for (const SearchForm form : {SearchForm::fast, SearchForm::plain}) {
        for (const int32_t expected : {0, 1}) {
            LinearDecoderHandle* engine = linearDecoderCreate(752, 752);
            engine->engine->form = form;
            LinearDecoderHandle* handle = linearframes::configureFor(engine, settings);
            ASSERT_EQ(linearDecoderExpectPharmacode(handle, expected), 0);
            linearDecoderDecode(handle, frame.rows, frame.columns, rows.data());
            const LinearDecoder& decoder = *engine->engine;
            const bool covers = decoder.searchRecord.coversPharmacode(symbologyFlag(kPharmacode), decoder.active,
                                                                      frame.rows, frame.columns);
            EXPECT_EQ(covers, form == SearchForm::fast && expected == 1);
            EXPECT_FALSE(decoder.searchRecord.coversPharmacode(symbologyFlag(kCode128), decoder.active, frame.rows,
                                                               frame.columns));
            linearDecoderDestroy(&engine);
        }
    }
    EXPECT_EQ(linearDecoderExpectPharmacode(nullptr, 1), kLinearDecodeBadHandle);
}

// A code the middle row crosses, from row 150 (Code 128) or 200
// (Pharmacode) to 300, and a Pharmacode beside it from row 250: the grid rows
// that cross the Pharmacode come after the row that reads the code, all in
// one segment of each row, and a Pharmacode is no taller than twice its length.
constexpr int32_t kBesideTop = 250;
constexpr int32_t kBottom = 300;
const std::vector<float> kPharmacodeModules = {1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2};

// A Code 128 of one character and 1.5-pixel modules, 12 pixels past it a
// Pharmacode of fourteen bars (more elements than the code, so its run is
// the one dispatched) of 3-pixel elements, and 10 pixels past that a bar.
// The code's narrow elements make a quiet zone of six of them 9 pixels, so
// the Pharmacode reads; with the code marked, its own narrowest ask for 18,
// which the bar denies it.
Frame pharmacodeBetweenACodeAndABar() {
    TestImage image(480, 752);
    const LinearSymbol code = linearSymbolNamed("code128_one_character");
    const double end = drawBars(image, code.widths, 390.0, 1.5, 150, kBottom);
    const std::vector<float> fourteenBars = {1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 2, 1,
                                             1, 1, 2, 1, 1, 1, 2, 1, 2, 1, 1, 1, 2};
    const double pharmacodeEnd = drawBars(image, fourteenBars, end + 12.0, 3.0, kBesideTop, kBottom);
    drawBars(image, {10}, pharmacodeEnd + 10.0, 1.0, kBesideTop, kBottom);
    return frameOf(image, "pharmacode_between_code_and_bar");
}

// Two Pharmacodes of 4-pixel elements 20 pixels apart, less than six of
// them: where both stand neither has its quiet zone, and the gap is too wide
// a space for one code of both. Once the first is read and marked, the
// second has it, past the blocks the marks grow over.
Frame pharmacodeBesideAnother() {
    TestImage image(480, 752);
    const double end = drawBars(image, kPharmacodeModules, 400.0, 4.0, 200, kBottom);
    drawBars(image, {2, 1, 1, 1, 2, 1, 1}, end + 20.0, 4.0, kBesideTop, kBottom);
    return frameOf(image, "pharmacode_beside_another");
}

// Columns `first` to `last` of each row, each the mean of the `width`
// pixels (odd) about it.
void blurRows(TestImage& image, int32_t first, int32_t last, int32_t width) {
    const int32_t half = width / 2;
    for (int32_t r = 0; r < image.rows; ++r) {
        const std::vector<uint8_t> row(image.rowPointers[static_cast<size_t>(r)],
                                       image.rowPointers[static_cast<size_t>(r)] + image.columns);
        for (int32_t c = first; c <= last; ++c) {
            int32_t sum = 0;
            for (int32_t k = -half; k <= half; ++k)
                sum += row[static_cast<size_t>(c + k)];
            image.at(r, c) = static_cast<uint8_t>(sum / (2 * half + 1));
        }
    }
}

// Two Code 128 of 2-pixel modules on the same rows, blurred so that only
// edges at the level of their neighbourhood read them; the search area holds
// the first alone, so only the line that reads it reaches the second.
struct TwoBlurredCodes {
    Frame frame;
    int32_t areaEnd;
};

TwoBlurredCodes twoBlurredCodesOnOneLine() {
    TestImage image(480, 752);
    const double end = drawBars(image, linearSymbolNamed("code128_abc").widths, 60.0, 2.0, 150, 330);
    drawBars(image, linearSymbolNamed("code128_one_character").widths, 450.0, 2.0, 150, 330);
    blurRows(image, 20, 700, 3);
    return {frameOf(image, "two_blurred_codes_on_one_line"), static_cast<int32_t>(end) + 30};
}

// Each frame of noise of three levels, of random bars that hold no code, of
// several codes (where the all-linear search marks what it reads) and of
// codes beside another after an all-linear search told that Pharmacode
// follows, its marks cleared: the record's lines as on the image without them.
template <class Check> void forEachFrameSearchedNotingPharmacode(Check check) {
    std::vector<Frame> frames;
    for (const double sigma : {10.0, 20.0, 40.0})
        frames.push_back(linearframes::noiseFrame(sigma));
    frames.push_back(randomBarsFrame());
    for (const Frame& frame : linearframes::fixtureFrames())
        if (frame.codes.size() > 1)
            frames.push_back(frame);
    for (const Frame& frame : {pharmacodeBetweenACodeAndABar(), pharmacodeBesideAnother(),
                               twoBlurredCodesOnOneLine().frame})
        frames.push_back(frame);
    ASSERT_GE(frames.size(), 7u) << "frames missing: tests/fixtures/linear_frames.py";
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        const std::vector<const uint8_t*> rows = linearframes::rowsOf(frame);
        LinearDecoderHandle* engine = searchedWhole(frame, rows, true);
        std::memset(engine->engine->coverage, 0, sizeof engine->engine->coverage);
        check(*engine->engine);
        linearDecoderDestroy(&engine);
    }
}

// What a probe's reading of a recorded candidate's line answers, from an
// extent and an edge level on.
struct LineReading {
    int32_t value;
    int32_t level;
    CandidateExtent extent;
};

LineReading readCandidateLine(LinearDecoder& decoder, const RecordedCandidate& candidate,
                              const CandidateExtent& from, int32_t firstLevel) {
    decoder.candidateExtent = from;
    decoder.line.smallBars = candidate.smallBars;
    decoder.candidateFlag = 1;
    float decodability = 0.0f;
    uint8_t quietZoneMet = 0;
    uint8_t checkValid = 0;
    int32_t length = 0;
    const int32_t value = decoder.decodeAlongDirection(candidate.direction, candidate.contrast, decodability,
                                                       quietZoneMet, checkValid, length, firstLevel);
    decoder.candidateFlag = 0;
    return {value, decoder.readLevel, decoder.candidateExtent};
}

// Where the record notes that Pharmacode read no run, Pharmacode's own first
// reading of the candidate's line, on the image without marks, reads
// nothing.
TEST(SearchRecordTest, WhereTheRecordNotesNoPharmacodeRunPharmacodeReadsNothing) {
    int32_t skipped = 0;
    forEachFrameSearchedNotingPharmacode([&](LinearDecoder& decoder) {
        const SearchRecord& record = decoder.searchRecord;
        ASSERT_TRUE(record.pharmacode);
        decoder.symbologyFlags = symbologyFlag(kPharmacode);
        for (int32_t i = 0; i < record.count; ++i) {
            const RecordedCandidate& candidate = record.candidates[i];
            if (candidate.pharmacodeRun != 0 || candidate.ownDirection != 0)
                continue;
            EXPECT_LT(readCandidateLine(decoder, candidate, kEmptyCandidateExtent, 0).value, 0) << "candidate " << i;
            ++skipped;
        }
    });
    // Enough lines that the check is not empty: noise now gives no
    // candidate, the random bars some 240.
    EXPECT_GT(skipped, 200) << skipped;
}

// A candidate's line read again after a read, with no code marked since,
// is read from the level after the one that read: the levels up to it meet
// again only what they read. On the record's candidates, for Pharmacode and
// for every width-modulated symbology, that reading answers as reading the
// whole line again: the same value, extent and level.
TEST(SearchRecordTest, ALineReadAgainFromTheLevelAfterItsReadAnswersAsReadWhole) {
    int32_t readAgain = 0;
    forEachFrameSearchedNotingPharmacode([&](LinearDecoder& decoder) {
        const SearchRecord& record = decoder.searchRecord;
        ASSERT_TRUE(record.complete);
        for (const uint32_t flags : {symbologyFlag(kPharmacode), record.flags}) {
            decoder.symbologyFlags = flags;
            for (int32_t i = 0; i < record.count; ++i) {
                const RecordedCandidate& candidate = record.candidates[i];
                if (!candidate.direction.found)
                    continue;
                const LineReading first = readCandidateLine(decoder, candidate, kEmptyCandidateExtent, 0);
                if (first.value <= 0)
                    continue;
                const LineReading whole = readCandidateLine(decoder, candidate, first.extent, 0);
                const LineReading after = readCandidateLine(decoder, candidate, first.extent, first.level + 1);
                SCOPED_TRACE("candidate " + std::to_string(i) + ", level " + std::to_string(first.level));
                ASSERT_EQ(after.value > 0, whole.value > 0);
                ++readAgain;
                if (whole.value <= 0)
                    continue;
                EXPECT_EQ(after.value, whole.value);
                EXPECT_EQ(after.level, whole.level);
                EXPECT_EQ(after.extent.minRow, whole.extent.minRow);
                EXPECT_EQ(after.extent.maxRow, whole.extent.maxRow);
                EXPECT_EQ(after.extent.minColumn, whole.extent.minColumn);
                EXPECT_EQ(after.extent.maxColumn, whole.extent.maxColumn);
            }
        }
    });
    // Random bars give Pharmacode many reads. Since noise gives the search
    // no candidate, no line of these frames reads on beyond its first read,
    // so the agreement beyond a read is held where it shows: a level too
    // many skipped loses reads of LinearSearchFramesTest and
    // GradingLinesTest.
    EXPECT_GT(readAgain, 100) << readAgain;
}

// A Pharmacode whose read turns on another code's marks: under the code the
// all-linear search marked, where the record notes no run on lines that read
// one without the marks; beside a Pharmacode the Pharmacode search marks
// first, where the record notes no run on lines that read one with them.
// Pharmacode over the record reads as alone, the values worked by hand from
// the bars' weights (a narrow bar 1, a wide 2, doubling from the right).
TEST(SearchRecordTest, APharmacodeReadOnlyWithOrWithoutAnotherCodesMarksReadsAsAlone) {
    const struct {
        Frame frame;
        std::vector<std::string> alone;
    } cases[] = {
        {pharmacodeBetweenACodeAndABar(), {"21932"}},
        {pharmacodeBesideAnother(), {"84", "25"}},
    };
    DecodeSettings settings;
    settings.timeLimitMs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.name);
        settings.symbology = kPharmacode;
        const FrameDecode alone = linearframes::decodeFrame(c.frame, settings);
        std::vector<std::string> texts;
        for (const linearframes::CodeRead& code : alone.codes)
            texts.push_back(code.text);
        EXPECT_EQ(texts, c.alone);
        settings.symbology = -1;
        expectSharedAsAlone(c.frame, {-1, 10}, settings, settings, true);
    }
}

// Once the first code is marked, the line is read again from the extremes
// level on, not from past the level that read it: the fast form reads the
// second code along the line as the plain form does.
TEST(SearchRecordTest, ALineReadAgainAfterACodeIsMarkedReadsFromTheFirstLevel) {
    const TwoBlurredCodes two = twoBlurredCodesOnOneLine();
    const std::vector<const uint8_t*> rows = linearframes::rowsOf(two.frame);
    FrameDecode decodes[2];
    for (const SearchForm form : {SearchForm::fast, SearchForm::plain}) {
        LinearDecoderHandle* engine = linearDecoderCreate(752, 752);
        engine->engine->form = form;
        LinearDecoderHandle* handle =
            linearDecoderConfigure(engine, 10, -1, 0, 1, 0, 0, 10, 0, 2, 0, 2, 8, 40, two.areaEnd, -1, -1);
        decodes[form == SearchForm::plain ? 1 : 0] =
            linearframes::readDecode(handle, linearDecoderDecode(handle, two.frame.rows, two.frame.columns, rows.data()));
        linearDecoderDestroyHandle(&handle);
        linearDecoderDestroy(&engine);
    }
    std::vector<std::string> texts;
    for (const linearframes::CodeRead& code : decodes[1].codes)
        texts.push_back(code.text);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "ABC"}));
    expectSameDecode(decodes[0], decodes[1]);
}

// A clock that moves two and a half microseconds each time it is read, so
// a time limit ends the search at the same place on every run.
uint32_t clockReadings = 0;
uint32_t steppingTicks() {
    return 5 * ++clockReadings / 2;
}

// A search the time limit ends keeps no record: the kinds after it search
// the whole image.
TEST(SearchRecordTest, ASearchCutShortByTheTimeLimitKeepsNoRecord) {
    const std::vector<Frame>& frames = linearframes::fixtureFrames();
    const auto three =
        std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.name == "three_codes"; });
    ASSERT_NE(three, frames.end());
    const std::vector<const uint8_t*> rows = linearframes::rowsOf(*three);
    DecodeSettings settings;
    settings.timeLimitMs = 2;
    LinearDecoderHandle* engine = linearDecoderCreate(752, 752);
    clockReadings = 0;
    engine->engine->stopwatch.setUp(steppingTicks);
    LinearDecoderHandle* all = linearframes::configureFor(engine, settings);
    const FrameDecode cut = linearframes::readDecode(all, linearDecoderDecode(all, three->rows, three->columns, rows.data()));
    ASSERT_EQ(cut.timedOut, 1);
    ASSERT_LT(cut.codes.size(), three->codes.size());
    settings.timeLimitMs = 0;
    size_t read = 0;
    for (const FrameCode& code : three->codes) {
        settings.symbology = code.symbology;
        SCOPED_TRACE(code.text);
        LinearDecoderHandle* handle = linearframes::configureFor(engine, settings);
        const int32_t answer = linearDecoderDecodeSameImage(handle, three->rows, three->columns, rows.data());
        const FrameDecode shared = linearframes::readDecode(handle, answer);
        expectSameDecode(shared, linearframes::decodeFrame(*three, settings));
        read += shared.codes.size();
        linearDecoderDestroyHandle(&handle);
    }
    EXPECT_EQ(read, three->codes.size());
    linearDecoderDestroy(&engine);
}

// A record stands for the image it was made on only: a decode of another
// image not vouched the same drops it.
TEST(SearchRecordTest, ADecodeOfAnotherImageDropsTheRecord) {
    const std::vector<Frame>& frames = linearframes::fixtureFrames();
    const auto withCode =
        std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.name == "code128_upright"; });
    ASSERT_NE(withCode, frames.end());
    ASSERT_EQ(withCode->codes.size(), 1u);
    const Frame noise = linearframes::noiseFrame(20.0);
    const std::vector<const uint8_t*> noiseRows = linearframes::rowsOf(noise);
    const std::vector<const uint8_t*> codeRows = linearframes::rowsOf(*withCode);
    DecodeSettings settings;
    settings.timeLimitMs = 0;
    LinearDecoderHandle* engine = linearDecoderCreate(752, 752);
    linearDecoderDecode(engine, noise.rows, noise.columns, noiseRows.data());
    for (const int32_t between : {-1, 9}) {
        SCOPED_TRACE(between);
        settings.symbology = -1;
        LinearDecoderHandle* all = linearframes::configureFor(engine, settings);
        linearDecoderDecode(all, noise.rows, noise.columns, noiseRows.data());
        settings.symbology = between;
        LinearDecoderHandle* other = linearframes::configureFor(engine, settings);
        linearDecoderDecode(other, withCode->rows, withCode->columns, codeRows.data());
        settings.symbology = kCode128;
        LinearDecoderHandle* handle = linearframes::configureFor(engine, settings);
        const int32_t answer =
            linearDecoderDecodeSameImage(handle, withCode->rows, withCode->columns, codeRows.data());
        const FrameDecode decode = linearframes::readDecode(handle, answer);
        ASSERT_EQ(decode.codes.size(), 1u);
        EXPECT_EQ(decode.codes[0].text, withCode->codes[0].text);
        linearDecoderDestroyHandle(&all);
        linearDecoderDestroyHandle(&other);
        linearDecoderDestroyHandle(&handle);
    }
    linearDecoderDestroy(&engine);
}

} // namespace
