// The home screen over a logged frame: its own locked overlay control
// swapped in for the live one, and Back to the list of logs.

#include "gui/home/HomeScreen.h"

#include "gui/home/ThingPlacement.h"
#include "gui/system/InspLogNavCtrl.h"
#include "gui/system/LogViewerWnd.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/widgets/HelpWnd.h"

namespace {

constexpr uint16_t kSidViewLogs = 1697;
constexpr uint16_t kSidViewLogsHelp = 893;

} // namespace

void HomeScreen::SetLogViewMode(bool enter, bool keepMainFrame) {
    DeviceOverlayCtrl* old = overlay;
    // Read before Remove unlinks the old control, so that the new one can be put in at the same
    // place among its siblings.
    PegThing* below = old->Next();
    const bool attached = old->Parent() == this;
    if (attached)
        Remove(old);
    overlay = enter ? logOverlay : liveOverlay;
    if (attached)
        AddAbove(overlay, below);
    // Only the log's control is locked here. Leaving the log does not write the live control's
    // lock, so it keeps the value it had.
    if (enter)
        overlay->selectionLocked = 1;
    ResetZoom();
    if (!keepMainFrame && Parent() != nullptr && GetMainFrame() != nullptr)
        GetMainFrame()->SetLogViewMode(enter);
    logView = enter;
}

void HomeScreen::backToLogList() {
    // Log view ends first, so that the steps after it, SetLayoutState among them, work on the live
    // overlay and not on the log's.
    SetLogViewMode(false, false);
    putOn(&frameOrHome(), screens.logViewerWnd);
    SetLayoutState(kLogListState, 0);
    screens.statusBar->ShowMessage(kInspectionLogsSid);
    screens.statusBar->SetMode(kStatusBarIconAndMessage);
    screens.helpWindow->SetTopic(kSidViewLogs, kSidViewLogsHelp);
    ShowActiveFrame(false, false);
    takeOff(screens.inspLogNavCtrl);
    redrawMainFrame();
}
