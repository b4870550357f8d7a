/*
 * Checks that CloseDropDowns shuts the open combo boxes below a screen, whether direct children or
 * inside a group, without changing a selection or raising a signal.
 */
#include "gui/comms/CommsScreenHelpers.h"

#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

PegComboBox* comboWithTwoItems(const PegRect& room) {
    auto* combo = new PegComboBox(room, 1);
    combo->AddItem(new PegPrompt(PegRect(0, 0, 80, 19), u"one", 1));
    combo->AddItem(new PegPrompt(PegRect(0, 0, 80, 19), u"two", 2));
    return combo;
}

TEST(CommsScreenHelpers, CloseDropDownsClosesOpenListsAtAnyDepthAndPressesNothing) {
    ToolkitHarness toolkit;
    auto* screen = new SignalLog;
    auto* group = new PegWindow(PegRect(0, 100, 399, 299));
    PegComboBox* top = comboWithTwoItems(PegRect(10, 10, 150, 90));
    PegComboBox* nested = comboWithTwoItems(PegRect(200, 110, 350, 190));
    screen->Add(top);
    group->Add(nested);
    screen->Add(group);
    toolkit.pm->Add(screen);
    // The choice is made before the box opens, so the index check below shows that closing keeps
    // it. The signal log isn't cleared in between, so SetSelected and Open must leave it empty
    // too.
    top->SetSelected(1);
    top->Open();
    nested->Open();
    ASSERT_TRUE(top->IsOpen());
    ASSERT_TRUE(nested->IsOpen());

    CloseDropDowns(screen);
    toolkit.pump();

    EXPECT_FALSE(top->IsOpen());
    EXPECT_FALSE(nested->IsOpen());
    EXPECT_EQ(top->List()->Parent(), nullptr) << "the list is off the screen";
    EXPECT_EQ(top->GetSelectedIndex(), 1) << "the choice stays";
    EXPECT_TRUE(screen->signals.empty()) << "nothing was chosen or clicked";
    // A null screen is allowed: the call just has to return.
    CloseDropDowns(nullptr);
}

} // namespace
