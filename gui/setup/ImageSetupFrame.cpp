/*
 * Passes the Home and Help actions on through the home links, doing nothing for a link that is not
 * set.
 */
#include "gui/setup/ImageSetupFrame.h"

#include "shell/HelpWnd.h"
#include "shell/HomeLinks.h"

PegRect MovedRect(PegRect rect, int32_t dx, int32_t dy) {
    rect.Shift(dx, dy);
    return rect;
}

void ReturnHomeScreen() {
    if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
}

void ShowSetupHelp(uint16_t titleSid, uint16_t textSid) {
    // The topic is set first, so the window opens with the right text.
    if (HelpWnd* help = GetHomeLinks().helpWindow)
        help->SetTopic(titleSid, textSid);
    if (GetHomeLinks().showHelp != nullptr)
        GetHomeLinks().showHelp();
}
