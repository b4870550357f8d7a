#pragma once

// The device lock: a page-by-page dialog in one window that locks the
// sensor with or without a four-digit passcode and sets, changes or
// removes the passcode. The passcode and the locked flag belong to the data
// store's lock hooks; the window keeps only the new passcode while the user
// confirms it, and never shows, prints or stores a digit.

#include "datastore/system/PlatformHooks.h"
#include "platform/peg/PegWindow.h"

#include <array>
#include <cstdint>

class DualTextButton;
class PegTextBox;
class PwdEntryKeyPad;

// The pages, as the window numbers them.
enum LockState : int32_t {
    kLockResultPage = 0,
    kLockNoPasscode = 1,
    kLockNewPasscode = 2,
    kLockConfirmPasscode = 3,
    kLockHasPasscode = 4,
    kLockChangeCheck = 5,
    kLockWithPasscode = 6,
    kLockUnlockCheck = 8,
    kLockResetKeyEntry = 10,
    kLockRemovePasscode = 11,
};

class DeviceLockWnd : public PegWindow {
public:
    explicit DeviceLockWnd(const PegRect& rect);
    ~DeviceLockWnd() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    void Open();

    int32_t State() const { return state; }
    bool LockChanged() const { return lockChanged; }
    PegTextBox* Title() const { return title; }
    PegTextBox* Text() const { return text; }
    DualTextButton* FirstChoice() const { return firstChoice; }
    DualTextButton* SecondChoice() const { return secondChoice; }
    DualTextButton* LeftButton() const { return leftButton; }
    DualTextButton* CentreButton() const { return centreButton; }
    DualTextButton* RightButton() const { return rightButton; }
    DualTextButton* BackButton() const { return backButton; }
    PwdEntryKeyPad* KeyPad() const { return keyPad; }

private:
    std::array<PegThing*, 10> children() const;
    void place();
    void hideAll();
    void show(PegThing* child);
    void setButton(DualTextButton* button, uint16_t id, uint16_t sid);
    void showChoices(bool passcodeSet);
    void showEntryPage(uint16_t titleSid, uint16_t centreId, int32_t newState);
    void showMessage(uint16_t titleSid, const char16_t* message);
    void showResult(uint16_t titleSid, const char16_t* message);
    void showError(uint16_t sid);
    void showRemovePage();
    void setLocked(bool locked);
    void close();
    void apply();
    void lockWithoutPasscode();
    bool entryMatchesPasscode(const char* entry) const;
    void checkResetKey(const char* entry);
    void forgetNewPasscode();
    void redraw();

    int32_t state = kLockNoPasscode;
    bool lockChanged = false;
    char newPasscode[kLockPasscodeBytes] = {};

    PegTextBox* text;
    PegTextBox* title;
    DualTextButton* helpButton;
    DualTextButton* firstChoice;
    DualTextButton* secondChoice;
    PwdEntryKeyPad* keyPad;
    DualTextButton* leftButton;
    DualTextButton* centreButton;
    DualTextButton* rightButton;
    DualTextButton* backButton;
};
