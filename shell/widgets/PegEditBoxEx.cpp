/*
 * Puts a character filter in front of an edit box and replaces its pointer handling. Typed keys go
 * through Accepts and pasted characters through TakesPasted; both rest on passesFilter, but only
 * typed keys get the exception for editing keys. A press takes the input focus, sets the cursor
 * and then signals the parent.
 */
#include "shell/widgets/PegEditBoxEx.h"

#include "platform/peg/PegKeys.h"
#include "platform/peg/PegPresentationManager.h"

namespace {

constexpr int32_t kTouchedPayload = 1;

bool isLetter(uint16_t key) {
    return (key >= u'A' && key <= u'Z') || (key >= u'a' && key <= u'z');
}

bool isDigit(uint16_t key) {
    return key >= u'0' && key <= u'9';
}

bool isEditingKey(uint16_t key) {
    return key == kKeyBackspace || (key >= kKeyPageUp && key <= kKeyRight);
}

} // namespace

PegEditBoxEx::PegEditBoxEx(const PegRect& rect, uint16_t id, uint16_t style, const char16_t* text,
                           int32_t maxLength, int32_t filterMode)
    : PegEditBox(rect, id, style, text, maxLength), mFilterMode(filterMode) {}

// Characters only: the editing keys' codes are characters too when pasted.
bool PegEditBoxEx::passesFilter(uint16_t c) const {
    switch (mFilterMode) {
    case kFilterLetters:
        return isLetter(c);
    case kFilterLettersAndDigits:
        return isLetter(c) || isDigit(c);
    case kFilterDigits:
        return isDigit(c);
    default:
        return true;
    }
}

bool PegEditBoxEx::Accepts(uint16_t key) const {
    return passesFilter(key) || isEditingKey(key);
}

bool PegEditBoxEx::TakesPasted(char16_t c) const {
    return PegEditBox::TakesPasted(c) && passesFilter(c);
}

int PegEditBoxEx::Message(const PegMessage& m) {
    switch (m.type) {
    case kMsgKey:
        // A refused key is swallowed: neither the edit box nor the parent gets to see it.
        return Accepts(m.datum) ? PegEditBox::Message(m) : 0;
    case kMsgPointerMove:
        // Calls PegWindow directly, past PegEditBox, so a drag does not reach the edit box's own
        // handling.
        return PegWindow::Message(m);
    case kMsgLeftDown:
        if (Presentation() != nullptr)
            Presentation()->SetInputFocus(this);
        SetCursorAt(m.payload.point);
        // Sent after the cursor is set, so a parent that asks for its position gets the new one.
        SendSignal(kSignalCursorMoved, Id(), kTouchedPayload);
        Redraw();
        return 0;
    case kMsgVerticalScroll: {
        const int result = PegEditBox::Message(m);
        Redraw();
        return result;
    }
    default:
        return PegEditBox::Message(m);
    }
}
