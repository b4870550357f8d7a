// The home screen after the window was resized: the panes a menu node opens
// on the menu panel's place stand centred on the new screen, and so does the
// inspection-name button.

#include "datastore/inspections/ToolAccess.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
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

// A resize that sets zoom 2 while a screen is open from the menus (which
// took the zoom controls off) must not put the label over the screen; back
// home it shows beside the zoom buttons.
TEST_F(HomeAfterResize, TheZoomLabelSetWhileAScreenIsOpenStaysUnderIt) {
    constexpr int32_t kBarcodeTypeNode = 131;
    // At zoom 0 (the picture fitted) the label is off.
    home->ImageView().SetZoom(0);
    constexpr int32_t kBarcodePage = 16;
    home->ShowMenuPage(kBarcodePage, 2);
    kit.pump();
    home->Menus().RunMenuNode(kBarcodeTypeNode);
    kit.pump();
    PegThing* screen = home->ScreensForTest().barcodeTypeSelScrn;
    ASSERT_TRUE(screen->IsVisible());
    // As the main frame does when the window grows over a full-size picture.
    home->ImageView().SetZoom(2);
    home->SetZoomLabel(2);
    auto* label = dynamic_cast<PegPrompt*>(home->Control(kZoomLabelId));
    ASSERT_NE(label, nullptr);
    // Children earlier in the list are drawn over the later ones.
    for (const PegThing* t = home->First(); t != nullptr && t != screen; t = t->Next())
        EXPECT_NE(t, label) << "the zoom label lies over the open screen";
    home->ReturnHome();
    kit.pump();
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(label->Text(), u"2 x");
}

// The zoom label's place (the right edge's lower button place) is 25 rows
// high at 400 x 300 but 11 at 320 x 240 (from 240 / 4 + 45 to 240 / 2 - 5),
// fewer than its font's: there it takes the font's height, still clear of
// the zoom buttons above (to row 100) and below (from row 120).
TEST_F(HomeAfterResize, TheZoomLabelHoldsItsTextBetweenTheZoomButtonsAtEverySize) {
    struct Case {
        int32_t width, height;
    } cases[] = {{320, 240}, {400, 300}, {800, 600}};
    for (const Case& c : cases) {
        resize(c.width, c.height);
        home->ImageView().SetZoom(2);
        home->SetZoomLabel(2);
        home->ReturnHome();
        kit.pump();
        auto* label = dynamic_cast<PegPrompt*>(home->Control(kZoomLabelId));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->IsVisible()) << c.width << " x " << c.height;
        EXPECT_GE(label->Rect().Height(), TextHeight(label->DrawFont()))
            << c.width << " x " << c.height;
        for (uint16_t id : {kZoomInButtonId, kZoomOutButtonId})
            EXPECT_FALSE(label->Rect().Overlap(home->Control(id)->Rect()))
                << c.width << " x " << c.height << ": button " << id;
    }
}

// A pane open while the window is resized stands centred on the new screen.
TEST_F(HomeAfterResize, APaneOpenDuringAResizeStandsCentredOnTheNewScreen) {
    constexpr int32_t kInputPolarityNode = 62;
    home->Menus().RunMenuNode(kInputPolarityNode);
    kit.pump();
    PegThing* pane = home->ScreensForTest().radioButtons;
    ASSERT_TRUE(pane->IsVisible());
    resize(640, 480);
    // 221 x 196 centred on 640 x 480: (640 - 221) / 2, (480 - 196) / 2.
    EXPECT_EQ(pane->Rect(), PegRect(209, 142, 429, 337))
        << "at " << pane->Rect().left << "," << pane->Rect().top;
    resize(320, 240);
    // (320 - 221) / 2, (240 - 196) / 2.
    EXPECT_EQ(pane->Rect(), PegRect(49, 22, 269, 217))
        << "at " << pane->Rect().left << "," << pane->Rect().top;
}

} // namespace
