#include "gui/home/HomeScreen.h"

#include "datastore/DevSettingsAccess.h"
#include "datastore/HomeMessageBox.h"
#include "datastore/InspBuf.h"
#include "datastore/PlatformHooks.h"
#include "datastore/SidTexts.h"
#include "datastore/SystemData.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/ScreenCheck.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegProgressBar.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/AdvEditBox.h"
#include "shell/ConfigChangedMark.h"
#include "shell/DualTextButton.h"
#include "shell/EditorScrn.h"
#include "shell/HelpWnd.h"
#include "shell/HomeLinks.h"
#include "shell/Layout.h"
#include "shell/MainFrame.h"
#include "shell/MenuCtrl.h"
#include "shell/MenuPane.h"
#include "shell/MultipleRadioButtons.h"
#include "shell/Pictures.h"
#include "shell/ProgressBarWnd.h"
#include "shell/PullUpComboBox.h"
#include "shell/R8ModalMessageBox.h"
#include "shell/SensorNameEditScrn.h"
#include "shell/SliderWnd.h"
#include "shell/ZoomSliderCtrl.h"

#include <cstdio>
#include <string>

namespace {

HomeScreen* gHomeScreen = nullptr;

constexpr COLORVAL kHomeBackground = 0x0000;
constexpr COLORVAL kStatusText = 0xFFFF;
constexpr COLORVAL kYellowText = 0xFFE0;
constexpr int32_t kStatusHeight = 24;
constexpr int32_t kHomeState = 1;

constexpr uint16_t kSidHelpTitle = 782;
constexpr uint16_t kSidHomeHelpBarcodeLine = 874;
constexpr uint16_t kSidHomeHelp = 873;
constexpr uint16_t kSidInspectionName = 17;
constexpr uint16_t kSidReset = 1374;
constexpr uint16_t kSidClear = 123;
constexpr uint16_t kSidTeachPattern = 1627;
constexpr uint16_t kSidSave = 1523;
constexpr uint16_t kSidWaitingForTrigger = 1699;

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
    {1, {8, 10, 9, 14}},   {2, {8, 10, 9, 14}},  {3, {8, 10, 9, 14}},  {4, {13, 11, 9, 0}},
    {8, {13, 11, 9, 12}},  {5, {13, 11, 9, 0}},  {6, {13, 11, 9, 0}},  {7, {13, 11, 9, 0}},
    {9, {8, 11, 9, 0}},    {10, {8, 11, 9, 0}},  {11, {8, 11, 9, 0}},  {12, {8, 11, 9, 0}},
    {13, {13, 11, 9, 14}}, {14, {13, 11, 9, 14}}, {15, {13, 11, 9, 14}}, {16, {13, 11, 9, 0}},
    {18, {0, 0, 9, 0}},    {0, {0, 0, 0, 0}},
};

struct StatePair {
    int32_t current;
    int32_t next;
};
constexpr StatePair kHomeStateCycle[] = {{1, 2}, {2, 3}, {3, 1}, {9, 10}, {10, 11}, {11, 9}, {0, 0}};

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

bool isHomeState(int32_t state) {
    return state >= 1 && state <= 3;
}

void takeOff(PegThing* thing) {
    if (thing != nullptr && thing->Parent() != nullptr)
        thing->Parent()->Remove(thing);
}

void putOn(PegThing* parent, PegThing* thing) {
    if (thing != nullptr && thing->Parent() != parent)
        parent->Add(thing);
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
    return RequireScreen(
        new (std::nothrow) DualTextButton(rect, id, &released, &pressed, uint16_t(0), uint16_t(0),
                                          kStyleEnabled),
        "DualTextButton");
}

DualTextButton* textButton(const PegRect& rect, uint16_t id, const PegBitmap& released,
                           const PegBitmap& pressed, uint16_t sid) {
    DualTextButton* button = RequireScreen(
        new (std::nothrow)
            DualTextButton(rect, id, &released, &pressed, sid, uint16_t(0), kStyleEnabled),
        "DualTextButton");
    button->SetLeftFlags(kLeftTextFlags);
    return button;
}

PegRect sizedAt(int32_t left, int32_t top, const PegBitmap& image) {
    return PegRect(left, top, left + image.width - 1, top + image.height - 1);
}

std::u16string widen(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string outcomeText(const Inspection& inspection) {
    char line[64] = {};
    std::snprintf(line, sizeof line, "%s   Frame %d", OutcomeText(inspection.InspectionOutcome),
                  inspection.InspFrameNumber);
    return widen(line);
}

PegRect imagePaneRect(const PegRect& home) {
    const int32_t left = home.left + (home.Width() - kImagePaneWidth) / 2;
    const int32_t top = home.top + kStatusHeight + 4;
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

} // namespace

HomeScreen::HomeScreen(int32_t left, int32_t top)
    : HomeScreenBase(
          PegRect(left, top, left + LogicalScreenWidth() - 1, top + LogicalScreenHeight() - 1)) {
    SetColor(kHomeBackground);
    gHomeScreen = this;
    SetHomeLinks(homeLinks());
    BuildScreens();
    setSelectionLock();
    imageIcon = RequireScreen(
        new (std::nothrow) PegIcon(PegRect(), &imageIconBitmap, kImageIconId, kImageIconStyle),
        "PegIcon");
    imageIcon->RemoveStatus(kStartStatus);
    AddToEnd(imageIcon);
    Center(imageIcon);
    setHomeHelp();
    imageView->SetShowAllMatches(false);
    SetHomeMessageBox(showHomeMessageBox);
    menus = new HomeMenus(*this);
}

HomeScreen::~HomeScreen() {
    delete menus;
    SetHomeMessageBox(nullptr);
    SetHomeLinks(HomeLinks());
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
// ends the start-up (RequireScreen), so no pointer below is ever null.
void HomeScreen::BuildScreens() {
    imageView = RequireScreen(new (std::nothrow) ImageAnnotation(PegRect()), "ImageAnnotation");
    liveOverlay =
        RequireScreen(new (std::nothrow) DeviceOverlayCtrl(), "DeviceOverlayCtrl");
    logOverlay =
        RequireScreen(new (std::nothrow) DeviceOverlayCtrl(), "DeviceOverlayCtrl");
    logOverlay->selectionLocked = true;
    overlay = liveOverlay;
    Add(imageView);
    Add(overlay);
    logView = false;

    mainMenu = RequireScreen(new (std::nothrow) MainMenu, "MainMenu");
    helpWindow = RequireScreen(new (std::nothrow) HelpWnd(GetWindowBodyRect()), "HelpWnd");
    inspDetailsWnd =
        RequireScreen(new (std::nothrow) DisplayInspDetailsWnd, "DisplayInspDetailsWnd");
    sliderWindow = RequireScreen(new (std::nothrow) SliderWnd, "SliderWnd");
    progressWindow = RequireScreen(new (std::nothrow) ProgressBarWnd, "ProgressBarWnd");
    radioButtons = RequireScreen(new (std::nothrow) MultipleRadioButtons, "MultipleRadioButtons");
    status = RequireScreen(
        new (std::nothrow) PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyLeft, &kLatinFont17),
        "PegPrompt");
    status->SetColor(kHomeBackground);
    status->SetTextColors(kStatusText, kStatusText);
    toolLabel = RequireScreen(
        new (std::nothrow) PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyRight, &kLatinFont17),
        "PegPrompt");
    toolLabel->SetColor(kHomeBackground);
    toolLabel->SetTextColors(kStatusText, kStatusText);
    Add(status);
    Add(toolLabel);
    menuPane = RequireScreen(new (std::nothrow) MenuCtrl, "MenuCtrl");

    progressBar = RequireScreen(
        new (std::nothrow) PegProgressBar(GetBottomTextLineRect(), kProgressBarStyle, 0, 10, 0),
        "PegProgressBar");
    focusLine = RequireScreen(new (std::nothrow) PegTextBox(GetBottomBarRect(), 0, kFocusLineStyle,
                                                            nullptr, kFocusLineLength,
                                                            &kLatinFont17),
                              "PegTextBox");
    focusLine->SetTextColors(kYellowText, kYellowText);
    focusLine->SetColor(0);
    focusLine->RemoveStatus(kThingEnabled);
    if (!IsFirstGeneration()) {
        inspectionNameButton = textButton(PegRect(), kInspectionNameButtonId, kWideButton,
                                          kWideButtonPressed, kSidInspectionName);
        inspectionNameButton->SetLeftStyle(kStatusText, &kLatinFont17);
    }
    messageBox =
        RequireScreen(new (std::nothrow) R8ModalMessageBox(LogicalScreenRect()), "R8ModalMessageBox");
    buildEdgeButtons();

    sharedEditBox = RequireScreen(
        new (std::nothrow) AdvEditBox(PegRect(0, 0, 50, 50), kSharedEditBoxId, kSharedEditBoxStyle,
                                      nullptr, 0, kSharedEditCapacity, true, true),
        "AdvEditBox");
    sharedEditBox->RemoveStatus(kStartStatus);
    editorScreen = RequireScreen(new (std::nothrow) EditorScrn, "EditorScrn");
    comboBox = RequireScreen(
        new (std::nothrow) PullUpComboBox(GetBottomRowsRect(1), kComboBoxId,
                                          uint16_t(kStyleEnabled | kFrameThin | kComboBoxExtraStyle)),
        "PullUpComboBox");
    sensorNameEditScreen = RequireScreen(new (std::nothrow) SensorNameEditScrn, "SensorNameEditScrn");
    sensorNameEditScreen->Resize(LogicalScreenRect());
    pendingLine = RequireScreen(new (std::nothrow) PegPrompt(pendingLineRect(), u"Pending: \"Area0\".",
                                                             kPendingLineId, kPendingLineStyle,
                                                             &kLatinFont12),
                                "PegPrompt");
    pendingLine->SetTextColors(0xFFFF, 0xFFFF);
    ResetZoom();
    RelayoutScreens(mReal);
}

void HomeScreen::buildEdgeButtons() {
    homeButton = cornerButton(GetTopLeftCornerRect(), kHomeButtonId, kHomeButton, kHomeButtonPressed);
    mainMenuButton = cornerButton(GetBottomLeftCornerRect(), kMainMenuButtonId, kMenuButton,
                                  kMenuButtonPressed);
    displayModeButton = cornerButton(GetTopLeftCornerRect(), kDisplayModeButtonId,
                                     kDisplayAnnotatedButton, kDisplayAnnotatedButtonPressed);
    helpButton = cornerButton(GetTopRightCornerRect(), kHelpButtonId, kHelpButton, kHelpButtonPressed);
    resetButton = textButton(GetBottomCenterButtonRect(), kResetButtonId, kStandardButton,
                             kStandardButtonPressed, kSidReset);
    clearButton = textButton(GetBottomCenterButtonRect(), kClearButtonId, kStandardButton,
                             kStandardButtonPressed, kSidClear);
    backButton = cornerButton(GetBottomLeftCornerRect(), kBackButtonId, kBackButton, kBackButtonPressed);
    logNoticeButton = cornerButton(GetBottomRightCornerRect(), kLogNoticeButtonId, kDoneButton,
                                   kDoneButtonPressed);
    triggerButton = cornerButton(GetBottomRightCornerRect(), kTriggerButtonId, kTriggerButton,
                                 kTriggerButtonPressed);
    addMaskButton = cornerButton(PegRect(), kAddMaskButtonId, kAddMaskButton, kAddMaskButtonPressed);
    deleteMaskButton =
        cornerButton(PegRect(), kDeleteMaskButtonId, kDeleteMaskButton, kDeleteMaskButtonPressed);
    shapeButton = cornerButton(PegRect(), kShapeButtonId, kShapeButton, kShapeButtonPressed);
    zoomInButton = cornerButton(GetRightEdgeUpperButtonRect(), kZoomInButtonId, kZoomInButton,
                                kZoomInButtonPressed);
    zoomOutButton = cornerButton(GetRightEdgeMiddleButtonRect(), kZoomOutButtonId, kZoomOutButton,
                                 kZoomOutButtonPressed);
    sliderHideButton =
        cornerButton(PegRect(), kSliderHideButtonId, kCloseButton, kCloseButtonPressed);
    zoomLabel = RequireScreen(new (std::nothrow) PegPrompt(GetRightEdgeLowerButtonRect(), u"1x",
                                                           kZoomLabelId, kZoomLabelStyle,
                                                           &kLatinFont17),
                              "PegPrompt");
    zoomLabel->SetTextColors(kYellowText, kYellowText);
    teachButton = textButton(GetBottomRightButtonRect(), kTeachButtonId, kStandardButton,
                             kStandardButtonPressed, kSidTeachPattern);
    saveButton = textButton(GetBottomCenterButtonRect(), kSaveButtonId, kStandardButton,
                            kStandardButtonPressed, kSidSave);
}

void HomeScreen::destroyScreens() {
    // Each is taken off whatever it is attached to first: an attached
    // parent does not own it, and must not destroy it a second time.
    PegThing* things[] = {imageIcon,        pendingLine,     sensorNameEditScreen, comboBox,
                          editorScreen,     sharedEditBox,   saveButton,           teachButton,
                          zoomLabel,        sliderHideButton, zoomOutButton,       zoomInButton,
                          shapeButton,      deleteMaskButton, addMaskButton,       triggerButton,
                          logNoticeButton,  backButton,      clearButton,          resetButton,
                          helpButton,       displayModeButton, mainMenuButton,     homeButton,
                          messageBox,       inspectionNameButton, focusLine,       progressBar,
                          menuPane,         toolLabel,       status,               radioButtons,
                          progressWindow,   sliderWindow,    inspDetailsWnd,       helpWindow,
                          mainMenu,         logOverlay,      liveOverlay,          imageView};
    for (PegThing* thing : things) {
        takeOff(thing);
        delete thing;
    }
    messageBox = nullptr;
}

PegThing* HomeScreen::Control(uint16_t id) const {
    PegThing* controls[] = {displayModeButton, helpButton,     mainMenuButton,   backButton,
                            logNoticeButton,   homeButton,     triggerButton,    resetButton,
                            zoomInButton,      zoomOutButton,  zoomLabel,        sliderHideButton,
                            teachButton,       saveButton,     clearButton,      inspectionNameButton,
                            pendingLine,       addMaskButton,  deleteMaskButton, shapeButton,
                            imageIcon,         comboBox};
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

void HomeScreen::RelayoutScreens(const PegRect& rect) {
    placeEdgeControls();
    liveOverlay->Resize(imagePaneRect(rect));
    logOverlay->Resize(imagePaneRect(rect));
    imageView->Resize(imagePaneRect(rect));
    imageView->fullRender = true;
    sliderWindow->Resize();
    focusLine->Resize(GetBottomBarRect());
    for (PegThing* centred : {static_cast<PegThing*>(mainMenu), static_cast<PegThing*>(menuPane),
                              static_cast<PegThing*>(radioButtons),
                              static_cast<PegThing*>(helpWindow)}) {
        if (centred->Parent() != nullptr)
            centred->Parent()->Center(centred);
    }
    if (menuPane->Parent() != nullptr)
        menuPane->UpdateScrollBar();
    inspDetailsWnd->Relayout(rect);
    messageBox->Resize(LogicalScreenRect());
    editorScreen->Resize(rect);
    sensorNameEditScreen->Resize(rect);
    placeInspectionNameButton();
    Resize(rect);
    status->Resize(PegRect(rect.left + 44, rect.top, rect.left + rect.Width() / 2,
                           rect.top + kStatusHeight - 1));
    toolLabel->Resize(PegRect(rect.left + rect.Width() / 2 + 1, rect.top, rect.right - 44,
                              rect.top + kStatusHeight - 1));
    Center(imageIcon != nullptr ? imageIcon : static_cast<PegThing*>(imageView));
    resetButton->Resize(GetBottomCenterButtonRect());
    clearButton->Resize(GetBottomCenterButtonRect());
    comboBox->Resize(GetBottomRowsRect(kComboBoxRows));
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
    applyStateContent(state, layoutState);
    if (isHomeState(state))
        lastHomeState = state;
    imageView->RefreshPane();
    if (isHomeState(state)) {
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
        overlay->SetVisibility(overlay->visibilityMode);
        showActiveFrame(true, true);
        [[fallthrough]];
    case 9:
    case 13:
        putOn(this, zoomInButton);
        putOn(this, zoomOutButton);
        if (imageView->GetZoom() > 0)
            putOn(this, zoomLabel);
        imageView->SetAnnotationEnabled(true);
        imageView->SetMarkResults(true);
        overlay->enabled = true;
        if (isHomeState(previous))
            setHomeHelp();
        takeOff(resetButton);
        return;
    case 2:
    case 10:
    case 14:
        ShowZoomControls();
        imageView->SetAnnotationEnabled(true);
        imageView->SetMarkResults(false);
        overlay->enabled = true;
        ShowStatPage(false);
        return;
    case 3:
    case 11:
        HideZoomControls();
        imageView->SetAnnotationEnabled(true);
        imageView->SetMarkResults(false);
        overlay->enabled = false;
        ShowStatisticsView();
        return;
    case 4:
        ShowZoomControls();
        imageView->SetAnnotationEnabled(true);
        imageView->SetMarkResults(true);
        overlay->enabled = true;
        ShowStatPage(false);
        return;
    case 12:
        HideZoomControls();
        imageView->SetAnnotationEnabled(false);
        imageView->SetMarkResults(false);
        overlay->enabled = false;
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
    progressWindow->CreateControls();
    SetLayoutState(kHomeState, 0);
    putOn(this, zoomInButton);
    putOn(this, zoomOutButton);
    ShowWaitingForTrigger();
}

int HomeScreen::Message(const PegMessage& message) {
    if (IsSignal(message.type) && SignalCode(message.type) == kSignalClicked) {
        onClicked(SignalId(message.type));
        return 0;
    }
    switch (message.type) {
    case kMsgShow: {
        OnShow();
        const int result = HomeScreenBase::Message(message);
        if (MainFrame* frame = GetMainFrame())
            frame->RunNextInspection();
        statusNormal = true;
        return result;
    }
    case kMsgLeftUp:
        if (sliderWindow->Parent() != nullptr && sliderWindow->ZoomSlider() != nullptr)
            sliderWindow->ZoomSlider()->PointerUp();
        return HomeScreenBase::Message(message);
    case kMsgShowHomeControls:
        SetHomeControlsVisible(true);
        return 0;
    case kMsgRegionSelected:
        StartRoiEdit(0);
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
        menus->ShowMainMenu();
        return;
    case kBackButtonId:
        GoBack();
        return;
    case kHomeButtonId:
        overlay->EndEditAndNotify();
        ReturnHome();
        return;
    case kTriggerButtonId:
        onTriggerClicked();
        return;
    case 15:
        overlay->teachStatusShown = true;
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
    takeOff(sliderWindow);
    overlay->selectionLocked = true;
    sliderHidden = true;
    imageView->SetMarkResults(false);
    showActiveFrame(true, false);
    redrawMainFrame();
}

// The start-up error box ends the program itself when it is answered; any
// other answer goes on to the box's own callback and closes the box.
void HomeScreen::onBoxResult(const PegMessage& message) {
    if (messageBox != nullptr && !messageBox->InModalLoop())
        messageBox->Close();
}

void HomeScreen::showActiveFrame(bool keepImage, bool skipMarks) {
    MainFrame* frame = GetMainFrame();
    if (frame != nullptr && frame->GetActiveInspBuf() != nullptr)
        imageView->ShowFrame(frame->GetActiveInspBuf(), keepImage ? 1 : 0, skipMarks ? 1 : 0);
}

void HomeScreen::redrawMainFrame() {
    if (MainFrame* frame = GetMainFrame())
        frame->Redraw();
}

// The device lock holds the selection as well as a busy sensor does: Home
// must not undo a lock.
void HomeScreen::setSelectionLock() {
    overlay->selectionLocked = IsSensorBusy() || IsDeviceLocked();
}

void HomeScreen::setHomeHelp() {
    helpWindow->SetTopic(kSidHelpTitle,
                         IsMarqProductLine() ? kSidHomeHelpBarcodeLine : kSidHomeHelp);
}

void HomeScreen::RestoreHelpTopic() {
    if (returnHomeOnBack) {
        setHomeHelp();
        return;
    }
    if (!isHomeState(layoutState))
        menuPane->SetHelpTopic();
}

void HomeScreen::ShowHelp() {
    putOn(Parent() != nullptr ? Parent() : this, helpWindow);
    helpWindow->ShowTopic();
}

void HomeScreen::ResetZoom() {
    SetZoomLabel(1);
    imageView->SetZoom(1);
}

void HomeScreen::SetZoomLabel(int32_t level) {
    char text[16] = {};
    std::snprintf(text, sizeof text, "%d x", level);
    zoomLabel->DataSet(widen(text).c_str());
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

void HomeScreen::ZoomIn() {
    const int32_t zoom = imageView->GetZoom();
    if (zoom >= 16)
        return;
    imageView->SetZoom(zoom == 0 ? 1 : zoom * 2);
    SetZoomLabel(imageView->GetZoom());
    imageView->RenderImage(0, 0);
}

void HomeScreen::ZoomOut() {
    const int32_t zoom = imageView->GetZoom();
    if (zoom <= 0)
        return;
    imageView->SetZoom(zoom == 1 ? 0 : zoom / 2);
    SetZoomLabel(imageView->GetZoom());
    imageView->RenderImage(0, 0);
}

void HomeScreen::ShowStatPage(bool show) {
    if (show) {
        ShowStatisticsView();
        return;
    }
    if (isHomeState(layoutState))
        setHomeHelp();
    takeOff(resetButton);
}

void HomeScreen::ShowStatisticsView() {
    if (inspDetailsWnd->Parent() != nullptr)
        inspDetailsWnd->Refresh();
}

void HomeScreen::RefreshStatPage() {}

void HomeScreen::RefreshStatusText() {}

void HomeScreen::UpdateInspectionNameButton(bool show) {
    if (inspectionNameButton == nullptr)
        return;
    if (!show || logView) {
        takeOff(inspectionNameButton);
        redrawMainFrame();
        return;
    }
    putOn(this, inspectionNameButton);
}

void HomeScreen::ShowWaitingForTrigger() {
    if (logView) {
        takeOff(pendingLine);
        return;
    }
    putOn(this, pendingLine);
    pendingLine->DataSet(LookupSidText(kSidWaitingForTrigger));
    redrawMainFrame();
}

void HomeScreen::SetHomeControlsVisible(bool visible) {}

void HomeScreen::StartRoiEdit(int32_t mode) {}

void HomeScreen::AcceptRoiEdit() {}

void HomeScreen::UpdateOverlaysFromResults(InspBuf& buffer) {
    SetToolLabel(u"");
    status->DataSet(outcomeText(buffer.inspection).c_str());
}

void HomeScreen::SetToolLabel(const char16_t* name) {
    toolLabel->DataSet(name != nullptr ? name : u"");
}

const std::u16string& HomeScreen::StatusText() const {
    return status->Text();
}

const std::u16string& HomeScreen::ToolLabel() const {
    return toolLabel->Text();
}

void HomeScreen::SetLogViewMode(bool on, bool skipMainFrame) {
    if (!skipMainFrame && GetMainFrame() != nullptr)
        GetMainFrame()->SetLogViewMode(on);
    logView = on;
}

void HomeScreen::saveMarkedChange() {
    if (ConfigChangedMark == 0)
        return;
    SaveSystemConfig();
    ConfigChangedMark = 0;
}

void HomeScreen::GoBack() {
    if (logView) {
        SetLogViewMode(false, false);
        return;
    }
    const bool home = menus->GoBack();
    saveMarkedChange();
    if (home)
        SetLayoutState(lastHomeState, 0);
}

void HomeScreen::ReturnHome() {
    menus->ReturnHome();
    saveMarkedChange();
    sliderHidden = false;
    SetLayoutState(lastHomeState, 0);
    setSelectionLock();
    redrawMainFrame();
}
