#pragma once

// The wizard's dialog templates, strings and pictures.

#include "platform/mfc/CDialog.h"

#include <string>

extern const char kLegalNotice[];

const DialogTemplate* FindWizardDialogTemplate(UINT id);
std::string LoadWizardString(UINT id);
// Our own pictures for the logo, the button faces and the icon.
bool LoadWizardBitmap(UINT id, AfxPixels& bitmap);
