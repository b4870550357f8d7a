#pragma once

#include <string>

// The wizard's instruction texts and its messages about the image and the
// help document.

enum WizardStep {
    kStepIntroduction = 0,
    kStepChooseDrive = 1,
    kStepCopied = 2,
    kStepShortInstructions = 3,
};

// rowText is the chosen drive row, used by the step after a copy.
std::string WizardStepText(WizardStep step, const std::string& versionText,
                           const std::string& rowText);

std::string NoFirmwareMessage(const std::string& searchFolder);

std::string HelpNotFoundMessage(const std::string& path);
