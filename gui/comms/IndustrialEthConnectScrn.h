#pragma once

// The protocol of the industrial Ethernet channel: disabled, EtherNet/IP,
// PROFINET, MODBUS or PCCC. The choice is stored when the screen is left,
// without saving CONFIG.CFG; MODBUS and PCCC offer the format screen.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class IndustrialEthernetSettingScrn;
class PegComboBox;
class PegPrompt;
class PegTextBox;

class IndustrialEthConnectScrn : public PegWindow {
public:
    IndustrialEthConnectScrn();
    ~IndustrialEthConnectScrn() override;

    int Message(const PegMessage& message) override;

    // The format screen the Settings button opens; the home screen makes both.
    void SetFormatScreen(IndustrialEthernetSettingScrn* screen);
    void LoadSettings();
    void SaveSettings();
    void Relayout(const PegRect& rect);

    // The format screen stored a value: the protocol is stored again on leaving.
    void MarkFormatChanged();
    // Set by the trigger mode screen, whose Back comes back there.
    void SetCameFromTriggerMode(bool on) { mCameFromTriggerMode = on; }

    bool Changed() const { return mChanged; }
    bool FormatScreenOpen() const { return mFormatScreenOpen; }
    PegComboBox* ProtocolBox() const { return mProtocol; }
    DualTextButton* SettingsButton() const { return mSettings; }
    PegTextBox* Description() const { return mDescription; }
    PegTextBox* TriggerWarning() const { return mWarning; }

private:
    void showProtocol();
    void closeFormatScreen();
    void onHome();
    void onBack();
    void onSettings();

    bool mChanged = false;
    bool mFormatChanged = false;
    bool mCameFromTriggerMode = false;
    bool mFormatScreenOpen = false;
    IndustrialEthernetSettingScrn* mFormat = nullptr;
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegComboBox* mProtocol;
    DualTextButton* mSettings;
    PegTextBox* mDescription;
    PegTextBox* mWarning;
};
