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

struct HelpWndTest : ::testing::Test {
    void SetUp() override {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
    }
    ToolkitHarness kit;
};

TEST_F(HelpWndTest, TopicZeroShowsHelpNotAvailable) {
    HelpWnd help(LogicalScreenRect());
    help.SetTopic(0, 0);
    EXPECT_EQ(help.TitleSid(), kHelpTitleSid);
    EXPECT_EQ(help.BodySid(), kNoHelpSid);
    EXPECT_EQ(help.TitleBox()->Text(), u"Help");
    EXPECT_EQ(help.BodyBox()->Text(), u"Help not available.\n\n");
}

TEST_F(HelpWndTest, PartsLieWhereTheLayoutPutsThem) {
    HelpWnd help(LogicalScreenRect());
    EXPECT_EQ(help.TitleBox()->Rect(), PegRect(0, 0, 399, 23));
    EXPECT_EQ(help.BodyBox()->Rect(), PegRect(5, 28, 394, 299 - 35 - 10));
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
            const char16_t* t = LookupSidText(uint16_t(sid));
            if (t != nullptr && std::u16string(t).size() > length) {
                length = std::u16string(t).size();
                longest = uint16_t(sid);
            }
        }
        help.SetTopic(kHelpTitleSid, longest);
        EXPECT_EQ(help.BodyBox()->Text(), std::u16string(LookupSidText(longest)) + u"\n\n")
            << "language " << language;
    }
    SetUiLanguage(kLanguageEnglish);
}

TEST_F(HelpWndTest, LongBodyScrollsAndEachShowingStartsAtItsFirstLine) {
    auto* help = new HelpWnd(PegRect(0, 0, 199, 149));
    kit.pm->Add(help);
    help->SetTopic(782, 794);
    PegTextBox* body = help->BodyBox();
    ASSERT_NE(body->VerticalBar(), nullptr) << "the body is taller than its box";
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
    help->Remove(help->OkButton());
    help->ShowTopic();
    ASSERT_EQ(help->OkButton()->Parent(), help);
    const PegRect ok = help->OkButton()->Rect();
    kit.clickAt(ok.left + 10, ok.top + 10);
    EXPECT_EQ(help->Parent(), nullptr);
    help->SetTitleText(nullptr);
    EXPECT_EQ(help->TitleBox()->Text(), u"Help");
    help->SetTitleText(u"Own title");
    EXPECT_EQ(help->TitleBox()->Text(), u"Own title");
    delete help;
}

} // namespace
