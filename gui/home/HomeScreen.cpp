#include "gui/home/HomeScreen.h"

#include "datastore/inspections/HomeMessageBox.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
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
#include "gui/comms/DataExportSelScrn.h"
#include "gui/comms/DelimitersScrn.h"
#include "gui/comms/EthernetSettingsScrn.h"
#include "gui/comms/EthernetStatusScrn.h"
#include "gui/comms/ExportTimeoutScrn.h"
#include "gui/comms/IPAdrEditScrn.h"
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "gui/comms/IndustrialEthMapScrn.h"
#include "gui/comms/IndustrialEthernetCustomMapScrn.h"
#include "gui/comms/IndustrialEthernetSettingScrn.h"
#include "gui/comms/IndustrialEthernetStatusScrn.h"
#include "gui/comms/OutputSignalMapScrn.h"
#include "gui/comms/PortEditScrn.h"
#include "gui/comms/PortErrorsScrn.h"
#include "gui/comms/PortStatusScrn.h"
#include "gui/comms/ProfinetModuleMapScrn.h"
#include "gui/comms/SerialPortSettingScrn.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/ScreenCheck.h"
#include "gui/home/ThingPlacement.h"
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "gui/setup/CAutoExpWnd.h"
#include "gui/setup/CompareDataEdit.h"
#include "gui/setup/DMFiltersScrn.h"
#include "gui/setup/DMParamsScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/InspectionNumberScrn.h"
#include "gui/setup/LinearParamsScrn.h"
#include "gui/setup/MarqMaskEdit.h"
#include "gui/setup/MarqSetCompareDataScrn.h"
#include "gui/setup/PharmacodeParamsScrn.h"
#include "gui/setup/QRCodeParamsScrn.h"
#include "gui/setup/ROIAndMaskEnableScrn.h"
#include "gui/setup/ROISelectionDlg.h"
#include "gui/setup/ResolutionScrn.h"
#include "gui/setup/SelectSensorTypeScrn.h"
#include "gui/setup/SensorsScrn.h"
#include "gui/setup/SortPassCriteria.h"
#include "gui/setup/SortPatternEditScrn.h"
#include "gui/setup/StoredPatterns.h"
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
#include "platform/peg/PegFont.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegProgressBar.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/ImagerNodes.h"
#include "shell/menu/InspectionNodes.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/MenuPane.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/screens/EditorScrn.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/ProgressBarWnd.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/widgets/ZoomSliderCtrl.h"

#include <cstdio>
#include <string>

namespace {

HomeScreen* gHomeScreen = nullptr;

constexpr COLORVAL kHomeBackground = 0x0000;
constexpr COLORVAL kStatusText = 0xFFFF;
constexpr COLORVAL kYellowText = 0xFFE0;
constexpr int32_t kStatusHeight = 24;

constexpr uint16_t kSidViewLogs = 1697;
constexpr uint16_t kSidViewLogsHelp = 893;
// The ROI and mask node keeps a Sort tool's pattern selected.
constexpr int32_t kRoiAndMaskNode = 26;
constexpr uint16_t kSidInspectionName = 17;
constexpr uint16_t kSidReset = 1374;
constexpr uint16_t kSidClear = 123;
constexpr uint16_t kSidSave = 1523;

constexpr uint16_t kLeftTextFlags = 128;
constexpr uint16_t kProgressBarStyle = 258;
constexpr uint16_t kFocusLineStyle = 8336;
constexpr int32_t kFocusLineLength = 1000;
constexpr uint16_t kZoomLabelStyle = 57473;
constexpr uint16_t kPendingLineStyle = 24705;
constexpr uint16_t kSharedEditBoxStyle = 264;
constexpr int32_t kComboBoxRows = 4;
constexpr uint16_t kComboBoxExtraStyle = 130;
constexpr uint16_t kImageIconStyle = 1;
// Taken off the icon and the shared edit box when they are made.
constexpr uint16_t kStartStatus = 0x8000;
// The pending line runs this far below the top corner row.
constexpr int32_t kPendingLineDrop = 20;
// The inspection-name button's centre lies this far below the top row's.
constexpr int32_t kNameButtonDrop = 3;

// The states, in table order; pane kinds are button ids.
constexpr LayoutRow kLayoutTable[] = {
    {1, {8, 10, 9, 14}},   {2, {8, 10, 9, 14}},   {3, {8, 10, 9, 14}},   {4, {13, 11, 9, 0}},
    {8, {13, 11, 9, 12}},  {5, {13, 11, 9, 0}},   {6, {13, 11, 9, 0}},   {7, {13, 11, 9, 0}},
    {9, {8, 11, 9, 0}},    {10, {8, 11, 9, 0}},   {11, {8, 11, 9, 0}},   {12, {8, 11, 9, 0}},
    {13, {13, 11, 9, 14}}, {14, {13, 11, 9, 14}}, {15, {13, 11, 9, 14}}, {16, {13, 11, 9, 0}},
    {18, {0, 0, 9, 0}},    {0, {0, 0, 0, 0}},
};

struct StatePair {
    int32_t current;
    int32_t next;
};
constexpr StatePair kHomeStateCycle[] = {{1, 2},   {2, 3},  {3, 1}, {9, 10},
                                         {10, 11}, {11, 9}, {0, 0}};

// The buttons a pane kind can place, in the order they are searched.
constexpr uint16_t kPaneButtonIds[] = {13, 10, 8, 11, 9, 14, 24, 25};

const LayoutRow* findRow(int32_t state) {
    for (const LayoutRow& row : kLayoutTable) {
        if (row.state == 0)
            break;
        if (row.state == state)
            return &row;
    }
    return nullptr;
}

// The inspection pages show the image beside them.
bool isInspectionPage(int32_t page) {
    return page == kInspectionPage || (page >= kPropertiesPage && page <= 13) || page == 16 ||
           page == 17 || page == kToolPage;
}

const PegBitmap* displayModeImage(int32_t state, bool pressed) {
    if (state == 2 || state == 10)
        return pressed ? &kDisplayPlainButtonPressed : &kDisplayPlainButton;
    if (state == 3 || state == 11)
        return pressed ? &kDisplayStatisticsButtonPressed : &kDisplayStatisticsButton;
    return pressed ? &kDisplayAnnotatedButtonPressed : &kDisplayAnnotatedButton;
}

DualTextButton* cornerButton(const PegRect& rect, uint16_t id, const PegBitmap& released,
                             const PegBitmap& pressed) {
    return RequireScreen(new (std::nothrow) DualTextButton(rect, id, &released, &pressed,
                                                           uint16_t(0), uint16_t(0), kStyleEnabled),
                         "DualTextButton");
}

DualTextButton* textButton(const PegRect& rect, uint16_t id, const PegBitmap& released,
                           const PegBitmap& pressed, uint16_t sid) {
    DualTextButton* button =
        RequireScreen(new (std::nothrow) DualTextButton(rect, id, &released, &pressed, sid,
                                                        uint16_t(0), kStyleEnabled),
                      "DualTextButton");
    button->SetLeftFlags(kLeftTextFlags);
    return button;
}

PegRect sizedAt(int32_t left, int32_t top, const PegBitmap& image) {
    return PegRect(left, top, left + image.width - 1, top + image.height - 1);
}

PegRect imagePaneRect(const PegRect& home) {
    const int32_t left = home.left + (home.Width() - kImagePaneWidth) / 2;
    const int32_t top = home.top + (home.Height() - kImagePaneHeight) / 2;
    return PegRect(left, top, left + kImagePaneWidth - 1, top + kImagePaneHeight - 1);
}

void showHomeMessageBox(uint16_t titleSid, uint16_t textSid) {
    if (gHomeScreen != nullptr && gHomeScreen->messageBox != nullptr)
        gHomeScreen->messageBox->ShowSid(titleSid, textSid, gHomeScreen->Parent(), kBoxOk);
}

HomeLinks homeLinks() {
    HomeLinks links;
    links.returnHome = [] {
        if (gHomeScreen != nullptr)
            gHomeScreen->ReturnHome();
    };
    links.goBack = [] {
        if (gHomeScreen != nullptr)
            gHomeScreen->GoBack();
    };
    links.showHelp = [] {
        if (gHomeScreen != nullptr)
            gHomeScreen->ShowHelp();
    };
    links.redrawMainFrame = [] {
        if (GetMainFrame() != nullptr)
            GetMainFrame()->Redraw();
    };
    links.imagePane = []() -> PegThing* {
        return gHomeScreen != nullptr ? &gHomeScreen->Overlay() : nullptr;
    };
    links.helpWindow = nullptr;
    return links;
}

// The keyboard editor moves the compare data through the setup screens'
// routines.
CompareDataLinks compareDataLinks() {
    CompareDataLinks links;
    links.showInEdit = [](AdvEditBox& box) { ShowCompareDataInEdit(box); };
    links.readFromEdit = [](AdvEditBox& box, int32_t) { ReadCompareDataFromEdit(box); };
    return links;
}

} // namespace

HomeScreen::HomeScreen(int32_t left, int32_t top)
    : HomeScreenBase(
          PegRect(left, top, left + LogicalScreenWidth() - 1, top + LogicalScreenHeight() - 1)) {
    SetColor(kHomeBackground);
    gHomeScreen = this;
    SetHomeLinks(homeLinks());
    SetCompareDataLinks(compareDataLinks());
    BuildScreens();
    setSelectionLock();
    imageIcon = RequireScreen(
        new (std::nothrow) PegIcon(PegRect(), nullptr, kImageIconId, kImageIconStyle), "PegIcon");
    imageIcon->RemoveStatus(kStartStatus);
    AddToEnd(imageIcon);
    Center(imageIcon);
    imageView->SetHost(this);
    SetOverlayViewSource(imageView);
    setHomeHelp();
    SetShowAllMatches(false);
    SetHomeMessageBox(showHomeMessageBox);
    menus = new HomeMenus(*this, screens);
}

HomeScreen::~HomeScreen() {
    SetOverlayViewSource(nullptr);
    delete menus;
    SetHomeMessageBox(nullptr);
    SetHomeLinks(HomeLinks());
    SetCompareDataLinks(CompareDataLinks());
    destroyScreens();
    if (gHomeScreen == this)
        gHomeScreen = nullptr;
}

HomeScreenBase* HomeScreen::Create(int32_t left, int32_t top) {
    return new HomeScreen(left, top);
}

HomeScreen* GetHomeScreen() {
    return gHomeScreen;
}

// Every screen is made once here and kept: a screen that cannot be made
// ends the start-up (MakeScreen), so no pointer below is ever null. None is
// attached here but the image view and the live overlay control; each
// other screen is added where it is opened.
void HomeScreen::BuildScreens() {
    imageView = MakeScreen<ImageAnnotation>("ImageAnnotation");
    liveOverlay = MakeScreen<DeviceOverlayCtrl>("DeviceOverlayCtrl");
    logOverlay = MakeScreen<DeviceOverlayCtrl>("DeviceOverlayCtrl");
    logOverlay->selectionLocked = 1;
    overlay = liveOverlay;
    Add(overlay);
    logView = false;

    screens.mainMenu = MakeScreen<MainMenu>("MainMenu");
    screens.logViewerWnd = MakeScreen<LogViewerWnd>("LogViewerWnd", mReal);
    screens.helpWindow = MakeScreen<HelpWnd>("HelpWnd", GetWindowBodyRect());
    screens.systemLogWnd = MakeScreen<SystemLogWnd>("SystemLogWnd");
    screens.deviceInforWnd = MakeScreen<CDeviceInforWnd>("CDeviceInforWnd");
    screens.queloStatPage = MakeScreen<QueloStatPage>("QueloStatPage");
    screens.inspectionTimeSummaryScrn =
        MakeScreen<InspectionTimeSummaryScrn>("InspectionTimeSummaryScrn");
    screens.inspDetailsWnd = MakeScreen<DisplayInspDetailsWnd>("DisplayInspDetailsWnd");
    screens.fwUpdateWnd = MakeScreen<CFWUpdateWnd>("CFWUpdateWnd");
    screens.sliderWindow = MakeScreen<SliderWnd>("SliderWnd");
    screens.autoExpWnd = MakeScreen<CAutoExpWnd>("CAutoExpWnd");
    screens.progressWindow = MakeScreen<ProgressBarWnd>("ProgressBarWnd");
    screens.radioButtons = MakeScreen<MultipleRadioButtons>("MultipleRadioButtons");
    screens.debugLogVw = MakeScreen<CDebugLogVw>("CDebugLogVw");
    screens.statusBar = MakeScreen<MultiStatusBar>("MultiStatusBar", mReal);
    screens.menuPane = MakeScreen<MenuCtrl>("MenuCtrl");
    screens.testConditionScrn = MakeScreen<TestConditionScrn>("TestConditionScrn");
    screens.triggerModesScrn = MakeScreen<TriggerModesScrn>("TriggerModesScrn");
    screens.resolutionScrn = MakeScreen<ResolutionScrn>("ResolutionScrn");
    screens.touchScrnCal = MakeScreen<TouchScrnCal>("TouchScrnCal");
    screens.backupAndRestoreSysConfigScrn =
        MakeScreen<BackupAndRestoreSysConfigScrn>("BackupAndRestoreSysConfigScrn", mReal);
    screens.deviceLockWnd = MakeScreen<DeviceLockWnd>("DeviceLockWnd", mReal);

    screens.progressBar = MakeScreen<PegProgressBar>("PegProgressBar", GetBottomTextLineRect(),
                                                     kProgressBarStyle, 0, 10, 0);
    focusLine = MakeScreen<PegTextBox>("PegTextBox", GetBottomBarRect(), uint16_t(0),
                                       kFocusLineStyle, nullptr, kFocusLineLength, &kLatinFont17);
    focusLine->SetTextColors(kYellowText, kYellowText);
    focusLine->SetColor(0);
    focusLine->RemoveStatus(kThingEnabled);
    if (!IsFirstGeneration()) {
        inspectionNameButton = textButton(PegRect(), kInspectionNameButtonId, kWideButton,
                                          kWideButtonPressed, kSidInspectionName);
        inspectionNameButton->SetLeftStyle(kStatusText, &kLatinFont17);
    }
    messageBox = MakeScreen<R8ModalMessageBox>("R8ModalMessageBox", LogicalScreenRect());
    buildEdgeButtons();
    screens.inspLogNavCtrl = MakeScreen<InspLogNavCtrl>("InspLogNavCtrl");
    screens.inspLogNavCtrl->SetTarget(screens.logViewerWnd);
    teachButton = textButton(GetBottomRightButtonRect(), kTeachButtonId, kStandardButton,
                             kStandardButtonPressed, kSidTeachPattern);
    saveButton = textButton(GetBottomCenterButtonRect(), kSaveButtonId, kStandardButton,
                            kStandardButtonPressed, kSidSave);

    screens.roiAndMaskEnableScrn = MakeScreen<ROIAndMaskEnableScrn>("ROIAndMaskEnableScrn");
    screens.barcodeTypeSelScrn = MakeScreen<BarcodeTypeSelScrn>("BarcodeTypeSelScrn");
    screens.dmParamsScrn = MakeScreen<DMParamsScrn>("DMParamsScrn");
    screens.dmFiltersScrn = MakeScreen<DMFiltersScrn>("DMFiltersScrn");
    screens.linearParamsScrn = MakeScreen<LinearParamsScrn>("LinearParamsScrn");
    screens.pharmacodeParamsScrn = MakeScreen<PharmacodeParamsScrn>("PharmacodeParamsScrn");
    screens.qrCodeParamsScrn = MakeScreen<QRCodeParamsScrn>("QRCodeParamsScrn");
    screens.dmParamsScrn->SetFiltersScreen(screens.dmFiltersScrn);
    screens.dmFiltersScrn->SetParamsScreen(screens.dmParamsScrn);
    screens.barcodeCountScrn = MakeScreen<BarcodeCountScrn>("BarcodeCountScrn");
    screens.marqSetCompareDataScrn = MakeScreen<MarqSetCompareDataScrn>("MarqSetCompareDataScrn");
    screens.barcodeDataCompareScrn = MakeScreen<BarcodeDataCompareScrn>("BarcodeDataCompareScrn");
    screens.marqMaskEdit = MakeScreen<MarqMaskEdit>("MarqMaskEdit");

    screens.sharedEditBox =
        MakeScreen<AdvEditBox>("AdvEditBox", PegRect(0, 0, 50, 50), kSharedEditBoxId,
                               kSharedEditBoxStyle, nullptr, 0, kSharedEditCapacity, true, true);
    screens.sharedEditBox->RemoveStatus(kStartStatus);
    screens.editorScreen = MakeScreen<EditorScrn>("EditorScrn");
    screens.marqSetCompareDataScrn->SetSharedParts(screens.sharedEditBox, screens.editorScreen,
                                                   screens.marqMaskEdit);

    screens.serialPortSettingScrn = MakeScreen<SerialPortSettingScrn>("SerialPortSettingScrn");
    screens.channelConnectScrn = MakeScreen<ChannelConnectScrn>("ChannelConnectScrn");
    screens.delimitersScrn = MakeScreen<DelimitersScrn>("DelimitersScrn");
    screens.channelLogWnd = MakeScreen<ChannelLogWnd>("ChannelLogWnd");
    screens.channelLogDetail = MakeScreen<ChannelLogDetail>("ChannelLogDetail");
    screens.portStatusScrn = MakeScreen<PortStatusScrn>("PortStatusScrn");
    screens.portErrorsScrn = MakeScreen<PortErrorsScrn>("PortErrorsScrn");
    screens.serialPortSettingScrn->SetStatusScreen(screens.portStatusScrn);
    screens.portStatusScrn->SetScreens(screens.serialPortSettingScrn, screens.portErrorsScrn);
    screens.portErrorsScrn->SetStatusScreen(screens.portStatusScrn);
    screens.ethernetSettingsScrn = MakeScreen<EthernetSettingsScrn>("EthernetSettingsScrn");
    screens.ethernetStatusScrn = MakeScreen<EthernetStatusScrn>("EthernetStatusScrn");
    screens.ipAdrEditScrn = MakeScreen<IPAdrEditScrn>("IPAdrEditScrn");
    screens.dataExportSelScrn = MakeScreen<DataExportSelScrn>("DataExportSelScrn");
    screens.exportTimeoutScrn = MakeScreen<ExportTimeoutScrn>("ExportTimeoutScrn");
    screens.industrialEthernetSettingScrn =
        MakeScreen<IndustrialEthernetSettingScrn>("IndustrialEthernetSettingScrn");
    screens.industrialEthMapScrn = MakeScreen<IndustrialEthMapScrn>("IndustrialEthMapScrn");
    screens.industrialEthernetCustomMapScrn =
        MakeScreen<IndustrialEthernetCustomMapScrn>("IndustrialEthernetCustomMapScrn");
    screens.industrialEthernetStatusScrn =
        MakeScreen<IndustrialEthernetStatusScrn>("IndustrialEthernetStatusScrn");
    screens.industrialEthConnectScrn =
        MakeScreen<IndustrialEthConnectScrn>("IndustrialEthConnectScrn");
    screens.industrialEthMapScrn->SetEditor(screens.industrialEthernetCustomMapScrn);
    screens.industrialEthConnectScrn->SetFormatScreen(screens.industrialEthernetSettingScrn);
    screens.profinetModuleMapScrn = MakeScreen<ProfinetModuleMapScrn>("ProfinetModuleMapScrn");
    screens.profinetModuleMapScrn->SetCustomMapEditor(screens.industrialEthernetCustomMapScrn);

    screens.inspectionNumberScrn = MakeScreen<InspectionNumberScrn>("InspectionNumberScrn");
    screens.portEditScrn = MakeScreen<PortEditScrn>("PortEditScrn");
    screens.outputSignalScrn = MakeScreen<OutputSignalScrn>("OutputSignalScrn");
    screens.outputSignalMapScrn = MakeScreen<OutputSignalMapScrn>("OutputSignalMapScrn");
    screens.comboBox =
        MakeScreen<PullUpComboBox>("PullUpComboBox", GetBottomRowsRect(1), kComboBoxId,
                                   uint16_t(kStyleEnabled | kFrameThin | kComboBoxExtraStyle));

    screens.advDispSettingScrn = MakeScreen<AdvDispSettingScrn>("AdvDispSettingScrn");
    screens.advExportSettingScrn = MakeScreen<AdvExportSettingScrn>("AdvExportSettingScrn");
    screens.checkBoxScrn = MakeScreen<CheckBoxScrn>("CheckBoxScrn");
    screens.inspectionManagementScrn =
        MakeScreen<InspectionManagementScrn>("InspectionManagementScrn");
    screens.addNewInspectionScrn = MakeScreen<AddNewInspectionScrn>("AddNewInspectionScrn");
    screens.addNewSensorScrn = MakeScreen<AddNewSensorScrn>("AddNewSensorScrn");
    screens.selectSensorTypeScrn = MakeScreen<SelectSensorTypeScrn>("SelectSensorTypeScrn");
    screens.sensorModeScrn = MakeScreen<SensorModeScrn>("SensorModeScrn");
    screens.sensorNameEditScreen = MakeScreen<SensorNameEditScrn>("SensorNameEditScrn");
    screens.sensorsScrn = MakeScreen<SensorsScrn>("SensorsScrn");

    screens.storedPatterns = MakeScreen<StoredPatterns>("StoredPatterns");
    screens.storedPatternsScrn = MakeScreen<StoredPatternsScrn>("StoredPatternsScrn");
    screens.storedPatternsListViewScrn =
        MakeScreen<StoredPatternsListViewScrn>("StoredPatternsListViewScrn");
    screens.sortPassCriteria = MakeScreen<SortPassCriteria>("SortPassCriteria");
    screens.sortPatternEditScrn = MakeScreen<SortPatternEditScrn>("SortPatternEditScrn");
    screens.storedPatternsScrn->Attach(screens.storedPatterns, screens.sortPatternEditScrn);
    screens.sortPatternEditScrn->Attach(screens.storedPatterns, screens.storedPatternsScrn);

    pendingLine = MakeScreen<PegPrompt>("PegPrompt", pendingLineRect(), u"Pending: \"Area0\".",
                                        kPendingLineId, kPendingLineStyle, &kLatinFont12);
    pendingLine->SetTextColors(kStatusText, kStatusText);
    screens.roiSelectionDlg = MakeScreen<ROISelectionDlg>("ROISelectionDlg");

    toolLabel = MakeScreen<PegPrompt>("PegPrompt", PegRect(), u"", uint16_t(0),
                                      uint16_t(kFrameNone | kJustifyRight), &kLatinFont17);
    toolLabel->SetColor(kHomeBackground);
    toolLabel->SetTextColors(kStatusText, kStatusText);
    Add(toolLabel);
    ResetZoom();
    RelayoutScreens(mReal);
}

void HomeScreen::buildEdgeButtons() {
    homeButton =
        cornerButton(GetTopLeftCornerRect(), kHomeButtonId, kHomeButton, kHomeButtonPressed);
    mainMenuButton =
        cornerButton(GetBottomLeftCornerRect(), kMainMenuButtonId, kMenuButton, kMenuButtonPressed);
    displayModeButton = cornerButton(GetTopLeftCornerRect(), kDisplayModeButtonId,
                                     kDisplayAnnotatedButton, kDisplayAnnotatedButtonPressed);
    helpButton =
        cornerButton(GetTopRightCornerRect(), kHelpButtonId, kHelpButton, kHelpButtonPressed);
    resetButton = textButton(GetBottomCenterButtonRect(), kResetButtonId, kStandardButton,
                             kStandardButtonPressed, kSidReset);
    clearButton = textButton(GetBottomCenterButtonRect(), kClearButtonId, kStandardButton,
                             kStandardButtonPressed, kSidClear);
    backButton =
        cornerButton(GetBottomLeftCornerRect(), kBackButtonId, kBackButton, kBackButtonPressed);
    logNoticeButton = cornerButton(GetBottomRightCornerRect(), kLogNoticeButtonId, kDoneButton,
                                   kDoneButtonPressed);
    triggerButton = cornerButton(GetBottomRightCornerRect(), kTriggerButtonId, kTriggerButton,
                                 kTriggerButtonPressed);
    addMaskButton =
        cornerButton(PegRect(), kAddMaskButtonId, kAddMaskButton, kAddMaskButtonPressed);
    deleteMaskButton =
        cornerButton(PegRect(), kDeleteMaskButtonId, kDeleteMaskButton, kDeleteMaskButtonPressed);
    shapeButton = cornerButton(PegRect(), kShapeButtonId, kShapeButton, kShapeButtonPressed);
    zoomInButton = cornerButton(GetRightEdgeUpperButtonRect(), kZoomInButtonId, kZoomInButton,
                                kZoomInButtonPressed);
    zoomOutButton = cornerButton(GetRightEdgeMiddleButtonRect(), kZoomOutButtonId, kZoomOutButton,
                                 kZoomOutButtonPressed);
    sliderHideButton =
        cornerButton(PegRect(), kSliderHideButtonId, kCloseButton, kCloseButtonPressed);
    zoomLabel =
        RequireScreen(new (std::nothrow) PegPrompt(GetRightEdgeLowerButtonRect(), u"1x",
                                                   kZoomLabelId, kZoomLabelStyle, &kLatinFont17),
                      "PegPrompt");
    zoomLabel->SetTextColors(kYellowText, kYellowText);
}

void HomeScreen::destroyScreens() {
    // Every screen on every model; each is taken off whatever it is
    // attached to first: an attached parent does not own it, and must not
    // destroy it a second time.
    PegThing* things[] = {imageIcon,
                          toolLabel,
                          screens.roiSelectionDlg,
                          pendingLine,
                          screens.sortPatternEditScrn,
                          screens.sortPassCriteria,
                          screens.storedPatternsListViewScrn,
                          screens.storedPatternsScrn,
                          screens.sensorsScrn,
                          screens.sensorNameEditScreen,
                          screens.sensorModeScrn,
                          screens.selectSensorTypeScrn,
                          screens.addNewSensorScrn,
                          screens.addNewInspectionScrn,
                          screens.inspectionManagementScrn,
                          screens.checkBoxScrn,
                          screens.advExportSettingScrn,
                          screens.advDispSettingScrn,
                          screens.comboBox,
                          screens.outputSignalMapScrn,
                          screens.outputSignalScrn,
                          screens.portEditScrn,
                          screens.inspectionNumberScrn,
                          screens.profinetModuleMapScrn,
                          screens.industrialEthConnectScrn,
                          screens.industrialEthernetStatusScrn,
                          screens.industrialEthernetCustomMapScrn,
                          screens.industrialEthMapScrn,
                          screens.industrialEthernetSettingScrn,
                          screens.exportTimeoutScrn,
                          screens.dataExportSelScrn,
                          screens.ipAdrEditScrn,
                          screens.ethernetStatusScrn,
                          screens.ethernetSettingsScrn,
                          screens.portErrorsScrn,
                          screens.portStatusScrn,
                          screens.channelLogDetail,
                          screens.channelLogWnd,
                          screens.delimitersScrn,
                          screens.channelConnectScrn,
                          screens.serialPortSettingScrn,
                          screens.editorScreen,
                          screens.sharedEditBox,
                          screens.marqMaskEdit,
                          screens.barcodeDataCompareScrn,
                          screens.marqSetCompareDataScrn,
                          screens.barcodeCountScrn,
                          screens.qrCodeParamsScrn,
                          screens.pharmacodeParamsScrn,
                          screens.linearParamsScrn,
                          screens.dmFiltersScrn,
                          screens.dmParamsScrn,
                          screens.barcodeTypeSelScrn,
                          screens.roiAndMaskEnableScrn,
                          saveButton,
                          teachButton,
                          screens.inspLogNavCtrl,
                          zoomLabel,
                          sliderHideButton,
                          zoomOutButton,
                          zoomInButton,
                          shapeButton,
                          deleteMaskButton,
                          addMaskButton,
                          triggerButton,
                          logNoticeButton,
                          backButton,
                          clearButton,
                          resetButton,
                          helpButton,
                          displayModeButton,
                          mainMenuButton,
                          homeButton,
                          messageBox,
                          inspectionNameButton,
                          focusLine,
                          screens.progressBar,
                          screens.deviceLockWnd,
                          screens.backupAndRestoreSysConfigScrn,
                          screens.touchScrnCal,
                          screens.resolutionScrn,
                          screens.triggerModesScrn,
                          screens.testConditionScrn,
                          screens.menuPane,
                          screens.statusBar,
                          screens.debugLogVw,
                          screens.radioButtons,
                          screens.progressWindow,
                          screens.autoExpWnd,
                          screens.sliderWindow,
                          screens.fwUpdateWnd,
                          screens.inspDetailsWnd,
                          screens.inspectionTimeSummaryScrn,
                          screens.queloStatPage,
                          screens.deviceInforWnd,
                          screens.systemLogWnd,
                          screens.helpWindow,
                          screens.logViewerWnd,
                          screens.mainMenu,
                          logOverlay,
                          liveOverlay};
    for (PegThing* thing : things) {
        takeOff(thing);
        delete thing;
    }
    delete screens.storedPatterns;
    delete imageView;
    messageBox = nullptr;
}

PegThing* HomeScreen::Control(uint16_t id) const {
    PegThing* controls[] = {
        displayModeButton, helpButton,      mainMenuButton,   backButton,
        logNoticeButton,   homeButton,      triggerButton,    resetButton,
        zoomInButton,      zoomOutButton,   zoomLabel,        sliderHideButton,
        teachButton,       saveButton,      clearButton,      inspectionNameButton,
        pendingLine,       addMaskButton,   deleteMaskButton, shapeButton,
        imageIcon,         screens.comboBox};
    for (PegThing* control : controls)
        if (control != nullptr && control->Id() == id)
            return control;
    return nullptr;
}

PegRect HomeScreen::pendingLineRect() const {
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    return PegRect(topLeft.left, topLeft.bottom, topRight.right, topLeft.bottom + kPendingLineDrop);
}

void HomeScreen::placeInspectionNameButton() {
    if (inspectionNameButton == nullptr)
        return;
    const PegRect row = GetTopLeftCornerRect();
    const int32_t width = kWideButton.width;
    const int32_t height = kWideButton.height;
    const int32_t left = mReal.left + (mReal.Width() - width) / 2;
    const int32_t top = (row.top + row.bottom) / 2 + kNameButtonDrop - height / 2;
    inspectionNameButton->Resize(PegRect(left, top, left + width - 1, top + height - 1));
}

void HomeScreen::placeEdgeControls() {
    addMaskButton->Resize(GetVerticallyPlacedRect(2, kAddMaskButton.width, kAddMaskButton.height));
    deleteMaskButton->Resize(
        GetVerticallyPlacedRect(0, kDeleteMaskButton.width, kDeleteMaskButton.height));
    shapeButton->Resize(GetVerticallyPlacedRect(1, kShapeButton.width, kShapeButton.height));
    homeButton->Resize(GetTopLeftCornerRect());
    mainMenuButton->Resize(GetBottomLeftCornerRect());
    displayModeButton->Resize(GetTopLeftCornerRect());
    helpButton->Resize(GetTopRightCornerRect());
    backButton->Resize(GetBottomLeftCornerRect());
    logNoticeButton->Resize(GetBottomRightCornerRect());
    triggerButton->Resize(GetBottomRightCornerRect());
    zoomInButton->Resize(GetRightEdgeUpperButtonRect());
    zoomOutButton->Resize(GetRightEdgeMiddleButtonRect());
    sliderHideButton->Resize(sizedAt(2, zoomOutButton->Rect().top, kCloseButton));
    zoomLabel->Resize(GetRightEdgeLowerButtonRect());
    teachButton->Resize(GetBottomRightButtonRect());
    saveButton->Resize(GetBottomCenterButtonRect());
}

// Re-lays the screens that take the new rectangle.
template <class... Screens> void relayoutEach(const PegRect& rect, Screens*... screens) {
    (screens->Relayout(rect), ...);
}

void HomeScreen::RelayoutScreens(const PegRect& rect) {
    placeEdgeControls();
    liveOverlay->Resize(imagePaneRect(rect));
    logOverlay->Resize(imagePaneRect(rect));
    screens.sliderWindow->Resize();
    relayoutEach(rect, screens.autoExpWnd, screens.backupAndRestoreSysConfigScrn,
                 screens.deviceLockWnd, screens.logViewerWnd);
    screens.statusBar->Resize(rect);
    focusLine->Resize(GetBottomBarRect());
    screens.inspLogNavCtrl->Relayout(rect);
    for (PegThing* centred :
         {static_cast<PegThing*>(screens.mainMenu), static_cast<PegThing*>(screens.menuPane),
          static_cast<PegThing*>(screens.testConditionScrn),
          static_cast<PegThing*>(screens.radioButtons),
          static_cast<PegThing*>(screens.helpWindow)}) {
        if (centred->Parent() != nullptr)
            centred->Parent()->Center(centred);
    }
    if (screens.menuPane->Parent() != nullptr)
        screens.menuPane->UpdateScrollBar();
    relayoutEach(
        rect, screens.systemLogWnd, screens.deviceInforWnd, screens.inspectionTimeSummaryScrn,
        screens.inspDetailsWnd, screens.triggerModesScrn, screens.resolutionScrn,
        screens.roiAndMaskEnableScrn, screens.serialPortSettingScrn, screens.channelConnectScrn,
        screens.delimitersScrn, screens.channelLogWnd, screens.channelLogDetail,
        screens.portStatusScrn, screens.portErrorsScrn, screens.ethernetSettingsScrn,
        screens.ethernetStatusScrn, screens.ipAdrEditScrn, screens.dataExportSelScrn,
        screens.exportTimeoutScrn, screens.industrialEthernetSettingScrn,
        screens.industrialEthMapScrn, screens.industrialEthernetCustomMapScrn,
        screens.industrialEthernetStatusScrn, screens.industrialEthConnectScrn,
        screens.profinetModuleMapScrn, screens.inspectionNumberScrn, screens.portEditScrn,
        screens.outputSignalScrn, screens.outputSignalMapScrn, screens.advDispSettingScrn,
        screens.advExportSettingScrn, screens.checkBoxScrn, screens.inspectionManagementScrn,
        screens.addNewInspectionScrn, screens.addNewSensorScrn, screens.selectSensorTypeScrn,
        screens.sensorModeScrn, screens.sensorsScrn, screens.storedPatternsScrn,
        screens.storedPatternsListViewScrn, screens.sortPassCriteria, screens.sortPatternEditScrn,
        screens.roiSelectionDlg);
    screens.queloStatPage->Relayout();
    messageBox->Resize(LogicalScreenRect());
    screens.editorScreen->Resize(rect);
    screens.sensorNameEditScreen->Resize(rect);
    placeInspectionNameButton();
    Resize(rect);
    toolLabel->Resize(PegRect(rect.left + rect.Width() / 2 + 1, rect.top + 8, rect.right - 44,
                              rect.top + 8 + kStatusHeight - 1));
    if (imageIcon != nullptr)
        Center(imageIcon);
    resetButton->Resize(GetBottomCenterButtonRect());
    clearButton->Resize(GetBottomCenterButtonRect());
    if (IsMarqProductLine()) {
        relayoutEach(rect, screens.barcodeTypeSelScrn, screens.dmParamsScrn, screens.dmFiltersScrn,
                     screens.linearParamsScrn, screens.pharmacodeParamsScrn,
                     screens.qrCodeParamsScrn, screens.marqSetCompareDataScrn,
                     screens.barcodeDataCompareScrn, screens.marqMaskEdit);
        if (screens.barcodeCountScrn->Parent() != nullptr)
            screens.barcodeCountScrn->Parent()->Center(screens.barcodeCountScrn);
    }
    screens.comboBox->Resize(GetBottomRowsRect(kComboBoxRows));
    pendingLine->Resize(pendingLineRect());
}

int32_t HomeScreen::SetLayoutState(int32_t state, int32_t force) {
    const LayoutRow* next = findRow(state);
    if (next == nullptr)
        return kLayoutStateUnknown;
    const LayoutRow* current = findRow(layoutState);
    BeginDraw();
    for (int32_t pane = 0; pane < 4; ++pane) {
        if (current == nullptr)
            placePane(0, next->pane[pane], false);
        else if (current->pane[pane] != next->pane[pane] || force == 1)
            placePane(current->pane[pane], next->pane[pane], true);
    }
    HideZoomControls();
    screens.statusBar->ShowIcon(state != 18);
    applyStateContent(state, layoutState);
    if (IsHomeLayoutState(state))
        lastHomeState = state;
    imageView->RefreshPane();
    if (IsHomeLayoutState(state)) {
        UpdateInspectionNameButton(true);
    } else if (inspectionNameButton != nullptr) {
        takeOff(inspectionNameButton);
        redrawMainFrame();
    }
    redrawMainFrame();
    layoutState = state;
    EndDraw();
    return 0;
}

// Takes the old pane's button off and puts the new one up; only the
// buttons of the placement list are ever moved.
void HomeScreen::placePane(int32_t oldKind, int32_t newKind, bool remove) {
    for (uint16_t id : kPaneButtonIds) {
        if (remove && id == oldKind)
            takeOff(Control(id));
    }
    for (uint16_t id : kPaneButtonIds) {
        if (id != newKind)
            continue;
        int32_t mode = 0;
        if (id == kTriggerButtonId && DevSettingsGetTriggerMode(mode) == 0 &&
            mode == kTriggerModeNoManual)
            return;
        putOn(this, Control(id));
        return;
    }
}

void HomeScreen::applyStateContent(int32_t state, int32_t previous) {
    switch (state) {
    case 18:
        ShowStatPage(false);
        return;
    case 1:
        SelectedToolRef::Set(GetSelectedToolRef(), u"", -1, nullptr);
        overlay->SetVisibility(overlay->visibilityMode);
        showActiveFrame(true, true);
        [[fallthrough]];
    case 9:
    case 13:
        putOn(this, zoomInButton);
        putOn(this, zoomOutButton);
        if (imageView->GetZoom() > 0)
            putOn(this, zoomLabel);
        SetAnnotationEnabled(true);
        SetMarkResults(true);
        overlay->enabled = 1;
        takeStatPageOff();
        if (IsHomeLayoutState(previous))
            setHomeHelp();
        takeOff(resetButton);
        return;
    case 2:
    case 10:
    case 14:
        ShowZoomControls();
        SetAnnotationEnabled(true);
        SetMarkResults(false);
        overlay->enabled = 1;
        ShowStatPage(false);
        return;
    case 3:
    case 11:
        HideZoomControls();
        SetAnnotationEnabled(true);
        SetMarkResults(false);
        overlay->enabled = 0;
        ShowStatisticsView();
        return;
    case 4:
        ShowZoomControls();
        SetAnnotationEnabled(true);
        SetMarkResults(teachRequested || !screens.storedPatternsScrn->teachStarted);
        overlay->enabled = 1;
        ShowStatPage(false);
        return;
    case 12:
        HideZoomControls();
        SetAnnotationEnabled(false);
        SetMarkResults(false);
        overlay->enabled = 0;
        ShowStatisticsView();
        return;
    default:
        ShowStatPage(false);
        return;
    }
}

void HomeScreen::CycleHomeState() {
    int32_t next = 0;
    for (const StatePair& pair : kHomeStateCycle) {
        if (pair.current == 0)
            break;
        if (pair.current == layoutState) {
            next = pair.next;
            break;
        }
    }
    SetLayoutState(next, 0);
}

void HomeScreen::OnShow() {
    Inspection* running = nullptr;
    if (GetInspectionList().FindByName(running, nullptr) == 0 && running != nullptr) {
        overlay->BuildItems(running);
        imageView->SetFullResolution(running->Resolution == kFullResolution, false);
    }
    putOn(this, overlay);
    screens.autoExpWnd->Open();
    screens.progressWindow->CreateControls();
    SetLayoutState(kHomeAnnotatedState, 0);
    putOn(this, screens.statusBar);
    putOn(this, zoomInButton);
    putOn(this, zoomOutButton);
    ShowWaitingForTrigger();
}

int HomeScreen::Message(const PegMessage& message) {
    if (IsSignal(message.type) && SignalCode(message.type) == kSignalClicked) {
        onClicked(SignalId(message.type));
        return 0;
    }
    if (IsSignal(message.type) && SignalId(message.type) == kComboBoxId &&
        SignalCode(message.type) == kSignalSelectChanged) {
        if (menus->pullUpChanged != nullptr)
            menus->pullUpChanged();
        return 0;
    }
    switch (message.type) {
    case kMsgShow: {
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
        layoutState = lastHomeState;
        overlay->EndEditAndNotify();
        screens.statusBar->SetMode(kStatusBarIcon);
        OpenMainMenu();
        screens.statusBar->ShowMessage(0);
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
    displayModeButton->SetReleasedBitmap(displayModeImage(layoutState, false));
    displayModeButton->SetPressedBitmap(displayModeImage(layoutState, true));
    if (layoutState == 1 || layoutState == 9)
        showActiveFrame(true, false);
    else if (layoutState == 2 || layoutState == 10)
        showActiveFrame(false, true);
    if (!logView)
        overlay->EndEditAndNotify();
    displayModeButton->Invalidate();
    redrawMainFrame();
}

void HomeScreen::onTriggerClicked() {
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
    SetMarkResults(false);
    showActiveFrame(true, false);
    redrawMainFrame();
}

// The start-up error box ends the program itself when it is answered; the
// only boxes that answer the home screen are its reminders.
void HomeScreen::onBoxResult(const PegMessage& message) {
    onReminderAnswer(message.datum);
    if (messageBox != nullptr && !messageBox->InModalLoop())
        messageBox->Close();
}

void HomeScreen::showActiveFrame(bool keepImage, bool skipMarks) {
    MainFrame* frame = GetMainFrame();
    if (frame != nullptr && frame->GetActiveInspBuf() != nullptr)
        imageView->ShowFrame(frame->GetActiveInspBuf(), keepImage, skipMarks);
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

void HomeScreen::setHomeHelp() {
    screens.helpWindow->SetTopic(kHelpTitleSid,
                                 IsMarqProductLine() ? kHomeHelpBarcodeSid : kHomeHelpSid);
}

void HomeScreen::RestoreHelpTopic() {
    if (returnHomeOnBack) {
        setHomeHelp();
        return;
    }
    if (!IsHomeLayoutState(layoutState))
        screens.menuPane->SetHelpTopic();
}

namespace {

using HelpTopic = HomeScreen::HelpTopic;

constexpr HelpTopic kLogViewHelp = {1081, 902};
// Statistics pages 3 to 6 of a logged frame on the barcode-reading line.
constexpr HelpTopic kBarcodeLogPageHelp[] = {{1065, 986}, {1050, 985}, {1049, 982}, {1051, 990}};
// Statistics pages 0 to 2 of the live view.
constexpr HelpTopic kBarcodeStatPageHelp[] = {{1066, 988}, {1066, 986}, {1049, 984}};
constexpr HelpTopic kStatPageHelp[] = {{1066, 987}, {1066, 983}, {1049, 984}};
constexpr HelpTopic kRoiEditHelp = {1390, 957};
constexpr HelpTopic kPropertiesHelp = {1320, 950};
constexpr HelpTopic kBarcodeMainMenuHelp = {1170, 925};
constexpr HelpTopic kMainMenuHelp = {1170, 924};
constexpr uint16_t kSidModifyFov = 1196;
constexpr uint16_t kSidFovHelpFull = 871;
constexpr uint16_t kSidFovHelpHalf = 870;

} // namespace

// The topic for what is on the screen; false keeps the one the window holds
// (re-shown from its start when `reshow` is set).
bool HomeScreen::chooseHelpTopic(HelpTopic& topic, bool& reshow) const {
    const bool barcodeLine = IsMarqProductLine();
    const bool statPageShown = screens.queloStatPage->Parent() != nullptr;
    const int32_t kind = screens.queloStatPage->pageKind;
    reshow = false;
    if (logView) {
        if (!statPageShown || !barcodeLine) {
            topic = kLogViewHelp;
            return true;
        }
        if (kind < 3 || kind > 6)
            return false;
        topic = kBarcodeLogPageHelp[kind - 3];
        return true;
    }
    if (layoutState == kRoiEditState && !barcodeLine) {
        topic = kRoiEditHelp;
        return true;
    }
    if (layoutState == kHomeStatisticsState) {
        if (kind < 0 || kind > 2)
            return false;
        topic = barcodeLine ? kBarcodeStatPageHelp[kind] : kStatPageHelp[kind];
        return true;
    }
    if (barcodeLine && MenuPageOpen() && currentMenuPage == kPropertiesPage) {
        topic = kPropertiesHelp;
        return true;
    }
    if (mainMenuOpen) {
        topic = barcodeLine ? kBarcodeMainMenuHelp : kMainMenuHelp;
        return true;
    }
    if (overlay->editMode) {
        topic = {kSidModifyFov, InspIsFullResolution(nullptr) ? kSidFovHelpFull : kSidFovHelpHalf};
        return true;
    }
    reshow = true;
    return false;
}

void HomeScreen::ShowHelp() {
    HelpTopic topic{};
    bool reshow = false;
    if (chooseHelpTopic(topic, reshow))
        screens.helpWindow->SetTopic(topic.title, topic.body);
    putOn(Parent() != nullptr ? Parent() : this, screens.helpWindow);
    if (reshow)
        screens.helpWindow->ShowTopic();
}

void HomeScreen::ResetZoom() {
    SetZoomLabel(1);
    imageView->SetZoom(1);
}

void HomeScreen::ShowZoomControls() {
    putOn(this, zoomInButton);
    putOn(this, zoomOutButton);
    if (imageView->GetZoom() > 0)
        putOn(this, zoomLabel);
}

void HomeScreen::HideZoomControls() {
    takeOff(zoomInButton);
    takeOff(zoomOutButton);
    takeOff(zoomLabel);
}

void HomeScreen::takeStatPageOff() {
    if (GetMainFrame() != nullptr && screens.queloStatPage->Parent() == GetMainFrame())
        GetMainFrame()->Remove(screens.queloStatPage);
}

void HomeScreen::RefreshStatusText() {
    if (IsHomeLayoutState(layoutState)) {
        screens.statusBar->ShowMessage(0);
        screens.statusBar->SetMode(kStatusBarIcon);
    } else {
        screens.statusBar->SetMode(kStatusBarIconAndMessage);
    }
}

void HomeScreen::onInspectionNameClicked() {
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
    const bool taught = name == nullptr || name[0] == u'\0';
    saveOffered = taught;
    if (taught)
        putOn(this, saveButton);
    else
        takeOff(saveButton);
    overlay->SetToolLabel(name);
    toolLabel->DataSet(name != nullptr ? name : u"");
}

const std::u16string& HomeScreen::ToolLabel() const {
    return toolLabel->Text();
}

void HomeScreen::SetLogViewMode(bool enter, bool keepMainFrame) {
    DeviceOverlayCtrl* old = overlay;
    PegThing* below = old->Next();
    const bool attached = old->Parent() == this;
    if (attached)
        Remove(old);
    overlay = enter ? logOverlay : liveOverlay;
    if (attached)
        AddAbove(overlay, below);
    if (enter)
        overlay->selectionLocked = 1;
    ResetZoom();
    if (!keepMainFrame && Parent() != nullptr && GetMainFrame() != nullptr)
        GetMainFrame()->SetLogViewMode(enter);
    logView = enter;
}

void HomeScreen::saveMarkedChange() {
    if (ConfigChangedMark == 0)
        return;
    SaveSystemConfig();
    ConfigChangedMark = 0;
}

PegThing& HomeScreen::frameOrHome() {
    if (MainFrame* frame = GetMainFrame())
        return *frame;
    return *this;
}

bool HomeScreen::MenuPageOpen() const {
    return menus->menuShown;
}

bool HomeScreen::IsHomeState() const {
    return IsHomeLayoutState(layoutState);
}

void HomeScreen::OpenMainMenu() {
    Invalidate();
    BeginDraw();
    overlay->enabled = 0;
    SetLayoutState(kMainMenuState, 0);
    takeStatPageOff();
    takeOff(resetButton);
    MainMenu::ResetPageStack();
    PegThing& frame = frameOrHome();
    putOn(&frame, screens.mainMenu);
    frame.Center(screens.mainMenu);
    takeOff(screens.menuPane);
    menus->menuShown = false;
    mainMenuOpen = true;
    redrawMainFrame();
    EndDraw();
    currentMenuPage = 0;
}

void HomeScreen::ShowMenuPage(int32_t page, int32_t mode) {
    Invalidate();
    BeginDraw();
    currentMenuPage = page;
    overlay->enabled = 0;
    SetLayoutState(isInspectionPage(page) ? kInspectionPageState : kMenuPageState, 0);
    takeStatPageOff();
    takeOff(resetButton);
    screens.menuPane->BuildPage(page, mode);
    PegThing& frame = frameOrHome();
    putOn(&frame, screens.menuPane);
    frame.Center(screens.menuPane);
    if (Presentation() != nullptr)
        Presentation()->SetInputFocus(screens.menuPane);
    takeOff(screens.mainMenu);
    screens.menuPane->Invalidate();
    screens.statusBar->ShowMessage(0);
    redrawMainFrame();
    EndDraw();
    mainMenuOpen = false;
    menus->menuShown = true;
}

void HomeScreen::CloseMenu(bool toFirstHomeState) {
    mainMenuOpen = false;
    menus->menuShown = false;
    openedFromStatistics = false;
    takeOff(screens.menuPane);
    takeOff(screens.touchScrnCal);
    overlay->enabled = 1;
    SetLayoutState(toFirstHomeState ? kHomeAnnotatedState : kHomePlainState, 0);
    redrawMainFrame();
}

void HomeScreen::backToLogList() {
    SetLogViewMode(false, false);
    putOn(&frameOrHome(), screens.logViewerWnd);
    SetLayoutState(kLogListState, 0);
    screens.statusBar->ShowMessage(kInspectionLogsSid);
    screens.statusBar->SetMode(kStatusBarIconAndMessage);
    screens.helpWindow->SetTopic(kSidViewLogs, kSidViewLogsHelp);
    showActiveFrame(false, false);
    takeOff(screens.inspLogNavCtrl);
    redrawMainFrame();
}

void HomeScreen::GoBack() {
    statusNormal = true;
    if (logView) {
        backToLogList();
        return;
    }
    if (layoutState == kRoiEditState) {
        overlay->SelectItem(-1);
        AcceptRoiEdit();
        RestoreHelpTopic();
        return;
    }
    ZoomSliderCtrl* slider = screens.sliderWindow->ZoomSlider();
    if (screens.sliderWindow->Parent() != nullptr && slider != nullptr && slider->IsZoomed()) {
        slider->SetZoomed(false);
        redrawMainFrame();
        return;
    }
    if (currentMenuPage == kToolPage && MenuPageOpen()) {
        putOn(&frameOrHome(), screens.sensorsScrn);
        currentMenuPage = kInspectionPage;
        screens.menuPane->SetParentPage(kInspectionPage);
        return;
    }
    overlay->EndEditAndNotify();
    TakePanelOff(*screens.sliderWindow);
    if (returnHomeOnBack) {
        returnHomeOnBack = false;
        ReturnHome();
        return;
    }
    if (MenuPageOpen()) {
        // A page goes to its parent or the main menu without saving.
        const int32_t parent = screens.menuPane->ParentPage();
        if (parent != 0) {
            ShowMenuPage(parent, kPageBack);
            return;
        }
        OpenMainMenu();
        screens.statusBar->SetMode(kStatusBarIcon);
        return;
    }
    if (openedFromStatistics) {
        screens.statusBar->ShowMessage(0);
        screens.menuPane->OnRowSelected();
        saveMarkedChange();
        SetLayoutState(kHomeStatisticsState, 0);
        openedFromStatistics = false;
        return;
    }
    // With no page to go back to, Back goes home.
    if (mainMenuOpen || currentMenuPage == 0) {
        ReturnHome();
        return;
    }
    // A screen opened from a page goes back to that page and saves what it
    // changed.
    screens.menuPane->OnRowSelected();
    ShowMenuPage(currentMenuPage, kPageInPlace);
    saveMarkedChange();
}

void HomeScreen::closeMenusForHome() {
    if (mainMenuOpen) {
        takeOff(screens.mainMenu);
        mainMenuOpen = false;
    } else if (MenuPageOpen()) {
        takeOff(screens.menuPane);
        menus->menuShown = false;
    } else if (!IsHomeLayoutState(layoutState) && ConfigChangedMark != 0) {
        screens.menuPane->OnRowSelected();
    }
    currentMenuPage = 0;
}

// What Home takes off besides the panels the menu's nodes put up.
void HomeScreen::takeHomeScreensOff() {
    takeOff(screens.fwUpdateWnd);
    // A logged frame shown has the strip off the screen, yet the viewer is open.
    if (screens.logViewerWnd->Parent() != nullptr || screens.logViewerWnd->FrameShown())
        InspLogViewExit();
    if (liveOverlay->editMode != 0)
        FovDone();
    menus->ReturnHome();
    if (focusLineShown) {
        takeOff(focusLine);
        focusLineShown = false;
    }
    screens.storedPatterns->mode = kStoredPatternsIdle;
    PegThing* const shown[] = {screens.autoExpWnd,
                               screens.progressWindow,
                               screens.debugLogVw,
                               sliderHideButton,
                               screens.inspLogNavCtrl,
                               clearButton,
                               teachButton,
                               saveButton,
                               screens.sortPatternEditScrn,
                               screens.inspDetailsWnd,
                               screens.dmParamsScrn,
                               screens.dmFiltersScrn,
                               screens.linearParamsScrn,
                               screens.pharmacodeParamsScrn,
                               screens.qrCodeParamsScrn,
                               screens.barcodeDataCompareScrn,
                               screens.marqMaskEdit,
                               screens.sharedEditBox,
                               screens.editorScreen};
    for (PegThing* screen : shown)
        takeOff(screen);
}

void HomeScreen::ReturnHome() {
    closeMenusForHome();
    SetShowAllMatches(false);
    overlay->visibilityMode = kShowAllItems;
    overlay->SetVisibility(kShowAllItems);
    BeginDraw();
    takeHomeScreensOff();
    overlay->enabled = 1;
    SetLayoutState(IsHomeLayoutState(lastHomeState) ? lastHomeState : kHomeAnnotatedState, 0);
    displayModeButton->SetReleasedBitmap(displayModeImage(layoutState, false));
    displayModeButton->SetPressedBitmap(displayModeImage(layoutState, true));
    redrawMainFrame();
    setSelectionLock();
    SetAreaRangePreview(false);
    SetParamPreview(false);
    statusNormal = true;
    screens.statusBar->ShowMessage(0);
    screens.statusBar->SetMode(kStatusBarIcon);
    MainFrame* frame = GetMainFrame();
    if (!pendingShown && frame != nullptr)
        UpdateOverlaysFromResults(frame->GetActiveInspBuf());
    EndDraw();
    stateBeforeRegionEdit = 0;
    sliderHiddenForEdit = sliderButtonHiddenForEdit = comboHiddenForEdit = false;
    sliderHidden = false;
    screens.helpWindow->SetTopic(kHelpTitleSid, GetSelectedToolRef().type == Insp::kBarcodeTool
                                                    ? kHomeHelpBarcodeSid
                                                    : kHomeHelpSid);
    saveMarkedChange();
    if (screens.sliderWindow->Mode() != 0)
        screens.sliderWindow->SetMode(0);
}

void HomeScreen::RunMenuNode(int32_t nodeId) {
    SetLayoutState(kLayoutNodePanel, 0);
    if (GetSelectedToolRef().type != Insp::kSortTool || nodeId != kRoiAndMaskNode)
        overlay->EndEditAndNotify();
    screens.menuPane->RunNode(nodeId);
    takeOff(teachButton);
    takeOff(saveButton);
    redrawMainFrame();
}

const LayoutRow* HomeScreen::FindLayoutRow(int32_t state) {
    return findRow(state);
}

void HomeScreen::ShowPanel(PegThing& panel) {
    Add(&panel);
}

// A panel stands on the home screen, or on the main frame over the menus.
void HomeScreen::TakePanelOff(PegThing& panel) {
    if (panel.Parent() == nullptr)
        return;
    if (panel.Parent() == this || panel.Parent() == GetMainFrame())
        panel.Parent()->Remove(&panel);
}

SliderWnd& HomeScreen::SliderPanel() {
    return *screens.sliderWindow;
}

void HomeScreen::ShowSlider() {
    if (screens.sliderWindow->Parent() == nullptr)
        Add(screens.sliderWindow);
    sliderHidden = false;
}

void HomeScreen::ShowRegionSelection(DeviceOverlayCtrl& choices) {
    screens.roiSelectionDlg->FillChoices(&choices);
    Add(screens.roiSelectionDlg);
}

void HomeScreen::SetRegionChangedSinceTeach(bool changed) {
    regionChangedSinceTeach = changed;
}

void HomeScreen::SetOpenedFromStatistics(bool opened) {
    openedFromStatistics = opened;
}

void HomeScreen::GoHomeOnNextBack() {
    returnHomeOnBack = true;
}

void HomeScreen::RestoreStatPage() {
    if (MainFrame* frame = GetMainFrame())
        frame->Add(screens.queloStatPage);
}

void HomeScreen::SetHelpTopic(uint16_t titleSid, uint16_t bodySid) {
    screens.helpWindow->SetTopic(titleSid, bodySid);
}
