/*
 * Shows a table of names and times under a heading with a total below, where the table's bar
 * scrolls what exceeds five rows. AddRow and ClearRows of the screen go to the body, which fills a
 * fixed array of rows; Relayout then sizes the table window to the row count and places the total
 * beneath it. The window puts the body at its own top and sets its scroll position to match. The
 * body works out its cells from its current rectangle, for layout and drawing alike, so both agree
 * after a scroll.
 */
#include "gui/system/InspectionTimeSummaryScrn.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegStyles.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr COLORVAL kDimRed = 0xA000; // (20, 0, 0)

constexpr uint16_t kBodyId = 1000;
constexpr uint16_t kTitleId = 2001;
constexpr uint16_t kHelpId = 2003;
constexpr uint16_t kBackId = 2004;
constexpr uint16_t kTableId = 2005;
constexpr uint16_t kSidTitle = 1070;
constexpr uint16_t kSidHelpBody = 901;
constexpr uint16_t kSidName = 1212;
constexpr uint16_t kSidTime = 1612;
constexpr uint16_t kTableScrollMode = 130;

// Row geometry, in pixels from the body's edges.
constexpr int32_t kNameLeft = 15;
constexpr int32_t kTimeRight = 21;
// kTableRight plus kTimeRight, 15 + 21: the heading is measured from the screen's edge and the
// time column from the table's, and this makes both end at the same x.
constexpr int32_t kHeaderTimeRight = 36;
constexpr int32_t kRowTop = 2;
constexpr int32_t kRowGap = 8;
// 3 less than kTimeRight, so the frame runs 3 pixels past the time cell, as it does on the left of
// the name.
constexpr int32_t kFrameRight = 18;
constexpr int32_t kVisibleRows = 5;
constexpr int32_t kTableLeft = 5;
constexpr int32_t kTableRight = 15;

const PegFont* const kTableFont = &kLatinFont15;

PegPoint at(int32_t x, int32_t y) {
    return PegPoint{int16_t(x), int16_t(y)};
}

// Keeps one decimal, so 12.34 becomes "12.3". snprintf cuts what does not fit and still ends the
// text within 32 chars, so the copy and its closing zero stay inside `out` even for a huge float.
void formatMs(float ms, char16_t (&out)[32]) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", double(ms));
    size_t i = 0;
    for (; text[i] != 0; ++i)
        out[i] = char16_t(static_cast<unsigned char>(text[i]));
    out[i] = 0;
}

// The prompt starts with an empty rectangle and gets its place from a later Resize in Layout or
// Relayout.
PegPrompt* makePrompt(uint16_t justify, COLORVAL text) {
    auto* p = new PegPrompt(PegRect(), u"", 0, uint16_t(kFrameNone | justify | kStyleTransparent),
                            kTableFont);
    p->SetColor(kBlack);
    p->SetTextColors(text, text);
    return p;
}

// The cells of row i of a table from `top` whose time column ends `right`
// pixels before its right edge.
PegRect timeCellOf(const PegRect& r, int32_t i, int32_t right) {
    // The column is as wide as its heading's text, so heading and times line up; a longer time
    // does not widen it.
    const int32_t w = TextWidth(LookupSidText(kSidTime), kTableFont);
    const int32_t h = TextHeight(kTableFont);
    // Rows are h + 8 apart. With h = 15, row 0 runs from 2 to 23 below the top and row 1 from 25
    // to 46.
    const int32_t step = i * (h + kRowGap);
    return PegRect(r.right - right - w, r.top + kRowTop + step, r.right - right,
                   r.top + h + kRowGap + step);
}

PegRect nameCellOf(const PegRect& r, const PegRect& timeCell) {
    return PegRect(r.left + kNameLeft, timeCell.top, timeCell.left, timeCell.bottom);
}

} // namespace

// ---- rows --------------------------------------------------------------------------

InspectionTimeSummaryRow::InspectionTimeSummaryRow()
    : name(makePrompt(kJustifyLeft, kWhite)), time(makePrompt(kJustifyRight, kWhite)) {
    time->DataSet(u"0");
}

// The prompts are deleted here, so they must have left the body's child list before.
InspectionTimeSummaryRow::~InspectionTimeSummaryRow() {
    delete name;
    delete time;
}

// ---- body ----------------------------------------------------------------------------

InspectionTimeSummaryInternal::InspectionTimeSummaryInternal(const PegRect& rect)
    : PegThing(rect, kBodyId, kFrameNone), mFont(kTableFont) {
    SetColor(kBlack);
    RemoveStatus(kThingNoFocus);
}

// mRows is destroyed after this body but before the PegThing base, so the prompts have to leave
// the child list here, while they still exist.
InspectionTimeSummaryInternal::~InspectionTimeSummaryInternal() {
    // The rows own their prompts.
    ClearRows();
}

int InspectionTimeSummaryInternal::Message(const PegMessage& m) {
    return PegThing::Message(m);
}

// Fills the next free slot and makes its prompts children, but does not place them: they keep
// their old rectangles until Layout runs, which the screen's AddRow brings about through Relayout.
// A null name gives an empty cell.
bool InspectionTimeSummaryInternal::AddRow(const char16_t* name, float ms, bool passed) {
    if (mRowsUsed >= MAX_ROWS) {
        std::printf("InspectionTimeSummaryInternal::AddRow: error: unable to allocate new row, "
                    "nRowsUsed:%d >= MAX_ROWS:%d\n",
                    int(mRowsUsed), int(MAX_ROWS));
        return false;
    }
    InspectionTimeSummaryRow& row = mRows[mRowsUsed];
    row.name->DataSet(name != nullptr ? name : u"");
    row.name->SetFont(mFont);
    Add(row.name);
    char16_t text[32];
    formatMs(ms, text);
    row.time->DataSet(text);
    row.time->SetFont(mFont);
    Add(row.time);
    row.passed = passed;
    ++mRowsUsed;
    return true;
}

// Takes the prompts out without deleting them, as the slots use them again in the next AddRow. The
// body keeps its height until the next Layout.
void InspectionTimeSummaryInternal::ClearRows() {
    for (int32_t i = mRowsUsed - 1; i >= 0; --i) {
        Remove(mRows[i].time);
        Remove(mRows[i].name);
    }
    mRowsUsed = 0;
}

PegRect InspectionTimeSummaryInternal::TimeCell(int32_t i) const {
    return timeCellOf(mReal, i, kTimeRight);
}

PegRect InspectionTimeSummaryInternal::NameCell(int32_t i) const {
    return nameCellOf(mReal, TimeCell(i));
}

// Goes one pixel beyond the cells above and below. Cells of neighbouring rows lie 2 pixels apart,
// so the bottom line of one frame is also the top line of the next.
PegRect InspectionTimeSummaryInternal::RowFrame(int32_t i) const {
    const PegRect name = NameCell(i);
    return PegRect(name.left - 3, name.top - 1, mReal.right - kFrameRight, name.bottom + 1);
}

int32_t InspectionTimeSummaryInternal::RowFrameHeight() const {
    return mRowsUsed > 0 ? NameCell(0).Height() + 3 : 0;
}

void InspectionTimeSummaryInternal::Layout(const PegRect& rect) {
    // The cells are worked out from mReal, so the new rectangle must be in place before the bottom
    // can be found. The second SetRect changes only the bottom, on which no cell depends.
    SetRect(rect);
    // Without rows the body has no height and draws nothing.
    const int32_t bottom = mRowsUsed > 0 ? TimeCell(mRowsUsed - 1).bottom + 2 : rect.top - 1;
    SetRect(PegRect(rect.left, rect.top, rect.right, bottom));
    for (int32_t i = 0; i < mRowsUsed; ++i) {
        mRows[i].name->Resize(NameCell(i));
        mRows[i].time->Resize(TimeCell(i));
    }
}

void InspectionTimeSummaryInternal::Draw() {
    if (mRowsUsed == 0)
        return;
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(mReal, kBlack);
    DrawChildren();
    const int32_t h = TextHeight(mFont);
    for (int32_t i = 0; i < mRowsUsed; ++i) {
        const InspectionTimeSummaryRow& row = mRows[i];
        const PegRect frame = RowFrame(i);
        // The red fill covers the prompts DrawChildren has just painted, so both texts are drawn
        // again on top of it, the time ending at its cell's right edge.
        if (!row.passed) {
            s.RectFill(frame, kDimRed);
            const PegRect name = NameCell(i);
            const PegRect time = TimeCell(i);
            const int32_t y = name.top + (name.Height() - h) / 2;
            s.DrawText(at(name.left + 1, y), row.name->DataGet(), mFont, kWhite, kWhite, false);
            s.DrawText(at(time.right - TextWidth(row.time->DataGet(), mFont), y),
                       row.time->DataGet(), mFont, kWhite, kWhite, false);
        }
        s.Rectangle(frame, kGrey, 1);
    }
    // The outline comes last, over the grey row lines. Both indexes are valid because an empty
    // body has returned above.
    const PegRect first = RowFrame(0);
    const PegRect last = RowFrame(mRowsUsed - 1);
    s.Rectangle(PegRect(first.left, first.top, mReal.right - kFrameRight, last.bottom), kLightGrey,
                2);
    EndDraw();
}

// ---- table window ----------------------------------------------------------------------

InspectionTimeSummaryWnd::InspectionTimeSummaryWnd(const PegRect& rect, uint16_t id,
                                                   uint16_t style)
    : PegWindow(rect, id, style), mBody(new InspectionTimeSummaryInternal(rect)) {
    SetColor(kBlack);
    RemoveStatus(kThingNoFocus);
    Add(mBody);
    SetScrollMode(kTableScrollMode);
}

int InspectionTimeSummaryWnd::Message(const PegMessage& m) {
    if (m.type == kMsgTimeSummaryMoved)
        followBody();
    return PegWindow::Message(m);
}

// Layout puts the body at the window's top, so this also takes a scrolled table back to its first
// row.
void InspectionTimeSummaryWnd::LayoutBody() {
    mBody->Layout(Rect());
    followBody();
    Redraw();
}

int32_t InspectionTimeSummaryWnd::ContentHeight() const {
    // An empty body ends above its own top; the limit keeps a negative height from the scroll bar.
    return std::max(0, mBody->Rect().Height());
}

void InspectionTimeSummaryWnd::ShiftContent(int32_t dx, int32_t dy) {
    // While followBody copies the body's place into the scroll position, passing a shift on would
    // move the body again.
    if (!mFollowing)
        PegWindow::ShiftContent(dx, dy);
}

// Takes the scroll position from the body, not the other way round: a body whose top is 30 pixels
// above the window's gives 30. mFollowing has to stay set over both calls.
void InspectionTimeSummaryWnd::followBody() {
    mFollowing = true;
    CheckScrollBars();
    SetScroll(0, Rect().top - mBody->Rect().top);
    mFollowing = false;
}

// ---- screen ------------------------------------------------------------------------------

InspectionTimeSummaryScrn::InspectionTimeSummaryScrn()
    : PegWindow(LogicalScreenRect(), 0, kFrameThin),
      mTitle(new PegPrompt(PegRect(), LookupSidText(kSidTitle), kTitleId,
                           uint16_t(kFrameNone | kJustifyCenter), &kLatinFont17)),
      mHelp(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      mNameHeader(makePrompt(kJustifyLeft, kYellow)), mTimeHeader(makePrompt(kJustifyRight, kYellow)),
      mTable(new InspectionTimeSummaryWnd(PegRect(), kTableId, kFrameNone)),
      mTotalLabel(makePrompt(kJustifyLeft, kWhite)), mTotalValue(makePrompt(kJustifyRight, kWhite)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    char16_t name[40] = {};
    const char16_t* sid = LookupSidText(kSidName);
    size_t i = 0;
    // Copies at most 38 units, so the colon lands on index 38 at the latest and index 39 keeps its
    // zero. A null text leaves just the colon.
    for (; sid != nullptr && sid[i] != 0 && i + 2 < sizeof name / sizeof name[0]; ++i)
        name[i] = sid[i];
    name[i] = u':';
    mNameHeader->DataSet(name);
    mTimeHeader->DataSet(LookupSidText(kSidTime));
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHelp),
                            static_cast<PegThing*>(mBack), static_cast<PegThing*>(mNameHeader),
                            static_cast<PegThing*>(mTimeHeader), static_cast<PegThing*>(mTable),
                            static_cast<PegThing*>(mTotalLabel),
                            static_cast<PegThing*>(mTotalValue)})
        Add(child);
    // Has to come last, since it resizes the children and asks the table's body for its row count.
    Relayout(LogicalScreenRect());
}

InspectionTimeSummaryScrn::~InspectionTimeSummaryScrn() = default;

int InspectionTimeSummaryScrn::Message(const PegMessage& m) {
    if (m.type == SignalType(kHelpId, kSignalClicked)) {
        const HomeLinks& home = GetHomeLinks();
        // The topic is set before the help is shown. Either link may be null and is then skipped.
        if (home.helpWindow != nullptr)
            home.helpWindow->SetTopic(kSidTitle, kSidHelpBody);
        if (home.showHelp != nullptr)
            home.showHelp();
        return 0;
    }
    if (m.type == SignalType(kBackId, kSignalClicked)) {
        onBackClicked();
        return 0;
    }
    return PegWindow::Message(m);
}

void InspectionTimeSummaryScrn::onBackClicked() {
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GetMenuHost().RestoreStatPage();
}

// Each row causes a new layout, because up to five rows the table grows and pushes the total down.
// A refused row does so too.
bool InspectionTimeSummaryScrn::AddRow(const char16_t* name, float ms, bool passed) {
    const bool added = mTable->Body()->AddRow(name, ms, passed);
    Relayout(mReal);
    return added;
}

void InspectionTimeSummaryScrn::ClearRows() {
    mTable->Body()->ClearRows();
    Relayout(mReal);
}

void InspectionTimeSummaryScrn::SetTotal(const char16_t* label, float ms) {
    if (label != nullptr)
        mTotalLabel->DataSet(label);
    char16_t text[32];
    formatMs(ms, text);
    mTotalValue->DataSet(text);
}

void InspectionTimeSummaryScrn::RefreshTable() {
    mTable->LayoutBody();
}

void InspectionTimeSummaryScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    PegRect title = GetTitleBarRect();
    title.left = GetTopLeftCornerRect().left;
    mTitle->Resize(title);
    const PegRect help = GetTopRightCornerRect();
    mHelp->Resize(help);
    mBack->Resize(GetBottomLeftCornerRect());

    PegRect timeHeader = timeCellOf(rect, 0, kHeaderTimeRight);
    timeHeader.Shift(0, help.bottom);
    mTimeHeader->Resize(timeHeader);
    const PegRect nameHeader = nameCellOf(rect, timeHeader);
    mNameHeader->Resize(nameHeader);

    const InspectionTimeSummaryInternal& body = *mTable->Body();
    const int32_t n = body.RowCount();
    const int32_t f = body.RowFrameHeight();
    // Neighbouring frames share a line, so each row adds f - 1. With f = 24, 3 rows give 3 * 23 +
    // 2 = 71 and 8 rows 5 * 23 + 2 - 1 = 116; no rows leave 2.
    const int32_t height = std::min(n, kVisibleRows) * (f - 1) + 2 - (n > kVisibleRows ? 1 : 0);
    const int32_t tableTop = nameHeader.bottom;
    mTable->Resize(PegRect(rect.left + kTableLeft, tableTop, rect.right - kTableRight,
                           tableTop + height - 1));
    // Must follow the table's Resize, as the body is laid out in the window's rectangle.
    mTable->LayoutBody();

    // The total hangs from the table's bottom and takes its columns from the time heading, so its
    // value stands under the times.
    const int32_t totalTop = mTable->Rect().bottom + 2;
    const int32_t totalBottom = totalTop + timeHeader.Height();
    mTotalLabel->Resize(PegRect(rect.left + kNameLeft, totalTop, timeHeader.left, totalBottom));
    mTotalValue->Resize(PegRect(timeHeader.left, totalTop, timeHeader.right, totalBottom));
    Redraw();
}
