/*
 * Reads and changes the names, slots, capture settings, imager window, resolution and tools of
 * stored inspections, which callers pick by name or by slot. Most setters hand their change as a
 * lambda to changeInspection, which passes it the inspection found; many getters do their own
 * lookup, with or without underLock. Refusals that carry an error number go through refuse, and a
 * change is usually followed by a log event. The inspection list is the shared state, together
 * with the start-up slot in the live settings, which has to follow an inspection that takes
 * another slot.
 */
#include "datastore/inspections/InspAccess.h"

#include "datastore/inspections/HomeMessageBox.h"
#include "datastore/inspections/InspAccessStore.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformBasics.h"
#include "inspection/DeviceModel.h"
#include "inspection/LocateTool.h"
#include "inspection/ProductDefaults.h"
#include "inspection/TestTool.h"
#include "vision/base/WideString.h"

#include <cstdio>

using namespace inspaccess;

namespace {

constexpr int32_t kMinGain = 0;
constexpr int32_t kMaxGain = 100;
constexpr int32_t kDefaultGain = 20;
constexpr int32_t kMinExposure = 0;
constexpr int32_t kDefaultExposure = 2000;
constexpr float kMinTimeoutMs = 10.0f;
constexpr float kMaxTimeoutMs = 120000.0f;
constexpr float kDefaultTimeoutMs = 2000.0f;
// The longest name without its terminator, so a buffer of kInspNameUnits units holds any name.
constexpr int32_t kNameLength = kInspNameUnits - 1;

constexpr int32_t kGetWindowError = 18;
// Half of the full-resolution default window (56,0)-(695,479).
const VC::IntBox kDefaultHalfWindow(28, 0, 347, 239);
// Corners are inclusive: 695 - 56 + 1 by 479 - 0 + 1 is 640 by 480 pixels, and the half window is
// 320 by 240.
const VC::IntBox kDefaultFullWindow(56, 0, 695, 479);

// Texts of the resolution event: "Fine" and "Coarse".
constexpr int32_t kFineSid = 707;
constexpr int32_t kCoarseSid = 128;

// Titles and texts of the refusals to delete an inspection.
constexpr uint16_t kDeleteFailedSid = 543;
constexpr uint16_t kRunningNotDeletableSid = 544;
constexpr uint16_t kStartupNotDeletableSid = 545;

// CopyLocateToAllInspections reaches the first inspections only.
constexpr int32_t kLastLocateCopySlot = 3;

bool sameBox(const VC::IntBox& a, const VC::IntBox& b) {
    return a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p1.x == b.p1.x && a.p1.y == b.p1.y;
}

// The buffer must have room for kInspNameUnits units, because that is the capacity getName is
// told.
int32_t copyName(char16_t* buffer, const Inspection& inspection) {
    int32_t capacity = kInspNameUnits;
    return inspection.getName(buffer, capacity) == kInspOk ? kInspAccessOk
                                                           : refuse(kInspAccessRefused, 2);
}

// Empties the buffer first, so a failed lookup leaves an empty string and not old text. Whatever
// code the lookup gave, the caller sees kInspAccessNoInspection; getNameBySlot passes the lookup's
// own code on.
int32_t getName(char16_t* buffer, const char16_t* name) {
    buffer[0] = u'\0';
    Inspection* inspection = nullptr;
    if (findInspection(name, 2, inspection) != kInspAccessOk)
        return kInspAccessNoInspection;
    return copyName(buffer, *inspection);
}

int32_t getNameBySlot(char16_t* buffer, int32_t slot) {
    buffer[0] = u'\0';
    Inspection* inspection = nullptr;
    const int32_t found = findInspectionBySlot(slot, 2, inspection);
    return found == kInspAccessOk ? copyName(buffer, *inspection) : found;
}

// The inspection's name, "=" and the slot, within a name's length.
void logSlot(int32_t ctxA, int32_t ctxB, const Inspection& inspection) {
    constexpr int32_t kSlotEvent = 1041;
    // Starts zeroed because the append below needs a terminated string to append to.
    char16_t text[kInspNameUnits] = {};
    wideStrNCat(text, inspection.InspName, kNameLength);
    char number[16];
    std::snprintf(number, sizeof number, "=%d", inspection.InspNum);
    int32_t length = wideStrLen(text);
    // An inspection "Cap" in slot 2 gives "Cap=2". The loop stops at kNameLength to keep the last
    // unit for the terminator, so a name of full length leaves no room and the number is dropped.
    for (const char* c = number; *c != '\0' && length < kNameLength; ++c)
        text[length++] = static_cast<char16_t>(*c);
    text[length] = u'\0';
    logText(kSlotEvent, ctxA, ctxB, inspection, text);
}

// Both limits are valid themselves, and a NaN fails the comparisons and so counts as invalid.
bool isValidTimeout(float ms) {
    return ms >= kMinTimeoutMs && ms <= kMaxTimeoutMs;
}

// A capture setting of an inspection with its check, default, errors (of
// the getter and the setter) and event.
template <class T> struct CaptureSetting {
    // The pointer to member lets one getter and one setter serve settings of different fields and
    // types.
    T Inspection::*member;
    bool (*valid)(T);
    T fallback;
    int32_t getError;
    int32_t setError;
    int32_t event;
};

// The numbers follow the order of the struct's fields: a gain reports error 14 when read and 15
// when set, and a change is logged as event 1004.
const CaptureSetting<int32_t> kGainSetting{
    &Inspection::Gain, IsValidGain, kDefaultGain, 14, 15, 1004};
const CaptureSetting<int32_t> kExposureSetting{
    &Inspection::Exposure, IsValidExposure, kDefaultExposure, 16, 17, 1005};
const CaptureSetting<float> kTimeoutSetting{
    &Inspection::InspectionTimeout, isValidTimeout, kDefaultTimeoutMs, 105, 106, 1039};

// The stored value when valid, else the default with 3; the default also
// when the lookup fails.
template <class T>
int32_t getSetting(const CaptureSetting<T>& setting, T& value, const char16_t* name) {
    // Set first so that the early returns below need no assignment of their own. An invalid stored
    // value stays in the inspection as it is, unlike an invalid window, which getImagerWindow
    // replaces.
    value = setting.fallback;
    return underLock([&]() -> int32_t {
        Inspection* inspection = nullptr;
        const int32_t found = findInspection(name, setting.getError, inspection);
        if (found != kInspAccessOk)
            return found;
        const T stored = inspection->*setting.member;
        if (!setting.valid(stored))
            return refuse(kInspAccessInvalidValue, setting.getError);
        value = stored;
        return kInspAccessOk;
    });
}

// Checks the value before looking for the inspection, so a bad value is answered with
// kInspAccessInvalidValue even when the name is unknown too.
template <class T>
int32_t setSetting(const CaptureSetting<T>& setting, T value, int32_t ctxA, const char16_t* name,
                   int32_t ctxB) {
    if (!setting.valid(value))
        return refuse(kInspAccessInvalidValue, setting.setError);
    return changeInspection(name, setting.setError, [&](Inspection& inspection) {
        inspection.*setting.member = value;
        // The event carries a whole number, so a timeout of 2000.5 ms is stored as such but logged
        // as 2000.
        logInt(setting.event, ctxA, ctxB, inspection, static_cast<int32_t>(value));
        return kInspAccessOk;
    });
}

constexpr int32_t kSetWindowError = 19;

// Stores the window of an inspection already found, as its setter does.
int32_t storeImagerWindow(Inspection& inspection, const VC::IntBox& box, int32_t ctxA,
                          int32_t ctxB) {
    constexpr int32_t kWindowEvent = 1006;
    const bool full = inspection.Resolution == kFullResolution;
    // Only the answer bit decides; the other bit is set for any full-resolution inspection, so
    // testing the whole result against zero would let invalid windows through.
    if ((IsValidImagerWindow(box, full) & kWindowAnswerBit) == 0)
        return refuse(kInspAccessInvalidValue, kSetWindowError);
    inspection.setFOV(box.p0.x, box.p0.y, box.p1.x, box.p1.y);
    logEvent(kWindowEvent, ctxA, ctxB, inspection);
    return kInspAccessOk;
}

// An invalid window becomes the full frame for good, in the inspection that
// was asked about: by slot the name may be another inspection's too.
int32_t getImagerWindow(VC::IntBox& box, Inspection& inspection) {
    box = inspection.FOV;
    const bool full = inspection.Resolution == kFullResolution;
    if ((IsValidImagerWindow(box, full) & kWindowAnswerBit) != 0)
        return kInspAccessOk;
    // The caller's box is filled as well, so it holds a usable window even though the answer is
    // kInspAccessInvalidValue.
    MakeFullFrameBox(box, inspection.Resolution);
    // When readImagerWindow was asked to lock, this already runs inside its underLock, so the lock
    // has to allow nested use. The new box passes the check in storeImagerWindow, since its far
    // corner is exactly the largest one allowed for the same resolution.
    underLock([&] { return storeImagerWindow(inspection, box, 0, 1); });
    return refuse(kInspAccessInvalidValue, kGetWindowError);
}

// `find` does the lookup, by name or by slot, and the rest is common to both. Lookup and read sit
// in one lambda so that, with `lock` set, the inspection found is still under the lock when its
// window is read.
template <class Find> int32_t readImagerWindow(VC::IntBox& box, bool lock, Find find) {
    auto read = [&]() -> int32_t {
        Inspection* inspection = nullptr;
        const int32_t found = find(inspection);
        return found == kInspAccessOk ? getImagerWindow(box, *inspection) : found;
    };
    return lock ? underLock(read) : read();
}

// The running inspection's window as its getter hands it back, and its
// resolution; false without a running inspection.
bool readRunningWindow(VC::IntBox& box, bool& full, bool lock) {
    Inspection* running = list().GetRunning();
    if (running == nullptr)
        return false;
    full = running->Resolution == kFullResolution;
    // The null name stands for the running inspection here. An invalid window counts as read too,
    // because the getter has then put the full frame in `box`.
    const int32_t read = InspGetImagerWindow(box, nullptr, lock);
    return read == kInspAccessOk || read == kInspAccessInvalidValue;
}

// Callers get a resolution and no error code: a null inspection is reported as error 159 and
// answered with the half resolution when IsTolvEdition holds, else with the full one.
int32_t resolutionOf(const Inspection* inspection) {
    constexpr int32_t kResolutionError = 159;
    if (inspection != nullptr)
        return inspection->Resolution;
    ReportApiError(kResolutionError);
    return IsTolvEdition() ? kHalfResolution : kFullResolution;
}

// Moves a tool one place with `move`; logs `event` when it moved.
template <class Move>
int32_t moveTool(const char16_t* toolName, const char16_t* name, int32_t error, int32_t event,
                 Move move) {
    if (toolName == nullptr)
        return kInspAccessBadArgument;
    return changeInspection(name, error, [&](Inspection& inspection) -> int32_t {
        Insp::Tool* tool = inspection.findToolByName(toolName);
        if (tool == nullptr)
            return refuse(kInspAccessRefused, error);
        // A move that is turned down is answered without refuse, so no error number goes with it
        // and no event is written.
        if (!move(inspection, tool))
            return kInspAccessRefused;
        logText(event, 1, 1, inspection, toolName);
        return kInspAccessOk;
    });
}

// Whether a tool other than the Test tool (whose conditions go with the
// tool) depends on it.
bool anchorsAnotherTool(const Inspection& inspection, const Insp::Tool* tool) {
    // The tool itself is skipped, so only a dependency held by another tool counts.
    for (const Insp::Tool* t = inspection.firstTool; t != nullptr; t = t->next)
        if (t != tool && t->getToolType() != Insp::kTestTool && t->dependsOn(tool))
            return true;
    return false;
}

void deleteLocateTool(Inspection& inspection, const char16_t* toolName) {
    inspection.deleteTool(findTool(inspection, toolName, Insp::kLocateTool));
}

// Copies a Locate tool's search settings; false when either side lacks it.
bool copyLocateTool(const Inspection& source, Inspection& target, const char16_t* toolName) {
    // Both lookups ask for the kind as well as the name, so a tool of another kind under the same
    // name does not pass for a Locate tool.
    const auto* from = findTool<Insp::LocateTool>(source, toolName, Insp::kLocateTool);
    auto* to = findTool<Insp::LocateTool>(target, toolName, Insp::kLocateTool);
    if (from == nullptr || to == nullptr)
        return false;
    to->setPath(from->myParamPath);
    to->setEdgeSensitivity(from->myParamEdgeSensitivity);
    to->setLevel(from->myParamLevel);
    to->setRelocationType(from->myParamRelocationType);
    return true;
}

// The capture settings and Locate tools of the source; false when a Locate
// tool is missing on either side.
bool copyLocateSettings(const Inspection& source, Inspection& target, bool wide) {
    // The resolution is set before the other fields, so the values assigned below stand whatever
    // setResolution did to the target's own. They are plain assignments, without the checks and
    // events of the single setters.
    target.setResolution(source.Resolution, true);
    target.Gain = source.Gain;
    target.Exposure = source.Exposure;
    target.CapLevel = source.CapLevel;
    target.FOV = source.FOV;
    target.WeakThreshold = source.WeakThreshold;
    target.MediumThreshold = source.MediumThreshold;
    target.StrongThreshold = source.StrongThreshold;
    // Unless both inspections start with an area or blemish tool, their Locate tools are left
    // alone. The copy still counts as done, so the caller goes on to the next slot.
    if (!InspFirstSensorToolIsAreaOrBlemish(&source) ||
        !InspFirstSensorToolIsAreaOrBlemish(&target))
        return true;
    const int32_t locateCount = source.getLocateToolCount();
    // Has to come before the copies below: copyLocateTool only fills tools it finds in the target
    // and creates none.
    InspSetLocateMode(locateCount, wide, 1, target.InspName, 1);
    if (locateCount == 0)
        return true;
    if (!copyLocateTool(source, target, kTheLocate1ToolName))
        return false;
    if (locateCount < 2)
        return true;
    if (!copyLocateTool(source, target, kTheLocate2ToolName))
        return false;
    // Not null here, since copyLocateTool has just found this tool in the target.
    auto* second = findTool<Insp::LocateTool>(target, kTheLocate2ToolName, Insp::kLocateTool);
    // The anchor is looked up in the target, because the source's anchor pointer would lead into
    // another inspection.
    second->setAnchorTool(findTool(target, kTheLocate1ToolName, Insp::kLocateTool));
    return true;
}

} // namespace

// Names and numbers.

int32_t InspGetName(char16_t* buffer, const char16_t* name) {
    return getName(buffer, name);
}

int32_t InspGetNameBySlot(char16_t* buffer, int32_t slot) {
    return getNameBySlot(buffer, slot);
}

// Same result as InspGetName, but with lookup and copy under one lock, so the inspection cannot be
// changed by another holder of the lock in between.
int32_t InspGetNameA(char16_t* buffer, const char16_t* name) {
    return underLock([&] { return getName(buffer, name); });
}

int32_t InspGetNameBySlotA(char16_t* buffer, int32_t slot) {
    return underLock([&] { return getNameBySlot(buffer, slot); });
}

int32_t InspRename(const char16_t* newName, int32_t ctxA, const char16_t* name, int32_t ctxB) {
    constexpr int32_t kRenameError = 2;
    constexpr int32_t kRenamedEvent = 1765;
    // Lookup, duplicate check and renaming share one lock; with separate ones another rename could
    // take the name after the check.
    return underLock([&]() -> int32_t {
        Inspection* inspection = nullptr;
        if (list().FindByName(inspection, name) != kInspAccessOk)
            return refuse(kInspAccessRefused, kRenameError);
        // Another inspection of the name would hide one of the two from
        // every lookup by name.
        if (newName != nullptr && list().HasNameIgnoringCase(newName, inspection))
            return refuse(kInspAccessBadArgument, kRenameError);
        // A null new name skips the duplicate check above and is left to setName to judge.
        if (inspection->setName(newName) != kInspOk)
            return refuse(kInspAccessRefused, kRenameError);
        logText(kRenamedEvent, ctxA, ctxB, *inspection, newName);
        return kInspAccessOk;
    });
}

// A null name counts as not unique. The answer holds only for the moment of the call, which is why
// InspRename checks again under its lock. No inspection is exempted here, so the current name of
// an existing one gives false.
bool InspIsNameUnique(const char16_t* name) {
    return name != nullptr && !list().HasNameIgnoringCase(name);
}

namespace {
// The start-up inspection is kept by its slot: when an inspection takes
// another slot the setting goes along, or it would name another inspection
// or an empty slot. Used under the lock.
int32_t& startupSlot() {
    // A reference into the live settings, so assigning through it changes the setting at once.
    return devsettings::live().StartupInspection;
}
} // namespace

int32_t InspSetSlot(int32_t slot, int32_t ctxA, const char16_t* name, int32_t ctxB) {
    constexpr int32_t kSlotError = 140;
    if (!inRange(slot, kFirstSlot, kLastSlot))
        return refuse(kInspAccessInvalidValue, kSlotError);
    return changeInspection(name, kSlotError, [&](Inspection& inspection) -> int32_t {
        // Another inspection in the slot blocks the move, while setting an inspection's own slot
        // again is allowed. Two occupied slots are exchanged with InspSwapSlots.
        const Inspection* holder = list().FindBySlot(slot);
        if (holder != nullptr && holder != &inspection)
            return refuse(kInspAccessInvalidValue, kSlotError);
        // Must run before InspNum changes, since it compares with the old slot: if the start-up
        // slot is 2 and the inspection moves from 2 to 5, the setting becomes 5.
        if (startupSlot() == inspection.InspNum)
            startupSlot() = slot;
        inspection.InspNum = slot;
        logSlot(ctxA, ctxB, inspection);
        return kInspAccessOk;
    });
}

int32_t InspSwapSlots(int32_t slotA, int32_t slotB) {
    constexpr int32_t kSwapError = 141;
    if (!inRange(slotA, kFirstSlot, kLastSlot) || !inRange(slotB, kFirstSlot, kLastSlot))
        return refuse(kInspAccessInvalidValue, kSwapError);
    return underLock([&]() -> int32_t {
        Inspection* a = list().FindBySlot(slotA);
        Inspection* b = list().FindBySlot(slotB);
        // Both slots must be occupied; an empty one refuses the swap before anything has changed.
        if (a == nullptr || b == nullptr)
            return refuse(kInspAccessInvalidValue, kSwapError);
        // Only the numbers are exchanged, so pointers to either inspection stay good.
        a->InspNum = slotB;
        b->InspNum = slotA;
        int32_t& startup = startupSlot();
        // The else is needed: with start-up slot 1 and a swap of 1 and 2, two separate tests would
        // set it to 2 and then straight back to 1.
        if (startup == slotA)
            startup = slotB;
        else if (startup == slotB)
            startup = slotA;
        logSlot(1, 1, *a);
        logSlot(1, 1, *b);
        return kInspAccessOk;
    });
}

// Takes no lock itself, and leaves `value` untouched when the lookup fails, so the caller has to
// check the result or preset it.
int32_t InspGetThirdCounterBySlot(uint32_t& value, int32_t slot) {
    Inspection* inspection = nullptr;
    const int32_t found = list().FindBySlot(inspection, slot);
    if (found == kInspAccessOk)
        value = inspection->thirdCount;
    return found;
}

// Stores any value, without a check, a lock of its own or an event.
int32_t InspSetThirdCounterBySlot(uint32_t value, int32_t slot) {
    Inspection* inspection = nullptr;
    const int32_t found = list().FindBySlot(inspection, slot);
    if (found == kInspAccessOk)
        inspection->thirdCount = value;
    return found;
}

// Capture settings.

bool IsValidGain(int32_t gain) {
    return inRange(gain, kMinGain, kMaxGain);
}

// The upper limit is asked for at every check instead of being a constant, as it comes from
// GetMaxExposureUs.
bool IsValidExposure(int32_t exposure) {
    return inRange(exposure, kMinExposure, GetMaxExposureUs());
}

int32_t InspGetGain(int32_t& gain, const char16_t* name) {
    return getSetting(kGainSetting, gain, name);
}

int32_t InspSetGain(int32_t gain, int32_t ctxA, const char16_t* name, int32_t ctxB) {
    return setSetting(kGainSetting, gain, ctxA, name, ctxB);
}

int32_t InspGetExposure(int32_t& exposure, const char16_t* name) {
    return getSetting(kExposureSetting, exposure, name);
}

int32_t InspSetExposure(int32_t exposure, int32_t ctxA, const char16_t* name, int32_t ctxB) {
    return setSetting(kExposureSetting, exposure, ctxA, name, ctxB);
}

int32_t InspGetTimeout(float& ms, const char16_t* name) {
    return getSetting(kTimeoutSetting, ms, name);
}

int32_t InspSetTimeout(float ms, int32_t ctxA, const char16_t* name, int32_t ctxB) {
    return setSetting(kTimeoutSetting, ms, ctxA, name, ctxB);
}

// Imager window.

int32_t IsValidImagerWindow(const VC::IntBox& box, bool fullResolution) {
    const int32_t maxX = GetImageWidth(fullResolution) - 1;
    const int32_t maxY = GetImageHeight(fullResolution) - 1;
    // The corners must be in order but may coincide, so a window of a single pixel is valid. On an
    // image of 640 by 480 the far corner may be (639,479) at most.
    const bool valid = inRange(box.p0.x, 0, box.p1.x) && inRange(box.p1.x, box.p0.x, maxX) &&
                       inRange(box.p0.y, 0, box.p1.y) && inRange(box.p1.y, box.p0.y, maxY);
    return (fullResolution ? kWindowFullResolutionBit : 0) | (valid ? kWindowAnswerBit : 0);
}

// Any resolution other than kFullResolution gives the frame of the half resolution.
void MakeFullFrameBox(VC::IntBox& box, int32_t resolution) {
    const bool full = resolution == kFullResolution;
    box = VC::IntBox(0, 0, GetImageWidth(full) - 1, GetImageHeight(full) - 1);
}

void MakeDefaultImagerWindow(VC::IntBox& box, bool fullResolution) {
    box = fullResolution ? kDefaultFullWindow : kDefaultHalfWindow;
}

// Not a pure read: an invalid stored window is replaced in the inspection and the change is
// logged, even when `lock` is false.
int32_t InspGetImagerWindow(VC::IntBox& box, const char16_t* name, bool lock) {
    return readImagerWindow(box, lock, [&](Inspection*& inspection) {
        return findInspection(name, kGetWindowError, inspection);
    });
}

int32_t InspGetImagerWindowBySlot(VC::IntBox& box, int32_t slot, bool lock) {
    return readImagerWindow(box, lock, [&](Inspection*& inspection) {
        return findInspectionBySlot(slot, kGetWindowError, inspection);
    });
}

// The box is checked against the resolution the inspection has at that moment, so a caller that
// changes both sets the resolution first.
int32_t InspSetImagerWindow(const VC::IntBox& box, int32_t ctxA, const char16_t* name,
                            int32_t ctxB) {
    return changeInspection(name, kSetWindowError, [&](Inspection& inspection) {
        return storeImagerWindow(inspection, box, ctxA, ctxB);
    });
}

// Answers with the same two bits as IsValidImagerWindow. 0 can mean that no window of a running
// inspection could be read, or that a half-resolution one does not fill the frame. An invalid
// stored window counts as full frame, since reading it has just made it one.
int32_t InspIsImagerWindowFullFrame(bool lock) {
    VC::IntBox box;
    bool full = false;
    if (!readRunningWindow(box, full, lock))
        return 0;
    VC::IntBox frame;
    MakeFullFrameBox(frame, full ? kFullResolution : kHalfResolution);
    return (full ? kWindowFullResolutionBit : 0) | (sameBox(box, frame) ? kWindowAnswerBit : 0);
}

// False without a running inspection. The default depends on the running inspection's resolution,
// so the same box can be the default at one resolution and not at the other.
bool InspIsImagerWindowDefault(bool lock) {
    VC::IntBox box;
    bool full = false;
    if (!readRunningWindow(box, full, lock))
        return false;
    VC::IntBox window;
    MakeDefaultImagerWindow(window, full);
    return sameBox(box, window);
}

// Resolution.

bool InspIsFullResolution(const char16_t* name) {
    return InspGetResolution(name) == kFullResolution;
}

int32_t InspGetResolution(const char16_t* name) {
    Inspection* inspection = nullptr;
    // The lookup's code is dropped; this relies on the pointer staying null after a failure, which
    // resolutionOf then reports and answers with its fallback.
    list().FindByName(inspection, name);
    return resolutionOf(inspection);
}

int32_t InspGetResolutionBySlot(int32_t slot) {
    return resolutionOf(list().FindBySlot(slot));
}

// Succeeds for an unknown name too, with the size that belongs to the fallback resolution.
int32_t InspGetFrameSize(int32_t& width, int32_t& height, const char16_t* name) {
    const bool full = InspIsFullResolution(name);
    width = GetImageWidth(full);
    height = GetImageHeight(full);
    return kInspAccessOk;
}

int32_t InspSetResolution(int32_t resolution, bool rescale, int32_t ctxA, const char16_t* name,
                          int32_t ctxB) {
    constexpr int32_t kResolutionEvent = 1043;
    if (!inRange(resolution, kHalfResolution, kFullResolution))
        return kInspAccessBadArgument;
    return changeInspection(name, 160, [&](Inspection& inspection) {
        const int32_t result = inspection.setResolution(resolution, rescale);
        // The event carries the id of the text to show, 707 or 128, and not the resolution value.
        logInt(kResolutionEvent, ctxA, ctxB, inspection,
               resolution == kFullResolution ? kFineSid : kCoarseSid);
        return result;
    });
}

// Tools of an inspection.

int32_t InspAddTool(int32_t kind, const char16_t* name) {
    constexpr int32_t kToolAddedEvent = 2300;
    return underLock([&]() -> int32_t {
        Inspection* inspection = nullptr;
        const int32_t found = list().FindByName(inspection, name);
        if (found != kInspAccessOk)
            return found;
        const int32_t added = list().AddTool(kind, inspection);
        if (added != kInspAccessOk)
            return added;
        // The new tool is expected just before the last one, as the Test tool is created at the
        // tail: for a list of A, New and the Test tool the event names New. With fewer than two
        // tools the answer is a refusal, though AddTool has already run.
        const Insp::Tool* last = inspection->lastTool;
        if (last == nullptr || last->previous == nullptr)
            return kInspAccessRefused;
        logText(kToolAddedEvent, 1, 1, *inspection, last->previous->name);
        return kInspAccessOk;
    });
}

int32_t InspDeleteTool(const char16_t* toolName, bool alsoLocate, const char16_t* name) {
    constexpr int32_t kDeleteError = 152;
    constexpr int32_t kToolDeletedEvent = 2301;
    if (toolName == nullptr)
        return kInspAccessBadArgument;
    return changeInspection(name, kDeleteError, [&](Inspection& inspection) -> int32_t {
        Insp::Tool* tool = inspection.findToolByName(toolName);
        if (tool == nullptr)
            return refuse(kInspAccessRefused, kDeleteError);
        // A tool that another tool depends on stays, with its conditions.
        if (anchorsAnotherTool(inspection, tool))
            return refuse(kInspAccessRefused, kDeleteError);
        // The conditions go while the tool they refer to still exists.
        inspection.removeTestConditionsForTool(tool);
        inspection.deleteTool(tool);
        if (alsoLocate) {
            // The second Locate tool goes first because it can be anchored to the first, as
            // copyLocateSettings sets it up.
            deleteLocateTool(inspection, kTheLocate2ToolName);
            deleteLocateTool(inspection, kTheLocate1ToolName);
        }
        // `tool` must not be used after deleteTool, so the event takes the caller's string, which
        // therefore must not be the tool's own name buffer.
        logText(kToolDeletedEvent, 1, 1, inspection, toolName);
        return kInspAccessOk;
    });
}

int32_t InspRenameTool(const char16_t* oldName, const char16_t* newName, const char16_t* name) {
    constexpr int32_t kRenameToolError = 154;
    if (oldName == nullptr || newName == nullptr)
        return kInspAccessBadArgument;
    // Without this, renaming a tool to its present name would fail below, where the search for the
    // new name would find the tool itself. The inspection is not even looked up in this case.
    if (wideStrCmp(oldName, newName) == 0)
        return kInspAccessOk;
    return changeInspection(name, kRenameToolError, [&](Inspection& inspection) -> int32_t {
        if (inspection.findToolByName(newName) != nullptr)
            return kInspAccessBadArgument;
        Insp::Tool* tool = inspection.findToolByName(oldName);
        if (tool == nullptr)
            return refuse(kInspAccessRefused, kRenameToolError);
        // Both names are logged before setName, so an `oldName` that points at the tool's own name
        // still reads as the old one.
        logText(2302, 1, 1, inspection, oldName);
        logText(2303, 1, 1, inspection, newName);
        tool->setName(newName);
        return kInspAccessOk;
    });
}

int32_t InspMoveToolUp(const char16_t* toolName, const char16_t* name) {
    return moveTool(toolName, name, 155, 2304,
                    [](Inspection& i, Insp::Tool* t) { return i.moveToolUp(t); });
}

int32_t InspMoveToolDown(const char16_t* toolName, const char16_t* name) {
    return moveTool(toolName, name, 156, 2305,
                    [](Inspection& i, Insp::Tool* t) { return i.moveToolDown(t); });
}

// A lookup that can change the inspection: when the Test tool is missing it is created. `tool` is
// cleared first and set only at the end, so it is null after each refusal.
int32_t FindTestTool(Inspection* inspection, Insp::Tool*& tool) {
    constexpr int32_t kTestToolError = 5;
    tool = nullptr;
    if (inspection == nullptr)
        return refuse(kInspAccessRefused, kTestToolError);
    Insp::TestTool* testTool = inspection->getTestTool(kTheTestToolName);
    if (testTool == nullptr) {
        Insp::Tool* created = nullptr;
        if (inspection->createToolAtTail(Insp::kTestTool, kTheTestToolName, &created) != kInspOk)
            return refuse(kInspAccessRefused, kTestToolError);
        // The cast holds because the tool was created as kTestTool just above.
        testTool = static_cast<Insp::TestTool*>(created);
        // Only a new Test tool is made the pass/fail tool and set to AND; one that exists keeps
        // its operation.
        inspection->setPassFailTool(testTool);
        testTool->setLogicalOperation(Insp::kOperationAnd);
    }
    tool = testTool;
    return kInspAccessOk;
}

// Only answers and deletes nothing. The checks run in a fixed order, so a slot that is both the
// running and the start-up one shows just the message for the running inspection.
bool ConfirmInspectionDeletable(int32_t slot, int32_t count) {
    // The null asks for the slot of the running inspection.
    if (slot == list().GetSlotOf(nullptr)) {
        ShowHomeMessageBox(kDeleteFailedSid, kRunningNotDeletableSid);
        return false;
    }
    int32_t startup = 0;
    DevSettingsGetStartupInspection(startup);
    if (slot == startup) {
        ShowHomeMessageBox(kDeleteFailedSid, kStartupNotDeletableSid);
        return false;
    }
    // The store refuses to delete its second selection too: a tick shown as
    // "Deleted" would then be a deletion that silently never happens.
    const Inspection* secondary = list().GetSecondary();
    if (secondary != nullptr && slot == secondary->InspNum)
        return false;
    // With 4 inspections stored, a `count` of 4 gives false and one of 3 gives true. No message is
    // shown for this refusal.
    return count != list().Count();
}

// False also for a null inspection and for one without a sensor tool.
bool InspFirstSensorToolIsAreaOrBlemish(const Inspection* inspection) {
    const Insp::Tool* first = inspection != nullptr ? inspection->getFirstSensorTool() : nullptr;
    return first != nullptr && Insp::isAreaOrBlemishTool(first->getToolType());
}

// The running inspection is the source, and its own slot is skipped; if it sits beyond slot 3,
// each of the first slots is a target. An empty slot among them ends the run with a refusal, and
// the copies made to the slots before it stay.
int32_t CopyLocateToAllInspections(bool wide) {
    const Inspection* source = list().GetRunning();
    if (source == nullptr)
        return kInspAccessNoInspection;
    for (int32_t slot = kFirstSlot; slot <= kLastLocateCopySlot; ++slot) {
        if (slot == source->InspNum)
            continue;
        Inspection* target = list().FindBySlot(slot);
        if (target == nullptr)
            return kInspAccessRefused;
        if (!copyLocateSettings(*source, *target, wide))
            break;
    }
    return kInspAccessOk;
}
