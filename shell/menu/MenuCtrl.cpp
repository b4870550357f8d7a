/*
 * Shows a menu page as a list of row buttons and runs the node behind a clicked row. BuildPage
 * turns the page's node numbers into buttons, then RefreshValues lets each node's value function
 * write to the shared buffers and copies the result into its row. A click passes through Message
 * to onRowClicked, which takes the pane off its parent before it runs the action. Leaving passes
 * through OnRowSelected. The shared row stack remembers, for each depth, the row that was taken.
 */
#include "shell/menu/MenuCtrl.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/MenuHost.h"
#include "shell/menu/MenuNodeTable.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>

namespace {

constexpr uint16_t kMenuListId = 2;
constexpr uint16_t kMenuScrollMode = 129;
constexpr uint16_t kRowStyle = 0x8000;
constexpr uint16_t kGreyRowId = 0xFFFF;
constexpr int32_t kRowWidth = 188;
constexpr int32_t kRowHeight = 35;

// Where the list starts inside the pane, with and without its bar.
constexpr int32_t kListInsetWithBar = 8;
constexpr int32_t kListInsetBuilt = 16;
constexpr int32_t kListInsetRelaid = 17;

MenuRowStack gRowStack;
MenuValueBuffers gValues;
// Holds just the closing zero, so addRows stops at once.
const int32_t kNoNodes[] = {0};

// Cut to the buffer, never in the middle of a surrogate pair.
void copyBounded(char16_t (&to)[kMenuTextUnits], const char16_t* from) {
    int32_t n = 0;
    if (from != nullptr)
        while (n < kMenuTextUnits - 1 && from[n] != 0)
            ++n;
    // Only a text that was really cut can end in half a pair. If the buffer held 8 units, a pair
    // at units 6 and 7 would lose its second half, so n drops from 7 to 6 and the first half goes
    // too.
    if (n == kMenuTextUnits - 1 && from[n] != 0 && from[n - 1] >= 0xD800 && from[n - 1] < 0xDC00)
        --n;
    std::copy(from, from + n, to);
    to[n] = 0;
}

uint16_t defaultHelpBody() {
    return IsMarqProductLine() ? kHomeHelpBarcodeSid : kHomeHelpSid;
}

} // namespace

// ---- row memory and value buffers ----------------------------------------

void MenuRowStack::Reset() {
    mDepth = 0;
    std::fill(std::begin(mRows), std::end(mRows), -1);
}

void MenuRowStack::Back() {
    // The level being left forgets its row, while the one above keeps its own: rows 3, 5 at depth
    // 1 become 3, -1 at depth 0.
    mRows[mDepth] = -1;
    if (mDepth > 0)
        --mDepth;
}

void MenuRowStack::Deeper() {
    // At the deepest level the depth stays, and the row is forgotten because it belonged to the
    // page being replaced.
    if (mDepth < kMenuLevels - 1)
        ++mDepth;
    else
        mRows[mDepth] = -1;
}

int32_t MenuRowStack::At(int32_t depth) const {
    return depth >= 0 && depth < kMenuLevels ? mRows[depth] : -1;
}

MenuRowStack& MenuRowMemory() {
    return gRowStack;
}

MenuValueBuffers& MenuValues() {
    return gValues;
}

void SetMenuValueText(const char16_t* text) {
    copyBounded(gValues.value, text);
}

void SetMenuValueSid(uint16_t sid) {
    copyBounded(gValues.value, LookupSidText(sid));
}

void SetMenuTitleOverride(const char16_t* text) {
    copyBounded(gValues.titleOverride, text);
}

// ---- the pane ---------------------------------------------------------------

MenuCtrl::MenuCtrl() {
    const PegRect r = Rect();
    mList = new PegVertList(
        PegRect(r.left + kListInsetWithBar, r.top + 42, r.right - 12, r.bottom - 12), kMenuListId);
    mList->SetScrollMode(kMenuScrollMode);
    mList->SetGap(0);
    mList->SetColor(0);
    Add(mList);
}

MenuCtrl::~MenuCtrl() {
    mList->Clear();
}

int MenuCtrl::Message(const PegMessage& m) {
    if (m.type == kMsgShow) {
        mList->Invalidate();
        mList->Redraw();
        return MenuPane::Message(m);
    }
    // Only notifications carry a click: toolkit messages such as copy (36)
    // share the code's bits.
    if (IsSignal(m.type) && SignalCode(m.type) == kSignalClicked) {
        // A click that arrives once the pane is off its parent is swallowed, so a second click
        // cannot run another action.
        if (Parent() != nullptr)
            onRowClicked(m.source);
        return 0;
    }
    return MenuPane::Message(m);
}

int32_t MenuCtrl::RowCount() const {
    return mList->Count();
}

DualTextButton* MenuCtrl::RowButton(int32_t row) const {
    return row >= 0 && row < kMenuRows ? mRowButtons[row] : nullptr;
}

// The buttons were just taken out of the list by BuildPage, so the old pointers must go before new
// rows are made.
void MenuCtrl::clearRows() {
    std::fill(std::begin(mRowIds), std::end(mRowIds), 0);
    std::fill(std::begin(mRowButtons), std::end(mRowButtons), nullptr);
}

// The node list and the title of the page, with its help topic.
const int32_t* MenuCtrl::pageNodes(int32_t page) {
    const MenuPage* entry = FindMenuPage(page);
    if (page == kToolPage) {
        ToolPageHelp help;
        const int32_t* nodes = BuildToolPage(help);
        mHelpTitle = help.titleSid;
        mHelpBody = help.bodySid;
        const char16_t* name = GetSelectedToolRef().name;
        Title()->SetFont(HasWideChars(name) ? WideFont() : &kLatinFont17);
        Title()->DataSet(name);
        return nodes;
    }
    // A page the table lacks shows no rows rather than another page's.
    mHelpTitle = entry != nullptr ? entry->titleSid : 0;
    mHelpBody = entry != nullptr ? entry->helpSid : 0;
    // Set each time, because the tool page may have left the wide font on this title.
    Title()->SetFont(&kLatinFont17);
    Title()->DataSet(entry != nullptr ? LookupSidText(entry->titleSid) : u"");
    return entry != nullptr && entry->children != nullptr ? entry->children() : kNoNodes;
}

DualTextButton* MenuCtrl::makeRow(int32_t row, const MenuNode& node) {
    // At depth 0 rows are neither greyed nor highlighted, though onRowClicked still refuses a
    // disabled one.
    const bool levelled = gRowStack.Depth() >= 1;
    const bool grey = levelled && node.enabled == 0;
    const PegBitmap* released = node.released != nullptr ? node.released : &kRowButton;
    const PegBitmap* pressed = node.pressed != nullptr ? node.pressed : &kRowButtonPressed;
    if (grey)
        released = pressed = &kRowButtonDisabled;
    else if (levelled && row == gRowStack.Remembered() && node.released == nullptr)
        released = &kRowButtonHighlighted;
    const PegRect r(0, 0, kRowWidth - 1, kRowHeight - 1);
    // A grey row carries kGreyRowId instead of its node's id, so looking up the button's id does
    // not lead to the node.
    auto* button = new DualTextButton(r, grey ? kGreyRowId : uint16_t(node.id), released, pressed,
                                      node.titleSid, 0, grey ? 0 : kRowStyle);
    button->SetLeftStyle(grey ? kLightGrey : kYellow, &kLatinFont17);
    return button;
}

void MenuCtrl::addRows(const int32_t* nodes) {
    int32_t row = 0;
    // An id without a node ends the page: the rows after it are left out too.
    for (; row < kMenuRows && nodes[row] != 0; ++row) {
        const MenuNode* node = FindMenuNode(nodes[row]);
        if (node == nullptr)
            break;
        mRowIds[row] = node->id;
        mRowButtons[row] = makeRow(row, *node);
        mList->Add(mRowButtons[row]);
    }
    // After a full page this writes at index kMenuRows, so mRowIds must have one entry more than
    // that.
    mRowIds[row] = 0;
}

void MenuCtrl::placeList(int32_t left) {
    const PegRect r = Rect();
    mList->Resize(PegRect(r.left + left, r.top + 42, r.right - 12, r.bottom - 12));
}

// Back to a page shows the row it was left by: scrolled up by whole rows
// until that row is the lowest in view, when it lay below.
void MenuCtrl::showRememberedRow() {
    const PegThing* row = mList->GetSelected();
    if (row == nullptr)
        return;
    const int32_t below = row->Rect().bottom - mList->ClientRect().bottom;
    if (below <= 0)
        return;
    const int32_t rowHeight = row->Rect().Height();
    // Rounds up to whole rows: with rows 35 high and 50 hidden, (50 + 34) / 35 * 35 scrolls by 70.
    mList->ScrollTo(0, mList->ScrollTop() + (below + rowHeight - 1) / rowHeight * rowHeight);
}

void MenuCtrl::BuildPage(int32_t page, int32_t mode) {
    if (page == 0)
        return;
    // A leave callback set by RunNode belongs to what was open before, so a new page drops it.
    mPendingCallback = nullptr;
    mList->Clear();
    // The stack moves before rows are made, since makeRow reads its depth and remembered row.
    // Other modes keep the depth.
    if (mode == kPageBack)
        gRowStack.Back();
    else if (mode == kPageDeeper)
        gRowStack.Deeper();
    clearRows();
    const int32_t previous = mPage;
    mPage = page;
    addRows(pageNodes(page));
    SetHelpTopic();
    const MenuPage* entry = FindMenuPage(page);
    // Back from a page the table lacks returns to where it was asked from.
    mParentPage = entry == nullptr ? previous : entry->parent != nullptr ? entry->parent() : 0;
    RefreshValues();
    // Must come before showRememberedRow, which finds its row through the list's selection.
    mList->SetSelected(gRowStack.Remembered());
    mList->SetColor(0);
    if (RowCount() < kMenuScrollRows) {
        mList->SetScrollMode(0);
        placeList(kListInsetBuilt);
    } else {
        mList->SetScrollMode(kMenuScrollMode);
        placeList(kListInsetWithBar);
        showRememberedRow();
    }
    mList->Invalidate();
    RedrawMainFrame();
    mList->Redraw();
    GetMenuHost().ShowStatusMessage(0);
}

void MenuCtrl::RefreshValues() {
    for (int32_t i = 0; PegThing* entry = mList->Item(i); ++i) {
        const MenuNode* node = FindMenuNode(entry->Id());
        auto* row = dynamic_cast<DualTextButton*>(entry);
        if (node == nullptr || node->value == nullptr || row == nullptr)
            continue;
        // Set before the call, so a value function can tell which row it is asked for.
        gValues.row = i;
        node->value();
        if (gValues.titleOverride[0] != 0) {
            row->SetTextStrings(gValues.titleOverride, gValues.value);
            if (HasWideChars(gValues.titleOverride))
                row->SetLeftStyle(kYellow, WideFont());
        } else {
            row->SetSidAndString(node->titleSid, gValues.value);
        }
        // Emptied after each row; otherwise a value function that sets nothing would show the text
        // of the row before.
        gValues.value[0] = 0;
        gValues.titleOverride[0] = 0;
    }
    Redraw();
}

void MenuCtrl::OnRowSelected() {
    if (mPendingCallback != nullptr) {
        void (*callback)() = mPendingCallback;
        // Cleared before the call, so the callback runs once and one set during the call is not
        // lost.
        mPendingCallback = nullptr;
        callback();
        return;
    }
    PegThing* selected = mList->GetSelected();
    const MenuNode* node = selected != nullptr ? FindMenuNode(selected->Id()) : nullptr;
    if (node != nullptr && node->leave != nullptr)
        node->leave();
}

void MenuCtrl::UpdateScrollBar() {
    const bool bar = RowCount() >= kMenuScrollRows;
    mList->SetScrollMode(bar ? kMenuScrollMode : 0);
    placeList(bar ? kListInsetWithBar : kListInsetRelaid);
}

void MenuCtrl::SetHelpTopic() {
    HelpWnd* help = GetHomeLinks().helpWindow;
    if (help == nullptr)
        return;
    // Zero means no topic was named; title and body then fall back to the home screen's, each on
    // its own.
    help->SetTitleSid(mHelpTitle != 0 ? mHelpTitle : kHelpTitleSid);
    help->SetBodySid(mHelpBody != 0 ? mHelpBody : defaultHelpBody());
}

void MenuCtrl::onRowClicked(PegThing* source) {
    const int32_t index = mList->IndexOf(source);
    if (index < 0)
        return;
    mList->SetSelected(index);
    const MenuNode* node = FindMenuNode(source->Id());
    // Only the value 1 runs; the row stays selected even when its node is refused.
    if (node == nullptr || node->action == nullptr || node->enabled != 1)
        return;
    MenuHost& host = GetMenuHost();
    if (Parent() != nullptr)
        Parent()->Remove(this);
    host.menuShown = false;
    host.screenOpen = false;
    // Remembered before the action: if that builds a deeper page, the depth moves on and the index
    // would land on the wrong level.
    gRowStack.Remember(index);
    node->action();
    // The flags were cleared above, so they now tell whether the action put up a menu or a screen;
    // if neither, the row's title is shown.
    host.ShowStatusMessage(host.menuShown || host.screenOpen ? 0 : node->titleSid);
    if (node->titleSid != 0)
        mHelpTitle = node->titleSid;
    if (node->helpSid != 0)
        mHelpBody = node->helpSid;
    SetHelpTopic();
}

bool MenuCtrl::RunNode(int32_t nodeId) {
    // Runs a node without a click: enabled is not checked, no row is remembered and the pane stays
    // where it is.
    const MenuNode* node = FindMenuNode(nodeId);
    if (node == nullptr)
        return false;
    if (node->action != nullptr)
        node->action();
    // Set after the action, because an action that builds a page clears the callback in BuildPage.
    mPendingCallback = node->leave;
    mHelpTitle = node->titleSid;
    mHelpBody = node->helpSid;
    SetHelpTopic();
    return true;
}
