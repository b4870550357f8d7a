// The home menus' part for the system screens: trigger and sensor mode,
// the device windows, the logs, the statistics pages and the inspection
// time summary.

#include "gui/home/HomeMenus.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/ChannelLogDetail.h"
#include "gui/comms/ChannelLogWnd.h"
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/system/BackupAndRestoreSysConfigScrn.h"
#include "gui/system/CDebugLogVw.h"
#include "gui/system/CDeviceInforWnd.h"
#include "gui/system/CFWUpdateWnd.h"
#include "gui/system/DeviceLockWnd.h"
#include "gui/system/InspLogNavCtrl.h"
#include "gui/system/InspectionTimeSummaryScrn.h"
#include "gui/system/LogViewerWnd.h"
#include "gui/system/OutputSignalScrn.h"
#include "gui/system/QueloStatPage.h"
#include "gui/system/SensorModeScrn.h"
#include "gui/system/SystemLogWnd.h"
#include "gui/system/TouchScrnCal.h"
#include "gui/system/TriggerModesScrn.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MultiStatusBar.h"

// The screens open over the home screen; what each shows comes with the
// screen itself.
void HomeMenus::OpenTriggerScreen() {
    screens.triggerModesScrn->LoadSettings(true);
    AddPanel(screens.triggerModesScrn);
    // The mark is cleared on a fresh opening. ReturnToTriggerScreen, which loads with false,
    // leaves it alone, so its value survives a visit to one of the connection screens.
    ConfigChangedMark = 0;
}

void HomeMenus::OpenDeviceInformation() {
    screens.deviceInforWnd->Refresh();
    AddPanel(screens.deviceInforWnd);
}

void HomeMenus::CloseDeviceInformation() {
    RemovePanel(screens.deviceInforWnd);
}

void HomeMenus::OpenBackupRestore(bool save) {
    // Attached before it is told which of its two modes to open in, unlike the screens here that
    // are prepared first.
    AddPanel(screens.backupAndRestoreSysConfigScrn);
    if (save)
        screens.backupAndRestoreSysConfigScrn->OpenSave();
    else
        screens.backupAndRestoreSysConfigScrn->OpenLoad();
}

void HomeMenus::OpenOutputSignal(int32_t output) {
    screens.outputSignalScrn->Open(output);
    AddPanel(screens.outputSignalScrn);
}

// The show message that follows loads the logs; the answer is whether
// logs were loaded before.
bool HomeMenus::ShowLogViewer() {
    // The count is taken before the reload is requested, because the answer has to describe the
    // viewer as it was on entry.
    const bool loadedBefore = screens.logViewerWnd->LogCount() > 0;
    screens.logViewerWnd->RequestReload();
    screens.queloStatPage->rebuildRequested = true;
    AddPanel(screens.logViewerWnd);
    return loadedBefore;
}

// The log view is left here only when a logged frame was shown: it was
// entered then, so leaving it cannot hit the never-entered error.
void HomeMenus::HideLogViewer() {
    RemovePanel(screens.logViewerWnd);
    // The statistics page is marked for rebuilding on leaving the viewer as well as on entering
    // it, and the logs are requested again for the next opening.
    screens.queloStatPage->rebuildRequested = true;
    screens.logViewerWnd->RequestReload();
    if (screens.logViewerWnd->FrameShown() && home.logView) {
        home.SetLogViewMode(false, false);
        HideLogNavigation();
    }
}

void HomeMenus::RemoveLogViewButtons() {
    // Control finds the buttons by id among the kept edge controls. Both are made in
    // HomeScreen::buildEdgeButtons, so the look-up has a button to return whether or not it is
    // attached.
    RemovePanel(home.Control(kClearButtonId));
    RemovePanel(home.Control(kLogNoticeButtonId));
}

bool HomeMenus::TakeLoggedFrameShown() {
    return screens.logViewerWnd->TakeFrameShown();
}

void HomeMenus::SetLogViewMode(bool on) {
    home.SetLogViewMode(on, false);
}

void HomeMenus::SetStatusBarString(const char16_t* text) {
    // Writes the caller's own text straight to the message line, where ShowMessage takes a string
    // id instead.
    screens.statusBar->MessageLine()->DataSet(text);
}

void HomeMenus::RequestStatPageRebuild() {
    screens.queloStatPage->rebuildRequested = true;
}

void HomeMenus::ShowLogNavigation(int32_t position, int32_t count) {
    // The position is set before the control is attached. The control acts on the log viewer,
    // which HomeScreen::BuildScreens gave it as its target.
    screens.inspLogNavCtrl->SetPosition(position, count);
    AddPanel(screens.inspLogNavCtrl);
}

void HomeMenus::HideLogNavigation() {
    RemovePanel(screens.inspLogNavCtrl);
}

void HomeMenus::ShowStatisticsPage() {
    home.ShowStatPage(true);
}

bool HomeMenus::ShowsLoggedFrame() {
    return home.logView;
}

// The log viewers of the Logs page and the Communication Logs pages.
// The channel log's detail window stands over everything else.
void HomeMenus::takeLogViewersOff() {
    RemovePanel(screens.systemLogWnd);
    RemovePanel(screens.channelLogWnd);
    // The detail window is taken off through whatever parent it has rather than as a home panel.
    // No parent means it is already off.
    if (screens.channelLogDetail->Parent() != nullptr)
        screens.channelLogDetail->Parent()->Remove(screens.channelLogDetail);
}

bool HomeMenus::OpenSystemLog() {
    home.Invalidate();
    // When the log cannot be loaded the window is not attached, and the caller learns it from the
    // false result. The home screen has been invalidated by then either way.
    if (!screens.systemLogWnd->LoadSystemLog())
        return false;
    AddPanel(screens.systemLogWnd);
    screens.systemLogWnd->Redraw();
    return true;
}

void HomeMenus::CloseSystemLog() {
    RemovePanel(screens.systemLogWnd);
}

void HomeMenus::SetStatPageMode(int32_t mode) {
    // Stores the kind and no more; RequestStatPageRebuild is the separate call that marks the page
    // for rebuilding.
    screens.queloStatPage->pageKind = mode;
}

void HomeMenus::ShowResetButton(bool shown) {
    home.ShowResetButton(shown);
}

void HomeMenus::OpenTimeSummary() {
    // Goes onto the main frame, over the home screen, rather than among its panels. Without a main
    // frame nothing is opened. The rows are not filled here but through the time summary calls
    // further down.
    if (MainFrame* frame = GetMainFrame())
        frame->Add(screens.inspectionTimeSummaryScrn);
}

void HomeMenus::OpenInspDetails(int32_t viewMode) {
    // The view mode is set first so that Refresh already works under it. Both happen even when
    // there is no main frame to attach the window to.
    screens.inspDetailsWnd->SetViewMode(viewMode);
    screens.inspDetailsWnd->Refresh();
    if (MainFrame* frame = GetMainFrame())
        frame->Add(screens.inspDetailsWnd);
}

void HomeMenus::MarkOpenedFromStatistics() {
    home.SetOpenedFromStatistics(true);
}

void HomeMenus::RestoreStatPage() {
    home.RestoreStatPage();
}

void HomeMenus::RefreshTimeSummaryTable() {
    // Clearing, adding rows and setting the total do not call this themselves; whoever fills the
    // table refreshes it as a step of its own.
    screens.inspectionTimeSummaryScrn->RefreshTable();
}

void HomeMenus::ClearTimeSummaryRows() {
    screens.inspectionTimeSummaryScrn->ClearRows();
}

void HomeMenus::AddTimeSummaryRow(const char16_t* toolName, float ms, bool passed) {
    screens.inspectionTimeSummaryScrn->AddRow(toolName, ms, passed);
}

void HomeMenus::SetTimeSummaryTotal(const char16_t* label, float ms) {
    screens.inspectionTimeSummaryScrn->SetTotal(label, ms);
}

void HomeMenus::OpenDeviceLock() {
    AddPanel(screens.deviceLockWnd);
    screens.deviceLockWnd->Open();
}

void HomeMenus::SetLiveOverlayLocked(bool locked) {
    // Acts on the live overlay by name, not on whichever overlay is current, so the lock lands
    // there even while a logged frame is shown. The log overlay has the same flag set when it is
    // made.
    home.LiveOverlay().selectionLocked = locked ? 1 : 0;
}

void HomeMenus::OpenFirmwareUpdate() {
    screens.fwUpdateWnd->Open();
    AddPanel(screens.fwUpdateWnd);
}

void HomeMenus::CloseFirmwareUpdate() {
    RemovePanel(screens.fwUpdateWnd);
}

void HomeMenus::OpenTouchCalibration() {
    screens.touchScrnCal->Begin();
    AddPanel(screens.touchScrnCal);
}

void HomeMenus::CloseDebugLog() {
    RemovePanel(screens.debugLogVw);
}

void HomeMenus::OpenChannelConnectFromTrigger() {
    ChannelConnectScrn* screen = screens.channelConnectScrn;
    // The channel and the origin are set before LoadSettings, so that loading runs for the command
    // channel and not for one chosen in an earlier visit.
    screen->SetChannel(kCommandChannel);
    screen->openedFromTriggerModes = true;
    screen->LoadSettings();
    AddPanel(screen);
}

void HomeMenus::OpenIndustrialEthConnectFromTrigger() {
    screens.industrialEthConnectScrn->SetCameFromTriggerMode(true);
    screens.industrialEthConnectScrn->LoadSettings();
    AddPanel(screens.industrialEthConnectScrn);
}

void HomeMenus::ReturnToTriggerScreen() {
    // Loads with false, where OpenTriggerScreen passes true, and redraws because the trigger
    // screen is being put back after another screen.
    screens.triggerModesScrn->LoadSettings(false);
    AddPanel(screens.triggerModesScrn);
    Redraw();
}

void HomeMenus::OpenSensorMode() {
    screens.sensorModeScrn->LoadSettings();
    AddPanel(screens.sensorModeScrn);
}

void HomeMenus::OpenBarcodeCompare(int32_t index, int32_t count, int32_t frame,
                                   const uint8_t* bytes, const char16_t* wide, int32_t length) {
    BarcodeDataCompareScrn& viewer = *screens.barcodeDataCompareScrn;
    // The kept viewer is filled in full before it goes onto the main frame. The one length is
    // passed for both the byte form and the wide form of the result.
    viewer.SetResultCount(index, count);
    viewer.SetFrameNumber(frame);
    viewer.ShowResult(index, bytes, wide, length);
    if (MainFrame* mainFrame = GetMainFrame())
        mainFrame->Add(&viewer);
}
