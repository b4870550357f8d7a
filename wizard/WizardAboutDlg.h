#pragma once

#include "platform/mfc/CDialog.h"
#include "wizard/Resource.h"

// The About box: the program's name and version, the legal notice, OK.
class CWizardAboutDlg : public CDialog {
public:
    CWizardAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
