/*
 * Builds the labels of a communication screen and opens its help topic; the labels start with an
 * empty rectangle, so the caller has to place them.
 */
#include "gui/comms/CommsScreenFrame.h"

#include "platform/peg/PegPrompt.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"

PegPrompt* MakeTitlePrompt(uint16_t id, const char16_t* text) {
    auto* title =
        new PegPrompt(PegRect(), text, id, uint16_t(kFrameNone | kJustifyCenter), &kLatinFont17);
    title->SetColor(kYellow);
    title->SetTextColors(kBlack, kBlack);
    return title;
}

PegPrompt* MakeListPrompt(uint16_t id, uint16_t justify, const char16_t* text) {
    auto* p = new PegPrompt(PegRect(), text, id, uint16_t(kFrameNone | justify), &kLatinFont15);
    p->SetColor(kBlack);
    p->SetTextColors(kYellow, kYellow);
    return p;
}

void ShowHelpTopic(uint16_t titleSid, uint16_t textSid) {
    const HomeLinks& home = GetHomeLinks();
    // The topic goes in before the window is shown, so it opens on the right text; either link may
    // be null and is then skipped.
    if (home.helpWindow != nullptr)
        home.helpWindow->SetTopic(titleSid, textSid);
    if (home.showHelp != nullptr)
        home.showHelp();
}
