#include "gui/home/HomeMenus.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/AdvDispSettingScrn.h"
#include "gui/comms/AdvExportSettingScrn.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/ChannelLogDetail.h"
#include "gui/comms/ChannelLogWnd.h"
#include "gui/comms/CheckBoxScrn.h"
#include "gui/comms/ConnectionTable.h"
#include "gui/comms/DataExportSelScrn.h"
#include "gui/comms/DelimitersScrn.h"
#include "gui/comms/EthernetSettingsScrn.h"
#include "gui/comms/EthernetStatusScrn.h"
#include "gui/comms/ExportTimeoutScrn.h"
#include "gui/comms/IPAdrEditScrn.h"
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "gui/comms/IndustrialEthMapScrn.h"
#include "gui/comms/IndustrialEthernetSettingScrn.h"
#include "gui/comms/IndustrialEthernetStatusScrn.h"
#include "gui/comms/OutputSignalMapScrn.h"
#include "gui/comms/PortEditScrn.h"
#include "gui/comms/ProfinetModuleMapScrn.h"
#include "gui/comms/SerialPortSettingScrn.h"
#include "gui/home/DeviceOverlayCtrl.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/HomeScreen.h"
#include "gui/home/ImageAnnotation.h"
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "gui/setup/DMParamsScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/InspectionNumberScrn.h"
#include "gui/setup/LinearParamsScrn.h"
#include "gui/setup/MarqSetCompareDataScrn.h"
#include "gui/setup/PharmacodeParamsScrn.h"
#include "gui/setup/QRCodeParamsScrn.h"
#include "gui/setup/ROIAndMaskEnableScrn.h"
#include "gui/setup/ResolutionScrn.h"
#include "gui/setup/SelectSensorTypeScrn.h"
#include "gui/setup/SensorsScrn.h"
#include "gui/setup/SortPassCriteria.h"
#include "gui/setup/SortPatternParts.h"
#include "gui/setup/StoredPatternsListViewScrn.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "gui/setup/TestConditionScrn.h"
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
#include "inspection/DeviceModel.h"
#include "inspection/Tool.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/R8ModalMessageBox.h"

HomeMenus::HomeMenus(HomeScreen& homeScreen, const HomeScreens& homeScreens)
    : home(homeScreen), screens(homeScreens) {
    HomeLinks links = GetHomeLinks();
    links.helpWindow = screens.helpWindow;
    SetHomeLinks(links);
    SetMenuHost(this);
    linkCommsScreens();
    linkSensorScreens();
}

HomeMenus::~HomeMenus() {
    SetMenuHost(nullptr);
}

MainMenu* HomeMenus::GetMainMenu() const {
    return screens.mainMenu;
}

PegThing* HomeMenus::MenuButton() const {
    return home.Control(kMainMenuButtonId);
}

PegThing* HomeMenus::BackButton() const {
    return home.Control(kBackButtonId);
}

PegThing* HomeMenus::HomeButton() const {
    return home.Control(kHomeButtonId);
}

HelpWnd* HomeMenus::Help() const {
    return screens.helpWindow;
}

MenuCtrl* HomeMenus::Menu() {
    return screens.menuPane;
}

SliderWnd* HomeMenus::SliderPanel() {
    return screens.sliderWindow;
}

MultipleRadioButtons* HomeMenus::OptionPane() {
    return screens.radioButtons;
}

SensorNameEditScrn* HomeMenus::NameEntry() {
    return screens.sensorNameEditScreen;
}

void HomeMenus::ShowMenuPage(int32_t page, int32_t mode) {
    home.ShowMenuPage(page, mode);
}

void HomeMenus::ReturnHome() {
    takePanelsOff();
}

void HomeMenus::RunMenuNode(int32_t nodeId) {
    home.RunMenuNode(nodeId);
}

void HomeMenus::takePanelsOff() {
    RemovePanel(screens.sliderWindow);
    RemovePanel(screens.radioButtons);
    RemovePanel(screens.sensorNameEditScreen);
    screens.sensorNameEditScreen->inUse = false;
    RemovePanel(FocusPanel());
    RemovePanel(screens.comboBox);
    pullUpChanged = nullptr;
    // Every screen a node can put up.
    PegThing* const opened[] = {screens.triggerModesScrn,
                                screens.resolutionScrn,
                                screens.inspectionManagementScrn,
                                screens.addNewSensorScrn,
                                screens.addNewInspectionScrn,
                                screens.inspectionNumberScrn,
                                screens.selectSensorTypeScrn,
                                screens.deviceInforWnd,
                                screens.backupAndRestoreSysConfigScrn,
                                screens.advDispSettingScrn,
                                screens.outputSignalScrn,
                                screens.ethernetSettingsScrn,
                                screens.serialPortSettingScrn,
                                screens.channelConnectScrn,
                                screens.dataExportSelScrn,
                                screens.delimitersScrn,
                                screens.advExportSettingScrn,
                                screens.exportTimeoutScrn,
                                screens.industrialEthConnectScrn,
                                screens.industrialEthernetSettingScrn,
                                screens.industrialEthMapScrn,
                                screens.profinetModuleMapScrn,
                                screens.industrialEthernetStatusScrn,
                                screens.checkBoxScrn,
                                screens.sensorsScrn,
                                screens.roiAndMaskEnableScrn,
                                screens.sortPassCriteria,
                                screens.barcodeTypeSelScrn,
                                screens.marqSetCompareDataScrn,
                                screens.storedPatternsScrn,
                                screens.storedPatternsListViewScrn,
                                screens.testConditionScrn,
                                screens.barcodeCountScrn};
    for (PegThing* screen : opened)
        RemovePanel(screen);
    takeLogViewersOff();
    if (home.messageBox != nullptr)
        home.messageBox->Close();
    screenOpen = false;
}

void HomeMenus::Redraw() {
    home.Invalidate();
    home.Redraw();
}

int32_t HomeMenus::SetLayoutState(int32_t state, int32_t option) {
    return home.SetLayoutState(state, option);
}

void HomeMenus::AddPanel(PegThing* panel) {
    if (panel != nullptr)
        home.ShowPanel(*panel);
}

void HomeMenus::RemovePanel(PegThing* panel) {
    if (panel != nullptr)
        home.TakePanelOff(*panel);
}

void HomeMenus::ShowActiveFrame(int32_t flag) {
    MainFrame* frame = GetMainFrame();
    if (frame != nullptr && frame->GetActiveInspBuf() != nullptr)
        home.ImageView().ShowFrame(frame->GetActiveInspBuf(), flag != 0, false);
}

void HomeMenus::RunOneShot() {
    if (MainFrame* frame = GetMainFrame())
        frame->runOneShot(false);
}

void HomeMenus::LoadImagerWindow() {
    home.Overlay().LoadImagerWindow();
}

void HomeMenus::ReadEditedImagerWindow(VC::IntBox& box) {
    home.Overlay().GetImagerWindow(box);
}

void HomeMenus::ResetImagerWindow() {
    VC::IntBox full;
    MakeFullFrameBox(full, InspGetResolution(nullptr));
    if (InspSetImagerWindow(full, 1, nullptr, 1) == kInspAccessOk)
        ConfigChangedMark = 1;
    home.Overlay().LoadImagerWindow();
}

void HomeMenus::GetShownImagerWindow(VC::IntBox& box) {
    home.Overlay().GetImagerWindow(box);
}

bool HomeMenus::IsFullImageBox(const VC::IntBox& box) {
    return home.Overlay().IsFullImageBox(box);
}

void HomeMenus::ResetZoom() {
    home.SetZoomLabel(1);
    home.ImageView().SetZoom(0);
    home.ImageView().RenderImage(0, 0);
}

// The screens open over the home screen; what each shows comes with the
// screen itself.
void HomeMenus::OpenTriggerScreen() {
    screens.triggerModesScrn->LoadSettings(true);
    AddPanel(screens.triggerModesScrn);
    ConfigChangedMark = 0;
}

void HomeMenus::OpenResolutionScreen() {
    screens.resolutionScrn->LoadSettings();
    AddPanel(screens.resolutionScrn);
}

void HomeMenus::OpenInspectionManagement(int32_t mode) {
    screens.inspectionManagementScrn->Open(mode);
    AddPanel(screens.inspectionManagementScrn);
}

void HomeMenus::OpenAddNewSensor(int32_t option) {
    screens.addNewSensorScrn->Open(option);
    AddPanel(screens.addNewSensorScrn);
}

void HomeMenus::OpenAddNewInspection(int32_t kind) {
    screens.addNewInspectionScrn->Open(kind);
    AddPanel(screens.addNewInspectionScrn);
}

void HomeMenus::OpenInspectionNumber() {
    screens.inspectionNumberScrn->Open(-1, nullptr);
    AddPanel(screens.inspectionNumberScrn);
}

void HomeMenus::ShowMessageBox(uint16_t titleSid, const char16_t* title, uint16_t textSid,
                               uint16_t style, R8MessageBox::Callback callback) {
    R8ModalMessageBox* box = home.messageBox;
    if (box == nullptr)
        return;
    // The box goes over the whole frame, the corner buttons included.
    PegThing* parent = GetMainFrame() != nullptr ? static_cast<PegThing*>(GetMainFrame()) : &home;
    if (title != nullptr)
        box->ShowTextWithCallback(title, LookupSidText(textSid), nullptr, parent, callback, style);
    else
        box->ShowSidWithCallback(titleSid, textSid, nullptr, parent, callback, style);
}

void HomeMenus::CloseMessageBox() {
    if (home.messageBox != nullptr)
        home.messageBox->Close();
}

void HomeMenus::ShowStatusMessage(uint16_t sid) {
    screens.statusBar->ShowMessage(sid);
}

// The text only; the mode that shows it is set on its own.
void HomeMenus::SetStatusBarText(uint16_t sid) {
    screens.statusBar->MessageLine()->DataSet(LookupSidText(sid));
}

void HomeMenus::SetStatusBarMode(int32_t mode) {
    screens.statusBar->SetMode(mode);
}

void HomeMenus::RestoreStatusBar() {
    if (screens.statusBar->Parent() == nullptr)
        home.ShowPanel(*screens.statusBar);
}

void HomeMenus::SetOverlayActive(bool active) {
    home.Overlay().enabled = active ? 1 : 0;
}

void HomeMenus::SetOverlayVisibility(int32_t mode) {
    home.Overlay().visibilityMode = mode;
    home.Overlay().SetVisibility(mode);
}

int32_t HomeMenus::SelectedOverlayKind() {
    OverlayItem item;
    return home.Overlay().GetSelectedItem(item) ? item.overlayKind : 0;
}

void HomeMenus::StopOverlayTimer() {
    home.Overlay().StopMessageTimer();
}

int32_t HomeMenus::RoiArea() {
    return home.Overlay().GetRoiArea(GetSelectedToolRef().name);
}

void HomeMenus::ClearOverlaySelection() {
    home.Overlay().Deselect();
}

bool HomeMenus::ReshapeSelectedItem(int32_t kind) {
    OverlayItem item;
    if (!home.Overlay().GetSelectedItem(item))
        return false;
    home.Overlay().SetShapeKindByKind(item.overlayKind, kind, false);
    return true;
}

void HomeMenus::RefreshToolShapes(const char16_t* toolName, int32_t kind, int32_t flag) {
    home.Overlay().SetShapeKindByName(toolName, kind, flag != 0);
}

void HomeMenus::RedrawOverlay() {
    home.Overlay().Redraw();
}

void HomeMenus::ClearOverlayToolLabel() {
    home.Overlay().SetToolLabel(nullptr);
}

void HomeMenus::AddLocatePath(int32_t kind) {
    home.Overlay().AddLocatePath(kind, GetInspectionList().GetRunning());
}

void HomeMenus::RemoveLocatePath(int32_t kind) {
    home.Overlay().RemoveItemOfKind(kind);
}

PullUpComboBox* HomeMenus::PullUpList() {
    return screens.comboBox;
}

void HomeMenus::RunOneShotTeach() {
    if (MainFrame* frame = GetMainFrame())
        frame->runOneShot(true);
}

bool HomeMenus::UseSharedInspBuf() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr && frame->UseSharedInspBuf(false);
}

InspBuf* HomeMenus::CurrentInspBuf() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr ? frame->GetCurrentInspBuf() : nullptr;
}

InspBuf* HomeMenus::ActiveInspBuf() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr ? frame->GetActiveInspBuf() : nullptr;
}

void HomeMenus::ShowZoomControls(bool shown) {
    if (shown)
        home.ShowZoomControls();
    else
        home.HideZoomControls();
}

void HomeMenus::OpenSensorType() {
    screens.selectSensorTypeScrn->Open();
    AddPanel(screens.selectSensorTypeScrn);
}

void HomeMenus::OpenDeviceInformation() {
    screens.deviceInforWnd->Refresh();
    AddPanel(screens.deviceInforWnd);
}

void HomeMenus::CloseDeviceInformation() {
    RemovePanel(screens.deviceInforWnd);
}

void HomeMenus::OpenBackupRestore(bool save) {
    AddPanel(screens.backupAndRestoreSysConfigScrn);
    if (save)
        screens.backupAndRestoreSysConfigScrn->OpenSave();
    else
        screens.backupAndRestoreSysConfigScrn->OpenLoad();
}

void HomeMenus::OpenAdvancedDisplay() {
    screens.advDispSettingScrn->LoadSettings();
    AddPanel(screens.advDispSettingScrn);
}

void HomeMenus::OpenOutputSignal(int32_t output) {
    screens.outputSignalScrn->Open(output);
    AddPanel(screens.outputSignalScrn);
}

void HomeMenus::OpenOutputSignalMap(PegThing* over, int32_t output) {
    OutputSignalMapScrn* map = screens.outputSignalMapScrn;
    if (over == nullptr)
        return;
    map->SetOutput(output);
    map->leavesThroughParent = true;
    over->Add(map);
    RedrawMainFrame();
}

bool HomeMenus::CloseOutputSignalMap(uint32_t& mask) {
    OutputSignalMapScrn* map = screens.outputSignalMapScrn;
    if (map->Parent() == nullptr)
        return false;
    map->SaveSettings();
    CloseDropDowns(map);
    map->Parent()->Remove(map);
    map->leavesThroughParent = false;
    mask = map->SensorMask();
    return true;
}

void HomeMenus::OpenEthernetSettings() {
    screens.ethernetSettingsScrn->LoadSettings();
    AddPanel(screens.ethernetSettingsScrn);
}

void HomeMenus::CloseEthernetSettings() {
    RemovePanel(screens.ethernetSettingsScrn);
}

void HomeMenus::OpenSerialSettings() {
    screens.serialPortSettingScrn->LoadSettings();
    AddPanel(screens.serialPortSettingScrn);
}

void HomeMenus::CloseSerialSettings() {
    RemovePanel(screens.serialPortSettingScrn);
}

void HomeMenus::OpenChannelConnect(int32_t channel) {
    ChannelConnectScrn* screen = screens.channelConnectScrn;
    screen->SetChannel(channel);
    screen->openedFromTriggerModes = false;
    screen->LoadSettings();
    AddPanel(screen);
}

void HomeMenus::OpenDataExportSelection() {
    screens.dataExportSelScrn->LoadSettings();
    AddPanel(screens.dataExportSelScrn);
}

void HomeMenus::OpenDelimiters(int32_t mode) {
    screens.delimitersScrn->SetChannel(mode);
    screens.delimitersScrn->Refresh();
    AddPanel(screens.delimitersScrn);
}

void HomeMenus::CloseDelimiters() {
    RemovePanel(screens.delimitersScrn);
}

void HomeMenus::OpenAdvancedExport() {
    screens.advExportSettingScrn->LoadSettings();
    AddPanel(screens.advExportSettingScrn);
}

void HomeMenus::OpenExportTimeout() {
    screens.exportTimeoutScrn->LoadSettings();
    AddPanel(screens.exportTimeoutScrn);
}

void HomeMenus::CloseExportTimeout() {
    RemovePanel(screens.exportTimeoutScrn);
}

void HomeMenus::OpenIndustrialEthConnect() {
    screens.industrialEthConnectScrn->LoadSettings();
    AddPanel(screens.industrialEthConnectScrn);
}

void HomeMenus::OpenIndustrialEthSettings() {
    screens.industrialEthernetSettingScrn->LoadSettings();
    AddPanel(screens.industrialEthernetSettingScrn);
}

void HomeMenus::OpenIndustrialEthMap(bool profinet) {
    if (profinet) {
        screens.profinetModuleMapScrn->LoadSettings();
        AddPanel(screens.profinetModuleMapScrn);
        return;
    }
    screens.industrialEthMapScrn->LoadSettings();
    AddPanel(screens.industrialEthMapScrn);
}

void HomeMenus::OpenIndustrialEthStatus() {
    screens.industrialEthernetStatusScrn->ShowPage(0);
    AddPanel(screens.industrialEthernetStatusScrn);
}

int32_t HomeMenus::IndustrialEthConnectionCount() {
    return ConnectionTable::Count();
}

// The show message that follows loads the logs; the answer is whether
// logs were loaded before.
bool HomeMenus::ShowLogViewer() {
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
    screens.queloStatPage->rebuildRequested = true;
    screens.logViewerWnd->RequestReload();
    if (screens.logViewerWnd->FrameShown() && home.logView) {
        home.SetLogViewMode(false, false);
        HideLogNavigation();
    }
}

void HomeMenus::RemoveLogViewButtons() {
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
    screens.statusBar->MessageLine()->DataSet(text);
}

void HomeMenus::RequestStatPageRebuild() {
    screens.queloStatPage->rebuildRequested = true;
}

void HomeMenus::ShowLogNavigation(int32_t position, int32_t count) {
    screens.inspLogNavCtrl->SetPosition(position, count);
    AddPanel(screens.inspLogNavCtrl);
}

void HomeMenus::HideLogNavigation() {
    RemovePanel(screens.inspLogNavCtrl);
}

void HomeMenus::OpenCheckBox(uint16_t titleSid, uint16_t helpTitleSid, uint16_t helpBodySid,
                             uint16_t textSid, bool checked) {
    CheckBoxScrn* screen = screens.checkBoxScrn;
    screen->SetTitle(LookupSidText(titleSid));
    screen->SetHelpTopic(helpTitleSid, helpBodySid);
    screen->SetCheckBoxText(LookupSidText(textSid));
    screen->SetChecked(checked);
    screen->inUse = true;
    AddPanel(screen);
}

void HomeMenus::OpenSensorsScreen() {
    screens.sensorsScrn->UpdateTitle();
    AddPanel(screens.sensorsScrn);
}

void HomeMenus::OpenRoiAndMaskScreen() {
    screens.roiAndMaskEnableScrn->LoadSettings();
    AddPanel(screens.roiAndMaskEnableScrn);
}

void HomeMenus::OpenSortPassCriteria() {
    screens.sortPassCriteria->LoadSettings();
    AddPanel(screens.sortPassCriteria);
}

void HomeMenus::OpenBarcodeTypeScreen() {
    AddPanel(screens.barcodeTypeSelScrn);
    screens.barcodeTypeSelScrn->LoadSettings();
    Redraw();
}

void HomeMenus::OpenBarcodeParams(int32_t symbology, uint16_t titleSid) {
    PegThing* screen = nullptr;
    switch (symbology) {
    case kSelectDataMatrix:
        screens.dmParamsScrn->LoadSettings();
        screen = screens.dmParamsScrn;
        break;
    case kSelectQRCode:
        screens.qrCodeParamsScrn->LoadSettings();
        screen = screens.qrCodeParamsScrn;
        break;
    case kSelectAllLinear:
        screens.linearParamsScrn->SetTitleSid(titleSid);
        screens.linearParamsScrn->LoadSettings();
        screen = screens.linearParamsScrn;
        break;
    case kSelectPharmacode:
        screens.pharmacodeParamsScrn->LoadSettings();
        screen = screens.pharmacodeParamsScrn;
        break;
    default:
        return;
    }
    AddPanel(screen);
}

void HomeMenus::OpenCompareDataEditor() {
    screens.marqSetCompareDataScrn->PlaceEditor();
    AddPanel(screens.marqSetCompareDataScrn);
}

void HomeMenus::CloseCompareDataEditor() {
    screens.marqSetCompareDataScrn->DetachEditor();
    RemovePanel(screens.marqSetCompareDataScrn);
}

void HomeMenus::OpenPatternListView() {
    AddPanel(screens.storedPatternsListViewScrn);
}

void HomeMenus::OpenStoredPatterns() {
    screens.storedPatternsScrn->Open(1);
    AddPanel(screens.storedPatternsScrn);
}

void HomeMenus::ClosePatternListView() {
    RemovePanel(screens.storedPatternsListViewScrn);
    RemovePanel(screens.storedPatternsScrn);
}

void HomeMenus::OpenCountScreen(uint16_t titleSid, int32_t low, int32_t high, int32_t count,
                                void (*changed)()) {
    TestConditionScrn* pane = screens.testConditionScrn;
    pane->SetTitleSid(titleSid);
    pane->SetMaxLimit(GetSelectedToolRef().type == Insp::kMatchTool ? kMatchCountLimit
                                                                    : kAreaCountLimit);
    pane->SetMinValue(low);
    pane->SetMaxValue(high);
    pane->SetCountValue(count);
    pane->changeCallback = changed;
    AddPanel(pane);
    if (PegThing::Presentation() != nullptr)
        PegThing::Presentation()->SetInputFocus(screens.testConditionScrn);
}

bool HomeMenus::ReadCountScreen(int32_t& low, int32_t& high) {
    const TestConditionScrn* pane = screens.testConditionScrn;
    if (pane->Parent() == nullptr)
        return false;
    low = pane->GetMinValue();
    high = pane->GetMaxValue();
    return true;
}

void HomeMenus::CloseCountScreen() {
    RemovePanel(screens.testConditionScrn);
}

void HomeMenus::OpenBarcodeCountScreen(uint16_t titleSid, int32_t count, int32_t passCount,
                                       void (*changed)()) {
    BarcodeCountScrn* pane = screens.barcodeCountScrn;
    pane->SetTitleSid(titleSid);
    pane->SetCountValue(count > 0 ? count : kFewestBarcodes);
    pane->SetReadCountValue(passCount);
    pane->changeCallback = changed;
    AddPanel(pane);
    if (PegThing::Presentation() != nullptr)
        PegThing::Presentation()->SetInputFocus(pane);
}

void HomeMenus::ShowStatisticsPage() {
    home.ShowStatPage(true);
}

bool HomeMenus::ShowsLoggedFrame() {
    return home.logView;
}

bool HomeMenus::ReadBarcodeCount(int32_t& count) {
    if (screens.barcodeCountScrn->Parent() == nullptr)
        return false;
    count = screens.barcodeCountScrn->GetCountValue();
    return true;
}

void HomeMenus::CloseBarcodeCountScreen() {
    RemovePanel(screens.barcodeCountScrn);
}

void HomeMenus::UpdateOverlaysFromResults() {
    if (MainFrame* frame = GetMainFrame())
        home.UpdateOverlaysFromResults(frame->GetActiveInspBuf());
}

void HomeMenus::SetImagerWindowEditing(bool on) {
    home.Overlay().SetEditMode(on);
    home.Overlay().enabled = on ? 1 : 0;
    RedrawMainFrame();
}

// The log viewers of the Logs page and the Communication Logs pages.
// The channel log's detail window stands over everything else.
void HomeMenus::takeLogViewersOff() {
    RemovePanel(screens.systemLogWnd);
    RemovePanel(screens.channelLogWnd);
    if (screens.channelLogDetail->Parent() != nullptr)
        screens.channelLogDetail->Parent()->Remove(screens.channelLogDetail);
}

bool HomeMenus::OpenSystemLog() {
    home.Invalidate();
    if (!screens.systemLogWnd->LoadSystemLog())
        return false;
    AddPanel(screens.systemLogWnd);
    screens.systemLogWnd->Redraw();
    return true;
}

void HomeMenus::CloseSystemLog() {
    RemovePanel(screens.systemLogWnd);
}

bool HomeMenus::OpenChannelLog(int32_t log) {
    screens.channelLogWnd->SetDetailWindow(screens.channelLogDetail);
    if (!screens.channelLogWnd->Open(log))
        return false;
    AddPanel(screens.channelLogWnd);
    screens.channelLogWnd->Redraw();
    return true;
}

void HomeMenus::ShowMessageText(const char16_t* title, const char16_t* text, uint16_t style,
                                R8MessageBox::Callback callback) {
    R8ModalMessageBox* box = home.messageBox;
    if (box == nullptr)
        return;
    PegThing* parent = GetMainFrame() != nullptr ? static_cast<PegThing*>(GetMainFrame()) : &home;
    box->ShowTextWithCallback(title, text, nullptr, parent, callback, style);
}

// ---- the communication screens that open one another ----

void HomeMenus::linkCommsScreens() {
    screens.channelConnectScrn->portEditor = screens.portEditScrn;
    screens.portEditScrn->connectScreen = screens.channelConnectScrn;
    screens.ethernetSettingsScrn->addressEditor = screens.ipAdrEditScrn;
    screens.ethernetSettingsScrn->statusScreen = screens.ethernetStatusScrn;
    screens.ipAdrEditScrn->settingsScreen = screens.ethernetSettingsScrn;
    screens.ethernetStatusScrn->settingsScreen = screens.ethernetSettingsScrn;
    screens.inspectionManagementScrn->idScreen = screens.inspectionNumberScrn;
    screens.channelConnectScrn->backToTriggerModes = [] { GetMenuHost().ReturnToTriggerScreen(); };
}

bool HomeMenus::CheckBoxChecked(bool& checked) {
    CheckBoxScrn* screen = screens.checkBoxScrn;
    if (!screen->inUse)
        return false;
    checked = screen->IsChecked();
    screen->inUse = false;
    return true;
}

// ---- the sensor screens ----

void HomeMenus::linkSensorScreens() {
    screens.addNewSensorScrn->sensorsScreen = screens.sensorsScrn;
}

void HomeMenus::RefreshStatPage() {
    home.RefreshStatPage();
}

// ---- what the stored-inspection screens ask ----

void HomeMenus::OnProductChanged() {
    home.OnProductChanged();
}

void HomeMenus::ShowPendingInspection(bool show) {
    home.ShowPendingInspection(show);
}

void HomeMenus::ShowWaitingForTrigger() {
    home.ShowWaitingForTrigger();
}

void HomeMenus::ShowStatPage(bool show) {
    home.ShowStatPage(show);
}

void HomeMenus::UpdateInspectionNameButton(bool show) {
    home.UpdateInspectionNameButton(show);
}

void HomeMenus::ClearOverlayMarks() {
    home.Overlay().ClearMarks();
}

void HomeMenus::BuildOverlayItems(Inspection* inspection) {
    home.Overlay().BuildItems(inspection);
}

void HomeMenus::ShowFrame(InspBuf* buffer, bool keepImage, bool skipMarks) {
    if (buffer != nullptr)
        home.ImageView().ShowFrame(buffer, keepImage, skipMarks);
}

R8ModalMessageBox* HomeMenus::MessageBox() {
    return home.messageBox;
}

// ---- the statistics pages and the inspection time summary ----

void HomeMenus::SetStatPageMode(int32_t mode) {
    screens.queloStatPage->pageKind = mode;
}

void HomeMenus::ShowResetButton(bool shown) {
    home.ShowResetButton(shown);
}

void HomeMenus::OpenTimeSummary() {
    if (MainFrame* frame = GetMainFrame())
        frame->Add(screens.inspectionTimeSummaryScrn);
}

void HomeMenus::OpenInspDetails(int32_t viewMode) {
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

// ---- the device windows of the System page ----

void HomeMenus::OpenDeviceLock() {
    AddPanel(screens.deviceLockWnd);
    screens.deviceLockWnd->Open();
}

void HomeMenus::SetLiveOverlayLocked(bool locked) {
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

// ---- the trigger and sensor mode screens ----

void HomeMenus::OpenChannelConnectFromTrigger() {
    ChannelConnectScrn* screen = screens.channelConnectScrn;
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
    screens.triggerModesScrn->LoadSettings(false);
    AddPanel(screens.triggerModesScrn);
    Redraw();
}

void HomeMenus::OpenSensorMode() {
    screens.sensorModeScrn->LoadSettings();
    AddPanel(screens.sensorModeScrn);
}

// ---- the statistics pages' code rows ----

void HomeMenus::OpenBarcodeCompare(int32_t index, int32_t count, int32_t frame,
                                   const uint8_t* bytes, const char16_t* wide, int32_t length) {
    BarcodeDataCompareScrn& viewer = *screens.barcodeDataCompareScrn;
    viewer.SetResultCount(index, count);
    viewer.SetFrameNumber(frame);
    viewer.ShowResult(index, bytes, wide, length);
    if (MainFrame* mainFrame = GetMainFrame())
        mainFrame->Add(&viewer);
}

// ---- Sort pattern screens ------------------------------------------------------------------

void HomeMenus::StartPatternTeach(int32_t layoutState, int32_t location, bool markResults) {
    home.CloseMenu(false);
    home.SetLayoutState(layoutState, 0);
    SetMarkResults(markResults);
    DeviceOverlayCtrl& overlay = home.Overlay();
    for (int32_t i = 0; i < overlay.ItemCount(); ++i)
        if (overlay.ItemAt(i).overlayKind == location + kOverlaySortRegion)
            overlay.SelectItem(i);
    home.StartRoiEdit(true);
    screens.statusBar->ShowMessage(kAddPatternSid);
    home.Redraw();
}

void HomeMenus::AcceptRoiEdit() {
    home.AcceptRoiEdit();
}

void HomeMenus::DiscardRoiEdit() {
    home.DiscardRoiEdit();
}

void HomeMenus::EndRoiEdit() {
    home.EndRoiEdit();
}

void HomeMenus::MarkInspDetailsDirty() {
    if (screens.inspDetailsWnd != nullptr)
        screens.inspDetailsWnd->layoutDirty = 1;
}
