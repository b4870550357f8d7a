#pragma once

// The numeric pad for the device-lock pass code: ten digit keys, a Clear
// key and an entry line that shows a "*" for each digit typed and a
// placeholder for each one still to come, never the digits. The pad keeps
// nothing: the device lock window reads the entry and compares it.

#include "platform/peg/PegThing.h"

#include <cstdint>

class DualTextButton;
class PegTextBox;

constexpr int32_t kPasscodeLength = 4;
constexpr uint16_t kPadEntryLineId = 11;
constexpr uint16_t kPadClearId = 12;

class PwdEntryKeyPad : public PegThing {
public:
    explicit PwdEntryKeyPad(const PegRect& rect);
    ~PwdEntryKeyPad() override;

    int Message(const PegMessage& message) override;
    void Draw() override;
    void Resize(const PegRect& rect) override;

    void Resize();
    void Clear();
    // Copies the entry, zero-terminated, into a destination of size bytes
    // (at least kPasscodeLength + 1 for a whole entry).
    void GetEntry(char* destination, int32_t size) const;

    PegTextBox* EntryLine() const { return mEntryLine; }
    DualTextButton* DigitKey(int32_t digit) const;
    DualTextButton* ClearKey() const { return mClear; }

private:
    void showEntry();
    void redrawAll();

    char mEntry[kPasscodeLength + 1] = {};
    int32_t mLength = 0;
    DualTextButton* mDigits[10];
    PegTextBox* mEntryLine;
    DualTextButton* mClear;
};
