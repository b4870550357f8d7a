// The trigger mode screen and the sensor mode screen as a user drives them
// over the home screen: the mode lists of each edition and model, the value
// controls, the trigger timer per mode, the notes that open the connection
// screens, and CONFIG.CFG written exactly when the screen is left after a
// change.

#include "gui/system/TriggerModesScrn.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/PlatformHooks.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/system/SensorModeScrn.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/DeviceWindowNodes.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/ConfigWrites.h"
#include "support/HomeInFolder.h"
#include "support/SavedDeviceSetting.h"
#include "support/ShellInFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

std::string text(const std::u16string& s) {
    return narrow(s.c_str());
}

// Looks through the direct children only and returns the first with the id, or null. A part that
// has been taken off the parent is not found.
PegThing* childById(const PegThing& parent, uint16_t id) {
    for (PegThing* child = parent.First(); child != nullptr; child = child->Next())
        if (child->Id() == id)
            return child;
    return nullptr;
}

// Every entry is cast to a prompt unchecked, so the list must hold nothing else. The order is
// kept: an index in the result is also the index that Choose takes.
std::vector<std::string> itemTexts(const PegComboBox& list) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list.Count(); ++i)
        texts.push_back(text(static_cast<const PegPrompt*>(list.Item(i))->Text()));
    return texts;
}

// Binary mode keeps every byte as stored, which an exact comparison needs. A file that cannot be
// opened reads as an empty string.
std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A model of the product line, generation 2 unless told, with the ports
// given, in the edition.
void setModel(Edition edition, uint32_t line, bool serial, bool ethernet, uint32_t generation = 2) {
    // Edition and model are set together because the mode list depends on both. They are global
    // and stay until set again, so this has to run before the screen loads its settings.
    SetEdition(edition);
    GetDeviceModelInfo().SetFields(generation, 0, line, serial ? 1 : 0, ethernet ? 1 : 0, 1, 0, 2);
}

// The industrial Ethernet connection screen's Back button.
constexpr uint16_t kIndustrialEthBackId = 5;

struct TriggerScreen : HomeInFolder {
    TriggerScreen() : HomeInFolder("quelo-trigger-", u"Trigger") {}
    // The edition goes back to the default before the base class takes the home screen down, so a
    // test that switched it does not affect the next one.
    void TearDown() override {
        SetEdition(Edition::Marq);
        HomeInFolder::TearDown();
    }

    // The home screen keeps this one object for good, open or not. Its parent tells the state:
    // home while it is shown, null after it was left.
    TriggerModesScrn& screen() { return *home->ScreensForTest().triggerModesScrn; }
    // The Trigger entry of the Imager page.
    void open() {
        // The entry is run by its node, without clicking through the menu pages; the pump lets
        // everything it posted arrive before the parent is checked.
        home->Menus().RunMenuNode(kTriggerNode);
        kit.pump();
        ASSERT_EQ(screen().Parent(), home);
    }
    // Clicks the middle of a visible part. The assertion ends this helper and not the test that
    // called it.
    void click(const PegThing& thing) {
        ASSERT_TRUE(thing.IsVisible());
        const PegRect& r = thing.Rect();
        kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void press(const PegThing& parent, uint16_t id) {
        PegThing* child = childById(parent, id);
        ASSERT_NE(child, nullptr) << id;
        click(*child);
    }
    // Picks the entry of the mode list as a user does: opens it, touches the
    // entry.
    void choose(const char* entry) {
        PegComboBox& list = *screen().ModeList();
        // The entry is found by its text, as its index changes with edition, model and ports. The
        // click opens the list, Choose takes the entry by index, and the pump lets the screen
        // react before the caller looks at it.
        const std::vector<std::string> texts = itemTexts(list);
        const auto at = std::find(texts.begin(), texts.end(), entry);
        ASSERT_NE(at, texts.end()) << entry;
        click(list);
        ASSERT_TRUE(list.IsOpen());
        list.Choose(int32_t(at - texts.begin()));
        kit.pump();
    }
    std::string valueText() { return text(screen().ValueText()->Text()); }
    // The screen shows and hides its parts by attaching and detaching them, so having the screen
    // as parent is what counts as shown.
    bool shown(const PegThing* part) { return part->Parent() == &screen(); }
    // Reads the setting from the saved configuration, not from memory, with the line end included;
    // expected values therefore end in a newline.
    std::string saved(const char* name) { return SavedDeviceSetting(folder, name); }

    static constexpr int32_t kTriggerNode = 31;
};

// The barcode list goes to the barcode line in either edition and to any line in the barcode
// edition; the general list needs both the general edition and another line. An Ethernet port adds
// "Industrial Ethernet Only", and the footnote is missing for generation 1.
TEST_F(TriggerScreen, OffersTheListOfTheEditionAndModel) {
    const std::vector<std::string> barcode = {"Continuous Scan", "External - Single",
                                              "External - Gated"};
    const std::vector<std::string> general = {"External", "Internal", "Free Run"};
    // Takes both lists by value, so the base lists stay as they are for the other cases.
    const auto with = [](std::vector<std::string> list, std::vector<std::string> more) {
        list.insert(list.end(), more.begin(), more.end());
        return list;
    };
    struct Case {
        const char* what;
        Edition edition;
        uint32_t line, generation;
        bool serial, ethernet;
        std::vector<std::string> list;
        const char* footnote; // null: none
    } cases[] = {
        {"barcode reader, both ports", Edition::Marq, kBarcodeProductLine, 2, true, true,
         with(barcode, {"Industrial Ethernet Only", "Command"}), "Affects all inspections"},
        {"barcode reader, serial only", Edition::Marq, kBarcodeProductLine, 2, true, false,
         with(barcode, {"Command"}), "Affects all inspections"},
        {"barcode reader, no port", Edition::Marq, kBarcodeProductLine, 2, false, false, barcode,
         "Affects all inspections"},
        {"the barcode edition offers its list to any line", Edition::Marq, kOtherProductLine, 2,
         false, true, with(barcode, {"Industrial Ethernet Only", "Command"}),
         "Affects all inspections"},
        {"general inspection line", Edition::Tolv, kOtherProductLine, 2, true, true,
         with(general, {"Industrial Ethernet Only", "Command"}), "Affects all inspections"},
        {"general edition, barcode line", Edition::Tolv, kBarcodeProductLine, 2, true, false,
         with(barcode, {"Command"}), "Affects all inspections"},
        {"first generation general model: no serial port", Edition::Tolv, kOtherProductLine, 1,
         true, false, general, nullptr},
        {"first generation barcode model", Edition::Marq, kBarcodeProductLine, 1, true, false,
         with(barcode, {"Command"}), nullptr},
    };
    for (const Case& c : cases) {
        setModel(c.edition, c.line, c.serial, c.ethernet, c.generation);
        // A mode every model takes, outside the continuous scan.
        DevSettingsSetTriggerMode(kTriggerCommand, 0, 0);
        // A new screen for each case starts without entries or a footnote from the one before. The
        // model and the trigger mode are set first, because LoadSettings reads them.
        TriggerModesScrn fresh;
        fresh.LoadSettings(true);
        EXPECT_EQ(itemTexts(*fresh.ModeList()), c.list) << c.what;
        const bool footnote = fresh.Footnote()->Parent() == &fresh;
        EXPECT_EQ(footnote, c.footnote != nullptr) << c.what;
        if (c.footnote != nullptr && footnote)
            EXPECT_EQ(text(fresh.Footnote()->Text()), c.footnote) << c.what;
    }
}

// In generation 1 the footnote belongs to the continuous scan, so it must appear with that mode
// and go again when another is chosen.
TEST_F(TriggerScreen, TheHoldTimeFootnoteOfFirstGenerationBarcodeModelsShowsInContinuousScan) {
    setModel(Edition::Marq, kBarcodeProductLine, true, false, 1);
    open();
    choose("Continuous Scan");
    ASSERT_TRUE(shown(screen().Footnote()));
    EXPECT_EQ(text(screen().Footnote()->Text()), "Same Code Hold Time");
    choose("External - Gated");
    EXPECT_FALSE(shown(screen().Footnote()));
}

TEST_F(TriggerScreen, MenuEntryOpensTheScreenOnTheStoredMode) {
    ASSERT_EQ(0, DevSettingsSetTriggerMode(kTriggerExternalGated, 0, 0));
    // Set on purpose, so that the zero expected after opening shows that opening the screen clears
    // the mark.
    ConfigChangedMark = 1;
    open();
    EXPECT_EQ(ConfigChangedMark, 0);
    ASSERT_NE(screen().ModeList()->GetSelected(), nullptr);
    EXPECT_EQ(text(static_cast<PegPrompt*>(screen().ModeList()->GetSelected())->Text()),
              "External - Gated");
    // Searching backwards from position 0 can match at the very start only, so the result 0 means
    // that the text begins with these words; whatever follows them is not compared.
    EXPECT_EQ(text(screen().Description()->Text())
                  .rfind("Sensor will capture an image and start "
                         "scanning when an External Trigger signal "
                         "is detected active.",
                         0),
              0u);
    // The gated mode has no number to set, so neither the slider nor its value may be attached.
    for (const PegThing* part : {static_cast<const PegThing*>(screen().Slider()),
                                 static_cast<const PegThing*>(screen().ValueText())})
        EXPECT_FALSE(shown(part));
}

// Each press moves the period by 10 ms, held between 10 and 10000. From 20, two decreases give 10
// and then 10 again; from 9990, two increases give 10000 twice.
TEST_F(TriggerScreen, InternalShowsThePeriodAndTheArrowsStopAtTheEnds) {
    setModel(Edition::Tolv, kOtherProductLine, true, true);
    struct Case {
        const char* what;
        int32_t stored;
        uint16_t button;
        int32_t presses;
        const char* shown;
        const char* saved;
    } cases[] = {
        {"the default period", 200, 0, 0, "200 ms", "200"},
        {"decrease by 10 ms", 200, kTriggerDecreaseId, 1, "190 ms", "190"},
        {"decrease stops at 10 ms", 20, kTriggerDecreaseId, 2, "10 ms", "10"},
        {"increase stops at 10000 ms", 9990, kTriggerIncreaseId, 2, "10000 ms", "10000"},
    };
    for (const Case& c : cases) {
        // Another mode is stored first, so that choosing "Internal" is a real change in every
        // case, also after the case before has saved it.
        ASSERT_EQ(0, DevSettingsSetTriggerMode(kTriggerExternal, 0, 0));
        ASSERT_EQ(0, DevSettingsSetInternalTriggerPeriod(c.stored, 0, 0));
        open();
        choose("Internal");
        ASSERT_TRUE(shown(screen().Slider())) << c.what;
        for (int32_t i = 0; i < c.presses; ++i)
            press(screen(), c.button);
        EXPECT_EQ(valueText(), c.shown) << c.what;
        // Back both closes the screen and writes the file, so the saved values can be read only
        // after this press.
        press(screen(), kTriggerBackId);
        EXPECT_EQ(screen().Parent(), nullptr) << c.what;
        EXPECT_EQ(saved("InternalTriggerPeriod"), std::string(c.saved) + "\n") << c.what;
        EXPECT_EQ(saved("TriggerMode"), "1\n") << c.what;
    }
}

// The value is stored in milliseconds and shown in tenths of a second. Decrease at 0 stays at 0,
// and two increases of 100 ms each give 200, shown as "0.2 sec".
TEST_F(TriggerScreen, ContinuousScanShowsTheHoldTimeInTenthsOfASecond) {
    ASSERT_EQ(0, DevSettingsSetTriggerMode(kTriggerExternalGated, 0, 0));
    ASSERT_EQ(0, DevSettingsSetSameCodeTimeout(0, 0, 0));
    open();
    choose("Continuous Scan");
    ASSERT_TRUE(shown(screen().Slider()));
    EXPECT_EQ(valueText(), "0.0 sec");
    press(screen(), kTriggerDecreaseId);
    EXPECT_EQ(valueText(), "0.0 sec");
    press(screen(), kTriggerIncreaseId);
    press(screen(), kTriggerIncreaseId);
    EXPECT_EQ(valueText(), "0.2 sec");
    int32_t timeout = -1;
    DevSettingsGetSameCodeTimeout(timeout);
    // The new time is in the settings at once, before Back; the file follows when the screen is
    // left.
    EXPECT_EQ(timeout, 200);
    press(screen(), kTriggerBackId);
    EXPECT_EQ(saved("SameCodeTimeout"), "200\n");
    EXPECT_EQ(saved("TriggerMode"), "48\n");
}

TEST_F(TriggerScreen, BrowsingThenBackSavesOnceAndNoChangeWritesNothing) {
    // Watching begins before the screen opens, so no write is missed. Each take gives the writes
    // since the one before, which is why the count can be 1 after Back and 0 at the end.
    ConfigWrites writes;
    ASSERT_TRUE(writes.watching());
    open();
    choose("External - Single");
    choose("External - Gated");
    EXPECT_EQ(writes.take(), 0) << "browsing stores, it does not save";
    press(screen(), kTriggerBackId);
    EXPECT_EQ(writes.take(), 1);
    EXPECT_EQ(saved("TriggerMode"), "32\n");

    // The bytes are kept to show that leaving without a change, once by Back and once by Home,
    // leaves the file exactly as it was.
    const std::string before = fileBytes("CONFIG.CFG");
    open();
    press(screen(), kTriggerBackId);
    open();
    press(screen(), kTriggerHomeId);
    EXPECT_EQ(screen().Parent(), nullptr);
    EXPECT_EQ(writes.take(), 0);
    EXPECT_EQ(fileBytes("CONFIG.CFG"), before);
}

// With the channel off, the note needs a serial port, and its text about choosing between two
// kinds of connection needs an Ethernet port as well. With Ethernet alone, or with the channel on,
// there is no note.
TEST_F(TriggerScreen, TheCommandNoteDependsOnTheModelAndTheChannel) {
    const char* const kNeedsChannel = "This option requires the Command Channel to be enabled.";
    const char* const kClickToSelect = "select either Ethernet I/O or Serial I/O.";
    struct Case {
        const char* what;
        bool serial, ethernet;
        int32_t channelState;
        bool note, clickText;
    } cases[] = {
        {"Ethernet and serial port, channel off", true, true, kChannelOff, true, true},
        {"serial port only, channel off", true, false, kChannelOff, true, false},
        {"Ethernet only, channel off", false, true, kChannelOff, false, false},
        {"channel on", true, true, kChannelEthernet, false, false},
    };
    for (const Case& c : cases) {
        // The mode and channel state are stored while the model has both ports; the ports of the
        // case are set afterwards, just before the screen opens and reads them.
        setModel(Edition::Marq, kBarcodeProductLine, true, true);
        ASSERT_EQ(0, DevSettingsSetTriggerMode(kTriggerExternalGated, 0, 0));
        DevSettingsSetChannelState(kCommandChannel, c.channelState, 0, 0);
        setModel(Edition::Marq, kBarcodeProductLine, c.serial, c.ethernet);
        open();
        choose("Command");
        EXPECT_EQ(shown(screen().Note()), c.note) << c.what;
        const std::string note = text(screen().Note()->Text());
        // The text is judged only where the note is shown; a detached note may hold any text.
        if (c.note) {
            EXPECT_EQ(note.rfind(kNeedsChannel, 0), 0u) << c.what << ": " << note;
            EXPECT_EQ(note.find(kClickToSelect) != std::string::npos, c.clickText) << c.what;
        }
        home->ReturnHome();
    }
}

// Follows the whole path: note touched, trigger screen detached, channel screen opened for the
// command channel, Back to the trigger screen with the mode still selected, and the file written
// when that screen is left in turn.
TEST_F(TriggerScreen, TouchingTheCommandNoteOpensTheCommandChannelWhoseBackReturns) {
    setModel(Edition::Marq, kBarcodeProductLine, true, true);
    DevSettingsSetChannelState(kCommandChannel, kChannelOff, 0, 0);
    open();
    // A touch beside the note does nothing.
    choose("External - Gated");
    // The note keeps its rectangle while detached, so the place can be touched without it. No
    // other screen may open from there.
    const PegRect noteRect = screen().Note()->Rect();
    kit.clickAt((noteRect.left + noteRect.right) / 2, (noteRect.top + noteRect.bottom) / 2);
    EXPECT_EQ(screen().Parent(), home);

    choose("Command");
    ASSERT_TRUE(shown(screen().Note()));
    click(*screen().Note());
    ChannelConnectScrn& connect = *home->ScreensForTest().channelConnectScrn;
    EXPECT_EQ(screen().Parent(), nullptr);
    ASSERT_EQ(connect.Parent(), home);
    EXPECT_EQ(connect.Channel(), kCommandChannel);
    EXPECT_TRUE(connect.openedFromTriggerModes);

    press(connect, kConnectBackId);
    EXPECT_EQ(connect.Parent(), nullptr);
    ASSERT_EQ(screen().Parent(), home);
    EXPECT_EQ(text(static_cast<PegPrompt*>(screen().ModeList()->GetSelected())->Text()), "Command");
    // The committed mode is saved when the trigger screen is left.
    press(screen(), kTriggerBackId);
    EXPECT_EQ(saved("TriggerMode"), "256\n");
}

TEST_F(TriggerScreen, TouchingTheIndustrialEthernetNoteOpensItsConnectionScreen) {
    setModel(Edition::Marq, kBarcodeProductLine, true, true);
    // The note depends on this being off, so the test makes sure of it before choosing the mode.
    ASSERT_FALSE(DevSettingsIsIndustrialEthEnabled());
    open();
    choose("Industrial Ethernet Only");
    ASSERT_TRUE(shown(screen().Note()));
    EXPECT_EQ(text(screen().Note()->Text())
                  .rfind("This option requires Industrial Ethernet to be enabled.", 0),
              0u);
    click(*screen().Note());
    IndustrialEthConnectScrn& connect = *home->ScreensForTest().industrialEthConnectScrn;
    ASSERT_EQ(connect.Parent(), home);
    EXPECT_EQ(screen().Parent(), nullptr);
    press(connect, kIndustrialEthBackId);
    EXPECT_EQ(connect.Parent(), nullptr);
    EXPECT_EQ(screen().Parent(), home);
}

// ---- the trigger timer, run by the main frame's ticks ----

struct TriggerTimer : ::testing::Test {
    void SetUp() override {
        shell = std::make_unique<ShellInFolder>("quelo-trigger-timer-", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
    }
    // The shell goes first, while the edition it ran with is still set; the default edition is
    // restored after that for the next test.
    void TearDown() override {
        shell.reset();
        SetEdition(Edition::Marq);
    }
    // The trigger timer's expiries over the ticks.
    int32_t expiries(int32_t ticks) {
        // Sends the ticks one at a time through the window procedure and empties the queue after
        // each, so an expiry is counted in the tick that caused it. Every message is still
        // dispatched, timer messages included, so the screen can act on them as in normal running.
        int32_t count = 0;
        HostEvent tick;
        tick.kind = HostEventKind::Tick;
        for (int32_t i = 0; i < ticks; ++i) {
            EmulatorWindowProc(tick);
            PegMessageQueue* queue = PegThing::MessageQueue();
            PegMessage m;
            while (!queue->IsEmpty() && queue->Pop(m)) {
                if (m.type == kMsgTimer && m.datum == kTriggerTimerId)
                    ++count;
                PegThing::Presentation()->Dispatch(m);
            }
        }
        return count;
    }
    std::unique_ptr<ShellInFolder> shell;
};

// Three ticks are 150 ms, too short for a period of 200 ms, so nothing may expire yet. Nine more
// make 600 ms, which holds three periods. An early expiry would show a timer still running from
// the mode before.
TEST_F(TriggerTimer, RunsEveryPeriodInTheTimedModesOnly) {
    // "Internal" comes first and "External" right after it, so the second case also shows that
    // changing to an untimed mode stops a running timer.
    struct Case {
        const char* what;
        Edition edition;
        uint32_t line;
        uint16_t item;
        int32_t expiries; // in 12 ticks of 50 ms
    } cases[] = {
        {"Internal at 200 ms: every 4 ticks", Edition::Tolv, kOtherProductLine, 2, 3},
        {"External", Edition::Tolv, kOtherProductLine, 1, 0},
        {"External - Single", Edition::Marq, kBarcodeProductLine, 4, 0},
        {"External - Gated", Edition::Marq, kBarcodeProductLine, 5, 0},
        {"Command", Edition::Marq, kBarcodeProductLine, 7, 0},
        {"Industrial Ethernet Only", Edition::Marq, kBarcodeProductLine, 8, 0},
        {"Continuous Scan at 0.2 s: every 4 ticks", Edition::Marq, kBarcodeProductLine, 6, 3},
    };
    // The screen is not opened here: its mode is applied directly, so the timer has to work
    // without the screen being shown.
    TriggerModesScrn& screen = *GetHomeScreen()->ScreensForTest().triggerModesScrn;
    for (const Case& c : cases) {
        setModel(c.edition, c.line, true, true);
        // Both times are 200 ms, so the two timed modes share the same expected count; each reads
        // its own setting.
        ASSERT_EQ(0, DevSettingsSetInternalTriggerPeriod(200, 0, 0));
        ASSERT_EQ(0, DevSettingsSetSameCodeTimeout(200, 0, 0));
        screen.LoadSettings(true);
        screen.ApplyMode(c.item, false);
        // Confirms that the item was accepted, as a refused one would make a count of 0 look right
        // for the wrong reason.
        ASSERT_EQ(screen.Mode(), TriggerModeOfItem(c.item)) << c.what;
        EXPECT_EQ(expiries(3), 0) << c.what;
        EXPECT_EQ(expiries(9), c.expiries) << c.what;
    }
}

// ---- the sensor mode screen ----

struct SensorMode : HomeInFolder {
    // Runs over the same kind of home folder as the trigger tests, but uses the sensor mode screen
    // and the message box that the home screen owns.
    SensorMode() : HomeInFolder("quelo-sensor-mode-", u"Mode") {}
    SensorModeScrn& screen() { return *home->ScreensForTest().sensorModeScrn; }
    R8ModalMessageBox& box() { return *home->messageBox; }
    void click(const PegThing& thing) {
        const PegRect& r = thing.Rect();
        kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Entry 1 of the list is the demo mode. It is chosen by index without opening the list, and
    // the pump lets the screen change its description.
    void chooseDemo() {
        screen().ModeList()->Choose(1);
        kit.pump();
    }
};

// Goes through the same steps once for each button of the confirmation. Either answer closes the
// box and the screen, leaves demo mode off and writes no configuration.
TEST_F(SensorMode, DemoModeAndBackAskAndEitherAnswerChangesNothing) {
    ConfigWrites writes;
    for (uint16_t button : {kBoxLeftButtonId, kBoxRightButtonId}) {
        SensorModeViewOpen();
        ASSERT_EQ(screen().Parent(), home);
        EXPECT_EQ(text(screen().Description()->Text())
                      .rfind("All features of sensor are "
                             "activated.",
                             0),
                  0u);
        chooseDemo();
        EXPECT_EQ(text(screen().Description()->Text())
                      .rfind("Provides access to all features of sensor, but operates on a "
                             "series of internal images",
                             0),
                  0u);
        // Back must not leave at once when the demo mode is chosen: the box opens over the screen,
        // which stays attached until an answer comes.
        click(*childById(screen(), kSensorModeBackId));
        ASSERT_NE(box().Parent(), nullptr) << "no confirmation";
        EXPECT_EQ(text(box().Box()->TitleBox()->Text()), "Enter Demo Mode");
        EXPECT_EQ(screen().Parent(), home) << "the screen waits for the answer";
        // The answer is handed to the box directly instead of clicking its button; the pump then
        // delivers what closes the box and the screen.
        box().OnButton(button);
        kit.pump();
        EXPECT_EQ(box().Parent(), nullptr) << button;
        EXPECT_EQ(screen().Parent(), nullptr) << button;
        EXPECT_FALSE(IsDemoModeOn());
    }
    EXPECT_EQ(writes.take(), 0);
}

// With the mode left as it was on opening there is nothing to confirm, so Back closes the screen
// and no box appears.
TEST_F(SensorMode, LiveModeAndBackLeaveAtOnce) {
    SensorModeViewOpen();
    click(*childById(screen(), kSensorModeBackId));
    EXPECT_EQ(box().Parent(), nullptr);
    EXPECT_EQ(screen().Parent(), nullptr);
}

} // namespace
