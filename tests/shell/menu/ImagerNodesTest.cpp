/*
 * Opens the imager menu nodes the way a menu would, plays the user's input on them and checks what
 * was stored, shown and asked of the home screen. The fixture hands its slider and radio pane to a
 * fake host, and recording hooks log the settings calls. A typical test sets a starting value,
 * opens a node, changes it, and leaves. Reading the log also empties it, so a test has to discard
 * the entries of its own preparation before it checks those of the node.
 */
#include "shell/menu/ImagerNodes.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "support/FakeMenuHost.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One logged store. In the slider and strobe tests ctxA is 0 for a store made while the value
// changes and 1 for the one made on leaving the node.
struct Store {
    std::string call;
    int32_t ctxA, ctxB;
    bool operator==(const Store& o) const {
        return call == o.call && ctxA == o.ctxA && ctxB == o.ctxB;
    }
};
// Lets a failed comparison of store lists print the calls instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Store& s) {
    return os << s.call << " (" << s.ctxA << ", " << s.ctxB << ")";
}

struct Nodes : ::testing::Test {
    Nodes() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kBarcodeProductLine);
        storeInspection(u"Nodes", 1);
        host.slider = slider;
        host.options = options;
        ConfigChangedMark = 0;
        DevSettingsSetInternalStrobeMode(0, 0, 0);
        InspSetExposure(5000, 0, nullptr, 0);
        // Comes last so that the stores made by the setup above don't show up in a test's first
        // look at the log.
        hooks.take();
    }
    // A widget that still has a parent is left to it, since deleting it here as well would free it
    // twice. The body runs before the members are destroyed, so the toolkit is still up.
    ~Nodes() override {
        for (PegThing* t : std::vector<PegThing*>{slider, options})
            if (t->Parent() == nullptr)
                delete t;
    }

    // The stores logged since the last look, with their event values.
    std::vector<Store> stores() {
        std::vector<Store> s;
        // Contexts are matched to stores by position, so the index moves on only for calls that
        // are neither locks nor errors. With "lock", "X", "unlock", "lock", "Y", X takes context 0
        // and Y context 1.
        size_t event = 0;
        for (const std::string& call : hooks.calls)
            if (call != "lock" && call != "unlock" && call.rfind("error", 0) != 0) {
                s.push_back({call, hooks.contexts[event].ctxA, hooks.contexts[event].ctxB});
                ++event;
            }
        hooks.take();
        return s;
    }
    // The user moves the handle to the value.
    void drag(int32_t value) {
        // The coarse slider holds the value without the display offset: with an offset of 100,
        // 6000 would go in as 5900. Setting the field alone tells nobody, so the text update that
        // follows carries the change on.
        slider->ZoomSlider()->Coarse()->value = value - slider->ZoomSlider()->displayOffset;
        slider->UpdateValueText(true);
    }
    void choose(int32_t option) {
        PegRadioButton* b = options->Option(option);
        // Clicks four pixels inside the button's corner. The position is read from the laid-out
        // button, so the pane has to be open first.
        kit.clickAt(b->Rect().left + 4, b->Rect().top + 4);
    }
    int32_t exposure() {
        int32_t v = 0;
        InspGetExposure(v, nullptr);
        return v;
    }

    // Declared ahead of the widgets, so the toolkit exists before they are constructed.
    ToolkitHarness kit;
    RecordingSettingsHooks hooks;
    FakeMenuHost host;
    SliderWnd* slider = new SliderWnd;
    MultipleRadioButtons* options = new MultipleRadioButtons;
};

TEST_F(Nodes, ExposureSliderStoresEachChangeAndOnLeaveOnlyWhenChanged) {
    ExposureAction();
    EXPECT_NE(slider->Parent(), nullptr);
    EXPECT_EQ(slider->ZoomSlider()->Coarse()->minimum, 117);
    EXPECT_EQ(slider->ZoomSlider()->Coarse()->maximum, 1048533);
    EXPECT_EQ(slider->Step(), 100);
    EXPECT_EQ(slider->UnitText(), u"  " + std::u16string(LookupSidText(1692)));
    EXPECT_FALSE(ConfigChangedMark);
    EXPECT_EQ(stores(), std::vector<Store>{});

    drag(6000);
    // Repeats the value just stored, so three drags give only two stores.
    drag(6000);
    drag(7000);
    const std::vector<Store> changing = stores();
    ASSERT_EQ(changing.size(), 2u);
    EXPECT_EQ(changing[0].ctxA, 0);
    EXPECT_EQ(changing[0].ctxB, 1);
    EXPECT_EQ(exposure(), 7000);
    EXPECT_TRUE(ConfigChangedMark);

    // The exposure was 5000 on opening and is 7000 now, so leaving stores it once more through the
    // same call, this time with ctxA 1.
    LeaveSliderNode();
    const std::vector<Store> leaving = stores();
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].call, changing[1].call);
    EXPECT_EQ(leaving[0].ctxA, 1);
    EXPECT_EQ(leaving[0].ctxB, 1);
    EXPECT_EQ(slider->Parent(), nullptr);

    // Opened and left without a change: nothing stored.
    ExposureAction();
    LeaveSliderNode();
    EXPECT_EQ(stores(), std::vector<Store>{});
    // The mark was true after the drags, so it has been cleared again by the time the second visit
    // ends.
    EXPECT_FALSE(ConfigChangedMark);
}

TEST_F(Nodes, RefusedStoreLeavesValueAndMarkAsTheyWere) {
    ASSERT_EQ(InspSetGain(50, 0, nullptr, 0), kInspAccessOk);
    GainAction();
    // A non-zero answer to the lock makes the store fail.
    hooks.lockAnswer = 77;
    drag(60);
    EXPECT_FALSE(ConfigChangedMark);
    EXPECT_EQ(GetMenuActionState().lastValue, 50);
    hooks.lockAnswer = 0;
    hooks.take();
    // The same 60 still counts as a change, because the refused attempt left the last value at 50.
    drag(60);
    EXPECT_TRUE(ConfigChangedMark);
    EXPECT_EQ(GetMenuActionState().lastValue, 60);
}

TEST_F(Nodes, StrobePaneChecksTheStoredModeAndStoresOnlyAChange) {
    // Modes don't follow the row order: mode 0 is checked as 113, the second row, and mode 1 as
    // 112, the first. That is why choose(1) below picks mode 0.
    struct Case {
        int32_t mode;
        uint16_t checked;
    } cases[] = {{0, 113}, {1, 112}, {2, 114}};
    for (const Case& c : cases) {
        ASSERT_EQ(DevSettingsSetInternalStrobeMode(c.mode, 0, 0), kDevSettingsOk);
        InternalStrobeAction();
        EXPECT_EQ(options->GetSelectedId(), c.checked) << c.mode;
        EXPECT_TRUE(host.screenOpen);
        LeaveRadioNode();
    }
    // The loop ended on mode 2. Mode 0 is put back, and its log entry dropped, before the pane is
    // opened for the clicks.
    ASSERT_EQ(DevSettingsSetInternalStrobeMode(0, 0, 0), kDevSettingsOk);
    stores();
    InternalStrobeAction();
    EXPECT_EQ(options->Count(), 3);
    EXPECT_EQ(options->Title()->Text(), LookupSidText(1106));
    choose(1); // "Always OFF", already checked
    EXPECT_EQ(stores(), std::vector<Store>{});
    EXPECT_FALSE(ConfigChangedMark);

    choose(2); // "Exposure Based"
    std::vector<Store> changing = stores();
    ASSERT_EQ(changing.size(), 1u);
    EXPECT_EQ(changing[0].ctxA, 0);
    // Starts at a value that is no mode, so a read that fills in nothing can't pass.
    int32_t mode = -1;
    DevSettingsGetInternalStrobeMode(mode);
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(ConfigChangedMark);

    LeaveRadioNode();
    std::vector<Store> leaving = stores();
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].call, changing[0].call);
    EXPECT_EQ(leaving[0].ctxA, 1);
    EXPECT_EQ(options->Parent(), nullptr);
}

TEST_F(Nodes, StrobeFootnoteOnlyOffTheFirstGeneration) {
    for (uint32_t generation : {1u, 2u}) {
        emptyInspectionList(kBarcodeProductLine, Edition::Marq, generation);
        ExternalStrobeAction();
        // The footnote counts as shown when the pane is its parent: not for generation 1, but for
        // generation 2.
        EXPECT_EQ(options->Footnote()->Parent() == options, generation != 1) << generation;
        EXPECT_EQ(options->Title()->Text(), LookupSidText(684));
        LeaveRadioNode();
    }
}

TEST_F(Nodes, StrobeAndFovRowsReadTheirWords) {
    struct Strobe {
        int32_t mode;
        const char16_t* word;
    } strobes[] = {{0, u"OFF"}, {1, u"ON"}, {2, u"EXP"}};
    for (const Strobe& s : strobes) {
        DevSettingsSetExternalStrobeMode(s.mode, 0, 0);
        ExternalStrobeValue();
        EXPECT_EQ(std::u16string(MenuValues().value), s.word);
    }

    VC::IntBox full, byDefault;
    MakeFullFrameBox(full, InspGetResolution(nullptr));
    MakeDefaultImagerWindow(byDefault, InspIsFullResolution(nullptr));
    // Only the left edge moves, by 8, which is enough for the window to match neither named one.
    const VC::IntBox other(byDefault.p0.x + 8, byDefault.p0.y, byDefault.p1.x, byDefault.p1.y);
    struct Window {
        VC::IntBox box;
        const char16_t* word;
    } windows[] = {{full, u"Max"}, {byDefault, u"Default"}, {other, u"Custom"}};
    for (const Window& w : windows) {
        ASSERT_EQ(InspSetImagerWindow(w.box, 0, nullptr, 0), kInspAccessOk);
        FovValue();
        EXPECT_EQ(std::u16string(MenuValues().value), w.word);
    }
    // The value text lives outside the fixture, so it is emptied rather than left for the next
    // test.
    SetMenuValueText(u"");
}

TEST_F(Nodes, ModifyFovStoresOnlyAMovedWindow) {
    // The host's stored window and the inspection's must agree, or leaving the editor untouched
    // would look like a move.
    MakeDefaultImagerWindow(host.stored, InspIsFullResolution(nullptr));
    ASSERT_EQ(InspSetImagerWindow(host.stored, 0, nullptr, 0), kInspAccessOk);
    stores();
    ModifyFovAction();
    EXPECT_EQ(host.take(), (std::vector<std::string>{"fov editing 1", "fov button 1477"}));
    FovDone();
    EXPECT_EQ(stores(), std::vector<Store>{});
    EXPECT_FALSE(ConfigChangedMark);

    ModifyFovAction();
    // Moves the left edge of the edited window only. The host's stored copy stays put, so the
    // inspection must end up exactly 16 beyond it.
    host.edited.p0.x += 16;
    FovDone();
    VC::IntBox window;
    InspGetImagerWindow(window, nullptr, true);
    EXPECT_EQ(window.p0.x, host.stored.p0.x + 16);
    EXPECT_EQ(stores().size(), 1u);
    EXPECT_TRUE(ConfigChangedMark);
}

TEST_F(Nodes, ActionsAskTheHomeScreenForTheirPanels) {
    PegThing focusPanel;
    host.focus = &focusPanel;
    // The cases share one host and run in order: the focus view is opened before it is left, and
    // maximizing comes last because the checks after the loop look at what it leaves behind.
    struct Case {
        const char* what;
        void (*run)();
        std::vector<std::string> calls;
        bool screenOpen;
    } cases[] = {
        {"focus view",
         FocusViewAction,
         {"layout 13", "overlay active 0", "mark results 0", "frame 1"},
         false},
        {"focus leave", FocusViewLeave, {"overlay active 1", "mark results 1"}, false},
        {"trigger", TriggerAction, {"trigger screen"}, true},
        {"resolution", ResolutionAction, {"resolution screen"}, true},
        {"maximize FOV",
         MaximizeFovAction,
         {"reset imager window", "fov editing 1", "box 0 724 1"},
         true},
    };
    for (const Case& c : cases) {
        // Reset for each case, so an open screen or a logged call can only come from the action
        // being run.
        host.screenOpen = false;
        host.take();
        c.run();
        EXPECT_EQ(host.take(), c.calls) << c.what;
        EXPECT_EQ(host.screenOpen, c.screenOpen) << c.what;
    }
    // The panel is a local variable, so it must be detached before the test returns or its parent
    // would keep a dangling pointer.
    EXPECT_EQ(focusPanel.Parent(), nullptr);
    EXPECT_FALSE(host.focusView);
    // Maximize FOV keeps the full window as the one to compare with.
    VC::IntBox full;
    MakeFullFrameBox(full, InspGetResolution(nullptr));
    EXPECT_EQ(SavedImagerWindow().p1.x, full.p1.x);
    ASSERT_NE(host.boxCallback, nullptr);
}

} // namespace
