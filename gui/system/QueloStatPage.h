#pragma once

// The statistics pane of the home screen: one page of figures at a time,
// of the live inspection or of a logged frame, each page one collapsible
// table. Rows come from pools made once; they are built when the sequence
// of sensor tools changes and only rewritten on every other showing.

#include "gui/system/InspBufCheckObj.h"
#include "gui/system/StatRowPool.h"
#include "platform/peg/PegWindow.h"
#include "shell/menu/StatRowNode.h"

#include <cstdint>
#include <vector>

class AdvStatTableWnd;
class DualTextButton;
class Inspection;
class InspBuf;
class PegPrompt;

namespace Insp {
class BarcodeTool;
class Tool;
}

// Page kinds: live, then log view.
constexpr int32_t kStatPageHistory = 0;
constexpr int32_t kStatPageResult = 1;
constexpr int32_t kStatPageInputs = 2;
constexpr int32_t kStatPageLogResult = 3;
constexpr int32_t kStatPageLogInputs = 4;
constexpr int32_t kStatPageImagerInputs = 5;
constexpr int32_t kStatPageSystemInputs = 6;

// The row action that opens the inspection time summary.
constexpr int32_t kStatTimeSummaryId = 159;

constexpr int32_t kStatRowPoolSize = 512;
// The code rows a Barcode section shows at most. Each sensor tool's place in
// the inspection has a code-row pool of its own: a section that refits its
// rows takes back only its own, never another Barcode tool's.
constexpr int32_t kStatCodeRowPoolSize = 10;

// Characters a code row shows of a code, by the average character width of
// the labels' font; a width below 2 counts as 2.
int32_t CodeTextLimit(int32_t averageCharWidth);

class QueloStatPage : public PegWindow {
public:
    QueloStatPage();
    ~QueloStatPage() override;

    int Message(const PegMessage& message) override;

    void Relayout();
    // Keeps the page kind valid for the view and shows its page.
    void ShowPage();
    // Resets the running inspection's statistics; the rows stay.
    void Refresh();
    static bool IsLogView();

    // The action of result and history rows, and of input rows.
    static void OnResultRowAction(StatRowNode* row);
    static void OnInputRowAction(StatRowNode* row);
    // The code rows' action: the compare screen of a code read, or the help
    // of one that was not.
    static void OnBarcodeRowAction(StatRowNode* row);

    AdvStatTableWnd* Table(int32_t table) const { return mTables[table]; }
    StatRowNode& Root(int32_t table) { return *mRoots[table]; }
    const StatRowPool& RowPool() const { return mRowPool; }
    const InspBufCheckObj& CheckObj() const { return mCheck; }

    // 0 to 2 in the live view, 3 to 6 in the log view.
    int32_t pageKind = kStatPageResult;
    bool rebuildRequested = false;

private:
    static constexpr int32_t kTables = 5;
    // Tables, in control-id order.
    static constexpr int32_t kHistoryTable = 0;
    static constexpr int32_t kResultTable = 1;
    static constexpr int32_t kInputsTable = 2;
    static constexpr int32_t kImagerTable = 3;
    static constexpr int32_t kSystemTable = 4;

    void showKind(int32_t kind);
    void showTitleAndButtons(int32_t kind);
    void emptyAllTables();
    static int32_t tableOf(int32_t kind);

    bool buildTable(int32_t table, const Inspection& inspection);
    bool buildSections(StatRowNode& root, const Inspection& inspection, int32_t kind);
    StatRowNode* takeRow();
    static void removeFromMainFrame();
    // The tool's name, or the barcode line's own for its Barcode tool.
    static const char16_t* sectionName(const Insp::Tool& tool);
    // The tool whose section it is (a section keeps its tool's place among
    // the sensor tools); null for the inspection's own.
    static const Insp::Tool* sectionTool(const StatRowNode& section,
                                         const Inspection* inspection);
    static const char16_t* sectionToolName(const StatRowNode& section,
                                           const Inspection* inspection);
    static void updateFileName(StatRowNode& title);
    // The rows of a tool kind's section, or of the inspection's; the caller
    // attaches the section only when all could be had.
    static constexpr int32_t kInspectionRows = -1;
    bool buildRows(StatRowNode& section, int32_t type, int32_t table);
    void buildImagerRows();
    void buildSystemRows();
    void updateTable(int32_t table, const Inspection& inspection);
    int32_t expectedSections(int32_t table, const Inspection& inspection) const;
    void updateSection(StatRowNode& section, const Insp::Tool& tool, const Inspection& inspection,
                       int32_t table, bool stale);
    void updateInspectionSection(StatRowNode& section, const Inspection& inspection,
                                 int32_t table, bool stale);
    void updateHistoryRows(StatRowNode& section, const Insp::Tool& tool, bool stale);
    void updateResultRows(StatRowNode& section, const Insp::Tool& tool);
    void updateInputRows(StatRowNode& section, const Insp::Tool& tool,
                         const Inspection& inspection);
    void updateCodeRows(StatRowNode& section, const Insp::BarcodeTool& tool);
    bool fitCodeRows(StatRowNode& section, int32_t codes);
    StatRowPool* codeRowPool(const StatRowNode& section);
    void updateInspectionRows(StatRowNode& section, const Inspection& inspection, int32_t table,
                              bool stale);
    void updateImagerRows(const InspBuf& buffer);
    void updateSystemRows(const InspBuf& buffer);

    static const Inspection* shownInspection(InspBuf** buffer);

    StatRowNode* mRoots[kTables];
    AdvStatTableWnd* mTables[kTables];
    InspBufCheckObj mCheck;
    PegPrompt* mTitle;
    DualTextButton* mPrevious;
    DualTextButton* mNext;
    StatRowPool mRowPool;
    // One for each sensor tool's place.
    std::vector<StatRowPool> mCodeRowPools;
};
