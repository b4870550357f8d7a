// The Output 1 to 3 entries open the output screen loaded for their output;
// its function list follows the edition and the model, and it opens the
// sensor map over itself. What the screens save is read back from
// CONFIG.CFG with python's tarfile and xmllint.

#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/PlatformHooks.h"
#include "gui/comms/OutputSignalMapScrn.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/system/OutputSignalScrn.h"
#include "inspection/DeviceModel.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "shell/frame/MainFrame.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/PullUpComboBox.h"
#include "support/SavedDeviceSetting.h"
#include "support/ShellInFolder.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Added to the output number to get its menu node: 55 + 2 = 57 opens output 2.
constexpr int32_t kOutputNode = 55; // + output

struct Output {
    int32_t mode, function, map, mapFunction, pattern, sort, width;
};

// Reads the settings held in memory, whereas saved() reads CONFIG.CFG. Comparing the two is how
// the tests tell a stored change from a saved one.
Output stored(int32_t output) {
    Output o{};
    DevSettingsGetOutput(output, o.mode, o.function, o.map, o.mapFunction, o.pattern, o.sort,
                         o.width);
    return o;
}

// A null pointer or a thing that is not a prompt gives "?", because dynamic_cast yields null for
// both. A missing widget then fails the text comparison instead of crashing the test.
std::u16string textOf(const PegThing* thing) {
    const auto* prompt = dynamic_cast<const PegPrompt*>(thing);
    return prompt != nullptr ? prompt->Text() : u"?";
}

// One shell serves the whole suite, so settings, files and open screens outlive a test. SetUp and
// TearDown therefore put the model, the defaults and the home screen back around each one. Tests
// act through clicks and menu nodes, then check the widgets, the stored settings and the saved
// file.
class OutputScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new ShellInFolder("outputs", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
    }
    // OutputMap inherits this pair, so its suite builds its own shell, and the static pointer is
    // assigned anew there.
    static void TearDownTestSuite() { delete shell; }
    void SetUp() override {
        ASSERT_NE(nullptr, GetHomeScreen());
        folder = HostCurrentFolder();
        setModel(Edition::Marq, kBarcodeProductLine, 2);
        // The folder is shared by the suite; without this, a file saved by an earlier test could
        // satisfy a check on saved values.
        std::remove("CONFIG.CFG");
        home().ReturnHome();
    }
    // Goes home first, so that the defaults are set with no output screen up and overwrite
    // whatever the test stored.
    void TearDown() override {
        home().ReturnHome();
        setModel(Edition::Marq, kBarcodeProductLine, 2);
    }

    static HomeScreen& home() { return *GetHomeScreen(); }
    OutputSignalScrn& screen() { return *home().ScreensForTest().outputSignalScrn; }
    OutputSignalMapScrn& map() { return *home().ScreensForTest().outputSignalMapScrn; }

    // The edition, a model of the line and generation, and the defaults.
    static void setModel(Edition edition, uint32_t line, uint32_t generation) {
        SetEdition(edition);
        GetDeviceModelInfo().SetFields(generation, 0, line, 1, 1, 1, 0, 3);
        GetDeviceSettings().SetDefaults();
    }
    static void setTolv(uint32_t generation) {
        setModel(Edition::Tolv, kOtherProductLine, generation);
    }

    // Handling a message may queue more, so the queue is tested again after each dispatch and the
    // loop ends only when nothing is left.
    void pump() {
        PegMessage m;
        PegMessageQueue* queue = PegThing::MessageQueue();
        while (!queue->IsEmpty() && queue->Pop(m))
            PegThing::Presentation()->Dispatch(m);
    }
    // Presses and releases at the centre of the rectangle: edges 10 and 30 give x = 20. A failed
    // ASSERT in this helper ends only the helper, so the calling test runs on with the failure
    // recorded.
    void click(PegThing* thing) {
        ASSERT_NE(nullptr, thing);
        ASSERT_NE(nullptr, thing->Parent()) << "not shown";
        const PegRect r = thing->Rect();
        // The queue is drained after the press as well as after the release, so whatever the press
        // posted has been handled before the button comes up.
        for (uint16_t type : {kMsgLeftDown, kMsgLeftUp}) {
            PegMessage m(type);
            m.payload.point =
                PegPoint{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
            PegThing::Presentation()->Dispatch(m);
            pump();
        }
    }
    // Searches direct children only. A missing id gives null, which click() reports as a failure.
    PegThing* child(PegThing* parent, uint16_t id) {
        for (PegThing* c = parent->First(); c != nullptr; c = c->Next())
            if (c->Id() == id)
                return c;
        return nullptr;
    }
    // Follows the same path as a user's menu choice, and drains the queue before checking that the
    // screen is attached.
    void open(int32_t output) {
        home().Menus().RunMenuNode(kOutputNode + output);
        pump();
        ASSERT_NE(nullptr, screen().Parent());
    }
    // Opens the list and clicks the entry with the text.
    void choose(PegComboBox* list, const std::u16string& text) {
        click(list);
        ASSERT_TRUE(list->IsOpen());
        for (int32_t i = 0; i < list->Count(); ++i)
            if (textOf(list->Item(i)) == text) {
                click(list->Item(i));
                break;
            }
        // Choosing an entry closes the list. If no text matched, nothing was clicked and the list
        // is still open, which is how a missing entry is noticed.
        ASSERT_FALSE(list->IsOpen()) << "no entry " << std::string(text.begin(), text.end());
    }
    // Keeps the list's order, so comparing the result checks the sequence of entries as well as
    // their presence.
    std::vector<std::u16string> entries() {
        std::vector<std::u16string> texts;
        for (int32_t i = 0; i < screen().FunctionList()->Count(); ++i)
            texts.push_back(textOf(screen().FunctionList()->Item(i)));
        return texts;
    }
    std::u16string selected() { return textOf(screen().FunctionList()->GetSelected()); }
    void back() { click(child(&screen(), kOutputBackId)); }
    bool widthControlsShown() {
        return screen().WidthSlider()->Parent() != nullptr &&
               screen().WidthUpButton()->Parent() != nullptr &&
               screen().WidthDownButton()->Parent() != nullptr;
    }

    // An existing CONFIG.CFG with an old time, so that any write shows.
    void writeOldConfig() {
        ASSERT_TRUE(SaveSystemConfig());
        // The second element is the modification time, the one configWritten() compares; 1000
        // seconds after the epoch cannot be mistaken for a fresh write.
        const timespec times[2] = {{1000, 0}, {1000, 0}};
        ASSERT_EQ(0, utimensat(AT_FDCWD, "CONFIG.CFG", times, 0));
    }
    // A missing file counts as not written, since stat fails before the time is looked at.
    static bool configWritten() {
        struct stat s = {};
        return stat("CONFIG.CFG", &s) == 0 && s.st_mtim.tv_sec != 1000;
    }
    // The value comes back with its line end, so expectations are written like "55\n".
    std::string saved(const char* name) const { return SavedDeviceSetting(folder, name); }

    std::string folder;
    static ShellInFolder* shell;
};

ShellInFolder* OutputScreens::shell = nullptr;

TEST_F(OutputScreens, Output2WithTheDefaultsShowsInspectionFailLatchedAndNoWidthControls) {
    open(2);
    EXPECT_EQ(textOf(child(&screen(), kOutputTitleId)), u"Output 2");
    EXPECT_EQ(selected(), u"Inspection Fail");
    EXPECT_TRUE(screen().LatchedButton()->IsChecked());
    EXPECT_FALSE(screen().PulsedButton()->IsChecked());
    EXPECT_EQ(screen().WidthSlider()->Parent(), nullptr);
    EXPECT_EQ(screen().WidthUpButton()->Parent(), nullptr);
    EXPECT_EQ(screen().WidthDownButton()->Parent(), nullptr);
    EXPECT_EQ(screen().MapButton()->Parent(), nullptr) << "no sensor row";
}

TEST_F(OutputScreens, PulsedShowsTheStoredWidthAndTheButtonsStepByFiveWithinTheRange) {
    open(2);
    click(screen().PulsedButton());
    ASSERT_TRUE(widthControlsShown());
    EXPECT_EQ(stored(2).mode, 1) << "stored at once";
    EXPECT_EQ(screen().WidthText()->Text(), u"50 ms");
    EXPECT_EQ(screen().WidthSlider()->value, 50);
    // Five steps of 5 take the stored 50 ms to 75 ms.
    for (int i = 0; i < 5; ++i)
        click(screen().WidthUpButton());
    EXPECT_EQ(screen().WidthText()->Text(), u"75 ms");
    EXPECT_EQ(stored(2).width, 75);
    click(screen().LatchedButton());
    EXPECT_FALSE(widthControlsShown());
    EXPECT_EQ(stored(2).mode, 0);

    // Leaves the screen before the settings are changed directly, so that the next open(2) loads
    // width 10 and mode 1, the pulsed mode.
    back();
    DevSettingsSetOutputWidth(2, 10, 0, 0);
    DevSettingsSetOutputMode(2, 1, 0, 0);
    open(2);
    ASSERT_TRUE(widthControlsShown());
    // 10 ms is the lower end of the range: Down leaves it there, and the following Up gives 15.
    click(screen().WidthDownButton());
    EXPECT_EQ(screen().WidthText()->Text(), u"10 ms");
    EXPECT_EQ(stored(2).width, 10);
    click(screen().WidthUpButton());
    EXPECT_EQ(stored(2).width, 15);
}

TEST_F(OutputScreens, ChangesAreSavedOnlyWhenTheScreenIsLeft) {
    // Comes before the screen opens, so a write by any of the three changes below would replace
    // the old time.
    writeOldConfig();
    open(2);
    click(screen().PulsedButton());
    click(screen().WidthUpButton());
    choose(screen().FunctionList(), u"Inspection Pass");
    EXPECT_FALSE(configWritten()) << "each change is stored, not saved";
    back();
    EXPECT_EQ(screen().Parent(), nullptr);
    ASSERT_TRUE(configWritten());
    EXPECT_EQ(saved("Output2Function"), "1\n");
    EXPECT_EQ(saved("Output2Mode"), "1\n");
    // The default 50 plus one step of 5.
    EXPECT_EQ(saved("Output2Width"), "55\n");
}

TEST_F(OutputScreens, LeavingWithoutAChangeLeavesConfigAsItWas) {
    // Output 1 pulsed: opening it after output 2 checks the other mode
    // button, which is no change.
    DevSettingsSetOutputMode(1, 1, 0, 0);
    // Saved after the mode change, so the reference copy already holds output 1 as pulsed and any
    // later difference comes from the visits.
    ASSERT_TRUE(SaveSystemConfig());
    ASSERT_EQ(0, std::system("cp CONFIG.CFG before.cfg"));
    const struct {
        int32_t output;
        // The order matters: output 2 is latched, so opening output 1 next makes the shared screen
        // switch its mode button. The visits also cover both ways out, Back and Home.
        uint16_t leave;
    } visits[] = {{2, kOutputBackId}, {1, kOutputHomeId}};
    for (const auto& v : visits) {
        open(v.output);
        click(child(&screen(), v.leave));
        EXPECT_EQ(screen().Parent(), nullptr);
        // cmp exits with 0 only when both files hold the same bytes.
        EXPECT_EQ(0, std::system("cmp -s CONFIG.CFG before.cfg")) << v.output;
    }
}

TEST_F(OutputScreens, TheFunctionListFollowsTheEditionAndTheGeneration) {
    struct Case {
        const char* what;
        Edition edition;
        uint32_t line, generation;
        std::vector<std::u16string> entries;
    } cases[] = {
        {"barcode-reader edition",
         Edition::Marq,
         kBarcodeProductLine,
         2,
         {u"Inspection Pass", u"Inspection Fail", u"Read", u"No Read", u"Match", u"No Match",
          u"Missed Trigger", u"System Error"}},
        {"general-inspection edition",
         Edition::Tolv,
         kOtherProductLine,
         2,
         {u"Inspection Pass", u"Inspection Fail", u"Sensor Pass", u"Sensor Fail",
          u"Pattern #1 (Sort Sensor Only)", u"Missed Trigger", u"System Error"}},
        {"general-inspection edition, third generation",
         Edition::Tolv,
         kOtherProductLine,
         3,
         {u"Inspection Pass", u"Inspection Fail", u"Sensor Pass", u"Sensor Fail",
          u"Pattern #1 (Sort Sensor Only)", u"Missed Trigger", u"System Error"}},
        {"general-inspection edition, first generation",
         Edition::Tolv,
         kOtherProductLine,
         1,
         {u"Inspection Pass", u"Inspection Fail", u"Missed Trigger", u"System Error"}},
    };
    for (const Case& c : cases) {
        // The model has to be set before the screen opens, as the list is checked right after
        // opening. Output 1 is used throughout, which is why the pattern entry reads #1.
        setModel(c.edition, c.line, c.generation);
        open(1);
        EXPECT_EQ(entries(), c.entries) << c.what;
        home().ReturnHome();
    }
}

// One list entry stands for two stored values: function 16 says it is a pattern, and the pattern
// number says which, here 3 as in the entry's text.
TEST_F(OutputScreens, ThePatternEntryOfOutput3StoresFunction16AndPattern3) {
    setTolv(2);
    open(3);
    choose(screen().FunctionList(), u"Pattern #3 (Sort Sensor Only)");
    EXPECT_EQ(stored(3).function, 16);
    EXPECT_EQ(stored(3).pattern, 3);
    back();
    EXPECT_EQ(saved("Output3Function"), "16\n");
    EXPECT_EQ(saved("Output3PatternNumber"), "3\n");
}

TEST_F(OutputScreens, AStoredFunctionTheListDoesNotOfferSelectsNoEntry) {
    DevSettingsSetOutputFunction(1, 512, 0, 0); // Sensor Pass: not in this edition
    // Output 2 is visited first so that the shared list holds a real selection. If opening output
    // 1 failed to clear it, index -1 would not be seen.
    open(2);
    ASSERT_EQ(selected(), u"Inspection Fail");
    back();
    open(1);
    EXPECT_EQ(screen().FunctionList()->GetSelectedIndex(), -1) << "not output 2's function";
    EXPECT_EQ(screen().MapButton()->Parent(), nullptr);
    back();
    // Having no selection must not be written back on leaving, or the stored 512 would be lost.
    EXPECT_EQ(stored(1).function, 512) << "kept";
}

TEST_F(OutputScreens, HelpTextsByEditionAndModel) {
    struct Case {
        const char* what;
        Edition edition;
        uint32_t line, generation;
        int32_t output;
        uint16_t text;
    } cases[] = {
        {"barcode-reader edition", Edition::Marq, kBarcodeProductLine, 2, 1, 934},
        {"barcode-reader edition", Edition::Marq, kBarcodeProductLine, 2, 3, 940},
        {"second generation", Edition::Tolv, kOtherProductLine, 2, 2, 936},
        {"first generation", Edition::Tolv, kOtherProductLine, 1, 1, 935},
        {"first generation, output 3", Edition::Tolv, kOtherProductLine, 1, 3, kNoHelpSid},
        {"neither listed nor first generation", Edition::Tolv, kOtherProductLine, 3, 1, 933},
        {"neither listed nor first generation", Edition::Tolv, kOtherProductLine, 3, 2, 936},
    };
    HelpWnd* help = GetHomeLinks().helpWindow;
    ASSERT_NE(help, nullptr);
    for (const Case& c : cases) {
        setModel(c.edition, c.line, c.generation);
        open(c.output);
        click(child(&screen(), kOutputHelpId));
        // The titles are numbered consecutively by output, 1259 to 1261, while the body text also
        // depends on the edition and the generation.
        EXPECT_EQ(help->TitleSid(), 1258 + c.output) << c.what;
        EXPECT_EQ(help->BodySid(), c.text) << c.what << ", output " << c.output;
        home().ReturnHome();
    }
}

// ---- the sensor map ----------------------------------------------------------

struct OutputMap : OutputScreens {
    // The output's map screen over the output screen, the output following
    // Sensor Pass.
    void SetUp() override {
        // The base SetUp selects the barcode edition and resets the settings, so the switch to
        // Tolv has to come after it.
        OutputScreens::SetUp();
        setTolv(2);
    }
    void openMap(int32_t output) {
        // Stored before the screen opens, because the map button is attached only for a function
        // that uses sensors; with the default function it has no parent.
        DevSettingsSetOutputFunction(output, 512, 0, 0);
        open(output);
        ASSERT_NE(nullptr, screen().MapButton()->Parent());
        click(screen().MapButton());
        ASSERT_EQ(map().Parent(), &screen());
    }
    // Sensors are numbered from 1 and the vector from 0, so sensor 3 is found at index 2.
    std::vector<bool> ticks() {
        std::vector<bool> boxes;
        for (int32_t n = 1; n <= kOutputMapSensors; ++n)
            boxes.push_back(map().SensorList()->Box(n)->IsChecked());
        return boxes;
    }
    void mapBack() { click(child(&map(), kOutputMapBackId)); }
};

// With the defaults each output follows the sensor of its own number; for output 3 that is map
// value 4, the third bit.
TEST_F(OutputMap, Output3WithTheDefaultsTicksTheThirdSensorAndAllSelected) {
    openMap(3);
    EXPECT_EQ(textOf(map().Title()), u"Output 3: Select Sensor(s)");
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true, false, false, false, false}));
    EXPECT_EQ(textOf(map().FunctionList()->GetSelected()), u"All Selected");
    EXPECT_EQ(screen().SensorText()->Text(), u"Sensor #3");
}

TEST_F(OutputMap, TickingSensors1And2AndBackStoresMask3AndTheOutputScreenShowsMultiple) {
    // An empty map makes the output screen read "None", so the two ticks alone decide the result:
    // bit 1 for sensor 1 plus bit 2 for sensor 2 gives 3.
    DevSettingsSetOutputMap(1, 0, 0, 0);
    openMap(1);
    EXPECT_EQ(screen().SensorText()->Text(), u"None");
    // Done once the map is open, so a new file time can come only from what follows. Leaving the
    // map saves by itself, while the output screen is still up.
    writeOldConfig();
    click(map().SensorList()->Box(1));
    click(map().SensorList()->Box(2));
    mapBack();
    EXPECT_EQ(map().Parent(), nullptr);
    EXPECT_EQ(screen().Parent(), &home()) << "back on the output screen";
    EXPECT_EQ(stored(1).map, 3);
    EXPECT_EQ(screen().SensorText()->Text(), u"Multiple");
    ASSERT_TRUE(configWritten());
    EXPECT_EQ(saved("Output1Map"), "3\n");
    EXPECT_EQ(saved("Output1MapFunction"), "0\n");
}

TEST_F(OutputMap, OnlyAnySelectedStoresMapFunction1AndNothingElse) {
    openMap(3);
    choose(map().FunctionList(), u"Any Selected");
    mapBack();
    EXPECT_EQ(stored(3).mapFunction, 1);
    // Still the default bit of sensor 3: changing how the sensors combine leaves the choice of
    // sensors alone.
    EXPECT_EQ(stored(3).map, 4);
    EXPECT_EQ(saved("Output3MapFunction"), "1\n");
}

TEST_F(OutputMap, BackWithoutAChangeSavesNothing) {
    openMap(2);
    writeOldConfig();
    // Two clicks tick the box and clear it again. What counts as a change is the resulting map,
    // not the clicking.
    click(map().SensorList()->Box(5));
    click(map().SensorList()->Box(5));
    mapBack();
    EXPECT_FALSE(configWritten());
    EXPECT_EQ(screen().SensorText()->Text(), u"Sensor #2");
}

TEST_F(OutputMap, HomeStoresTheMapAndLeavesBothScreens) {
    openMap(2);
    click(map().SensorList()->Box(7));
    click(child(&map(), kOutputMapHomeId));
    EXPECT_EQ(map().Parent(), nullptr);
    EXPECT_EQ(screen().Parent(), nullptr);
    // Sensor n has bit n - 1: the default sensor 2 gives 2 and the added sensor 7 gives 64,
    // together 66.
    EXPECT_EQ(stored(2).map, 2 | 64);
    EXPECT_EQ(saved("Output2Map"), "66\n");
}

TEST_F(OutputMap, AMapLeftUpWhenTheHomeScreenWentHomeIsGoneWhenTheOutputOpensAgain) {
    openMap(2);
    click(map().SensorList()->Box(4));
    // Goes home by a direct call rather than the map's own Home button, with the map still
    // attached to the output screen.
    home().ReturnHome();
    ASSERT_EQ(screen().Parent(), nullptr);
    open(2);
    // The map hangs on the output screen, so it could reappear with it. Both its parent and the
    // MapOpen state have to be cleared.
    EXPECT_EQ(map().Parent(), nullptr);
    EXPECT_FALSE(screen().MapOpen());
    EXPECT_EQ(stored(2).map, 2 | 8) << "stored as Home stores it";
    EXPECT_EQ(screen().SensorText()->Text(), u"Multiple");
}

TEST_F(OutputMap, NamesTheSensorToolsOfTheInspectionShownAndEmptiesTheOtherRows) {
    InspectionList& list = GetInspectionList();
    list.Clear();
    ASSERT_EQ(0, list.AddWithFreeSlot(Insp::kAreaTool, u"Three", false, 0));
    // With the list cleared first, the added inspection is the running one. Its own tools are
    // removed so that the rows depend only on the four appended below.
    Inspection& inspection = *list.GetRunning();
    inspection.removeAllTools();
    ASSERT_NE(nullptr, appendTool(inspection, Insp::kAreaTool, u"Cap"));
    ASSERT_NE(nullptr, appendTool(inspection, Insp::kLocateTool, u"Edge"));
    ASSERT_NE(nullptr, appendTool(inspection, Insp::kMatchTool, u"Label"));
    ASSERT_NE(nullptr, appendTool(inspection, Insp::kBlemishTool, u"Scratch"));
    InspBuf* buffer = GetMainFrame()->GetActiveInspBuf();
    ASSERT_NE(nullptr, buffer);
    // The map takes its names from the inspection in the active buffer, so the finished tool set
    // is copied there before the map opens.
    ASSERT_EQ(0, list.CopyInspection(buffer->inspection, nullptr));
    openMap(1);
    std::vector<std::u16string> names;
    for (int32_t n = 1; n <= kOutputMapSensors; ++n)
        names.push_back(map().SensorList()->Name(n)->Text());
    // The locate tool "Edge" gets no row, and the tools after it move up: three names fill rows 1
    // to 3 and the other four rows stay empty.
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"Cap", u"Label", u"Scratch", u"", u"", u"", u""}));
}

} // namespace
