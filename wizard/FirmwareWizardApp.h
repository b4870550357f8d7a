#pragma once

#include "platform/mfc/CWinApp.h"

// The wizard program: it runs its one dialog and ends when the dialog closes.
class CFirmwareWizardApp : public CWinApp {
public:
    CFirmwareWizardApp() : CWinApp("Norvane") {}

    bool InitInstance() override;
    const DialogTemplate* FindDialogTemplate(UINT id) const override;
    std::string LoadStringResource(UINT id) const override;
    bool LoadBitmapResource(UINT id, AfxPixels& bitmap) const override;
};

extern CFirmwareWizardApp TheFirmwareWizardApp;
