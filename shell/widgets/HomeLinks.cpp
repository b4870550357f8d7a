/*
 * Keeps one copy of the home screen's links and calls those that are set. SetHomeLinks replaces
 * the whole set, so a link left null there switches its action off.
 */
#include "shell/widgets/HomeLinks.h"

#include "platform/peg/PegThing.h"

namespace {

HomeLinks gLinks;

} // namespace

void SetHomeLinks(const HomeLinks& links) {
    gLinks = links;
}

const HomeLinks& GetHomeLinks() {
    return gLinks;
}

void GoBackHome() {
    if (gLinks.goBack != nullptr)
        gLinks.goBack();
}

void RedrawMainFrame() {
    if (gLinks.redrawMainFrame != nullptr)
        gLinks.redrawMainFrame();
}

void PassToImagePane(const PegMessage& message) {
    // Asked anew for each message, as the pane shown can change.
    PegThing* pane = gLinks.imagePane != nullptr ? gLinks.imagePane() : nullptr;
    if (pane != nullptr)
        pane->Message(message);
}
