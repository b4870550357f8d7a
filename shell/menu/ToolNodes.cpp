/*
 * Lets the user edit the selected tool's parameters through sliders, range sliders, a shape list
 * and a count screen. An Action reads the stored value or pair, opens the editor and clears
 * ConfigChangedMark; change callbacks store accepted values and set the mark, and the Leave stores
 * once more with the leave event if the mark is set. Working values live in the shared
 * MenuActionState, and gRange, gTimeout and gCountSet remember which node is open because the
 * callbacks take no arguments. This allows one editor of a kind at a time. The tool is looked up
 * through the selected tool reference at each store, so the selection must stay the same from
 * Action to Leave.
 */
#include "shell/menu/ToolNodes.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "inspection/AreaTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/menu/PullUpListNode.h"
#include "shell/menu/SliderWnd.h"
#include "shell/menu/ToolNodesInternal.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "vision/regions/MaskedGenericShape.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t kIntensityRangeSid = 1101;
constexpr uint16_t kAreaRangeSid = 39;
constexpr uint16_t kSensitivitySid = 1433;
constexpr uint16_t kEdgeLengthRangeSid = 484;
constexpr uint16_t kBlemishPassCountSid = 486;
constexpr uint16_t kPixelsSid = 1305;
constexpr uint16_t kPercentMatchSid = 1294;
constexpr uint16_t kRotationRangeSid = 1397;
constexpr uint16_t kTimeoutSid = 1068;
constexpr uint16_t kMillisecondsSid = 1201;
constexpr uint16_t kRoiTypeSid = 1393;
constexpr uint16_t kPassCountSid = 1282;

// The zoomed slider spans this part of the Area Range slider.
constexpr int32_t kAreaZoomDivisor = 100;
constexpr int32_t kStatusBarParameters = 4;
constexpr int32_t kStatusBarShapeEdit = 5;
constexpr int32_t kLayoutShapeEdit = 4;

// Overlay shape kinds, which are the ROI Type options' ids.
constexpr int32_t kRectangleKind = 1;
constexpr int32_t kCircleKind = 2;
constexpr int32_t kEllipseKind = 3;

constexpr int32_t kStoreOk = 0;

MenuActionState& state() {
    return GetMenuActionState();
}

// Separates the tools that edit their region on the ROI and mask screen from those that use the
// ROI Type list. RoiAndMaskAction and RoiLeave must agree on this test.
bool isAreaOrBlemish() {
    const int32_t type = SelectedToolType();
    return type == Insp::kAreaTool || type == Insp::kBlemishTool;
}

// ---- change callbacks with a step behind them ---------------------------------

void (*gBaseChange)() = nullptr;
// There is a single pair of these pointers, filled by RunAfterEachChange, so one slider at a time
// can have a chained step.
void (*gAfterChange)() = nullptr;

// Runs the slider's own callback first and compares lastValue before and after. This relies on the
// base callback updating lastValue. A report that leaves it at 500 triggers nothing more; a move
// from 500 to 510 runs the added step.
void chainedChange() {
    const int32_t before = state().lastValue;
    if (gBaseChange != nullptr)
        gBaseChange();
    if (state().lastValue != before && gAfterChange != nullptr)
        gAfterChange();
}

// ---- single-value sliders of the selected tool ----------------------------------

using ToolGetter = int32_t (*)(int32_t&, const char16_t*, const char16_t*);
using ToolSetter = int32_t (*)(int32_t, const char16_t*, int32_t, const char16_t*, int32_t);

// Turns a tool's access function into the plain getter a SliderNode holds. The function is a
// template argument, so each instance is an ordinary function without captured state, and the
// tool's name is looked up at call time.
template <ToolGetter Get> int32_t getSelected(int32_t& value) {
    return Get(value, SelectedToolName(), nullptr);
}
// The setter counterpart. The two event values are not adjacent in the tool's signature: eventA
// follows the name and eventB comes last, after the null argument.
template <ToolSetter Set> int32_t setSelected(int32_t value, int32_t eventA, int32_t eventB) {
    return Set(value, SelectedToolName(), eventA, nullptr, eventB);
}

// Stored by the selected tool's access functions; the inspection runs on
// each change.
constexpr SliderNode toolSlider(int32_t mode, int32_t minimum, int32_t maximum,
                                bool reportWhileDragging, SettingGetter get, SettingSetter set) {
    return {mode, minimum, maximum, 1, reportWhileDragging, 0, 0, true, get, set};
}
// Of the five tool sliders, this is the one that reports while dragging. The percentages below
// start at 1, so 0 cannot be chosen, and the rotation ranges run from 0 to 180.
const SliderNode kBlemishSensitivity =
    toolSlider(0, 0, 100, true, getSelected<BlemishToolGetSensitivity>,
               setSelected<BlemishToolSetSensitivity>);
const SliderNode kMatchPercent = toolSlider(6, 1, 100, false, getSelected<MatchToolGetPercentMatch>,
                                            setSelected<MatchToolSetPercentMatch>);
const SliderNode kMatchRotation =
    toolSlider(8, 0, 180, false, getSelected<MatchToolGetRotationRange>,
               setSelected<MatchToolSetRotationRange>);
const SliderNode kSortPercent = toolSlider(6, 1, 100, false, getSelected<SortToolGetPercentMatch>,
                                           setSelected<SortToolSetPercentMatch>);
const SliderNode kSortRotation = toolSlider(8, 0, 180, false, getSelected<SortToolGetRotationRange>,
                                            setSelected<SortToolSetRotationRange>);

void openToolSlider(const SliderNode& node, uint16_t titleSid) {
    OpenSliderNode(node, titleSid);
    GetMenuHost().ShowStatusMessage(titleSid);
}

// The slider panel is shared between nodes, so several Leave functions put its mode back to 0
// rather than leave their own mode for the next user of the panel.
void sliderModeZero() {
    if (SliderWnd* panel = GetMenuHost().SliderPanel())
        panel->SetMode(0);
}

// ---- the time-out slider --------------------------------------------------------

// The slider's value is whole milliseconds.
int32_t wholeMilliseconds(float ms) {
    // Rounds to the nearest millisecond, with halves away from zero: 12.4 gives 12 and 12.5 gives
    // 13. The way back to float is exact, as the slider's maximum of 120000 is far below the limit
    // for whole numbers in a float.
    return int32_t(std::lround(ms));
}

int32_t getInspTimeout(int32_t& value) {
    float ms = 0;
    const int32_t result = InspGetTimeout(ms, nullptr);
    value = wholeMilliseconds(ms);
    return result;
}
// Stored with the leave's event values already while dragging.
int32_t setInspTimeout(int32_t value, int32_t, int32_t eventB) {
    return InspSetTimeout(float(value), kEventOnLeave, nullptr, eventB);
}

using TimeoutGetter = int32_t (*)(float&, const char16_t*, const char16_t*);
using TimeoutSetter = int32_t (*)(float, const char16_t*, int32_t, const char16_t*, int32_t);

template <TimeoutGetter Get> int32_t getToolTimeout(int32_t& value) {
    float ms = 0;
    const int32_t result = Get(ms, SelectedToolName(), nullptr);
    value = wholeMilliseconds(ms);
    return result;
}
// Passes on both event values it is given, unlike setInspTimeout, which replaces the first.
template <TimeoutSetter Set> int32_t setToolTimeout(int32_t value, int32_t eventA, int32_t eventB) {
    return Set(float(value), SelectedToolName(), eventA, nullptr, eventB);
}

// The range is 10 ms to 120000 ms, which is two minutes. The node does not ask for a run on each
// change, as toolSlider does; TimeoutAction chains RunOnce to the callback instead.
constexpr SliderNode timeoutNode(SettingGetter get, SettingSetter set) {
    return {7, 10, 120000, 10, false, kMillisecondsSid, kTimeMilliseconds, false, get, set};
}
const SliderNode kInspTimeout = timeoutNode(getInspTimeout, setInspTimeout);
const SliderNode kSortTimeout =
    timeoutNode(getToolTimeout<SortToolGetTimeout>, setToolTimeout<SortToolSetTimeout>);
const SliderNode kMatchTimeout =
    timeoutNode(getToolTimeout<MatchToolGetTimeout>, setToolTimeout<MatchToolSetTimeout>);

// Chosen by TimeoutAction and used again by TimeoutLeave, so both work on the same node. Null
// means that no time-out slider was opened.
const SliderNode* gTimeout = nullptr;

const SliderNode* timeoutSlider() {
    // On this product line the time-out belongs to the inspection, so the tool type is not looked
    // at. Elsewhere just the Sort and Match tools have one, and null tells the caller to open
    // nothing.
    if (IsMarqProductLine())
        return &kInspTimeout;
    switch (SelectedToolType()) {
    case Insp::kSortTool:
        return &kSortTimeout;
    case Insp::kMatchTool:
        return &kMatchTimeout;
    default:
        return nullptr;
    }
}

// ---- range sliders -----------------------------------------------------------------

using RangeGetter = int32_t (*)(int32_t&, int32_t&, const char16_t*, const char16_t*);
using RangeSetter = int32_t (*)(int32_t, int32_t, const char16_t*, int32_t, const char16_t*,
                                int32_t);

// Describes one two-handled slider: how it looks, how its pair is read and stored, and what
// follows an accepted store. A new range parameter needs an entry of this type and an Action that
// passes it to openRangeSlider or openLogRange.
struct RangeSliderNode {
    int32_t mode;
    int32_t step;
    int32_t gap; // -1: the slider's own
    uint16_t unitSid;
    RangeGetter get;
    RangeSetter set;
    void (*afterStore)();
    bool zoomControlsBack; // each change puts the zoom controls back
};

// Drops the bool result to fit afterStore. There is no RunOnce here because a successful copy
// already ends with a run.
void countRangeStored() {
    CopyTestToolParameters();
}

const RangeSliderNode kIntensityRange = {
    kSliderIntensityRange, 1, -1, 0, AreaToolGetIntensityRange, AreaToolSetIntensityRange,
    RunOnce, true};
const RangeSliderNode kAreaRange = {
    kSliderAreaRange, 10, -1, 0, AreaToolGetAreaRange, AreaToolSetAreaRange, RunOnce, false};
const RangeSliderNode kEdgeLengthRange = {
    kSliderEdgeLengthRange, 10, 1, 0, BlemishToolGetEdgeLengthRange, BlemishToolSetEdgeLengthRange,
    RunOnce, false};
const RangeSliderNode kBlemishCountRange = {
    kSliderBlemishCountRange, 10, 0, kPixelsSid, BlemishToolGetCountRange, BlemishToolSetCountRange,
    countRangeStored, false};

// Points at one of the constant nodes above, so it stays valid after the slider closes.
// openRangeSlider sets it; rangeChanged and leaveRangeSlider use it.
const RangeSliderNode* gRange = nullptr;

// The panel's change callback for range sliders: reads both handles, stores the pair if it changed
// and then runs the node's follow-up step.
void rangeChanged() {
    MenuHost& host = GetMenuHost();
    SliderWnd* panel = host.SliderPanel();
    if (gRange == nullptr || panel == nullptr)
        return;
    if (gRange->zoomControlsBack)
        host.ShowZoomControls(true);
    // The coarse slider is the source for both values. Handles are kept in slider units, so
    // displayOffset is added to get tool units: a stored 40 with an offset of 10 stands at handle
    // 30 and is read back as 30 + 10.
    const AdvSliderCtrl& coarse = *panel->ZoomSlider()->Coarse();
    const int32_t offset = panel->ZoomSlider()->displayOffset;
    const int32_t low = coarse.low + offset;
    const int32_t high = coarse.high + offset;
    MenuActionState& s = state();
    // The comparison comes first, so a repeated report of the same pair causes neither a store nor
    // a run. If the tool refuses the pair, the state keeps the last accepted one, and that is what
    // leaveRangeSlider stores later.
    if ((low == s.low && high == s.high) ||
        gRange->set(low, high, SelectedToolName(), kEventWhileChanging, nullptr, kEventSecond) !=
            kStoreOk)
        return;
    s.low = low;
    s.high = high;
    ConfigChangedMark = 1;
    gRange->afterStore();
}

// The stored pair, read before the slider's range is set (the range
// reaches the stored high).
bool readRange(const RangeSliderNode& node) {
    MenuActionState& s = state();
    s.low = s.high = 0;
    node.get(s.low, s.high, SelectedToolName(), nullptr);
    s.startLow = s.low;
    s.startHigh = s.high;
    // False means there is no slider panel. Callers must stop then, because openRangeSlider uses
    // the panel without a check of its own.
    return GetMenuHost().SliderPanel() != nullptr;
}

// With logRange the slider runs from 0 to `maximum` on a log scale.
void openRangeSlider(const RangeSliderNode& node, uint16_t titleSid, int32_t minimum,
                     int32_t maximum, bool logRange) {
    MenuHost& host = GetMenuHost();
    SliderWnd* panel = host.SliderPanel();
    const MenuActionState& s = state();
    // Set before the callback is installed further down, since rangeChanged gets its setter from
    // here.
    gRange = &node;
    panel->SetMode(node.mode);
    ZoomSliderCtrl& zoom = *panel->ZoomSlider();
    if (logRange)
        zoom.SetLogRange(maximum);
    else
        panel->SetRange(minimum, maximum);
    panel->SetStep(node.step);
    panel->SetValue(titleSid, s.low);
    // Both sliders must get the same gap and pair, or the coarse and the zoomed view would
    // disagree. The offset is taken off here and added again in rangeChanged.
    for (AdvSliderCtrl* slider : {zoom.Coarse(), zoom.Zoomed()}) {
        if (node.gap >= 0)
            slider->gap = node.gap;
        slider->SetLowHandle(s.low - zoom.displayOffset);
        slider->SetHighHandle(s.high - zoom.displayOffset);
    }
    if (node.unitSid != 0)
        panel->SetUnitText(node.unitSid);
    panel->changeCallback = rangeChanged;
    panel->reportWhileDragging = true;
    panel->UpdateValueText(false);
    host.AddPanel(panel);
    host.SetLayoutState(kLayoutNodePanel, 0);
    host.SetOverlayActive(true);
    host.ShowStatusMessage(titleSid);
    // Cleared last, so a mark set earlier or during the set-up above does not count as an edit
    // when the slider is left.
    ConfigChangedMark = 0;
}

// Writes the last accepted pair with the leave event, but only if something was stored while the
// slider was open. The menu rows are refreshed after that store so they show the new pair. The
// mark itself is left as it is.
void leaveRangeSlider() {
    MenuHost& host = GetMenuHost();
    const MenuActionState& s = state();
    if (gRange != nullptr && ConfigChangedMark != 0)
        gRange->set(s.low, s.high, SelectedToolName(), kEventOnLeave, nullptr, kEventSecond);
    host.RemovePanel(host.SliderPanel());
    if (MenuCtrl* menu = host.Menu())
        menu->RefreshValues();
}

// The largest value a pixel-count range offers: the region's area, or the
// stored high when that is larger.
int32_t areaMaximum() {
    // Must run after readRange, which fills in the stored high. With a region of 5000 pixels and a
    // stored high of 8000 the result is 8000, so the high handle still fits on the slider.
    return std::max(GetMenuHost().RoiArea(), state().high);
}

void openLogRange(const RangeSliderNode& node, uint16_t titleSid) {
    if (!readRange(node))
        return;
    MenuHost& host = GetMenuHost();
    // The zoom controls and the preview are set before the slider opens. The matching Leave
    // functions switch the preview off again.
    host.ShowZoomControls(false);
    host.SetParamPreview(true);
    openRangeSlider(node, titleSid, 0, areaMaximum(), true);
}

// ---- ROI Type ----------------------------------------------------------------------

const PullUpOption kRoiTypeOptions[] = {
    {kRectangleKind, 1396}, // "Rectangle"
    {kEllipseKind, 1395},   // "Ellipse"
    {kCircleKind, 1394},    // "Circle"
};

// Reads the shape from the tool itself: the edited pattern's region for Sort, the Match region
// otherwise. Shapes other than circle and ellipse count as a rectangle.
int32_t currentRoiKind() {
    MenuHost& host = GetMenuHost();
    VC::MaskedGenericShape roi;
    if (SelectedToolType() == Insp::kSortTool) {
        SortToolGetPatternRoi(host.EditedPatternNumber(), roi, SelectedToolName(), nullptr);
    } else {
        host.ClearOverlaySelection();
        MatchToolGetRoi(roi, SelectedToolName(), nullptr);
    }
    switch (roi.primary.getTypeId()) {
    case VC::kShapeTypeCircle:
        return kCircleKind;
    case VC::kShapeTypeEllipse:
        return kEllipseKind;
    default:
        return kRectangleKind;
    }
}

// The Sort tool's shape is edited on the image: the list makes room for it.
void startShapeEdit() {
    MenuHost& host = GetMenuHost();
    ClosePullUpList();
    host.AddFovButton();
    host.SetLayoutState(kLayoutShapeEdit, 0);
    host.SetShapeEditing(true);
    host.SetStatusBarMode(kStatusBarShapeEdit);
    host.screenOpen = true;
}

// Serves both the choice in the open list and the leave. Leaving refreshes the tool's shapes with
// flag 1 and stops there, so it starts neither a run nor shape editing.
bool applyRoiKind(int32_t kind, int32_t eventA) {
    MenuHost& host = GetMenuHost();
    if (eventA == kEventOnLeave) {
        host.RefreshToolShapes(SelectedToolName(), kind, 1);
        host.RedrawOverlay();
        return true;
    }
    // If there is no selected overlay item that can be reshaped, the tool's shapes are refreshed
    // with the new kind instead.
    if (!host.ReshapeSelectedItem(kind))
        host.RefreshToolShapes(SelectedToolName(), kind, 0);
    host.RedrawOverlay();
    // Choosing a shape for a Sort tool closes the list and moves on to editing on the image, and a
    // Match tool gets no run here. Other tool types run once to show the effect.
    switch (SelectedToolType()) {
    case Insp::kSortTool:
        startShapeEdit();
        break;
    case Insp::kMatchTool:
        break;
    default:
        RunOnce();
        break;
    }
    return true;
}

// The 3 is the number of entries in kRoiTypeOptions and must change with them.
const PullUpNode kRoiType = {kRoiTypeSid, kRoiTypeOptions, 3, 1, currentRoiKind, applyRoiKind};

// ---- the count screen ----------------------------------------------------------------

RangeSetter gCountSet = nullptr;

// The count the active buffer's last run found for the selected tool.
int32_t currentCount() {
    const InspBuf* buffer = GetMenuHost().ActiveInspBuf();
    const Insp::Tool* tool =
        buffer != nullptr
            ? buffer->inspection.findToolByNameAndType(SelectedToolName(), SelectedToolType())
            : nullptr;
    // With no buffer, or no tool of that name and type in it, the count is 0.
    if (tool == nullptr)
        return 0;
    // An Area tool reports the blobs in its result; other tools report their tested count. The
    // type check is what makes the cast valid.
    if (tool->getToolType() == Insp::kAreaTool)
        return static_cast<const Insp::AreaTool*>(tool)->getResultBlobCount();
    return tool->getTestedCount();
}

// Called by the count screen when its fields change. The pair is stored only if it differs from
// the last accepted one, but the run at the end happens either way, once the screen's values could
// be read.
void countChanged() {
    MenuHost& host = GetMenuHost();
    MenuActionState& s = state();
    int32_t low = 0, high = 0;
    if (gCountSet == nullptr || !host.ReadCountScreen(low, high))
        return;
    if ((low != s.low || high != s.high) &&
        gCountSet(low, high, SelectedToolName(), kEventWhileChanging, nullptr, kEventSecond) ==
            kStoreOk) {
        s.low = low;
        s.high = high;
        ConfigChangedMark = 1;
    }
    RunOnce();
}

// The running inspection's Test tool into the shown buffer, then one run.
bool takeTestToolParameters() {
    // Without a shown buffer or a running inspection, or when the copy fails, the result is false
    // and no run starts. CountScreenLeave depends on this result to decide whether it may close.
    InspBuf* buffer = GetMenuHost().CurrentInspBuf();
    const Inspection* running = GetInspectionList().GetRunning();
    if (buffer == nullptr || running == nullptr ||
        buffer->inspection.copyToolParametersFrom(kTheTestToolName, *running) != kInspOk)
        return false;
    RunOnce();
    return true;
}

} // namespace

// ---- shared with the other tool nodes' files ------------------------------------------

const char16_t* SelectedToolName() {
    return GetSelectedToolRef().name;
}

int32_t SelectedToolType() {
    return GetSelectedToolRef().type;
}

// Takes the callback slot by reference and puts chainedChange in its place. Call it after the
// slider has been opened, once per opening: if the slot already held chainedChange, that function
// would become its own base and call itself without end.
void RunAfterEachChange(void (*&callback)(), void (*after)()) {
    gBaseChange = callback;
    gAfterChange = after;
    callback = chainedChange;
}

void RunOnce() {
    GetMenuHost().RunOneShot();
}

void RunOnceTeaching() {
    GetMenuHost().RunOneShotTeach();
}

// ---- the Inspection page -----------------------------------------------------------------

void SensorsAction() {
    GetMenuHost().OpenSensorsScreen();
}

void ToolRowValue() {
    const Inspection* inspection = GetInspectionList().GetRunning();
    int32_t index = MenuValues().row;
    for (const Insp::Tool* tool = inspection != nullptr ? inspection->firstTool : nullptr;
         tool != nullptr; tool = tool->next) {
        // The index counts down on sensor tools only, because the type test comes first. With
        // tools A (sensor), B (other) and C (sensor), row 1 shows C. If the row lies past the last
        // sensor tool, the title is not replaced.
        if (Insp::isSensorTool(tool->getToolType()) && index-- == 0) {
            SetMenuTitleOverride(tool->name);
            return;
        }
    }
}

// ---- Area and Blemish -----------------------------------------------------------------------

void RoiAndMaskAction() {
    if (!isAreaOrBlemish()) {
        OpenPullUpNode(kRoiType);
        return;
    }
    GetMenuHost().OpenRoiAndMaskScreen();
    ScreenOpened();
}

void RoiLeave() {
    // Area and Blemish went to a separate screen in RoiAndMaskAction, so there is no pull-up list
    // to leave for them.
    if (!isAreaOrBlemish())
        LeavePullUpNode();
}

void IntensityRangeAction() {
    if (!readRange(kIntensityRange))
        return;
    // The range is fixed at 0 to 255, so no region area is needed here. The preview and the zoom
    // controls are switched on once the slider is open.
    openRangeSlider(kIntensityRange, kIntensityRangeSid, 0, 255, false);
    MenuHost& host = GetMenuHost();
    host.SetAreaRangePreview(true);
    host.ShowZoomControls(true);
}

void IntensityRangeLeave() {
    MenuHost& host = GetMenuHost();
    // Stores the final pair before the display is put back. The zoom controls are hidden after
    // this, since a change of the slider may have shown them again.
    leaveRangeSlider();
    if (!IsSensorBusy())
        host.ClearOverlayEditLock();
    host.SetAreaRangePreview(false);
    host.ShowZoomControls(false);
    sliderModeZero();
}

void AreaRangeAction() {
    if (!readRange(kAreaRange))
        return;
    MenuHost& host = GetMenuHost();
    host.ShowZoomControls(false);
    host.SetAreaRangePreview(true);
    // Relies on the pair read above. It also sizes the zoomed part: a maximum of 50000 gives a
    // window of 500, while 60 would divide to 0 and is raised to 1.
    const int32_t maximum = areaMaximum();
    openRangeSlider(kAreaRange, kAreaRangeSid, kAreaRangeMinimum, maximum, false);
    // A small maximum would leave the zoomed slider no span at all.
    host.SliderPanel()->ZoomSlider()->zoomWindow = std::max(1, maximum / kAreaZoomDivisor);
}

// The area-range preview stays on until the user returns home.
void AreaRangeLeave() {
    leaveRangeSlider();
    sliderModeZero();
}

void BlemishSensitivityAction() {
    openToolSlider(kBlemishSensitivity, kSensitivitySid);
    GetMenuHost().SetParamPreview(true);
}

void BlemishSensitivityLeave() {
    // The slider is left first, so its value is dealt with before the preview goes off.
    LeaveSliderNode();
    GetMenuHost().SetParamPreview(false);
}

void EdgeLengthRangeAction() {
    openLogRange(kEdgeLengthRange, kEdgeLengthRangeSid);
}

void BlemishCountRangeAction() {
    openLogRange(kBlemishCountRange, kBlemishPassCountSid);
}

// Counterpart of openLogRange for nodes that need no copy of the Test tool on leaving: it stores
// the pair, ends the preview and resets the panel's mode.
void RangeSliderLeave() {
    leaveRangeSlider();
    GetMenuHost().SetParamPreview(false);
    sliderModeZero();
}

void BlemishCountRangeLeave() {
    // The mark is noted before the slider is left, as it is shared with the menu code that leaving
    // calls. The copy then follows the final store, so the shown buffer takes over the finished
    // range.
    const bool changed = ConfigChangedMark != 0;
    leaveRangeSlider();
    if (changed)
        CopyTestToolParameters();
    GetMenuHost().SetParamPreview(false);
    sliderModeZero();
}

// ---- Match and Sort ------------------------------------------------------------------------

void MatchPercentAction() {
    openToolSlider(kMatchPercent, kPercentMatchSid);
    GetMenuHost().SetStatusBarMode(kStatusBarParameters);
}

void MatchPercentLeave() {
    LeaveSliderNode();
    // Runs after the slider is left, so the image shows the result for the final percentage.
    RunOnce();
    GetMenuHost().SetShowAllMatches(false);
    sliderModeZero();
}

void MatchRotationAction() {
    openToolSlider(kMatchRotation, kRotationRangeSid);
}

// The run shows the last rotation range whether or not it changed.
void MatchRotationLeave() {
    LeaveSliderNode();
    RunOnce();
}

void SortPercentAction() {
    openToolSlider(kSortPercent, kPercentMatchSid);
    GetMenuHost().SetStatusBarMode(kStatusBarParameters);
}

void SortPercentLeave() {
    LeaveSliderNode();
    sliderModeZero();
    // Sort starts no run here, unlike Match; it goes back to showing the active frame.
    GetMenuHost().ShowActiveFrame(0);
}

void SortRotationAction() {
    openToolSlider(kSortRotation, kRotationRangeSid);
}

void SavedPatternsAction() {
    MenuHost& host = GetMenuHost();
    // Switched on for the pattern screens and off again in SavedPatternsLeave.
    host.SetOverlayVisibility(1);
    if (host.PatternListViewWanted())
        host.OpenPatternListView();
    else
        host.OpenStoredPatterns();
    ScreenOpened();
}

void SavedPatternsLeave() {
    MenuHost& host = GetMenuHost();
    host.SetOverlayVisibility(0);
    // If the list view is to stay, leaving reopens it through the Action, which also sets the
    // overlay visibility back to 1. Otherwise the view is closed.
    if (host.PatternListViewStays())
        SavedPatternsAction();
    else
        host.ClosePatternListView();
}

void PassCriteriaAction() {
    // Cleared before the screen opens, so a set mark in PassCriteriaLeave means the criteria were
    // edited there.
    ConfigChangedMark = 0;
    GetMenuHost().OpenSortPassCriteria();
    ScreenOpened();
}

// The mark stays set, so that going back saves the new criteria.
void PassCriteriaLeave() {
    if (ConfigChangedMark != 0)
        CopyTestToolParameters();
}

// ---- time-out and count ------------------------------------------------------------------------

void TimeoutAction() {
    // Chosen once when the slider opens. A tool without a time-out gives null, which also keeps
    // TimeoutLeave from storing.
    gTimeout = timeoutSlider();
    if (gTimeout == nullptr)
        return;
    OpenSliderNode(*gTimeout, kTimeoutSid);
    // Must follow OpenSliderNode, so that the callback wrapped is the one belonging to this
    // slider.
    if (SliderWnd* panel = GetMenuHost().SliderPanel())
        RunAfterEachChange(panel->changeCallback, RunOnce);
    GetMenuHost().ShowStatusMessage(kTimeoutSid);
}

void TimeoutLeave() {
    MenuHost& host = GetMenuHost();
    // Stores the last value again with the leave event, and only after a change. An unchanged
    // time-out is not written.
    if (gTimeout != nullptr && ConfigChangedMark != 0)
        gTimeout->set(state().lastValue, kEventOnLeave, kEventSecond);
    host.RemovePanel(host.SliderPanel());
}

void CountScreenAction() {
    RangeGetter get = nullptr;
    // Getter and setter are picked together so they fit the tool type. The setter outlives this
    // function in gCountSet because countChanged and CountScreenLeave need it; the getter is used
    // just once. Other tool types open no screen.
    switch (SelectedToolType()) {
    case Insp::kMatchTool:
        get = MatchToolGetCountRange;
        gCountSet = MatchToolSetCountRange;
        break;
    case Insp::kAreaTool:
        get = AreaToolGetCountRange;
        gCountSet = AreaToolSetCountRange;
        break;
    default:
        return;
    }
    MenuActionState& s = state();
    s.low = s.high = 0;
    get(s.low, s.high, SelectedToolName(), nullptr);
    // Keeps the pair as it was on opening, for CountScreenLeave to compare with.
    s.startLow = s.low;
    s.startHigh = s.high;
    MenuHost& host = GetMenuHost();
    host.SetLayoutState(kLayoutNodePanel, 0);
    host.screenOpen = true;
    host.OpenCountScreen(kPassCountSid, s.low, s.high, currentCount(), countChanged);
    ConfigChangedMark = 0;
}

void CountScreenLeave() {
    MenuHost& host = GetMenuHost();
    const MenuActionState& s = state();
    if (gCountSet != nullptr && ConfigChangedMark != 0) {
        // A pair changed from 1-5 to 1-6 and back to 1-5 has the mark set but needs no leave
        // store, as the stores during editing already ended at 1-5. The copy into the shown buffer
        // below is still made.
        if (s.low != s.startLow || s.high != s.startHigh)
            gCountSet(s.low, s.high, SelectedToolName(), kEventOnLeave, nullptr, kEventSecond);
        // The pane stays while the shown buffer's Test tool lacks the new
        // range.
        if (host.UseSharedInspBuf() && !takeTestToolParameters())
            return;
    }
    host.CloseCountScreen();
}

// True only if the shared buffer is in use and the copy succeeded. When the buffer is not shared,
// the second part is skipped, so nothing is copied and no run starts.
bool CopyTestToolParameters() {
    return GetMenuHost().UseSharedInspBuf() && takeTestToolParameters();
}
