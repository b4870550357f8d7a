/*
 * Small helpers for setup screens: they make picture buttons, shift rectangles, and reach help and
 * the home screen through links that may be unset.
 */
#include "gui/setup/SetupScreenParts.h"

#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"

DualTextButton* MakePictureButton(uint16_t id, const PegBitmap& released,
                                  const PegBitmap& pressed) {
    // The empty rectangle leaves the button without a place until its screen resizes it.
    return new DualTextButton(PegRect(), id, &released, &pressed, uint16_t(0), uint16_t(0),
                              kStyleEnabled);
}

void ShowSetupHelp(uint16_t titleSid, uint16_t bodySid) {
    const HomeLinks& links = GetHomeLinks();
    if (links.helpWindow != nullptr)
        links.helpWindow->SetTopic(titleSid, bodySid);
    if (links.showHelp != nullptr)
        links.showHelp();
}

void ReturnHomeScreen() {
    if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
}

// Taken by value, so the caller's rectangle stays as it was.
PegRect MovedRect(PegRect rect, int32_t dx, int32_t dy) {
    rect.Shift(dx, dy);
    return rect;
}
