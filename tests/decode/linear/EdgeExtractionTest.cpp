#include "EngineFixture.h"
#include "LineProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Edges = std::vector<int32_t>;

TEST(EdgeExtractionTest, ThreeStrongEdgesAreTooFew) {
    EngineFixture fixture;
    setProfile(fixture.engine, barGreys(5, {5, 5, 5}, 0));
    EXPECT_FALSE(fixture.engine.extractEdges(kStrongThreshold, kUnitLength));
    EXPECT_EQ(fixture.engine.line.edgeCount, 3);
    setProfile(fixture.engine, barGreys(5, {5, 5, 5}, 5));
    EXPECT_TRUE(fixture.engine.extractEdges(kStrongThreshold, kUnitLength));
    EXPECT_EQ(orderedEdges(fixture.engine.line), (Edges{0, 1, 2, 3}));
}

TEST(EdgeExtractionTest, EdgesLieWhereTheProfileCrossesItsMidLevel) {
    EngineFixture fixture;
    // Falls 200 to 20 (mid 110 between samples 2 and 3); rises 20 to 200
    // (mid 110 between 100 at 6 and 200 at 7); falls 200 to 40 (mid 120, met
    // exactly by sample 10, which is passed over for 9 and 11); rises 40 to 200.
    setProfile(fixture.engine, {200, 200, 200, 20, 20, 20, 100, 200, 200, 200, 120, 40, 40, 200, 200, 200});
    ASSERT_TRUE(fixture.engine.extractEdges(kStrongThreshold, kUnitLength));
    const ScanLine& line = fixture.engine.line;
    ASSERT_EQ(line.edgeCount, 4);
    EXPECT_FLOAT_EQ(line.edges[0].position, 2.5f);
    EXPECT_FLOAT_EQ(line.edges[1].position, 6.1f);
    EXPECT_FLOAT_EQ(line.edges[2].position, 10.0f);
    EXPECT_FLOAT_EQ(line.edges[3].position, 12.5f);
    EXPECT_EQ(line.edges[0].amplitude, 5 * 180);
    EXPECT_EQ(line.edges[2].amplitude, 5 * 160);
}

TEST(EdgeExtractionTest, ColourFlagTellsWhetherEvenEdgesFall) {
    EngineFixture fixture;
    setProfile(fixture.engine, barGreys(5, {5, 5, 5, 5}, 5)); // first a fall into a bar
    ASSERT_TRUE(fixture.engine.extractEdges(kStrongThreshold, kUnitLength));
    EXPECT_EQ(fixture.engine.line.colourFlag, 1);
    std::vector<int32_t> inverted = barGreys(5, {5, 5, 5, 5}, 5);
    for (int32_t& grey : inverted)
        grey = 220 - grey;
    setProfile(fixture.engine, inverted);
    ASSERT_TRUE(fixture.engine.extractEdges(kStrongThreshold, kUnitLength));
    EXPECT_EQ(fixture.engine.line.colourFlag, 0);
}

TEST(EdgeExtractionTest, AnOddFirstStrongEdgeLeavesEntryZeroEmpty) {
    EngineFixture fixture;
    // A weak fall of 40 grey levels, then five strong edges.
    setProfile(fixture.engine, {200, 200, 160, 160, 255, 255, 20, 20, 200, 200, 20, 20, 200, 200});
    ASSERT_TRUE(fixture.engine.extractEdges(kStrongThreshold, kUnitLength));
    const ScanLine& line = fixture.engine.line;
    EXPECT_EQ(orderedEdges(line), (Edges{kNoEdge, 1, 2, 3, 4, 5}));
    EXPECT_EQ(line.colourFlag, 1);
    // The weak edge waits in the pending list.
    ASSERT_EQ(line.pendingCount, 1);
    EXPECT_EQ(line.pendingEdges[0], 0);
    EXPECT_EQ(line.edges[0].pendingIndex, 0);
    EXPECT_EQ(line.edges[0].inUse, 0);
}

TEST(EdgeExtractionTest, WeakEdgesWaitByAmplitudeTheLaterFirstOnEqualOnes) {
    EngineFixture fixture;
    // Strong edges 0, 1, 6 and 7; between them weak edges of 40 grey levels
    // (2 to 5) and of 30 (8 and 9, after a last strong fall and rise).
    setProfile(fixture.engine, {200, 200, 20, 20, 200, 200, 160, 160, 200, 200, 160, 160, 200, 200, 20, 20, 200,
                                200, 170, 170, 200, 200, 20, 20, 200, 200});
    ASSERT_TRUE(fixture.engine.extractEdges(kStrongThreshold, kUnitLength));
    const ScanLine& line = fixture.engine.line;
    ASSERT_EQ(orderedEdges(line), (Edges{0, 1, 6, 7, 10, 11}));
    // Each weak edge goes in before the equal ones already waiting, so the
    // dispatcher, taking from the end, admits the strongest and of those the earliest.
    ASSERT_EQ(line.pendingCount, 6);
    EXPECT_EQ(Edges(line.pendingEdges, line.pendingEdges + 6), (Edges{9, 8, 5, 4, 3, 2}));
    EXPECT_EQ(Edges(line.pendingAmplitudes, line.pendingAmplitudes + 6),
              (Edges{5 * 30, 5 * 30, 5 * 40, 5 * 40, 5 * 40, 5 * 40}));
    for (int32_t p = 0; p < 6; ++p)
        EXPECT_EQ(line.edges[line.pendingEdges[p]].pendingIndex, p);
}

TEST(EdgeExtractionTest, ThreeSmallExtremaBetweenStrongEdgesLeaveOnePlaceholder) {
    EngineFixture fixture;
    // A strong rise, three wiggles of 3 grey levels, a second rise of 58.
    setProfile(fixture.engine, {20, 20, 20, 200, 200, 197, 200, 197, 255, 255, 20, 20, 200, 200, 20, 20});
    ASSERT_TRUE(fixture.engine.extractEdges(200, kUnitLength));
    const ScanLine& line = fixture.engine.line;
    ASSERT_EQ(line.edgeCount, 6);
    EXPECT_EQ(line.edges[1].position, kPlaceholderPosition);
    EXPECT_EQ(line.extremumCount, 1 + 8) << "every extremum is listed";
    // The two rises had no fall between them worth an edge: the stronger
    // keeps its place with both amplitudes.
    EXPECT_EQ(line.edges[0].amplitude, 5 * (180 + 58));
    EXPECT_EQ(line.edges[2].amplitude, 0);
    EXPECT_EQ(orderedEdges(line), (Edges{0, 3, 4, 5}));
}

TEST(EdgeExtractionTest, TwoStrongEdgesOfOnePolarityMerge) {
    struct Case {
        const char* what;
        std::vector<int32_t> greys;
        Edges ordered;
        int32_t keptEdge, keptAmplitude, droppedEdge;
    };
    const Case cases[] = {
        // A fall, a rise of 100, a dip of 5, a rise of 85, then three edges.
        {"the earlier is stronger", {200, 200, 20, 20, 120, 115, 200, 200, 20, 20, 200, 200, 20, 20},
         {0, 1, 4, 5, 6}, 1, 5 * 185, 3},
        {"the later is stronger", {200, 200, 20, 20, 105, 100, 200, 200, 20, 20, 200, 200, 20, 20},
         {0, 3, 4, 5, 6}, 3, 5 * 185, 1},
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        setProfile(fixture.engine, c.greys);
        ASSERT_TRUE(fixture.engine.extractEdges(kStrongThreshold, kUnitLength)) << c.what;
        const ScanLine& line = fixture.engine.line;
        EXPECT_EQ(orderedEdges(line), c.ordered) << c.what;
        EXPECT_EQ(line.edges[c.keptEdge].amplitude, c.keptAmplitude) << c.what;
        EXPECT_EQ(line.edges[c.keptEdge].inUse, 1) << c.what;
        EXPECT_EQ(line.edges[c.droppedEdge].amplitude, 0) << c.what;
        EXPECT_EQ(line.edges[c.droppedEdge].inUse, 0) << c.what;
        EXPECT_EQ(line.pendingCount, 0) << c.what;
    }
}

TEST(EdgeExtractionTest, AWeakEdgeBetweenStrongOnesOfOnePolarityGoesIn) {
    EngineFixture fixture;
    // A fall, a rise, a weak fall of 30 and weaker rise of 20, a strong rise.
    setProfile(fixture.engine, {200, 200, 20, 20, 200, 200, 170, 190, 170, 255, 255, 20, 20, 200, 200});
    ASSERT_TRUE(fixture.engine.extractEdges(kStrongThreshold, kUnitLength));
    const ScanLine& line = fixture.engine.line;
    // Edges: 0 fall, 1 rise, 2 fall 30, 3 rise 20, 4 fall 20, 5 rise 85.
    // The strongest fall since edge 1 (edge 2) stands between 1 and 5.
    EXPECT_EQ(orderedEdges(line), (Edges{0, 1, 2, 5, 6, 7}));
    EXPECT_EQ(line.edges[2].inUse, 1);
    // Left out, weakest first, the later of equal amplitudes lower.
    ASSERT_EQ(line.pendingCount, 2);
    EXPECT_EQ(line.pendingEdges[0], 4);
    EXPECT_EQ(line.pendingEdges[1], 3);
    EXPECT_EQ(line.pendingAmplitudes[0], 100);
    EXPECT_EQ(line.pendingAmplitudes[1], 100);
    EXPECT_EQ(line.edges[3].pendingIndex, 1);
    EXPECT_EQ(line.edges[5].pendingIndex, kNoEdge);
}

TEST(EdgeExtractionTest, SamplesInACoveredBlockMakeNoExtrema) {
    EngineFixture fixture;
    LinearDecoder& engine = fixture.engine;
    const std::vector<int32_t> greys = barGreys(6, {4, 4, 4, 4, 4, 4, 4}, 6);
    setProfile(engine, greys);
    ASSERT_TRUE(engine.extractEdges(kStrongThreshold, kUnitLength));
    const int32_t uncovered = engine.line.edgeCount;
    // Columns 112 to 119 (two blocks of row 50) hold a bar and a space.
    engine.markCoverageBlock(50 / 4, 112 / 4);
    engine.markCoverageBlock(50 / 4, 116 / 4);
    ASSERT_TRUE(engine.extractEdges(kStrongThreshold, kUnitLength));
    EXPECT_LT(engine.line.edgeCount, uncovered);
    for (int32_t e = 1; e < engine.line.extremumCount; ++e) {
        const int32_t column = engine.line.sampleColumns[engine.line.extrema[e].sampleIndex];
        EXPECT_TRUE(column < 112 || column > 119) << "extremum at column " << column;
    }
}

TEST(EdgeExtractionTest, TimeLimitEndsTheExtraction) {
    EngineFixture fixture;
    LinearDecoder& engine = fixture.engine;
    fixture.startTimed(2);
    fakeTickCount = 2000;
    setProfile(engine, barGreys(5, {5, 5, 5, 5}, 5));
    EXPECT_FALSE(engine.extractEdges(kStrongThreshold, kUnitLength));
    EXPECT_EQ(engine.timedOut, 1);
}

TEST(EdgeExtractionTest, StretchEndsAreTheSymbolsFirstAndLastEdge) {
    struct Case {
        uint8_t reversed;
        ImagePoint first, last;
    };
    const Case cases[] = {{0, {50, 112}, {50, 139}}, {1, {50, 139}, {50, 112}}};
    for (const Case& c : cases) {
        EngineFixture fixture;
        setProfile(fixture.engine, std::vector<int32_t>(60, 100));
        ElementRun& run = fixture.engine.run;
        const float edges[] = {2.0f, 11.6f, 20.0f, 40.4f, 55.0f};
        std::copy(std::begin(edges), std::end(edges), run.edgePositions);
        run.edgeCount = 5;
        run.reversed = c.reversed;
        ImagePoint first{};
        ImagePoint last{};
        fixture.engine.stretchEndPoints(first, last);
        // Samples 12 and 40 - 1.
        EXPECT_EQ(first.row, c.first.row);
        EXPECT_EQ(first.column, c.first.column);
        EXPECT_EQ(last.column, c.last.column);
    }
}

TEST(EdgeExtractionTest, ElementExtremesTakeEachElementsLowestAndHighest) {
    EngineFixture fixture;
    LinearDecoder& engine = fixture.engine;
    // Quiet zone, bar, space, bar, quiet zone, each with a ripple inside.
    setProfile(engine, {180, 190, 185, 200, 30, 20, 40, 25, 160, 170, 150, 165, 10, 35, 15, 190, 210, 195, 205});
    ASSERT_TRUE(engine.extractEdges(kStrongThreshold, kUnitLength));
    ElementRun& run = engine.run;
    const float edges[] = {0.0f, 3.5f, 7.5f, 11.5f, 14.5f, 18.0f};
    std::copy(std::begin(edges), std::end(edges), run.edgePositions);
    run.edgeCount = 6;
    run.colourFlag = 1; // the symbol begins with a bar
    engine.measureElementExtremes(kUnitLength);
    const LinearGradingState& grading = engine.grading;
    EXPECT_EQ(grading.rMin, 5 * 10);
    EXPECT_EQ(grading.rMax, 5 * 210);
    ASSERT_EQ(grading.elementCount, 5);
    // The extreme of a space is its highest extremum, of a bar its lowest;
    // the profile's first sample is an extremum of the leading quiet zone.
    const int32_t extremes[] = {200, 20, 170, 10, 210};
    const int32_t opposites[] = {180, 40, 150, 35, 195};
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(grading.extremes[k].value, 5 * extremes[k]) << "element " << k;
        EXPECT_EQ(grading.opposites[k].value, 5 * opposites[k]) << "element " << k;
    }
}

// The edge lists as a line leaves them, for comparing two ways to one result.
// Profiles of few grey levels, where equal samples stand side by side.
std::vector<int32_t> fewLevels(int32_t count, uint32_t seed) {
    std::vector<int32_t> greys;
    for (int32_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        greys.push_back(60 + 40 * static_cast<int32_t>((seed >> 16) % 4));
    }
    return greys;
}

std::vector<int32_t> noisy(std::vector<int32_t> greys, double sigma, uint32_t seed) {
    for (int32_t& g : greys)
        g = std::clamp(static_cast<int32_t>(std::lround(g + sigma * normalDeviate(seed))), 0, 255);
    return greys;
}

std::vector<int32_t> smoothed(std::vector<int32_t> greys) {
    for (size_t i = 1; i < greys.size(); ++i)
        greys[i] = (2 * greys[i - 1] + greys[i]) / 3;
    return greys;
}

struct EdgeLists {
    std::vector<float> positions;
    std::vector<int32_t> amplitudes, pendingIndices, inUse, ordered, pendingEdges, pendingAmplitudes;

    explicit EdgeLists(const ScanLine& line)
        : ordered(line.ordered, line.ordered + kMaxOrderedEdges),
          pendingEdges(line.pendingEdges, line.pendingEdges + line.pendingCount),
          pendingAmplitudes(line.pendingAmplitudes, line.pendingAmplitudes + line.pendingCount) {
        for (int32_t e = 0; e < line.edgeCount; ++e) {
            positions.push_back(line.edges[e].position);
            amplitudes.push_back(line.edges[e].amplitude);
            pendingIndices.push_back(line.edges[e].pendingIndex);
            inUse.push_back(line.edges[e].inUse);
        }
        ordered.resize(static_cast<size_t>(line.orderedCount));
    }
    bool operator==(const EdgeLists& o) const {
        return positions == o.positions && amplitudes == o.amplitudes && pendingIndices == o.pendingIndices &&
               inUse == o.inUse && ordered == o.ordered && pendingEdges == o.pendingEdges &&
               pendingAmplitudes == o.pendingAmplitudes;
    }
};

TEST(EdgeExtractionTest, EdgesPlacedAgainAreTheEdgesExtractedAtThatLevel) {
    struct Case {
        const char* what;
        std::vector<int32_t> greys;
        bool onCode; // a code found covers part of the line
    };
    const std::vector<float> modules = {2, 1, 1, 2, 3, 1, 1, 1, 2, 2, 1, 3, 1, 1, 2, 1, 1, 4, 1, 1, 2, 2, 1, 1, 3};
    const std::vector<int32_t> blurred = blurredGreys(modules, 2.0, 1.1, kBarGrey, kSpaceGrey);
    const Case cases[] = {
        {"blurred bars", blurred, false},
        {"blurred noisy bars", noisy(blurred, 8.0, 7), false},
        {"noise", noisy(std::vector<int32_t>(700, 200), 20.0, 11), false},
        {"noise on a code found", noisy(std::vector<int32_t>(700, 200), 20.0, 13), true},
        {"noise of few levels, equal extremes side by side", fewLevels(700, 17), false},
        {"noise longer than the windows kept", noisy(std::vector<int32_t>(kMaxWindowedSamples + 50, 200), 20.0, 19),
         false},
        // Rises of many samples among short ones reach over several windows.
        {"texture, noise smoothed", smoothed(noisy(std::vector<int32_t>(700, 128), 60.0, 31)), false},
        // Lines of few edges place them without the windows.
        {"wide sharp bars, an edge every dozen samples",
         noisy(barGreys(30, {9, 14, 9, 27, 18, 9, 9, 36, 14, 9, 27, 9, 12, 9, 18}, 30), 3.0, 23), false},
        {"wide bars blurred, slow rises", blurredGreys(modules, 7.0, 2.5, kBarGrey, kSpaceGrey), false},
    };
    const std::vector<int32_t> before = noisy(std::vector<int32_t>(900, 200), 20.0, 29);
    for (const Case& c : cases) {
        EngineFixture fixture;
        LinearDecoder& engine = fixture.engine;
        // A line of noise placed again first: what it leaves must not reach the next line.
        setProfile(engine, before);
        ASSERT_TRUE(engine.extractEdges(10 * 13 * kUnitLength, kUnitLength, EdgeLevel::extremes));
        ASSERT_TRUE(engine.placeEdgesAgain(EdgeLevel::neighbourhood));
        if (c.onCode) {
            engine.markCoverageBlock(50 / 4, 300 / 4);
            engine.markCoverageBlock(50 / 4, 304 / 4);
        }
        setProfile(engine, c.greys);
        const int32_t threshold = 10 * 13 * kUnitLength;
        ASSERT_TRUE(engine.extractEdges(threshold, kUnitLength, EdgeLevel::neighbourhood)) << c.what;
        const EdgeLists extracted(engine.line);
        ASSERT_TRUE(engine.extractEdges(threshold, kUnitLength, EdgeLevel::extremes)) << c.what;
        // The dispatcher admits and merges edges before the line is read again.
        float decodability = 0.0f;
        uint8_t quietZoneMet = 0;
        uint8_t checkValid = 0;
        engine.decodeScanLine(threshold, kUnitLength, decodability, quietZoneMet, checkValid);
        ASSERT_TRUE(engine.placeEdgesAgain(EdgeLevel::neighbourhood)) << c.what;
        EXPECT_TRUE(EdgeLists(engine.line) == extracted) << c.what;
    }
}


// What an extraction leaves of a line, beside its edge lists.
struct Extraction {
    bool extracted;
    uint8_t colourFlag;
    std::vector<int32_t> extrema; // sample index and value of each
    std::vector<int32_t> spans;   // of each edge placed: from, to, low, high, rising
    EdgeLists lists;

    explicit Extraction(bool done, const ScanLine& line)
        : extracted(done), colourFlag(line.colourFlag), lists(line) {
        for (int32_t k = 0; k < line.extremumCount; ++k)
            extrema.insert(extrema.end(), {line.extrema[k].sampleIndex, line.extrema[k].value});
        for (int32_t e = 0; e < line.edgeCount; ++e) {
            if (line.edges[e].position == kPlaceholderPosition)
                continue;
            const EdgeSpan& span = line.spans[e];
            spans.insert(spans.end(), {span.from, span.to, span.low, span.high, span.rising});
        }
    }
    bool operator==(const Extraction& o) const {
        return extracted == o.extracted && colourFlag == o.colourFlag && extrema == o.extrema && spans == o.spans &&
               lists == o.lists;
    }
};

// The fast form finds the turns of a line without passing over its samples
// one by one: every line must give the walk's extrema, edges and lists.
TEST(EdgeExtractionTest, TheFastFormExtractsTheEdgesOfThePlainForm) {
    std::vector<int32_t> sawtooth;
    for (int32_t i = 0; i < kMaxSamples; ++i)
        sawtooth.push_back(i % 2 == 0 ? 30 : 230);
    const std::vector<float> modules = {2, 1, 1, 2, 3, 1, 1, 1, 2, 2, 1, 3, 1, 1, 2, 1, 1, 4, 1, 1, 2, 2, 1, 1, 3};
    const std::vector<int32_t> blurred = blurredGreys(modules, 2.0, 1.1, kBarGrey, kSpaceGrey);
    struct Case {
        const char* what;
        std::vector<int32_t> greys;
    };
    const Case cases[] = {
        {"blurred noisy bars", noisy(blurred, 8.0, 7)},
        {"noise", noisy(std::vector<int32_t>(700, 200), 20.0, 11)},
        {"noise of few levels, equal samples side by side", fewLevels(700, 17)},
        {"texture, noise smoothed", smoothed(noisy(std::vector<int32_t>(700, 128), 60.0, 31))},
        {"sharp bars with flat tops", barGreys(30, {9, 14, 9, 27, 18, 9, 9, 36, 14, 9, 27, 9}, 30)},
        {"flat, then a fall", barGreys(40, {5, 5, 5, 5, 5, 5}, 0)},
        {"a rise at the very end", {200, 200, 200, 200, 20, 20, 20, 20, 200, 200, 20, 20, 200}},
        {"flat", std::vector<int32_t>(100, 90)},
        {"three samples", {20, 200, 20}},
        {"two samples", {20, 200}},
        {"strong edges past the walk's limit", noisy(std::vector<int32_t>(3000, 128), 60.0, 37)},
        {"an edge every sample, past the room for edges", sawtooth},
    };
    EngineFixture fixture;
    LinearDecoder& engine = fixture.engine;
    for (const Case& c : cases)
        for (const EdgeLevel level : {EdgeLevel::extremes, EdgeLevel::neighbourhood})
            for (const int32_t contrast : {6, 13, 30, 60}) {
                SCOPED_TRACE(std::string(c.what) + " contrast " + std::to_string(contrast) + " level " +
                             std::to_string(static_cast<int>(level)));
                setProfile(engine, c.greys);
                // Lines longer than the image fold back along the row: no code is found there.
                for (int32_t i = 0; i < engine.line.sampleCount; ++i)
                    engine.line.sampleColumns[i] = 100 + i % 800;
                const int32_t threshold = 10 * contrast * kUnitLength;
                engine.form = SearchForm::plain;
                const Extraction plain(engine.extractEdges(threshold, kUnitLength, level), engine.line);
                engine.form = SearchForm::fast;
                const Extraction fast(engine.extractEdges(threshold, kUnitLength, level), engine.line);
                EXPECT_TRUE(fast == plain);
            }
}

} // namespace
