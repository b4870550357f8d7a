/*
 * Tests the records that the pattern search works with, without running a search: copying,
 * comparing, clearing and fitting a target, printing a match, and ranking and allocating results.
 * The target tests start from one small filled example and change single fields to see what the
 * comparison notices. Capacity and count are checked apart, because a copy is sized by what its
 * source holds and not by the room its source has.
 */
#include "vision/pattern/FeatureFindTarget.h"

#include "vision/pattern/FeatureFindResults.h"

#include <gtest/gtest.h>

namespace {

void fill(VC::FeatureFindTarget& t) {
    t.valid = 1;
    t.level = 1;
    t.center = VC::ShortPoint(40, 30);
    t.centerBaseLevel = VC::ShortPoint(80, 60);
    for (int16_t i = 0; i < 6; ++i)
        t.edges.append(VC::GradientPoint(static_cast<int16_t>(i - 3), i, 0xC000));
    // Six edges fill every stage: 0 to 2 come before the primary ones, and 3, 4 and 5 are one edge
    // each of the primary, secondary and tertiary stages.
    t.firstPrimary = 3;
    t.firstSecondary = 4;
    t.firstTertiary = 5;
    VC::FeatureFindMatch identity;
    identity.quality = 100;
    t.symmetries.append(identity);
}

TEST(FeatureFindTargetTest, AssignmentIsADeepCopySizedToTheSource) {
    VC::FeatureFindTarget source(nullptr, 8000, 400);
    fill(source);
    VC::FeatureFindTarget copy(nullptr, 1, 1);
    ASSERT_TRUE(copy.assign(source));
    EXPECT_TRUE(copy.isEqual(source));
    // The source has room for 8000 edges but holds 6, so the copy grows from 1 to 6 and not to
    // 8000.
    EXPECT_EQ(copy.edges.capacity, 6);
    EXPECT_EQ(copy.symmetries.capacity, 1);
    source.edges[2].edge = 0x8000;
    EXPECT_FALSE(copy.isEqual(source)) << "the copy has its own edges";

    VC::FeatureFindTarget empty(nullptr, 10, 10);
    ASSERT_TRUE(copy.assign(empty));
    // An empty source still leaves room for one entry, not zero.
    EXPECT_EQ(copy.edges.capacity, 1);
    EXPECT_EQ(copy.edges.count, 0);
    EXPECT_EQ(copy.symmetries.capacity, 1);
}

TEST(FeatureFindTargetTest, EqualityLooksPastInvalidTargetsOnly) {
    VC::FeatureFindTarget a(nullptr, 10, 10);
    VC::FeatureFindTarget b(nullptr, 10, 10);
    fill(a);
    a.valid = 0;
    EXPECT_TRUE(a.isEqual(b)) << "two invalid targets are equal";
    fill(b);
    a.valid = 1;
    EXPECT_TRUE(a.isEqual(b));
    b.symmetries[0].angle = 90.0f;
    EXPECT_FALSE(a.isEqual(b));
    a.clear();
    EXPECT_EQ(a.valid, 0);
    EXPECT_EQ(a.edges.count, 0);
    EXPECT_EQ(a.firstTertiary, 0);
}

TEST(FeatureFindTargetTest, DisplayFitScalesByPowersOfTwo) {
    VC::FeatureFindTarget t(nullptr, 10, 1);
    t.edges.append(VC::GradientPoint(-100, -20, 0xC000));
    t.edges.append(VC::GradientPoint(300, 60, 0xC000));
    float scale = 0.0f;
    VC::IntPoint offset;
    // 400 wide into 100: halved twice; 80 high into 100 would be 1.
    t.computeDisplayFit(100, 100, scale, offset);
    EXPECT_FLOAT_EQ(scale, 0.25f);
    // The edges run from -100 to 300 in x, so their middle is 100; scaled by 0.25 that is 25, and
    // the offset 50 - 25 = 25 brings it to the view's centre. In y the middle is 20, giving 50 - 5
    // = 45.
    EXPECT_EQ(offset.x, 50 - static_cast<int>(0.25f * (-100 + 200)));
    EXPECT_EQ(offset.y, 50 - static_cast<int>(0.25f * (-20 + 40)));
    // A small pattern grows until it fills more than half the view.
    VC::FeatureFindTarget small(nullptr, 2, 1);
    small.edges.append(VC::GradientPoint(10, 10, 0xC000));
    small.computeDisplayFit(100, 100, scale, offset);
    EXPECT_FLOAT_EQ(scale, 8.0f);
}

TEST(FeatureFindMatchTest, PrintsAndQueriesQualities) {
    VC::FeatureFindMatch m;
    EXPECT_EQ(m.extraEdgeStart, -1);
    m.quality = 87;
    m.position = VC::FloatPoint(12.5f, 7.25f);
    m.angle = -45.0f;
    testing::internal::CaptureStdout();
    m.print(true);
    m.print(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "   FeatureFindMatch: [ 87%] x=12.50, y=7.25, -45.00 deg, 0 extra edges starting at "
              "index -1\n"
              "   [ 87%] x=12.50, y=7.25, -45.00 deg, 0 extra edges starting at index -1\n");

    VC::MatchList list(10, nullptr);
    EXPECT_EQ(VC::maxQuality(list, 5), 0);
    EXPECT_EQ(VC::minQuality(list, 5), -1);
    EXPECT_EQ(VC::bestIndex(list), -1);
    for (int q : {40, 90, 20, 90, 20}) {
        m.quality = q;
        list.append(m);
    }
    EXPECT_EQ(VC::maxQuality(list, 1), 40);
    EXPECT_EQ(VC::maxQuality(list, 99), 90);
    EXPECT_EQ(VC::minQuality(list, 2), 40);
    // Ties go to the first entry: 90 stands at 1 and 3, 20 at 2 and 4.
    EXPECT_EQ(VC::bestIndex(list), 1);
    EXPECT_EQ(VC::worstIndex(list), 2);
}

TEST(FeatureFindResultsTest, StartsNotRunAndReallocates) {
    VC::FeatureFindResults bare;
    EXPECT_EQ(bare.status, VC::kSearchNotRun);
    EXPECT_EQ(bare.matches.capacity, 0);
    ASSERT_TRUE(bare.reallocate(nullptr));
    EXPECT_EQ(bare.matches.capacity, 500);
    EXPECT_EQ(bare.nearMatches.capacity, 500);
    EXPECT_EQ(bare.extraEdges.capacity, 0);
    bare.clear();
    // Clearing leaves the status of a finished search, not the not-run status of a new object.
    EXPECT_EQ(bare.status, VC::kSearchDone);
}

} // namespace
