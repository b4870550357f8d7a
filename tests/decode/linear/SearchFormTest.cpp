// The engine's fast form against its plain form: every frame reads the same
// codes, with the same statuses, corners and grades, whichever is used.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderHandle.h"
#include "LineProfile.h"
#include "SameDecode.h"
#include "support/LinearFrames.h"
#include "support/NoiseFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using linearframes::DecodeSettings;
using linearframes::Frame;
using linearframes::FrameDecode;
using linearframes::fixtureFrames;

// Handed to decodeFrame as its last argument, to switch the engine before it decodes. The fast
// decode passes nothing there, so it relies on the form an engine starts with being the fast one.
void usePlainForm(LinearDecoderHandle* handle) {
    handle->engine->form = SearchForm::plain;
}

TEST(SearchFormTest, FastFormReadsAsThePlainFormOnEveryFrame) {
    std::vector<Frame> frames = fixtureFrames();
    // Checked before the noise frames are added, so that they can't make up for absent fixtures.
    ASSERT_GE(frames.size(), 30u) << "frames missing: tests/fixtures/linear_frames.py";
    for (const double sigma : {4.0, 20.0})
        frames.push_back(linearframes::noiseFrame(sigma));
    int32_t read = 0;
    for (const Frame& frame : frames) {
        // Each frame as the tool asks for its own symbology and for every linear one.
        for (const int32_t symbology : {frame.select, -1}) {
            SCOPED_TRACE(frame.name + " asked for " + std::to_string(symbology));
            DecodeSettings settings;
            settings.symbology = symbology;
            // Zero sets no time limit. The two forms may take different times, and a limit could
            // then end their searches at different places and make equal forms look unequal.
            settings.timeLimitMs = 0;
            const FrameDecode fast = linearframes::decodeFrame(frame, settings);
            const FrameDecode plain = linearframes::decodeFrame(frame, settings, usePlainForm);
            expectSameDecode(fast, plain);
            // Counted from the plain form, the reference, so the floor below doesn't rest on the
            // form under test.
            read += static_cast<int32_t>(plain.codes.size());
        }
    }
    // Clean, turned, blurred and noisy frames read: the table compares reads, not only misses.
    EXPECT_GE(read, 40);
}

// What the dispatcher leaves of one line: its answer, the element run and the
// edge lists after the last attempt.
struct LineOutcome {
    // The tests below count zero or more as a read and a negative value as a miss.
    int32_t value;
    float decodability;
    uint8_t quietZoneMet;
    uint8_t checkValid;
    std::vector<float> widths;
    std::vector<float> edgePositions;
    std::vector<int32_t> edgeIndices;
    float narrowest;
    uint8_t colourFlag;
    uint8_t reversed;
    std::vector<int32_t> ordered;
    // Only the number of pending entries is compared, not the entries themselves.
    int32_t pendingCount;
    CandidateExtent extent;

    // Floats are compared exactly, with no tolerance: both forms must arrive at the same values,
    // not at close ones. The vectors compare their lengths too, so a run with an element more or
    // fewer is unequal even where the shared part agrees.
    bool operator==(const LineOutcome& o) const {
        return value == o.value && decodability == o.decodability && quietZoneMet == o.quietZoneMet &&
               checkValid == o.checkValid && widths == o.widths && edgePositions == o.edgePositions &&
               edgeIndices == o.edgeIndices && narrowest == o.narrowest && colourFlag == o.colourFlag &&
               reversed == o.reversed && ordered == o.ordered && pendingCount == o.pendingCount &&
               extent.minRow == o.extent.minRow && extent.maxRow == o.extent.maxRow &&
               extent.minColumn == o.extent.minColumn && extent.maxColumn == o.extent.maxColumn;
    }
};

// Dispatches the edges that already stand in engine.line, so the caller must have extracted or
// placed them first. The engine's form, extent, run and line are left changed; a caller comparing
// two forms has to put the line back in between.
LineOutcome dispatchLine(LinearDecoder& engine, SearchForm form, int32_t threshold, int32_t length) {
    engine.form = form;
    // The extent belongs to the engine and not to the line, so restoring a saved line doesn't
    // reset it. Without this the second form would start from the extent the first one left.
    engine.candidateExtent = kEmptyCandidateExtent;
    // Zeroed so that the three fields passed by reference hold a defined value, and compare equal,
    // even if a miss leaves them unwritten.
    LineOutcome out{};
    out.value = engine.decodeScanLine(threshold, length, out.decodability, out.quietZoneMet, out.checkValid);
    const ElementRun& run = engine.run;
    // The lists are copied because the next dispatch reuses the same run. Only the counted entries
    // are taken: what lies past the count may be left from an earlier line and is no part of the
    // answer.
    out.widths.assign(run.widths, run.widths + run.count);
    out.edgePositions.assign(run.edgePositions, run.edgePositions + run.edgeCount);
    out.edgeIndices.assign(run.edgeIndices, run.edgeIndices + run.edgeCount);
    out.narrowest = run.narrowest;
    out.colourFlag = run.colourFlag;
    out.reversed = run.reversed;
    out.ordered.assign(engine.line.ordered, engine.line.ordered + engine.line.orderedCount);
    out.pendingCount = engine.line.pendingCount;
    out.extent = engine.candidateExtent;
    return out;
}

TEST(SearchFormTest, DispatcherLeavesTheSameRunInBothForms) {
    std::vector<Frame> frames;
    for (const Frame& f : fixtureFrames())
        if (f.name == "code128_upright" || f.name == "ean13_blurred_low_contrast" ||
            f.name == "code39_blurred_at_2_pixels" || f.name == "i2of5_turned" || f.name == "noise_only" ||
            f.name == "pharmacode_upright")
            frames.push_back(f);
    // An exact count, so a renamed or missing fixture stops the test here instead of quietly
    // narrowing what it covers.
    ASSERT_EQ(frames.size(), 6u) << "frames missing: tests/fixtures/linear_frames.py";
    for (const double sigma : {4.0, 20.0})
        frames.push_back(linearframes::noiseFrame(sigma));

    LinearDecoderHandle* handle = linearDecoderCreate(752, 752);
    LinearDecoder& engine = *handle->engine;
    // One copy of the line, reused throughout, from which the second form gets the same start as
    // the first.
    const auto saved = std::make_unique<ScanLine>();
    int32_t lines = 0;
    int32_t reads = 0;
    for (const Frame& frame : frames) {
        // Pointers into the frame's own pixels, stored row after row: with 752 columns, row 2
        // begins at byte 1504. Both the frame and this vector have to outlive the sampling of its
        // lines.
        std::vector<const uint8_t*> rows;
        for (int32_t r = 0; r < frame.rows; ++r)
            rows.push_back(frame.pixels.data() + static_cast<size_t>(r) * frame.columns);
        // Every width decoder, and Pharmacode alone, whose bars are never quiet zones.
        for (const int32_t symbology : {-1, 10}) {
            LinearDecoderConfig config = kDefaultLinearDecoderConfig;
            config.symbology = symbology;
            engine.clampConfig(config, frame.rows, frame.columns);
            engine.setImage(frame.rows, frame.columns, rows.data());
            // Every third row is enough: a frame of 480 rows gives rows 2, 5 and so on to 479,
            // which is 160 lines.
            for (int32_t row = 2; row < frame.rows; row += 3) {
                SCOPED_TRACE(frame.name + " row " + std::to_string(row) + " symbology " + std::to_string(symbology));
                // The same first and last row, with the columns from edge to edge, make a level
                // line across the whole frame.
                engine.line.firstRow = engine.line.lastRow = row;
                engine.line.firstColumn = 0;
                engine.line.lastColumn = frame.columns - 1;
                // The distance between the end columns, not the number of pixels: 751 for 752
                // columns.
                const int32_t length = frame.columns - 1;
                // Sampled once for each row; both levels and all three contrasts below extract
                // their edges from this sampling.
                engine.sampleScanLine();
                for (const EdgeLevel level : {EdgeLevel::extremes, EdgeLevel::neighbourhood})
                    for (const int32_t contrast : {6, 13, 30}) {
                        // Grows with the length, so a contrast asks the same of a narrow frame as
                        // of a wide one. Contrast 6 over a length of 751 gives 45060.
                        const int32_t threshold = 10 * contrast * length;
                        if (!engine.extractEdges(threshold, length, level))
                            continue;
                        // The line is saved inside this loop, so the pass with flag 1 starts from
                        // what the fast dispatch with flag 0 left. The two forms still start alike
                        // within each pass.
                        for (const uint8_t candidate : {0, 1}) {
                            engine.candidateFlag = candidate;
                            *saved = engine.line;
                            const LineOutcome plain = dispatchLine(engine, SearchForm::plain, threshold, length);
                            // A dispatch changes the edge lists in place, so the fast form needs
                            // the line as it was before the plain one ran.
                            engine.line = *saved;
                            const LineOutcome fast = dispatchLine(engine, SearchForm::fast, threshold, length);
                            EXPECT_TRUE(fast == plain) << "contrast " << contrast << " candidate " << int(candidate);
                            ++lines;
                            reads += plain.value >= 0 ? 1 : 0;
                        }
                    }
                // The loops above leave the flag at 1 after a dispatch; it is cleared so that the
                // next row is sampled without it.
                engine.candidateFlag = 0;
            }
        }
    }
    linearDecoderDestroy(&handle);
    // Lines without edges are skipped, so these floors keep the test from passing with little or
    // nothing compared.
    EXPECT_GE(lines, 1000);
    EXPECT_GE(reads, 20);
}

// A line read at its extremes and then, with its edges placed again, at the
// neighbourhood level and at the extremes once more: the dispatches after the
// first take their admissions' lookups from the first, and each must leave
// what the plain form leaves on edges extracted afresh at that level. While
// a candidate is probed a read may end the first dispatch early, leaving its
// lookups short; on noise some dispatches make more admissions than the log
// holds.
TEST(SearchFormTest, DispatchesFromEdgesPlacedAgainLeaveWhatThePlainFormLeaves) {
    std::vector<Frame> frames;
    for (const Frame& f : fixtureFrames())
        if (f.name == "code128_upright" || f.name == "ean13_blurred_low_contrast" ||
            f.name == "code39_blurred_at_2_pixels" || f.name == "noise_only" || f.name == "pharmacode_upright")
            frames.push_back(f);
    ASSERT_EQ(frames.size(), 5u) << "frames missing: tests/fixtures/linear_frames.py";
    frames.push_back(linearframes::noiseFrame(20.0));

    LinearDecoderHandle* handle = linearDecoderCreate(752, 752);
    LinearDecoder& engine = *handle->engine;
    // Keeps the fast form's line while the plain form works in the same engine.
    const auto fastLine = std::make_unique<ScanLine>();
    int32_t lines = 0;
    int32_t reads = 0;
    int32_t fullLogs = 0;
    for (const Frame& frame : frames) {
        std::vector<const uint8_t*> rows;
        for (int32_t r = 0; r < frame.rows; ++r)
            rows.push_back(frame.pixels.data() + static_cast<size_t>(r) * frame.columns);
        LinearDecoderConfig config = kDefaultLinearDecoderConfig;
        config.symbology = -1;
        engine.clampConfig(config, frame.rows, frame.columns);
        engine.setImage(frame.rows, frame.columns, rows.data());
        for (int32_t row = 2; row < frame.rows; row += 4) {
            engine.line.firstRow = engine.line.lastRow = row;
            engine.line.firstColumn = 0;
            engine.line.lastColumn = frame.columns - 1;
            const int32_t length = frame.columns - 1;
            engine.sampleScanLine();
            for (const int32_t contrast : {6, 30})
                for (const uint8_t candidate : {0, 1}) {
                    SCOPED_TRACE(frame.name + " row " + std::to_string(row) + " contrast " +
                                 std::to_string(contrast) + " candidate " + std::to_string(candidate));
                    engine.candidateFlag = candidate;
                    const int32_t threshold = 10 * contrast * length;
                    // Extracted anew for each contrast and flag, so each sequence starts from its
                    // own first dispatch.
                    if (!engine.extractEdges(threshold, length, EdgeLevel::extremes))
                        continue;
                    // The outcome is dropped: this dispatch is run for the admissions it logs in
                    // engine.line, which the fast dispatches below draw on.
                    dispatchLine(engine, SearchForm::fast, threshold, length);
                    // A count equal to the capacity means the log is full, so later dispatches may
                    // need lookups it doesn't hold.
                    fullLogs += engine.line.admissions.count == kLoggedAdmissions ? 1 : 0;
                    // Changes to the other level and then back, so edges are placed again both
                    // away from the first level and onto it.
                    for (const EdgeLevel level : {EdgeLevel::neighbourhood, EdgeLevel::extremes}) {
                        ASSERT_TRUE(engine.placeEdgesAgain(level));
                        const LineOutcome fast = dispatchLine(engine, SearchForm::fast, threshold, length);
                        *fastLine = engine.line;
                        // Overwrites the line the fast form left, which is why that line is copied
                        // first. The plain form thus owes nothing to the edges placed again.
                        ASSERT_TRUE(engine.extractEdges(threshold, length, level));
                        const LineOutcome plain = dispatchLine(engine, SearchForm::plain, threshold, length);
                        EXPECT_TRUE(fast == plain) << "level " << static_cast<int>(level);
                        ++lines;
                        reads += plain.value >= 0 ? 1 : 0;
                        // The fast form goes on from its own lists and lookups.
                        engine.line = *fastLine;
                    }
                }
            engine.candidateFlag = 0;
        }
    }
    linearDecoderDestroy(&handle);
    EXPECT_GE(lines, 500);
    EXPECT_GE(reads, 20);
    EXPECT_GE(fullLogs, 10) << "dispatches that fill the log";
}

// Random profiles of a few grey levels, where edges of equal amplitude and
// elements of equal width meet: runs tie on their scores and admitted edges
// merge with neighbours as strong as themselves.
TEST(SearchFormTest, DispatcherLeavesTheSameRunOnProfilesOfFewLevels) {
    LinearDecoderHandle* handle = linearDecoderCreate(752, 752);
    LinearDecoder& engine = *handle->engine;
    const auto saved = std::make_unique<ScanLine>();
    // A flat image that only gives the engine something to be set to; the lines tested come from
    // setProfile.
    std::vector<uint8_t> image(480 * 752, 200);
    std::vector<const uint8_t*> rows;
    for (int32_t r = 0; r < 480; ++r)
        rows.push_back(image.data() + static_cast<size_t>(r) * 752);
    // A fixed seed repeats the same profiles on each run with a given standard library. The
    // generator isn't reseeded between symbologies, so the second one gets profiles of its own.
    std::mt19937 random(3);
    const std::vector<int32_t> levels = {20, 60, 100, 140, 200};
    int32_t lines = 0;
    for (const int32_t symbology : {-1, 10}) {
        LinearDecoderConfig config = kDefaultLinearDecoderConfig;
        config.symbology = symbology;
        engine.clampConfig(config, 480, 752);
        engine.setImage(480, 752, rows.data());
        for (int32_t profile = 0; profile < 300; ++profile) {
            std::vector<int32_t> greys;
            // The last stretch may run past 240, to 245 at most: 239 greys and a stretch of six.
            // Neighbouring stretches can draw the same grey and join into one wider element.
            while (greys.size() < 240) {
                const int32_t grey = levels[std::uniform_int_distribution<size_t>(0, levels.size() - 1)(random)];
                greys.insert(greys.end(), std::uniform_int_distribution<size_t>(1, 6)(random), grey);
            }
            setProfile(engine, greys);
            for (const int32_t threshold : {250, 400, 600}) {
                SCOPED_TRACE("profile " + std::to_string(profile) + " threshold " + std::to_string(threshold) +
                             " symbology " + std::to_string(symbology));
                if (!engine.extractEdges(threshold, kUnitLength))
                    continue;
                *saved = engine.line;
                const LineOutcome plain = dispatchLine(engine, SearchForm::plain, threshold, kUnitLength);
                engine.line = *saved;
                const LineOutcome fast = dispatchLine(engine, SearchForm::fast, threshold, kUnitLength);
                EXPECT_TRUE(fast == plain);
                ++lines;
            }
        }
    }
    linearDecoderDestroy(&handle);
    // Two symbologies, 300 profiles and three thresholds give at most 1800 lines, so more than
    // half of them must yield edges.
    EXPECT_GE(lines, 1000);
}

} // namespace
