#pragma once

// The Ethernet status page.

#include "shell/BaseScrn.h"

class EthernetStatusScrn : public BaseScrn {
public:
    EthernetStatusScrn();
    ~EthernetStatusScrn() override;

    void Relayout(const PegRect& rect);
};
