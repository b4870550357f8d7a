/*
 * Builds the wizard's instruction texts and two messages from fixed fragments and the caller's
 * values. WizardStepText picks the fragments for a step and joins them around the version text
 * and, after a copy, the drive row. The functions keep no state and return new strings.
 */
#include "wizard/WizardTexts.h"

namespace {

// Lines end in \r\n because a Windows edit control does not break a line at a bare \n.
constexpr char kTwoSteps[] =
    "Two steps are required to update your Quelo Series sensor firmware:\r\n"
    "  1. Copy the firmware file for the selected product from CD to a\r\n"
    "      USB flash drive.\r\n"
    "  2. Update the Quelo Series sensor firmware using the USB flash drive.\r\n";
constexpr char kAssist[] = "\r\nThis wizard will assist you with this process.\r\n\r\n";
constexpr char kSelected[] = "The selected Quelo Series Firmware is : ";
constexpr char kChooseDrive[] =
    "Select a USB flash drive from the list below.\r\n"
    "  1. If the desired drive is not listed, insert the USB flash drive and\r\n"
    "      click [Refresh].\r\n"
    "  2. Click on the [Copy firmware to USB] button to copy firmware\r\n"
    "      to the selected USB flash drive.";
constexpr char kThreeSteps[] = "To complete firmware update, follow these three steps:\r\n";
// The fragment ends in a space and kCopiedEnd begins with one, so the version text goes between
// them without extra spacing.
constexpr char kCopiedSteps[] =
    "  1. Insert the USB flash drive into your Quelo Series sensor.\r\n"
    "  2. From Quelo sensor home screen, browse to \"Firmware Update\":\r\n"
    "      Click: [Main Menu] > [System] > [Firmware Update].\r\n"
    "  3. Select firmware ";
constexpr char kCopiedEnd[] =
    " from the displayed list and follow\r\n"
    "      the remaining on-screen instructions.";
constexpr char kShortSteps[] =
    "  - Insert the USB flash drive into Quelo Sensor.\r\n"
    "  - On Quelo Home screen, browse: [Main Menu] > [System] > \r\n"
    "    [Firmware Update].\r\n"
    "  - Select firmware ";
constexpr char kShortEnd[] =
    " on the list and follow the on\r\n"
    "    screen instructions.";

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

std::string WizardStepText(WizardStep step, const std::string& versionText,
                           const std::string& rowText) {
    switch (step) {
    case kStepIntroduction:
        // The first operand must be a std::string, because two character arrays cannot be joined
        // with +.
        return std::string(kTwoSteps) + kAssist + kSelected + quoted(versionText) + ".";
    case kStepChooseDrive:
        // This step has no variable part, so both text arguments are ignored.
        return kChooseDrive;
    case kStepCopied:
        return "Firmware successfully copied to " + quoted(rowText) + ".\r\n\r\n" + kThreeSteps +
               kCopiedSteps + versionText + kCopiedEnd;
    case kStepShortInstructions:
        return std::string(kThreeSteps) + kShortSteps + versionText + kShortEnd;
    }
    // Reached only when step holds a value outside the enumerators; the caller then gets an empty
    // text.
    return std::string();
}

std::string NoFirmwareMessage(const std::string& searchFolder) {
    return "Firmware " + quoted("*.bin") + " file not found in: " + quoted(searchFolder);
}

// The path follows unquoted on its own line after a blank one, with bare \n breaks, unlike the
// step texts.
std::string HelpNotFoundMessage(const std::string& path) {
    return "File not found in this path:\n\n " + path;
}
