#pragma once

// The error counters of the serial port: parity, break and framing. No
// port feeds them, so they are never filled.

#include "shell/screens/BaseScrn.h"

#include <cstdint>

class DualTextButtonExt;
class PegPrompt;
class PortStatusScrn;
class TableWnd;

constexpr uint16_t kPortErrorsClearId = 5;

class PortErrorsScrn : public BaseScrn {
public:
    static constexpr int32_t kRows = 4;

    PortErrorsScrn();
    ~PortErrorsScrn() override;

    int Message(const PegMessage& message) override;
    void Resize(const PegRect& rect) override;
    void Relayout(const PegRect& rect);

    // The count in decimal in the row's second column: red when not 0.
    void SetErrorCount(int32_t row, int32_t count);
    // The screen Back shows; the home screen sets it.
    void SetStatusScreen(PortStatusScrn* screen) { mStatusScreen = screen; }

    PegPrompt* Cell(int32_t row, int32_t column) const;

private:
    void layout();

    TableWnd* mTable;
    DualTextButtonExt* mClear;
    PortStatusScrn* mStatusScreen = nullptr;
};
