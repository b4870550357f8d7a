// The home screen's edge lines and controls: the focus, pending and
// waiting texts, the inspection-name button, the zoom steps, and the edge
// controls taken off around a touch edit.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/ThingPlacement.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "inspection/SortTool.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/DualTextButton.h"
#include "vision/base/WideString.h"

#include <iterator>
#include <string>

namespace {

constexpr uint16_t kSidFocus = 718;
constexpr uint16_t kSidPending = 1292;
constexpr uint16_t kSidWaitingForTrigger = 1699;
constexpr int32_t kNameButtonUnits = 14;
constexpr uint16_t kNameButtonFlags = 128;
constexpr COLORVAL kNameButtonText = 0xFFFF;
// Zoom runs through 0, 1, 2, 4, 8 and 16. ZoomIn refuses to start from this level, and
// UpdateZoomButtons shows the zoom-in button pressed at it.
constexpr int32_t kMaxZoom = 16;

// Hiding and restoring the edge controls both use this test, so the Teach and Save buttons are put
// back for the same tool types they were taken off for.
bool isPatternToolSelected() {
    const int32_t type = GetSelectedToolRef().type;
    return type == Insp::kMatchTool || type == Insp::kSortTool;
}

} // namespace

// ---- the edge lines' texts -------------------------------------------------------

void HomeScreen::UpdateFocusText() {
    // The zero fill gives the first append an empty string to extend. Each append is passed the
    // size of the whole array, not the room left in it.
    char16_t text[64] = {};
    AppendBounded(text, 64, LookupSidText(kSidFocus));
    AppendBounded(text, 64, u" : ");
    MainFrame* frame = GetMainFrame();
    const VC::GrayImage* image = frame != nullptr ? frame->GetCurrentImage() : nullptr;
    uint16_t focus = 0;
    // A result of 0 means the focus number was computed. With no main frame, no current image or a
    // failed computation, the line ends in "?" instead of a number.
    if (image != nullptr && ComputeFocusNumber(*image, focus) == 0) {
        const std::string number = std::to_string(focus);
        AppendBounded(text, 64, std::u16string(number.begin(), number.end()).c_str());
    } else {
        AppendBounded(text, 64, u"?");
    }
    focusLine->DataSet(text);
    redrawMainFrame();
}

const std::u16string& HomeScreen::FocusText() const {
    return focusLine->Text();
}

// Hides the button when asked to or in the log view. Otherwise it reads the name afresh and puts
// the button on; if the name cannot be read, the button stays as it was, on or off.
void HomeScreen::UpdateInspectionNameButton(bool show) {
    if (inspectionNameButton == nullptr)
        return;
    if (!show || logView) {
        takeOff(inspectionNameButton);
        redrawMainFrame();
        return;
    }
    char16_t name[kInspNameUnits] = {};
    if (InspGetNameA(name, nullptr) != kInspAccessOk)
        return;
    // The name is shortened before the font is chosen, so the choice depends only on the
    // characters that will be shown.
    TruncateWithDots(name, kNameButtonUnits);
    inspectionNameButton->SetTextStrings(name, nullptr);
    inspectionNameButton->SetLeftStyle(kNameButtonText, HasWideChars(name) && WideFont() != nullptr
                                                            ? WideFont()
                                                            : &kLatinFont17);
    inspectionNameButton->SetLeftFlags(kNameButtonFlags);
    BeginDraw();
    putOn(this, inspectionNameButton);
    EndDraw();
}

void HomeScreen::ShowPendingInspection(bool show) {
    if (show && !logView) {
        pendingShown = true;
        char16_t name[kInspNameUnits] = {};
        const int32_t slot = GetInspectionList().GetSlotOf(nullptr);
        // A name that cannot be read is replaced by a fixed word, so the line still appears.
        if (InspGetNameBySlotA(name, slot) != kInspAccessOk)
            wideStrFromAscii(name, "UnKnown");
        pendingLine->SetFont(HasWideChars(name) && WideFont() != nullptr ? WideFont()
                                                                           : &kLatinFont12);
        // A translation of any length must stay within the line's buffer.
        const int32_t units = int32_t(std::size(pendingText));
        // The buffer is a member and still holds the text of the previous call. Without this reset
        // the appends below would add to that text.
        pendingText[0] = u'\0';
        AppendBounded(pendingText, units, LookupSidText(kSidPending));
        AppendBounded(pendingText, units, u": \"");
        AppendBounded(pendingText, units, name);
        AppendBounded(pendingText, units, u"\"");
        pendingLine->DataSet(pendingText);
        putOn(this, pendingLine);
    } else {
        takeOff(pendingLine);
    }
    // The list is updated whether the line was put on or taken off, but only while that screen is
    // visible in mode 0.
    if (screens.inspectionManagementScrn->IsVisible() &&
        screens.inspectionManagementScrn->mode == 0)
        screens.inspectionManagementScrn->UpdateList();
}

void HomeScreen::ShowWaitingForTrigger() {
    if (logView) {
        takeOff(pendingLine);
        return;
    }
    putOn(this, pendingLine);
    // This text goes straight to the control and leaves pendingText alone, so PendingText() still
    // returns what ShowPendingInspection last built.
    pendingLine->DataSet(LookupSidText(kSidWaitingForTrigger));
    BeginDraw();
    pendingLine->Draw();
    redrawMainFrame();
    EndDraw();
}

// Looks the pattern up in the selected tool by name. When there is no such pattern, the status bar
// and statusNormal stay untouched.
void HomeScreen::ShowSortPatternName(int32_t patternNumber) {
    const Insp::SortPattern* pattern =
        SortToolGetPattern(patternNumber, GetSelectedToolRef().name, nullptr);
    if (pattern == nullptr)
        return;
    screens.statusBar->MessageLine()->DataSet(pattern->name);
    putOn(this, screens.statusBar);
    screens.statusBar->Invalidate();
    screens.statusBar->Draw();
    statusNormal = false;
}

// ---- zoom ------------------------------------------------------------------------

void HomeScreen::ZoomIn() {
    const int32_t zoom = imageView->GetZoom();
    if (zoom >= kMaxZoom)
        return;
    // A large window already enlarges a full-resolution image three times.
    if (imageView->IsFullResolution() && DisplayScale() >= 3 && zoom >= 2)
        return;
    // Doubling 0 would stay at 0, so the first step goes to 1. From there each step doubles: 2, 4,
    // 8, 16.
    setZoomStep(zoom == 0 ? 1 : zoom * 2);
}

void HomeScreen::ZoomOut() {
    const int32_t zoom = imageView->GetZoom();
    // The lowest level is 0, or 1 once the display scale is 2 or more.
    if (zoom <= 0 || (DisplayScale() >= 2 && zoom == 1))
        return;
    int32_t level = zoom == 1 ? 0 : zoom / 2;
    // A full-resolution image on an enlarged display goes no lower than 2: from 4 the step gives
    // 2, and from 2 it gives 1, which is raised to 2 again.
    if (imageView->IsFullResolution() && DisplayScale() >= 2 && level < 2)
        level = 2;
    setZoomStep(level);
}

// The view must take the new level first, because UpdateZoomButtons renders the image again.
void HomeScreen::setZoomStep(int32_t level) {
    imageView->SetZoom(level);
    SetZoomLabel(level);
    UpdateZoomButtons(level);
}

void HomeScreen::SetZoomLabel(int32_t level) {
    const std::string text = std::to_string(level) + " x";
    zoomLabel->DataSet(std::u16string(text.begin(), text.end()).c_str());
    // Beside the zoom buttons, at their level: a resize while a screen is
    // open must not put the label over it. Without the buttons it waits for
    // them (showing the zoom controls puts it up).
    if (zoomInButton->Parent() == this && zoomLabel->Parent() != this)
        AddAbove(zoomLabel, zoomInButton);
}

// The button that cannot go further shows pressed.
void HomeScreen::UpdateZoomButtons(int32_t level) {
    overlay->StopMessageTimer();
    imageView->RenderImage(0, 0);
    imageView->markFlag = true;
    // Only the picture changes here and the button is not disabled. At the ends of the range it is
    // the early returns in ZoomIn and ZoomOut that stop a further step.
    zoomOutButton->SetReleasedBitmap(level == 0 ? &kZoomOutButtonPressed : &kZoomOutButton);
    zoomInButton->SetReleasedBitmap(level == kMaxZoom ? &kZoomInButtonPressed : &kZoomInButton);
    zoomInButton->Redraw();
    zoomOutButton->Redraw();
    overlay->Redraw();
}

// ---- the edge controls around a touch edit ---------------------------------------

void HomeScreen::SetHomeControlsVisible(bool visible) {
    // Both helpers rely on this check: hideEdgeControls uses the row without testing it for null.
    // In a state without a row, nothing is hidden or restored.
    if (FindLayoutRow(layoutState) == nullptr)
        return;
    BeginDraw();
    if (visible)
        restoreEdgeControls();
    else
        hideEdgeControls();
    EndDraw();
}

void HomeScreen::hideEdgeControls() {
    // The row names up to four corner buttons by id, and 0 marks an empty corner. The other edge
    // controls are not taken from the row and are removed one by one below.
    for (int32_t id : FindLayoutRow(layoutState)->pane)
        if (id != 0)
            takeOff(Control(static_cast<uint16_t>(id)));
    screens.statusBar->SetVisible(false);
    if (layoutState == kRoiEditState && isPatternToolSelected()) {
        takeOff(teachButton);
        takeOff(saveButton);
    }
    HideZoomControls();
    UpdateInspectionNameButton(false);
    // restoreEdgeControls does not put these three back by name; it calls UpdateRoiEditButtons
    // instead.
    takeOff(addMaskButton);
    takeOff(deleteMaskButton);
    takeOff(shapeButton);
    // Only the region being moved stays drawn; the chosen mode comes back
    // when the edit ends.
    overlay->SetVisibility(kShowSelectedTool);
}

void HomeScreen::restoreEdgeControls() {
    // The layout state did not change while the controls were hidden, so the same state is set
    // again with force on to bring the corner buttons back.
    SetLayoutState(layoutState, 1);
    screens.statusBar->SetVisible(true);
    // The zoom controls stay off while the live overlay is in edit mode and on the home statistics
    // state.
    if (!liveOverlay->editMode && layoutState != kHomeStatisticsState)
        ShowZoomControls();
    if (layoutState == kRoiEditState && isPatternToolSelected()) {
        putOn(this, teachButton);
        // Hiding the Save button leaves saveOffered as it was, so the button returns only if it
        // was on offer.
        if (saveOffered)
            putOn(this, saveButton);
    }
    UpdateRoiEditButtons();
    // Passing the stored mode ends the selected-tool-only drawing that hideEdgeControls asked for.
    overlay->SetVisibility(overlay->visibilityMode);
}
