#pragma once

// The Debug Log pane, shown in the menu panel: it offers to save the
// sensor's debug log. The menu entry shows a message box instead, so the
// pane is made but never shown.

#include "shell/menu/MenuPane.h"

class DualTextButton;
class PegTextBox;

class CDebugLogVw : public MenuPane {
public:
    CDebugLogVw();
    ~CDebugLogVw() override;

    PegTextBox* Notice() const { return notice; }
    DualTextButton* SaveButton() const { return saveButton; }

private:
    PegTextBox* notice;
    DualTextButton* saveButton;
};
