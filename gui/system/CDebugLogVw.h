#pragma once

// The Debug Log pane, shown in the menu panel.

#include "shell/MenuPane.h"

class CDebugLogVw : public MenuPane {
public:
    CDebugLogVw();
    ~CDebugLogVw() override;
};
