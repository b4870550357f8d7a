/*
 * Checks a help window made of a title, a scrolling body and an OK button: its texts, its layout
 * at several screen sizes, and how it is shown and closed. The logical screen size is shared state
 * that the window is laid out from, so the fixture sets it before each test. Clicks and drawing go
 * through the toolkit harness, to which the window must be added first. OK detaches the window
 * without deleting it, so a test can go on using it or free it.
 */
#include "shell/widgets/HelpWnd.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Edges that touch count as inside, since rectangles include their right and bottom pixels.
bool within(const PegRect& outer, const PegRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

struct HelpWndTest : ::testing::Test {
    // Puts the size back to 400 x 300 for each test, because the size test below leaves a larger
    // one behind.
    void SetUp() override {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
    }
    ToolkitHarness kit;
};

TEST_F(HelpWndTest, TopicZeroShowsHelpNotAvailable) {
    HelpWnd help(LogicalScreenRect());
    // Zero for both ids falls back to the general title and the "not available" text.
    help.SetTopic(0, 0);
    EXPECT_EQ(help.TitleSid(), kHelpTitleSid);
    EXPECT_EQ(help.BodySid(), kNoHelpSid);
    EXPECT_EQ(help.TitleBox()->Text(), u"Help");
    EXPECT_EQ(help.BodyBox()->Text(), u"Help not available.\n\n");
}

TEST_F(HelpWndTest, PartsLieWhereTheLayoutPutsThem) {
    HelpWnd help(LogicalScreenRect());
    // Inside the one-pixel frame: the client area is (1, 1) to (398, 298).
    EXPECT_EQ(help.TitleBox()->Rect(), PegRect(1, 1, 398, 24));
    // Five pixels in from the sides and below the title: 1 + 5, 24 + 5, 398 - 5. The bottom leaves
    // 35 and 10 pixels for the button, which gives 253.
    EXPECT_EQ(help.BodyBox()->Rect(), PegRect(6, 29, 393, 298 - 35 - 10));
    EXPECT_EQ(help.OkButton()->Rect(), GetBottomCenterButtonRect());
    EXPECT_EQ(help.OkButton()->TextBox()->LeftText()->Text(), u"OK");
    EXPECT_EQ(help.OkButton()->TextBox()->LeftText()->Style(), 0x6481);
    EXPECT_EQ(help.TitleBox()->Style(), 0x2581);
    EXPECT_EQ(help.BodyBox()->Style(), 0x2501);
    EXPECT_EQ(help.Style(), 2);
    EXPECT_TRUE(help.StatusIs(kThingNoFocus));
}

// The longest text of every language is shown whole, with the two line
// breaks after it.
TEST_F(HelpWndTest, EveryBodyIsShownWholeWithTwoLineBreaks) {
    HelpWnd help(LogicalScreenRect());
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        SetUiLanguage(language);
        uint16_t longest = 0;
        size_t length = 0;
        for (int32_t sid = 2; sid < kSidCount; ++sid) {
            // An id can have no text in a language, so null is skipped before the length is taken.
            const char16_t* t = LookupSidText(uint16_t(sid));
            if (t != nullptr && std::u16string(t).size() > length) {
                length = std::u16string(t).size();
                longest = uint16_t(sid);
            }
        }
        // The same window is reused for each language, so this also shows that a new topic fully
        // replaces the old body.
        help.SetTopic(kHelpTitleSid, longest);
        EXPECT_EQ(help.BodyBox()->Text(), std::u16string(LookupSidText(longest)) + u"\n\n")
            << "language " << language;
    }
    SetUiLanguage(kLanguageEnglish);
}

// The OK rectangles worked by hand from the bottom-centre button rule:
// x0 = (R - L) / 2 - 95 / 2, from (x0, B - 40) to (x0 + 95, B - 5).
TEST_F(HelpWndTest, CoversTheLogicalScreenWithOkInsideAtEverySize) {
    const struct {
        int32_t width, height;
        PegRect ok;
    } cases[] = {
        {400, 300, PegRect(152, 259, 247, 294)},
        {320, 240, PegRect(112, 199, 207, 234)}, // the smallest window
        {640, 480, PegRect(272, 439, 367, 474)},
        {800, 600, PegRect(352, 559, 447, 594)},
    };
    // Living through all sizes, it shows that a resize gives the same layout as building the
    // window at that size.
    auto* resized = new HelpWnd; // made at 400 x 300, then following each size
    for (const auto& c : cases) {
        SetLogicalScreenSize(c.width, c.height);
        UpdateScreenRect();
        const PegRect screen(0, 0, c.width - 1, c.height - 1);
        // The manager is told the new size as well, since the clicks below reach the window
        // through it.
        kit.pm->ScreenResized(screen);
        resized->Resize(LogicalScreenRect());
        for (HelpWnd* help : {new HelpWnd, resized}) {
            const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) +
                                     (help == resized ? ", resized" : ", made at this size");
            EXPECT_EQ(screen, help->Rect()) << what;
            EXPECT_EQ(PegRect(1, 1, c.width - 2, 24), help->TitleBox()->Rect()) << what;
            // The window draws its children only inside its frame.
            EXPECT_TRUE(within(help->ClientRect(), help->TitleBox()->Rect())) << what;
            EXPECT_TRUE(within(help->ClientRect(), help->BodyBox()->Rect())) << what;
            EXPECT_EQ(PegRect(6, 29, c.width - 7, c.height - 2 - 45), help->BodyBox()->Rect())
                << what;
            const PegRect ok = help->OkButton()->Rect();
            EXPECT_EQ(c.ok, ok) << what;
            EXPECT_TRUE(within(help->Rect(), ok)) << what;
            kit.pm->Add(help);
            // The middle of the button, (199, 276) at 400 x 300. The manager must find the button
            // itself there, not the body or the window.
            const int32_t x = (ok.left + ok.right) / 2;
            const int32_t y = (ok.top + ok.bottom) / 2;
            EXPECT_EQ(help->OkButton(), kit.pm->ThingAt(PegPoint{int16_t(x), int16_t(y)})) << what;
            kit.clickAt(x, y);
            EXPECT_EQ(nullptr, help->Parent()) << what << ": OK takes it away";
            // The click has detached both windows. The fresh one is done with, while the other is
            // added again at the next size.
            if (help != resized)
                delete help;
        }
    }
    delete resized;
}

TEST_F(HelpWndTest, LongBodyScrollsAndEachShowingStartsAtItsFirstLine) {
    // Small on purpose: at 200 x 150 the body text does not fit and gets a scroll bar.
    auto* help = new HelpWnd(PegRect(0, 0, 199, 149));
    kit.pm->Add(help);
    help->SetTopic(782, 794);
    PegTextBox* body = help->BodyBox();
    ASSERT_NE(body->VerticalBar(), nullptr) << "the body is taller than its box";
    // Scrolls away from the top first; otherwise the check after ShowTopic would hold without any
    // reset.
    body->SetTopLine(3);
    help->ShowTopic();
    EXPECT_EQ(body->TopLine(), 0);
    kit.redraw();
    ASSERT_NE(kit.screen.Text(body->LineText(0)), nullptr);
    EXPECT_EQ(kit.screen.Text(body->LineText(0))->at.y, body->ClientRect().top);
}

TEST_F(HelpWndTest, OkTakesTheWindowAwayAndShowingPutsTheButtonBack) {
    auto* help = new HelpWnd(LogicalScreenRect());
    kit.pm->Add(help);
    // Takes the button out by hand, so that ShowTopic has something to put back. The button lives
    // on after its removal, and OkButton still returns it.
    help->Remove(help->OkButton());
    help->ShowTopic();
    ASSERT_EQ(help->OkButton()->Parent(), help);
    const PegRect ok = help->OkButton()->Rect();
    kit.clickAt(ok.left + 10, ok.top + 10);
    EXPECT_EQ(help->Parent(), nullptr);
    // Null brings the general title, and a string replaces it. Both work while the window has no
    // parent.
    help->SetTitleText(nullptr);
    EXPECT_EQ(help->TitleBox()->Text(), u"Help");
    help->SetTitleText(u"Own title");
    EXPECT_EQ(help->TitleBox()->Text(), u"Own title");
    delete help;
}

} // namespace
