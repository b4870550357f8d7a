#pragma once

// The editor of one channel's TCP port, with the on-screen digit keys; a
// valid port is stored when the user goes back.

#include "gui/comms/DigitEditorScrn.h"

#include <cstdint>

class ChannelConnectScrn;
class PegEditBoxEx;

constexpr uint16_t kPortKeyboardId = 6;
constexpr uint16_t kPortEditId = 7;
constexpr uint16_t kPortLeftId = 8;
constexpr uint16_t kPortRightId = 9;
constexpr int32_t kPortTextLength = 15;
constexpr int32_t kLowestPort = 1024;
constexpr int32_t kHighestPort = 65535;

class PortEditScrn : public DigitEditorScrn {
public:
    PortEditScrn();
    ~PortEditScrn() override;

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

    // Told the new port when the editor closes.
    ChannelConnectScrn* connectScreen = nullptr;

private:
    void validate() override { ValidatePort(); }
    void storeAndClose() override { StoreAndClose(); }
    void putKey(uint16_t key) override;
    void onCursorLeft() override;
    void onCursorRight() override;
    bool onEntrySignal(uint16_t id, uint16_t code) override;
    void layout();
    void refuse(uint16_t sid);

    int32_t mChannel = 0;
    int32_t mPort = 0;
    bool mValid = false;

    PegEditBoxEx* mEdit;
};
