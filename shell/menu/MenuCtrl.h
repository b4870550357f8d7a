#pragma once

// The menu pane: one page of the page table as a scrolling list of row
// buttons. It remembers the row chosen on each level, runs the nodes'
// functions and keeps the help topic of what is shown.

#include "shell/menu/MenuPane.h"

#include <cstdint>

class DualTextButton;
class PegVertList;
struct MenuNode;

constexpr int32_t kMenuRows = 20;
constexpr int32_t kMenuLevels = 20;
constexpr int32_t kMenuTextUnits = 50;
// From this many rows on the list shows its scroll bar.
constexpr int32_t kMenuScrollRows = 5;

// The row chosen on each level of the menu, one per program.
class MenuRowStack {
public:
    void Reset();
    // Back forgets the row of the level left; both stay within the levels.
    void Back();
    void Deeper();
    int32_t Depth() const { return mDepth; }
    int32_t Remembered() const { return mRows[mDepth]; }
    void Remember(int32_t row) { mRows[mDepth] = row; }
    int32_t At(int32_t depth) const;

private:
    int32_t mDepth = 0;
    int32_t mRows[kMenuLevels] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
MenuRowStack& MenuRowMemory();

// The buffers through which a node's value function hands back its texts;
// every text is cut to the buffer's room.
struct MenuValueBuffers {
    char16_t value[kMenuTextUnits] = {};
    char16_t titleOverride[kMenuTextUnits] = {}; // empty: keep the node's title
    int32_t row = 0;                             // the row being refreshed
};
MenuValueBuffers& MenuValues();
void SetMenuValueText(const char16_t* text);
void SetMenuValueSid(uint16_t sid);
void SetMenuTitleOverride(const char16_t* text);

class MenuCtrl : public MenuPane {
public:
    MenuCtrl();
    ~MenuCtrl() override;

    int Message(const PegMessage& message) override;

    // mode: kPageBack, kPageInPlace, kPageDeeper; page 0 does nothing.
    void BuildPage(int32_t page, int32_t mode);
    void RefreshValues();
    // Runs the pending callback, else the selected row's leave function.
    void OnRowSelected();
    void UpdateScrollBar();
    void SetHelpTopic();

    // HomeScreen::RunMenuNode's part: runs the node's action whatever its
    // enabled flag, makes its leave function the pending callback and its
    // help the topic. False for a node the table lacks.
    bool RunNode(int32_t nodeId);

    PegVertList* List() const { return mList; }
    int32_t RowCount() const;
    int32_t RowNodeId(int32_t row) const { return row >= 0 && row < kMenuRows ? mRowIds[row] : 0; }
    DualTextButton* RowButton(int32_t row) const;
    int32_t ParentPage() const { return mParentPage; }
    // Where Back goes from a page shown in place of another.
    void SetParentPage(int32_t page) { mParentPage = page; }
    int32_t CurrentPage() const { return mPage; }
    uint16_t HelpTitleSid() const { return mHelpTitle; }
    uint16_t HelpBodySid() const { return mHelpBody; }

private:
    void clearRows();
    const int32_t* pageNodes(int32_t page);
    void addRows(const int32_t* nodes);
    DualTextButton* makeRow(int32_t row, const MenuNode& node);
    void placeList(int32_t left);
    void showRememberedRow();
    void selectRemembered();
    void onRowClicked(PegThing* source);

    PegVertList* mList;
    int32_t mRowIds[kMenuRows + 1] = {};
    DualTextButton* mRowButtons[kMenuRows] = {};
    int32_t mPage = 0;
    int32_t mParentPage = 0;
    void (*mPendingCallback)() = nullptr;
    uint16_t mHelpTitle = 0;
    uint16_t mHelpBody = 0;
};
