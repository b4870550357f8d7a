/*
 * Checks that a pool of three rows hands them out in a fixed order, answers null once all are out,
 * and starts over with cleared rows after one bulk release.
 */
#include "gui/system/StatRowPool.h"

#include <gtest/gtest.h>

namespace {

TEST(StatRowPoolTest, HandsOutRowsInOrderUntilTheCountAndReleasesThemAllFresh) {
    StatRowPool pool(3, 4);
    StatRowNode* rows[3];
    for (StatRowNode*& row : rows) {
        row = pool.GetStatRowNodwFromPool();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Capacity(), 4);
    }
    EXPECT_EQ(pool.GetStatRowNodwFromPool(), nullptr) << "exhausted";
    EXPECT_EQ(pool.InUse(), 3);

    // A section of a build that stopped: its rows attached, it is not.
    rows[0]->AddChild(rows[1]);
    // These values differ from the ones expected after the release, so a reset that skips one of
    // them is caught; the name alone should survive.
    rows[0]->kind = StatRowCounts;
    rows[0]->passed = 1;
    rows[0]->expanded = 1;
    rows[0]->name[0] = u'A';
    rows[0]->value[0] = u'7';
    pool.ReleaseAll();
    EXPECT_EQ(pool.InUse(), 0);
    StatRowNode* again = pool.GetStatRowNodwFromPool();
    EXPECT_EQ(again, rows[0]) << "the same rows, in the same order";
    EXPECT_EQ(again->ChildCount(), 0);
    EXPECT_EQ(again->kind, StatRowValue);
    EXPECT_EQ(again->passed, 0);
    EXPECT_EQ(again->expanded, 0);
    EXPECT_EQ(again->value[0], 0);
    EXPECT_EQ(again->name[0], u'A') << "names stay";
}

} // namespace
