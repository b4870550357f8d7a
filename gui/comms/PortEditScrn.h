#pragma once

// The editor of one channel's TCP port, with the on-screen digit keys; a
// valid port is stored when the user goes back.

#include "shell/BaseScrn.h"

#include <cstdint>

class ChannelConnectScrn;
class DualTextButton;
class KeyboardCtrl;
class PegEditBoxEx;
class PegPrompt;
class PegTextBox;

constexpr uint16_t kPortKeyboardId = 6;
constexpr uint16_t kPortEditId = 7;
constexpr uint16_t kPortLeftId = 8;
constexpr uint16_t kPortRightId = 9;
constexpr int32_t kPortTextLength = 15;
constexpr int32_t kLowestPort = 1024;
constexpr int32_t kHighestPort = 65535;

class PortEditScrn : public BaseScrn {
public:
    PortEditScrn();
    ~PortEditScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    // Set labelSid first.
    void SetChannel(int32_t channel);
    void ValidatePort();
    void StoreAndClose();
    void Refresh();
    // The edit box as a number, 0 when empty; a number past the 32-bit
    // range counts as the largest, so it stays out of the port range.
    int32_t ReadPort() const;

    int32_t Port() const { return mPort; }
    bool IsValid() const { return mValid; }
    PegEditBoxEx* EditBox() const { return mEdit; }
    PegTextBox* ErrorText() const { return mError; }
    KeyboardCtrl* Keyboard() const { return mKeyboard; }

    uint16_t labelSid = 0;
    // Told the new port when the editor closes.
    ChannelConnectScrn* connectScreen = nullptr;

private:
    void layout();
    void showError(uint16_t sid);
    void putKey(uint16_t key);

    int32_t mChannel = 0;
    int32_t mPort = 0;
    bool mValid = false;

    PegPrompt* mLabel;
    PegEditBoxEx* mEdit;
    KeyboardCtrl* mKeyboard;
    DualTextButton* mLeft;
    DualTextButton* mRight;
    PegTextBox* mError;
};
