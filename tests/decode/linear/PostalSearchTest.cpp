// The postal search on zint frames (tests/fixtures/linear_frames.py), through
// the call interface, with the engine kept to look at its postal records.
#include "EngineFixture.h"
#include "LinearSymbols.h"
#include "support/LinearFrames.h"

#include "decode/linear/IntelligentMailCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using linearframes::Frame;

const Frame& frameNamed(const std::string& name) {
    static const std::vector<Frame> frames =
        linearframes::loadFrames(QUELO_FIXTURE_DIR "/linear_frames");
    for (const Frame& f : frames)
        if (f.name == name)
            return f;
    static const Frame none;
    return none;
}

// A decode as the Barcode tool makes it (ten codes, grading on, depth 2),
// without a time limit; the engine stays for the test to look into.
class PostalDecode {
public:
    PostalDecode(const Frame& frame, int32_t symbology, int32_t grading = 1)
        : pixels(frame.pixels) {
        for (int32_t r = 0; r < frame.rows; ++r)
            rows.push_back(pixels.data() + static_cast<size_t>(r) * frame.columns);
        engine = linearDecoderCreate(752, 752);
        handle = linearDecoderConfigure(engine, 10, symbology, 0, grading, 0, 0, 10, 0, 2, 0, 2, 8,
                                        -1, -1, -1, -1);
        answer = linearDecoderDecode(handle, frame.rows, frame.columns, rows.data());
        header = *linearDecoderGetResultsHeader(handle);
    }
    ~PostalDecode() { linearDecoderDestroy(&engine); }
    PostalDecode(const PostalDecode&) = delete;
    PostalDecode& operator=(const PostalDecode&) = delete;

    const LinearDecodeResult* result(int32_t index = 0) {
        return linearDecoderGetResult(handle, index);
    }
    const LinearDecoder& decoder() const { return *handle->engine; }

    std::vector<uint8_t> pixels;
    std::vector<const uint8_t*> rows;
    LinearDecoderHandle* engine;
    LinearDecoderHandle* handle;
    int32_t answer;
    DecodeResultsHeader header;
};

// A row of regular bars, 3 pixels wide at a pitch of 6 and 25 high, along
// a line turned by `degrees` from the first bar's middle at `start`.
struct BarRow {
    ImagePoint start;
    int32_t bars;
    double degrees;

    static constexpr int32_t kPitch = 6;
    static constexpr int32_t kWidth = 3;
    static constexpr int32_t kHalfHeight = 12;

    void drawOn(TestImage& image) const {
        const double c = std::cos(degrees * M_PI / 180.0);
        const double s = std::sin(degrees * M_PI / 180.0);
        for (int32_t r = 0; r < image.rows; ++r) {
            for (int32_t col = 0; col < image.columns; ++col) {
                const double along = (col - start.column) * c + (r - start.row) * s;
                const double across = (r - start.row) * c - (col - start.column) * s;
                if (along >= 0 && along < bars * kPitch && std::fmod(along, kPitch) < kWidth &&
                    std::abs(across) <= kHalfHeight)
                    image.at(r, col) = 30;
            }
        }
    }
    // Where a bar's trailing edge crosses the row's middle line.
    ImagePoint barEnd(int32_t bar) const {
        const double along = bar * kPitch + kWidth;
        return {start.row +
                    static_cast<int32_t>(std::lround(along * std::sin(degrees * M_PI / 180.0))),
                start.column +
                    static_cast<int32_t>(std::lround(along * std::cos(degrees * M_PI / 180.0)))};
    }
};

std::string statesAsLetters(const std::vector<uint8_t>& states) {
    std::string letters;
    for (const uint8_t s : states)
        letters += "TADF"[s];
    return letters;
}

TEST(PostalSearchTest, ReadsOneCodeADecodeWhateverTheMaximum) {
    // A second Intelligent Mail symbol pasted below the first.
    Frame frame = frameNamed("imail_0_upright");
    const Frame& other = frameNamed("imail_11_upright");
    ASSERT_GT(frame.rows, 0);
    for (int32_t r = 200; r < 280; ++r)
        std::copy_n(other.pixels.begin() + r * other.columns, other.columns,
                    frame.pixels.begin() + (r + 160) * frame.columns);
    PostalDecode decode(frame, kIntelligentMail);
    EXPECT_EQ(decode.answer, 1);
    EXPECT_EQ(decode.header.count, 1);
}

TEST(PostalSearchTest, HeaderStatusIsTheResultStatus) {
    struct Case {
        const char* frame;
        int32_t symbology;
        int32_t status;
    };
    const Case cases[] = {
        {"postnet_5_upright", kPostnet, kResultRead},
        {"postnet_5_wrong_check", kPostnet, kResultCheckFailed},
        {"imail_9_upright", kIntelligentMail, kResultRead},
    };
    for (const Case& c : cases) {
        PostalDecode decode(frameNamed(c.frame), c.symbology);
        ASSERT_EQ(decode.header.count, 1) << c.frame;
        EXPECT_EQ(decode.result()->status, c.status) << c.frame;
        EXPECT_EQ(decode.header.status, c.status) << c.frame;
    }
}

TEST(PostalSearchTest, ChosenSymbologyAloneIsRead) {
    struct Case {
        const char* what;
        const char* frame;
        int32_t symbology;
        int32_t count;
    };
    const Case cases[] = {
        {"Postnet asked, Intelligent Mail shown", "imail_0_upright", kPostnet, 0},
        {"Intelligent Mail asked, Postnet shown", "postnet_11_upright", kIntelligentMail, 0},
        {"the third postal kind has no decoder", "postnet_11_upright", kThirdPostalLocator, 0},
        {"all linear codes leave the postal codes out", "postnet_11_upright", -1, 0},
    };
    for (const Case& c : cases) {
        PostalDecode decode(frameNamed(c.frame), c.symbology);
        EXPECT_EQ(decode.header.count, c.count) << c.what;
    }
    // The third kind's locator looks for its own bar count, but nothing reads its rows.
    PostalDecode third(frameNamed("postnet_11_upright"), kThirdPostalLocator);
    EXPECT_GT(third.decoder().postalSearch.blockCount, 0);
    EXPECT_EQ(third.answer, 0);
}

TEST(PostalSearchTest, APostalCodeIsGradedOnItsOneLine) {
    PostalDecode decode(frameNamed("imail_0_upright"), kIntelligentMail);
    ASSERT_EQ(decode.header.count, 1);
    const float* g = decode.result()->grades;
    // Black on white: every grade 4 but the decodability postal codes lack.
    for (const int32_t i : {9, 10, 11, 12, 13, 14, 15})
        EXPECT_EQ(g[i], 4.0f) << "line grade " << i;
    EXPECT_EQ(g[16], -1.0f);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(g[18 + i], g[9 + i]) << "symbol grade " << i;
    EXPECT_EQ(decode.result()->lines[0].selected, 1);
}

TEST(PostalSearchTest, PrintRecordSpellsTheBarsInReadingOrder) {
    struct Case {
        const char* frame;
        const char* symbol;
        bool wholePixels; // bars and spaces drawn 4 pixels wide, not resampled
    };
    const Case cases[] = {
        {"imail_0_upright", "imail_routing_0", true},
        {"imail_11_half_turn", "imail_routing_11", true},
        {"imail_9_quarter_turn", "imail_routing_9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        PostalDecode decode(frameNamed(c.frame), kIntelligentMail);
        ASSERT_EQ(decode.header.count, 1);
        const PostalGradingRecord& record = *decode.result()->postalGrading;
        const LinearSymbol symbol = linearSymbolNamed(c.symbol);
        EXPECT_EQ(std::string(record.stateLetters, kImbBars), statesAsLetters(symbol.states));
        int32_t counts[kBarStates] = {};
        for (const uint8_t s : symbol.states)
            ++counts[s];
        for (int32_t s = 0; s < kBarStates; ++s)
            EXPECT_EQ(record.stateCounts[s], counts[s]) << "state " << s;
        for (int32_t q = 0; q < kPostalQuietZones; ++q)
            EXPECT_EQ(record.quietZoneGrades[q], 4) << "quiet zone " << q;
        for (int32_t k = 0; k < kImbBars && c.wholePixels; ++k) {
            EXPECT_EQ(record.notTooSmallGrade[k], 4)
                << "bar " << k << " size " << record.sizePercent[k];
            EXPECT_EQ(record.notTooLargeGrade[k], 4)
                << "bar " << k << " size " << record.sizePercent[k];
            EXPECT_NEAR(record.barAngles[k], 90.0f, 3.0f) << "bar " << k;
            EXPECT_GT(record.barContrasts[k], 200.0f) << "bar " << k;
        }
    }
}

TEST(PostalSearchTest, PrintFaultsShowInTheirMeasures) {
    const Frame& clean = frameNamed("imail_0_upright");
    PostalDecode reference(clean, kIntelligentMail);
    ASSERT_EQ(reference.header.count, 1);
    const LinearDecodeResult& read = *reference.result();
    // Corners: first bar's foot, its top, the last bar's top, its foot.
    const int32_t top = read.corners[2];
    const int32_t left = read.corners[3];
    const int32_t right = read.corners[5];
    const int32_t foot = read.corners[0];

    // A dash above the middle of the symbol, in the outer half of the top
    // quiet zone (a pitch high), clear of the bars' ends.
    Frame spotted = clean;
    for (int32_t r = top - 8; r < top - 6; ++r)
        for (int32_t c = (left + right) / 2; c < (left + right) / 2 + 20; ++c)
            spotted.pixels[r * spotted.columns + c] = 0;
    PostalDecode spot(spotted, kIntelligentMail);
    ASSERT_EQ(spot.header.count, 1);
    const PostalGradingRecord& zones = *spot.result()->postalGrading;
    EXPECT_EQ(zones.quietZoneGrades[0], 4) << "first side";
    EXPECT_EQ(zones.quietZoneGrades[1], 0) << "top";
    EXPECT_EQ(zones.quietZoneGrades[2], 4) << "last side";
    EXPECT_EQ(zones.quietZoneGrades[3], 4) << "bottom";

    // The first full bar printed twice as wide, into the space after it.
    const LinearSymbol symbol = linearSymbolNamed("imail_routing_0");
    int32_t full = 0;
    while (symbol.states[full] != kFullBar)
        ++full;
    const int32_t column = read.postalGrading->barCentreX[full];
    Frame thick = clean;
    for (int32_t r = top; r <= foot; ++r)
        for (int32_t c = column + 2; c < column + 4; ++c)
            thick.pixels[r * thick.columns + c] = 0;
    PostalDecode wide(thick, kIntelligentMail);
    ASSERT_EQ(wide.header.count, 1);
    const PostalGradingRecord& sizes = *wide.result()->postalGrading;
    EXPECT_EQ(sizes.notTooLargeGrade[full], 0) << "size " << sizes.sizePercent[full];
    EXPECT_EQ(sizes.notTooLargeGrade[full + 2], 4) << "size " << sizes.sizePercent[full + 2];
}

TEST(PostalSearchTest, TargetCountLocatorTakesTheRowNearestItsCount) {
    struct Case {
        const char* what;
        std::vector<BarRow> rows;
        int32_t count;  // 0: no row taken
        int32_t chosen; // the row whose ends are found
    };
    const int32_t n = kTargetBarCount;
    const Case cases[] = {
        {"a row of the count, level", {{{120, 200}, n, 0.0}}, n, 0},
        {"a row of the count, turned", {{{110, 200}, n, 5.0}}, n, 0},
        {"a shorter row", {{{120, 200}, n - 12, 0.0}}, n - 12, 0},
        {"a row of three bars more is another kind's", {{{120, 200}, n + 3, 0.0}}, 0, 0},
        {"of two rows, the nearer count",
         {{{60, 150}, n - 6, 0.0}, {{170, 150}, n + 2, 0.0}},
         n + 2,
         1},
        {"of two rows, not one of too many bars",
         {{{60, 150}, n + 4, 0.0}, {{170, 150}, n - 6, 0.0}},
         n - 6,
         1},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(240, 752);
        for (const BarRow& row : c.rows)
            row.drawOn(fixture.image);
        ImagePoint first{};
        ImagePoint last{};
        int32_t pitch = 0;
        const int32_t count =
            fixture.engine.locateTargetCountRow(0, 0, 751, 239, first, last, pitch);
        EXPECT_EQ(count, c.count) << c.what;
        if (c.count == 0)
            continue;
        const BarRow& row = c.rows[c.chosen];
        const ImagePoint firstEnd = row.barEnd(0);
        const ImagePoint lastEnd = row.barEnd(row.bars - 1);
        EXPECT_LE(std::abs(first.row - firstEnd.row), 2) << c.what;
        EXPECT_LE(std::abs(first.column - firstEnd.column), 3) << c.what;
        EXPECT_LE(std::abs(last.row - lastEnd.row), 2) << c.what;
        EXPECT_LE(std::abs(last.column - lastEnd.column), 3) << c.what;
        EXPECT_NEAR(pitch, BarRow::kPitch, 1) << c.what;
        const PostalSearchState& p = fixture.engine.postalSearch;
        for (int32_t i = 0; i < p.candidateCount; ++i)
            EXPECT_GE(p.candidates[i].score, 10) << c.what << ": candidate " << i;
    }
}

// Four-state bars 2 pixels wide at a pitch of 4: trackers on rows 97 to 103,
// ascenders from row 90, descenders to row 110, full bars both.
void drawFourStateBars(TestImage& image, const std::string& states, int32_t firstColumn) {
    for (size_t k = 0; k < states.size(); ++k) {
        const char s = states[k];
        const int32_t top = s == 'A' || s == 'F' ? 90 : 97;
        const int32_t bottom = s == 'D' || s == 'F' ? 110 : 103;
        for (int32_t r = top; r <= bottom; ++r)
            for (int32_t c = 0; c < 2; ++c)
                image.at(r, firstColumn + 4 * static_cast<int32_t>(k) + c) = 20;
    }
}

TEST(PostalSearchTest, IntelligentMailEndsStayOnTheTrackerBand) {
    struct Case {
        const char* what;
        std::string states;
    };
    const Case cases[] = {
        // The short bars below the row are the one ascender and the trackers'.
        {"end bars mostly tall below",
         "FDFADFFDTATDTFTADTATDTDFATFTDATDFTFADTAFATDTFTDADFTADFFDFADFFDF"},
        // Nothing short above the row at the ends: nothing tells how far to move.
        {"end bars all tall above",
         "FAFAAFFATATDTFTADTATDTDFATFTDATDFTFADTAFATDTFTDADFTAFAAFFAFAFA"},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(200, 400);
        drawFourStateBars(fixture.image, c.states, 60);
        // A row along the middle of the trackers, from the first bar to the last.
        ImagePoint first = {100, 61};
        ImagePoint last = {100, 60 + 4 * static_cast<int32_t>(c.states.size()) - 3};
        fixture.engine.refineRowEndsLong(first, last);
        EXPECT_GT(fixture.engine.postalSearch.barCount, 20) << c.what;
        EXPECT_LE(std::abs(first.row - 100), 1) << c.what;
        EXPECT_LE(std::abs(last.row - 100), 1) << c.what;
    }
}

TEST(PostalSearchTest, CandidateLineFollowsTheBlocksOfMostBars) {
    // A four-state row with a few bar ends beside its start, below its
    // trackers: the block they fall in meets few bars, on another band.
    const std::string states = "TADFTADFTADFTADFTADFTADFTADFTADFTADFTADFTADFTADFTADFTADFTADF";
    EngineFixture fixture(240, 752);
    drawFourStateBars(fixture.image, states, 96);
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t r = 105; r <= 112; ++r)
            for (int32_t c = 0; c < 2; ++c)
                fixture.image.at(r, 84 + 4 * k + c) = 20;
    const int32_t count = fixture.engine.findPostalCandidates(0, 0, 751, 239, 15);
    ASSERT_GT(count, 0);
    const PostalCandidate& best = fixture.engine.postalSearch.candidates[0];
    // The line stays on the trackers from the row's first bar to its last.
    for (const int32_t column : {96, 96 + 4 * static_cast<int32_t>(states.size() - 1)}) {
        const double row =
            best.row + static_cast<double>(column - best.column) * best.rowPart / best.columnPart;
        EXPECT_GE(row, 97.0) << "column " << column;
        EXPECT_LE(row, 103.0) << "column " << column;
    }
}

} // namespace

// The block scan reads its sample rows through their row pointers. The
// candidates it gives on turned frames and on noise are those that reading
// each pixel through pixel() gave: count and a digest of every candidate.
TEST(PostalSearchTest, BlockScanGivesTheCandidatesOfThePerPixelReads) {
    struct Case {
        const char* what;
        int32_t count;
        uint64_t digest;
    };
    const Case cases[] = {
        {"imail_5_turned", 4, 9271415587047607522ull},
        {"imail_9_quarter_turn", 2, 1021574098648572224ull},
        {"postnet_11_turned", 6, 12443208767678693852ull},
        {"noise", 14, 8865052206394114998ull},
    };
    for (const Case& c : cases) {
        const bool noise = std::string(c.what) == "noise";
        const Frame& frame = frameNamed(noise ? "imail_5_turned" : c.what);
        ASSERT_GT(frame.rows, 0) << c.what;
        EngineFixture fixture(frame.rows, frame.columns);
        uint32_t seed = 12345;
        for (size_t i = 0; i < fixture.image.pixels.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            fixture.image.pixels[i] = noise ? static_cast<uint8_t>(seed >> 24) : frame.pixels[i];
        }
        const int32_t count =
            fixture.engine.findPostalCandidates(0, 0, frame.columns - 1, frame.rows - 1, 15);
        uint64_t digest = 14695981039346656037ull;
        for (int32_t i = 0; i < count; ++i) {
            const PostalCandidate& p = fixture.engine.postalSearch.candidates[i];
            for (const int32_t v : {p.row, p.column, p.rowPart, p.columnPart, p.score})
                digest = (digest ^ static_cast<uint32_t>(v)) * 1099511628211ull;
        }
        EXPECT_EQ(count, c.count) << c.what;
        EXPECT_EQ(digest, c.digest) << c.what;
    }
}
