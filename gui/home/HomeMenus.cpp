#include "gui/home/HomeMenus.h"

#include "datastore/InspAccess.h"
#include "datastore/PlatformHooks.h"
#include "datastore/SidTexts.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/InspectionNumberScrn.h"
#include "gui/setup/ResolutionScrn.h"
#include "gui/system/TriggerModesScrn.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/DualTextButton.h"
#include "shell/HelpWnd.h"
#include "shell/HomeLinks.h"
#include "shell/Layout.h"
#include "shell/MainFrame.h"
#include "shell/MenuCtrl.h"
#include "shell/MenuPageTable.h"
#include "shell/MultipleRadioButtons.h"
#include "shell/Pictures.h"
#include "shell/R8ModalMessageBox.h"
#include "shell/SensorNameEditScrn.h"
#include "shell/SliderWnd.h"

namespace {

constexpr int32_t kHomeLayout = 1;
constexpr int32_t kMainMenuLayout = 5;
constexpr int32_t kInspectionPageLayout = 6;
constexpr int32_t kMenuPageLayout = 7;
constexpr uint16_t kMainMenuHelpSid = 1170;

// The inspection pages show the image beside them.
bool isInspectionPage(int32_t page) {
    return page == 4 || (page >= 7 && page <= 13) || page == 16 || page == 17 || page == kToolPage;
}

void takeOff(PegThing* thing) {
    if (thing != nullptr && thing->Parent() != nullptr)
        thing->Parent()->Remove(thing);
}

} // namespace

HomeMenus::HomeMenus(HomeScreen& homeScreen) : home(homeScreen) {
    HomeLinks links = GetHomeLinks();
    links.helpWindow = home.helpWindow;
    SetHomeLinks(links);
    SetMenuHost(this);
}

HomeMenus::~HomeMenus() {
    SetMenuHost(nullptr);
}

MainMenu* HomeMenus::GetMainMenu() const {
    return home.mainMenu;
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
    return home.helpWindow;
}

MenuCtrl* HomeMenus::Menu() {
    return home.menuPane;
}

SliderWnd* HomeMenus::SliderPanel() {
    return home.sliderWindow;
}

MultipleRadioButtons* HomeMenus::OptionPane() {
    return home.radioButtons;
}

SensorNameEditScrn* HomeMenus::NameEntry() {
    return home.sensorNameEditScreen;
}

void HomeMenus::ShowMainMenu() {
    takeMenusOff();
    takePanelsOff();
    home.SetLayoutState(kMainMenuLayout, 0);
    MainMenu::ResetPageStack();
    currentPage = 0;
    if (IsSensorBusy()) {
        ShowMenuPage(kLockedPage, kPageInPlace);
        return;
    }
    home.helpWindow->SetTopic(kMainMenuHelpSid, kMainMenuHelpSid);
    home.Add(home.mainMenu);
    mainMenuShown = true;
    Redraw();
}

void HomeMenus::ShowMenuPage(int32_t page, int32_t mode) {
    currentPage = page;
    home.SetLayoutState(isInspectionPage(page) ? kInspectionPageLayout : kMenuPageLayout, 0);
    home.menuPane->BuildPage(page, mode);
    home.Add(home.menuPane);
    if (PegThing::Presentation() != nullptr)
        PegThing::Presentation()->SetInputFocus(home.menuPane);
    takeOff(home.mainMenu);
    RedrawMainFrame();
    menuShown = true;
    mainMenuShown = false;
}

bool HomeMenus::GoBack() {
    RemovePanel(home.sliderWindow);
    if (menuShown) {
        const int32_t parent = home.menuPane->ParentPage();
        if (parent != 0) {
            ShowMenuPage(parent, kPageBack);
            return false;
        }
        takeMenusOff();
        ShowMainMenu();
        return false;
    }
    if (mainMenuShown) {
        takeMenusOff();
        return true;
    }
    if (currentPage != 0) {
        home.menuPane->OnRowSelected();
        ShowMenuPage(currentPage, kPageInPlace);
        return false;
    }
    return true;
}

void HomeMenus::ReturnHome() {
    if (!menuShown && !mainMenuShown && currentPage != 0 && ConfigChangedMark != 0)
        home.menuPane->OnRowSelected();
    takeMenusOff();
    takePanelsOff();
    SetOverlayVisibility(0);
    currentPage = 0;
}

void HomeMenus::RunMenuNode(int32_t nodeId) {
    home.SetLayoutState(kLayoutNodePanel, 0);
    home.menuPane->RunNode(nodeId);
    RedrawMainFrame();
}

void HomeMenus::takeMenusOff() {
    takeOff(home.mainMenu);
    takeOff(home.menuPane);
    mainMenuShown = false;
    menuShown = false;
}

void HomeMenus::takePanelsOff() {
    RemovePanel(home.sliderWindow);
    RemovePanel(home.radioButtons);
    RemovePanel(home.sensorNameEditScreen);
    home.sensorNameEditScreen->inUse = false;
    RemovePanel(FocusPanel());
    for (PegThing* screen : {static_cast<PegThing*>(home.triggerModesScrn),
                             static_cast<PegThing*>(home.resolutionScrn),
                             static_cast<PegThing*>(home.inspectionManagementScrn),
                             static_cast<PegThing*>(home.addNewSensorScrn),
                             static_cast<PegThing*>(home.addNewInspectionScrn),
                             static_cast<PegThing*>(home.inspectionNumberScrn)})
        RemovePanel(screen);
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
        home.Add(panel);
}

void HomeMenus::RemovePanel(PegThing* panel) {
    if (panel != nullptr && panel->Parent() == &home)
        home.Remove(panel);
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
    AddPanel(home.triggerModesScrn);
}

void HomeMenus::OpenResolutionScreen() {
    AddPanel(home.resolutionScrn);
}

void HomeMenus::OpenInspectionManagement(int32_t) {
    home.inspectionManagementScrn->UpdateList();
    AddPanel(home.inspectionManagementScrn);
}

void HomeMenus::OpenAddNewSensor(int32_t) {
    AddPanel(home.addNewSensorScrn);
}

void HomeMenus::OpenAddNewInspection(int32_t) {
    AddPanel(home.addNewInspectionScrn);
}

void HomeMenus::OpenInspectionNumber() {
    AddPanel(home.inspectionNumberScrn);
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
