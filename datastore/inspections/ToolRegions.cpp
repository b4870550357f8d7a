/*
 * Reads and changes the regions and masks held by the Area, Blemish and Match tools, and turns
 * overlay items into tool regions or locate paths. The exported tool functions are thin: they pick
 * a RegionKind and a tool class and hand over to a shared helper. Reads go straight through
 * changeTool; changes go through changeRegion, which edits a copy of the region, gives it to the
 * tool's own setter and logs once the tool has accepted it. The overlay functions look up the
 * running window, convert the item relative to its corner and then store the result through the
 * same setters, or through LocateToolSetPath for a path.
 */
#include "datastore/inspections/InspAccessStore.h"
#include "datastore/inspections/OverlayItem.h"
#include "datastore/inspections/ToolAccess.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/MatchTool.h"
#include "vision/paths/GenericPath.h"

using namespace inspaccess;

const char16_t kTheLocate1ToolName[] = u"The Locate1 Tool";
const char16_t kTheLocate2ToolName[] = u"The Locate2 Tool";

namespace {

// The default region, relative to the window.
constexpr float kDefaultRoiLeft = 40.0f;
constexpr float kDefaultRoiTop = 40.0f;
constexpr float kDefaultRoiRight = 280.0f;
constexpr float kDefaultRoiBottom = 200.0f;
// Under a full-frame window the defaults sit where the default window
// (28, 0)-(347, 239) would show them.
constexpr float kFullFrameShift = 28.0f;

// The error number for switching, adding, removing and clearing masks, whichever tool is meant.
// Putting a shape into a mask through setRoi reports the kind's setError instead, and reading the
// enabled flag reports getError.
constexpr int32_t kMaskError = 161;
constexpr int32_t kMasksOnEvent = 1710;
constexpr int32_t kMasksOffEvent = 1711;
constexpr int32_t kDefaultMaskEvent = 1712;
// Logged both for removing one mask and for clearing them all, so the event number alone does not
// tell the two apart.
constexpr int32_t kMaskRemovedEvent = 1713;
constexpr int32_t kMaskChangedEvent = 1714;

// What the Area, Blemish and Match region functions differ in.
struct RegionKind {
    int32_t toolType;
    int32_t getError;
    int32_t setError;
    // Logged for the primary shape, by the setters as well as by logRoiChanged.
    int32_t regionEvent;
    int32_t maskEvent; // of the setter
};

constexpr RegionKind kAreaRegion{Insp::kAreaTool, 10, 11, 1300, kMaskChangedEvent};
// Blemish has a single setter event: its primary shape and its masks both log 1720, where Area
// logs 1300 for the primary shape and 1714 for a mask.
constexpr RegionKind kBlemishRegion{Insp::kBlemishTool, 56, 57, 1720, 1720};
constexpr RegionKind kMatchRegion{Insp::kMatchTool, 68, 69, 1500, kMaskChangedEvent};

// Tests just the answer bit of the result, so other bits the call may return do not pass for a
// full-frame window.
bool runningWindowIsFullFrame() {
    // Without the lock: the access functions may hold it already.
    return (InspIsImagerWindowFullFrame(false) & kWindowAnswerBit) != 0;
}

// The regionOf and storeRegion overloads hide from the templates that Match keeps its region in
// myParamPatternROI and sets it with setPatternROI, while Area and Blemish use myParamROI and
// setROI. A new tool kind needs one overload of each. The reference points into the tool itself,
// so code that wants to edit the region has to copy it first.
const VC::MaskedGenericShape& regionOf(const Insp::AreaTool& tool) {
    return tool.myParamROI;
}
const VC::MaskedGenericShape& regionOf(const Insp::BlemishTool& tool) {
    return tool.myParamROI;
}
const VC::MaskedGenericShape& regionOf(const Insp::MatchTool& tool) {
    return tool.myParamPatternROI;
}
// Uses the tool's setter instead of assigning the field, which gives the tool the chance to refuse
// the region; changeRegion compares the answer with kToolOk.
int32_t storeRegion(Insp::AreaTool& tool, const VC::MaskedGenericShape& region) {
    return tool.setROI(region);
}
int32_t storeRegion(Insp::BlemishTool& tool, const VC::MaskedGenericShape& region) {
    return tool.setROI(region);
}
int32_t storeRegion(Insp::MatchTool& tool, const VC::MaskedGenericShape& region) {
    return tool.setPatternROI(region);
}

// Copies the tool's region, masks included, into roi. If the stored primary shape is not an
// editable one, the primary is replaced by the default rectangle and the call returns
// kInspAccessInvalidValue, while the masks just copied stay in roi. A caller therefore has to look
// at the return code to know whether the primary shape is the tool's own.
template <class ToolKind>
int32_t getRoi(const RegionKind& kind, VC::MaskedGenericShape& roi, const char16_t* toolName,
               const char16_t* name) {
    // Replaces whatever the caller's object held. Together with the next step it leaves a default
    // region in roi if the lambda below is not run, for instance because the lookup fails.
    roi = VC::MaskedGenericShape();
    // The Area default serves all three kinds, Blemish and Match included.
    AreaToolApplyRoi(roi.primary, true);
    return changeTool<ToolKind>(toolName, kind.toolType, name, kind.getError,
                                [&](Inspection&, ToolKind& tool) -> int32_t {
                                    roi = regionOf(tool);
                                    if (IsEditableRoiShape(roi.primary))
                                        return kInspAccessOk;
                                    // This call is made from inside changeTool, which is the
                                    // situation runningWindowIsFullFrame has in mind when it asks
                                    // without the lock.
                                    AreaToolApplyRoi(roi.primary, true);
                                    return refuse(kInspAccessInvalidValue, kind.getError);
                                });
}

// Stores the changed copy of the tool's region and logs `event` with the
// tool's name; the tool refusing the region is 3.
template <class ToolKind, class Change>
int32_t changeRegion(const RegionKind& kind, const char16_t* toolName, const char16_t* name,
                     int32_t error, int32_t event, int32_t ctxA, int32_t ctxB, Change change) {
    return changeTool<ToolKind>(toolName, kind.toolType, name, error,
                                [&](Inspection& inspection, ToolKind& tool) -> int32_t {
                                    // Has to be a copy: if change gives up halfway or the tool
                                    // refuses the result, the tool still holds its former region.
                                    VC::MaskedGenericShape region = regionOf(tool);
                                    // The callback edits the copy and answers with an access code.
                                    // Anything but kInspAccessOk is returned under the caller's
                                    // error number, with nothing stored and nothing logged.
                                    const int32_t changed = change(region);
                                    if (changed != kInspAccessOk)
                                        return refuse(changed, error);
                                    // The setter's own code is not passed on; whatever it is, a
                                    // refusal becomes kInspAccessInvalidValue.
                                    if (storeRegion(tool, region) != Insp::kToolOk)
                                        return refuse(kInspAccessInvalidValue, error);
                                    // Logs the name held by the tool that was found, not the
                                    // toolName argument. It must stay after storeRegion, or
                                    // refused changes would show up in the log as done.
                                    logText(event, ctxA, ctxB, inspection, tool.name);
                                    return kInspAccessOk;
                                });
}

// maskIndex chooses the target: kNoMask replaces the primary shape, 0 to kMaskCount - 1 replaces
// that mask. Shape type and index are checked before the lookup, so a bad value is refused even
// when the tool does not exist. Setting a mask does not write masksEnabled.
template <class ToolKind>
int32_t setRoi(const RegionKind& kind, const VC::GenericShape& shape, const char16_t* toolName,
               int32_t maskIndex, int32_t ctxA, const char16_t* name, int32_t ctxB) {
    // Another index would change nothing: refused rather than logged as done.
    if (!IsEditableRoiShape(shape) || maskIndex < kNoMask || maskIndex >= VC::kMaskCount)
        return refuse(kInspAccessInvalidValue, kind.setError);
    // Decides both which event is logged and where the shape goes, so the two cannot disagree.
    const bool primary = maskIndex == kNoMask;
    return changeRegion<ToolKind>(kind, toolName, name, kind.setError,
                                  primary ? kind.regionEvent : kind.maskEvent, ctxA, ctxB,
                                  [&](VC::MaskedGenericShape& region) -> int32_t {
                                      (primary ? region.primary : region.masks[maskIndex]) = shape;
                                      return kInspAccessOk;
                                  });
}

// Reads myParamROI directly and not through regionOf, so it compiles only for tool classes with a
// member of that name. It is used here for Area and Blemish.
template <class ToolKind>
int32_t getMaskEnabled(const RegionKind& kind, bool& enabled, const char16_t* toolName,
                       const char16_t* name) {
    // Cleared first, so the caller reads false if the tool cannot be reached.
    enabled = false;
    return changeTool<ToolKind>(toolName, kind.toolType, name, kind.getError,
                                [&](Inspection&, ToolKind& tool) -> int32_t {
                                    enabled = tool.myParamROI.masksEnabled;
                                    return kInspAccessOk;
                                });
}

// Switching masks off also clears them, so switching them on again does not bring the old ones
// back. There is no test for an unchanged flag: repeating the present setting is stored and logged
// again.
template <class ToolKind>
int32_t setMaskEnabled(const RegionKind& kind, bool enabled, const char16_t* toolName,
                       int32_t ctxA, const char16_t* name, int32_t ctxB) {
    return changeRegion<ToolKind>(kind, toolName, name, kMaskError,
                                  enabled ? kMasksOnEvent : kMasksOffEvent, ctxA, ctxB,
                                  [&](VC::MaskedGenericShape& region) -> int32_t {
                                      // Comes before the flag is written, so the requested value
                                      // stands whatever clearMasks does to it.
                                      if (!enabled)
                                          region.clearMasks();
                                      region.masksEnabled = enabled;
                                      return kInspAccessOk;
                                  });
}

// Puts a default mask of maskKind into a free slot, switches masks on and reports the slot. The
// whole step is done on changeRegion's copy, so a failure leaves the tool's masks and its flag as
// they were.
template <class ToolKind>
int32_t setDefaultMask(const RegionKind& kind, const char16_t* toolName, int32_t maskKind,
                       int32_t& maskIndex, int32_t ctxA, const char16_t* name, int32_t ctxB) {
    maskIndex = kNoMask;
    // Carries the slot out of the callback. It is kept apart from maskIndex because the slot is
    // already known before the tool has accepted the region.
    int32_t place = kNoMask;
    const int32_t result = changeRegion<ToolKind>(
        kind, toolName, name, kMaskError, kDefaultMaskEvent, ctxA, ctxB,
        [&](VC::MaskedGenericShape& region) -> int32_t {
            place = region.findFreeMask();
            // The test for a negative place must come first, since || then skips the call that
            // uses it as an index. A missing free slot and a default mask that could not be set
            // both give kInspAccessNoFreeMask.
            if (place < 0 || !region.SetDefaultMaskBaseOnROI(place, maskKind))
                return kInspAccessNoFreeMask;
            // Without this a mask added while masks are off would be stored but stay switched off.
            // No separate kMasksOnEvent is logged for it.
            region.masksEnabled = true;
            return kInspAccessOk;
        });
    // A slot is handed out only after the tool has taken the region; after a failure the caller
    // keeps kNoMask and not the index of a mask that was never stored.
    if (result == kInspAccessOk)
        maskIndex = place;
    return result;
}

// Takes slots 0 to kMaskCount - 1 and refuses others before the lookup. The code for a bad index
// is kInspAccessNoFreeMask here, where setRoi answers kInspAccessInvalidValue.
template <class ToolKind>
int32_t removeMask(const RegionKind& kind, const char16_t* toolName, int32_t maskIndex,
                   int32_t ctxA, const char16_t* name, int32_t ctxB) {
    if (maskIndex < 0 || maskIndex >= VC::kMaskCount)
        return refuse(kInspAccessNoFreeMask, kMaskError);
    return changeRegion<ToolKind>(kind, toolName, name, kMaskError, kMaskRemovedEvent, ctxA, ctxB,
                                  [&](VC::MaskedGenericShape& region) -> int32_t {
                                      // Whether the slot holds a mask is not asked here, so the
                                      // removal of an empty slot is logged too if the tool accepts
                                      // the region.
                                      region.removeMask(maskIndex);
                                      return kInspAccessOk;
                                  });
}

// Does not write masksEnabled itself, unlike setMaskEnabled with false, which clears the masks and
// also stores the flag as off.
template <class ToolKind>
int32_t clearMask(const RegionKind& kind, const char16_t* toolName, int32_t ctxA,
                  const char16_t* name, int32_t ctxB) {
    return changeRegion<ToolKind>(kind, toolName, name, kMaskError, kMaskRemovedEvent, ctxA, ctxB,
                                  [&](VC::MaskedGenericShape& region) -> int32_t {
                                      region.clearMasks();
                                      return kInspAccessOk;
                                  });
}

// Writes a log entry and changes no region. It needs just the inspection, so it uses
// changeInspection: the tool is not looked up, and toolName goes into the log as it was passed.
int32_t logRoiChanged(const RegionKind& kind, const char16_t* toolName, bool mask,
                      const char16_t* name, int32_t ctxB) {
    // The callers pass no ctxA, so the entry gets this fixed one.
    constexpr int32_t kLeavingCtxA = 1;
    return changeInspection(name, kind.setError, [&](Inspection& inspection) -> int32_t {
        // Mask changes share one event here and do not use kind.maskEvent: a Blemish mask logs
        // 1714 on this path but 1720 through setRoi.
        logText(mask ? kMaskChangedEvent : kind.regionEvent, kLeavingCtxA, ctxB, inspection,
                toolName);
        return kInspAccessOk;
    });
}

// The ctxB of changes made from an overlay item; their ctxA comes from the caller.
constexpr int32_t kOverlayCtxB = 1;

// The item in the running inspection's window (its corner taken off the
// item's image coordinates), handed to store; the lookup's code when there
// is no running inspection.
template <class Geometry, class Store>
int32_t applyItem(const OverlayItem& item,
                  Geometry& (OverlayItem::*convert)(Geometry&, float, float) const, Store store) {
    VC::IntBox window;
    const int32_t found = InspGetImagerWindow(window, nullptr, true);
    // The conversion goes on after kInspAccessInvalidValue as well as after kInspAccessOk, and
    // uses the window's corner in both cases. With another code nothing is converted and store is
    // not called.
    if (found != kInspAccessOk && found != kInspAccessInvalidValue)
        return found;
    // The type follows from the conversion passed in: ToShape, ToMaskedShape or ToPath. With the
    // window's corner at (28, 0), an item point at (68, 40) in the image becomes (40, 40) in the
    // window.
    Geometry geometry;
    (item.*convert)(geometry, static_cast<float>(window.p0.x), static_cast<float>(window.p0.y));
    return store(geometry);
}

// Does for paths what the region functions do for shapes, except that the target is the toolName
// argument and not item.toolName.
int32_t applyPath(const OverlayItem& item, const char16_t* toolName, int32_t ctxA) {
    return applyItem(item, &OverlayItem::ToPath, [&](const VC::GenericPath& path) {
        return LocateToolSetPath(path, toolName, ctxA, nullptr, kOverlayCtxB);
    });
}

} // namespace

// Decides by the type id alone; the size and position of the shape are not looked at. The setters
// use it to refuse a shape and getRoi uses it to fall back on the default.
bool IsEditableRoiShape(const VC::GenericShape& shape) {
    const int32_t type = shape.getTypeId();
    return type == VC::kShapeTypeRectangle || type == VC::kShapeTypeCircle ||
           type == VC::kShapeTypeEllipse;
}

// Gives the rectangle (40, 40)-(280, 200), or (68, 40)-(308, 200) when followWindow is set and the
// running window is full frame. Only x moves, because the default window starts at y 0. The window
// is not queried when followWindow is false.
void AreaToolApplyRoi(VC::GenericShape& shape, bool followWindow) {
    const float shift = followWindow && runningWindowIsFullFrame() ? kFullFrameShift : 0.0f;
    shape.setRectangle(VC::Rectangle(VC::FloatPoint(kDefaultRoiLeft + shift, kDefaultRoiTop),
                                     VC::FloatPoint(kDefaultRoiRight + shift, kDefaultRoiBottom),
                                     0.0f));
}

// Doubles the coordinates at full resolution, which gives (80, 80)-(560, 400). Position and size
// both grow, and no window shift is added.
void SortToolApplyRoi(VC::GenericShape& shape, bool fullResolution) {
    const float scale = fullResolution ? 2.0f : 1.0f;
    shape.setRectangle(
        VC::Rectangle(VC::FloatPoint(kDefaultRoiLeft * scale, kDefaultRoiTop * scale),
                      VC::FloatPoint(kDefaultRoiRight * scale, kDefaultRoiBottom * scale), 0.0f));
}

int32_t AreaToolGetRoi(VC::MaskedGenericShape& roi, const char16_t* toolName,
                       const char16_t* inspectionName) {
    return getRoi<Insp::AreaTool>(kAreaRegion, roi, toolName, inspectionName);
}

int32_t BlemishToolGetRoi(VC::MaskedGenericShape& roi, const char16_t* toolName,
                          const char16_t* inspectionName) {
    return getRoi<Insp::BlemishTool>(kBlemishRegion, roi, toolName, inspectionName);
}

int32_t MatchToolGetRoi(VC::MaskedGenericShape& roi, const char16_t* toolName,
                        const char16_t* inspectionName) {
    return getRoi<Insp::MatchTool>(kMatchRegion, roi, toolName, inspectionName);
}

int32_t AreaToolSetRoi(const VC::GenericShape& shape, const char16_t* toolName, int32_t maskIndex,
                       int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return setRoi<Insp::AreaTool>(kAreaRegion, shape, toolName, maskIndex, ctxA, inspectionName,
                                  ctxB);
}

int32_t BlemishToolSetRoi(const VC::GenericShape& shape, const char16_t* toolName,
                          int32_t maskIndex, int32_t ctxA, const char16_t* inspectionName,
                          int32_t ctxB) {
    return setRoi<Insp::BlemishTool>(kBlemishRegion, shape, toolName, maskIndex, ctxA,
                                     inspectionName, ctxB);
}

// Takes the primary shape together with its masks, so one store and one log entry cover them all
// and there is no mask index. It calls changeRegion directly because setRoi handles a single
// shape.
int32_t MatchToolSetRoi(const VC::MaskedGenericShape& roi, const char16_t* toolName, int32_t ctxA,
                        const char16_t* inspectionName, int32_t ctxB) {
    if (!IsEditableRoiShape(roi.primary))
        return refuse(kInspAccessInvalidValue, kMatchRegion.setError);
    return changeRegion<Insp::MatchTool>(kMatchRegion, toolName, inspectionName,
                                         kMatchRegion.setError, kMatchRegion.regionEvent, ctxA,
                                         ctxB, [&](VC::MaskedGenericShape& region) -> int32_t {
                                             // Replaces the copy outright; masks of the former
                                             // region do not survive unless roi carries them too.
                                             region = roi;
                                             return kInspAccessOk;
                                         });
}

int32_t AreaToolGetMaskEnabled(bool& enabled, const char16_t* toolName,
                               const char16_t* inspectionName) {
    return getMaskEnabled<Insp::AreaTool>(kAreaRegion, enabled, toolName, inspectionName);
}

int32_t BlemishToolGetMaskEnabled(bool& enabled, const char16_t* toolName,
                                  const char16_t* inspectionName) {
    return getMaskEnabled<Insp::BlemishTool>(kBlemishRegion, enabled, toolName, inspectionName);
}

int32_t AreaToolSetMaskEnabled(bool enabled, const char16_t* toolName, int32_t ctxA,
                               const char16_t* inspectionName, int32_t ctxB) {
    return setMaskEnabled<Insp::AreaTool>(kAreaRegion, enabled, toolName, ctxA, inspectionName,
                                          ctxB);
}

int32_t BlemishToolSetMaskEnabled(bool enabled, const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB) {
    return setMaskEnabled<Insp::BlemishTool>(kBlemishRegion, enabled, toolName, ctxA,
                                             inspectionName, ctxB);
}

// maskIndex is an output here. The slot it reports can be passed to AreaToolSetRoi to reshape the
// mask or to AreaToolRemoveMask to drop it.
int32_t AreaToolSetDefaultMask(const char16_t* toolName, int32_t maskKind, int32_t& maskIndex,
                               int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return setDefaultMask<Insp::AreaTool>(kAreaRegion, toolName, maskKind, maskIndex, ctxA,
                                          inspectionName, ctxB);
}

int32_t BlemishToolSetDefaultMask(const char16_t* toolName, int32_t maskKind, int32_t& maskIndex,
                                  int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return setDefaultMask<Insp::BlemishTool>(kBlemishRegion, toolName, maskKind, maskIndex, ctxA,
                                             inspectionName, ctxB);
}

int32_t AreaToolRemoveMask(const char16_t* toolName, int32_t maskIndex, int32_t ctxA,
                           const char16_t* inspectionName, int32_t ctxB) {
    return removeMask<Insp::AreaTool>(kAreaRegion, toolName, maskIndex, ctxA, inspectionName,
                                      ctxB);
}

int32_t BlemishToolRemoveMask(const char16_t* toolName, int32_t maskIndex, int32_t ctxA,
                              const char16_t* inspectionName, int32_t ctxB) {
    return removeMask<Insp::BlemishTool>(kBlemishRegion, toolName, maskIndex, ctxA,
                                         inspectionName, ctxB);
}

int32_t AreaToolClearMask(const char16_t* toolName, int32_t ctxA, const char16_t* inspectionName,
                          int32_t ctxB) {
    return clearMask<Insp::AreaTool>(kAreaRegion, toolName, ctxA, inspectionName, ctxB);
}

int32_t BlemishToolClearMask(const char16_t* toolName, int32_t ctxA,
                             const char16_t* inspectionName, int32_t ctxB) {
    return clearMask<Insp::BlemishTool>(kBlemishRegion, toolName, ctxA, inspectionName, ctxB);
}

int32_t AreaToolLogRoiChanged(const char16_t* toolName, bool mask, const char16_t* inspectionName,
                              int32_t ctxB) {
    return logRoiChanged(kAreaRegion, toolName, mask, inspectionName, ctxB);
}

int32_t BlemishToolLogRoiChanged(const char16_t* toolName, bool mask,
                                 const char16_t* inspectionName, int32_t ctxB) {
    return logRoiChanged(kBlemishRegion, toolName, mask, inspectionName, ctxB);
}

int32_t MatchToolLogRoiChanged(const char16_t* toolName, bool mask, const char16_t* inspectionName,
                               int32_t ctxB) {
    return logRoiChanged(kMatchRegion, toolName, mask, inspectionName, ctxB);
}

// item.maskIndex says whether the item stands for the primary region or for one of its masks, with
// the same meaning as in setRoi.
int32_t ApplyOverlayToAreaToolRoi(const OverlayItem& item, int32_t ctxA) {
    return applyItem(item, &OverlayItem::ToShape, [&](const VC::GenericShape& shape) {
        return AreaToolSetRoi(shape, item.toolName, item.maskIndex, ctxA, nullptr, kOverlayCtxB);
    });
}

int32_t ApplyOverlayToBlemishToolRoi(const OverlayItem& item, int32_t ctxA) {
    return applyItem(item, &OverlayItem::ToShape, [&](const VC::GenericShape& shape) {
        return BlemishToolSetRoi(shape, item.toolName, item.maskIndex, ctxA, nullptr,
                                 kOverlayCtxB);
    });
}

// The item is converted with its masks in one go, so item.maskIndex is not passed on.
int32_t ApplyOverlayToMatchToolRoi(const OverlayItem& item, int32_t ctxA) {
    return applyItem(item, &OverlayItem::ToMaskedShape, [&](const VC::MaskedGenericShape& roi) {
        return MatchToolSetRoi(roi, item.toolName, ctxA, nullptr, kOverlayCtxB);
    });
}

// The target is fixed by the function: whatever item.toolName says, the path goes to the tool with
// this name.
int32_t ApplyOverlayToLocate1Path(const OverlayItem& item, int32_t ctxA) {
    return applyPath(item, kTheLocate1ToolName, ctxA);
}

int32_t ApplyOverlayToLocate2Path(const OverlayItem& item, int32_t ctxA) {
    return applyPath(item, kTheLocate2ToolName, ctxA);
}
