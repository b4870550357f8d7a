/*
 * Creates, removes and adjusts the one or two Locate tools of an inspection and logs the changes.
 * Fixed forms hold the default path and settings; addLocate turns a form into a tool and deletes
 * it again when setting it up fails. InspSetLocateMode brings an inspection to 0, 1 or 2 Locate
 * tools. Locate 2 is anchored to Locate 1, and area and blemish tools to the last Locate tool
 * there is, so anchors are moved before a tool is deleted. The getters and setters do their work
 * in a lambda that changeTool runs on the tool it finds.
 */
#include "datastore/inspections/InspAccessStore.h"
#include "datastore/inspections/ToolAccess.h"
#include "inspection/LocateTool.h"
#include "vision/paths/GenericPath.h"

using namespace inspaccess;

namespace {

// One error for each operation, so a report tells which call failed. A failed add inside
// InspSetLocateMode passes kAddLocateError first and then kLocateModeError.
constexpr int32_t kGetPathError = 73;
constexpr int32_t kSetPathError = 74;
constexpr int32_t kSetAnchorError = 75;
constexpr int32_t kGetRotationError = 76;
constexpr int32_t kSetRotationError = 77;
constexpr int32_t kAddLocateError = 80;
constexpr int32_t kLocateModeError = 81;

// A new path is logged under 1100 for Locate 1 and under 1200 for a Locate tool of another name.
constexpr int32_t kLocate1PathEvent = 1100;
constexpr int32_t kRotationOnEvent = 1102;
constexpr int32_t kRotationOffEvent = 1103;
constexpr int32_t kLocatePathEvent = 1200;
constexpr int32_t kLocateModeEvent = 1201;

constexpr float kPathSpan = 13.0f;
constexpr float kPathRate = 1.0f;
// Added to the x of both path ends, so the path keeps its length and its y.
constexpr float kFullFrameShift = 28.0f;
constexpr int32_t kLocateSensitivity = 60;
constexpr int32_t kWideLocateSensitivity = 70;
constexpr int32_t kMaxLocateCount = 2;

// One way of making a Locate tool.
struct LocateForm {
    const char16_t* name;
    // Start and end of the path before any full-frame shift.
    float x0, y0, x1, y1;
    // Under a full-frame window the path moves as the default regions do;
    // at full resolution the tool goes to level 0 with its path.
    bool followsWindowAndResolution;
    // When false, referenceLocation is not read and the tool keeps the reference anchor it was
    // created with.
    bool hasReferenceAnchor;
    VC::FloatPoint referenceLocation;
    int32_t sensitivity;
    // Locate 1 corrects rotation and translation, Locate 2 translation only.
    int32_t relocationType;
};

// A level line at y 120 from x 40 to 200; under a full-frame window it runs from x 68 to 228.
const LocateForm kLocate1{kTheLocate1ToolName, 40, 120, 200, 120, true, false, {},
                          kLocateSensitivity, Insp::kRotationAndTranslation};
// An upright line at x 160 from y 30 to 210; under a full-frame window it stands at x 188.
const LocateForm kLocate2{kTheLocate2ToolName, 160, 30, 160, 210, true, false, {},
                          kLocateSensitivity, Insp::kTranslationOnly};
// The wide forms use their coordinates as they stand, whatever the window, and stay at level 1 at
// any resolution.
const LocateForm kLocate1Wide{kTheLocate1ToolName, 15, 120, 262, 120, false,
                              true, VC::FloatPoint(27.5f, 120.0f), kWideLocateSensitivity,
                              Insp::kRotationAndTranslation};
const LocateForm kLocate2Wide{kTheLocate2ToolName, 160, 15, 160, 210, false,
                              true, VC::FloatPoint(160.0f, 59.5f), kWideLocateSensitivity,
                              Insp::kTranslationOnly};

void applyPath(const LocateForm& form, VC::GenericPath& path) {
    // The window question is not given the inspection being set up, so the shift does not follow
    // from that inspection's own FOV.
    const bool shift = form.followsWindowAndResolution &&
                       (InspIsImagerWindowFullFrame(false) & kWindowAnswerBit) != 0;
    const float dx = shift ? kFullFrameShift : 0.0f;
    path.setLinearPath(VC::LinearPath(VC::FloatPoint(form.x0 + dx, form.y0),
                                      VC::FloatPoint(form.x1 + dx, form.y1), kPathSpan, kPathRate,
                                      kPathRate));
}

Insp::LocateTool* findLocate(const Inspection& inspection, const char16_t* name) {
    return findTool<Insp::LocateTool>(inspection, name, Insp::kLocateTool);
}

// Applies the form to a newly created tool; anchor is null for Locate 1. A refusal may leave the
// tool half set, and the caller has to delete it.
int32_t setUp(const LocateForm& form, Inspection& inspection, Insp::LocateTool& tool,
              Insp::LocateTool* anchor) {
    VC::GenericPath path;
    applyPath(form, path);
    if (tool.setPath(path) != Insp::kToolOk || tool.setEdgeSensitivity(form.sensitivity) != 0 ||
        tool.setRelocationType(form.relocationType) != 0 || tool.setLevel(1) != 0)
        return kInspAccessRefused;
    if (form.hasReferenceAnchor) {
        VC::Anchor reference;
        reference.location = form.referenceLocation;
        // The second tool takes over the angle of the first one's reference anchor; without an
        // anchor tool the angle is 0.
        reference.angle = anchor != nullptr ? anchor->getReferenceAnchor().angle : 0.0f;
        tool.setReferenceAnchor(reference);
    }
    if (anchor != nullptr && tool.setAnchorTool(anchor) != 0)
        return kInspAccessRefused;
    // Comes last because changeLevel is to move a tool that already has its path at level 1 on to
    // level 0.
    if (form.followsWindowAndResolution && inspection.Resolution == kFullResolution &&
        tool.changeLevel(0) != 0)
        return kInspAccessRefused;
    return kInspAccessOk;
}

// The second tool stands right after the first and is anchored to it.
int32_t addLocate(const LocateForm& form, Inspection* inspection, bool second) {
    if (inspection == nullptr)
        return kInspAccessBadArgument;
    // Looked up by name, so Locate 2 can only be added while a tool named as Locate 1 exists.
    Insp::LocateTool* first = second ? findLocate(*inspection, kTheLocate1ToolName) : nullptr;
    if (second && first == nullptr)
        return refuse(kInspAccessRefused, kAddLocateError);
    Insp::Tool* created = nullptr;
    // Locate 1 goes to the head of the tool list and Locate 2 directly behind it, so both keep the
    // order in which they are anchored.
    const int32_t status = second
                               ? inspection->createToolAfter(first, Insp::kLocateTool, form.name,
                                                             &created)
                               : inspection->createToolAtHead(Insp::kLocateTool, form.name, &created);
    if (status != kInspOk || created == nullptr)
        return refuse(kInspAccessBadArgument, kAddLocateError);
    auto* tool = static_cast<Insp::LocateTool*>(created);
    // On failure the tool is taken out again, so the inspection keeps no Locate tool with partial
    // settings.
    if (setUp(form, *inspection, *tool, first) != kInspAccessOk) {
        inspection->deleteTool(tool);
        return refuse(kInspAccessRefused, kAddLocateError);
    }
    return kInspAccessOk;
}

// The Locate tool of the form, made when it is missing.
Insp::LocateTool* ensureLocate(Inspection& inspection, const LocateForm& form, bool second) {
    // A tool that exists is returned as it is: the form's path and sensitivity apply only to a new
    // one. Asking for the wide form therefore does not widen an existing tool.
    Insp::LocateTool* tool = findLocate(inspection, form.name);
    if (tool == nullptr && addLocate(form, &inspection, second) == kInspAccessOk)
        tool = findLocate(inspection, form.name);
    return tool;
}

void deleteLocate(Inspection& inspection, const char16_t* name) {
    Insp::LocateTool* tool = findLocate(inspection, name);
    if (tool != nullptr)
        inspection.deleteTool(tool);
}

// Expects a count of 0, 1 or 2, which InspSetLocateMode checks; anything but 0 and 1 is handled as
// two tools.
int32_t setLocateCount(Inspection& inspection, int32_t count, bool wide) {
    if (count == 0) {
        // The area and blemish tools let go of their anchor before the Locate tools are deleted,
        // and Locate 2 goes before Locate 1, to which it is anchored.
        inspection.setAnchorToolForAreaAndBlemish(nullptr);
        deleteLocate(inspection, kTheLocate2ToolName);
        deleteLocate(inspection, kTheLocate1ToolName);
        return kInspAccessOk;
    }
    Insp::LocateTool* first = ensureLocate(inspection, wide ? kLocate1Wide : kLocate1, false);
    if (first == nullptr)
        return kInspAccessRefused;
    if (count == 1) {
        // Anchors move to Locate 1 first, since they may still point to the Locate 2 deleted next.
        inspection.setAnchorToolForAreaAndBlemish(first);
        deleteLocate(inspection, kTheLocate2ToolName);
        return kInspAccessOk;
    }
    Insp::LocateTool* last = ensureLocate(inspection, wide ? kLocate2Wide : kLocate2, true);
    if (last == nullptr)
        return kInspAccessRefused;
    inspection.setAnchorToolForAreaAndBlemish(last);
    // Repeated for a Locate 2 that already existed, which ensureLocate leaves untouched.
    last->setAnchorTool(first);
    // Both tools end with one sensitivity. If Locate 1 was set to 45, a new Locate 2 made with 60
    // ends at 45 too.
    last->setEdgeSensitivity(first->myParamEdgeSensitivity);
    return kInspAccessOk;
}

// Returns the inspection the event was logged for, or null when changeInspection did not get as
// far as running the lambda.
Inspection* logLocateEvent(int32_t event, const char16_t* name, int32_t ctxB) {
    constexpr int32_t kLeavingCtxA = 1;
    Inspection* found = nullptr;
    changeInspection(name, kLocateModeError, [&](Inspection& inspection) -> int32_t {
        logEvent(event, kLeavingCtxA, ctxB, inspection);
        found = &inspection;
        return kInspAccessOk;
    });
    return found;
}

bool hasLocate(const Inspection* inspection, const char16_t* name) {
    // A null inspection asks about the running one; without a running one the answer is false.
    const Inspection* target = inspection != nullptr ? inspection : list().GetRunning();
    return target != nullptr && findLocate(*target, name) != nullptr;
}

} // namespace

void ApplyLocate1Path(VC::GenericPath& path) {
    applyPath(kLocate1, path);
}

void ApplyLocate2Path(VC::GenericPath& path) {
    applyPath(kLocate2, path);
}

int32_t AddLocate1Tool(Inspection* inspection) {
    return addLocate(kLocate1, inspection, false);
}

// Refused unless the inspection already has Locate 1, so AddLocate1Tool or its wide form has to
// come first.
int32_t AddLocate2Tool(Inspection* inspection) {
    return addLocate(kLocate2, inspection, true);
}

int32_t AddLocate1ToolWide(Inspection* inspection) {
    return addLocate(kLocate1Wide, inspection, false);
}

int32_t AddLocate2ToolWide(Inspection* inspection) {
    return addLocate(kLocate2Wide, inspection, true);
}

int32_t InspSetLocateMode(int32_t count, bool wide, int32_t ctxA, const char16_t* inspectionName,
                          int32_t ctxB) {
    // Checked before the inspection is looked up, so a count of -1 or 3 changes nothing and logs
    // nothing.
    if (count < 0 || count > kMaxLocateCount)
        return refuse(kInspAccessInvalidValue, kLocateModeError);
    return changeInspection(inspectionName, kLocateModeError,
                            [&](Inspection& inspection) -> int32_t {
                                const int32_t set = setLocateCount(inspection, count, wide);
                                if (set != kInspAccessOk)
                                    return refuse(set, kLocateModeError);
                                // Logged only once the tools are in place, with the new count as
                                // the event's value.
                                logInt(kLocateModeEvent, ctxA, ctxB, inspection, count);
                                return kInspAccessOk;
                            });
}

int32_t LocateToolGetPath(VC::GenericPath& path, const char16_t* toolName,
                          const char16_t* inspectionName) {
    // Filled in first so that the caller has a usable path even when the tool is not found. It is
    // the Locate 1 default whichever tool was named.
    ApplyLocate1Path(path);
    return changeTool<Insp::LocateTool>(toolName, Insp::kLocateTool, inspectionName,
                                        kGetPathError,
                                        [&](Inspection&, Insp::LocateTool& tool) -> int32_t {
                                            path = tool.myParamPath;
                                            return kInspAccessOk;
                                        });
}

int32_t LocateToolSetPath(const VC::GenericPath& path, const char16_t* toolName, int32_t ctxA,
                          const char16_t* inspectionName, int32_t ctxB) {
    return changeTool<Insp::LocateTool>(
        toolName, Insp::kLocateTool, inspectionName, kSetPathError,
        [&](Inspection& inspection, Insp::LocateTool& tool) -> int32_t {
            // A path the tool does not take ends the call before the event is logged.
            if (tool.setPath(path) != Insp::kToolOk)
                return refuse(kInspAccessInvalidValue, kSetPathError);
            // Decided by the name of the tool that was found, not by the toolName argument.
            const bool first = tool.hasName(kTheLocate1ToolName);
            logEvent(first ? kLocate1PathEvent : kLocatePathEvent, ctxA, ctxB, inspection);
            return kInspAccessOk;
        });
}

// Not logged: the menu logs the path's event when the user leaves.
int32_t LocateToolSetReferenceAnchor(const VC::Anchor& anchor, const char16_t* toolName, int32_t,
                                     const char16_t* inspectionName, int32_t) {
    return changeTool<Insp::LocateTool>(
        toolName, Insp::kLocateTool, inspectionName, kSetAnchorError,
        [&](Inspection&, Insp::LocateTool& tool) -> int32_t {
            return tool.setReferenceAnchor(anchor) == Insp::kToolOk
                       ? kInspAccessOk
                       : refuse(kInspAccessInvalidValue, kSetAnchorError);
        });
}

// Hands out the relocation type itself rather than a yes or no; relocationType keeps its old value
// when the tool is not found.
int32_t LocateToolGetRotationEnabled(int32_t& relocationType, const char16_t* toolName,
                                     const char16_t* inspectionName) {
    return changeTool<Insp::LocateTool>(toolName, Insp::kLocateTool, inspectionName,
                                        kGetRotationError,
                                        [&](Inspection&, Insp::LocateTool& tool) -> int32_t {
                                            relocationType = tool.myParamRelocationType;
                                            return kInspAccessOk;
                                        });
}

int32_t LocateToolSetRotationEnabled(int32_t relocationType, const char16_t* toolName,
                                     int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return changeTool<Insp::LocateTool>(
        toolName, Insp::kLocateTool, inspectionName, kSetRotationError,
        [&](Inspection& inspection, Insp::LocateTool& tool) -> int32_t {
            tool.myParamRelocationType = relocationType;
            // Translation alone counts as rotation off: kNoRelocation and kTranslationOnly log
            // 1103, other types log 1102.
            const bool rotationOff = relocationType == Insp::kNoRelocation ||
                                     relocationType == Insp::kTranslationOnly;
            logEvent(rotationOff ? kRotationOffEvent : kRotationOnEvent, ctxA, ctxB, inspection);
            return kInspAccessOk;
        });
}

// Logs the same event number as a new Locate 1 path, but without touching the path.
Inspection* LogLocateEvent1100(const char16_t* inspectionName, int32_t ctxB) {
    return logLocateEvent(1100, inspectionName, ctxB);
}

Inspection* LogLocateEvent1200(const char16_t* inspectionName, int32_t ctxB) {
    return logLocateEvent(1200, inspectionName, ctxB);
}

// Unlike the two functions above, this one and the next do not tell the caller whether an
// inspection was found.
void LogLocateEvent1202(const char16_t* inspectionName, int32_t ctxB) {
    logLocateEvent(1202, inspectionName, ctxB);
}

void LogLocateEvent1203(const char16_t* inspectionName, int32_t ctxB) {
    logLocateEvent(1203, inspectionName, ctxB);
}

bool HasLocate1Tool(const Inspection* inspection) {
    return hasLocate(inspection, kTheLocate1ToolName);
}

bool HasLocate2Tool(const Inspection* inspection) {
    return hasLocate(inspection, kTheLocate2ToolName);
}
