// Moving about the home screen: the main menu and its pages opened and
// closed, Back, Home, and the panels the menu's nodes put up.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/system/PlatformHooks.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/ThingPlacement.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/CAutoExpWnd.h"
#include "gui/setup/DMFiltersScrn.h"
#include "gui/setup/DMParamsScrn.h"
#include "gui/setup/LinearParamsScrn.h"
#include "gui/setup/MarqMaskEdit.h"
#include "gui/setup/PharmacodeParamsScrn.h"
#include "gui/setup/QRCodeParamsScrn.h"
#include "gui/setup/SensorsScrn.h"
#include "gui/setup/SortPatternEditScrn.h"
#include "gui/setup/StoredPatterns.h"
#include "gui/system/CDebugLogVw.h"
#include "gui/system/CFWUpdateWnd.h"
#include "gui/system/InspLogNavCtrl.h"
#include "gui/system/LogViewerWnd.h"
#include "gui/system/QueloStatPage.h"
#include "gui/system/TouchScrnCal.h"
#include "inspection/Tool.h"
#include "platform/peg/PegPresentationManager.h"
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
#include "shell/menu/SliderWnd.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/screens/EditorScrn.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/ProgressBarWnd.h"
#include "shell/widgets/ZoomSliderCtrl.h"

namespace {

// The ROI and mask node keeps a Sort tool's pattern selected.
constexpr int32_t kRoiAndMaskNode = 26;

// The inspection pages show the image beside them.
bool isInspectionPage(int32_t page) {
    // The range takes in 13, so a page numbered 14 or 15 counts here just when it equals one of
    // the named constants, while 16 and 17 are listed one by one. The answer picks the layout
    // state in ShowMenuPage.
    return page == kInspectionPage || (page >= kPropertiesPage && page <= 13) || page == 16 ||
           page == 17 || page == kToolPage;
}

} // namespace

// The mark is cleared once the save has run, so a second call does nothing until something marks a
// change again. GoBack and ReturnHome can both call this without checking first.
void HomeScreen::saveMarkedChange() {
    if (ConfigChangedMark == 0)
        return;
    SaveSystemConfig();
    ConfigChangedMark = 0;
}

// With no main frame the menus go on the home screen itself, so callers get a parent to put things
// on and need no null check.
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

// Leaves mainMenuOpen true and menuShown false, the reverse of ShowMenuPage. closeMenusForHome
// tests the two one after the other and takes off one menu, so they must not both be true.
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
    // Zero stands for no page: GoBack then goes home instead of showing a page again.
    currentMenuPage = 0;
}

// The page number is kept in currentMenuPage even after a screen covers the page, because the last
// step of GoBack shows that page again from it.
void HomeScreen::ShowMenuPage(int32_t page, int32_t mode) {
    Invalidate();
    BeginDraw();
    currentMenuPage = page;
    overlay->enabled = 0;
    SetLayoutState(isInspectionPage(page) ? kInspectionPageState : kMenuPageState, 0);
    takeStatPageOff();
    takeOff(resetButton);
    // The pane is built before it is put on and centred, so that Center works on the pane as this
    // page leaves it.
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

// Unlike ReturnHome this neither saves a marked change nor clears currentMenuPage. A later Back
// that passes the earlier branches of GoBack therefore shows that page again.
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

// The cases are tried in order and the first that fits ends the call, so one press undoes one
// layer: the log view, then a region edit, a zoomed slider, the tool page, and after those the
// menus. Moving a case changes what a press does when two of them hold at once.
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
    // The first Back on a zoomed slider just returns it to the coarse scale and leaves it up. The
    // next one passes this test and takes the slider off below.
    ZoomSliderCtrl* slider = screens.sliderWindow->ZoomSlider();
    if (screens.sliderWindow->Parent() != nullptr && slider != nullptr && slider->IsZoomed()) {
        slider->SetZoomed(false);
        redrawMainFrame();
        return;
    }
    // The menu pane is not closed here and menuShown stays true. With the inspection page set as
    // the pane's parent, the next Back can reach that page through ParentPage.
    if (currentMenuPage == kToolPage && MenuPageOpen()) {
        putOn(&frameOrHome(), screens.sensorsScrn);
        currentMenuPage = kInspectionPage;
        screens.menuPane->SetParentPage(kInspectionPage);
        return;
    }
    // From here on Back leaves what is on the screen, so an open edit is ended and the slider
    // removed before the remaining cases choose where to go.
    overlay->EndEditAndNotify();
    TakePanelOff(*screens.sliderWindow);
    if (returnHomeOnBack) {
        // The request holds for one Back, so it is cleared before going home.
        returnHomeOnBack = false;
        ReturnHome();
        return;
    }
    if (MenuPageOpen()) {
        // A page goes to its parent or the main menu without saving.
        const int32_t parent = screens.menuPane->ParentPage();
        // A parent of 0 means the page has none, and Back then falls through to the main menu.
        if (parent != 0) {
            ShowMenuPage(parent, kPageBack);
            return;
        }
        // As the Main Menu button opens it: Back does not uncover the icon.
        openMainMenuWithEmptyMessage();
        return;
    }
    if (openedFromStatistics) {
        screens.statusBar->ShowMessage(0);
        // The pane is told before the save, so a change it marks in that call is still written by
        // saveMarkedChange. The end of this method keeps the same order.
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

// Must run before ReturnHome sets the new layout state, because the last branch reads layoutState
// to tell whether a screen away from home was left with a change marked. The mark itself stays set
// for the save at the end of ReturnHome.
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
    takeOff(screens.helpWindow);
    // A logged frame shown has the strip off the screen, yet the viewer is open.
    if (screens.logViewerWnd->Parent() != nullptr || screens.logViewerWnd->FrameShown())
        InspLogViewExit();
    if (liveOverlay->editMode != 0)
        FovDone();
    menus->ReturnHome();
    // The focus line goes by its own flag, which is cleared with it; otherwise the next results
    // would still call UpdateFocusText.
    if (focusLineShown) {
        takeOff(focusLine);
        focusLineShown = false;
    }
    screens.storedPatterns->mode = kStoredPatternsIdle;
    // A further screen that Home has to remove needs an entry here, unless it is handled above or
    // in closeMenusForHome.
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
    // The pass paints only what is invalid when it begins: the corner buttons
    // change inside it, and in a trigger mode that waits no cycle paints them
    // later.
    Invalidate();
    BeginDraw();
    takeHomeScreensOff();
    overlay->enabled = 1;
    // Home comes back in the state it was last in, the statistics view for example. If
    // lastHomeState holds no home state, the annotated one is used.
    SetLayoutState(IsHomeLayoutState(lastHomeState) ? lastHomeState : kHomeAnnotatedState, 0);
    showDisplayModeImage();
    redrawMainFrame();
    setSelectionLock();
    SetAreaRangePreview(false);
    SetParamPreview(false);
    statusNormal = true;
    screens.statusBar->ShowMessage(0);
    screens.statusBar->SetMode(kStatusBarIcon);
    MainFrame* frame = GetMainFrame();
    // While a product change is pending the buffer may still hold the earlier inspection's run,
    // and updating from it would also clear pendingShown through removePendingLine.
    if (!pendingShown && frame != nullptr)
        UpdateOverlaysFromResults(frame->GetActiveInspBuf());
    EndDraw();
    stateBeforeRegionEdit = 0;
    sliderHiddenForEdit = sliderButtonHiddenForEdit = comboHiddenForEdit = false;
    sliderHidden = false;
    setHomeHelp();
    // The save comes after EndDraw, so the drawing pass is not held open while the configuration
    // is written.
    saveMarkedChange();
    if (screens.sliderWindow->Mode() != 0)
        screens.sliderWindow->SetMode(0);
}

// Both conditions must hold for the edit to stay open: a Sort tool with node 26 keeps it, a Sort
// tool with node 25 or another tool with node 26 ends it.
void HomeScreen::RunMenuNode(int32_t nodeId) {
    SetLayoutState(kLayoutNodePanel, 0);
    if (GetSelectedToolRef().type != Insp::kSortTool || nodeId != kRoiAndMaskNode)
        overlay->EndEditAndNotify();
    screens.menuPane->RunNode(nodeId);
    takeOff(teachButton);
    takeOff(saveButton);
    redrawMainFrame();
}

// Panels should come and go through this method and TakePanelOff, which keep focusLineShown in
// step with the focus line.
void HomeScreen::ShowPanel(PegThing& panel) {
    Add(&panel);
    // A slider put up anew is not hidden, whatever a slider before was.
    if (&panel == screens.sliderWindow)
        sliderHidden = false;
    if (&panel == focusLine)
        focusLineShown = true;
}

// A panel stands on the home screen, or on the main frame over the menus.
void HomeScreen::TakePanelOff(PegThing& panel) {
    // The flag is cleared before the parent is looked at, so it ends up false even if the line was
    // already off the screen.
    if (&panel == focusLine)
        focusLineShown = false;
    if (panel.Parent() == nullptr)
        return;
    // A panel under some other parent is left where it is.
    if (panel.Parent() == this || panel.Parent() == GetMainFrame())
        panel.Parent()->Remove(&panel);
}

PegThing* HomeScreen::FocusLine() const {
    return focusLine;
}

void HomeScreen::SetOpenedFromStatistics(bool opened) {
    openedFromStatistics = opened;
}

// Takes effect once GoBack gets past its earlier cases, so a zoomed slider, for instance, uses up
// a press first and the request waits.
void HomeScreen::GoHomeOnNextBack() {
    returnHomeOnBack = true;
}

void HomeScreen::RestoreStatPage() {
    if (MainFrame* frame = GetMainFrame())
        frame->Add(screens.queloStatPage);
}
