/*
 * Checks the operations on run lists: subtracting a mask, area, bounding box, clipping and
 * appending with clamped columns. Tests write runs as plain integer spans, fill a StreakList from
 * them, call the operation and read the list back for comparison. Subtraction is also compared
 * with a pixel-set difference on random lists. Run ends are inclusive throughout, which decides
 * most of the expected numbers.
 */
#include "vision/regions/StreakOps.h"

#include "RegionModel.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using VC::Streak;
using VC::StreakList;

struct Span {
    int row, start, end;
};

// Resetting the count lets a test refill the same list. Nothing here checks that a run fitted, so
// the list needs capacity for all of them, and values must fit in 16 bits.
void fill(StreakList& list, const std::vector<Span>& runs) {
    list.count = 0;
    for (const Span& r : runs)
        list.append(Streak(static_cast<int16_t>(r.row), static_cast<int16_t>(r.start),
                           static_cast<int16_t>(r.end)));
}

// Keeps order and splits, so comparing the result is stricter than comparing pixel sets.
std::vector<Span> runsOf(const StreakList& list) {
    std::vector<Span> runs;
    for (int32_t i = 0; i < list.count; ++i)
        runs.push_back({list[i].row, list[i].start, list[i].end});
    return runs;
}

// Vector comparison finds this through the type's namespace, as googletest finds PrintTo when it
// reports a mismatch.
bool operator==(const Span& a, const Span& b) {
    return a.row == b.row && a.start == b.start && a.end == b.end;
}

void PrintTo(const Span& r, std::ostream* os) {
    *os << "(" << r.row << ", " << r.start << ".." << r.end << ")";
}

struct SubtractCase {
    const char* name;
    std::vector<Span> a, m, expected;
};

// With inclusive ends, taking 3..5 from 0..9 leaves 0..2 and 6..9, and a mask ending at column 0
// removes just that one pixel. The cases also cover one run cut by several masks and one mask
// reaching over several runs.
TEST(SubtractStreaks, Table) {
    const SubtractCase cases[] = {
        {"empty mask keeps the list", {{1, 2, 8}, {2, 0, 3}}, {}, {{1, 2, 8}, {2, 0, 3}}},
        {"list minus itself", {{1, 2, 8}, {2, 0, 3}}, {{1, 2, 8}, {2, 0, 3}}, {}},
        {"mask inside splits", {{4, 0, 9}}, {{4, 3, 5}}, {{4, 0, 2}, {4, 6, 9}}},
        {"covering mask removes", {{4, 3, 5}}, {{4, 0, 9}}, {}},
        {"touching end cuts the last pixel", {{4, 0, 9}}, {{4, 9, 12}}, {{4, 0, 8}}},
        {"touching start cuts the first pixel", {{4, 0, 9}}, {{4, -3, 0}}, {{4, 1, 9}}},
        {"mask on other rows", {{4, 0, 9}}, {{3, 0, 9}, {5, 0, 9}}, {{4, 0, 9}}},
        {"two masks in one run",
         {{4, 0, 20}},
         {{4, 2, 3}, {4, 10, 12}},
         {{4, 0, 1}, {4, 4, 9}, {4, 13, 20}}},
        {"one mask over two runs", {{4, 0, 5}, {4, 8, 12}}, {{4, 3, 9}}, {{4, 0, 2}, {4, 10, 12}}},
        {"empty list", {}, {{4, 3, 9}}, {}},
    };
    for (const SubtractCase& c : cases) {
        StreakList a(16, nullptr), m(16, nullptr), out(16, nullptr);
        fill(a, c.a);
        fill(m, c.m);
        EXPECT_EQ(VC::subtractStreaks(a, m, out), VC::kShapeDone) << c.name;
        EXPECT_EQ(runsOf(out), c.expected) << c.name;
    }
}

// Sorted runs of a row, apart, drawn at random.
std::vector<Span> randomRuns(std::mt19937& rng, int rows) {
    std::vector<Span> runs;
    // The length is added to the start, so a run has 1 to 7 pixels. About one row in four stays
    // empty.
    std::uniform_int_distribution<int> gap(0, 4), length(0, 6), skip(0, 3);
    for (int r = 0; r < rows; ++r) {
        if (skip(rng) == 0)
            continue;
        // Starting between -5 and -1 brings negative columns into the trials.
        int x = -5 + gap(rng);
        for (int k = 0; k < 4; ++k) {
            const int end = x + length(rng);
            runs.push_back({r, x, end});
            // Adding at least 2 leaves a free column between runs: after one ending at -5 the next
            // starts at -3 or later.
            x = end + 2 + gap(rng);
        }
    }
    return runs;
}

// The fixed seed makes a failing trial repeatable. Twelve rows of four runs give at most 48 per
// list, and each mask run can add at most one split, so 400 places are ample. Order is checked
// separately because a pixel set hides overlaps and misplaced runs.
TEST(SubtractStreaks, MatchesPixelSetDifferenceOnRandomLists) {
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 300; ++trial) {
        StreakList a(200, nullptr), m(200, nullptr), out(400, nullptr);
        fill(a, randomRuns(rng, 12));
        fill(m, randomRuns(rng, 12));
        ASSERT_EQ(VC::subtractStreaks(a, m, out), VC::kShapeDone);
        EXPECT_TRUE(model::sortedAndDisjoint(out));
        EXPECT_EQ(model::pixelsOf(out), model::minus(model::pixelsOf(a), model::pixelsOf(m)));
    }
}

// Row 1 splits in two and fills the output, so row 2 finds no place. The pieces already written
// stay.
TEST(SubtractStreaks, FullOutputStopsWithWhatFitted) {
    StreakList a(8, nullptr), m(8, nullptr), out(2, nullptr);
    fill(a, {{1, 0, 9}, {2, 0, 9}, {3, 0, 9}});
    fill(m, {{1, 4, 5}});
    EXPECT_EQ(VC::subtractStreaks(a, m, out), VC::kShapeStreakListFull);
    EXPECT_EQ(runsOf(out), (std::vector<Span>{{1, 0, 3}, {1, 6, 9}}));
}

TEST(SubtractStreaks, OutputWithoutStorageFails) {
    StreakList a(8, nullptr), m(8, nullptr), out(0, nullptr);
    fill(a, {{1, 0, 9}});
    EXPECT_EQ(VC::subtractStreaks(a, m, out), VC::kShapeStreakListFull);
}

TEST(StreakArea, CountsPixels) {
    StreakList list(8, nullptr);
    EXPECT_EQ(VC::streakArea(list), 0);
    fill(list, {{3, 5, 5}});
    EXPECT_EQ(VC::streakArea(list), 1);
    // Each run counts end - start + 1 pixels: 1 for 5..5 and 10 for -2..7.
    fill(list, {{3, 5, 5}, {4, -2, 7}});
    EXPECT_EQ(VC::streakArea(list), 11);
}

TEST(StreakBoundingBox, SpansRunsAndRefusesEmptyList) {
    StreakList list(8, nullptr);
    fill(list, {{2, 10, 20}, {7, 3, 12}});
    // Starting from 9s shows that the box is really written. Its corners are inclusive, and its
    // left and right edges come from different runs. An empty list must overwrite the box with
    // zeros as well as return its own status.
    VC::IntBox box(9, 9, 9, 9);
    EXPECT_EQ(VC::streakBoundingBox(list, box), VC::kShapeDone);
    EXPECT_EQ(box.p0.x, 3);
    EXPECT_EQ(box.p0.y, 2);
    EXPECT_EQ(box.p1.x, 20);
    EXPECT_EQ(box.p1.y, 7);

    list.count = 0;
    box = VC::IntBox(9, 9, 9, 9);
    EXPECT_EQ(VC::streakBoundingBox(list, box), VC::kStreaksEmpty);
    EXPECT_EQ(box.p0.x, 0);
    EXPECT_EQ(box.p1.y, 0);
}

// The list is clipped in place against inclusive box edges. Rows 0 and 9 fall outside rows 1 to 8,
// while -5..3 becomes 2..3 and 6..20 becomes 6..10.
TEST(ClipStreaksToBox, CutsAndDropsRuns) {
    StreakList list(8, nullptr);
    fill(list, {{0, 0, 9}, {2, -5, 3}, {2, 6, 20}, {3, 10, 12}, {4, 12, 12}, {9, 0, 9}});
    EXPECT_EQ(VC::clipStreaksToBox(list, VC::IntBox(2, 1, 10, 8), nullptr), VC::kShapeDone);
    // Row 3 touches the box at column 10 only; row 4 lies right of it.
    EXPECT_EQ(runsOf(list), (std::vector<Span>{{2, 2, 3}, {2, 6, 10}, {3, 10, 10}}));
}

// A 256-byte heap cannot supply the scratch list for 40 runs. The caller's list is then left
// empty, so its runs are lost on this failure.
TEST(ClipStreaksToBox, ReportsScratchListShortage) {
    alignas(16) static unsigned char buffer[256];
    BlockHeap heap;
    heap.init(buffer, sizeof buffer);
    StreakList list(40, nullptr);
    fill(list, std::vector<Span>(40, {1, 0, 5}));
    EXPECT_EQ(VC::clipStreaksToBox(list, VC::IntBox(0, 0, 9, 9), &heap), VC::kShapeStreakListFull);
    EXPECT_EQ(list.count, 0);
}

TEST(AppendClampedStreak, CutsColumnsToStreakRange) {
    StreakList list(4, nullptr);
    EXPECT_EQ(VC::appendClampedStreak(list, 1, -40000, 5), VC::kShapeDone);
    // This run lies wholly beyond 32767, so it is dropped, yet the call still reports success. The
    // earlier one is only cut, from -40000 to -32768.
    EXPECT_EQ(VC::appendClampedStreak(list, 2, 40000, 40010), VC::kShapeDone);
    EXPECT_EQ(runsOf(list), (std::vector<Span>{{1, -32768, 5}}));
}

} // namespace
