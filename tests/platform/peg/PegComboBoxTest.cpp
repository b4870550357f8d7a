/*
 * Checks how a combo box divides its room between the box and its list, and how the list opens,
 * closes and reports a choice. The rectangle given is the whole room: the box takes the height its
 * entries need and the list gets what is left. While open, the list is a child of the manager and
 * not of the box, so the tests also follow its parent, its repainting and its end when the box or
 * the whole tree is destroyed.
 */
#include "platform/peg/PegComboBox.h"

#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

// The bottom edge is part of the rectangle, hence height - 1. No test deletes an option after
// handing it to AddItem.
PegPrompt* option(const char16_t* text, uint16_t id, int32_t height) {
    return new PegPrompt(PegRect(0, 0, 49, height - 1), text, id);
}

TEST(PegComboBoxTest, BoxIsAsTallAsItsTallestEntryAtLeast16AndTwoMoreWithAFrame) {
    struct Case {
        uint16_t style;
        int32_t tallest;
        int32_t height;
    } cases[] = {
        {kStyleEnabled | kFrameNone, 12, 16},
        {kStyleEnabled | kFrameNone, 20, 20},
        {kStyleEnabled | kFrameThin, 12, 18},
        {kStyleEnabled | kFrameThin, 22, 24},
        {kStyleEnabled, 0, 16},
    };
    for (const Case& c : cases) {
        PegComboBox box(PegRect(0, 0, 99, 199), 1, c.style);
        if (c.tallest > 0) {
            // The shorter entry goes in first, so the height has to come from the tallest and not
            // from the first.
            box.AddItem(option(u"a", 1, c.tallest - 4));
            box.AddItem(option(u"b", 2, c.tallest));
        }
        // The full room is given again now that the entries are known. With a thin frame and a
        // tallest entry of 22 the box becomes 24 high, which leaves 176 of the 200 rows to the
        // list.
        box.Resize(PegRect(0, 0, 99, 199));
        EXPECT_EQ(box.BoxHeight(), c.height) << c.style << " " << c.tallest;
        EXPECT_EQ(box.Rect(), PegRect(0, 0, 99, c.height - 1));
        EXPECT_EQ(box.ListHeight(), 200 - c.height);
    }
}

TEST(PegComboBoxTest, ButtonIs15WideAtTheRightEdgeAndTwoInsideAFrame) {
    PegComboBox plain(PegRect(0, 0, 99, 99), 1, kStyleEnabled | kFrameNone);
    EXPECT_EQ(plain.ButtonRect(), PegRect(85, 0, 99, 15));
    PegComboBox framed(PegRect(0, 0, 99, 99), 1, kStyleEnabled | kFrameThin);
    // The framed box is 18 high, rows 0 to 17. Two pixels in from the top, right and bottom leave
    // rows 2 to 15 and columns 83 to 97, still 15 wide.
    EXPECT_EQ(framed.ButtonRect(), PegRect(83, 2, 97, 15));
}

TEST(PegComboBoxTest, ChoosingFromTheOpenListClosesItAndTellsTheId) {
    ToolkitHarness kit;
    auto* screen = new SignalLog;
    kit.pm->Add(screen);
    auto* box = new PegComboBox(PegRect(20, 20, 119, 119), 6);
    screen->Add(box);
    box->AddItem(option(u"one", 31, 20));
    box->AddItem(option(u"two", 32, 20));
    box->AddItem(option(u"three", 33, 20));
    box->SetSelected(0);

    kit.clickAt(30, 25);
    ASSERT_TRUE(box->IsOpen());
    PegVertList* list = box->List();
    EXPECT_EQ(list->Parent(), kit.pm) << "on top of everything";
    EXPECT_EQ(list->Rect().top, box->Rect().bottom + 1);
    const PegRect two = list->Item(1)->Rect();
    kit.clickAt(two.left + 5, two.top + 5);
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(list->Parent(), nullptr);
    EXPECT_EQ(box->GetSelectedIndex(), 1);
    // The single signal is the user's choice; SetSelected(0) above gave none.
    ASSERT_EQ(screen->signals.size(), 1u);
    EXPECT_EQ(screen->signals[0].type, SignalType(6, kSignalSelectChanged));
    // The datum carries the chosen entry's id, 32, and not its index, 1.
    EXPECT_EQ(screen->signals[0].datum, 32);

    kit.redraw();
    EXPECT_NE(kit.screen.Text(u"two"), nullptr) << "the closed box shows the choice";
    kit.clickAt(30, 25);
    kit.clickAt(30, 25);
    EXPECT_FALSE(box->IsOpen()) << "a second click closes it";
}

TEST(PegComboBoxTest, MovingTheWindowMovesTheWholeRoom) {
    PegWindow window(PegRect(0, 0, 199, 199));
    auto* box = new PegComboBox(PegRect(20, 20, 119, 119));
    window.Add(box);
    const int32_t listHeight = box->ListHeight();
    // The window keeps its size and moves by 10 and 30, so the box goes from 20, 20 to 30, 50. The
    // box's own rectangle is smaller than its room, so the list's height is compared to show that
    // the room below came along unshrunk.
    window.Resize(PegRect(10, 30, 209, 229));
    EXPECT_EQ(box->Rect(), PegRect(30, 50, 129, 50 + box->BoxHeight() - 1));
    EXPECT_EQ(box->ListHeight(), listHeight);
}

TEST(PegComboBoxTest, DestroyingAnOpenBoxTakesItsListOffTheScreen) {
    ToolkitHarness kit;
    auto* box = new PegComboBox(PegRect(20, 20, 119, 119));
    kit.pm->Add(box);
    box->AddItem(option(u"one", 1, 20));
    box->Open();
    delete box;
    // The list was the manager's child when the box was deleted, so an empty manager shows that
    // the box took its list away as well as itself.
    EXPECT_EQ(kit.pm->First(), nullptr);
}

} // namespace

namespace {

TEST(PegComboBoxTest, TheWholeTreeGoesSafelyWithAListOpen) {
    PegComboBox* box = nullptr;
    {
        ToolkitHarness kit;
        auto* window = new PegWindow(PegRect(0, 0, 199, 199));
        box = new PegComboBox(PegRect(20, 20, 119, 119));
        window->Add(box);
        kit.pm->Add(window);
        box->AddItem(option(u"one", 1, 20));
        box->Open();
        ASSERT_EQ(kit.pm->First(), box->List());
    } // the manager destroys the open list, then the window with the box
    // Reaching this line is the test. The list is destroyed before its box here, the reverse of
    // deleting the box first, so the box's destructor must cope with a list that is already gone.
    SUCCEED();
}

TEST(PegComboBoxTest, RedrawingWhatLiesUnderAnOpenListPaintsTheListAgain) {
    ToolkitHarness kit;
    auto* screen = new SignalLog;
    kit.pm->Add(screen);
    auto* box = new PegComboBox(PegRect(20, 20, 119, 119), 6);
    screen->Add(box);
    box->AddItem(option(u"one", 31, 20));
    box->AddItem(option(u"three", 33, 20));
    box->SetSelected(0);
    auto* corner = new PegPrompt(PegRect(300, 250, 349, 269), u"corner", 40);
    kit.pm->Add(corner); // above the screen, away from the redrawn box
    kit.clickAt(30, 25);
    ASSERT_TRUE(box->IsOpen());

    kit.screen.Clear();
    screen->Redraw();
    EXPECT_NE(kit.screen.Text(u"three"), nullptr) << "the list stays on top of the screen";
    EXPECT_NE(kit.screen.Text(u"corner"), nullptr);

    kit.screen.Clear();
    box->Redraw(); // the list hangs below the box
    // This text is the choice drawn in the box itself. The list begins one row below the box and
    // does not overlap it, so its entries are not painted.
    EXPECT_NE(kit.screen.Text(u"one"), nullptr);
    EXPECT_EQ(kit.screen.Text(u"three"), nullptr) << "only what overlaps is drawn again";
    EXPECT_EQ(kit.screen.Text(u"corner"), nullptr);
}

TEST(PegComboBoxTest, CloseDropDownsClosesOpenListsAtAnyDepthAndPressesNothing) {
    ToolkitHarness toolkit;
    auto* screen = new SignalLog;
    auto* group = new PegWindow(PegRect(0, 100, 399, 299));
    auto twoItems = [](const PegRect& room) {
        auto* combo = new PegComboBox(room, 1);
        combo->AddItem(new PegPrompt(PegRect(0, 0, 80, 19), u"one", 1));
        combo->AddItem(new PegPrompt(PegRect(0, 0, 80, 19), u"two", 2));
        return combo;
    };
    PegComboBox* top = twoItems(PegRect(10, 10, 150, 90));
    // Sits in a window inside the screen, so closing has to search below the screen's direct
    // children.
    PegComboBox* nested = twoItems(PegRect(200, 110, 350, 190));
    screen->Add(top);
    group->Add(nested);
    screen->Add(group);
    toolkit.pm->Add(screen);
    top->SetSelected(1);
    top->Open();
    nested->Open();
    ASSERT_TRUE(top->IsOpen());
    ASSERT_TRUE(nested->IsOpen());

    CloseDropDowns(screen);
    // Works off the queue first, so a signal posted by the closing would be in the log when it is
    // checked for being empty.
    toolkit.pump();

    EXPECT_FALSE(top->IsOpen());
    EXPECT_FALSE(nested->IsOpen());
    EXPECT_EQ(top->List()->Parent(), nullptr) << "the list is off the screen";
    EXPECT_EQ(top->GetSelectedIndex(), 1) << "the choice stays";
    EXPECT_TRUE(screen->signals.empty()) << "nothing was chosen or clicked";
    // Null is a permitted argument; the check is that the call returns.
    CloseDropDowns(nullptr);
}

} // namespace
