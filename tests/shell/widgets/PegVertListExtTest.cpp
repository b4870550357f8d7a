/*
 * Checks that a list hands a button release to its parent and returns the parent's answer, and
 * that emptying the list spares its scroll bar.
 */
#include "shell/widgets/PegVertListExt.h"

#include "platform/peg/PegPrompt.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Parent : PegThing {
    std::vector<uint16_t> got;
    int Message(const PegMessage& m) override {
        got.push_back(m.type);
        // An unusual value, so the 7 can only have come from here.
        return 7;
    }
};

TEST(PegVertListExtTest, ReleaseGoesOnlyToTheParentWithItsAnswer) {
    Parent parent;
    auto* list = new PegVertListExt(PegRect(0, 0, 99, 99));
    parent.Add(list);
    EXPECT_EQ(list->Message(PegMessage(kMsgLeftUp, 0, list)), 7);
    EXPECT_EQ(parent.got, (std::vector<uint16_t>{kMsgLeftUp}));
    PegVertListExt orphan(PegRect(0, 0, 9, 9));
    EXPECT_EQ(orphan.Message(PegMessage(kMsgLeftUp, 0, &orphan)), 0);
}

TEST(PegVertListExtTest, RemoveAllItemsLeavesTheListsOwnParts) {
    PegVertListExt list(PegRect(0, 0, 99, 99));
    list.SetScrollMode(129);
    EXPECT_EQ(list.RemoveAllItems(), 0) << "only its scroll bar, which carries 0x20";
    EXPECT_NE(list.VerticalBar(), nullptr);
    // The items are on the stack, so RemoveAllItems must detach them without deleting them. Its
    // result counts the items removed.
    PegPrompt a(PegRect(0, 0, 9, 9), u"a");
    PegPrompt b(PegRect(0, 0, 9, 9), u"b");
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(list.RemoveAllItems(), 2);
    EXPECT_EQ(a.Parent(), nullptr);
}

} // namespace
