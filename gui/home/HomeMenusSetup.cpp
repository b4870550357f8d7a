// The home menus' part for the set-up screens: the inspection, sensor,
// region, barcode and Sort pattern screens a menu node opens.

#include "gui/home/HomeMenus.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "gui/home/DeviceOverlayCtrl.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/HomeScreen.h"
#include "gui/home/ImageAnnotation.h"
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/BarcodeCountScrn.h"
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
#include "gui/setup/StoredPatterns.h"
#include "gui/setup/StoredPatternsListViewScrn.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "gui/setup/TestConditionScrn.h"
#include "inspection/Tool.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/menu/MultiStatusBar.h"

// LoadSettings runs before the screen is attached, so the panel does not come up with what an
// earlier opening left in it. The screen itself is the one HomeScreen::BuildScreens made at
// start-up; opening it creates nothing.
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
    // Adding a sensor opens over the sensors screen, which Back from a
    // sensor's page puts on the main frame over the home screen's panels.
    PegThing* sensors = screens.sensorsScrn;
    // A parent is the sign that the sensors screen is up. With any other option, or with the
    // sensors screen taken off, the new screen goes the ordinary way as a home panel. Open has run
    // by then in both cases.
    if (option == kAddSensorMode && sensors->Parent() != nullptr)
        sensors->Parent()->Add(screens.addNewSensorScrn);
    else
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

void HomeMenus::OpenSensorType() {
    screens.selectSensorTypeScrn->Open();
    AddPanel(screens.selectSensorTypeScrn);
}

void HomeMenus::OpenSensorsScreen() {
    // The screen object is kept between openings, so its title is brought up to date each time
    // before it is attached.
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
    // Here the panel is attached first and loaded second, so the redraw at the end is needed to
    // bring what LoadSettings changed onto the display.
    AddPanel(screens.barcodeTypeSelScrn);
    screens.barcodeTypeSelScrn->LoadSettings();
    Redraw();
}

// Picks the parameter screen by symbology, loads it, and attaches it in one place after the
// switch. The title is used by the linear screen alone; for the other three codes titleSid is
// ignored.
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
        // An unknown symbology opens nothing. Returning here also keeps the null start value of
        // screen from reaching AddPanel.
        return;
    }
    AddPanel(screen);
}

void HomeMenus::OpenCompareDataEditor() {
    // The edit box and editor screen this screen works with are shared parts, handed to it through
    // SetSharedParts. They are put in place at each opening, and CloseCompareDataEditor detaches
    // them again before the panel comes off.
    screens.marqSetCompareDataScrn->PlaceEditor();
    AddPanel(screens.marqSetCompareDataScrn);
}

void HomeMenus::CloseCompareDataEditor() {
    screens.marqSetCompareDataScrn->DetachEditor();
    RemovePanel(screens.marqSetCompareDataScrn);
}

bool HomeMenus::PatternListViewWanted() {
    return screens.storedPatterns->OpensListView();
}

void HomeMenus::OpenPatternListView() {
    AddPanel(screens.storedPatternsListViewScrn);
}

void HomeMenus::OpenStoredPatterns() {
    screens.storedPatternsScrn->Open(1);
    AddPanel(screens.storedPatternsScrn);
}

void HomeMenus::ClosePatternListView() {
    // OpenPatternListView and OpenStoredPatterns attach different screens, and closing takes off
    // both, so the caller need not know which was open. MarkDone comes last, on the pattern object
    // rather than on a screen.
    RemovePanel(screens.storedPatternsListViewScrn);
    RemovePanel(screens.storedPatternsScrn);
    screens.storedPatterns->MarkDone();
}

// Fills the kept pane completely before attaching it, so nothing from an earlier opening shows.
// The callback takes no arguments: it tells that something changed, and the low and high values
// are then fetched with ReadCountScreen.
void HomeMenus::OpenCountScreen(uint16_t titleSid, int32_t low, int32_t high, int32_t count,
                                void (*changed)()) {
    TestConditionScrn* pane = screens.testConditionScrn;
    pane->SetTitleSid(titleSid);
    // The upper limit depends on the tool selected at this moment: a match tool gets
    // kMatchCountLimit, every other type kAreaCountLimit. The selection must therefore already be
    // the tool whose counts are being edited.
    pane->SetMaxLimit(GetSelectedToolRef().type == Insp::kMatchTool ? kMatchCountLimit
                                                                     : kAreaCountLimit);
    pane->SetMinValue(low);
    pane->SetMaxValue(high);
    pane->SetCountValue(count);
    pane->changeCallback = changed;
    AddPanel(pane);
    // Focus is given after the pane is attached, and is skipped when there is no presentation
    // manager.
    if (PegThing::Presentation() != nullptr)
        PegThing::Presentation()->SetInputFocus(screens.testConditionScrn);
}

bool HomeMenus::ReadCountScreen(int32_t& low, int32_t& high) {
    const TestConditionScrn* pane = screens.testConditionScrn;
    // The pane outlives its closing and still holds its last numbers, so having a parent is the
    // test for being open. On false, low and high are left untouched.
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
    // A count of zero or less is replaced by kFewestBarcodes: 0 becomes that minimum, while 3
    // stays 3. The pass count goes in as given.
    pane->SetCountValue(count > 0 ? count : kFewestBarcodes);
    pane->SetReadCountValue(passCount);
    pane->changeCallback = changed;
    AddPanel(pane);
    if (PegThing::Presentation() != nullptr)
        PegThing::Presentation()->SetInputFocus(pane);
}

bool HomeMenus::ReadBarcodeCount(int32_t& count) {
    // Same rule as ReadCountScreen: a pane without a parent is closed, and count keeps the
    // caller's value.
    if (screens.barcodeCountScrn->Parent() == nullptr)
        return false;
    count = screens.barcodeCountScrn->GetCountValue();
    return true;
}

void HomeMenus::CloseBarcodeCountScreen() {
    RemovePanel(screens.barcodeCountScrn);
}

void HomeMenus::linkSensorScreens() {
    // A plain link without ownership. Both screens are kept until HomeScreen destroys them, so it
    // need not be renewed at each opening.
    screens.addNewSensorScrn->sensorsScreen = screens.sensorsScrn;
}

void HomeMenus::RefreshStatPage() {
    home.RefreshStatPage();
}

// The order matters: the menu is closed and the layout state set first, then the region is
// selected on the current overlay, and only then does the region edit start, so that it begins
// with the wanted pattern selected.
void HomeMenus::StartPatternTeach(int32_t layoutState, int32_t location, bool markResults) {
    home.CloseMenu(false);
    home.SetLayoutState(layoutState, 0);
    SetMarkResults(markResults);
    DeviceOverlayCtrl& overlay = home.Overlay();
    // A region's overlay kind is kOverlaySortRegion plus its location, so location 3 selects the
    // item of kind kOverlaySortRegion + 3. The loop does not stop at a match: with several, the
    // last one is selected last. With none, nothing is selected here and the edit still starts.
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
    // Just sets the flag; nothing is laid out or redrawn by this call.
    if (screens.inspDetailsWnd != nullptr)
        screens.inspDetailsWnd->layoutDirty = 1;
}
