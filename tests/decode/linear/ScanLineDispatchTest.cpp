/*
 * Checks how the engine splits a scan line into runs of elements, offers them to width decoders,
 * admits weak edges and judges quiet zones. Recording decoders stand in the table: they note each
 * run they are handed and answer as the global recorder tells them. A test sets up the recorder
 * and the engine's settings, lays a grey profile, extracts its edges and decodes, then compares
 * the recorded runs and the answer. The recorder outlives a decode, so it is reset for each test
 * and again between cases.
 */
#include "EngineFixture.h"
#include "LineProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using Widths = std::vector<float>;
using Edges = std::vector<int32_t>;

// What the recording decoders were handed, and how they answer.
struct Recorder {
    std::vector<int32_t> calls;
    std::vector<Widths> runs;
    std::vector<uint8_t> colourFlags;
    int32_t reader = 0;   // the decoder that reads, 0 none
    size_t readsFromCall = 1; // it reads from this call on
    int32_t readValue = 0;
    int32_t symbolStart = 0;
    // An end is one past the last element of the symbol, as the run's own count is.
    int32_t symbolEnd = -1; // -1: to the run's end
    uint8_t reversed = 0;
    float decodability = 0.75f;
    uint8_t checkValid = 1;
};
// Global, because the table entries are plain functions with no object of their own to keep
// records in.
Recorder recorder;

// Each Id makes a separate function, so several entries in one table can be told apart by the
// number they record.
template <int32_t Id>
int32_t recordingDecoder(LinearDecoder& engine, WidthDecode& read) {
    const ElementRun& run = engine.run;
    recorder.calls.push_back(Id);
    // Copied at once: the engine's run can change between offers, and changes after a read, before
    // the test looks at it.
    recorder.runs.emplace_back(run.widths, run.widths + run.count);
    recorder.colourFlags.push_back(run.colourFlag);
    // The current call is already counted, so readsFromCall = 2 refuses the first offer and reads
    // the second. With reader 0 no decoder reads, since the Ids in use start at 1.
    if (recorder.reader != Id || recorder.calls.size() < recorder.readsFromCall)
        return kNoSymbol;
    // A decoder reports where the symbol lies through the engine's run, and the quiet zones are
    // measured from there.
    engine.run.symbolStart = recorder.symbolStart;
    engine.run.symbolEnd = recorder.symbolEnd < 0 ? run.count : recorder.symbolEnd;
    engine.run.reversed = recorder.reversed;
    read.decodability = recorder.decodability;
    read.checkValid = recorder.checkValid;
    return recorder.readValue;
}

// With all bits set, the entry is offered whichever symbology is selected.
constexpr uint32_t kAnySymbology = 0xFFFFFFFFu;
const WidthDecoderEntry kOneDecoder[] = {{kAnySymbology, recordingDecoder<1>}};

struct Answer {
    int32_t value;
    float decodability;
    uint8_t quietZoneMet;
    uint8_t checkValid;
};

class ScanLineDispatchTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture, and so a new engine, for each test, but the global
    // recorder would carry over.
    void SetUp() override { recorder = Recorder{}; }

    // Lays the profile, extracts its edges and decodes the line.
    Answer decodeLine(const std::vector<int32_t>& greys, int32_t firstColumn = 100,
                      const WidthDecoderEntry* decoders = kOneDecoder, int32_t decoderCount = 1) {
        setProfile(engine(), greys, firstColumn);
        EXPECT_TRUE(engine().extractEdges(kStrongThreshold, kUnitLength));
        return decodeAgain(decoders, decoderCount);
    }

    // Decodes the edges as they stand, without extracting them again. Tests use it to look at the
    // line or change the engine between extraction and decoding, or to decode the same line twice.
    Answer decodeAgain(const WidthDecoderEntry* decoders = kOneDecoder, int32_t decoderCount = 1) {
        Answer answer = {0, -1.0f, 0, 0};
        answer.value = engine().decodeScanLine(decoders, decoderCount, kStrongThreshold, kUnitLength,
                                               answer.decodability, answer.quietZoneMet, answer.checkValid);
        return answer;
    }

    LinearDecoder& engine() { return fixture.engine; }

    EngineFixture fixture;
};

Widths asWidths(const std::vector<int32_t>& widths) {
    return Widths(widths.begin(), widths.end());
}

TEST_F(ScanLineDispatchTest, ALineWithoutAWideGapIsOneRun) {
    const std::vector<int32_t> widths = {2, 4, 2, 6, 2, 2, 8, 2, 4, 2, 2};
    // The widest element is 8 samples, four times the narrowest, too little to split the line.
    decodeLine(barGreys(30, widths, 30));
    ASSERT_EQ(recorder.runs.size(), 1u);
    EXPECT_EQ(recorder.runs[0], asWidths(widths));
    EXPECT_EQ(recorder.colourFlags[0], 1) << "the run begins with a bar";
}

TEST_F(ScanLineDispatchTest, OfTwoEqualRunsTheOneBehindAQuietZoneIsDecoded) {
    const std::vector<int32_t> first = {2, 2, 2, 2, 2, 2, 2};
    const std::vector<int32_t> second = {3, 3, 3, 3, 3, 3, 3};
    std::vector<int32_t> widths = first;
    // Both runs have seven elements, so length can't decide between them. The gap is bounded by an
    // edge on its far side, while the 30 samples before the first run have no edge there.
    widths.push_back(40); // 20 narrow elements
    widths.insert(widths.end(), second.begin(), second.end());
    decodeLine(barGreys(30, widths, 30));
    ASSERT_FALSE(recorder.runs.empty());
    EXPECT_EQ(recorder.runs[0], asWidths(second));
}

TEST_F(ScanLineDispatchTest, WithoutSpareElementsAnEvenRunLosesItsLastElement) {
    struct Case {
        int32_t spareElements;
        size_t handed;
    };
    // Sixty elements begin with a bar and end with a space; dropping that space leaves 59, which
    // begin and end with a bar.
    const Case cases[] = {{0, 59}, {-1, 60}, {3, 60}};
    // Sixty elements, ended by a bar wide enough for a quiet zone.
    std::vector<int32_t> widths(60, 2);
    for (size_t i = 0; i < widths.size(); i += 7)
        widths[i] = 4;
    // Fifteen times the narrowest element, so it splits the line and stays out of the run of
    // sixty.
    widths.push_back(30);
    for (const Case& c : cases) {
        recorder = Recorder{};
        engine().active.spareElements = c.spareElements;
        decodeLine(barGreys(30, widths, 30));
        ASSERT_FALSE(recorder.runs.empty()) << c.spareElements;
        EXPECT_EQ(recorder.runs[0].size(), c.handed) << c.spareElements;
        // The first element is 4 wide and the second 2, so this shows that the element was lost at
        // the end and not at the start.
        EXPECT_EQ(recorder.runs[0][0], 4.0f);
    }
}

TEST_F(ScanLineDispatchTest, PostalAndPharmacodeSelectionsSplitAtNarrowerQuietZones) {
    struct Case {
        const char* what;
        int32_t symbology;
        int32_t wideElement; // 7 narrow elements wide
        size_t handed;
    };
    // A split at element 5 leaves five elements before it and seven behind, and the longer part is
    // offered first. Even elements are bars and odd ones spaces, which is why elements 5 and 6
    // differ for Pharmacode.
    const Case cases[] = {
        {"width-modulated: 10 narrow needed", -1, 5, 13},
        {"Postnet: 6 narrow split", 8, 5, 7},
        {"Pharmacode: a space splits", 10, 5, 7},
        {"Pharmacode: a bar does not", 10, 6, 13},
    };
    for (const Case& c : cases) {
        recorder = Recorder{};
        engine().setSymbology(c.symbology);
        std::vector<int32_t> widths(13, 2);
        widths[c.wideElement] = 14;
        decodeLine(barGreys(30, widths, 30));
        ASSERT_FALSE(recorder.runs.empty()) << c.what;
        EXPECT_EQ(recorder.runs[0].size(), c.handed) << c.what;
    }
}

TEST_F(ScanLineDispatchTest, DecodersRunInTheirOrderWhileEnabledUntilOneReads) {
    const WidthDecoderEntry decoders[] = {
        {symbologyFlag(kCode128), recordingDecoder<1>},
        {symbologyFlag(kEan13), recordingDecoder<2>},
        {symbologyFlag(kCode39), recordingDecoder<3>},
        {symbologyFlag(kCodabar), recordingDecoder<4>},
    };
    struct Case {
        int32_t selection;
        int32_t reader;
        std::vector<int32_t> calls;
        int32_t value;
    };
    // In the first case decoder 2 is passed over as not selected, decoder 1 is asked but does not
    // read, and decoder 3 does. In the second, decoder 1 reads and the others are not asked.
    const Case cases[] = {
        {0x0600, 3, {1, 3}, kCode39},      // Code 128 and Code 39 selected
        {0x0E00, 1, {1}, kCode128},        // the first that reads ends the offer
        {0x2800, 0, {2, 4}, kNoSymbol},    // EAN-13 and Codabar, neither reads
    };
    for (const Case& c : cases) {
        recorder = Recorder{};
        recorder.reader = c.reader;
        recorder.readValue = c.value;
        engine().setSymbology(c.selection);
        engine().active.quietZone = 0;
        const Answer answer = decodeLine(barGreys(30, {2, 4, 2, 6, 2, 2, 8}, 30), 100, decoders, 4);
        // Without a read the line is offered once: no edge is left to admit.
        EXPECT_EQ(recorder.calls, c.calls) << c.selection;
        EXPECT_EQ(answer.value, c.value) << c.selection;
        // The recorder's decodability and check flag reach the caller only through a decoder that
        // reads.
        if (c.reader != 0) {
            EXPECT_EQ(answer.decodability, 0.75f);
            EXPECT_EQ(answer.checkValid, 1);
        }
    }
}

// The first decoder that reads ends the offer, so the order of the table decides which symbology
// wins where two could read the same run. A change to the table needs the same change here.
TEST_F(ScanLineDispatchTest, TheDecodersAreOfferedInTheFixedOrder) {
    const int32_t order[] = {kCode128, kEan13, kEan8, kUpcE, kCode39, kCodabar,
                             kInterleaved2of5, kPostnet, kIntelligentMail, kPharmacode};
    ASSERT_EQ(std::size(kWidthDecoders), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(kWidthDecoders[i].flag, symbologyFlag(order[i])) << i;
}

// A bar, a space of six samples with a dip inside, and seven more elements.
std::vector<int32_t> spaceWithDip(const std::vector<int32_t>& dip) {
    // One bar, the space and seven more elements make nine. The rest starts with a bar, so the
    // space stays bounded on both sides.
    std::vector<int32_t> greys = barGreys(30, {3}, 0);
    greys.insert(greys.end(), {200, 200});
    greys.insert(greys.end(), dip.begin(), dip.end());
    const std::vector<int32_t> rest = barGreys(0, {3, 3, 3, 3, 3, 3, 3}, 30);
    greys.insert(greys.end(), rest.begin(), rest.end());
    return greys;
}

TEST_F(ScanLineDispatchTest, AnAdmittedEdgeSplitsAnElementOrLeavesTheRunUnchanged) {
    // The dip falls 15 grey levels, an edge too weak to be in use. Rising 15
    // again it pairs with another weak edge and splits the space in three;
    // rising 7 it has no partner and merges into its strong neighbour.
    struct Case {
        const char* what;
        std::vector<int32_t> dip;
        size_t offers;
    };
    const Case cases[] = {
        {"partner found: a new run", {185, 185, 200, 200}, 2},
        {"no partner: the same run, not offered again", {185, 185, 192, 192}, 1},
    };
    for (const Case& c : cases) {
        recorder = Recorder{};
        decodeLine(spaceWithDip(c.dip));
        ASSERT_EQ(recorder.runs.size(), c.offers) << c.what;
        EXPECT_EQ(recorder.runs[0].size(), 9u) << c.what;
        if (c.offers == 2) {
            // Nine elements become eleven as one space turns into three. Their widths must add up
            // to the old one, since the outer edges have not moved.
            EXPECT_EQ(recorder.runs[1].size(), 11u) << c.what;
            EXPECT_EQ(recorder.runs[1][1] + recorder.runs[1][2] + recorder.runs[1][3], recorder.runs[0][1]);
        }
    }
}

TEST_F(ScanLineDispatchTest, AdmittedEdgesFindTheirPlaceInTheOrderedList) {
    struct Case {
        const char* what;
        std::vector<int32_t> greys;
        Edges before;
        Edges after;
        size_t readingOffer; // the first offer after the one admission, which reads
    };
    // Edges are numbered along the line, and an edge's place in the list is odd or even as its
    // number is. If the first edge in use is odd, kNoEdge takes place 0 to keep that so. In the
    // last case edge 1 is admitted before edge 2, and edge 0, a rise of only 15, stays out, so the
    // placeholder remains.
    const Case cases[] = {
        {"before the first: fills the empty head",
         {200, 200, 160, 160, 255, 255, 20, 20, 200, 200, 20, 20, 200, 200, 20, 20, 200, 200},
         {kNoEdge, 1, 2, 3, 4, 5, 6, 7},
         {0, 1, 2, 3, 4, 5, 6, 7}, 2},
        {"after the last: appended",
         {200, 200, 20, 20, 200, 200, 20, 20, 200, 200, 20, 20, 200, 200, 20, 20, 200, 200, 160, 160},
         {0, 1, 2, 3, 4, 5, 6, 7},
         {0, 1, 2, 3, 4, 5, 6, 7, 8}, 2},
        // Four elements are too few to offer: the first offer follows the admission.
        {"an odd edge before an even first: a placeholder stays at the head",
         {200, 200, 215, 215, 170, 170, 255, 255, 20, 20, 200, 200, 20, 20, 200, 200},
         {2, 3, 4, 5, 6},
         {kNoEdge, 1, 2, 3, 4, 5, 6}, 1},
    };
    for (const Case& c : cases) {
        // A read ends the admissions: the list is seen after one.
        recorder = Recorder{};
        recorder.reader = 1;
        // Reading at this offer stops the engine right after one admission; without a read it
        // would go on to admit weaker edges and the list would show more than one step.
        recorder.readsFromCall = c.readingOffer;
        setProfile(engine(), c.greys);
        ASSERT_TRUE(engine().extractEdges(kStrongThreshold, kUnitLength)) << c.what;
        // Extraction alone has put the strong edges in the list; this is the state that the decode
        // then adds to.
        EXPECT_EQ(orderedEdges(engine().line), c.before) << c.what;
        decodeAgain();
        EXPECT_EQ(orderedEdges(engine().line), c.after) << c.what;
    }
}

TEST_F(ScanLineDispatchTest, EdgesAreAdmittedWhileAnyIsLeftOut) {
    // Five bars of 6 samples, each split by a space that rises only 60 grey
    // levels (a narrow space under blur): ten strong edges, five weak pairs.
    // Every pair is admitted, though the strong edges number only twice as many.
    std::vector<int32_t> greys(30, kSpaceGrey);
    for (int32_t bar = 0; bar < 5; ++bar) {
        // Two samples of bar, two of the weak space and two of bar, so a fully split bar gives
        // three elements of width 2.
        greys.insert(greys.end(), {kBarGrey, kBarGrey, 80, 80, kBarGrey, kBarGrey});
        greys.insert(greys.end(), 3, kSpaceGrey);
    }
    greys.insert(greys.end(), 27, kSpaceGrey);
    const Answer answer = decodeLine(greys);
    EXPECT_EQ(answer.value, kNoSymbol);
    ASSERT_FALSE(recorder.runs.empty());
    // Earlier offers may still lack some of the pairs, so the run to check is the last one.
    const Widths& last = recorder.runs.back();
    ASSERT_EQ(last.size(), 19u); // 5 bars of 3 elements, 4 spaces between
    // Three elements of a split bar are followed by one space of 3 samples, which puts those
    // spaces at places 3, 7, 11 and 15.
    for (size_t k = 0; k < last.size(); ++k)
        EXPECT_NEAR(last[k], k % 4 == 3 ? 3.0f : 2.0f, 0.01f) << k;
}

// A symbol of module 2 samples with quiet zones of the given modules, each
// bounded by a strong edge of a further bar.
struct BoundedSymbol {
    int32_t leading = 8;
    int32_t trailing = 8;
    std::vector<int32_t> symbol = {2, 4, 2, 2, 6, 2, 4, 2, 2, 8, 2, 2, 4, 2, 2};

    std::vector<int32_t> widths() const {
        // A further bar of 4 samples stands outside each zone. With the default zones of 8 modules
        // this gives 4, 16, the fifteen symbol elements, 16 and 4.
        std::vector<int32_t> all = {4, 2 * leading};
        all.insert(all.end(), symbol.begin(), symbol.end());
        all.insert(all.end(), {2 * trailing, 4});
        return all;
    }
    // A zone of 10 modules or more splits the elements: the run then begins
    // with the symbol.
    int32_t startInRun() const { return leading >= 10 ? 0 : 2; }
    // One past the symbol's last element: 17 with the default zones, 15 when the leading zone
    // splits the line.
    int32_t endInRun() const { return startInRun() + static_cast<int32_t>(symbol.size()); }
    // The profile starts with 30 samples of space, so the outer bar's edge lies between samples 29
    // and 30, at 29.5. With 8 modules leading, the symbol begins at 29.5 + 4 + 16 = 49.5.
    float firstEdge() const { return 29.5f + 4 + 2 * leading; }
    float lastEdge() const { return firstEdge() + std::accumulate(symbol.begin(), symbol.end(), 0); }
};

TEST_F(ScanLineDispatchTest, QuietZonesFollowTheSymbologyOrTheSetting) {
    struct Case {
        const char* what;
        int32_t leading, trailing;
        int32_t symbology;
        uint8_t reversed;
        // Modules needed on both sides. -1 leaves the need to the symbology that was read, and 0
        // counts the zones as met.
        int32_t setting;
        uint8_t met;
    };
    const Case cases[] = {
        {"EAN-13 forward needs 11 modules before", 8, 8, kEan13, 0, -1, 0},
        {"EAN-13 forward, 12 before and 8 after", 12, 8, kEan13, 0, -1, 1},
        {"EAN-13 reversed needs 11 after", 12, 8, kEan13, 1, -1, 0},
        {"EAN-8 needs 7 on each side", 8, 8, kEan8, 0, -1, 1},
        {"UPC-E forward needs 9 before", 8, 8, kUpcE, 0, -1, 0},
        {"UPC-E forward, 12 before and 8 after", 12, 8, kUpcE, 0, -1, 1},
        {"UPC-E reversed needs 9 after", 12, 8, kUpcE, 1, -1, 0},
        {"Code 128 needs 10", 12, 8, kCode128, 0, -1, 0},
        {"Postnet needs 5", 8, 8, kPostnet, 0, -1, 1},
        {"a setting of 2 modules", 8, 8, kEan13, 0, 2, 1},
        {"a setting of 9 modules", 8, 8, kEan8, 0, 9, 0},
        {"0: met whatever the edges", 8, 8, kEan13, 0, 0, 1},
    };
    for (const Case& c : cases) {
        BoundedSymbol line;
        line.leading = c.leading;
        line.trailing = c.trailing;
        recorder = Recorder{};
        recorder.reader = 1;
        recorder.readValue = c.symbology;
        recorder.symbolStart = line.startInRun();
        recorder.symbolEnd = line.endInRun();
        // A reversed symbol swaps its sides, so the wider zone that EAN-13 and UPC-E need before
        // the symbol is looked for behind it on the line.
        recorder.reversed = c.reversed;
        engine().active.quietZone = c.setting;
        const Answer answer = decodeLine(barGreys(30, line.widths(), 30));
        EXPECT_EQ(answer.value, c.symbology) << c.what;
        EXPECT_EQ(answer.quietZoneMet, c.met) << c.what;
    }
}

TEST_F(ScanLineDispatchTest, ADecodedSymbolLeavesItsEdgesBetweenItsQuietZones) {
    const BoundedSymbol line;
    recorder.reader = 1;
    recorder.readValue = kEan8;
    recorder.symbolStart = line.startInRun();
    recorder.symbolEnd = line.endInRun();
    ASSERT_EQ(decodeLine(barGreys(30, line.widths(), 30)).quietZoneMet, 1);
    const ElementRun& run = engine().run;
    // Fifteen elements have sixteen edges, and one further position on each side closes the quiet
    // zones: 18 in all.
    ASSERT_EQ(run.edgeCount, static_cast<int32_t>(line.symbol.size()) + 3);
    EXPECT_FLOAT_EQ(run.narrowest, 2.0f) << "the module";
    // The outer positions mark the zone that is needed, not the neighbouring bar: EAN-8 needs 7
    // modules of 2 samples, which is 14, while that bar is 16 samples away.
    EXPECT_FLOAT_EQ(run.edgePositions[0], line.firstEdge() - 14.0f);
    EXPECT_FLOAT_EQ(run.edgePositions[1], line.firstEdge());
    EXPECT_FLOAT_EQ(run.edgePositions[run.edgeCount - 2], line.lastEdge());
    EXPECT_FLOAT_EQ(run.edgePositions[run.edgeCount - 1], line.lastEdge() + 14.0f);
    EXPECT_EQ(run.colourFlag, 1) << "the symbol begins with a bar";
}

TEST_F(ScanLineDispatchTest, WithoutAnEdgeBeforeItOnlyTheImageBorderSpoilsAQuietZone) {
    struct Case {
        const char* what;
        int32_t firstColumn;
        uint8_t met;
    };
    // 8 samples before the symbol where Code 128 needs 20.
    const Case cases[] = {{"line from the border", 0, 0}, {"line from inside", 100, 1}};
    // From column 0 the space really ends after 8 samples. A line that starts inside the image may
    // have more space before it, so the missing edge does not count against the zone.
    for (const Case& c : cases) {
        recorder = Recorder{};
        recorder.reader = 1;
        recorder.readValue = kCode128;
        const Answer answer = decodeLine(barGreys(8, {2, 4, 2, 2, 6, 2, 4, 2, 2}, 60), c.firstColumn);
        EXPECT_EQ(answer.value, kCode128) << c.what;
        EXPECT_EQ(answer.quietZoneMet, c.met) << c.what;
    }
}

TEST_F(ScanLineDispatchTest, ASliverOnALineReadASecondTimeDoesNotShrinkTheQuietZones) {
    // Modules of 3 samples, 25 samples from the border to the symbol where 10
    // modules need 30, and a space of 1 sample among them: the first reading
    // takes its narrowest element as the module (10 samples suffice), a
    // second reading the narrowest of at least half the middle element.
    struct Case {
        const char* what;
        uint8_t reread;
        uint8_t met;
    };
    // The first reading takes 1 as the module and needs 10 samples, which 25 satisfy. In the
    // second the middle element is 3, so widths below 1.5 don't count, the module is 3, and 30
    // samples are needed.
    const Case cases[] = {{"first reading", 0, 1}, {"second reading", 1, 0}};
    for (const Case& c : cases) {
        recorder = Recorder{};
        recorder.reader = 1;
        recorder.readValue = kCode128;
        engine().active.quietZone = 10;
        engine().line.reread = c.reread;
        // The line starts at column 0, so the image border limits the leading zone to 25 samples.
        const Answer answer = decodeLine(barGreys(25, {3, 3, 3, 6, 3, 1, 3, 3, 6}, 60), 0);
        EXPECT_EQ(answer.value, kCode128) << c.what;
        EXPECT_EQ(answer.quietZoneMet, c.met) << c.what;
    }
}

TEST_F(ScanLineDispatchTest, AProbedCandidateReadCountsOnlyWhenItReachesFurther) {
    struct Case {
        const char* what;
        int32_t symbology;
        int32_t elements;
        int32_t first;
        int32_t again;
    };
    // 19 elements have 20 edges and 13 have 14, on either side of the 16 a candidate read needs.
    // Pharmacode is let through with fewer.
    const Case cases[] = {
        {"long enough: read, then nothing new", -1, 19, kCode128, kNothingNew},
        {"fewer than 16 edges", -1, 13, kNothingNew, kNothingNew},
        {"fewer than 16 edges read as Pharmacode", 10, 13, kPharmacode, kNothingNew},
    };
    for (const Case& c : cases) {
        recorder = Recorder{};
        recorder.reader = 1;
        recorder.readValue = c.symbology == kPharmacode ? kPharmacode : kCode128;
        engine().setSymbology(c.symbology);
        engine().candidateFlag = 1;
        // Emptied for each case, or the reach of the previous symbol would make the next first
        // read count as nothing new.
        engine().candidateExtent = kEmptyCandidateExtent;
        std::vector<int32_t> widths(c.elements, 2);
        widths[3] = 4;
        EXPECT_EQ(decodeLine(barGreys(30, widths, 30)).value, c.first) << c.what;
        // The same edges give a symbol that reaches no further than the one just read, so it is
        // not reported a second time.
        EXPECT_EQ(decodeAgain().value, c.again) << c.what;
        // Without the flag, neither the reach nor the number of edges holds back a read.
        engine().candidateFlag = 0;
        EXPECT_EQ(decodeAgain().value, recorder.readValue) << c.what << ": without the flag";
    }
}

TEST_F(ScanLineDispatchTest, AnExpiredTimeLimitEndsTheDecode) {
    recorder.reader = 1;
    recorder.readValue = kCode128;
    setProfile(engine(), barGreys(30, {2, 4, 2, 6, 2, 2, 8}, 30));
    ASSERT_TRUE(engine().extractEdges(kStrongThreshold, kUnitLength));
    // The limit starts after the edges are extracted, and the fake clock is then moved past it, so
    // the decode itself meets the expired limit without any real waiting.
    fixture.startTimed(2);
    fakeTickCount = 1500;
    EXPECT_EQ(decodeAgain().value, kNoSymbol);
    // The decoder was set to read, so the missing call shows that the limit is checked before the
    // first offer.
    EXPECT_TRUE(recorder.calls.empty());
}

// The lookup that places an admitted edge in the ordered list, against the
// standard library's on ascending lists with repeats and a leading empty entry.
TEST(OrderedListLookupTest, LowerBoundFindsThePlaceTheStandardOneFinds) {
    // The lists cover no entry, one entry, an empty head, repeats and a longer run. For the three
    // equal entries the first place counts: looking up 3 gives position 1, and 4 gives position 4.
    const std::vector<std::vector<int32_t>> lists = {
        {}, {5}, {kNoEdge, 1, 2, 7}, {0, 3, 3, 3, 8, 9, 14}, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34},
    };
    for (const std::vector<int32_t>& values : lists) {
        const int32_t count = static_cast<int32_t>(values.size());
        // The values go past both ends of the lists: 36 lies behind the last entry of each, where
        // the position is the list's count and nothing is found.
        for (int32_t value = -2; value <= 36; ++value) {
            const int32_t expected =
                static_cast<int32_t>(std::lower_bound(values.begin(), values.end(), value) - values.begin());
            const LowerBound found = lowerBound(values.data(), count, value);
            EXPECT_EQ(found.position, expected) << "value " << value << " of " << count;
            // The position is compared with the count first, because one past the last entry there
            // is no value to read.
            EXPECT_EQ(found.found, expected < count && values[static_cast<size_t>(expected)] == value);
        }
    }
    std::vector<int32_t> counting(297);
    std::iota(counting.begin(), counting.end(), 0);
    // In a list of 0 to 296 an entry's place is its value: 2 * 148 is found at 296, and from 2 *
    // 149 = 298 on the position stays at the count, 297.
    for (int32_t value = 0; value < 297; ++value)
        EXPECT_EQ(lowerBound(counting.data(), 297, 2 * value).position, std::min(2 * value, 297));
}

} // namespace
