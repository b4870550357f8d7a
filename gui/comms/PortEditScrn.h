#pragma once

// The editor of one TCP port number.

#include "shell/BaseScrn.h"

class PortEditScrn : public BaseScrn {
public:
    PortEditScrn();
    ~PortEditScrn() override;

    void Relayout(const PegRect& rect);
};
