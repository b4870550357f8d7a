#pragma once

// The execution time of each sensor tool for the frame shown, the tools
// that did not pass on red, and the inspection's total. Five rows are seen
// at a time; the table's bar reaches the others.

#include "platform/peg/PegFont.h"
#include "platform/peg/PegThing.h"
#include "platform/peg/PegWindow.h"

#include <cstdint>

// Brings the table window's bar up to date.
constexpr uint16_t kMsgTimeSummaryMoved = 16151;

class DualTextButton;
class PegPrompt;

class InspectionTimeSummaryRow {
public:
    InspectionTimeSummaryRow();
    virtual ~InspectionTimeSummaryRow();
    InspectionTimeSummaryRow(const InspectionTimeSummaryRow&) = delete;
    InspectionTimeSummaryRow& operator=(const InspectionTimeSummaryRow&) = delete;

    PegPrompt* name;
    PegPrompt* time;
    bool passed = false;
};

class InspectionTimeSummaryInternal : public PegThing {
public:
    static constexpr int32_t MAX_ROWS = 20;

    explicit InspectionTimeSummaryInternal(const PegRect& rect);
    ~InspectionTimeSummaryInternal() override;

    int Message(const PegMessage& message) override;
    void Draw() override;

    // False, with a line printed, once all rows are in use.
    bool AddRow(const char16_t* name, float ms, bool passed);
    void ClearRows();
    // Takes the rectangle and ends 2 pixels below the last row (at once
    // without rows).
    void Layout(const PegRect& rect);

    int32_t RowCount() const { return mRowsUsed; }
    const InspectionTimeSummaryRow& Row(int32_t i) const { return mRows[i]; }
    // Row i's cells and frame, from the body's rectangle.
    PegRect TimeCell(int32_t i) const;
    PegRect NameCell(int32_t i) const;
    PegRect RowFrame(int32_t i) const;
    // Row 0's name cell height + 3; 0 without rows.
    int32_t RowFrameHeight() const;
    const PegFont* Font() const { return mFont; }

private:
    InspectionTimeSummaryRow mRows[MAX_ROWS];
    int32_t mRowsUsed = 0;
    const PegFont* mFont;
};

class InspectionTimeSummaryWnd : public PegWindow {
public:
    InspectionTimeSummaryWnd(const PegRect& rect, uint16_t id, uint16_t style);

    int Message(const PegMessage& message) override;
    // The body in the window's rectangle, the bar to it.
    void LayoutBody();
    InspectionTimeSummaryInternal* Body() const { return mBody; }

protected:
    int32_t ContentHeight() const override;
    void ShiftContent(int32_t dx, int32_t dy) override;

private:
    void followBody();

    InspectionTimeSummaryInternal* mBody; // a child for the window's life
    bool mFollowing = false;
};

class InspectionTimeSummaryScrn : public PegWindow {
public:
    InspectionTimeSummaryScrn();
    ~InspectionTimeSummaryScrn() override;

    int Message(const PegMessage& message) override;

    bool AddRow(const char16_t* name, float ms, bool passed);
    void ClearRows();
    // A null label keeps the one shown.
    void SetTotal(const char16_t* label, float ms);
    void RefreshTable();
    void Relayout(const PegRect& rect);

    InspectionTimeSummaryWnd* Table() const { return mTable; }
    const PegPrompt& TotalLabel() const { return *mTotalLabel; }
    const PegPrompt& TotalValue() const { return *mTotalValue; }

private:
    void onBackClicked();

    PegPrompt* mTitle;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mNameHeader;
    PegPrompt* mTimeHeader;
    InspectionTimeSummaryWnd* mTable;
    PegPrompt* mTotalLabel;
    PegPrompt* mTotalValue;
};
