// The home menus' own part: the panels a node puts up, the message boxes,
// the status bar, the overlay control and the imager window as the menu
// asks for them, and what the stored-inspection screens ask.

#include "gui/home/HomeMenus.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/AdvDispSettingScrn.h"
#include "gui/comms/AdvExportSettingScrn.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/CheckBoxScrn.h"
#include "gui/comms/DataExportSelScrn.h"
#include "gui/comms/DelimitersScrn.h"
#include "gui/comms/EthernetSettingsScrn.h"
#include "gui/comms/ExportTimeoutScrn.h"
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "gui/comms/IndustrialEthMapScrn.h"
#include "gui/comms/IndustrialEthernetSettingScrn.h"
#include "gui/comms/IndustrialEthernetStatusScrn.h"
#include "gui/comms/ProfinetModuleMapScrn.h"
#include "gui/comms/SerialPortSettingScrn.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/InspectionNumberScrn.h"
#include "gui/setup/MarqSetCompareDataScrn.h"
#include "gui/setup/ROIAndMaskEnableScrn.h"
#include "gui/setup/ResolutionScrn.h"
#include "gui/setup/SelectSensorTypeScrn.h"
#include "gui/setup/SensorsScrn.h"
#include "gui/setup/SortPassCriteria.h"
#include "gui/setup/StoredPatternsListViewScrn.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "gui/setup/TestConditionScrn.h"
#include "gui/system/BackupAndRestoreSysConfigScrn.h"
#include "gui/system/CDeviceInforWnd.h"
#include "gui/system/OutputSignalScrn.h"
#include "gui/system/TriggerModesScrn.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/R8ModalMessageBox.h"

// Links the screens by dereferencing pointers from homeScreens, so the screens that are linked
// have to exist before this object is made. Only the references are stored, so a pointer changed
// in the struct later is seen by the methods here, but not by the links already set.
HomeMenus::HomeMenus(HomeScreen& homeScreen, const HomeScreens& homeScreens)
    : home(homeScreen), screens(homeScreens) {
    // The links are read, changed in one field and written back whole, so whatever else is set in
    // them is kept.
    HomeLinks links = GetHomeLinks();
    links.helpWindow = screens.helpWindow;
    SetHomeLinks(links);
    // From here on GetMenuHost() leads to this object. The callback that linkCommsScreens installs
    // relies on that registration when it runs.
    SetMenuHost(this);
    linkCommsScreens();
    linkSensorScreens();
}

// The registration is cleared without a look at which object it names, so only one HomeMenus
// should live at a time.
HomeMenus::~HomeMenus() {
    SetMenuHost(nullptr);
}

MainMenu* HomeMenus::GetMainMenu() const {
    return screens.mainMenu;
}

// The button is looked up by its id on every call, so no pointer is kept here that could outlast
// the control.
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

// Brings the menu state back to the bare home screen: the panels go first, then the log viewers
// and the message box, and screenOpen is cleared last. Panels are only detached here, never
// deleted, so the same objects can be put up again.
void HomeMenus::takePanelsOff() {
    RemovePanel(screens.sliderWindow);
    RemovePanel(screens.radioButtons);
    RemovePanel(screens.sensorNameEditScreen);
    // Taking the panel off does not touch this flag, so it is cleared by hand. The name screen
    // must exist, whereas a panel passed to RemovePanel may be null.
    screens.sensorNameEditScreen->inUse = false;
    RemovePanel(FocusPanel());
    RemovePanel(screens.comboBox);
    // Dropped together with the combo box, so that a callback set for the closed list is not
    // carried over to the next one.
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
    // The loop does not ask which screen is up, so TakePanelOff also gets screens that are not
    // showing. A new screen that is opened through AddPanel has to be added to the array or be
    // taken off elsewhere in this method, or it stays up after ReturnHome.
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

// Null is ignored, so a screen that was not made simply does not open. Other panels keep the place
// that ShowPanel gives them; only the three panes compared below are moved afterwards.
void HomeMenus::AddPanel(PegThing* panel) {
    if (panel == nullptr)
        return;
    // This has to come first: the centring below goes through the panel's parent, which the panel
    // must have by then.
    home.ShowPanel(*panel);
    // The panes on the menu panel's place were made for the screen size at
    // start; like the menus they stand centred on the screen they open on.
    if (panel == screens.radioButtons || panel == screens.testConditionScrn ||
        panel == screens.barcodeCountScrn)
        panel->Parent()->Center(panel);
}

// The null test lets callers pass optional screens and the result of FocusPanel() without a check
// of their own.
void HomeMenus::RemovePanel(PegThing* panel) {
    if (panel != nullptr)
        home.TakePanelOff(*panel);
}

// Any flag other than 0 counts as true, so 2 shows the active frame just as 1 does.
void HomeMenus::ShowActiveFrame(int32_t flag) {
    home.ShowActiveFrame(flag != 0, false);
}

// The false marks a plain one-shot; RunOneShotTeach makes the same call with true. Without a main
// frame nothing happens and the caller is not told.
void HomeMenus::RunOneShot() {
    if (MainFrame* frame = GetMainFrame())
        frame->runOneShot(false);
}

void HomeMenus::LoadImagerWindow() {
    home.Overlay().LoadImagerWindow();
}

// Reads the same overlay window as GetShownImagerWindow, so during editing both give the box as
// the overlay holds it at that moment.
void HomeMenus::ReadEditedImagerWindow(VC::IntBox& box) {
    home.Overlay().GetImagerWindow(box);
}

// Builds a box covering the full frame at the current resolution and stores it as the imager
// window.
void HomeMenus::ResetImagerWindow() {
    VC::IntBox full;
    MakeFullFrameBox(full, InspGetResolution(nullptr));
    // The configuration is marked as changed only when the window was accepted, so a refused write
    // does not leave the mark behind.
    if (InspSetImagerWindow(full, 1, nullptr, 1) == kInspAccessOk)
        ConfigChangedMark = 1;
    // Runs after a refused write as well, so the overlay loads its window again in either case.
    home.Overlay().LoadImagerWindow();
}

void HomeMenus::GetShownImagerWindow(VC::IntBox& box) {
    home.Overlay().GetImagerWindow(box);
}

bool HomeMenus::IsFullImageBox(const VC::IntBox& box) {
    return home.Overlay().IsFullImageBox(box);
}

void HomeMenus::ShowFovButton(uint16_t sid) {
    home.ShowFovButton(sid);
}

void HomeMenus::HideFovButton() {
    home.HideFovButton();
}

void HomeMenus::ResetZoom() {
    home.ResetZoom();
}

// The zoom is set before the render call, so that the image is drawn with the new zoom rather than
// the one before it.
void HomeMenus::ShowWholeImage() {
    home.ResetZoom();
    home.ImageView().SetZoom(0);
    home.ImageView().RenderImage(0, 0);
}

// A title given as text wins and titleSid is then ignored; with a null title, titleSid is used.
// Without a message box the method returns without calling the callback, so a caller must not
// depend on an answer coming.
void HomeMenus::ShowMessageBox(uint16_t titleSid, const char16_t* title, uint16_t textSid,
                               uint16_t style, R8MessageBox::Callback callback) {
    R8ModalMessageBox* box = home.messageBox;
    if (box == nullptr)
        return;
    // The box goes over the whole frame, the corner buttons included.
    PegThing* parent = GetMainFrame() != nullptr ? static_cast<PegThing*>(GetMainFrame()) : &home;
    // The body comes from textSid in both branches. It is looked up here only because the text
    // variant takes strings, while the other one takes the ids themselves.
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

// A missing parent is the sign that the bar is not up. The test makes repeated calls harmless,
// since a bar already on a parent is not shown a second time.
void HomeMenus::RestoreStatusBar() {
    if (screens.statusBar->Parent() == nullptr)
        home.ShowPanel(*screens.statusBar);
}

void HomeMenus::SetOverlayActive(bool active) {
    home.Overlay().enabled = active ? 1 : 0;
}

// The mode is stored in the overlay and also applied, so the field and the call have to stay in
// step when either is changed.
void HomeMenus::SetOverlayVisibility(int32_t mode) {
    home.Overlay().visibilityMode = mode;
    home.Overlay().SetVisibility(mode);
}

// Returns 0 when nothing is selected, so a caller can treat 0 as no selection.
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

// The item is a local that only supplies its overlayKind; the overlay finds what to reshape by
// that kind, not by the item itself. With no selection nothing is changed and false is returned.
bool HomeMenus::ReshapeSelectedItem(int32_t kind) {
    OverlayItem item;
    if (!home.Overlay().GetSelectedItem(item))
        return false;
    home.Overlay().SetShapeKindByKind(item.overlayKind, kind, false);
    return true;
}

// Finds the shapes by tool name instead of by selection, so unlike ReshapeSelectedItem it works
// with nothing selected.
void HomeMenus::RefreshToolShapes(const char16_t* toolName, int32_t kind, int32_t flag) {
    home.Overlay().SetShapeKindByName(toolName, kind, flag != 0);
}

void HomeMenus::RedrawOverlay() {
    home.Overlay().Redraw();
}

void HomeMenus::ClearOverlayToolLabel() {
    home.Overlay().SetToolLabel(nullptr);
}

// The path is added for the inspection that is running at the time of the call. RemoveLocatePath
// goes by kind alone, so the same kind has to be passed to take it away again.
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

// False means either that there is no main frame or that the frame itself returned false; the
// caller cannot tell the two apart.
bool HomeMenus::UseSharedInspBuf() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr && frame->UseSharedInspBuf(false);
}

// Null without a main frame, as with ActiveInspBuf, so the result needs a check before it is
// dereferenced.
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

void HomeMenus::UpdateOverlaysFromResults() {
    if (MainFrame* frame = GetMainFrame())
        home.UpdateOverlaysFromResults(frame->GetActiveInspBuf());
}

// Edit mode and the enabled flag move together. Ending the editing therefore also disables the
// overlay, whatever its state was before; a caller that still wants it active calls
// SetOverlayActive(true) afterwards.
void HomeMenus::SetImagerWindowEditing(bool on) {
    home.Overlay().SetEditMode(on);
    home.Overlay().enabled = on ? 1 : 0;
    RedrawMainFrame();
}

// Takes both strings as they are, with no text lookup and no fallback for a null title. The parent
// is chosen as in ShowMessageBox, and without a box the callback is not called.
void HomeMenus::ShowMessageText(const char16_t* title, const char16_t* text, uint16_t style,
                                R8MessageBox::Callback callback) {
    R8ModalMessageBox* box = home.messageBox;
    if (box == nullptr)
        return;
    PegThing* parent = GetMainFrame() != nullptr ? static_cast<PegThing*>(GetMainFrame()) : &home;
    box->ShowTextWithCallback(title, text, nullptr, parent, callback, style);
}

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

// The null test allows the result of ActiveInspBuf() or CurrentInspBuf() to be passed straight in;
// with no buffer the image view stays as it is.
void HomeMenus::ShowFrame(InspBuf* buffer, bool keepImage, bool skipMarks) {
    if (buffer != nullptr)
        home.ImageView().ShowFrame(buffer, keepImage, skipMarks);
}

// Handed out unchecked and possibly null, which is why the methods here test it before each use.
R8ModalMessageBox* HomeMenus::MessageBox() {
    return home.messageBox;
}
