// The panes a menu node opens on the menu panel's place stand centred on the
// screen they open on, also after the window was resized.

#include "datastore/inspections/ToolAccess.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "support/HomeInFolder.h"

#include <gtest/gtest.h>

namespace {

struct PanesAfterResize : HomeInFolder {
    PanesAfterResize() : HomeInFolder("quelo-panes-", u"Panes") {}
    void SetUp() override {
        HomeInFolder::SetUp();
        ASSERT_EQ(AddBarcodeTool(GetInspectionList().GetRunning()), 0);
    }
};

TEST_F(PanesAfterResize, APaneOpenedAfterAResizeStandsCentredOnTheNewScreen) {
    // The window dragged to 640 x 480, as the main frame re-lays.
    SetLogicalScreenSize(640, 480);
    UpdateScreenRect();
    kit.pm->Resize(PegRect(0, 0, 639, 479));
    home->RelayoutScreens(LogicalScreenRect());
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

} // namespace
