/*
 * Checks the tree behind the menu using nodes that live on the stack, so a node can still be
 * inspected after its parent has let go of it. The tests move from the limit on children, through
 * insertion and removal, to the depth-first walks, which report through a counter passed by
 * reference; the last one contrasts ResetChildren with ClearChildren.
 */
#include "shell/menu/StatRowNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(StatRowNodeTest, NodeHoldsAtMostCapacityLessOneChildren) {
    StatRowNode root(4);
    StatRowNode a(1), b(1), c(1), d(1);
    EXPECT_TRUE(root.AddChild(&a));
    EXPECT_TRUE(root.AddChild(&b));
    EXPECT_TRUE(root.AddChild(&c));
    EXPECT_FALSE(root.AddChild(&d));
    EXPECT_FALSE(root.InsertChildAfter(&d, &a)) << "the same limit";
    EXPECT_EQ(root.ChildCount(), 3);
    // A refused child must not be left half linked: after two failed attempts d still has no
    // parent.
    EXPECT_EQ(d.Parent(), nullptr);
    StatRowNode none(0);
    EXPECT_FALSE(none.AddChild(&d));
}

TEST(StatRowNodeTest, InsertAndRemoveKeepTheOrderWithoutGaps) {
    StatRowNode root(8);
    StatRowNode a(1), b(1), c(1), x(1);
    EXPECT_FALSE(root.InsertChildAfter(&x, &a)) << "no children yet";
    root.AddChild(&a);
    root.AddChild(&b);
    EXPECT_FALSE(root.InsertChildAfter(&x, &c)) << "c is not a child";
    EXPECT_TRUE(root.InsertChildAfter(&x, &a));
    EXPECT_EQ(x.Parent(), &root);
    const StatRowNode* order[] = {&a, &x, &b};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(root.GetChildNode(i), order[i]);
    // Removing a from a, x, b moves the others down, so index 0 then reads x and index 1 reads b.
    EXPECT_TRUE(root.RemoveChild(&a));
    EXPECT_FALSE(root.RemoveChild(&a));
    EXPECT_EQ(root.GetChildNode(0), &x);
    EXPECT_EQ(root.GetChildNode(1), &b);
    EXPECT_EQ(root.GetChildNode(2), nullptr);
    EXPECT_EQ(root.GetChildNode(-1), nullptr);
}

TEST(StatRowNodeTest, WalksCountFindAndClearTheTreeDepthFirst) {
    // root: a (a1, a2 (a21)), b
    StatRowNode root(4), a(4), b(4), a1(4), a2(4), a21(4);
    root.AddChild(&a);
    root.AddChild(&b);
    a.AddChild(&a1);
    a.AddChild(&a2);
    a2.AddChild(&a21);
    const StatRowNode* preorder[] = {&root, &a, &a1, &a2, &a21, &b};
    // The leftover 99 shows that passing true restarts the count, so callers need not zero the
    // counter between searches.
    int32_t counter = 99;
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(root.FindByIndex(i, counter, true), preorder[i]) << i;
    EXPECT_EQ(root.FindByIndex(6, counter, true), nullptr);
    root.CountNodes(counter, true);
    EXPECT_EQ(counter, 6);
    // With false the walk adds to what is there: 10 plus a, a1, a2 and a21 gives 14.
    counter = 10;
    a.CountNodes(counter, false);
    EXPECT_EQ(counter, 14);

    root.ClearChildren(counter, true);
    // Five, because the cleared descendants are counted but root itself is not; true drops the 14
    // from before.
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(a.ChildCount(), 0);
    EXPECT_EQ(a21.Parent(), nullptr);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(StatRowNodeTest, ResetChildrenLeavesTheChildrenAsTheyAre) {
    StatRowNode root(4), a(4), a1(4);
    root.AddChild(&a);
    a.AddChild(&a1);
    root.ResetChildren();
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(root.GetChildNode(0), nullptr);
    EXPECT_EQ(a.Parent(), &root);
    EXPECT_EQ(a.ChildCount(), 1);
}

} // namespace
