#pragma once

// The details window of a Sort tool's trained patterns, which the
// statistics pages open: one table row per trained pattern with the count or
// percent match on the current image, or their ranges since the last reset.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegPrompt;
class PegTextBox;
class TableWnd;

namespace Insp {
class SortTool;
}

// Views of SetViewMode.
constexpr int32_t kDetailsPatternCount = 1;
constexpr int32_t kDetailsPercentMatch = 2;
constexpr int32_t kDetailsHistoryCount = 3;
constexpr int32_t kDetailsHistoryPercentMatch = 4;

class DisplayInspDetailsWnd : public PegWindow {
public:
    static constexpr int32_t kPatternSlots = 10;
    static constexpr int32_t kLabelUnits = 64;
    static constexpr int32_t kValueUnits = 32;

    // Spans the logical screen.
    DisplayInspDetailsWnd();
    ~DisplayInspDetailsWnd() override;
    DisplayInspDetailsWnd(const DisplayInspDetailsWnd&) = delete;
    DisplayInspDetailsWnd& operator=(const DisplayInspDetailsWnd&) = delete;

    int Message(const PegMessage& message) override;

    void SetViewMode(int32_t mode) { viewMode = mode; }
    // False, with the table as it was, without an active buffer, without a
    // Sort tool of the selected tool's name, or for a view outside 1 to 4.
    bool Refresh();
    void Reset();
    void Relayout(const PegRect& rect);

    TableWnd* Table() const { return table; }
    int32_t ViewMode() const { return viewMode; }
    int32_t RowsShown() const { return rowsShown; }
    int32_t PageKind() const { return pageKind; }
    const char16_t* RowLabel(int32_t slot) const { return rowLabels[slot - 1]; }

    // Set when the view or the row count changed: the next refresh rebuilds
    // the table.
    uint8_t layoutDirty = 1;

private:
    void CreateControls();
    // The texts of pattern slot n (1 to 10) in the current view.
    void readSlot(const Insp::SortTool& tool, int32_t n);
    void showViewTexts(int32_t valueColumns);
    void setUpTable(int32_t rows, int32_t kind, bool reposition);
    void fillRows(int32_t valueColumns);
    void setCell(int32_t row, int32_t column, const char16_t* text);
    void placeValuePrompt(PegPrompt* prompt, int32_t left, int32_t width, int32_t top);
    void onBackClicked();
    void onHelpClicked();

    TableWnd* table = nullptr;
    DualTextButton* helpButton = nullptr;
    DualTextButton* backButton = nullptr;
    PegTextBox* title = nullptr;
    PegPrompt* patternPrompt = nullptr;
    PegPrompt* firstValuePrompt = nullptr;
    PegPrompt* secondValuePrompt = nullptr;
    int32_t viewMode = 0;
    int32_t rowsShown = -1;
    int32_t rowCount = 0;
    int32_t pageKind = 2;
    int32_t halfWidth = 0;
    int32_t columnWidth = 0;
    PegRect patternPromptRect;
    int32_t lastViewMode = -1;
    char16_t rowLabels[kPatternSlots][kLabelUnits] = {};
    char16_t firstValues[kPatternSlots][kValueUnits] = {};
    char16_t secondValues[kPatternSlots][kValueUnits] = {};
    uint8_t patternTrained[kPatternSlots] = {};
};
