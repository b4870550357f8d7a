/*
 * Opens and leaves the menu nodes that edit an inspection's tools through sliders, a pull-up list,
 * an option pane and separate screens. The fixture stores one inspection with known tools and
 * select() picks the tool the nodes work on; then come run(), a change and leave(), in that order.
 * ToolHost writes down what the nodes ask of the home screen, and the hooks keep the events of the
 * stores. The usual rule under test is that a change is stored at once as kWhileChanging and again
 * as kOnLeave, while an untouched value is not stored.
 */
#include "shell/menu/ToolNodes.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/MatchTool.h"
#include "inspection/SpatialTool.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/menu/MenuNodeTable.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "support/FakeMenuHost.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"
#include "vision/regions/MaskedGenericShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using Events = std::vector<std::pair<int32_t, int32_t>>;
// The event values of a store made while the value is still being edited.
const Events kWhileChanging{{0, 1}};
// The event values of the final store, made when the node is left.
const Events kOnLeave{{1, 1}};

// A pair is stored with one event for each end: the events, told once.
Events distinct(Events e) {
    // Only equal neighbours are merged: {0, 1}, {0, 1} becomes one event, while {0, 1}, {1, 1}
    // stays two, so an unexpected leave event still shows.
    e.erase(std::unique(e.begin(), e.end()), e.end());
    return e;
}

// The home screen under the tool nodes: what they ask is written down.
class ToolHost : public FakeMenuHost {
public:
    PullUpComboBox* PullUpList() override { return pullUp; }
    void RunOneShot() override { note("run"); }
    // Noted as "run 1" to tell it from the plain "run"; the nodes of the locate tools ask for this
    // one.
    void RunOneShotTeach() override { note("run 1"); }
    bool UseSharedInspBuf() override {
        // The request is noted even when it is refused, so a test can see that a copy was tried
        // although no buffer was there.
        note("shared buffer");
        return shared != nullptr;
    }
    InspBuf* CurrentInspBuf() override { return shared; }
    InspBuf* ActiveInspBuf() override { return active; }
    void ShowZoomControls(bool on) override { note("zoom controls " + std::to_string(on)); }
    void SetAreaRangePreview(bool on) override { note("area preview " + std::to_string(on)); }
    void SetParamPreview(bool on) override { note("param preview " + std::to_string(on)); }
    void SetShowAllMatches(bool on) override { note("all matches " + std::to_string(on)); }
    void SetStatusBarMode(int32_t mode) override { note("status bar " + std::to_string(mode)); }
    void SetShapeEditing(bool on) override { note("shape edit " + std::to_string(on)); }
    void AddFovButton() override { note("fov button"); }
    int32_t RoiArea() override { return roiArea; }
    void ClearOverlaySelection() override { note("select none"); }
    bool ReshapeSelectedItem(int32_t kind) override {
        // Noted only when an item is selected. The false returned otherwise is what makes the node
        // turn to RefreshToolShapes.
        if (itemSelected)
            note("reshape selected " + std::to_string(kind));
        return itemSelected;
    }
    void RefreshToolShapes(const char16_t* tool, int32_t kind, int32_t flag) override {
        note("shapes " + narrow(tool) + " " + std::to_string(kind) + " " + std::to_string(flag));
    }
    void ClearOverlayEditLock() override { note("edit lock off"); }
    void ClearOverlayToolLabel() override { note("tool label off"); }
    void AddLocatePath(int32_t kind) override { note("path + " + std::to_string(kind)); }
    void RemoveLocatePath(int32_t kind) override { note("path - " + std::to_string(kind)); }
    void OpenSensorsScreen() override { note("sensors"); }
    void OpenRoiAndMaskScreen() override { note("roi screen"); }
    void OpenSortPassCriteria() override { note("pass criteria"); }
    void OpenBarcodeTypeScreen() override { note("barcode type"); }
    void OpenCompareDataEditor() override { note("compare editor"); }
    void CloseCompareDataEditor() override { note("compare editor off"); }
    bool PatternListViewWanted() override { return listViewWanted; }
    void OpenPatternListView() override { note("pattern list"); }
    void OpenStoredPatterns() override { note("stored patterns"); }
    // Answers true once and then falls back to false, so a test can watch one leave that keeps the
    // list view and a second that closes it.
    bool PatternListViewStays() override { return std::exchange(listViewStays, false); }
    void ClosePatternListView() override { note("pattern list off"); }
    void OpenCountScreen(uint16_t title, int32_t low, int32_t high, int32_t count,
                         void (*changed)()) override {
        note("count screen " + std::to_string(title) + " " + std::to_string(low) + "-" +
             std::to_string(high) + " " + std::to_string(count));
        // Kept so that a test can play the user: it sets countLow and countHigh, then calls this,
        // and the node reads them back through ReadCountScreen.
        countChanged = changed;
    }
    bool ReadCountScreen(int32_t& low, int32_t& high) override {
        low = countLow;
        high = countHigh;
        return true;
    }
    void CloseCountScreen() override { note("count screen off"); }
    void OpenBarcodeCountScreen(uint16_t title, int32_t count, int32_t pass,
                                void (*changed)()) override {
        note("barcode count " + std::to_string(title) + " " + std::to_string(count) + " " +
             std::to_string(pass));
        countChanged = changed;
    }
    bool ReadBarcodeCount(int32_t& count) override {
        // The single count of the barcode screen comes from countLow; countHigh plays no part in
        // it.
        count = countLow;
        return true;
    }
    void CloseBarcodeCountScreen() override { note("barcode count off"); }

    // Neither this nor the two buffers below are owned here; the fixture or the test that sets
    // them deletes them.
    PullUpComboBox* pullUp = nullptr;
    InspBuf* shared = nullptr;
    InspBuf* active = nullptr;
    int32_t roiArea = 0;
    bool itemSelected = false;
    bool listViewWanted = false;
    bool listViewStays = false;
    // Shared by both count screens, so it holds the callback of whichever was opened last.
    void (*countChanged)() = nullptr;
    int32_t countLow = 0;
    int32_t countHigh = 0;

private:
    // Goes to the list inherited from FakeMenuHost, so these notes and the base's own stand in one
    // list in the order they were made.
    void note(const std::string& call) { calls.push_back(call); }
};

// For tests that care whether something was asked but not what else was asked or in which order.
bool has(const Calls& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

struct ToolNodes : ::testing::Test {
    ToolNodes() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        // Runs before the widgets are handed to the host and before a tool is selected; the nodes
        // find their tools in this inspection.
        makeInspection(kOtherProductLine);
        host.slider = slider;
        host.options = options;
        host.pullUp = pullUp;
        ConfigChangedMark = 0;
    }
    ~ToolNodes() override {
        // Widgets without a parent have no other owner and are deleted here; one that is still on
        // the screen is left to its parent.
        for (PegThing* t : std::vector<PegThing*>{slider, options, pullUp})
            if (t->Parent() == nullptr)
                delete t;
        // The selection is shared by the process and would otherwise still name a tool of this
        // fixture's inspection in the next test.
        SelectedToolRef::Set(GetSelectedToolRef(), u"", -1, nullptr);
    }

    void makeInspection(uint32_t productLine) {
        emptyInspectionList(productLine);
        inspection = storeInspection(u"Tools", 1);
        ASSERT_NE(inspection, nullptr);
        // A barcode model gets its one Barcode tool and nothing else. The other models get five
        // tools, and the order in which they are added is the row order that the tool row test
        // expects.
        if (productLine == kBarcodeProductLine) {
            ASSERT_EQ(AddBarcodeTool(inspection), kInspAccessOk);
            return;
        }
        ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddBlemishTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddSortTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddBarcodeTool(inspection), kInspAccessOk);
        hooks.take();
    }
    void select(const char16_t* tool) {
        SelectedToolRef::Set(GetSelectedToolRef(), tool, -1, nullptr);
        // Catches a misspelled or missing tool here, before a node quietly does nothing with it.
        ASSERT_NE(GetSelectedToolRef().type, 0) << narrow(tool);
    }
    const MenuNode& node(int32_t id) {
        const MenuNode* n = FindMenuNode(id);
        EXPECT_NE(n, nullptr) << id;
        return *n;
    }
    void run(int32_t id) {
        ASSERT_NE(node(id).action, nullptr) << id;
        // Both logs are emptied first, so what is read after run() comes from the action alone.
        host.take();
        hooks.take();
        node(id).action();
    }
    void leave(int32_t id) {
        ASSERT_NE(node(id).leave, nullptr) << id;
        // Empties the events but not the host's calls. A test that wants exactly what leaving
        // asked has to call host.take() before.
        hooks.take();
        node(id).leave();
    }
    // The user sets the slider: a value or a range, then lets go.
    void setValue(int32_t value) {
        hooks.take();
        // The slider holds positions, not shown values: with an offset of -1 the value 5 lies at
        // position 6. Passing false says that the user has let go.
        slider->ZoomSlider()->Coarse()->value = value - slider->ZoomSlider()->displayOffset;
        slider->UpdateValueText(false);
    }
    void setRange(int32_t low, int32_t high) {
        hooks.take();
        AdvSliderCtrl& coarse = *slider->ZoomSlider()->Coarse();
        // Both ends are shifted the same way, so with an offset of -1 the range 5 to 40 is set as
        // 6 to 41.
        coarse.low = low - slider->ZoomSlider()->displayOffset;
        coarse.high = high - slider->ZoomSlider()->displayOffset;
        slider->UpdateValueText(false);
    }
    void choose(int32_t index) {
        hooks.take();
        host.take();
        // Selecting by code does not reach the node by itself, so the callback that the node left
        // with the host is called right after.
        pullUp->SetSelected(index);
        ASSERT_NE(host.pullUpChanged, nullptr);
        host.pullUpChanged();
    }
    Events events() {
        Events e;
        for (const auto& c : hooks.contexts)
            e.emplace_back(c.ctxA, c.ctxB);
        hooks.take();
        return e;
    }
    std::vector<int32_t> optionIds() {
        // Keeps the order of the list, which need not be the order of the ids: the region shapes
        // come as 1, 3, 2.
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < pullUp->Count(); ++i)
            ids.push_back(pullUp->Item(i)->Id());
        return ids;
    }

    // Declared first, so the toolkit exists before the widgets are created and outlasts their
    // deletion in the destructor.
    ToolkitHarness kit;
    RecordingSettingsHooks hooks;
    ToolHost host;
    Inspection* inspection = nullptr;
    SliderWnd* slider = new SliderWnd;
    MultipleRadioButtons* options = new MultipleRadioButtons;
    PullUpComboBox* pullUp = new PullUpComboBox(GetBottomRowsRect(1), 28);
};

TEST_F(ToolNodes, InspectionPageNodesOpenTheirPages) {
    const std::pair<int32_t, int32_t> cases[] = {
        {8, 16}, {7, 9}, {152, 7}, {143, 21}, {1, 8}, {2, 34}, {4, 11}, {5, 36}, {9, 32}, {133, 17},
    };
    for (const auto& [id, page] : cases) {
        run(id);
        EXPECT_EQ(host.take(), Calls{"page " + std::to_string(page) + " mode 2"}) << id;
    }
    run(151);
    EXPECT_EQ(host.take(), Calls{"sensors"});
    EXPECT_FALSE(host.screenOpen) << "the sensors screen does not count as a node's screen";
}

TEST_F(ToolNodes, ToolRowNamesTheSensorToolAtItsIndex) {
    // Adds a locate tool to the inspection. The rows must pass over it, so the names at 0 to 3
    // stay as they are.
    ASSERT_EQ(InspSetLocateMode(1, false, 0, nullptr, 1), kInspAccessOk); // not a sensor tool
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Area1"}, {1, "Blemish1"}, {2, "Match1"}, {3, "Sort1"}, {6, ""}};
    for (const auto& [row, name] : cases) {
        // Cleared for each row; otherwise row 6, which lies past the last tool, could seem to pass
        // or fail on the name left by row 3.
        MenuValues().titleOverride[0] = u'\0';
        MenuValues().row = row;
        node(9).value();
        EXPECT_EQ(narrow(MenuValues().titleOverride), name) << row;
    }
}

TEST_F(ToolNodes, SlidersStoreTheSelectedToolsParameter) {
    struct Case {
        int32_t id;
        const char16_t* tool;
        int32_t mode, minimum, maximum;
        bool dragReports;
        int32_t value;
        int32_t (*read)();
        const char* runCall;
        const char* leaveCall; // one of the leave's requests
    } cases[] = {
        {18, u"Blemish1", 0, 0, 100, true, 37,
         [] {
             int32_t v = 0;
             BlemishToolGetSensitivity(v, u"Blemish1", nullptr);
             return v;
         },
         "run", "param preview 0"},
        {12, u"Match1", 6, 1, 100, false, 55,
         [] {
             int32_t v = 0;
             MatchToolGetPercentMatch(v, u"Match1", nullptr);
             return v;
         },
         "run", "all matches 0"},
        {13, u"Match1", 8, 0, 180, false, 20,
         [] {
             int32_t v = 0;
             MatchToolGetRotationRange(v, u"Match1", nullptr);
             return v;
         },
         "run", "run"},
        {22, u"Sort1", 6, 1, 100, false, 66,
         [] {
             int32_t v = 0;
             SortToolGetPercentMatch(v, u"Sort1", nullptr);
             return v;
         },
         "run", "frame 0"},
        {23, u"Sort1", 8, 0, 180, false, 33,
         [] {
             int32_t v = 0;
             SortToolGetRotationRange(v, u"Sort1", nullptr);
             return v;
         },
         "run", nullptr},
        {16, u"Area1", 0, 0, 100, true, 44,
         [] {
             int32_t v = 0;
             LocateToolGetSensitivity(v, kTheLocate2ToolName, nullptr);
             return v;
         },
         "run 1", nullptr},
    };
    // Node 16 works on the second locate tool although Area1 is the selected one, so both locate
    // tools have to exist before the loop.
    ASSERT_EQ(InspSetLocateMode(2, false, 0, nullptr, 1), kInspAccessOk);
    for (const Case& c : cases) {
        select(c.tool);
        run(c.id);
        EXPECT_EQ(slider->Parent(), PegThing::Presentation()) << c.id;
        EXPECT_EQ(slider->Mode(), c.mode) << c.id;
        EXPECT_EQ(slider->ZoomSlider()->Coarse()->minimum, c.minimum) << c.id;
        EXPECT_EQ(slider->ZoomSlider()->Coarse()->maximum, c.maximum) << c.id;
        EXPECT_EQ(slider->Step(), 1) << c.id;
        EXPECT_EQ(slider->reportWhileDragging, c.dragReports) << c.id;
        // Opening puts the node's own title in the status line, so the number is taken from the
        // table rather than written out again.
        EXPECT_TRUE(has(host.take(), "status " + std::to_string(node(c.id).titleSid))) << c.id;

        setValue(c.value);
        EXPECT_EQ(c.read(), c.value) << c.id;
        // Told once, since some parameters may log more than one event for a store; what matters
        // is that none of them is a leave event yet.
        EXPECT_EQ(distinct(events()), kWhileChanging) << c.id;
        EXPECT_TRUE(has(host.take(), c.runCall)) << c.id;
        leave(c.id);
        // Leaving stores again but must not alter the value: after 37 was set, 37 is still read.
        EXPECT_EQ(c.read(), c.value) << c.id;
        EXPECT_EQ(distinct(events()), kOnLeave) << c.id << ": the final store";
        const Calls left = host.take();
        // A null leaveCall means that nothing particular is expected from the host for that node.
        if (c.leaveCall != nullptr)
            EXPECT_TRUE(has(left, c.leaveCall)) << c.id;
        EXPECT_EQ(slider->Parent(), nullptr) << c.id;
    }
}

TEST_F(ToolNodes, SliderStoresWhileChangingAndOnceMoreOnLeave) {
    select(u"Blemish1");
    run(18);
    setValue(61);
    EXPECT_EQ(events(), kWhileChanging);
    // A second report of 61 is compared with what was stored last and skipped, so a slider that
    // reports often does not fill the log.
    setValue(61);
    EXPECT_TRUE(events().empty()) << "the same value is not stored again";
    // The final store happens because the value changed since opening, although the last report
    // itself changed nothing.
    leave(18);
    EXPECT_EQ(events(), kOnLeave);
    run(18);
    leave(18);
    EXPECT_TRUE(events().empty()) << "nothing changed, nothing stored";
}

TEST_F(ToolNodes, RangeSlidersStoreThePairOfTheSelectedTool) {
    host.roiArea = 5000000; // larger than any stored high
    struct Case {
        int32_t id;
        const char16_t* tool;
        int32_t mode, step, minimum, maximum, gap, offset;
        const char16_t* unit;
        int32_t low, high;
        // Returns both ends together, so one comparison covers the pair and a swap of low and high
        // would show.
        std::pair<int32_t, int32_t> (*read)();
        const char* afterStore;
    } cases[] = {
        {10, u"Area1", 5, 1, 0, 255, 10, 0, u"", 20, 200,
         [] {
             int32_t l = 0, h = 0;
             AreaToolGetIntensityRange(l, h, u"Area1", nullptr);
             return std::make_pair(l, h);
         },
         "zoom controls 1"},
        {11, u"Area1", 1, 10, 10, 5000000, 10, 0, u"", 100, 9000,
         [] {
             int32_t l = 0, h = 0;
             AreaToolGetAreaRange(l, h, u"Area1", nullptr);
             return std::make_pair(l, h);
         },
         "run"},
        // Log ranges run from 1 to n + 1 and show one less.
        {19, u"Blemish1", 9, 10, 1, 5000001, 1, -1, u"", 5, 40,
         [] {
             int32_t l = 0, h = 0;
             BlemishToolGetEdgeLengthRange(l, h, u"Blemish1", nullptr);
             return std::make_pair(l, h);
         },
         "run"},
        {20, u"Blemish1", 10, 10, 1, 5000001, 0, -1, u"  pix", 3, 3,
         [] {
             int32_t l = 0, h = 0;
             BlemishToolGetCountRange(l, h, u"Blemish1", nullptr);
             return std::make_pair(l, h);
         },
         "shared buffer"},
    };
    for (const Case& c : cases) {
        select(c.tool);
        run(c.id);
        // A reference to the live slider, so it is read before setRange() moves its ends.
        const AdvSliderCtrl& coarse = *slider->ZoomSlider()->Coarse();
        EXPECT_EQ(slider->Mode(), c.mode) << c.id;
        EXPECT_EQ(slider->Step(), c.step) << c.id;
        EXPECT_EQ(coarse.minimum, c.minimum) << c.id;
        EXPECT_EQ(coarse.maximum, c.maximum) << c.id;
        EXPECT_EQ(coarse.gap, c.gap) << c.id;
        EXPECT_EQ(slider->ZoomSlider()->displayOffset, c.offset) << c.id;
        EXPECT_EQ(slider->UnitText(), c.unit) << c.id;
        EXPECT_TRUE(slider->reportWhileDragging) << c.id;
        const auto stored = c.read();
        // Position plus offset is the shown value. For a log range a stored low of 0 would sit at
        // position 1, the slider's minimum.
        EXPECT_EQ(coarse.low + c.offset, stored.first) << c.id << ": opens on the stored pair";
        EXPECT_EQ(coarse.high + c.offset, stored.second) << c.id;
        host.take();

        // The count range takes 3 to 3, which its gap of 0 allows; a range with a gap of 10 could
        // not close that far.
        setRange(c.low, c.high);
        EXPECT_EQ(c.read(), std::make_pair(c.low, c.high)) << c.id;
        EXPECT_EQ(distinct(events()), kWhileChanging) << c.id;
        EXPECT_TRUE(has(host.take(), c.afterStore)) << c.id;
        leave(c.id);
        EXPECT_EQ(distinct(events()), kOnLeave) << c.id;
        // The widget is shared by the slider nodes, so leaving puts its mode back to 0 for the
        // next one.
        EXPECT_EQ(slider->Mode(), 0) << c.id;
    }
}

TEST_F(ToolNodes, AreaRangeZoomWindowIsAHundredthOfTheMaximumAndNeverZero) {
    select(u"Area1");
    ASSERT_EQ(AreaToolSetAreaRange(10, 60, u"Area1", 0, nullptr, 1), kInspAccessOk);
    // 120000 / 100 gives a window of 1200. 50 / 100 is 0 in whole numbers and is raised to 1.
    const std::pair<int32_t, int32_t> cases[] = {{120000, 1200}, {50, 1}};
    for (const auto& [area, window] : cases) {
        host.roiArea = area;
        run(11);
        EXPECT_EQ(slider->ZoomSlider()->zoomWindow, window) << area;
        // The stored high end of 60 must stay reachable: with a region area of 50 the maximum is
        // 60, with 120000 it is the area.
        EXPECT_EQ(slider->ZoomSlider()->Coarse()->maximum, std::max(area, 60)) << area;
        leave(11);
    }
}

TEST_F(ToolNodes, IntensityRangeLeaveEndsThePreviewAndTheZoomControls) {
    select(u"Area1");
    run(10);
    EXPECT_TRUE(has(host.take(), "area preview 1"));
    leave(10);
    const Calls calls = host.take();
    // Opening turned on the preview, the edit lock and the zoom controls; leaving has to end all
    // three, in whatever order.
    for (const char* call : {"edit lock off", "area preview 0", "zoom controls 0"})
        EXPECT_TRUE(has(calls, call)) << call;
}

TEST_F(ToolNodes, TimeoutSliderStoresTheTimeoutOfTheModelOrTool) {
    struct Case {
        uint32_t productLine;
        const char16_t* tool;
        float (*read)(); // null: the slider does not open
        Events whileChanging;
    } cases[] = {
        {kOtherProductLine, u"Area1", nullptr, {}},
        {kOtherProductLine, u"Match1",
         [] {
             float ms = 0;
             MatchToolGetTimeout(ms, u"Match1", nullptr);
             return ms;
         },
         kWhileChanging},
        {kOtherProductLine, u"Sort1",
         [] {
             float ms = 0;
             SortToolGetTimeout(ms, u"Sort1", nullptr);
             return ms;
         },
         kWhileChanging},
        // The inspection's own time-out is logged as left already while dragging.
        {kBarcodeProductLine, nullptr,
         [] {
             float ms = 0;
             InspGetTimeout(ms, nullptr);
             return ms;
         },
         kOnLeave},
    };
    for (const Case& c : cases) {
        // Builds the inspection anew for each case, since the product line decides which tools
        // there are and whose time-out is edited.
        makeInspection(c.productLine);
        if (c.tool != nullptr)
            select(c.tool);
        // Both nodes open the same slider and must behave alike.
        for (int32_t id : {117, 93}) {
            run(id);
            if (c.read == nullptr) {
                // An Area tool has no time-out to edit, so the action neither shows the slider nor
                // asks anything of the host.
                EXPECT_EQ(slider->Parent(), nullptr) << id;
                EXPECT_TRUE(host.take().empty()) << id;
                continue;
            }
            EXPECT_EQ(slider->Mode(), 7);
            EXPECT_EQ(slider->ZoomSlider()->Coarse()->minimum, 10);
            EXPECT_EQ(slider->ZoomSlider()->Coarse()->maximum, 120000);
            EXPECT_EQ(slider->Step(), 10);
            EXPECT_FALSE(slider->reportWhileDragging);
            EXPECT_EQ(slider->UnitText(), u"  " + std::u16string(LookupSidText(1201)));
            EXPECT_TRUE(has(host.take(), "status 1068"));
            // Two values, so that the second node makes a real change too; 2500 again would be
            // skipped as already stored.
            const int32_t value = id == 117 ? 2500 : 3000;
            setValue(value);
            // The time-out is kept as a float. Whole numbers of this size are held exactly, so a
            // plain comparison is enough.
            EXPECT_EQ(c.read(), float(value)) << c.productLine;
            EXPECT_EQ(events(), c.whileChanging) << c.productLine;
            EXPECT_TRUE(has(host.take(), "run"));
            leave(id);
            EXPECT_EQ(events(), kOnLeave);
            EXPECT_EQ(slider->Parent(), nullptr);
        }
    }
}

TEST_F(ToolNodes, CountScreenStoresTheCountRangeAndCopiesTheTestTool) {
    select(u"Area1");
    int32_t low = 0, high = 0;
    AreaToolGetCountRange(low, high, u"Area1", nullptr);
    run(25);
    // The last number is the count of the latest result. It is 0 here because the host has no
    // active buffer.
    const std::string opened =
        "count screen 1282 " + std::to_string(low) + "-" + std::to_string(high) + " 0";
    EXPECT_EQ(host.take(), (Calls{"layout 13", opened}));
    EXPECT_TRUE(host.screenOpen);
    ASSERT_NE(host.countChanged, nullptr);

    // Both ends are moved by different amounts, so mixing them up or storing just one would be
    // noticed.
    host.countLow = low + 2;
    host.countHigh = high + 5;
    host.countChanged();
    int32_t readLow = 0, readHigh = 0;
    AreaToolGetCountRange(readLow, readHigh, u"Area1", nullptr);
    EXPECT_EQ(std::make_pair(readLow, readHigh), std::make_pair(low + 2, high + 5));
    EXPECT_EQ(distinct(events()), kWhileChanging);
    EXPECT_EQ(host.take(), Calls{"run"});

    // Set back to where it started: nothing more to store on leaving, but
    // the Test tool's copy is still brought up to date.
    host.countLow = low;
    host.countHigh = high;
    host.countChanged();
    host.take();
    leave(25);
    EXPECT_TRUE(events().empty());
    // The copy is asked for but the host has no shared buffer, so no run follows it.
    EXPECT_EQ(host.take(), (Calls{"shared buffer", "count screen off"}));
}

TEST_F(ToolNodes, CountScreenShowsTheActiveBuffersCountAndOpensOnlyForAreaOrMatch) {
    auto buffer = std::make_unique<InspBuf>();
    ASSERT_EQ(GetInspectionList().CopyInspection(buffer->inspection, nullptr), 0);
    auto* match = static_cast<Insp::MatchTool*>(
        buffer->inspection.findToolByNameAndType(u"Match1", Insp::kMatchTool));
    ASSERT_NE(match, nullptr);
    // Written into the buffer's copy, not into the stored inspection, so the 4 on the screen can
    // only come from the active buffer.
    match->myResultMatchCount = 4;
    host.active = buffer.get();
    select(u"Match1");
    run(25);
    int32_t low = 0, high = 0;
    MatchToolGetCountRange(low, high, u"Match1", nullptr);
    EXPECT_TRUE(has(host.take(), "count screen 1282 " + std::to_string(low) + "-" +
                                     std::to_string(high) + " 4"));
    leave(25);
    EXPECT_EQ(host.take(), Calls{"count screen off"}) << "no change: no copy";

    for (const char16_t* tool : {u"Blemish1", u"Sort1"}) {
        select(tool);
        // Cleared because opening the screen for Match1 set it; it has to stay false for the tools
        // that have no count screen here.
        host.screenOpen = false;
        run(25);
        EXPECT_TRUE(host.take().empty()) << narrow(tool);
        EXPECT_FALSE(host.screenOpen);
    }
}

TEST_F(ToolNodes, TestToolCopyRunsOnlyWhenTheSharedBufferTookTheCopy) {
    EXPECT_FALSE(CopyTestToolParameters());
    EXPECT_EQ(host.take(), Calls{"shared buffer"});

    auto buffer = std::make_unique<InspBuf>();
    // The buffer exists now but its inspection is still empty. The host agrees to the copy, yet
    // there is no tool to copy to and no run.
    host.shared = buffer.get();
    EXPECT_FALSE(CopyTestToolParameters()) << "the buffer's inspection has no Test tool";
    EXPECT_EQ(host.take(), Calls{"shared buffer"});

    // Gives the buffer the same tools. With a buffer and a matching tool both present the
    // parameters are copied, and the run comes after the copy.
    ASSERT_EQ(GetInspectionList().CopyInspection(buffer->inspection, nullptr), 0);
    ASSERT_EQ(AreaToolSetCountRange(3, 7, u"Area1", 0, nullptr, 1), kInspAccessOk);
    EXPECT_TRUE(CopyTestToolParameters());
    EXPECT_EQ(host.take(), (Calls{"shared buffer", "run"}));
}

TEST_F(ToolNodes, PullUpListOffersTheOptionsAndAppliesEachChoice) {
    // The rotation setting belongs to the locate tools, so they have to exist before the node
    // opens.
    ASSERT_EQ(InspSetLocateMode(2, false, 0, nullptr, 1), kInspAccessOk);
    run(17);
    EXPECT_EQ(optionIds(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(static_cast<PegPrompt*>(pullUp->Item(0))->Text(), LookupSidText(628));
    EXPECT_EQ(static_cast<PegPrompt*>(pullUp->Item(1))->Text(), LookupSidText(590));
    EXPECT_EQ(pullUp->Item(0)->Style(), 0xA082);
    int32_t type = 0;
    LocateToolGetRotationEnabled(type, kTheLocate1ToolName, nullptr);
    // Type 3 is shown as the first option, Enabled, and other types as the second, Disabled.
    EXPECT_EQ(pullUp->GetSelectedIndex(), type == 3 ? 0 : 1);
    // The fixture built the list for one row. With two options the node has to move it to the room
    // of two rows.
    const PegRect room = GetBottomRowsRect(2);
    EXPECT_EQ(pullUp->Rect().bottom, room.bottom);
    EXPECT_EQ(pullUp->Rect().left, room.left);
    EXPECT_EQ(pullUp->Parent(), PegThing::Presentation());
    EXPECT_EQ(host.take(), (Calls{"layout 13", "overlay active 1", "status 635",
                                  "overlay visibility 2", "frame 0"}));

    // Disabled comes first and Enabled last, so each choice differs from the value before it and
    // has to be stored.
    const std::pair<int32_t, int32_t> choices[] = {{1, 1}, {0, 3}}; // Disabled, Enabled
    for (const auto& [index, relocation] : choices) {
        choose(index);
        LocateToolGetRotationEnabled(type, kTheLocate1ToolName, nullptr);
        EXPECT_EQ(type, relocation);
        EXPECT_EQ(events(), kWhileChanging);
        EXPECT_EQ(host.take(), Calls{"run 1"});
        EXPECT_EQ(ConfigChangedMark, 1);
    }
    choose(0);
    EXPECT_TRUE(events().empty()) << "the same choice again changes nothing";
    leave(17);
    EXPECT_EQ(events(), kOnLeave);
    // The list is shared by several nodes. Leaving empties it, takes it off the screen and drops
    // the callback, so a late call cannot reach this node.
    EXPECT_EQ(pullUp->Count(), 0);
    EXPECT_EQ(pullUp->Parent(), nullptr);
    EXPECT_EQ(host.pullUpChanged, nullptr);
    EXPECT_EQ(host.take(), Calls{"overlay visibility 0"});
}

TEST_F(ToolNodes, NumberOfEdgesSetsTheLocateModeAndItsPath) {
    ASSERT_EQ(InspSetLocateMode(2, false, 0, nullptr, 1), kInspAccessOk);
    run(15);
    EXPECT_EQ(optionIds(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(pullUp->GetSelectedIndex(), 1);
    choose(0);
    // Going to one edge removes the second locate tool and its path but leaves the first tool in
    // place.
    EXPECT_FALSE(HasLocate2Tool(nullptr));
    EXPECT_TRUE(HasLocate1Tool(nullptr));
    EXPECT_TRUE(has(host.take(), "path - 3"));
    choose(1);
    EXPECT_TRUE(HasLocate2Tool(nullptr));
    // The path is added before the teaching run is asked for. The exact list also shows that the
    // first tool's path is not added again.
    EXPECT_EQ(host.take(), (Calls{"path + 3", "run 1"}));
    leave(15);
    EXPECT_EQ(events(), kOnLeave);
}

TEST_F(ToolNodes, MotionAddsAndRemovesTheLocateToolsAndAnchors) {
    auto anchorOf = [&](const char16_t* name) {
        // Reads the anchor straight from the stored inspection. The cast relies on the named tool
        // being a spatial one, as Area1 and Blemish1 are.
        return static_cast<Insp::SpatialTool*>(inspection->findToolByName(name))->myParamAnchorTool;
    };
    node(14).value();
    EXPECT_EQ(std::u16string(MenuValues().value), LookupSidText(590));
    run(14);
    EXPECT_EQ(pullUp->GetSelectedIndex(), 1) << "Disabled";
    choose(0);
    ASSERT_TRUE(HasLocate1Tool(nullptr));
    ASSERT_TRUE(HasLocate2Tool(nullptr));
    const Insp::Tool* second = inspection->findToolByName(kTheLocate2ToolName);
    // With two locate tools the inspecting tools hang on the second, the end of the chain.
    EXPECT_EQ(anchorOf(u"Area1"), second);
    EXPECT_EQ(anchorOf(u"Blemish1"), second);
    EXPECT_EQ(host.take(), (Calls{"path + 3", "path + 2", "tool label off", "run 1",
                                  "overlay visibility 2", "frame 0"}));
    leave(14);
    // Leaving logs a different event for each direction: 1202 after the locate tools were added,
    // 1203 after they were removed.
    EXPECT_TRUE(has(hooks.calls, "event 1202 locked"));
    node(14).value();
    EXPECT_EQ(std::u16string(MenuValues().value), LookupSidText(628));

    run(14);
    EXPECT_EQ(pullUp->GetSelectedIndex(), 0);
    choose(1);
    EXPECT_FALSE(HasLocate1Tool(nullptr));
    EXPECT_FALSE(HasLocate2Tool(nullptr));
    // The anchors have to be cleared together with the tools, or they would point to tools that
    // are gone.
    EXPECT_EQ(anchorOf(u"Area1"), nullptr);
    EXPECT_EQ(anchorOf(u"Blemish1"), nullptr);
    EXPECT_TRUE(has(host.take(), "path - 2"));
    leave(14);
    EXPECT_TRUE(has(hooks.calls, "event 1203 locked"));
}

TEST_F(ToolNodes, RoiTypeOffersTheShapesAndReshapesTheRegion) {
    select(u"Match1");
    VC::MaskedGenericShape roi;
    ASSERT_EQ(MatchToolGetRoi(roi, u"Match1", nullptr), kInspAccessOk);
    // A circle gives the test a known start: its id is 2, which stands at index 2 of the list 1,
    // 3, 2.
    roi.primary.setCircle(VC::Circle(VC::FloatPoint(100, 100), 30));
    ASSERT_EQ(MatchToolSetRoi(roi, u"Match1", 0, nullptr, 1), kInspAccessOk);
    run(26);
    EXPECT_EQ(optionIds(), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(pullUp->GetSelectedIndex(), 2) << "Circle";
    EXPECT_TRUE(has(host.take(), "select none"));
    choose(1);
    // No item is selected, so the whole tool is redrawn with the shape at index 1, whose id is 3.
    EXPECT_EQ(host.take(), (Calls{"shapes Match1 3 0"}));
    // With an item selected the same kind of choice reshapes that item, and the tool's shapes are
    // not redrawn until the node is left.
    host.itemSelected = true;
    choose(0);
    EXPECT_EQ(host.take(), (Calls{"reshape selected 1"}));
    leave(26);
    EXPECT_EQ(host.take(), (Calls{"shapes Match1 1 1", "overlay visibility 0"}));
    EXPECT_EQ(ConfigChangedMark, 1) << "kept, so going back saves the new shape";

    select(u"Sort1");
    host.itemSelected = false;
    run(26);
    choose(2);
    // Index 2 with nothing selected starts the shape edit: the shapes are redrawn first, then the
    // screen is arranged for editing.
    EXPECT_EQ(host.take(), (Calls{"shapes Sort1 2 0", "fov button", "layout 4", "shape edit 1",
                                  "status bar 5"}));
    EXPECT_EQ(pullUp->Parent(), nullptr) << "the list makes room for the edit";
    EXPECT_TRUE(host.screenOpen);

    // These two tools have a screen of their own for regions, so both nodes lead there, no list is
    // opened and leaving has nothing to undo.
    for (const char16_t* tool : {u"Area1", u"Blemish1"})
        for (int32_t id : {26, 27}) {
            select(tool);
            run(id);
            EXPECT_EQ(host.take(), Calls{"roi screen"}) << id;
            leave(id);
            EXPECT_TRUE(host.take().empty()) << id;
        }
}

TEST_F(ToolNodes, BarcodeCountStoresTheNumberOfCodes) {
    node(132).value();
    EXPECT_EQ(std::u16string(MenuValues().value), u"1");
    run(132);
    EXPECT_EQ(host.take(), Calls{"barcode count 56 1 -1"});
    EXPECT_TRUE(host.screenOpen);
    host.countLow = 3;
    host.countChanged();
    int32_t count = 0;
    BarcodeToolGetNumBarcodesToLookFor(count, nullptr, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(events(), kWhileChanging);
    EXPECT_EQ(host.take(), Calls{"run"});
    // The screen reports 3 again. It equals the stored count, so neither a store nor a run
    // follows.
    host.countChanged();
    EXPECT_TRUE(events().empty());
    // The count differs from the 1 it had on opening, so it is stored a final time.
    leave(132);
    EXPECT_EQ(events(), kOnLeave);
    EXPECT_EQ(host.take(), Calls{"barcode count off"});
    EXPECT_EQ(ConfigChangedMark, 1) << "kept, so going back saves the new count";
}

TEST_F(ToolNodes, CompareIsEnabledAtOnceAndStoredAgainOnLeave) {
    node(134).value();
    EXPECT_EQ(std::u16string(MenuValues().value), LookupSidText(590));
    run(134);
    ASSERT_EQ(options->Count(), 2);
    // Id 137 is the option for off and 136 the one for on: compare is disabled at first, and
    // choosing 136 enables it.
    EXPECT_EQ(options->GetSelectedId(), 137);
    EXPECT_TRUE(options->NoteShown());
    options->SelectById(136);
    ASSERT_NE(options->changeCallback, nullptr);
    host.take();
    // Selecting by id does not tell the node, so its callback is called by hand, as for the
    // pull-up list.
    options->changeCallback();
    EXPECT_TRUE(BarcodeToolIsCompareEnabled(nullptr, nullptr));
    EXPECT_EQ(events(), kWhileChanging);
    EXPECT_EQ(host.take(), Calls{"run"});
    leave(134);
    EXPECT_EQ(events(), kOnLeave);
    node(134).value();
    EXPECT_EQ(std::u16string(MenuValues().value), LookupSidText(628));
    EXPECT_EQ(ConfigChangedMark, 1) << "kept, so going back saves the compare setting";
}

TEST_F(ToolNodes, ScreenNodesRunOnceWhenTheirScreenChangedSomething) {
    struct Case {
        int32_t id;
        Calls opened;
        Calls leftUnchanged, leftChanged;
    } cases[] = {
        {131, {"barcode type"}, {}, {"run"}},
        {135, {"compare editor"}, {"compare editor off"}, {"run", "compare editor off"}},
        {24, {"pass criteria"}, {}, {"shared buffer"}},
    };
    select(u"Sort1");
    for (const Case& c : cases) {
        for (bool changed : {false, true}) {
            host.screenOpen = false;
            // Set beforehand to see who clears it: nodes 131 and 24 do so on opening, node 135
            // leaves it at 1.
            ConfigChangedMark = 1;
            run(c.id);
            EXPECT_EQ(host.take(), c.opened) << c.id;
            EXPECT_TRUE(host.screenOpen) << c.id;
            EXPECT_EQ(ConfigChangedMark, c.id == 135 ? 1 : 0) << c.id;
            // Plays the screen's part. The mark is what the leave function looks at to decide
            // whether something has to run or be copied.
            ConfigChangedMark = changed ? 1 : 0;
            leave(c.id);
            EXPECT_EQ(host.take(), changed ? c.leftChanged : c.leftUnchanged) << c.id;
            // Leaving reads the mark but does not clear it, so a change is still known afterwards.
            EXPECT_EQ(ConfigChangedMark, changed ? 1 : 0) << c.id;
        }
    }
}

TEST_F(ToolNodes, SavedPatternsOpensTheScreenThePatternStateWants) {
    select(u"Sort1");
    run(21);
    EXPECT_EQ(host.take(), (Calls{"overlay visibility 1", "stored patterns"}));
    host.listViewWanted = true;
    run(21);
    EXPECT_EQ(host.take(), (Calls{"overlay visibility 1", "pattern list"}));
    host.listViewStays = true;
    // The list view is to stay this time, so the node ends its view and opens it again: visibility
    // 0, then 1 and the list.
    leave(21);
    EXPECT_EQ(host.take(), (Calls{"overlay visibility 0", "overlay visibility 1", "pattern list"}));
    // The host's answer was used up by the first leave, so this one really closes the list.
    leave(21);
    EXPECT_EQ(host.take(), (Calls{"overlay visibility 0", "pattern list off"}));
}

} // namespace
