/*
 * Builds a menu of two buttons and checks its layout and that a click on an entry reaches the
 * owner, although the menu itself is added to the manager.
 */
#include "platform/peg/PegMenu.h"

#include "platform/peg/PegMenuButton.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(PegMenuTest, EntriesStandInAColumnAsWideAsTheWidestAndTheOwnerHearsTheirClicks) {
    ToolkitHarness kit;
    auto* owner = new SignalLog;
    kit.pm->Add(owner);
    auto* menu = new PegMenu(owner);
    auto* shortOne = new PegMenuButton(u"Low", 7);
    auto* longOne = new PegMenuButton(u"Percent Match", 8);
    menu->AddButton(shortOne);
    menu->AddButton(longOne);
    menu->MoveTo(PegPoint{100, 50});
    kit.pm->Add(menu);

    const int32_t width = longOne->NeededWidth();
    // The menu stands at 100, 50 with a border of one pixel, so entries start at 101, 51 and both
    // take the wider button's width.
    EXPECT_EQ(shortOne->Rect(), PegRect(101, 51, 100 + width, 50 + shortOne->NeededHeight()));
    EXPECT_EQ(longOne->Rect().top, shortOne->Rect().bottom + 1);
    EXPECT_EQ(menu->Rect().right, 100 + width + 1);

    kit.clickAt(longOne->Rect().left + 3, longOne->Rect().top + 3);
    EXPECT_EQ(owner->types(), (std::vector<uint16_t>{SignalType(8, kSignalClicked)}));
    EXPECT_EQ(SignalType(8, kSignalClicked), 260);
}

} // namespace
