/*
 * Reads and changes the patterns of Match and Sort tools and the Sort tool's condition. Each entry
 * point hands changeTool a tool name, a tool type, an inspection name and its own error number,
 * with a lambda that does the work on the tool. The lambda answers kInspAccessOk or a status
 * passed through refuse. Setters log their event last, after the change has succeeded. The Sort
 * getters set their outputs before the lookup, so a refused call still leaves a defined value.
 */
#include "datastore/inspections/InspAccessStore.h"
#include "datastore/inspections/ToolAccess.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/SortToolCondition.h"
#include "inspection/TestTool.h"
#include "vision/base/WideString.h"

using namespace inspaccess;

namespace {

constexpr int32_t kMatchPatternGetError = 70;
constexpr int32_t kMatchPatternSetError = 71;
constexpr int32_t kMatchPatternEvent = 1525;

constexpr int32_t kSortPatternRoiError = 92;
constexpr int32_t kSortPatternGetError = 94;
constexpr int32_t kSortPatternSetError = 95;
constexpr int32_t kSortPatternDeleteError = 96;
constexpr int32_t kSortConditionGetError = 97;
constexpr int32_t kSortConditionSetError = 98;
constexpr int32_t kSortPatternNameGetError = 99;
constexpr int32_t kSortPatternNameSetError = 100;
constexpr int32_t kSortPatternSetEvent = 1749;
constexpr int32_t kSortPatternNameEvent = 1750;
constexpr int32_t kSortPatternDeleteEvent = 1751;
constexpr int32_t kSortConditionEvent = 1752; // plus the mode

// Takes null, so the answer for an empty slot can be passed in directly. A pattern can occupy a
// slot and still be untrained, which is why the count and the clean-up ask this and not just for a
// non-null pointer.
bool isTrained(const Insp::SortPattern* pattern) {
    return pattern != nullptr && pattern->target.valid != 0;
}

// The pattern of a stored slot; null for another number or an empty slot.
const Insp::SortPattern* storedPattern(const Insp::SortTool& tool, int32_t number) {
    return Insp::isStoredSlot(number) ? tool.getPattern(number) : nullptr;
}

// Null when the inspection has no Test tool, when the tool has no condition, or when the condition
// is of another type. The type test must come before the cast, which checks nothing itself.
Insp::SortToolCondition* sortCondition(const Inspection& inspection, const Insp::Tool& tool) {
    const Insp::TestTool* testTool = inspection.getTestTool(kTheTestToolName);
    Insp::TestCondition* condition = testTool != nullptr ? testTool->getCondition(&tool) : nullptr;
    return condition != nullptr && condition->getConditionType() == Insp::kSortToolCondition
               ? static_cast<Insp::SortToolCondition*>(condition)
               : nullptr;
}

// Ties the SortTool class to its type id in one place, so that the callers cannot pair them
// wrongly.
template <class Change>
int32_t changeSortTool(const char16_t* toolName, const char16_t* name, int32_t error,
                       Change change) {
    return changeTool<Insp::SortTool>(toolName, Insp::kSortTool, name, error, change);
}

// The pattern setters work on a defragmented copy first, so that the new
// target finds room on the inspection's heap.
int32_t loadIntoWorking(const Inspection& inspection, int32_t error) {
    const int32_t loaded = list().LoadIntoWorking(&inspection);
    // Success passes straight through; a failure is reported under the caller's own error number,
    // so each setter keeps its own.
    return loaded == kInspAccessOk ? loaded : refuse(loaded, error);
}

} // namespace

// Match tool pattern.

int32_t MatchToolGetPattern(VC::FeatureFindTarget& target, const char16_t* toolName,
                            const char16_t* inspectionName) {
    return changeTool<Insp::MatchTool>(
        toolName, Insp::kMatchTool, inspectionName, kMatchPatternGetError,
        [&](Inspection&, Insp::MatchTool& tool) -> int32_t {
            // The target is the caller's object. A false answer from assign becomes a refusal, so
            // its contents count only when the status is kInspAccessOk.
            return target.assign(tool.myParamTarget)
                       ? kInspAccessOk
                       : refuse(kInspAccessRefused, kMatchPatternGetError);
        });
}

int32_t MatchToolSetPattern(const VC::FeatureFindTarget& target, const char16_t* toolName,
                            int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return changeTool<Insp::MatchTool>(
        toolName, Insp::kMatchTool, inspectionName, kMatchPatternSetError,
        [&](Inspection& inspection, Insp::MatchTool& tool) -> int32_t {
            // This must come before setTarget. When the load fails the lambda returns here and the
            // tool keeps the target it had.
            const int32_t loaded = loadIntoWorking(inspection, kMatchPatternSetError);
            if (loaded != kInspAccessOk)
                return loaded;
            // A target the tool turns down is answered as an invalid value, while
            // SortToolSetPattern answers kInspAccessRefused for a pattern turned down.
            if (tool.setTarget(target) != Insp::kToolOk)
                return refuse(kInspAccessInvalidValue, kMatchPatternSetError);
            logText(kMatchPatternEvent, ctxA, ctxB, inspection, tool.name);
            return kInspAccessOk;
        });
}

// Sort tool patterns.

int32_t SortToolGetPatternCount(int32_t& count, const char16_t* toolName,
                                const char16_t* inspectionName) {
    // Set ahead of the lookup, so an unknown tool or inspection reads as 0 patterns.
    count = 0;
    return changeSortTool(toolName, inspectionName, kSortPatternGetError,
                          [&](Inspection&, Insp::SortTool& tool) -> int32_t {
                              // Only trained patterns count: three occupied slots of which one is
                              // untrained give 2. The result is therefore not the number of
                              // occupied slots, nor does it tell which slots they are.
                              for (int32_t n = Insp::kFirstStoredSlot; n <= Insp::kLastStoredSlot;
                                   ++n)
                                  count += isTrained(tool.getPattern(n)) ? 1 : 0;
                              return kInspAccessOk;
                          });
}

const Insp::SortPattern* SortToolGetPattern(int32_t number, const char16_t* toolName,
                                            const char16_t* inspectionName) {
    // The status of the lookup is dropped, so null is the only sign of failure. On success the
    // caller holds the pointer the tool gave, not a copy, and must not keep it across a change to
    // that slot.
    const Insp::SortPattern* pattern = nullptr;
    changeSortTool(toolName, inspectionName, kSortPatternGetError,
                   [&](Inspection&, Insp::SortTool& tool) -> int32_t {
                       // Only occupancy is tested here, so an untrained pattern is returned as
                       // well, although SortToolGetPatternCount leaves it out.
                       pattern = storedPattern(tool, number);
                       return pattern != nullptr ? kInspAccessOk
                                                 : refuse(kInspAccessRefused, kSortPatternGetError);
                   });
    return pattern;
}

int32_t SortToolSetPattern(int32_t slot, const Insp::SortPattern& pattern, const char16_t* toolName,
                           int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    // Checked before the tool is looked up, so a bad number costs neither the lookup nor the load
    // of the working copy.
    if (!Insp::isSlot(slot))
        return refuse(kInspAccessRefused, kSortPatternSetError);
    return changeSortTool(
        toolName, inspectionName, kSortPatternSetError,
        [&](Inspection& inspection, Insp::SortTool& tool) -> int32_t {
            const int32_t loaded = loadIntoWorking(inspection, kSortPatternSetError);
            if (loaded != kInspAccessOk)
                return loaded;
            // The sweep below runs only after the new pattern is in place, and judges that one
            // too. It covers the other stored slots as well, so setting one slot can empty another
            // that holds an untrained pattern. An empty slot is skipped, so deletePattern is
            // called only where there is something to delete.
            if (tool.setPattern(slot, pattern) != Insp::kToolOk)
                return refuse(kInspAccessRefused, kSortPatternSetError);
            // Every stored slot, the tenth included.
            for (int32_t n = Insp::kFirstStoredSlot; n <= Insp::kLastStoredSlot; ++n)
                if (tool.getPattern(n) != nullptr && !isTrained(tool.getPattern(n)))
                    tool.deletePattern(n);
            // Filling the working slot changes no stored pattern, so it leaves no event.
            if (slot != Insp::kWorkingSlot)
                logInt(kSortPatternSetEvent, ctxA, ctxB, inspection, slot);
            return kInspAccessOk;
        });
}

int32_t SortToolDeletePattern(int32_t number, const char16_t* toolName, int32_t ctxA,
                              const char16_t* inspectionName, int32_t ctxB) {
    return changeSortTool(toolName, inspectionName, kSortPatternDeleteError,
                          [&](Inspection& inspection, Insp::SortTool& tool) -> int32_t {
                              // The number is not checked here: deletePattern judges it, and any
                              // failure becomes a refusal without an event.
                              if (tool.deletePattern(number) != Insp::kToolOk)
                                  return refuse(kInspAccessRefused, kSortPatternDeleteError);
                              logInt(kSortPatternDeleteEvent, ctxA, ctxB, inspection, number);
                              return kInspAccessOk;
                          });
}

int32_t SortToolGetPatternName(int32_t number, char16_t* buffer, const char16_t* toolName,
                               const char16_t* inspectionName) {
    // Emptied first for two reasons: wideStrNCat appends to what is there, and a refused call must
    // leave an empty string.
    buffer[0] = u'\0';
    return changeSortTool(toolName, inspectionName, kSortPatternNameGetError,
                          [&](Inspection&, Insp::SortTool& tool) -> int32_t {
                              const Insp::SortPattern* pattern = storedPattern(tool, number);
                              if (pattern == nullptr)
                                  return refuse(kInspAccessRefused, kSortPatternNameGetError);
                              wideStrNCat(buffer, pattern->name, Insp::kToolNameLength);
                              // Written at this fixed place however short the name is, so the
                              // caller's buffer needs kToolNameLength + 1 units in every case.
                              buffer[Insp::kToolNameLength] = u'\0';
                              return kInspAccessOk;
                          });
}

int32_t SortToolSetPatternName(int32_t number, const char16_t* name, const char16_t* toolName,
                               int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return changeSortTool(
        toolName, inspectionName, kSortPatternNameSetError,
        [&](Inspection& inspection, Insp::SortTool& tool) -> int32_t {
            // storedPattern gives a const pattern, so the array is read directly. The slot test
            // must come first, as it keeps the index in range.
            Insp::SortPattern* pattern = Insp::isStoredSlot(number) ? tool.patterns[number] : nullptr;
            if (pattern == nullptr || pattern->setName(name) != Insp::kToolOk)
                return refuse(kInspAccessRefused, kSortPatternNameSetError);
            // Logs the name as the pattern now holds it, not the argument.
            logText(kSortPatternNameEvent, ctxA, ctxB, inspection, pattern->name);
            return kInspAccessOk;
        });
}

int32_t SortToolGetPatternRoi(int32_t number, VC::MaskedGenericShape& roi,
                              const char16_t* toolName, const char16_t* inspectionName) {
    roi = VC::MaskedGenericShape();
    // The region is filled in up to three steps. A tool that is not found leaves this default for
    // less than full resolution, a found tool replaces it with the default for its inspection's
    // resolution, and only a usable pattern puts its own region there.
    SortToolApplyRoi(roi.primary, false);
    return changeSortTool(toolName, inspectionName, kSortPatternRoiError,
                          [&](Inspection& inspection, Insp::SortTool& tool) -> int32_t {
                              const bool full = inspection.Resolution == kFullResolution;
                              SortToolApplyRoi(roi.primary, full);
                              const Insp::SortPattern* pattern = storedPattern(tool, number);
                              if (pattern == nullptr)
                                  return refuse(kInspAccessRefused, kSortPatternRoiError);
                              // A region of a shape the screen cannot edit is answered as an
                              // invalid value, apart from the refusal for an empty slot. The
                              // caller keeps the default region in both cases.
                              if (!IsEditableRoiShape(pattern->region.primary))
                                  return refuse(kInspAccessInvalidValue, kSortPatternRoiError);
                              roi = pattern->region;
                              return kInspAccessOk;
                          });
}

// Sort condition.

int32_t SortToolGetPatternCondition(int32_t& mode, int32_t& patternNumber,
                                    const char16_t* toolName, const char16_t* inspectionName) {
    // These defaults stand when the tool or its condition is not found.
    mode = Insp::kSortOr;
    patternNumber = Insp::kFirstStoredSlot;
    return changeSortTool(toolName, inspectionName, kSortConditionGetError,
                          [&](Inspection& inspection, Insp::SortTool& tool) -> int32_t {
                              const Insp::SortToolCondition* condition =
                                  sortCondition(inspection, tool);
                              if (condition == nullptr)
                                  return refuse(kInspAccessRefused, kSortConditionGetError);
                              // Taken before the pattern number is checked. A condition whose
                              // number is no stored slot is therefore refused in any mode, yet the
                              // caller has its real mode, together with the first stored slot as
                              // the number.
                              mode = condition->myParamMode;
                              if (!Insp::isStoredSlot(condition->myParamSpecificPatternID))
                                  return refuse(kInspAccessRefused, kSortConditionGetError);
                              patternNumber = condition->myParamSpecificPatternID;
                              return kInspAccessOk;
                          });
}

int32_t SortToolSetPatternCondition(int32_t mode, int32_t patternNumber, const char16_t* toolName,
                                    int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    // The test relies on kSortAnd being the lowest mode and kSortSpecific the highest. It also
    // bounds the event number below, which is built from the mode.
    if (mode < Insp::kSortAnd || mode > Insp::kSortSpecific)
        return refuse(kInspAccessInvalidValue, kSortConditionSetError);
    return changeSortTool(toolName, inspectionName, kSortConditionSetError,
                          [&](Inspection& inspection, Insp::SortTool& tool) -> int32_t {
                              Insp::SortToolCondition* condition = sortCondition(inspection, tool);
                              if (condition == nullptr)
                                  return refuse(kInspAccessRefused, kSortConditionSetError);
                              condition->setMode(mode);
                              // The number is taken only in the specific mode and only for a
                              // stored slot; otherwise the condition keeps the one it had.
                              if (mode == Insp::kSortSpecific && Insp::isStoredSlot(patternNumber))
                                  condition->setSpecificPatternID(patternNumber);
                              // Each mode has its own event: a mode of value 1 logs 1753.
                              logText(kSortConditionEvent + mode, ctxA, ctxB, inspection,
                                      tool.name);
                              return kInspAccessOk;
                          });
}
