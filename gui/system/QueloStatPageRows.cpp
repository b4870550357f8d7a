// The rows of the statistics tables by tool kind: what each build makes and
// what each showing writes. Every text is formatted into the row's own
// fields, so showing a page takes nothing from the heap.

#include "gui/system/QueloStatPage.h"

#include "datastore/files/ImageFolder.h"
#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/AreaTool.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/FeatureFindTool.h"
#include "inspection/Inspection.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/SortToolCondition.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"
#include "platform/peg/PegFont.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TextEscape.h"
#include "vision/base/WideString.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

namespace {

// Text numbers, turned into display text by LookupSidText when a row is built or rewritten. The
// row tables below carry further numbers of the same kind as plain literals, so changing a label
// may mean changing a table entry rather than one of these names.
constexpr uint16_t kSidNA = 1097;
constexpr uint16_t kSidNone = 1228;
// Besides being shown, this text decides how a code row looks: updateCodeRows compares the row's
// value with it and dims the row on a match.
constexpr uint16_t kSidNoRead = 1243;
constexpr uint16_t kSidNoReadHelp = 59;
constexpr uint16_t kSidTimeout = 1610;
constexpr uint16_t kSidMismatch = 1190;
constexpr uint16_t kSidBarcodeNumber = 58;
constexpr uint16_t kSidEnabled = 628;
constexpr uint16_t kSidDisabled = 590;
// A separate pair from kSidEnabled and kSidDisabled. The inspection's input rows use this one,
// while the data compare row, the pull-up row and the display settings use the other, so the two
// pairs are not interchangeable.
constexpr uint16_t kSidEnable = 627;
constexpr uint16_t kSidDisable = 589;
constexpr uint16_t kSidWaitingForTrigger = 1699;
constexpr uint16_t kSidNotApplicable = 1232;
constexpr uint16_t kSidMultiple = 1208;

constexpr int32_t kFileNameUnits = 129; // 128 characters and the terminator
constexpr int32_t kHelpTitleUnits = 96;
// Relocation types that turn the regions with the part.
constexpr int32_t kRelocationRotate = 2;
constexpr int32_t kRelocationRotateScale = 3;

// Serves both as the value a range row is built with and as the text an update writes back when
// there is no range to show.
constexpr char16_t kRangeNA[] = u"(N/A, N/A)";
constexpr char16_t kMarqSection[] = u"Marq";
constexpr char16_t kLocate1[] = u"The Locate1 Tool";
constexpr char16_t kLocate2[] = u"The Locate2 Tool";

// A failed data compare, as the inspection buffer reports it.
constexpr int32_t kResultCompareFailed = 5;
// Row ids of the Sort tool's count and percent rows: the first two for the result table, the last
// two for the history table. They share the id field with kStatTimeSummaryId, so a new value here
// must not collide with that one.
constexpr int32_t kDetailsCount = 1;
constexpr int32_t kDetailsPercent = 2;
constexpr int32_t kDetailsCountRange = 3;
constexpr int32_t kDetailsPercentRange = 4;

// The code text is cut to what the overlay's labels would show of it.
const PegFont* const kCodeTextFont = &kLatinFont12;
constexpr char16_t kCharWidthSample[] = u"No Image Found";
// Must equal the number of characters in kCharWidthSample without its terminator, since
// averageCharWidth divides the sample's pixel width by it. A new sample text needs a new count.
constexpr int32_t kCharWidthSampleUnits = 14;
constexpr int32_t kMinAverageCharWidth = 2;
constexpr int32_t kCodeTextWidth = 100;

// Lets a row table name its handler symbolically. applyEntry turns kResult and kInput into the
// page's static action functions, and kNone into a null action.
enum class RowAction { kNone, kResult, kInput };

// The name of a row before lookup. setLabel tries the fields in a fixed order: a literal text
// wins, then a SID with a unit, then the SID alone. An entry written as {499} therefore gives a
// plain label, and {499, nullptr, 1305} gives the same label with a unit in brackets.
struct RowLabel {
    uint16_t sid = 0;
    const char16_t* text = nullptr; // instead of the SID
    uint16_t unitSid = 0;           // " (" unit ")" after it
};

// One row as it looks straight after building. Entries are matched to the update code by position
// alone, so inserting or moving one in a table also means changing the GetChildNode indexes in the
// matching update method.
struct RowEntry {
    RowLabel label;
    int32_t kind;
    int32_t id;
    RowAction action;
    const char16_t* value; // null: "N/A"
};

constexpr RowLabel kTimeRange = {0, u"Time Range (ms)", 0};
constexpr RowLabel kTimeMs = {1612, nullptr, 0};
// Built as an action row that leads to the time summary, but setTime changes the kind to
// StatRowValue at the first update. The id and the handler stay on the row.
constexpr RowEntry kTimeRow = {kTimeMs, StatRowAction, kStatTimeSummaryId, RowAction::kResult,
                              nullptr};

// A view of one of the constant tables with its length. It owns nothing, and the arrays it points
// to have static storage, so it can be copied and kept freely.
struct Rows {
    const RowEntry* rows;
    int32_t count;
};
// Takes the length from the array type, so adding an entry to a table updates its count without a
// second edit. The holds checks that use toolRows or inspectionRows follow along.
template <size_t N> constexpr Rows rowsOf(const RowEntry (&rows)[N]) {
    return {rows, int32_t(N)};
}

// History.
constexpr RowEntry kAreaHistory[] = {{{499}, 0, 0, RowAction::kNone, kRangeNA},
                                    {{1089}, 0, 0, RowAction::kNone, kRangeNA},
                                    {kTimeRange, 0, 0, RowAction::kNone, nullptr}};
// The first label carries a unit because this tool counts something other than whole objects:
// updateResultRows fills the matching result row from myResultPixelCount.
constexpr RowEntry kBlemishHistory[] = {{{499, nullptr, 1305}, 0, 0, RowAction::kNone, kRangeNA},
                                       {{484}, 0, 0, RowAction::kNone, kRangeNA},
                                       {kTimeRange, 0, 0, RowAction::kNone, nullptr}};
constexpr RowEntry kMatchHistory[] = {{{499}, 0, 0, RowAction::kNone, kRangeNA},
                                     {{1294}, 0, 0, RowAction::kNone, kRangeNA},
                                     {kTimeRange, 0, 0, RowAction::kNone, nullptr}};
// Of the history tables this is the one whose rows lead somewhere: the count and percent rows
// carry the range ids, which tell the result handler's rows apart from the plain ones used in the
// result table.
constexpr RowEntry kSortHistory[] = {
    {{499}, StatRowAction, kDetailsCountRange, RowAction::kResult, kRangeNA},
    {{1294}, StatRowAction, kDetailsPercentRange, RowAction::kResult, kRangeNA},
    {kTimeRange, 0, 0, RowAction::kNone, nullptr}};
// Two rows, where the other tools have three. updateHistoryRows therefore touches a third child
// only in the branches of the other tools, and writes the second row here as a range rather than
// as "N/A".
constexpr RowEntry kBarcodeHistory[] = {{{499}, 0, 0, RowAction::kNone, kRangeNA},
                                       {kTimeRange, 0, 0, RowAction::kNone, kRangeNA}};
constexpr RowEntry kInspectionHistory[] = {{{658}, 0, 0, RowAction::kNone, nullptr},
                                          {{1096}, 0, 0, RowAction::kNone, u"0"},
                                          {{1069}, 0, 0, RowAction::kNone, kRangeNA}};

// Inspection Result.
constexpr RowEntry kAreaResult[] = {
    {{497}, 0, 0, RowAction::kNone, nullptr}, {{1089}, 0, 0, RowAction::kNone, kRangeNA}, kTimeRow};
constexpr RowEntry kBlemishResult[] = {{{497, nullptr, 1305}, 0, 0, RowAction::kNone, nullptr},
                                      {{484}, 0, 0, RowAction::kNone, kRangeNA},
                                      kTimeRow};
constexpr RowEntry kMatchResult[] = {
    {{497}, 0, 0, RowAction::kNone, nullptr}, {{1294}, 0, 0, RowAction::kNone, nullptr}, kTimeRow};
// The third row shares its id with the first, so the id alone does not tell the two apart. Its
// "N/A" start value is replaced in buildRows, because an entry can hold a literal text but not a
// SID as its value.
constexpr RowEntry kSortResult[] = {
    {{497}, StatRowAction, kDetailsCount, RowAction::kResult, nullptr},
    {{1294}, StatRowAction, kDetailsPercent, RowAction::kResult, nullptr},
    {{1512}, StatRowAction, kDetailsCount, RowAction::kResult, nullptr}, // "None", below
    kTimeRow};
// Just the fixed ends of the section. The code rows go between these two and are added by
// fitCodeRows at update time, so the child count of a live section is larger than this table's
// length.
constexpr RowEntry kBarcodeResult[] = {{{497}, 0, 0, RowAction::kNone, nullptr}, kTimeRow};
constexpr RowEntry kInspectionResult[] = {
    {{732}, 0, 0, RowAction::kNone, nullptr},
    {{1067}, StatRowAction, kStatTimeSummaryId, RowAction::kResult, nullptr}};

// Inspection Inputs: the ids are the menu nodes of the settings' editors.
constexpr RowEntry kAreaInputs[] = {{{1093}, StatRowAction, 10, RowAction::kInput, kRangeNA},
                                   {{1089}, StatRowAction, 11, RowAction::kInput, kRangeNA},
                                   {{1283}, StatRowAction, 25, RowAction::kInput, kRangeNA}};
constexpr RowEntry kBlemishInputs[] = {{{1433}, StatRowAction, 18, RowAction::kInput, nullptr},
                                      {{484}, StatRowAction, 19, RowAction::kInput, kRangeNA},
                                      {{1283}, StatRowAction, 20, RowAction::kInput, kRangeNA}};
// The order matters to updateInputRows beyond the indexes: the pass count range comes before the
// timeout, and when the range cannot be read the timeout row is left as it was.
constexpr RowEntry kMatchInputs[] = {
    {{1294}, StatRowAction, 12, RowAction::kInput, nullptr},
    {{1397}, StatRowAction, 13, RowAction::kInput, nullptr},
    {{1283}, StatRowAction, 25, RowAction::kInput, kRangeNA},
    {{kSidTimeout}, StatRowAction, 117, RowAction::kInput, nullptr}};
// Laid out like the Match inputs so that both tools can share one branch in updateInputRows. The
// third row differs: here it names a pass criterion instead of a count range.
constexpr RowEntry kSortInputs[] = {{{1294}, StatRowAction, 22, RowAction::kInput, nullptr},
                                   {{1397}, StatRowAction, 23, RowAction::kInput, nullptr},
                                   {{1511}, StatRowAction, 24, RowAction::kInput, nullptr},
                                   {{kSidTimeout}, StatRowAction, 117, RowAction::kInput, nullptr}};
// The first two labels last until the first full update, when updateInputRows writes SIDs 56 and
// 143 over them. The final row starts out blank instead of "N/A".
constexpr RowEntry kBarcodeInputs[] = {{{497}, StatRowAction, 132, RowAction::kInput, nullptr},
                                      {{521}, StatRowAction, 134, RowAction::kInput, nullptr},
                                      {{145}, StatRowAction, 135, RowAction::kInput, nullptr},
                                      {{61}, StatRowAction, 131, RowAction::kInput, u""}};
// All four start as action rows, but updateInspectionRows sets the kinds again on each showing:
// the last three become plain values when neither Locate tool is found.
constexpr RowEntry kInspectionInputs[] = {{{1197}, StatRowAction, 14, RowAction::kInput, nullptr},
                                         {{1246}, StatRowAction, 15, RowAction::kInput, nullptr},
                                         {{1433}, StatRowAction, 16, RowAction::kInput, nullptr},
                                         {{635}, StatRowAction, 17, RowAction::kInput, nullptr}};

// Imager and System Inputs.
constexpr RowEntry kImagerRows[] = {
    {{675}, 0, 0, RowAction::kNone, nullptr},  {{774}, 0, 0, RowAction::kNone, nullptr},
    {{1628}, 0, 0, RowAction::kNone, nullptr}, {{1106}, 0, 0, RowAction::kNone, nullptr},
    {{684}, 0, 0, RowAction::kNone, nullptr},  {{1379}, 0, 0, RowAction::kNone, nullptr}};
constexpr uint16_t kSidDiscreteIo = 595;
constexpr uint16_t kSidDisplaySettings = 597;
// updateSystemRows expects exactly five rows here and three in kDisplayRows, and it has those
// numbers written out. Adding an entry without changing them would leave the whole section
// unwritten.
constexpr RowEntry kDiscreteIoRows[] = {{{1053}, 0, 0, RowAction::kNone, nullptr},
                                       {{1054}, 0, 0, RowAction::kNone, nullptr},
                                       {{1259}, 0, 0, RowAction::kNone, nullptr},
                                       {{1260}, 0, 0, RowAction::kNone, nullptr},
                                       {{1261}, 0, 0, RowAction::kNone, nullptr}};
constexpr RowEntry kDisplayRows[] = {{{1071}, 0, 0, RowAction::kNone, nullptr},
                                    {{1152}, 0, 0, RowAction::kNone, nullptr},
                                    {{22}, 0, 0, RowAction::kNone, nullptr}};

// Picks a row table by tool type and page table. Both the builder and the updaters call it, so the
// count an updater checks against is the count that was built. A tool type outside the five, or
// the imager or system table, gives an empty list with a null pointer.
Rows toolRows(int32_t type, int32_t table) {
    // The outer index is the table constant (history 0, result 1, inputs 2) and the inner one is
    // the local kind set by the switch below. Reordering either side without the other would show
    // one tool's rows under another.
    static constexpr Rows kByTable[3][5] = {
        {rowsOf(kAreaHistory), rowsOf(kBlemishHistory), rowsOf(kMatchHistory), rowsOf(kSortHistory),
         rowsOf(kBarcodeHistory)},
        {rowsOf(kAreaResult), rowsOf(kBlemishResult), rowsOf(kMatchResult), rowsOf(kSortResult),
         rowsOf(kBarcodeResult)},
        {rowsOf(kAreaInputs), rowsOf(kBlemishInputs), rowsOf(kMatchInputs), rowsOf(kSortInputs),
         rowsOf(kBarcodeInputs)},
    };
    int32_t kind = -1;
    switch (type) {
    case Insp::kAreaTool:
        kind = 0;
        break;
    case Insp::kBlemishTool:
        kind = 1;
        break;
    case Insp::kMatchTool:
        kind = 2;
        break;
    case Insp::kSortTool:
        kind = 3;
        break;
    case Insp::kBarcodeTool:
        kind = 4;
        break;
    default:
        break;
    }
    if (kind < 0 || table < 0 || table > 2)
        return {nullptr, 0};
    return kByTable[table][kind];
}

// The counterpart of toolRows for the section that belongs to the inspection itself, indexed by
// the same three table constants.
Rows inspectionRows(int32_t table) {
    static constexpr Rows kByTable[3] = {rowsOf(kInspectionHistory), rowsOf(kInspectionResult),
                                         rowsOf(kInspectionInputs)};
    return table >= 0 && table <= 2 ? kByTable[table] : Rows{nullptr, 0};
}

// ---- texts ------------------------------------------------------------------------

// The parts one after the other, cut to `units` with the terminator.
void joinInto(char16_t* out, int32_t units, std::initializer_list<const char16_t*> parts) {
    // Each character is written only while room for the terminator remains. With 5 units, the
    // parts "ab" and "cdef" give "abcd" and a terminator, and later parts then add nothing. A null
    // part is skipped. The size must be at least 1, as the terminator is written in every case.
    int32_t length = 0;
    for (const char16_t* part : parts) {
        for (int32_t i = 0; part != nullptr && part[i] != 0 && length + 1 < units; ++i)
            out[length++] = part[i];
    }
    out[length] = 0;
}

void setParts(char16_t (&field)[kStatRowTextUnits], std::initializer_list<const char16_t*> parts) {
    joinInto(field, kStatRowTextUnits, parts);
}

// Looks the text up and copies it into the row, so the row does not depend on the looked-up
// pointer afterwards.
void setSid(char16_t (&field)[kStatRowTextUnits], uint16_t sid) {
    wideStrCopyInto(field, LookupSidText(sid));
}

// Numbers are formatted into an 8-bit buffer and widened.
void formatInto(char16_t* out, int32_t units, const char* format, va_list args) {
    // Two limits apply in turn: vsnprintf cuts to this buffer, then the loop cuts to the caller's
    // size. Going through uint8_t keeps a byte of 0x80 or more from being sign-extended into an
    // unrelated wide character.
    char text[kStatRowTextUnits];
    std::vsnprintf(text, sizeof text, format, args);
    int32_t i = 0;
    for (; text[i] != 0 && i + 1 < units; ++i)
        out[i] = char16_t(uint8_t(text[i]));
    out[i] = 0;
}

void setFormatted(char16_t (&field)[kStatRowTextUnits], const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatInto(field, kStatRowTextUnits, format, args);
    va_end(args);
}

// The SID's text followed by a formatted number.
void setSidFormatted(char16_t (&field)[kStatRowTextUnits], uint16_t sid, const char* format, ...) {
    // The number is formatted into its own buffer first, because the text and the number are then
    // joined in a single bounded step. No separator is added: the caller puts a leading space in
    // the format when it wants one, as the trigger row does.
    char16_t number[kStatRowTextUnits];
    va_list args;
    va_start(args, format);
    formatInto(number, kStatRowTextUnits, format, args);
    va_end(args);
    setParts(field, {LookupSidText(sid), number});
}

void setRange(StatRowNode& row, int32_t low, int32_t high) {
    setFormatted(row.value, "(%d, %d)", low, high);
}

// A stale range comes from statistics that should not be shown, so the tracker's minimum and
// maximum are not read in that case.
void setRangeOrNA(StatRowNode& row, const Insp::IntMinMaxTracker& range, bool stale) {
    if (stale)
        wideStrCopyInto(row.value, kRangeNA);
    else
        setRange(row, range.minimum, range.maximum);
}

// With a SID and a unit the four parts are joined as text, " (", unit and ")", and cut to the
// row's field if they are too long.
void setLabel(StatRowNode& row, const RowLabel& label) {
    if (label.text != nullptr)
        wideStrCopyInto(row.name, label.text);
    else if (label.unitSid != 0)
        setParts(row.name, {LookupSidText(label.sid), u" (", LookupSidText(label.unitSid), u")"});
    else
        setSid(row.name, label.sid);
}

// The time rows offer no arrow once written: their value is all there is.
void setTime(StatRowNode& row, float ms, bool zeroOrLessIsNone) {
    // Outside the log view no time is shown, whatever the tool holds. In the log view 12.34 reads
    // "12.3" and 0 reads "--". A negative time reads "--" only where the caller asks for it, which
    // updateResultRows does for the Area tool alone.
    row.kind = StatRowValue;
    if (!QueloStatPage::IsLogView())
        setSid(row.value, kSidNA);
    else if (ms == 0.0f || (zeroOrLessIsNone && ms < 0.0f))
        wideStrCopyInto(row.value, u"--");
    else
        setFormatted(row.value, "%0.1f", double(ms));
}

bool sameText(const char16_t* a, const char16_t* b) {
    return wideStrCmp(a, b) == 0;
}

// ---- figures ----------------------------------------------------------------------

void areaRange(StatRowNode& row, const Insp::AreaTool& area) {
    // The smallest and largest blobs are given as indexes into the result list, and both are
    // checked against its count before use. With areas 40 and 900 the row reads "(40, 900)", a
    // lone blob shows its area without brackets, and an empty list or an index out of range gives
    // "(0,0)".
    const auto& blobs = area.myResultBlobs;
    const int32_t smallest = area.myResultIndexOfSmallestBlob;
    const int32_t largest = area.myResultIndexOfLargestBlob;
    const bool inside = smallest >= 0 && smallest < blobs.count && largest >= 0 &&
                        largest < blobs.count && blobs.elements != nullptr;
    if (blobs.count == 0 || !inside)
        wideStrCopyInto(row.value, u"(0,0)");
    else if (blobs.count == 1)
        setFormatted(row.value, "%d", blobs[smallest].area);
    else
        setRange(row, blobs[smallest].area, blobs[largest].area);
}

void matchPercent(StatRowNode& row, const VC::MatchList& matches) {
    // One pass over the list finds the lowest and highest quality, since the matches are not
    // assumed to be sorted. Qualities 82, 95 and 77 give "(77, 95)", a single 82 gives "82", and
    // an empty list gives "0".
    if (matches.count <= 0 || matches.elements == nullptr) {
        wideStrCopyInto(row.value, u"0");
        return;
    }
    int32_t low = matches[0].quality;
    int32_t high = low;
    for (int32_t i = 1; i < matches.count; ++i) {
        low = matches[i].quality < low ? matches[i].quality : low;
        high = matches[i].quality > high ? matches[i].quality : high;
    }
    if (matches.count == 1)
        setFormatted(row.value, "%d", low);
    else
        setRange(row, low, high);
}

// The name of the only stored pattern that matched, "MULTIPLE" or "NONE".
void sortPattern(StatRowNode& row, const Insp::SortTool& sort) {
    // Scans the stored slots and remembers the first pattern with at least one match. A second
    // such pattern settles the answer, so the scan stops there. Several matches of the same
    // pattern still count as one pattern and show its name.
    const Insp::SortPattern* found = nullptr;
    bool several = false;
    if (sort.getTotalMatchCount() >= 1) {
        for (int32_t slot = Insp::kFirstStoredSlot; slot <= Insp::kLastStoredSlot; ++slot) {
            const Insp::SortPattern* pattern = sort.getPattern(slot);
            const Insp::SortResultSet* results = sort.getResultSet(slot);
            if (pattern == nullptr || results == nullptr || results->matches.count < 1)
                continue;
            if (found != nullptr) {
                several = true;
                break;
            }
            found = pattern;
        }
    }
    if (several)
        wideStrCopyInto(row.value, u"MULTIPLE");
    else if (found != nullptr)
        wideStrCopyInto(row.value, found->name);
    else
        wideStrCopyInto(row.value, u"NONE");
}

// Integer division rounds down, so the average can come out narrower than the real one.
// CodeTextLimit then allows a few more characters rather than fewer.
int32_t averageCharWidth() {
    return TextWidth(kCharWidthSample, kCodeTextFont) / kCharWidthSampleUnits;
}

// Code data as display text, wide or bytes by the flag (the other form when
// the code holds only that), at most `limit` characters.
void codeText(char16_t (&field)[kStatRowTextUnits], const uint8_t* bytes, const char16_t* wide,
              int32_t length, bool unicode, int32_t limit) {
    // Cleared first so that a code with neither form leaves an empty text instead of the previous
    // one. The size passed on includes the terminator: a limit of 19 gives 20 units, unless the
    // row's field is smaller.
    field[0] = 0;
    const int32_t size = limit + 1 < kStatRowTextUnits ? limit + 1 : kStatRowTextUnits;
    if (wide != nullptr && (unicode || bytes == nullptr))
        EscapeWideToText(wide, length, field, size);
    else if (bytes != nullptr)
        EscapeBytesToText(bytes, length, field, size);
}

// The pass conditions of the sensor tools live in this one Test tool, found by its fixed name.
// Callers must handle null, for an inspection that has none.
const Insp::TestTool* testToolOf(const Inspection& inspection) {
    return inspection.getTestTool(kTheTestToolName);
}

// The last condition of this type along the tool's conditions.
const Insp::TestCondition* lastCondition(const Insp::TestTool& test, const Insp::Tool& tool,
                                         int32_t type) {
    // Walks the whole chain instead of stopping at the first hit, so a later condition of the same
    // type replaces an earlier one. Null means that no condition of this type is attached to the
    // tool.
    const Insp::TestCondition* last = nullptr;
    for (const Insp::TestCondition* c = test.getCondition(&tool); c != nullptr;
         c = test.findNextConditionBySource(c))
        if (c->getConditionType() == type)
            last = c;
    return last;
}

// The Pass Count Range row from the tool's range condition; false when the
// rest of the section stays as it was.
bool passCountRange(StatRowNode& row, const Insp::Tool& tool, const Inspection& inspection) {
    // Unlike lastCondition, this looks at the tool's first condition alone. If that one is not an
    // integer range the function returns false without a message, and the row keeps its text.
    const Insp::TestTool* test = testToolOf(inspection);
    if (test == nullptr) {
        std::printf("getTestTool() return NULL\n");
        return false;
    }
    const Insp::TestCondition* condition = test->getCondition(&tool);
    if (condition == nullptr) {
        std::printf("getCondition() return NULL\n");
        return false;
    }
    // The type check has to come before the static_cast below, which does no checking of its own.
    if (condition->getConditionType() != Insp::kIntegerRangeCondition)
        return false;
    const auto& range = static_cast<const Insp::IntegerRangeCondition&>(*condition);
    setRange(row, range.myParamMinValue, range.myParamMaxValue);
    return true;
}

// Maps the mode of the tool's sort condition to a text. A missing Test tool, a missing condition,
// a condition of another type and a mode outside 0 to 3 all end in the same "not applicable" text,
// so the caller has no failure to handle.
uint16_t passCriteriaSid(const Insp::Tool& tool, const Inspection& inspection) {
    static constexpr uint16_t kModeSids[] = {1491, 1487, 1489, 1493};
    const Insp::TestTool* test = testToolOf(inspection);
    const Insp::TestCondition* condition = test != nullptr ? test->getCondition(&tool) : nullptr;
    if (condition == nullptr || condition->getConditionType() != Insp::kSortToolCondition)
        return kSidNotApplicable;
    const int32_t mode = static_cast<const Insp::SortToolCondition&>(*condition).myParamMode;
    return mode >= 0 && mode < 4 ? kModeSids[mode] : kSidNotApplicable;
}

uint16_t symbologySid(int32_t selection) {
    // The selection is a set of bits, and clearing the lowest set bit leaves zero when just one
    // was set. For 4, 4 & 3 is 0, so that symbology is named; for 6, 6 & 5 is 4, so the text says
    // multiple. Zero is excluded first because it would pass the same test.
    const bool single = selection != 0 && (selection & (selection - 1)) == 0;
    return single ? SymbologyTextId(selection) : kSidMultiple;
}

void compareData(char16_t (&field)[kStatRowTextUnits], const Insp::StringCondition& condition) {
    // Emptied before the length check, so a condition without target data shows a blank value
    // rather than the text of an earlier showing.
    field[0] = 0;
    const int32_t length = condition.myParamTargetDataLength;
    if (length <= 0)
        return;
    if (!condition.myParamUnicodeEnable) {
        EscapeBytesToText(condition.myParamTargetData, length, field, kStatRowTextUnits);
        return;
    }
    // No more units than the field could show.
    char16_t units[kStatRowTextUnits + 1];
    // The copy is bounded by the local array, not by the data length, so a long target is cut here
    // before it is escaped. One unit more than the field holds is taken, which the final size
    // limit then cuts.
    const int32_t count = length < kStatRowTextUnits + 1 ? length : kStatRowTextUnits + 1;
    for (int32_t i = 0; i < count; ++i)
        units[i] = condition.targetUnit(i);
    EscapeWideToText(units, count, field, kStatRowTextUnits);
}

// The modes are sparse values, hence a switch rather than an indexed table like strobeSid's. An
// unlisted mode shows as "None".
uint16_t triggerSid(int32_t mode) {
    switch (mode) {
    case 0:
        return 680;
    case 1:
        return 1102;
    case 2:
        return 736;
    case 16:
        return 1645;
    case 32:
        return 1642;
    case 48:
        return 1633;
    case 256:
        return 118;
    case 512:
        return 1011;
    default:
        return kSidNone;
    }
}

// Shared by the internal and the external strobe rows, whose modes use the same three values.
// Anything outside 0 to 2 shows as "None".
uint16_t strobeSid(int32_t mode) {
    static constexpr uint16_t kSids[] = {35, 36, 678};
    return mode >= 0 && mode < 3 ? kSids[mode] : kSidNone;
}

// Output n's function, ", " and how it drives the line.
void outputText(char16_t (&field)[kStatRowTextUnits], int32_t output, int32_t function,
                int32_t mode) {
    static constexpr char16_t kNumbers[][4] = {u" #1", u" #2", u" #3"};
    // Two texts describe how the line is driven: one for mode 0 and one for every other value.
    const char16_t* drive = LookupSidText(mode != 0 ? 1324 : 1149);
    // Outputs are numbered from 1, while the array starts at 0. The caller must pass 1, 2 or 3, as
    // there is no range check here.
    const char16_t* number = kNumbers[output - 1];
    uint16_t sid = kSidNone;
    switch (function) {
    case 1:
        sid = 1265;
        break;
    case 2:
        sid = 1262;
        break;
    case 4:
        sid = 1266;
        break;
    case 8:
        sid = 1264;
        break;
    case 16:
        // This function's texts are consecutive, one per output: output 1 takes SID 1513, output 2
        // takes 1514 and output 3 takes 1515. Renumbering those texts would break this sum.
        sid = uint16_t(1512 + output);
        break;
    case 32:
        sid = 1096;
        break;
    case 64:
        sid = 642;
        break;
    case 128:
        sid = 72;
        break;
    case 256:
        sid = 73;
        break;
    case 512:
    case 1024:
        // These two functions need the output's number and a qualifier inside the text, so they
        // write the whole field themselves and return, skipping the common join at the end.
        setParts(field, {LookupSidText(1434), number, u" (",
                         LookupSidText(function == 512 ? 1276 : 693), u"), ", drive});
        return;
    default:
        break;
    }
    setParts(field, {LookupSidText(sid), u", ", drive});
}

// The children of a node, when it holds exactly that many.
bool holds(const StatRowNode& node, int32_t count) {
    return node.ChildCount() == count;
}

} // namespace

int32_t CodeTextLimit(int32_t averageCharWidth) {
    // Widths of 2 or less count as 2, which keeps the divisor below at 1 or more. A width of 7
    // gives 100 / 6 + 3 = 19 characters, and the floor of 2 gives 100 / 1 + 3 = 103.
    const int32_t width =
        averageCharWidth > kMinAverageCharWidth ? averageCharWidth : kMinAverageCharWidth;
    return kCodeTextWidth / (width - 1) + 3;
}

// ---- building ---------------------------------------------------------------------

namespace {

// Writes name, kind, id, action and value together, because the row comes from a pool and must not
// carry any of these over from an earlier use. A null value in the entry becomes the "N/A" text.
void applyEntry(StatRowNode& row, const RowEntry& entry) {
    setLabel(row, entry.label);
    row.kind = entry.kind;
    row.id = entry.id;
    row.action = entry.action == RowAction::kResult  ? QueloStatPage::OnResultRowAction
                 : entry.action == RowAction::kInput ? QueloStatPage::OnInputRowAction
                                                    : nullptr;
    if (entry.value != nullptr)
        wideStrCopyInto(row.value, entry.value);
    else
        setSid(row.value, kSidNA);
}

} // namespace

bool QueloStatPage::buildRows(StatRowNode& section, int32_t type, int32_t table) {
    // The type doubles as a selector: kInspectionRows is -1 and picks the inspection's own table,
    // any other value is taken as a tool type. A type without a table yields no rows and still
    // returns true.
    const Rows rows = type == kInspectionRows ? inspectionRows(table) : toolRows(type, table);
    for (int32_t i = 0; i < rows.count; ++i) {
        StatRowNode* row = takeRow();
        // The pool is exhausted. Rows added so far stay under the section, and the false result
        // tells the caller not to attach it.
        if (row == nullptr)
            return false;
        applyEntry(*row, rows.rows[i]);
        // Index 2 is the pattern row of kSortResult, so this line has to move with that entry if
        // the table is reordered.
        if (type == Insp::kSortTool && table == kResultTable && i == 2)
            setSid(row->value, kSidNone);
        section.AddChild(row);
    }
    return true;
}

// Fills the root directly, without a section title. If the pool runs out the table stays short,
// and updateImagerRows then leaves it alone because its row count does not match.
void QueloStatPage::buildImagerRows() {
    for (const RowEntry& entry : kImagerRows) {
        StatRowNode* row = takeRow();
        if (row == nullptr)
            return;
        applyEntry(*row, entry);
        mRoots[kImagerTable]->AddChild(row);
    }
}

void QueloStatPage::buildSystemRows() {
    const struct {
        uint16_t sid;
        Rows rows;
    } sections[] = {{kSidDiscreteIo, rowsOf(kDiscreteIoRows)},
                    {kSidDisplaySettings, rowsOf(kDisplayRows)}};
    // Each title is attached to the root after its rows are complete. When the pool runs out part
    // way, the root holds fewer than two sections, and updateSystemRows skips the table instead of
    // writing to a half-built one.
    for (const auto& s : sections) {
        StatRowNode* section = takeRow();
        if (section == nullptr)
            return;
        section->kind = StatRowTitle;
        section->expanded = 1;
        // No showing sets these: a settings title is never a failure.
        section->passed = 1;
        setSid(section->name, s.sid);
        for (int32_t i = 0; i < s.rows.count; ++i) {
            StatRowNode* row = takeRow();
            if (row == nullptr)
                return;
            applyEntry(*row, s.rows.rows[i]);
            section->AddChild(row);
        }
        mRoots[kSystemTable]->AddChild(section);
    }
}

// ---- updating ---------------------------------------------------------------------

const char16_t* QueloStatPage::sectionName(const Insp::Tool& tool) {
    // A display name only. Code that has to find the tool again uses sectionToolName, which
    // returns the tool's real name even where this one shows the product line's.
    return tool.getToolType() == Insp::kBarcodeTool && IsMarqProductLine() ? kMarqSection
                                                                           : tool.name;
}

const Insp::Tool* QueloStatPage::sectionTool(const StatRowNode& section,
                                             const Inspection* inspection) {
    // A negative id marks the section that belongs to the inspection itself, so there is no tool
    // to look for.
    if (inspection == nullptr || section.id < 0)
        return nullptr;
    int32_t place = 0;
    // The counter advances only on sensor tools, because it sits behind the && test. In a list of
    // other, sensor, other, sensor, the id 1 therefore finds the fourth tool. Ids stay valid while
    // the order of the sensor tools does not change.
    for (const Insp::Tool* tool = inspection->firstTool; tool != nullptr; tool = tool->next)
        if (Insp::isSensorTool(tool->getToolType()) && place++ == section.id)
            return tool;
    return nullptr;
}

const char16_t* QueloStatPage::sectionToolName(const StatRowNode& section,
                                               const Inspection* inspection) {
    const Insp::Tool* tool = sectionTool(section, inspection);
    return tool != nullptr ? tool->name : u"";
}

void QueloStatPage::updateFileName(StatRowNode& title) {
    char16_t file[kFileNameUnits];
    // The prefix and the name share the row's name field, so a long file name loses its end there.
    if (GetImageFolderList().Current(file, kFileNameUnits))
        setParts(title.name, {u"File Name: ", file});
    else
        wideStrCopyInto(title.name, u"No Image Found");
}

void QueloStatPage::updateHistoryRows(StatRowNode& section, const Insp::Tool& tool, bool stale) {
    const Rows rows = toolRows(tool.getToolType(), kHistoryTable);
    // A section whose row count differs from its table was not built from that table, and the
    // fixed child indexes below would hit the wrong rows. It is left as it stands.
    if (!holds(section, rows.count))
        return;
    StatRowNode& first = *section.GetChildNode(0);
    StatRowNode& second = *section.GetChildNode(1);
    switch (tool.getToolType()) {
    case Insp::kAreaTool:
    case Insp::kBlemishTool:
    case Insp::kMatchTool: {
        // The three tools keep their statistics in the same structure but as separate members, so
        // each needs its own cast before one piece of code can write the rows.
        const Insp::CountStatistics& s =
            tool.getToolType() == Insp::kAreaTool
                ? static_cast<const Insp::AreaTool&>(tool).statistics
            : tool.getToolType() == Insp::kBlemishTool
                ? static_cast<const Insp::BlemishTool&>(tool).statistics
                : static_cast<const Insp::MatchTool&>(tool).statistics;
        setRangeOrNA(first, s.count, stale);
        setRangeOrNA(second, s.measure, stale);
        setSid(section.GetChildNode(2)->value, kSidNA);
        break;
    }
    case Insp::kSortTool: {
        const Insp::CountStatistics& s =
            static_cast<const Insp::SortTool&>(tool).statistics.overall;
        // The count range outlives a reset.
        setRangeOrNA(first, s.count, false);
        setRangeOrNA(second, s.measure, stale);
        setSid(section.GetChildNode(2)->value, kSidNA);
        break;
    }
    case Insp::kBarcodeTool:
        // As with the Sort tool's count, the stale flag is not passed on, so this range is shown
        // even when the other statistics are marked stale.
        setRangeOrNA(first, static_cast<const Insp::BarcodeTool&>(tool).countTracker, false);
        wideStrCopyInto(second.value, kRangeNA);
        break;
    default:
        break;
    }
}

void QueloStatPage::updateResultRows(StatRowNode& section, const Insp::Tool& tool) {
    const int32_t type = tool.getToolType();
    // Handled before the row count check, because this section also holds a varying number of code
    // rows and would not match its two-entry table.
    if (type == Insp::kBarcodeTool) {
        updateCodeRows(section, static_cast<const Insp::BarcodeTool&>(tool));
        return;
    }
    if (!holds(section, toolRows(type, kResultTable).count))
        return;
    StatRowNode& first = *section.GetChildNode(0);
    StatRowNode& second = *section.GetChildNode(1);
    StatRowNode& last = *section.GetChildNode(section.ChildCount() - 1);
    // The time row is the last one in each of these tables, though its index differs (3 for Sort,
    // 2 for the others), so it is reached from the end.
    setTime(last, tool.myResultExecutionTimeMS, type == Insp::kAreaTool);
    switch (type) {
    case Insp::kAreaTool: {
        const auto& area = static_cast<const Insp::AreaTool&>(tool);
        setFormatted(first.value, "%d", area.myResultBlobs.count);
        areaRange(second, area);
        break;
    }
    case Insp::kBlemishTool: {
        const auto& blemish = static_cast<const Insp::BlemishTool&>(tool);
        setFormatted(first.value, "%d", blemish.myResultPixelCount);
        setFormatted(second.value, "(%u, %u)", uint32_t(blemish.myResultSmallestValidSegment),
                     uint32_t(blemish.myResultLargestValidSegment));
        break;
    }
    case Insp::kMatchTool: {
        const auto& match = static_cast<const Insp::MatchTool&>(tool);
        setFormatted(first.value, "%d", match.myResultMatches.count);
        matchPercent(second, match.myResultMatches);
        break;
    }
    case Insp::kSortTool: {
        const auto& sort = static_cast<const Insp::SortTool&>(tool);
        setFormatted(first.value, "%d", sort.getTotalMatchCount());
        // Written as a pair whatever the number of matches, unlike the Match tool's row, where
        // matchPercent shows a single match as a plain number.
        setRange(second, sort.getOverallMinQuality(), sort.getOverallMaxQuality());
        sortPattern(*section.GetChildNode(2), sort);
        break;
    }
    default:
        break;
    }
}

// The section's id serves as the pool index, the same place that sectionTool counts to. Null for
// the inspection's section and for a place beyond the pools that exist.
StatRowPool* QueloStatPage::codeRowPool(const StatRowNode& section) {
    return section.id >= 0 && section.id < int32_t(mCodeRowPools.size())
               ? &mCodeRowPools[size_t(section.id)]
               : nullptr;
}

// Makes the section hold the Count row, n code rows and the time row; false
// when it cannot.
bool QueloStatPage::fitCodeRows(StatRowNode& section, int32_t codes) {
    StatRowPool* pool = codeRowPool(section);
    if (section.ChildCount() < 2 || pool == nullptr)
        return false;
    // The usual case between showings: the row count has not changed, so nothing is moved and the
    // pool is not touched. The 2 stands for the Count and time rows.
    if (section.ChildCount() == codes + 2)
        return true;
    // Removes the child after the Count row until just the Count and time rows are left. With 3
    // code rows the section goes from 5 children to 2 in three steps, and the time row moves up to
    // index 1.
    while (section.ChildCount() > 2)
        section.RemoveChild(section.GetChildNode(1));
    // Must follow the loop above: the rows have to be out of the section before the pool may hand
    // them out again, or a row could be linked twice.
    pool->ReleaseAll();
    // Each new row goes behind the previous one, starting from the Count row. That keeps the codes
    // in ascending order and the time row last. If the pool gives out, the section has fewer code
    // rows, and the update loop copes because it runs to the actual child count.
    StatRowNode* after = section.GetChildNode(0);
    for (int32_t i = 0; i < codes; ++i) {
        StatRowNode* row = pool->GetStatRowNodwFromPool();
        if (row == nullptr || !section.InsertChildAfter(row, after))
            break;
        after = row;
    }
    return true;
}

void QueloStatPage::updateCodeRows(StatRowNode& section, const Insp::BarcodeTool& tool) {
    int32_t codes = tool.myParamNumBarcodesToLookFor;
    // Bounds the configured number to 1 through kStatCodeRowPoolSize: 0 becomes 1 and 14 becomes
    // 10. The upper bound matches the rows shown at most per section.
    codes = codes < 1 ? 1 : codes > kStatCodeRowPoolSize ? kStatCodeRowPoolSize : codes;
    if (!fitCodeRows(section, codes))
        return;
    const int32_t read = tool.myResultBarcodeCount;
    setFormatted(section.GetChildNode(0)->value, "%d", read);
    setTime(*section.GetChildNode(section.ChildCount() - 1), tool.myResultExecutionTimeMS, false);
    MainFrame* frame = GetMainFrame();
    InspBuf* buffer = frame != nullptr ? frame->GetActiveInspBuf() : nullptr;
    // The count and time are already written at this point. The code rows need the buffer's result
    // code, so without a buffer they keep their texts.
    if (buffer == nullptr)
        return;
    const bool mismatch = GetInspBufResultCode(*buffer) == kResultCompareFailed;
    const int32_t limit = CodeTextLimit(averageCharWidth());
    const char16_t* noRead = LookupSidText(kSidNoRead);
    // Index 0 is the Count row and the last child is the time row, so the loop covers what lies
    // between. With 3 codes wanted and 2 read, rows 1 and 2 show the entries 0 and 1 of the result
    // list and row 3 shows the timeout or no-read text.
    for (int32_t i = 1; i + 1 < section.ChildCount(); ++i) {
        StatRowNode& row = *section.GetChildNode(i);
        setSidFormatted(row.name, kSidBarcodeNumber, "%d", i);
        // A failed data compare is reported on the first code row alone, in place of its text.
        // Later rows still show what was read.
        if (i <= read && i == 1 && mismatch) {
            setSid(row.value, kSidMismatch);
        } else if (i <= read && i <= Insp::kMaxBarcodes &&
                   tool.myResultBarcodes[i - 1] != nullptr) {
            const Insp::Barcode& code = *tool.myResultBarcodes[i - 1];
            codeText(row.value, code.myData, code.myWideData, code.myDataLength,
                     tool.myParamUnicodeEnable, limit);
        } else if (i > read) {
            setSid(row.value,
                   tool.myResultStatus == Insp::kToolTimedOut ? kSidTimeout : kSidNoRead);
        }
        // Decided by the text just shown, so a timeout or a mismatch stays an action row and only
        // the no-read text is dimmed. The handler is set in both cases.
        row.kind = sameText(row.value, noRead) ? StatRowValueDimmed : StatRowAction;
        row.action = OnBarcodeRowAction;
        // Counts from 1, and OnBarcodeRowAction subtracts 1 to reach the stored code.
        row.id = i;
    }
}

void QueloStatPage::updateInputRows(StatRowNode& section, const Insp::Tool& tool,
                                    const Inspection& inspection) {
    const int32_t type = tool.getToolType();
    if (!holds(section, toolRows(type, kInputsTable).count))
        return;
    // In the log view or while the sensor is busy the rows show values only, since their action
    // leads to an editor. This is worked out on each showing because the state can change while
    // the rows remain.
    const int32_t kind = IsLogView() || IsSensorBusy() ? StatRowValue : StatRowAction;
    for (int32_t i = 0; i < section.ChildCount(); ++i)
        section.GetChildNode(i)->kind = kind;
    // Sized for the longest input table, four rows. Tools with three leave the last entry null,
    // and their branches do not touch it.
    StatRowNode* rows[4] = {};
    for (int32_t i = 0; i < section.ChildCount(); ++i)
        rows[i] = section.GetChildNode(i);
    switch (type) {
    case Insp::kAreaTool: {
        const auto& area = static_cast<const Insp::AreaTool&>(tool);
        setRange(*rows[0], area.myParamMinIntensity, area.myParamMaxIntensity);
        setRange(*rows[1], int32_t(area.myParamMinBlobArea), int32_t(area.myParamMaxBlobArea));
        passCountRange(*rows[2], tool, inspection);
        break;
    }
    case Insp::kBlemishTool: {
        const auto& blemish = static_cast<const Insp::BlemishTool&>(tool);
        setFormatted(rows[0]->value, "%d", blemish.myParamEdgeSensitivity);
        setRange(*rows[1], int32_t(blemish.myParamMinEdgeLength),
                 int32_t(blemish.myParamMaxEdgeLength));
        passCountRange(*rows[2], tool, inspection);
        break;
    }
    case Insp::kMatchTool:
    case Insp::kSortTool: {
        // Match and Sort tools share this base, which holds the quality threshold, rotation range
        // and timeout. One cast therefore serves both, and only the third row depends on the type.
        const auto& find = static_cast<const Insp::FeatureFindTool&>(tool);
        setFormatted(rows[0]->value, "%d", find.myParamMatchQualityThreshold);
        setFormatted(rows[1]->value, "%0.1f", double(find.myParamRotationRangeDegrees));
        if (type == Insp::kSortTool)
            setSid(rows[2]->value, passCriteriaSid(tool, inspection));
        else if (!passCountRange(*rows[2], tool, inspection))
            break;
        setParts(rows[3]->name, {LookupSidText(kSidTimeout), u" (ms)"});
        setFormatted(rows[3]->value, "%0.0f", double(find.myParamTimeout));
        break;
    }
    case Insp::kBarcodeTool: {
        const Insp::TestTool* test = testToolOf(inspection);
        if (test == nullptr) {
            std::printf("UpdateBarcodeToolInputTableRows() return NULL\n");
            return;
        }
        const auto* text = static_cast<const Insp::StringCondition*>(
            lastCondition(*test, tool, Insp::kStringCondition));
        // Both conditions must exist before any value is written, although only the string
        // condition is read below. Otherwise the section keeps its texts, and just the row kinds
        // set above have changed.
        if (text == nullptr || lastCondition(*test, tool, Insp::kIntegerRangeCondition) == nullptr)
            return;
        const auto& barcode = static_cast<const Insp::BarcodeTool&>(tool);
        setSid(rows[0]->name, 56);
        setFormatted(rows[0]->value, "%d", barcode.myParamNumBarcodesToLookFor);
        setSid(rows[1]->name, 143);
        setSid(rows[1]->value, text->enabled ? kSidEnabled : kSidDisabled);
        compareData(rows[2]->value, *text);
        setSid(rows[3]->value, symbologySid(barcode.myParamBarcodeSelectList));
        break;
    }
    default:
        break;
    }
}

void QueloStatPage::updateInspectionRows(StatRowNode& section, const Inspection& inspection,
                                         int32_t table, bool stale) {
    if (!holds(section, inspectionRows(table).count))
        return;
    StatRowNode& first = *section.GetChildNode(0);
    StatRowNode& second = *section.GetChildNode(1);
    switch (table) {
    case kHistoryTable:
        if (stale)
            wideStrCopyInto(first.value, u"0");
        else
            setFormatted(first.value, "%d", int32_t(inspection.passCount + inspection.failCount));
        wideStrCopyInto(second.value, u"0");
        wideStrCopyInto(section.GetChildNode(2)->value, kRangeNA);
        break;
    case kResultTable: {
        MainFrame* frame = GetMainFrame();
        // Each step may yield null, in which case the row falls back to the frame number.
        HomeScreenBase* home = frame != nullptr ? frame->GetHomeScreen() : nullptr;
        // The main frame's wait for its first trigger is kept by the overlay.
        if (home != nullptr && home->OverlayCtrl().waitingForTrigger)
            setSid(first.value, kSidWaitingForTrigger);
        else
            setFormatted(first.value, "%d", inspection.InspFrameNumber);
        setTime(second, inspection.TotalInspTime, false);
        break;
    }
    case kInputsTable: {
        // The two Locate tools are found by fixed names as well as type, so a Locate tool under
        // another name does not count as enabled here.
        const Insp::Tool* one = inspection.findToolByNameAndType(kLocate1, Insp::kLocateTool);
        const Insp::Tool* two = inspection.findToolByNameAndType(kLocate2, Insp::kLocateTool);
        const int32_t kind = IsLogView() || IsSensorBusy() ? StatRowValue : StatRowAction;
        StatRowNode& sensitivity = *section.GetChildNode(2);
        StatRowNode& rotation = *section.GetChildNode(3);
        first.kind = kind;
        // Without either tool there is nothing to edit but the setting itself, so the first row
        // keeps its kind and the other three become plain "N/A" values.
        if (one == nullptr && two == nullptr) {
            setSid(first.value, kSidDisable);
            for (StatRowNode* row : {&second, &sensitivity, &rotation}) {
                row->kind = StatRowValue;
                setSid(row->value, kSidNA);
            }
            break;
        }
        for (StatRowNode* row : {&second, &sensitivity, &rotation})
            row->kind = kind;
        setSid(first.value, kSidEnable);
        setFormatted(second.value, "%d", one != nullptr && two != nullptr ? 2 : 1);
        // Without the first Locate tool its sensitivity reads 0 and its
        // rotation as on.
        const auto* locate = static_cast<const Insp::LocateTool*>(one);
        setFormatted(sensitivity.value, "%d",
                     locate != nullptr ? locate->myParamEdgeSensitivity : 0);
        const int32_t relocation = locate != nullptr ? locate->myParamRelocationType : 0;
        // The null test comes first, so a missing first tool reads as rotating despite its
        // relocation type of 0. With the tool present, types 2 and 3 show the enabled text and any
        // other type shows the disabled one.
        const bool rotates = locate == nullptr || relocation == kRelocationRotate ||
                             relocation == kRelocationRotateScale;
        setSid(rotation.value, rotates ? kSidEnable : kSidDisable);
        break;
    }
    default:
        break;
    }
}

void QueloStatPage::updateImagerRows(const InspBuf& buffer) {
    StatRowNode& root = *mRoots[kImagerTable];
    if (!holds(root, int32_t(sizeof kImagerRows / sizeof kImagerRows[0])))
        return;
    const Inspection& inspection = buffer.inspection;
    const DeviceSettings& settings = buffer.settings;
    setFormatted(root.GetChildNode(0)->value, "%d", inspection.Exposure);
    setFormatted(root.GetChildNode(1)->value, "%d", inspection.Gain);
    StatRowNode& trigger = *root.GetChildNode(2);
    // Mode 1 is the one with a period of its own, so a period of 250 adds " (250 ms)" to the
    // trigger's text. The period is left out for the other modes.
    if (settings.TriggerMode == 1)
        setSidFormatted(trigger.value, triggerSid(1), " (%d ms)", settings.InternalTriggerPeriod);
    else
        setSid(trigger.value, triggerSid(settings.TriggerMode));
    setSid(root.GetChildNode(3)->value, strobeSid(settings.InternalStrobeMode));
    setSid(root.GetChildNode(4)->value, strobeSid(settings.ExternalStrobeMode));
    setSid(root.GetChildNode(5)->value, inspection.Resolution == kFullResolution ? 707 : 128);
}

void QueloStatPage::updateSystemRows(const InspBuf& buffer) {
    StatRowNode& root = *mRoots[kSystemTable];
    // Two sections are present only when buildSystemRows finished both. The inner checks on each
    // section's own row count then guard the fixed indexes below.
    if (!holds(root, 2))
        return;
    StatRowNode& io = *root.GetChildNode(0);
    StatRowNode& display = *root.GetChildNode(1);
    setSid(io.name, kSidDiscreteIo);
    setSid(display.name, kSidDisplaySettings);
    const DeviceSettings& s = buffer.settings;
    if (holds(io, 5)) {
        setSid(io.GetChildNode(0)->value, s.InputPolarity == 0 ? 1310 : 1309);
        // Reads the opposite way from most flags: 0 shows as enabled and anything else as
        // disabled.
        setSid(io.GetChildNode(1)->value, s.ActivePullup == 0 ? kSidEnabled : kSidDisabled);
        outputText(io.GetChildNode(2)->value, 1, s.Output1Function, s.Output1Mode);
        outputText(io.GetChildNode(3)->value, 2, s.Output2Function, s.Output2Mode);
        outputText(io.GetChildNode(4)->value, 3, s.Output3Function, s.Output3Mode);
    }
    if (holds(display, 3)) {
        setFormatted(display.GetChildNode(0)->value, "%d sec", s.FailHoldTime);
        setFormatted(display.GetChildNode(1)->value, "%d sec", s.DisplayTimeout);
        setSid(display.GetChildNode(2)->value,
               s.OptimizeDisplayResponse == 1 ? kSidEnabled : kSidDisabled);
    }
}

// ---- the code rows' action --------------------------------------------------------

void QueloStatPage::OnBarcodeRowAction(StatRowNode* row) {
    StatRowNode* section = row != nullptr ? row->Parent() : nullptr;
    if (section == nullptr)
        return;
    MainFrame* frame = GetMainFrame();
    InspBuf* buffer = frame != nullptr ? frame->GetActiveInspBuf() : nullptr;
    const Inspection* shown = buffer != nullptr ? &buffer->inspection : nullptr;
    // Recorded ahead of the buffer check, so the selection changes even when the method returns
    // right after it. It takes the tool's real name, not the title that the section shows.
    SelectedToolRef::Set(GetSelectedToolRef(), sectionToolName(*section, shown), -1, nullptr);
    if (buffer == nullptr)
        return;
    removeFromMainFrame();
    MenuHost& host = GetMenuHost();
    host.MarkOpenedFromStatistics();
    // The section's own tool: the first Barcode tool's codes are not the
    // second's.
    const Insp::Tool* tool = sectionTool(*section, shown);
    if (tool == nullptr || tool->getToolType() != Insp::kBarcodeTool)
        return;
    const auto& barcode = static_cast<const Insp::BarcodeTool&>(*tool);
    const int32_t code = row->id;
    const int32_t read = barcode.myResultBarcodeCount;
    // The range checks come before the array access and must stay in that order. The row's id
    // counts from 1: with 2 codes read, row 3 takes this branch, while row 2 goes on to entry 1 of
    // the result list.
    if (code > read || code < 1 || code > Insp::kMaxBarcodes ||
        barcode.myResultBarcodes[code - 1] == nullptr) {
        HelpWnd* help = GetHomeLinks().helpWindow;
        if (help == nullptr)
            return;
        help->SetTopic(kSidNoRead, kSidNoReadHelp);
        char16_t number[kStatRowTextUnits];
        setFormatted(number, "%d", code);
        char16_t title[kHelpTitleUnits];
        // Builds a title such as the barcode text and number 3, " - " and the no-read text, cut to
        // 95 characters. It repeats the numbering of the row that was chosen.
        joinInto(title, kHelpTitleUnits,
                 {LookupSidText(kSidBarcodeNumber), number, u" - ", LookupSidText(kSidNoRead)});
        help->SetTitleText(title);
        frame->Add(help);
        return;
    }
    const Insp::Barcode& data = *barcode.myResultBarcodes[code - 1];
    // The compare screen receives the index counted from 0, unlike the row's id, and the number of
    // codes the tool is set to look for rather than the number it read.
    host.OpenBarcodeCompare(code - 1, barcode.myParamNumBarcodesToLookFor,
                            buffer->inspection.InspFrameNumber, data.myData, data.myWideData,
                            data.myDataLength);
}
