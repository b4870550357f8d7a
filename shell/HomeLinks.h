#pragma once

// What the screens of this layer ask of the home screen, which stands above
// it: the home screen hands these over when it is built. Until then (and
// in tests that give none) the links do nothing.

class HelpWnd;

struct HomeLinks {
    // Takes every panel and screen off and shows the home layout.
    void (*returnHome)() = nullptr;
    // Shows the help window with its current topic.
    void (*showHelp)() = nullptr;
    HelpWnd* helpWindow = nullptr;
};

void SetHomeLinks(const HomeLinks& links);
const HomeLinks& GetHomeLinks();
