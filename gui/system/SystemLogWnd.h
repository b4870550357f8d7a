#pragma once

// The system log viewer: SYSTEM.LOG of the current folder, which a sensor
// saved to its USB drive, as a table of time and event, the newest event
// first and at most 500, each coloured by its level, under a header line
// with the device's hour count and up timer. The home screen makes it once;
// the "System Logs" menu entry loads and shows it.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegTextBox;
class TableWnd;
struct SystemLogEntry;

constexpr int32_t kSystemLogMaxRows = 500;

class SystemLogWnd : public PegWindow {
public:
    SystemLogWnd();
    ~SystemLogWnd() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    // False when nothing is to be shown; the user was told why.
    bool LoadSystemLog();
    void SetTableRows(int32_t count, bool rebuild);
    void AddHeaderRow();
    void AddLogRow(int32_t row, const SystemLogEntry& entry, int32_t event, int32_t messageSid,
                   int32_t level, int32_t valueForm, uint32_t tickRate);

    bool TimeColumnShown() const { return timeColumnShown; }
    TableWnd* Table() const { return table; }
    PegTextBox* HeaderLine() const { return headerLine; }
    DualTextButton* TimeColumnButton() const { return timeButton; }

private:
    void place();
    void toggleTimeColumn();
    void refuse(uint16_t titleSid, const char16_t* text);

    bool timeColumnShown = true;
    DualTextButton* timeButton;
    DualTextButton* helpButton;
    PegTextBox* title;
    PegTextBox* headerLine;
    TableWnd* table;
    DualTextButton* backButton;
};
