#include "tests/vision/pattern/PatternScene.h"

#include "vision/edges/EdgeCurvature.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/pattern/FeatureFinder.h"

#include <gtest/gtest.h>

#include <vector>

// The search on edge words written by hand into a small level image, with
// targets laid out by hand, so that the quality of every pose is known: an
// edge of the target at offset (x, y) is found at a pose translated by
// (tx, ty) when the image holds an edge word of the same direction at
// (tx + x, ty + y). The anchors are not tested when a pose is scored; they
// count as found.
namespace {

constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 64;
// Direction 0, low curvature (a tolerance of 90/512 radian). Only medium and
// strong pixels start hypotheses, so every edge but the anchors is weak.
constexpr uint16_t kStrong = VC::kStrongEdgeBits | VC::kCurvatureLowBits;
constexpr uint16_t kWeak = VC::kWeakEdgeBits | VC::kCurvatureLowBits;

using Offsets = std::vector<VC::ShortPoint>;

// Three anchors close together, then the edges of the three stages.
struct Layout {
    Offsets primary, secondary, tertiary;
    // The edges after the anchors, in their order.
    Offsets stages() const {
        Offsets edges = primary;
        edges.insert(edges.end(), secondary.begin(), secondary.end());
        edges.insert(edges.end(), tertiary.begin(), tertiary.end());
        return edges;
    }
    static Offsets anchors() { return {{0, 0}, {2, 0}, {0, 2}}; }
};

// `count` offsets along a row, `step` apart from column `first`.
Offsets along(int16_t row, int16_t count, int16_t step = 3, int16_t first = 4) {
    Offsets offsets;
    for (int16_t i = 0; i < count; ++i)
        offsets.push_back({static_cast<int16_t>(first + step * i), row});
    return offsets;
}

struct EdgeSearch : scene::FinderSetup {
    explicit EdgeSearch(const Layout& layout) : FinderSetup(kWidth, kHeight, 64, 4) {
        for (const Offsets& edges : {Layout::anchors(), layout.stages()})
            for (const VC::ShortPoint& e : edges)
                target.edges.append(VC::GradientPoint(e.x, e.y, kStrong));
        target.valid = 1;
        target.firstPrimary = 3;
        target.firstSecondary = target.firstPrimary + int32_t(layout.primary.size());
        target.firstTertiary = target.firstSecondary + int32_t(layout.secondary.size());
        level().fill(0);
        parameters.searchRegion.setIntBox(VC::IntBox(0, 0, kWidth - 1, kHeight - 1));
        parameters.patternRegion.primary.setIntBox(VC::IntBox(0, 0, kWidth - 1, kHeight - 1));
        parameters.minimumQuality = 70;
        parameters.minimumAngle = -180.0f;
        parameters.maximumAngle = 180.0f;
        parameters.timeOutMs = -1.0f;
    }

    VC::GradientImage& level() { return images.album.gradient.levels[0]; }
    void put(int32_t x, int32_t y, uint16_t word) { level().row(y)[x] = word; }
    // The target at translation (tx, ty): strong anchors, and the given edges.
    void place(int32_t tx, int32_t ty, const Offsets& edges) {
        for (const VC::ShortPoint& a : Layout::anchors())
            put(tx + a.x, ty + a.y, kStrong);
        for (const VC::ShortPoint& e : edges)
            put(tx + e.x, ty + e.y, kWeak);
    }
    void search() {
        ASSERT_TRUE(images.album.gradient.setLevelValid(0, true));
        finder.search(images.album, parameters, target, results);
        ASSERT_EQ(results.status, VC::kSearchDone);
    }

    VC::FeatureFindBladeParameters parameters;
};

// Anchors 3, one edge in each stage: a pose with only its anchors found
// scores 3 x 100 / 6 = 50.
Layout smallLayout() {
    return {along(6, 1), along(8, 1), along(10, 1)};
}

// Hypotheses start at anchor 0's pixel (strong, x + y odd); anchor 1 must
// then lie on an edge turned less than 180/512 radian from its own, else
// anchor 2 is tried, which is not there. The one pose of quality 50 is not
// above the coarse threshold of 50, so it is the match whatever its quality,
// and a near match below the minimum of 70.
TEST(FeatureSearchTest, SecondAnchorMustAgreeBeforeAPoseIsScored) {
    const struct {
        const char* name;
        bool present;
        int32_t turn; // of anchor 1's pixel, 1/512 radian
        int32_t nearMatches;
    } cases[] = {
        {"same direction", true, 0, 1}, {"179 turned", true, 179, 1},
        {"-179 turned", true, -179, 1}, {"180 turned", true, 180, 0},
        {"-180 turned", true, -180, 0}, {"no edge", false, 0, 0},
    };
    for (const auto& c : cases) {
        EdgeSearch s(smallLayout());
        s.put(21, 20, kStrong);
        if (c.present)
            s.put(23, 20, static_cast<uint16_t>(VC::kWeakEdgeBits | (c.turn & 0x0FFF)));
        s.search();
        EXPECT_EQ(s.results.matches.count, 0) << c.name;
        ASSERT_EQ(s.results.nearMatches.count, c.nearMatches) << c.name;
        if (c.nearMatches > 0) {
            EXPECT_EQ(s.results.nearMatches[0].quality, 50) << c.name;
            EXPECT_EQ(s.results.nearMatches[0].position, VC::FloatPoint(21, 20)) << c.name;
        }
    }
}

// 40 edges: 7 primary, 10 secondary, 20 tertiary. Copy A is whole (100) and
// found first (rows from the top). Copy B lacks every primary edge: 3 of 10
// found after the first stage is 30, then 65 and 82. Once a pose has scored
// above it, a hypothesis must reach min(coarse, 30) = 30 at every stage.
TEST(FeatureSearchTest, LaterHypothesesMustReachThirtyAtEveryStage) {
    const Layout layout{along(6, 7), along(9, 10), along(12, 20)};
    Offsets withoutPrimary = layout.secondary;
    withoutPrimary.insert(withoutPrimary.end(), layout.tertiary.begin(), layout.tertiary.end());
    EdgeSearch s(layout);
    const Offsets all = layout.stages();
    s.place(7, 4, all);
    s.place(7, 30, withoutPrimary);
    s.search();
    ASSERT_EQ(s.results.matches.count, 2);
    EXPECT_EQ(s.results.matches[0].quality, 100);
    EXPECT_EQ(s.results.matches[1].quality, 82);
    EXPECT_EQ(s.results.matches[1].position, VC::FloatPoint(7, 30));
}

// 20 edges: 3 primary, 5 secondary, 9 tertiary. Copy A is whole. Copy C has
// 10 of its 17 edges one pixel to the right of where its anchors put them
// (and weak pixels beside its anchors there too): its hypothesis scores
// 10 x 100 / 20 = 50, which a later hypothesis must reach to be kept (the
// keep threshold, min(coarse 60, 30 + 20) = 50); climbing one pixel it
// scores 65, a near match below the minimum of 80.
TEST(FeatureSearchTest, LaterHypothesesOfFiftyAreKeptAndClimb) {
    const Layout layout{along(6, 3), along(9, 5), along(12, 9)};
    EdgeSearch s(layout);
    s.parameters.minimumQuality = 80;
    const Offsets all = layout.stages();
    s.place(7, 4, all);
    Offsets shifted;
    for (size_t i = 0; i < all.size(); ++i) {
        const bool moved = i >= 7; // the last secondary edge and the tertiary ones
        shifted.push_back({static_cast<int16_t>(all[i].x + (moved ? 1 : 0)), all[i].y});
    }
    s.place(7, 34, shifted);
    for (const VC::ShortPoint& a : Layout::anchors())
        s.put(7 + a.x + 1, 34 + a.y, kWeak);
    s.search();
    ASSERT_EQ(s.results.matches.count, 1);
    EXPECT_EQ(s.results.matches[0].quality, 100);
    ASSERT_EQ(s.results.nearMatches.count, 1);
    EXPECT_EQ(s.results.nearMatches[0].quality, 65);
    EXPECT_EQ(s.results.nearMatches[0].position, VC::FloatPoint(8, 34));
}

// Seven copies that lack one edge of ten (quality 90) against a minimum of 95.
TEST(FeatureSearchTest, NearMatchesStopAtFive) {
    const Layout layout{along(0, 2, 2), {{8, 0}, {10, 0}}, {{4, 2}, {6, 2}, {8, 2}}};
    EdgeSearch s(layout);
    s.parameters.minimumQuality = 95;
    Offsets lacking = layout.stages();
    lacking.pop_back();
    for (int32_t i = 0; i < 7; ++i)
        s.place(5 + 13 * i, 6 + i % 2, lacking);
    s.search();
    EXPECT_EQ(s.results.matches.count, 0);
    ASSERT_EQ(s.results.nearMatches.count, 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(s.results.nearMatches[i].quality, 90) << i;
}

// A line of 30 edges (5 primary, 5 secondary, 20 tertiary) on row 6. Copy A's
// anchors stand at (5, 4), copy X's 8 pixels to the right; the image line
// starts under A's. Climbing, X moves left while it finds more of the line:
// on a line of 35 pixels it stops at 5 pixels from A (every pose between
// finds all of it), on a line of 30 it ends on A's pose exactly. Without
// rescoring (training's own search) only the filter tells them apart: within
// 5 pixels, exactly the same, or not at all.
TEST(FeatureSearchTest, FilterModesTellNearbyFromIdenticalMatches) {
    const Layout layout{along(6, 5, 1, 4), along(6, 5, 1, 9), along(6, 20, 1, 14)};
    const struct {
        int32_t lineLength;
        int32_t mode;
        int32_t matches;
    } cases[] = {
        {35, VC::kFilterNearbyOnly, 1},
        {35, VC::kFilterExactDuplicates, 2},
        {35, VC::kFilterNone, 2},
        {30, VC::kFilterNearbyOnly, 1},
        {30, VC::kFilterExactDuplicates, 1},
        {30, VC::kFilterNone, 2},
    };
    for (const auto& c : cases) {
        EdgeSearch s(layout);
        s.parameters.verifying = 1;
        s.parameters.matchFilterMode = c.mode;
        s.place(5, 4, {});
        s.place(13, 4, {});
        for (int32_t x = 9; x < 9 + c.lineLength; ++x)
            s.put(x, 10, kWeak);
        s.search();
        EXPECT_EQ(s.results.matches.count, c.matches)
            << "line of " << c.lineLength << ", mode " << c.mode;
        for (int32_t i = 0; i < s.results.matches.count; ++i)
            EXPECT_EQ(s.results.matches[i].quality, 100);
    }
}

// The target matches itself 30 pixels to the right: with the symmetries
// filter the second copy is the first one's twin and goes.
TEST(FeatureSearchTest, SymmetryFilterRemovesTwinsOfBetterMatches) {
    const Layout layout = smallLayout();
    for (const int32_t mode : {VC::kFilterWithSymmetries, VC::kFilterNearbyOnly}) {
        EdgeSearch s(layout);
        VC::FeatureFindMatch self;
        s.target.symmetries.append(self);
        VC::FeatureFindMatch shifted;
        shifted.position = VC::FloatPoint(30, 0);
        s.target.symmetries.append(shifted);
        s.parameters.matchFilterMode = mode;
        const Offsets all = layout.stages();
        s.place(5, 6, all);
        s.place(35, 6, all);
        s.search();
        ASSERT_EQ(s.results.matches.count, mode == VC::kFilterWithSymmetries ? 1 : 2) << mode;
        EXPECT_EQ(s.results.matches[0].position, VC::FloatPoint(5, 6)) << mode;
    }
}

// Training keeps as symmetries the poses its own search finds at 50 or more.
// The target has 51 edges (8 primary, 20 secondary, 20 tertiary); copy B
// keeps its first few: 26 found of 51 is 50, 25 is 49.
TEST(FeatureSearchTest, VerificationKeepsSymmetriesOfFiftyOrMore) {
    const Layout layout{along(6, 8), along(9, 20), along(12, 20)};
    const struct {
        int32_t found; // anchors included
        int32_t symmetries;
    } cases[] = {{26, 2}, {25, 1}};
    for (const auto& c : cases) {
        EdgeSearch s(layout);
        const Offsets all = layout.stages();
        s.place(7, 4, all);
        s.place(7, 34, Offsets(all.begin(), all.begin() + (c.found - 3)));
        ASSERT_TRUE(s.images.album.gradient.setLevelValid(0, true));
        ASSERT_EQ(s.finder.verifyTarget(s.images.album, s.parameters, s.target), VC::kVerifyDone);
        EXPECT_EQ(s.target.symmetries.count, c.symmetries) << c.found;
        EXPECT_TRUE(s.second.heap.checkEmpty());
    }
}

} // namespace
