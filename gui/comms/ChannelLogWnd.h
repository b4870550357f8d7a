#pragma once

// The communication log of one channel, from the section of COMMS.LOG that
// a sensor saved: one row per entry (two for a split request and
// response), each with its time, an icon for its kind and state and its
// data, the newest at the bottom. A row's detail button shows it in full
// in the detail window. The home screen makes both windows once.

#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <string>

class AdvEditBox;
class ChannelLogDetail;
class DualTextButton;
class PegPrompt;
class PegTextBox;
class TableWnd;
struct ChannelLogEntry;
struct PegBitmap;

constexpr int32_t kChannelLogMaxRows = 1000;
constexpr uint16_t kChannelLogDataBoxId = 9;
constexpr uint16_t kChannelLogDetailButtonId = 8;

// What a list row shows of one entry, or of one part of a split entry.
enum ChannelLogRowKind : int32_t {
    kWholeEntryRow = 1,
    kBeforeSplitRow = 2,
    kAfterSplitRow = 3,
};

// Column 2 of a row that has an entry: its data box, its detail button and
// the length text, which only the detail window shows.
class ChannelLogRow : public PegWindow {
public:
    // The detail button's clicks go to the owner (the list's window).
    ChannelLogRow(PegThing* owner, const std::string& shown, const std::u16string& length);

    int Message(const PegMessage& message) override;
    void Resize(const PegRect& rect) override;

    AdvEditBox* DataBox() const { return dataBox; }
    DualTextButton* DetailButton() const { return detailButton; }
    const std::u16string& LengthText() const;

private:
    PegThing* owner;
    AdvEditBox* dataBox;
    DualTextButton* detailButton;
    PegPrompt* lengthPrompt;
};

class ChannelLogWnd : public PegWindow {
public:
    ChannelLogWnd();
    ~ChannelLogWnd() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    // The window the detail buttons open.
    void SetDetailWindow(ChannelLogDetail* detail) { detailWindow = detail; }

    // Loads the log type's section (1, 2, 3 or 999); false when there is none.
    bool Open(int32_t logType);
    bool LoadLog();
    void RefreshList();
    void AddRow(int32_t row, uint32_t sequence, int32_t kind);
    void CreateList(int32_t rows);
    void LayoutColumns();
    void SetHeaderLine(uint32_t hourCount, const char* upTimer);
    void OpenDetail(int32_t row);

    int32_t LogType() const { return logType; }
    bool TimeColumnShown() const { return timeColumnShown; }
    int32_t RowsShown() const { return rowsShown; }
    // The list, or null before rows were first shown.
    TableWnd* List() const { return list; }
    TableWnd* ColumnHeader() const { return columnHeader; }
    PegPrompt* Title() const { return title; }
    PegTextBox* HeaderLine() const { return headerLine; }
    DualTextButton* TableButton() const { return tableButton; }

private:
    void place();
    void addEmptyRow(int32_t row);
    const PegBitmap* iconFor(uint32_t sequence, const ChannelLogEntry& entry) const;
    int32_t dataColumnWidth() const;
    void setColumnWidths(TableWnd& table, int32_t dataWidth);
    void onHelp();
    void onToggleTimeColumn();
    void onDetail(const PegThing* button);

    int32_t logType = 0;
    uint32_t tickRate = 0;
    bool timeColumnShown = true;
    int32_t rowsShown = 0;
    int64_t newestSequence = -1;
    int64_t newestLength = -1;
    ChannelLogDetail* detailWindow = nullptr;

    PegPrompt* title;
    DualTextButton* tableButton;
    DualTextButton* helpButton;
    DualTextButton* backButton;
    PegTextBox* headerLine;
    TableWnd* columnHeader;
    TableWnd* list = nullptr;
};
