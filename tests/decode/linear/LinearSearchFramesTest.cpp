// Whole frames through the call interface: zint symbols placed, turned,
// blurred and made noisy by tests/fixtures/linear_frames.py.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderHandle.h"
#include "support/LinearFrames.h"

#include "decode/linear/LinearSymbology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using linearframes::CodeRead;
using linearframes::DecodeSettings;
using linearframes::Frame;
using linearframes::FrameCode;
using linearframes::FrameDecode;
using linearframes::fixtureFrames;

// The reference points into the list fixtureFrames() hands out, so nothing is copied. An unknown
// name gives an empty frame, which the callers' checks on the number of codes can catch.
const Frame& frameNamed(const std::string& name) {
    for (const Frame& f : fixtureFrames())
        if (f.name == name)
            return f;
    // Static, so the reference returned outlives the call.
    static const Frame none;
    return none;
}

// As the Barcode tool asks, without the time limit so every run is the same.
DecodeSettings settingsFor(const Frame& frame) {
    DecodeSettings settings;
    // The frame carries its own selection, which may be wider than the symbology of a code drawn
    // in it.
    settings.symbology = frame.select;
    settings.timeLimitMs = 0;
    return settings;
}

// The pointer leads into decode.codes and holds only while the decode lives. The first read with
// the text wins; a second one shows up in the caller's count of codes.
const CodeRead* readOf(const FrameDecode& decode, const std::string& text) {
    for (const CodeRead& read : decode.codes)
        if (read.text == text)
            return &read;
    return nullptr;
}

// Text for a failed corner check. The read's corners are eight numbers in a row, two to a corner,
// so corner 3 is at 6 and 7; the drawn ones are rounded to whole pixels to compare by eye.
std::string cornersText(const CodeRead& read, const FrameCode& code) {
    std::string text = "read";
    for (int32_t k = 0; k < 4; ++k)
        text += " " + std::to_string(read.corners[2 * k]) + "," + std::to_string(read.corners[2 * k + 1]);
    text += ", drawn";
    for (const linearframes::FramePoint& p : code.corners)
        text += " " + std::to_string(std::lround(p.row)) + "," + std::to_string(std::lround(p.column));
    return text;
}

// Corners within this many pixels of the drawn bars' corners.
constexpr double kCornerTolerance = 6.0;

// Postal codes give their corners from the first bar's foot, up, along the
// top and down the last bar: the drawn corners in that order.
FrameCode inReadOrder(const FrameCode& code) {
    if (code.symbology != kPostnet && code.symbology != kIntelligentMail)
        return code;
    // The corners are drawn as first bar's top, its foot, last bar's foot, its top. Swapping 0
    // with 1 and 2 with 3 gives foot, top, top, foot. Other symbologies are already read in the
    // drawn order.
    FrameCode turned = code;
    const linearframes::FramePoint drawn[4] = {code.corners[0], code.corners[1], code.corners[2], code.corners[3]};
    turned.corners[0] = drawn[1];
    turned.corners[1] = drawn[0];
    turned.corners[2] = drawn[3];
    turned.corners[3] = drawn[2];
    return turned;
}

TEST(LinearSearchFramesTest, ReadsEveryCodeOnceWithItsTextAndCorners) {
    // Without this a missing fixture file would leave the loop nothing to do and the test would
    // pass.
    ASSERT_GE(fixtureFrames().size(), 30u) << "frames missing: tests/fixtures/linear_frames.py";
    for (const Frame& frame : fixtureFrames()) {
        SCOPED_TRACE(frame.name);
        ASSERT_GT(frame.rows, 0);
        const FrameDecode decode = linearframes::decodeFrame(frame, settingsFor(frame));
        // The count and the search by text work together: a code read twice makes the count too
        // high, and a missed one is named below.
        EXPECT_EQ(decode.codes.size(), frame.codes.size());
        EXPECT_EQ(decode.answer, frame.codes.empty() ? 0 : 1);
        for (const FrameCode& code : frame.codes) {
            const CodeRead* read = readOf(decode, code.text);
            if (read == nullptr) {
                ADD_FAILURE() << "not read: " << code.text;
                // The checks below go through the pointer, so a missing read must skip them; the
                // frame's other codes are still checked.
                continue;
            }
            EXPECT_EQ(read->status, frame.status);
            EXPECT_EQ(read->symbology, code.symbology);
            const FrameCode expected = inReadOrder(code);
            EXPECT_LE(linearframes::cornerError(*read, expected), kCornerTolerance) << cornersText(*read, expected);
        }
    }
}

// A clock that moves two and a half microseconds each time it is read, so
// a time limit ends the search at the same place on every run.
uint32_t clockReadings = 0;
uint32_t steppingTicks() {
    // Multiplied before it is halved, so whole numbers keep the half steps: the readings run 2, 5,
    // 7, 10.
    return 5 * ++clockReadings / 2;
}
void putOnSteppingClock(LinearDecoderHandle* handle) {
    // Each decode starts from the same reading; otherwise its times would depend on the decodes
    // before it.
    clockReadings = 0;
    handle->engine->stopwatch.setUp(steppingTicks);
}

TEST(LinearSearchFramesTest, TheTimeLimitEndsTheSearchWithTheCodesReadSoFar) {
    // The whole search of this frame reads the clock about 700 times.
    const Frame& frame = frameNamed("three_codes");
    ASSERT_EQ(frame.codes.size(), 3u);
    std::vector<std::string> whole;
    // The longest limit must come first: its round fills `whole`, which the shorter ones are
    // measured against.
    for (const int32_t limit : {4, 3, 2}) {
        SCOPED_TRACE(limit);
        DecodeSettings settings = settingsFor(frame);
        settings.timeLimitMs = limit;
        const FrameDecode decode = linearframes::decodeFrame(frame, settings, putOnSteppingClock);
        if (whole.empty()) {
            // An assertion, so later rounds never find `whole` empty and take a shortened list as
            // the full one.
            ASSERT_EQ(decode.codes.size(), 3u);
            for (const CodeRead& read : decode.codes)
                whole.push_back(read.text);
        }
        // The codes accepted before the limit are reported as they were read.
        ASSERT_LE(decode.codes.size(), whole.size());
        // Compared place by place: a cut search must give the beginning of the full list in the
        // same order, not just some of its codes.
        for (size_t i = 0; i < decode.codes.size(); ++i) {
            EXPECT_EQ(decode.codes[i].text, whole[i]);
            EXPECT_EQ(decode.codes[i].status, 0);
        }
        // The limit of 3 may fall either way, but the flag must agree: all three codes with 0, or
        // fewer with 1.
        EXPECT_EQ(decode.timedOut, decode.codes.size() < whole.size() ? 1 : 0);
        EXPECT_EQ(decode.answer, decode.codes.empty() ? 0 : 1);
        // Only the shortest limit has to cut the search, and it must leave one or two of the three
        // codes.
        if (limit == 2) {
            EXPECT_GE(decode.codes.size(), 1u);
            EXPECT_LT(decode.codes.size(), whole.size());
        }
    }
}

TEST(LinearSearchFramesTest, SettingsChooseWhatIsRead) {
    struct Case {
        const char* what;
        const char* frame;
        // Replaces the frame's own selection; -1 asks for all linear codes.
        int32_t symbology;
        int32_t maxCodes;
        std::vector<std::string> texts;
        const char* aimId; // of the first read
    };
    const Case cases[] = {
        // The grid works outward from the middle row: the code below it comes first.
        {"a maximum of one ends at the first code", "three_codes", -1, 1, {"12345670"}, "]I0"},
        {"EAN-13 alone", "three_codes", 5, 10, {"4006381333931"}, "]E0"},
        {"Code 128 alone reads GS1-128 as Code 128", "gs1_128_upright", 1, 10, {"0112345678901231"}, "]C1"},
        {"all linear codes leave Pharmacode out", "pharmacode_upright", -1, 10, {}, ""},
        {"Interleaved 2 of 5 alone finds no Code 39", "code39_upright", 4, 10, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodeSettings settings = settingsFor(frameNamed(c.frame));
        settings.symbology = c.symbology;
        settings.maxCodes = c.maxCodes;
        const FrameDecode decode = linearframes::decodeFrame(frameNamed(c.frame), settings);
        // Ends the test on a wrong count, so the indexing below stays within both lists.
        ASSERT_EQ(decode.codes.size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(decode.codes[i].text, c.texts[i]);
        if (!decode.codes.empty()) {
            EXPECT_EQ(decode.codes[0].aimId, c.aimId);
        }
    }
}

// ISO/IEC 15416 grades, written out here apart from the decoder's tables.
double symbolContrastGrade(double percent) {
    // The first limit reached from the top decides, and a limit itself counts as reached: greys 51
    // and 204 differ by 153 of 255, or 60 percent, which is grade 3.
    return percent >= 70 ? 4 : percent >= 55 ? 3 : percent >= 40 ? 2 : percent >= 20 ? 1 : 0;
}
double modulationGrade(double ratio) {
    return ratio >= 0.70 ? 4 : ratio >= 0.60 ? 3 : ratio >= 0.50 ? 2 : ratio >= 0.40 ? 1 : 0;
}
double defectsGrade(double ratio) {
    // Here less is better, so the limits rise: 40 grey levels within a contrast of 153 give 0.26,
    // grade 1.
    return ratio <= 0.15 ? 4 : ratio <= 0.20 ? 3 : ratio <= 0.25 ? 2 : ratio <= 0.30 ? 1 : 0;
}

double percentOfGrey(int32_t grey) {
    // Rounded to two decimals before any grading: 35 grey levels are 13.73 percent.
    return std::round(grey * 10000.0 / 255.0) / 100.0;
}

TEST(LinearSearchFramesTest, GradesFollowTheGreyLevelsTheCodeIsDrawnIn) {
    struct Case {
        const char* frame;
        // Equal to the bar and space greys unless one element is drawn differently: the dark space
        // of 86 beside bars of 51 leaves an edge of only 35.
        int32_t edgeDark; // the two elements of least contrast
        int32_t edgeLight;
        int32_t nonuniformity; // in grey levels
    };
    const Case cases[] = {
        {"grey_51_204", 51, 204, 0},
        {"grey_102_204", 102, 204, 0},
        {"grey_128_192", 128, 192, 0},
        {"grey_51_204_light_stripe_in_bar", 51, 204, 91 - 51},
        {"grey_51_204_dark_space", 51, 86, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const Frame& frame = frameNamed(c.frame);
        const FrameDecode decode = linearframes::decodeFrame(frame, settingsFor(frame));
        ASSERT_EQ(decode.codes.size(), 1u);
        // Layout as checked below: measures from 0 to 8, the line's grades from 9 to 16, its scan
        // grade at 17, the symbol's grades from 18 to 26.
        const float* g = decode.codes[0].grades;

        const double contrast = percentOfGrey(frame.space - frame.bar);
        const double rMin = percentOfGrey(frame.bar);
        const double rMax = percentOfGrey(frame.space);
        const double edge = percentOfGrey(c.edgeLight - c.edgeDark);
        // Taken from the grey levels, not the rounded percentages, so rounding happens once: 35 /
        // 153 gives 0.23.
        const double modulation = std::round(100.0 * (c.edgeLight - c.edgeDark) / (frame.space - frame.bar)) / 100;
        const double defects = std::round(100.0 * c.nonuniformity / (frame.space - frame.bar)) / 100;
        const double expectedMeasures[] = {4.0, contrast, rMin, rMax, (rMin + rMax) / 2, edge, modulation, defects};
        for (int32_t i = 0; i < 8; ++i)
            EXPECT_NEAR(g[i], expectedMeasures[i], 0.006) << "measure " << i;
        // The grey levels don't determine this measure, so only a lower bound is asked.
        EXPECT_GE(g[8], 0.62f) << "an undamaged print decodes well";

        // These don't pair with the measures by index: the edge is measured at 5 but graded at 4,
        // and modulation and defects are shifted likewise. The darkest grey may be at most half
        // the lightest: 102 against 204 just passes, 128 against 192 fails and gets 0.
        const double grades[] = {4.0,
                                 symbolContrastGrade(contrast),
                                 2 * rMin <= rMax ? 4.0 : 0.0,
                                 4.0,
                                 edge >= 15.0 ? 4.0 : 0.0,
                                 modulationGrade(modulation),
                                 defectsGrade(defects),
                                 4.0};
        double scan = 4.0;
        for (int32_t i = 0; i < 8; ++i) {
            EXPECT_EQ(g[9 + i], grades[i]) << "line grade " << i;
            // The worst grade decides: for 51 and 204 all are 4 but the contrast's 3, so the scan
            // gets 3.
            scan = std::min(scan, grades[i]);
        }
        EXPECT_EQ(g[17], scan) << "scan grade";
        // Every line across an even print measures alike, so the symbol's
        // grades are the line's.
        for (int32_t i = 0; i < 9; ++i)
            EXPECT_FLOAT_EQ(g[18 + i], g[9 + i]) << "symbol grade " << i;
    }
}

TEST(LinearSearchFramesTest, WithoutGradingCodesAreReadAndCarryNoGrades) {
    const Frame& frame = frameNamed("grey_51_204");
    DecodeSettings settings = settingsFor(frame);
    settings.grading = 0;
    const FrameDecode decode = linearframes::decodeFrame(frame, settings);
    ASSERT_EQ(decode.codes.size(), 1u);
    EXPECT_EQ(decode.codes[0].status, 0);
    // Covers the whole array, so measures as well as grades must stay zero, while the read itself
    // still succeeds.
    for (const float grade : decode.codes[0].grades)
        EXPECT_EQ(grade, 0.0f);
}

} // namespace
