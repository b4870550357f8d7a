/*
 * Pins the wizard's user-visible texts character for character, spacing and line endings included.
 * One test runs a table of steps through WizardStepText with a fixed version and drive label; the
 * other checks the two message builders with sample paths. The expected strings are written out in
 * full, so any rewording has to be made here as well.
 */
#include "wizard/WizardTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(WizardTextsTest, StepTextsReadAsTheUserSeesThem) {
    const struct {
        WizardStep step;
        const char* text;
    } cases[] = {
        {kStepIntroduction,
         "Two steps are required to update your Quelo Series sensor firmware:\r\n"
         "  1. Copy the firmware file for the selected product from CD to a\r\n"
         "      USB flash drive.\r\n"
         "  2. Update the Quelo Series sensor firmware using the USB flash drive.\r\n"
         "\r\nThis wizard will assist you with this process.\r\n\r\n"
         "The selected Quelo Series Firmware is : \"Version 1.2.2\"."},
        {kStepChooseDrive,
         "Select a USB flash drive from the list below.\r\n"
         "  1. If the desired drive is not listed, insert the USB flash drive and\r\n"
         "      click [Refresh].\r\n"
         "  2. Click on the [Copy firmware to USB] button to copy firmware\r\n"
         "      to the selected USB flash drive."},
        {kStepCopied,
         "Firmware successfully copied to \"/media/STICK  (STICK)\".\r\n\r\n"
         "To complete firmware update, follow these three steps:\r\n"
         "  1. Insert the USB flash drive into your Quelo Series sensor.\r\n"
         "  2. From Quelo sensor home screen, browse to \"Firmware Update\":\r\n"
         "      Click: [Main Menu] > [System] > [Firmware Update].\r\n"
         "  3. Select firmware Version 1.2.2 from the displayed list and follow\r\n"
         "      the remaining on-screen instructions."},
        {kStepShortInstructions,
         "To complete firmware update, follow these three steps:\r\n"
         "  - Insert the USB flash drive into Quelo Sensor.\r\n"
         "  - On Quelo Home screen, browse: [Main Menu] > [System] > \r\n"
         "    [Firmware Update].\r\n"
         "  - Select firmware Version 1.2.2 on the list and follow the on\r\n"
         "    screen instructions."},
    };
    // Every step gets the same version and drive label, though the drive-choice text shows neither
    // and only the copied text shows both. EXPECT_EQ carries on after a mismatch, so the streamed
    // step value tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(WizardStepText(c.step, "Version 1.2.2", "/media/STICK  (STICK)"), c.text)
            << c.step;
}

TEST(WizardTextsTest, MessagesNameTheFolderAndThePath) {
    EXPECT_EQ(NoFirmwareMessage("/opt/fw"), "Firmware \"*.bin\" file not found in: \"/opt/fw\"");
    // Quotes already in the folder are kept and the message adds its own pair, hence the doubled
    // quotes.
    EXPECT_EQ(NoFirmwareMessage("\"/opt/fw\""),
              "Firmware \"*.bin\" file not found in: \"\"/opt/fw\"\"");
    // This message breaks lines with a bare \n, unlike the \r\n of the step texts, and puts a
    // space before the path.
    EXPECT_EQ(HelpNotFoundMessage("/opt/Quelo_HowTo_update_Firmware.pdf"),
              "File not found in this path:\n\n /opt/Quelo_HowTo_update_Firmware.pdf");
}

} // namespace
