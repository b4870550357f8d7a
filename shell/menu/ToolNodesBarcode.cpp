// The Barcode tool's nodes and the Data Compare page's. Their access
// functions take the inspection's first Barcode tool.

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "shell/menu/ToolNodes.h"
#include "shell/menu/ToolNodesInternal.h"
#include "shell/widgets/GuiHelpers.h"

namespace {

constexpr uint16_t kBarcodeCountSid = 56;
constexpr uint16_t kCompareSid = 143;
constexpr uint16_t kEnabledSid = 628;
constexpr uint16_t kDisabledSid = 590;
// Also what foundCount returns when the active buffer holds no Barcode tool, so the count screen
// sees one value for both cases.
constexpr int32_t kNoPassCount = -1; // without an active buffer
constexpr int32_t kStoreOk = 0;

const char16_t* const kFirstBarcodeTool = nullptr;

// ---- Barcode Count ----------------------------------------------------------------

int32_t storedCount() {
    // Starts at 0 so that there is a defined count to show if the getter writes none.
    int32_t count = 0;
    BarcodeToolGetNumBarcodesToLookFor(count, kFirstBarcodeTool, nullptr);
    return count;
}

// Takes the count from the last tested result in the active buffer, not from the stored setting
// that storedCount reads.
int32_t foundCount() {
    const InspBuf* buffer = GetMenuHost().ActiveInspBuf();
    if (buffer == nullptr)
        return kNoPassCount;
    const Insp::Tool* tool = buffer->inspection.findToolByType(Insp::kBarcodeTool);
    return tool != nullptr ? tool->getTestedCount() : kNoPassCount;
}

// Callback of the count screen. A missing count, a repeat of the last one or a count the store
// refuses changes nothing, so lastValue holds the last accepted count, which BarcodeCountLeave
// stores again. Opened at 3 and set to 5, it stores 5, runs once and sets the mark; a second call
// with 5 returns early.
void countChanged() {
    MenuActionState& state = GetMenuActionState();
    int32_t count = 0;
    if (!GetMenuHost().ReadBarcodeCount(count) || count == state.lastValue ||
        BarcodeToolSetNumBarcodesToLookFor(count, kFirstBarcodeTool, kEventWhileChanging, nullptr,
                                           kEventSecond) != kStoreOk)
        return;
    RunOnce();
    state.lastValue = count;
    ConfigChangedMark = 1;
}

// ---- Compare --------------------------------------------------------------------------

int32_t getCompare(int32_t& enabled) {
    // 1 and 0 are the values in the last column of kCompareOptions, and setCompare takes the same
    // ones back.
    enabled = BarcodeToolIsCompareEnabled(kFirstBarcodeTool, nullptr) ? 1 : 0;
    return kStoreOk;
}

int32_t setCompare(int32_t enabled, int32_t eventA, int32_t eventB) {
    return enabled != 0 ? BarcodeToolEnableCompare(kFirstBarcodeTool, eventA, nullptr, eventB)
                        : BarcodeToolDisableCompare(kFirstBarcodeTool, eventA, nullptr, eventB);
}

const RadioOption kCompareOptions[] = {
    {136, 627, 1}, // "Enable"
    {137, 589, 0}, // "Disable"
};
const RadioNode kCompare = {kCompareSid, kCompareOptions, 2, getCompare, setCompare};

} // namespace

void BarcodeTypeAction() {
    GetMenuHost().OpenBarcodeTypeScreen();
    ScreenOpened();
    GetMenuActionState().lastValue = 0;
    // Cleared here so that a mark left by an earlier screen does not make BarcodeTypeLeave run the
    // inspection.
    ConfigChangedMark = 0;
}

void BarcodeTypeLeave() {
    if (ConfigChangedMark != 0)
        RunOnce();
}

void BarcodeCountValue() {
    SetMenuValueText(IntToText(storedCount()).c_str());
}

void BarcodeCountAction() {
    MenuHost& host = GetMenuHost();
    const int32_t count = storedCount();
    // Set before the screen opens, because countChanged compares against it: a callback with the
    // unchanged count is then ignored.
    GetMenuActionState().lastValue = count;
    host.OpenBarcodeCountScreen(kBarcodeCountSid, count, foundCount(), countChanged);
    host.screenOpen = true;
    ConfigChangedMark = 0;
}

// The mark stays set, so that going back saves the new count.
void BarcodeCountLeave() {
    // Needs no run of its own, since countChanged has already run the inspection for each accepted
    // count.
    if (ConfigChangedMark != 0)
        BarcodeToolSetNumBarcodesToLookFor(GetMenuActionState().lastValue, kFirstBarcodeTool,
                                           kEventOnLeave, nullptr, kEventSecond);
    GetMenuHost().CloseBarcodeCountScreen();
}

void CompareValue() {
    SetMenuValueSid(BarcodeToolIsCompareEnabled(kFirstBarcodeTool, nullptr) ? kEnabledSid
                                                                            : kDisabledSid);
}

void CompareAction() {
    MenuHost& host = GetMenuHost();
    OpenRadioNode(kCompare, 0);
    // The change callback belongs to the opened pane, so RunOnce can be put behind it only after
    // OpenRadioNode, and only if there is a pane.
    if (MultipleRadioButtons* pane = host.OptionPane()) {
        pane->ShowNote();
        RunAfterEachChange(pane->changeCallback, RunOnce);
    }
}

void SetCompareDataAction() {
    GetMenuHost().OpenCompareDataEditor();
    ScreenOpened();
}

void SetCompareDataLeave() {
    if (ConfigChangedMark != 0)
        RunOnce();
    GetMenuHost().CloseCompareDataEditor();
}
