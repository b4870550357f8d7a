/*
 * Checks how edge pixels of a gradient image are traced into chains, and how the chain lists are
 * then filtered, reordered and interleaved. The tracing tests paint edge words onto a small
 * canvas, pass runs of start pixels to the tracer and compare the chains with pixel lists worked
 * out by hand. Tracing zeroes the pixels it takes, so the image is checked as well as the list.
 * The later tests fill chain lists directly, without a trace. Image and heap both live in the
 * canvas, which must outlive the lists built on its heap.
 */
#include "vision/edges/EdgeChain.h"

#include "vision/base/BlockHeap.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr uint16_t kLowEdge = 0xC000 | VC::kCurvatureLowBits;
constexpr uint16_t kMediumEdge = 0xC000 | VC::kCurvatureMediumBits;

// A zeroed image together with a 4 MiB heap for the chain lists and the tracer's working memory.
// The image and the heap work in the vectors' storage, so those vectors must not be resized after
// construction.
struct Canvas {
    Canvas(int32_t w, int32_t h) : words(static_cast<size_t>(w) * h, 0), image(words.data(), w, h) {
        heapBuffer.resize(4 << 20);
        heap.init(heapBuffer.data(), static_cast<uint32_t>(heapBuffer.size()));
    }
    void set(const std::vector<std::pair<int, int>>& pixels, uint16_t word) {
        for (const auto& p : pixels)
            image.row(p.second)[p.first] = word;
    }
    uint16_t at(int x, int y) const { return image.row(y)[x]; }

    // Declared before the image because members are initialised in declaration order and the image
    // is built from this vector's data pointer.
    std::vector<uint16_t> words;
    VC::GradientImage image;
    std::vector<uint8_t> heapBuffer;
    BlockHeap heap;
};

// Builds the streak list for a call from {row, first column, last column} triples. A temporary of
// this type lives until the end of the full expression, so its list stays valid for the whole
// traced call.
struct Runs {
    // One place more than needed, so that an empty set of runs still gives a list with storage,
    // and a refusal is then due to the missing runs.
    explicit Runs(const std::vector<VC::Streak>& runs)
        : list(static_cast<int32_t>(runs.size()) + 1, nullptr) {
        for (const VC::Streak& s : runs)
            list.append(s);
    }
    VC::StreakList list;
};

// Copies one chain out as (x, y) pairs in chain order. The chains share one point list, so the
// position within the chain is added to the chain's start index.
std::vector<std::pair<int, int>> chainPixels(const VC::EdgeChainList& chains, int32_t chain) {
    std::vector<std::pair<int, int>> pixels;
    for (int32_t i = 0; i < chains.chainLength(chain); ++i) {
        const VC::GradientPoint& p = chains.pointAt(chains.chainStart(chain) + i);
        pixels.emplace_back(p.x, p.y);
    }
    return pixels;
}

TEST(EdgeChainTest, IsolatedPixelIsChainOfOne) {
    Canvas c(10, 10);
    c.set({{4, 4}}, kLowEdge);
    VC::EdgeChainList chains(&c.heap);
    // Measured once the chain list exists, so the storage that the list keeps does not count as a
    // leak of the trace.
    const uint32_t freeBefore = c.heap.totalFreeBytes();
    ASSERT_EQ(VC::traceEdgeChains(c.image, Runs({{4, 0, 9}}).list, VC::kCurvatureLowBits, chains,
                                  &c.heap),
              VC::kChainsDone);
    ASSERT_EQ(chains.chainCount(), 1);
    EXPECT_EQ(chainPixels(chains, 0), (std::vector<std::pair<int, int>>{{4, 4}}));
    EXPECT_EQ(c.at(4, 4), 0) << "traced pixels are consumed";
    EXPECT_EQ(c.heap.totalFreeBytes(), freeBefore) << "the traces go back to the heap";
}

// The walk tries right before left, so columns 9 to 14 form the first half and 7 down to 3 the
// second. The second half is put in front reversed, which gives 3 to 14 in order.
TEST(EdgeChainTest, LineTracedFromItsMiddleRunsEndToEnd) {
    Canvas c(20, 6);
    std::vector<std::pair<int, int>> line;
    for (int x = 3; x <= 14; ++x)
        line.emplace_back(x, 2);
    c.set(line, kLowEdge);
    VC::EdgeChainList chains(&c.heap);
    // Only the middle pixel is in the region: the walk leaves it both ways.
    VC::traceEdgeChains(c.image, Runs({{2, 8, 8}}).list, VC::kCurvatureLowBits, chains, &c.heap);
    ASSERT_EQ(chains.chainCount(), 1);
    EXPECT_EQ(chainPixels(chains, 0), line);
}

// At (10, 5) the walk enters the spur through (9, 6) and ends at (8, 7). After two pixels with no
// way on, it returns to the junction and continues at (11, 6). The spur is missing from the chain,
// yet its pixels are zeroed, so they cannot start a chain of their own later.
TEST(EdgeChainTest, DeadEndSpurOfTwoPixelsIsDroppedAtJunction) {
    Canvas c(24, 20);
    std::vector<std::pair<int, int>> stem = {{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}};
    std::vector<std::pair<int, int>> branch = {{11, 6}, {12, 7}, {13, 8}, {14, 9}, {15, 10}};
    // The spur leaves below-left, which the walk tries before below-right.
    std::vector<std::pair<int, int>> spur = {{9, 6}, {8, 7}};
    c.set(stem, kLowEdge);
    c.set(branch, kLowEdge);
    c.set(spur, kLowEdge);
    VC::EdgeChainList chains(&c.heap);
    // Only the top pixel of the stem is a start. It has a single arm, so nothing is put in front
    // of it and the chain begins there.
    VC::traceEdgeChains(c.image, Runs({{0, 10, 10}}).list, VC::kCurvatureLowBits, chains, &c.heap);
    ASSERT_EQ(chains.chainCount(), 1);
    std::vector<std::pair<int, int>> expected = stem;
    expected.insert(expected.end(), branch.begin(), branch.end());
    EXPECT_EQ(chainPixels(chains, 0), expected);
    EXPECT_EQ(c.at(9, 6), 0);
    EXPECT_EQ(c.at(8, 7), 0);
}

// From a start pixel the walk looks below, right, above, left, below-left,
// below-right, above-right, above-left. Chains worked by hand: the first arm
// found is the first half, which the chain lists after the start pixel.
TEST(EdgeChainTest, WalkTakesTheNeighboursInItsFixedOrder) {
    using Pixels = std::vector<std::pair<int, int>>;
    // Arms of four pixels from (6, 6): too long to be dropped as spurs.
    auto arm = [](int dx, int dy) {
        // For example, (1, 0) gives (7, 6) to (10, 6). The longest reach is 2 to 10 in either
        // direction, inside the 13 by 13 canvas.
        Pixels pixels;
        for (int k = 1; k <= 4; ++k)
            pixels.emplace_back(6 + k * dx, 6 + k * dy);
        return pixels;
    };
    // Two arms that do not touch: the chain is the later one reversed, the
    // start, the earlier one.
    auto twoArms = [&](Pixels earlier, Pixels later) {
        // The second value starts as the later arm from its tip inwards; the start pixel and the
        // earlier arm follow below.
        Pixels around = earlier, chain(later.rbegin(), later.rend());
        around.insert(around.end(), later.begin(), later.end());
        chain.emplace_back(6, 6);
        chain.insert(chain.end(), earlier.begin(), earlier.end());
        return std::make_pair(around, chain);
    };
    // Each case decides between two neighbours that are next to each other in the order, so the
    // seven cases together fix the whole order of eight.
    const struct {
        const char* name;
        std::pair<Pixels, Pixels> pixels; // besides the start pixel; the chain
    } cases[] = {
        // Below first, then round the ring by the first free neighbour.
        {"ring of eight",
         {{{5, 5}, {6, 5}, {7, 5}, {5, 6}, {7, 6}, {5, 7}, {6, 7}, {7, 7}},
          {{6, 6}, {6, 7}, {7, 7}, {7, 6}, {7, 5}, {6, 5}, {5, 5}, {5, 6}, {5, 7}}}},
        {"right before above", twoArms(arm(1, 0), arm(0, -1))},
        {"above before left", twoArms(arm(0, -1), arm(-1, 0))},
        // The left arm's first pixel has the lower arm's just below it.
        {"left before below-left",
         {{{5, 6}, {4, 6}, {3, 6}, {2, 6}, {5, 7}, {4, 8}, {3, 9}, {2, 10}},
          {{6, 6}, {5, 6}, {5, 7}, {4, 8}, {3, 9}, {2, 10}}}},
        {"below-left before below-right", twoArms(arm(-1, 1), arm(1, 1))},
        {"below-right before above-right", twoArms(arm(1, 1), arm(1, -1))},
        {"above-right before above-left", twoArms(arm(1, -1), arm(-1, -1))},
    };
    for (const auto& k : cases) {
        Canvas c(13, 13);
        c.set(k.pixels.first, kLowEdge);
        // The start pixel is not in the table's pixel lists, so it is painted separately. It is
        // also the only pixel in the region, so arm pixels left over by the walk start no second
        // chain.
        c.set({{6, 6}}, kLowEdge);
        VC::EdgeChainList chains(&c.heap);
        ASSERT_EQ(VC::traceEdgeChains(c.image, Runs({{6, 6, 6}}).list, VC::kCurvatureLowBits,
                                      chains, &c.heap),
                  VC::kChainsDone);
        ASSERT_EQ(chains.chainCount(), 1) << k.name;
        EXPECT_EQ(chainPixels(chains, 0), k.pixels.second) << k.name;
    }
}

// A trace holds 1000 points. The first covers columns 0 to 999 and sets the overflow flag; the
// scan of the row then meets the still unconsumed pixel at column 1000 and traces the other 200 as
// a new chain.
TEST(EdgeChainTest, ChainLongerThanATraceIsSplitNotLost) {
    Canvas c(1300, 5);
    std::vector<std::pair<int, int>> line;
    for (int x = 0; x < 1200; ++x)
        line.emplace_back(x, 2);
    c.set(line, kLowEdge);
    VC::EdgeChainList chains(&c.heap);
    VC::LimitFlags limits;
    VC::traceEdgeChains(c.image, Runs({{2, 0, 1299}}).list, VC::kCurvatureLowBits, chains, &c.heap,
                        &limits);
    EXPECT_TRUE(limits.overflow);
    ASSERT_EQ(chains.chainCount(), 2);
    EXPECT_EQ(chains.chainLength(0), 1000);
    EXPECT_EQ(chains.chainLength(1), 200);
    EXPECT_EQ(chains.pointAt(chains.chainStart(1)).x, 1000);
}

TEST(EdgeChainTest, TracesOnlyTheGivenCurvature) {
    Canvas c(10, 10);
    // An edge of another curvature class must stay in the image unchanged, so that a later trace
    // for that class can still find it.
    c.set({{2, 2}}, kMediumEdge);
    c.set({{6, 6}}, 0x3000 | 0x0100); // curvature bits but no strength: not an edge
    VC::EdgeChainList chains(&c.heap);
    VC::traceEdgeChains(c.image, Runs({{2, 0, 9}, {6, 0, 9}}).list, VC::kCurvatureLowBits, chains,
                        &c.heap);
    EXPECT_EQ(chains.chainCount(), 0);
    EXPECT_EQ(c.at(2, 2), kMediumEdge);
}

// The canvas has no edges, so both refusals are decided by the arguments and the memory, not by
// what the image holds.
TEST(EdgeChainTest, RefusesEmptyStreaksAndMissingMemory) {
    Canvas c(10, 10);
    VC::EdgeChainList chains(&c.heap);
    EXPECT_EQ(VC::traceEdgeChains(c.image, Runs({}).list, VC::kCurvatureLowBits, chains, &c.heap),
              VC::kChainsNoStreaks);
    // The chain list keeps its place on the large heap; only the memory taken by the trace itself
    // comes from these 4096 bytes.
    std::vector<uint8_t> tiny(4096);
    BlockHeap small;
    small.init(tiny.data(), static_cast<uint32_t>(tiny.size()));
    EXPECT_EQ(
        VC::traceEdgeChains(c.image, Runs({{1, 1, 1}}).list, VC::kCurvatureLowBits, chains, &small),
        VC::kChainsNoMemory);
    // A failed call must give back whatever it had already taken.
    EXPECT_TRUE(small.checkEmpty());
}

// With a minimum of 10, the chain of two goes back into the image and the chain of twelve stays.
// The returned words keep strength and direction (0x0123) but carry medium curvature, so a trace
// for medium edges can pick them up.
TEST(EdgeChainTest, ShortChainsGoBackWithLowerCurvature) {
    Canvas c(30, 10);
    VC::EdgeChainList chains(&c.heap);
    VC::EdgeChainList scratch(&c.heap);
    chains.startChain(VC::GradientPoint(1, 1, kLowEdge | 0x0123));
    chains.append(VC::GradientPoint(2, 1, kLowEdge | 0x0123));
    for (int16_t x = 0; x < 12; ++x) {
        const VC::GradientPoint p(x, 5, kLowEdge);
        x == 0 ? chains.startChain(p) : chains.append(p);
    }
    EXPECT_EQ(VC::filterShortChains(chains, c.image, 10, VC::kCurvatureMediumBits, scratch),
              VC::kChainsDone);
    ASSERT_EQ(chains.chainCount(), 1);
    EXPECT_EQ(chains.chainLength(0), 12);
    EXPECT_EQ(chains.pointAt(0).y, 5);
    EXPECT_EQ(c.at(1, 1), 0xC000 | VC::kCurvatureMediumBits | 0x0123);
    EXPECT_EQ(c.at(2, 1), 0xC000 | VC::kCurvatureMediumBits | 0x0123);
    // The kept chain is not written back: its pixels stay zero in the image.
    EXPECT_EQ(c.at(0, 5), 0);
}

TEST(EdgeChainTest, FullListDropsWholeChainsAndSaysSo) {
    Canvas c(4, 4);
    // Room for ten points but only two chains, so the chain limit is what stops the third chain.
    VC::EdgeChainList chains(&c.heap, 10, 2);
    chains.startChain(VC::GradientPoint(0, 0, kLowEdge));
    chains.startChain(VC::GradientPoint(1, 0, kLowEdge));
    chains.startChain(VC::GradientPoint(2, 0, kLowEdge)); // no third chain start
    chains.append(VC::GradientPoint(3, 0, kLowEdge));     // must not join the second chain
    EXPECT_TRUE(chains.truncated);
    EXPECT_EQ(chains.chainCount(), 2);
    EXPECT_EQ(chains.chainLength(1), 1);
}

// The point list holds 50,000 points: chain starts past 32,767 and 65,535
// must read back as they were written.
TEST(EdgeChainTest, ChainStartsBeyondSixteenBitsReadBack) {
    Canvas c(4, 4);
    VC::EdgeChainList chains(&c.heap);
    chains.startChain(VC::GradientPoint(0, 0, kLowEdge));
    // With the start point this makes 40,000 points, so the next chain starts at index 40,000.
    // Held in a signed 16-bit field that would read back as -25,536.
    for (int i = 1; i < 40000; ++i)
        chains.append(VC::GradientPoint(1, 0, kLowEdge));
    chains.startChain(VC::GradientPoint(2, 0, kLowEdge));
    chains.append(VC::GradientPoint(3, 0, kLowEdge));
    ASSERT_EQ(chains.chainCount(), 2);
    EXPECT_EQ(chains.chainStart(1), 40000);
    EXPECT_EQ(chains.chainLength(0), 40000);
    EXPECT_EQ(chains.chainLength(1), 2);
    EXPECT_EQ(chains.pointAt(chains.chainStart(1)).x, 2);
    EXPECT_FALSE(chains.truncated);
}

// The x of each point is its original position, so the list read back is the order itself. For
// length 4 the upper middle is 2; the halves {0, 1} and {3} give 1 and 3, and 0 is left. The first
// three of length 7 are 3, 1, 5, already spread over the chain.
TEST(EdgeChainTest, ReorderSpreadsAnyPrefixAlongTheChain) {
    struct Case {
        int length;
        std::vector<int> order;
    };
    // Middle (upper middle for an even count), then the halves' middles, and so on.
    const Case cases[] = {
        {1, {0}}, {4, {2, 1, 3, 0}}, {7, {3, 1, 5, 0, 2, 4, 6}}, {8, {4, 2, 6, 1, 3, 5, 7, 0}}};
    for (const Case& k : cases) {
        Canvas c(4, 4);
        VC::EdgeChainList chains(&c.heap);
        // A chain in front of the reordered one, so a mix-up of chain index and point index would
        // show. The tested chain therefore starts at point 1.
        chains.startChain(VC::GradientPoint(99, 0, 0));
        for (int i = 0; i < k.length; ++i) {
            const VC::GradientPoint p(static_cast<int16_t>(i), 0, 0);
            i == 0 ? chains.startChain(p) : chains.append(p);
        }
        const uint32_t freeBefore = c.heap.totalFreeBytes();
        ASSERT_TRUE(VC::reorderChainForSampling(chains, 1, &c.heap));
        std::vector<int> order;
        for (int i = 0; i < k.length; ++i)
            order.push_back(chains.pointAt(1 + i).x);
        EXPECT_EQ(order, k.order) << "length " << k.length;
        EXPECT_EQ(chains.pointAt(0).x, 99) << "other chains stay";
        EXPECT_EQ(c.heap.totalFreeBytes(), freeBefore);
    }
}

// Round one takes the first point of each chain: 10, 20, 30. The chain with 20 is then used up, so
// round two gives 11, 31 and round three only 12.
TEST(EdgeChainTest, InterleavesLowChainsBeforeMediumRoundByRound) {
    Canvas c(4, 4);
    VC::EdgeChainList low(&c.heap);
    VC::EdgeChainList medium(&c.heap);
    low.startChain(VC::GradientPoint(10, 0, 0));
    low.append(VC::GradientPoint(11, 0, 0));
    low.append(VC::GradientPoint(12, 0, 0));
    low.startChain(VC::GradientPoint(20, 0, 0));
    medium.startChain(VC::GradientPoint(30, 0, 0));
    medium.append(VC::GradientPoint(31, 0, 0));
    HeapArray<VC::GradientPoint> edges(100, &c.heap);
    VC::interleaveChains(low, medium, edges);
    std::vector<int> xs;
    for (int i = 0; i < edges.count; ++i)
        xs.push_back(edges[i].x);
    EXPECT_EQ(xs, (std::vector<int>{10, 20, 30, 11, 31, 12}));
}

} // namespace
