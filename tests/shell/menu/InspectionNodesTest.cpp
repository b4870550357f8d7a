/*
 * Runs menu nodes for the log, inspection-name and inspection-list rows and checks what each one
 * does. A test finds a node by its number, calls its action and, where it has one, its leave
 * function, then compares the calls that the fake host recorded. host.take() hands over those
 * calls and empties the list, so each check covers only what happened since the take before it.
 * The settings hooks do the same for logged records, which show whether a value was really stored.
 * The fixture starts each test with two stored inspections, of which "Nodes" is the running one.
 */
#include "shell/menu/InspectionNodes.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/TestTool.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/menu/MenuNodeTable.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "support/FakeMenuHost.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
// Counts the calls of the goBack link. The constructor and each channel log case set it to 0, so a
// count never carries over.
int gBacks = 0;

struct InspectionNodes : ::testing::Test {
    InspectionNodes() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kOtherProductLine);
        storeInspection(u"Other", 2);
        // This is the running inspection that the tests rename. "Other" exists so that a rename
        // can meet a name already in use.
        storeInspection(u"Nodes", 1);
        host.options = options;
        host.nameEntry = entry;
        HomeLinks links;
        links.helpWindow = &help;
        links.goBack = [] { ++gBacks; };
        SetHomeLinks(links);
        gBacks = 0;
        ConfigChangedMark = 0;
        // Comes last, so that records logged while the inspections were stored do not turn up in a
        // test's first events().
        hooks.take();
    }
    // The links hold the address of the member help, which is destroyed right after this body, so
    // they are cleared first.
    ~InspectionNodes() override {
        SetHomeLinks(HomeLinks());
        // Only a window without a parent is deleted here. One that a test left on the screen is
        // left to the tree it hangs in.
        for (PegThing* t : std::vector<PegThing*>{options, entry})
            if (t->Parent() == nullptr)
                delete t;
    }

    // A failed ASSERT returns from this helper only, so the calling test still runs its own checks
    // after a missing node.
    void run(int32_t id) {
        const MenuNode* node = FindMenuNode(id);
        ASSERT_NE(node, nullptr) << id;
        ASSERT_NE(node->action, nullptr) << id;
        node->action();
    }
    std::u16string runningName() {
        // The zeroed buffer makes the result an empty string if nothing is written to it.
        char16_t name[kInspNameUnits] = {};
        InspGetNameA(name, nullptr);
        return name;
    }
    // The event values of the records logged since the last look.
    std::vector<std::pair<int32_t, int32_t>> events() {
        std::vector<std::pair<int32_t, int32_t>> e;
        for (const auto& c : hooks.contexts)
            e.emplace_back(c.ctxA, c.ctxB);
        // The pairs are copied out before the records are dropped, so the next call sees only
        // newer ones.
        hooks.take();
        return e;
    }
    // Types the text into the open entry and finishes it.
    void rename(const char16_t* text) {
        run(146);
        entry->SetText(text);
        // Both takes throw away what opening the entry recorded. What a test reads afterwards
        // comes from leaving it alone.
        host.take();
        hooks.take();
        RenameInspectionLeave();
    }

    // Members are built in this order and destroyed in reverse, so the toolkit is there before the
    // first window is made and outlives help.
    ToolkitHarness kit;
    RecordingSettingsHooks hooks;
    FakeMenuHost host;
    HelpWnd help{PegRect(0, 0, 399, 299)};
    MultipleRadioButtons* options = new MultipleRadioButtons;
    SensorNameEditScrn* entry = new SensorNameEditScrn;
};

TEST_F(InspectionNodes, ScreenNodesOpenTheirScreenAndHelp) {
    struct Case {
        int32_t id;
        const char* call;
        uint16_t help; // 0: unchanged
    } cases[] = {
        {144, "management 0", 970}, {145, "management 1", 0},      {148, "management 2", 0},
        {150, "management 3", 903}, {149, "inspection number", 0},
    };
    for (const Case& c : cases) {
        // No case expects the body 1, so finding 1 afterwards proves that the node left the help
        // alone.
        help.SetBodySid(1);
        run(c.id);
        EXPECT_EQ(host.take(), Calls{c.call}) << c.id;
        EXPECT_EQ(help.BodySid(), c.help != 0 ? c.help : 1) << c.id;
        EXPECT_FALSE(host.screenOpen) << c.id;
    }
}

// The same node makes a different host call depending on the edition the list was emptied with:
// "add inspection 7" in the fixture's, "add sensor 1" with Tolv. The limit is then tested in the
// second setup.
TEST_F(InspectionNodes, AddNewIsRefusedWithItsBoxWhenThirtyAreStored) {
    run(147);
    EXPECT_EQ(host.take(), Calls{"add inspection 7"});
    emptyInspectionList(kOtherProductLine, Edition::Tolv);
    storeInspection(u"Nodes", 1);
    run(147);
    EXPECT_EQ(host.take(), Calls{"add sensor 1"});

    // Slot 1 is taken already, so slots 2 to 30 bring the list to exactly thirty.
    for (int32_t slot = 2; slot <= 30; ++slot)
        ASSERT_NE(storeInspection((u"Insp" + IntToText(slot)).c_str(), slot), nullptr) << slot;
    run(147);
    EXPECT_EQ(host.take(), Calls{"box 1269 1059 1"});
    ASSERT_NE(host.boxCallback, nullptr);
    host.boxCallback(PegMessage());
}

TEST_F(InspectionNodes, RenameOpensTheEntryWithTheRunningName) {
    help.SetBodySid(1);
    run(146);
    EXPECT_EQ(host.take(), Calls{"layout 13"});
    EXPECT_EQ(entry->Parent(), PegThing::Presentation());
    EXPECT_TRUE(entry->inUse);
    EXPECT_EQ(entry->target, nullptr);
    EXPECT_EQ(entry->Title()->Text(), LookupSidText(1085));
    EXPECT_EQ(entry->GetText(), u"Nodes");
    // Stored names hold 31 characters: the entry takes no more.
    entry->SetText(std::u16string(40, u'x').c_str());
    EXPECT_EQ(entry->GetText(), std::u16string(31, u'x'));
    RenameInspectionLeave();
    EXPECT_EQ(runningName(), std::u16string(31, u'x'));
    // The rename lowered the limit to 31 on an entry window that outlives it, so leaving has to
    // set kNameEntryLength again.
    EXPECT_EQ(entry->EditBox()->MaxLength(), kNameEntryLength);
    EXPECT_FALSE(entry->inUse);
    EXPECT_EQ(entry->Parent(), nullptr);
}

// Leaving the entry drops an unchanged or empty name without a word. Names are compared without
// regard to case: "other" clashes with the stored "Other" and brings up a box, while "NODES"
// clashes only with the inspection being renamed and is therefore stored.
TEST_F(InspectionNodes, RenameRules) {
    struct Case {
        const char16_t* text;
        const char16_t* name; // afterwards
        Calls calls;
        bool stored;
    } cases[] = {
        {u"Nodes", u"Nodes", {}, false},
        {u"", u"Nodes", {}, false},
        {u"other", u"Nodes", {"box 1213 1062 1"}, false},
        {u"NODES", u"NODES", {}, true}, // its own name in other letters
        {u"Renamed", u"Renamed", {}, true},
    };
    for (const Case& c : cases) {
        // Two of the cases change the name, so each one starts from "Nodes" again. A record logged
        // by this call is dropped inside rename().
        ASSERT_EQ(InspRename(u"Nodes", 0, nullptr, 0), kInspAccessOk);
        rename(c.text);
        EXPECT_EQ(runningName(), c.name);
        EXPECT_EQ(host.take(), c.calls);
        const auto logged = events();
        if (c.stored)
            EXPECT_EQ(logged, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
        else
            EXPECT_TRUE(logged.empty());
        EXPECT_EQ(entry->Parent(), nullptr);
        EXPECT_FALSE(entry->inUse);
    }
}

// RenameRules shows that "Renamed" is an acceptable name, so only the lock answer can be the
// reason for the box here. The entry still closes and the old name stays.
TEST_F(InspectionNodes, RefusedRenameShowsItsNotice) {
    run(146);
    entry->SetText(u"Renamed");
    host.take();
    hooks.lockAnswer = 77;
    RenameInspectionLeave();
    hooks.lockAnswer = 0;
    EXPECT_EQ(host.take(), Calls{"box 1231 1107 1"});
    EXPECT_EQ(runningName(), u"Nodes");
    EXPECT_EQ(entry->Parent(), nullptr);
}

TEST_F(InspectionNodes, LogModePaneChecksAndStoresTheMode) {
    struct Case {
        int32_t mode;
        // The ids do not follow the modes: mode 1 belongs to the last option, 42, so 39 + mode
        // would check the wrong button for modes 1 to 3.
        uint16_t checked;
    } cases[] = {{0, 39}, {1, 42}, {2, 40}, {3, 41}};
    for (const Case& c : cases) {
        ASSERT_EQ(DevSettingsSetInspLogMode(c.mode, 0, 0), kDevSettingsOk);
        run(37);
        EXPECT_EQ(options->GetSelectedId(), c.checked) << c.mode;
        EXPECT_EQ(options->Title()->Text(), LookupSidText(1469));
        EXPECT_NE(PegThing::Presentation()->InputFocus(), options);
        FindMenuNode(37)->leave();
    }
    // Options in order 39, 40, 41, 42 store 0, 2, 3, 1.
    const int32_t stored[] = {0, 2, 3, 1};
    for (int32_t i = 0; i < 4; ++i) {
        // Starts from a mode other than the expected one, so a click without effect cannot pass:
        // option 0 has to store 0 and starts from 1, the others start from 0.
        ASSERT_EQ(DevSettingsSetInspLogMode(i == 0 ? 1 : 0, 0, 0), kDevSettingsOk);
        run(37);
        PegRadioButton* b = options->Option(i);
        kit.clickAt(b->Rect().left + 4, b->Rect().top + 4);
        FindMenuNode(37)->leave();
        // -1 is none of the modes, so a read that writes nothing fails the check.
        int32_t mode = -1;
        DevSettingsGetInspLogMode(mode);
        EXPECT_EQ(mode, stored[i]) << i;
    }
}

// The serial port decides whether a page opens at all, and Ethernet then chooses between page 27
// with both ports and page 28 with serial only. Nodes 44 and 45 behave alike.
TEST_F(InspectionNodes, CommunicationLogsPageByThePorts) {
    struct Case {
        uint32_t serial, ethernet;
        Calls calls;
    } cases[] = {
        {1, 1, {"page 27 mode 2"}},
        {1, 0, {"page 28 mode 2"}},
        {0, 1, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        GetDeviceModelInfo().SetFields(2, 0, kOtherProductLine, c.serial, c.ethernet, 1, 0, 2);
        for (int32_t id : {44, 45}) {
            run(id);
            EXPECT_EQ(host.take(), c.calls) << c.serial << c.ethernet << " node " << id;
        }
    }
}

TEST_F(InspectionNodes, ChannelLogsOpenOrTellWhyNot) {
    struct Case {
        int32_t id;
        const char* call;
        const char* box; // title, text, style
    } cases[] = {
        {46, "channel log 1", "box 140 134 1"},
        {47, "channel log 2", "box 524 671 1"},
        {48, "channel log 3", "box 1024 1025 1"},
        {50, "channel log 999", "box 140 1043 1"},
    };
    for (const Case& c : cases) {
        host.logOpens = true;
        // The case before ended with a log that did not open, which left this flag true.
        host.screenOpen = false;
        run(c.id);
        EXPECT_EQ(host.take(), Calls{c.call}) << c.id;
        EXPECT_FALSE(host.screenOpen) << c.id;

        // If the log does not open, the attempt is still recorded, the box follows it and the
        // screen counts as open. Closing the box goes back exactly once.
        host.logOpens = false;
        run(c.id);
        EXPECT_EQ(host.take(), (Calls{c.call, c.box})) << c.id;
        EXPECT_TRUE(host.screenOpen) << c.id;
        gBacks = 0;
        ASSERT_NE(host.boxCallback, nullptr);
        host.boxCallback(PegMessage());
        EXPECT_EQ(gBacks, 1) << c.id;
    }
}

TEST_F(InspectionNodes, SystemLogWithoutALogOnlyMarksAScreenOpen) {
    run(43);
    EXPECT_EQ(host.take(), Calls{"system log"});
    EXPECT_FALSE(host.screenOpen);
    FindMenuNode(43)->leave();
    EXPECT_EQ(host.take(), Calls{"system log off"});
    host.logOpens = false;
    run(43);
    EXPECT_TRUE(host.screenOpen);
}

// These nodes have no action, so run() would fail on them and they are looked up directly.
TEST_F(InspectionNodes, LockAndDebugRowsAreGrey) {
    for (int32_t id : {52, 54, 55}) {
        const MenuNode* node = FindMenuNode(id);
        ASSERT_NE(node, nullptr) << id;
        EXPECT_EQ(node->enabled, 0) << id;
        EXPECT_EQ(node->action, nullptr) << id;
    }
}

TEST_F(InspectionNodes, TheLogViewStopsTheTriggerAndLeavingStartsItAgain) {
    for (int32_t id : {38, 36}) {
        for (bool logs : {false, true}) {
            host.viewerHasLogs = logs;
            host.zoomResets = 0;
            run(id);
            // The order matters: if the viewer has logs, "stat mode 3" comes straight after the
            // viewer opens and before the status bar changes.
            Calls open = {"log viewer", "status bar 1081", "status bar mode 4"};
            if (logs)
                open.insert(open.begin() + 1, "stat mode 3");
            EXPECT_EQ(host.take(), open) << id << logs;
            EXPECT_EQ(host.zoomResets, 1);

            ASSERT_NE(FindMenuNode(id)->leave, nullptr);
            FindMenuNode(id)->leave();
            EXPECT_EQ(host.take(), (Calls{"log viewer off", "log buttons off", "status bar mode 2",
                                          "status bar back", "stat mode 1"}))
                << id;
            // The count runs on from opening: one reset there and two on leaving make 3.
            EXPECT_EQ(host.zoomResets, 3);
            EXPECT_EQ(host.oneShots, 0) << "no logged frame was shown";
        }
    }
    // A logged frame shown: the live frame runs again, once.
    run(38);
    host.loggedFrameShown = true;
    InspLogViewExit();
    EXPECT_EQ(host.oneShots, 1);
    EXPECT_FALSE(host.loggedFrameShown);
}

TEST_F(InspectionNodes, DetailedLoggingStoresOnlyAChangedState) {
    ASSERT_EQ(DevSettingsSetIndustrialEthDetailedLogging(1, 0, 0), kDevSettingsOk);
    hooks.take();
    run(51);
    EXPECT_EQ(host.take(), Calls{"check box 1469 1469 875 632 1"});
    EXPECT_TRUE(host.screenOpen);
    FindMenuNode(51)->leave();
    EXPECT_EQ(events(), (std::vector<std::pair<int32_t, int32_t>>{})) << "unchanged";

    // 0 now differs from the stored 1, so leaving stores it and logs one record.
    host.checkBoxChecked = false;
    FindMenuNode(51)->leave();
    uint8_t detailed = 1;
    DevSettingsGetIndustrialEthDetailedLogging(detailed);
    EXPECT_EQ(detailed, 0);
    EXPECT_EQ(events().size(), 1u);

    // Without the screen nothing is stored.
    host.checkBoxOpen = false;
    // The box again differs from the stored value, 1 against 0, so only the closed screen can keep
    // it from being stored.
    host.checkBoxChecked = true;
    FindMenuNode(51)->leave();
    DevSettingsGetIndustrialEthDetailedLogging(detailed);
    EXPECT_EQ(detailed, 0);
}

TEST_F(InspectionNodes, TheTimeSummaryListsSensorToolsWithTheirFirstCondition) {
    Inspection& inspection = *GetInspectionList().GetRunning();
    Insp::Tool* area = appendTool(inspection, Insp::kAreaTool, u"Area");
    appendTool(inspection, Insp::kLocateTool, u"Locate");
    Insp::Tool* match = appendTool(inspection, Insp::kMatchTool, u"Match");
    Insp::Tool* blemish = appendTool(inspection, Insp::kBlemishTool, u"Blemish");
    auto* test =
        static_cast<Insp::TestTool*>(appendTool(inspection, Insp::kTestTool, u"The Test Tool"));
    ASSERT_NE(area, nullptr);
    ASSERT_NE(match, nullptr);
    ASSERT_NE(blemish, nullptr);
    ASSERT_NE(test, nullptr);
    // These times, and their sum 1.5 + 2.25 + 4 = 7.75, are exact in binary, so the six printed
    // decimals are exact too.
    area->myResultExecutionTimeMS = 1.5f;
    match->myResultExecutionTimeMS = 2.25f;
    blemish->myResultExecutionTimeMS = 4.0f;
    inspection.TotalInspTime = 7.75f;
    ASSERT_EQ(inspection.setName(u"Bottle"), 0);
    // Each condition goes to the head: the Area tool's first one passes,
    // the one behind it fails.
    struct Wire {
        Insp::Tool* source;
        int32_t outcome;
    } wires[] = {
        {match, Insp::kOutcomeFail}, {area, Insp::kOutcomeFail}, {area, Insp::kOutcomePass}};
    for (const Wire& w : wires) {
        // Added at the head one after the other, the conditions end up as Area pass, Area fail,
        // Match fail. The search for a tool's first condition gives 1 for Area and 0 for Match.
        // Blemish has no condition and also shows 0, and the Locate and Test tools get no row.
        Insp::TestCondition* c = nullptr;
        ASSERT_EQ(test->createConditionAtHead(Insp::kIntegerRangeCondition, &c), Insp::kToolOk);
        c->setSourceTool(w.source);
        c->myResultOutcome = w.outcome;
    }
    ListInspectionTimes(inspection);
    EXPECT_EQ(host.take(),
              (Calls{"summary rows cleared", "row Area 1.500000 1", "row Match 2.250000 0",
                     "row Blemish 4.000000 0", "total Bottle 7.750000"}));

    // Without a main frame there is no buffer to list.
    RefreshInspectionTimeSummary();
    EXPECT_EQ(host.take(), Calls{"summary table"});
}

} // namespace
