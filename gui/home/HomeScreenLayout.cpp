// The home screen's layout: the table of layout states and the buttons
// each puts in the four corner panes, what each state shows, and where the
// edge controls and the screens are placed for the logical screen size.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/settings/DevSettingsAccess.h"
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
#include "gui/home/ThingPlacement.h"
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/BarcodeTypeSelScrn.h"
#include "gui/setup/CAutoExpWnd.h"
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
#include "gui/setup/StoredPatternsListViewScrn.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "gui/setup/TestConditionScrn.h"
#include "gui/system/BackupAndRestoreSysConfigScrn.h"
#include "gui/system/CDeviceInforWnd.h"
#include "gui/system/DeviceLockWnd.h"
#include "gui/system/InspLogNavCtrl.h"
#include "gui/system/InspectionTimeSummaryScrn.h"
#include "gui/system/LogViewerWnd.h"
#include "gui/system/OutputSignalScrn.h"
#include "gui/system/QueloStatPage.h"
#include "gui/system/SensorModeScrn.h"
#include "gui/system/SystemLogWnd.h"
#include "gui/system/TriggerModesScrn.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/LayoutStates.h"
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
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <algorithm>

namespace {

// The zoom label on the right edge's lower button place; where that is lower
// than the label's font (11 rows at 320 x 240) it takes the font's height,
// centred on the place and kept between the zoom buttons.
PegRect zoomLabelRect(const PegFont* font) {
    // The place is kept as it is when the font fits. Otherwise it grows up and down alike: a
    // 15-row font on an 11-row place lacks 4 rows, so the top moves up 2 and the bottom ends 2
    // lower.
    PegRect r = GetRightEdgeLowerButtonRect();
    const int32_t need = TextHeight(font);
    if (r.Height() >= need)
        return r;
    // The first row may not rise above the one just under the upper zoom button.
    r.top = int16_t(std::max<int32_t>(GetRightEdgeUpperButtonRect().bottom + 1,
                                      r.top - (need - r.Height()) / 2));
    // Counted from the top after its clamp; edges are inclusive, hence the - 1. When the gap
    // between the zoom buttons is smaller than the font, the middle button's place wins and the
    // label stays shorter than `need`.
    r.bottom = int16_t(std::min<int32_t>(r.top + need - 1, GetRightEdgeMiddleButtonRect().top - 1));
    return r;
}

constexpr int32_t kComboBoxRows = 4;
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

// One step of the display-mode button: a press in `current` leads to `next`.
struct StatePair {
    int32_t current;
    int32_t next;
};
// Two separate rings, 1-2-3 and 9-10-11, so cycling in one never reaches the other. The {0, 0}
// pair ends the search and has to stay last.
constexpr StatePair kHomeStateCycle[] = {{1, 2},   {2, 3},  {3, 1}, {9, 10},
                                         {10, 11}, {11, 9}, {0, 0}};

// The buttons a pane kind can place, in the order they are searched.
constexpr uint16_t kPaneButtonIds[] = {13, 10, 8, 11, 9, 14, 24, 25};

// The row with state 0 ends the table and is not found itself, so 0 gives nullptr just like a
// number that has no row, such as 17. Callers have to test the result.
const LayoutRow* findRow(int32_t state) {
    for (const LayoutRow& row : kLayoutTable) {
        if (row.state == 0)
            break;
        if (row.state == state)
            return &row;
    }
    return nullptr;
}

const PegBitmap* displayModeImage(int32_t state, bool pressed) {
    if (state == 2 || state == 10)
        return pressed ? &kDisplayPlainButtonPressed : &kDisplayPlainButton;
    if (state == 3 || state == 11)
        return pressed ? &kDisplayStatisticsButtonPressed : &kDisplayStatisticsButton;
    // States 1 and 9 end here, and so does any state not named above, so the button has a picture
    // whatever the state.
    return pressed ? &kDisplayAnnotatedButtonPressed : &kDisplayAnnotatedButton;
}

// PegRect edges are inclusive: an image 40 wide placed at left 2 ends at column 41, not 42.
PegRect sizedAt(int32_t left, int32_t top, const PegBitmap& image) {
    return PegRect(left, top, left + image.width - 1, top + image.height - 1);
}

} // namespace

// Spans from the left corner's outer edge to the right corner's. It starts on the corner's last
// row, so with a drop of 20 it is 21 rows high.
PegRect HomeScreen::pendingLineRect() const {
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    return PegRect(topLeft.left, topLeft.bottom, topRight.right, topLeft.bottom + kPendingLineDrop);
}

// Centred on the new screen: the home screen itself takes the new size later.
void HomeScreen::placeInspectionNameButton(const PegRect& screen) {
    // The button may not exist yet; SetLayoutState makes the same test before taking it off.
    if (inspectionNameButton == nullptr)
        return;
    const PegRect row = GetTopLeftCornerRect();
    const int32_t width = kWideButton.width;
    const int32_t height = kWideButton.height;
    const int32_t left = screen.left + (screen.Width() - width) / 2;
    // The button hangs from the centre of the corner row. With a row from 0 to 39 and a button 30
    // high the top is 19 + 3 - 15 = 7 and the bottom 36.
    const int32_t top = (row.top + row.bottom) / 2 + kNameButtonDrop - height / 2;
    inspectionNameButton->Resize(PegRect(left, top, left + width - 1, top + height - 1));
}

// Only sizes the controls; none is shown or taken off here. Buttons that share a corner, such as
// Home and display mode, get the same rectangle, and which of them is seen depends on what is
// placed on the screen.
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
    // The top is read back from the zoom-out button, so that button has to be resized first.
    sliderHideButton->Resize(sizedAt(2, zoomOutButton->Rect().top, kCloseButton));
    zoomLabel->Resize(zoomLabelRect(zoomLabel->DrawFont()));
    teachButton->Resize(GetBottomRightButtonRect());
    saveButton->Resize(GetBottomCenterButtonRect());
}

// Re-lays the screens that take the new rectangle.
template <class... Screens> void relayoutEach(const PegRect& rect, Screens*... screens) {
    (screens->Relayout(rect), ...);
}

// The edge helpers are not given `rect`, so the logical screen size they work from must already be
// the new one when this is called. Screens are laid out whether they are shown or not, so one
// opened later already fits.
void HomeScreen::RelayoutScreens(const PegRect& rect) {
    placeEdgeControls();
    // The overlay spans the screen: its navigator and messages lie beside
    // the picture.
    liveOverlay->Resize(rect);
    // Both overlays are sized, not just the one in use: SetLogViewMode swaps them without resizing
    // the one it puts in.
    logOverlay->Resize(rect);
    screens.sliderWindow->Resize();
    relayoutEach(rect, screens.autoExpWnd, screens.backupAndRestoreSysConfigScrn,
                 screens.deviceLockWnd, screens.logViewerWnd);
    screens.statusBar->Resize(rect);
    focusLine->Resize(GetBottomBarRect());
    screens.inspLogNavCtrl->Relayout(rect);
    // Centring would keep the old size: the help covers the new screen, shown or not.
    screens.helpWindow->Resize(rect);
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
    placeInspectionNameButton(rect);
    Resize(rect);
    // Centred once the home screen has its new size: the panes open on it
    // would otherwise stand centred on the old one.
    for (PegThing* centred :
         {static_cast<PegThing*>(screens.mainMenu), static_cast<PegThing*>(screens.menuPane),
          static_cast<PegThing*>(screens.testConditionScrn),
          static_cast<PegThing*>(screens.radioButtons),
          static_cast<PegThing*>(screens.barcodeCountScrn)}) {
        // Centring needs a parent to centre in, so a pane that is not up is left alone.
        if (centred != nullptr && centred->Parent() != nullptr)
            centred->Parent()->Center(centred);
    }
    // Centred on the home screen itself, so this too has to follow Resize(rect).
    if (imageIcon != nullptr)
        Center(imageIcon);
    resetButton->Resize(GetBottomCenterButtonRect());
    clearButton->Resize(GetBottomCenterButtonRect());
    // The barcode screens are laid out on this product line only; elsewhere they are not touched
    // at all.
    if (IsMarqProductLine()) {
        relayoutEach(rect, screens.barcodeTypeSelScrn, screens.dmParamsScrn, screens.dmFiltersScrn,
                     screens.linearParamsScrn, screens.pharmacodeParamsScrn,
                     screens.qrCodeParamsScrn, screens.marqSetCompareDataScrn,
                     screens.barcodeDataCompareScrn, screens.marqMaskEdit);
    }
    screens.comboBox->Resize(GetBottomRowsRect(kComboBoxRows));
    pendingLine->Resize(pendingLineRect());
}

// Moves the screen to `state`: swaps the corner buttons that differ, applies the state's content
// and stores the state last. A state without a row, 0 included, returns kLayoutStateUnknown before
// anything is drawn or changed, so BeginDraw and EndDraw stay paired.
int32_t HomeScreen::SetLayoutState(int32_t state, int32_t force) {
    const LayoutRow* next = findRow(state);
    if (next == nullptr)
        return kLayoutStateUnknown;
    // This is nullptr while layoutState has no row. There are then no known old buttons, so the
    // four panes are filled without taking any off.
    const LayoutRow* current = findRow(layoutState);
    BeginDraw();
    // From 1 to 2 the rows are equal and no button moves; from 1 to 4 the panes change 8 to 13, 10
    // to 11 and 14 to 0, while 9 stays. With `force` set to 1 equal panes are replaced too, which
    // also makes placePane look at the trigger mode again.
    for (int32_t pane = 0; pane < 4; ++pane) {
        if (current == nullptr)
            placePane(0, next->pane[pane], false);
        else if (current->pane[pane] != next->pane[pane] || force == 1)
            placePane(current->pane[pane], next->pane[pane], true);
    }
    // The zoom controls go off for every state first; the states that want them put them up again
    // in applyStateContent. One that says nothing about them therefore ends without them.
    HideZoomControls();
    screens.statusBar->ShowIcon(state != 18);
    // layoutState still holds the state being left, which is what the second argument passes on.
    applyStateContent(state, layoutState);
    // Remembered so that the main menu and the inspection-name button can go back to the home view
    // last used, even from a state that is not a home state.
    if (IsHomeLayoutState(state))
        lastHomeState = state;
    imageView->RefreshPane();
    // The name button belongs to the home states alone; in any other state it comes off if it
    // exists.
    if (IsHomeLayoutState(state)) {
        UpdateInspectionNameButton(true);
    } else if (inspectionNameButton != nullptr) {
        takeOff(inspectionNameButton);
        redrawMainFrame();
    }
    redrawMainFrame();
    // Stored only now, so whatever ran above and reads layoutState saw the old state. Code that
    // depends on the new one, such as showDisplayModeImage, has to run after this method.
    layoutState = state;
    EndDraw();
    return 0;
}

// Takes the old pane's button off and puts the new one up; only the
// buttons of the placement list are ever moved.
void HomeScreen::placePane(int32_t oldKind, int32_t newKind, bool remove) {
    // The old button goes first, and only when the caller knows what stood in the pane.
    for (uint16_t id : kPaneButtonIds) {
        if (remove && id == oldKind)
            takeOff(Control(id));
    }
    // Kind 0, and a kind that is not in the list such as 12 in state 8, match nothing here and
    // leave the pane empty.
    for (uint16_t id : kPaneButtonIds) {
        if (id != newKind)
            continue;
        int32_t mode = 0;
        // The trigger button is held back only when the setting was read successfully and rules
        // out manual triggering. If the read fails the button is still placed.
        if (id == kTriggerButtonId && DevSettingsGetTriggerMode(mode) == 0 &&
            mode == kTriggerModeNoManual)
            return;
        putOn(this, Control(id));
        return;
    }
}

// Sets zoom controls, annotations, result marks, overlay and statistics page for the new state.
// `previous` matters only to states 1, 9 and 13, for the help topic.
void HomeScreen::applyStateContent(int32_t state, int32_t previous) {
    switch (state) {
    case 18:
        ShowStatPage(false);
        return;
    case 1:
        // Only state 1 clears the selected tool, restores the overlay's visibility and shows the
        // active frame again; 9 and 13 join below and keep what they have.
        SelectedToolRef::Set(GetSelectedToolRef(), u"", -1, nullptr);
        overlay->SetVisibility(overlay->visibilityMode);
        ShowActiveFrame(true, true);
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
        // Help goes back to the home topic only when moving between home states; coming from
        // elsewhere, the topic already set is kept.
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
        // The statistics view takes the picture's place as the content, so the overlay is switched
        // off here; leaving for states 1, 2, 9 or 10 switches it on again.
        overlay->enabled = 0;
        ShowStatisticsView();
        return;
    case 4:
        ShowZoomControls();
        SetAnnotationEnabled(true);
        // Marks are off in one case only: a teach was started on the stored-patterns screen and
        // teachRequested is not set. With teachRequested set they are on whatever teachStarted
        // says.
        SetMarkResults(teachRequested || !screens.storedPatternsScrn->teachStarted);
        overlay->enabled = 1;
        ShowStatPage(false);
        return;
    case 12:
        HideZoomControls();
        // The one difference from states 3 and 11: annotations are off as well.
        SetAnnotationEnabled(false);
        SetMarkResults(false);
        overlay->enabled = 0;
        ShowStatisticsView();
        return;
    default:
        // States such as 5 to 8, 15 and 16 touch only the statistics page, so annotations, marks
        // and overlay->enabled stay as the state before left them.
        ShowStatPage(false);
        return;
    }
}

// Follows the ring the current state is in, for example 3 to 1 or 11 to 9. In a state outside both
// rings `next` stays 0, which SetLayoutState refuses, so nothing changes.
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

// Gives other code the same lookup, with nullptr for 0 and for unknown states. The row lies in a
// constant table, so the pointer stays valid and is not to be freed.
const LayoutRow* HomeScreen::FindLayoutRow(int32_t state) {
    return findRow(state);
}

// The display-mode button shows the view the current state gives.
void HomeScreen::showDisplayModeImage() {
    // Both pictures are picked from layoutState, so call this after the state has changed. The
    // button is not redrawn here; onDisplayModeClicked invalidates it.
    displayModeButton->SetReleasedBitmap(displayModeImage(layoutState, false));
    displayModeButton->SetPressedBitmap(displayModeImage(layoutState, true));
}

// The label shows "1 x" only for that moment: whoever shows the zoom
// controls puts it up again.
void HomeScreen::ResetZoom() {
    SetZoomLabel(1);
    imageView->SetZoom(1);
    takeOff(zoomLabel);
}

void HomeScreen::ShowZoomControls() {
    putOn(this, zoomInButton);
    putOn(this, zoomOutButton);
    // The label is left off while the zoom is 0 or less; the two buttons go up regardless.
    if (imageView->GetZoom() > 0)
        putOn(this, zoomLabel);
}

void HomeScreen::HideZoomControls() {
    takeOff(zoomInButton);
    takeOff(zoomOutButton);
    takeOff(zoomLabel);
}

void HomeScreen::takeStatPageOff() {
    // Only a page lying directly on the main frame is removed. The test for a main frame also
    // matters when there is none: a page without a parent would then compare equal, and Remove
    // would be called on nullptr.
    if (GetMainFrame() != nullptr && screens.queloStatPage->Parent() == GetMainFrame())
        GetMainFrame()->Remove(screens.queloStatPage);
}
