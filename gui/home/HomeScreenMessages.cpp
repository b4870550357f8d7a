// The home screen's messages: shown, touched, the overlay control's
// notices and the answer of a box, and the edge buttons' handlers.

#include "gui/home/HomeScreen.h"

#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "gui/home/ThingPlacement.h"
#include "gui/setup/CAutoExpWnd.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/system/LogViewerWnd.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/ProgressBarWnd.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/widgets/ZoomSliderCtrl.h"

#include <string>

void HomeScreen::OnShow() {
    Inspection* running = nullptr;
    // A result of 0 means the lookup worked, but the pointer is tested as well. Without a running
    // inspection the overlay's items and the resolution are left as they are.
    if (GetInspectionList().FindByName(running, nullptr) == 0 && running != nullptr) {
        overlay->BuildItems(running);
        imageView->SetFullResolution(running->Resolution == kFullResolution, false);
    }
    putOn(this, overlay);
    // The bar goes under the controls the layout puts up, as it lies after
    // every later return home: on top it would take the taps meant for the
    // inspection-name button it spans.
    putOn(this, screens.statusBar);
    screens.autoExpWnd->Open();
    screens.progressWindow->CreateControls();
    SetLayoutState(kHomeAnnotatedState, 0);
    // After SetLayoutState, because that hides the zoom controls at its start.
    putOn(this, zoomInButton);
    putOn(this, zoomOutButton);
    ShowWaitingForTrigger();
}

int HomeScreen::Message(const PegMessage& message) {
    // Clicks are taken before anything else and end here with 0, even when onClicked has no case
    // for the id; the base class does not see them.
    if (IsSignal(message.type) && SignalCode(message.type) == kSignalClicked) {
        onClicked(SignalId(message.type));
        return 0;
    }
    if (IsSignal(message.type) && SignalId(message.type) == kComboBoxId &&
        SignalCode(message.type) == kSignalSelectChanged) {
        // The callback is optional; with none set the selection change is still consumed.
        if (menus->pullUpChanged != nullptr)
            menus->pullUpChanged();
        return 0;
    }
    switch (message.type) {
    case kMsgShow: {
        // The screen is filled before the base class handles the show, and the next inspection is
        // started only after both. The status bar is then emptied and set to its icon.
        OnShow();
        const int result = HomeScreenBase::Message(message);
        if (MainFrame* frame = GetMainFrame())
            frame->RunNextInspection();
        statusNormal = true;
        screens.statusBar->ShowMessage(0);
        screens.statusBar->SetMode(kStatusBarIcon);
        return result;
    }
    case kMsgLeftUp:
        // The slider is told of the release wherever on the screen it arrives, and the base class
        // still gets the message.
        if (screens.sliderWindow->Parent() != nullptr &&
            screens.sliderWindow->ZoomSlider() != nullptr)
            screens.sliderWindow->ZoomSlider()->PointerUp();
        return HomeScreenBase::Message(message);
    case kMsgShowHomeControls:
        SetHomeControlsVisible(true);
        return 0;
    case kMsgRegionSelected:
        StartRoiEdit(false);
        return 0;
    case kMsgSelectionCleared:
        AcceptRoiEdit();
        RestoreHelpTopic();
        return 0;
    case kMsgBoxResult:
        onBoxResult(message);
        return 0;
    default:
        return HomeScreenBase::Message(message);
    }
}

void HomeScreen::onClicked(uint16_t id) {
    switch (id) {
    case kDisplayModeButtonId:
        onDisplayModeClicked();
        return;
    case kHelpButtonId:
        ShowHelp();
        overlay->StopMessageTimer();
        redrawMainFrame();
        return;
    case kMainMenuButtonId:
        // Only the field is written; no button or content changes here. The next SetLayoutState
        // takes this home state's row as the old one when it compares panes.
        layoutState = lastHomeState;
        overlay->EndEditAndNotify();
        openMainMenuWithEmptyMessage();
        return;
    case kBackButtonId:
        GoBack();
        return;
    case kLogNoticeButtonId:
        screens.logViewerWnd->ShowSensorOnlyNotice();
        return;
    case kHomeButtonId:
        onHomeClicked();
        return;
    case kTriggerButtonId:
        onTriggerClicked();
        return;
    case 15:
        overlay->teachStatusShown = 1;
        redrawMainFrame();
        return;
    case kResetButtonId:
        RefreshStatPage();
        redrawMainFrame();
        return;
    case kZoomInButtonId:
        ZoomIn();
        return;
    case kZoomOutButtonId:
        ZoomOut();
        return;
    case kSliderHideButtonId:
        onSliderHideClicked();
        return;
    case kClearButtonId:
        redrawMainFrame();
        return;
    case kInspectionNameButtonId:
        onInspectionNameClicked();
        return;
    case kTeachButtonId:
        onTeachClicked();
        return;
    case kSaveButtonId:
        onSaveClicked();
        return;
    case kAddMaskButtonId:
        onAddMaskClicked();
        return;
    case kDeleteMaskButtonId:
        // The edit is followed by one run and a redraw, in that order, so the redraw comes after
        // the run has been asked for; the shape button does the same.
        onDeleteMaskClicked();
        runOnce();
        redrawMainFrame();
        return;
    case kShapeButtonId:
        onShapeClicked();
        runOnce();
        redrawMainFrame();
        return;
    default:
        return;
    }
}

void HomeScreen::onDisplayModeClicked() {
    RefreshStatusText();
    CycleHomeState();
    // Reads layoutState, so it has to follow CycleHomeState.
    showDisplayModeImage();
    // Coming from 3 the state is now 1 and the frame is shown with its marks; coming from 1 it is
    // 2 and they are skipped. The statistics states 3 and 11 show no frame.
    if (layoutState == 1 || layoutState == 9)
        ShowActiveFrame(true, false);
    else if (layoutState == 2 || layoutState == 10)
        ShowActiveFrame(false, true);
    if (!logView)
        overlay->EndEditAndNotify();
    displayModeButton->Invalidate();
    redrawMainFrame();
}

void HomeScreen::onTriggerClicked() {
    // While the sensor is busy a press does nothing at all: an edit in progress is not ended
    // either.
    if (IsSensorBusy())
        return;
    overlay->EndEditAndNotify();
    if (MainFrame* frame = GetMainFrame())
        frame->TriggerOnce();
    RefreshStatusText();
    overlay->waitingForTrigger = false;
}

void HomeScreen::onSliderHideClicked() {
    takeOff(sliderHideButton);
    takeOff(screens.sliderWindow);
    overlay->selectionLocked = 1;
    sliderHidden = true;
    // Switched off before the frame is shown, because ShowActiveFrame combines its first argument
    // with GetMarkResults().
    SetMarkResults(false);
    ShowActiveFrame(true, false);
    redrawMainFrame();
}

// The bar's empty message line covers the home screen's result icon and the
// image's top rows beside the menu.
void HomeScreen::openMainMenuWithEmptyMessage() {
    screens.statusBar->SetMode(kStatusBarIcon);
    OpenMainMenu();
    screens.statusBar->ShowMessage(0);
}

SliderWnd& HomeScreen::SliderPanel() {
    return *screens.sliderWindow;
}

void HomeScreen::ShowSlider() {
    // The parent test keeps a slider that is already up from being added twice.
    if (screens.sliderWindow->Parent() == nullptr)
        Add(screens.sliderWindow);
    sliderHidden = false;
    // Has to follow the Add above: the hide button goes up only when the slider has a parent. It
    // is offered only for the intensity range in an area-range preview.
    ShowSliderHideButton(IsAreaRangePreview() && SliderMode() == kSliderIntensityRange);
}

void HomeScreen::ShowSliderHideButton(bool shown) {
    if (shown && screens.sliderWindow->Parent() != nullptr)
        putOn(this, sliderHideButton);
    else
        takeOff(sliderHideButton);
}

// The start-up boxes are answered through the main frame's callbacks; the
// only boxes that answer the home screen are its reminders.
void HomeScreen::onBoxResult(const PegMessage& message) {
    onReminderAnswer(message.datum);
    // The answer is handled first. A box still inside its modal loop is not closed from here.
    if (messageBox != nullptr && !messageBox->InModalLoop())
        messageBox->Close();
}

void HomeScreen::ShowActiveFrame(bool keepImage, bool skipMarks) {
    MainFrame* frame = GetMainFrame();
    // Without a main frame or an active buffer the picture stays as it was. `keepImage` counts
    // only while result marks are on: passing true with marks off hands the image view false.
    if (frame != nullptr && frame->GetActiveInspBuf() != nullptr)
        imageView->ShowFrame(frame->GetActiveInspBuf(), keepImage && GetMarkResults(), skipMarks);
}

void HomeScreen::redrawMainFrame() {
    if (MainFrame* frame = GetMainFrame())
        frame->Redraw();
}

// The device lock holds the selection as well as a busy sensor does: Home
// must not undo a lock.
void HomeScreen::setSelectionLock() {
    overlay->selectionLocked = IsSensorBusy() || IsDeviceLocked() ? 1 : 0;
}

void HomeScreen::SetEditLock(bool on) {
    // Written to the live overlay by name, so the lock SetLogViewMode puts on the log's control is
    // not undone. Switching off does not always unlock: with `on` false and the device locked the
    // result is still 1.
    liveOverlay->selectionLocked = on || IsSensorBusy() || IsDeviceLocked() ? 1 : 0;
}

void HomeScreen::RefreshStatusText() {
    // Home states show the icon with an empty message; elsewhere the message already set is kept
    // and shown beside the icon.
    if (IsHomeLayoutState(layoutState)) {
        screens.statusBar->ShowMessage(0);
        screens.statusBar->SetMode(kStatusBarIcon);
    } else {
        screens.statusBar->SetMode(kStatusBarIconAndMessage);
    }
}

void HomeScreen::onInspectionNameClicked() {
    // Set first, so that the test below asks which home view was last in use. If it was
    // statistics, the page comes off and restoreStatistics records that it was showing.
    layoutState = lastHomeState;
    if (layoutState == kHomeStatisticsState) {
        screens.inspectionManagementScrn->restoreStatistics = true;
        ShowStatPage(false);
    }
    menus->OpenInspectionManagement(0);
    screens.inspectionManagementScrn->openedFromHome = true;
    // The list's Help explains choosing, as from the menu's "Select".
    screens.helpWindow->SetBodySid(kSelectInspectionHelpSid);
    redrawMainFrame();
}

// After a teach run an empty label means a pattern was taught: it can be
// saved.
void HomeScreen::SetToolLabel(const char16_t* name) {
    // A null name counts as empty: nullptr and u"" both offer saving, while a label such as u"A"
    // takes the button off. The name goes on to the overlay in either case, null included.
    const bool taught = name == nullptr || name[0] == u'\0';
    saveOffered = taught;
    if (taught)
        putOn(this, saveButton);
    else
        takeOff(saveButton);
    overlay->SetToolLabel(name);
}
