/*
 * Runs the wizard's dialog as the whole program and passes the framework's resource lookups on to
 * the wizard's own loaders.
 */
#include "wizard/FirmwareWizardApp.h"

#include "wizard/FirmwareWizardDlg.h"
#include "wizard/WizardResources.h"

bool CFirmwareWizardApp::InitInstance() {
    EnableControlContainer();
    Enable3dControls();
    CFirmwareWizardDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // The dialog is a local object, so the pointer is cleared before it is destroyed.
    m_pMainWnd = nullptr;
    // The dialog was the program.
    return false;
}

const DialogTemplate* CFirmwareWizardApp::FindDialogTemplate(UINT id) const {
    return FindWizardDialogTemplate(id);
}

std::string CFirmwareWizardApp::LoadStringResource(UINT id) const {
    return LoadWizardString(id);
}

bool CFirmwareWizardApp::LoadBitmapResource(UINT id, AfxPixels& bitmap) const {
    return LoadWizardBitmap(id, bitmap);
}
