/*
 * Shows the entries of one COMMS.LOG section as a table under a fixed column header, and opens
 * single rows in the detail window. Open picks the log type and calls LoadLog, which reads the
 * file and fills the shared log behind GetChannelLog. RefreshList then sizes the table with
 * CreateList and fills it from the bottom up through AddRow, which takes the text from rowData and
 * maskLogin and the picture from iconFor. newestSequence and newestLength outlive a refresh, so
 * the next one can tell whether the newest entry has changed.
 */
#include "gui/comms/ChannelLogWnd.h"

#include "datastore/files/CommsLogFile.h"
#include "datastore/files/ImageFolder.h"
#include "datastore/files/SystemLogFile.h"
#include "datastore/files/VCIChannelLog.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/ChannelLogDetail.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr uint16_t kTitleId = 1;
constexpr uint16_t kHelpId = 2;
constexpr uint16_t kBackId = 3;
constexpr uint16_t kTableButtonId = 5;

constexpr uint16_t kCommunicationLogSid = 140;
constexpr uint16_t kTimeSid = 1587;
constexpr uint16_t kTotalErrorsSid = 1617;
constexpr uint16_t kDescriptionSid = 115;
// Capacity of the path buffer, counted in char16_t units and not in bytes.
constexpr int32_t kPathUnits = 512;

struct LogTypeTexts {
    int32_t type;
    uint16_t titleSid;
    uint16_t helpSid;
};
// Searched by typeTexts. A type that is not listed here leaves the title as it is in Open and is
// handled like industrial Ethernet in onHelp.
constexpr LogTypeTexts kLogTypes[] = {
    {kCommandChannelLog, 130, 808},
    {kDataExportLog, 525, 809},
    {kImageExportLog, 1023, 810},
    {kIndustrialEthernetLog, 1038, 811},
};

constexpr int32_t kTimeColumnWidth = 110;
constexpr int32_t kIconColumnWidth = 20;
constexpr int32_t kDataColumnMargin = 45; // and the time column when shown
constexpr int32_t kRowHeight = 20;
constexpr int32_t kListTopShift = 30;
constexpr int32_t kListBottomShift = 3;
constexpr int32_t kHeaderTop = 5;
constexpr int32_t kHeaderBottom = 35;
constexpr int32_t kHeaderLineHeight = 18;
constexpr int32_t kHeaderTimeWidth = 100;
constexpr int32_t kCellPadding = 10;
constexpr int32_t kNoEntryWidth = 200;
// rowData yields at most 76 bytes and the three dots, 79 characters, which stays below this.
constexpr int32_t kDataBoxChars = 80;
constexpr int32_t kDetailButtonWidth = 20;
constexpr int32_t kDetailButtonHeight = 19;

// A part of this many bytes or more shows this many and "...".
constexpr uint32_t kShownBytes = 76;
constexpr const char* kMore = "...";
// What follows the command word "LOGIN " is the password: never shown.
constexpr uint32_t kLoginCommandBytes = 6;

constexpr COLORVAL kHeaderColour = 0xBDE0;

// Rectangles include their right and bottom edges, so a prompt of width 100 spans 0 to 99.
PegPrompt* prompt(const std::u16string& text, int32_t width, COLORVAL colour) {
    auto* p = new PegPrompt(PegRect(0, 0, width - 1, kRowHeight - 1), text.c_str(), 0,
                            kFrameNone | kJustifyLeft | kStyleTransparent, &kLatinFont15);
    p->SetTextColors(colour, colour);
    return p;
}

PegPrompt* fittedPrompt(const std::u16string& text, COLORVAL colour) {
    return prompt(text, TextWidth(text.c_str(), &kLatinFont15) + kCellPadding, colour);
}

// The bytes a row shows of an entry and the length it reports. Offsets and
// lengths come from the file: they are kept to the 76 bytes the entry holds.
struct RowData {
    std::string shown;
    uint32_t length = 0;
};

// For a split entry, value is the offset at which the second part begins. With value 20 and
// dataLength 50, the first row shows bytes 0 to 19 and reports 20, the second shows bytes 20 to 49
// and reports 30.
RowData rowData(const ChannelLogEntry& entry, int32_t kind) {
    const char* data = reinterpret_cast<const char*>(entry.data);
    // Text ends at its first NUL or, if it has none, after kChannelLogDataBytes. The kind of row
    // plays no part here, and the reported length is still dataLength.
    if (entry.IsText())
        return {std::string(data, std::find(data, data + kChannelLogDataBytes, '\0')),
                entry.dataLength};
    uint32_t offset = 0;
    uint32_t length = entry.dataLength;
    if (kind == kBeforeSplitRow) {
        length = std::min(entry.value, entry.dataLength);
    } else if (kind == kAfterSplitRow) {
        // An offset beyond the message is cut to dataLength, which keeps the unsigned subtraction
        // below from wrapping. The second row is then empty with length 0.
        offset = std::min(entry.value, entry.dataLength);
        length = entry.dataLength - offset;
    }
    // from is limited first so that the subtraction for held cannot wrap below zero. The reported
    // length stays uncut: a whole message of 500 bytes is listed with its first 76 and still
    // reports 500.
    const uint32_t from = std::min(offset, kChannelLogDataBytes);
    const uint32_t held = std::min(length, kChannelLogDataBytes - from);
    RowData row{std::string(data + from, std::min(held, kShownBytes)), length};
    if (length >= kShownBytes)
        row.shown += kMore;
    return row;
}

// Every character after the command word, wherever the row starts in the
// message; line ends stay, so the lines can still be told apart.
void maskLogin(const ChannelLogEntry& entry, int32_t kind, std::string& shown) {
    // Only the row's copy of the text is altered; the entry in the log keeps its bytes.
    if (!entry.IsLoginCommand())
        return;
    // Position in the message of the row's first character; text rows use 0 because rowData shows
    // them from the start. A row that starts at 0 keeps its first six characters, while one that
    // starts at 10 is starred from its first character on, appended dots included.
    const uint32_t start =
        kind == kAfterSplitRow && !entry.IsText() ? std::min(entry.value, entry.dataLength) : 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (start + i >= kLoginCommandBytes && shown[i] != '\r' && shown[i] != '\n')
            shown[i] = '*';
}

// Returns null for a type without texts, so callers have to check.
const LogTypeTexts* typeTexts(int32_t type) {
    for (const LogTypeTexts& t : kLogTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

} // namespace

// The children are made with empty rectangles and get their places from the Resize at the end.
// That call runs this class's own version, which uses all three children, so they must exist by
// then.
ChannelLogRow::ChannelLogRow(PegThing* listWindow, const std::string& shown,
                             const std::u16string& length)
    : PegWindow(PegRect(0, 0, 99, kRowHeight - 1)), owner(listWindow),
      dataBox(new AdvEditBox(PegRect(), kChannelLogDataBoxId, kFrameNone | kJustifyLeft,
                             reinterpret_cast<const uint8_t*>(shown.data()),
                             static_cast<int32_t>(shown.size()), kDataBoxChars, false, false)),
      detailButton(new DualTextButton(PegRect(), kChannelLogDetailButtonId, &kLogDetailButton,
                                      &kLogDetailButtonPressed, uint16_t(0), uint16_t(0),
                                      kStyleEnabled)),
      lengthPrompt(new PegPrompt(PegRect(), length.c_str())) {
    SetColor(kBlack);
    dataBox->SetColor(kBlack);
    dataBox->SetTextColors(kWhite, kWhite);
    Add(dataBox);
    Add(detailButton);
    Add(lengthPrompt);
    Resize(mReal);
}

// The click is handed on unchanged because onDetail finds the row by the button in the message's
// source. Without an owner it takes the ordinary route.
int ChannelLogRow::Message(const PegMessage& m) {
    if (m.type == SignalType(kChannelLogDetailButtonId, kSignalClicked) && owner != nullptr)
        return owner->Message(m);
    return PegWindow::Message(m);
}

// With left 0 and right 99 the button covers 80 to 99 and the data box 0 to 79.
void ChannelLogRow::Resize(const PegRect& rect) {
    PegWindow::Resize(rect);
    const int32_t buttonLeft = rect.right - kDetailButtonWidth + 1;
    dataBox->Resize(PegRect(rect.left, rect.top, buttonLeft - 1, rect.bottom));
    detailButton->Resize(
        PegRect(buttonLeft, rect.top, rect.right, rect.top + kDetailButtonHeight - 1));
    // The right edge lies one before the left, so the prompt takes no room in the row. It only
    // keeps the text that LengthText returns.
    lengthPrompt->Resize(PegRect(rect.left, rect.top, rect.left - 1, rect.bottom));
}

const std::u16string& ChannelLogRow::LengthText() const {
    return lengthPrompt->Text();
}

// The column header is a one-row table with the same three columns as the list, kept apart so that
// it stays in place while the list scrolls. There is no list yet: CreateList makes it once there
// are rows to show.
ChannelLogWnd::ChannelLogWnd()
    : PegWindow(LogicalScreenRect()),
      title(new PegPrompt(PegRect(), LookupSidText(kCommunicationLogSid), kTitleId,
                          kFrameNone | kJustifyCenter, &kLatinFont17)),
      tableButton(
          MakeCornerButton(kTableButtonId, kTableCollapseButton, kTableCollapseButtonPressed)),
      helpButton(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      backButton(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      headerLine(new PegTextBox(PegRect(), 0, kFrameNone | kJustifyLeft, u"Hour Count:", 0,
                                &kLatinFont15)),
      columnHeader(new TableWnd(GetWindowBodyRect(), 1, 3)) {
    SetColor(kBlack);
    title->SetColor(kYellow);
    title->SetTextColors(kBlack, kBlack);
    headerLine->SetColor(kBlack);
    headerLine->SetTextColors(kYellow, kYellow);
    columnHeader->SetColor(kBlack);
    columnHeader->ClearCells(true);
    PegTable* grid = columnHeader->Table();
    grid->SetCellClient(0, 0, prompt(SidString(kTimeSid), kHeaderTimeWidth, kHeaderColour));
    grid->SetCellClient(0, 1, prompt(u"", kIconColumnWidth, kHeaderColour));
    grid->SetCellClient(0, 2, fittedPrompt(SidString(kDescriptionSid), kHeaderColour));
    Add(title);
    Add(tableButton);
    Add(helpButton);
    Add(backButton);
    Add(headerLine);
    Add(columnHeader);
    place();
    LayoutColumns();
}

// A list that RefreshList has detached belongs to no window and must be deleted here. An attached
// one is left to its parent.
ChannelLogWnd::~ChannelLogWnd() {
    if (list != nullptr && list->Parent() == nullptr)
        delete list;
}

void ChannelLogWnd::place() {
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect body = GetWindowBodyRect();
    tableButton->Resize(topLeft);
    helpButton->Resize(topRight);
    backButton->Resize(GetBottomLeftCornerRect());
    title->Resize(
        PegRect(topLeft.right + 2, topLeft.top + 3, topRight.left - 2, topLeft.bottom - 3));
    headerLine->Resize(
        PegRect(body.left, topLeft.bottom + 1, body.right, topLeft.bottom + kHeaderLineHeight));
    columnHeader->Resize(
        PegRect(body.left, body.top + kHeaderTop, body.right, body.top + kHeaderBottom));
    if (list != nullptr)
        list->Resize(PegRect(body.left, body.top + kListTopShift, body.right,
                             body.bottom + kListBottomShift));
}

// place comes first, so that the list has its new size when LayoutColumns checks the scroll bars.
void ChannelLogWnd::Relayout(const PegRect& rect) {
    Resize(rect);
    place();
    LayoutColumns();
}

// The time column is shown again on opening, even if it was hidden before. After a false result
// the list and header line still hold their former contents, since LoadLog changes them only once
// it has found the section.
bool ChannelLogWnd::Open(int32_t type) {
    logType = type;
    if (const LogTypeTexts* texts = typeTexts(type))
        title->DataSet(LookupSidText(texts->titleSid));
    timeColumnShown = true;
    tableButton->SetReleasedBitmap(&kTableCollapseButton);
    tableButton->SetPressedBitmap(&kTableCollapseButtonPressed);
    const bool loaded = LoadLog();
    // Needed even when nothing was loaded: the column header must get back the width of a time
    // column that was hidden.
    LayoutColumns();
    return loaded;
}

// True means that the section was found. The list and header line are renewed only if the log also
// accepts the section's bytes.
bool ChannelLogWnd::LoadLog() {
    char16_t path[kPathUnits];
    std::vector<uint8_t> file;
    CommsLogSection section;
    if (!GetCommsLogPath(path, kPathUnits) || !ReadCommsLogFile(PathBytes(path), file) ||
        !FindCommsLogSection(file.data(), file.size(), logType, section))
        return false;
    // AddRow formats the entry times with this rate, so it is stored before RefreshList runs.
    tickRate = section.tickRate;
    char upTimer[kTickTimeChars];
    FormatTicksAsTime(section.upTimer, section.tickRate, upTimer, sizeof upTimer);
    if (GetChannelLog().LoadFromBytes(file.data() + section.start, section.size)) {
        SetHeaderLine(section.hourCount, upTimer);
        RefreshList();
    }
    return true;
}

// The error count comes from the shared log, so the log has to be loaded before this is called.
void ChannelLogWnd::SetHeaderLine(uint32_t hourCount, const char* upTimer) {
    const std::u16string text = SidString(kTimeSid) + u" " + WidenText(std::to_string(hourCount)) +
                                u"-" + WidenText(upTimer) + u"          " +
                                SidString(kTotalErrorsSid) + u" " +
                                WidenText(std::to_string(GetChannelLog().GetErrorCount()));
    headerLine->DataSet(text.c_str());
}

// Rows are filled from the last one upwards. With entries 0, 1 and 2, of which 1 is split, row 3
// shows entry 2, rows 2 and 1 show the second and first part of entry 1, and row 0 shows entry 0.
void ChannelLogWnd::RefreshList() {
    const VCIChannelLog& log = GetChannelLog();
    // Signed 64-bit, so that an empty log gives -1 and not a huge sequence number.
    const int64_t newest = int64_t{log.GetCount()} - 1;
    int64_t rows = log.GetCount();
    // Flagged entries count once more because a split entry fills two rows. The search begins
    // kChannelLogMaxRows before the newest entry, as older ones would not fit in the list anyway.
    if (newest >= 0)
        rows += log.CountFlagged(
            static_cast<uint32_t>(std::max<int64_t>(0, newest - kChannelLogMaxRows)),
            static_cast<uint32_t>(newest));
    // The list is only detached here, so a later refresh can use it again if the row count
    // matches.
    if (rows == 0) {
        if (list != nullptr && list->Parent() != nullptr)
            list->Parent()->Remove(list);
        rowsShown = 0;
        return;
    }
    CreateList(static_cast<int32_t>(std::min<int64_t>(rows, kChannelLogMaxRows)));
    const ChannelLogEntry* newestEntry = log.GetEntry(static_cast<uint32_t>(newest));
    int64_t sequence = newest;
    for (int32_t row = rowsShown - 1; row >= 0; --sequence) {
        const ChannelLogEntry* entry =
            sequence >= 0 ? log.GetEntry(static_cast<uint32_t>(sequence)) : nullptr;
        // Rows left over at the top have no entry. One stamped later than the newest cannot belong
        // before it, so it is shown as empty too.
        if (entry == nullptr || entry->stamp > newestEntry->stamp) {
            addEmptyRow(row--);
        } else if (entry->HasFlag0800()) {
            AddRow(row--, static_cast<uint32_t>(sequence), kAfterSplitRow);
            // A split entry that meets the top row shows only its second part.
            if (row >= 0)
                AddRow(row--, static_cast<uint32_t>(sequence), kBeforeSplitRow);
        } else {
            AddRow(row--, static_cast<uint32_t>(sequence), kWholeEntryRow);
        }
    }
    // Stored after the loop because iconFor has to compare with the length from the previous
    // refresh.
    newestLength = newestEntry->dataLength;
    list->Table()->Layout();
    list->CheckScrollBars();
    // An offset far beyond the last row asks for the bottom, where the newest entry is.
    list->ScrollTo(0, INT32_MAX / 2);
    if (list->Parent() == nullptr)
        Add(list);
    list->Invalidate();
}

// Leaves a detached list with empty cells and the given number of rows; the caller fills and adds
// it. A table with the right row count is reused, and any other is deleted after its parent has
// let go of it.
void ChannelLogWnd::CreateList(int32_t rows) {
    if (list != nullptr) {
        if (list->Parent() != nullptr)
            list->Parent()->Remove(list);
        list->ClearCells(true);
        if (list->Table()->Rows() != rows) {
            delete list;
            list = nullptr;
        }
    }
    const PegRect body = GetWindowBodyRect();
    if (list == nullptr) {
        list = new TableWnd(PegRect(body.left, body.top + kListTopShift, body.right,
                                    body.bottom + kListBottomShift),
                            rows, 3);
        list->SetColor(kBlack);
        list->SetScrollMode(kScrollVertical);
        list->ClearCells(true);
    }
    rowsShown = rows;
    setColumnWidths(*list, dataColumnWidth());
    for (int32_t r = 0; r < rows; ++r)
        list->Table()->SetRowHeight(r, kRowHeight);
}

// For a body from 0 to 639 this gives 639 - 45 - 110 = 484 with the time column and 594 without
// it.
int32_t ChannelLogWnd::dataColumnWidth() const {
    const PegRect body = GetWindowBodyRect();
    return body.right - body.left - kDataColumnMargin - (timeColumnShown ? kTimeColumnWidth : 0);
}

// A hidden time column gets width 0 and is not removed, so the icon stays in column 1 and the data
// in column 2.
void ChannelLogWnd::setColumnWidths(TableWnd& table, int32_t dataWidth) {
    PegTable* grid = table.Table();
    grid->SetColumnWidth(0, timeColumnShown ? kTimeColumnWidth : 0);
    grid->SetColumnWidth(1, kIconColumnWidth);
    grid->SetColumnWidth(2, dataWidth);
    grid->Layout();
}

// The cell holds a plain prompt and no ChannelLogRow, so onDetail passes over it.
void ChannelLogWnd::addEmptyRow(int32_t row) {
    list->Table()->SetCellClient(row, 2, prompt(u"No Log Entry", kNoEntryWidth, kWhite));
}

void ChannelLogWnd::AddRow(int32_t row, uint32_t sequence, int32_t kind) {
    const VCIChannelLog& log = GetChannelLog();
    const ChannelLogEntry* entry = log.GetEntry(sequence);
    if (entry == nullptr)
        return;
    // The first time an entry is seen as the newest, its remembered length becomes -1. No real
    // length equals that, so iconFor treats the entry as changed.
    if (log.GetEntry(sequence + 1) == nullptr && int64_t{sequence} != newestSequence) {
        newestSequence = sequence;
        newestLength = -1;
    }
    PegTable* grid = list->Table();
    char time[kTickTimeChars];
    FormatTicksAsTime(entry->stamp, tickRate, time, sizeof time);
    // The sequence number is cut to its last three digits: entry 12345 begins with "345-".
    grid->SetCellClient(
        row, 0,
        fittedPrompt(WidenText(std::to_string(entry->sequence % 1000) + "-" + time), kWhite));
    if (const PegBitmap* icon = iconFor(sequence, *entry))
        grid->SetCellClient(row, 1, new PegIcon(PegPoint{0, 0}, icon));
    RowData data = rowData(*entry, kind);
    // Must run before the row is built, so that the password never reaches the data box.
    maskLogin(*entry, kind, data.shown);
    grid->SetCellClient(
        row, 2, new ChannelLogRow(this, data.shown, WidenText(std::to_string(data.length))));
}

// Null means no icon, and AddRow then leaves the cell empty. Both rows of a split entry get the
// same icon, since the row's kind is not considered.
const PegBitmap* ChannelLogWnd::iconFor(uint32_t sequence, const ChannelLogEntry& e) const {
    const ChannelLogEntry* newer = GetChannelLog().GetEntry(sequence + 1);
    const bool ball1 = e.HasFlag0001() || e.HasFlag0010();
    const bool ball2 = e.HasFlag0002() || e.HasFlag0020();
    if (logType == kIndustrialEthernetLog) {
        if (e.IsRequest())
            return e.IsError() ? &kLogRedUpArrow : &kLogGreenUpArrow;
        if (e.IsResponse())
            return e.IsError() ? &kLogRedDownArrow : nullptr;
        if (ball1)
            return &kLogLightGreenBall;
        return ball2 ? &kLogDarkGreenBall : &kLogGreenUpArrow;
    }
    const bool newest = int64_t{sequence} == newestSequence;
    // True when a refresh finds the same newest entry with the length it had last time. Without
    // flag 8000, such a request or response turns from green to yellow.
    const bool unchanged = newest && int64_t{e.dataLength} == newestLength;
    if (e.IsRequest()) {
        // A request is marked red by the entry that follows it, not by its own error state.
        if (newer != nullptr && newer->IsError())
            return &kLogRedUpArrow;
        // Such a request shows the hourglass for as long as no entry follows it.
        if (e.HasFlag8000())
            return newer != nullptr ? &kLogGreenUpArrow : &kLogHourglass;
        if (newest)
            return unchanged ? &kLogYellowUpArrow : &kLogGreenUpArrow;
        return &kLogYellowUpArrow;
    }
    if (e.IsResponse()) {
        if (e.HasFlag8000())
            return e.IsError() ? &kLogRedDownArrow : &kLogGreenDownArrow;
        if (newest)
            return unchanged ? &kLogYellowDownArrow : &kLogGreenDownArrow;
        return &kLogYellowDownArrow;
    }
    if (ball1)
        return &kLogLightGreenBall;
    if (ball2)
        return &kLogDarkGreenBall;
    return e.HasFlag0040() ? &kLogRedDownArrow : nullptr;
}

// Header and list get the same widths so that their columns line up. With no rows shown the list
// is detached and can wait, as CreateList sets its widths anyway.
void ChannelLogWnd::LayoutColumns() {
    setColumnWidths(*columnHeader, dataColumnWidth());
    if (list == nullptr || rowsShown == 0)
        return;
    setColumnWidths(*list, dataColumnWidth());
    list->CheckScrollBars();
}

int ChannelLogWnd::Message(const PegMessage& m) {
    if (m.type == SignalType(kHelpId, kSignalClicked)) {
        onHelp();
        return 0;
    }
    if (m.type == SignalType(kBackId, kSignalClicked)) {
        // The window is taken off its parent before the home screen is asked to return.
        if (Parent() != nullptr)
            Parent()->Remove(this);
        GoBackHome();
        return 0;
    }
    if (m.type == SignalType(kTableButtonId, kSignalClicked)) {
        onToggleTimeColumn();
        return 0;
    }
    if (m.type == SignalType(kChannelLogDetailButtonId, kSignalClicked)) {
        onDetail(m.source);
        return 0;
    }
    return PegWindow::Message(m);
}

void ChannelLogWnd::onHelp() {
    const HomeLinks& home = GetHomeLinks();
    const LogTypeTexts* texts = typeTexts(logType);
    // An unknown type counts as industrial, so texts is read for its helpSid only when it is not
    // null.
    const bool industrial = texts == nullptr || texts->type == kIndustrialEthernetLog;
    if (home.helpWindow != nullptr && (!industrial || HasEthernet()))
        home.helpWindow->SetTopic(kCommunicationLogSid, industrial ? 811 : texts->helpSid);
    if (home.showHelp != nullptr)
        home.showHelp();
}

void ChannelLogWnd::onToggleTimeColumn() {
    timeColumnShown = !timeColumnShown;
    LayoutColumns();
    tableButton->SetReleasedBitmap(timeColumnShown ? &kTableCollapseButton : &kTableExpandButton);
    tableButton->SetPressedBitmap(timeColumnShown ? &kTableCollapseButtonPressed
                                                  : &kTableExpandButtonPressed);
    RedrawMainFrame();
}

void ChannelLogWnd::onDetail(const PegThing* button) {
    if (list == nullptr || button == nullptr)
        return;
    // The detail buttons all share one id, so the row is found by comparing the button itself.
    for (int32_t row = 0; row < rowsShown; ++row) {
        auto* cell = dynamic_cast<ChannelLogRow*>(list->Table()->GetCellClient(row, 2));
        if (cell != nullptr && cell->DetailButton() == button) {
            OpenDetail(row);
            return;
        }
    }
}

void ChannelLogWnd::OpenDetail(int32_t row) {
    if (detailWindow == nullptr || list == nullptr)
        return;
    // The mode button and the row are set before the window is added, so it appears with its
    // contents in place.
    detailWindow->ShowModeButton(logType != kIndustrialEthernetLog);
    detailWindow->SetRow(list, row);
    if (Presentation() != nullptr)
        Presentation()->Add(detailWindow);
    RedrawMainFrame();
}
