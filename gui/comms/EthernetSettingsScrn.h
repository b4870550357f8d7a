#pragma once

// The sensor's IP address, subnet mask and gateway. The screen edits
// working copies through the address editor and stores them in the device
// settings when the user leaves it by Back or Home; they reach CONFIG.CFG
// with the next save.

#include "shell/screens/BaseScrn.h"

#include <cstdint>

class DualTextButton;
class EthernetStatusScrn;
class IPAdrEditScrn;
class PegPrompt;
class PegTextBox;

constexpr uint16_t kEthernetStatusButtonId = 6;
constexpr uint16_t kEditIpButtonId = 8;
constexpr uint16_t kEditMaskButtonId = 13;
constexpr uint16_t kEditGatewayButtonId = 18;
constexpr int32_t kAddressRows = 3;

class EthernetSettingsScrn : public BaseScrn {
public:
    EthernetSettingsScrn();
    ~EthernetSettingsScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    void LoadSettings();
    void Refresh();
    void ReadFields();
    bool ApplyChanges();
    void EditAddress(uint16_t buttonId);
    void OpenStatus();

    // Rows 0 IP address, 1 subnet mask, 2 gateway.
    uint32_t WorkingCopy(int32_t row) const { return mCopies[row]; }
    bool IsChanged() const { return mChanged; }
    PegTextBox* OctetBox(int32_t row, int32_t octet) const { return mOctets[row][octet]; }
    DualTextButton* StatusButton() const { return mStatus; }

    IPAdrEditScrn* addressEditor = nullptr;
    EthernetStatusScrn* statusScreen = nullptr;

private:
    void layout();

    uint32_t mCopies[kAddressRows] = {};
    bool mChanged = false;

    PegPrompt* mLabels[kAddressRows];
    PegTextBox* mOctets[kAddressRows][4];
    DualTextButton* mEditButtons[kAddressRows];
    DualTextButton* mStatus;
};
