#pragma once

// What the menu asks of the home screen, which stands above it: the home
// screen's menus derive from MenuHost and register themselves when they are
// built. Every request is the home screen's to answer, so none has a body
// here: a request the home screen left unanswered would compile and do
// nothing on the screen a user sees.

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

    virtual void ShowMenuPage(int32_t page, int32_t mode) = 0;
    virtual void ShowStatusMessage(uint16_t sid) = 0;
    // HomeScreen::Redraw.
    virtual void Redraw() = 0;
    virtual int32_t SetLayoutState(int32_t state, int32_t option) = 0;
    // Puts a panel of a node (slider panel, option pane, focus panel, a
    // screen) over the home screen, and takes it off again.
    virtual void AddPanel(PegThing* panel) = 0;
    virtual void RemovePanel(PegThing* panel) = 0;
    virtual MenuCtrl* Menu() = 0;
    virtual SliderWnd* SliderPanel() = 0;
    virtual MultipleRadioButtons* OptionPane() = 0;

    // The region overlay control.
    virtual void SetOverlayActive(bool active) = 0;
    virtual void SetOverlayVisibility(int32_t mode) = 0;
    // Shows the active inspection buffer again, with its results marked.
    virtual void ShowActiveFrame(int32_t flag) = 0;
    virtual void UpdateOverlaysFromResults() = 0;
    // Runs the inspection once on the current image.
    virtual void RunOneShot() = 0;
    virtual void SetMarkResults(bool on) = 0;

    // The focus view.
    virtual void UpdateFocusText() = 0;
    virtual PegThing* FocusPanel() = 0;

    // The imager window: the imager-window overlay control edits it, the
    // region overlay control shows it.
    virtual void LoadImagerWindow() = 0;
    virtual void ReadEditedImagerWindow(VC::IntBox& box) = 0;
    virtual void SetImagerWindowEditing(bool on) = 0;
    virtual void ResetImagerWindow() = 0;
    virtual void GetShownImagerWindow(VC::IntBox& box) = 0;
    virtual bool IsFullImageBox(const VC::IntBox& box) = 0;
    virtual void ShowFovButton(uint16_t sid) = 0;
    virtual void HideFovButton() = 0;
    // HomeScreen::ResetZoom: zoom 1 and its label.
    virtual void ResetZoom() = 0;
    // The same, then the whole image shown (zoom 0) and rendered: the imager
    // window is edited over all of it.
    virtual void ShowWholeImage() = 0;

    // Screens of the setup subsystem the imager nodes open.
    virtual void OpenTriggerScreen() = 0;
    virtual void OpenResolutionScreen() = 0;

    // Screens of the stored inspections the Stored Inspections and
    // Properties nodes open.
    virtual void OpenInspectionManagement(int32_t mode) = 0;
    virtual void OpenAddNewSensor(int32_t option) = 0;
    virtual void OpenAddNewInspection(int32_t option) = 0;
    virtual void OpenInspectionNumber() = 0;
    // The log windows: true when the log was loaded and its window put up.
    virtual bool OpenSystemLog() = 0;
    virtual void CloseSystemLog() = 0;
    // The channel-log window takes itself off when the user leaves it.
    virtual bool OpenChannelLog(int32_t log) = 0;
    // A box with texts of its own (the system log's refusals).
    virtual void ShowMessageText(const char16_t* title, const char16_t* text, uint16_t style,
                                 R8MessageBox::Callback callback) = 0;
    // The home screen's text entry screen.
    virtual SensorNameEditScrn* NameEntry() = 0;

    // The region overlay control's edit lock: no region can be dragged
    // while a panel that changes a device setting is open.
    virtual void SetOverlayEditLock(bool on) = 0;

    // Screens the System, Configuration, Display Settings and Discrete I/O
    // nodes open; each is added to the presentation manager.
    virtual void OpenSensorType() = 0;
    // The device information window, refreshed.
    virtual void OpenDeviceInformation() = 0;
    virtual void CloseDeviceInformation() = 0;
    // The backup screen, for saving or for loading the configuration.
    virtual void OpenBackupRestore(bool save) = 0;
    virtual void OpenAdvancedDisplay() = 0;
    // Outputs 1 to 3.
    virtual void OpenOutputSignal(int32_t output) = 0;
    // The output signal map screen, loaded for the output and put over the
    // screen that opens it, which then handles its Home and Back.
    virtual void OpenOutputSignalMap(PegThing* over, int32_t output) = 0;
    // Stores the map screen's choices and takes it off; false when it was
    // not open, else the mask it shows.
    virtual bool CloseOutputSignalMap(uint32_t& mask) = 0;

    // Screens of the Communications pages.
    virtual void OpenEthernetSettings() = 0;
    virtual void CloseEthernetSettings() = 0;
    virtual void OpenSerialSettings() = 0;
    virtual void CloseSerialSettings() = 0;
    // The connection screen set to the channel, its edit state cleared and
    // its settings loaded.
    virtual void OpenChannelConnect(int32_t channel) = 0;
    virtual void OpenDataExportSelection() = 0;
    // Mode 0 the output format, 2 the delimiters.
    virtual void OpenDelimiters(int32_t mode) = 0;
    virtual void CloseDelimiters() = 0;
    virtual void OpenAdvancedExport() = 0;
    virtual void OpenExportTimeout() = 0;
    virtual void CloseExportTimeout() = 0;
    virtual void OpenIndustrialEthConnect() = 0;
    virtual void OpenIndustrialEthSettings() = 0;
    // The PROFINET module map, or the register map of the other protocols.
    virtual void OpenIndustrialEthMap(bool profinet) = 0;
    // The status screen's first page.
    virtual void OpenIndustrialEthStatus() = 0;
    // Connections the industrial Ethernet connection table holds.
    virtual int32_t IndustrialEthConnectionCount() = 0;

    // The inspection-log view: the log viewer is put up with its active
    // flag and the statistics page's refresh flag set; true when it holds
    // logs.
    virtual bool ShowLogViewer() = 0;
    // Takes the log viewer off and sets both flags again.
    virtual void HideLogViewer() = 0;
    virtual void SetStatPageMode(int32_t mode) = 0;
    virtual void SetStatusBarText(uint16_t sid) = 0;
    virtual void SetStatusBarMode(int32_t mode) = 0;
    // Takes off the two buttons log viewing shows.
    virtual void RemoveLogViewButtons() = 0;
    // Puts the status bar back on the home screen.
    virtual void RestoreStatusBar() = 0;
    // Whether the log viewer showed a logged frame; the flag is cleared.
    virtual bool TakeLoggedFrameShown() = 0;

    // The one-check-box screen.
    virtual void OpenCheckBox(uint16_t titleSid, uint16_t helpTitleSid, uint16_t helpBodySid,
                              uint16_t textSid, bool checked) = 0;
    // False when the screen was not opened.
    virtual bool CheckBoxChecked(bool& checked) = 0;

    // The home screen's inspection-time summary.
    virtual void RefreshTimeSummaryTable() = 0;
    virtual void ClearTimeSummaryRows() = 0;
    virtual void AddTimeSummaryRow(const char16_t* toolName, float ms, bool passed) = 0;
    virtual void SetTimeSummaryTotal(const char16_t* label, float ms) = 0;

    // The home screen's message box; the callback gets the answer.
    virtual void ShowMessageBox(uint16_t titleSid, const char16_t* title, uint16_t textSid,
                                uint16_t style, R8MessageBox::Callback callback) = 0;
    virtual void CloseMessageBox() = 0;

    // ---- what the tool nodes ask ----
    // The home screen's pull-up list; when the user chooses an entry the
    // home screen calls pullUpChanged.
    virtual PullUpComboBox* PullUpList() = 0;
    // MainFrame::runOneShot with 1.
    virtual void RunOneShotTeach() = 0;
    // MainFrame::UseSharedInspBuf with 0, and the buffers of the main frame.
    virtual bool UseSharedInspBuf() = 0;
    virtual InspBuf* CurrentInspBuf() = 0;
    virtual InspBuf* ActiveInspBuf() = 0;
    virtual void ShowZoomControls(bool shown) = 0;
    virtual void SetAreaRangePreview(bool on) = 0;
    virtual void SetParamPreview(bool on) = 0;
    virtual void SetShowAllMatches(bool on) = 0;
    // The home screen's flag that a region's shape is being edited, and its
    // FOV button, which ends the edit.
    virtual void SetShapeEditing(bool on) = 0;
    virtual void AddFovButton() = 0;
    // The region overlay control: the selected tool's region area in pixels;
    // the selection cleared; the selected item given a shape kind (false
    // when no item is selected); every region item of a tool given a kind;
    // the number of the Sort pattern the edited item stands for.
    virtual int32_t RoiArea() = 0;
    virtual void ClearOverlaySelection() = 0;
    virtual bool ReshapeSelectedItem(int32_t kind) = 0;
    virtual void RefreshToolShapes(const char16_t* toolName, int32_t kind, int32_t flag) = 0;
    virtual void RedrawOverlay() = 0;
    virtual void ClearOverlayEditLock() = 0;
    // The overlay's tool label and edit state.
    virtual void ClearOverlayToolLabel() = 0;
    virtual void AddLocatePath(int32_t kind) = 0;
    virtual void RemoveLocatePath(int32_t kind) = 0;
    virtual int32_t EditedPatternNumber() = 0;
    // Screens of the setup subsystem the tool nodes open.
    virtual void OpenSensorsScreen() = 0;
    virtual void OpenRoiAndMaskScreen() = 0;
    virtual void OpenSortPassCriteria() = 0;
    virtual void OpenBarcodeTypeScreen() = 0;
    virtual void OpenCompareDataEditor() = 0;
    virtual void CloseCompareDataEditor() = 0;
    // The stored-pattern screens: which one the pattern state wants, and
    // whether the list view asks to be shown again when it is left.
    virtual bool PatternListViewWanted() = 0;
    virtual void OpenPatternListView() = 0;
    virtual void OpenStoredPatterns() = 0;
    virtual bool PatternListViewStays() = 0;
    // Takes the list view off and marks the pattern state done.
    virtual void ClosePatternListView() = 0;
    // The pass-count screen, put up with the input focus; `changed` runs on
    // each change the user makes. Read answers false when it is not up.
    virtual void OpenCountScreen(uint16_t titleSid, int32_t low, int32_t high, int32_t count,
                                 void (*changed)()) = 0;
    virtual bool ReadCountScreen(int32_t& low, int32_t& high) = 0;
    virtual void CloseCountScreen() = 0;
    // The barcode-count screen, in the same way.
    virtual void OpenBarcodeCountScreen(uint16_t titleSid, int32_t count, int32_t passCount,
                                        void (*changed)()) = 0;
    virtual bool ReadBarcodeCount(int32_t& count) = 0;
    virtual void CloseBarcodeCountScreen() = 0;
    // The parameter screen of a symbology bit (Data Matrix, QR Code, All
    // Linear, Pharmacode), loaded and put over the symbology screen; the
    // linear one takes its title from the opener.
    virtual void OpenBarcodeParams(int32_t symbology, uint16_t titleSid) = 0;
    // The barcode viewer's ways out and whether it shows a logged frame.
    virtual void ShowStatisticsPage() = 0;
    virtual bool ShowsLoggedFrame() = 0;

    // The status bar's parameter menus run their nodes by id, as the menu
    // rows do; they open the menu of the selected overlay item's kind (0
    // when none is selected) and stop the overlay control's timed message
    // while it is open.
    virtual void RunMenuNode(int32_t nodeId) = 0;
    virtual int32_t SelectedOverlayKind() = 0;
    virtual void StopOverlayTimer() = 0;

    // ---- what the stored-inspection screens ask ----
    // The home screen told of another running inspection: HomeScreen's
    // OnProductChanged, ShowPendingInspection and ShowWaitingForTrigger.
    virtual void OnProductChanged() = 0;
    virtual void ShowPendingInspection(bool show) = 0;
    virtual void ShowWaitingForTrigger() = 0;
    virtual void ShowStatPage(bool show) = 0;
    virtual void UpdateInspectionNameButton(bool show) = 0;
    // The overlay control's result marks dropped; its items built again
    // from the inspection.
    virtual void ClearOverlayMarks() = 0;
    virtual void BuildOverlayItems(Inspection* inspection) = 0;
    // The active inspection buffer shown by the image view.
    virtual void ShowFrame(InspBuf* buffer, bool keepImage, bool skipMarks) = 0;
    // The home screen's one message box, for boxes with a target or run
    // modally; null when there is none.
    virtual R8ModalMessageBox* MessageBox() = 0;
    // ---- what the sensor screens ask ----
    // HomeScreen::RefreshStatPage.
    virtual void RefreshStatPage() = 0;

    // ---- what the statistics pages ask ----
    // The home screen's Reset button, shown only with the History page.
    virtual void ShowResetButton(bool shown) = 0;
    // The inspection time summary, filled before.
    virtual void OpenTimeSummary() = 0;
    // The inspection details window in the view mode, refreshed.
    virtual void OpenInspDetails(int32_t viewMode) = 0;
    // Back then returns to the statistics layout.
    virtual void MarkOpenedFromStatistics() = 0;
    // The statistics page back on the main frame, as it was.
    virtual void RestoreStatPage() = 0;

    // ---- the device windows of the System page ----
    // The device lock window, put up and opened on its first page.
    virtual void OpenDeviceLock() = 0;
    // The live overlay's locked mark, which the device lock sets.
    virtual void SetLiveOverlayLocked(bool locked) = 0;
    virtual void OpenFirmwareUpdate() = 0;
    virtual void CloseFirmwareUpdate() = 0;
    // The touch calibration, begun again and put up.
    virtual void OpenTouchCalibration() = 0;
    virtual void CloseDebugLog() = 0;
    // ---- what the Sort pattern screens ask ----
    // Teaching into a pattern location: the menu closed, the layout state,
    // "Add Pattern" in the status bar, result marking as asked, and the
    // location's region taken into editing.
    virtual void StartPatternTeach(int32_t layoutState, int32_t location, bool markResults) = 0;
    virtual void AcceptRoiEdit() = 0;
    virtual void DiscardRoiEdit() = 0;
    virtual void EndRoiEdit() = 0;
    // The inspection details window rebuilds its rows at its next refresh.
    virtual void MarkInspDetailsDirty() = 0;

    // ---- the trigger and sensor mode screens ----
    // The connection screens the trigger screen's note opens (the command
    // channel's, the industrial Ethernet one); their Back brings the
    // trigger screen back, its settings reloaded and its changes kept.
    virtual void OpenChannelConnectFromTrigger() = 0;
    virtual void OpenIndustrialEthConnectFromTrigger() = 0;
    virtual void ReturnToTriggerScreen() = 0;
    virtual void OpenSensorMode() = 0;

    // ---- the statistics pages' code rows ----
    // The barcode viewer on code `index` of the shown buffer, put up.
    virtual void OpenBarcodeCompare(int32_t index, int32_t count, int32_t frame,
                                    const uint8_t* bytes, const char16_t* wide, int32_t length) = 0;

    // ---- what the inspection log viewer asks ----
    // The home screen shows the shared log-view buffer (on) or the live
    // one again (off).
    virtual void SetLogViewMode(bool on) = 0;
    // The status bar's text, free text.
    virtual void SetStatusBarString(const char16_t* text) = 0;
    // The statistics pane rebuilds its rows at its next showing.
    virtual void RequestStatPageRebuild() = 0;
    // The navigation bar at n of m on the home screen, or taken off.
    virtual void ShowLogNavigation(int32_t position, int32_t count) = 0;
    virtual void HideLogNavigation() = 0;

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

// The home screen registers itself (null when it goes). A request made with
// no home screen registered is a fault of the program: it ends it, saying so.
void SetMenuHost(MenuHost* host);
MenuHost& GetMenuHost();
// The host registered, or null.
MenuHost* RegisteredMenuHost();
