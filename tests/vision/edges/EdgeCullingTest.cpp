/*
 * Checks the removal of weak edges that are not connected to a strong one. A scene holds an edge
 * mask, the magnitudes behind it, runs covering the image and a heap; the call under test clears
 * rejected edges in the mask itself. Small scenes are judged by hand, and a random one against a
 * separate flood fill that has to run before the call, while the mask is still whole. Further
 * tests drive the seed list and the stack past their limits, and check that refused calls return
 * their status and leave the heap empty.
 */
#include "vision/edges/EdgeCulling.h"

#include "vision/base/BlockHeap.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace {

// The lowest word that isEdge accepts, since it asks for more than 0x3FFF.
constexpr uint16_t kEdge = 0x4000;

// The two image views and the heap work in the vectors' storage, so the vectors are declared
// before them and must keep their size.
struct Scene {
    Scene(int32_t w, int32_t h)
        : width(w), height(h), words(static_cast<size_t>(w) * h, 0),
          magnitudes(static_cast<size_t>(w) * h, 0), gradient(words.data(), w, h),
          magnitude(magnitudes.data(), w, h), streaks(h, nullptr), heapBuffer(2 << 20) {
        heap.init(heapBuffer.data(), static_cast<uint32_t>(heapBuffer.size()));
        // One run per row over the full width, border columns included, which fills the list
        // exactly to its capacity of h.
        for (int16_t row = 0; row < h; ++row)
            streaks.append(VC::Streak(row, 0, static_cast<int16_t>(w - 1)));
    }
    // Sets mask and magnitude together, so that no edge is left with magnitude zero by accident.
    void edge(int x, int y, uint16_t strength) {
        words[static_cast<size_t>(y) * width + x] = kEdge;
        magnitudes[static_cast<size_t>(y) * width + x] = strength;
    }
    bool isEdge(int x, int y) const { return words[static_cast<size_t>(y) * width + x] > 0x3FFF; }

    int32_t width;
    int32_t height;
    std::vector<uint16_t> words;
    std::vector<uint16_t> magnitudes;
    VC::GradientImage gradient;
    VC::ShortImage magnitude;
    VC::StreakList streaks;
    std::vector<uint8_t> heapBuffer;
    BlockHeap heap;
};

// Reference: 8-connected components of the edge mask that hold a pixel of at
// least the strong magnitude (off the border) survive; border pixels always do.
std::vector<bool> referenceSurvivors(const Scene& s, uint16_t strong) {
    std::vector<int> label(s.words.size(), -1);
    std::vector<bool> componentKept;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (!s.isEdge(x, y) || label[y * s.width + x] >= 0)
                continue;
            const int id = static_cast<int>(componentKept.size());
            componentKept.push_back(false);
            std::deque<std::pair<int, int>> queue{{x, y}};
            // Labelled when queued, not when taken out, so a pixel enters the queue only once.
            label[y * s.width + x] = id;
            while (!queue.empty()) {
                const auto [px, py] = queue.front();
                queue.pop_front();
                // A strong pixel on the border does not save its component; it only survives
                // itself.
                const bool inner = px > 0 && py > 0 && px < s.width - 1 && py < s.height - 1;
                if (inner && s.magnitudes[py * s.width + px] >= strong)
                    componentKept[id] = true;
                // The pixel itself is also visited here, but it already has a label and is
                // skipped.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx;
                        const int ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= s.width || ny >= s.height ||
                            !s.isEdge(nx, ny) || label[ny * s.width + nx] >= 0)
                            continue;
                        label[ny * s.width + nx] = id;
                        queue.emplace_back(nx, ny);
                    }
            }
        }
    }
    std::vector<bool> kept(s.words.size(), false);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const bool border = x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1;
            // The edge test must come first: a pixel that is no edge has label -1, which would
            // index outside componentKept.
            kept[y * s.width + x] =
                s.isEdge(x, y) && (border || componentKept[label[y * s.width + x]]);
        }
    return kept;
}

// The strong pixel (6, 3) touches the end of the upper run at (5, 2) only by a corner, and saves
// all five of its pixels. The lower run has no strong neighbour and is cleared. The weak pixel in
// column 11 survives alone because it lies on the border.
TEST(EdgeCullingTest, KeepsWeakRunsTouchingStrongAndZeroesTheRest) {
    Scene s(12, 8);
    for (int x = 1; x <= 5; ++x)
        s.edge(x, 2, 50); // weak run
    s.edge(6, 3, 200);    // touches it diagonally
    for (int x = 1; x <= 5; ++x)
        s.edge(x, 5, 50); // weak run on its own
    s.edge(11, 4, 50);    // border column
    ASSERT_EQ(VC::cullStrayWeakEdges(s.magnitude, s.gradient, s.streaks, 120, &s.heap),
              VC::kChainsDone);
    for (int x = 1; x <= 5; ++x) {
        EXPECT_TRUE(s.isEdge(x, 2)) << x;
        EXPECT_FALSE(s.isEdge(x, 5)) << x;
    }
    EXPECT_TRUE(s.isEdge(11, 4));
    EXPECT_TRUE(s.heap.checkEmpty());
}

// Two equal weak runs whose end pixels differ by one: 120 meets the threshold of 120 and keeps row
// 2, while 119 misses it and row 5 goes, end pixel included.
TEST(EdgeCullingTest, SeedsReachTheStrongMagnitudeOrMore) {
    Scene s(12, 8);
    for (int x = 1; x <= 5; ++x) {
        s.edge(x, 2, 50);
        s.edge(x, 5, 50);
    }
    s.edge(6, 2, 120); // exactly strong
    s.edge(6, 5, 119);
    ASSERT_EQ(VC::cullStrayWeakEdges(s.magnitude, s.gradient, s.streaks, 120, &s.heap),
              VC::kChainsDone);
    for (int x = 1; x <= 6; ++x) {
        EXPECT_TRUE(s.isEdge(x, 2)) << x;
        EXPECT_FALSE(s.isEdge(x, 5)) << x;
    }
}

TEST(EdgeCullingTest, AgreesWithConnectedComponentsOnRandomEdges) {
    Scene s(80, 60);
    // A fixed seed repeats the same scene on each run. The expected result is computed from that
    // scene, so it does not depend on how the library distributes the numbers.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (percent(random) < 35)
                s.edge(x, y, percent(random) < 3 ? 300 : 60);
    const std::vector<bool> expected = referenceSurvivors(s, 120);
    VC::LimitFlags limits;
    ASSERT_EQ(VC::cullStrayWeakEdges(s.magnitude, s.gradient, s.streaks, 120, &s.heap, &limits),
              VC::kChainsDone);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            ASSERT_EQ(s.isEdge(x, y), expected[y * s.width + x]) << x << ", " << y;
    // Neither limit may have been hit, as a cut-short search could differ from the reference.
    EXPECT_FALSE(limits.overflow);
    EXPECT_FALSE(limits.truncated);
}

// Rows 1 to 157 and columns 1 to 297 in steps of two give 79 times 149, or 11,771 seeds. The call
// still reports that it is done; only the truncated flag tells that seeds were left out.
TEST(EdgeCullingTest, FullSeedListIsReported) {
    Scene s(300, 160);
    // Isolated strong pixels on every other column and row: more than 10,000 seeds.
    for (int y = 1; y < s.height - 1; y += 2)
        for (int x = 1; x < s.width - 1; x += 2)
            s.edge(x, y, 200);
    VC::LimitFlags limits;
    EXPECT_EQ(VC::cullStrayWeakEdges(s.magnitude, s.gradient, s.streaks, 120, &s.heap, &limits),
              VC::kChainsDone);
    EXPECT_TRUE(limits.truncated);
}

// The fill from the single seed meets more pixels than the stack can hold. That sets overflow,
// while truncated stays clear because the seed list holds just one entry.
TEST(EdgeCullingTest, FullStackIsReported) {
    Scene s(300, 300);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.edge(x, y, 50);
    s.edge(150, 150, 200); // one seed for a weak area of 90,000 pixels
    VC::LimitFlags limits;
    EXPECT_EQ(VC::cullStrayWeakEdges(s.magnitude, s.gradient, s.streaks, 120, &s.heap, &limits),
              VC::kChainsDone);
    EXPECT_TRUE(limits.overflow);
    EXPECT_FALSE(limits.truncated);
}

TEST(EdgeCullingTest, RefusesBadInput) {
    Scene s(10, 10);
    // One column narrower than the gradient image, so the sizes disagree.
    std::vector<uint16_t> other(9 * 10);
    VC::ShortImage narrow(other.data(), 9, 10);
    EXPECT_EQ(VC::cullStrayWeakEdges(narrow, s.gradient, s.streaks, 120, &s.heap),
              VC::kChainsSizesDiffer);
    // Has storage but no runs, so it is refused for being empty.
    VC::StreakList none(1, nullptr);
    EXPECT_EQ(VC::cullStrayWeakEdges(s.magnitude, s.gradient, none, 120, &s.heap),
              VC::kChainsNoStreaks);
    std::vector<uint8_t> tiny(400000);
    BlockHeap small;
    small.init(tiny.data(), static_cast<uint32_t>(tiny.size()));
    // Capturing has to start before the call, because the error text goes to standard output and
    // is compared word for word.
    testing::internal::CaptureStdout();
    EXPECT_EQ(VC::cullStrayWeakEdges(s.magnitude, s.gradient, s.streaks, 120, &small),
              VC::kChainsNoMemory);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: cullStrayWeakEdges: unable to allocate edges\n");
    // Nothing may stay allocated after the failure.
    EXPECT_TRUE(small.checkEmpty());
}

} // namespace
