/*
 * Reads and changes the decoding parameters and compare condition of a barcode tool that callers
 * identify by tool name and inspection name. A typical setter checks its value first, then takes
 * the lock, finds the inspection and the tool, lets the tool accept or refuse the value, and logs
 * an event after success. Templates carry that path, and small lambdas supply the one read or
 * write that differs. Compare data and its mask live not in the tool but in a string condition
 * held by the inspection's test tool, so those calls make one more lookup. The tool's Unicode
 * setting decides how compare data is stored, which is why switching it also converts data already
 * there.
 */
#include "datastore/inspections/BarcodeToolAccess.h"

#include "datastore/demo/DemoMgr.h"
#include "datastore/inspections/InspAccessStore.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BarcodeType.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"

#include <cstring>
#include <vector>

using namespace inspaccess;

namespace {

// Upper bound for the check made before the lock. The tool applies its own rule again when the
// count is stored.
constexpr int32_t kMaxBarcodeCount = 10;
// Logged for new data, a new mask and a whole record alike, so the log does not tell these three
// changes apart.
constexpr int32_t kCompareDataChanged = 1674;
// Answer of the two text id lookups at the end for a value that has no case of its own.
constexpr uint16_t kUnknownTextId = 1208;
// Matches the -1 used in Parameter::events. Passed to switchCompare, it selects the mask instead
// of the condition itself.
constexpr int32_t kNoEvent = -1;

// A null name means the tool found by type alone. The named lookup demands the barcode type as
// well, and that is what makes the downcast below valid. The result is null when nothing matches.
Insp::BarcodeTool* findBarcodeTool(const Inspection& inspection, const char16_t* toolName) {
    Insp::Tool* tool = toolName == nullptr
                           ? inspection.findToolByType(Insp::kBarcodeTool)
                           : inspection.findToolByNameAndType(toolName, Insp::kBarcodeTool);
    return static_cast<Insp::BarcodeTool*>(tool);
}

// Runs change(inspection, tool) under the lock: the lookup's code (with
// `error`), 1 when the inspection has no such tool.
template <class Change>
int32_t changeBarcodeTool(const char16_t* toolName, const char16_t* name, int32_t error,
                          Change change) {
    // A missing tool returns the bare code, while a missing compare condition in changeCompare
    // goes through refuse with the error number. The callback gets references, so it needs no null
    // checks of its own.
    return changeInspection(name, error, [&](Inspection& inspection) -> int32_t {
        Insp::BarcodeTool* tool = findBarcodeTool(inspection, toolName);
        return tool != nullptr ? change(inspection, *tool) : kInspAccessRefused;
    });
}

// The first condition of `type` that "The Test Tool" holds for the tool.
Insp::TestCondition* conditionOf(const Inspection& inspection, const Insp::Tool& tool,
                                 int32_t type) {
    // Conditions belong to the test tool with this fixed name, not to the barcode tool. Without
    // that test tool the barcode tool simply has no conditions.
    const Insp::TestTool* testTool = inspection.getTestTool(kTheTestToolName);
    if (testTool == nullptr)
        return nullptr;
    // Walks the conditions that have this tool as their source until the type fits or the chain
    // ends. If an integer range condition comes before a string condition, a request for the
    // string one steps past the first. A null result means that no condition of the type exists.
    Insp::TestCondition* c = testTool->getCondition(&tool);
    while (c != nullptr && c->getConditionType() != type)
        c = testTool->findNextConditionBySource(c);
    return c;
}

// The downcast relies on conditionOf having matched kStringCondition. A null result passes through
// unchanged.
Insp::StringCondition* compareOf(const Inspection& inspection, const Insp::Tool& tool) {
    return static_cast<Insp::StringCondition*>(
        conditionOf(inspection, tool, Insp::kStringCondition));
}

// Runs change(inspection, tool, condition) on the tool's compare condition:
// 1, reported, when there is none.
template <class Change>
int32_t changeCompare(const char16_t* toolName, const char16_t* name, int32_t error,
                      Change change) {
    // Adds the condition lookup to changeBarcodeTool, so the callback runs within the same locked
    // call and the condition it receives belongs to the tool it receives.
    return changeBarcodeTool(toolName, name, error,
                             [&](Inspection& inspection, Insp::BarcodeTool& tool) -> int32_t {
                                 Insp::StringCondition* compare = compareOf(inspection, tool);
                                 return compare != nullptr ? change(inspection, tool, *compare)
                                                           : refuse(kInspAccessRefused, error);
                             });
}

// A flag of the compare condition as seen under the lock; false when
// anything is missing.
template <class Read>
bool readCompareFlag(const char16_t* toolName, const char16_t* name, Read read) {
    // Stays false unless the whole lookup succeeds. The status of underLock is dropped, so a
    // caller cannot tell a flag that is off from a missing inspection, tool or condition.
    bool flag = false;
    underLock([&]() -> int32_t {
        Inspection* inspection = nullptr;
        if (list().FindByName(inspection, name) != kInspAccessOk)
            return kInspAccessRefused;
        const Insp::BarcodeTool* tool = findBarcodeTool(*inspection, toolName);
        // compareOf takes a reference, so the tool has to be tested before the condition is looked
        // up.
        const Insp::StringCondition* compare =
            tool != nullptr ? compareOf(*inspection, *tool) : nullptr;
        flag = compare != nullptr && read(*compare);
        return kInspAccessOk;
    });
    return flag;
}

// One number of the tool, or one flag when `isValid` is null: its errors,
// default, events by value (-1: none) and whether it logs its value instead.
struct Parameter {
    // Error number handed on when a read fails; setError is its counterpart for writes.
    int32_t getError;
    int32_t setError;
    // Null also switches off the default and the range checks, so a number without a check behaves
    // like a flag when it is read.
    bool (*isValid)(int32_t);
    // What the caller finds in its output after a failed read, provided isValid is set.
    int32_t fallback;
    // Indexed by the new value, so 0 to 4 can have an event; setParameter logs nothing for a
    // larger value.
    int32_t events[5];
    // When nonzero it takes precedence over events, and the number itself is logged.
    int32_t intEvent;
};

template <class Read>
int32_t getParameter(const Parameter& p, int32_t& value, const char16_t* toolName,
                     const char16_t* name, Read read) {
    // The default is written before the lookup, so a failure of any kind still leaves a usable
    // number. A failed read through kQRColor leaves 2, for instance. Without isValid the caller's
    // variable keeps what it held.
    if (p.isValid != nullptr)
        value = p.fallback;
    return changeBarcodeTool(toolName, name, p.getError,
                             [&](Inspection&, Insp::BarcodeTool& tool) -> int32_t {
                                 // The stored value is checked before it is handed out. If it is
                                 // out of range the call fails and the output stays at the default
                                 // written above.
                                 const int32_t stored = read(tool);
                                 if (p.isValid != nullptr && !p.isValid(stored))
                                     return refuse(kInspAccessInvalidValue, p.getError);
                                 value = stored;
                                 return kInspAccessOk;
                             });
}

// write(tool, value) answers the tool's status; `logUpTo` is the highest
// value whose event is logged.
template <class Write>
int32_t setParameter(const Parameter& p, int32_t value, const char16_t* toolName, int32_t ctxA,
                     const char16_t* name, int32_t ctxB, Write write, int32_t logUpTo = INT32_MAX) {
    // An invalid value is turned away before the lock is taken or a name is looked up, so it gives
    // kInspAccessInvalidValue even when the inspection does not exist.
    if (p.isValid != nullptr && !p.isValid(value))
        return refuse(kInspAccessInvalidValue, p.setError);
    return changeBarcodeTool(toolName, name, p.setError,
                             [&](Inspection& inspection, Insp::BarcodeTool& tool) -> int32_t {
                                 // The tool has the last word, as its setter may refuse a value
                                 // that passed the first check. The return here comes before the
                                 // logging, so a refused value leaves no event.
                                 if (write(tool, value) != Insp::kToolOk)
                                     return refuse(kInspAccessInvalidValue, p.setError);
                                 // With intEvent set, the number is logged. Otherwise the value
                                 // picks a text event, with the bounds 0 to 4 tested before the
                                 // array is indexed. Through kScanDir, value 3 picks events[3] and
                                 // logs 1660 with the tool's name. A value without an event is
                                 // still stored and the call still succeeds.
                                 if (p.intEvent != 0)
                                     logInt(p.intEvent, ctxA, ctxB, inspection, value);
                                 else if (value >= 0 && value < 5 && value <= logUpTo &&
                                          p.events[value] >= 0)
                                     logText(p.events[value], ctxA, ctxB, inspection, tool.name);
                                 return kInspAccessOk;
                             });
}

// These three wrappers give the tool's own checks the plain function form that Parameter::isValid
// stores.
bool isValidSpeedMode(int32_t mode) {
    return Insp::BarcodeTool::isValidDMSpeedMode(mode);
}
bool isValidFilters(int32_t filters) {
    return Insp::BarcodeTool::isValidDMFilters(filters);
}
// Applied when the count is read. The setter tests IsValidBarcodeCount instead, whose range also
// admits 0.
bool isValidCount(int32_t count) {
    return Insp::BarcodeTool::isValidNumBarcodesToLookFor(count);
}

// Flags log their cleared event first, as value 0.
constexpr Parameter kSpeedMode{109, 110, isValidSpeedMode, 0, {1649, 1651, 1650, -1, -1}, 0};
// Switching the flag off logs events[0], which is 1653, and switching it on logs events[1], which
// is 1652. The other flags below follow the same order.
constexpr Parameter kDotPeened{111, 112, nullptr, 0, {1653, 1652, -1, -1, -1}, 0};
// All text events are -1 because the filters value is logged as a number under 1648. A failed read
// yields 1, not 0.
constexpr Parameter kFilters{157, 158, isValidFilters, 1, {-1, -1, -1, -1, -1}, 1648};
constexpr Parameter kRelaxedQuietZone{113, 114, nullptr, 0, {1655, 1654, -1, -1, -1}, 0};
constexpr Parameter kQRRelaxedQuietZone{146, 147, nullptr, 0, {1664, 1663, -1, -1, -1}, 0};
constexpr Parameter kChecksum{115, 116, nullptr, 0, {1657, 1656, -1, -1, -1}, 0};
// Events do not follow the numeric order of the directions: 0 logs 1661, 1 to 3 log 1658 to 1660,
// and 4 logs 1662.
constexpr Parameter kScanDir{117, 118, IsValidPharmacodeScanDir, 0, {1661, 1658, 1659, 1660, 1662},
                             0};
// Type 0 logs 1679, while 1 and 2 log 1677 and 1678, so the event cannot be computed by adding the
// type to a base.
constexpr Parameter kQRType{142, 143, IsValidQRCodeType, 0, {1679, 1677, 1678, -1, -1}, 0};
constexpr Parameter kQRColor{148, 149, IsValidQRCodeColor, 2, {1665, 1666, 1667, -1, -1}, 0};
// A number, though isValid is null. Reads therefore accept whatever is stored, a failed read
// leaves the caller's variable alone, and the 0 given as default is not used.
constexpr Parameter kSelection{119, 120, nullptr, 0, {-1, -1, -1, -1, -1}, 1670};
// The count setter takes just setError and intEvent from here, since it has its own checks and
// more to update.
constexpr Parameter kCount{121, 122, isValidCount, 1, {-1, -1, -1, -1, -1}, 1671};

// A member pointer names the flag to read, so one function serves all the bool parameters. The
// flag travels through getParameter as 0 or 1.
int32_t getFlag(const Parameter& p, bool& on, const char16_t* toolName, const char16_t* name,
                bool Insp::BarcodeTool::*field) {
    int32_t value = 0;
    const int32_t result = getParameter(p, value, toolName, name,
                                        [field](const Insp::BarcodeTool& t) { return t.*field; });
    // Written on success alone: after a failure the caller's bool keeps its earlier value, whereas
    // a checked number would be set to its default.
    if (result == kInspAccessOk)
        on = value != 0;
    return result;
}

// Turns the bool into 0 or 1 so that it can index the events, then back into a bool for the tool's
// setter.
int32_t setFlag(const Parameter& p, bool on, const char16_t* toolName, int32_t ctxA,
                const char16_t* name, int32_t ctxB, int32_t (Insp::BarcodeTool::*set)(bool)) {
    return setParameter(p, on ? 1 : 0, toolName, ctxA, name, ctxB,
                        [set](Insp::BarcodeTool& t, int32_t v) { return (t.*set)(v != 0); });
}

// Stores text (else bytes) as the tool's kind of compare data: 0, or 1
// when the condition refuses it.
int32_t storeCompareData(const Insp::BarcodeTool& tool, Insp::StringCondition& compare,
                         const char16_t* text, const uint8_t* bytes, int32_t length) {
    // The tool's setting, not the condition's present kind, decides how the data is stored. The
    // length is the same count of positions in both cases.
    const int32_t stored = tool.myParamUnicodeEnable
                               ? compare.setTargetDataUnicode(text, bytes, length)
                               : compare.setTargetData(text, bytes, length);
    return stored == 0 ? kInspAccessOk : kInspAccessRefused;
}

// The mask from one byte a position: `isMasked(byte)` marks the positions
// that always match; the mask is turned on.
template <class IsMasked>
void storeMask(Insp::StringCondition& compare, const uint8_t* bytes, int32_t length,
               IsMasked isMasked) {
    // Bits are only added in the loop, so without this a position masked earlier would stay
    // masked. With bytes 0, 1, 1 and a test for nonzero, positions 1 and 2 end up set and position
    // 0 is clear.
    compare.clearMask();
    for (int32_t i = 0; i < length; ++i)
        if (isMasked(bytes[i]))
            compare.setMaskBit(i);
    // Happens even when no position was marked, so storing an all-unmasked mask still leaves
    // masking on.
    compare.setMaskEnabled(true);
}

// Turns the compare condition (event given) or its mask (kNoEvent) on or off.
int32_t switchCompare(bool on, int32_t event, int32_t error, const char16_t* toolName, int32_t ctxA,
                      const char16_t* name, int32_t ctxB) {
    return changeCompare(toolName, name, error,
                         [&](Inspection& inspection, Insp::BarcodeTool& tool,
                             Insp::StringCondition& compare) -> int32_t {
                             // The mask switch returns before the logging, so turning the mask on
                             // or off leaves no event. The mask bits themselves are not touched.
                             if (event == kNoEvent) {
                                 compare.setMaskEnabled(on);
                                 return kInspAccessOk;
                             }
                             compare.setEnabled(on);
                             logText(event, ctxA, ctxB, inspection, tool.name);
                             return kInspAccessOk;
                         });
}

// Length 0 is valid, and so is exactly kCompareDataCapacity. The unit is positions, not bytes,
// which matters for wide data.
bool isValidLength(int32_t length) {
    return length >= 0 && length <= kCompareDataCapacity;
}

} // namespace

int32_t BarcodeToolLoadDemoInspection(Inspection* inspection) {
    return LoadDemoInspection(kBarcodeDemo, inspection);
}

// kScanDir uses this same function, so a caller that tests a direction first gets the answer the
// setter will apply before the lock.
bool IsValidPharmacodeScanDir(int32_t direction) {
    return Insp::BarcodeTool::isValidPharmacodeScanDir(direction);
}

bool IsValidQRCodeType(int32_t type) {
    return Insp::BarcodeTool::isValidQRCodeType(type);
}

bool IsValidQRCodeColor(int32_t color) {
    return Insp::BarcodeTool::isValidQRCodeColor(color);
}

// Passing this check does not mean the tool will take the count, because its own rule is tested
// separately.
bool IsValidBarcodeCount(int32_t count) {
    return inRange(count, 0, kMaxBarcodeCount);
}

// Decoding parameters.

int32_t BarcodeToolGetDataMatrixSpeedMode(int32_t& mode, const char16_t* toolName,
                                          const char16_t* inspectionName) {
    // After a failed call mode holds 0, the default in kSpeedMode, so the status has to be checked
    // to tell that from a stored 0.
    return getParameter(kSpeedMode, mode, toolName, inspectionName,
                        [](const Insp::BarcodeTool& t) { return t.myParamDMSpeedMode; });
}

// Modes 1 and 2 log 1651 and 1650 in that order, so the events run opposite to the mode numbers.
int32_t BarcodeToolSetDataMatrixSpeedMode(int32_t mode, const char16_t* toolName, int32_t ctxA,
                                          const char16_t* inspectionName, int32_t ctxB) {
    return setParameter(kSpeedMode, mode, toolName, ctxA, inspectionName, ctxB,
                        [](Insp::BarcodeTool& t, int32_t v) { return t.setDMSpeedMode(v); });
}

// The result is a status; the flag comes back through on, which is changed only if the status is
// kInspAccessOk.
int32_t BarcodeToolGetDotPeened(bool& on, const char16_t* toolName,
                                const char16_t* inspectionName) {
    return getFlag(kDotPeened, on, toolName, inspectionName, &Insp::BarcodeTool::myParamDotPeened);
}

int32_t BarcodeToolSetDotPeened(bool on, const char16_t* toolName, int32_t ctxA,
                                const char16_t* inspectionName, int32_t ctxB) {
    return setFlag(kDotPeened, on, toolName, ctxA, inspectionName, ctxB,
                   &Insp::BarcodeTool::setDotPeened);
}

int32_t BarcodeToolGetDataMatrixFilters(int32_t& filters, const char16_t* toolName,
                                        const char16_t* inspectionName) {
    return getParameter(kFilters, filters, toolName, inspectionName,
                        [](const Insp::BarcodeTool& t) { return t.myParamDMFilters; });
}

// The value is checked twice, by isValidFilters before the lock and by setDMFilters under it, and
// is then logged as a number.
int32_t BarcodeToolSetDataMatrixFilters(int32_t filters, const char16_t* toolName, int32_t ctxA,
                                        const char16_t* inspectionName, int32_t ctxB) {
    return setParameter(kFilters, filters, toolName, ctxA, inspectionName, ctxB,
                        [](Insp::BarcodeTool& t, int32_t v) { return t.setDMFilters(v); });
}

int32_t BarcodeToolGetRelaxedQuietZone(bool& on, const char16_t* toolName,
                                       const char16_t* inspectionName) {
    return getFlag(kRelaxedQuietZone, on, toolName, inspectionName,
                   &Insp::BarcodeTool::myParamRelaxedQuietZone);
}

int32_t BarcodeToolSetRelaxedQuietZone(bool on, const char16_t* toolName, int32_t ctxA,
                                       const char16_t* inspectionName, int32_t ctxB) {
    return setFlag(kRelaxedQuietZone, on, toolName, ctxA, inspectionName, ctxB,
                   &Insp::BarcodeTool::setRelaxedQuietZone);
}

int32_t BarcodeToolGetQRRelaxedQuietZone(bool& on, const char16_t* toolName,
                                         const char16_t* inspectionName) {
    return getFlag(kQRRelaxedQuietZone, on, toolName, inspectionName,
                   &Insp::BarcodeTool::myParamQRRelaxedQuietZone);
}

// Independent of BarcodeToolSetRelaxedQuietZone: it changes a different field and has its own
// error numbers and events.
int32_t BarcodeToolSetQRRelaxedQuietZone(bool on, const char16_t* toolName, int32_t ctxA,
                                         const char16_t* inspectionName, int32_t ctxB) {
    return setFlag(kQRRelaxedQuietZone, on, toolName, ctxA, inspectionName, ctxB,
                   &Insp::BarcodeTool::setQRRelaxedQuietZone);
}

int32_t BarcodeToolGetChecksumEnabled(bool& on, const char16_t* toolName,
                                      const char16_t* inspectionName) {
    return getFlag(kChecksum, on, toolName, inspectionName,
                   &Insp::BarcodeTool::myParamChecksumEnabled);
}

int32_t BarcodeToolSetChecksumEnabled(bool on, const char16_t* toolName, int32_t ctxA,
                                      const char16_t* inspectionName, int32_t ctxB) {
    return setFlag(kChecksum, on, toolName, ctxA, inspectionName, ctxB,
                   &Insp::BarcodeTool::setChecksumEnabled);
}

int32_t BarcodeToolGetPharmacodeScanDir(int32_t& direction, const char16_t* toolName,
                                        const char16_t* inspectionName) {
    return getParameter(kScanDir, direction, toolName, inspectionName,
                        [](const Insp::BarcodeTool& t) { return t.myParamPharmacodeScanDir; });
}

int32_t BarcodeToolSetPharmacodeScanDir(int32_t direction, const char16_t* toolName, int32_t ctxA,
                                        const char16_t* inspectionName, int32_t ctxB) {
    return setParameter(kScanDir, direction, toolName, ctxA, inspectionName, ctxB,
                        [](Insp::BarcodeTool& t, int32_t v) { return t.setPharmacodeScanDir(v); });
}

// Stores exactly what BarcodeToolSetPharmacodeScanDir stores and reports the same errors. The
// difference is in the log: a direction above kScanBottomToTop is accepted without an event.
int32_t BarcodeToolSetPharmacodeScanDirB(int32_t direction, const char16_t* toolName, int32_t ctxA,
                                         const char16_t* inspectionName, int32_t ctxB) {
    return setParameter(
        kScanDir, direction, toolName, ctxA, inspectionName, ctxB,
        [](Insp::BarcodeTool& t, int32_t v) { return t.setPharmacodeScanDir(v); },
        Insp::kScanBottomToTop);
}

int32_t BarcodeToolGetQRCodeType(int32_t& type, const char16_t* toolName,
                                 const char16_t* inspectionName) {
    return getParameter(kQRType, type, toolName, inspectionName,
                        [](const Insp::BarcodeTool& t) { return t.myParamQRCodeType; });
}

int32_t BarcodeToolSetQRCodeType(int32_t type, const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB) {
    return setParameter(kQRType, type, toolName, ctxA, inspectionName, ctxB,
                        [](Insp::BarcodeTool& t, int32_t v) { return t.setQRCodeType(v); });
}

// A failed call leaves 2 in color, unlike the QR code type, which falls back to 0.
int32_t BarcodeToolGetQRCodeColor(int32_t& color, const char16_t* toolName,
                                  const char16_t* inspectionName) {
    return getParameter(kQRColor, color, toolName, inspectionName,
                        [](const Insp::BarcodeTool& t) { return t.myParamQRCodeColor; });
}

int32_t BarcodeToolSetQRCodeColor(int32_t color, const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB) {
    return setParameter(kQRColor, color, toolName, ctxA, inspectionName, ctxB,
                        [](Insp::BarcodeTool& t, int32_t v) { return t.setQRCodeColor(v); });
}

int32_t BarcodeToolGetBarcodeSelectList(int32_t& selection, const char16_t* toolName,
                                        const char16_t* inspectionName) {
    return getParameter(kSelection, selection, toolName, inspectionName,
                        [](const Insp::BarcodeTool& t) { return t.myParamBarcodeSelectList; });
}

// No range check comes before the lock, so the status of setBarcodeSelectList alone decides
// whether a value is accepted. An accepted value is logged as a number under 1670.
int32_t BarcodeToolSetBarcodeSelectList(int32_t selection, const char16_t* toolName, int32_t ctxA,
                                        const char16_t* inspectionName, int32_t ctxB) {
    return setParameter(kSelection, selection, toolName, ctxA, inspectionName, ctxB,
                        [](Insp::BarcodeTool& t, int32_t v) { return t.setBarcodeSelectList(v); });
}

int32_t BarcodeToolGetNumBarcodesToLookFor(int32_t& count, const char16_t* toolName,
                                           const char16_t* inspectionName) {
    return getParameter(kCount, count, toolName, inspectionName,
                        [](const Insp::BarcodeTool& t) { return t.myParamNumBarcodesToLookFor; });
}

// 0 passes the check before the lock and is refused by the tool under it.
int32_t BarcodeToolSetNumBarcodesToLookFor(int32_t count, const char16_t* toolName, int32_t ctxA,
                                           const char16_t* inspectionName, int32_t ctxB) {
    if (!IsValidBarcodeCount(count))
        return refuse(kInspAccessInvalidValue, kCount.setError);
    // Does not go through setParameter because the test tool's range condition has to follow the
    // count within the same locked call.
    return changeBarcodeTool(toolName, inspectionName, kCount.setError,
                             [&](Inspection& inspection, Insp::BarcodeTool& tool) -> int32_t {
                                 // The tool comes first: if it refuses the count, the range
                                 // condition is left as it was and nothing is logged.
                                 if (tool.setNumBarcodesToLookFor(count) != Insp::kToolOk)
                                     return refuse(kInspAccessInvalidValue, kCount.setError);
                                 auto* range = static_cast<Insp::IntegerRangeCondition*>(
                                     conditionOf(inspection, tool, Insp::kIntegerRangeCondition));
                                 // The range condition is optional. Without one the count is still
                                 // stored and logged.
                                 if (range != nullptr) {
                                     // Both bounds get the same number, which narrows the range to
                                     // exactly that count. Looking for 3 barcodes sets minimum and
                                     // maximum to 3, so 2 or 4 would fall outside it.
                                     range->setMinValue(count);
                                     range->setMaxValue(count);
                                 }
                                 logInt(kCount.intEvent, ctxA, ctxB, inspection, count);
                                 return kInspAccessOk;
                             });
}

// Returns the setting itself, not a status. An inspection that is not found answers 0, while a
// found inspection without the tool answers 1.
int32_t BarcodeToolGetUnicodeEnable(const char16_t* toolName, const char16_t* inspectionName) {
    Inspection* inspection = nullptr;
    if (list().FindByName(inspection, inspectionName) != kInspAccessOk)
        return 0;
    const Insp::BarcodeTool* tool = findBarcodeTool(*inspection, toolName);
    return tool == nullptr || tool->myParamUnicodeEnable ? 1 : 0;
}

int32_t BarcodeToolSetUnicodeEnable(int32_t on, const char16_t* toolName, int32_t ctxA,
                                    const char16_t* inspectionName, int32_t ctxB) {
    // The setting is an integer, and anything but 0 or 1 is turned away here with the bare code,
    // without a call to refuse.
    if (on != 0 && on != 1)
        return kInspAccessInvalidValue;
    // No error number of its own: a failed lookup reports nothing.
    return underLock([&]() -> int32_t {
        Inspection* found = nullptr;
        const int32_t lookup = list().FindByName(found, inspectionName);
        if (lookup != kInspAccessOk)
            return lookup;
        Inspection& inspection = *found;
        Insp::BarcodeTool* barcode = findBarcodeTool(inspection, toolName);
        if (barcode == nullptr)
            return kInspAccessRefused;
        Insp::BarcodeTool& tool = *barcode;
        // May be null, in which case there is no data to convert and the tool's setting alone
        // changes.
        Insp::StringCondition* compare = compareOf(inspection, tool);
        // Converts only when the condition's kind differs from the requested one. Repeating the
        // current setting therefore leaves the data alone.
        if (compare != nullptr && (compare->myParamUnicodeEnable != 0) != (on == 1)) {
            // The data is read from a copy: widening writes over what it reads.
            const int32_t length = compare->myParamTargetDataLength;
            // The extra element keeps the vector from being empty, so data() points at real
            // storage even when the length is 0.
            std::vector<char16_t> units(static_cast<size_t>(length) + 1);
            // targetUnit reads by position, so the same loop serves narrow and wide data, and the
            // number of positions stays the same through the conversion.
            for (int32_t i = 0; i < length; ++i)
                units[i] = compare->targetUnit(i);
            const int32_t stored =
                on == 1 ? compare->setTargetDataUnicode(units.data(), nullptr, length)
                        : compare->setTargetData(units.data(), nullptr, length);
            // The return comes before setUnicodeEnable, so when the condition refuses the
            // converted data the tool keeps its old setting.
            if (stored != 0)
                return kInspAccessRefused;
        }
        tool.setUnicodeEnable(on);
        // Logged even when the setting was already the requested one: 1676 for on, 1675 for off.
        logText(on == 1 ? 1676 : 1675, ctxA, ctxB, inspection, tool.name);
        return kInspAccessOk;
    });
}

// The compare condition.

int32_t BarcodeToolEnableCompare(const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB) {
    return switchCompare(true, 1672, 123, toolName, ctxA, inspectionName, ctxB);
}

int32_t BarcodeToolDisableCompare(const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB) {
    // Only the enabled state changes here; data and mask stay in the condition for the next
    // enable.
    return switchCompare(false, 1673, 124, toolName, ctxA, inspectionName, ctxB);
}

// Also false when the inspection, the tool or the condition is missing.
bool BarcodeToolIsCompareEnabled(const char16_t* toolName, const char16_t* inspectionName) {
    return readCompareFlag(toolName, inspectionName,
                           [](const Insp::StringCondition& c) { return c.enabled != 0; });
}

int32_t BarcodeToolEnableCompareMask(const char16_t* toolName, int32_t ctxA,
                                     const char16_t* inspectionName, int32_t ctxB) {
    return switchCompare(true, kNoEvent, 125, toolName, ctxA, inspectionName, ctxB);
}

int32_t BarcodeToolDisableCompareMask(const char16_t* toolName, int32_t ctxA,
                                      const char16_t* inspectionName, int32_t ctxB) {
    // The bits are kept, so a later BarcodeToolEnableCompareMask brings the same mask back unless
    // the data or mask was changed in between.
    return switchCompare(false, kNoEvent, 126, toolName, ctxA, inspectionName, ctxB);
}

bool BarcodeToolIsCompareMaskEnabled(const char16_t* toolName, const char16_t* inspectionName) {
    return readCompareFlag(toolName, inspectionName, [](const Insp::StringCondition& c) {
        return c.myParamMaskEnabled != 0;
    });
}

int32_t BarcodeToolGetCompareDataLength(int32_t& length, const char16_t* toolName,
                                        const char16_t* inspectionName) {
    return changeCompare(
        toolName, inspectionName, 127,
        [&](Inspection&, Insp::BarcodeTool&, Insp::StringCondition& compare) -> int32_t {
            // Set before the check, so the caller sees the stored length even when it is out of
            // range and the call fails. It counts positions; wide data needs more bytes than this
            // number.
            length = compare.myParamTargetDataLength;
            return isValidLength(length) ? kInspAccessOk : refuse(kInspAccessRefused, 127);
        });
}

int32_t BarcodeToolGetCompareData(uint8_t* buffer, bool& unicode, int32_t bufferBytes,
                                  int32_t& length, const char16_t* toolName,
                                  const char16_t* inspectionName) {
    // A null buffer returns the bare code before any lookup, so length and unicode are not set.
    if (buffer == nullptr)
        return kInspAccessRefused;
    return changeCompare(
        toolName, inspectionName, 127,
        [&](Inspection&, Insp::BarcodeTool&, Insp::StringCondition& compare) -> int32_t {
            // Length and kind are handed out before the size test, so a caller whose buffer was
            // too small still learns both.
            length = compare.myParamTargetDataLength;
            unicode = compare.myParamUnicodeEnable != 0;
            // The buffer size is in bytes while length counts positions, so the comparison has to
            // use targetBytes(). Comparing length would let wide data run past the buffer.
            if (!isValidLength(length) || compare.targetBytes() > bufferBytes)
                return refuse(kInspAccessRefused, 127);
            std::memcpy(buffer, compare.myParamTargetData, compare.targetBytes());
            return kInspAccessOk;
        });
}

int32_t BarcodeToolSetCompareData(const char16_t* text, const uint8_t* bytes, int32_t length,
                                  const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB) {
    if (!isValidLength(length))
        return refuse(kInspAccessInvalidValue, 128);
    return changeCompare(toolName, inspectionName, 128,
                         [&](Inspection& inspection, Insp::BarcodeTool& tool,
                             Insp::StringCondition& compare) -> int32_t {
                             // Mask bits belong to positions of the old data, so a new length
                             // drops the mask and turns it off. Replacing "ABC" with "ABD" keeps
                             // the mask, and replacing it with "ABCD" does not.
                             if (length != compare.myParamTargetDataLength) {
                                 compare.clearMask();
                                 compare.setMaskEnabled(false);
                             }
                             // Both pointers are passed on as they came; the tool's Unicode
                             // setting picks the setter that receives them.
                             if (storeCompareData(tool, compare, text, bytes, length) !=
                                 kInspAccessOk)
                                 return refuse(kInspAccessRefused, 128);
                             logText(kCompareDataChanged, ctxA, ctxB, inspection, tool.name);
                             return kInspAccessOk;
                         });
}

int32_t BarcodeToolGetCompareMask(uint8_t* buffer, int32_t bufferBytes, int32_t& length,
                                  uint8_t masked, uint8_t unmasked, const char16_t* toolName,
                                  const char16_t* inspectionName) {
    if (buffer == nullptr)
        return kInspAccessRefused;
    return changeCompare(
        toolName, inspectionName, 129,
        [&](Inspection&, Insp::BarcodeTool&, Insp::StringCondition& compare) -> int32_t {
            length = compare.myParamTargetDataLength;
            // The mask comes out as one byte a position for narrow and wide data alike, so here
            // length can be compared with the buffer size directly.
            if (!isValidLength(length) || length > bufferBytes)
                return refuse(kInspAccessRefused, 129);
            // The caller chooses the two byte values. With masked 1 and unmasked 0, three
            // positions of which the middle one is masked give 0, 1, 0. The bits are reported
            // whether or not the mask is turned on.
            for (int32_t i = 0; i < length; ++i)
                buffer[i] = compare.isMaskBitSet(i) ? masked : unmasked;
            return kInspAccessOk;
        });
}

int32_t BarcodeToolSetCompareMask(const uint8_t* bytes, int32_t length, uint8_t masked,
                                  const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB) {
    // A null pointer is refused even when the length is 0.
    if (bytes == nullptr)
        return refuse(kInspAccessRefused, 130);
    if (!isValidLength(length))
        return refuse(kInspAccessInvalidValue, 130);
    return changeCompare(toolName, inspectionName, 130,
                         [&](Inspection& inspection, Insp::BarcodeTool& tool,
                             Insp::StringCondition& compare) -> int32_t {
                             // A mask has to cover exactly the stored data, so new data of another
                             // length must be set before its mask. The reverse order fails here,
                             // or loses the mask when the data length changes.
                             if (length != compare.myParamTargetDataLength)
                                 return refuse(kInspAccessRefused, 130);
                             // Any byte other than masked counts as unmasked, so the caller need
                             // not keep to two values. The call also turns the mask on.
                             storeMask(compare, bytes, length,
                                       [masked](uint8_t b) { return b == masked; });
                             logText(kCompareDataChanged, ctxA, ctxB, inspection, tool.name);
                             return kInspAccessOk;
                         });
}

int32_t BarcodeToolGetCompareRecord(CompareRecord& record, const char16_t* toolName,
                                    const char16_t* inspectionName) {
    return changeCompare(
        toolName, inspectionName, 127,
        [&](Inspection&, Insp::BarcodeTool&, Insp::StringCondition& compare) -> int32_t {
            const int32_t length = compare.myParamTargetDataLength;
            // Nothing is written to the record before this check, so a failed call leaves it
            // unchanged.
            if (!isValidLength(length))
                return refuse(kInspAccessRefused, 127);
            record.length = uint32_t(length);
            // Tells the reader how to take the data copied next: as 16-bit units when 1, as packed
            // bytes when 0.
            record.wide = compare.myParamUnicodeEnable != 0 ? 1 : 0;
            std::memcpy(record.units, compare.myParamTargetData, compare.targetBytes());
            // The mask is cleared over its full size, so positions past the length read 0. For the
            // data itself, length marks where the copied part ends.
            std::memset(record.mask, 0, sizeof record.mask);
            for (int32_t i = 0; i < length; ++i)
                record.mask[i] = compare.isMaskBitSet(i) ? 1 : 0;
            return kInspAccessOk;
        });
}

int32_t BarcodeToolSetCompareRecord(const CompareRecord& record, const char16_t* toolName,
                                    int32_t ctxA, const char16_t* inspectionName, int32_t ctxB) {
    // Compared as unsigned before the conversion below. A length such as 0xFFFFFFFF is refused
    // here, where a cast done first would have turned it into -1.
    if (record.length > uint32_t(kCompareDataCapacity))
        return refuse(kInspAccessInvalidValue, 128);
    const int32_t length = int32_t(record.length);
    return changeCompare(
        toolName, inspectionName, 128,
        [&](Inspection& inspection, Insp::BarcodeTool& tool,
            Insp::StringCondition& compare) -> int32_t {
            // The record's kind only selects which pointer is given. The stored kind still follows
            // the tool's setting, so a narrow record can be loaded into a tool set to Unicode.
            const int32_t stored =
                record.wide != 0 ? storeCompareData(tool, compare, record.units, nullptr, length)
                                 : storeCompareData(tool, compare, nullptr, record.bytes(), length);
            if (stored != kInspAccessOk)
                return refuse(kInspAccessRefused, 128);
            // Runs after the data was accepted, so a refused record does not replace the mask. It
            // also turns the mask on, even if every mask byte is 0 or the mask was off when the
            // record was read.
            storeMask(compare, record.mask, length, [](uint8_t b) { return b != 0; });
            logText(kCompareDataChanged, ctxA, ctxB, inspection, tool.name);
            return kInspAccessOk;
        });
}

// Matches whole values and does not test bits: 4 gives 605, but 3 or 0 gives kUnknownTextId. A
// caller with several filters combined has to ask for them one at a time.
uint16_t DataMatrixFilterTextId(int32_t filter) {
    switch (filter) {
    case 1:
        return 1228;
    case 2:
        return 604;
    case 4:
        return 605;
    case 8:
        return 606;
    case 16:
        return 602;
    case 32:
        return 603;
    default:
        return kUnknownTextId;
    }
}

// The ids follow no formula from the symbology value, so a symbology without a case here gets
// kUnknownTextId.
uint16_t SymbologyTextId(int32_t symbology) {
    switch (symbology) {
    case Insp::kBarcodeDataMatrix:
        return 77;
    case Insp::kBarcodeCode128:
        return 75;
    case Insp::kBarcodeCode39:
        return 76;
    case Insp::kBarcodeCodabar:
        return 74;
    case Insp::kBarcodeInterleaved2of5:
        return 81;
    case Insp::kBarcodeEan13:
        return 78;
    case Insp::kBarcodeEan8:
        return 79;
    case Insp::kBarcodeUpcE:
        return 88;
    case Insp::kBarcodePostnet:
        return 86;
    case Insp::kBarcodePharmacode:
        return 85;
    case Insp::kBarcodeIntelligentMail:
        return 80;
    case Insp::kBarcodeQrCode:
        return 87;
    default:
        return kUnknownTextId;
    }
}
