/*
 * Checks how the engine keeps new scan lines and outlines apart from codes it already has. A found
 * code is known in two ways that are set separately: its outline in a result slot, and its blocks
 * of 4 by 4 pixels in the coverage map. The tests fill one or both and then ask whether a segment
 * or an outline meets them. The later tests look at the map itself, to see which blocks
 * markCoverage sets near a code, at the image's border and around a turned code.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Touching counts as crossing, even at an end point, but parallel segments do not cross, not even
// when they overlap on one line. Each pair is also tried with the segments exchanged, since the
// answer must not depend on their order.
TEST(CoverageMapTest, SegmentsCrossWhenTheirIntersectionLiesOnBoth) {
    struct Case {
        const char* what;
        ImagePoint a0, a1, b0, b1;
        bool cross;
    };
    const Case cases[] = {
        {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"touching at an end", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true},
        {"a T", {5, 0}, {5, 10}, {0, 5}, {5, 5}, true},
        {"short of each other", {0, 0}, {4, 4}, {0, 10}, {10, 0}, false},
        {"parallel", {0, 0}, {0, 10}, {1, 0}, {1, 10}, false},
        {"on one line, overlapping", {0, 0}, {0, 10}, {0, 5}, {0, 15}, false},
        {"far apart", {0, 0}, {1, 1}, {100, 100}, {100, 200}, false},
        {"long ones", {0, 0}, {4000, 4000}, {0, 4000}, {4000, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinearDecoder::segmentsCross(c.a0, c.a1, c.b0, c.b1), c.cross) << c.what;
        EXPECT_EQ(LinearDecoder::segmentsCross(c.b0, c.b1, c.a0, c.a1), c.cross) << c.what << ", swapped";
    }
}

// One result: a code from row 40 to 80, column 100 to 200.
constexpr CodeOutline kFound = {{{40, 100}, {80, 100}, {80, 200}, {40, 200}}};

// Fills the next free slot and raises the count, but leaves the coverage map alone; a test that
// needs marked blocks must call markCoverage as well.
void addResult(LinearDecoder& engine, const CodeOutline& outline) {
    writeOutline(engine.slots[engine.resultCount++], outline);
}

TEST(CoverageMapTest, ASegmentHitsAResultByItsSidesOrByAMarkedBlockAtAnEnd) {
    struct Case {
        const char* what;
        ImagePoint first;
        ImagePoint last;
        bool marked; // the found code is marked in the coverage map
        bool hits;
    };
    // For the marked cases the ends decide: column 94 is in block 94 / 4 = 23, the first one
    // marked (25 less 2), while column 60 is in block 15, well outside. A segment within the code
    // crosses no side and is found by its marked blocks alone.
    const Case cases[] = {
        {"across its left side", {60, 50}, {60, 150}, false, true},
        {"inside it, crossing no side", {60, 120}, {60, 180}, false, false},
        {"inside it, in marked blocks", {60, 120}, {60, 180}, true, true},
        {"beside it, marked", {60, 20}, {60, 94}, true, true}, // the map is grown by 2 blocks
        {"well beside it, marked", {60, 20}, {60, 60}, true, false},
        {"ending on its corner", {20, 80}, {40, 100}, false, true},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(200, 400);
        addResult(fixture.engine, kFound);
        if (c.marked)
            fixture.engine.markCoverage(kFound);
        EXPECT_EQ(fixture.engine.segmentHitsResults(c.first, c.last), c.hits) << c.what;
    }
}

TEST(CoverageMapTest, AnOutlineTouchingAMarkedBlockOnlyAtACornerHits) {
    EngineFixture fixture(200, 400);
    LinearDecoder& engine = fixture.engine;
    addResult(engine, kFound);
    // Marks block rows 8 to 22 and columns 23 to 52. Corner 2 of the touching outline, (88, 205),
    // is in block (22, 51), just inside; the other corners have block columns of 57 and more.
    engine.markCoverage(kFound);
    // Its corner 2 in a marked block, no side crossing the found code's.
    const CodeOutline touching = {{{40, 230}, {88, 230}, {88, 205}, {40, 260}}};
    const CodeOutline apart = {{{40, 230}, {88, 230}, {88, 260}, {40, 260}}};
    EXPECT_TRUE(engine.outlineHitsResults(touching));
    EXPECT_FALSE(engine.outlineHitsResults(apart));
}

TEST(CoverageMapTest, AForeignOutlineStopsSegmentsCrossingIt) {
    EngineFixture fixture(200, 400);
    LinearDecoder& engine = fixture.engine;
    engine.foreignOutlines[0] = kFound;
    engine.foreignCount = 1;
    EXPECT_TRUE(engine.segmentHitsForeign(1, {60, 50}, {60, 150}));
    // The outline is still stored, but a count of 0 means it is not looked at.
    EXPECT_FALSE(engine.segmentHitsForeign(0, {60, 50}, {60, 150})) << "only the first outlines given count";
    EXPECT_FALSE(engine.segmentHitsForeign(1, {120, 50}, {120, 150}));
}

TEST(CoverageMapTest, AnOutlineAtAResultsPlaceComparesTheEndsOfEachEdgeCrosswise) {
    struct Case {
        const char* what;
        CodeOutline outline;
        float narrowest;
        bool near;
    };
    // Corner 0 is compared with the result's corner 1, corner 1 with 0, 2 with 3 and 3 with 2,
    // which here lie 1 or 2 pixels apart. A narrowest element of 1 pixel allows 5 pixels, one of
    // 0.1 only half a pixel. In unchanged order the compared corners are 40 rows apart, so even
    // the same outline is not near.
    const CodeOutline crosswise = {{{80, 102}, {40, 101}, {40, 199}, {80, 198}}};
    const Case cases[] = {
        {"corners 0 and 1, 2 and 3 exchanged, within 5 elements", crosswise, 1.0f, true},
        {"the same, the elements too narrow", crosswise, 0.1f, false},
        {"the same corners in the same order", kFound, 1.0f, false},
        {"elsewhere", {{{140, 100}, {180, 100}, {180, 200}, {140, 200}}}, 4.0f, false},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(200, 400);
        addResult(fixture.engine, kFound);
        fixture.engine.run.narrowest = c.narrowest;
        EXPECT_EQ(fixture.engine.outlineNearResult(c.outline), c.near) << c.what;
    }
}

std::vector<ImagePoint> markedBlocks(const LinearDecoder& engine) {
    std::vector<ImagePoint> marked;
    // Both loops include the block after the last one that may be marked, so that a mark set too
    // far is seen.
    for (int32_t r = 0; r <= engine.rows / kCoverageBlock; ++r)
        for (int32_t c = 0; c <= engine.columns / kCoverageBlock; ++c)
            if (engine.coverage[r][c] != 0)
                marked.push_back({r, c});
    return marked;
}

TEST(CoverageMapTest, MarksTheCodesBlocksAndTwoAroundThem) {
    EngineFixture fixture(200, 400);
    fixture.engine.markCoverage(kFound);
    // Blocks 10 to 20 by 25 to 50, grown by 2 each way.
    const std::vector<ImagePoint> marked = markedBlocks(fixture.engine);
    // Rows 8 to 22 are 15 blocks and columns 23 to 52 are 30. As no block is listed twice, this
    // count and the range check below together prove that the whole rectangle is marked.
    EXPECT_EQ(marked.size(), static_cast<size_t>(15 * 30));
    for (const ImagePoint& b : marked) {
        EXPECT_TRUE(b.row >= 8 && b.row <= 22 && b.column >= 23 && b.column <= 52) << b.row << "," << b.column;
    }
}

TEST(CoverageMapTest, MarksNothingBeyondTheImage) {
    EngineFixture fixture(101, 103);
    // A code over the last rows and columns: blocks stop at 101 / 4 - 1 and 103 / 4 - 1.
    fixture.engine.markCoverage({{{60, 60}, {140, 60}, {140, 140}, {60, 140}}});
    const std::vector<ImagePoint> marked = markedBlocks(fixture.engine);
    // With no marks at all the loop below would pass without checking anything.
    ASSERT_FALSE(marked.empty());
    for (const ImagePoint& b : marked) {
        EXPECT_LE(b.row, 24);
        EXPECT_LE(b.column, 24);
    }
    // Block 25 starts at pixel 100 and is cut off by the border both ways, so it stays unmarked
    // although the code covers it.
    EXPECT_EQ(fixture.engine.coverage[25][25], 0);
}

TEST(CoverageMapTest, MarksAroundATurnedCodeNotItsWholeBox) {
    EngineFixture fixture(400, 400);
    // A long code turned by 45 degrees: the far corners of its box lie well outside.
    const CodeOutline turned = {{{40, 40}, {60, 20}, {320, 280}, {300, 300}}};
    fixture.engine.markCoverage(turned);
    EXPECT_NE(fixture.engine.coverage[45][45], 0) << "the middle";
    EXPECT_EQ(fixture.engine.coverage[12][70], 0) << "the upper right of its box";
    EXPECT_EQ(fixture.engine.coverage[70][12], 0) << "the lower left of its box";
}

} // namespace
