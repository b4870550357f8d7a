/*
 * Checks where a BaseScrn puts its title line and corner buttons, what clicks on home and help do,
 * and how the title text is refreshed. The fixture fixes the logical screen size, then installs
 * HomeLinks callbacks that count calls and name the help window. Clicks go in through the toolkit
 * harness, and the tests read back the screen's parent, the counters and the ids left in the help
 * window.
 */
#include "shell/screens/BaseScrn.h"

#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

int gHomeCalls = 0;
int gHelpCalls = 0;

struct BaseScrnTest : ::testing::Test {
    void SetUp() override {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        gHomeCalls = gHelpCalls = 0;
        HomeLinks links;
        links.returnHome = [] { ++gHomeCalls; };
        links.showHelp = [] { ++gHelpCalls; };
        links.helpWindow = &help;
        SetHomeLinks(links);
    }
    // Runs before the members are destroyed, so the links let go of the help window while it still
    // exists.
    void TearDown() override { SetHomeLinks(HomeLinks()); }

    ToolkitHarness kit;
    HelpWnd help{PegRect(0, 0, 399, 299)};
};

TEST_F(BaseScrnTest, TitleAndCornerButtonsTakeTheirPlacesOnEveryScreenSize) {
    for (const auto& size : {std::pair<int32_t, int32_t>{400, 300}, {640, 480}, {320, 240}}) {
        SetLogicalScreenSize(size.first, size.second);
        // The corner helpers are read again for each size, after this update, so the expected
        // places follow the size under test.
        UpdateScreenRect();
        BaseScrn screen;
        screen.Resize(LogicalScreenRect());
        const PegRect tl = GetTopLeftCornerRect();
        const PegRect tr = GetTopRightCornerRect();
        EXPECT_EQ(screen.Rect(), LogicalScreenRect());
        EXPECT_EQ(screen.TitleLine()->Rect(),
                  PegRect(tl.right + 2, tl.top + 3, tr.left - 2, tl.bottom - 3));
        EXPECT_EQ(screen.HomeButton()->Rect(), tl);
        EXPECT_EQ(screen.HelpButton()->Rect(), tr);
        EXPECT_EQ(screen.BottomLeftButton()->Rect(), GetBottomLeftCornerRect());
        EXPECT_EQ(screen.TitleLine()->Style(), 129);
        EXPECT_EQ(screen.TitleLine()->Color(), 0xFFE0);
    }
}

TEST_F(BaseScrnTest, HomeTakesTheScreenOffAndHelpShowsItsTopic) {
    auto* screen = new BaseScrn;
    kit.pm->Add(screen);
    screen->SetHelpTopic(1317, 949);
    const PegRect helpButton = screen->HelpButton()->Rect();
    kit.clickAt(helpButton.left + 5, helpButton.top + 5);
    EXPECT_EQ(help.TitleSid(), 1317);
    EXPECT_EQ(help.BodySid(), 949);
    EXPECT_EQ(gHelpCalls, 1);
    EXPECT_EQ(screen->Parent(), kit.pm);

    const PegRect home = screen->HomeButton()->Rect();
    kit.clickAt(home.left + 5, home.top + 5);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(gHomeCalls, 1);
    // Home took the screen off its parent without destroying it, so the test still owns it and
    // deletes it here.
    delete screen;
}

TEST_F(BaseScrnTest, RefreshTitleShowsTheTitleText) {
    BaseScrn screen;
    EXPECT_EQ(screen.TitleLine()->Text(), u" ");
    screen.SetTitleSid(782);
    screen.RefreshTitle();
    EXPECT_EQ(screen.TitleLine()->Text(), u"Help");
}

} // namespace
