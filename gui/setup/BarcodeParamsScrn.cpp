/*
 * Runs parameter screens made of a two-column table, with labels in the first column and drop-down
 * lists laid over the second, as described by an array of ParamList entries. One row index ties
 * together the description, the list and its changed flag. loadLists turns stored codes into
 * selections; a choice comes through Message to onListChosen, which stores it at once and marks
 * the row. Back and Home both run closingSteps, which stores the marked rows again and saves as
 * mSave demands, before the screen is taken off.
 */
#include "gui/setup/BarcodeParamsScrn.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

#include <algorithm>

namespace {

constexpr int32_t kRowPadding = 10;
// An entry is 3 higher than its text, so the closed box (2 more with its
// frame) stays inside its row.
constexpr int32_t kEntryPadding = 3;
constexpr int32_t kListFrame = 4;
constexpr int32_t kLinearTableTop = 5;
constexpr int32_t kLinearTableBottom = 76;
constexpr int32_t kLinearNoteInset = 2;
constexpr int32_t kLinearNoteTop = 78;
constexpr int32_t kLinearNoteBottom = 168;
constexpr int32_t kLinearNoteAboveBack = 2;

PegComboBox* makeList(const ParamList& list) {
    auto* combo = new PegComboBox(PegRect(), list.listId);
    const int32_t height = TextHeight(&kLatinFont15) + kEntryPadding;
    for (int32_t i = 0; i < list.count; ++i) {
        // Entry ids start at 1, like the entry numbers of EntryOfCode and CodeOfEntry, while
        // SetSelected and GetSelectedIndex count from 0.
        PegPrompt* entry = MakeParamsPrompt(uint16_t(i + 1), SidString(list.entries[i].sid).c_str(),
                                            &kLatinFont15);
        entry->Resize(PegRect(0, 0, 10, height - 1));
        combo->AddItem(entry);
    }
    combo->SetSelected(0);
    return combo;
}

// Room for all entries unfolded: four entries with a text height of 15 need 4 * 18 + 4 = 76.
int32_t openListHeight(const ParamList& list) {
    return list.count * (TextHeight(&kLatinFont15) + kEntryPadding) + kListFrame;
}

} // namespace

// Turns a bool getter into the code form the lists use, 1 for on and 0 for off. The code is
// written even when the getter reports a failure, so a caller has to test the result before using
// it.
int32_t ReadParamFlag(int32_t (*get)(bool&, const char16_t*, const char16_t*), int32_t& code) {
    bool on = false;
    const int32_t result = get(on, nullptr, nullptr);
    code = on ? 1 : 0;
    return result;
}

int32_t GetRelaxedQuietZoneCode(int32_t& code) {
    return ReadParamFlag(BarcodeToolGetRelaxedQuietZone, code);
}

int32_t SetRelaxedQuietZoneCode(int32_t code, int32_t ctxA, int32_t ctxB) {
    return BarcodeToolSetRelaxedQuietZone(code != 0, nullptr, ctxA, nullptr, ctxB);
}

// Returns the entry number counted from 1. A code that is not in the list gives unknownEntry; a
// value below 1 there makes loadLists leave the selection alone.
int32_t EntryOfCode(const ParamList& list, int32_t code) {
    for (int32_t i = 0; i < list.count; ++i)
        if (list.entries[i].code == code)
            return i + 1;
    return list.unknownEntry;
}

int32_t CodeOfEntry(const ParamList& list, int32_t entry) {
    // An entry out of range falls back to the last one: with three entries, both 0 and 4 give
    // entries[2]. The list therefore needs at least one entry.
    const int32_t index = entry >= 1 && entry <= list.count ? entry - 1 : list.count - 1;
    return list.entries[index].code;
}

PegPrompt* MakeParamsPrompt(uint16_t id, const char16_t* text, const PegFont* font) {
    auto* prompt = new PegPrompt(PegRect(), text, id, uint16_t(kFrameNone | kJustifyLeft), font);
    prompt->SetAlternateFont(WideFont());
    prompt->SetColor(kBlack);
    prompt->SetTextColors(kYellow, kYellow);
    return prompt;
}

PegTextBox* MakeParamsNote(uint16_t sid) {
    auto* note = new PegTextBox(PegRect(), 0, uint16_t(kFrameNone | kJustifyLeft),
                                SidString(sid).c_str(), 0, &kLatinFont15);
    note->SetColor(kBlack);
    note->SetTextColors(kYellow, kYellow);
    // The box keeps its place; a note longer than it scrolls.
    note->SetScrollMode(kScrollAutoVertical);
    return note;
}

// The array behind lists is kept by pointer and read again on loading, choosing and closing, so it
// must outlive the screen.
BarcodeParamsScrn::BarcodeParamsScrn(uint16_t titleSid, uint16_t helpSid, const ParamList* lists,
                                     int32_t listCount, int32_t tableRows, ParamsSave save)
    : PegWindow(LogicalScreenRect()), mTitleSid(titleSid), mHelpSid(helpSid), mParams(lists),
      mSave(save),
      mTitle(new PegPrompt(PegRect(), SidString(titleSid).c_str(), kParamsTitleId,
                           uint16_t(kFrameNone | kJustifyCenter), &kLatinFont17)),
      mHome(MakeCornerButton(kParamsHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kParamsHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kParamsBackId, kBackButton, kBackButtonPressed)),
      mTable(new TableWnd(GetWindowBodyRect(), tableRows, 2)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    mTable->SetColor(kBlack);
    mTable->Table()->SetColor(kBlack);
    mTable->ClearCells(true);
    Add(mTitle);
    Add(mHome);
    Add(mHelp);
    Add(mBack);
    Add(mTable);
    // Label, list and changed flag are made in the same pass, which keeps their indexes equal.
    // Each list needs a table row for its label, so listCount must not exceed tableRows.
    for (int32_t row = 0; row < listCount; ++row) {
        const ParamList& list = lists[row];
        mTable->Table()->SetCellClient(
            row, 0, MakeParamsPrompt(list.labelId, SidString(list.labelSid).c_str(), LabelFont()));
        mLists.push_back(makeList(list));
        mChanged.push_back(false);
    }
    // The lists lie over the table's second column, so that their choices
    // reach the screen; each opens over the rows below it.
    for (auto list = mLists.rbegin(); list != mLists.rend(); ++list)
        Add(*list);
}

BarcodeParamsScrn::~BarcodeParamsScrn() = default;

const PegFont* BarcodeParamsScrn::LabelFont() {
    return LanguageFont(&kLatinFont15);
}

int32_t BarcodeParamsScrn::ListRowHeight() {
    return TextHeight(LabelFont()) + kRowPadding;
}

void BarcodeParamsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(GetTopLeftCornerRect());
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(GetBottomLeftCornerRect());
    layoutBody();
}

void BarcodeParamsScrn::placeTable(const PegRect& rect, int32_t rowHeight, int32_t firstColumn,
                                   int32_t secondColumn) {
    mTable->Resize(rect);
    PegTable& grid = *mTable->Table();
    // Only the corner is set here. The column widths and row heights follow, and Layout has to run
    // before CellRect is asked for the cells below.
    grid.Resize(PegRect(rect.left, rect.top, rect.left, rect.top));
    grid.SetColumnWidth(0, firstColumn);
    grid.SetColumnWidth(1, secondColumn);
    for (int32_t r = 0; r < grid.Rows(); ++r)
        grid.SetRowHeight(r, rowHeight);
    grid.Layout();
    for (size_t row = 0; row < mLists.size(); ++row) {
        const PegRect cell = grid.CellRect(int32_t(row), 1);
        PegComboBox& combo = *mLists[row];
        // The rectangle covers the closed box and the unfolded list together, reaching past the
        // cell. With cell.top 50, a box height of 20 and an open height of 76 the bottom is 145.
        combo.Resize(PegRect(cell.left, cell.top, cell.right,
                             cell.top + combo.BoxHeight() + openListHeight(mParams[row]) - 1));
    }
}

void BarcodeParamsScrn::placeLinearBody(PegTextBox* note) {
    const PegRect body = GetWindowBodyRect();
    const PegRect rect(body.left, body.top + kLinearTableTop, body.right,
                       body.top + kLinearTableBottom);
    const int32_t width = rect.Width();
    placeTable(rect, ListRowHeight(), width / 2 - 10, width / 2 + 2);
    // On a screen too low for the whole note box it ends above the Back
    // button, and its text scrolls.
    const int32_t bottom = std::min(body.top + kLinearNoteBottom,
                                    GetBottomLeftCornerRect().top - 1 - kLinearNoteAboveBack);
    note->Resize(PegRect(body.left + kLinearNoteInset, body.top + kLinearNoteTop,
                         body.right - kLinearNoteInset, bottom));
}

void BarcodeParamsScrn::refreshTitle() {
    // Looks the text up again by its SID, so the title follows a change of the texts since
    // construction.
    mTitle->DataSet(SidString(mTitleSid).c_str());
    mTitle->Redraw();
}

void BarcodeParamsScrn::loadLists() {
    for (size_t row = 0; row < mLists.size(); ++row) {
        // Reset first, so that values loaded from the store do not count as the user's changes. A
        // getter that fails leaves its list on the selection it had.
        mChanged[row] = false;
        int32_t code = 0;
        if (mParams[row].get(code) != 0)
            continue;
        const int32_t entry = EntryOfCode(mParams[row], code);
        if (entry >= 1)
            mLists[row]->SetSelected(entry - 1);
    }
}

void BarcodeParamsScrn::onListChosen(int32_t row, int32_t entry) {
    // The value is stored and the row marked before onChosen runs, so that onChosen already finds
    // the new state. The entry counts from 1, as CodeOfEntry expects.
    mParams[row].set(CodeOfEntry(mParams[row], entry), kParamsStoreNow, kParamsStoreEvent);
    mChanged[size_t(row)] = true;
    onChosen(row);
}

// Stores each changed row a second time, now with kParamsStoreOnClose and from the list's current
// selection; untouched rows are not written. The flags stay set until loadLists clears them.
void BarcodeParamsScrn::closingSteps() {
    bool stored = false;
    for (size_t row = 0; row < mLists.size(); ++row) {
        if (!mChanged[row])
            continue;
        const int32_t entry = mLists[row]->GetSelectedIndex() + 1;
        mParams[row].set(CodeOfEntry(mParams[row], entry), kParamsStoreOnClose, kParamsStoreEvent);
        stored = true;
    }
    // Saving comes once, after all rows are stored, and is skipped when nothing changed. The mark
    // is set only for ConfigAndMark, after the save.
    if (!stored || mSave == ParamsSave::None)
        return;
    SaveSystemConfig();
    if (mSave == ParamsSave::ConfigAndMark)
        ConfigChangedMark = 1;
}

void BarcodeParamsScrn::leave() {
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

void BarcodeParamsScrn::onBack() {
    // Must come before leave, so that the changes are stored while the screen is still in place.
    closingSteps();
    leave();
}

void BarcodeParamsScrn::onHome() {
    closingSteps();
    leaveHome();
}

// Stores nothing itself; a caller with changes to keep has to run closingSteps first, as onHome
// does.
void BarcodeParamsScrn::leaveHome() {
    leave();
    // The home screen takes every setup screen off, the symbology screen
    // underneath among them.
    if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
}

int32_t BarcodeParamsScrn::rowOfList(uint16_t id) const {
    for (size_t row = 0; row < mLists.size(); ++row)
        if (mParams[row].listId == id)
            return int32_t(row);
    // Tells Message that the signal came from a control other than the lists.
    return -1;
}

int BarcodeParamsScrn::Message(const PegMessage& m) {
    // A selection change from a control that is not one of the lists falls through to the switch
    // and on to onControl.
    if (IsControlSignal(m) && SignalCode(m.type) == kSignalSelectChanged) {
        const int32_t row = rowOfList(SignalId(m.type));
        if (row >= 0) {
            onListChosen(row, m.datum);
            return 0;
        }
    }
    switch (m.type) {
    case SignalType(kParamsHelpId, kSignalClicked): {
        const HomeLinks& home = GetHomeLinks();
        // The topic is set before the help is shown, so that it opens on this screen's text. Both
        // links may be null and are tested separately.
        if (home.helpWindow != nullptr)
            home.helpWindow->SetTopic(mTitleSid, mHelpSid);
        if (home.showHelp != nullptr)
            home.showHelp();
        return 0;
    }
    case SignalType(kParamsBackId, kSignalClicked):
        onBack();
        return 0;
    case SignalType(kParamsHomeId, kSignalClicked):
        onHome();
        return 0;
    default:
        break;
    }
    // onControl sees whatever was not handled above; only when it returns false does the message
    // go on to PegWindow.
    return onControl(m) ? 0 : PegWindow::Message(m);
}
