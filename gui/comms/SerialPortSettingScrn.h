#pragma once

// Baud rate, data bits, parity and stop bits of the serial port. Leaving
// the screen stores the settings the user changed and saves CONFIG.CFG.

#include "gui/comms/SettingScreen.h"

#include <cstdint>

class DualTextButtonExt;
class PegComboBox;
class PortStatusScrn;
class TableWnd;

constexpr uint16_t kSerialBaudRateId = 2003;
constexpr uint16_t kSerialStopBitsId = 2004;
constexpr uint16_t kSerialParityId = 2005;
constexpr uint16_t kSerialDataBitsId = 2007;
constexpr uint16_t kSerialStatusId = 2011;

class SerialPortSettingScrn : public SettingScrn {
public:
    // The settings in table order.
    enum Setting { kBaudRate, kDataBits, kParity, kStopBits, kSettingCount };

    SerialPortSettingScrn();
    ~SerialPortSettingScrn() override;

    int Message(const PegMessage& message) override;
    void Resize(const PegRect& rect) override;
    void Relayout(const PegRect& rect);

    void LoadSettings();
    void SaveChanges();
    void OpenStatus();
    // The status screen the Status button opens; the home screen sets it.
    void SetStatusScreen(PortStatusScrn* screen) { mStatusScreen = screen; }

    PegComboBox* List(Setting setting) const { return mLists[setting]; }
    DualTextButtonExt* StatusButton() const { return mStatus; }

protected:
    void StoreOnLeaving() override { SaveChanges(); }

private:
    void layout();
    int32_t settingOfList(uint16_t id) const;

    TableWnd* mTable;
    PegComboBox* mLists[kSettingCount];
    DualTextButtonExt* mStatus;
    bool mChanged[kSettingCount] = {};
    PortStatusScrn* mStatusScreen = nullptr;
};
