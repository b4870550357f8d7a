/*
 * Sends presses, moves and releases to buttons, check boxes and radio buttons, then checks their
 * state, their drawing and the signals they give. The controls sit on a SignalLog, which collects
 * the signals of its children. Changes made from code are posted, so they reach the log only once
 * the queue has been worked off.
 */
#include "platform/peg/PegBitmapButton.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegGroup.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegTextButton.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ButtonTest : ::testing::Test {
    ToolkitHarness kit;
    SignalLog* screen = new SignalLog;
    void SetUp() override { kit.pm->Add(screen); }
};

TEST_F(ButtonTest, ReleaseOnTheButtonClicksItAndReleaseElsewhereDoesNot) {
    auto* b = new PegTextButton(PegRect(10, 10, 89, 39), u"Go", 3);
    screen->Add(b);
    kit.pressAt(20, 20);
    EXPECT_TRUE(b->IsPressed());
    // Owning the pointer is what brings the move and the release at 200, 200 to the button,
    // although both lie outside its rectangle.
    EXPECT_EQ(kit.pm->PointerOwner(), b);
    kit.moveTo(200, 200);
    EXPECT_FALSE(b->IsPressed()) << "the pointer left it";
    kit.releaseAt(200, 200);
    EXPECT_TRUE(screen->signals.empty());
    EXPECT_EQ(kit.pm->PointerOwner(), nullptr);

    kit.clickAt(20, 20);
    EXPECT_EQ(screen->types(), (std::vector<uint16_t>{180}));
    EXPECT_EQ(screen->signals[0].source, b);
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(ButtonTest, ButtonBuiltWithoutTheEnabledStyleTakesNoInput) {
    // The style given here replaces the default one, which includes kStyleEnabled.
    auto* b = new PegTextButton(PegRect(10, 10, 89, 39), u"Off", 3, kFrameRaised);
    screen->Add(b);
    kit.clickAt(20, 20);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_TRUE(screen->signals.empty());
}

TEST_F(ButtonTest, BitmapButtonShowsThePressedPictureWhileHeld) {
    uint16_t released[4] = {1, 1, 1, 1};
    uint16_t pressed[4] = {2, 2, 2, 2};
    PegBitmap r{0, 16, 2, 2, 0, reinterpret_cast<uint8_t*>(released)};
    PegBitmap p{0, 16, 2, 2, 0, reinterpret_cast<uint8_t*>(pressed)};
    // Rectangles include their last row and column, so 10 to 11 is two pixels and the picture
    // fills the button exactly.
    auto* withBoth = new PegBitmapButton(PegRect(10, 10, 11, 11), &r, 1, kStyleEnabled, &p);
    auto* releasedOnly = new PegBitmapButton(PegRect(50, 10, 51, 11), &r, 2);
    screen->Add(withBoth);
    screen->Add(releasedOnly);
    struct Case {
        PegBitmapButton* button;
        bool held;
        const uint8_t* picture;
        PegPoint at;
    } cases[] = {
        {withBoth, false, r.pixels, {10, 10}},
        {withBoth, true, p.pixels, {10, 10}},
        {releasedOnly, true, r.pixels, {51, 11}}, // a pixel down and right
    };
    for (const Case& c : cases) {
        const PegRect at = c.button->Rect();
        if (c.held)
            kit.pressAt(at.left, at.top);
        // Cleared after the press, so whatever the press itself drew is gone and the one bitmap
        // found comes from Redraw.
        kit.screen.Clear();
        c.button->Redraw();
        ASSERT_EQ(kit.screen.bitmaps.size(), 1u);
        EXPECT_EQ(kit.screen.bitmaps[0].pixels, c.picture);
        EXPECT_EQ(kit.screen.bitmaps[0].at, c.at);
        if (c.held)
            kit.releaseAt(at.left, at.top);
    }
}

TEST_F(ButtonTest, CheckBoxTellsEveryRealChangeThroughTheQueue) {
    auto* box = new PegCheckBox(PegRect(10, 10, 109, 29), u"Tick", 2);
    screen->Add(box);
    kit.clickAt(15, 15);
    EXPECT_TRUE(box->IsChecked());
    box->SetChecked(true); // no change: no news
    box->SetChecked(false);
    EXPECT_EQ(screen->signals.size(), 1u) << "posted, not yet handled";
    // Brings the unchecked notice into the log before the next click, which then finds the box
    // unchecked and checks it again.
    kit.pump();
    kit.clickAt(15, 15);
    EXPECT_EQ(screen->types(),
              (std::vector<uint16_t>{SignalType(2, kSignalChecked), SignalType(2, kSignalUnchecked),
                                     SignalType(2, kSignalChecked)}));
}

TEST_F(ButtonTest, RadioButtonsOfOneParentChooseOneAndTellOnlyTheChoice) {
    // The panel is a log of its own, which keeps its radio buttons' signals apart from those that
    // reach the screen.
    auto* panel = new SignalLog(PegRect(0, 0, 199, 99));
    screen->Add(panel);
    PegRadioButton* radios[3];
    for (int32_t i = 0; i < 3; ++i) {
        radios[i] =
            new PegRadioButton(PegRect(10, 20 + 20 * i, 150, 37 + 20 * i), u"r", uint16_t(10 + i));
        panel->Add(radios[i]);
    }
    auto* group = new PegGroup(PegRect(240, 0, 399, 99), u"Other");
    screen->Add(group);
    auto* outsider = new PegRadioButton(PegRect(250, 20, 350, 37), u"other", 20);
    group->Add(outsider);
    outsider->SetChecked(true);
    radios[0]->SetChecked(true);
    // The buttons start at rows 20, 40 and 60 and are 18 high, so row 65 falls on the third, with
    // id 12.
    kit.clickAt(20, 65);
    EXPECT_FALSE(radios[0]->IsChecked());
    EXPECT_FALSE(radios[1]->IsChecked());
    EXPECT_TRUE(radios[2]->IsChecked());
    EXPECT_TRUE(outsider->IsChecked()) << "in a group of its own";
    kit.clickAt(20, 65); // the chosen one again
    // Losing the choice is silent: button 10 gives no signal when 12 takes over, and the second
    // click on 12 adds none either.
    EXPECT_EQ(panel->types(), (std::vector<uint16_t>{SignalType(10, kSignalRadioOn),
                                                     SignalType(12, kSignalRadioOn)}));
    EXPECT_EQ(screen->types(), (std::vector<uint16_t>{SignalType(20, kSignalRadioOn)}))
        << "the group hands its members' notices to its parent";
}

} // namespace
