/*
 * Shows the statistics pages of an inspection, live or from the log, in one window. Seven page
 * kinds share five tables, each a tree of rows under its own root. ShowPage, Refresh and the arrow
 * buttons all lead to showKind, which empties the tables if the inspection has changed, builds the
 * wanted table if it has no rows, writes the current figures into it and swaps it onto the page.
 * Building and updating walk the tools in the same order, so a section is found by its position.
 * The row actions reach the page through sPage.
 */
#include "gui/system/QueloStatPage.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/system/AdvStatTableWnd.h"
#include "inspection/AreaTool.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/Inspection.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/TestCondition.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegStyles.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/InspectionNodes.h"
#include "shell/menu/MenuHost.h"
#include "shell/menu/SystemNodes.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "vision/base/WideString.h"

#include <cstdio>

namespace {

constexpr COLORVAL kGround = 0x18C3; // (3, 6, 3)

constexpr uint16_t kNextId = 1;
constexpr uint16_t kPreviousId = 2;
constexpr uint16_t kFirstTableId = 3;
constexpr int32_t kButtonSize = 25;
constexpr int32_t kButtonInset = 5;
constexpr int32_t kButtonTop = 3;
constexpr int32_t kTitleHeight = kButtonSize + kButtonTop;
constexpr int32_t kTitleTextUnits = 64;

// Indexed by table number, like mRoots and mTables; a new table needs a capacity here.
constexpr int32_t kRootCapacities[] = {32, 32, 32, 8, 8};
constexpr int32_t kRowChildCapacity = 32;
constexpr int32_t kCodeRowChildCapacity = 1;

// The title and arrows of a page kind. The flags must agree with the ends that Message refuses to
// step past.
struct PageLook {
    uint16_t titleSid;
    bool previous;
    bool next;
};
// Indexed by page kind, so the order must follow the kStatPage values. Live pages come first, log
// pages after them, which lets the arrows step by adding or subtracting 1.
constexpr PageLook kPageLooks[] = {
    {999, false, true},  // History
    {1065, true, true},  // Inspection Result
    {1050, true, false}, // Inspection Inputs
    {1065, false, true}, // Inspection Result, log view
    {1050, true, true},  // Inspection Inputs, log view
    {1049, true, true},  // Imager Inputs
    {1051, true, false}, // System Inputs
};
static_assert(sizeof kPageLooks / sizeof kPageLooks[0] == kStatPageSystemInputs + 1,
              "a look for every page kind");

constexpr char16_t kFileNameTitle[] = u"File Name: ---";

// The page that the static row actions work on. The constructor sets it and the destructor clears
// it, unless another page has taken its place.
QueloStatPage* sPage = nullptr;

// Relies on the live kinds being consecutive, from History to Inputs.
bool isLiveKind(int32_t kind) {
    return kind >= kStatPageHistory && kind <= kStatPageInputs;
}

// Counts the tools that get a section of their own. buildSections, expectedSections and
// updateTable all use the same test, so their numbers agree.
int32_t sensorToolCount(const Inspection& inspection) {
    int32_t count = 0;
    for (const Insp::Tool* t = inspection.firstTool; t != nullptr; t = t->next)
        count += Insp::isSensorTool(t->getToolType()) ? 1 : 0;
    return count;
}

// Each cast is valid only because the type was checked in its case. A sort tool gives its overall
// figures. Other types give null, and their sections keep the counts they had.
const Insp::ToolStatistics* toolStatistics(const Insp::Tool& tool) {
    switch (tool.getToolType()) {
    case Insp::kAreaTool:
        return &static_cast<const Insp::AreaTool&>(tool).statistics;
    case Insp::kBlemishTool:
        return &static_cast<const Insp::BlemishTool&>(tool).statistics;
    case Insp::kMatchTool:
        return &static_cast<const Insp::MatchTool&>(tool).statistics;
    case Insp::kSortTool:
        return &static_cast<const Insp::SortTool&>(tool).statistics.overall;
    case Insp::kBarcodeTool:
        return &static_cast<const Insp::BarcodeTool&>(tool).statistics;
    default:
        return nullptr;
    }
}

int32_t failIcon(int32_t reason) {
    switch (reason) {
    case Insp::kReasonTooLow:
        return kStatIconTooLow;
    case Insp::kReasonTooHigh:
        return kStatIconTooHigh;
    case Insp::kReasonStringsDiffer:
        return kStatIconNotEqual;
    default:
        return kStatIconNone;
    }
}

bool canTimeOut(int32_t type) {
    return type == Insp::kMatchTool || type == Insp::kSortTool || type == Insp::kBarcodeTool;
}

// Writes the pass state first, then the icon. The time-out test comes last so that its icon
// replaces the one for the fail reason; it does not touch the passed flag.
void setStatus(StatRowNode& section, const Insp::Tool& tool, const Inspection& inspection) {
    if (inspection.isToolPassing(&tool)) {
        section.passed = 1;
        section.icon = kStatIconNone;
    } else {
        section.passed = 0;
        section.icon = failIcon(inspection.getToolFailReason(&tool));
    }
    if (canTimeOut(tool.getToolType()) && tool.myResultStatus == Insp::kToolTimedOut)
        section.icon = kStatIconTimeOut;
}

// Stale figures are written as 0 and not skipped, so that counts from an earlier showing do not
// remain in the row.
void setCounts(StatRowNode& section, uint32_t pass, uint32_t fail, bool stale) {
    section.firstCount = stale ? 0 : int32_t(pass);
    section.secondCount = stale ? 0 : int32_t(fail);
}

// Converts a size to inclusive edges: left 5 and width 25 give a right edge of 29.
PegRect at(int32_t left, int32_t top, int32_t width, int32_t height) {
    return PegRect(left, top, left + width - 1, top + height - 1);
}

} // namespace

// Builds the roots, tables and row pools once. No table is a child of the page yet; showKind adds
// the one it needs.
QueloStatPage::QueloStatPage()
    : PegWindow(GetListAreaRect(), 0, kFrameThin),
      mTitle(new PegPrompt(PegRect(), u"", 0, uint16_t(kFrameNone | kJustifyCenter),
                           &kLatinFont17)),
      mPrevious(new DualTextButton(PegRect(), kPreviousId, &kPagePreviousButton,
                                   &kPagePreviousButtonPressed, uint16_t(0), uint16_t(0),
                                   kStyleEnabled)),
      mNext(new DualTextButton(PegRect(), kNextId, &kArrowButton, &kArrowButtonPressed,
                               uint16_t(0), uint16_t(0), kStyleEnabled)),
      mRowPool(kStatRowPoolSize, kRowChildCapacity),
      mCodeRowPools() {
    // Room for all pools is reserved first, so that adding one does not move those already made.
    mCodeRowPools.reserve(MAX_NUM_TOOL_PER_INSP);
    for (int32_t i = 0; i < MAX_NUM_TOOL_PER_INSP; ++i)
        mCodeRowPools.emplace_back(kStatCodeRowPoolSize, kCodeRowChildCapacity);
    AddStatus(kThingNoFocus);
    SetColor(kGround);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    // Titles are set on every showing: no new storage then.
    mTitle->ReserveText(kTitleTextUnits);
    const bool wide = IsWideFontLanguage();
    for (int32_t t = 0; t < kTables; ++t) {
        mRoots[t] = new StatRowNode(kRootCapacities[t]);
        mTables[t] = new AdvStatTableWnd(Rect(), uint16_t(kFirstTableId + t), kFrameNone);
        if (wide && WideFont() != nullptr)
            mTables[t]->Body()->SetFont(WideFont());
        mTables[t]->Body()->SetRows(mRoots[t]);
    }
    // Runs after the loop because it resizes every table as well as the title and the buttons.
    Relayout();
    Add(mTitle);
    Add(mPrevious);
    Add(mNext);
    mRowPool.ReleaseAll();
    for (StatRowPool& pool : mCodeRowPools)
        pool.ReleaseAll();
    sPage = this;
}

QueloStatPage::~QueloStatPage() {
    if (sPage == this)
        sPage = nullptr;
    // Hidden children are not destroyed with the page.
    for (PegThing* button : {static_cast<PegThing*>(mPrevious), static_cast<PegThing*>(mNext)}) {
        // showTitleAndButtons takes an arrow off the page when it is not wanted; such a button has
        // no parent to destroy it.
        if (button->Parent() == nullptr)
            delete button;
    }
    for (int32_t t = 0; t < kTables; ++t) {
        // The page deletes the roots itself, so each table lets go of its root first. The root
        // then drops its rows, which belong to the pool, before it is deleted.
        mTables[t]->Body()->DetachRoot();
        if (mTables[t]->Parent() == nullptr)
            delete mTables[t];
        int32_t count = 0;
        mRoots[t]->ClearChildren(count, true);
        delete mRoots[t];
    }
}

// The title strip is 25 + 3 = 28 high and the table begins one line below it. The buttons end at
// r.top + 27, inside the strip.
void QueloStatPage::Relayout() {
    const PegRect r = GetListAreaRect();
    Resize(r);
    mTitle->Resize(PegRect(r.left, r.top, r.right, r.top + kTitleHeight));
    mPrevious->Resize(at(r.left + kButtonInset, r.top + kButtonTop, kButtonSize, kButtonSize));
    mNext->Resize(at(r.right - kButtonInset - kButtonSize, r.top + kButtonTop, kButtonSize,
                     kButtonSize));
    for (AdvStatTableWnd* table : mTables)
        table->Relayout(PegRect(r.left, r.top + kTitleHeight + 1, r.right, r.bottom));
}

// Without a main frame or a home screen the answer is false, so the page then behaves as the live
// one.
bool QueloStatPage::IsLogView() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr && frame->GetHomeScreen() != nullptr &&
           frame->GetHomeScreen()->logView;
}

int QueloStatPage::Message(const PegMessage& m) {
    static constexpr uint16_t kNextClicked = SignalType(kNextId, kSignalClicked);
    static constexpr uint16_t kPreviousClicked = SignalType(kPreviousId, kSignalClicked);
    static_assert(kNextClicked == 148 && kPreviousClicked == 164, "the arrows' notifications");
    if (m.type == kNextClicked) {
        // No wrap: the last page of each view has no next-page button.
        if (pageKind != kStatPageInputs && pageKind != kStatPageSystemInputs)
            showKind(pageKind + 1);
        return 0;
    }
    if (m.type == kPreviousClicked) {
        // The first page of each view has no previous one. Stepping back from the log's result
        // page would otherwise land on the live Inputs page.
        if (pageKind != kStatPageHistory && pageKind != kStatPageLogResult)
            showKind(pageKind - 1);
        return 0;
    }
    return PegWindow::Message(m);
}

// Keeps the page last shown if it fits the current view. Otherwise it moves to that view's result
// page: a live History page becomes the log result when the log view is on.
void QueloStatPage::ShowPage() {
    const bool logView = IsLogView();
    if (logView && isLiveKind(pageKind))
        pageKind = kStatPageLogResult;
    else if (!logView && !isLiveKind(pageKind))
        pageKind = kStatPageResult;
    showKind(pageKind);
}

void QueloStatPage::Refresh() {
    // Noted before the first showKind, which overwrites pageKind. History is shown in any case;
    // the result page is then shown again if it was the one on display, and from any other page
    // the user ends on History.
    const bool resultShown = pageKind == kStatPageResult;
    GetInspectionList().ClearRunning();
    showKind(kStatPageHistory);
    if (resultShown)
        showKind(kStatPageResult);
}

// The log's result and inputs pages use the same tables as the live ones. The kind is not checked
// here; showKind rejects bad values before it calls this.
int32_t QueloStatPage::tableOf(int32_t kind) {
    static constexpr int32_t kTableOfKind[] = {kHistoryTable, kResultTable, kInputsTable,
                                               kResultTable,  kInputsTable, kImagerTable,
                                               kSystemTable};
    return kTableOfKind[kind];
}

// Prefers the active buffer's inspection and falls back to the running one, so the result may be
// null. The buffer is handed out separately because it can be null while an inspection is still
// returned.
const Inspection* QueloStatPage::shownInspection(InspBuf** buffer) {
    MainFrame* frame = GetMainFrame();
    InspBuf* active = frame != nullptr ? frame->GetActiveInspBuf() : nullptr;
    if (buffer != nullptr)
        *buffer = active;
    if (active != nullptr)
        return &active->inspection;
    return GetInspectionList().GetRunning();
}

// Every change of page goes through here. The early returns leave the current page untouched and
// come before BeginDraw; a return added further down would miss the matching EndDraw.
void QueloStatPage::showKind(int32_t kind) {
    if (kind < kStatPageHistory || kind > kStatPageSystemInputs)
        return;
    const bool logView = IsLogView();
    InspBuf* buffer = nullptr;
    const Inspection* inspection = shownInspection(&buffer);
    if (buffer == nullptr && (kind == kStatPageImagerInputs || kind == kStatPageSystemInputs))
        return;
    const int32_t table = tableOf(kind);
    // A new inspection empties all the tables. A requested rebuild waits until the result table is
    // shown: asked for while History is up, it stays pending until then. All tables go together
    // because their rows come from one pool that is released as a whole.
    if (!mCheck.IsSameInspBuf(inspection) || (table == kResultTable && rebuildRequested)) {
        emptyAllTables();
        mCheck.SetNewInspBuf(inspection);
        rebuildRequested = false;
    }
    BeginDraw();
    showTitleAndButtons(kind);
    // A table is built only while it is empty. Later showings of the same inspection keep its rows
    // and just update them.
    if (mRoots[table]->ChildCount() == 0 && inspection != nullptr)
        buildTable(table, *inspection);
    // Imager and System Inputs exist only in the log view.
    if (kind == kStatPageHistory)
        pageKind = kind;
    else if (table == kResultTable)
        pageKind = logView ? kStatPageLogResult : kStatPageResult;
    else if (table == kInputsTable)
        pageKind = logView ? kStatPageLogInputs : kStatPageInputs;
    else if (logView)
        pageKind = kind;
    if (inspection != nullptr)
        updateTable(table, *inspection);
    AdvStatTableWnd* shown = mTables[table];
    // Laid out after the update, since updating can change the rows, and before the table follows
    // its body.
    shown->Body()->Layout();
    shown->FollowBody();
    // The old table leaves before the new one is added, so at most one is on the page. Tables
    // taken off keep their rows for the next showing.
    for (AdvStatTableWnd* t : mTables) {
        if (t != shown && t->Parent() == this)
            Remove(t);
    }
    if (shown->Parent() != this)
        Add(shown);
    Invalidate();
    EndDraw();
}

void QueloStatPage::showTitleAndButtons(int32_t kind) {
    const PageLook& look = kPageLooks[kind];
    mTitle->DataSet(LookupSidText(look.titleSid));
    // Adds or removes only on a real change, so a button already in the right state is left alone.
    auto show = [this](PegThing* button, bool shown) {
        if (shown && button->Parent() != this)
            Add(button);
        else if (!shown && button->Parent() == this)
            Remove(button);
    };
    show(mPrevious, look.previous);
    show(mNext, look.next);
    // Resetting is offered on the History page alone.
    GetMenuHost().ShowResetButton(kind == kStatPageHistory);
    if (tableOf(kind) == kResultTable)
        GetMenuHost().Redraw();
}

void QueloStatPage::emptyAllTables() {
    int32_t count = 0;
    // The roots let go of their rows before the pool takes them back; otherwise a row handed out
    // again could still hang in an old tree.
    for (StatRowNode* root : mRoots)
        root->ClearChildren(count, true);
    mRowPool.ReleaseAll();
}

// ---- building --------------------------------------------------------------------

StatRowNode* QueloStatPage::takeRow() {
    // Gives null when the pool has no row left. Callers must check and stop building.
    StatRowNode* row = mRowPool.GetStatRowNodwFromPool();
    if (row == nullptr)
        std::printf("GetStatRowNodwFromPool() return NULL\n");
    return row;
}

bool QueloStatPage::buildTable(int32_t table, const Inspection& inspection) {
    StatRowNode& root = *mRoots[table];
    switch (table) {
    case kResultTable:
        // The live result table starts with a file name row, which the log view leaves out.
        // expectedSections and updateTable allow for this extra first row.
        if (!IsLogView()) {
            StatRowNode* title = takeRow();
            if (title == nullptr)
                return false;
            title->kind = StatRowTitle;
            wideStrCopyInto(title->name, kFileNameTitle);
            root.AddChild(title);
        }
        return buildSections(root, inspection, table);
    case kHistoryTable:
    case kInputsTable:
        return buildSections(root, inspection, table);
    case kImagerTable:
        buildImagerRows();
        return true;
    default:
        buildSystemRows();
        return true;
    }
}

// Makes one section for each sensor tool, then one for the inspection itself. On failure it
// returns at once: sections already added stay, and the one in progress is not added but goes back
// when the pool is released.
bool QueloStatPage::buildSections(StatRowNode& root, const Inspection& inspection,
                                  int32_t table) {
    // With fewer than two sensor tools the sections start expanded, as there is little to scroll
    // past.
    const uint8_t single = sensorToolCount(inspection) < 2 ? 1 : 0;
    const int32_t sectionKind = table == kInputsTable ? StatRowStatusTitle : StatRowCounts;
    auto makeSection = [&](const char16_t* name) -> StatRowNode* {
        StatRowNode* section = takeRow();
        if (section == nullptr)
            return nullptr;
        section->kind = sectionKind;
        section->expanded = single;
        section->passed = 1;
        // A count of -1 stands until setCounts writes a real one. The inputs table has no counts,
        // so its sections keep it.
        section->firstCount = -1;
        section->secondCount = -1;
        wideStrCopyInto(section->name, name);
        return section;
    };
    int32_t place = 0;
    for (const Insp::Tool* tool = inspection.firstTool; tool != nullptr; tool = tool->next) {
        if (!Insp::isSensorTool(tool->getToolType()))
            continue;
        StatRowNode* section = makeSection(sectionName(*tool));
        if (section == nullptr || !buildRows(*section, tool->getToolType(), table))
            return false;
        // Section names need not tell the tools apart (the barcode line
        // names every Barcode section alike): the place does.
        section->id = place++;
        root.AddChild(section);
    }
    // The inputs table gets an inspection section only if there is an area or blemish tool.
    // expectedSections repeats this condition, and the two must change together.
    if (table == kInputsTable && inspection.getAreaAndBlemishToolCount() <= 0)
        return true;
    StatRowNode* own = makeSection(inspection.InspName);
    if (own == nullptr || !buildRows(*own, kInspectionRows, table))
        return false;
    // Tool sections carry the places 0, 1, 2 and so on; this id marks the section as the
    // inspection's own.
    own->id = kInspectionRows;
    own->highlighted = 1;
    root.AddChild(own);
    return true;
}

// ---- updating --------------------------------------------------------------------

int32_t QueloStatPage::expectedSections(int32_t table, const Inspection& inspection) const {
    // With three sensor tools, History expects 4 rows, Result 5 live and 4 in the log view, and
    // Inputs 4 with an area or blemish tool or 3 without.
    const int32_t tools = sensorToolCount(inspection);
    switch (table) {
    case kHistoryTable:
        return tools + 1;
    case kResultTable:
        return tools + 1 + (IsLogView() ? 0 : 1);
    case kInputsTable:
        return tools + (inspection.getAreaAndBlemishToolCount() > 0 ? 1 : 0);
    default:
        return -1;
    }
}

// Writes current values into rows that already exist and adds no sections. The imager and system
// tables take theirs from the buffer, and without one they stay as they are.
void QueloStatPage::updateTable(int32_t table, const Inspection& inspection) {
    if (table == kImagerTable || table == kSystemTable) {
        InspBuf* buffer = nullptr;
        shownInspection(&buffer);
        if (buffer != nullptr && table == kImagerTable)
            updateImagerRows(*buffer);
        else if (buffer != nullptr)
            updateSystemRows(*buffer);
        return;
    }
    StatRowNode& root = *mRoots[table];
    // The sections are reached by position below, so a table with another number of rows, such as
    // one whose building stopped early, is left alone.
    if (root.ChildCount() != expectedSections(table, inspection))
        return;
    if (table == kResultTable && !IsLogView())
        updateFileName(*root.GetChildNode(0));
    const Inspection* running = GetInspectionList().GetRunning();
    // Figures taken before the last reset are shown as none.
    const bool stale = running != nullptr && running->resetCount != inspection.resetCount &&
                       table != kInputsTable;
    // Starts behind the file name row if there is one. After the loop it points at the
    // inspection's section, which the inputs table may not have.
    int32_t at = table == kResultTable && !IsLogView() ? 1 : 0;
    for (const Insp::Tool* tool = inspection.firstTool; tool != nullptr; tool = tool->next) {
        if (!Insp::isSensorTool(tool->getToolType()))
            continue;
        updateSection(*root.GetChildNode(at++), *tool, inspection, table, stale);
    }
    if (at < root.ChildCount())
        updateInspectionSection(*root.GetChildNode(at), inspection, table, stale);
}

void QueloStatPage::updateSection(StatRowNode& section, const Insp::Tool& tool,
                                  const Inspection& inspection, int32_t table, bool stale) {
    // Written on every update, so a name that has changed since the table was built still shows
    // correctly.
    wideStrCopyInto(section.name, sectionName(tool));
    setStatus(section, tool, inspection);
    if (table == kInputsTable) {
        updateInputRows(section, tool, inspection);
        return;
    }
    // The table was built with count sections; in the log view they become plain status titles,
    // and no counts are written.
    if (table == kResultTable && IsLogView())
        section.kind = StatRowStatusTitle;
    else if (const Insp::ToolStatistics* s = toolStatistics(tool))
        setCounts(section, s->passedCount, s->failedCount, stale);
    if (table == kHistoryTable)
        updateHistoryRows(section, tool, stale);
    else
        updateResultRows(section, tool);
}

// Does for the inspection's own section what updateSection does for a tool, with the inspection's
// outcome and totals.
void QueloStatPage::updateInspectionSection(StatRowNode& section, const Inspection& inspection,
                                            int32_t table, bool stale) {
    wideStrCopyInto(section.name, inspection.InspName);
    section.passed = inspection.InspectionOutcome == Insp::kOutcomePass ? 1 : 0;
    if (table == kResultTable && IsLogView())
        section.kind = StatRowStatusTitle;
    else if (table != kInputsTable)
        setCounts(section, inspection.passCount, inspection.failCount, stale);
    updateInspectionRows(section, inspection, table, stale);
}

// ---- row actions -----------------------------------------------------------------

void QueloStatPage::removeFromMainFrame() {
    // Removes the page only if the frame is its direct parent, so a call while it is not on the
    // frame does nothing.
    if (MainFrame* frame = GetMainFrame(); frame != nullptr && sPage != nullptr &&
                                           sPage->Parent() == frame)
        frame->Remove(sPage);
}

// Opens the details behind a result row. The row's parent is the section that names the tool, so a
// row without a parent is ignored.
void QueloStatPage::OnResultRowAction(StatRowNode* row) {
    StatRowNode* section = row != nullptr ? row->Parent() : nullptr;
    if (section == nullptr || sPage == nullptr)
        return;
    removeFromMainFrame();
    const Inspection* inspection = shownInspection(nullptr);
    // The tool is selected before the details open, so that it is in place for them, and the
    // selection is replaced once they are open.
    SelectedToolRef::Set(GetSelectedToolRef(), sectionToolName(*section, inspection), -1,
                         inspection);
    MenuHost& host = GetMenuHost();
    // The time summary has a screen of its own, and its figures are refreshed before it opens. Any
    // other row id is passed on as the details to open.
    if (row->id == kStatTimeSummaryId) {
        RefreshInspectionTimeSummary();
        host.OpenTimeSummary();
    } else {
        host.OpenInspDetails(row->id);
    }
    host.MarkOpenedFromStatistics();
    SelectedToolRef::Set(GetSelectedToolRef(), u"", -1, inspection);
}

// Here the row's id is a menu node to run. Unlike the result action, this one leaves the page on
// the frame and keeps the tool selected afterwards.
void QueloStatPage::OnInputRowAction(StatRowNode* row) {
    StatRowNode* section = row != nullptr ? row->Parent() : nullptr;
    if (section == nullptr)
        return;
    SelectedToolRef::Set(GetSelectedToolRef(),
                         sectionToolName(*section, shownInspection(nullptr)), -1, nullptr);
    MenuHost& host = GetMenuHost();
    host.RunMenuNode(row->id);
    host.MarkOpenedFromStatistics();
}
