#pragma once

// The touch keyboard: 29 character keys in three rows whose characters
// follow the page (page 0 letters in either case, pages 1 and 2 digits and
// signs, page 3 symbols; page 1 shows only the digit row and backspace),
// an Enter key, a space key, a backspace key, and page 4: sixteen
// hexadecimal keys under a title line.
//
// Signals to the parent: kSignalKeyTyped with the character in the datum
// (character keys, Enter as 13, the hexadecimal keys on page 4), and
// kSignalKeyBackspace.

#include "platform/peg/PegThing.h"

#include <cstdint>

class DualTextButton;
class PegPrompt;

constexpr uint16_t kSignalKeyTyped = 3;
constexpr uint16_t kSignalKeyBackspace = 5;

constexpr int32_t kKeyboardKeys = 29;
constexpr int32_t kKeyboardHexKeys = 16;
constexpr int32_t kBackspaceKeyIndex = 19;
constexpr int32_t kSpaceKeyIndex = 20;
constexpr uint16_t kFirstKeyId = 2101;
constexpr uint16_t kEnterKeyId = 1000;
constexpr uint16_t kFirstHexKeyId = 2201;
constexpr uint16_t kHexBackspaceId = 1002;
constexpr uint16_t kKeyboardTitleId = 1003;

// Pages.
constexpr int32_t kPageLetters = 0;
constexpr int32_t kPageDigitsOnly = 1;
constexpr int32_t kPageDigitsAndSigns = 2;
constexpr int32_t kPageSymbols = 3;
constexpr int32_t kPageHex = 4;

class KeyboardCtrl : public PegThing {
public:
    KeyboardCtrl(const PegRect& rect, uint16_t id, int32_t kind);
    ~KeyboardCtrl() override;

    int Message(const PegMessage& message) override;
    void Draw() override;
    void Resize(const PegRect& rect) override;

    void SetPage(int32_t page);
    void ToggleCase();
    void ShowExtraKey(bool on);
    void ShowSpaceKey(bool on);
    void SetPromptText(const char16_t* text);

    int32_t Page() const { return mPage; }
    bool Capitals() const { return mCapitals; }
    // The character key i types on the page shown (0 for backspace).
    char16_t KeyCharacter(int32_t i) const;
    DualTextButton* Key(int32_t i) const { return mKeys[i]; }
    DualTextButton* HexKey(int32_t i) const { return mHexKeys[i]; }
    DualTextButton* EnterKey() const { return mEnter; }
    DualTextButton* HexBackspace() const { return mHexBackspace; }
    PegPrompt* TitleLine() const { return mTitle; }

private:
    void layout();
    void relabel();
    void showCharacterKeys(bool show);
    void showHexKeys(bool show);
    void onClicked(uint16_t id);

    DualTextButton* mKeys[kKeyboardKeys];
    DualTextButton* mHexKeys[kKeyboardHexKeys];
    DualTextButton* mEnter;
    DualTextButton* mHexBackspace;
    PegPrompt* mTitle;
    int32_t mPage = kPageLetters;
    bool mCapitals = false;
    bool mShowEnter = true;
    bool mShowSpace = true;
};
