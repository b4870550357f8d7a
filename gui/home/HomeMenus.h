/*
 * Turns the requests of menu nodes and of the screens they open into calls on one HomeScreen and
 * on the screens held in a HomeScreens. The constructor registers the object as menu host and
 * links screens to one another, so other code reaches it through GetMenuHost() until the
 * destructor clears the registration. An Open method such as OpenEthernetSettings first loads its
 * screen and then puts it up with AddPanel; RemovePanel takes a single one down, and ReturnHome
 * clears them together. State is shared through the screens themselves, for example an inUse flag
 * that says whether an answer is waiting to be read.
 */
#pragma once

// The home screen's menus: the main menu, the menu pane, and the panels the
// menu's nodes open over the home screen (slider panel, option pane, help),
// all of them the home screen's own screens. It is what the menu asks of
// the home screen (MenuHost).

#include "shell/menu/MenuHost.h"

#include <cstdint>

// Declarations are enough here, because these types appear below only as pointers or references.
// The source files that call into them include the full headers.
class HelpWnd;
class HomeScreen;
struct HomeScreens;
class MainMenu;

// Holds references and owns none of the screens, so destroying it deletes no window. The pointers
// it hands out stay under their owner's control.
class HomeMenus : public MenuHost {
public:
    // Both arguments are kept by reference and must outlive this object; a temporary HomeScreens
    // would leave it dangling.
    HomeMenus(HomeScreen& home, const HomeScreens& screens);
    ~HomeMenus() override;
    // A copy would not be registered as the menu host, yet its destructor would clear the
    // registration of the original, so copying is ruled out.
    HomeMenus(const HomeMenus&) = delete;
    HomeMenus& operator=(const HomeMenus&) = delete;

    // The menus' part of Home: every panel a node put up taken off.
    void ReturnHome();
    void RunMenuNode(int32_t nodeId) override;

    MainMenu* GetMainMenu() const;
    PegThing* MenuButton() const;
    PegThing* BackButton() const;
    PegThing* HomeButton() const;
    HelpWnd* Help() const;

    void ShowMenuPage(int32_t page, int32_t mode) override;
    void Redraw() override;
    int32_t SetLayoutState(int32_t state, int32_t option) override;
    // Accepts null, as RemovePanel does, and then does nothing.
    void AddPanel(PegThing* panel) override;
    void RemovePanel(PegThing* panel) override;
    MenuCtrl* Menu() override;
    SliderWnd* SliderPanel() override;
    MultipleRadioButtons* OptionPane() override;
    SensorNameEditScrn* NameEntry() override;
    void ShowActiveFrame(int32_t flag) override;
    void RunOneShot() override;
    void LoadImagerWindow() override;
    void ReadEditedImagerWindow(VC::IntBox& box) override;
    void ResetImagerWindow() override;
    void GetShownImagerWindow(VC::IntBox& box) override;
    bool IsFullImageBox(const VC::IntBox& box) override;
    void ShowFovButton(uint16_t sid) override;
    void HideFovButton() override;
    void ResetZoom() override;
    void ShowWholeImage() override;
    void OpenTriggerScreen() override;
    void OpenResolutionScreen() override;
    void OpenInspectionManagement(int32_t mode) override;
    void OpenAddNewSensor(int32_t option) override;
    void OpenAddNewInspection(int32_t option) override;
    void OpenInspectionNumber() override;
    // Give either title or titleSid: a title that is not null is shown and titleSid is ignored.
    // The call is silently dropped when there is no message box.
    void ShowMessageBox(uint16_t titleSid, const char16_t* title, uint16_t textSid, uint16_t style,
                        R8MessageBox::Callback callback) override;
    void CloseMessageBox() override;

    void ShowStatusMessage(uint16_t sid) override;
    // Changes the text of the message line without switching the bar to it, so SetStatusBarMode
    // has to be called as well for the text to show.
    void SetStatusBarText(uint16_t sid) override;
    void SetStatusBarMode(int32_t mode) override;
    void RestoreStatusBar() override;
    // Switches the overlay's enabled flag only; what is drawn is set separately through
    // SetOverlayVisibility.
    void SetOverlayActive(bool active) override;
    void SetOverlayVisibility(int32_t mode) override;
    int32_t SelectedOverlayKind() override;
    void StopOverlayTimer() override;
    // Measured for the tool that the selected-tool reference names at the time of the call, so the
    // selection has to be set first.
    int32_t RoiArea() override;
    void ClearOverlaySelection() override;
    // Returns false, with nothing changed, when no overlay item is selected.
    bool ReshapeSelectedItem(int32_t kind) override;
    void RefreshToolShapes(const char16_t* toolName, int32_t kind, int32_t flag) override;
    void RedrawOverlay() override;
    void ClearOverlayToolLabel() override;
    void AddLocatePath(int32_t kind) override;
    void RemoveLocatePath(int32_t kind) override;
    PullUpComboBox* PullUpList() override;
    void RunOneShotTeach() override;
    bool UseSharedInspBuf() override;
    // This one and ActiveInspBuf return null when there is no main frame.
    InspBuf* CurrentInspBuf() override;
    InspBuf* ActiveInspBuf() override;
    void ShowZoomControls(bool shown) override;
    // The tool previews and the focus view on the image view.
    void SetAreaRangePreview(bool on) override;
    void SetParamPreview(bool on) override;
    void SetMarkResults(bool on) override;
    PegThing* FocusPanel() override;
    void UpdateFocusText() override;

    // Editing regions from the tool nodes: the Sort tool's shape, the
    // overlay's edit lock, the rejected matches drawn.
    void AddFovButton() override;
    void SetShapeEditing(bool on) override;
    int32_t EditedPatternNumber() override;
    void SetOverlayEditLock(bool on) override;
    void ClearOverlayEditLock() override;
    void SetShowAllMatches(bool on) override;
    bool PatternListViewStays() override;

    void OpenSensorType() override;
    void OpenDeviceInformation() override;
    void CloseDeviceInformation() override;
    void OpenBackupRestore(bool save) override;
    void OpenAdvancedDisplay() override;
    void OpenOutputSignal(int32_t output) override;
    // Puts the map on the given window instead of the home screen, and does nothing when that
    // window is null. It is meant to be ended with CloseOutputSignalMap, which undoes the parent
    // link and the flag set on opening.
    void OpenOutputSignalMap(PegThing* over, int32_t output) override;
    // Saves the map's settings and writes mask only when the map is up. Otherwise it returns false
    // and mask keeps the caller's value, so the result has to be checked first.
    bool CloseOutputSignalMap(uint32_t& mask) override;
    void OpenEthernetSettings() override;
    void CloseEthernetSettings() override;
    void OpenSerialSettings() override;
    void CloseSerialSettings() override;
    void OpenChannelConnect(int32_t channel) override;
    void OpenDataExportSelection() override;
    void OpenDelimiters(int32_t mode) override;
    void CloseDelimiters() override;
    void OpenAdvancedExport() override;
    void OpenExportTimeout() override;
    void CloseExportTimeout() override;
    void OpenIndustrialEthConnect() override;
    void OpenIndustrialEthSettings() override;
    // The flag picks one of two separate screens, so a single call opens only one of the maps.
    void OpenIndustrialEthMap(bool profinet) override;
    void OpenIndustrialEthStatus() override;
    int32_t IndustrialEthConnectionCount() override;
    bool ShowLogViewer() override;
    void HideLogViewer() override;
    void OpenCheckBox(uint16_t titleSid, uint16_t helpTitleSid, uint16_t helpBodySid,
                      uint16_t textSid, bool checked) override;
    // Yields an answer once per opening: reading it clears the screen's inUse flag, and a further
    // call returns false without writing checked.
    bool CheckBoxChecked(bool& checked) override;
    void OpenSensorsScreen() override;
    void OpenRoiAndMaskScreen() override;
    void OpenSortPassCriteria() override;
    void OpenBarcodeTypeScreen() override;
    void OpenCompareDataEditor() override;
    void CloseCompareDataEditor() override;
    bool PatternListViewWanted() override;
    void OpenPatternListView() override;
    void OpenStoredPatterns() override;
    void ClosePatternListView() override;
    void OpenCountScreen(uint16_t titleSid, int32_t low, int32_t high, int32_t count,
                         void (*changed)()) override;
    bool ReadCountScreen(int32_t& low, int32_t& high) override;
    void CloseCountScreen() override;
    void OpenBarcodeCountScreen(uint16_t titleSid, int32_t count, int32_t passCount,
                                void (*changed)()) override;
    bool ReadBarcodeCount(int32_t& count) override;
    void OpenBarcodeParams(int32_t symbology, uint16_t titleSid) override;
    void ShowStatisticsPage() override;
    bool ShowsLoggedFrame() override;
    void CloseBarcodeCountScreen() override;
    // The active buffer's results, for a slider that opens.
    void UpdateOverlaysFromResults() override;

    // The imager window's set-up on the overlay control.
    void SetImagerWindowEditing(bool on) override;

    bool OpenSystemLog() override;
    void CloseSystemLog() override;
    // False means the log could not be opened, and then no panel is added.
    bool OpenChannelLog(int32_t log) override;
    void ShowMessageText(const char16_t* title, const char16_t* text, uint16_t style,
                         R8MessageBox::Callback callback) override;

    // What the stored-inspection screens ask.
    void OnProductChanged() override;
    void ShowPendingInspection(bool show) override;
    void ShowWaitingForTrigger() override;
    void ShowStatPage(bool show) override;
    void UpdateInspectionNameButton(bool show) override;
    void ClearOverlayMarks() override;
    void BuildOverlayItems(Inspection* inspection) override;
    // A null buffer is ignored and the image stays as it is.
    void ShowFrame(InspBuf* buffer, bool keepImage, bool skipMarks) override;
    // May be null, so check the result before using it.
    R8ModalMessageBox* MessageBox() override;
    // What the sensor screens ask.
    void RefreshStatPage() override;

    // The statistics pages and the inspection time summary.
    void SetStatPageMode(int32_t mode) override;
    void ShowResetButton(bool shown) override;
    void OpenTimeSummary() override;
    void OpenInspDetails(int32_t viewMode) override;
    void MarkOpenedFromStatistics() override;
    void RestoreStatPage() override;
    void RefreshTimeSummaryTable() override;
    void ClearTimeSummaryRows() override;
    void AddTimeSummaryRow(const char16_t* toolName, float ms, bool passed) override;
    void SetTimeSummaryTotal(const char16_t* label, float ms) override;

    // The device windows of the System page.
    void OpenDeviceLock() override;
    void SetLiveOverlayLocked(bool locked) override;
    void OpenFirmwareUpdate() override;
    void CloseFirmwareUpdate() override;
    void OpenTouchCalibration() override;
    void CloseDebugLog() override;

    // The trigger and sensor mode screens.
    void OpenChannelConnectFromTrigger() override;
    void OpenIndustrialEthConnectFromTrigger() override;
    void ReturnToTriggerScreen() override;
    void OpenSensorMode() override;

    void OpenBarcodeCompare(int32_t index, int32_t count, int32_t frame, const uint8_t* bytes,
                            const char16_t* wide, int32_t length) override;

    // The Sort pattern screens.
    void StartPatternTeach(int32_t layoutState, int32_t location, bool markResults) override;
    void AcceptRoiEdit() override;
    void DiscardRoiEdit() override;
    void EndRoiEdit() override;
    void MarkInspDetailsDirty() override;

    // The inspection log viewer.
    void RemoveLogViewButtons() override;
    bool TakeLoggedFrameShown() override;
    void SetLogViewMode(bool on) override;
    void SetStatusBarString(const char16_t* text) override;
    void RequestStatPageRebuild() override;
    void ShowLogNavigation(int32_t position, int32_t count) override;
    void HideLogNavigation() override;

private:
    // Does the work of ReturnHome. Besides detaching panels it resets the name screen's inUse
    // flag, the pull-up callback and screenOpen.
    void takePanelsOff();
    void takeLogViewersOff();

    // The communication screens told which of them they open.
    void linkCommsScreens();
    // The sensor screens told of one another and of the message box.
    void linkSensorScreens();

    HomeScreen& home;
    // The const covers the struct's own pointers, not the screens they point to. That is why the
    // methods can load, link and flag screens but cannot swap one for another.
    const HomeScreens& screens;
};
