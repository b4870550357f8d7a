/*
 * Turns the entries of a saved log file into a two-column grid under a line of device counters.
 * LoadSystemLog drives the work: it finds and reads the file, then either leaves through refuse
 * with a message box or writes the header line, sizes the grid and adds one row per entry. The
 * helpers at the top build the texts, colours and cell prompts that AddHeaderRow and AddLogRow
 * place. The file data lives in a local of LoadSystemLog, so later layout changes work on the
 * cells already in the grid. SetTableRows is called with the table taken off the window, and it
 * reads timeColumnShown for the column widths.
 */
#include "gui/system/SystemLogWnd.h"

#include "datastore/files/ImageFolder.h"
#include "datastore/files/SysLogEvents.h"
#include "datastore/files/SystemLogFile.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kTitleId = 2;
constexpr uint16_t kHelpId = 4;
constexpr uint16_t kBackId = 5;
constexpr uint16_t kTimeColumnId = 7;
constexpr uint16_t kHeaderLineId = 2222;
// Clicks from these ids are swallowed in Message and do not reach PegWindow.
constexpr uint16_t kIgnoredIds[] = {3, 6};

constexpr uint16_t kTextBoxStyle = 0x2581;
constexpr uint16_t kCellStyle = 0x6041;
constexpr int32_t kTitleLength = 1000;
constexpr int32_t kTitleGap = 2;
constexpr int32_t kTitleInset = 3;
constexpr int32_t kHeaderLineHeight = 24;
constexpr int32_t kTableTopShift = 13;
constexpr int32_t kTableBottomShift = 3;
constexpr int32_t kCellPadding = 10;

constexpr int32_t kRowHeight = 20;
constexpr int32_t kMinRows = 4;
constexpr int32_t kTimeColumnWidth = 110;
constexpr int32_t kEventColumnMargin = 7;
// Longer names are left out of the part before the message; the text and second integer forms
// apply their own limit instead.
constexpr int32_t kMaxQuotedName = 30;

constexpr uint16_t kSystemLogSid = 1593;
constexpr uint16_t kNotFoundSid = 1594;
constexpr uint16_t kWarningSid = 1702;
constexpr uint16_t kOtherGenerationSid = 625;
constexpr uint16_t kBadVersionSid = 626;
// Starts with a space because it is joined directly to the end of the bad version message.
constexpr const char16_t* kVersionRange = u" 1.0.0 - 1.1.2.";
constexpr uint16_t kHourCountSid = 581;
constexpr uint16_t kUpTimerSid = 588;
constexpr uint16_t kTimeSid = 1587;
constexpr uint16_t kEventsSid = 1586;
constexpr uint16_t kNotAvailableSid = 1046;
constexpr uint16_t kBootSid = 1589;
constexpr uint16_t kInspectionSetSid = 224;
constexpr int32_t kPathUnits = 512;
constexpr int32_t kEnglish = 0;
// Lies outside the levels 1 and 2 that rowColour tests, so it gives a row no level colour.
constexpr int32_t kUnknownLevel = 4;
constexpr uint16_t kOkButton = 1;

constexpr COLORVAL kTitleRowColour = 0xBDE0;
constexpr COLORVAL kLevel1Colour = 0xB800;
constexpr COLORVAL kBootColour = 0x05E0;
constexpr COLORVAL kInspectionSetColour = 0x05F7;

// The value word as the value form reads it.
template <typename T> T valueAs(const SystemLogEntry& entry) {
    // The bits are copied, not converted: the word 0x3F800000 gives 1.0 as a float and 1065353216
    // as an int32_t. T must be no wider than the 32-bit word, or memcpy would read past it.
    const uint32_t word = SystemLogEntryValue(entry);
    T value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// Cell widths are measured with the wide font whenever there is one, even if the cell is drawn in
// another font.
const PegFont* measureFont() {
    const PegFont* wide = WideFont();
    return wide != nullptr ? wide : &kLatinFont15;
}

const PegFont* cellFont() {
    return LanguageFont(&kLatinFont15);
}

// Rectangles include their right and bottom edges, hence the - 1: a text 80 pixels wide gets 90
// with the padding and spans 0 to 89, and a row spans 0 to 19. The prompt is allocated here and
// handed to the grid by the callers.
PegPrompt* cellPrompt(const std::u16string& text, COLORVAL colour, const PegFont* font) {
    const int32_t width = TextWidth(text.c_str(), measureFont()) + kCellPadding;
    auto* prompt =
        new PegPrompt(PegRect(0, 0, width - 1, kRowHeight - 1), text.c_str(), 0, kCellStyle, font);
    prompt->SetTextColors(colour, colour);
    return prompt;
}

// The order of the tests is the priority. An unknown event is white whatever its level, and level
// 1 or 2 wins over the boot and inspection set colours, so a boot event of level 2 is yellow.
COLORVAL rowColour(bool known, int32_t level, int32_t messageSid) {
    if (!known)
        return kWhite;
    if (level == 1)
        return kLevel1Colour;
    if (level == 2)
        return kYellow;
    if (messageSid == kBootSid)
        return kBootColour;
    if (messageSid == kInspectionSetSid)
        return kInspectionSetColour;
    return kWhite;
}

// Hour count and time are joined by a dash. On models with Ethernet or a serial port a source of 1
// to 3 adds its mark: hour count 12 with source 2 gives "12-", the time and " (C)". Other sources
// add nothing, which also keeps the index inside kSourceMarks.
std::u16string timeText(const SystemLogEntry& entry, uint32_t tickRate) {
    char time[kTickTimeChars];
    FormatTicksAsTime(SystemLogEntryUpTimer(entry), tickRate, time, sizeof time);
    char text[48];
    std::snprintf(text, sizeof text, "%u-%s", SystemLogEntryHourCount(entry), time);
    std::u16string result = WidenText(text);
    if (HasEthernet() || HasSerialPort()) {
        static constexpr const char16_t* kSourceMarks[] = {u" (D)", u" (C)", u" (I)"};
        const uint32_t source = SystemLogEntrySource(entry);
        if (source >= 1 && source <= 3)
            result += kSourceMarks[source - 1];
    }
    return result;
}

// Builds the event number, the quoted name, the message and the value, in that order. Event 12
// with name Job1 and the value 2.5 in the one decimal form reads [12] "Job1", the message text,
// then 2.5. For the two forms that use the name as the value, the name moves behind the message.
std::u16string eventText(const SystemLogEntry& entry, int32_t event, int32_t messageSid,
                         int32_t valueForm) {
    char16_t units[kSystemLogNameUnits];
    SystemLogEntryName(entry, units);
    // A name that fills the whole field has no terminator; find then returns the end of the array
    // and all units are taken.
    const std::u16string name(units, std::find(units, units + kSystemLogNameUnits, u'\0'));
    const int32_t nameLength = static_cast<int32_t>(name.size());
    const bool nameForm = valueForm == kSysLogText || valueForm == kSysLogInteger2;

    std::u16string text = u"[" + IntToText(event) + u"] ";
    if (!nameForm && nameLength >= 1 && nameLength <= kMaxQuotedName)
        text += u"\"" + name + u"\" ";
    if (messageSid > 0)
        text += SidString(static_cast<uint16_t>(messageSid));
    // Stays empty for the forms that append the name themselves and for those without a value, so
    // the final join adds nothing.
    char value[48] = "";
    switch (valueForm) {
    case kSysLogOneDecimal:
        std::snprintf(value, sizeof value, " %0.1f", double(valueAs<float>(entry)));
        break;
    case kSysLogInteger:
        std::snprintf(value, sizeof value, " %d", valueAs<int32_t>(entry));
        break;
    case kSysLogText:
        // A name that fills the field, or all of it but one unit, is left out. An empty name
        // passes and shows as a pair of quotes.
        if (nameLength < kSystemLogNameUnits - 1)
            text += u" \"" + name + u"\"";
        break;
    case kSysLogInteger2:
        // Appended without a space or quotes, unlike the text form.
        if (nameLength < kSystemLogNameUnits - 1)
            text += name;
        break;
    default:
        break;
    }
    return text + WidenText(value);
}

void closeBox(const PegMessage&) {
    GetMenuHost().CloseMessageBox();
}

} // namespace

// The children are made with empty rectangles where place sets them later, so place must run after
// all of them exist.
SystemLogWnd::SystemLogWnd()
    : PegWindow(LogicalScreenRect(), 0, kFrameThin),
      timeButton(
          MakeCornerButton(kTimeColumnId, kTableCollapseButton, kTableCollapseButtonPressed)),
      helpButton(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      title(new PegTextBox(PegRect(), kTitleId, kTextBoxStyle, LookupSidText(kSystemLogSid),
                           kTitleLength, &kLatinFont17)),
      headerLine(new PegTextBox(PegRect(), kHeaderLineId, kTextBoxStyle, u"Hour Count:", 0,
                                &kLatinFont15)),
      table(new TableWnd(GetWindowBodyRect(), 5, 2)),
      backButton(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)) {
    SetColor(kBlack);
    title->SetColor(kYellow);
    title->SetTextColors(kBlack, kBlack);
    headerLine->SetColor(kBlack);
    headerLine->SetTextColors(kYellow, kYellow);
    table->SetColor(kBlack);
    table->SetScrollMode(kScrollAutoVertical);
    timeButton->Resize(GetTopLeftCornerRect());
    Add(timeButton);
    Add(helpButton);
    Add(title);
    Add(headerLine);
    Add(table);
    Add(backButton);
    place();
}

SystemLogWnd::~SystemLogWnd() = default;

// Sets the rectangles that depend on the screen layout, for the constructor and for Relayout. The
// header line starts at the bottom edge of the corner button: with that edge at 40 it covers 40 to
// 63. The title fits between the two top corners, and the table starts 13 pixels below the top of
// the body to leave room for the header line.
void SystemLogWnd::place() {
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect body = GetWindowBodyRect();
    helpButton->Resize(topRight);
    backButton->Resize(GetBottomLeftCornerRect());
    headerLine->Resize(
        PegRect(body.left, topLeft.bottom, body.right, topLeft.bottom + kHeaderLineHeight - 1));
    title->Resize(PegRect(topLeft.right + kTitleGap, topLeft.top + kTitleInset,
                          topRight.left - kTitleGap, topLeft.bottom - kTitleInset));
    table->Resize(
        PegRect(body.left, body.top + kTableTopShift, body.right, body.bottom + kTableBottomShift));
}

void SystemLogWnd::Relayout(const PegRect& rect) {
    Resize(rect);
    place();
    Remove(table);
    // The column widths follow the body width, so they are worked out again here. Without a
    // rebuild the count has no effect, and the grid keeps its size and cells.
    SetTableRows(0, false);
    Add(table);
}

int SystemLogWnd::Message(const PegMessage& m) {
    if (m.type == SignalType(kHelpId, kSignalClicked)) {
        // The link may be unset; the click then counts as handled and does nothing.
        if (GetHomeLinks().showHelp != nullptr)
            GetHomeLinks().showHelp();
        return 0;
    }
    if (m.type == SignalType(kBackId, kSignalClicked)) {
        GoBackHome();
        return 0;
    }
    if (m.type == SignalType(kTimeColumnId, kSignalClicked)) {
        toggleTimeColumn();
        return 0;
    }
    for (uint16_t id : kIgnoredIds)
        if (m.type == SignalType(id, kSignalClicked))
            return 0;
    return PegWindow::Message(m);
}

void SystemLogWnd::toggleTimeColumn() {
    // Must change before SetTableRows, which reads it to choose the widths. The event column takes
    // up the space the time column gives away, and the log is not read again.
    timeColumnShown = !timeColumnShown;
    Remove(table);
    SetTableRows(0, false);
    Add(table);
    const bool shown = timeColumnShown;
    // The pictures show what the next press does: collapse while the column is visible, expand
    // while it is hidden.
    timeButton->SetReleasedBitmap(shown ? &kTableCollapseButton : &kTableExpandButton);
    timeButton->SetPressedBitmap(shown ? &kTableCollapseButtonPressed : &kTableExpandButtonPressed);
    RedrawMainFrame();
}

// Sets the column widths and, on a rebuild, the number of rows. A short log is filled up with
// blank rows to the number that fits: a body height of 200 gives (200 + 7) / 20 - 3 = 7, so 3
// entries still make 7 rows and 700 entries make 500. The grid gets one more for the header row.
void SystemLogWnd::SetTableRows(int32_t count, bool rebuild) {
    const PegRect body = GetWindowBodyRect();
    const int32_t fit = std::max(kMinRows, (body.bottom - body.top + 7) / kRowHeight - 3);
    const int32_t rows = count < fit ? fit : std::min(count, kSystemLogMaxRows);
    PegTable* grid = table->Table();
    if (rebuild)
        grid->SetGridSize(rows + 1, 2);
    const int32_t width = body.right - body.left;
    grid->SetColumnWidth(0, timeColumnShown ? kTimeColumnWidth : 0);
    // With a body width of 310 the columns are 110 and 193 wide, or 0 and 303 with the time column
    // hidden; the 7 pixels left over are the margin.
    grid->SetColumnWidth(1, width - (timeColumnShown ? kTimeColumnWidth : 0) - kEventColumnMargin);
    if (rebuild)
        for (int32_t r = 0; r <= rows; ++r)
            grid->SetRowHeight(r, kRowHeight);
    grid->Layout();
    table->CheckScrollBars();
}

// Fills row 0, so the grid must have been sized first; the log rows start at 1.
void SystemLogWnd::AddHeaderRow() {
    const PegFont* font = LanguageFont(nullptr);
    PegTable* grid = table->Table();
    grid->SetCellClient(0, 0, cellPrompt(SidString(kTimeSid), kTitleRowColour, font));
    grid->SetCellClient(0, 1, cellPrompt(SidString(kEventsSid), kTitleRowColour, font));
}

// Both cells share one colour, which depends on the event being known. The entry must already be
// in the current format, since the text helpers read its fields through the SystemLogEntry
// accessors.
void SystemLogWnd::AddLogRow(int32_t row, const SystemLogEntry& entry, int32_t event,
                             int32_t messageSid, int32_t level, int32_t valueForm,
                             uint32_t tickRate) {
    const COLORVAL colour = rowColour(IsKnownSysLogEvent(event), level, messageSid);
    PegTable* grid = table->Table();
    grid->SetCellClient(row, 0, cellPrompt(timeText(entry, tickRate), colour, cellFont()));
    grid->SetCellClient(
        row, 1, cellPrompt(eventText(entry, event, messageSid, valueForm), colour, cellFont()));
}

// Leaves for the home screen first and puts the box up afterwards, so the box is shown over home
// and not over this window.
void SystemLogWnd::refuse(uint16_t titleSid, const char16_t* text) {
    GoBackHome();
    GetMenuHost().ShowMessageText(LookupSidText(titleSid), text, kOkButton, closeBox);
}

bool SystemLogWnd::LoadSystemLog() {
    // Cleared before any step that can fail, so a refused file does not leave the rows of an
    // earlier log behind.
    table->ClearCells(true);
    char16_t path[kPathUnits];
    if (!GetSystemLogPath(path, kPathUnits))
        return false;
    SystemLogFile log;
    switch (LoadSystemLogFile(PathBytes(path), log)) {
    case kSystemLogOk:
        break;
    case kSystemLogOtherGeneration:
        refuse(kWarningSid, LookupSidText(kOtherGenerationSid));
        return false;
    case kSystemLogBadVersion:
        refuse(kSystemLogSid, (SidString(kBadVersionSid) + kVersionRange).c_str());
        return false;
    default:
        refuse(kSystemLogSid, LookupSidText(kNotFoundSid));
        return false;
    }

    std::u16string header =
        SidString(kHourCountSid) + u" " + WidenText(std::to_string(log.hourCount));
    // A zero up timer means there is none to show, and the header ends after the hour count.
    // English separates the two parts with ten spaces, other languages with one.
    if (log.upTimer != 0) {
        int32_t language = kEnglish;
        DevSettingsGetLanguageIndex(language);
        char time[kTickTimeChars];
        FormatTicksAsTime(log.upTimer, log.tickRate, time, sizeof time);
        header += std::u16string(language == kEnglish ? 10 : 1, u' ') + SidString(kUpTimerSid) +
                  u" " + WidenText(time);
    }
    headerLine->DataSet(header.c_str());

    const int32_t count = static_cast<int32_t>(log.entryCount);
    Remove(table);
    SetTableRows(count, true);
    Add(table);
    AddHeaderRow();
    // The file holds the oldest entry first, so row r takes entry count - r. With 700 entries,
    // rows 1 to 500 take entries 699 down to 200; with none, the loop is skipped and just the
    // header row remains.
    for (int32_t row = 1; row <= std::min(count, kSystemLogMaxRows); ++row) {
        SystemLogEntry entry;
        GetSystemLogEntry(log, static_cast<uint32_t>(count - row), entry);
        // Version 1 entries are converted in place, before any field is read. A failed conversion
        // is reported on the console and the row is still added.
        if (log.entryFormat == kSystemLogEntryFormatV1 && !GetLogEntryFromV1(&entry, &entry))
            std::printf("error in GetLogEntryFromV1\n");
        const int32_t event = static_cast<int32_t>(SystemLogEntryEvent(entry));
        // An event the tables do not know keeps these defaults: the "not available" message, no
        // level colour and no value.
        int32_t messageSid = kNotAvailableSid;
        int32_t level = kUnknownLevel;
        int32_t valueForm = kSysLogNoValue;
        if (IsKnownSysLogEvent(event)) {
            messageSid = SysLogEventToMessage(event);
            level = SysLogEventClass(event);
            valueForm = SysLogEventValueForm(event);
        }
        AddLogRow(row, entry, event, messageSid, level, valueForm, log.tickRate);
    }
    // The cells came after the layout made in SetTableRows, so the grid is laid out once more
    // before the scroll bars are checked.
    table->Table()->Layout();
    table->CheckScrollBars();
    return true;
}
