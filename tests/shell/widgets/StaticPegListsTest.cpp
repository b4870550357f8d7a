/*
 * Checks with one shared template, run for three list classes, that Clear detaches the entries
 * without deleting them. The children stand on the stack, so a list that deleted them would break
 * the test.
 */
#include "shell/widgets/StaticPegLists.h"

#include <gtest/gtest.h>

namespace {

template <typename List> void keepsItsChildren() {
    List list(PegRect(0, 0, 99, 49));
    list.SetScrollMode(129);
    PegThing a(PegRect(0, 0, 9, 9));
    PegThing b(PegRect(0, 0, 9, 9));
    PegThing c(PegRect(0, 0, 9, 9));
    list.Add(&a);
    list.Add(&b);
    list.Insert(&c, 0);
    EXPECT_EQ(c.Parent(), nullptr) << "entries go in at the end only";
    // The refused c is not counted, and neither is the scroll bar.
    EXPECT_EQ(list.Clear(), 2);
    EXPECT_EQ(a.Parent(), nullptr) << "taken off, alive";
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_NE(list.VerticalBar(), nullptr) << "its own parts stay";
    EXPECT_EQ(list.Clear(), 0);
}

TEST(StaticPegListsTest, ClearingLeavesTheFormerChildrenAliveAndOwnedByTheirCreator) {
    keepsItsChildren<StaticPegList>();
    keepsItsChildren<StaticPegVertList>();
    keepsItsChildren<StaticPegHorzList>();
}

} // namespace
