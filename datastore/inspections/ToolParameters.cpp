/*
 * Reads and changes the numeric settings of the inspection tools, both ranges of two whole numbers
 * and single values. Constant tables hold the limits, defaults, event numbers and error numbers of
 * each setting, and four templates (getRange, setRange, getValue, setValue) do the work for the
 * thin public functions at the end. A call goes from the public function with its table into a
 * template, which lets changeTool find the tool and then runs a small reader or writer on it.
 * Getters write a default before the lookup, so their outputs are set even when it fails; setters
 * check limits first and log after the tool has taken the value.
 */
#include "datastore/inspections/InspAccessStore.h"
#include "datastore/inspections/ToolAccess.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/TestTool.h"

using namespace inspaccess;

namespace {

// Pixel counts a region can reach: the whole frame at its resolution.
constexpr int32_t kHalfFramePixels = 376 * 240;
// This is 360960 pixels against 90240 for the half frame. The same factor of four lies between the
// two default pairs of kAreaRange: 20 becomes 80 and 33000 becomes 132000.
constexpr int32_t kFullFramePixels = 752 * 480;

// A range of two whole numbers: its limits (the highest may follow the
// resolution), the default a getter hands back, events and errors.
struct RangeKind {
    // Handed to changeTool beside the tool's name. The template argument ToolKind is given
    // separately by the public function, and nothing ties the two together at compile time, so a
    // new table and its callers must be kept in agreement.
    int32_t toolType;
    // Passed to changeTool and to refuse when a getter fails; setError is its counterpart for
    // setters.
    int32_t getError;
    int32_t setError;
    // One successful set logs both events, the minimum's first, even if just one end of the range
    // changed.
    int32_t minimumEvent;
    int32_t maximumEvent;
    // The smallest maximum that is accepted. With 1, as for edge lengths, the range 0 to 0 is
    // invalid; with 0 it is valid.
    int32_t lowestMaximum;
    // Highest maximum at any resolution other than full.
    int32_t halfLimit;
    // Must not be below halfLimit: setRange tests against this limit before it knows the
    // resolution, so a smaller number here would turn away ranges that the half resolution allows.
    int32_t fullLimit;
    // The half pair is also what a getter leaves in its outputs when no tool is found, because the
    // resolution is then unknown.
    int32_t halfDefaultMinimum;
    int32_t halfDefaultMaximum;
    int32_t fullDefaultMinimum;
    int32_t fullDefaultMaximum;
    // What a getter answers for an invalid stored range.
    int32_t invalidResult;
};

// The tables are filled by position, so their numbers must stay in the order of RangeKind's
// fields. The default here is 0 to 0 at both resolutions.
constexpr RangeKind kIntensityRange{
    Insp::kAreaTool, 8, 9, 1301, 1302, 0, 255, 255, 0, 0, 0, 0, kInspAccessInvalidValue};
// The limit depends on the resolution: a stored range of 100 to 120000 is valid at full
// resolution, but at half it exceeds 90240, and the getter hands back 20 to 33000 with
// kInspAccessInvalidValue.
constexpr RangeKind kAreaRange{Insp::kAreaTool,
                               12,
                               13,
                               1303,
                               1304,
                               0,
                               kHalfFramePixels,
                               kFullFramePixels,
                               20,
                               33000,
                               80,
                               132000,
                               kInspAccessInvalidValue};
// With kInspAccessOk as its last entry, an invalid stored count range is answered by the default 1
// to 1 and success, so the caller can't tell it from a stored 1 to 1.
constexpr RangeKind kAreaCountRange{
    Insp::kAreaTool, 38, 39, 1400, 1401, 0, 1000, 1000, 1, 1, 1, 1, kInspAccessOk};
// Both limits are the half frame's 90240, so unlike the area range this one does not widen at full
// resolution.
constexpr RangeKind kEdgeLengthRange{Insp::kBlemishTool,
                                     52,
                                     53,
                                     1721,
                                     1722,
                                     1,
                                     kHalfFramePixels,
                                     kHalfFramePixels,
                                     20,
                                     33000,
                                     20,
                                     33000,
                                     kInspAccessInvalidValue};
// A new tool's count range at full resolution reaches 132000, beyond the
// half frame: the limit follows the resolution as the area range's does.
constexpr RangeKind kBlemishCountRange{Insp::kBlemishTool,
                                       54,
                                       55,
                                       1726,
                                       1727,
                                       0,
                                       kHalfFramePixels,
                                       kFullFramePixels,
                                       0,
                                       33000,
                                       0,
                                       33000,
                                       kInspAccessOk};
constexpr RangeKind kMatchCountRange{
    Insp::kMatchTool, 64, 65, 1526, 1527, 0, 500, 500, 1, 1, 1, 1, kInspAccessOk};

// Resolutions are split in two here: whatever is not kFullResolution gets the half limits and
// defaults.
bool isFull(const Inspection& inspection) {
    return inspection.Resolution == kFullResolution;
}

// Both ends are inclusive and may be equal. The parameters are 64 bits wide so that a getter can
// test stored numbers before narrowing them. Since the maximum is held to the limit and the
// minimum to the maximum, a range that passes fits into int32_t.
bool isValidRange(const RangeKind& kind, bool fullResolution, int64_t minimum, int64_t maximum) {
    const int32_t limit = fullResolution ? kind.fullLimit : kind.halfLimit;
    return minimum >= 0 && minimum <= maximum && maximum >= kind.lowestMaximum && maximum <= limit;
}

// Writes the default pair without judging it; getRange calls this once before the lookup and again
// when the stored range turns out invalid.
void handDefault(const RangeKind& kind, bool fullResolution, int32_t& minimum, int32_t& maximum) {
    minimum = fullResolution ? kind.fullDefaultMinimum : kind.halfDefaultMinimum;
    maximum = fullResolution ? kind.fullDefaultMaximum : kind.halfDefaultMaximum;
}

// read(inspection, tool, minimum, maximum) answers 0, or 1 when the range is
// not there.
template <class ToolKind, class Read>
int32_t getRange(const RangeKind& kind, int32_t& minimum, int32_t& maximum,
                 const char16_t* toolName, const char16_t* name, Read read) {
    // The inspection, and with it the resolution, isn't known yet, so the half defaults go in
    // first. They remain if changeTool finds no tool and never runs the lambda.
    handDefault(kind, false, minimum, maximum);
    return changeTool<ToolKind>(
        toolName, kind.toolType, name, kind.getError,
        [&](Inspection& inspection, ToolKind& tool) -> int32_t {
            // Wide temporaries keep an invalid stored number out of the caller's variables, which
            // still hold a default at this point.
            int64_t storedMinimum = 0;
            int64_t storedMaximum = 0;
            // The outputs keep the half defaults here. Of the readers used below, just the count
            // reader can fail, and the count tables have equal defaults for both resolutions, so
            // the pair is right for either.
            if (read(inspection, tool, storedMinimum, storedMaximum) != kInspAccessOk)
                return refuse(kInspAccessRefused, kind.getError);
            if (isValidRange(kind, isFull(inspection), storedMinimum, storedMaximum)) {
                minimum = static_cast<int32_t>(storedMinimum);
                maximum = static_cast<int32_t>(storedMaximum);
                return kInspAccessOk;
            }
            // The resolution is known by now, so the first guess is replaced. For an invalid area
            // range at full resolution the caller gets 80 to 132000 instead of 20 to 33000.
            handDefault(kind, isFull(inspection), minimum, maximum);
            // The table decides whether falling back to the default counts as success or is
            // reported as an error; the outputs are the same in both cases.
            return kind.invalidResult == kInspAccessOk ? kInspAccessOk
                                                        : refuse(kind.invalidResult, kind.getError);
        });
}

// write(inspection, tool, minimum, maximum) answers 0, 1 when the range is
// not there, or 3 when the tool refuses it. The limit of a range that
// follows the resolution is checked under the lock.
template <class ToolKind, class Write>
int32_t setRange(const RangeKind& kind, int32_t minimum, int32_t maximum,
                 const char16_t* toolName, int32_t ctxA, const char16_t* name, int32_t ctxB,
                 Write write) {
    // A first check against the wider full limit rejects hopeless ranges without looking for the
    // tool. An area maximum of 400000 ends here, while 200000 passes and is judged again once the
    // resolution is known.
    if (!isValidRange(kind, true, minimum, maximum))
        return refuse(kInspAccessInvalidValue, kind.setError);
    return changeTool<ToolKind>(
        toolName, kind.toolType, name, kind.setError,
        [&](Inspection& inspection, ToolKind& tool) -> int32_t {
            // The deciding check: the area maximum of 200000 that passed above is refused here at
            // half resolution, where the limit is 90240, and nothing has been written yet.
            if (!isValidRange(kind, isFull(inspection), minimum, maximum))
                return refuse(kInspAccessInvalidValue, kind.setError);
            const int32_t stored = write(inspection, tool, minimum, maximum);
            // The writer's own code is passed on, so a caller can tell a missing condition
            // (kInspAccessRefused) from a value the tool turned down (kInspAccessInvalidValue).
            if (stored != kInspAccessOk)
                return refuse(stored, kind.setError);
            // Logged only after the write succeeded, so a refused range leaves no change events.
            logInt(kind.minimumEvent, ctxA, ctxB, inspection, minimum);
            logInt(kind.maximumEvent, ctxA, ctxB, inspection, maximum);
            return kInspAccessOk;
        });
}

// The condition of "The Test Tool" that tests the tool's count.
Insp::IntegerRangeCondition* countCondition(const Inspection& inspection, const Insp::Tool& tool) {
    // Null comes back in three cases: the inspection has no Test tool, the Test tool has no
    // condition for this tool, or the condition is of another type. The type test has to come
    // before the static_cast, which checks nothing itself. The result is not const although the
    // inspection is, because setCountRange changes the condition through it.
    const Insp::TestTool* testTool = inspection.getTestTool(kTheTestToolName);
    Insp::TestCondition* condition = testTool != nullptr ? testTool->getCondition(&tool) : nullptr;
    return condition != nullptr &&
                   condition->getConditionType() == Insp::kIntegerRangeCondition
               ? static_cast<Insp::IntegerRangeCondition*>(condition)
               : nullptr;
}

// The count limits are not members of the tool but of its condition, so the reader ignores the
// tool's own fields and uses the tool just to look the condition up.
template <class ToolKind>
int32_t getCountRange(const RangeKind& kind, int32_t& minimum, int32_t& maximum,
                      const char16_t* toolName, const char16_t* name) {
    return getRange<ToolKind>(kind, minimum, maximum, toolName, name,
                              [](Inspection& inspection, ToolKind& tool, int64_t& low,
                                 int64_t& high) -> int32_t {
                                  const auto* condition = countCondition(inspection, tool);
                                  if (condition == nullptr)
                                      return kInspAccessRefused;
                                  low = condition->myParamMinValue;
                                  high = condition->myParamMaxValue;
                                  return kInspAccessOk;
                              });
}

// Goes through setRange like the other ranges, so the limits and both events come from the table;
// only the place of storage differs.
template <class ToolKind>
int32_t setCountRange(const RangeKind& kind, int32_t minimum, int32_t maximum,
                      const char16_t* toolName, int32_t ctxA, const char16_t* name, int32_t ctxB) {
    return setRange<ToolKind>(kind, minimum, maximum, toolName, ctxA, name, ctxB,
                              [](Inspection& inspection, ToolKind& tool, int32_t low,
                                 int32_t high) -> int32_t {
                                  auto* condition = countCondition(inspection, tool);
                                  if (condition == nullptr)
                                      return kInspAccessRefused;
                                  // The two ends are stored one after the other. setRange has
                                  // already made sure that low does not exceed high and that high
                                  // is within the limit.
                                  condition->setMinValue(low);
                                  condition->setMaxValue(high);
                                  return kInspAccessOk;
                              });
}

// The two members of a tool that hold a range.
template <class ToolKind, class Field>
auto storedRange(Field ToolKind::*low, Field ToolKind::*high) {
    // The member pointers are captured by value, since the lambda is used after this function has
    // returned. Both members must have the same type, or Field can't be deduced.
    return [=](Inspection&, ToolKind& tool, int64_t& minimum, int64_t& maximum) -> int32_t {
        minimum = tool.*low;
        maximum = tool.*high;
        return kInspAccessOk;
    };
}

// The tool's own setter of a range; its refusal is 3.
template <class ToolKind, class Field>
auto rangeSetter(int32_t (ToolKind::*set)(Field, Field)) {
    // Field is deduced from the setter's parameters, so one adapter serves setters of different
    // integer types. The cast is made after setRange has checked the limits; a new table needs a
    // fullLimit that Field can hold.
    return [=](Inspection&, ToolKind& tool, int32_t minimum, int32_t maximum) -> int32_t {
        return (tool.*set)(static_cast<Field>(minimum), static_cast<Field>(maximum)) ==
                       Insp::kToolOk
                   ? kInspAccessOk
                   : kInspAccessInvalidValue;
    };
}

// One number of a tool: its limits, default, event and errors.
template <class T> struct ValueKind {
    // As in RangeKind, this must match the ToolKind the caller names.
    int32_t toolType;
    int32_t getError;
    int32_t setError;
    int32_t event;
    // Both limits are inclusive, and the fallback has to lie between them, or a getter would hand
    // out a value its own setter refuses.
    T lowest;
    T highest;
    T fallback;
};

// Filled by position: tool type, the two errors, the event, then lowest, highest and fallback.
// Here 0 is a valid sensitivity, whereas the match percentages below start at 1.
constexpr ValueKind<int32_t> kBlemishSensitivity{Insp::kBlemishTool, 50, 51, 1723, 0, 100, 60};
constexpr ValueKind<int32_t> kMatchPercent{Insp::kMatchTool, 60, 61, 1501, 1, 100, 60};
constexpr ValueKind<int32_t> kMatchRotation{Insp::kMatchTool, 62, 63, 1503, 0, 180, 45};
// The float type of the table makes getValue and setValue work in float; the limits are 10 and
// 120000, with 2000 as the fallback.
constexpr ValueKind<float> kMatchTimeout{Insp::kMatchTool, 66, 67, 1506, 10.0f, 120000.0f, 2000.0f};
// The Sort tool has the same limits and fallbacks as the Match tool, but its own errors and
// events, which is why the tables are separate.
constexpr ValueKind<int32_t> kSortPercent{Insp::kSortTool, 84, 85, 1745, 1, 100, 60};
constexpr ValueKind<int32_t> kSortRotation{Insp::kSortTool, 86, 87, 1747, 0, 180, 45};
constexpr ValueKind<float> kSortTimeout{Insp::kSortTool, 90, 91, 1748, 10.0f, 120000.0f, 2000.0f};
constexpr ValueKind<int32_t> kLocateSensitivity{Insp::kLocateTool, 78, 79, 1101, 0, 100, 60};

// For a float that is not a number both comparisons are false, so such a timeout is refused by the
// setter and by the getter alike.
template <class T> bool inLimits(const ValueKind<T>& kind, T value) {
    return value >= kind.lowest && value <= kind.highest;
}

// Unlike getRange, an invalid stored value is always reported as an error, with the fallback left
// in the output. The limits do not depend on the resolution, so one fallback written at the start
// is enough.
template <class ToolKind, class T, class Read>
int32_t getValue(const ValueKind<T>& kind, T& value, const char16_t* toolName, const char16_t* name,
                 Read read) {
    value = kind.fallback;
    return changeTool<ToolKind>(toolName, kind.toolType, name, kind.getError,
                                [&](Inspection&, ToolKind& tool) -> int32_t {
                                    // Held in a local until it has passed the check, so the caller
                                    // never sees an out-of-range number.
                                    const T stored = read(tool);
                                    if (!inLimits(kind, stored))
                                        return refuse(kInspAccessInvalidValue, kind.getError);
                                    value = stored;
                                    return kInspAccessOk;
                                });
}

// write(tool, value) answers the tool's own status.
template <class ToolKind, class T, class Write>
int32_t setValue(const ValueKind<T>& kind, T value, const char16_t* toolName, int32_t ctxA,
                 const char16_t* name, int32_t ctxB, Write write) {
    // The limits are fixed, so this single check before the lookup is enough and needs no repeat
    // inside the lambda.
    if (!inLimits(kind, value))
        return refuse(kInspAccessInvalidValue, kind.setError);
    return changeTool<ToolKind>(toolName, kind.toolType, name, kind.setError,
                                [&](Inspection& inspection, ToolKind& tool) -> int32_t {
                                    // Any status other than kToolOk becomes
                                    // kInspAccessInvalidValue; the tool's own code is not passed
                                    // on.
                                    if (write(tool, value) != Insp::kToolOk)
                                        return refuse(kInspAccessInvalidValue, kind.setError);
                                    // The event carries a whole number, so a timeout of 2500.7 is
                                    // stored as given but logged as 2500. The limit check keeps
                                    // the value well inside the range of int32_t.
                                    logInt(kind.event, ctxA, ctxB, inspection,
                                           static_cast<int32_t>(value));
                                    return kInspAccessOk;
                                });
}

// These small functions take the FeatureFindTool that Match and Sort tools share, so each serves
// both kinds as the reader or writer argument of getValue and setValue.
int32_t percentOf(const Insp::FeatureFindTool& tool) {
    return tool.myParamMatchQualityThreshold;
}
// Stored in degrees as a float; the screens show whole degrees.
int32_t rotationOf(const Insp::FeatureFindTool& tool) {
    // The cast cuts towards zero and does not round: 45.9 is shown as 45. The limits are then
    // tested on the whole number.
    return static_cast<int32_t>(tool.myParamRotationRangeDegrees);
}
float timeoutOf(const Insp::FeatureFindTool& tool) {
    return tool.myParamTimeout;
}
int32_t storePercent(Insp::FeatureFindTool& tool, int32_t percent) {
    return tool.setMatchQualityThreshold(percent);
}
int32_t storeRotation(Insp::FeatureFindTool& tool, int32_t degrees) {
    // Whole degrees up to 180 are exact in a float, so a rotation set here is read back unchanged
    // by rotationOf if the tool stores it as given.
    return tool.setRotationRangeDegrees(static_cast<float>(degrees));
}
int32_t storeTimeout(Insp::FeatureFindTool& tool, float ms) {
    return tool.setTimeout(ms);
}

} // namespace

// Area tool.

int32_t AreaToolGetIntensityRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                                  const char16_t* inspectionName) {
    return getRange<Insp::AreaTool>(
        kIntensityRange, minimum, maximum, toolName, inspectionName,
        storedRange(&Insp::AreaTool::myParamMinIntensity, &Insp::AreaTool::myParamMaxIntensity));
}

int32_t AreaToolSetIntensityRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                                  int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return setRange<Insp::AreaTool>(kIntensityRange, minimum, maximum, toolName, ctxA,
                                    inspectionName, ctxB,
                                    rangeSetter(&Insp::AreaTool::setIntensityRange));
}

// When the tool isn't found the outputs are 20 to 33000, whatever the resolution of the
// inspection.
int32_t AreaToolGetAreaRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                             const char16_t* inspectionName) {
    return getRange<Insp::AreaTool>(
        kAreaRange, minimum, maximum, toolName, inspectionName,
        storedRange(&Insp::AreaTool::myParamMinBlobArea, &Insp::AreaTool::myParamMaxBlobArea));
}

int32_t AreaToolSetAreaRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                             int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return setRange<Insp::AreaTool>(kAreaRange, minimum, maximum, toolName, ctxA, inspectionName,
                                    ctxB, rangeSetter(&Insp::AreaTool::setBlobAreaRange));
}

int32_t AreaToolGetCountRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                              const char16_t* inspectionName) {
    return getCountRange<Insp::AreaTool>(kAreaCountRange, minimum, maximum, toolName,
                                         inspectionName);
}

// Needs the Test tool's condition for this tool to exist; without it the result is
// kInspAccessRefused and nothing is logged. The maximum may be up to 1000.
int32_t AreaToolSetCountRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                              int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return setCountRange<Insp::AreaTool>(kAreaCountRange, minimum, maximum, toolName, ctxA,
                                         inspectionName, ctxB);
}

// Blemish tool.

int32_t BlemishToolGetSensitivity(int32_t& percent, const char16_t* toolName,
                                  const char16_t* inspectionName) {
    // The lambda reads the member directly; the shared readers above don't apply, as they take a
    // FeatureFindTool.
    return getValue<Insp::BlemishTool>(
        kBlemishSensitivity, percent, toolName, inspectionName,
        [](const Insp::BlemishTool& tool) { return tool.myParamEdgeSensitivity; });
}

int32_t BlemishToolSetSensitivity(int32_t percent, const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB) {
    return setValue<Insp::BlemishTool>(
        kBlemishSensitivity, percent, toolName, ctxA, inspectionName, ctxB,
        [](Insp::BlemishTool& tool, int32_t value) { return tool.setEdgeSensitivity(value); });
}

int32_t BlemishToolGetEdgeLengthRange(int32_t& minimum, int32_t& maximum,
                                      const char16_t* toolName, const char16_t* inspectionName) {
    return getRange<Insp::BlemishTool>(kEdgeLengthRange, minimum, maximum, toolName,
                                       inspectionName,
                                       storedRange(&Insp::BlemishTool::myParamMinEdgeLength,
                                                   &Insp::BlemishTool::myParamMaxEdgeLength));
}

// The maximum must be at least 1, so 0 to 0 is refused while 0 to 1 is passed on to the tool.
int32_t BlemishToolSetEdgeLengthRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                                      int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return setRange<Insp::BlemishTool>(kEdgeLengthRange, minimum, maximum, toolName, ctxA,
                                       inspectionName, ctxB,
                                       rangeSetter(&Insp::BlemishTool::setEdgeLengthRange));
}

int32_t BlemishToolGetCountRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                                 const char16_t* inspectionName) {
    return getCountRange<Insp::BlemishTool>(kBlemishCountRange, minimum, maximum, toolName,
                                            inspectionName);
}

// A maximum of 100000 is accepted at full resolution but refused at half, where 90240 is the
// highest.
int32_t BlemishToolSetCountRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                                 int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return setCountRange<Insp::BlemishTool>(kBlemishCountRange, minimum, maximum, toolName, ctxA,
                                            inspectionName, ctxB);
}

// Match tool.

int32_t MatchToolGetPercentMatch(int32_t& percent, const char16_t* toolName,
                                 const char16_t* inspectionName) {
    return getValue<Insp::MatchTool>(kMatchPercent, percent, toolName, inspectionName, percentOf);
}

// Accepts 1 to 100; 0 is refused before the tool is looked up.
int32_t MatchToolSetPercentMatch(int32_t percent, const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB) {
    return setValue<Insp::MatchTool>(kMatchPercent, percent, toolName, ctxA, inspectionName, ctxB,
                                     storePercent);
}

int32_t MatchToolGetRotationRange(int32_t& degrees, const char16_t* toolName,
                                  const char16_t* inspectionName) {
    return getValue<Insp::MatchTool>(kMatchRotation, degrees, toolName, inspectionName,
                                     rotationOf);
}

int32_t MatchToolSetRotationRange(int32_t degrees, const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB) {
    return setValue<Insp::MatchTool>(kMatchRotation, degrees, toolName, ctxA, inspectionName, ctxB,
                                     storeRotation);
}

int32_t MatchToolGetCountRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                               const char16_t* inspectionName) {
    return getCountRange<Insp::MatchTool>(kMatchCountRange, minimum, maximum, toolName,
                                          inspectionName);
}

// The highest count is 500 here, half of what the Area tool allows, at both resolutions.
int32_t MatchToolSetCountRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                               int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    return setCountRange<Insp::MatchTool>(kMatchCountRange, minimum, maximum, toolName, ctxA,
                                          inspectionName, ctxB);
}

int32_t MatchToolGetTimeout(float& ms, const char16_t* toolName, const char16_t* inspectionName) {
    return getValue<Insp::MatchTool>(kMatchTimeout, ms, toolName, inspectionName, timeoutOf);
}

// A timeout below 10 or above 120000 is refused, not moved to the nearest limit.
int32_t MatchToolSetTimeout(float ms, const char16_t* toolName, int32_t ctxA,
                            const char16_t* inspectionName, int32_t ctxB) {
    return setValue<Insp::MatchTool>(kMatchTimeout, ms, toolName, ctxA, inspectionName, ctxB,
                                     storeTimeout);
}

// Sort tool.

int32_t SortToolGetPercentMatch(int32_t& percent, const char16_t* toolName,
                                const char16_t* inspectionName) {
    return getValue<Insp::SortTool>(kSortPercent, percent, toolName, inspectionName, percentOf);
}

int32_t SortToolSetPercentMatch(int32_t percent, const char16_t* toolName, int32_t ctxA,
                                const char16_t* inspectionName, int32_t ctxB) {
    return setValue<Insp::SortTool>(kSortPercent, percent, toolName, ctxA, inspectionName, ctxB,
                                    storePercent);
}

int32_t SortToolGetRotationRange(int32_t& degrees, const char16_t* toolName,
                                 const char16_t* inspectionName) {
    return getValue<Insp::SortTool>(kSortRotation, degrees, toolName, inspectionName, rotationOf);
}

// Takes 0 to 180 inclusive; the degrees are widened to float only when storeRotation hands them to
// the tool.
int32_t SortToolSetRotationRange(int32_t degrees, const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB) {
    return setValue<Insp::SortTool>(kSortRotation, degrees, toolName, ctxA, inspectionName, ctxB,
                                    storeRotation);
}

int32_t SortToolGetTimeout(float& ms, const char16_t* toolName, const char16_t* inspectionName) {
    return getValue<Insp::SortTool>(kSortTimeout, ms, toolName, inspectionName, timeoutOf);
}

int32_t SortToolSetTimeout(float ms, const char16_t* toolName, int32_t ctxA,
                           const char16_t* inspectionName, int32_t ctxB) {
    return setValue<Insp::SortTool>(kSortTimeout, ms, toolName, ctxA, inspectionName, ctxB,
                                    storeTimeout);
}

// Locate tool.

int32_t LocateToolGetSensitivity(int32_t& percent, const char16_t* toolName,
                                 const char16_t* inspectionName) {
    return getValue<Insp::LocateTool>(
        kLocateSensitivity, percent, toolName, inspectionName,
        [](const Insp::LocateTool& tool) { return tool.myParamEdgeSensitivity; });
}

// Both 0 and 100 are accepted. A success logs event 1101, which is separate from the Blemish
// tool's sensitivity event.
int32_t LocateToolSetSensitivity(int32_t percent, const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB) {
    return setValue<Insp::LocateTool>(
        kLocateSensitivity, percent, toolName, ctxA, inspectionName, ctxB,
        [](Insp::LocateTool& tool, int32_t value) { return tool.setEdgeSensitivity(value); });
}
