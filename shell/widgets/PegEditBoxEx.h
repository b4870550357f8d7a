#pragma once

// An edit box that takes only some characters: filter mode 1 letters, 2
// letters and digits, 3 digits, any other mode everything. In a filtered
// mode Backspace and the keys Page Up to Right (604 to 609) pass as well
// and every other key is refused. Pasted text keeps only the characters
// the filter lets through.
//
// A press of the pointer moves the cursor there, ends the selection and
// tells the parent straight away (code 8, the id in the datum, payload 1);
// dragging selects nothing.

#include "platform/peg/PegEditBox.h"

constexpr int32_t kFilterLetters = 1;
constexpr int32_t kFilterLettersAndDigits = 2;
constexpr int32_t kFilterDigits = 3;

class PegEditBoxEx : public PegEditBox {
public:
    PegEditBoxEx(const PegRect& rect, uint16_t id, uint16_t style, const char16_t* text,
                 int32_t maxLength, int32_t filterMode);

    int Message(const PegMessage& message) override;

    int32_t FilterMode() const { return mFilterMode; }
    // Whether a key passes the filter.
    bool Accepts(uint16_t key) const;

protected:
    bool TakesPasted(char16_t c) const override;

private:
    bool passesFilter(uint16_t c) const;

    int32_t mFilterMode;
};
