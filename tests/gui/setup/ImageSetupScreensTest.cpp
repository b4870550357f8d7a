// The resolution, region and mask screens, the region choice dialog, the
// auto exposure window, the intensity pick and the Pass Count pane, with the
// shell and the real home screen behind them.

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/OverlayItem.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/HomeScreen.h"
#include "gui/home/ImageAnnotation.h"
#include "gui/setup/CAutoExpWnd.h"
#include "gui/setup/IntensityPick.h"
#include "gui/setup/ROIAndMaskEnableScrn.h"
#include "gui/setup/ROISelectionDlg.h"
#include "gui/setup/ResolutionScrn.h"
#include "gui/setup/TestConditionScrn.h"
#include "inspection/AreaTool.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/SortTool.h"
#include "inspection/TestTool.h"
#include "platform/host/FakeHost.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/ToolNodes.h"
#include "shell/widgets/PegVertListExt.h"
#include "shell/widgets/R8MessageBox.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/FrameCompare.h"
#include "support/PreviewScript.h"
#include "support/PythonOracle.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"
#include "support/WorkingFolder.h"
#include "vision/images/BmpFile.h"
#include "vision/regions/MaskedGenericShape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The slot number also names the saved slot file: 2 gives Insp0002.bin in the archive that the
// Home test reads.
constexpr int32_t kSlot = 2;

// Looks at direct children and does not descend. Tests also use the null answer as proof that a
// control has been taken off its parent.
PegThing* child(PegThing* parent, uint16_t id) {
    for (PegThing* c = parent->First(); c != nullptr; c = c->Next())
        if (c->Id() == id)
            return c;
    return nullptr;
}

// What a control tells its parent, through the parent's handler.
void signal(PegThing* parent, uint16_t id, uint16_t code, uint16_t datum = 0) {
    // The source must be a direct child of the parent. ASSERT_NE leaves this helper alone, so with
    // a missing child the test is marked failed but carries on without the message. The handler is
    // called directly, not through the queue, so what it does itself is visible as soon as signal
    // returns.
    PegThing* source = child(parent, id);
    ASSERT_NE(source, nullptr) << id;
    PegMessage m(SignalType(id, code), datum, parent);
    m.source = source;
    parent->Message(m);
}

// Dispatches until the queue is empty. The check is repeated after each message, so messages
// posted by a handler are delivered in the same call.
void pump() {
    PegMessage m;
    PegMessageQueue* queue = PegThing::MessageQueue();
    while (!queue->IsEmpty() && queue->Pop(m))
        PegThing::Presentation()->Dispatch(m);
}

// One shell and home screen serve the whole suite, so the screens the tests get from the home
// screen are shared objects that keep their state from test to test. What is fresh for each test
// is the inspection, the tool selection and the changed mark. A test must therefore load a
// screen's settings, or set its values, before it relies on them.
class ImageSetupScreens : public ::testing::Test {
protected:
    // The home screen factory is in place before StartShell runs. The shell holds on to the host
    // by reference, so the host is created first and, in the teardown, deleted after EndShell.
    static void SetUpTestSuite() {
        folder = new WorkingFolder("imagesetup");
        host = new FakeHost;
        SetHomeScreenFactory(HomeScreen::Create);
        ASSERT_TRUE(StartShell(*host, "", CreateMainFrame));
    }
    static void TearDownTestSuite() {
        EndShell();
        SetHomeScreenFactory(nullptr);
        delete host;
        delete folder;
    }
    // Region and window coordinates in the tests assume full resolution, so it is stored
    // explicitly. The changed mark is cleared last: whatever the setup itself did must not count
    // when a test expects the mark to be 1.
    void SetUp() override {
        ASSERT_NE(GetHomeScreen(), nullptr);
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        inspection = storeInspection(u"Parts", kSlot);
        ASSERT_NE(inspection, nullptr);
        ASSERT_EQ(InspSetResolution(kFullResolution, false, 0, nullptr, 1), 0);
        GetSelectedToolRef() = SelectedToolRef();
        ConfigChangedMark = 0;
    }
    // Screens are removed from their parent but not deleted, since the home screen hands out the
    // same objects again. A screen that already took itself off has a null parent and is skipped.
    // The edition goes back to Marq because SetUp switched it to Tolv.
    void TearDown() override {
        for (PegThing* screen : opened)
            if (screen->Parent() != nullptr)
                screen->Parent()->Remove(screen);
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
        GetSelectedToolRef() = SelectedToolRef();
        ConfigChangedMark = 0;
    }

    HomeScreen& home() { return *GetHomeScreen(); }
    // Puts a screen on the home screen without going through the menu and notes it for TearDown.
    // When the code under test adds the pane itself, the test pushes it onto opened instead.
    void open(PegThing* screen) {
        home().Add(screen);
        opened.push_back(screen);
    }
    // The cast holds because the tool is appended with type kAreaTool. The region becomes the
    // primary shape alone; no mask is added. The answer is null when the tool could not be
    // appended.
    Insp::AreaTool* addArea(const char16_t* name, const VC::GenericShape& region) {
        auto* tool = static_cast<Insp::AreaTool*>(appendTool(*inspection, Insp::kAreaTool, name));
        if (tool != nullptr)
            tool->myParamROI.primary = region;
        return tool;
    }
    // A sensor tool as the menu adds it, with its condition in the Test
    // tool; answers its name.
    std::u16string addSensor(int32_t type) {
        // AddTool answers a status and not the new tool's name, so the name is looked up by type.
        // The first match wins, which is the new tool as long as the inspection held none of that
        // type before.
        if (GetInspectionList().AddTool(type, inspection) != 0)
            return u"";
        for (Insp::Tool* tool = inspection->firstTool; tool != nullptr; tool = tool->next)
            if (tool->getToolType() == type)
                return tool->name;
        return u"";
    }
    // The selection is stored first, because the overlay items are then rebuilt with it in place.
    void select(const char16_t* name) {
        SelectedToolRef::Set(GetSelectedToolRef(), name, -1, nullptr);
        home().Overlay().BuildItems(nullptr);
    }
    // A selected Area sensor passing low to high counts; answers its name,
    // empty when refused.
    std::u16string selectAreaSensorCounting(int32_t low, int32_t high) {
        const std::u16string name = addSensor(Insp::kAreaTool);
        if (name.empty() || AreaToolSetCountRange(low, high, name.c_str(), 0, nullptr, 1) != 0)
            return u"";
        select(name.c_str());
        return name;
    }

    // The running inspection's imager window, and the shown buffer's image
    // for it at the full level, with annotation on; null when refused.
    VC::GrayImage* showImageIn(const VC::IntBox& window) {
        // The same window goes to the inspection and to the album, so window point (x, y) falls on
        // image pixel (x - left, y - top). No frame is acquired here, so level 0 is marked valid
        // by hand. The answer points into the shown buffer, which keeps ownership, and its pixels
        // still have to be filled by the test.
        InspBuf* buffer = GetMainFrame()->GetCurrentInspBuf();
        if (InspSetImagerWindow(window, 0, nullptr, 1) != 0 || buffer == nullptr ||
            buffer->album.configure(0, window) != 0)
            return nullptr;
        home().Overlay().LoadImagerWindow();
        buffer->album.gray.setLevelValid(0, true);
        buffer->album.setLevel(0);
        SetAnnotationEnabled(true);
        return &buffer->album.gray.levels[0];
    }

    static WorkingFolder* folder;
    static FakeHost* host;
    Inspection* inspection = nullptr;
    std::vector<PegThing*> opened;
};

WorkingFolder* ImageSetupScreens::folder = nullptr;
FakeHost* ImageSetupScreens::host = nullptr;

// Both corners are points on the outline, so the width is their plain difference: x from 100 to
// 199 gives a centre of 149.5 and a width of 99, not 100.
VC::GenericShape rectangle(float x0, float y0, float x1, float y1) {
    return VC::GenericShape(VC::Rectangle(VC::FloatPoint(x0, y0), VC::FloatPoint(x1, y1), 0.0f));
}

VC::GenericShape circle() {
    VC::GenericShape shape;
    shape.setCircle(VC::Circle(VC::FloatPoint(80, 80), 30));
    return shape;
}

VC::GenericShape ellipse() {
    VC::GenericShape shape;
    shape.setEllipse(VC::Ellipse(VC::FloatPoint(80, 80), 60, 40, 0));
    return shape;
}

// ---- resolution -------------------------------------------------------------------------

TEST_F(ImageSetupScreens, ResolutionNoteShowsOnlyWhileTheChoiceDiffers) {
    ASSERT_EQ(InspGetResolution(nullptr), kFullResolution);
    ResolutionScrn* screen = home().ScreensForTest().resolutionScrn;
    screen->LoadSettings();
    open(screen);
    // Messages posted while the screen was added are delivered before the first look at it.
    pump();
    EXPECT_EQ(screen->Choice(), 1);
    // The note is hidden by taking it off the screen, so its parent tells whether it is shown:
    // null when hidden, the screen when shown.
    EXPECT_EQ(screen->Note()->Parent(), nullptr) << "same choice: no note";

    signal(screen, kResolutionCoarseId, kSignalRadioOn);
    EXPECT_EQ(screen->Choice(), 0);
    ASSERT_EQ(screen->Note()->Parent(), screen);
    EXPECT_EQ(screen->Note()->Text(), LookupSidText(1381)) << "general-inspection line";

    signal(screen, kResolutionFineId, kSignalRadioOn);
    EXPECT_EQ(screen->Note()->Parent(), nullptr) << "back to the stored choice";
    EXPECT_EQ(InspGetResolution(nullptr), kFullResolution) << "nothing stored while choosing";
}

TEST_F(ImageSetupScreens, ResolutionChangedAndBackChangesNothingOnLeaving) {
    addArea(u"Area1", rectangle(100, 60, 199, 159));
    VC::IntBox before;
    InspGetImagerWindow(before, nullptr, false);
    ResolutionScrn* screen = home().ScreensForTest().resolutionScrn;
    screen->LoadSettings();
    open(screen);
    signal(screen, kResolutionCoarseId, kSignalRadioOn);
    signal(screen, kResolutionFineId, kSignalRadioOn);
    // The two radio signals cancel out, so leaving must find the choice equal to the stored
    // resolution and leave the window alone.
    screen->ApplyResolution();
    EXPECT_EQ(InspGetResolution(nullptr), kFullResolution);
    VC::IntBox after;
    InspGetImagerWindow(after, nullptr, false);
    EXPECT_EQ(after.p1.x, before.p1.x);
    EXPECT_EQ(screen->Parent(), nullptr) << "the screen takes itself off";
}

TEST_F(ImageSetupScreens, CoarseOnLeavingHalvesTheWindowAndTheRegions) {
    addArea(u"Area1", rectangle(100, 60, 199, 159));
    ResolutionScrn* screen = home().ScreensForTest().resolutionScrn;
    screen->LoadSettings();
    open(screen);
    signal(screen, kResolutionCoarseId, kSignalRadioOn);
    // Here the stored resolution really changes. The Area tool's region is scaled along with the
    // window, so that it still covers the same part of the scene.
    screen->ApplyResolution();
    EXPECT_EQ(InspGetResolution(nullptr), kHalfResolution);
    VC::MaskedGenericShape region;
    ASSERT_EQ(AreaToolGetRoi(region, u"Area1", nullptr), 0);
    const VC::Rectangle r = region.primary.getRectangle();
    // The region ran from 100 to 199, centre 149.5 and width 99; half of each is 74.75 and 49.5.
    EXPECT_FLOAT_EQ(r.center.x, 149.5f / 2);
    EXPECT_FLOAT_EQ(r.width, 99.0f / 2);
    EXPECT_TRUE(home().Overlay().waitingForTrigger);
}

// ---- region shape and masks ---------------------------------------------------------------

TEST_F(ImageSetupScreens, ShapeLoadsFromThePrimaryShapeType) {
    struct Case {
        const char* what;
        VC::GenericShape shape;
        int32_t choice;
    };
    // The last two cases share a choice: a box with integer corners is another shape type than a
    // rectangle with float corners, but the screen offers one entry for both.
    const Case cases[] = {
        {"circle", circle(), kRoiChoiceCircle},
        {"ellipse", ellipse(), kRoiChoiceEllipse},
        {"rectangle", rectangle(10, 10, 60, 60), kRoiChoiceRectangle},
        {"integer box", VC::GenericShape(VC::IntBox(10, 10, 60, 60)), kRoiChoiceRectangle},
    };
    ROIAndMaskEnableScrn* screen = home().ScreensForTest().roiAndMaskEnableScrn;
    for (const Case& c : cases) {
        // The tools of the previous case go first, so that the name Area1 finds this case's tool
        // and no older one.
        inspection->removeAllTools();
        ASSERT_NE(addArea(u"Area1", c.shape), nullptr);
        select(u"Area1");
        screen->LoadSettings();
        EXPECT_EQ(screen->LoadedShape(), c.choice) << c.what;
        ASSERT_NE(screen->ShapeBox()->GetSelected(), nullptr) << c.what;
        // The choice constants double as the ids of the combo box entries, so the same value
        // checks both the loaded choice and the selected entry.
        EXPECT_EQ(screen->ShapeBox()->GetSelected()->Id(), c.choice) << c.what;
    }
}

TEST_F(ImageSetupScreens, ShapeIsConvertedOnlyWhenTheScreenIsLeft) {
    addArea(u"Area1", rectangle(100, 60, 199, 159));
    select(u"Area1");
    ROIAndMaskEnableScrn* screen = home().ScreensForTest().roiAndMaskEnableScrn;
    screen->LoadSettings();
    open(screen);
    // Selecting the entry and telling the screen are two steps here: SetSelected sets the widget,
    // and the signal below carries the entry's id as its datum, as the screen's handler gets it.
    screen->ShapeBox()->SetSelected(2); // "Circle", the third entry
    signal(screen, kRoiMaskShapeId, kSignalSelectChanged, kRoiChoiceCircle);
    VC::MaskedGenericShape region;
    AreaToolGetRoi(region, u"Area1", nullptr);
    EXPECT_EQ(region.primary.getTypeId(), VC::kShapeTypeRectangle) << "not before leaving";

    signal(screen, kRoiMaskBackId, kSignalClicked);
    AreaToolGetRoi(region, u"Area1", nullptr);
    EXPECT_EQ(region.primary.getTypeId(), VC::kShapeTypeCircle);
}

TEST_F(ImageSetupScreens, MaskOnAndOffAgainChangesNothing) {
    Insp::AreaTool* tool = addArea(u"Area1", rectangle(100, 60, 199, 159));
    ASSERT_NE(tool, nullptr);
    select(u"Area1");
    int32_t maskIndex = -1;
    // The default mask is made and then switched off, so the tool has a mask that is disabled. The
    // screen must load that as an unchecked box.
    ASSERT_EQ(AreaToolSetDefaultMask(u"Area1", 0, maskIndex, 0, nullptr, 1), 0);
    ASSERT_EQ(AreaToolSetMaskEnabled(false, u"Area1", 0, nullptr, 1), 0);
    ROIAndMaskEnableScrn* screen = home().ScreensForTest().roiAndMaskEnableScrn;
    screen->LoadSettings();
    open(screen);
    EXPECT_FALSE(screen->MaskBox()->IsChecked());
    screen->MaskBox()->SetChecked(true);
    signal(screen, kRoiMaskEnableId, kSignalChecked);
    screen->MaskBox()->SetChecked(false);
    signal(screen, kRoiMaskEnableId, kSignalUnchecked);
    signal(screen, kRoiMaskBackId, kSignalClicked);
    // Starts as true so that a getter that failed and left it untouched could not pass for a
    // disabled mask.
    bool enabled = true;
    AreaToolGetMaskEnabled(enabled, u"Area1", nullptr);
    EXPECT_FALSE(enabled);
}

// ---- region choice ------------------------------------------------------------------------

OverlayItem overlayItem(const char16_t* name, int32_t kind, int32_t mask) {
    OverlayItem item;
    item.SetToolName(name);
    item.overlayKind = kind;
    item.maskIndex = mask;
    return item;
}

TEST(RoiChoiceText, NamesPathsMasksAndPatterns) {
    struct Case {
        OverlayItem item;
        std::u16string text;
    };
    // Mask indexes count from 0 and are shown from 1, so index 1 reads "Mask2". A sort pattern's
    // number travels in the overlay kind as an offset: kOverlaySortRegion + 3 reads "#3", and
    // offset 0 gives the bare tool name. The two locate paths get fixed texts instead of their
    // tool names.
    const Case cases[] = {
        {overlayItem(kTheLocate1ToolName, kOverlayLocate1Path, -1), u"Edge 1"},
        {overlayItem(kTheLocate2ToolName, kOverlayLocate2Path, -1), u"Edge 2"},
        {overlayItem(u"Area1", kOverlayAreaRegion, 0), u"Mask1 (Area1)"},
        {overlayItem(u"Area1", kOverlayAreaRegion, 1), u"Mask2 (Area1)"},
        {overlayItem(u"Sort1", kOverlaySortRegion + 3, -1), u"Sort1 (#3)"},
        {overlayItem(u"Sort1", kOverlaySortRegion, -1), u"Sort1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoiChoiceText(c.item), c.text);
}

// An overlay whose touch found the given number of items.
class PickedOverlay : public DeviceOverlayCtrlBase {
public:
    explicit PickedOverlay(int32_t n) : picks(n) {}
    void Redraw() override {}
    bool GetSelectedItem(OverlayItem&) const override { return false; }
    bool FindItem(int32_t, int32_t, OverlayItem&) const override { return false; }
    bool FindItemByName(const char16_t*, int32_t, OverlayItem&) const override { return false; }
    void GetImagerWindow(VC::IntBox& out) const override { out = VC::IntBox(0, 0, 751, 479); }
    int32_t PickCount() const override { return picks; }
    // Item indexes start at 1, and CopyItem turns index n into mask index n - 1. List row 1 is
    // therefore item 2, mask index 1, shown as "Mask2 (Area1)".
    int32_t PickAt(int32_t i) const override { return i + 1; }
    bool CopyItem(int32_t index, OverlayItem& out) const override {
        out = overlayItem(u"Area1", kOverlayAreaRegion, index - 1);
        return true;
    }
    void SelectItem(int32_t index) override { calls.push_back("select " + std::to_string(index)); }
    void ApplyEditedRoi() override { calls.push_back("apply"); }
    void EndEdit() override { calls.push_back("end"); }

    int32_t picks;
    // Records the calls that act on the overlay in the order they came, so a test can check both
    // which were made and their sequence.
    std::vector<std::string> calls;
};

TEST_F(ImageSetupScreens, ChoiceDialogTakesTheChosenItemUnlessReleasedOnTheScrollBar) {
    PickedOverlay overlay(3);
    ROISelectionDlg* dialog = home().ScreensForTest().roiSelectionDlg;
    dialog->FillChoices(&overlay);
    open(dialog);
    PegVertListExt* list = dialog->List();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(1)->Id(), 202) << "item index 2 plus 200";
    EXPECT_EQ(static_cast<PegPrompt*>(list->Item(1))->Text(), u"Mask2 (Area1)");

    // The datum is the row's id, 200 plus the item index, so 203 chooses item 3. Nothing reaches
    // the overlay yet; the dialog acts when the button is released.
    signal(dialog, kRoiChoiceListId, kSignalSelectChanged, 203);
    EXPECT_EQ(dialog->Chosen(), 3);

    const PegRect r = list->Rect();
    // The release is sent straight to the dialog. Five pixels from the right edge lies in the
    // scroll bar's strip, where letting go means the user was scrolling, so the dialog stays open.
    PegMessage up(kMsgLeftUp);
    up.payload.point = PegPoint{int16_t(r.right - 5), int16_t(r.top + 5)};
    dialog->Message(up);
    EXPECT_EQ(dialog->Parent(), &home()) << "the scroll bar strip chooses nothing";
    EXPECT_TRUE(overlay.calls.empty());

    // This point is near the top of the list, by the first row, yet item 3 is taken: the release
    // confirms the earlier selection and does not pick a row by its position.
    up.payload.point = PegPoint{int16_t(r.left + 5), int16_t(r.top + 5)};
    dialog->Message(up);
    EXPECT_EQ(dialog->Parent(), nullptr);
    // The item is selected before the apply, since the apply works on the selected item.
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"select 3", "apply"}));
}

TEST_F(ImageSetupScreens, ChoiceDialogListsAtMostSixtyNine) {
    // One item more than the list can hold, so the last one must be dropped.
    PickedOverlay overlay(70);
    home().ScreensForTest().roiSelectionDlg->FillChoices(&overlay);
    EXPECT_EQ(home().ScreensForTest().roiSelectionDlg->List()->Count(), kRoiChoiceCapacity);
    PickedOverlay none(0);
    // Filling again with no items has to empty the list, which shows that each fill replaces the
    // earlier rows instead of adding to them.
    home().ScreensForTest().roiSelectionDlg->FillChoices(&none);
    EXPECT_EQ(home().ScreensForTest().roiSelectionDlg->List()->Count(), 0);
}

// ---- auto exposure ------------------------------------------------------------------------

TEST_F(ImageSetupScreens, StepButtonsKeepTheGainAndExposureInRange) {
    struct Case {
        const char* what;
        uint16_t button;
        int32_t gain, exposure;
        int32_t gainAfter, exposureAfter;
    };
    // A step of the exposure is 100, then cut to the range: 218 - 100 = 118 stands, 200 - 100 =
    // 100 is raised to the minimum 117, and 1048500 + 100 = 1048600 is lowered to the maximum
    // 1048533. The gain moves by 1 and stays within 0 to 100.
    const Case cases[] = {
        {"gain 100 up", kAutoExpGainUpId, 100, 500, 100, 500},
        {"gain 0 down", kAutoExpGainDownId, 0, 500, 0, 500},
        {"gain up", kAutoExpGainUpId, 40, 500, 41, 500},
        {"exposure up to the maximum", kAutoExpExposureUpId, 40, 1048500, 40, 1048533},
        {"exposure 200 down", kAutoExpExposureDownId, 40, 200, 40, 117},
        {"exposure 218 down", kAutoExpExposureDownId, 40, 218, 40, 118},
    };
    CAutoExpWnd* window = home().ScreensForTest().autoExpWnd;
    window->Open();
    // ShowValues puts the step buttons on the window. They must be its children before signal can
    // find them.
    window->ShowValues();
    for (const Case& c : cases) {
        // The values are stored behind the window's back, so each click has to step from the
        // stored value and not from the one the window last showed.
        ASSERT_EQ(InspSetGain(c.gain, 0, nullptr, 1), 0) << c.what;
        ASSERT_EQ(InspSetExposure(c.exposure, 0, nullptr, 1), 0) << c.what;
        signal(window, c.button, kSignalClicked);
        int32_t gain = -1, exposure = -1;
        InspGetGain(gain, nullptr);
        InspGetExposure(exposure, nullptr);
        EXPECT_EQ(gain, c.gainAfter) << c.what;
        EXPECT_EQ(exposure, c.exposureAfter) << c.what;
    }
    // The last case left 118, so this depends on the order of the cases.
    EXPECT_EQ(window->ExposurePrompt()->Text(), LookupSidText(677) + std::u16string(u" 118 us"));
}

TEST_F(ImageSetupScreens, StartAnswerContinueShowsTheWindowWithoutStepButtons) {
    CAutoExpWnd* window = home().ScreensForTest().autoExpWnd;
    window->Open();
    window->ShowValues();
    // Gives the gain prompt a value, so the check for the bare text further down shows that the
    // answer replaced it.
    window->SetGain(7);
    opened.push_back(window);
    // The message box's answer is handed directly to the window, without a box being shown or
    // answered.
    PegMessage answer(kMsgBoxResult, kResultContinue, window);
    window->Message(answer);
    EXPECT_EQ(window->Parent(), &home());
    EXPECT_EQ(child(window, kAutoExpGainUpId), nullptr);
    EXPECT_EQ(child(window, kAutoExpExposureDownId), nullptr);
    EXPECT_EQ(window->GainPrompt()->Text(), LookupSidText(775));
    // Showing the values again must bring the step buttons back, so that a finished run does not
    // leave the window without them.
    window->ShowValues();
    EXPECT_NE(child(window, kAutoExpGainUpId), nullptr);
}

// ---- intensity pick -------------------------------------------------------------------------

// A pixel's grey value, different across rows and columns.
uint8_t pattern(int32_t x, int32_t y) {
    // The sum wraps at 256, so x = 16 and y = 0 gives 0 again. The square makes the difference
    // between neighbouring columns change along a row, so a block shifted by a column is likely to
    // show in the mean.
    return uint8_t((x * x + 7 * y) & 0xFF);
}

// Mean of the pattern over the columns x0..x1 and rows y0..y1, rounded down.
int32_t meanOf(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    // All four bounds are inclusive. For columns 0 to 2 and rows 0 to 2 the sum is 3 * (0 + 1 + 4)
    // + 3 * (0 + 7 + 14) = 78 over 9 pixels, which gives 8.
    int32_t sum = 0, count = 0;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            sum += pattern(x, y);
            ++count;
        }
    return sum / count;
}

TEST_F(ImageSetupScreens, MeanAroundAPointIsCutAtTheWindowAndTheImage) {
    // The window starts at column 56 and is 640 wide, so window and image coordinates differ by 56
    // in x and agree in y. A mix-up of the two would show in the means.
    VC::GrayImage* shown = showImageIn(VC::IntBox(56, 0, 695, 479));
    ASSERT_NE(shown, nullptr);
    VC::GrayImage& image = *shown;
    ASSERT_EQ(image.width, 640);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.row(y)[x] = pattern(x, y);

    struct Case {
        const char* what;
        int32_t x, y;
        bool found;
        int32_t mean;
    };
    // The block reaches 2 pixels to each side. Point (300, 200) is image column 300 - 56 = 244, so
    // it covers columns 242 to 246 and rows 198 to 202. At the corner the negative columns and
    // rows fall away and 3 x 3 pixels remain, and the mean divides by those 9 and not by 25.
    const Case cases[] = {
        {"corner: 3 x 3", 56, 0, true, meanOf(0, 2, 0, 2)},
        {"one in: 4 x 4", 57, 1, true, meanOf(0, 3, 0, 3)},
        {"middle: 5 x 5", 300, 200, true, meanOf(242, 246, 198, 202)},
        {"last corner: 3 x 3", 695, 479, true, meanOf(637, 639, 477, 479)},
        {"left of the window", 55, 10, false, 0},
        {"below the window", 100, 480, false, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a mean left over from the case before cannot pass. When no mean
        // is found its value is not checked.
        int32_t mean = -1;
        EXPECT_EQ(AverageIntensityAt(c.x, c.y, mean), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(mean, c.mean) << c.what;
        }
    }

    // A smaller image than the window (a small bitmap or a logged frame):
    // the block ends with the image.
    const int32_t width = image.width;
    // The pixels are written again after the width changes, so the test does not depend on whether
    // row(y) derives its row start from the width.
    image.width = 10;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.row(y)[x] = pattern(x, y);
    int32_t mean = -1;
    // Column 9 is the last one of the image, so the block of 7 to 11 is cut to 7 to 9 while rows 8
    // to 12 stay whole.
    EXPECT_TRUE(AverageIntensityAt(56 + 9, 10, mean));
    EXPECT_EQ(mean, meanOf(7, 9, 8, 12)) << "only columns 7 to 9";
    // Image column 20 is inside the window, but its block of 18 to 22 lies wholly beyond the 10
    // columns, so there is nothing to average and the call must refuse instead of dividing by
    // zero.
    EXPECT_FALSE(AverageIntensityAt(56 + 20, 10, mean)) << "no pixel of the image";
    // The image belongs to the shared buffer, so its width is put back before later tests use it.
    image.width = width;

    SetAnnotationEnabled(false);
    EXPECT_FALSE(AverageIntensityAt(300, 200, mean)) << "annotation off";
    SetAnnotationEnabled(true);
}

// The means python finds on ImageMagick's gradient at the Part's blocks:
// the window's corner (3 x 3), one pixel in (4 x 4), the middle (5 x 5).
TEST_F(ImageSetupScreens, MeansOnAGradientImageEqualPythons) {
    ASSERT_EQ(std::system("convert -size 752x480 gradient: -type Grayscale -depth 8 BMP3:gradient.bmp"), 0);
    // The script reads the bitmap on its own: rows are stored bottom up and padded to 4 bytes, and
    // a pixel is either a grey 24-bit triple, of which one byte will do, or an index into the
    // palette that follows the 54 header bytes. Its three blocks belong to the points (0, 0), (1,
    // 1) and (376, 240); the last spans columns 374 to 378 and rows 238 to 242.
    const std::string means = RunPython("gradient_means", R"(
import struct
data = open("gradient.bmp", "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
size = bits // 8
stride = (width * size + 3) // 4 * 4
def grey(x, y):
    row = height - 1 - y
    at = offset + row * stride + x * size
    return data[at] if bits == 24 else data[54 + 4 * data[at]]
def mean(x0, x1, y0, y1):
    values = [grey(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]
    return sum(values) // len(values)
print(mean(0, 2, 0, 2), mean(0, 3, 0, 3), mean(374, 378, 238, 242))
)");
    // Without this, a script that printed nothing would be reported as a wrong mean further down.
    ASSERT_FALSE(means.empty());

    std::ifstream file("gradient.bmp", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    // This window starts at (0, 0), so window and image coordinates are the same. It must come
    // before the bitmap is read, because the read fills the pixels of the level configured here.
    VC::GrayImage* image = showImageIn(VC::IntBox(0, 0, 751, 479));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(VC::readBMPFromBuffer(bytes.data(), int32_t(bytes.size()), VC::kBmpColorGray, *image,
                                    image->pixels, nullptr),
              0);
    ASSERT_EQ(image->width, 752);

    std::string found;
    // The points stand in the order in which the script prints its means, since the two lines are
    // compared as text.
    for (const auto& p : {std::pair<int32_t, int32_t>{0, 0}, {1, 1}, {376, 240}}) {
        int32_t mean = -1;
        EXPECT_TRUE(AverageIntensityAt(p.first, p.second, mean));
        found += (found.empty() ? "" : " ") + std::to_string(mean);
    }
    EXPECT_EQ(found + "\n", means);
}

// ---- feature preview ----------------------------------------------------------------------

TEST(FeaturePreview, BackgroundFollowsTheWidth) {
    // 50 is the widest preview with the light background and 51 the narrowest with the dark one.
    // With no pattern the background is all that is drawn, and the odd starting value reveals any
    // pixel left untouched. The height comes before the width in the call.
    for (int32_t width : {50, 51}) {
        std::vector<uint16_t> pixels(size_t(width) * 20, 0x1234);
        DrawPatternFeaturePreview(nullptr, pixels.data(), 20, width);
        const uint16_t expected = width <= 50 ? 0xFFFF : 0x0107;
        for (uint16_t p : pixels)
            ASSERT_EQ(p, expected) << width;
    }
}

TEST(FeaturePreview, DrawsEachFeaturePointAsAGreenSquare) {
    Insp::SortPattern pattern(nullptr);
    // The room for the points is set up before any is appended.
    ASSERT_TRUE(pattern.target.edges.reset(4));
    for (const auto& p : {std::pair<int16_t, int16_t>{0, 0}, {10, 0}, {0, 10}, {10, 10}})
        pattern.target.edges.append(VC::GradientPoint(p.first, p.second, 0));
    pattern.target.valid = 1;
    constexpr int32_t kSize = 64;
    std::vector<uint16_t> pixels(kSize * kSize);
    DrawPatternFeaturePreview(&pattern, pixels.data(), kSize, kSize);
    // A 10-pixel spread in a 64-pixel view is drawn 4 times as large (the
    // largest power of two below the half view, 32), centred: the points
    // land on 12 and 52, each a square of (4 - 1) / 2 + 1 = 2 pixels around.
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            // The points are the four corners of a square, so a pixel belongs to a drawn one when
            // it is near either column and near either row.
            const bool nearX = std::abs(x - 12) <= 2 || std::abs(x - 52) <= 2;
            const bool nearY = std::abs(y - 12) <= 2 || std::abs(y - 52) <= 2;
            ASSERT_EQ(pixels[size_t(y * kSize + x)], nearX && nearY ? 0x07E0 : 0x0107)
                << x << "," << y;
        }
}


TEST(FeaturePreview, EqualsAPythonRenderingOfTheTarget) {
    struct Case {
        const char* what;
        int32_t width, height;
        std::vector<std::pair<int16_t, int16_t>> points;
    };
    // The first points spread over 19 columns: at scale 4 that is 76 of 96, while 8 would need
    // 152. The second spread over 39 of 40, so 1 is the largest scale that fits. The third spread
    // over 200, which takes 50 of 51 columns at 1/4 and would take 100 at 1/2. The widths also
    // fall on both sides of the background's change at 50.
    const Case cases[] = {
        {"scale 4, negative points, dark", 96, 64, {{-7, 3}, {5, -4}, {12, 9}, {3, 3}}},
        {"scale 1, squares cut at the edge, light", 40, 30, {{0, 0}, {39, 0}, {0, 29}, {20, 15}}},
        {"scale 1/4, single pixels", 51, 40, {{-100, -60}, {100, 20}, {-3, 7}, {37, -41}}},
    };
    WorkingFolder folder("preview");
    for (const Case& c : cases) {
        Insp::SortPattern pattern(nullptr);
        ASSERT_TRUE(pattern.target.edges.reset(int32_t(c.points.size())));
        // The script gets its output name, the width, the height and then one "x,y" per point. The
        // loop below gives the same points to the target, so both renderings start from the same
        // input.
        std::string arguments = "python.ppm " + std::to_string(c.width) + " " +
                                std::to_string(c.height);
        for (const auto& p : c.points) {
            pattern.target.edges.append(VC::GradientPoint(p.first, p.second, 0));
            arguments += " " + std::to_string(p.first) + "," + std::to_string(p.second);
        }
        pattern.target.valid = 1;
        std::vector<uint16_t> pixels(size_t(c.width) * size_t(c.height));
        DrawPatternFeaturePreview(&pattern, pixels.data(), c.height, c.width);
        ASSERT_TRUE(frame_compare::writePpm("drawn.ppm", c.width, c.height,
                                            [&](int32_t x, int32_t y) {
                                                return pixels[size_t(y * c.width + x)];
                                            }))
            << c.what;
        ASSERT_EQ(RunPython("preview", kPreviewScript, arguments), "ok\n") << c.what;
        // The AE metric counts the pixels that differ, so "0" means the two images are equal pixel
        // by pixel.
        EXPECT_EQ(frame_compare::run("compare -metric AE python.ppm drawn.ppm null:"), "0")
            << c.what;
    }
}

// ---- Pass Count -----------------------------------------------------------------------------

TEST(PassCountPane, StepsKeepTheRangeInItsBounds) {
    struct Case {
        const char* what;
        int32_t min, max, limit;
        uint16_t button;
        int32_t minAfter, maxAfter;
    };
    // A step that would cross a bound leaves both values as they were: the minimum stays at 0 or
    // above and does not pass the maximum, and the maximum does not pass the limit. The limit is
    // set per case, since 500 must stop the maximum just as 1000 does.
    const Case cases[] = {
        {"minimum 0 down", 0, 5, 1000, kPassMinDownId, 0, 5},
        {"minimum at the maximum up", 5, 5, 1000, kPassMinUpId, 5, 5},
        {"maximum at the minimum down", 5, 5, 1000, kPassMaxDownId, 5, 5},
        {"maximum 1000 up", 0, 1000, 1000, kPassMaxUpId, 0, 1000},
        {"Match maximum 500 up", 0, 500, 500, kPassMaxUpId, 0, 500},
        {"minimum up", 1, 5, 1000, kPassMinUpId, 2, 5},
        {"maximum down", 1, 5, 1000, kPassMaxDownId, 1, 4},
    };
    // Static storage lets the callback count without capturing anything.
    static int calls = 0;
    TestConditionScrn pane;
    pane.changeCallback = [] { ++calls; };
    for (const Case& c : cases) {
        pane.SetMinValue(c.min);
        pane.SetMaxValue(c.max);
        pane.SetMaxLimit(c.limit);
        // Cleared after the three setters, so a callback caused by them would not be counted with
        // the click's.
        calls = 0;
        signal(&pane, c.button, kSignalClicked);
        EXPECT_EQ(pane.GetMinValue(), c.minAfter) << c.what;
        EXPECT_EQ(pane.GetMaxValue(), c.maxAfter) << c.what;
        EXPECT_EQ(calls, 1) << c.what << ": called also when the step is refused";
    }
}

TEST_F(ImageSetupScreens, PassCountNodeAppliesEachStepAndCopiesTheTestTool) {
    const std::u16string name = addSensor(Insp::kAreaTool);
    ASSERT_FALSE(name.empty());
    ASSERT_EQ(AreaToolSetCountRange(2, 6, name.c_str(), 0, nullptr, 1), 0);
    // The shown buffer holds the inspection as it ran last, before the step.
    ASSERT_TRUE(GetMainFrame()->UseSharedInspBuf(false));
    InspBuf& buffer = GetCurrentInspBuf();
    ASSERT_EQ(GetInspectionList().CopyInspection(buffer.inspection, nullptr), 0);
    select(name.c_str());
    // Opens the pane for the selected tool and loads its range, so the selection has to be made
    // first.
    CountScreenAction();
    TestConditionScrn* pane = home().ScreensForTest().testConditionScrn;
    opened.push_back(pane);
    ASSERT_NE(pane->Parent(), nullptr);
    EXPECT_EQ(pane->GetMinValue(), 2);
    EXPECT_EQ(pane->GetMaxValue(), 6);

    // The step goes into the running inspection at once, and the mark is set with it; leaving the
    // pane is not needed for that.
    signal(pane, kPassMaxUpId, kSignalClicked);
    int32_t low = 0, high = 0;
    AreaToolGetCountRange(low, high, name.c_str(), nullptr);
    EXPECT_EQ(high, 7) << "each step applies";
    EXPECT_EQ(ConfigChangedMark, 1);

    // Leaving carries the range over to the shown buffer's Test tool. The buffer was copied while
    // the range was still 2 to 6, so a 7 found there can only have come from this call.
    CountScreenLeave();
    EXPECT_EQ(pane->Parent(), nullptr);
    AreaToolGetCountRange(low, high, name.c_str(), nullptr);
    EXPECT_EQ(high, 7) << "the range just stored is kept in the running inspection";
    // The shown buffer's Test tool took the running inspection's range.
    const Insp::Tool* area = buffer.inspection.findToolByName(name.c_str());
    const Insp::TestTool* test = buffer.inspection.getTestTool(kTheTestToolName);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(test, nullptr);
    // The condition is looked up with the buffer's own Area tool, found by name, because the
    // buffer holds a copy with tools of its own. An Area tool's condition is a range of integers,
    // which the cast relies on.
    const auto* range = static_cast<const Insp::IntegerRangeCondition*>(test->getCondition(area));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->myParamMinValue, 2);
    EXPECT_EQ(range->myParamMaxValue, 7);
}

// The report flag of each count range the Area tool took, in order. Only
// the logged events have a context; the lock's calls have none.
std::vector<int32_t> countRangeReports(const RecordingSettingsHooks& hooks) {
    constexpr char kAreaCountMinimumEvent[] = "int 1400=";
    std::vector<int32_t> flags;
    // Counts the calls that are not locks, and so points at the context belonging to the current
    // call. With the calls "lock", "int 1400=3", "unlock" the middle one takes contexts[0],
    // although it is calls[1].
    size_t event = 0;
    for (const std::string& call : hooks.calls) {
        if (call.rfind("lock", 0) == 0 || call.rfind("unlock", 0) == 0)
            continue;
        if (call.rfind(kAreaCountMinimumEvent, 0) == 0 && event < hooks.contexts.size())
            flags.push_back(hooks.contexts[event].ctxA);
        // Moves on for every logged event, not just for the wanted one; otherwise later flags
        // would be read from the contexts of other events.
        ++event;
    }
    return flags;
}

TEST_F(ImageSetupScreens, PassCountLeaveReportsOnlyAChangedRange) {
    struct Case {
        const char* what;
        int32_t low, high;
        std::vector<uint16_t> buttons;
        std::vector<int32_t> reports; // 0 for each step applied, 1 for the leave's
        int32_t lowAfter, highAfter;
    };
    // Leaving compares the range with the one the pane opened with. 2 to 7 differs from 2 to 6, so
    // a report with flag 1 follows the step's 0. Up and down again applies twice but ends at 2 to
    // 6, so no 1 follows. A refused step changes nothing and gives no event at all.
    const Case cases[] = {
        {"maximum up", 2, 6, {kPassMaxUpId}, {0, 1}, 2, 7},
        {"minimum up and down again", 2, 6, {kPassMinUpId, kPassMinDownId}, {0, 0}, 2, 6},
        {"refused step", 0, 6, {kPassMinDownId}, {}, 0, 6},
    };
    const std::u16string name = addSensor(Insp::kAreaTool);
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(GetMainFrame()->UseSharedInspBuf(false));
    InspBuf& buffer = GetCurrentInspBuf();
    TestConditionScrn* pane = home().ScreensForTest().testConditionScrn;
    opened.push_back(pane);
    for (const Case& c : cases) {
        // The starting range is stored before the recording hooks exist, so its own event does not
        // get into the list. The buffer is then copied again, so that its Test tool starts from
        // the same range.
        ASSERT_EQ(AreaToolSetCountRange(c.low, c.high, name.c_str(), 0, nullptr, 1), 0);
        ASSERT_EQ(GetInspectionList().CopyInspection(buffer.inspection, nullptr), 0);
        select(name.c_str());
        // A new recorder for each case keeps the events of one case out of the next.
        RecordingSettingsHooks hooks;
        CountScreenAction();
        ASSERT_EQ(pane->Parent(), &home()) << c.what;
        for (uint16_t button : c.buttons)
            signal(pane, button, kSignalClicked);
        CountScreenLeave();
        EXPECT_EQ(countRangeReports(hooks), c.reports) << c.what;
        EXPECT_EQ(pane->Parent(), nullptr) << c.what;
        int32_t low = -1, high = -1;
        AreaToolGetCountRange(low, high, name.c_str(), nullptr);
        EXPECT_EQ(low, c.lowAfter) << c.what;
        EXPECT_EQ(high, c.highAfter) << c.what;
    }
}

// The node is left as a user leaves it, by Home, which saves.
TEST_F(ImageSetupScreens, PassCountRangeIsInTheSavedSlotAfterHome) {
    constexpr int32_t kPassCountNode = 25;
    const std::u16string name = selectAreaSensorCounting(2, 6);
    ASSERT_FALSE(name.empty());
    home().RunMenuNode(kPassCountNode);
    TestConditionScrn* pane = home().ScreensForTest().testConditionScrn;
    opened.push_back(pane);
    ASSERT_NE(pane->Parent(), nullptr);
    signal(pane, kPassMinUpId, kSignalClicked);
    signal(pane, kPassMaxUpId, kSignalClicked);
    signal(pane, kPassMaxUpId, kSignalClicked);
    // An older file is removed, so the one the script reads must have been written by the return
    // home below.
    std::remove("CONFIG.CFG");
    home().ReturnHome();
    EXPECT_EQ(pane->Parent(), nullptr);

    std::string hexName;
    // The script finds the condition by its source tool's name, which the XML holds as four hex
    // digits for each UTF-16 unit: "A" becomes 0041. The buffer has room for those four and the
    // closing null.
    for (char16_t unit : name) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04x", unsigned(unit));
        hexName += digits;
    }
    // The slot file's XML follows its 12-byte file header and 16-byte
    // component header; its length is big-endian at 16.
    const std::string saved = RunPython("saved_count", R"PY(import io, subprocess, sys, tarfile
data = open('CONFIG.CFG', 'rb').read()[3072:]
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
slot = archive.extractfile('Insp%04d.bin' % int(sys.argv[1])).read()
length = int.from_bytes(slot[16:20], 'big')
open('slot.xml', 'wb').write(slot[28:28 + length])
condition = '//Node[@type="Condition"][Obj[@name="SourceToolName"]/@val="%s"]' % sys.argv[2]
def value(name):
    expr = 'string(%s/Obj[@name="%s"]/@val)' % (condition, name)
    return subprocess.run(['xmllint', '--xpath', expr, 'slot.xml'], capture_output=True,
                          text=True).stdout.strip()
print(value('MinValue'), value('MaxValue'))
)PY",
                                         std::to_string(kSlot) + " " + hexName);
    // One step up from the minimum 2 and two up from the maximum 6.
    EXPECT_EQ(saved, "3 8\n");
}

TEST_F(ImageSetupScreens, PassCountPaneStaysWhenTheTestToolCannotTakeTheRange) {
    const std::u16string name = selectAreaSensorCounting(2, 6);
    ASSERT_FALSE(name.empty());
    CountScreenAction();
    TestConditionScrn* pane = home().ScreensForTest().testConditionScrn;
    opened.push_back(pane);
    // This step is applied while the pane is open, so the 7 is already stored when the leave fails
    // below.
    signal(pane, kPassMaxUpId, kSignalClicked);
    // A shown buffer without "The Test Tool": nothing to take the range.
    ASSERT_TRUE(GetMainFrame()->UseSharedInspBuf(false));
    InspBuf& buffer = GetCurrentInspBuf();
    // Leaves the buffer without a Test tool, and the copy on leaving has no target. The running
    // inspection is a separate object and keeps its tools.
    buffer.inspection.removeAllTools();
    CountScreenLeave();
    // The pane is still on the home screen when the test ends, and TearDown takes it off because
    // it is in opened.
    EXPECT_NE(pane->Parent(), nullptr);
    int32_t low = 0, high = 0;
    AreaToolGetCountRange(low, high, name.c_str(), nullptr);
    EXPECT_EQ(high, 7) << "the running inspection keeps the range";
    EXPECT_EQ(ConfigChangedMark, 1) << "still saved when the pane is left";
}

TEST_F(ImageSetupScreens, MatchMaximumStopsAtTheMatchLimit) {
    const std::u16string name = addSensor(Insp::kMatchTool);
    ASSERT_FALSE(name.empty());
    // The range starts right at the Match tool's limit, so a single step up is enough to test it.
    ASSERT_EQ(MatchToolSetCountRange(0, 500, name.c_str(), 0, nullptr, 1), 0);
    select(name.c_str());
    CountScreenAction();
    TestConditionScrn* pane = home().ScreensForTest().testConditionScrn;
    opened.push_back(pane);
    // The pane takes its limit from the kind of the selected tool: 500 stops the step here, though
    // the pane can go up to 1000 with a higher limit. Both the pane's value and the stored range
    // must stay at 500.
    signal(pane, kPassMaxUpId, kSignalClicked);
    EXPECT_EQ(pane->GetMaxValue(), 500);
    int32_t low = 0, high = 0;
    MatchToolGetCountRange(low, high, name.c_str(), nullptr);
    EXPECT_EQ(high, 500);
    CountScreenLeave();
}

} // namespace
