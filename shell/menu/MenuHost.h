#pragma once

// What the menu asks of the home screen, which stands above it: the home
// screen's menus derive from MenuHost and register themselves when they are
// built. Until then (and in tests that give none) every request does nothing.

#include "platform/peg/PegThing.h"
#include "shell/frame/LayoutStates.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/widgets/R8MessageBox.h"
#include "vision/geometry/IntBox.h"

#include <cstdint>

class InspBuf;
class MenuCtrl;
class MultipleRadioButtons;
class PullUpComboBox;
class R8ModalMessageBox;
class Inspection;
class SensorNameEditScrn;
class SliderWnd;

// Modes of a page shown.
constexpr int32_t kPageBack = 0;
constexpr int32_t kPageInPlace = 1;
constexpr int32_t kPageDeeper = 2;

class MenuHost {
public:
    virtual ~MenuHost() = default;

    virtual void ShowMenuPage(int32_t /*page*/, int32_t /*mode*/) {}
    virtual void ShowStatusMessage(uint16_t /*sid*/) {}
    // HomeScreen::Redraw.
    virtual void Redraw() {}
    virtual int32_t SetLayoutState(int32_t /*state*/, int32_t /*option*/) { return 0; }
    // Puts a panel of a node (slider panel, option pane, focus panel, a
    // screen) over the home screen, and takes it off again.
    virtual void AddPanel(PegThing* /*panel*/) {}
    virtual void RemovePanel(PegThing* /*panel*/) {}
    virtual MenuCtrl* Menu() { return nullptr; }
    virtual SliderWnd* SliderPanel() { return nullptr; }
    virtual MultipleRadioButtons* OptionPane() { return nullptr; }

    // The region overlay control.
    virtual void SetOverlayActive(bool /*active*/) {}
    virtual void SetOverlayVisibility(int32_t /*mode*/) {}
    // Shows the active inspection buffer again, with its results marked.
    virtual void ShowActiveFrame(int32_t /*flag*/) {}
    virtual void UpdateOverlaysFromResults() {}
    // Runs the inspection once on the current image.
    virtual void RunOneShot() {}
    virtual void SetMarkResults(bool /*on*/) {}

    // The focus view.
    virtual void UpdateFocusText() {}
    virtual PegThing* FocusPanel() { return nullptr; }

    // The imager window: the imager-window overlay control edits it, the
    // region overlay control shows it.
    virtual void LoadImagerWindow() {}
    virtual void ReadEditedImagerWindow(VC::IntBox& /*box*/) {}
    virtual void SetImagerWindowEditing(bool /*on*/) {}
    virtual void ResetImagerWindow() {}
    virtual void GetShownImagerWindow(VC::IntBox& /*box*/) {}
    virtual bool IsFullImageBox(const VC::IntBox& /*box*/) { return false; }
    virtual void ShowFovButton(uint16_t /*sid*/) {}
    virtual void HideFovButton() {}
    // HomeScreen::ResetZoom, then the image view unzoomed and rendered.
    virtual void ResetZoom() {}

    // Screens of the setup subsystem the imager nodes open.
    virtual void OpenTriggerScreen() {}
    virtual void OpenResolutionScreen() {}

    // Screens of the stored inspections the Stored Inspections and
    // Properties nodes open.
    virtual void OpenInspectionManagement(int32_t /*mode*/) {}
    virtual void OpenAddNewSensor(int32_t /*option*/) {}
    virtual void OpenAddNewInspection(int32_t /*option*/) {}
    virtual void OpenInspectionNumber() {}
    // The log windows: true when the log was loaded and its window put up.
    virtual bool OpenSystemLog() { return false; }
    virtual void CloseSystemLog() {}
    // The channel-log window takes itself off when the user leaves it.
    virtual bool OpenChannelLog(int32_t /*log*/) { return false; }
    // A box with texts of its own (the system log's refusals).
    virtual void ShowMessageText(const char16_t* /*title*/, const char16_t* /*text*/,
                                 uint16_t /*style*/, R8MessageBox::Callback /*callback*/) {}
    // The home screen's text entry screen.
    virtual SensorNameEditScrn* NameEntry() { return nullptr; }

    // The region overlay control's edit lock: no region can be dragged
    // while a panel that changes a device setting is open.
    virtual void SetOverlayEditLock(bool /*on*/) {}

    // Screens the System, Configuration, Display Settings and Discrete I/O
    // nodes open; each is added to the presentation manager.
    virtual void OpenSensorType() {}
    // The device information window, refreshed.
    virtual void OpenDeviceInformation() {}
    virtual void CloseDeviceInformation() {}
    // The backup screen, for saving or for loading the configuration.
    virtual void OpenBackupRestore(bool /*save*/) {}
    virtual void OpenAdvancedDisplay() {}
    // Outputs 1 to 3.
    virtual void OpenOutputSignal(int32_t /*output*/) {}
    // The output signal map screen, loaded for the output and put over the
    // screen that opens it, which then handles its Home and Back.
    virtual void OpenOutputSignalMap(PegThing* /*over*/, int32_t /*output*/) {}
    // Stores the map screen's choices and takes it off; false when it was
    // not open, else the mask it shows.
    virtual bool CloseOutputSignalMap(uint32_t& /*mask*/) { return false; }

    // Screens of the Communications pages.
    virtual void OpenEthernetSettings() {}
    virtual void CloseEthernetSettings() {}
    virtual void OpenSerialSettings() {}
    virtual void CloseSerialSettings() {}
    // The connection screen set to the channel, its edit state cleared and
    // its settings loaded.
    virtual void OpenChannelConnect(int32_t /*channel*/) {}
    virtual void OpenDataExportSelection() {}
    // Mode 0 the output format, 2 the delimiters.
    virtual void OpenDelimiters(int32_t /*mode*/) {}
    virtual void CloseDelimiters() {}
    virtual void OpenAdvancedExport() {}
    virtual void OpenExportTimeout() {}
    virtual void CloseExportTimeout() {}
    virtual void OpenIndustrialEthConnect() {}
    virtual void OpenIndustrialEthSettings() {}
    // The PROFINET module map, or the register map of the other protocols.
    virtual void OpenIndustrialEthMap(bool /*profinet*/) {}
    // The status screen's first page.
    virtual void OpenIndustrialEthStatus() {}
    // Connections the industrial Ethernet connection table holds.
    virtual int32_t IndustrialEthConnectionCount() { return 0; }

    // The inspection-log view: the log viewer is put up with its active
    // flag and the statistics page's refresh flag set; true when it holds
    // logs.
    virtual bool ShowLogViewer() { return false; }
    // Takes the log viewer off and sets both flags again.
    virtual void HideLogViewer() {}
    virtual void SetStatPageMode(int32_t /*mode*/) {}
    virtual void SetStatusBarText(uint16_t /*sid*/) {}
    virtual void SetStatusBarMode(int32_t /*mode*/) {}
    // Takes off the two buttons log viewing shows.
    virtual void RemoveLogViewButtons() {}
    // Puts the status bar back on the home screen.
    virtual void RestoreStatusBar() {}
    // Whether the log viewer showed a logged frame; the flag is cleared.
    virtual bool TakeLoggedFrameShown() { return false; }

    // The one-check-box screen.
    virtual void OpenCheckBox(uint16_t /*titleSid*/, uint16_t /*helpTitleSid*/,
                              uint16_t /*helpBodySid*/, uint16_t /*textSid*/, bool /*checked*/) {}
    // False when the screen was not opened.
    virtual bool CheckBoxChecked(bool& /*checked*/) { return false; }

    // The home screen's inspection-time summary.
    virtual void RefreshTimeSummaryTable() {}
    virtual void ClearTimeSummaryRows() {}
    virtual void AddTimeSummaryRow(const char16_t* /*toolName*/, float /*ms*/, bool /*passed*/) {}
    virtual void SetTimeSummaryTotal(const char16_t* /*label*/, float /*ms*/) {}

    // The home screen's message box; the callback gets the answer.
    virtual void ShowMessageBox(uint16_t /*titleSid*/, const char16_t* /*title*/,
                                uint16_t /*textSid*/, uint16_t /*style*/,
                                R8MessageBox::Callback /*callback*/) {}
    virtual void CloseMessageBox() {}

    // ---- what the tool nodes ask ----
    // The home screen's pull-up list; when the user chooses an entry the
    // home screen calls pullUpChanged.
    virtual PullUpComboBox* PullUpList() { return nullptr; }
    // MainFrame::runOneShot with 1.
    virtual void RunOneShotTeach() {}
    // MainFrame::UseSharedInspBuf with 0, and the buffers of the main frame.
    virtual bool UseSharedInspBuf() { return false; }
    virtual InspBuf* CurrentInspBuf() { return nullptr; }
    virtual InspBuf* ActiveInspBuf() { return nullptr; }
    virtual void ShowZoomControls(bool /*shown*/) {}
    virtual void SetAreaRangePreview(bool /*on*/) {}
    virtual void SetParamPreview(bool /*on*/) {}
    virtual void SetShowAllMatches(bool /*on*/) {}
    // The home screen's flag that a region's shape is being edited, and its
    // FOV button, which ends the edit.
    virtual void SetShapeEditing(bool /*on*/) {}
    virtual void AddFovButton() {}
    // The region overlay control: the selected tool's region area in pixels;
    // the selection cleared; the selected item given a shape kind (false
    // when no item is selected); every region item of a tool given a kind;
    // the number of the Sort pattern the edited item stands for.
    virtual int32_t RoiArea() { return 0; }
    virtual void ClearOverlaySelection() {}
    virtual bool ReshapeSelectedItem(int32_t /*kind*/) { return false; }
    virtual void RefreshToolShapes(const char16_t* /*toolName*/, int32_t /*kind*/,
                                   int32_t /*flag*/) {}
    virtual void RedrawOverlay() {}
    virtual void ClearOverlayEditLock() {}
    // The overlay's tool label and edit state.
    virtual void ClearOverlayToolLabel() {}
    virtual void AddLocatePath(int32_t /*kind*/) {}
    virtual void RemoveLocatePath(int32_t /*kind*/) {}
    virtual int32_t EditedPatternNumber() { return 0; }
    // Screens of the setup subsystem the tool nodes open.
    virtual void OpenSensorsScreen() {}
    virtual void OpenRoiAndMaskScreen() {}
    virtual void OpenSortPassCriteria() {}
    virtual void OpenBarcodeTypeScreen() {}
    virtual void OpenCompareDataEditor() {}
    virtual void CloseCompareDataEditor() {}
    // The stored-pattern screens: which one the pattern state wants, and
    // whether the list view asks to be shown again when it is left.
    virtual bool PatternListViewWanted() { return false; }
    virtual void OpenPatternListView() {}
    virtual void OpenStoredPatterns() {}
    virtual bool PatternListViewStays() { return false; }
    // Takes the list view off and marks the pattern state done.
    virtual void ClosePatternListView() {}
    // The pass-count screen, put up with the input focus; `changed` runs on
    // each change the user makes. Read answers false when it is not up.
    virtual void OpenCountScreen(uint16_t /*titleSid*/, int32_t /*low*/, int32_t /*high*/,
                                 int32_t /*count*/, void (* /*changed*/)()) {}
    virtual bool ReadCountScreen(int32_t& /*low*/, int32_t& /*high*/) { return false; }
    virtual void CloseCountScreen() {}
    // The barcode-count screen, in the same way.
    virtual void OpenBarcodeCountScreen(uint16_t /*titleSid*/, int32_t /*count*/,
                                        int32_t /*passCount*/, void (* /*changed*/)()) {}
    virtual bool ReadBarcodeCount(int32_t& /*count*/) { return false; }
    virtual void CloseBarcodeCountScreen() {}
    // The parameter screen of a symbology bit (Data Matrix, QR Code, All
    // Linear, Pharmacode), loaded and put over the symbology screen; the
    // linear one takes its title from the opener.
    virtual void OpenBarcodeParams(int32_t /*symbology*/, uint16_t /*titleSid*/) {}
    // The barcode viewer's ways out and whether it shows a logged frame.
    virtual void ShowStatisticsPage() {}
    virtual bool ShowsLoggedFrame() { return false; }

    // The status bar's parameter menus run their nodes by id, as the menu
    // rows do; they open the menu of the selected overlay item's kind (0
    // when none is selected) and stop the overlay control's timed message
    // while it is open.
    virtual void RunMenuNode(int32_t /*nodeId*/) {}
    virtual int32_t SelectedOverlayKind() { return 0; }
    virtual void StopOverlayTimer() {}

    // ---- what the stored-inspection screens ask ----
    // The home screen told of another running inspection: HomeScreen's
    // OnProductChanged, ShowPendingInspection and ShowWaitingForTrigger.
    virtual void OnProductChanged() {}
    virtual void ShowPendingInspection(bool /*show*/) {}
    virtual void ShowWaitingForTrigger() {}
    virtual void ShowStatPage(bool /*show*/) {}
    virtual void UpdateInspectionNameButton(bool /*show*/) {}
    // The overlay control's result marks dropped; its items built again
    // from the inspection.
    virtual void ClearOverlayMarks() {}
    virtual void BuildOverlayItems(Inspection* /*inspection*/) {}
    // The active inspection buffer shown by the image view.
    virtual void ShowFrame(InspBuf* /*buffer*/, bool /*keepImage*/, bool /*skipMarks*/) {}
    // The home screen's one message box, for boxes with a target or run
    // modally; null when there is none.
    virtual R8ModalMessageBox* MessageBox() { return nullptr; }
    // ---- what the sensor screens ask ----
    // HomeScreen::RefreshStatPage.
    virtual void RefreshStatPage() {}

    // ---- what the statistics pages ask ----
    // The home screen's Reset button, shown only with the History page.
    virtual void ShowResetButton(bool /*shown*/) {}
    // The inspection time summary, filled before.
    virtual void OpenTimeSummary() {}
    // The inspection details window in the view mode, refreshed.
    virtual void OpenInspDetails(int32_t /*viewMode*/) {}
    // Back then returns to the statistics layout.
    virtual void MarkOpenedFromStatistics() {}
    // The statistics page back on the main frame, as it was.
    virtual void RestoreStatPage() {}

    // ---- the device windows of the System page ----
    // The device lock window, put up and opened on its first page.
    virtual void OpenDeviceLock() {}
    // The live overlay's locked mark, which the device lock sets.
    virtual void SetLiveOverlayLocked(bool /*locked*/) {}
    virtual void OpenFirmwareUpdate() {}
    virtual void CloseFirmwareUpdate() {}
    // The touch calibration, begun again and put up.
    virtual void OpenTouchCalibration() {}
    virtual void CloseDebugLog() {}
    // ---- what the Sort pattern screens ask ----
    // Teaching into a pattern location: the menu closed, the layout state,
    // "Add Pattern" in the status bar, result marking as asked, and the
    // location's region taken into editing.
    virtual void StartPatternTeach(int32_t /*layoutState*/, int32_t /*location*/,
                                   bool /*markResults*/) {}
    virtual void AcceptRoiEdit() {}
    virtual void DiscardRoiEdit() {}
    virtual void EndRoiEdit() {}
    // The inspection details window rebuilds its rows at its next refresh.
    virtual void MarkInspDetailsDirty() {}

    // ---- the trigger and sensor mode screens ----
    // The connection screens the trigger screen's note opens (the command
    // channel's, the industrial Ethernet one); their Back brings the
    // trigger screen back, its settings reloaded and its changes kept.
    virtual void OpenChannelConnectFromTrigger() {}
    virtual void OpenIndustrialEthConnectFromTrigger() {}
    virtual void ReturnToTriggerScreen() { OpenTriggerScreen(); }
    virtual void OpenSensorMode() {}

    // ---- the statistics pages' code rows ----
    // The barcode viewer on code `index` of the shown buffer, put up.
    virtual void OpenBarcodeCompare(int32_t /*index*/, int32_t /*count*/, int32_t /*frame*/,
                                    const uint8_t* /*bytes*/, const char16_t* /*wide*/,
                                    int32_t /*length*/) {}

    // ---- what the inspection log viewer asks ----
    // The home screen shows the shared log-view buffer (on) or the live
    // one again (off).
    virtual void SetLogViewMode(bool /*on*/) {}
    // The status bar's text, free text.
    virtual void SetStatusBarString(const char16_t* /*text*/) {}
    // The statistics pane rebuilds its rows at its next showing.
    virtual void RequestStatPageRebuild() {}
    // The navigation bar at n of m on the home screen, or taken off.
    virtual void ShowLogNavigation(int32_t /*position*/, int32_t /*count*/) {}
    virtual void HideLogNavigation() {}

    // Set when the menu shows a page; cleared before a node's action runs.
    bool menuShown = false;
    // Set by an action that opens a screen or a message box.
    bool screenOpen = false;
    bool focusView = false;
    // Set when Modify FOV labels the FOV button "Set Default".
    bool fovButtonDefault = false;
    bool returnHomeRequest = false;
    void (*pullUpChanged)() = nullptr;

    // Set when a node is run from the status bar's parameter menu.
    bool statusBarMenuRun = false;
};

// The home screen registers itself; null gives the do-nothing host.
void SetMenuHost(MenuHost* host);
MenuHost& GetMenuHost();
