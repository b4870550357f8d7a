#pragma once

// The editor of one IP address.

#include "shell/BaseScrn.h"

class IPAdrEditScrn : public BaseScrn {
public:
    IPAdrEditScrn();
    ~IPAdrEditScrn() override;

    void Relayout(const PegRect& rect);
};
