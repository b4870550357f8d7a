/*
 * Checks that the closed box sits at the bottom of its room and its list fills the space above.
 */
#include "shell/widgets/PullUpComboBox.h"

#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(PullUpComboBoxTest, ListOpensAboveTheBoxAtTheBottomOfItsRoom) {
    ToolkitHarness kit;
    SetLogicalScreenSize(400, 300);
    const PegRect room = GetBottomRowsRect(3); // (100, 201)-(300, 294)
    auto* box = new PullUpComboBox(room, 28);
    kit.pm->Add(box);
    for (uint16_t id : {1, 2, 3})
        box->AddItem(new PegPrompt(PegRect(0, 0, 99, 21), u"option", id, 0xA082));
    box->Resize(room);
    const int32_t h = box->BoxHeight();
    EXPECT_EQ(h, 24);
    // With h = 24 the box covers rows 271 to 294 and the open list 201 to 270. Three items of 22
    // pixels start at 202, so the last ends at 267.
    EXPECT_EQ(box->Rect(), PegRect(100, 294 - h + 1, 300, 294));
    box->Open();
    EXPECT_EQ(box->List()->Rect(), PegRect(100, 201, 300, 294 - h));
    EXPECT_EQ(box->List()->Item(2)->Rect().bottom, 201 + 1 + 3 * 22 - 1);
    box->Resize(room);
    EXPECT_FALSE(box->IsOpen()) << "resizing closes the list";
}

} // namespace
