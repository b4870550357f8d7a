/*
 * Drives the home screen's menus and checks what a user would find afterwards: the current page,
 * the selected row, the screens on show and the settings stored in the test's folder. Some tests
 * walk the whole way by clicks, from the Menu button through the main menu to a row and its
 * options; others jump in by page number, node number or the MenuHost interface. The clicks go by
 * screen position, so a control has to be visible and its row scrolled into view first. Leaving by
 * Home or Back is what the tests mostly turn on, since that is when choices are saved and opened
 * screens come off.
 */
#include "gui/home/HomeMenus.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/AdvDispSettingScrn.h"
#include "gui/comms/AdvExportSettingScrn.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/DataExportSelScrn.h"
#include "gui/comms/DelimitersScrn.h"
#include "gui/comms/EthernetSettingsScrn.h"
#include "gui/comms/ExportTimeoutScrn.h"
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "gui/comms/IndustrialEthMapScrn.h"
#include "gui/comms/IndustrialEthernetSettingScrn.h"
#include "gui/comms/ProfinetModuleMapScrn.h"
#include "gui/comms/SerialPortSettingScrn.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/InspectionNumberScrn.h"
#include "gui/setup/MarqSetCompareDataScrn.h"
#include "gui/setup/ResolutionScrn.h"
#include "gui/setup/SelectSensorTypeScrn.h"
#include "gui/setup/SensorsScrn.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "gui/system/BackupAndRestoreSysConfigScrn.h"
#include "gui/system/CDeviceInforWnd.h"
#include "gui/system/OutputSignalScrn.h"
#include "gui/system/TriggerModesScrn.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "shell/screen/Layout.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/R8MessageBox.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/frame/MainFrame.h"
#include "support/HomeInFolder.h"
#include "support/SavedDeviceSetting.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

// Positions in a page's list, counted from 0: the first belongs to the Imager page, the other two
// to the Strobe page it leads to.
constexpr int32_t kStrobeRow = 5;
constexpr int32_t kInternalRow = 1;
constexpr int32_t kExternalRow = 0;

// The second argument is the inspection's name, which the rename test expects to find already
// filled in.
struct HomeMenusTest : HomeInFolder {
    HomeMenusTest() : HomeInFolder("quelo-menus-", u"Menus") {}

    // The click lands just inside the top-left corner, 2 pixels in and 1 down, and goes to that
    // point rather than to the object. A failed ASSERT leaves only this helper, so the test that
    // called it still runs its next line.
    void click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        ASSERT_TRUE(thing->IsVisible());
        kit.clickAt(thing->Rect().left + 2, thing->Rect().top + 1);
    }
    // Searches the direct children of the main menu by id; an id that is not there gives null,
    // which click() reports as a failure.
    PegThing* mainMenuButton(uint16_t id) {
        for (PegThing* c = home->Menus().GetMainMenu()->First(); c != nullptr; c = c->Next())
            if (c->Id() == id)
                return c;
        return nullptr;
    }
    MenuCtrl& menu() { return *home->Menus().Menu(); }
    // Scrolls the row into the list's view, as a user drags the bar, and
    // clicks it.
    void clickRow(int32_t row) {
        PegList& list = *menu().List();
        // Row rectangles move with the scrolling, so the list goes back to 0 before measuring.
        // From there the row's distance to the top of the view is the scroll position that brings
        // it up: a row 120 pixels below the top needs ScrollTo(0, 120).
        list.ScrollTo(0, 0);
        list.ScrollTo(0, menu().RowButton(row)->Rect().top - list.ClientRect().top);
        click(menu().RowButton(row));
    }
    // Checks the page after each step, so a menu that opens the wrong page is noticed here and not
    // at some later click.
    void openStrobePage() {
        click(home->Menus().MenuButton());
        click(mainMenuButton(kMainMenuImagerId));
        ASSERT_EQ(home->CurrentMenuPage(), kImagerPage);
        clickRow(kStrobeRow);
        ASSERT_EQ(home->CurrentMenuPage(), kStrobePage);
    }
    // Takes the option's place in the pane, counted from 0, which need not be the number that gets
    // stored.
    void choose(int32_t option) { click(home->Menus().OptionPane()->Option(option)); }
    std::string savedSetting(const char* name) { return SavedDeviceSetting(folder, name); }

};

// The choice is made in the option pane and Home is pressed straight from there, without Back, so
// Home itself has to do the saving.
TEST_F(HomeMenusTest, HomeSavesTheSettingChosenInTheMenu) {
    openStrobePage();
    clickRow(kInternalRow);
    MultipleRadioButtons* pane = home->Menus().OptionPane();
    ASSERT_TRUE(pane->IsVisible());
    choose(2); // "Exposure Based"
    click(home->Menus().HomeButton());
    EXPECT_FALSE(pane->IsVisible());
    EXPECT_FALSE(menu().IsVisible());
    EXPECT_TRUE(home->Menus().MenuButton()->IsVisible());
    // The save has to leave this mark at 0 as well as write the value.
    EXPECT_EQ(ConfigChangedMark, 0);
    EXPECT_EQ(savedSetting("InternalStrobeMode"), "2\n");
}

// Climbs one level with each Back: option pane, Strobe page, Imager page, main menu, home screen.
// The value is already stored after the first Back, while the menu is still open.
TEST_F(HomeMenusTest, BackSavesAfterTheNodeAndWalksUpThePages) {
    openStrobePage();
    clickRow(kExternalRow);
    choose(0); // "Always ON"
    click(home->Menus().BackButton());
    // Option 0 is stored as 1 here, while the internal strobe test finds option 2 stored as 2, so
    // the stored number cannot be taken from the option's index.
    EXPECT_EQ(savedSetting("ExternalStrobeMode"), "1\n");
    EXPECT_EQ(home->CurrentMenuPage(), kStrobePage);
    EXPECT_TRUE(menu().IsVisible());
    // The page comes back with the row it was left by selected, and the same holds one level up
    // for the Strobe row.
    EXPECT_EQ(menu().List()->GetSelectedIndex(), kExternalRow);

    click(home->Menus().BackButton());
    EXPECT_EQ(home->CurrentMenuPage(), kImagerPage);
    EXPECT_EQ(menu().List()->GetSelectedIndex(), kStrobeRow);
    click(home->Menus().BackButton());
    EXPECT_TRUE(home->MainMenuOpen());
    click(home->Menus().BackButton());
    EXPECT_FALSE(home->MainMenuOpen());
    EXPECT_EQ(home->LayoutState(), 1);
    EXPECT_TRUE(home->Menus().MenuButton()->IsVisible());
}

// A row scrolled into view and chosen is still in view when Back comes to
// its page again, from a page or from a screen it opened.
TEST_F(HomeMenusTest, BackShowsTheRowThePageWasLeftBy) {
    struct Case {
        const char* what;
        uint16_t mainMenuButton;
        int32_t page;
        int32_t row;
    } cases[] = {
        {"Imager > Strobe, a page", kMainMenuImagerId, kImagerPage, kStrobeRow},
        {"System > Language, a screen", kMainMenuSystemId, kSystemPage, 9},
    };
    for (const Case& c : cases) {
        click(home->Menus().MenuButton());
        click(mainMenuButton(c.mainMenuButton));
        ASSERT_EQ(home->CurrentMenuPage(), c.page) << c.what;
        clickRow(c.row);
        // Opening a screen has to change the current page number just as opening a page does;
        // otherwise the check after Back would pass without anything having been left.
        ASSERT_NE(home->CurrentMenuPage(), c.page) << c.what;
        click(home->Menus().BackButton());
        ASSERT_EQ(home->CurrentMenuPage(), c.page) << c.what;
        const PegList& list = *menu().List();
        const PegRect row = menu().RowButton(c.row)->Rect();
        // Both edges are compared, so a row that is only partly scrolled into view fails.
        EXPECT_GE(row.top, list.ClientRect().top) << c.what;
        EXPECT_LE(row.bottom, list.ClientRect().bottom) << c.what;
        // Returns to the home screen so that the next case finds the Menu button visible again.
        click(home->Menus().HomeButton());
    }
}

// Clicks the option that is already checked: a click alone must not count as a change.
TEST_F(HomeMenusTest, HomeWithoutAChangeWritesNothing) {
    openStrobePage();
    clickRow(kInternalRow);
    MultipleRadioButtons* pane = home->Menus().OptionPane();
    for (int32_t i = 0; i < pane->Count(); ++i)
        if (pane->Option(i)->IsChecked())
            choose(i);
    click(home->Menus().HomeButton());
    // The setting was not stored before the test, so it must still be missing, not present with
    // its current value.
    EXPECT_EQ(savedSetting("InternalStrobeMode"), "missing\n");
}

TEST_F(HomeMenusTest, RenameFromThePropertiesPageStoresTheNameOnDone) {
    click(home->Menus().MenuButton());
    // Opens the page by its number instead of clicking down to it, so no main menu row is
    // involved.
    home->Menus().ShowMenuPage(7, kPageDeeper);
    clickRow(0); // Inspection Name
    SensorNameEditScrn* entry = home->Menus().NameEntry();
    ASSERT_TRUE(entry->IsVisible());
    EXPECT_EQ(entry->GetText(), u"Menus");
    entry->SetText(u"Renamed");
    // SetText only fills the entry; the name is read back from the inspection after Done, which is
    // the step that stores it.
    click(entry->DoneButton());
    EXPECT_FALSE(entry->IsVisible());
    char16_t name[kInspNameUnits] = {};
    InspGetNameA(name, nullptr);
    EXPECT_EQ(std::u16string(name), u"Renamed");
    // Done returns to the page the entry was opened from, with the menu visible again.
    EXPECT_EQ(home->CurrentMenuPage(), 7);
    EXPECT_TRUE(menu().IsVisible());
}

// Calls the MenuHost functions directly, so no menu page needs to be open for a screen to come up.
TEST_F(HomeMenusTest, TheScreensTheNodesOpenComeUpAndHomeTakesThemOff) {
    // The lambdas capture nothing and so convert to plain function pointers; each screen is
    // fetched from the home screen when it is checked.
    struct Opened {
        const char* what;
        void (*open)(MenuHost&);
        PegThing* (*screen)(HomeScreen&);
    } opened[] = {
        {"trigger modes", [](MenuHost& h) { h.OpenTriggerScreen(); },
         [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().triggerModesScrn; }},
        {"resolution", [](MenuHost& h) { h.OpenResolutionScreen(); },
         [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().resolutionScrn; }},
        {"inspection management", [](MenuHost& h) { h.OpenInspectionManagement(0); },
         [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().inspectionManagementScrn; }},
        {"add new sensor", [](MenuHost& h) { h.OpenAddNewSensor(1); },
         [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().addNewSensorScrn; }},
        {"add new inspection", [](MenuHost& h) { h.OpenAddNewInspection(7); },
         [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().addNewInspectionScrn; }},
        {"inspection number", [](MenuHost& h) { h.OpenInspectionNumber(); },
         [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().inspectionNumberScrn; }},
    };
    for (const Opened& c : opened) {
        c.open(GetMenuHost());
        EXPECT_TRUE(c.screen(*home)->IsVisible()) << c.what;
        home->ReturnHome();
        // Taken off means detached from its parent. The screen object itself stays, which is why
        // it can still be asked here.
        EXPECT_EQ(nullptr, c.screen(*home)->Parent()) << c.what;
    }
}

// Runs each node by its number and expects the screen to be a direct child of the home screen.
// Nodes 73 and 74 share one screen, so the detaching between cases is needed for the second to
// prove anything.
TEST_F(HomeMenusTest, EachScreenNodePutsItsScreenOverTheHomeScreenAndHomeTakesItOff) {
    struct Case {
        int32_t node;
        PegThing* (*screen)(HomeScreen&);
    } cases[] = {
        {139, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().selectSensorTypeScrn; }},
        {70, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().deviceInforWnd; }},
        {73,
         [](HomeScreen& s) -> PegThing* {
             return s.ScreensForTest().backupAndRestoreSysConfigScrn;
         }},
        {74,
         [](HomeScreen& s) -> PegThing* {
             return s.ScreensForTest().backupAndRestoreSysConfigScrn;
         }},
        {66, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().advDispSettingScrn; }},
        {56, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().outputSignalScrn; }},
        {81, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().ethernetSettingsScrn; }},
        {80, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().serialPortSettingScrn; }},
        {85, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().channelConnectScrn; }},
        {96, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().dataExportSelScrn; }},
        {91, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().delimitersScrn; }},
        {67, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().advExportSettingScrn; }},
        {97, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().exportTimeoutScrn; }},
        {155,
         [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().industrialEthConnectScrn; }},
        {157,
         [](HomeScreen& s) -> PegThing* {
             return s.ScreensForTest().industrialEthernetSettingScrn;
         }},
        {156, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().industrialEthMapScrn; }},
        {151, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().sensorsScrn; }},
        {131, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().barcodeTypeSelScrn; }},
        {135, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().marqSetCompareDataScrn; }},
        {21, [](HomeScreen& s) -> PegThing* { return s.ScreensForTest().storedPatternsScrn; }},
    };
    for (const Case& c : cases) {
        home->Menus().RunMenuNode(c.node);
        EXPECT_EQ(c.screen(*home)->Parent(), home) << c.node;
        home->ReturnHome();
        EXPECT_EQ(c.screen(*home)->Parent(), nullptr) << c.node;
    }
    // With PROFINET the map row opens the module map instead.
    DevSettingsSetIndustrialEthMode(4, 0, 0);
    // The same node opened industrialEthMapScrn in the table above; with the mode changed, that
    // screen has to stay without a parent.
    home->Menus().RunMenuNode(156);
    EXPECT_EQ(home->ScreensForTest().profinetModuleMapScrn->Parent(), home);
    EXPECT_EQ(home->ScreensForTest().industrialEthMapScrn->Parent(), nullptr);
    home->ReturnHome();
    EXPECT_EQ(home->ScreensForTest().profinetModuleMapScrn->Parent(), nullptr);
}

TEST_F(HomeMenusTest, TheStatusBoxStaysOverTheMenuItGoesBackToAndOkTakesItAway) {
    // No industrial Ethernet connection: a box, and the menu goes back under it.
    ASSERT_EQ(nullptr, GetMainFrame());
    click(home->Menus().MenuButton());
    home->Menus().ShowMenuPage(kIndustrialEthPage, kPageDeeper);
    clickRow(2); // Status
    // Messages still queued by the click are handled before the box is looked for.
    kit.pump();
    R8ModalMessageBox* box = home->messageBox;
    ASSERT_NE(nullptr, box->Parent());
    ASSERT_TRUE(menu().IsVisible());
    const PegRect m = menu().Rect();
    // Asks which object lies on top at the middle of the menu. Both menu and box are on show, so
    // only their stacking order decides the answer.
    PegThing* hit = kit.pm->ThingAt(
        PegPoint{int16_t((m.left + m.right) / 2), int16_t((m.top + m.bottom) / 2)});
    bool inBox = false;
    // The object hit may be a part inside the box, such as its text or a button, so the search
    // climbs through the parents until it meets the box.
    for (PegThing* t = hit; t != nullptr; t = t->Parent())
        inBox = inBox || t == box;
    EXPECT_TRUE(inBox) << "the menu lies over the box";
    click(box->Box()->Button(kBoxCentreButtonId));
    kit.pump();
    EXPECT_EQ(nullptr, box->Parent());
}

// Kept outside the test because the lambda that counts captures nothing and can only reach a
// variable with static lifetime.
int gPullUpChanges = 0;

TEST_F(HomeMenusTest, ThePullUpListShowsOnTheHomeScreenAndReportsAChoice) {
    home->Menus().RunMenuNode(17); // Rotation
    PullUpComboBox* box = home->ScreensForTest().comboBox;
    ASSERT_EQ(box->Parent(), home);
    EXPECT_TRUE(box->IsVisible());
    ASSERT_EQ(box->Count(), 2);
    // Item ids start at 1, while Item(), Choose() and GetSelectedIndex() count from 0.
    EXPECT_EQ(box->Item(0)->Id(), 1);
    EXPECT_EQ(box->Item(1)->Id(), 2);
    EXPECT_EQ(std::u16string(home->ScreensForTest().statusBar->MessageLine()->Text()),
              LookupSidText(635));
    EXPECT_EQ(home->Overlay().visibilityMode, 2);

    // The choice reaches the node's callback through the home screen.
    ASSERT_NE(home->Menus().pullUpChanged, nullptr);
    gPullUpChanges = 0;
    // Replaces the callback the node installed, so the choice is counted here and the node's own
    // handler does not run.
    home->Menus().pullUpChanged = [] { ++gPullUpChanges; };
    // Picks whichever of the two items is not selected, so that the choice is a real change
    // whatever rotation the test starts with.
    box->Choose(box->GetSelectedIndex() == 0 ? 1 : 0);
    kit.pump();
    EXPECT_EQ(gPullUpChanges, 1);

    home->ReturnHome();
    EXPECT_EQ(box->Parent(), nullptr);
    // Going home drops the callback together with the list, so a later choice cannot reach a node
    // that is no longer open.
    EXPECT_EQ(home->Menus().pullUpChanged, nullptr);
    EXPECT_EQ(home->Overlay().visibilityMode, 0);
}

} // namespace
