#pragma once

// The Ethernet status page, reached from the Ethernet settings screen. The
// emulator has no network interface: the rows show their labels and no
// values.

#include "shell/screens/BaseScrn.h"

class EthernetSettingsScrn;
class TableWnd;

constexpr int32_t kEthernetStatusRows = 6;

class EthernetStatusScrn : public BaseScrn {
public:
    EthernetStatusScrn();
    ~EthernetStatusScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    void Open();

    TableWnd* Table() const { return mTable; }

    // Shown again, with its settings reloaded, on Back.
    EthernetSettingsScrn* settingsScreen = nullptr;

private:
    void layout();

    TableWnd* mTable;
};
