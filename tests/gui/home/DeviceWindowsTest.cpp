// The device windows of the System page on the home screen: Information
// with its name editing, the device lock's pages, the firmware update page,
// the touch calibration and the debug log box. Saved names are read back
// from CONFIG.CFG by python and xmllint.

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/system/BackupAndRestoreSysConfigScrn.h"
#include "gui/system/CDebugLogVw.h"
#include "gui/system/CDeviceInforWnd.h"
#include "gui/system/CFWUpdateWnd.h"
#include "gui/system/DeviceLockWnd.h"
#include "gui/system/TouchScrnCal.h"
#include "gui/system/TriggerModesScrn.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegEditBox.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScrollBar.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "platform/peg/PegTextButton.h"
#include "shell/menu/DeviceWindowNodes.h"
#include "shell/menu/InspectionNodes.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPane.h"
#include "shell/menu/SystemNodes.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "shell/widgets/PwdEntryKeyPad.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/widgets/TableWnd.h"
#include "support/HomeInFolder.h"
#include "support/PythonOracle.h"
#include "support/ToolkitHarness.h"
#include "support/RecordingSettingsHooks.h"
#include "support/SavedDeviceSetting.h"
#include "support/ShellInFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checked against CurrentMenuPage once the System entry is clicked, while the next constant is the
// index handed to RowButton. Both are positions in the menu, so reordering its pages or rows means
// changing them here.
constexpr int32_t kSystemPage = 5;
constexpr int32_t kInformationRow = 2;

// Works per UTF-16 unit: ASCII is kept and each other unit becomes one '?', so a surrogate pair
// gives two. Two different non-ASCII texts can therefore compare equal, which is why names with
// such letters are compared as u16string or as hexadecimal and not through this.
std::string narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string and no
// error, so callers assert that the result is not empty before they search or compare it.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts a zero byte after each character, low byte first, which is right for ASCII only: "AB"
// becomes 41 00 42 00.
std::string utf16le(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Tests drive the home screen by clicks at screen positions and read the result from the windows,
// the settings or the saved file. Edition, lock flag and passcode are set through free functions
// and not on the home screen, so TearDown puts them back for the next test, also when a test
// stopped early.
struct DeviceWindowsTest : HomeInFolder {
    DeviceWindowsTest() : HomeInFolder("quelo-device-", u"Device") {}

    void TearDown() override {
        SetEdition(Edition::Marq);
        SetDeviceLocked(false);
        SetLockPassword("");
        HomeInFolder::TearDown();
    }

    // Sends the click to the point two pixels inside the top left corner, so the thing must really
    // be reachable there. An ASSERT in a helper ends only the helper: the failure is recorded, but
    // the calling test goes on.
    void click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        ASSERT_TRUE(thing->IsVisible());
        kit.clickAt(thing->Rect().left + 2, thing->Rect().top + 2);
    }
    MenuCtrl& menu() { return *home->Menus().Menu(); }
    // Works from the home screen as well as from an open main menu, since the menu button is
    // pressed only when the main menu is not up yet. The System entry is found by its id among the
    // main menu's children.
    void openSystemPage() {
        if (!home->MainMenuOpen())
            click(home->Menus().MenuButton());
        for (PegThing* c = home->ScreensForTest().mainMenu->First(); c != nullptr; c = c->Next())
            if (c->Id() == kMainMenuSystemId)
                click(c);
        ASSERT_EQ(home->CurrentMenuPage(), kSystemPage);
    }
    // As a row of the System page runs its node: the menu goes off first.
    void runAsRow(void (*action)()) {
        openSystemPage();
        // The menu has no parent while it is not on screen, and removal goes through the parent,
        // hence the test for null.
        if (menu().Parent() != nullptr)
            menu().Parent()->Remove(&menu());
        action();
    }
    // Back from a window the System page put up lands on the main menu;
    // Home leaves every menu.
    bool wentBack() { return home->MainMenuOpen(); }
    // Goes in through the real menu row, so a wrong row index shows up here. The visibility check
    // is an EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    CDeviceInforWnd& openInformation() {
        openSystemPage();
        click(menu().RowButton(kInformationRow));
        EXPECT_TRUE(home->ScreensForTest().deviceInforWnd->IsVisible());
        return *home->ScreensForTest().deviceInforWnd;
    }
    std::u16string cell(CDeviceInforWnd& window, int32_t row, int32_t column) {
        // The cast gives null for an empty cell and for a client that is not a prompt. Both then
        // read "(none)", so a comparison fails with a readable text and the test does not crash.
        auto* prompt =
            dynamic_cast<PegPrompt*>(window.Table()->Table()->GetCellClient(row, column));
        return prompt != nullptr ? prompt->Text() : u"(none)";
    }
    // Joins label and value of each row as "label|value", so one vector comparison covers the
    // whole table and a failure prints all of it.
    std::vector<std::string> lines(CDeviceInforWnd& window) {
        std::vector<std::string> out;
        for (int32_t row = 0; row < kInfoRows; ++row)
            out.push_back(narrow(cell(window, row, 0)) + "|" + narrow(cell(window, row, 1)));
        return out;
    }
    std::u16string storedName() {
        // Zero-filled, so the conversion to a string on return finds a terminator even if nothing
        // is written into the buffer.
        char16_t name[kSensorNameUnits] = {};
        DevSettingsGetSensorName(name, kSensorNameUnits);
        return name;
    }
    // The name in the DevConf.xml of the CONFIG.CFG saved in the folder, as
    // python decodes the hexadecimal UTF-16 units (high byte first) that
    // xmllint reads out.
    std::string savedName() {
        // The answer ends in a newline, which is cut off before the digits go on python's command
        // line. Python drops the trailing zero units and prints UTF-8 as hexadecimal, so the
        // result does not depend on the console's encoding: 004C0000 becomes "4c" and a newline.
        const std::string hex = SavedDeviceSetting(folder, "SensorName");
        return RunPython(folder + "/name",
                         "import sys\n"
                         "text = bytes.fromhex(sys.argv[1]).decode('utf-16-be').rstrip('\\0')\n"
                         "print(text.encode('utf-8').hex())\n",
                         "'" + hex.substr(0, hex.find('\n')) + "'");
    }
    // Builds the form savedName returns, including the newline that python's print adds: "K", byte
    // 0x4B, gives digits[4] and digits[11], so "4b\n". The loop variable is unsigned because a
    // byte from 0x80 up could otherwise be negative and index outside the digits.
    static std::string utf8Hex(const std::string& utf8) {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (unsigned char c : utf8) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out + "\n";
    }
    // The Information window must be showing. Done carries the text only as far as that window's
    // name field; the settings keep the old name until the window's Back button is pressed.
    void renameThroughEditor(CDeviceInforWnd& window, const std::u16string& name) {
        click(window.EditButton());
        SensorNameEditScrn* editor = home->Menus().NameEntry();
        ASSERT_TRUE(editor->IsVisible());
        editor->SetText(name.c_str());
        click(editor->DoneButton());
        ASSERT_FALSE(editor->IsVisible());
    }
};

// ---- Information -------------------------------------------------------------

TEST_F(DeviceWindowsTest, InformationShowsTheSameSevenLinesInEachEdition) {
    // Label and value in row order, with the leading blanks the cells really hold. The Tolv list
    // is a copy that differs in row 1 alone, so a new row is added in one place.
    const std::vector<std::string> marq = {
        "  Serial Number|  ",
        "  Emulator Version|  Marq2_v2.2.0",
        "  Boot Number|  0",
        "  Up Timer|   Not Applicable",
        "  Hour Count|   Not Applicable",
        "  Model Number|   Not Applicable",
        "  Bootloader Version|   Not Applicable",
    };
    std::vector<std::string> tolv = marq;
    tolv[1] = "  Emulator Version|  Tolv2_v2.2.0";
    // The edition is switched before the window is opened, so the rows are read under the new one.
    // Each edition opens the window twice, once left by Back and once by going straight home, to
    // show that reopening neither repeats nor loses rows.
    for (Edition edition : {Edition::Marq, Edition::Tolv}) {
        SetEdition(edition);
        const auto& expected = edition == Edition::Tolv ? tolv : marq;
        CDeviceInforWnd& window = openInformation();
        EXPECT_EQ(lines(window), expected);
        click(window.BackButton());
        EXPECT_FALSE(window.IsVisible());
        home->ReturnHome();
        EXPECT_EQ(lines(openInformation()), expected) << "opened again";
        home->ReturnHome();
    }
}

// Seven rows of 20 with 2 between are 152 high; the table window, from 31
// to 75 above the bottom with a one-pixel frame, holds 193 - 2 at 400 x 300
// but only 133 - 2 at 320 x 240, where a bar reaches the last row.
TEST(DeviceInformationTable, ABarReachesTheLastRowWhereTheRowsAreTaller) {
    ToolkitHarness kit;
    // The expected window follows the screen: right is width - 4 and bottom is height - 76, so 400
    // x 300 gives 396 and 224, and 320 x 240 gives 316 and 164. Only the low screen leaves less
    // room than the rows need.
    const struct {
        int32_t width, height;
        PegRect window;
        bool bar;
    } cases[] = {
        {400, 300, PegRect(3, 31, 396, 224), false},
        {320, 240, PegRect(3, 31, 316, 164), true},
        {800, 600, PegRect(3, 31, 796, 524), false},
    };
    for (const auto& c : cases) {
        // The logical size and the screen rectangle are set before the window is built, because
        // Relayout is given LogicalScreenRect. Rectangles include their last pixel, so a 400 x 300
        // screen ends at 399, 299.
        SetLogicalScreenSize(c.width, c.height);
        UpdateScreenRect();
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        kit.pm->ScreenResized(PegRect(0, 0, c.width - 1, c.height - 1));
        CDeviceInforWnd window;
        window.Relayout(LogicalScreenRect());
        kit.pm->Add(&window);
        TableWnd& table = *window.Table();
        EXPECT_EQ(c.window, table.Rect()) << what;
        const PegScrollBar* bar = table.VerticalBar();
        // A bar that was never made and one that exists but is hidden both count as no bar.
        EXPECT_EQ(c.bar, bar != nullptr && bar->IsVisible()) << what;
        // 1000 is far more than the 152 pixels of rows, so this asks for the very end. The last
        // row's rectangle is read afterwards, as it has to be the scrolled position.
        table.ScrollTo(0, 1000);
        const PegRect last = table.Table()->GetCellClient(kInfoRows - 1, 0)->Rect();
        EXPECT_LE(last.bottom, table.ClientRect().bottom) << what << ": the last row is reached";
        window.Refresh();
        EXPECT_EQ(0, table.ScrollTop()) << what << ": opening again starts at the first row";
        // The window is local to this pass, so it is taken off the manager before it goes out of
        // scope.
        kit.pm->Remove(&window);
    }
    // The logical screen size is not part of the kit and would stay at the last case's 800 x 600.
    // Other tests here expect positions on a 400 x 300 screen.
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
    kit.pm->ScreenResized(PegRect(0, 0, 399, 299));
}

// The one name editor is titled by whoever opens it; the device name's
// title holds whichever name was edited before.
TEST_F(DeviceWindowsTest, TheDeviceNameEditorIsTitledSoWhateverItEditedBefore) {
    // The order of the cases matters: the second leaves another title on the shared editor, and
    // the third runs after a pass that edited the device name. The lambdas capture nothing, which
    // lets them convert to plain function pointers.
    struct Case {
        const char* what;
        void (*before)();
    } cases[] = {
        {"first use", [] {}},
        {"after an inspection's name", [] { OpenInspectionNameEntry(u"Insp", nullptr, 0); }},
        {"after the device name again", [] {}},
    };
    SensorNameEditScrn& editor = *home->Menus().NameEntry();
    for (const Case& c : cases) {
        c.before();
        // The inspection case leaves the editor on screen. It is taken off first, because the
        // clicks that follow go to screen positions it could cover.
        if (editor.Parent() != nullptr)
            editor.Parent()->Remove(&editor);
        CDeviceInforWnd& window = openInformation();
        click(window.EditButton());
        ASSERT_TRUE(editor.IsVisible()) << c.what;
        EXPECT_EQ(editor.Title()->Text(), u"Device Name Edit") << c.what;
        click(editor.DoneButton());
        click(window.BackButton());
        home->ReturnHome();
    }
}

TEST_F(DeviceWindowsTest, TheSameNameCallsNoSetter) {
    // Stored before the window opens, so that the name field is filled with this very name and
    // CommitName finds nothing changed.
    DevSettingsSetSensorName(u"Line 4", 0, 1);
    CDeviceInforWnd& window = openInformation();
    EXPECT_EQ(window.NameField()->Text(), u"Line 4");
    // Installed only after the window is open, so the list holds the calls of CommitName alone and
    // not those made while opening.
    RecordingSettingsHooks hooks;
    window.CommitName();
    // Reading the stored name to compare takes the lock once; a store
    // would take it again.
    EXPECT_EQ(hooks.take(), (std::vector<std::string>{"lock", "unlock"}));
}

TEST_F(DeviceWindowsTest, BackStoresTheEditedNameWhichTheNextSaveWrites) {
    CDeviceInforWnd& window = openInformation();
    // Holds a Latin letter above 0x7F and a Chinese character whose two bytes are both non-zero. A
    // swapped byte order or a lost high byte would change the saved name: 4E 0A has to come back
    // as e4 b8 8a.
    const std::u16string name = u"Pr\u00fcfstand \u4e0a 7";
    renameThroughEditor(window, name);
    EXPECT_EQ(window.NameField()->Text(), name);
    EXPECT_NE(storedName(), name) << "nothing is stored before Back";

    click(window.BackButton());
    EXPECT_EQ(storedName(), name);
    // Storing the name and writing the file are separate steps: Back changes the setting, leaves
    // the changed mark at zero and writes no name to the file. Only the explicit save below does
    // that.
    EXPECT_EQ(ConfigChangedMark, 0);
    EXPECT_EQ(SavedDeviceSetting(folder, "SensorName"), "missing\n") << "Back saves nothing";

    ASSERT_TRUE(SaveSystemConfig());
    // The literal is split after \xbc because the "f" that follows is itself a hexadecimal digit
    // and would be read as part of the escape.
    EXPECT_EQ(savedName(), utf8Hex("Pr\xc3\xbc"
                                   "fstand \xe4\xb8\x8a 7"));
}

TEST_F(DeviceWindowsTest, TheNameTakesAtMostWhatTheStoreAccepts) {
    CDeviceInforWnd& window = openInformation();
    // 250 units is the longest name that passes whole. One unit more is given to the field, and
    // the text must come back as the first 250.
    const std::u16string longest(250, u'n');
    // The field cuts a longer text, so Back never meets a refusal.
    window.NameField()->DataSet((longest + u"x").c_str());
    EXPECT_EQ(window.NameField()->Text(), longest);

    click(window.EditButton());
    SensorNameEditScrn* editor = home->Menus().NameEntry();
    // The editor is shared, so the device name's limit may hold only while it edits that name.
    // Done must bring back the general limit, or the next name edited would be cut at the wrong
    // length.
    EXPECT_EQ(editor->EditBox()->MaxLength(), kDeviceNameFieldLength);
    click(editor->DoneButton());
    EXPECT_EQ(editor->EditBox()->MaxLength(), kNameEntryLength) << "the editor's own limit again";

    click(window.BackButton());
    EXPECT_EQ(storedName(), longest);
}

// The whole program on a frame buffer, driven by host events and ticks as
// the desktop drives it; the trigger runs as its mode says.
struct WaitingTriggerTest : ::testing::Test {
    // The home screen is fetched only after the shell reports that it started. A failed ASSERT in
    // SetUp keeps gtest from running the test body, so the bodies may use both pointers unchecked.
    void SetUp() override {
        shell = std::make_unique<ShellInFolder>("quelo-waiting-trigger-", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
        home = GetHomeScreen();
        ASSERT_NE(home, nullptr);
    }
    void TearDown() override {
        // The shell goes before the edition is put back, so the change does not reach a running
        // program. Resetting is harmless when SetUp failed before making one.
        shell.reset();
        SetEdition(Edition::Marq);
    }
    void send(HostEventKind kind, int32_t x = 0, int32_t y = 0) { shell->Send(kind, x, y); }
    void ticks(int32_t n) { shell->Ticks(n); }
    // Presses and releases at the centre of the thing, then runs two ticks so that the program can
    // handle the events and present a frame before the test reads pixels. Unlike click, it does
    // not check that the thing is visible.
    void tap(const PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        const PegRect& r = thing->Rect();
        send(HostEventKind::ButtonDown, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        send(HostEventKind::ButtonUp, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ticks(2);
    }
    // What the window shows now.
    uint16_t shownPixel(int32_t x, int32_t y) const {
        // Reads the newest frame given to the host, stored row by row: on a 400 wide frame the
        // point 300, 10 is element 10 * 400 + 300 = 4300. At least one frame must have been
        // presented, and the point must lie inside it.
        const FakeHost::Presented& p = shell->host.presents.back();
        return p.frame[size_t(y) * size_t(p.width) + size_t(x)];
    }
    std::unique_ptr<ShellInFolder> shell;
    HomeScreen* home = nullptr;
};

// The Information window's title bar is yellow across the top; the name
// editor has a black top line with a yellow caption at its left and a white
// entry box below. Waiting trigger modes run no cycle that redraws.
TEST_F(WaitingTriggerTest, TheArrowShowsTheEditorAndDoneTheWindowInEveryTriggerMode) {
    // Each case names an edition and the menu item that selects its mode there. Item numbers mean
    // something only together with their edition, so the edition is set before the trigger screen
    // loads its settings.
    struct Case {
        const char* what;
        Edition edition;
        uint16_t item;
    } cases[] = {
        {"Continuous Scan", Edition::Marq, 6},
        {"External - Single", Edition::Marq, 4},
        {"External - Gated", Edition::Marq, 5},
        {"Command", Edition::Marq, 7},
        {"Industrial Ethernet Only", Edition::Marq, 8},
        {"External", Edition::Tolv, 1},
        {"Internal", Edition::Tolv, 2},
        {"Free Run", Edition::Tolv, 3},
    };
    // Five bits red, six green, five blue: 0xFFE0 has red and green full and blue empty, which is
    // yellow.
    constexpr uint16_t kYellow565 = 0xFFE0;
    constexpr uint16_t kWhite565 = 0xFFFF;
    // A point in Information's yellow bar but to the right of the editor's caption. Yellow there
    // means that Information is on screen, and another colour that the editor has been drawn over
    // it.
    constexpr int32_t kTitleX = 300, kTitleY = 10;
    for (const Case& c : cases) {
        SetEdition(c.edition);
        TriggerModesScrn& trigger = *home->ScreensForTest().triggerModesScrn;
        trigger.LoadSettings(true);
        trigger.ApplyMode(c.item, true);
        // Guards the rest of the pass: if the mode were not taken, the drawing would be tested
        // again under the previous one.
        ASSERT_EQ(trigger.Mode(), TriggerModeOfItem(c.item)) << c.what;
        home->ReturnHome();
        ticks(10);

        tap(home->Menus().MenuButton());
        for (PegThing* b = home->ScreensForTest().mainMenu->First(); b != nullptr; b = b->Next())
            if (b->Id() == kMainMenuSystemId) {
                tap(b);
                break;
            }
        tap(home->Menus().Menu()->RowButton(kInformationRow));
        CDeviceInforWnd& window = *home->ScreensForTest().deviceInforWnd;
        ASSERT_TRUE(window.IsVisible()) << c.what;
        EXPECT_EQ(shownPixel(kTitleX, kTitleY), kYellow565) << c.what << ": Information shown";

        tap(window.EditButton());
        SensorNameEditScrn& editor = *home->Menus().NameEntry();
        ASSERT_TRUE(editor.IsVisible()) << c.what;
        const PegRect box = editor.EditBox()->Rect();
        // IsVisible tells only that the editor is on the screen's tree; these pixels show that it
        // was also presented. In a waiting mode no later cycle would make up for a missing redraw.
        EXPECT_NE(shownPixel(kTitleX, kTitleY), kYellow565) << c.what << ": the editor is drawn";
        EXPECT_EQ(shownPixel((box.left + box.right) / 2, (box.top + box.bottom) / 2), kWhite565)
            << c.what;

        tap(editor.DoneButton());
        EXPECT_FALSE(editor.IsVisible()) << c.what;
        EXPECT_EQ(shownPixel(kTitleX, kTitleY), kYellow565) << c.what << ": Information again";
        tap(window.BackButton());
        home->ReturnHome();
    }
}

// Home from the main menu shows the home screen's corners as the home
// screen showed them before the menu opened, in a trigger mode that runs
// the cycle and in one that waits.
TEST_F(WaitingTriggerTest, HomeFromTheMenuShowsTheHomeCorners) {
    const PegRect corners[] = {GetTopLeftCornerRect(), GetBottomLeftCornerRect()};
    // Copies the pixels of a rectangle from the newest frame, row by row. The loops run to right
    // and bottom inclusive, because those are the last pixels of the rectangle.
    auto shownArea = [this](const PegRect& r) {
        std::vector<uint16_t> pixels;
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = r.left; x <= r.right; ++x)
                pixels.push_back(shownPixel(x, y));
        return pixels;
    };
    // Item 6 is Continuous Scan, the mode that runs the cycle, and item 4 is External - Single,
    // which waits for its trigger.
    for (uint16_t item : {uint16_t(6), uint16_t(4)}) {
        TriggerModesScrn& trigger = *home->ScreensForTest().triggerModesScrn;
        trigger.LoadSettings(true);
        trigger.ApplyMode(item, true);
        home->ReturnHome();
        // A full redraw and two ticks make the reference frame complete, so nothing left over from
        // the previous pass gets into the comparison.
        GetMainFrame()->Redraw();
        ticks(2);
        std::vector<uint16_t> before[2];
        for (int32_t i = 0; i < 2; ++i)
            before[i] = shownArea(corners[i]);

        tap(home->Control(kMainMenuButtonId));
        ASSERT_TRUE(home->MainMenuOpen()) << item;
        // The open menu must have changed the bottom left corner. Otherwise the final comparison
        // would pass even if Home redrew nothing.
        EXPECT_NE(shownArea(corners[1]), before[1]) << item << ": Back in the corner";
        tap(home->Control(kHomeButtonId));
        ASSERT_FALSE(home->MainMenuOpen()) << item;
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(shownArea(corners[i]), before[i]) << "item " << item << ", corner " << i;
    }
}

TEST_F(DeviceWindowsTest, HelpShowsTheInformationTopicAndKeepsTheEdit) {
    CDeviceInforWnd& window = openInformation();
    // Writes to the field directly, without the editor, so an uncommitted edit is pending when
    // Help is pressed. Opening the help must not store it.
    window.NameField()->DataSet(u"Pending");
    click(window.HelpButton());
    ASSERT_TRUE(home->ScreensForTest().helpWindow->IsVisible());
    EXPECT_NE(storedName(), u"Pending");
    // The help stands beside the home screen, which must outlive it here.
    home->ScreensForTest().helpWindow->Parent()->Remove(home->ScreensForTest().helpWindow);
}

// ---- Device lock -------------------------------------------------------------

struct DeviceLockTest : DeviceWindowsTest {
    // Walks the lock's pages by clicking their buttons and turns what is visible into one string
    // per page, so that a whole dialogue can be written as a list of steps and expected pages.
    DeviceLockWnd& lock() { return *home->ScreensForTest().deviceLockWnd; }
    void open() {
        runAsRow(LockViewOpen);
        ASSERT_TRUE(lock().IsVisible());
    }
    // Takes the characters '0' to '9' only, as each is turned into a key number by subtracting
    // '0'. The keypad must be showing, or click fails.
    void enter(const std::string& digits) {
        for (char d : digits) {
            const int32_t digit = d - '0';
            click(lock().KeyPad()->DigitKey(digit));
        }
    }
    std::string title() { return narrow(lock().Title()->Text()); }
    std::string text() { return narrow(lock().Text()->Text()); }
    // Text and id together, such as "OK#7", so a button that keeps its caption but reports another
    // id is noticed. A button that is missing or hidden gives "-", which keeps its place in the
    // page string.
    std::string caption(DualTextButton* button) {
        if (button == nullptr || !button->IsVisible())
            return "-";
        return narrow(button->TextBox()->LeftText()->Text()) + "#" + std::to_string(button->Id());
    }
    // What the page shows: title, visible choices, keypad, bottom buttons.
    std::string page() {
        // The parts come in a fixed order, with the left, centre and right buttons always present
        // at the end. The first page without bottom buttons thus reads "- - - back", and an error
        // page with only OK in the centre reads "- OK#7 -". Digits typed so far are not shown.
        if (!lock().IsVisible())
            return "closed";
        std::string shown = title() + ":";
        for (DualTextButton* b : {lock().FirstChoice(), lock().SecondChoice()})
            if (b->IsVisible())
                shown += " [" + caption(b) + "]";
        if (lock().KeyPad()->IsVisible())
            shown += " keypad";
        if (lock().Text()->IsVisible())
            shown += " '" + text() + "'";
        shown += " " + caption(lock().LeftButton()) + " " + caption(lock().CentreButton()) + " " +
                 caption(lock().RightButton());
        if (lock().BackButton()->IsVisible())
            shown += " back";
        return shown;
    }
    std::string stored() {
        char passcode[kLockPasscodeBytes] = {};
        GetLockPassword(passcode);
        return passcode;
    }
};

TEST_F(DeviceLockTest, WalksThePagesAsTheUserChooses) {
    const std::string errorIncorrect = "Error: 'Password is incorrect.' - OK#7 -";
    struct Step {
        const char* what; // choice, digits, or a button
        std::string page; // the page afterwards
    };
    struct Case {
        const char* name;
        std::string passcodeBefore;
        std::vector<Step> steps;
        std::string passcodeAfter;
    };
    // The first page depends on whether a passcode is stored: it changes the captions of both
    // choices while their ids stay 5 and 6.
    const std::string noPasscode =
        "Lock Device: [Lock without Password#5] [Add Password#6] - - - back";
    const std::string withPasscode =
        "Lock Device: [Lock with Password#5] [Change Password#6] - - - back";
    const std::string newEntry = "Enter New Password: keypad Cancel#7 - Apply#8";
    const std::string currentEntry = "Enter Current Password: keypad Cancel#7 Forgot ?#9 Apply#8";
    // A step of digits expects the same page as before, since typing alone must not move on; only
    // Apply does. The last field is the passcode left stored, which is how the error cases show
    // that a refused entry changed nothing.
    const Case cases[] = {
        {"adding a passcode",
         "",
         {{"second", newEntry},
          {"2468", newEntry},
          {"apply", "Confirm Password: keypad Cancel#7 - Apply#8"},
          {"2468", "Confirm Password: keypad Cancel#7 - Apply#8"},
          {"apply", withPasscode}},
         "2468"},
        {"a different confirmation",
         "",
         {{"second", newEntry},
          {"2468", newEntry},
          {"apply", "Confirm Password: keypad Cancel#7 - Apply#8"},
          {"2469", "Confirm Password: keypad Cancel#7 - Apply#8"},
          {"apply", errorIncorrect},
          {"ok", "closed"}},
         ""},
        {"three digits",
         "",
         {{"second", newEntry},
          {"123", newEntry},
          {"apply", "Error: 'Sensor Lock Password must be 4 digits long.' - OK#7 -"}},
         ""},
        {"one digit",
         "",
         {{"second", newEntry},
          {"9", newEntry},
          {"apply", "Error: 'Sensor Lock Password must be 4 digits long.' - OK#7 -"}},
         ""},
        {"change with the right passcode, then remove",
         "1357",
         {{"second", currentEntry},
          {"1357", currentEntry},
          {"apply", "Enter New Password: keypad Cancel#7 Remove#10 Apply#8"},
          {"remove",
           "Remove Password: '" + narrow(LookupSidText(1370)) + "' Continue#11 - Cancel#7"},
          {"left", noPasscode}},
         ""},
        {"change with a wrong passcode",
         "1357",
         {{"second", currentEntry}, {"1358", currentEntry}, {"apply", errorIncorrect}},
         "1357"},
        {"a reset key, the emulator having none",
         "1357",
         {{"first", currentEntry},
          {"centre", "Enter Reset Key: keypad Cancel#7 - Apply#8"},
          {"1357", "Enter Reset Key: keypad Cancel#7 - Apply#8"},
          {"apply", "Error: 'Reset Key is not valid' - OK#7 -"}},
         "1357"},
        {"an empty reset key entry",
         "1357",
         {{"first", currentEntry},
          {"centre", "Enter Reset Key: keypad Cancel#7 - Apply#8"},
          {"apply", "Error: 'Reset Key is not valid' - OK#7 -"}},
         "1357"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the page opens, because the captions of the first page are chosen from it. It
        // also clears what the previous case left stored.
        SetLockPassword(c.passcodeBefore.c_str());
        open();
        EXPECT_EQ(page(), c.passcodeBefore.empty() ? noPasscode : withPasscode);
        for (const Step& step : c.steps) {
            // Steps name positions, and the role of a position depends on the page: left is Cancel
            // during entry but Continue when removing. "centre", "remove" and "ok" all press the
            // centre button. Any other word is typed as digits, so a new keyword needs a branch
            // here.
            const std::string what = step.what;
            if (what == "first")
                click(lock().FirstChoice());
            else if (what == "second")
                click(lock().SecondChoice());
            else if (what == "apply")
                click(lock().RightButton());
            else if (what == "left")
                click(lock().LeftButton());
            else if (what == "centre" || what == "remove" || what == "ok")
                click(lock().CentreButton());
            else
                enter(what);
            EXPECT_EQ(page(), step.page) << "after " << what;
        }
        EXPECT_EQ(stored(), c.passcodeAfter);
        EXPECT_FALSE(IsDeviceLocked());
        // Some cases end on an error page, so the pass goes home itself to let the next case open
        // the lock afresh.
        home->ReturnHome();
    }
}

TEST_F(DeviceLockTest, LockingMarksTheOverlayAndLeavingGoesHome) {
    struct Case {
        const char* name;
        std::string passcode;
        const char* leave; // "ok" or "back" after the result page
        std::string result;
    } cases[] = {
        {"without a passcode", "", "ok",
         "Lock Device: 'Lock without Password\r\n\r\nDevice is now locked' - OK#7 -"},
        {"with the passcode", "8080", "ok",
         "Lock Device: 'Lock with Password\r\n\r\nDevice is now locked' - OK#7 -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLockPassword(c.passcode.c_str());
        open();
        // Without a passcode this choice locks at once. With one it leads to the entry page, and
        // the lock is set only after the right digits and Apply.
        click(lock().FirstChoice());
        if (!c.passcode.empty()) {
            enter(c.passcode);
            click(lock().RightButton());
        }
        EXPECT_EQ(page(), c.result);
        EXPECT_TRUE(IsDeviceLocked());
        EXPECT_EQ(home->LiveOverlay().selectionLocked, 1);
        click(lock().CentreButton());
        EXPECT_FALSE(lock().IsVisible());
        EXPECT_FALSE(home->MenuPageOpen()) << "home, not back to the menu";
        EXPECT_FALSE(home->MainMenuOpen());
        // The lock flag and the overlay's mark are two values, both checked above and both put
        // back by hand so that the second case starts unlocked.
        SetDeviceLocked(false);
        home->LiveOverlay().selectionLocked = 0;
    }
}

TEST_F(DeviceLockTest, CancelWithoutAChangeGoesBack) {
    // No passcode is stored, so the second choice opens the entry for a new one, where the left
    // button is Cancel. The second round leaves from the first page with Back; both must end on
    // the main menu.
    open();
    click(lock().SecondChoice());
    click(lock().LeftButton());
    EXPECT_FALSE(lock().IsVisible());
    EXPECT_TRUE(wentBack());
    open();
    click(lock().BackButton());
    EXPECT_FALSE(lock().IsVisible());
    EXPECT_TRUE(wentBack());
}

TEST_F(DeviceLockTest, ThePasscodeIsNeverPrintedNorSaved) {
    const std::string passcode = "7391";
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Output is captured from before the page opens until after the save. In between the passcode
    // is entered three times: as the new one, as its confirmation and to lock the device.
    open();
    click(lock().SecondChoice());
    enter(passcode);
    click(lock().RightButton());
    enter(passcode);
    click(lock().RightButton());
    click(lock().FirstChoice());
    enter(passcode);
    click(lock().RightButton());
    click(lock().CentreButton());
    ASSERT_TRUE(SaveSystemConfig());
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Without this the searches below would prove nothing: digits that were never stored could not
    // show up anywhere.
    ASSERT_EQ(stored(), passcode);
    EXPECT_TRUE(IsDeviceLocked());
    EXPECT_EQ(out.find(passcode), std::string::npos);
    EXPECT_EQ(err.find(passcode), std::string::npos);
    const std::string config = fileBytes(folder + "/CONFIG.CFG");
    ASSERT_FALSE(config.empty());
    EXPECT_EQ(config.find(passcode), std::string::npos);
    // The file may hold text as UTF-16, where a zero byte stands between the digits and the plain
    // search would miss them.
    EXPECT_EQ(config.find(utf16le(passcode)), std::string::npos);
    // Asks the parsed XML too, counting the elements whose val attribute contains the digits
    // anywhere.
    EXPECT_EQ(SavedDeviceValue(folder, "count(//*[contains(@val, '7391')])"), "0\n");
}

// ---- Save and load configuration --------------------------------------------

TEST_F(DeviceWindowsTest, ConfigurationPagesSayWhereTheFileIsAndTouchNothing) {
    // There must be a file to begin with, so that the comparison at the end can show that neither
    // page wrote to it.
    ASSERT_TRUE(SaveSystemConfig());
    const std::string before = fileBytes(folder + "/CONFIG.CFG");
    ASSERT_FALSE(before.empty());
    struct Page {
        void (*action)();
        const char16_t* title;
        uint16_t sid;
        int32_t mode;
    };
    const Page pages[] = {
        {SaveConfigurationAction, u"Save Configuration", 621, 0},
        {LoadConfigurationAction, u"Load Configuration", 622, 5},
    };
    BackupAndRestoreSysConfigScrn& screen = *home->ScreensForTest().backupAndRestoreSysConfigScrn;
    for (const Page& page : pages) {
        SCOPED_TRACE(narrow(page.title));
        runAsRow(page.action);
        ASSERT_TRUE(screen.IsVisible());
        EXPECT_EQ(screen.Mode(), page.mode);
        // Only things attached to the screen are found by this walk, so the count of four also
        // rules out extra buttons that the named checks would not notice.
        std::vector<PegThing*> shown;
        for (PegThing* c = screen.First(); c != nullptr; c = c->Next())
            shown.push_back(c);
        EXPECT_EQ(shown.size(), 4u) << "title, help, text and OK only";
        EXPECT_EQ(screen.Title()->Text(), page.title);
        EXPECT_TRUE(screen.HelpButton()->IsVisible());
        EXPECT_EQ(narrow(screen.Text()->Text()),
                  narrow(LookupSidText(page.sid)) + "\r\n\r\n" + folder + "/CONFIG.CFG");
        // Looks at the text as wrapped for display: the last line must hold the whole path, not
        // its tail after a break in the middle.
        EXPECT_EQ(narrow(screen.Text()->LineText(screen.Text()->LineCount() - 1)),
                  folder + "/CONFIG.CFG")
            << "the path stands on a line of its own where it fits";
        EXPECT_EQ(screen.CentreButton()->TextBox()->LeftText()->Text(), u"OK");

        click(screen.CentreButton());
        EXPECT_FALSE(screen.IsVisible());
        // The mode is set by opening the page and must be zero again after OK, so that the screen
        // shared by both pages starts clean for the next one.
        EXPECT_EQ(screen.Mode(), 0);
        EXPECT_TRUE(wentBack());
        home->ReturnHome();
    }
    EXPECT_EQ(fileBytes(folder + "/CONFIG.CFG"), before);
}

// ---- Firmware update ---------------------------------------------------------

TEST_F(DeviceWindowsTest, FirmwareUpdateShowsOnlyTitleHelpAndCancel) {
    runAsRow(FirmwareUpdateViewOpen);
    CFWUpdateWnd& window = *home->ScreensForTest().fwUpdateWnd;
    ASSERT_TRUE(window.IsVisible());
    // Counts what is attached to the window. The reboot button exists as an object and can be
    // asked for, but it must not be among these three.
    std::vector<PegThing*> shown;
    for (PegThing* c = window.First(); c != nullptr; c = c->Next())
        shown.push_back(c);
    EXPECT_EQ(shown.size(), 3u);
    for (PegThing* expected :
         {static_cast<PegThing*>(window.Title()), static_cast<PegThing*>(window.HelpButton()),
          static_cast<PegThing*>(window.CancelButton())})
        EXPECT_TRUE(expected->IsVisible());
    EXPECT_EQ(window.Title()->Text(), u"Firmware Update");
    EXPECT_EQ(window.CancelButton()->TextBox()->LeftText()->Text(), u"Cancel");
    EXPECT_FALSE(window.RebootButton()->IsVisible());

    click(window.CancelButton());
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(wentBack());
}

TEST_F(DeviceWindowsTest, RebootSavesTheConfigurationAndEndsWithCodeZero) {
    FirmwareUpdateViewOpen();
    CFWUpdateWnd& window = *home->ScreensForTest().fwUpdateWnd;
    // The block runs in a child process that is expected to exit. The name set there never reaches
    // this process, so the only trace left is the file, which is what savedName reads afterwards.
    // The press is sent as a message because the button is hidden and click accepts visible things
    // only.
    EXPECT_EXIT(
        {
            DevSettingsSetSensorName(u"Kept on reboot", 3, 1);
            PegMessage press(SignalType(12, kSignalClicked), 0, &window);
            press.source = window.RebootButton();
            window.Message(press);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(savedName(), utf8Hex("Kept on reboot"));
}

// ---- Touch calibration and debug log -----------------------------------------

TEST_F(DeviceWindowsTest, CalibrationStepsThroughTheFourCorners) {
    struct Point {
        const char* text;
        PegRect target;
        PegRect marker;
    };
    // The corners go clockwise from the top left. Each target is 16 pixels square and centred in a
    // 32 pixel marker, 8 pixels in on every side. Targets keep 18 pixels from the edges of a 400 x
    // 300 screen: 399 - 18 = 381 and 299 - 18 = 281.
    const Point points[] = {
        {"STEP 1", PegRect(18, 18, 33, 33), PegRect(10, 10, 41, 41)},
        {"STEP 2", PegRect(366, 18, 381, 33), PegRect(358, 10, 389, 41)},
        {"STEP 3", PegRect(366, 266, 381, 281), PegRect(358, 258, 389, 289)},
        {"STEP 4", PegRect(18, 266, 33, 281), PegRect(10, 258, 41, 289)},
    };
    // A point can come from a click on the target or from a message to the window. Both runs
    // expect the same steps, and the second also shows that the screen can be calibrated again
    // after Done.
    for (bool byMessage : {false, true}) {
        SCOPED_TRACE(byMessage ? "the driver's message" : "taps");
        runAsRow(TouchCalibrationViewOpen);
        TouchScrnCal& cal = *home->ScreensForTest().touchScrnCal;
        ASSERT_TRUE(cal.IsVisible());
        EXPECT_TRUE(cal.StartButton()->IsVisible());
        EXPECT_FALSE(cal.Target()->IsVisible());
        click(cal.StartButton());
        EXPECT_TRUE(IsTouchCalibrating());
        EXPECT_FALSE(cal.CancelButton()->IsVisible());
        for (const Point& p : points) {
            const std::string text = narrow(cal.Instructions()->Text());
            // "STEP 1" has six characters and the two line breaks four, so the instruction itself
            // starts at position 10.
            EXPECT_EQ(text.substr(0, 10), std::string(p.text) + "\r\n\r\n");
            EXPECT_EQ(text.substr(10), narrow(LookupSidText(1623)));
            EXPECT_EQ(cal.Target()->Rect(), p.target) << p.text;
            EXPECT_EQ(cal.Marker()->Rect(), p.marker) << p.text;
            EXPECT_FALSE(cal.DoneButton()->IsVisible());
            if (byMessage)
                cal.Message(PegMessage(kMsgCalibrationPoint, 0, &cal));
            else
                click(cal.Target());
        }
        EXPECT_TRUE(cal.DoneButton()->IsVisible());
        EXPECT_FALSE(cal.Target()->IsVisible());
        EXPECT_FALSE(cal.Marker()->IsVisible());
        EXPECT_FALSE(IsTouchCalibrating());
        // Sent after the fourth point, when Done is already showing. The step must stay at the
        // count of points and not run past it.
        cal.Message(PegMessage(kMsgCalibrationPoint, 0, &cal));
        EXPECT_EQ(cal.Step(), kCalibrationPoints) << "a late point changes nothing";
        click(cal.DoneButton());
        EXPECT_FALSE(cal.IsVisible());
        home->ReturnHome();
    }
}

TEST_F(DeviceWindowsTest, CalibrationCancelBeforeStartGoesBack) {
    runAsRow(TouchCalibrationViewOpen);
    TouchScrnCal& cal = *home->ScreensForTest().touchScrnCal;
    // Cancel can be clicked only here, as pressing Start hides it.
    click(cal.CancelButton());
    EXPECT_FALSE(cal.IsVisible());
    EXPECT_FALSE(IsTouchCalibrating());
    EXPECT_TRUE(wentBack());
}

TEST_F(DeviceWindowsTest, DebugLogShowsItsBoxAndNeverThePane) {
    runAsRow(DebugLogViewOpen);
    R8ModalMessageBox& box = *home->messageBox;
    ASSERT_NE(box.Parent(), nullptr);
    EXPECT_EQ(box.Box()->TitleBox()->Text(), u"Debug Log");
    EXPECT_EQ(box.Box()->TextBox()->Text(), std::u16string(LookupSidText(536)));
    // No parent means that the pane was not put on screen. It is checked while the box is up and
    // again after the answer, since Cancel must not bring it up either.
    EXPECT_EQ(home->ScreensForTest().debugLogVw->Parent(), nullptr);
    DualTextButton* cancel = box.Box()->Button(kBoxRightButtonId);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->TextBox()->LeftText()->Text(), u"Cancel");
    click(cancel);
    EXPECT_EQ(box.Parent(), nullptr) << "an answer takes the box off";
    EXPECT_EQ(home->ScreensForTest().debugLogVw->Parent(), nullptr);
}

} // namespace
