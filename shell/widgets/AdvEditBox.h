#pragma once

// The multi-line editor of raw data: the bytes (byte mode) or 16-bit
// characters (wide mode) of decoded codes, compare data, masks and
// delimiters. Every unit without a printable form shows as an escape
// ("\x0D" in byte mode, "\x00E9" in wide mode), a CR or LF escape may be
// followed by a line break, and in hex entry typed characters are the
// hexadecimal digits of a unit. The box keeps the data itself and gives
// the base edit box only the text built from it; a column is a position
// in that text, line breaks included.
//
// It keeps a sorted list of marked units (the compare mask) and, when the
// creator asks for it, of highlighted units (differences), and tells its
// parent kSignalCursorMoved (8) when the cursor moves and kSignalDataChanged
// (9) when the data changes. Data that does not fit the text is kept but
// not shown; the cursor stays within what is shown.

#include "platform/peg/PegEditBox.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kSignalDataChanged = 9;
constexpr uint16_t kSharedEditBoxId = 3000;
constexpr int32_t kSharedEditCapacity = 7168;

// Whether a 16-bit character has a form to show: printable Latin
// characters and the ranges of the scripts the wide font draws.
bool IsDisplayableChar(char16_t c);

// The value in uppercase hexadecimal, padded with zeros to digits.
std::u16string HexDigits(uint32_t value, int32_t digits);

class AdvEditBox : public PegEditBox {
public:
    AdvEditBox(const PegRect& rect, uint16_t id, uint16_t style, const uint8_t* bytes,
               int32_t length, int32_t capacity, bool drawCaret, bool withHighlights);

    int Message(const PegMessage& message) override;

    void SetBreakAfterNewline(bool on);
    bool SetByteData(const char16_t* wide, const uint8_t* bytes, int32_t length);
    bool SetWideData(const char16_t* wide, const uint8_t* bytes, int32_t length);
    bool GetByteData(uint8_t* destination, int32_t size, int32_t* length) const;
    bool GetWideData(char16_t* destination, int32_t size, int32_t* length) const;
    void ClearData();

    void AddMark(int32_t index);
    void ClearMarks();
    void ToggleMarkAtCursor();
    bool IsMarkedAtCursor() const;
    int32_t GetMark(int32_t n, bool asDataIndex) const;
    int32_t MarkCount() const { return int32_t(mMarks.size()); }
    void AddHighlight(int32_t index);
    int32_t GetHighlight(int32_t n, bool asDataIndex) const;
    int32_t GetEscape(int32_t n, bool asDataIndex) const;

    void SetCursorToDataIndex(int32_t index);
    int32_t GetCursorDataIndex(bool map) const;
    uint8_t GetByteAtCursor() const;
    char16_t GetWideCharAtCursor() const;
    void MoveCursor(int32_t n);
    bool IsHexEntryPending() const { return hexEntry && mTyped > 0; }
    void CommitHexEntry();
    bool CanBackspace() const { return Cursor() > 0; }

    int32_t DataIndexToColumn(int32_t index) const;
    // The unit a column shows; onBreak tells a column on the line break
    // after an escape (which gives the next unit). Columns past the text
    // give the number of units shown.
    int32_t ColumnToDataIndex(int32_t column, bool* onBreak = nullptr) const;

    bool IsWide() const { return mWide; }
    int32_t EscapeDigits() const { return mEscapeDigits; }
    int32_t DataLength() const { return int32_t(mData.size()); }
    int32_t ShownUnits() const { return mShown; }
    int32_t Capacity() const { return mCapacity; }

    bool hexEntry = false;
    bool greyEscapes = false;

protected:
    void DrawLines() override;

private:
    enum class KeyResult { Unhandled, Handled, Quiet };

    bool setData(const char16_t* wide, const uint8_t* bytes, int32_t length, bool wideMode);
    void rebuild();
    void show(int32_t column);
    int32_t pendingLength() const { return mTyped > 0 ? 2 + mTyped : 0; }
    int32_t dataColumn(int32_t column) const;
    int32_t shownColumn(int32_t column) const;
    int32_t unitUnderCursor() const;
    bool escapeAt(int32_t column, int32_t* start, int32_t* end) const;

    KeyResult onKey(uint16_t key, bool shift);
    KeyResult onSelectionKey(uint16_t key, bool shift);
    bool moveKey(uint16_t key, bool shift);
    void typeCharacter(char16_t c);
    void typeHexDigit(char16_t c);
    bool insertUnit(int32_t index, uint16_t unit);
    void deleteUnit(bool forward);
    void removeSelection();
    void pointerDown(PegPoint p);
    void signal(uint16_t code);

    int32_t columnX(int32_t line, int32_t column) const;
    void drawSpan(int32_t from, int32_t to, COLORVAL colour, bool strike);
    void drawUnits(const std::vector<int32_t>& units, COLORVAL colour, bool strike);
    void drawCaret(COLORVAL colour);

    int32_t mCapacity;
    std::vector<uint16_t> mData;
    std::u16string mDisplay;
    std::vector<int32_t> mEscapes;
    std::vector<int32_t> mBreaks;
    std::vector<int32_t> mMarks;
    std::vector<int32_t> mHighlights;
    bool mHasHighlights;
    int32_t mShown = 0;
    bool mWide = false;
    int32_t mEscapeDigits = 2;
    int32_t mEscapeExtra = 3;
    bool mBreakAfterNewline = true;
    int32_t mTyped = 0;
    char16_t mRegister[4] = {u'0', u'0', u'0', u'0'};
    int32_t mHexColumn = 0;
    bool mDrawCaret;
};
