// The home screen made: every screen, window and dialog built once at
// start-up and linked to the others, the edge controls, and all of them
// destroyed at the end.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/HomeMessageBox.h"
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
#include "platform/peg/PegFont.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegProgressBar.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPane.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/screens/EditorScrn.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/ProgressBarWnd.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/R8ModalMessageBox.h"

namespace {

// The one home screen, reached by the plain functions and captureless lambdas below, which have no
// object of their own to work on. The constructor sets it before any screen is built and the
// destructor clears it at the very end, so each user tests it for null.
HomeScreen* gHomeScreen = nullptr;

constexpr COLORVAL kHomeBackground = 0x0000;
constexpr COLORVAL kStatusText = 0xFFFF;
constexpr COLORVAL kYellowText = 0xFFE0;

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
constexpr uint16_t kComboBoxExtraStyle = 130;
constexpr uint16_t kImageIconStyle = 1;
// Taken off the icon and the shared edit box when they are made.
constexpr uint16_t kStartStatus = 0x8000;

// Makes a button that shows pictures alone: both text ids are 0. The non-throwing new gives null
// when memory runs out, and RequireScreen deals with that in one place. The pictures are handed
// over by address, so pass lasting bitmaps, not temporaries. The button is returned without being
// attached.
DualTextButton* cornerButton(const PegRect& rect, uint16_t id, const PegBitmap& released,
                             const PegBitmap& pressed) {
    return RequireScreen(new (std::nothrow) DualTextButton(rect, id, &released, &pressed,
                                                           uint16_t(0), uint16_t(0), kStyleEnabled),
                         "DualTextButton");
}

// The same kind of button with one line of text: sid fills the first text id and the second stays
// 0. The flags for the left text are set after the button is known to exist.
DualTextButton* textButton(const PegRect& rect, uint16_t id, const PegBitmap& released,
                           const PegBitmap& pressed, uint16_t sid) {
    DualTextButton* button =
        RequireScreen(new (std::nothrow) DualTextButton(rect, id, &released, &pressed, sid,
                                                        uint16_t(0), kStyleEnabled),
                      "DualTextButton");
    button->SetLeftFlags(kLeftTextFlags);
    return button;
}

// Registered with SetHomeMessageBox so that code without a home screen pointer can show a message
// with an OK button. The box is opened on the home screen's parent, not on the home screen itself.
// Without a home screen or a box the message is dropped silently.
void showHomeMessageBox(uint16_t titleSid, uint16_t textSid) {
    if (gHomeScreen != nullptr && gHomeScreen->messageBox != nullptr)
        gHomeScreen->messageBox->ShowSid(titleSid, textSid, gHomeScreen->Parent(), kBoxOk);
}

// Builds the table through which shared widgets reach the home screen without knowing its class.
// The lambdas capture nothing and look up gHomeScreen at each call, so a link used when there is
// no home screen does nothing instead of following an old pointer.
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
        // This link depends on the main frame and not on the home screen, so it tests that pointer
        // instead.
        if (GetMainFrame() != nullptr)
            GetMainFrame()->Redraw();
    };
    // The return type is written out because the expression would otherwise give the overlay's own
    // pointer type. The overlay is asked for at each call, since the home screen has two of them
    // and the current one can change.
    links.imagePane = []() -> PegThing* {
        return gHomeScreen != nullptr ? &gHomeScreen->Overlay() : nullptr;
    };
    // The constructor calls this before BuildScreens, so there is no help window to give yet.
    links.helpWindow = nullptr;
    return links;
}

// The keyboard editor moves the compare data through the setup screens'
// routines.
CompareDataLinks compareDataLinks() {
    CompareDataLinks links;
    links.showInEdit = [](AdvEditBox& box) { ShowCompareDataInEdit(box); };
    // The link's signature carries a number that ReadCompareDataFromEdit does not take, so the
    // parameter is left unnamed and dropped.
    links.readFromEdit = [](AdvEditBox& box, int32_t) { ReadCompareDataFromEdit(box); };
    return links;
}

} // namespace

// The rectangle counts its right and bottom edges as part of the screen, hence the - 1: at left 0
// a logical width of 640 would give a right edge of 639. The body then works in a fixed order:
// global pointer, links, screens, the hooks that need those screens, and the menus last.
HomeScreen::HomeScreen(int32_t left, int32_t top)
    : HomeScreenBase(
          PegRect(left, top, left + LogicalScreenWidth() - 1, top + LogicalScreenHeight() - 1)) {
    SetColor(kHomeBackground);
    // Set ahead of the links and BuildScreens, so that a screen calling back while it is being
    // made finds the home screen.
    gHomeScreen = this;
    SetHomeLinks(homeLinks());
    SetCompareDataLinks(compareDataLinks());
    BuildScreens();
    setSelectionLock();
    // The icon starts with an empty rectangle and no picture. It is made here rather than in
    // BuildScreens, but destroyScreens deletes it with the others.
    imageIcon = RequireScreen(
        new (std::nothrow) PegIcon(PegRect(), nullptr, kImageIconId, kImageIconStyle), "PegIcon");
    imageIcon->RemoveStatus(kStartStatus);
    AddToEnd(imageIcon);
    Center(imageIcon);
    imageView->SetHost(this);
    // From here on the overlays' view source is the image view. The destructor has to withdraw it
    // before the image view is deleted.
    SetOverlayViewSource(imageView);
    setHomeHelp();
    SetShowAllMatches(false);
    // Registered after BuildScreens, when messageBox exists.
    SetHomeMessageBox(showHomeMessageBox);
    // Made last because it keeps working on this object and on the filled screens table; the menu
    // nodes' calls go through it.
    menus = new HomeMenus(*this, screens);
}

// Undoes the constructor from the outside in: the hooks and links that could lead into the screens
// are withdrawn first, then the screens are destroyed. A hook left in place would point at deleted
// objects.
HomeScreen::~HomeScreen() {
    SetOverlayViewSource(nullptr);
    // Deleted while the screens it refers to still exist.
    delete menus;
    SetHomeMessageBox(nullptr);
    // Empty tables take the place of the real ones, so no link into this object stays registered.
    SetHomeLinks(HomeLinks());
    SetCompareDataLinks(CompareDataLinks());
    destroyScreens();
    // Cleared only when it still points here, so a home screen made later keeps its own entry.
    if (gHomeScreen == this)
        gHomeScreen = nullptr;
}

HomeScreenBase* HomeScreen::Create(int32_t left, int32_t top) {
    // Returned as the base class, so the caller can make the home screen without knowing
    // HomeScreen.
    return new HomeScreen(left, top);
}

HomeScreen* GetHomeScreen() {
    // Null before the home screen is made and after it is gone. While the constructor runs it is
    // already set, although screens further down in BuildScreens may not exist yet.
    return gHomeScreen;
}

// Every screen is made once here and kept: a screen that cannot be made
// ends the start-up (MakeScreen), so no pointer below is ever null. None is
// attached here but the image view and the live overlay control; each
// other screen is added where it is opened.
void HomeScreen::BuildScreens() {
    imageView = MakeScreen<ImageAnnotation>("ImageAnnotation");
    // Two overlay controls are kept, one for the live picture and one for logged frames; overlay
    // merely points at the one in use and owns nothing. That is why destroyScreens deletes
    // liveOverlay and logOverlay but not overlay.
    liveOverlay = MakeScreen<DeviceOverlayCtrl>("DeviceOverlayCtrl");
    logOverlay = MakeScreen<DeviceOverlayCtrl>("DeviceOverlayCtrl");
    // Locked from the start, so regions are not selected on a logged frame. SetLiveOverlayLocked
    // switches the same flag for the live overlay.
    logOverlay->selectionLocked = 1;
    overlay = liveOverlay;
    Add(overlay);
    // Has to agree with overlay: false goes with the live control that was just attached.
    logView = false;

    screens.mainMenu = MakeScreen<MainMenu>("MainMenu");
    screens.logViewerWnd = MakeScreen<LogViewerWnd>("LogViewerWnd", mReal);
    screens.helpWindow = MakeScreen<HelpWnd>("HelpWnd");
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
    // A text box used for display alone: its enabled status is taken off so that it does not take
    // input. HomeMenus::FocusPanel hands it out as the panel of the focus view.
    focusLine = MakeScreen<PegTextBox>("PegTextBox", GetBottomBarRect(), uint16_t(0),
                                       kFocusLineStyle, nullptr, kFocusLineLength, &kLatinFont17);
    focusLine->SetTextColors(kYellowText, kYellowText);
    focusLine->SetColor(0);
    focusLine->RemoveStatus(kThingEnabled);
    // First generation models go without this button, so code that uses inspectionNameButton must
    // allow for null, as Control does. Its rectangle is still empty here.
    if (!IsFirstGeneration()) {
        inspectionNameButton = textButton(PegRect(), kInspectionNameButtonId, kWideButton,
                                          kWideButtonPressed, kSidInspectionName);
        inspectionNameButton->SetLeftStyle(kStatusText, &kLatinFont17);
    }
    messageBox = MakeScreen<R8ModalMessageBox>("R8ModalMessageBox", LogicalScreenRect());
    buildEdgeButtons();
    screens.inspLogNavCtrl = MakeScreen<InspLogNavCtrl>("InspLogNavCtrl");
    // Needs the log viewer, made near the top. The control is linked to it once and holds the link
    // for as long as both exist.
    screens.inspLogNavCtrl->SetTarget(screens.logViewerWnd);
    teachButton = textButton(GetBottomRightButtonRect(), kTeachButtonId, kStandardButton,
                             kStandardButtonPressed, kSidTeachPattern);
    // Stands in the same bottom centre place as the reset and clear buttons, so they cannot be
    // shown together without covering each other.
    saveButton = textButton(GetBottomCenterButtonRect(), kSaveButtonId, kStandardButton,
                            kStandardButtonPressed, kSidSave);

    screens.roiAndMaskEnableScrn = MakeScreen<ROIAndMaskEnableScrn>("ROIAndMaskEnableScrn");
    screens.barcodeTypeSelScrn = MakeScreen<BarcodeTypeSelScrn>("BarcodeTypeSelScrn");
    screens.dmParamsScrn = MakeScreen<DMParamsScrn>("DMParamsScrn");
    screens.dmFiltersScrn = MakeScreen<DMFiltersScrn>("DMFiltersScrn");
    screens.linearParamsScrn = MakeScreen<LinearParamsScrn>("LinearParamsScrn");
    screens.pharmacodeParamsScrn = MakeScreen<PharmacodeParamsScrn>("PharmacodeParamsScrn");
    screens.qrCodeParamsScrn = MakeScreen<QRCodeParamsScrn>("QRCodeParamsScrn");
    // The two Data Matrix screens lead to each other, so the links are set when both exist. Like
    // the other links in this function they carry no ownership.
    screens.dmParamsScrn->SetFiltersScreen(screens.dmFiltersScrn);
    screens.dmFiltersScrn->SetParamsScreen(screens.dmParamsScrn);
    screens.barcodeCountScrn = MakeScreen<BarcodeCountScrn>("BarcodeCountScrn");
    screens.marqSetCompareDataScrn = MakeScreen<MarqSetCompareDataScrn>("MarqSetCompareDataScrn");
    screens.barcodeDataCompareScrn = MakeScreen<BarcodeDataCompareScrn>("BarcodeDataCompareScrn");
    screens.marqMaskEdit = MakeScreen<MarqMaskEdit>("MarqMaskEdit");

    // One edit box serves as a shared part instead of one for each screen. Its rectangle here is
    // just a start value of 50 by 50, and it is not attached.
    screens.sharedEditBox =
        MakeScreen<AdvEditBox>("AdvEditBox", PegRect(0, 0, 50, 50), kSharedEditBoxId,
                               kSharedEditBoxStyle, nullptr, 0, kSharedEditCapacity, true, true);
    screens.sharedEditBox->RemoveStatus(kStartStatus);
    screens.editorScreen = MakeScreen<EditorScrn>("EditorScrn");
    // Hands over the edit box, the editor screen and the mask editor, so all three must be made
    // above this line. They remain the home screen's to delete.
    screens.marqSetCompareDataScrn->SetSharedParts(screens.sharedEditBox, screens.editorScreen,
                                                   screens.marqMaskEdit);

    screens.serialPortSettingScrn = MakeScreen<SerialPortSettingScrn>("SerialPortSettingScrn");
    screens.channelConnectScrn = MakeScreen<ChannelConnectScrn>("ChannelConnectScrn");
    screens.delimitersScrn = MakeScreen<DelimitersScrn>("DelimitersScrn");
    screens.channelLogWnd = MakeScreen<ChannelLogWnd>("ChannelLogWnd");
    screens.channelLogDetail = MakeScreen<ChannelLogDetail>("ChannelLogDetail");
    screens.portStatusScrn = MakeScreen<PortStatusScrn>("PortStatusScrn");
    screens.portErrorsScrn = MakeScreen<PortErrorsScrn>("PortErrorsScrn");
    // These three screens form a chain: the settings screen knows the status screen, the status
    // screen knows the settings and the errors screens, and the errors screen leads back to
    // status. The links are set after the last of the three is made.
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
    // The custom map screen is the editor for this map screen and, a few lines down, for the
    // Profinet module map too. The same object serves both, so what one leaves in it is there when
    // the other opens it.
    screens.industrialEthMapScrn->SetEditor(screens.industrialEthernetCustomMapScrn);
    screens.industrialEthConnectScrn->SetFormatScreen(screens.industrialEthernetSettingScrn);
    screens.profinetModuleMapScrn = MakeScreen<ProfinetModuleMapScrn>("ProfinetModuleMapScrn");
    screens.profinetModuleMapScrn->SetCustomMapEditor(screens.industrialEthernetCustomMapScrn);

    screens.inspectionNumberScrn = MakeScreen<InspectionNumberScrn>("InspectionNumberScrn");
    screens.portEditScrn = MakeScreen<PortEditScrn>("PortEditScrn");
    screens.outputSignalScrn = MakeScreen<OutputSignalScrn>("OutputSignalScrn");
    screens.outputSignalMapScrn = MakeScreen<OutputSignalMapScrn>("OutputSignalMapScrn");
    // Joining the style flags with | widens them to int, so the result is cast back to the 16 bits
    // the constructor takes. Control finds this box by kComboBoxId like an edge button.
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

    // Holds the pattern state that the screens below work on. It is not in the list destroyScreens
    // walks, and is deleted there on its own.
    screens.storedPatterns = MakeScreen<StoredPatterns>("StoredPatterns");
    screens.storedPatternsScrn = MakeScreen<StoredPatternsScrn>("StoredPatternsScrn");
    screens.storedPatternsListViewScrn =
        MakeScreen<StoredPatternsListViewScrn>("StoredPatternsListViewScrn");
    screens.sortPassCriteria = MakeScreen<SortPassCriteria>("SortPassCriteria");
    screens.sortPatternEditScrn = MakeScreen<SortPatternEditScrn>("SortPatternEditScrn");
    // Both screens get the same StoredPatterns object, so a change made through one is seen by the
    // other, and each gets the other screen to move between them. This has to wait until all three
    // are made.
    screens.storedPatternsScrn->Attach(screens.storedPatterns, screens.sortPatternEditScrn);
    screens.sortPatternEditScrn->Attach(screens.storedPatterns, screens.storedPatternsScrn);

    pendingLine = MakeScreen<PegPrompt>("PegPrompt", pendingLineRect(), u"Pending: \"Area0\".",
                                        kPendingLineId, kPendingLineStyle, &kLatinFont12);
    pendingLine->SetTextColors(kStatusText, kStatusText);
    screens.roiSelectionDlg = MakeScreen<ROISelectionDlg>("ROISelectionDlg");

    // Comes after the zoom buttons, the zoom label and the image view have been made.
    ResetZoom();
    // Runs last, when every screen and button exists. The inspection name, mask, shape and slider
    // hide buttons have had nothing but an empty rectangle up to this point.
    RelayoutScreens(mReal);
}

// Makes the edge controls without attaching them. Several share a place by design: home and
// display mode at the top left, main menu and back at the bottom left, log notice and trigger at
// the bottom right, reset and clear at the bottom centre. Whoever shows one of a pair has to take
// the other off.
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
    // The two mask buttons, the shape button and the slider hide button have no fixed corner, so
    // they start with an empty rectangle.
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
    // A prompt rather than a button, so it is made here directly with the same null check as the
    // helpers use. Its start text matches an unzoomed picture.
    zoomLabel =
        RequireScreen(new (std::nothrow) PegPrompt(GetRightEdgeLowerButtonRect(), u"1x",
                                                   kZoomLabelId, kZoomLabelStyle, &kLatinFont17),
                      "PegPrompt");
    zoomLabel->SetTextColors(kYellowText, kYellowText);
}

// Deletes what BuildScreens made, in about the reverse order, so that later screens go before the
// ones they were linked to. The list is kept by hand: a new screen needs one entry here. Left out,
// it is never deleted; entered twice, it is deleted twice.
void HomeScreen::destroyScreens() {
    // Every screen on every model; each is taken off whatever it is
    // attached to first: an attached parent does not own it, and must not
    // destroy it a second time.
    PegThing* things[] = {imageIcon,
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
        // Must come before the delete, or the parent would keep a pointer to a destroyed child.
        // The inspection name button's entry can be null on a first generation model, where the
        // delete does nothing.
        takeOff(thing);
        delete thing;
    }
    // Goes after the loop, when the pattern screens that were given this object through Attach no
    // longer exist.
    delete screens.storedPatterns;
    // Made first and deleted last, after both overlays. The destructor has already withdrawn it as
    // the overlay view source.
    delete imageView;
    // Cleared because gHomeScreen still points here until the destructor ends, and
    // showHomeMessageBox tests this pointer before using it.
    messageBox = nullptr;
}

// Finds a control by id whether or not it is attached, so a result does not mean the control is
// visible. The list is put together from the members at each call. The focus line and the message
// box are not in it, and asking for their ids gives null.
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
    // An id outside the list ends here, so a caller passing one that is not fixed has to check the
    // result.
    return nullptr;
}
