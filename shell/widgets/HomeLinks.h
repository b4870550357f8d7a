#pragma once

// What the screens of this layer ask of the home screen, which stands above
// it: the home screen hands these over when it is built. Until then (and
// in tests that give none) the links do nothing.

class HelpWnd;
class PegThing;
struct PegMessage;

struct HomeLinks {
    // Takes every panel and screen off and shows the home layout.
    void (*returnHome)() = nullptr;
    // Shows the help window with its current topic.
    void (*showHelp)() = nullptr;
    HelpWnd* helpWindow = nullptr;
    // The Back button's handling.
    void (*goBack)() = nullptr;
    // Redraws the main frame, for a control whose change shows elsewhere.
    void (*redrawMainFrame)() = nullptr;
    // The image pane shown now, which takes the pointer input a panel over
    // it does not use; null when none is shown.
    PegThing* (*imagePane)() = nullptr;
};

// The links' actions where they are given.
void GoBackHome();
void RedrawMainFrame();
// Hands a pointer message to the image pane shown now.
void PassToImagePane(const PegMessage& message);

void SetHomeLinks(const HomeLinks& links);
const HomeLinks& GetHomeLinks();
