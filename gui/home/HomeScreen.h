#pragma once

// The root pane of the touch screen. It makes every screen, window and
// dialog of the GUI once at start-up and keeps them for the program's life;
// it owns the controls on the screen's edges, and one table of layout
// states decides which corner buttons are up.

#include "gui/home/DeviceOverlayCtrl.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreens.h"
#include "gui/home/ImageAnnotation.h"
#include "platform/peg/PegBitmap.h"
#include "shell/frame/HomeScreenBase.h"

#include <cstdint>
#include <string>

class DualTextButton;
class PegIcon;
class PegPrompt;
class PegTextBox;
namespace Insp {
class Tool;
}
namespace VC {
class MaskedGenericShape;
}

constexpr int32_t kLayoutStateUnknown = 1001;

// Ids of the home screen's edge controls.
constexpr uint16_t kDisplayModeButtonId = 8;
constexpr uint16_t kHelpButtonId = 9;
constexpr uint16_t kMainMenuButtonId = 10;
constexpr uint16_t kBackButtonId = 11;
constexpr uint16_t kLogNoticeButtonId = 12;
constexpr uint16_t kHomeButtonId = 13;
constexpr uint16_t kTriggerButtonId = 14;
constexpr uint16_t kResetButtonId = 16;
constexpr uint16_t kImageIconId = 17;
constexpr uint16_t kZoomInButtonId = 18;
constexpr uint16_t kZoomOutButtonId = 19;
constexpr uint16_t kZoomLabelId = 20;
constexpr uint16_t kSliderHideButtonId = 23;
constexpr uint16_t kTeachButtonId = 24;
constexpr uint16_t kSaveButtonId = 25;
constexpr uint16_t kClearButtonId = 26;
constexpr uint16_t kComboBoxId = 28;
constexpr uint16_t kInspectionNameButtonId = 29;
constexpr uint16_t kPendingLineId = 30;
constexpr uint16_t kAddMaskButtonId = 31;
constexpr uint16_t kDeleteMaskButtonId = 32;
constexpr uint16_t kShapeButtonId = 33;

// The Teach Pattern button's own text; it shows others while the imager
// window is edited.
constexpr uint16_t kSidTeachPattern = 1627;

// Messages the overlay control sends the home screen.
constexpr uint16_t kMsgShowHomeControls = 16385;
constexpr uint16_t kMsgRegionSelected = 16391;
constexpr uint16_t kMsgSelectionCleared = 16392;

// The trigger mode that never shows the Manual Trigger button.
constexpr int32_t kTriggerModeNoManual = 48;

// One row of the layout table: a state and the button id of each pane
// (top left, bottom left, top right, bottom right), 0 for none.
struct LayoutRow {
    int32_t state;
    int32_t pane[4];
};

class HomeScreen : public HomeScreenBase, public ImageViewHost {
public:
    HomeScreen(int32_t left, int32_t top);
    ~HomeScreen() override;

    int Message(const PegMessage& message) override;

    void UpdateOverlaysFromResults(InspBuf& buffer) override;
    void RelayoutScreens(const PegRect& rect) override;
    int32_t SetLayoutState(int32_t state, int32_t force) override;
    void SetToolLabel(const char16_t* name) override;
    void SetZoomLabel(int32_t level) override;
    PegThing& ImageHolder() override { return *this; }
    PegIcon& ImageIcon() override { return *imageIcon; }
    bool IsPendingShown() const override { return pendingShown; }
    ImageAnnotationBase& ImageView() override { return *imageView; }
    DeviceOverlayCtrlBase& OverlayCtrl() override { return *overlay; }

    void OnShow();
    void CycleHomeState();
    void RestoreHelpTopic();
    void OpenMainMenu();
    // mode: kPageBack, kPageInPlace or kPageDeeper.
    void ShowMenuPage(int32_t page, int32_t mode);
    void CloseMenu(bool toFirstHomeState);
    void GoBack();
    void ReturnHome();
    // Runs a node's action as if its row had been clicked.
    void RunMenuNode(int32_t nodeId);
    // Swaps in the log-view or the live overlay control and tells the main
    // frame unless told to keep it.
    void SetLogViewMode(bool enter, bool keepMainFrame);
    void ResetZoom();
    void ShowZoomControls();
    void HideZoomControls();
    void ZoomIn();
    void ZoomOut();
    void ShowStatPage(bool show);
    void ShowStatisticsView();
    void RefreshStatPage() override;
    // The Reset button goes with the History page.
    void ShowResetButton(bool shown);
    void RefreshStatusText();
    void UpdateInspectionNameButton(bool show);
    void ShowWaitingForTrigger();
    void SetHomeControlsVisible(bool visible);
    // Region editing.
    void StartRoiEdit(bool reArm);
    void EndRoiEdit();
    void AcceptRoiEdit();
    void DiscardRoiEdit();
    void UpdateRoiEditButtons();
    void SetShapeButtonImage(int32_t shapeKind);
    void ShowMaxMasksNotice();
    void OpenPatternSave();
    bool IsHomeState() const;
    struct HelpTopic {
        uint16_t title;
        uint16_t body;
    };
    void ShowHelp();

    int32_t LayoutState() const { return layoutState; }
    int32_t LastHomeState() const { return lastHomeState; }
    bool MainMenuOpen() const { return mainMenuOpen; }
    bool MenuPageOpen() const;
    int32_t CurrentMenuPage() const { return currentMenuPage; }
    ImageAnnotation& Image() { return *imageView; }
    DeviceOverlayCtrl& Overlay() { return *overlay; }
    // The overlay of the live image, which the device lock marks locked.
    DeviceOverlayCtrl& LiveOverlay() { return *liveOverlay; }
    HomeMenus& Menus() { return *menus; }
    // An edge control by id (the table's buttons and the others above); null
    // for an id the home screen has none of.
    PegThing* Control(uint16_t id) const;

    // Builds the one home screen; the main frame calls it.
    static HomeScreenBase* Create(int32_t left, int32_t top);

    // What the menus, the overlay and the screens ask of the home screen.
    // A panel of a menu node put on the home screen, or taken off it or off
    // the main frame over the menus.
    void ShowPanel(PegThing& panel);
    void TakePanelOff(PegThing& panel);
    // The parameter slider panel: the overlay hands it drags over the
    // picture and sets its range from the edited region.
    SliderWnd& SliderPanel();
    int32_t SliderMode() const;
    // The slider panel put back after a pick on the picture.
    void ShowSlider();
    // Taken off by its hide button, until a pick puts it back.
    bool SliderHidden() const { return sliderHidden; }
    // The hide button goes with the intensity-range slider: hidden, it
    // leaves the picture free for a pick.
    void ShowSliderHideButton(bool shown);
    // The focus view's line on the bottom bar.
    PegThing* FocusLine() const;
    // The main frame's active buffer shown again. A kept picture is only
    // kept while results are marked: marks painted into it before would
    // otherwise outlive the switch that turned marking off.
    void ShowActiveFrame(bool keepImage, bool skipMarks);
    // The region-selection dialog over the home screen, listing the
    // overlay's choices under the touch.
    void ShowRegionSelection(DeviceOverlayCtrl& choices);
    // While the imager window is edited the Teach button is the FOV button:
    // Set Max, or Set Default on the general-inspection line.
    void ShowFovButton(uint16_t sid);
    void HideFovButton();
    // The barcode-reading line offers Set Max while the window is smaller
    // than the image.
    void ShowSetMaxButton(bool shown);
    // No region can be dragged on the live image while a panel that
    // changes a device setting is open. Releasing it leaves a busy sensor
    // or a locked device locked.
    void SetEditLock(bool on);
    // Set when a Sort tool's region shape was chosen from its menu.
    void SetShapeEditing(bool on) { shapeEditing = on; }
    bool ShapeEditing() const { return shapeEditing; }
    void SetRegionChangedSinceTeach(bool changed);
    bool RegionChangedSinceTeach() const { return regionChangedSinceTeach; }
    bool TeachRequested() const { return teachRequested; }
    bool SaveOffered() const { return saveOffered; }
    // A screen opened from the statistics view goes back to it.
    void SetOpenedFromStatistics(bool opened);
    bool OpenedFromStatistics() const { return openedFromStatistics; }
    // The next Back goes home instead of up a page.
    void GoHomeOnNextBack();
    bool GoesHomeOnBack() const { return returnHomeOnBack; }
    // The statistics page put back over the main frame.
    void RestoreStatPage();
    void SetHelpTopic(uint16_t titleSid, uint16_t bodySid);
    // The screens, for tests that drive them; the menus are handed them when
    // they are built.
    const HomeScreens& ScreensForTest() const { return screens; }

private:
    void BuildScreens();
    void buildEdgeButtons();
    void placeEdgeControls();
    void placeInspectionNameButton(const PegRect& screen);
    PegRect pendingLineRect() const;
    void placePane(int32_t oldKind, int32_t newKind, bool remove);
    void applyStateContent(int32_t state, int32_t previous);
    void showDisplayModeImage();
    void setHomeHelp();
    bool chooseHelpTopic(HelpTopic& topic, bool& reshow) const;
    void setSelectionLock();
    void onClicked(uint16_t id);
    void onDisplayModeClicked();
    void onTriggerClicked();
    void onSliderHideClicked();
    void onInspectionNameClicked();
    void openMainMenuWithEmptyMessage();
    void onHomeClicked();
    void onAddMaskClicked();
    void onDeleteMaskClicked();
    void onShapeClicked();
    void onTeachClicked();
    void onImagerWindowTeachClicked();
    void onSaveClicked();
    // The reminder before leaving a region with an untaught pattern; false
    // when none is due.
    bool askReminder(uint16_t textSid, uint16_t style);
    bool regionEditReminderDue();
    void onReminderAnswer(int32_t result);
    void resetTeachState();
    void reselectAndReArm();
    void rebuildOverlayItems();
    void runOnce();
    PegThing& frameOrHome();
    void takeStatPageOff();
    void onBoxResult(const PegMessage& message);
    void redrawMainFrame();
    void saveMarkedChange();
    void backToLogList();
    void closeMenusForHome();
    void takeHomeScreensOff();
    void destroyScreens();

    ImageAnnotation* imageView = nullptr;
    DeviceOverlayCtrl* overlay = nullptr;
    DeviceOverlayCtrl* liveOverlay = nullptr;
    DeviceOverlayCtrl* logOverlay = nullptr;
    HomeMenus* menus = nullptr;

    DualTextButton* displayModeButton = nullptr;
    DualTextButton* helpButton = nullptr;
    DualTextButton* mainMenuButton = nullptr;
    DualTextButton* backButton = nullptr;
    DualTextButton* logNoticeButton = nullptr;
    DualTextButton* homeButton = nullptr;
    DualTextButton* triggerButton = nullptr;
    DualTextButton* resetButton = nullptr;
    DualTextButton* clearButton = nullptr;
    DualTextButton* zoomInButton = nullptr;
    DualTextButton* zoomOutButton = nullptr;
    DualTextButton* addMaskButton = nullptr;
    DualTextButton* deleteMaskButton = nullptr;
    DualTextButton* shapeButton = nullptr;
    DualTextButton* sliderHideButton = nullptr;
    DualTextButton* teachButton = nullptr;
    DualTextButton* saveButton = nullptr;
    DualTextButton* inspectionNameButton = nullptr;
    PegPrompt* zoomLabel = nullptr;
    PegPrompt* pendingLine = nullptr;
    PegTextBox* focusLine = nullptr;
    PegIcon* imageIcon = nullptr;

    int32_t layoutState = 0;
    int32_t lastHomeState = 1;
    bool mainMenuOpen = false;
    int32_t currentMenuPage = 0;
    char16_t pendingText[128] = {};

    HomeScreens screens;
    bool returnHomeOnBack = false;
    bool regionChangedSinceTeach = false;
    bool sliderHidden = false;
    bool teachRequested = false;
    bool openedFromStatistics = false;
    bool pendingShown = false;
    bool saveOffered = false;
    bool focusLineShown = false;
    bool shapeEditing = false;
    bool statusNormal = true;
    int32_t stateBeforeRegionEdit = 0;
    bool sliderHiddenForEdit = false;
    bool sliderButtonHiddenForEdit = false;
    bool comboHiddenForEdit = false;

    // ---- Results of a run (HomeScreenResults.cpp), the edge-line texts and
    // the zoom steps (HomeScreenEdgeLines.cpp), an external product change
    // (HomeScreenProductChange.cpp).
public:
    // Nothing happens without a buffer.
    void UpdateOverlaysFromResults(InspBuf* buffer);
    void UpdateAreaOverlay(const Inspection& inspection, const Insp::Tool& tool);
    void UpdateBlemishOverlay(const Inspection& inspection, const Insp::Tool& tool);
    void UpdateLocateOverlay(const Inspection& inspection, const Insp::Tool& tool);
    void UpdateMatchOverlay(const Inspection& inspection, const Insp::Tool& tool);
    void UpdateSortOverlays(const Inspection& inspection, const Insp::Tool& tool);
    void UpdateBarcodeStatus(const InspBuf& buffer, const Insp::Tool& tool);
    void RefreshStatView();
    void UpdateFocusText();
    void ShowPendingInspection(bool show);
    // Pattern number 1 to 10 of the selected Sort tool.
    void ShowSortPatternName(int32_t patternNumber);
    void UpdateZoomButtons(int32_t level);
    // Another inspection was selected by an external product change.
    void OnProductChanged();
    const char16_t* PendingText() const { return pendingText; }
    const std::u16string& FocusText() const;
    // The layout table's row of a state; null for a state it lacks.
    static const LayoutRow* FindLayoutRow(int32_t state);

private:
    void removePendingLine();
    void setZoomStep(int32_t level);
    void updateRegionOverlay(const Inspection& inspection, const Insp::Tool& tool,
                             const VC::MaskedGenericShape& relocated,
                             const VC::MaskedGenericShape& reference, int32_t count);
    void setSliderMarks(const int32_t* values, int32_t count, int32_t added);
    void clearSliderMarks();
    void addSliderMark(int32_t value);
    bool isSelectedTool(const Insp::Tool& tool) const;
    void hideEdgeControls();
    void restoreEdgeControls();
    void showProductChangeNotice();
};

// The home screen built last; null before and after it lives.
HomeScreen* GetHomeScreen();
