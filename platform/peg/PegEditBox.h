#pragma once

// A text box the user types into: a cursor, a selection (Shift with the
// movement keys, or dragging), the editing keys (Backspace, Delete, Home,
// End, Page Up and Down, the arrows), Enter as "done", and cut, copy and
// paste through the desktop's clipboard. A click gives the box the input
// focus; the cursor shows while it has it. The maximum length (0: none)
// limits what is typed, pasted or set.
//
// Signals posted to the parent: kSignalTextChanged after every change of the text,
// kSignalEditDone on Enter.

#include "platform/peg/PegTextBox.h"

#include <cstdint>
#include <string>

class Host;

class PegEditBox : public PegTextBox {
public:
    PegEditBox(const PegRect& rect, uint16_t id = 0, uint16_t style = kFrameThin | kJustifyLeft,
               const char16_t* text = nullptr, int32_t maxLength = 0,
               const PegFont* font = nullptr);

    int Message(const PegMessage& message) override;
    // Cut to the maximum length; the cursor goes to the end.
    void DataSet(const char16_t* text) override;

    int32_t MaxLength() const { return mMaxLength; }
    // 0: no limit. The text already in the box stays as it is.
    void SetMaxLength(int32_t length) { mMaxLength = length > 0 ? length : 0; }
    int32_t Cursor() const { return mCursor; }
    // Moves the cursor and ends the selection.
    void SetCursor(int32_t position);
    // The cursor goes to the character boundary nearest the point.
    void SetCursorAt(PegPoint point);
    bool HasSelection() const { return mAnchor != mCursor; }
    int32_t SelectionStart() const;
    int32_t SelectionEnd() const;
    std::u16string SelectedText() const;
    // Brings the cursor's line into view.
    void ScrollToCursor();

    // Where cut, copy and paste go: set by the shell; none in tests that
    // give none (cut and copy then keep nothing, paste inserts nothing).
    static void SetClipboardHost(Host* host);

protected:
    // One key of a key message; true when the box used it.
    virtual bool HandleKey(uint16_t key, uint16_t flags);
    // Replaces the selection (or inserts at the cursor) with text, as far as
    // the maximum length allows; false when nothing changed.
    bool ReplaceSelection(const std::u16string& text);
    // Moves the cursor, extending the selection or ending it.
    void PlaceCursor(int32_t position, bool extend) { moveTo(position, extend); }
    // Whether a pasted character goes into the box; control characters
    // (line breaks among them) stay out.
    virtual bool TakesPasted(char16_t c) const { return c >= 0x20; }
    void DrawLines() override;

private:
    bool moveCursor(uint16_t key);
    void moveTo(int32_t position, bool extend);
    void deleteAround(bool forward);
    void textChanged();
    void cut(bool keep);
    void paste();
    int32_t cursorX(int32_t position) const;
    bool hasFocus() const;

    int32_t mMaxLength;
    int32_t mCursor = 0;
    int32_t mAnchor = 0; // the other end of the selection; the cursor when none
    bool mDragging = false;
};
