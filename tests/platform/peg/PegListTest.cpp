/*
 * Fills a vertical list with prompts and checks how it lays them out, selects them and reports to
 * its parent, a signal log. The list plays two parts: it turns a click on a plain entry into a
 * selection signal under its own id, and it hands on the notifications of entries that are
 * controls. Later tests cover who owns an entry once it leaves the list.
 */
#include "platform/peg/PegList.h"

#include "platform/peg/PegButton.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScrollBar.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the size of the rectangle lasts, since the list moves its entries. The id comes back as the
// datum of the selection signal.
PegPrompt* entry(const char16_t* text, uint16_t id) {
    return new PegPrompt(PegRect(0, 0, 99, 19), text, id);
}

// The cast holds only while the list contains nothing but prompts, so tests that add other things
// must not call this.
std::u16string order(const PegList& list) {
    std::u16string s;
    for (int32_t i = 0; i < list.Count(); ++i)
        s += static_cast<PegPrompt*>(list.Item(i))->DataGet();
    return s;
}

struct ListTest : ::testing::Test {
    ToolkitHarness kit;
    SignalLog* screen = new SignalLog;
    PegVertList* list = new PegVertList(PegRect(10, 10, 109, 109), 7);

    void SetUp() override {
        kit.pm->Add(screen);
        screen->Add(list);
        list->SetGap(5);
        list->Add(entry(u"a", 1));
        list->Add(entry(u"b", 2));
        list->Add(entry(u"c", 3));
    }
};

TEST_F(ListTest, EntriesStackInTheOrderAddedWithTheGap) {
    EXPECT_EQ(order(*list), u"abc");
    // Each entry is 20 pixels high and the gap is 5, so the tops stand 25 apart: 10, 35, 60.
    EXPECT_EQ(list->Item(0)->Rect(), PegRect(10, 10, 109, 29));
    EXPECT_EQ(list->Item(1)->Rect(), PegRect(10, 35, 109, 54));
    EXPECT_EQ(list->Item(2)->Rect(), PegRect(10, 60, 109, 79));
    EXPECT_EQ(list->IndexOf(list->Item(2)), 2);
    EXPECT_EQ(list->Item(3), nullptr);
}

TEST_F(ListTest, InsertPutsTheEntryAtItsPlace) {
    struct Case {
        int32_t index;
        std::u16string order;
    } cases[] = {{0, u"xabc"}, {1, u"axbc"}, {3, u"abcx"}, {9, u"abcx"}, {-1, u"xabc"}};
    // An index past the end appends and a negative one inserts at the front. Deleting x also takes
    // it out of the list, so each case starts from "abc" again.
    for (const Case& c : cases) {
        PegPrompt* x = entry(u"x", 9);
        list->Insert(x, c.index);
        EXPECT_EQ(order(*list), c.order) << c.index;
        delete x;
    }
}

TEST_F(ListTest, ClickOnAnEntrySelectsItAndTellsTheParentItsId) {
    list->SetScrollMode(kScrollVertical); // the bar lies on top of the entries' right end
    kit.clickAt(20, 40);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_TRUE(list->Item(1)->StatusIs(kThingSelected));
    ASSERT_EQ(screen->signals.size(), 1u);
    // The type carries the list's id, 7, while the datum is the id of the chosen entry, 2, and not
    // its index, 1.
    EXPECT_EQ(screen->signals[0].type, SignalType(7, kSignalSelectChanged));
    EXPECT_EQ(screen->signals[0].datum, 2);

    kit.clickAt(20, 42); // the chosen entry again: no news
    EXPECT_EQ(screen->signals.size(), 1u);
    kit.clickAt(20, 65);
    EXPECT_FALSE(list->Item(1)->StatusIs(kThingSelected));
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    // The first entry ends at 29 and the second starts at 35; a click between them leaves the
    // earlier selection standing.
    kit.clickAt(20, 32); // the gap between entries chooses nothing
    EXPECT_EQ(list->GetSelectedIndex(), 2);
}

TEST_F(ListTest, SelectedEntryIsDrawnInTheSelectedColours) {
    auto* prompt = static_cast<PegPrompt*>(list->Item(0));
    prompt->SetTextColors(0xFFFF, 0xFFE0);
    list->SetSelected(0);
    kit.redraw();
    bool filled = false;
    for (const DrawnFill& f : kit.screen.fills)
        filled = filled || (f.rect == prompt->Rect() && f.color == kDefaultSelectedColor);
    EXPECT_TRUE(filled);
    ASSERT_NE(kit.screen.Text(u"a"), nullptr);
    EXPECT_EQ(kit.screen.Text(u"a")->color, 0xFFE0);
}

TEST_F(ListTest, NotificationsOfEntriesGoOnToTheParent) {
    auto* button = new PegButton(PegRect(0, 0, 99, 19), 4);
    list->Add(button);
    // As the fourth entry the button gets its place from the list, top 10 + 3 * 25 = 85, so the
    // click takes its position from there.
    kit.clickAt(20, button->Rect().top + 5);
    EXPECT_EQ(screen->types(), (std::vector<uint16_t>{SignalType(4, kSignalClicked)}));
    EXPECT_EQ(list->GetSelectedIndex(), -1) << "a control is clicked, not chosen";
}

TEST_F(ListTest, OnlyNotificationTypesOfEntriesGoOnToTheParent) {
    struct Case {
        uint16_t type;
        bool passed;
    } cases[] = {
        {SignalType(3, kSignalClicked), true},
        {SignalType(1015, 15), true}, // the last notification type
        {kMsgCopy, false},            // a key with the low bits of a click
        {16612 + 16 * 2, false},      // the program's own types share the arithmetic
        {127, false},
    };
    for (const Case& c : cases) {
        screen->signals.clear();
        // The message is handed to the list directly, so its source is set by hand to look like
        // one from an entry.
        PegMessage m(c.type, 0, list);
        m.source = list->Item(0);
        list->Message(m);
        EXPECT_EQ(screen->signals.size(), c.passed ? 1u : 0u) << c.type;
    }
    // 128 + 16 * 1015 + 15 is 16383, so notifications end right below the program's own types.
    EXPECT_EQ(SignalType(1015, 15), kMsgFirstUser - 1);
}

TEST_F(ListTest, RemovingTheSelectedEntryLeavesNoneSelected) {
    list->SetSelected(1);
    // Remove hands the entry back to the caller, who has to delete it.
    PegThing* b = list->Remove(list->Item(1));
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_FALSE(b->StatusIs(kThingSelected));
    EXPECT_EQ(order(*list), u"ac");
    EXPECT_EQ(list->Item(1)->Rect().top, 35) << "laid out again";
    delete b;
}

TEST_F(ListTest, RemoveAllItemsKeepsTheEntriesAndTheBar) {
    list->SetScrollMode(kScrollVertical);
    PegThing* kept[] = {list->Item(0), list->Item(1), list->Item(2)};
    list->SetSelected(0);
    // The scroll bar is neither counted nor removed, and the entries come back without a parent,
    // for the test to delete.
    EXPECT_EQ(list->RemoveAllItems(), 3);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_NE(list->VerticalBar(), nullptr);
    EXPECT_EQ(list->GetSelected(), nullptr);
    for (PegThing* t : kept) {
        EXPECT_EQ(t->Parent(), nullptr);
        delete t;
    }
}

TEST_F(ListTest, ClearDestroysTheEntries) {
    struct Watched : PegThing {
        bool* gone;
        explicit Watched(bool* g) : PegThing(PegRect(0, 0, 9, 9)), gone(g) {}
        ~Watched() override { *gone = true; }
    };
    bool gone = false;
    list->Add(new Watched(&gone));
    // Three entries from SetUp and the watched one make 4. Unlike RemoveAllItems, Clear deletes
    // them.
    EXPECT_EQ(list->Clear(), 4);
    EXPECT_TRUE(gone);
    EXPECT_EQ(list->Count(), 0);
}

} // namespace
