/*
 * Lays out and draws a list of rows, one of which can be open, and turns touches on it into
 * signals. The rectangles come from layout, which works from mReal, the counts and mOpenRow, so a
 * change to one of these needs a new layout before the rectangles are read. A touch runs from
 * onDown, which notes what was hit, through onDrag, which may cancel it and scroll, to onUp, which
 * acts if the finger lifts on the same target. Choices are signalled to the parent; moves of the
 * list are told to it directly.
 */
#include "shell/widgets/AdvListViewActionInternal.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegWindow.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/AdvSignals.h"
#include "vision/base/WideString.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace {

constexpr COLORVAL kListColor = 0x18C3;
constexpr COLORVAL kOpenRowColor = 0x3186;

// Layout, in pixels from the list's edges.
constexpr int32_t kRowLeft = 3;
constexpr int32_t kRowRight = 19;
// The sum of kRowLeft and kRowRight, so that the pictures are as wide as the row rectangles;
// change the three together.
constexpr int32_t kRowPictureInset = 22; // the list's width less the row's
constexpr int32_t kPanelAbove = 2;
constexpr int32_t kPanelBelow = 3;
constexpr int32_t kActionInset = 65; // two actions take the width less this
constexpr int32_t kRightColumnEnd = 32;
constexpr int32_t kLeftColumnGap = 37;
// The two panel gaps less one, 2 + 3 - 1, since a rectangle's bottom is its last pixel: with
// action lines the list's height then fits an open panel exactly.
constexpr int32_t kBottomRoom = 4;
// Row buttons and the handle.
constexpr int32_t kRowButtonWidth = 35;
constexpr int32_t kRowButtonGap = 6;
constexpr int32_t kRowButtonDrop = 2;
constexpr int32_t kRowButtons = 4;
constexpr int32_t kHandleWidth = 35;
// Texts.
constexpr int32_t kTextLeft = 15;
constexpr int32_t kValueRight = 15;
constexpr int32_t kValueBeforeHandle = 6;
// Drawn 8 pixels right when the frame shows no bar: the list then sits in
// the middle of the room a bar would take.
constexpr int32_t kNoBarShift = 8;

int32_t ceilHalf(int32_t n) {
    return (n + 1) / 2;
}

const PegBitmap* const kRowButtonPictures[kRowButtons][2] = {
    {&kListDeleteButton, &kListDeleteButtonPressed},
    {&kListRenameButton, &kListRenameButtonPressed},
    {&kListDownButton, &kListDownButtonPressed},
    {&kListUpButton, &kListUpButtonPressed},
};

PegPoint at(int32_t x, int32_t y) {
    return PegPoint{int16_t(x), int16_t(y)};
}

} // namespace

AdvListViewActionInternal::AdvListViewActionInternal(const PegRect& rect, uint16_t id)
    : PegThing(rect, id), mRows(new (std::nothrow) Row[kListMaxRows]) {
    if (mRows != nullptr)
        mRowCapacity = kListMaxRows;
    SetColor(kListColor);
    Resize(rect);
}

// Makes the rectangle the home of the list and puts the list at its top, so an earlier scroll is
// lost. The home comes from rect and not from mReal, because layout replaces the bottom of mReal
// with the end of the content.
void AdvListViewActionInternal::Resize(const PegRect& rect) {
    SetRect(rect);
    const int32_t width = rect.Width();
    mRowPicture.Make(kListRow, width - kRowPictureInset, kListRowHeight);
    mPressedRowPicture.Make(kListRowPressed, width - kRowPictureInset, kListRowHeight);
    mActionPicture.Make(kListRow, (width - kActionInset) / 2, kListActionHeight);
    mPressedActionPicture.Make(kListRowPressed, (width - kActionInset) / 2, kListActionHeight);
    mHomeTop = rect.top;
    mHomeBottom = rect.bottom;
    layout();
}

// Sets no limits of its own. The home stays where it is, so the distance between mHomeTop and the
// top of mReal is how far the list is scrolled.
void AdvListViewActionInternal::MoveBy(int32_t dx, int32_t dy) {
    PegRect r = mReal;
    r.Shift(dx, dy);
    SetRect(r);
    layout();
}

int32_t AdvListViewActionInternal::panelLines() const {
    return ceilHalf(mActionCount);
}

// Places the rows from the top of mReal downwards, the open row's panel pushing later rows down,
// and then sets the list's bottom. With no row open the action rectangles keep old values, so read
// them only while mOpenRow is set.
void AdvListViewActionInternal::layout() {
    const PegRect& list = mReal;
    const int32_t actionWidth = (list.Width() - kActionInset) / 2;
    const int32_t lines = panelLines();
    int32_t y = list.top;
    for (int32_t i = 0; i < mRowCount; ++i) {
        mRows[i].rect =
            PegRect(list.left + kRowLeft, y, list.right - kRowRight, y + kListRowHeight - 1);
        y += kListRowHeight;
        if (i != mOpenRow)
            continue;
        y += kPanelAbove;
        for (int32_t a = 0; a < mActionCount; ++a) {
            // The first half fills the right column, the rest the left: 3 actions make 2 lines,
            // with 0 and 1 on the right and 2 on the left beside 0.
            const bool right = a < lines;
            const int32_t line = right ? a : a - lines;
            // In a list 300 wide starting at x 0 an action is 117 wide, so the right column covers
            // 151 to 267 and the left one 29 to 145.
            const int32_t end =
                right ? list.right - kRightColumnEnd : list.right - actionWidth - kLeftColumnGap;
            const int32_t top = y + line * kListActionHeight;
            mActions[a].rect =
                PegRect(end - actionWidth + 1, top, end, top + kListActionHeight - 1);
        }
        y += lines * kListActionHeight + kPanelBelow;
    }
    // Room for one open panel is always kept.
    mReal.bottom = int16_t(list.top + mRowCount * kListRowHeight +
                           std::max(1, lines) * kListActionHeight + kBottomRoom);
    mClient = mReal;
}

bool AdvListViewActionInternal::AddRow(const char16_t* title, const char16_t* valueText,
                                       int32_t value, bool opensActions) {
    // Dropped even when the row is refused, so a touch begun before the call chooses no row on
    // release.
    mPendingRow = -1;
    if ((title == nullptr && valueText == nullptr) || mRowCount >= mRowCapacity)
        return false;
    Row& r = mRows[mRowCount++];
    wideStrCopyInto(r.title, title);
    wideStrCopyInto(r.valueText, valueText);
    r.value = value;
    r.ticked = false;
    r.opensActions = opensActions;
    layout();
    return true;
}

bool AdvListViewActionInternal::AddAction(const char16_t* label) {
    if (mActionCount >= kListMaxActions)
        return false;
    Action& a = mActions[mActionCount++];
    wideStrCopyInto(a.label, label);
    a.pressed = false;
    layout();
    return true;
}

void AdvListViewActionInternal::SetTickedTexts(const char16_t* valueText,
                                               const char16_t* actionLabel) {
    if (valueText != nullptr)
        wideStrCopyInto(mTickedValueText, valueText);
    if (actionLabel != nullptr)
        wideStrCopyInto(mTickedActionLabel, actionLabel);
}

void AdvListViewActionInternal::SetRowText(int32_t row, const char16_t* text) {
    if (inList(row))
        wideStrCopyInto(mRows[row].title, text);
}

void AdvListViewActionInternal::SetRowValueText(int32_t row, const char16_t* text) {
    if (inList(row))
        wideStrCopyInto(mRows[row].valueText, text);
}

void AdvListViewActionInternal::ClearRowValueTexts() {
    for (int32_t i = 0; i < mRowCount; ++i)
        mRows[i].valueText[0] = 0;
}

int32_t AdvListViewActionInternal::GetRowValue(int32_t row) const {
    return inList(row) ? mRows[row].value : -1;
}

int32_t AdvListViewActionInternal::FindRowByValue(int32_t value) const {
    for (int32_t i = 0; i < mRowCount; ++i) {
        if (mRows[i].value == value)
            return i;
    }
    return -1;
}

// Outside tick mode the answer is -1, which tells a caller "no ticking" from "nothing ticked".
int32_t AdvListViewActionInternal::CountChecked() const {
    if (!mTickMode)
        return -1;
    int32_t n = 0;
    for (int32_t i = 0; i < mRowCount; ++i)
        n += mRows[i].ticked ? 1 : 0;
    return n;
}

int32_t AdvListViewActionInternal::GetCheckedValue(int32_t n) const {
    if (!mTickMode || n < 0)
        return -1;
    for (int32_t i = 0; i < mRowCount; ++i) {
        // n counts down on ticked rows only, since && skips the decrement for the others. With
        // rows 1 and 3 ticked, n = 1 drops to 0 at row 1 and gives the value of row 3.
        if (mRows[i].ticked && n-- == 0)
            return mRows[i].value;
    }
    return -1;
}

void AdvListViewActionInternal::OpenRow(int32_t row) {
    if (!inList(row))
        return;
    open(row);
    redraw();
}

void AdvListViewActionInternal::ScrollToRow(int32_t row) {
    if (!inList(row))
        return;
    scrollIntoView(row);
    redraw();
}

void AdvListViewActionInternal::MoveRowUp(int32_t row) {
    if (row >= 1 && row < mRowCount)
        moveRow(row, row - 1);
}

void AdvListViewActionInternal::MoveRowDown(int32_t row) {
    if (row >= 0 && row + 1 < mRowCount)
        moveRow(row, row + 1);
}

// Swaps only the two texts; value, tick and opensActions stay at their position, and so does the
// number drawn from value. The open state goes with the texts: if row 2 is open and changes places
// with row 1, row 1 is open afterwards.
void AdvListViewActionInternal::moveRow(int32_t from, int32_t to) {
    Row& a = mRows[from];
    Row& b = mRows[to];
    std::swap(a.title, b.title);
    std::swap(a.valueText, b.valueText);
    if (mOpenRow == from)
        mOpenRow = to;
    else if (mOpenRow == to)
        mOpenRow = from;
    layout();
    if (mOpenRow >= 0)
        scrollIntoView(mOpenRow);
    redraw();
}

// Leaves the list where it was scrolled to and does not redraw; AdvListViewActionCtrl::Clear sees
// to both. mButtonDown is kept, so the release of a finger still down is handled but finds nothing
// to choose.
void AdvListViewActionInternal::Clear() {
    mOpenRow = -1;
    mRowCount = 0;
    mActionCount = 0;
    mTickedValueText[0] = 0;
    mTickedActionLabel[0] = 0;
    mTickMode = false;
    mTickCallback = nullptr;
    dropTouch();
    mHandleRow = -1;
    mPressedRowButton = -1;
    layout();
}

bool AdvListViewActionInternal::IsRowTicked(int32_t row) const {
    return inList(row) && mRows[row].ticked;
}

const char16_t* AdvListViewActionInternal::RowTitle(int32_t row) const {
    return inList(row) ? mRows[row].title : nullptr;
}

const char16_t* AdvListViewActionInternal::RowValueText(int32_t row) const {
    return inList(row) ? mRows[row].valueText : nullptr;
}

const char16_t* AdvListViewActionInternal::ActionLabel(int32_t action) const {
    return action >= 0 && action < mActionCount ? mActions[action].label : nullptr;
}

PegRect AdvListViewActionInternal::RowRect(int32_t row) const {
    return inList(row) ? mRows[row].rect : PegRect();
}

PegRect AdvListViewActionInternal::ActionRect(int32_t action) const {
    return action >= 0 && action < mActionCount ? mActions[action].rect : PegRect();
}

PegRect AdvListViewActionInternal::RowButtonRect(int32_t row, int32_t button) const {
    if (!inList(row) || button < 1 || button > kRowButtons)
        return PegRect();
    const PegRect& r = mRows[row].rect;
    // Right to left from the handle, kRowButtonGap apart.
    const int32_t right = r.right - button * (kRowButtonWidth + kRowButtonGap);
    // Button 1 covers the pixels 75 to 41 before the row's right edge, which leaves 6 free before
    // the handle; button 4 ends 164 before the edge.
    return PegRect(right - kRowButtonWidth + 1, r.top + kRowButtonDrop, right,
                   r.top + kRowButtonDrop + kListActionHeight - 1);
}

const PegBitmap* AdvListViewActionInternal::handlePicture(int32_t row) const {
    if (mOpenRow < 0)
        return &kListHandleClosed;
    return row == mOpenRow ? &kListHandleOpen : &kListHandleOther;
}

PegRect AdvListViewActionInternal::HandleRect(int32_t row) const {
    if (!inList(row))
        return PegRect();
    const PegRect& r = mRows[row].rect;
    return PegRect(r.right - kHandleWidth + 1, r.top, r.right + 1,
                   r.top + handlePicture(row)->height - 1);
}

int32_t AdvListViewActionInternal::rowAt(PegPoint p) const {
    for (int32_t i = 0; i < mRowCount; ++i) {
        if (mRows[i].rect.Contains(p))
            return i;
    }
    return -1;
}

int32_t AdvListViewActionInternal::actionAt(PegPoint p) const {
    for (int32_t a = 0; a < mActionCount; ++a) {
        if (mActions[a].rect.Contains(p))
            return a;
    }
    return -1;
}

int32_t AdvListViewActionInternal::rowButtonAt(PegPoint p) const {
    for (int32_t b = 1; b <= kRowButtons; ++b) {
        if (RowButtonRect(mOpenRow, b).Contains(p))
            return b;
    }
    return -1;
}

bool AdvListViewActionInternal::onHandle(int32_t row, PegPoint p) const {
    return mRowButtonMode && inList(row) && HandleRect(row).Contains(p);
}

// The shift is never stored in a rectangle: drawing adds it and Message takes it off the touched
// point, so both must use the same value. Without a PegWindow as parent it is 0.
int32_t AdvListViewActionInternal::drawShift() const {
    const auto* frame = dynamic_cast<const PegWindow*>(Parent());
    return frame != nullptr && frame->VerticalBar() == nullptr ? kNoBarShift : 0;
}

// Pointer messages end here and do not reach PegThing. Moves and releases count only after a press
// on the list, so a finger sliding in from elsewhere does nothing.
int AdvListViewActionInternal::Message(const PegMessage& m) {
    if (!IsPointerMessage(m.type))
        return PegThing::Message(m);
    // What the user touches is where it is drawn.
    PegPoint p = m.payload.point;
    p.x = int16_t(p.x - drawShift());
    switch (m.type) {
    case kMsgLeftDown:
        onDown(p);
        break;
    case kMsgPointerMove:
        if (mButtonDown)
            onDrag(p);
        break;
    case kMsgLeftUp:
        if (mButtonDown)
            onUp(p);
        break;
    default:
        break;
    }
    return 0;
}

// Clears what an earlier touch left and notes the new target. The pointer is captured so that the
// release arrives even outside the list; without it mButtonDown could stay set.
void AdvListViewActionInternal::onDown(PegPoint p) {
    dropTouch();
    mHandleRow = -1;
    mPressedRowButton = -1;
    mDownPoint = p;
    mLastDragPoint = p;
    mMovesSinceDown = 0;
    mButtonDown = true;
    if (Presentation() != nullptr)
        Presentation()->CapturePointer(this);
    if (mOpenRow >= 0 && mRowButtonMode) {
        if (mShowRowButtons)
            mPressedRowButton = rowButtonAt(p);
    } else if (mOpenRow >= 0) {
        mPressedAction = actionAt(p);
        if (mPressedAction >= 0)
            mActions[mPressedAction].pressed = true;
    }
    mPendingRow = rowAt(p);
    // The handle and the row buttons lie on the row, but touch no row.
    if (onHandle(mPendingRow, p)) {
        mHandleRow = mPendingRow;
        mPendingRow = -1;
    }
    if (mPressedRowButton > 0)
        mPendingRow = -1;
    redraw();
}

// Forgets the pressed action and the touched row. The handle and the row button are left alone, so
// they outlast a drag and are judged by where the finger lifts.
void AdvListViewActionInternal::dropTouch() {
    if (mPressedAction >= 0)
        mActions[mPressedAction].pressed = false;
    mPressedAction = -1;
    mPendingRow = -1;
}

// Moving past kListTouchSlop in either direction cancels the row or action for the rest of the
// touch, even if the finger comes back.
void AdvListViewActionInternal::onDrag(PegPoint p) {
    if (std::abs(p.x - mDownPoint.x) > kListTouchSlop ||
        std::abs(p.y - mDownPoint.y) > kListTouchSlop)
        dropTouch();
    // The first move only marks where the drag starts.
    if (++mMovesSinceDown >= 2)
        dragBy(p.y - mLastDragPoint.y);
    // Each move scrolls by the step since the last one: after a first move of 3 pixels, a second
    // of 5 scrolls by 5.
    mLastDragPoint = p;
}

void AdvListViewActionInternal::dragBy(int32_t dy) {
    // The top last, so a list shorter than its home stays where it was placed.
    dy = std::max(dy, mHomeBottom - int32_t(mReal.bottom));
    // With a home of 50 to 249, a list from 50 to 449 can go up by 200 at most. For one from 50 to
    // 149 the first limit gives at least 100 and this one brings it back to 0.
    dy = std::min(dy, mHomeTop - int32_t(mReal.top));
    if (dy != 0)
        MoveBy(0, dy);
    tellFrame(kMsgListDragged); // the frame follows with its bar and redraws
}

// A row opened here runs no action in the same touch, as its press noted none. The notes of the
// press are cleared last because the handlers read them.
void AdvListViewActionInternal::onUp(PegPoint p) {
    mButtonDown = false;
    if (Presentation() != nullptr)
        Presentation()->ReleasePointer(this);
    const int32_t row = rowAt(p);
    if (mRowButtonMode)
        onRowButtonModeUp(row, p);
    else if (inList(row) && row == mPendingRow)
        onTouchUp(row);
    if (mOpenRow >= 0)
        onPanelUp(p);
    dropTouch();
    mHandleRow = -1;
    mPressedRowButton = -1;
    redraw();
}

// Press and release must be on the same handle. While a row is open every handle closes it, so
// opening another row takes a second touch. A touch on the open row itself is signalled and leaves
// it open.
void AdvListViewActionInternal::onRowButtonModeUp(int32_t row, PegPoint p) {
    if (onHandle(row, p)) {
        if (row != mHandleRow)
            return;
        if (mOpenRow < 0)
            open(row);
        else
            close();
        return;
    }
    if (!inList(row) || row != mPendingRow)
        return;
    // While another row is open a touch only closes it.
    if (mOpenRow >= 0 && mOpenRow != row)
        close();
    else
        signal(kMsgRowChosen, uint16_t(mOpenRow), row);
}

// The signal carries mOpenRow in 16 bits, so 65535 stands for no open row. Closing sends 65535 and
// -1, opening sends the row twice, and a row without actions leaves an open row as it is.
void AdvListViewActionInternal::onTouchUp(int32_t row) {
    if (row == mOpenRow) {
        close();
        signal(kMsgRowChosen, uint16_t(mOpenRow), -1);
    } else if (mRows[row].opensActions) {
        open(row);
        signal(kMsgRowChosen, uint16_t(mOpenRow), row);
    } else {
        signal(kMsgRowChosen, uint16_t(mOpenRow), row);
    }
}

void AdvListViewActionInternal::onPanelUp(PegPoint p) {
    if (mRowButtonMode) {
        if (mPressedRowButton > 0 && RowButtonRect(mOpenRow, mPressedRowButton).Contains(p))
            signal(kMsgRowButton, uint16_t(mOpenRow), mPressedRowButton);
        return;
    }
    if (mPressedAction >= 0 && mActions[mPressedAction].rect.Contains(p))
        useAction(mPressedAction);
}

void AdvListViewActionInternal::useAction(int32_t action) {
    // Kept because close sets mOpenRow to -1 before the last signal is sent.
    const int32_t row = mOpenRow;
    Row& r = mRows[row];
    if (!mTickMode) {
        signal(kMsgRowAction, uint16_t(row), action);
        close();
        return;
    }
    // Any action takes the tick off and leaves the panel open. To set it, mTickCallback is asked
    // with the count the tick would give, 3 when 2 rows are ticked; no callback means yes. The
    // signal goes out even after a refusal.
    if (r.ticked) {
        r.ticked = false;
    } else if (!mTickCallback || mTickCallback(r.value, CountChecked() + 1)) {
        r.ticked = true;
        close();
    }
    signal(kMsgRowAction, uint16_t(row), action);
}

// layout must come first, as scrollIntoView reads the rectangles it sets. Drawing is left to the
// caller.
void AdvListViewActionInternal::open(int32_t row) {
    mOpenRow = row;
    layout();
    scrollIntoView(row);
}

void AdvListViewActionInternal::close() {
    mOpenRow = -1;
    layout();
}

// Moves the list just far enough to show the row, its panel if open, and a pixel around them: a
// bottom at 270 in a frame ending at 249 moves it up by 21. Unlike dragBy it does not keep to the
// home range, so the frame is told in either case and can put the list right.
void AdvListViewActionInternal::scrollIntoView(int32_t row) {
    PegThing* frame = Parent();
    if (frame == nullptr)
        return;
    PegRect r = mRows[row].rect;
    r.top = int16_t(r.top - 1);
    r.bottom = int16_t(r.bottom + 1);
    if (row == mOpenRow)
        r.bottom = int16_t(r.bottom + std::max(1, panelLines()) * kListActionHeight + kPanelAbove +
                           kPanelBelow);
    const PegRect& f = frame->Rect();
    if (r.top < f.top)
        MoveBy(0, f.top - r.top);
    else if (r.bottom > f.bottom)
        MoveBy(0, f.bottom - r.bottom);
    tellFrame(ListScrolledType(Id()));
}

void AdvListViewActionInternal::signal(uint16_t base, uint16_t datum, int32_t payload) {
    if (Parent() != nullptr)
        PostAdvSignal(*Parent(), this, base, datum, payload);
}

// Calls the parent's Message directly, so its work is done on return. The parent may have called
// MoveBy meanwhile, which leaves coordinates copied earlier out of date.
void AdvListViewActionInternal::tellFrame(uint16_t type) {
    if (Parent() == nullptr)
        return;
    PegMessage m(type, Id(), Parent());
    m.source = this;
    Parent()->Message(m);
}

void AdvListViewActionInternal::redraw() {
    // Through the frame, which keeps a scrolled list inside it.
    if (Parent() != nullptr)
        Parent()->Redraw();
    else
        Redraw();
}

void AdvListViewActionInternal::Draw() {
    layout();
    const int32_t shift = drawShift();
    PegScreen& s = *Screen();
    BeginDraw();
    PegRect list = mReal;
    list.Shift(shift, 0);
    s.RectFill(list, kListColor);
    if (mOpenRow >= 0) {
        const PegRect& r = mRows[mOpenRow].rect;
        // The band ends with the last action line; the kPanelBelow pixels under it keep the list's
        // colour.
        const int32_t bottom = r.bottom + kPanelAbove + panelLines() * kListActionHeight;
        s.RectFill(PegRect(list.left, r.top, list.right, bottom), kOpenRowColor);
    }
    for (int32_t i = 0; i < mRowCount; ++i)
        drawRow(i, shift);
    if (mOpenRow >= 0)
        drawPanel(shift);
    EndDraw();
}

void AdvListViewActionInternal::drawRow(int32_t row, int32_t shift) {
    PegScreen& s = *Screen();
    const PegRect& r = mRows[row].rect;
    const bool pressed = mRowButtonMode && row == mPendingRow;
    s.Bitmap(at(r.left + shift, r.top), (pressed ? mPressedRowPicture : mRowPicture).Get());
    if (mRowButtonMode)
        s.Bitmap(at(HandleRect(row).left + shift, r.top), handlePicture(row));
    drawRowText(row, shift);
    drawValueText(row, shift);
}

void AdvListViewActionInternal::drawRowText(int32_t row, int32_t shift) {
    const Row& r = mRows[row];
    std::u16string number;
    if (mNumbered) {
        const std::string digits = std::to_string(r.value);
        number.assign(digits.begin(), digits.end());
    }
    std::u16string text = number;
    // A one-digit number gets three spaces and a longer one a single space, so that titles start
    // at about the same place after 7 and after 12.
    if (mNumbered)
        text += number.size() == 1 ? u"   " : u" ";
    text += r.title;
    const PegFont* font = FontForText(text.c_str(), &kLatinFont17);
    const PegPoint where =
        at(r.rect.left + kTextLeft + shift, r.rect.top + (kListRowHeight - TextHeight(font)) / 2);
    const bool ticked = mTickMode && r.ticked;
    // An open row stays yellow while the others turn grey; with none open, ticked rows are white
    // and the rest yellow.
    COLORVAL color = kYellow;
    if (mOpenRow >= 0 && row != mOpenRow)
        color = kGrey;
    else if (mOpenRow < 0 && ticked)
        color = kWhite;
    PegScreen& s = *Screen();
    s.DrawText(where, text.c_str(), font, color, color, false);
    // Draws the number again in white over the yellow text; the last argument limits this to its
    // own characters, 2 for 12.
    if (mOpenRow < 0 && !ticked && !number.empty())
        s.DrawText(where, text.c_str(), font, kWhite, kWhite, false, int32_t(number.size()));
}

void AdvListViewActionInternal::drawValueText(int32_t row, int32_t shift) {
    const Row& r = mRows[row];
    const bool ticked = mTickMode && r.ticked;
    const char16_t* text = ticked ? mTickedValueText : r.valueText;
    const PegFont* font = FontForText(text, &kLatinFont12);
    const int32_t end =
        mRowButtonMode ? HandleRect(row).left - kValueBeforeHandle : r.rect.right - kValueRight;
    // Grey is left for unticked rows while another row is open; a ticked row's text stays white.
    const COLORVAL color = ticked || mOpenRow < 0 || row == mOpenRow ? kWhite : kGrey;
    Screen()->DrawText(at(end - TextWidth(text, font) + shift,
                          r.rect.top + (kListRowHeight - TextHeight(font)) / 2),
                       text, font, color, color, false);
}

void AdvListViewActionInternal::drawPanel(int32_t shift) {
    PegScreen& s = *Screen();
    if (mRowButtonMode && mShowRowButtons) {
        for (int32_t b = 1; b <= kRowButtons; ++b) {
            const PegRect r = RowButtonRect(mOpenRow, b);
            // Buttons count from 1 and the pictures from 0; the comparison gives 0 or 1 and so
            // picks the plain or the pressed picture.
            s.Bitmap(at(r.left + shift, r.top), kRowButtonPictures[b - 1][b == mPressedRowButton]);
        }
        return;
    }
    const bool ticked = mTickMode && mRows[mOpenRow].ticked;
    for (int32_t a = 0; a < mActionCount; ++a) {
        const Action& action = mActions[a];
        const PegRect& r = action.rect;
        s.Bitmap(at(r.left + shift, r.top),
                 (action.pressed ? mPressedActionPicture : mActionPicture).Get());
        const char16_t* label = ticked && a == 0 ? mTickedActionLabel : action.label;
        const PegFont* font = FontForText(label, &kLatinFont15);
        s.DrawText(at(r.left + (r.Width() - TextWidth(label, font)) / 2 + shift,
                      r.top + (kListActionHeight - TextHeight(font)) / 2),
                   label, font, kYellow, kYellow, false);
    }
}
