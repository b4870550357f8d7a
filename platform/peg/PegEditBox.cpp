/*
 * Turns key, pointer and clipboard messages into edits of a wrapped text, with a cursor and a
 * selection kept as two text positions, mAnchor and mCursor. Message sends keys through HandleKey;
 * typing, deleting, cutting and pasting meet in ReplaceSelection, which applies the length limit,
 * rewraps and then scrolls. That order matters, since scrolling looks up the cursor's line among
 * the wrapped lines. ReplaceSelection posts no signal: its callers here report the change through
 * textChanged. Drawing puts the selection under the base's text and the cursor over it.
 */
#include "platform/peg/PegEditBox.h"

#include "platform/host/Host.h"
#include "platform/peg/PegKeys.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"

#include <algorithm>

namespace {

constexpr int32_t kTextMargin = 2; // as the text box leaves at each side
constexpr COLORVAL kCursorColor = 0x0000;

// One pointer shared by the edit boxes. It is not deleted here, so the host must stay alive until
// another host or null is set.
Host* gClipboard = nullptr;

// Key codes share their number range with characters, so 600 to 615 and 650 to 661 are held back:
// 601 (Insert) types nothing, while 0x41 ('A') passes.
bool isCharacter(uint16_t key) {
    return key >= 0x20 && !(key >= kKeyDelete && key <= kKeyScrollLockKey) &&
           !(key >= kKeyF1 && key < kKeyF1 + 12);
}

} // namespace

PegEditBox::PegEditBox(const PegRect& rect, uint16_t id, uint16_t style, const char16_t* text,
                       int32_t maxLength, const PegFont* font)
    : PegTextBox(rect, id, style, nullptr, maxLength, font), mMaxLength(std::max(0, maxLength)) {
    RemoveStatus(kThingClickThrough);
    SetColor(0xFFFF);
    SetTextColors(0x0000, 0xFFFF);
    // The base was given no text, so that it is set here, where the limit is applied and the
    // cursor placed; mMaxLength has to be initialised before this.
    DataSet(text);
}

void PegEditBox::SetClipboardHost(Host* host) {
    gClipboard = host;
}

void PegEditBox::DataSet(const char16_t* text) {
    std::u16string t = text != nullptr ? text : u"";
    if (mMaxLength > 0 && int32_t(t.size()) > mMaxLength)
        t.resize(size_t(mMaxLength));
    PegTextBox::DataSet(t.c_str());
    mCursor = mAnchor = int32_t(t.size());
    ScrollToCursor();
}

int32_t PegEditBox::SelectionStart() const {
    return std::min(mAnchor, mCursor);
}

int32_t PegEditBox::SelectionEnd() const {
    return std::max(mAnchor, mCursor);
}

std::u16string PegEditBox::SelectedText() const {
    return Text().substr(size_t(SelectionStart()), size_t(SelectionEnd() - SelectionStart()));
}

void PegEditBox::SetCursor(int32_t position) {
    moveTo(position, false);
}

// Accepts any position and pulls it into 0 to the text's length. Leaving mAnchor alone extends the
// selection; making it equal to mCursor ends it.
void PegEditBox::moveTo(int32_t position, bool extend) {
    mCursor = std::clamp(position, 0, int32_t(Text().size()));
    if (!extend)
        mAnchor = mCursor;
    ScrollToCursor();
}

bool PegEditBox::hasFocus() const {
    return Presentation() != nullptr && Presentation()->InputFocus() == this;
}

int PegEditBox::Message(const PegMessage& m) {
    switch (m.type) {
    case kMsgKey:
        if (!HandleKey(m.datum, uint16_t(m.payload.value)))
            return PegTextBox::Message(m);
        Redraw();
        return 0;
    case kMsgCut:
    case kMsgCopy:
        cut(m.type == kMsgCopy);
        return 0;
    case kMsgPaste:
        paste();
        return 0;
    case kMsgLeftDown:
        if (Presentation() != nullptr) {
            Presentation()->SetInputFocus(this);
            Presentation()->CapturePointer(this);
        }
        mDragging = true;
        // The press drops the old selection and leaves the anchor at the click, where a drag then
        // starts.
        SetCursorAt(m.payload.point);
        Redraw();
        return 0;
    case kMsgPointerMove:
        if (mDragging) {
            // SetCursorAt moves the anchor along with the cursor, so it is saved and put back;
            // otherwise a drag would never select anything.
            const int32_t anchor = mAnchor;
            SetCursorAt(m.payload.point);
            mAnchor = anchor;
            Redraw();
        }
        return 0;
    case kMsgLeftUp:
        if (mDragging && Presentation() != nullptr)
            Presentation()->ReleasePointer(this);
        mDragging = false;
        return 0;
    default:
        return PegTextBox::Message(m);
    }
}

bool PegEditBox::HandleKey(uint16_t key, uint16_t flags) {
    const bool extend = (flags & kKeyShift) != 0;
    switch (key) {
    case kKeyBackspace:
    case kKeyDelete:
        deleteAround(key == kKeyDelete);
        return true;
    case kKeyEnter:
        PostSignal(kSignalEditDone);
        return true;
    default:
        break;
    }
    if (moveCursor(key)) {
        if (!extend)
            mAnchor = mCursor;
        ScrollToCursor();
        return true;
    }
    if (!isCharacter(key))
        return false;
    // A character that finds the box full still counts as used, but posts no signal because the
    // text stayed the same.
    if (ReplaceSelection(std::u16string(1, char16_t(key))))
        textChanged();
    return true;
}

// Moves mCursor for a movement key (the selection's anchor stays);
// false for any other key.
bool PegEditBox::moveCursor(uint16_t key) {
    const int32_t line = LineOf(mCursor);
    const int32_t column = mCursor - Lines()[size_t(line)].start;
    const int32_t page = std::max(1, mClient.Height() / LineHeight());
    // Keeps the column where the target line is long enough: from column 12 onto a line of 5
    // characters the cursor lands at column 5, and the next move starts from there. Needs at least
    // one line, or the clamp has no valid range.
    auto toLine = [&](int32_t target) {
        target = std::clamp(target, 0, LineCount() - 1);
        const Line& l = Lines()[size_t(target)];
        mCursor = l.start + std::min(column, l.count);
    };
    switch (key) {
    case kKeyLeft:
        mCursor = std::max(0, mCursor - 1);
        return true;
    case kKeyRight:
        mCursor = std::min(int32_t(Text().size()), mCursor + 1);
        return true;
    case kKeyHome:
        mCursor = Lines()[size_t(line)].start;
        return true;
    case kKeyEnd:
        mCursor = Lines()[size_t(line)].start + Lines()[size_t(line)].count;
        return true;
    case kKeyUp:
        toLine(line - 1);
        return true;
    case kKeyDown:
        toLine(line + 1);
        return true;
    case kKeyPageUp:
        toLine(line - page);
        return true;
    case kKeyPageDown:
        toLine(line + page);
        return true;
    default:
        return false;
    }
}

bool PegEditBox::ReplaceSelection(const std::u16string& text) {
    std::u16string t = Text();
    const int32_t from = SelectionStart();
    const int32_t removed = SelectionEnd() - from;
    int32_t room = int32_t(text.size());
    // The selection's characters count as free room. With a limit of 10, a text of 9 and 2
    // selected, 5 new characters get min(5, 10 - 7) = 3 places. Room goes negative when the limit
    // was lowered below the present text; a selection is then still removed, with nothing put in.
    if (mMaxLength > 0)
        room = std::min(room, mMaxLength - (int32_t(t.size()) - removed));
    if (room <= 0 && removed == 0)
        return false;
    t.replace(size_t(from), size_t(removed), text, 0, size_t(std::max(0, room)));
    // This class's own DataSet would send the cursor to the end, so the text is stored through
    // PegTextThing and wrapped again here.
    PegTextThing::DataSet(t.c_str());
    Rewrap();
    mCursor = mAnchor = from + std::max(0, room);
    ScrollToCursor();
    return true;
}

void PegEditBox::deleteAround(bool forward) {
    if (!HasSelection()) {
        const int32_t other = forward ? mCursor + 1 : mCursor - 1;
        if (other < 0 || other > int32_t(Text().size()))
            return;
        // Selects the one neighbouring character, so that a single deletion takes the same path as
        // deleting a selection.
        mAnchor = other;
    }
    ReplaceSelection(std::u16string());
    textChanged();
}

void PegEditBox::textChanged() {
    Redraw();
    PostSignal(kSignalTextChanged);
}

void PegEditBox::cut(bool keep) {
    if (!HasSelection())
        return;
    // Must come before the deletion below, which empties the selection. Without a host a cut still
    // removes the text.
    if (gClipboard != nullptr)
        gClipboard->SetClipboardText(SelectedText());
    if (keep)
        return;
    ReplaceSelection(std::u16string());
    textChanged();
}

void PegEditBox::paste() {
    if (gClipboard == nullptr)
        return;
    std::u16string text;
    // Filtering comes before the length limit, so characters that stay out use up none of the
    // room.
    for (char16_t c : gClipboard->ClipboardText()) {
        if (TakesPasted(c))
            text.push_back(c);
    }
    if (ReplaceSelection(text))
        textChanged();
}

void PegEditBox::SetCursorAt(PegPoint p) {
    const int32_t line = std::clamp((p.y - LineTop(0)) / LineHeight(), 0, LineCount() - 1);
    const Line& l = Lines()[size_t(line)];
    int32_t position = l.start;
    const PegFont* font = DrawFont();
    int32_t x = mClient.left + kTextMargin;
    while (position < l.start + l.count) {
        const int32_t w = TextWidth(DataGet() + position, font, 1);
        // The middle of a character decides its side: with a character 8 wide starting at x = 2, a
        // point at 5 goes before it and a point at 6 after it.
        if (p.x < x + w / 2)
            break;
        x += w;
        ++position;
    }
    SetCursor(position);
}

int32_t PegEditBox::cursorX(int32_t position) const {
    const Line& l = Lines()[size_t(LineOf(position))];
    return mClient.left + kTextMargin +
           TextWidth(DataGet() + l.start, DrawFont(), position - l.start);
}

void PegEditBox::ScrollToCursor() {
    const int32_t line = LineOf(mCursor);
    const int32_t visible = std::max(1, mClient.Height() / LineHeight());
    if (line < TopLine())
        SetScroll(0, line * LineHeight());
    else if (line >= TopLine() + visible)
        SetScroll(0, (line - visible + 1) * LineHeight());
}

void PegEditBox::DrawLines() {
    PegScreen& s = *Screen();
    const int32_t h = LineHeight();
    if (HasSelection()) {
        for (int32_t i = LineOf(SelectionStart()); i <= LineOf(SelectionEnd()); ++i) {
            const Line& l = Lines()[size_t(i)];
            const int32_t from = std::max(SelectionStart(), l.start);
            const int32_t to = std::min(SelectionEnd(), l.start + l.count);
            s.RectFill(PegRect(cursorX(from), LineTop(i), cursorX(to) - 1, LineTop(i) + h - 1),
                       SelectedColor());
        }
    }
    // The base draws the text after the selection's rectangles, which would otherwise cover it.
    PegTextBox::DrawLines();
    if (hasFocus()) {
        const int32_t top = LineTop(LineOf(mCursor));
        s.VerticalLine(top, top + h - 1, cursorX(mCursor), kCursorColor, 1);
    }
}
