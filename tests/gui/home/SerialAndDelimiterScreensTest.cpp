// The serial port, delimiter and export hold screens as the menus open them
// on the home screen, with the settings they store and the CONFIG.CFG they
// save read back by python and xmllint.

#include "datastore/inspections/InspAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/AdvExportSettingScrn.h"
#include "gui/comms/DelimitersScrn.h"
#include "gui/comms/ExportTimeoutScrn.h"
#include "gui/comms/PortErrorsScrn.h"
#include "gui/comms/PortStatusScrn.h"
#include "gui/comms/SerialPortSettingScrn.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegButton.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "support/FrameScreen.h"
#include "support/HomeInFolder.h"
#include "support/PythonOracle.h"
#include "support/RecordingSettingsHooks.h"
#include "support/SavedDeviceSetting.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Pages and rows are passed on by number to ShowMenuPage and RowButton. Rows count from 0, so a
// row inserted above one of these shifts the value the tests need.
constexpr int32_t kCommunicationsPage = 22;
constexpr int32_t kDataExportPage = 24;
constexpr int32_t kImageExportPage = 25;
constexpr int32_t kCommandChannelPage = 26;
constexpr int32_t kOutputFormatRow = 2;
constexpr int32_t kDataExportAdvancedRow = 3;
constexpr int32_t kImageExportAdvancedRow = 2;
constexpr int32_t kDelimitersRow = 1;

// The stored token of a channel in DevConf.xml as python reads it:
// "enabled length bytes".
const char* const kTokenScript = R"(import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
path = ".//Node[@type='%s']/Node[@type='CommToolToken'][@name='%s']" % (sys.argv[2], sys.argv[3])
token = {o.get('name'): o.get('val') for o in root.find(path)}
print(token['Enabled'], token['Length'], repr(bytes.fromhex(token['TokData'])))
)";

// Length is kept apart from the bytes, so a token can be empty or hold data with no terminator.
// Nothing checks the size here: callers must pass no more than TokData holds, and the longest
// string used is kTokenBytes. An empty string still gives an enabled token unless the caller
// passes 0.
CommToolToken tokenOf(const std::string& bytes, int32_t enabled = 1) {
    CommToolToken token;
    token.Enabled = enabled;
    token.Length = int32_t(bytes.size());
    std::memcpy(token.TokData, bytes.data(), bytes.size());
    return token;
}

// The string is built from the reported length, not up to a zero, so control bytes such as \x02
// and \x03 stay in the result and compare exactly.
std::string bytesOf(const AdvEditBox& box) {
    uint8_t data[64] = {};
    int32_t length = 0;
    box.GetByteData(data, sizeof data, &length);
    return std::string(reinterpret_cast<const char*>(data), size_t(length));
}

// The cast gives null both when nothing is selected and when the entry is not a PegPrompt. Either
// way the caller gets "(none)" to compare, not a null pointer to follow.
std::u16string shownText(const PegComboBox& combo) {
    const auto* chosen = dynamic_cast<const PegPrompt*>(combo.GetSelected());
    return chosen != nullptr ? chosen->Text() : u"(none)";
}

std::u16string sid(uint16_t id) {
    return LookupSidText(id);
}

// Tests drive the screens through real clicks and then read the files under the fixture's folder.
// The screen objects belong to the home screen's set and are the same ones at each opening, so a
// reference or list pointer taken earlier in a test still works after reopening, and state left
// behind by one visit can show in the next.
struct SerialAndDelimiterScreensTest : HomeInFolder {
    SerialAndDelimiterScreensTest() : HomeInFolder("quelo-comms-", u"Comms") {}

    void click(PegThing* thing) {
        // A failed assertion returns from this helper alone, so the calling test carries on.
        // Checking here keeps a null or hidden target from being clicked blindly.
        ASSERT_NE(thing, nullptr);
        ASSERT_TRUE(thing->IsVisible());
        // The touch lands two pixels inside the top left corner, so that corner must be scrolled
        // into view before the call.
        kit.clickAt(thing->Rect().left + 2, thing->Rect().top + 2);
    }
    MenuCtrl& menu() { return *home->Menus().Menu(); }
    // The menu is opened by its button, but the page is then shown directly instead of walking
    // down through the parent pages.
    void openRow(int32_t page, int32_t row) {
        click(home->Menus().MenuButton());
        home->Menus().ShowMenuPage(page, kPageDeeper);
        PegList& list = *menu().List();
        // Going back to the top first makes the row's rectangle an unscrolled position. The next
        // call can then use the plain distance from the list's top: a row at 300 in a list
        // starting at 60 needs an offset of 240. With an old offset left in place the distance
        // would come out too small.
        list.ScrollTo(0, 0);
        list.ScrollTo(0, menu().RowButton(row)->Rect().top - list.ClientRect().top);
        click(menu().RowButton(row));
    }
    SerialPortSettingScrn& openSerial() {
        // "Serial I/O" follows the Ethernet row on a model with Ethernet.
        openRow(kCommunicationsPage, HasEthernet() ? 1 : 0);
        // This is an EXPECT because the function returns a value, where gtest's ASSERT macros do
        // not compile. After a failure the caller still gets the screen, though it is not shown.
        EXPECT_TRUE(home->ScreensForTest().serialPortSettingScrn->IsVisible());
        return *home->ScreensForTest().serialPortSettingScrn;
    }
    // Both channels share one screen object; the menu row used to open it decides which channel it
    // edits. A reference from an earlier opening therefore shows the other channel after the next
    // call.
    DelimitersScrn& openDelimiters(bool command) {
        if (command)
            openRow(kCommandChannelPage, kDelimitersRow);
        else
            openRow(kDataExportPage, kOutputFormatRow);
        EXPECT_TRUE(home->ScreensForTest().delimitersScrn->IsVisible());
        return *home->ScreensForTest().delimitersScrn;
    }
    // Opens the list and touches the entry, as a user does.
    void choose(PegComboBox* combo, int32_t index) {
        click(combo);
        ASSERT_TRUE(combo->IsOpen());
        PegList& list = *combo->List();
        // Item rectangles move with the list, so the current offset is added back to get an
        // absolute one. An item seen at 90 in a list starting at 50 and already scrolled by 20
        // lies at 90 - 50 + 20 = 60.
        list.ScrollTo(0, combo->Item(index)->Rect().top - list.ClientRect().top + list.ScrollTop());
        click(combo->Item(index));
        // Touching an entry must close the list by itself, also when the entry was already the
        // chosen one.
        ASSERT_FALSE(combo->IsOpen());
    }
    // Gives the first entry whose text matches, or -1 if there is none. The static_cast relies on
    // the lists being filled with PegPrompt entries.
    int32_t indexOf(PegComboBox* combo, const std::u16string& text) {
        for (int32_t i = 0; i < combo->Count(); ++i)
            if (static_cast<PegPrompt*>(combo->Item(i))->Text() == text)
                return i;
        return -1;
    }
    void chooseText(PegComboBox* combo, const std::u16string& text) {
        const int32_t index = indexOf(combo, text);
        // Stops a missing text here, before -1 could reach choose and be used as an item index.
        ASSERT_GE(index, 0);
        choose(combo, index);
    }
    // Nothing left open or held down anywhere on the screen.
    void expectNothingOpenOrPressed(const PegThing& screen, std::vector<PegComboBox*> lists) {
        for (PegComboBox* list : lists) {
            EXPECT_FALSE(list->IsOpen());
            // A closed list must also be detached from the window tree; the flag alone would not
            // show a list still hanging on some parent.
            EXPECT_EQ(list->List()->Parent(), nullptr);
        }
        // Walks the screen's direct children, so a button nested inside another widget is not
        // looked at.
        for (PegThing* c = screen.First(); c != nullptr; c = c->Next())
            if (auto* button = dynamic_cast<PegButton*>(c))
                EXPECT_FALSE(button->IsPressed()) << button->Id();
    }
    // The value comes back as printed text, which is why the expected strings in the tests end in
    // a newline.
    std::string saved(const char* name) { return SavedDeviceSetting(folder, name); }
    // Through the DevConf.xml that reading a saved setting takes out.
    std::string savedToken(const char* channel, const char* name) {
        // The result is dropped; the call is made for the DevConf.xml it leaves in the folder. It
        // has to come before the script, which would otherwise parse a missing or older file.
        saved("Enabled");
        return RunPython(folder + "/token", kTokenScript,
                         folder + "/DevConf.xml " + channel + " " + name);
    }
    // The result of remove is ignored, so it does not matter whether a file exists yet.
    void removeConfig() { std::remove((folder + "/CONFIG.CFG").c_str()); }

};

// ---- serial port ----------------------------------------------------------

TEST_F(SerialAndDelimiterScreensTest, SerialScreenSavesOnEveryWayOut) {
    // Each entry finds its button through a function, because the screen is only opened inside the
    // loop.
    struct Leave {
        const char* how;
        PegThing* (*button)(SerialPortSettingScrn&);
    } const leaves[] = {
        {"home", [](SerialPortSettingScrn& s) -> PegThing* { return s.HomeButton(); }},
        {"back", [](SerialPortSettingScrn& s) -> PegThing* { return s.BottomLeftButton(); }},
        {"status", [](SerialPortSettingScrn& s) -> PegThing* { return s.StatusButton(); }},
    };
    for (const Leave& leave : leaves) {
        // Without this the file written in the pass before would satisfy the check, even if the
        // present way out saved nothing.
        removeConfig();
        SerialPortSettingScrn& serial = openSerial();
        click(leave.button(serial));
        EXPECT_FALSE(serial.IsVisible()) << leave.how;
        // No setting was touched, so this shows that leaving writes the file even without a
        // change.
        EXPECT_EQ(saved("BaudRate"), "115200\n") << leave.how;
        PortStatusScrn* status = home->ScreensForTest().portStatusScrn;
        // The status screen must appear for the status button and stay away for the other two.
        EXPECT_EQ(status->IsVisible(), leave.button(serial) == serial.StatusButton());
        // After the status pass that screen is still attached and would cover the home screen. In
        // the other passes it has no parent, hence the test for null.
        if (status->Parent() != nullptr)
            status->Parent()->Remove(status);
        home->ReturnHome();
    }
}

TEST_F(SerialAndDelimiterScreensTest, ParityIsStoredOddZeroEvenOneNoneTwo) {
    struct Case {
        uint16_t textSid;
        const char* stored;
    } const cases[] = {{1248, "0\n"}, {656, "1\n"}, {1228, "2\n"}};
    // Starting from 1 makes each case a real change: the stored value goes from 1 to 0, then 1,
    // then 2. A first case equal to the stored value would prove nothing, since the screen skips
    // unchanged settings.
    DevSettingsSetDataParity(1, 0, 1);
    for (const Case& c : cases) {
        SerialPortSettingScrn& serial = openSerial();
        chooseText(serial.List(SerialPortSettingScrn::kParity), sid(c.textSid));
        click(serial.BottomLeftButton());
        EXPECT_EQ(saved("DataParity"), c.stored) << c.textSid;
        click(home->Menus().HomeButton());
    }
}

TEST_F(SerialAndDelimiterScreensTest, UnlistedBaudRateShowsNoChoiceAndStaysUntilOneIsPicked) {
    // 1200 is a rate the list does not offer, so no entry can stand for it and the index must be
    // -1.
    DevSettingsSetBaudRate(1200, 0, 1);
    SerialPortSettingScrn& serial = openSerial();
    PegComboBox* baud = serial.List(SerialPortSettingScrn::kBaudRate);
    EXPECT_EQ(baud->GetSelectedIndex(), -1);
    EXPECT_EQ(baud->GetSelected(), nullptr);
    // Changing another setting makes the screen store something on leaving, which is when a
    // missing baud choice could wrongly overwrite the 1200.
    choose(serial.List(SerialPortSettingScrn::kStopBits), 1);
    click(serial.HomeButton());
    EXPECT_EQ(saved("StopBits"), "2\n");
    EXPECT_EQ(saved("BaudRate"), "1200\n");

    // The second opening must again find no match. The baud pointer is still good because the
    // screen object is reused.
    openSerial();
    EXPECT_EQ(baud->GetSelectedIndex(), -1);
    chooseText(baud, u"9600");
    click(serial.HomeButton());
    EXPECT_EQ(saved("BaudRate"), "9600\n");
}

TEST_F(SerialAndDelimiterScreensTest, SerialScreenWritesOnlyTheChangedSettings) {
    RecordingSettingsHooks hooks;
    SerialPortSettingScrn& serial = openSerial();
    choose(serial.List(SerialPortSettingScrn::kDataBits), 0);
    // Throws away what was recorded while opening and choosing, so that the list taken after the
    // click holds the calls made on leaving.
    hooks.take();
    click(serial.BottomLeftButton());
    const std::vector<std::string> calls = hooks.take();
    // One store: data bits, event 1601, with the values of a store on leaving.
    std::vector<std::string> stores;
    // rfind with position 0 tests for a prefix. Calls of other kinds are recorded too and are
    // passed over here.
    for (const std::string& call : calls)
        if (call.rfind("int ", 0) == 0)
            stores.push_back(call);
    EXPECT_EQ(stores, std::vector<std::string>{"int 1601=7"});
    EXPECT_EQ(saved("DataBits"), "7\n");
}

TEST_F(SerialAndDelimiterScreensTest, SerialScreenOpensWithNoListOpenAndNothingPressed) {
    SerialPortSettingScrn& serial = openSerial();
    PegComboBox* baud = serial.List(SerialPortSettingScrn::kBaudRate);
    // The list is deliberately left open when the home button is touched. As the same screen
    // object is shown again, an open list or a pressed button would reappear if it were not reset.
    click(baud);
    ASSERT_TRUE(baud->IsOpen());
    click(serial.HomeButton());
    openSerial();
    expectNothingOpenOrPressed(serial, {baud, serial.List(SerialPortSettingScrn::kDataBits),
                                        serial.List(SerialPortSettingScrn::kParity),
                                        serial.List(SerialPortSettingScrn::kStopBits)});
}

TEST_F(SerialAndDelimiterScreensTest, PortStatusShowsNoDataAndBackShowsTheSettingsAsLeft) {
    SerialPortSettingScrn& serial = openSerial();
    choose(serial.List(SerialPortSettingScrn::kBaudRate), 5); // 9600
    click(serial.StatusButton());
    PortStatusScrn& status = *home->ScreensForTest().portStatusScrn;
    ASSERT_TRUE(status.IsVisible());
    // Going on to the status screen stores the settings as well, before any return to the serial
    // screen.
    EXPECT_EQ(saved("BaudRate"), "9600\n");

    // Three passes cover the full cycle: HEX, then the text mode, then HEX again. Everything but
    // the button's text must stay the same in both modes.
    for (const char16_t* mode : {u"HEX", u"abc...", u"HEX"}) {
        EXPECT_EQ(status.ModeButton()->TextBox()->LeftText()->Text(), mode);
        EXPECT_EQ(status.ReceivedLabel()->Text(), u"Last Bytes Received (0 Total):");
        EXPECT_EQ(status.SentLabel()->Text(), u"Last Bytes Sent (0 Total):");
        EXPECT_EQ(status.StatusLine()->Text(), u"Port Status:  No Errors");
        EXPECT_EQ(status.ReceivedData()->DataLength(), 0);
        EXPECT_EQ(status.SentData()->DataLength(), 0);
        EXPECT_FALSE(status.ErrorsButton()->IsVisible());
        EXPECT_FALSE(status.Warning()->IsVisible());
        // The click comes after the checks and prepares the mode for the next pass, so the loop
        // ends in the text mode.
        click(status.ModeButton());
    }

    click(status.BottomLeftButton());
    EXPECT_FALSE(status.IsVisible());
    ASSERT_TRUE(serial.IsVisible());
    EXPECT_EQ(serial.List(SerialPortSettingScrn::kBaudRate)->GetSelectedIndex(), 5);
}

TEST_F(SerialAndDelimiterScreensTest, PortErrorCountsAreRedUnlessZeroAndBackOpensTheStatus) {
    PortErrorsScrn& errors = *home->ScreensForTest().portErrorsScrn;
    EXPECT_EQ(errors.Cell(1, 0)->Text(), u"Parity");
    // Cells are addressed by row and then column. "Count" is what this cell holds before a number
    // is set; the call for row 3 below replaces it with "0".
    EXPECT_EQ(errors.Cell(3, 1)->Text(), u"Count");
    errors.SetErrorCount(2, 12);
    errors.SetErrorCount(3, 0);
    errors.SetErrorCount(7, 1); // no such row
    EXPECT_EQ(errors.Cell(2, 1)->Text(), u"12");
    EXPECT_EQ(errors.Cell(2, 1)->TextColor(), 0xF800);
    EXPECT_EQ(errors.Cell(3, 1)->Text(), u"0");
    EXPECT_EQ(errors.Cell(3, 1)->TextColor(), 0xFFE0);

    // The screen is put on the home screen by hand, since this test does not reach it through a
    // menu.
    home->Add(&errors);
    click(errors.BottomLeftButton());
    EXPECT_FALSE(errors.IsVisible());
    // Back does not merely close the errors screen; it brings up the status screen, which must
    // start in the hex mode.
    ASSERT_TRUE(home->ScreensForTest().portStatusScrn->IsVisible());
    EXPECT_TRUE(home->ScreensForTest().portStatusScrn->ShowsHex());
    home->Remove(home->ScreensForTest().portStatusScrn);
}

// ---- delimiters -------------------------------------------------------------

TEST_F(SerialAndDelimiterScreensTest, CommandDefaultsShowTheirNamesAndTheExampleFrames) {
    // What a list row means depends on the channel. For commands rows 0, 1 and 2 are the field,
    // end of frame and string delimiters, while for data export row 0 is the start of frame and
    // row 1 the field delimiter.
    DelimitersScrn& screen = openDelimiters(true);
    EXPECT_EQ(shownText(*screen.List(0)), u"<Comma>");
    EXPECT_EQ(shownText(*screen.List(1)), u"<CR><LF>");
    EXPECT_EQ(shownText(*screen.List(2)), u"<\">");
    EXPECT_EQ(screen.TitleLine()->Text(), u"Delimiters");
    EXPECT_TRUE(screen.RequestBox()->IsVisible());
    EXPECT_EQ(bytesOf(*screen.RequestBox()), "get tool result\r\n");
    EXPECT_EQ(bytesOf(*screen.ResponseBox()), "<data1>,<data2>\r\n");
    expectNothingOpenOrPressed(screen, {screen.List(0), screen.List(1), screen.List(2)});

    // The examples must follow each choice at once, without leaving the screen. The request uses
    // just the end of frame, the response also the field delimiter, so ETX (0x03) shows in both
    // and the semicolon in one.
    chooseText(screen.List(0), u"<Semicolon>");
    chooseText(screen.List(1), u"<ETX>");
    EXPECT_EQ(bytesOf(*screen.RequestBox()), "get tool result\x03");
    EXPECT_EQ(bytesOf(*screen.ResponseBox()), "<data1>;<data2>\x03");
}

TEST_F(SerialAndDelimiterScreensTest, ExportExampleFramesTheDataWithStartAndEndStrings) {
    // Set before opening, as the screen takes the stored token when it is shown. STX is the byte
    // 0x02, which must lead the example frame.
    DevSettingsSetExportSOFDelim(tokenOf("\x02"), 0, 1);
    DelimitersScrn& screen = openDelimiters(false);
    EXPECT_EQ(screen.TitleLine()->Text(), u"Output Format");
    EXPECT_EQ(shownText(*screen.List(0)), u"<STX>");
    // Data export has no request, so the request box and its arrow are hidden and the response box
    // alone carries the example.
    EXPECT_FALSE(screen.RequestBox()->IsVisible());
    EXPECT_FALSE(screen.UpArrow()->IsVisible());
    EXPECT_EQ(bytesOf(*screen.ResponseBox()), "\x02<data1>,<data2>\r\n");
    expectNothingOpenOrPressed(screen, {screen.List(0), screen.List(1), screen.List(2)});
}

TEST_F(SerialAndDelimiterScreensTest, ExampleRowsAreDrawnOnlyForTheShownChannel) {
    FrameScreen frame;
    DelimitersScrn& screen = openDelimiters(true);
    // These are copies of the rectangles, used again after the screen has been reopened for the
    // other channel, so that both frames are sampled at the same pixels.
    const PegRect request = screen.RequestBox()->Rect();
    const PegRect response = screen.ResponseBox()->Rect();
    frame.draw(kit.pm);
    // Past the text, inside the frame: the boxes' own background.
    EXPECT_EQ(frame.at(request.right - 3, request.top + 3), 0x2945);
    EXPECT_EQ(frame.at(response.right - 3, response.top + 3), 0x2945);
    click(screen.HomeButton());

    openDelimiters(false);
    frame.draw(kit.pm);
    // Where the request box stood for commands, nothing of it may be left in the new frame, while
    // the response box is still drawn.
    EXPECT_EQ(frame.at(request.right - 3, request.top + 3), 0x0000);
    EXPECT_EQ(frame.at(response.right - 3, response.top + 3), 0x2945);
}

TEST_F(SerialAndDelimiterScreensTest, NoneStoresAnEmptyTokenDisabledOnlyForDataExport) {
    struct Case {
        bool command;
        int32_t row;
        const char* channel;
        const char* name;
        const char* stored;
    } const cases[] = {
        {false, 0, "DataExportChannel", "SOFDelim", "0 0 b''\n"},
        {true, 2, "CommandChannel", "StringDelim", "1 0 b''\n"},
    };
    // Gives the export start of frame a value first, so that choosing none is a change and has to
    // be stored.
    DevSettingsSetExportSOFDelim(tokenOf(":"), 0, 1);
    for (const Case& c : cases) {
        DelimitersScrn& screen = openDelimiters(c.command);
        chooseText(screen.List(c.row), sid(1228));
        click(screen.BottomLeftButton());
        // Writes the configuration out explicitly, so that the token read back by python is the
        // one just stored.
        ASSERT_TRUE(SaveSystemConfig());
        EXPECT_EQ(savedToken(c.channel, c.name), c.stored) << c.name;
        click(home->Menus().HomeButton());
    }
}

TEST_F(SerialAndDelimiterScreensTest, EmptyOrDisabledEndOfFrameShowsCrLfAndStaysStored) {
    struct Case {
        const char* what;
        CommToolToken token;
    } const cases[] = {{"empty", tokenOf("")}, {"disabled", tokenOf(";", 0)}};
    for (const Case& c : cases) {
        // Stored before the recorder is created, so this call is not among those checked below.
        DevSettingsSetCommandEOFDelim(c.token, 0, 1);
        RecordingSettingsHooks hooks;
        DelimitersScrn& screen = openDelimiters(true);
        EXPECT_EQ(shownText(*screen.List(1)), u"<CR><LF>") << c.what;
        EXPECT_EQ(bytesOf(*screen.ResponseBox()), "<data1>,<data2>\r\n") << c.what;
        click(screen.HomeButton());
        for (const std::string& call : hooks.take())
            EXPECT_EQ(call.find("1688"), std::string::npos) << c.what << ": " << call;
        CommToolToken stored;
        DevSettingsGetCommandEOFDelim(stored);
        EXPECT_EQ(stored.Enabled, c.token.Enabled) << c.what;
        EXPECT_EQ(stored.Length, c.token.Length) << c.what;
    }
}

TEST_F(SerialAndDelimiterScreensTest, FullTokenWithoutTerminatorReadsByItsLength) {
    // Every one of the 128 bytes is data, so no zero ends it.
    DevSettingsSetExportFieldDelim(tokenOf(std::string(kTokenBytes, ',')), 0, 1);
    CommToolToken beyond = tokenOf(",");
    beyond.Length = 200; // more than a token holds: read as its 128 bytes
    DevSettingsSetCommandFieldDelim(beyond, 0, 1);

    DelimitersScrn& screen = openDelimiters(false);
    // A run of 128 commas matches no entry, so there is neither a remembered position nor a
    // selection, and the example joins the two data fields directly.
    EXPECT_EQ(screen.RememberedPosition(1), -1);
    EXPECT_EQ(screen.List(1)->GetSelectedIndex(), -1);
    EXPECT_EQ(bytesOf(*screen.ResponseBox()), "<data1><data2>\r\n");
    click(screen.HomeButton());
    CommToolToken stored;
    DevSettingsGetExportFieldDelim(stored);
    // Leaving with nothing selected must not be taken as a choice: the full token keeps its
    // length.
    EXPECT_EQ(stored.Length, kTokenBytes);
}

TEST_F(SerialAndDelimiterScreensTest, LeavingWithoutAChangeStoresNoDelimiter) {
    for (bool command : {true, false}) {
        RecordingSettingsHooks hooks;
        DelimitersScrn& screen = openDelimiters(command);
        // Touches the entry that is already selected. The list opens and closes as for a change,
        // but the index stays the same.
        choose(screen.List(0), screen.List(0)->GetSelectedIndex());
        click(screen.BottomLeftButton());
        // Delimiter stores are recognised by the "text " prefix, unlike the "int " calls of the
        // numeric settings.
        for (const std::string& call : hooks.take())
            EXPECT_EQ(call.rfind("text ", 0), std::string::npos) << command << ": " << call;
        click(home->Menus().HomeButton());
    }
}

// ---- export hold and time-out ---------------------------------------------

TEST_F(SerialAndDelimiterScreensTest, ExportHoldStoresOnlyAChangedChoice) {
    // A stored -1 means hold and 1 means do not hold. The first two cases pick what is already
    // stored and expect no store; the last two switch over and expect exactly one.
    struct Case {
        const char* what;
        int32_t page;
        int32_t row;
        int32_t stored;
        bool chooseHold;
        int32_t expected;
        size_t stores;
    } const cases[] = {
        {"hold re-selected", kDataExportPage, kDataExportAdvancedRow, -1, true, -1, 0},
        {"no hold re-selected", kImageExportPage, kImageExportAdvancedRow, 1, false, 1, 0},
        {"hold chosen", kDataExportPage, kDataExportAdvancedRow, 1, true, -1, 1},
        {"no hold chosen", kImageExportPage, kImageExportAdvancedRow, -1, false, 1, 1},
    };
    for (const Case& c : cases) {
        DevSettingsSetExportTimeout(c.stored, 0, 1);
        openRow(c.page, c.row);
        AdvExportSettingScrn& screen = *home->ScreensForTest().advExportSettingScrn;
        ASSERT_TRUE(screen.IsVisible()) << c.what;
        EXPECT_EQ(screen.HoldReady()->IsChecked(), c.stored == -1) << c.what;
        EXPECT_EQ(screen.DoNotHoldReady()->IsChecked(), c.stored == 1) << c.what;
        // Created after the screen is open, so neither the setup store nor the calls made while
        // opening are counted.
        RecordingSettingsHooks hooks;
        click(c.chooseHold ? screen.HoldReady() : screen.DoNotHoldReady());
        click(screen.BottomLeftButton());
        EXPECT_FALSE(screen.IsVisible()) << c.what;
        size_t stores = 0;
        // The comparison adds 1 for a call that mentions 1789 and 0 for the others.
        for (const std::string& call : hooks.take())
            stores += call.find("1789") != std::string::npos;
        EXPECT_EQ(stores, c.stores) << c.what;
        int32_t now = 0;
        DevSettingsGetExportTimeout(now);
        EXPECT_EQ(now, c.expected) << c.what;
        click(home->Menus().HomeButton());
    }
}

TEST_F(SerialAndDelimiterScreensTest, ExportTimeoutIsShownAsMinutesSecondsAndMilliseconds) {
    // The values sit on both sides of each unit's limit. A larger unit is left out until it is
    // reached, but smaller ones are shown even when zero. The last case splits as 2 * 60000 + 5 *
    // 1000 + 42 = 125042.
    struct Case {
        int32_t ms;
        const char16_t* text;
    } const cases[] = {
        {1, u"1 ms"},
        {999, u"999 ms"},
        {1000, u"1 sec : 0 ms"},
        {59999, u"59 sec : 999 ms"},
        {60000, u"1 min : 0 sec : 0 ms"},
        {125042, u"2 min : 5 sec : 42 ms"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportTimeoutText(c.ms), c.text) << c.ms;
}

TEST_F(SerialAndDelimiterScreensTest, ExportTimeoutStepsWithinTheSliderAndSavesWhatTheStoreTakes) {
    DevSettingsSetExportTimeout(-1, 0, 1);
    home->Menus().OpenExportTimeout();
    ExportTimeoutScrn& screen = *home->ScreensForTest().exportTimeoutScrn;
    ASSERT_TRUE(screen.IsVisible());
    AdvSliderCtrl& slider = *screen.Slider();
    // The stored hold, -1, lies below the slider's range and is shown as its lowest value, 1.
    EXPECT_EQ(slider.value, 1);
    EXPECT_EQ(screen.ValuePrompt()->Text(), u"1 ms");

    // Sends the button's signal straight to the screen, so no button has to be found or touched at
    // a pixel.
    auto press = [&](uint16_t id) {
        PegMessage m(SignalType(id, kSignalClicked));
        screen.Message(m);
    };
    press(kExportTimeoutIncreaseId);
    // One step is 10 ms, so 1 becomes 11.
    EXPECT_EQ(slider.value, 11);
    EXPECT_EQ(screen.ValuePrompt()->Text(), u"11 ms");
    // A time the store does not hold is refused: the hold stays.
    click(screen.BottomLeftButton());
    int32_t stored = 0;
    DevSettingsGetExportTimeout(stored);
    EXPECT_EQ(stored, -1);

    // Starts 4 below the top, where a full step of 10 would overshoot by 6; the value must stop at
    // the maximum.
    slider.SetValue(ExportTimeoutScrn::kMaximumMs - 4);
    press(kExportTimeoutIncreaseId);
    EXPECT_EQ(slider.value, ExportTimeoutScrn::kMaximumMs);
    slider.SetValue(5);
    press(kExportTimeoutDecreaseId);
    // 5 - 10 would give -5, so the step stops at the lower end, 1.
    EXPECT_EQ(slider.value, 1);
    // The slider's 1 differs from the stored -1, so there is something to save. Unlike 11 before,
    // 1 is a value the store accepts; after Save the screen must count as unchanged.
    EXPECT_TRUE(screen.Changed());
    screen.Save();
    EXPECT_FALSE(screen.Changed());
    DevSettingsGetExportTimeout(stored);
    EXPECT_EQ(stored, 1);
}

} // namespace
