// The Motion nodes: the Locate tools of the running inspection.

#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/menu/PullUpListNode.h"
#include "shell/menu/SliderWnd.h"
#include "shell/menu/ToolNodes.h"
#include "shell/menu/ToolNodesInternal.h"

namespace {

constexpr uint16_t kMotionSid = 1197;
constexpr uint16_t kNumberOfEdgesSid = 1246;
constexpr uint16_t kSensitivitySid = 1433;
constexpr uint16_t kRotationSid = 635;
constexpr uint16_t kEnabledSid = 628;
constexpr uint16_t kDisabledSid = 590;

// Option ids, not truth values: kDisable is nonzero too, so an id has to be compared with kEnable
// and not tested by itself.
constexpr int32_t kEnable = 1;
constexpr int32_t kDisable = 2;
// These ids double as the locate mode that applyEdges hands to InspSetLocateMode, so they cannot
// be renumbered freely.
constexpr int32_t kOneEdge = 1;
constexpr int32_t kTwoEdges = 2;
// The relocation types of a Locate tool with and without rotation.
constexpr int32_t kRotationOn = 3;
constexpr int32_t kRotationOff = 1;
// The overlay's Locate paths: the first and the second edge.
constexpr int32_t kFirstEdgePath = 2;
constexpr int32_t kSecondEdgePath = 3;
constexpr int32_t kLocatePaths = 2; // overlay visibility
constexpr int32_t kStoreOk = 0;

const PullUpOption kEnableOptions[] = {{kEnable, kEnabledSid}, {kDisable, kDisabledSid}};
const PullUpOption kEdgeOptions[] = {{kOneEdge, 4}, {kTwoEdges, 5}}; // "One Edge", "Two Edges"

// Both name and type must match; a null result is how the callers learn that the tool has yet to
// be added or is already gone.
Insp::Tool* findLocate(const Inspection& inspection, const char16_t* name) {
    return inspection.findToolByNameAndType(name, Insp::kLocateTool);
}

// ---- Motion ------------------------------------------------------------------------

int32_t currentMotion() {
    // The first Locate tool alone decides, so Motion also counts as enabled with a single edge.
    return HasLocate1Tool(nullptr) ? kEnable : kDisable;
}

// Adds only the Locate tools that are not there yet, so enabling twice keeps the existing ones.
// Failing to add the first stops before the anchor or the overlay is touched. Failing to add the
// second does not: the anchor then falls back to the first tool and the result is still true.
bool enableMotion(Inspection& inspection) {
    const bool wide = IsDemoModeOn();
    if (findLocate(inspection, kTheLocate1ToolName) == nullptr &&
        (wide ? AddLocate1ToolWide : AddLocate1Tool)(&inspection) != kStoreOk)
        return false;
    if (findLocate(inspection, kTheLocate2ToolName) == nullptr)
        (wide ? AddLocate2ToolWide : AddLocate2Tool)(&inspection);
    // Looked up again because the call that adds the second tool may have failed; the second tool
    // is preferred as anchor when both exist.
    Insp::Tool* anchor = findLocate(inspection, kTheLocate2ToolName);
    if (anchor == nullptr)
        anchor = findLocate(inspection, kTheLocate1ToolName);
    inspection.setAnchorToolForAreaAndBlemish(anchor);
    GetMenuHost().AddLocatePath(kSecondEdgePath);
    GetMenuHost().AddLocatePath(kFirstEdgePath);
    return true;
}

// The anchor is cleared before the tools are deleted, so that the Area and Blemish tools are not
// left anchored to a deleted tool. A tool that is not found is skipped, which makes disabling
// twice harmless to the list.
void disableMotion(Inspection& inspection) {
    inspection.setAnchorToolForAreaAndBlemish(nullptr);
    for (const char16_t* name : {kTheLocate2ToolName, kTheLocate1ToolName})
        if (Insp::Tool* tool = findLocate(inspection, name))
            inspection.deleteTool(tool);
    GetMenuHost().RemoveLocatePath(kSecondEdgePath);
    GetMenuHost().RemoveLocatePath(kFirstEdgePath);
}

// The tools change while the list is open; the leave event only logs the final choice and returns
// early. False means that there is no running inspection or that the first Locate tool could not
// be added.
bool applyMotion(int32_t id, int32_t eventA) {
    if (eventA == kEventOnLeave) {
        if (id == kEnable)
            LogLocateEvent1202(nullptr, kEventSecond);
        else
            LogLocateEvent1203(nullptr, kEventSecond);
        return true;
    }
    Inspection* inspection = GetInspectionList().GetRunning();
    if (inspection == nullptr)
        return false;
    if (id == kEnable) {
        if (!enableMotion(*inspection))
            return false;
    } else {
        disableMotion(*inspection);
    }
    MenuHost& host = GetMenuHost();
    host.ClearOverlayToolLabel();
    // Runs after the tools were added or removed, so that the teaching run works on the new set.
    RunOnceTeaching();
    host.SetOverlayVisibility(kLocatePaths);
    host.ShowActiveFrame(0);
    return true;
}

// ---- Number of Edges ------------------------------------------------------------------

int32_t currentEdges() {
    // Two edges need both tools; one tool or none at all shows as one edge.
    return HasLocate1Tool(nullptr) && HasLocate2Tool(nullptr) ? kTwoEdges : kOneEdge;
}

// The mode is stored on both events, but the overlay and the teaching run follow only while
// changing, as leaving brings no new choice. Only the second edge's path is added or removed; the
// first edge belongs to both modes.
bool applyEdges(int32_t id, int32_t eventA) {
    if (InspSetLocateMode(id, IsDemoModeOn(), eventA, nullptr, kEventSecond) != kStoreOk)
        return false;
    if (eventA == kEventWhileChanging) {
        if (id == kOneEdge)
            GetMenuHost().RemoveLocatePath(kSecondEdgePath);
        else
            GetMenuHost().AddLocatePath(kSecondEdgePath);
        RunOnceTeaching();
    }
    return true;
}

// ---- Rotation ----------------------------------------------------------------------------

int32_t currentRotation() {
    // Neither rotation type is 0, so if the getter writes nothing the node shows Disabled, as it
    // does for every type other than kRotationOn.
    int32_t type = 0;
    LocateToolGetRotationEnabled(type, kTheLocate1ToolName, nullptr);
    return type == kRotationOn ? kEnable : kDisable;
}

// Option ids must be converted, because the two number sets overlap: kEnable (1) becomes type 3,
// while kDisable (2) becomes type 1, the same number as kEnable.
bool applyRotation(int32_t id, int32_t eventA) {
    if (LocateToolSetRotationEnabled(id == kEnable ? kRotationOn : kRotationOff,
                                     kTheLocate1ToolName, eventA, nullptr,
                                     kEventSecond) != kStoreOk)
        return false;
    if (eventA == kEventWhileChanging)
        RunOnceTeaching();
    return true;
}

// The 2 after the options is the length of the option array and has to follow it when an option is
// added.
const PullUpNode kMotion = {kMotionSid,   kEnableOptions, 2,
                            kLocatePaths, currentMotion,  applyMotion};
const PullUpNode kEdges = {kNumberOfEdgesSid, kEdgeOptions, 2,
                           kLocatePaths,      currentEdges, applyEdges};
const PullUpNode kRotation = {kRotationSid, kEnableOptions,  2,
                              kLocatePaths, currentRotation, applyRotation};

// ---- Sensitivity: both Locate tools alike ---------------------------------------------------

int32_t getSensitivity(int32_t& percent) {
    // Reading the first tool is enough, because setSensitivity gives the second one the same
    // percentage.
    return LocateToolGetSensitivity(percent, kTheLocate1ToolName, nullptr);
}

// The first tool decides: the second follows only once the first has accepted the value, and the
// result returned is the first tool's.
int32_t setSensitivity(int32_t percent, int32_t eventA, int32_t eventB) {
    const int32_t result =
        LocateToolSetSensitivity(percent, kTheLocate1ToolName, eventA, nullptr, eventB);
    if (result == kStoreOk && HasLocate2Tool(nullptr))
        LocateToolSetSensitivity(percent, kTheLocate2ToolName, eventA, nullptr, eventB);
    return result;
}

const SliderNode kSensitivity = {0, 0, 100, 1, true, 0, 0, false, getSensitivity, setSensitivity};

} // namespace

void MotionValue() {
    // Any Locate tool counts here, whereas currentMotion asks for the first one by its own check.
    bool any = false;
    GetInspectionList().HasLocateTool(any, nullptr);
    SetMenuValueSid(any ? kEnabledSid : kDisabledSid);
}

void MotionAction() {
    OpenPullUpNode(kMotion);
}

void NumberOfEdgesAction() {
    OpenPullUpNode(kEdges);
}

void LocateRotationAction() {
    OpenPullUpNode(kRotation);
}

void LocateSensitivityAction() {
    MenuHost& host = GetMenuHost();
    OpenSliderNode(kSensitivity, kSensitivitySid);
    // The slider's callback exists only once the panel is open, so the teaching run is attached
    // after OpenSliderNode.
    if (SliderWnd* panel = host.SliderPanel())
        RunAfterEachChange(panel->changeCallback, RunOnceTeaching);
    host.SetOverlayVisibility(kLocatePaths);
    host.ShowStatusMessage(kSensitivitySid);
}
