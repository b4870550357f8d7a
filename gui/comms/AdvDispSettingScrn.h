#pragma once

// "Optimize Display Response": the advanced display setting. A change is
// stored when the user leaves by Home or Back and reaches CONFIG.CFG with
// the next save.

#include "gui/comms/OneCheckBoxWnd.h"

class AdvDispSettingScrn : public OneCheckBoxWnd {
public:
    AdvDispSettingScrn();
    ~AdvDispSettingScrn() override;

    int Message(const PegMessage& message) override;

    void LoadSettings();
    void Apply();

private:
    bool mLoadedState = false;
};
