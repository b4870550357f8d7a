/*
 * Tests a pane of radio options: how many it takes, how it spaces and places them, when it reports
 * a change and what clearing it resets. Each test calls fill, which replaces the options and then
 * sets a callback that counts into gChanges.
 */
#include "shell/menu/MultipleRadioButtons.h"

#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

int gChanges = 0;

struct OptionPane : ::testing::Test {
    OptionPane() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        gChanges = 0;
        kit.pm->Add(pane);
    }
    // Gives the options the IDs 200, 201 and so on, with the first one selected. The callback is
    // set last because Clear drops it, and so that adding the options cannot count as a change.
    void fill(int32_t count) {
        pane->Clear();
        for (int32_t i = 0; i < count; ++i)
            ASSERT_TRUE(pane->AddOption(uint16_t(200 + i), 36, i == 0));
        pane->changeCallback = [] { ++gChanges; };
    }

    ToolkitHarness kit;
    MultipleRadioButtons* pane = new MultipleRadioButtons;
};

TEST_F(OptionPane, EleventhOptionIsRefused) {
    fill(10);
    // The refused option asks to be selected, yet the selection must stay at 200.
    EXPECT_FALSE(pane->AddOption(300, 35, true));
    EXPECT_EQ(pane->Count(), 10);
    EXPECT_EQ(pane->List()->Count(), 10);
    EXPECT_EQ(pane->GetSelectedId(), 200);
}

TEST_F(OptionPane, FewOptionsStandApartAndMoreTouch) {
    const PegRect r = pane->Rect();
    ASSERT_EQ(r.Height(), 196);
    // An option is 35 high. Up to three options get a gap of 15, so three take 150 and start at 23
    // + 15 = 38. Four touch, take 140 and start at 28 + 15 = 43.
    struct Case {
        int32_t count;
        int32_t gap;
        int32_t top; // from the pane's top: 35 when little room is left, else free + 15
    } cases[] = {
        {1, 15, (196 - 50) / 2 + 15},
        {3, 15, (196 - 150) / 2 + 15},
        {4, 0, (196 - 140) / 2 + 15},
        {5, 0, 35}, // (196 - 175) / 2 = 10 is below 20
    };
    for (const Case& c : cases) {
        fill(c.count);
        EXPECT_EQ(pane->List()->Rect().top, r.top + c.top) << c.count;
        // Bottom edges are inclusive, so the 1 is taken off to make touching options give a gap of
        // 0.
        for (int32_t i = 1; i < c.count; ++i)
            EXPECT_EQ(pane->Option(i)->Rect().top - pane->Option(i - 1)->Rect().bottom - 1, c.gap)
                << c.count;
        EXPECT_LE(pane->List()->Rect().bottom, r.bottom - 10) << c.count;
    }
}

TEST_F(OptionPane, SwitchingAnOptionOnRunsTheCallbackAtOnce) {
    fill(3);
    PegRadioButton* third = pane->Option(2);
    kit.clickAt(third->Rect().left + 4, third->Rect().top + 4);
    // One report, although two options change: the first one going off is not counted.
    EXPECT_EQ(gChanges, 1);
    EXPECT_EQ(pane->GetSelectedId(), 202);
    EXPECT_TRUE(third->IsChecked());
    EXPECT_FALSE(pane->Option(0)->IsChecked());
}

TEST_F(OptionPane, OnlyNotificationsSwitchAnOption) {
    fill(3);
    // A scroll of the list shares the switch's low bits.
    PegMessage scroll(kMsgVerticalScroll, 0, pane);
    // With a real option as its source, only the message type tells this scroll from a switch.
    scroll.source = pane->Option(1);
    pane->Message(scroll);
    EXPECT_EQ(gChanges, 0);
    EXPECT_EQ(pane->GetSelectedId(), 200);
}

TEST_F(OptionPane, ClearTakesNoteAndFootnoteAway) {
    fill(2);
    pane->SetFootnote(u"Affects all inspections");
    pane->ShowNote();
    EXPECT_EQ(pane->Footnote()->Parent(), pane);
    EXPECT_EQ(pane->Note()->Parent(), pane);
    EXPECT_EQ(pane->Footnote()->Text(), u"Affects all inspections");
    const PegRect r = pane->Rect();
    // The note fills the strip from 65 to 20 above the pane's bottom, and the list may reach no
    // lower than the note's top.
    EXPECT_LE(pane->List()->Rect().bottom, r.bottom - 65);
    EXPECT_EQ(pane->Note()->Rect().top, r.bottom - 65);
    EXPECT_EQ(pane->Note()->Rect().bottom, r.bottom - 20);

    pane->Clear();
    EXPECT_EQ(pane->Count(), 0);
    EXPECT_EQ(pane->Footnote()->Parent(), nullptr);
    EXPECT_EQ(pane->Note()->Parent(), nullptr);
    EXPECT_FALSE(pane->NoteShown());
    // The callback goes as well, so whoever refills the pane has to set it again.
    EXPECT_EQ(pane->changeCallback, nullptr);
}

TEST_F(OptionPane, FootnoteKeepsTheListAboveIt) {
    fill(5);
    pane->SetFootnote(u"x");
    EXPECT_EQ(pane->List()->Gap(), 5);
    EXPECT_LE(pane->List()->Rect().bottom, pane->Rect().bottom - 25);
}

} // namespace
