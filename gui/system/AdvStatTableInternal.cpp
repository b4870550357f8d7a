/*
 * Draws a two-level table of sections and rows and scrolls it by dragging within a parent window.
 * The tree given to SetRows carries content and screen state: Layout writes the rectangles of the
 * visible rows into their nodes, Draw paints from them and onDown tests presses against them. A
 * press is remembered as indices; onMove drops it once the pointer strays, and onUp toggles the
 * section or runs the row's action. Drags and toggles are reported to the parent window by
 * message.
 */
#include "gui/system/AdvStatTableInternal.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegStyles.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/WideText.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORVAL kGround = 0x18C3;   // (3, 6, 3)
constexpr COLORVAL kGrid = 0x4208;     // (8, 16, 8)
constexpr COLORVAL kDarkBlue = 0x000C; // (0, 0, 12)
constexpr COLORVAL kGreen = 0x0300;    // (0, 24, 0)
constexpr COLORVAL kDimRed = 0xA000;      // (20, 0, 0)
constexpr COLORVAL kBlue = 0x0017;

constexpr int32_t kRowExtra = 6;     // the row height over the text's
constexpr int32_t kTextInset = 10;   // texts from their cell's inner edge
constexpr int32_t kIconGap = 3;      // a status icon before its text
constexpr int32_t kArrowRight = 16;  // the arrow button before the row's end
constexpr int32_t kBlockBorder = 2;

// Callers compute in 32 bits and the narrowing to the 16-bit point happens here, so coordinates
// have to fit int16_t.
PegPoint at(int32_t x, int32_t y) {
    return PegPoint{int16_t(x), int16_t(y)};
}

// All four edges count as inside, because a PegRect's right and bottom are its last pixels.
bool inside(const PegRect& r, PegPoint p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Writes the number without taking memory.
void formatCount(int32_t n, char16_t (&out)[12]) {
    // Digits are collected lowest first and turned round below: 407 gives 7, 0, 4. Twelve
    // characters just hold the longest case, -2147483648, with its terminator.
    char16_t digits[12];
    int32_t count = 0;
    // Widened before the sign changes, because the smallest int32_t has no positive counterpart in
    // 32 bits.
    int64_t v = n < 0 ? -int64_t(n) : int64_t(n);
    do {
        digits[count++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    int32_t i = 0;
    if (n < 0)
        out[i++] = u'-';
    while (count > 0)
        out[i++] = digits[--count];
    out[i] = 0;
}

// Null means that the section carries no status icon, and drawIcons stops there.
const PegBitmap* statusIcon(int32_t icon) {
    switch (icon) {
    case kStatIconTooHigh:
        return &kStatTooHighIcon;
    case kStatIconTooLow:
        return &kStatTooLowIcon;
    case kStatIconNotEqual:
        return &kStatNotEqualIcon;
    case kStatIconTimeOut:
        return &kStatClockIcon;
    default:
        return nullptr;
    }
}

// A row's rectangle ends one pixel beyond the body, hence the uneven insets: a body from 0 to 200
// has rows from 0 to 201 and bars from 1 to 199, one pixel inside on both sides.
PegRect barOf(const StatRowNode& row) {
    return PegRect(row.rect.left + 1, row.rect.top, row.rect.right - 2, row.rect.bottom);
}

PegRect shrunk(const PegRect& r, int32_t by) {
    return PegRect(r.left + by, r.top + by, r.right - by, r.bottom - by);
}

} // namespace

// The viewport starts as the body's own rectangle. Layout later changes the body's height, so a
// window that scrolls it has to give its real limits through SetViewport.
AdvStatTableInternal::AdvStatTableInternal(const PegRect& rect, uint16_t id)
    : PegThing(rect, id, kFrameNone), mFont(&kLatinFont15), mViewTop(rect.top),
      mViewBottom(rect.bottom) {
    RemoveStatus(kThingNoFocus);
    SetColor(kGround);
}

AdvStatTableInternal::~AdvStatTableInternal() = default;

// The tree is not copied or deleted here, and Layout and onUp write into its nodes, so it has to
// stay alive while the table shows it.
void AdvStatTableInternal::SetRows(StatRowNode* root) {
    mRoot = root;
    Invalidate();
    redraw();
}

void AdvStatTableInternal::redraw() {
    // Through the window, which keeps the rows scrolled out of it hidden.
    if (Parent() != nullptr)
        Parent()->Redraw();
    else
        Redraw();
}

// These limits bound the next drag; nothing is moved or repainted here.
void AdvStatTableInternal::SetViewport(int32_t top, int32_t bottom) {
    mViewTop = top;
    mViewBottom = bottom;
}

// Uses the table's own font even where FontForText picks another for a name. Rows are therefore
// equally high, and bringIntoView can multiply by their number.
int32_t AdvStatTableInternal::RowHeight() const {
    return TextHeight(mFont) + kRowExtra;
}

// Places sections and the rows of open ones from the body's current top, so it has to run again
// after the body moves or a section opens or closes.
void AdvStatTableInternal::Layout() {
    if (mRoot == nullptr)
        return;
    const int32_t h = RowHeight();
    int32_t y = mReal.top;
    // The bottom of one row is the top of the next, so neighbours share a grid line: with a height
    // of 20, a row from 100 to 120 is followed by one from 120 to 140.
    auto place = [&](StatRowNode& row) {
        row.rect = PegRect(mReal.left, y, mReal.right + 1, y + h);
        y += h;
    };
    for (int32_t s = 0; s < mRoot->ChildCount(); ++s) {
        StatRowNode& section = *mRoot->GetChildNode(s);
        place(section);
        // Rows of a closed section keep their old rectangles, so code that reads them must check
        // expanded first, as onDown and Draw do.
        if (!section.expanded)
            continue;
        for (int32_t r = 0; r < section.ChildCount(); ++r)
            place(*section.GetChildNode(r));
    }
    // The body ends where the last row ends, which is what dragBy measures against. A tree without
    // sections leaves the size alone.
    if (mRoot->ChildCount() > 0 && mReal.bottom != y)
        SetRect(PegRect(mReal.left, mReal.top, mReal.right, y));
}

// ---- geometry ----------------------------------------------------------------

PegRect AdvStatTableInternal::LeftCell(const StatRowNode& row) {
    // Both cells include the middle column, so their frames join in a single line. A row from 0 to
    // 201 has its middle at 101, a left cell from 1 to 101 and a right cell from 101 to 199.
    const PegRect& r = row.rect;
    const int32_t mid = r.left + (r.right - r.left + 1) / 2;
    return PegRect(r.left + 1, r.top, mid, r.bottom);
}

PegRect AdvStatTableInternal::RightCell(const StatRowNode& row) {
    const PegRect& r = row.rect;
    const int32_t mid = r.left + (r.right - r.left + 1) / 2;
    return PegRect(mid, r.top, r.right - 2, r.bottom);
}

PegRect AdvStatTableInternal::ExpanderRect(const StatRowNode& row) {
    const PegRect& r = row.rect;
    // Centres the icon in the row's height and serves as the left margin too.
    const int32_t g = (r.bottom - r.top - kStatIconSize + 1) / 2;
    return PegRect(r.left + g, r.top + g, r.left + g + kStatIconSize - 1,
                   r.top + g + kStatIconSize - 1);
}

// onDown tests this rectangle and drawRows draws the button in it, so the picture and the area
// that reacts stay together.
PegRect AdvStatTableInternal::ArrowButtonRect(const StatRowNode& row) {
    const PegRect& r = row.rect;
    const int32_t g = (r.bottom - r.top - kStatArrowHeight + 1) / 2;
    const int32_t x = r.right - g - kArrowRight - kStatArrowWidth;
    return PegRect(x, r.top + g, x + kStatArrowWidth - 1, r.top + g + kStatArrowHeight - 1);
}

int32_t AdvStatTableInternal::textTop(const StatRowNode& row, const PegFont* font) const {
    return row.rect.top + (row.rect.Height() - TextHeight(font)) / 2;
}

// Names are right-aligned: subtracting the text width makes the name end kTextInset before the
// cell's right edge, whatever its length.
PegPoint AdvStatTableInternal::nameAt(const StatRowNode& row, const PegFont* font) const {
    return at(LeftCell(row).right - kTextInset - TextWidth(row.name, font), textTop(row, font));
}

// Titles are centred over the whole row, across both cells.
PegPoint AdvStatTableInternal::titleAt(const StatRowNode& row, const PegFont* font) const {
    const PegRect& r = row.rect;
    return at(r.left + (r.Width() - TextWidth(row.name, font)) / 2, textTop(row, font));
}

// ---- pointer -------------------------------------------------------------------

int AdvStatTableInternal::Message(const PegMessage& m) {
    // Moves and releases count only after a press on this body. A move is still passed to the base
    // class, while a release ends here.
    switch (m.type) {
    case kMsgLeftDown:
        onDown(m.payload.point);
        return 0;
    case kMsgPointerMove:
        if (mPressed)
            onMove(m.payload.point);
        return PegThing::Message(m);
    case kMsgLeftUp:
        if (mPressed)
            onUp();
        return 0;
    default:
        return PegThing::Message(m);
    }
}

void AdvStatTableInternal::onDown(PegPoint p) {
    mPressed = true;
    mPressPoint = p;
    // With the pointer captured, the moves and the release still arrive when the finger leaves the
    // body.
    if (Presentation() != nullptr)
        Presentation()->CapturePointer(this);
    if (mRoot == nullptr)
        return;
    for (int32_t s = 0; s < mRoot->ChildCount(); ++s) {
        const StatRowNode& section = *mRoot->GetChildNode(s);
        // A section without rows has nothing to open; drawIcons gives it no expander either.
        if (section.ChildCount() == 0)
            continue;
        if (inside(barOf(section), p)) {
            mPendingSection = s;
            return;
        }
        if (!section.expanded)
            continue;
        for (int32_t r = 0; r < section.ChildCount(); ++r) {
            const StatRowNode& row = *section.GetChildNode(r);
            if (row.kind == StatRowAction && inside(ArrowButtonRect(row), p)) {
                mPendingActionSection = s;
                mPendingActionRow = r;
                // Shows the arrow pressed. A pending section has no pressed look, so that case
                // returns without a repaint.
                redraw();
                return;
            }
        }
    }
}

// Forgets the press without ending the drag and tells whether there was one. The action's section
// and row are set together, so testing the row is enough.
bool AdvStatTableInternal::dropPendingPress() {
    const bool had = mPendingSection >= 0 || mPendingActionRow >= 0;
    mPendingSection = -1;
    mPendingActionSection = -1;
    mPendingActionRow = -1;
    return had;
}

void AdvStatTableInternal::onMove(PegPoint p) {
    bool dropped = false;
    // Straying beyond the slop in either direction turns the press into a drag, so a release no
    // longer toggles a section or starts an action.
    if (std::abs(p.x - mPressPoint.x) > kStatTouchSlop ||
        std::abs(p.y - mPressPoint.y) > kStatTouchSlop)
        dropped = dropPendingPress();
    // The first move only marks where the drag starts.
    if (mAnchor.y < 0) {
        mAnchor = p;
        if (dropped)
            redraw();
        return;
    }
    const int32_t dy = mAnchor.y - p.y;
    mAnchor = p;
    dragBy(dy);
}

// A positive dy moves the body up, a negative one down, and neither goes past the ends. With the
// body ending at 260 and the view at 239, a drag of 50 is cut to 21. With the body's top 30 above
// the view, a drag of -50 becomes -30. A body shorter than the view cannot move up.
void AdvStatTableInternal::dragBy(int32_t dy) {
    if (dy < 0)
        dy = std::max(dy, int32_t(mReal.top) - mViewTop);
    else if (mReal.Height() < mViewBottom - mViewTop + 1)
        dy = 0;
    else
        dy = std::min(dy, int32_t(mReal.bottom) - mViewBottom);
    if (dy != 0)
        MoveBy(0, -dy);
    tellWindow(kMsgStatTableMoved);
}

void AdvStatTableInternal::onUp() {
    mPressed = false;
    mAnchor = PegPoint{-1, -1};
    if (Presentation() != nullptr)
        Presentation()->ReleasePointer(this);
    // Both nodes are fetched before dropPendingPress clears the indices. Without a pending press
    // the index is -1, so this relies on GetChildNode giving null for it.
    StatRowNode* section = mRoot != nullptr ? mRoot->GetChildNode(mPendingSection) : nullptr;
    StatRowNode* actionRow = pendingActionRow();
    dropPendingPress();
    if (section != nullptr) {
        // The flag changes first because bringIntoView counts the rows of an open section. Layout
        // follows the move, since it derives the row rectangles from the body's new top.
        section->expanded = section->expanded ? 0 : 1;
        bringIntoView(*section);
        Layout();
        tellWindow(kMsgStatTableMoved);
        tellWindow(kMsgLeftUp);
    } else if (actionRow != nullptr) {
        // Draws the arrow released again before the action runs, as the pending press is already
        // gone.
        redraw();
        // The action may take the page away: nothing of this body after it.
        if (actionRow->action != nullptr)
            actionRow->action(actionRow);
    }
}

// Null unless an arrow is held down; onUp uses it to find the action, drawRows to pick the pressed
// picture.
StatRowNode* AdvStatTableInternal::pendingActionRow() const {
    if (mRoot == nullptr)
        return nullptr;
    StatRowNode* section = mRoot->GetChildNode(mPendingActionSection);
    return section != nullptr ? section->GetChildNode(mPendingActionRow) : nullptr;
}

// The new rows have no rectangles yet, so their space is calculated. A section from 200 to 220
// with three rows of 20 needs to reach 281; in a window ending at 239 the body moves up by 42. A
// section that already fits does not move.
void AdvStatTableInternal::bringIntoView(const StatRowNode& section) {
    if (Parent() == nullptr)
        return;
    int32_t top = section.rect.top - 1;
    int32_t bottom = section.rect.bottom + 1;
    if (section.expanded)
        bottom += RowHeight() * section.ChildCount();
    const PegRect& window = Parent()->Rect();
    if (top >= window.top && bottom <= window.bottom)
        return;
    if (top < window.top)
        MoveBy(0, window.top - top);
    else
        MoveBy(0, window.bottom - bottom);
}

void AdvStatTableInternal::tellWindow(uint16_t type) {
    if (Parent() == nullptr)
        return;
    // A release carries this body's id, so the window can treat it like a signal from its child;
    // other types carry the window's own id. The window handles the message before this call
    // returns.
    PegMessage m(type, type == kMsgLeftUp ? Id() : Parent()->Id(), Parent());
    m.source = this;
    Parent()->Message(m);
}

// ---- drawing -------------------------------------------------------------------

void AdvStatTableInternal::Draw() {
    // Comes first because it may resize the body that is filled next, and because the presses that
    // follow are tested against these rectangles.
    Layout();
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(mReal, kGround);
    if (mRoot != nullptr) {
        for (int32_t i = 0; i < mRoot->ChildCount(); ++i) {
            const StatRowNode& section = *mRoot->GetChildNode(i);
            drawSection(section);
            // The icons come after the section's bar or fill, which would otherwise cover them.
            drawIcons(section);
            if (section.expanded && section.ChildCount() > 0)
                drawRows(section);
        }
    }
    EndDraw();
}

void AdvStatTableInternal::drawSection(const StatRowNode& section) {
    PegScreen& s = *Screen();
    const PegFont* font = FontForText(section.name, mFont);
    switch (section.kind) {
    case StatRowValue:
        drawCells(section);
        drawNameAndValue(section, font, kYellow, kYellow);
        break;
    case StatRowStatusTitle: {
        const PegRect bar = barOf(section);
        if (section.highlighted)
            s.RectFill(bar, kDarkBlue);
        // A highlight takes precedence over the result: the bar is dark blue whether the section
        // passed or not, and green or dim red otherwise.
        drawBar(bar, section.highlighted ? kDarkBlue : section.passed ? kGreen : kDimRed);
        drawTitle(section, kWhite);
        break;
    }
    case StatRowCounts:
        // Filled before drawCells, because the fill covers the cell's edges where the grid lines
        // go.
        if (section.highlighted)
            s.RectFill(LeftCell(section), kDarkBlue);
        drawCells(section);
        s.DrawText(nameAt(section, font), section.name, font, kYellow, kYellow, false);
        drawCounts(section);
        break;
    case StatRowTitle:
        drawBar(barOf(section), kBlue);
        drawTitle(section, kWhite);
        break;
    default:
        break;
    }
}

void AdvStatTableInternal::drawBar(const PegRect& bar, COLORVAL insideColor) {
    PegScreen& s = *Screen();
    s.Rectangle(bar, kGrid, 1);
    s.RectFill(shrunk(bar, 1), insideColor);
}

void AdvStatTableInternal::drawCells(const StatRowNode& row) {
    PegScreen& s = *Screen();
    s.Rectangle(LeftCell(row), kGrid, 1);
    s.Rectangle(RightCell(row), kGrid, 1);
}

// Splits the right cell into two halves and fills one: the first in green after a pass, the second
// in dim red after a failure. The count on the filled half is white, the other yellow. A cell from
// 101 to 199 has its middle at 150, so the halves run from 102 to 149 and from 151 to 198.
void AdvStatTableInternal::drawCounts(const StatRowNode& section) {
    PegScreen& s = *Screen();
    const PegRect cell = RightCell(section);
    const int32_t m = cell.left + (cell.right - cell.left + 1) / 2;
    const PegRect first(cell.left + 1, cell.top + 1, m - 1, cell.bottom - 1);
    const PegRect second(m + 1, cell.top + 1, cell.right - 1, cell.bottom - 1);
    if (section.passed)
        s.RectFill(first, kGreen);
    else
        s.RectFill(second, kDimRed);
    char16_t text[12];
    formatCount(section.firstCount, text);
    const COLORVAL firstColor = section.passed ? kWhite : kYellow;
    s.DrawText(at(first.left + kTextInset, textTop(section, mFont)), text, mFont, firstColor,
               firstColor, false);
    formatCount(section.secondCount, text);
    const COLORVAL secondColor = section.passed ? kYellow : kWhite;
    s.DrawText(at(second.left + kTextInset, textTop(section, mFont)), text, mFont, secondColor,
               secondColor, false);
}

// The value starts kTextInset after the middle line, just as the name ends that far before it, so
// the pair reads across the line.
void AdvStatTableInternal::drawNameAndValue(const StatRowNode& row, const PegFont* font,
                                            COLORVAL name, COLORVAL value) {
    PegScreen& s = *Screen();
    s.DrawText(nameAt(row, font), row.name, font, name, name, false);
    s.DrawText(at(RightCell(row).left + kTextInset, textTop(row, font)), row.value, font, value,
               value, false);
}

void AdvStatTableInternal::drawTitle(const StatRowNode& row, COLORVAL color) {
    const PegFont* font = FontForText(row.name, mFont);
    Screen()->DrawText(titleAt(row, font), row.name, font, color, color, false);
}

void AdvStatTableInternal::drawIcons(const StatRowNode& section) {
    PegScreen& s = *Screen();
    if (section.ChildCount() > 0) {
        const PegRect e = ExpanderRect(section);
        s.Bitmap(at(e.left, e.top), section.expanded ? &kStatExpandedIcon : &kStatCollapsedIcon);
    }
    const PegBitmap* icon = statusIcon(section.icon);
    if (icon == nullptr)
        return;
    // Has to be the font and alignment drawSection used, because the icon is placed from the left
    // end of the text.
    const PegFont* font = FontForText(section.name, mFont);
    const bool centred = section.kind == StatRowStatusTitle || section.kind == StatRowTitle;
    const PegPoint text = centred ? titleAt(section, font) : nameAt(section, font);
    s.Bitmap(at(text.x - kIconGap - kStatIconSize,
                section.rect.top + (section.rect.Height() - kStatIconSize) / 2),
             icon);
}

// Expects at least one row, which Draw checks before calling; the first and last rows are read
// without a test below.
void AdvStatTableInternal::drawRows(const StatRowNode& section) {
    PegScreen& s = *Screen();
    const StatRowNode* pressed = pendingActionRow();
    for (int32_t r = 0; r < section.ChildCount(); ++r) {
        const StatRowNode& row = *section.GetChildNode(r);
        // As a row, a status title is a plain blue subheading without cells, and its passed flag
        // is not looked at.
        if (row.kind == StatRowStatusTitle) {
            drawBar(barOf(row), kBlue);
            drawTitle(row, kWhite);
            continue;
        }
        drawCells(row);
        drawNameAndValue(row, mFont, kWhite, row.kind == StatRowValueDimmed ? kGrey : kWhite);
        if (row.kind == StatRowAction) {
            const PegRect b = ArrowButtonRect(row);
            s.Bitmap(at(b.left, b.top), &row == pressed ? &kStatArrowButtonPressed
                                                        : &kStatArrowButton);
        }
    }
    // The frame is drawn after the rows so that their grid lines do not cut it. It shows the
    // section's result around the whole block and stops one pixel above the line shared with the
    // next section.
    const StatRowNode& first = *section.GetChildNode(0);
    const StatRowNode& last = *section.GetChildNode(section.ChildCount() - 1);
    s.Rectangle(PegRect(first.rect.left + 1, first.rect.top, first.rect.right - 2,
                        last.rect.bottom - 1),
                section.passed ? kGreen : kDimRed, kBlockBorder);
}
