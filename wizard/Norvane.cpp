/*
 * Hands control to AfxWinMain once the global application object is constructed.
 */
#include "platform/mfc/CWinApp.h"
#include "wizard/FirmwareWizardApp.h"

CFirmwareWizardApp TheFirmwareWizardApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
