// The home screen after the window was resized: the panes a menu node opens
// on the menu panel's place stand centred on the new screen, and so does the
// inspection-name button.

#include "datastore/inspections/ToolAccess.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "support/HomeInFolder.h"

#include <gtest/gtest.h>

namespace {

struct HomeAfterResize : HomeInFolder {
    HomeAfterResize() : HomeInFolder("quelo-resized-", u"Resized") {}
    void SetUp() override {
        HomeInFolder::SetUp();
        ASSERT_EQ(AddBarcodeTool(GetInspectionList().GetRunning()), 0);
    }

    // The window dragged to a new size, as the main frame re-lays.
    void resize(int32_t width, int32_t height) {
        SetLogicalScreenSize(width, height);
        UpdateScreenRect();
        kit.pm->Resize(PegRect(0, 0, width - 1, height - 1));
        home->RelayoutScreens(LogicalScreenRect());
    }
    void TearDown() override {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        HomeInFolder::TearDown();
    }
};

TEST_F(HomeAfterResize, APaneOpenedAfterAResizeStandsCentredOnTheNewScreen) {
    resize(640, 480);
    struct Case {
        const char* what;
        int32_t node;
        PegThing* (*pane)(HomeScreen&);
    } cases[] = {
        {"option pane (Input Polarity)", 62,
         [](HomeScreen& h) -> PegThing* { return h.ScreensForTest().radioButtons; }},
        {"barcode count pane", 132,
         [](HomeScreen& h) -> PegThing* { return h.ScreensForTest().barcodeCountScrn; }},
    };
    for (const Case& c : cases) {
        home->Menus().RunMenuNode(c.node);
        kit.pump();
        PegThing* pane = c.pane(*home);
        ASSERT_TRUE(pane->IsVisible()) << c.what;
        // 221 x 196 centred on 640 x 480: (640 - 221) / 2, (480 - 196) / 2.
        EXPECT_EQ(pane->Rect(), PegRect(209, 142, 429, 337))
            << c.what << " at " << pane->Rect().left << "," << pane->Rect().top;
        home->ReturnHome();
    }
}

TEST_F(HomeAfterResize, TheInspectionNameButtonStaysCentredOnTheScreen) {
    PegThing* button = home->Control(kInspectionNameButtonId);
    ASSERT_NE(button, nullptr);
    struct Case {
        int32_t width, height, left;
    } cases[] = {
        // 188 pixels wide, centred: (width - 188) / 2.
        {320, 240, 66},
        {800, 600, 306},
        {400, 300, 106},
    };
    for (const Case& c : cases) {
        resize(c.width, c.height);
        EXPECT_EQ(button->Rect().left, c.left) << c.width << " x " << c.height;
        EXPECT_EQ(button->Rect().Width(), 188) << c.width << " x " << c.height;
        // A tool label is the overlay's to show: no label of the home
        // screen's own lies over the button (the pending line is laid over
        // the top row on purpose and goes at the next run).
        home->SetToolLabel(u"Match1");
        ASSERT_EQ(button->Parent(), home) << c.width << " x " << c.height;
        for (const PegThing* t = home->First(); t != nullptr; t = t->Next()) {
            if (dynamic_cast<const PegPrompt*>(t) != nullptr && t->Id() != kPendingLineId) {
                EXPECT_FALSE(t->Rect().Overlap(button->Rect()))
                    << c.width << " x " << c.height << ": id " << t->Id();
            }
        }
    }
}

} // namespace
