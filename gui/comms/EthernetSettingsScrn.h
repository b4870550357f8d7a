#pragma once

// The sensor's IP address, subnet mask and gateway.

#include "shell/BaseScrn.h"

class EthernetSettingsScrn : public BaseScrn {
public:
    EthernetSettingsScrn();
    ~EthernetSettingsScrn() override;

    void Relayout(const PegRect& rect);
};
