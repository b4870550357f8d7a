// The home screen after an external product change: the new inspection
// loaded, and a notice where the change cut into an edit.

#include "gui/home/HomeScreen.h"

#include "datastore/system/PlatformHooks.h"
#include "gui/comms/OutputSignalMapScrn.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/ThingPlacement.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/SortPatternEditScrn.h"
#include "gui/setup/StoredPatterns.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <cstdio>

namespace {

constexpr uint16_t kSidDragCancelledByProductChange = 681;
constexpr uint16_t kSidSavedBeforeProductChange = 682;
constexpr uint16_t kSidHomeAfterProductChange = 683;

} // namespace

// ---- an external product change --------------------------------------------------

void HomeScreen::OnProductChanged() {
    pendingShown = true;
    overlay->LoadImagerWindow();
    SetPendingInspectionSlot(-1);
    MainFrame* frame = GetMainFrame();
    if (frame != nullptr) {
        frame->ProcessExtProdChanged();
        frame->productChanged = true;
    }

    ShowWaitingForTrigger();
    if (layoutState == kHomeAnnotatedState || layoutState == kHomeStatisticsState)
        UpdateInspectionNameButton(true);
    showProductChangeNotice();

    if (screens.sensorNameEditScreen->inUse) {
        screens.sensorNameEditScreen->inUse = false;
        takeOff(screens.sensorNameEditScreen);
    }

    SetLayoutState(layoutState, 0);
    imageView->markFlag = true;
    screens.storedPatternsScrn->ResetForInspection();
    screens.sortPatternEditScrn->ClearState();
    screens.storedPatterns->Reset();
    screens.inspDetailsWnd->Reset();

    overlay->SetToolLabel(u"");
    overlay->BuildItems(nullptr);
    redrawMainFrame();
    if (!logView)
        ShowActiveFrame(true, true);
}

// Where the user was editing, the box says what became of the edit and the
// home screen comes back; elsewhere the open screens follow the new
// inspection.
void HomeScreen::showProductChangeNotice() {
    uint16_t textSid = 0;
    const bool regionEdit = layoutState == kRoiEditState;
    if (regionEdit && overlay->PointerIsDown() && overlay->Dragged()) {
        // The dragged region is not committed: the selection ends with it.
        overlay->EndEditAndNotify();
        textSid = kSidDragCancelledByProductChange;
    } else if (regionEdit || layoutState == kLayoutNodePanel ||
               layoutState == kStoredPatternTeachState || layoutState == 15) {
        textSid = kSidSavedBeforeProductChange;
    } else if (layoutState == kInspectionPageState) {
        textSid = kSidHomeAfterProductChange;
    }
    if (textSid != 0) {
        // Going home closes any box, so the notice comes up over the home
        // screen.
        ReturnHome();
        messageBox->ShowSid(kNoticeSid, textSid, Parent() != nullptr ? Parent() : this, kBoxOk);
        return;
    }
    if (isAttached(screens.inspectionManagementScrn) && screens.inspectionManagementScrn->mode == 0)
        screens.inspectionManagementScrn->MarkRunning();
    if (isAttached(screens.outputSignalMapScrn) &&
        !screens.outputSignalMapScrn->SensorList()->FillSensorNames()) {
        std::printf("Output Signal Map Screen Refresh failed\n");
        std::fflush(stdout);
    }
}
