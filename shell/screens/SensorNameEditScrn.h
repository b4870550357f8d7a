#pragma once

// The full screen in which the user types a name (the sensor's, an
// emulated sensor's, an inspection's): a title, an edit box, the on-screen
// keyboard with cursor, page and case keys, and a done button that hands
// the text back to the screen that opened it.

#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <string>

class DualTextButton;
class KeyboardCtrl;
class PegEditBoxEx;
class PegPrompt;

constexpr uint16_t kNameDoneId = 2005;
constexpr uint16_t kNameTitleId = 2001;
constexpr uint16_t kNameEditId = 2002;
constexpr uint16_t kNameLeftId = 2007;
constexpr uint16_t kNameRightId = 2008;
constexpr uint16_t kNamePageId = 2009;
constexpr uint16_t kNameKeyboardId = 2010;
constexpr uint16_t kNameCaseId = 2011;
constexpr int32_t kNameEntryLength = 251;
// What the inspection list takes instead of the closing signal.
constexpr uint16_t kMsgNameEntryClosed = 8001;

class SensorNameEditScrn : public PegWindow {
public:
    SensorNameEditScrn();
    ~SensorNameEditScrn() override;

    int Message(const PegMessage& message) override;
    void Draw() override;
    void Resize(const PegRect& rect) override;

    void SetTitle(const char16_t* text);
    void SetText(const char16_t* text);
    // How many characters the entry takes (kNameEntryLength when opened).
    void SetMaxLength(int32_t length);
    const std::u16string& GetText() const;

    PegPrompt* Title() const { return mTitle; }
    PegEditBoxEx* EditBox() const { return mEdit; }
    KeyboardCtrl* Keyboard() const { return mKeyboard; }
    DualTextButton* DoneButton() const { return mDone; }
    DualTextButton* LeftKey() const { return mLeft; }
    DualTextButton* RightKey() const { return mRight; }
    DualTextButton* PageKey() const { return mPage; }
    DualTextButton* CaseKey() const { return mCase; }

    bool changed = false;
    int32_t pageStep = 0;
    // The screen that opened the entry, told when it closes (none: the
    // home screen goes back).
    PegThing* target = nullptr;
    // The message the target takes instead of the closing signal (0: the
    // signal).
    uint16_t closeMessage = 0;
    bool inUse = false;

private:
    void layout();
    void onDone();
    void onPageKey();
    void chooseFont();

    DualTextButton* mDone;
    PegPrompt* mTitle;
    PegEditBoxEx* mEdit;
    KeyboardCtrl* mKeyboard;
    DualTextButton* mLeft;
    DualTextButton* mRight;
    DualTextButton* mCase;
    DualTextButton* mPage;
};
