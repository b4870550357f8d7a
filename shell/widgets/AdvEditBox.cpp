/*
 * Edits a run of byte or 16-bit units, writing those that are not displayable as \x escapes. mData
 * is the master copy: rebuild derives the display text and the sorted tables of escapes and line
 * breaks from it, and show hands that text to the base edit box. An edit therefore changes mData
 * first, then calls rebuild, then show. Positions come in three forms: data index, column of
 * mDisplay, and column of the base box's text, which also holds a half-typed hex entry. The
 * conversion methods link them, and mixing them up would put an edit on the wrong unit.
 */
#include "shell/widgets/AdvEditBox.h"

#include "platform/peg/PegKeys.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"

#include <algorithm>

namespace {

constexpr uint16_t kCr = 0x0D;
constexpr uint16_t kLf = 0x0A;
constexpr int32_t kByteDigits = 2;
constexpr int32_t kWideDigits = 4;
// The text keeps room for the longest escape and its line break.
constexpr int32_t kByteTextReserve = 6;
constexpr int32_t kWideTextReserve = 8;
constexpr int32_t kTextMargin = 2; // as the text box leaves at each side
constexpr int32_t kCaretStroke = 3;
constexpr COLORVAL kDarkGrey = 0x18C3;

// Colours on a dark background, then on any other.
struct ColourPair {
    COLORVAL dark, light;
};
constexpr ColourPair kEscapeColours{0x07E0, 0x05E0};
constexpr ColourPair kGreyColours{0xC618, 0x8410};
constexpr ColourPair kHighlightColours{0xF800, 0xB800};
constexpr ColourPair kCaretColours{0xFFFF, 0x0017};

struct CharRange {
    char16_t first, last;
};
// Both ends of a range count as displayable; a unit above 0x100 outside them is shown as an escape
// in wide mode.
constexpr CharRange kDisplayableRanges[] = {
    {0x0101, 0x0217}, {0x0250, 0x02AB}, {0x02B0, 0x02E9}, {0x0300, 0x0345}, {0x0374, 0x03F3},
    {0x0401, 0x04F9}, {0x0531, 0x0589}, {0x0591, 0x05F4}, {0x1100, 0x11F9}, {0x1E00, 0x1EF9},
    {0x1F00, 0x1FFE}, {0x2000, 0x2046}, {0x20A0, 0x20AC}, {0x2100, 0x2138}, {0x2153, 0x2182},
    {0x2200, 0x22F1}, {0x3001, 0x303F}, {0x3041, 0x309E}, {0x30A1, 0x30FE}, {0x3105, 0x312C},
    {0x3131, 0x318E}, {0x3190, 0x319F}, {0x3300, 0x33FE}, {0x4E00, 0x9FB0}, {0xAC00, 0xD7AF},
    {0xF900, 0xFA2D},
};

// Printable in the C locale.
bool isPrintable(uint32_t c) {
    return c >= 0x20 && c <= 0x7E;
}

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The caller must pass hex digits. Setting bit 0x20 turns A to F into lower case, so one formula
// serves both cases: A7 gives 10 * 16 + 7 = 167.
uint32_t hexValue(const char16_t* digits, int32_t count) {
    uint32_t v = 0;
    for (int32_t i = 0; i < count; ++i) {
        const char16_t c = digits[i];
        const uint32_t d = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
        v = v * 16 + d;
    }
    return v;
}

bool isNewline(uint16_t u) {
    return u == kCr || u == kLf;
}

// Keeps the list ascending and free of duplicates, which the binary searches and the early stop in
// drawUnits rely on. False means the index was there already.
bool insertSorted(std::vector<int32_t>& list, int32_t index) {
    const auto at = std::lower_bound(list.begin(), list.end(), index);
    if (at != list.end() && *at == index)
        return false;
    list.insert(at, index);
    return true;
}

// Counts entries strictly below index, so an escape at index itself does not shift its own start.
int32_t countBelow(const std::vector<int32_t>& list, int32_t index) {
    return int32_t(std::lower_bound(list.begin(), list.end(), index) - list.begin());
}

} // namespace

// Up to 0x100 just the characters from space to tilde pass, so 0x00E9 is refused; above that the
// table decides.
bool IsDisplayableChar(char16_t c) {
    if (c <= 0x100)
        return isPrintable(c);
    for (const CharRange& r : kDisplayableRanges) {
        if (c >= r.first && c <= r.last)
            return true;
    }
    return false;
}

// Pads with zeros and drops higher digits: in two digits 0xA gives 0A and 0x1A3 gives A3.
std::u16string HexDigits(uint32_t value, int32_t digits) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text;
    for (int32_t shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += kHex[(value >> shift) & 15];
    return text;
}

// The base box gets room for capacity + 1 units of text. SetByteData refuses a length above
// capacity, and the box then starts empty.
AdvEditBox::AdvEditBox(const PegRect& rect, uint16_t id, uint16_t style, const uint8_t* bytes,
                       int32_t length, int32_t capacity, bool drawCaret, bool withHighlights)
    : PegEditBox(rect, id, style, nullptr, capacity + 1, &kLatinFont17), mCapacity(capacity),
      mHasHighlights(withHighlights), mDrawCaret(drawCaret) {
    if (bytes != nullptr && length > 0)
        SetByteData(nullptr, bytes, length);
}

// Changes the text, not the data. The cursor keeps its column, cut to the new text's length, and
// so may come to rest at another unit.
void AdvEditBox::SetBreakAfterNewline(bool on) {
    mBreakAfterNewline = on;
    rebuild();
    show(std::min(Cursor(), int32_t(mDisplay.size())));
}

// ---- data --------------------------------------------------------------------

bool AdvEditBox::setData(const char16_t* wide, const uint8_t* bytes, int32_t length,
                         bool wideMode) {
    // Refuses before touching anything, so a failed load leaves the old data in place. A length of
    // 0 is accepted if a source pointer is given.
    if ((wide == nullptr && bytes == nullptr) || length < 0 || length > mCapacity)
        return false;
    mWide = wideMode;
    mEscapeDigits = wideMode ? kWideDigits : kByteDigits;
    // An escape takes digits + 2 columns where a plain unit takes one, so it adds digits + 1: 3
    // for bytes, 5 for wide units.
    mEscapeExtra = mEscapeDigits + 1;
    const PegFont* wideFont = WideFont() != nullptr ? WideFont() : &kLatinFont17;
    SetFont(wideMode ? wideFont : &kLatinFont17);
    mData.resize(size_t(length));
    for (int32_t i = 0; i < length; ++i) {
        // The wide source wins when both are given. Byte mode keeps the low 8 bits, so 0x1234 is
        // stored as 0x34.
        const uint16_t u = wide != nullptr ? uint16_t(wide[i]) : bytes[i];
        mData[size_t(i)] = wideMode ? u : uint16_t(u & 0xFF);
    }
    // A half-typed hex entry belongs to the old data and must go before show, which would insert
    // it into the new text.
    mTyped = 0;
    rebuild();
    show(int32_t(mDisplay.size()));
    return true;
}

bool AdvEditBox::SetByteData(const char16_t* wide, const uint8_t* bytes, int32_t length) {
    return setData(wide, bytes, length, false);
}

bool AdvEditBox::SetWideData(const char16_t* wide, const uint8_t* bytes, int32_t length) {
    return setData(wide, bytes, length, true);
}

// Fails without writing to either output when the buffer is too short. Wide units lose their high
// byte here.
bool AdvEditBox::GetByteData(uint8_t* destination, int32_t size, int32_t* length) const {
    if (destination == nullptr || size < DataLength())
        return false;
    for (size_t i = 0; i < mData.size(); ++i)
        destination[i] = uint8_t(mData[i]);
    if (length != nullptr)
        *length = DataLength();
    return true;
}

bool AdvEditBox::GetWideData(char16_t* destination, int32_t size, int32_t* length) const {
    if (destination == nullptr || size < DataLength())
        return false;
    std::copy(mData.begin(), mData.end(), destination);
    if (length != nullptr)
        *length = DataLength();
    return true;
}

void AdvEditBox::ClearData() {
    mData.clear();
    mMarks.clear();
    mHighlights.clear();
    mTyped = 0;
    rebuild();
    show(0);
    Redraw();
}

// Bytes 41 0D 0A 42 with breaks on give A\x0D\x0A, a line break and B: mEscapes holds 1 and 2,
// mBreaks holds 2, and mShown is 4.
void AdvEditBox::rebuild() {
    mDisplay.clear();
    mEscapes.clear();
    mBreaks.clear();
    // Tested before each unit, so the last one may pass it. With capacity 100 the byte limit is
    // 95: a unit added at length 94 brings at most 4 + 1 more, 99 of the 101 the base box takes.
    // Wide mode has 93 and 6 + 1, again 99.
    const int32_t limit = mCapacity + 1 - (mWide ? kWideTextReserve : kByteTextReserve);
    const int32_t n = DataLength();
    bool pairOpen = false; // the last unit began a CR LF or LF CR pair
    int32_t i = 0;
    for (; i < n && int32_t(mDisplay.size()) < limit; ++i) {
        const uint16_t u = mData[size_t(i)];
        const bool shown = mWide ? IsDisplayableChar(char16_t(u)) : isPrintable(u);
        if (shown) {
            mDisplay += char16_t(u);
            pairOpen = false;
            continue;
        }
        mEscapes.push_back(i);
        mDisplay += u"\\x" + HexDigits(u, mEscapeDigits);
        if (!mBreakAfterNewline || !isNewline(u)) {
            pairOpen = false;
            continue;
        }
        // The two units must differ: CR LF is one line end, CR CR is two. pairOpen keeps the
        // second unit of a pair from pairing with a third, so CR LF CR LF breaks twice.
        const bool partnerNext = i + 1 < n && isNewline(mData[size_t(i + 1)]) &&
                                 mData[size_t(i + 1)] != u;
        if (!pairOpen && partnerNext) {
            pairOpen = true;
            continue;
        }
        pairOpen = false;
        mBreaks.push_back(i);
        mDisplay += u'\n';
    }
    // Units from here on stay in mData but have no column; the conversions and the drawing stop at
    // mShown.
    mShown = i;
}

// Hands the text (with a pending hex entry) to the base box, the cursor at
// a column of that text.
void AdvEditBox::show(int32_t column) {
    // The pending entry goes into a copy, so that mDisplay keeps matching the tables.
    std::u16string text = mDisplay;
    if (mTyped > 0) {
        std::u16string pending = u"\\x";
        // The typed digits sit at the register's right end, so a register of 0A with one digit
        // typed shows as \xA.
        pending.append(mRegister + (mEscapeDigits - mTyped), size_t(mTyped));
        text.insert(size_t(std::min(mHexColumn, int32_t(text.size()))), pending);
    }
    PegEditBox::DataSet(text.c_str());
    PlaceCursor(column, false);
}

// In rebuild's example index 3 gives 3 + 3 * 2 + 1 = 10, as two escapes and one break lie before
// it. An index past mShown gives the end of the text.
int32_t AdvEditBox::DataIndexToColumn(int32_t index) const {
    index = std::clamp(index, 0, mShown);
    int32_t column = index + mEscapeExtra * countBelow(mEscapes, index);
    if (mBreakAfterNewline)
        column += countBelow(mBreaks, index);
    return column;
}

int32_t AdvEditBox::ColumnToDataIndex(int32_t column, bool* onBreak) const {
    if (onBreak != nullptr)
        *onBreak = false;
    // Walks the units from the left, start and end being the current unit's columns. A column
    // inside an escape gives that escape's unit; one past the text gives mShown.
    int32_t start = 0;
    size_t escape = 0, lineBreak = 0;
    for (int32_t i = 0; i < mShown; ++i) {
        const bool escaped = escape < mEscapes.size() && mEscapes[escape] == i;
        const int32_t end = start + (escaped ? mEscapeDigits + 2 : 1);
        if (column < end)
            return i;
        escape += escaped ? 1 : 0;
        if (lineBreak < mBreaks.size() && mBreaks[lineBreak] == i) {
            ++lineBreak;
            // A break has a column of its own that belongs to no unit, so it is answered as the
            // next unit with onBreak set: in rebuild's example column 9 gives 3.
            if (column == end) {
                if (onBreak != nullptr)
                    *onBreak = true;
                return i + 1;
            }
            start = end + 1;
        } else {
            start = end;
        }
    }
    return mShown;
}

// A column of the base box's text as a column of the data's text: the
// pending hex entry counts as its start.
int32_t AdvEditBox::dataColumn(int32_t column) const {
    // With a one-digit entry, three columns long, at column 4, columns 4 to 7 all give 4 and
    // column 8 gives 5.
    if (mTyped == 0 || column < mHexColumn)
        return column;
    return std::max(mHexColumn, column - pendingLength());
}

// The way back: a column at or after the entry's place moves right by the entry's length.
int32_t AdvEditBox::shownColumn(int32_t column) const {
    return mTyped > 0 && column >= mHexColumn ? column + pendingLength() : column;
}

int32_t AdvEditBox::unitUnderCursor() const {
    return ColumnToDataIndex(dataColumn(Cursor()));
}

// The escape (or pending hex entry) whose columns hold column, in the base
// box's text.
bool AdvEditBox::escapeAt(int32_t column, int32_t* start, int32_t* end) const {
    if (mTyped > 0 && column >= mHexColumn && column < mHexColumn + pendingLength()) {
        *start = mHexColumn;
        *end = mHexColumn + pendingLength();
        return true;
    }
    const int32_t i = ColumnToDataIndex(dataColumn(column));
    if (!std::binary_search(mEscapes.begin(), mEscapes.end(), i))
        return false;
    *start = shownColumn(DataIndexToColumn(i));
    *end = *start + mEscapeDigits + 2;
    // The lookup can name an escape that does not hold the column: on a line break it answers the
    // next unit. Callers may use start and end, the latter exclusive, after a true answer alone.
    return column >= *start && column < *end;
}

// ---- marks, escapes, cursor ----------------------------------------------------

void AdvEditBox::AddMark(int32_t index) {
    if (index >= 0 && index < DataLength() && insertSorted(mMarks, index))
        Redraw();
}

void AdvEditBox::ClearMarks() {
    if (mMarks.empty())
        return;
    mMarks.clear();
    Redraw();
}

// At the end of the data there is no unit to mark. The search also finds the place that keeps the
// list sorted.
void AdvEditBox::ToggleMarkAtCursor() {
    const int32_t i = unitUnderCursor();
    const auto at = std::lower_bound(mMarks.begin(), mMarks.end(), i);
    if (at != mMarks.end() && *at == i)
        mMarks.erase(at);
    else if (i < DataLength())
        mMarks.insert(at, i);
    Redraw();
}

bool AdvEditBox::IsMarkedAtCursor() const {
    return std::binary_search(mMarks.begin(), mMarks.end(), unitUnderCursor());
}

int32_t AdvEditBox::GetMark(int32_t n, bool asDataIndex) const {
    if (n < 0 || n >= MarkCount())
        return -1;
    return asDataIndex ? mMarks[size_t(n)] : DataIndexToColumn(mMarks[size_t(n)]);
}

void AdvEditBox::AddHighlight(int32_t index) {
    if (mHasHighlights && index >= 0 && index < DataLength() && insertSorted(mHighlights, index))
        Redraw();
}

int32_t AdvEditBox::GetHighlight(int32_t n, bool asDataIndex) const {
    if (n < 0 || n >= int32_t(mHighlights.size()))
        return -1;
    return asDataIndex ? mHighlights[size_t(n)] : DataIndexToColumn(mHighlights[size_t(n)]);
}

// Gives -1 for n outside the list. The column form allows for a pending hex entry, so it fits the
// base box's text.
int32_t AdvEditBox::GetEscape(int32_t n, bool asDataIndex) const {
    if (n < 0 || n >= int32_t(mEscapes.size()))
        return -1;
    const int32_t i = mEscapes[size_t(n)];
    return asDataIndex ? i : shownColumn(DataIndexToColumn(i));
}

void AdvEditBox::SetCursorToDataIndex(int32_t index) {
    PlaceCursor(shownColumn(DataIndexToColumn(std::min(index, DataLength()))), false);
    Redraw();
}

int32_t AdvEditBox::GetCursorDataIndex(bool map) const {
    return map ? unitUnderCursor() : Cursor();
}

// Also 0 at the end of the data, so the answer alone does not tell a zero byte from no byte.
uint8_t AdvEditBox::GetByteAtCursor() const {
    const int32_t i = unitUnderCursor();
    return i < DataLength() ? uint8_t(mData[size_t(i)]) : 0;
}

char16_t AdvEditBox::GetWideCharAtCursor() const {
    const int32_t i = unitUnderCursor();
    return i < DataLength() ? char16_t(mData[size_t(i)]) : 0;
}

// Zero just commits. The commit comes after the step and places the cursor itself, so a pending
// entry leaves the cursor beside that entry and not where the step led.
void AdvEditBox::MoveCursor(int32_t n) {
    if (n != 0)
        moveKey(n > 0 ? kKeyRight : kKeyLeft, false);
    CommitHexEntry();
    signal(kSignalCursorMoved);
    Redraw();
}

void AdvEditBox::CommitHexEntry() {
    if (!IsHexEntryPending())
        return;
    // Digits not yet typed count as leading zeros: A alone in byte mode is 0x0A.
    const uint32_t v = hexValue(mRegister, mEscapeDigits);
    const int32_t at = ColumnToDataIndex(mHexColumn);
    // Must be cleared before show, which would otherwise insert the pending text beside the new
    // unit.
    mTyped = 0;
    if (v < (mWide ? 0x10000u : 0x100u) && insertUnit(at, uint16_t(v))) {
        show(DataIndexToColumn(at + 1));
    } else {
        // The unit was refused: the entry is dropped and the cursor returns to where it began.
        show(mHexColumn);
    }
    Redraw();
}

// ---- editing -----------------------------------------------------------------

bool AdvEditBox::insertUnit(int32_t index, uint16_t unit) {
    if (DataLength() + 1 >= mCapacity)
        return false;
    mData.insert(mData.begin() + index, unit);
    rebuild();
    return true;
}

void AdvEditBox::typeCharacter(char16_t c) {
    // In hex mode a key is a digit of an entry, and the unit goes in when the last digit arrives.
    if (hexEntry && mTyped < mEscapeDigits) {
        typeHexDigit(c);
        return;
    }
    const int32_t at = unitUnderCursor();
    if (!insertUnit(at, mWide ? uint16_t(c) : uint16_t(c & 0xFF)))
        return;
    // The new unit may be an escape or bring a line break, so the cursor's column is computed from
    // the index and not by adding one.
    show(DataIndexToColumn(at + 1));
    signal(kSignalDataChanged);
    Redraw();
}

void AdvEditBox::typeHexDigit(char16_t c) {
    if (!isHexDigit(c))
        return;
    // The first digit fixes where the unit will go; later digits move the cursor but not this
    // column.
    if (mTyped == 0) {
        mHexColumn = dataColumn(Cursor());
        std::fill(mRegister, mRegister + mEscapeDigits, u'0');
    }
    // Shifts the register left and puts the new digit at the right: A and then 7 give 0A, then A7.
    std::copy(mRegister + 1, mRegister + mEscapeDigits, mRegister);
    mRegister[mEscapeDigits - 1] = char16_t(c >= u'a' ? c - 0x20 : c);
    ++mTyped;
    if (mTyped == mEscapeDigits)
        CommitHexEntry();
    else
        show(mHexColumn + pendingLength());
    signal(kSignalDataChanged);
    Redraw();
}

void AdvEditBox::deleteUnit(bool forward) {
    if (Text().empty())
        return;
    // A pending entry becomes a unit first, with the cursor behind it, so Backspace then removes
    // that unit and not the one before it.
    CommitHexEntry();
    int32_t i = unitUnderCursor();
    if (!forward)
        --i;
    // Backspace at the start of the data gives -1 and Delete at its end gives DataLength; neither
    // has a unit to remove.
    if (i < 0 || i >= DataLength())
        return;
    mData.erase(mData.begin() + i);
    rebuild();
    show(DataIndexToColumn(i));
    signal(kSignalDataChanged);
    Redraw();
}

// Removes whole units: an escape the selection starts inside goes if the selection ends beyond it,
// and one it ends inside stays. The max keeps the erased range from running backwards.
void AdvEditBox::removeSelection() {
    const int32_t from = ColumnToDataIndex(dataColumn(SelectionStart()));
    const int32_t to = ColumnToDataIndex(dataColumn(SelectionEnd()));
    mData.erase(mData.begin() + from, mData.begin() + std::max(from, to));
    rebuild();
    show(DataIndexToColumn(from));
}

void AdvEditBox::signal(uint16_t code) {
    SendSignal(code);
}

// ---- keys --------------------------------------------------------------------

int AdvEditBox::Message(const PegMessage& m) {
    switch (m.type) {
    case kMsgKey: {
        const bool shift = (uint16_t(m.payload.value) & kKeyShift) != 0;
        const KeyResult r = onKey(m.datum, shift);
        if (r == KeyResult::Handled || shift)
            signal(kSignalCursorMoved);
        // An unhandled key goes straight to PegTextBox, past the edit box's own key handling, so
        // the text cannot drift away from mData.
        if (r == KeyResult::Unhandled)
            return PegTextBox::Message(m);
        Redraw();
        return 0;
    }
    case kMsgLeftDown:
        pointerDown(m.payload.point);
        return 0;
    case kMsgLeftUp:
        if (Presentation() != nullptr)
            Presentation()->ReleasePointer(this);
        return 0;
    case kMsgPointerMove:
        return PegWindow::Message(m);
    // The text is derived from mData, so text pasted into the base box would not reach the data;
    // the message is dropped.
    case kMsgPaste:
        return 0;
    case kMsgCut:
        // A cut would take text the data still holds: it copies instead.
        return PegEditBox::Message(PegMessage(kMsgCopy, m.datum, m.target));
    case kMsgVerticalScroll: {
        const int r = PegEditBox::Message(m);
        Redraw();
        return r;
    }
    default:
        return PegEditBox::Message(m);
    }
}

AdvEditBox::KeyResult AdvEditBox::onKey(uint16_t key, bool shift) {
    if (HasSelection())
        return onSelectionKey(key, shift);
    if (key >= 32 && key <= 254 && HasGlyph(DrawFont(), char16_t(key))) {
        typeCharacter(char16_t(key));
        return KeyResult::Handled;
    }
    switch (key) {
    case kKeyBackspace:
        if (CanBackspace())
            deleteUnit(false);
        return KeyResult::Handled;
    // Enter types a CR, or nothing in hex mode. Quiet skips the cursor signal; typeCharacter sends
    // the data signal itself.
    case kKeyEnter:
        if (!hexEntry)
            typeCharacter(char16_t(kCr));
        return KeyResult::Quiet;
    case kKeyDelete:
        deleteUnit(true);
        return KeyResult::Handled;
    default:
        return moveKey(key, shift) ? KeyResult::Handled : KeyResult::Unhandled;
    }
}

AdvEditBox::KeyResult AdvEditBox::onSelectionKey(uint16_t key, bool shift) {
    if (key >= 32 && key <= 254 && HasGlyph(DrawFont(), char16_t(key))) {
        // The selection goes first, so that the character lands where it began.
        removeSelection();
        typeCharacter(char16_t(key));
        return KeyResult::Quiet;
    }
    if (key == kKeyDelete) {
        removeSelection();
        return KeyResult::Quiet;
    }
    const bool movement = key == kKeyHome || key == kKeyEnd || key == kKeyUp ||
                          key == kKeyDown || key == kKeyLeft || key == kKeyRight;
    if (!movement)
        return KeyResult::Unhandled;
    // Placing the cursor where it already is, without extending, drops the selection before an
    // unshifted move.
    if (!shift)
        PlaceCursor(Cursor(), false);
    moveKey(key, shift);
    return KeyResult::Handled;
}

// The movement keys, stepping over escapes as whole units.
bool AdvEditBox::moveKey(uint16_t key, bool shift) {
    const int32_t cursor = Cursor();
    const int32_t line = LineOf(cursor);
    const Line& l = Lines()[size_t(line)];
    int32_t to = cursor;
    int32_t start = 0, end = 0;
    switch (key) {
    case kKeyHome:
        to = l.start;
        break;
    case kKeyEnd:
        to = l.start + l.count;
        break;
    case kKeyLeft:
        to = std::max(0, cursor - 1);
        // With an escape in columns 1 to 4, Left from 5 tries 4 and lands on 1.
        if (escapeAt(to, &start, &end))
            to = start;
        break;
    case kKeyRight:
        to = std::min(int32_t(Text().size()), cursor + 1);
        // With the same escape, Right from 1 tries 2 and lands on 5; a step that reaches an
        // escape's start stays there.
        if (escapeAt(to, &start, &end) && to != start)
            to = end;
        break;
    case kKeyUp:
    case kKeyDown: {
        const int32_t target = key == kKeyUp ? line - 1 : line + 1;
        // Up on the first line and Down on the last count as handled but do not move the cursor.
        if (target < 0 || target >= LineCount())
            return true;
        const Line& t = Lines()[size_t(target)];
        if (key == kKeyUp && line == TopLine()) {
            to = t.start;
            break;
        }
        // Keeps the distance from the line's start, cut to the target line's length.
        to = t.start + std::min(cursor - l.start, t.count);
        if (escapeAt(to, &start, &end) && to != start)
            to = start;
        break;
    }
    default:
        return false;
    }
    PlaceCursor(to, shift);
    return true;
}

void AdvEditBox::pointerDown(PegPoint p) {
    if (Presentation() != nullptr) {
        Presentation()->SetInputFocus(this);
        Presentation()->CapturePointer(this);
    }
    SetCursorAt(p);
    int32_t start = 0, end = 0;
    // Up to two columns into an escape the cursor goes back to its start, further in to its end:
    // in a byte escape offsets 1 and 2 go back and 3 goes on.
    if (escapeAt(Cursor(), &start, &end) && Cursor() != start)
        PlaceCursor(Cursor() - start <= 2 ? start : end, false);
    signal(kSignalCursorMoved);
    Redraw();
}

// ---- drawing -----------------------------------------------------------------

int32_t AdvEditBox::columnX(int32_t line, int32_t column) const {
    // The column must lie on the given line, as the width is measured from that line's start.
    const Line& l = Lines()[size_t(line)];
    return mClient.left + kTextMargin + TextWidth(DataGet() + l.start, DrawFont(), column - l.start);
}

// Draws the text of columns from .. to - 1 again in a colour, line by line.
void AdvEditBox::drawSpan(int32_t from, int32_t to, COLORVAL colour, bool strike) {
    PegScreen& s = *Screen();
    const int32_t h = LineHeight();
    for (int32_t i = LineOf(from); i < LineCount() && Lines()[size_t(i)].start < to; ++i) {
        const Line& l = Lines()[size_t(i)];
        const int32_t a = std::max(from, l.start);
        const int32_t b = std::min(to, l.start + l.count);
        if (a >= b)
            continue;
        const int32_t left = columnX(i, a), right = columnX(i, b) - 1;
        const int32_t top = LineTop(i);
        // The fill wipes what was drawn there before, an earlier strike included, so the new
        // colour does not mix with the old glyphs.
        s.RectFill(PegRect(left, top, right, top + h - 1), Color());
        s.DrawText(PegPoint{int16_t(left), int16_t(top)}, DataGet() + a, DrawFont(), colour, 0,
                   false, b - a);
        if (strike)
            s.Line(left, top, right, top + h - 1, mClient, colour, 1);
    }
}

void AdvEditBox::drawUnits(const std::vector<int32_t>& units, COLORVAL colour, bool strike) {
    for (int32_t i : units) {
        // The list is ascending, so the units after this one have no columns either.
        if (i >= mShown)
            break;
        const bool escaped = std::binary_search(mEscapes.begin(), mEscapes.end(), i);
        const int32_t start = shownColumn(DataIndexToColumn(i));
        drawSpan(start, start + (escaped ? mEscapeDigits + 2 : 1), colour, strike);
    }
}

// The shape is a bracket: an upright as high as the line, with a 3-pixel stroke to the right at
// top and bottom.
void AdvEditBox::drawCaret(COLORVAL colour) {
    PegScreen& s = *Screen();
    const int32_t line = LineOf(Cursor());
    const int32_t x = columnX(line, Cursor());
    const int32_t top = LineTop(line), bottom = top + LineHeight() - 1;
    s.VerticalLine(top, bottom, x, colour, 1);
    s.HorizontalLine(x, x + kCaretStroke - 1, top, colour, 1);
    s.HorizontalLine(x, x + kCaretStroke - 1, bottom, colour, 1);
}

void AdvEditBox::DrawLines() {
    // The base class draws the plain text, and each later pass repaints its own units, so the last
    // one wins: a highlighted escape ends in the highlight colour. The caret comes last so that no
    // fill covers it.
    PegEditBox::DrawLines();
    const bool dark = Color() == 0x0000 || Color() == kDarkGrey;
    const auto pick = [dark](const ColourPair& p) { return dark ? p.dark : p.light; };
    const COLORVAL escapeColour = pick(greyEscapes ? kGreyColours : kEscapeColours);
    drawUnits(mEscapes, escapeColour, false);
    if (mTyped > 0)
        drawSpan(mHexColumn, mHexColumn + pendingLength(), escapeColour, false);
    drawUnits(mMarks, pick(kGreyColours), true);
    drawUnits(mHighlights, pick(kHighlightColours), false);
    if (mDrawCaret)
        drawCaret(pick(kCaretColours));
}
