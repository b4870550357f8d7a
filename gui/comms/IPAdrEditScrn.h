#pragma once

// The editor of one IPv4 address (IP address, subnet mask or gateway) as
// four octet fields. It writes into its opener's working copy as the user
// types and puts the opening value back when the address is invalid on
// leaving.

#include "shell/BaseScrn.h"

#include <cstdint>

class DualTextButton;
class EthernetSettingsScrn;
class KeyboardCtrl;
class PegEditBoxEx;
class PegPrompt;
class PegTextBox;

constexpr uint16_t kAddressKeyboardId = 6;
constexpr uint16_t kFirstOctetId = 7;
constexpr uint16_t kAddressLeftId = 12;
constexpr uint16_t kAddressRightId = 13;
constexpr int32_t kOctetFields = 4;
constexpr int32_t kOctetTextLength = 3;

constexpr uint16_t kIpAddressSid = 1116;
constexpr uint16_t kSubnetMaskSid = 1565;
constexpr uint16_t kGatewaySid = 777;

class IPAdrEditScrn : public BaseScrn {
public:
    IPAdrEditScrn();
    ~IPAdrEditScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    // Set address and labelSid first.
    void Open();
    void LoadAddress();
    void ReadAddress();
    void ValidateAddress();
    void SelectOctet(PegEditBoxEx* field);
    void SelectNextOctet();
    void SelectPreviousOctet();
    void StoreAndClose();

    bool IsValid() const { return mValid; }
    PegEditBoxEx* Octet(int32_t index) const { return mOctets[index]; }
    PegEditBoxEx* FocusedOctet() const { return mFocused; }
    PegTextBox* ErrorText() const { return mError; }
    KeyboardCtrl* Keyboard() const { return mKeyboard; }

    // The edited address, first octet in the most significant byte; owned
    // by the opener.
    uint32_t* address = nullptr;
    uint16_t labelSid = 0;
    // Refreshed from its working copies when the editor closes.
    EthernetSettingsScrn* settingsScreen = nullptr;

private:
    void layout();
    int32_t focusedIndex() const;
    void putKey(uint16_t key);
    void fail(uint16_t sid);
    void onCursorLeft();
    void onCursorRight();

    uint32_t mOpenedValue = 0;
    bool mValid = false;
    PegEditBoxEx* mFocused = nullptr;

    PegPrompt* mLabel;
    PegEditBoxEx* mOctets[kOctetFields];
    KeyboardCtrl* mKeyboard;
    DualTextButton* mLeft;
    DualTextButton* mRight;
    PegTextBox* mError;
};
