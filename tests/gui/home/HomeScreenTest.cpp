/*
 * These tests drive the home screen from outside, by clicks, messages and direct calls, and check
 * what it then shows: its layout state, attached buttons, help topic, status bar and overlay
 * items. The fixtures build on each other: the first makes a bare screen in a scratch folder, and
 * two derived ones first prepare the inspection list and edition, while the reminder fixture
 * starts the whole shell. Being shown is judged by a control's parent, because the screen keeps
 * its controls while they are detached. The inspection list, device settings, edition, selected
 * tool and changed mark are global, so a fixture or test that alters them sets them up itself and
 * mostly puts them back at its end. Saves are seen through CONFIG.CFG, by its existence or its
 * write time.
 */
#include "gui/home/HomeScreen.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/ScreenCheck.h"
#include "gui/setup/SensorsScrn.h"
#include "gui/setup/StoredPatterns.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "gui/system/QueloStatPage.h"
#include "platform/host/FakeHost.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/PythonOracle.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"
#include "vision/regions/MaskedGenericShape.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test a home screen of its own on a 400 x 300 screen. The members are destroyed in
// reverse order, so the toolkit goes before the folder it worked in.
class HomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsMade());
        // The logical size and the screen rectangle are set before the screen is constructed,
        // because the corner buttons are placed from that rectangle.
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        home = new HomeScreen(0, 0);
        toolkit.pm->Add(home);
    }
    void TearDown() override {
        // Remove hands the screen back detached, and the test deletes it here while the toolkit
        // still exists. The changed mark is global and would otherwise reach the next test.
        delete toolkit.pm->Remove(home);
        ConfigChangedMark = 0;
    }

    WorkingFolder folder{"homescreen"};
    ToolkitHarness toolkit;
    HomeScreen* home = nullptr;
};

// Leaves the home screen by its two ways, each with the mark clear and set. With mark 1 the
// configuration file must appear; with mark 0 it must not. In all four cases the mark ends at 0
// and the layout at state 1.
TEST_F(HomeScreenTest, BackAndHomeSaveTheConfigurationOnlyWhenAChangeIsMarked) {
    struct Case {
        const char* what;
        void (*leave)();
        uint8_t mark;
        bool saved;
    } cases[] = {
        {"back without a change", GoBackHome, 0, false},
        {"back after a change", GoBackHome, 1, true},
        {"home without a change", [] { GetHomeLinks().returnHome(); }, 0, false},
        {"home after a change", [] { GetHomeLinks().returnHome(); }, 1, true},
    };
    for (const Case& c : cases) {
        // Removing the file first makes its existence afterwards proof of a save in this pass. A
        // file that is already missing is no error for fs::remove.
        fs::remove("CONFIG.CFG");
        ConfigChangedMark = c.mark;
        c.leave();
        EXPECT_EQ(c.saved, fs::exists("CONFIG.CFG")) << c.what;
        EXPECT_EQ(0, ConfigChangedMark) << c.what;
        EXPECT_EQ(1, home->LayoutState()) << c.what;
    }
}

// The pane's picture at every zoom is checked in ImageAnnotationTest.
TEST_F(HomeScreenTest, TheStatusIconShowsTheOutcome) {
    // The outcome is written straight into a results buffer, so the icon is checked without
    // running an inspection. The icons are compared by address, as the status bar points at the
    // shared bitmaps.
    InspBuf buffer;
    ASSERT_NE(nullptr, appendTool(buffer.inspection, Insp::kTestTool, kTheTestToolName));
    const struct {
        int32_t outcome;
        const PegBitmap* icon;
    } cases[] = {{kInspPass, &kStatusPassIcon}, {kInspFail, &kStatusFailIcon}};
    for (const auto& c : cases) {
        buffer.inspection.InspectionOutcome = c.outcome;
        home->UpdateOverlaysFromResults(buffer);
        EXPECT_EQ(c.icon, home->ScreensForTest().statusBar->StatusIcon()->GetIcon()) << c.outcome;
    }
}

// Checks lookup by tool name and by kind, both narrowed by the mask index, and then selection by
// position in the list. A lookup that finds nothing returns false.
TEST_F(HomeScreenTest, TheOverlayControlFindsItemsByKindAndByName) {
    OverlayItem region;
    region.overlayKind = kOverlayAreaRegion;
    region.SetToolName(u"Area1");
    // The mask copies the region's kind and name and differs only in its mask index, so a search
    // by name alone could not tell the two apart.
    OverlayItem mask = region;
    mask.maskIndex = 0;
    OverlayItem pattern;
    pattern.overlayKind = kOverlaySortRegion + 3;
    pattern.SetToolName(u"Sort");
    // The order matters twice. The mask stands ahead of its region, so a search that ignored the
    // mask index would return the mask, and the pattern lands at index 2, which is selected below.
    for (const OverlayItem& item : {mask, region, pattern})
        home->Overlay().AddItem(item);

    OverlayItem found;
    ASSERT_TRUE(home->Overlay().FindItemByName(u"Area1", kOverlayOwnRegion, found));
    EXPECT_EQ(kOverlayOwnRegion, found.maskIndex) << "the region, not its mask";
    ASSERT_TRUE(home->Overlay().FindItem(kOverlaySortRegion + 3, kOverlayOwnRegion, found));
    EXPECT_EQ(u"Sort", std::u16string(found.toolName));
    EXPECT_FALSE(home->Overlay().FindItemByName(u"Area2", kOverlayOwnRegion, found));
    EXPECT_FALSE(home->Overlay().GetSelectedItem(found));
    home->Overlay().SelectItem(2);
    ASSERT_TRUE(home->Overlay().GetSelectedItem(found));
    EXPECT_EQ(kOverlaySortRegion + 3, found.overlayKind);
    // With three items the last index is 2, so index 3 is one past the end and must leave nothing
    // selected, even though a valid item was selected just before.
    home->Overlay().SelectItem(3);
    EXPECT_FALSE(home->Overlay().GetSelectedItem(found));
}

// The layout table as the home screen's panes show it: state, then the
// button of the top-left, bottom-left, top-right and bottom-right pane.
struct ExpectedRow {
    int32_t state;
    // Button ids in the order given above; 0 means that the pane stays empty.
    int32_t pane[4];
};
// There are 17 rows, and number 17 itself is no state: the numbers run from 1 to 16 and then go to
// 18. Row 8 is the one that names button 12, so it is what checks that this button stays away.
constexpr ExpectedRow kExpectedRows[] = {
    {1, {8, 10, 9, 14}},   {2, {8, 10, 9, 14}},   {3, {8, 10, 9, 14}},   {4, {13, 11, 9, 0}},
    {8, {13, 11, 9, 12}},  {5, {13, 11, 9, 0}},   {6, {13, 11, 9, 0}},   {7, {13, 11, 9, 0}},
    {9, {8, 11, 9, 0}},    {10, {8, 11, 9, 0}},   {11, {8, 11, 9, 0}},   {12, {8, 11, 9, 0}},
    {13, {13, 11, 9, 14}}, {14, {13, 11, 9, 14}}, {15, {13, 11, 9, 14}}, {16, {13, 11, 9, 0}},
    {18, {0, 0, 9, 0}},
};
// Every button a pane can hold; 12 is never put up, whatever the table says.
constexpr uint16_t kPaneButtons[] = {8, 9, 10, 11, 12, 13, 14};

// Adds the settings the layout depends on and helpers that read which pane buttons are up. Its
// screen is built for the barcode line with trigger mode 16, a mode in which button 14 is shown.
class HomeLayoutTest : public HomeScreenTest {
protected:
    void SetUp() override {
        emptyInspectionList(kBarcodeProductLine);
        GetDeviceSettings().SetDefaults();
        ASSERT_EQ(0, DevSettingsSetTriggerMode(16, 0, 0));
        // The base class builds the screen, so it runs last: the first layout already has to see
        // the product line and the trigger mode.
        HomeScreenTest::SetUp();
    }
    void TearDown() override {
        // The screen is destroyed before the inspection list is cleared, so it never outlives the
        // inspections it shows.
        HomeScreenTest::TearDown();
        GetInspectionList().Clear();
    }

    // A detached button still exists and is returned by Control, so the parent decides. An id
    // without a control counts as not shown.
    bool shown(uint16_t id) const {
        const PegThing* button = home->Control(id);
        return button != nullptr && button->Parent() == home;
    }
    std::set<int32_t> shownPaneButtons() const {
        std::set<int32_t> ids;
        for (uint16_t id : kPaneButtons)
            if (shown(id))
                ids.insert(id);
        return ids;
    }
    // Works out the set a row should give. Row 8, {13, 11, 9, 12}, gives {9, 11, 13} because 12 is
    // dropped. Row 1, {8, 10, 9, 14}, gives {8, 9, 10, 14} with a manual trigger and {8, 9, 10}
    // without one.
    static std::set<int32_t> expectedButtons(const ExpectedRow& row, bool trigger) {
        std::set<int32_t> ids;
        for (int32_t id : row.pane)
            if (id != 0 && id != 12 && (id != 14 || trigger))
                ids.insert(id);
        return ids;
    }
    // True when the button was put up again after the marker went on top.
    bool putUpAgain(uint16_t id, const PegThing& marker) const {
        // The children are walked from the front, where newly added ones go, up to the marker. A
        // button found on the way was added after the marker; one that was left alone lies behind
        // it and is not reached. Comparing with Control also rules out another child that has the
        // same id.
        for (const PegThing* c = home->First(); c != &marker && c != nullptr; c = c->Next())
            if (c->Id() == id && c == home->Control(id))
                return true;
        return false;
    }
    // Sends a real click through the toolkit, four pixels inside the button's corner, so the
    // button must be up and reachable. The assertion ends only this helper, before the button is
    // used; the calling test goes on.
    void clickButton(uint16_t id) {
        PegThing* button = home->Control(id);
        ASSERT_TRUE(shown(id)) << id;
        toolkit.clickAt(button->Rect().left + 4, button->Rect().top + 4);
    }
};

// Walks every pair of rows, with and without force, in both trigger modes: 17 x 17 x 2 x 2 = 1156
// changes. Besides the resulting buttons it checks which ones were put up anew, since an unforced
// change should leave a pane alone when its button stays the same.
TEST_F(HomeLayoutTest, EachRowPlacesItsButtonsFromEveryOtherRow) {
    for (const int32_t triggerMode : {16, kTriggerModeNoManual}) {
        ASSERT_EQ(0, DevSettingsSetTriggerMode(triggerMode, 0, 0));
        const bool trigger = triggerMode != kTriggerModeNoManual;
        for (const ExpectedRow& from : kExpectedRows) {
            for (const ExpectedRow& to : kExpectedRows) {
                for (const int32_t force : {0, 1}) {
                    const std::string what =
                        "mode " + std::to_string(triggerMode) + ", " + std::to_string(from.state) +
                        " to " + std::to_string(to.state) + " force " + std::to_string(force);
                    // The starting row is forced, so its buttons are all freshly in place whatever
                    // the previous pass left.
                    ASSERT_EQ(0, home->SetLayoutState(from.state, 1)) << what;
                    PegThing marker;
                    // The marker goes on top of the starting row's buttons, which makes it the
                    // dividing line for putUpAgain: whatever the next change adds comes in front
                    // of it.
                    home->Add(&marker);
                    ASSERT_EQ(0, home->SetLayoutState(to.state, force)) << what;
                    EXPECT_EQ(to.state, home->LayoutState()) << what;
                    EXPECT_EQ(expectedButtons(to, trigger), shownPaneButtons()) << what;
                    for (int32_t pane = 0; pane < 4; ++pane) {
                        const int32_t id = to.pane[pane];
                        if (id == 0 || id == 12 || (id == 14 && !trigger))
                            continue;
                        // Going from state 1, {8, 10, 9, 14}, to state 4, {13, 11, 9, 0}, changes
                        // panes 1 and 2, so 13 and 11 are put up. Pane 3 keeps 9, which is put up
                        // again only with force 1. Pane 4 is empty and was skipped above.
                        const bool changed = from.pane[pane] != id;
                        EXPECT_EQ(changed || force == 1, putUpAgain(uint16_t(id), marker))
                            << what << ", pane " << pane + 1;
                    }
                    // The marker is a local object, so it has to leave the screen's child list
                    // before it goes out of scope.
                    home->Remove(&marker);
                }
            }
        }
    }
}

// An unknown state is refused as a whole: the call returns an error, and both the state number and
// the buttons stay as they were, even with force 1.
TEST_F(HomeLayoutTest, AStateOutsideTheTableChangesNothing) {
    ASSERT_EQ(0, home->SetLayoutState(5, 0));
    const std::set<int32_t> before = shownPaneButtons();
    // Covers both ends of the table, the gap at 17, a negative number and a large one.
    for (const int32_t state : {0, 17, 19, -1, 1001}) {
        EXPECT_EQ(kLayoutStateUnknown, home->SetLayoutState(state, 1)) << state;
        EXPECT_EQ(5, home->LayoutState()) << state;
        EXPECT_EQ(before, shownPaneButtons()) << state;
    }
}

// No layout call comes before the checks, so they show what constructing the screen and adding it
// to the toolkit give by themselves. Button 14 is expected because the fixture chose a trigger
// mode that shows it.
TEST_F(HomeLayoutTest, TheFirstShowIsTheAnnotatedHomeState) {
    EXPECT_EQ(1, home->LayoutState());
    EXPECT_EQ((std::set<int32_t>{8, 9, 10, 14}), shownPaneButtons());
    EXPECT_TRUE(shown(kZoomInButtonId));
    EXPECT_TRUE(shown(kZoomOutButtonId));
    EXPECT_TRUE(shown(kPendingLineId));
    EXPECT_FALSE(shown(kLogNoticeButtonId));
    EXPECT_FALSE(shown(kClearButtonId));
}

// Resetting the zoom sets the label to "1 x" only while it is attached for
// that moment, so a menu page or a screen opened over the image keeps no
// label; the menu's whole-image reset (Modify FOV and its end) then leaves
// the image unzoomed, while the log view's reset keeps zoom 1.
TEST_F(HomeLayoutTest, ResettingTheZoomLeavesNoLabelBehind) {
    struct Case {
        const char* what;
        void (*reset)(HomeScreen&);
        int32_t zoom;
    } cases[] = {
        {"the home screen's reset", [](HomeScreen& h) { h.ResetZoom(); }, 1},
        {"the menu's reset (the log view)", [](HomeScreen&) { GetMenuHost().ResetZoom(); }, 1},
        {"the menu's whole image (the imager window)",
         [](HomeScreen&) { GetMenuHost().ShowWholeImage(); }, 0},
    };
    auto* label = static_cast<PegPrompt*>(home->Control(kZoomLabelId));
    ASSERT_NE(label, nullptr);
    for (const Case& c : cases) {
        // Zoom 4 gives the label another text first, so finding "1 x" afterwards proves that the
        // reset wrote it. State 7, the layout of a menu page, then takes the label off the screen
        // before the reset runs.
        home->SetZoomLabel(4);
        ASSERT_EQ(0, home->SetLayoutState(7, 0));
        ASSERT_FALSE(shown(kZoomLabelId)) << c.what;
        c.reset(*home);
        EXPECT_FALSE(shown(kZoomLabelId)) << c.what;
        EXPECT_EQ(label->Text(), u"1 x") << c.what;
        EXPECT_EQ(home->ImageView().GetZoom(), c.zoom) << c.what;
    }
}

// Each click moves one step round a cycle of three: 1, 2, 3 and back to 1 for the live image, and
// 9, 10, 11 and back to 9 for a logged frame. The two cycles never mix.
TEST_F(HomeLayoutTest, DisplayModeClicksCycleTheHomeAndTheLoggedFrameStates) {
    struct Case {
        const char* what;
        int32_t start;
        std::vector<int32_t> states;
        const PegBitmap* images[3];
    } cases[] = {
        {"live image",
         1,
         {2, 3, 1},
         {&kDisplayPlainButton, &kDisplayStatisticsButton, &kDisplayAnnotatedButton}},
        {"logged frame",
         9,
         {10, 11, 9},
         {&kDisplayPlainButton, &kDisplayStatisticsButton, &kDisplayAnnotatedButton}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, home->SetLayoutState(c.start, 0));
        for (size_t i = 0; i < c.states.size(); ++i) {
            clickButton(kDisplayModeButtonId);
            EXPECT_EQ(c.states[i], home->LayoutState()) << c.what << ", click " << i + 1;
            auto* button = static_cast<DualTextButton*>(home->Control(kDisplayModeButtonId));
            // The button holds its own bitmap structure, so the pixel pointers are compared to
            // tell which picture it uses.
            EXPECT_EQ(c.images[i]->pixels, button->ReleasedBitmap().pixels) << c.what << " " << i;
        }
    }
    ASSERT_EQ(0, home->SetLayoutState(4, 0));
    EXPECT_FALSE(shown(kDisplayModeButtonId)) << "not shown while a region is edited";
    // The button is not up in state 4, so the step is called directly to show that the method
    // itself leaves states outside both cycles alone.
    home->CycleHomeState();
    EXPECT_EQ(4, home->LayoutState()) << "a state outside the cycle stays";
}

// The home state is moved to 2 first, because 1 is also the state after the start and could not
// show whether Back and Home remember the last view or just fall back to the first.
TEST_F(HomeLayoutTest, MainMenuHomeAndBackClicksSwitchTheLayout) {
    clickButton(kDisplayModeButtonId);
    ASSERT_EQ(2, home->LayoutState());
    clickButton(kMainMenuButtonId);
    EXPECT_EQ(5, home->LayoutState());
    EXPECT_EQ((std::set<int32_t>{9, 11, 13}), shownPaneButtons());
    clickButton(kBackButtonId);
    EXPECT_EQ(2, home->LayoutState()) << "back from the main menu returns to the last home state";
    clickButton(kMainMenuButtonId);
    clickButton(kHomeButtonId);
    EXPECT_EQ(2, home->LayoutState());
    EXPECT_EQ((std::set<int32_t>{8, 9, 10, 14}), shownPaneButtons());
}

// State 18 also strips the status icon from the status bar, which is a child of the bar and not of
// the home screen, so its parent is compared with the bar. Going back to state 1 must attach it
// again.
TEST_F(HomeLayoutTest, StateEighteenShowsOnlyHelpAndNoStatusIcon) {
    ASSERT_EQ(0, home->SetLayoutState(1, 0));
    EXPECT_EQ(home->ScreensForTest().statusBar,
              home->ScreensForTest().statusBar->StatusIcon()->Parent());
    ASSERT_EQ(0, home->SetLayoutState(18, 0));
    EXPECT_EQ((std::set<int32_t>{9}), shownPaneButtons());
    EXPECT_FALSE(shown(kZoomInButtonId));
    EXPECT_FALSE(shown(kInspectionNameButtonId));
    EXPECT_EQ(nullptr, home->ScreensForTest().statusBar->StatusIcon()->Parent());
    ASSERT_EQ(0, home->SetLayoutState(1, 0));
    EXPECT_EQ(home->ScreensForTest().statusBar,
              home->ScreensForTest().statusBar->StatusIcon()->Parent());
}

// Checks positions after three resizes, the last one back to the fixture's size. Home, Back and
// the log notice are detached in state 1 but must move as well, or they would appear in an old
// place when a later layout puts them up.
TEST_F(HomeLayoutTest, CornerButtonsFollowAResize) {
    struct Corner {
        uint16_t id;
        // A function and not a stored rectangle, because the corner has to be worked out again for
        // each screen size.
        PegRect (*rect)();
        bool right;
        bool bottom;
    } corners[] = {
        {kDisplayModeButtonId, GetTopLeftCornerRect, false, false},
        {kHomeButtonId, GetTopLeftCornerRect, false, false},
        {kMainMenuButtonId, GetBottomLeftCornerRect, false, true},
        {kBackButtonId, GetBottomLeftCornerRect, false, true},
        {kHelpButtonId, GetTopRightCornerRect, true, false},
        {kTriggerButtonId, GetBottomRightCornerRect, true, true},
        {kLogNoticeButtonId, GetBottomRightCornerRect, true, true},
    };
    for (auto [width, height] : {std::pair{640, 480}, {1280, 720}, {400, 300}}) {
        SetLogicalScreenSize(width, height);
        UpdateScreenRect();
        // The new size and screen rectangle must be set before this call, which takes the
        // rectangle as its argument.
        home->RelayoutScreens(LogicalScreenRect());
        for (const Corner& c : corners) {
            const PegRect rect = home->Control(c.id)->Rect();
            EXPECT_EQ(c.rect(), rect) << c.id << " at " << width << " x " << height;
            // Within a button's size of its own corner of the screen.
            const int32_t x = c.right ? width - 1 - rect.right : rect.left;
            // Distances count from the button's own edges of the screen. At 640 x 480 a right-hand
            // button whose right edge is 639 has x = 639 - 639 = 0. A negative distance would mean
            // that it sticks out of the screen.
            const int32_t y = c.bottom ? height - 1 - rect.bottom : rect.top;
            EXPECT_TRUE(x >= 0 && x < kCornerButtonSize && y >= 0 && y < kCornerButtonSize)
                << c.id << " at " << width << " x " << height;
        }
        const PegRect pending = home->Control(kPendingLineId)->Rect();
        // Rectangles include their last row, so the height is bottom - top + 1, here 21 pixels at
        // every screen size.
        EXPECT_EQ(21, pending.bottom - pending.top + 1) << width << " x " << height;
        EXPECT_EQ(GetTopLeftCornerRect().left, pending.left);
        EXPECT_EQ(GetTopRightCornerRect().right, pending.right);
        EXPECT_EQ(home->Rect(), LogicalScreenRect());
    }
}

TEST_F(HomeLayoutTest, TheDeviceLockKeepsTheSelectionLockedAfterHome) {
    // The locked pass comes first, so the second one also shows that Home lifts the overlay's lock
    // again once the device is unlocked.
    for (const bool locked : {true, false}) {
        SetDeviceLocked(locked);
        home->SetLayoutState(5, 0);
        clickButton(kHomeButtonId);
        EXPECT_EQ(locked, home->Overlay().selectionLocked) << locked;
    }
    SetDeviceLocked(false);
}

TEST_F(HomeLayoutTest, HomeClearsTheSelectedToolAndShowsTheHomeHelp) {
    SelectedToolRef& selected = GetSelectedToolRef();
    // Nine characters are the eight of "Barcode1" and the terminating zero.
    std::char_traits<char16_t>::copy(selected.name, u"Barcode1", 9);
    selected.type = Insp::kBarcodeTool;
    selected.extraId = 2;
    home->SetLayoutState(5, 0);
    clickButton(kHomeButtonId);
    EXPECT_EQ(1, home->LayoutState());
    EXPECT_EQ(u'\0', selected.name[0]);
    // -1 is the value of a reference without a mask or pattern; the 2 set above makes the reset
    // visible.
    EXPECT_EQ(-1, selected.extraId);
    EXPECT_EQ(782, home->ScreensForTest().helpWindow->TitleSid());
    EXPECT_EQ(874, home->ScreensForTest().helpWindow->BodySid())
        << "the barcode reader's home help, with or without a Barcode tool";
}

// The box is opened directly here and not by one of the home screen's own questions, so an OK has
// nothing to carry out beyond closing it.
TEST_F(HomeLayoutTest, AnAnswerToAnotherBoxEndsNothing) {
    home->messageBox->ShowSid(1391, 1231, home, kBoxOk);
    PegMessage answer(kMsgBoxResult, uint16_t(kResultOk));
    home->Message(answer);
    EXPECT_EQ(nullptr, home->messageBox->Parent()) << "the box is closed, the program goes on";
}

// Builds and destroys the screen once per product line, each time on a new toolkit. The main point
// is ownership: the home screen destroys its sub-screens even when they are attached to another
// parent at that moment.
TEST(HomeScreenBuild, IsBuiltAndDestroyedOnEveryModel) {
    WorkingFolder folder{"homebuild"};
    for (const uint32_t line : {kBarcodeProductLine, kOtherProductLine}) {
        emptyInspectionList(line);
        ToolkitHarness toolkit;
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        auto* home = new HomeScreen(0, 0);
        toolkit.pm->Add(home);
        ASSERT_EQ(0, home->SetLayoutState(5, 0));
        // Screens left attached elsewhere are the home screen's to destroy.
        toolkit.pm->Add(home->ScreensForTest().helpWindow);
        home->Add(home->ScreensForTest().menuPane);
        delete toolkit.pm->Remove(home);
        // The help window was attached to the toolkit and not to the home screen, so an empty
        // toolkit shows that it went with its owner. The global home screen pointer must be
        // cleared too.
        EXPECT_EQ(nullptr, toolkit.pm->First()) << line;
        EXPECT_EQ(nullptr, GetHomeScreen());
        GetInspectionList().Clear();
    }
}

TEST(HomeScreenBuild, AScreenThatCannotBeMadeEndsTheStartWithItsName) {
    // The call runs in a child process, as it ends the program. The test wants exit code 1 and the
    // screen's name in the error output.
    EXPECT_EXIT(RequireScreen(static_cast<PegThing*>(nullptr), "TestConditionScrn"),
                testing::ExitedWithCode(1), "TestConditionScrn");
}

} // namespace

// Puts the screen into a situation, clicks Help and compares the topic for the barcode line and
// for the other line. Both lines use the same screen object, which was built for the barcode line,
// so the line has to be looked up when Help is clicked.
TEST_F(HomeLayoutTest, HelpShowsTheTopicOfTheSituationOnBothLines) {
    struct Topic {
        uint16_t title;
        uint16_t body;
    };
    // What the window held before; a situation without its own topic keeps it.
    constexpr Topic kHeld = {1697, 893};
    struct Case {
        const char* what;
        // Brings the screen into the situation. The table relies on these being plain functions,
        // so they capture nothing and get the screen as an argument.
        void (*enter)(HomeScreen&);
        int32_t statPageKind; // -1: the statistics page is not shown
        Topic barcodeLine;
        Topic otherLines;
    } cases[] = {
        {"logged frame",
         [](HomeScreen& h) { h.SetLogViewMode(true, true); },
         -1,
         {1081, 902},
         {1081, 902}},
        {"logged frame, page 3",
         [](HomeScreen& h) { h.SetLogViewMode(true, true); },
         3,
         {1065, 986},
         {1081, 902}},
        {"logged frame, page 4",
         [](HomeScreen& h) { h.SetLogViewMode(true, true); },
         4,
         {1050, 985},
         {1081, 902}},
        {"logged frame, page 5",
         [](HomeScreen& h) { h.SetLogViewMode(true, true); },
         5,
         {1049, 982},
         {1081, 902}},
        {"logged frame, page 6",
         [](HomeScreen& h) { h.SetLogViewMode(true, true); },
         6,
         {1051, 990},
         {1081, 902}},
        {"logged frame, page 1",
         [](HomeScreen& h) { h.SetLogViewMode(true, true); },
         1,
         kHeld,
         {1081, 902}},
        {"region editing", [](HomeScreen& h) { h.SetLayoutState(4, 0); }, -1, kHeld, {1390, 957}},
        {"statistics, page 0",
         [](HomeScreen& h) { h.SetLayoutState(3, 0); },
         0,
         {1066, 988},
         {1066, 987}},
        {"statistics, page 1",
         [](HomeScreen& h) { h.SetLayoutState(3, 0); },
         1,
         {1066, 986},
         {1066, 983}},
        {"statistics, page 2",
         [](HomeScreen& h) { h.SetLayoutState(3, 0); },
         2,
         {1049, 984},
         {1049, 984}},
        {"statistics, page 5", [](HomeScreen& h) { h.SetLayoutState(3, 0); }, 5, kHeld, kHeld},
        {"properties page",
         [](HomeScreen& h) { h.Menus().ShowMenuPage(7, 2); },
         -1,
         {1320, 950},
         kHeld},
        {"another page", [](HomeScreen& h) { h.Menus().ShowMenuPage(4, 2); }, -1, kHeld, kHeld},
        {"main menu", [](HomeScreen& h) { h.OpenMainMenu(); }, -1, {1170, 925}, {1170, 924}},
        {"imager window, full resolution",
         [](HomeScreen& h) { h.Overlay().editMode = 1; },
         -1,
         {1196, 871},
         {1196, 871}},
        {"imager window, half resolution",
         [](HomeScreen& h) {
             h.Overlay().editMode = 1;
             // The resolution belongs to the running inspection and selects the body text: 870 at
             // half resolution, 871 at full. The title is 1196 in both.
             GetInspectionList().GetRunning()->Resolution = kHalfResolution;
         },
         -1,
         {1196, 870},
         {1196, 870}},
        {"home", [](HomeScreen&) {}, -1, kHeld, kHeld},
    };
    // The imager window cases need a running inspection, because they read or change its
    // resolution.
    ASSERT_NE(nullptr, storeInspection(u"Help", 1));
    for (const uint32_t line : {kBarcodeProductLine, kOtherProductLine}) {
        GetDeviceModelInfo().SetFields(2, 0, line, 1, 1, 1, 0, 2);
        for (const Case& c : cases) {
            c.enter(*home);
            if (c.statPageKind >= 0) {
                // A page kind counts only while the statistics page is on the screen, so the page
                // is attached to the toolkit by hand. It comes off again before the next case.
                home->ScreensForTest().queloStatPage->pageKind = c.statPageKind;
                toolkit.pm->Add(home->ScreensForTest().queloStatPage);
            }
            // Set after the situation is entered, because entering may choose a topic of its own.
            // What is read later is then either this held topic or the one that the Help click
            // chose.
            home->ScreensForTest().helpWindow->SetTopic(kHeld.title, kHeld.body);
            // The window is taken off first so that finding a parent afterwards proves that Help
            // put it up.
            if (home->ScreensForTest().helpWindow->Parent() != nullptr)
                home->ScreensForTest().helpWindow->Parent()->Remove(
                    home->ScreensForTest().helpWindow);
            home->Message(PegMessage(SignalType(kHelpButtonId, kSignalClicked)));

            const Topic want = line == kBarcodeProductLine ? c.barcodeLine : c.otherLines;
            EXPECT_EQ(want.title, home->ScreensForTest().helpWindow->TitleSid())
                << c.what << ", line " << line;
            EXPECT_EQ(want.body, home->ScreensForTest().helpWindow->BodySid())
                << c.what << ", line " << line;
            EXPECT_NE(nullptr, home->ScreensForTest().helpWindow->Parent())
                << c.what << ", line " << line;

            if (c.statPageKind >= 0)
                toolkit.pm->Remove(home->ScreensForTest().queloStatPage);
            // Undoes whatever the case may have done, without asking which case it was. ReturnHome
            // goes to the last home state, which is 3 after the statistics cases, so state 1 is
            // set explicitly at the end.
            home->SetLogViewMode(false, true);
            home->ReturnHome();
            home->Overlay().editMode = 0;
            GetInspectionList().GetRunning()->Resolution = kFullResolution;
            home->SetLayoutState(1, 0);
        }
    }
}

// CONFIG.CFG made an hour old, so that a save shows in its time.
fs::file_time_type agedConfig() {
    // The file must exist before its time can be set, as last_write_time throws for a missing one.
    if (!fs::exists("CONFIG.CFG"))
        SaveSystemConfig();
    fs::last_write_time("CONFIG.CFG", fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The time is read back and not taken from the value written, because the file system may
    // round it and a later comparison would then see a save that never happened.
    return fs::last_write_time("CONFIG.CFG");
}

// The names of the archive behind CONFIG.CFG's header, read by python.
std::string archivedNames() {
    // The script skips the 3072 bytes of the header and reads what follows as an uncompressed tar
    // archive. Blocks of zeros normally end an archive; ignore_zeros makes the reader go on past
    // them. The names come back sorted on one line.
    return RunPython("archive", R"(import sys, tarfile
with open(sys.argv[1], 'rb') as f:
    f.seek(3072)
    with tarfile.open(fileobj=f, mode='r:', ignore_zeros=True) as t:
        print(' '.join(sorted(t.getnames())))
)",
                     "CONFIG.CFG");
}

// Leaves each situation by Back or Home, once with the changed mark clear and once with it set,
// and checks the state reached, the save and the status bar. Back within the menus returns one
// level, and not every such step saves.
TEST_F(HomeLayoutTest, BackAndHomeReachTheirStateAndSaveOnlyWhereTheyShould) {
    constexpr int32_t kStrobeOptionRow = 1;
    // Stands for a case in which the status bar's mode is not checked.
    constexpr int32_t kAnyMode = -1;
    struct Case {
        const char* what;
        void (*enter)(HomeScreen&, ToolkitHarness&);
        uint16_t button;
        int32_t state;
        // Whether this way out saves when the mark is set; with a clear mark no case saves.
        bool saved;
        uint16_t statusSid;
        int32_t statusMode;
    } cases[] = {
        {"back from the main menu", [](HomeScreen& h, ToolkitHarness&) { h.OpenMainMenu(); },
         kBackButtonId, 1, true, 0, kStatusBarIcon},
        // The main menu as its button opens it: an empty message line.
        {"back from a page under the main menu",
         [](HomeScreen& h, ToolkitHarness&) {
             h.OpenMainMenu();
             h.Menus().ShowMenuPage(kImagerPage, 2);
         },
         kBackButtonId, 5, false, 0, kStatusBarIconAndMessage},
        {"back from a page under another page",
         [](HomeScreen& h, ToolkitHarness&) {
             h.Menus().ShowMenuPage(kImagerPage, 2);
             h.Menus().ShowMenuPage(kStrobePage, 2);
         },
         kBackButtonId, 7, false, 0, kAnyMode},
        {"back from what a page's row opened",
         [](HomeScreen& h, ToolkitHarness& kit) {
             h.Menus().ShowMenuPage(kImagerPage, 2);
             h.Menus().ShowMenuPage(kStrobePage, 2);
             // The row is clicked on the screen, so the menu itself opens what belongs to it. Back
             // then returns to the page, state 7, and unlike Back between two pages it saves.
             const PegRect row = h.Menus().Menu()->RowButton(kStrobeOptionRow)->Rect();
             kit.clickAt(row.left + 2, row.top + 1);
         },
         kBackButtonId, 7, true, 0, kAnyMode},
        {"back on a logged frame",
         [](HomeScreen& h, ToolkitHarness&) { h.SetLogViewMode(true, true); }, kBackButtonId, 8,
         false, 1081, kStatusBarIconAndMessage},
        {"back that was asked to go home",
         [](HomeScreen& h, ToolkitHarness&) {
             h.Menus().ShowMenuPage(kImagerPage, 2);
             h.GoHomeOnNextBack();
         },
         kBackButtonId, 1, true, 0, kStatusBarIcon},
        {"back from region editing",
         [](HomeScreen& h, ToolkitHarness&) {
             // Region editing starts from state 2 here, so that Back is seen to return to the view
             // the user came from and not to state 1.
             h.SetLayoutState(2, 0);
             h.Message(PegMessage(kMsgRegionSelected));
         },
         kBackButtonId, 2, false, 0, kStatusBarIcon},
        {"back from a screen opened from statistics",
         [](HomeScreen& h, ToolkitHarness&) {
             // State 13 alone would not say where the screen was opened from; the flag makes Back
             // go to the statistics view, state 3. It must be used up afterwards, as the check for
             // every case shows.
             h.SetLayoutState(13, 0);
             h.SetOpenedFromStatistics(true);
         },
         kBackButtonId, 3, true, 0, kAnyMode},
        {"home from a page",
         [](HomeScreen& h, ToolkitHarness&) { h.Menus().ShowMenuPage(kStrobePage, 2); },
         kHomeButtonId, 1, true, 0, kStatusBarIcon},
        {"home from the main menu on the plain view",
         [](HomeScreen& h, ToolkitHarness&) {
             h.SetLayoutState(2, 0);
             h.OpenMainMenu();
         },
         kHomeButtonId, 2, true, 0, kStatusBarIcon},
    };
    for (const Case& c : cases) {
        for (const uint8_t mark : {0, 1}) {
            c.enter(*home, toolkit);
            // Aged after the situation is entered, so a save on the way in cannot count as one
            // made by the button.
            const fs::file_time_type before = agedConfig();
            ConfigChangedMark = mark;
            home->Message(PegMessage(SignalType(c.button, kSignalClicked)));

            const std::string what = std::string(c.what) + ", mark " + std::to_string(mark);
            const bool saved = c.saved && mark != 0;
            EXPECT_EQ(c.state, home->LayoutState()) << what;
            EXPECT_EQ(saved, fs::last_write_time("CONFIG.CFG") != before) << what;
            // A set mark survives a way out that does not save, so the change is still pending for
            // a later one. For Back between two pages, mark 1 stays 1; after a save it is 0.
            EXPECT_EQ(mark != 0 && !saved, ConfigChangedMark != 0) << what;
            EXPECT_FALSE(home->GoesHomeOnBack()) << what;
            EXPECT_FALSE(home->OpenedFromStatistics()) << what;
            EXPECT_EQ(std::u16string(c.statusSid != 0 ? LookupSidText(c.statusSid) : u""),
                      home->ScreensForTest().statusBar->MessageLine()->Text())
                << what;
            if (c.statusMode != kAnyMode) {
                EXPECT_EQ(c.statusMode, home->ScreensForTest().statusBar->Mode()) << what;
            }
            if (c.state == 8) {
                // A logged frame goes back to state 8 with its own help topic set in advance,
                // although no Help click was made.
                EXPECT_EQ(1697, home->ScreensForTest().helpWindow->TitleSid()) << what;
                EXPECT_EQ(893, home->ScreensForTest().helpWindow->BodySid()) << what;
            }
            // The save is opened as well, since a new write time alone would not show that the
            // device settings are in the file.
            if (saved) {
                EXPECT_NE(std::string::npos, archivedNames().find("DevConf.xml")) << what;
            }
            home->ReturnHome();
            // ReturnHome may stop at the state a case chose, such as 2 or 3, so the next case is
            // started from 1 explicitly.
            home->SetLayoutState(1, 0);
            ConfigChangedMark = 0;
        }
    }
}

// The tool page has an intermediate stop: the first Back opens the sensors screen and already
// names the inspection page as the current one, and the second Back shows it. The mark is set to 1
// so that the unchanged file time means this step does not save, and not that there was nothing to
// save.
TEST_F(HomeLayoutTest, BackFromTheToolPageShowsTheSensorsScreenUnderTheInspectionPage) {
    home->Menus().ShowMenuPage(kToolPage, 2);
    ConfigChangedMark = 1;
    const fs::file_time_type before = agedConfig();
    home->Message(PegMessage(SignalType(kBackButtonId, kSignalClicked)));

    EXPECT_NE(nullptr, home->ScreensForTest().sensorsScrn->Parent());
    EXPECT_EQ(kInspectionPage, home->CurrentMenuPage());
    EXPECT_EQ(kInspectionPage, home->ScreensForTest().menuPane->ParentPage());
    EXPECT_EQ(before, fs::last_write_time("CONFIG.CFG")) << "no save";

    home->Message(PegMessage(SignalType(kBackButtonId, kSignalClicked)));
    EXPECT_EQ(kInspectionPage, home->ScreensForTest().menuPane->CurrentPage())
        << "the next Back shows that page";
    EXPECT_TRUE(home->MenuPageOpen());
}

namespace {

// The general-inspection edition with one tool of each editable kind in
// the running inspection.
class HomeRoiEditTest : public HomeScreenTest {
protected:
    void SetUp() override {
        // This also switches the edition, so it comes before the tools are added and before the
        // base class builds the screen.
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        GetDeviceSettings().SetDefaults();
        inspection = storeInspection(u"Regions", 1);
        ASSERT_NE(nullptr, inspection);
        ASSERT_EQ(kInspAccessOk, AddAreaTool(inspection));
        ASSERT_EQ(kInspAccessOk, AddBlemishTool(inspection));
        ASSERT_EQ(kInspAccessOk, AddMatchTool(inspection));
        ASSERT_EQ(kInspAccessOk, AddSortTool(inspection));
        // The selected tool is global and is cleared before the screen is built, so that no
        // earlier selection reaches it.
        GetSelectedToolRef() = SelectedToolRef();
        HomeScreenTest::SetUp();
        // The overlay does not follow the inspection by itself in these tests; its items are built
        // once the screen exists, and again wherever a test changes a tool directly.
        home->Overlay().BuildItems(nullptr);
    }
    void TearDown() override {
        HomeScreenTest::TearDown();
        GetInspectionList().Clear();
        GetSelectedToolRef() = SelectedToolRef();
        // The edition outlives the fixture, so it is put back to the one the barcode tests use.
        SetEdition(Edition::Marq);
    }

    // Finds an item's position in the list, or -1. An index holds only until the items are
    // rebuilt, which is why the helpers look it up each time.
    int32_t itemIndex(const char16_t* tool, int32_t maskIndex) const {
        const DeviceOverlayCtrl& overlay = home->Overlay();
        for (int32_t i = 0; i < overlay.ItemCount(); ++i)
            if (std::u16string(overlay.ItemAt(i).toolName) == tool &&
                overlay.ItemAt(i).maskIndex == maskIndex)
                return i;
        return -1;
    }
    int32_t itemsOf(const char16_t* tool) const {
        int32_t count = 0;
        for (int32_t i = 0; i < home->Overlay().ItemCount(); ++i)
            count += std::u16string(home->Overlay().ItemAt(i).toolName) == tool;
        return count;
    }
    // A touch on the region as the overlay control reports it.
    void selectRegion(const char16_t* tool, int32_t maskIndex) {
        // Selecting in the overlay control is only half of a touch. The message that follows makes
        // the home screen enter region editing, state 4, and update its buttons.
        const int32_t index = itemIndex(tool, maskIndex);
        ASSERT_GE(index, 0) << narrow(tool) << " " << maskIndex;
        home->Overlay().SelectItem(index);
        home->Message(PegMessage(kMsgRegionSelected));
    }
    OverlayItem selected() const {
        OverlayItem item;
        // -2 is no mask number, so an item that was left unfilled because nothing is selected does
        // not pass for mask 0.
        item.maskIndex = -2;
        home->Overlay().GetSelectedItem(item);
        return item;
    }
    // Delivers the click as a message and so reaches the handler even when the button is not on
    // the screen. The tests use this to show that hidden mask buttons do nothing.
    void click(uint16_t id) { home->Message(PegMessage(SignalType(id, kSignalClicked))); }
    bool shown(uint16_t id) const { return home->Control(id)->Parent() == home; }
    std::u16string boxTitle() const { return home->messageBox->Box()->TitleBox()->DataGet(); }
    std::u16string boxText() const { return home->messageBox->Box()->TextBox()->DataGet(); }

    Inspection* inspection = nullptr;
};

// A tool has places for ten masks, numbered 0 to 9 in the order they are added. The eleventh
// request must leave the items, the selection and the layout as they are and only show the notice.
TEST_F(HomeRoiEditTest, AddMaskFillsTheTenPlacesAndTheEleventhShowsTheNotice) {
    for (const char16_t* tool : {u"Area1", u"Blemish1"}) {
        const bool area = std::u16string(tool) == u"Area1";
        // Masks are switched on through the tool's own access function, behind the overlay's back,
        // so its items are rebuilt right after.
        ASSERT_EQ(kInspAccessOk, area ? AreaToolSetMaskEnabled(true, tool, 1, nullptr, 1)
                                      : BlemishToolSetMaskEnabled(true, tool, 1, nullptr, 1));
        home->Overlay().BuildItems(nullptr);
        for (int32_t mask = 0; mask < 10; ++mask) {
            // Adding a mask selects it and hides the add button, so the region has to be selected
            // again before the next one can be added.
            selectRegion(tool, kOverlayOwnRegion);
            ASSERT_TRUE(shown(kAddMaskButtonId)) << narrow(tool) << " " << mask;
            click(kAddMaskButtonId);
            EXPECT_EQ(mask, selected().maskIndex) << narrow(tool) << ": the new mask is selected";
            EXPECT_EQ(mask, GetSelectedToolRef().extraId) << narrow(tool);
            EXPECT_FALSE(shown(kAddMaskButtonId)) << narrow(tool) << " " << mask;
            EXPECT_TRUE(shown(kDeleteMaskButtonId)) << narrow(tool) << " " << mask;
            EXPECT_TRUE(shown(kShapeButtonId)) << narrow(tool) << " " << mask;
            EXPECT_EQ(nullptr, home->messageBox->Parent()) << narrow(tool) << " " << mask;
        }
        selectRegion(tool, kOverlayOwnRegion);
        click(kAddMaskButtonId);
        ASSERT_NE(nullptr, home->messageBox->Parent()) << narrow(tool);
        EXPECT_EQ(u"Notice", boxTitle()) << narrow(tool);
        EXPECT_EQ(u"The maximum number of masks has been reached.  One must be deleted before "
                  u"adding another.",
                  boxText())
            << narrow(tool);
        EXPECT_EQ(kBoxOk, home->messageBox->Box()->ButtonStyle()) << narrow(tool);
        // One region and ten masks make 11 items; a twelfth would mean that the refused mask was
        // added all the same.
        EXPECT_EQ(11, itemsOf(tool)) << narrow(tool) << ": the region and ten masks";
        EXPECT_EQ(kOverlayOwnRegion, selected().maskIndex) << narrow(tool);
        EXPECT_EQ(4, home->LayoutState()) << narrow(tool);
        home->messageBox->Close();
    }
}

// A new mask is a rectangle, and three clicks take it through ellipse and circle back to
// rectangle. Each step is checked in three places that must agree: the tool's stored mask, the
// overlay item and the picture on the button, which shows the shape now in use.
TEST_F(HomeRoiEditTest, ShapeButtonStepsAMaskThroughRectangleEllipseAndCircle) {
    ASSERT_EQ(kInspAccessOk, AreaToolSetMaskEnabled(true, u"Area1", 1, nullptr, 1));
    home->Overlay().BuildItems(nullptr);
    selectRegion(u"Area1", kOverlayOwnRegion);
    click(kAddMaskButtonId);
    ASSERT_EQ(0, selected().maskIndex);
    ASSERT_EQ(kOverlayRectangle, selected().shapeKind);
    struct Step {
        int32_t kind;
        const PegBitmap* image;
    } steps[] = {{kOverlayEllipse, &kShapeEllipseButton},
                 {kOverlayCircle, &kShapeButton},
                 {kOverlayRectangle, &kShapeRectangleButton}};
    auto* shape = static_cast<DualTextButton*>(home->Control(kShapeButtonId));
    for (const Step& step : steps) {
        selectRegion(u"Area1", 0);
        click(kShapeButtonId);
        VC::MaskedGenericShape roi;
        ASSERT_EQ(kInspAccessOk, AreaToolGetRoi(roi, u"Area1", nullptr));
        OverlayItem stored;
        // The offsets are 0 because only the shape's kind is compared and its position does not
        // matter.
        stored.FromShape(roi.masks[0], 0, 0);
        EXPECT_EQ(step.kind, stored.shapeKind) << "the tool's mask";
        OverlayItem item;
        ASSERT_TRUE(home->Overlay().FindItemByName(u"Area1", 0, item));
        EXPECT_EQ(step.kind, item.shapeKind) << "the rebuilt item";
        EXPECT_EQ(step.image->pixels, shape->ReleasedBitmap().pixels) << step.kind;
    }
}

// Deleting mask 0 of two must not renumber the other: mask 1 stays mask 1, and place 0 becomes
// free. The selection falls back to the region, which brings the add button back and hides the two
// buttons that need a mask.
TEST_F(HomeRoiEditTest, DeleteMaskRemovesTheSelectedMaskAndSelectsTheRegion) {
    ASSERT_EQ(kInspAccessOk, AreaToolSetMaskEnabled(true, u"Area1", 1, nullptr, 1));
    home->Overlay().BuildItems(nullptr);
    for (int32_t i = 0; i < 2; ++i) {
        selectRegion(u"Area1", kOverlayOwnRegion);
        click(kAddMaskButtonId);
    }
    selectRegion(u"Area1", 0);
    click(kDeleteMaskButtonId);

    EXPECT_EQ(-1, itemIndex(u"Area1", 0));
    EXPECT_GE(itemIndex(u"Area1", 1), 0) << "the other mask stays";
    EXPECT_EQ(kOverlayOwnRegion, selected().maskIndex);
    EXPECT_EQ(kOverlayOwnRegion, GetSelectedToolRef().extraId);
    EXPECT_TRUE(shown(kAddMaskButtonId));
    EXPECT_FALSE(shown(kDeleteMaskButtonId));
    EXPECT_FALSE(shown(kShapeButtonId));
}

// The item count covers every tool, so it would also reveal a click that changed the Area tool,
// whose masks are switched on here, in place of the selected pattern tool.
TEST_F(HomeRoiEditTest, MaskButtonsDoNothingForThePatternTools) {
    ASSERT_EQ(kInspAccessOk, AreaToolSetMaskEnabled(true, u"Area1", 1, nullptr, 1));
    home->Overlay().BuildItems(nullptr);
    const int32_t before = home->Overlay().ItemCount();
    for (const char16_t* tool : {u"Match1", u"Sort1"}) {
        selectRegion(tool, kOverlayOwnRegion);
        EXPECT_FALSE(shown(kAddMaskButtonId)) << narrow(tool);
        for (const uint16_t id : {kAddMaskButtonId, kDeleteMaskButtonId, kShapeButtonId})
            click(id);
        EXPECT_EQ(before, home->Overlay().ItemCount()) << narrow(tool);
        EXPECT_EQ(tool, std::u16string(selected().toolName)) << narrow(tool);
    }
}

TEST_F(HomeRoiEditTest, RegionEditingHidesTheSliderAndTheListAndBringsThemBack) {
    // The slider and the list are attached by hand, because the screen should bring back only what
    // was up before the editing began.
    home->Add(home->ScreensForTest().sliderWindow);
    home->Add(home->ScreensForTest().comboBox);
    home->SetLayoutState(2, 0);
    selectRegion(u"Match1", kOverlayOwnRegion);
    EXPECT_EQ(4, home->LayoutState());
    EXPECT_EQ(nullptr, home->ScreensForTest().sliderWindow->Parent());
    EXPECT_EQ(nullptr, home->ScreensForTest().comboBox->Parent());
    EXPECT_TRUE(shown(kTeachButtonId)) << "a Match tool teaches";
    EXPECT_EQ(kStatusBarTool, home->ScreensForTest().statusBar->Mode());

    // Index -1 clears the selection in the control, and the message then tells the home screen, in
    // the same two steps as a selection. Editing ends in state 2, the view it started from.
    home->Overlay().SelectItem(-1);
    home->Message(PegMessage(kMsgSelectionCleared));
    EXPECT_EQ(2, home->LayoutState());
    EXPECT_EQ(home, home->ScreensForTest().sliderWindow->Parent());
    EXPECT_EQ(home, home->ScreensForTest().comboBox->Parent());
    EXPECT_FALSE(shown(kTeachButtonId));
}

// Running a node always ends in state 13, even for a number that is not in the table; then the
// help topic just stays as it was. The selection is dropped for an Area tool but kept for a Sort
// tool.
TEST_F(HomeRoiEditTest, RunMenuNodeRunsTheNodeInTheSliderStateAndSetsItsHelp) {
    struct Case {
        const char* what;
        int32_t node;
        const char16_t* tool;
        bool selectionKept;
        uint16_t title;
        uint16_t body;
    } cases[] = {
        {"a node without help of its own", 26, u"Area1", false, 1393, 873},
        {"the same node keeps a Sort tool's selection", 26, u"Sort1", true, 1393, 873},
        {"a node the table lacks", 9999, u"Area1", false, 1697, 893},
    };
    for (const Case& c : cases) {
        home->SetLayoutState(1, 0);
        selectRegion(c.tool, kOverlayOwnRegion);
        // Both buttons are attached by hand so that their absence afterwards shows that running
        // the node removed them.
        home->Add(home->Control(kTeachButtonId));
        home->Add(home->Control(kSaveButtonId));
        home->ScreensForTest().helpWindow->SetTopic(1697, 893);
        home->RunMenuNode(c.node);

        EXPECT_EQ(13, home->LayoutState()) << c.what;
        EXPECT_EQ(c.selectionKept, home->Overlay().SelectedIndex() >= 0) << c.what;
        EXPECT_EQ(c.title, home->ScreensForTest().helpWindow->TitleSid()) << c.what;
        EXPECT_EQ(c.body, home->ScreensForTest().helpWindow->BodySid()) << c.what;
        EXPECT_FALSE(shown(kTeachButtonId)) << c.what;
        EXPECT_FALSE(shown(kSaveButtonId)) << c.what;
        home->ReturnHome();
    }
}

} // namespace

namespace {

// The real program around the home screen: the main frame holds the
// taught-pattern flag the reminders ask about.
class HomeReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsMade());
        fs::create_directory("InspLog");
        SetEdition(Edition::Tolv);
        // The shell makes its home screen through this factory, so it must be set before
        // StartShell.
        SetHomeScreenFactory(HomeScreen::Create);
        ASSERT_TRUE(StartShell(host, "", CreateMainFrame));
        GetMainFrame()->StopTriggerTimer();
        home = GetHomeScreen();
        ASSERT_NE(nullptr, home);
        // The list is set up after the start, replacing whatever the start left in it, and the
        // overlay items are then built from the new inspection.
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        Inspection* inspection = storeInspection(u"Reminders", 1);
        ASSERT_NE(nullptr, inspection);
        ASSERT_EQ(kInspAccessOk, AddAreaTool(inspection));
        ASSERT_EQ(kInspAccessOk, AddMatchTool(inspection));
        ASSERT_EQ(kInspAccessOk, AddSortTool(inspection));
        home->Overlay().BuildItems(nullptr);
        home->SetLayoutState(1, 0);
    }
    void TearDown() override {
        ConfigChangedMark = 0;
        // The shell owns the home screen here, so the test does not delete it. It ends before the
        // inspections are cleared, and the factory is reset for the tests that build a screen
        // themselves.
        EndShell();
        SetHomeScreenFactory(nullptr);
        GetInspectionList().Clear();
        GetSelectedToolRef() = SelectedToolRef();
        SetEdition(Edition::Marq);
    }

    void selectRegion(const char16_t* tool) {
        DeviceOverlayCtrl& overlay = home->Overlay();
        // Without a matching item the earlier selection stays, so callers check for layout state 4
        // before they rely on this.
        for (int32_t i = 0; i < overlay.ItemCount(); ++i)
            if (std::u16string(overlay.ItemAt(i).toolName) == tool &&
                overlay.ItemAt(i).maskIndex == kOverlayOwnRegion)
                overlay.SelectItem(i);
        home->Message(PegMessage(kMsgRegionSelected));
    }
    void click(uint16_t id) { home->Message(PegMessage(SignalType(id, kSignalClicked))); }
    bool boxShown() const { return home->messageBox->Parent() != nullptr; }

    WorkingFolder folder{"homereminder"};
    FakeHost host;
    HomeScreen* home = nullptr;
};

// The ways out of region editing: a click on Back or Home, or the discard call that the patterns
// screen makes.
enum class Leave { Back, Home, Discard };

// Whether a reminder comes depends on the tool, on a changed region and on a taught pattern. Match
// asks when the region changed and nothing was taught; Sort asks about a taught pattern or else
// about the changed region; Area never asks. No way out of editing saves the configuration or
// clears the mark.
TEST_F(HomeReminderTest, RemindersAskByToolAndTheirAnswersKeepTheChangedMark) {
    struct Case {
        const char* what;
        const char16_t* tool;
        bool changed;
        bool taught;
        Leave leave;
        const char16_t* text; // null: no reminder
        uint16_t style;
        int32_t answer;
        // The state after the answer, or right after leaving when nothing is asked. 4 means that
        // the editing goes on.
        int32_t state;
    } cases[] = {
        {"Match, changed, Yes ends the edit", u"Match1", true, false, Leave::Back,
         u"Exit without teaching new pattern?", kBoxYesNo, kResultYes, 1},
        {"Match, changed, No keeps the edit", u"Match1", true, false, Leave::Back,
         u"Exit without teaching new pattern?", kBoxYesNo, kResultNo, 4},
        {"Match, changed, Home asks too", u"Match1", true, false, Leave::Home,
         u"Exit without teaching new pattern?", kBoxYesNo, kResultYes, 1},
        {"Match, unchanged", u"Match1", false, false, Leave::Back, nullptr, 0, 0, 1},
        {"Match, changed and taught", u"Match1", true, true, Leave::Back, nullptr, 0, 0, 1},
        {"Sort, taught, Discard drops the pattern", u"Sort1", false, true, Leave::Back,
         u"To use the taught pattern with this inspection, select Save.\r\n\r\nTo abort this "
         u"operation and discard the taught pattern, select Discard.",
         kBoxSaveAsDiscard, kResultDiscardNamed, 1},
        {"Sort, taught, Save... opens the patterns", u"Sort1", false, true, Leave::Back,
         u"To use the taught pattern with this inspection, select Save.\r\n\r\nTo abort this "
         u"operation and discard the taught pattern, select Discard.",
         kBoxSaveAsDiscard, kResultSaveAs, 4},
        {"Sort, changed, OK discards the change", u"Sort1", true, false, Leave::Back,
         u"ROI was modified without teaching a pattern.\r\n\r\nClick OK to discard ROI "
         u"change.\r\nClick Cancel to teach a pattern.",
         kBoxOkCancel, kResultOk, 1},
        {"Sort, changed, Cancel keeps the edit", u"Sort1", true, false, Leave::Back,
         u"ROI was modified without teaching a pattern.\r\n\r\nClick OK to discard ROI "
         u"change.\r\nClick Cancel to teach a pattern.",
         kBoxOkCancel, kResultCancel, 4},
        {"Sort, taught, the patterns screen's Discard", u"Sort1", false, true, Leave::Discard,
         u"To use the taught pattern with this inspection, select Save.\r\n\r\nTo abort this "
         u"operation and discard the taught pattern, select Discard.",
         kBoxSaveAsDiscardOther, kResultDiscardOther, 12},
        {"Area never asks", u"Area1", true, true, Leave::Back, nullptr, 0, 0, 1},
    };
    MainFrame& frame = *GetMainFrame();
    for (const Case& c : cases) {
        for (const uint8_t mark : {0, 1}) {
            const std::string what = std::string(c.what) + ", mark " + std::to_string(mark);
            selectRegion(c.tool);
            ASSERT_EQ(4, home->LayoutState()) << what;
            // The two flags are set by hand after the region is selected, as the last thing before
            // leaving, so the pass depends on them and not on a real teach.
            home->SetRegionChangedSinceTeach(c.changed);
            frame.taughtPattern = c.taught;
            ConfigChangedMark = mark;
            const fs::file_time_type before = agedConfig();
            if (c.leave == Leave::Discard)
                home->DiscardRoiEdit();
            else
                click(c.leave == Leave::Back ? kBackButtonId : kHomeButtonId);

            ASSERT_EQ(c.text != nullptr, boxShown()) << what;
            if (c.text != nullptr) {
                EXPECT_EQ(u"Reminder", home->messageBox->Box()->TitleBox()->Text()) << what;
                EXPECT_EQ(c.text, home->messageBox->Box()->TextBox()->Text()) << what;
                EXPECT_EQ(c.style, home->messageBox->Box()->ButtonStyle()) << what;
                // The question is asked before anything ends: until the answer arrives the region
                // is still being edited.
                EXPECT_EQ(4, home->LayoutState()) << what << ": still editing while asked";
                // The answer arrives as the message a closing box sends. For the taught Sort
                // pattern, Save... keeps state 4 and opens the stored patterns screen, while
                // Discard goes to state 1.
                home->Message(PegMessage(kMsgBoxResult, uint16_t(c.answer)));
                EXPECT_FALSE(boxShown()) << what;
            }
            EXPECT_EQ(c.state, home->LayoutState()) << what;
            EXPECT_EQ(mark, ConfigChangedMark) << what << ": the changed mark is kept";
            EXPECT_EQ(before, fs::last_write_time("CONFIG.CFG")) << what << ": nothing saved";
            if (c.answer == kResultSaveAs) {
                EXPECT_NE(nullptr, home->ScreensForTest().storedPatternsScrn->Parent()) << what;
            }
            // These three answers throw the work away, so the region must no longer count as
            // changed and no pattern may be left waiting for a place.
            if (c.answer == kResultDiscardNamed || c.answer == kResultDiscardOther ||
                c.answer == kResultOk) {
                EXPECT_FALSE(home->RegionChangedSinceTeach()) << what;
                EXPECT_EQ(kNoPatternLocation, home->ScreensForTest().storedPatterns->location)
                    << what;
            }
            if (c.answer == kResultDiscardOther) {
                EXPECT_EQ(kStoredPatternsIdle, home->ScreensForTest().storedPatterns->mode) << what;
            }

            home->messageBox->Close();
            ConfigChangedMark = 0;
            // The taught flag lives in the main frame and would otherwise bring up a reminder in
            // the next pass.
            frame.taughtPattern = false;
            home->ReturnHome();
            home->SetLayoutState(1, 0);
        }
    }
}

// The tool label carries the result of teaching. A tool's name there means that its pattern is
// still to be taught; an empty label means that one was taught, and for a Sort tool this offers
// Save.
TEST_F(HomeReminderTest, TeachWithoutAPatternNamesTheToolAndATaughtPatternOffersSave) {
    selectRegion(u"Match1");
    ASSERT_NE(nullptr, home->Control(kTeachButtonId)->Parent());
    click(kTeachButtonId);
    EXPECT_TRUE(home->TeachRequested());
    EXPECT_FALSE(GetMainFrame()->teachDone) << "no image to teach on";
    EXPECT_EQ(u"Match1", std::u16string(home->Overlay().ToolLabel()));
    EXPECT_EQ(0, home->Overlay().teachingShown);

    selectRegion(u"Sort1");
    // Emptying the label stands in for a successful teach, which is not possible here without an
    // image.
    home->SetToolLabel(u"");
    EXPECT_TRUE(home->SaveOffered());
    ASSERT_NE(nullptr, home->Control(kSaveButtonId)->Parent());
    click(kSaveButtonId);
    EXPECT_EQ(nullptr, home->Control(kSaveButtonId)->Parent());
    EXPECT_NE(nullptr, home->ScreensForTest().storedPatternsScrn->Parent())
        << "opened to store the pattern";
    // The taught pattern is given location 1, and the offer ends as soon as the screen for storing
    // it opens.
    EXPECT_EQ(1, home->ScreensForTest().storedPatterns->location);
    EXPECT_FALSE(home->SaveOffered());

    home->SetToolLabel(u"Sort1");
    EXPECT_FALSE(home->SaveOffered()) << "a named tool means nothing was taught";
    EXPECT_EQ(nullptr, home->Control(kSaveButtonId)->Parent());
}

} // namespace

namespace {

TEST_F(HomeLayoutTest, ALoggedFrameSwapsInItsOwnLockedOverlayControlInTheSamePlace) {
    DeviceOverlayCtrl* live = &home->Overlay();
    // The neighbour is remembered because the order of the children is their stacking order: a
    // control put back elsewhere could cover the buttons or be covered.
    PegThing* below = live->Next();
    home->SetLogViewMode(true, true);
    // Overlay() returns the control now in use, so the pointer is fetched again after the switch.
    // Both controls live on when detached, and the live one comes back as the same object.
    DeviceOverlayCtrl* logged = &home->Overlay();
    EXPECT_NE(live, logged);
    EXPECT_EQ(nullptr, live->Parent());
    EXPECT_EQ(home, logged->Parent());
    EXPECT_EQ(below, logged->Next()) << "in the live control's place";
    EXPECT_EQ(1, logged->selectionLocked);
    EXPECT_TRUE(home->logView);

    home->SetLogViewMode(false, true);
    EXPECT_EQ(live, &home->Overlay());
    EXPECT_EQ(home, live->Parent());
    EXPECT_EQ(nullptr, logged->Parent());
    EXPECT_EQ(below, live->Next());
    EXPECT_FALSE(home->logView);
}

// The argument chooses the home state, 1 for true and 2 for false, whatever view was shown before.
// Closing also forgets that a screen was opened from statistics and lets the overlay take touches
// again.
TEST_F(HomeLayoutTest, CloseMenuTakesTheMenuOffAndGoesToTheFirstOrSecondHomeState) {
    for (const bool first : {true, false}) {
        home->Menus().ShowMenuPage(kImagerPage, 2);
        home->SetOpenedFromStatistics(true);
        home->CloseMenu(first);
        EXPECT_EQ(first ? 1 : 2, home->LayoutState()) << first;
        EXPECT_EQ(nullptr, home->ScreensForTest().menuPane->Parent()) << first;
        EXPECT_FALSE(home->MenuPageOpen()) << first;
        EXPECT_FALSE(home->OpenedFromStatistics()) << first;
        EXPECT_EQ(1, home->Overlay().enabled) << first;
    }
}

TEST_F(HomeLayoutTest, TheMainMenuOpensWithoutALockedPageAndAPageReplacesIt) {
    clickButton(kMainMenuButtonId);
    EXPECT_TRUE(home->MainMenuOpen());
    EXPECT_NE(nullptr, home->ScreensForTest().mainMenu->Parent());
    EXPECT_EQ(nullptr, home->ScreensForTest().menuPane->Parent()) << "no Locked page";
    // The overlay is disabled while a menu covers the image, so touches cannot select regions
    // below it. Page 0 means that no menu page is open.
    EXPECT_EQ(0, home->Overlay().enabled);
    EXPECT_EQ(0, home->CurrentMenuPage());

    home->Menus().ShowMenuPage(kPropertiesPage, 2);
    // The main menu and a menu page exclude each other: opening the page takes the main menu off,
    // and the flags and parents must change together.
    EXPECT_FALSE(home->MainMenuOpen());
    EXPECT_TRUE(home->MenuPageOpen());
    EXPECT_EQ(nullptr, home->ScreensForTest().mainMenu->Parent());
    EXPECT_NE(nullptr, home->ScreensForTest().menuPane->Parent());
    EXPECT_EQ(6, home->LayoutState()) << "an inspection page";
    EXPECT_EQ(kPropertiesPage, home->CurrentMenuPage());
    home->Menus().ShowMenuPage(kImagerPage, 2);
    EXPECT_EQ(7, home->LayoutState());
}

} // namespace

namespace {

// With a main frame running, the menus and the screens they open are attached to the frame and not
// to the home screen. Home must therefore take them off the frame itself, including the sensors
// screen that Back opened on top of the menu pane.
TEST_F(HomeReminderTest, TheMenusStandOnTheMainFrameAndHomeTakesOffWhatTheyOpened) {
    MainFrame* frame = GetMainFrame();
    home->Menus().ShowMenuPage(kToolPage, 2);
    EXPECT_EQ(frame, home->ScreensForTest().menuPane->Parent());
    click(kBackButtonId);
    EXPECT_EQ(frame, home->ScreensForTest().sensorsScrn->Parent()) << "over the menu pane";
    click(kHomeButtonId);
    EXPECT_EQ(nullptr, home->ScreensForTest().sensorsScrn->Parent());
    EXPECT_EQ(nullptr, home->ScreensForTest().menuPane->Parent());
    EXPECT_EQ(1, home->LayoutState());

    click(kMainMenuButtonId);
    EXPECT_EQ(frame, home->ScreensForTest().mainMenu->Parent());
    click(kHomeButtonId);
    EXPECT_EQ(nullptr, home->ScreensForTest().mainMenu->Parent());
}

} // namespace
