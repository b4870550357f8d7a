/*
 * Checks a message box whose style number selects up to three buttons, with ids 4, 5 and 6 from
 * left to right, and the result each gives. A click becomes a result, which the box keeps and
 * passes to its target and its callback. Reset drops the target, the callback and the style, so
 * tests that reuse a box set them again after it.
 */
#include "shell/widgets/R8MessageBox.h"

#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string caption(const R8MessageBox& box, uint16_t id) {
    // Button gives null for an id the style doesn't show, which the table writes as "-".
    DualTextButton* b = box.Button(id);
    return b != nullptr ? b->TextBox()->LeftText()->Text() : u"-";
}

// The Part's table of styles, written out: captions left, centre, right
// ("-" none) and the results of buttons 4, 5 and 6.
struct StyleCase {
    uint16_t style;
    const char16_t *left, *centre, *right;
    // Hidden buttons have results too: with two buttons, the missing centre one answers like the
    // right one, as style 2 gives 2 for both. A number that isn't a style of its own gives no
    // buttons and 0; 3 is not a mix of 1 and 2.
    int32_t results[3];
} const kStyleCases[] = {
    {1, u"-", u"OK", u"-", {1, 1, 1}},
    {2, u"OK", u"-", u"Cancel", {1, 2, 2}},
    {4, u"Apply", u"-", u"Cancel", {3, 2, 2}},
    {8, u"Continue", u"-", u"Cancel", {4, 2, 2}},
    {16, u"Retry", u"-", u"Cancel", {5, 2, 2}},
    {32, u"Yes", u"No", u"Cancel", {6, 7, 2}},
    {64, u"Yes", u"-", u"No", {6, 7, 7}},
    {128, u"-", u"Continue", u"-", {4, 4, 4}},
    {256, u"Next", u"-", u"Previous", {8, 9, 9}},
    {512, u"-", u"-", u"Next", {8, 8, 8}},
    {1024, u"Previous", u"-", u"-", {9, 9, 9}},
    {2048, u"-", u"Reboot Sensor", u"-", {10, 10, 10}},
    {8192, u"Save", u"-", u"Discard", {12, 13, 13}},
    {16384, u"Save...", u"-", u"Discard", {14, 15, 15}},
    {32768, u"Save...", u"-", u"Discard", {14, 17, 17}},
    {0, u"-", u"-", u"-", {0, 0, 0}},
    {3, u"-", u"-", u"-", {0, 0, 0}},
    {4096, u"-", u"-", u"-", {0, 0, 0}},
};

struct MessageBoxTest : ::testing::Test {
    ToolkitHarness kit;
    SignalLog* target = new SignalLog;
    R8MessageBox* box = nullptr;
    void SetUp() override {
        // The box's rectangle depends on the screen, so the size is set and the screen rectangle
        // updated before it is asked for.
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        kit.pm->Add(target);
        box = new R8MessageBox(GetMessageBoxRect());
        kit.pm->Add(box);
    }
};

struct Results : PegThing {
    std::vector<PegMessage> got;
    int Message(const PegMessage& m) override {
        got.push_back(m);
        return 0;
    }
};

TEST_F(MessageBoxTest, EachStyleShowsItsButtonsAndTheirResults) {
    for (const StyleCase& c : kStyleCases) {
        // The box isn't reset between styles, so each call must also take away the buttons of the
        // one before: after 512 the right button has to go when 1024 shows the left.
        box->SetButtonStyle(c.style);
        EXPECT_EQ(caption(*box, 4), c.left) << c.style;
        EXPECT_EQ(caption(*box, 5), c.centre) << c.style;
        EXPECT_EQ(caption(*box, 6), c.right) << c.style;
        for (uint16_t id : {4, 5, 6})
            EXPECT_EQ(R8MessageBox::ResultFor(c.style, id), c.results[id - 4])
                << "style " << c.style << ", button " << id;
    }
}

TEST_F(MessageBoxTest, ClickedButtonSendsTheResultStraightToTheTarget) {
    Results results;
    const PegRect r = GetMessageBoxRect(); // (25, 20)-(374, 279)
    // The x positions fall inside the buttons. With r from 25 to 374, left + 10 = 35 hits button 4
    // (28 to 122), the middle 25 + 175 = 200 hits button 5, and right - 10 = 364 hits button 6
    // (277 to 371).
    struct Case {
        uint16_t style;
        int32_t x;
        int32_t result;
    } cases[] = {
        {64, r.left + 10, 6},  {64, r.right - 10, 7},  {32, r.left + r.Width() / 2, 7},
        {32, r.right - 10, 2}, {512, r.right - 10, 8},
    };
    for (const Case& c : cases) {
        // Must come before SetTarget, because Reset forgets the target.
        box->Reset();
        box->SetTarget(&results);
        box->SetButtonStyle(c.style);
        results.got.clear();
        kit.clickAt(c.x, r.bottom - 10);
        ASSERT_EQ(results.got.size(), 1u) << c.style;
        EXPECT_EQ(results.got[0].type, kMsgBoxResult);
        EXPECT_EQ(results.got[0].datum, c.result) << c.style << " at " << c.x;
        EXPECT_EQ(results.got[0].source, box);
        EXPECT_EQ(box->Result(), c.result);
    }
}

// Kept outside the test because the callback lambda captures nothing and can only reach static
// data.
std::vector<PegMessage> gCallbackGot;

TEST_F(MessageBoxTest, CallbackHearsTheResultWithOrWithoutATarget) {
    Results results;
    // The casts give both entries one type, which the braced list needs. The null target comes
    // first, to show that the callback doesn't depend on having one.
    for (PegThing* t : {static_cast<PegThing*>(nullptr), static_cast<PegThing*>(&results)}) {
        box->Reset();
        gCallbackGot.clear();
        results.got.clear();
        box->SetTarget(t);
        box->SetCallback([](const PegMessage& m) { gCallbackGot.push_back(m); });
        box->SetButtonStyle(2);
        // Skips the click and presses button 4 directly; in style 2 that is OK, with result 1.
        box->OnButton(4);
        ASSERT_EQ(gCallbackGot.size(), 1u);
        EXPECT_EQ(gCallbackGot[0].datum, 1);
        EXPECT_EQ(results.got.size(), t != nullptr ? 1u : 0u);
    }
}

TEST_F(MessageBoxTest, TextReachesTheBottomWithoutButtons) {
    const PegRect r = GetMessageBoxRect();
    box->SetButtonStyle(0);
    EXPECT_EQ(box->TextBox()->Rect(), PegRect(r.left + 3, r.top + 33, r.right - 3, r.bottom - 3));
    // Buttons take 35 pixels from the text: it now ends at 279 - 38 = 241, and the buttons start
    // on the next row, 279 - 37 = 242.
    box->SetButtonStyle(64);
    EXPECT_EQ(box->TextBox()->Rect(),
              PegRect(r.left + 3, r.top + 33, r.right - 3, r.bottom - 35 - 3));
    EXPECT_EQ(box->TitleBox()->Rect(), PegRect(r.left + 3, r.top + 3, r.right - 3, r.top + 30));
    EXPECT_EQ(box->Button(4)->Rect(),
              PegRect(r.left + 3, r.bottom - 37, r.left + 97, r.bottom - 3));
    EXPECT_EQ(box->Button(6)->Rect(),
              PegRect(r.right - 97, r.bottom - 37, r.right - 3, r.bottom - 3));
    box->SetButtonStyle(1);
    // A button is 95 pixels wide, so the centre one starts at 25 + (350 - 95) / 2 = 152, rounded
    // down.
    EXPECT_EQ(box->Button(5)->Rect().left, r.left + (r.Width() - 95) / 2);
}

TEST_F(MessageBoxTest, ResetForgetsTheQuestion) {
    Results results;
    box->SetTexts(u"Title", u"Body");
    box->SetButtonStyle(64);
    box->SetTarget(&results);
    box->SetCallback([](const PegMessage&) {});
    // Leaves a result of 6 in the box, so the 0 after Reset shows that it was cleared.
    box->OnButton(4);
    box->Reset();
    EXPECT_EQ(box->TitleBox()->Text(), u"");
    // The emptied body is a single blank, unlike the title, which is an empty string.
    EXPECT_EQ(box->TextBox()->Text(), u" ");
    EXPECT_EQ(box->ButtonStyle(), 0);
    EXPECT_EQ(box->Button(4), nullptr);
    EXPECT_EQ(box->Result(), 0);
    EXPECT_EQ(box->Target(), nullptr);
    EXPECT_EQ(box->GetCallback(), nullptr);
}

TEST_F(MessageBoxTest, OnlyClicksOfButtonsFourToSixAnswer) {
    Results results;
    box->SetButtonStyle(64);
    box->SetTarget(&results);
    // Another code of button 4, a click of control 7, the copy key, and the
    // list view's "row chosen" of control 4 (a program type).
    for (uint16_t type : {uint16_t(197), uint16_t(244), uint16_t(36), uint16_t(16612 + 16 * 4)})
        box->Message(PegMessage(type, 0, box));
    EXPECT_TRUE(results.got.empty());
    // Controls are 16 apart, so with 244 for control 7 a click of control 5 is 244 - 32 = 212.
    // Style 64 doesn't show that button, yet the message is answered with its table result, 7.
    box->Message(PegMessage(212, 0, box));
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_EQ(results.got[0].datum, 7);
}

} // namespace
