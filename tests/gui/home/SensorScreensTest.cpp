/*
 * Drives the screens that list, delete, rename, move and add sensors and choose the sensor mode,
 * then checks what became of the running inspection. A test stores an inspection, opens a screen
 * and posts the messages its controls would send; pumping the queue lets the screen act on them.
 * Answers to message boxes are queued before the pump, and the boxes shown are recorded for
 * comparison. Tests that loop over separate cases clear the inspection list first, while the steps
 * of the move test build on each other.
 */
#include "datastore/files/ConfigFile.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/SelectSensorTypeScrn.h"
#include "gui/setup/SensorsScrn.h"
#include "inspection/SpatialTool.h"
#include "inspection/TestCondition.h"
#include "inspection/TestTool.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegEditBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/AdvListViewActionCtrl.h"
#include "shell/widgets/AdvSignals.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "support/HomeInFolder.h"
#include "support/SensorFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Insp::kAreaTool;
using Insp::kAutoExposureTool;
using Insp::kBarcodeTool;
using Insp::kBlemishTool;
using Insp::kLocateTool;
using Insp::kMatchTool;
using Insp::kSortTool;
using Names = std::vector<std::string>;
using Shown = std::vector<std::tuple<std::u16string, std::u16string, uint16_t>>;

constexpr const char16_t* kLocate1 = u"The Locate1 Tool";
constexpr const char16_t* kLocate2 = u"The Locate2 Tool";
constexpr const char16_t* kDeleteQuestion = u"Are you sure you want to delete the sensor?";
constexpr int32_t kToolParameterPage = 32;

std::u16string sid(uint16_t id) {
    return LookupSidText(id);
}

// Walks the direct children only. A control that the screen has taken off is not found, even if
// its object still exists.
bool shows(const PegThing* screen, uint16_t id) {
    for (const PegThing* c = screen->First(); c != nullptr; c = c->Next())
        if (c->Id() == id)
            return true;
    return false;
}

// Holds pointers to screens taken from home, so they can be used only between SetUp and TearDown.
// The box answerer is the one object the fixture allocates itself.
struct SensorScreens : HomeInFolder {
    SensorScreens() : HomeInFolder("quelo-sensors-", u"Sensors") {}
    void SetUp() override {
        HomeInFolder::SetUp();
        // Every test starts without inspections; the base class has to be set up before, since
        // home and its screens come from there.
        emptyInspectionList(kOtherProductLine);
        screen = home->ScreensForTest().sensorsScrn;
        adder = home->ScreensForTest().addNewSensorScrn;
        answer = new BoxAnswer(home->messageBox);
    }
    void TearDown() override {
        // The answerer was built on home's message box, so it goes before the base class takes
        // home down.
        delete answer;
        HomeInFolder::TearDown();
    }

    // The running inspection "Parts" of slot 1 with the tools, on the
    // sensors screen as the menu opens it.
    Inspection* open(const std::vector<StoredTool>& tools) {
        store({{1, u"Parts", tools}});
        GetMenuHost().OpenSensorsScreen();
        // Storing an inspection also makes it the running one, which the screen opened above
        // shows.
        return GetInspectionList().GetRunning();
    }
    // Each inspection with "The Test Tool" at its tail.
    static void store(std::vector<StoredSlot> slots) {
        // The slots were passed by value, so the Test tool is added to a copy and the tables of
        // the tests keep their own tools.
        for (StoredSlot& s : slots)
            s.tools.push_back({Insp::kTestTool, u"The Test Tool"});
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(storeInspections(slots));
    }
    // There must be a running inspection, since the pointer is followed without a check.
    Inspection& running() const { return *GetInspectionList().GetRunning(); }
    AdvListViewActionInternal& list() const { return *screen->List()->List(); }
    // One tuple for each row: its title, the text of the sensor's kind and the row's value.
    std::vector<std::tuple<std::string, std::u16string, int32_t>> rows() const {
        std::vector<std::tuple<std::string, std::u16string, int32_t>> r;
        for (int32_t i = 0; i < list().RowCount(); ++i)
            r.emplace_back(narrow(list().RowTitle(i)), list().RowValueText(i),
                           list().GetRowValue(i));
        return r;
    }
    Names rowNames() const {
        Names names;
        for (int32_t i = 0; i < list().RowCount(); ++i)
            names.push_back(narrow(list().RowTitle(i)));
        return names;
    }
    // An expanded row's button, as the list tells the screen; a box it asks
    // with is answered by the button given.
    void rowButton(int32_t row, int32_t button, uint16_t answerWith = 0) {
        // The buttons belong to an expanded row, so the row is opened before one of them is
        // reported.
        list().OpenRow(row);
        // The message carries the row as datum and the button as payload. It only waits in the
        // queue here, which leaves time to queue the answer before the pump delivers it. An answer
        // of 0 means that no box is expected.
        post(screen, AdvSignalType(kMsgRowButton, kSensorsListId), uint16_t(row), button);
        if (answerWith != 0)
            answer->queue(answerWith);
        kit.pump();
    }
    void post(PegThing* to, uint16_t type, uint16_t datum = 0, int32_t payload = 0) {
        PegMessage m(type, datum, to);
        m.payload.value = payload;
        kit.queue.Push(m);
    }
    // The click of a control of the screen, as the control tells it.
    void clicked(PegThing* to, uint16_t id, uint16_t answerWith = 0) {
        // The source is looked up among the children of the screen, so clicking a control that the
        // screen does not show at the moment fails the assertion instead of passing unnoticed.
        PegMessage m(SignalType(id, kSignalClicked), 0, to);
        for (PegThing* c = to->First(); c != nullptr; c = c->Next())
            if (c->Id() == id)
                m.source = c;
        ASSERT_NE(m.source, nullptr) << id;
        kit.queue.Push(m);
        if (answerWith != 0)
            answer->queue(answerWith);
        kit.pump();
    }
    // Reading empties the record. Each call gives the boxes since the last one, so a case never
    // sees those of the case before.
    Shown shown() {
        Shown s;
        for (const BoxAnswer::Shown& b : answer->shown)
            s.emplace_back(b.title, b.text, b.style);
        answer->shown.clear();
        return s;
    }
    // The items carry the tool kind as their id, so the ids in order are the kinds on offer.
    std::vector<int32_t> kindIds() const {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < adder->KindList()->Count(); ++i)
            ids.push_back(adder->KindList()->Item(i)->Id());
        return ids;
    }
    // A kind that is not on offer leaves the selection as it was.
    void chooseKind(int32_t kind) {
        PegComboBox* kinds = adder->KindList();
        for (int32_t i = 0; i < kinds->Count(); ++i)
            if (kinds->Item(i)->Id() == kind)
                kinds->SetSelected(i);
    }

    SensorsScrn* screen = nullptr;
    AddNewSensorScrn* adder = nullptr;
    BoxAnswer* answer = nullptr;
};

TEST_F(SensorScreens, ListsOnlyTheSensorsByPositionWithTheirKinds) {
    open({{kLocateTool, kLocate1},
          {kLocateTool, kLocate2},
          {kAutoExposureTool, u"Exposure"},
          {kAreaTool, u"Area1"},
          {kBlemishTool, u"Flaw"},
          {kMatchTool, u"Match1"},
          {kBarcodeTool, u"Code"},
          {kSortTool, u"Sorter"}});
    EXPECT_EQ(screen->Parent(), home);
    EXPECT_EQ(screen->Title()->Text(), u"Sensors: Parts");
    // The values count the sensors, not the tools: Area1 is the fourth tool but has the value 1,
    // because the two Locate tools and the AutoExposure tool before it get no row. The Test tool
    // at the tail gets none either.
    EXPECT_EQ(rows(), (std::vector<std::tuple<std::string, std::u16string, int32_t>>{
                          {"Area1", u"Area", 1},
                          {"Flaw", u"Blemish", 2},
                          {"Match1", u"Match", 3},
                          {"Code", u"Barcode", 4},
                          {"Sorter", u"Sort", 5}}));

    GetInspectionList().Clear();
    // Clearing the list does not go through the screen, so the title is refreshed by hand. Without
    // a running inspection it loses the name.
    screen->UpdateTitle();
    EXPECT_EQ(screen->Title()->Text(), u"Sensors");
    EXPECT_EQ(screen->List()->Parent(), nullptr) << "no list without a running inspection";
}

TEST_F(SensorScreens, DeleteAsksAndTakesTheSensorTheLocateToolsOnlyInTheMotionCase) {
    const std::u16string motion =
        std::u16string(kDeleteQuestion) + u"\n\nMotion setting will be disabled.";
    // The left button of the question is Yes, the right one No; a plain notice has only the centre
    // one. In the first case only Area1 counts as a sensor, so a notice comes instead of a
    // question. In the second, Area1 is the last Area or Blemish sensor beside Locate tools, so
    // both of these go with it and Match1 stays. In the third, Area1 remains after Flaw is
    // deleted, which is enough to keep them.
    struct Case {
        const char* what;
        std::vector<StoredTool> tools;
        int32_t row;
        uint16_t answer;
        Shown asked;
        Names left;
        bool changed;
    } cases[] = {
        {"the only sensor: Locate and AutoExposure tools are none",
         {{kLocateTool, kLocate1}, {kAutoExposureTool, u"Exposure"}, {kAreaTool, u"Area1"}},
         0,
         kBoxCentreButtonId,
         {{sid(1444), sid(1203), kBoxOk}},
         {"The Locate1 Tool", "Exposure", "Area1", "The Test Tool"},
         false},
        {"the only Area sensor with motion: the Locate tools go too",
         {{kLocateTool, kLocate1},
          {kLocateTool, kLocate2},
          {kAreaTool, u"Area1"},
          {kMatchTool, u"Match1"}},
         0,
         kBoxLeftButtonId,
         {{sid(1441), motion, kBoxYesNo}},
         {"Match1", "The Test Tool"},
         true},
        {"one of two Area or Blemish sensors: the Locate tools stay",
         {{kLocateTool, kLocate1},
          {kLocateTool, kLocate2},
          {kAreaTool, u"Area1"},
          {kBlemishTool, u"Flaw"}},
         1,
         kBoxLeftButtonId,
         {{sid(1441), kDeleteQuestion, kBoxYesNo}},
         {"The Locate1 Tool", "The Locate2 Tool", "Area1", "The Test Tool"},
         true},
        {"No keeps it",
         {{kAreaTool, u"Area1"}, {kMatchTool, u"Match1"}},
         1,
         kBoxRightButtonId,
         {{sid(1441), kDeleteQuestion, kBoxYesNo}},
         {"Area1", "Match1", "The Test Tool"},
         false},
    };
    for (const Case& c : cases) {
        GetInspectionList().Clear();
        open(c.tools);
        // The screen outlives the cases, so a flag set by one delete would still be set in the
        // next case.
        screen->changed = false;
        rowButton(c.row, kSensorRowDelete, c.answer);
        EXPECT_EQ(shown(), c.asked) << c.what;
        EXPECT_EQ(toolNamesOf(running()), c.left) << c.what;
        EXPECT_EQ(screen->changed, c.changed) << c.what;
        // The expected rows come from the expected tools: whatever is not a sensor is left out,
        // the order stays.
        Names sensors;
        for (const std::string& name : c.left)
            if (name != "The Locate1 Tool" && name != "The Locate2 Tool" && name != "Exposure" &&
                name != "The Test Tool")
                sensors.push_back(name);
        EXPECT_EQ(rowNames(), sensors) << c.what;
    }
}

TEST_F(SensorScreens, ARefusedDeleteKeepsTheSensorItsConditionsAndTheFlagClear) {
    Inspection* parts =
        open({{kAreaTool, u"Area1"}, {kAreaTool, u"Area2"}, {kMatchTool, u"Match1"}});
    Insp::Tool* area1 = parts->findToolByName(u"Area1");
    auto* area2 = static_cast<Insp::SpatialTool*>(parts->findToolByName(u"Area2"));
    // Area2 now depends on Area1. This makes the engine refuse to delete Area1 even after the
    // question was answered with Yes.
    ASSERT_EQ(area2->setAnchorTool(area1), 0);
    Insp::TestCondition* condition = nullptr;
    Insp::TestTool* test = parts->getTestTool(u"The Test Tool");
    ASSERT_EQ(test->createConditionAtHead(Insp::kIntegerRangeCondition, &condition), 0);
    // The condition is there to show that nothing is cleaned up early: if the screen removed
    // conditions before the engine had agreed, a refused delete would leave the sensor without its
    // test.
    condition->setSourceTool(area1);

    rowButton(0, kSensorRowDelete, kBoxLeftButtonId);
    // Only the question is recorded; the refusal itself brings no second box.
    EXPECT_EQ(shown(), (Shown{{sid(1441), kDeleteQuestion, kBoxYesNo}}));
    EXPECT_EQ(toolNamesOf(*parts), (Names{"Area1", "Area2", "Match1", "The Test Tool"}));
    EXPECT_EQ(test->getCondition(area1), condition) << "its pass condition stays";
    EXPECT_FALSE(screen->changed);
    EXPECT_EQ(rowNames(), (Names{"Area1", "Area2", "Match1"}));
}

TEST_F(SensorScreens, RenameComparesNamesExactlyAndTakesAtMost31Characters) {
    // Empty and unchanged names end the entry quietly and do not set the flag. Names are compared
    // with their case, so match1 is accepted beside Match1, while a second Match1 brings a notice
    // and keeps the old name.
    struct Case {
        const char* what;
        const char16_t* text;
        Shown asked;
        Names tools;
        bool changed;
    } cases[] = {
        {"empty", u"", {}, {"Area1", "Match1", "The Test Tool"}, false},
        {"the same", u"Area1", {}, {"Area1", "Match1", "The Test Tool"}, false},
        {"another tool's",
         u"Match1",
         {{sid(1213), u"A tool with the same name already exists", kBoxOk}},
         {"Area1", "Match1", "The Test Tool"},
         false},
        {"another tool's in another case",
         u"match1",
         {},
         {"match1", "Match1", "The Test Tool"},
         true},
    };
    for (const Case& c : cases) {
        GetInspectionList().Clear();
        open({{kAreaTool, u"Area1"}, {kMatchTool, u"Match1"}});
        screen->changed = false;
        rowButton(0, kSensorRowRename);
        SensorNameEditScrn* entry = home->Menus().NameEntry();
        ASSERT_EQ(entry->Parent(), home) << c.what;
        EXPECT_EQ(entry->Title()->Text(), sid(1451)) << c.what;
        EXPECT_EQ(entry->GetText(), u"Area1") << c.what;
        entry->SetText(c.text);
        // An answer is queued only where a box is expected, which is the clash of names.
        clicked(entry, kNameDoneId, c.asked.empty() ? 0 : kBoxCentreButtonId);
        EXPECT_EQ(shown(), c.asked) << c.what;
        EXPECT_EQ(toolNamesOf(running()), c.tools) << c.what;
        EXPECT_EQ(rowNames()[0], c.tools[0]) << c.what;
        EXPECT_EQ(screen->changed, c.changed) << c.what;
        // The entry screen is shared and gets a shorter limit for the time of a rename. The old
        // limit has to come back however the rename ends, also after an empty name or a clash.
        EXPECT_EQ(entry->EditBox()->MaxLength(), kNameEntryLength) << "given back to the others";
    }

    // The inspection of the last case is still open, with match1 in row 0 and Match1 in row 1.
    rowButton(1, kSensorRowRename);
    SensorNameEditScrn* entry = home->Menus().NameEntry();
    entry->SetText(u"");
    KeyboardCtrl* keys = entry->Keyboard();
    // Forty clicks on the middle of one key go through the real keyboard path, where the limit
    // applies; the last nine must have no effect.
    for (int32_t i = 0; i < 40; ++i)
        kit.clickAt((keys->Key(0)->Rect().left + keys->Key(0)->Rect().right) / 2,
                    (keys->Key(0)->Rect().top + keys->Key(0)->Rect().bottom) / 2);
    EXPECT_EQ(entry->GetText().size(), 31u) << "a tool name holds 31 characters";
    const std::u16string typed = entry->GetText();
    clicked(entry, kNameDoneId);
    // This inspection has no Locate tools, so row 1 is also the second tool of the chain.
    EXPECT_EQ(narrow(running().firstTool->next->name), narrow(typed.c_str()));
    EXPECT_EQ(list().RowTitle(1), typed) << "the row shows the name the tool has";
}

TEST_F(SensorScreens, MovesFollowTheEngineAndRefusedOnesShowNothing) {
    open({{kLocateTool, kLocate1},
          {kAreaTool, u"Area1"},
          {kMatchTool, u"Match1"},
          {kBlemishTool, u"Flaw"}});
    // The steps run on one inspection. The first two are refused, because a sensor may not pass
    // the Locate tool in front or the Test tool at the end. Then Area1 goes down past Match1, and
    // Area1 is in row 1 when Flaw moves up from row 2, which gives Match1, Flaw, Area1.
    struct Step {
        const char* what;
        int32_t row;
        int32_t button;
        Names order;
    } steps[] = {
        {"the first sensor up: a Locate tool before it",
         0,
         kSensorRowUp,
         {"Area1", "Match1", "Flaw"}},
        {"the last sensor down: the Test tool after it",
         2,
         kSensorRowDown,
         {"Area1", "Match1", "Flaw"}},
        {"down", 0, kSensorRowDown, {"Match1", "Area1", "Flaw"}},
        {"up", 2, kSensorRowUp, {"Match1", "Flaw", "Area1"}},
    };
    for (const Step& s : steps) {
        // An answer is queued although no box should come; one that came anyway would be answered,
        // recorded and caught by the next check.
        rowButton(s.row, s.button, kBoxCentreButtonId);
        EXPECT_EQ(shown(), Shown{}) << s.what;
        EXPECT_EQ(rowNames(), s.order) << s.what;
        Names tools = {"The Locate1 Tool"};
        tools.insert(tools.end(), s.order.begin(), s.order.end());
        tools.push_back("The Test Tool");
        EXPECT_EQ(toolNamesOf(running()), tools) << s.what;
        // Moves act on the inspection at once and do not set the flag, not even those that
        // succeed.
        EXPECT_FALSE(screen->changed) << s.what;
    }
    // Row 0 has held Match1 since the third step and still has the value 1, so a value must not be
    // taken as the mark of a certain sensor.
    EXPECT_EQ(list().GetRowValue(0), 1) << "values stay with the places";
}

TEST_F(SensorScreens, ChoosingASensorAppliesTheChangesAndOpensItsParameterPage) {
    open({{kAreaTool, u"Area1"}, {kMatchTool, u"Match1"}, {kBlemishTool, u"Flaw"}});
    rowButton(0, kSensorRowDelete, kBoxLeftButtonId);
    ASSERT_TRUE(screen->changed);
    // The payload holds the row. Closing a row is reported with -1, which must neither leave the
    // screen nor index the list.
    post(screen, AdvSignalType(kMsgRowChosen, kSensorsListId), 0xFFFF, -1);
    kit.pump();
    EXPECT_EQ(screen->Parent(), home) << "a closed row chooses nothing";

    // Area1 is gone, so the rows are Match1 and Flaw, and row 1 means Flaw.
    post(screen, AdvSignalType(kMsgRowChosen, kSensorsListId), 0xFFFF, 1);
    kit.pump();
    // Leaving for the parameter page applies the pending delete, and that clears the flag.
    EXPECT_FALSE(screen->changed);
    EXPECT_EQ(narrow(GetSelectedToolRef().name), "Flaw");
    EXPECT_EQ(GetSelectedToolRef().type, kBlemishTool);
    EXPECT_EQ(home->CurrentMenuPage(), kToolParameterPage);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(ConfigChangedMark, 0) << "nothing is marked for saving";
}

TEST_F(SensorScreens, AddSensorOffersSortOnlyWithoutOneAndNewInspectionsAllFour) {
    // All steps use the same screen object. The third repeats the first to show that Sort, put on
    // offer for the new inspection in between, is taken away again when a sensor is added to an
    // inspection that already has one.
    struct Step {
        const char* what;
        std::vector<StoredTool> tools;
        int32_t mode;
        std::vector<int32_t> kinds;
        uint16_t title;
    } steps[] = {
        {"a Sort inspection",
         {{kSortTool, u"Sorter"}},
         kAddSensorMode,
         {kAreaTool, kBlemishTool, kMatchTool},
         16},
        {"a new inspection after it",
         {{kSortTool, u"Sorter"}},
         kNewInspectionMode,
         {kAreaTool, kBlemishTool, kMatchTool, kSortTool},
         17},
        {"a Sort inspection again",
         {{kSortTool, u"Sorter"}},
         kAddSensorMode,
         {kAreaTool, kBlemishTool, kMatchTool},
         16},
        {"an Area inspection",
         {{kAreaTool, u"Area1"}},
         kAddSensorMode,
         {kAreaTool, kBlemishTool, kMatchTool, kSortTool},
         16},
    };
    for (const Step& s : steps) {
        GetInspectionList().Clear();
        store({{1, u"Parts", s.tools}});
        // A known selection is set first, so that the index checked below tells whether opening
        // the screen changed it.
        adder->KindList()->SetSelected(0);
        GetMenuHost().OpenAddNewSensor(s.mode);
        EXPECT_EQ(kindIds(), s.kinds) << s.what;
        EXPECT_EQ(adder->Title()->Text(), sid(s.title)) << s.what;
        // Index 2 is Match. Opening selects it for a new inspection and where Sort is missing;
        // with all four kinds in add mode the 0 set above stays.
        EXPECT_EQ(adder->KindList()->GetSelectedIndex(),
                  s.mode == kNewInspectionMode || s.kinds.size() == 3 ? 2 : 0)
            << s.what;
        // The two pairs of buttons exclude each other: Add and Back when a sensor is added, Cancel
        // and Next for a new inspection.
        const bool adding = s.mode == kAddSensorMode;
        for (uint16_t id : {kAddSensorAddId, kAddSensorBackId})
            EXPECT_EQ(shows(adder, id), adding) << s.what << " " << id;
        for (uint16_t id : {kAddSensorCancelId, kAddSensorNextId})
            EXPECT_EQ(shows(adder, id), !adding) << s.what << " " << id;
        home->ReturnHome();
    }
    // Item 1 is Blemish. Its description appears only after the pump has delivered the choice to
    // the screen.
    adder->KindList()->Choose(1);
    kit.pump();
    EXPECT_EQ(adder->Description()->Text(), sid(90));
}

TEST_F(SensorScreens, AddingASensorThatDoesNotFitSaysWhyInTheFixedOrder) {
    // The count is the one after the attempt. Area and Sort come to 1,504,692 and fit; Barcode and
    // Sort come to 2,775,036 and do not, which gives text 1206. An inspection with Sort and three
    // more sensors is full and gives 1205, and a full one without Sort gives 1204.
    struct Case {
        const char* what;
        std::vector<StoredTool> tools;
        int32_t kind;
        Shown told;
        size_t sensors;
    } cases[] = {
        {"Sort to an Area inspection fits: 229,656 + 1,275,036",
         {{kAreaTool, u"Area1"}},
         kSortTool,
         {},
         2},
        {"Sort to a Barcode inspection: 1,500,000 + 1,275,036",
         {{kBarcodeTool, u"Code"}},
         kSortTool,
         {{sid(20), sid(1206), kBoxOk}},
         1},
        {"anything to a full Sort inspection",
         {{kSortTool, u"Sorter"}, {kAreaTool, u"A"}, {kAreaTool, u"B"}, {kAreaTool, u"C"}},
         kBlemishTool,
         {{sid(20), sid(1205), kBoxOk}},
         4},
        {"an Area sensor to a full inspection",
         {{kBarcodeTool, u"Code"}, {kBlemishTool, u"F1"}, {kBlemishTool, u"F2"}},
         kAreaTool,
         {{sid(20), sid(1204), kBoxOk}},
         3},
    };
    for (const Case& c : cases) {
        GetInspectionList().Clear();
        open(c.tools);
        screen->changed = false;
        clicked(screen, kSensorsAddId);
        ASSERT_EQ(adder->Parent(), home) << c.what;
        // The kind is chosen after the screen was opened, since opening rebuilds the offer and may
        // move the selection.
        chooseKind(c.kind);
        clicked(adder, kAddSensorAddId, kBoxCentreButtonId);
        EXPECT_EQ(shown(), c.told) << c.what;
        // The rows and the engine's own count are both compared, so a list that was not refreshed
        // after the add is noticed as well.
        EXPECT_EQ(size_t(list().RowCount()), c.sensors) << c.what;
        EXPECT_EQ(size_t(running().getSensorToolCount()), c.sensors) << c.what;
        EXPECT_TRUE(screen->changed) << c.what << ": marked whether or not it was added";
        EXPECT_EQ(adder->Parent(), nullptr) << c.what;
    }
}

TEST_F(SensorScreens, ModeOffersLiveModeAndApplyMakesSlot1TheStartupOnlyWhenItIsStored) {
    SelectSensorTypeScrn* mode = home->ScreensForTest().selectSensorTypeScrn;
    struct Case {
        const char* what;
        std::vector<int32_t> slots;
        int32_t startupBefore;
        int32_t startupAfter;
    } cases[] = {
        {"slot 1 stored", {1, 4}, 4, 1},
        {"slot 1 empty: the start-up stays", {2, 4}, 4, 4},
    };
    for (const Case& c : cases) {
        GetInspectionList().Clear();
        // The slots are stored one call at a time, and the last one stored is the one that runs:
        // slot 4 in both cases.
        for (int32_t slot : c.slots)
            store({{slot,
                    slot == 1   ? u"First"
                    : slot == 2 ? u"Second"
                                : u"Fourth",
                    {{kAreaTool, u"Area1"}}}});
        // The start-up begins at slot 4, so a change to slot 1 can only come from Apply.
        ASSERT_EQ(DevSettingsSetStartupInspection(c.startupBefore, 0, 0), 0) << c.what;
        home->Menus().OpenSensorType();
        ASSERT_EQ(mode->Parent(), home) << c.what;
        EXPECT_EQ(mode->Title()->Text(), sid(1445)) << c.what;
        ASSERT_EQ(mode->Choices()->Count(), 1) << c.what;
        EXPECT_EQ(mode->Choices()->Item(0)->Id(), kLiveModeChoice) << c.what;
        EXPECT_EQ(mode->Choices()->GetSelectedIndex(), 0) << c.what;
        EXPECT_EQ(mode->Description()->Text(), sid(1158)) << c.what;
        clicked(mode, kSensorTypeApplyId);
        int32_t startup = 0;
        DevSettingsGetStartupInspection(startup);
        EXPECT_EQ(startup, c.startupAfter) << c.what;
        // A null pointer asks for the slot of the running inspection. Applying live mode may
        // change the start-up, but it does not switch inspections.
        EXPECT_EQ(GetInspectionList().GetSlotOf(nullptr), c.slots.back())
            << c.what << ": the running inspection stays";
        EXPECT_EQ(mode->Parent(), nullptr) << c.what;
    }
}

TEST_F(SensorScreens, SensorTypeOfAFirstGenerationModelRunsItsFixedInspection) {
    // Replaces the list that SetUp made, because the choices of the mode screen depend on the
    // model.
    emptyInspectionList(kOtherProductLine, Edition::Tolv, 1);
    store({{3, u"Area", {{kAreaTool, u"Area1"}}},
           {1, u"Match", {{kMatchTool, u"Match1"}}},
           {2, u"Blemish", {{kBlemishTool, u"Flaw"}}}});
    SelectSensorTypeScrn* mode = home->ScreensForTest().selectSensorTypeScrn;
    home->Menus().OpenSensorType();
    EXPECT_EQ(mode->Title()->Text(), sid(1459));
    std::vector<std::tuple<int32_t, std::u16string>> items;
    for (int32_t i = 0; i < mode->Choices()->Count(); ++i)
        items.emplace_back(mode->Choices()->Item(i)->Id(),
                           static_cast<PegPrompt*>(mode->Choices()->Item(i))->Text());
    // The items come as Area, Blemish, Match although they were stored as Area, Match, Blemish.
    // Each carries its slot as id, so the ids read 3, 2, 1.
    EXPECT_EQ(items, (std::vector<std::tuple<int32_t, std::u16string>>{
                         {3, u"Area"}, {2, u"Blemish"}, {1, u"Match"}}));
    EXPECT_EQ(mode->Choices()->GetSelectedIndex(), 0) << "the running Area inspection's";

    // Item 1 is Blemish in slot 2. Here Apply both runs the chosen inspection and makes it the
    // start-up, whereas live mode leaves the running one alone.
    mode->Choices()->SetSelected(1);
    clicked(mode, kSensorTypeApplyId);
    EXPECT_EQ(GetInspectionList().GetSlotOf(nullptr), 2);
    int32_t startup = 0;
    DevSettingsGetStartupInspection(startup);
    EXPECT_EQ(startup, 2);
    // The edition is not part of the fixture and would carry over into the tests that follow.
    SetEdition(Edition::Marq);
}

// The configuration written when the emulator ends holds the names and the
// order the screen left.
TEST_F(SensorScreens, TheSavedConfigurationHoldsTheNamesAndOrderTheScreenLeft) {
    Inspection* parts = open({{kLocateTool, kLocate1},
                                   {kAreaTool, u"Area1"},
                                   {kMatchTool, u"Match1"},
                                   {kBlemishTool, u"Flaw"},
                                   {kMatchTool, u"Gone"}});
    Insp::TestTool* test = parts->getTestTool(u"The Test Tool");
    // Each condition goes in at the head, so the one for Flaw ends up in front of the one for
    // Gone.
    for (const char16_t* source : {u"Gone", u"Flaw"}) {
        Insp::TestCondition* condition = nullptr;
        ASSERT_EQ(test->createConditionAtHead(Insp::kIntegerRangeCondition, &condition), 0);
        condition->setSourceTool(parts->findToolByName(source));
    }
    // The rows start as Area1, Match1, Flaw, Gone. Deleting row 3 takes Gone; row 0 down gives
    // Match1, Area1, Flaw; row 2 up gives Match1, Flaw, Area1; and the rename turns Match1 into
    // First. Each call relies on the order the one before has left.
    rowButton(3, kSensorRowDelete, kBoxLeftButtonId);
    rowButton(0, kSensorRowDown);
    rowButton(2, kSensorRowUp);
    rowButton(0, kSensorRowRename);
    home->Menus().NameEntry()->SetText(u"First");
    clicked(home->Menus().NameEntry(), kNameDoneId);
    clicked(screen, kSensorsBackId);
    EXPECT_EQ(ConfigChangedMark, 0);

    // Only the condition of Flaw is left. Deleting a sensor takes its condition out of the chain,
    // or the saved test would refer to a tool that no longer exists.
    EXPECT_EQ(test->firstCondition->next, nullptr) << "the deleted sensor's condition went";
    // Leaving the screen has marked nothing for saving, so the test writes the file itself and
    // reads the names and their order back from it.
    ASSERT_TRUE(WriteSystemConfigFile(false));
    EXPECT_EQ(
        ArchivedStore(folder + "/CONFIG.CFG"),
        "startup 1\nInsp0001.bin Parts: The Locate1 Tool, First, Flaw, Area1, The Test Tool\n");
}

} // namespace
