// The home screen's region editing: entered when a region is selected on
// the image, the mask and shape buttons, Teach Pattern and Save, and the
// reminders before a region with an untaught pattern is left.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/ThingPlacement.h"
#include "gui/setup/ROISelectionDlg.h"
#include "gui/setup/StoredPatterns.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/R8ModalMessageBox.h"

namespace {

constexpr int32_t kEditCtx = 1;
// Where the stored-patterns screen stores a taught pattern, and the
// location it starts at.
constexpr int32_t kStoreTaughtMode = 3;
// resetTeachState and the discard branches work with kNoPatternLocation; this value is set only
// when OpenPatternSave opens the screen for a taught pattern.
constexpr int32_t kFirstPatternLocation = 1;

constexpr uint16_t kSidReminder = 1357;
constexpr uint16_t kSidExitWithoutTeach = 1242;
constexpr uint16_t kSidSaveTaughtPattern = 1520;
constexpr uint16_t kSidRoiChangedWithoutTeach = 1522;
constexpr uint16_t kSidMaxMasks = 1391;
constexpr uint16_t kSidSetMax = 1477;
constexpr uint16_t kSidSetDefault = 1474;

// Takes a control off for the edit and remembers that it was up.
void hideForEdit(PegThing* thing, bool& mark) {
    // A control that is already off leaves mark untouched. This matters when StartRoiEdit runs
    // again during an edit: the slider was taken off the first time, so the second call returns
    // here and the mark stays true for EndRoiEdit.
    if (thing->Parent() == nullptr)
        return;
    takeOff(thing);
    mark = true;
}

// Counterpart of hideForEdit. A control that was down before the edit has no mark and stays down.
// Clearing the mark makes a second call harmless.
void showAfterEdit(PegThing* parent, PegThing* thing, bool& mark) {
    if (mark)
        putOn(parent, thing);
    mark = false;
}

int32_t selectedType() {
    return GetSelectedToolRef().type;
}

// The tools whose region edit teaches a pattern.
bool teachesPatterns() {
    // The edition is part of the test, so in other editions the same two tool types get no Teach
    // Pattern button and onReminderAnswer ignores their answers.
    return IsTolvEdition() &&
           (selectedType() == Insp::kMatchTool || selectedType() == Insp::kSortTool);
}

bool hasMasks(int32_t type) {
    return type == Insp::kAreaTool || type == Insp::kBlemishTool;
}

// Any kind other than the area region is asked as a blemish region, so callers must check the kind
// first, as UpdateRoiEditButtons does. A failed access counts as masks not enabled.
bool masksEnabled(const OverlayItem& item) {
    bool enabled = false;
    const int32_t result = item.overlayKind == kOverlayAreaRegion
                               ? AreaToolGetMaskEnabled(enabled, item.toolName, nullptr)
                               : BlemishToolGetMaskEnabled(enabled, item.toolName, nullptr);
    return result == kInspAccessOk && enabled;
}

// The mask buttons do nothing without a tool and for the pattern tools.
bool maskButtonsAct() {
    // Type 0 stands for no selected tool.
    const int32_t type = selectedType();
    return type != 0 && type != Insp::kMatchTool && type != Insp::kSortTool;
}

// The flag lives in the main frame. Without a frame the answer is no, so no reminder about a
// taught pattern comes up.
bool patternTaught() {
    const MainFrame* frame = GetMainFrame();
    return frame != nullptr && frame->taughtPattern;
}

} // namespace

// Begins an edit, or with reArm sets it up again for the item now selected. Both forms clear the
// teach flags, refresh the buttons and hide the slider and combo box; only a fresh start records
// the state to return to and switches the layout.
void HomeScreen::StartRoiEdit(bool reArm) {
    UpdateRoiEditButtons();
    overlay->SetVisibility(overlay->visibilityMode);
    teachRequested = false;
    regionChangedSinceTeach = false;
    hideForEdit(screens.sliderWindow, sliderHiddenForEdit);
    hideForEdit(screens.comboBox, comboHiddenForEdit);
    hideForEdit(sliderHideButton, sliderButtonHiddenForEdit);
    if (screens.statusBar->MessageLine()->Parent() != nullptr)
        screens.statusBar->SetMode(kStatusBarTool);
    if (!reArm) {
        // If the edit layout is already up, the remembered state must stand. Overwriting it with
        // kRoiEditState would make EndRoiEdit return to the edit instead of leaving it.
        if (layoutState != kRoiEditState) {
            stateBeforeRegionEdit = layoutState;
            // IsHomeState is asked before SetLayoutState below, so the status bar mode follows the
            // state being left.
            screens.statusBar->SetMode(IsHomeState() ? kStatusBarTool : kStatusBarMessage);
        }
        SetLayoutState(kRoiEditState, 0);
    }
    if (teachesPatterns()) {
        // The text is set each time because the same button also carries the imager window
        // captions set by ShowFovButton and onImagerWindowTeachClicked.
        teachButton->SetTexts(kSidTeachPattern, 0);
        putOn(this, teachButton);
    } else {
        takeOff(teachButton);
    }
    overlay->SetToolLabel(nullptr);
    redrawMainFrame();
}

// Picks one of three button sets from the selected overlay item: a mask gets Delete and Shape, a
// region with masks enabled gets Add, and everything else gets none.
void HomeScreen::UpdateRoiEditButtons() {
    OverlayItem item;
    // The order of the tests matters: item is filled by GetSelectedItem, and masksEnabled relies
    // on the kind having been checked just before it.
    const bool editable =
        overlay->GetSelectedItem(item) && layoutState != kLayoutNodePanel &&
        (item.overlayKind == kOverlayAreaRegion || item.overlayKind == kOverlayBlemishRegion) &&
        masksEnabled(item);
    // A maskIndex of 0 or more means the item is a mask; a negative one is the tool's own region,
    // to which a mask can be added.
    if (editable && item.maskIndex >= 0) {
        takeOff(addMaskButton);
        SetShapeButtonImage(item.shapeKind);
        putOn(this, deleteMaskButton);
        putOn(this, shapeButton);
    } else if (editable) {
        putOn(this, addMaskButton);
        takeOff(deleteMaskButton);
        takeOff(shapeButton);
    } else {
        takeOff(addMaskButton);
        takeOff(deleteMaskButton);
        takeOff(shapeButton);
    }
    redrawMainFrame();
}

void HomeScreen::SetShapeButtonImage(int32_t shapeKind) {
    struct Images {
        const PegBitmap* released;
        const PegBitmap* pressed;
    };
    // The rectangle is the fallback for any kind that is neither circle nor ellipse. Both bitmaps
    // are replaced together so that the pressed look matches the released one.
    Images images = {&kShapeRectangleButton, &kShapeRectangleButtonPressed};
    if (shapeKind == kOverlayCircle)
        images = {&kShapeButton, &kShapeButtonPressed};
    else if (shapeKind == kOverlayEllipse)
        images = {&kShapeEllipseButton, &kShapeEllipseButtonPressed};
    shapeButton->SetReleasedBitmap(images.released);
    shapeButton->SetPressedBitmap(images.pressed);
    shapeButton->Invalidate();
}

void HomeScreen::ShowMaxMasksNotice() {
    messageBox->ShowSid(kNoticeSid, kSidMaxMasks, &frameOrHome(), kBoxOk);
}

// Leaves the edit and undoes what StartRoiEdit set up: the layout, the hidden controls, the teach
// flags and the buttons. It asks nothing, so callers must have dealt with the reminders first.
void HomeScreen::EndRoiEdit() {
    regionChangedSinceTeach = false;
    teachRequested = false;
    // A remembered state of 0 means none was recorded; state 1 is used then.
    SetLayoutState(stateBeforeRegionEdit != 0 ? stateBeforeRegionEdit : 1, 0);
    showAfterEdit(this, screens.sliderWindow, sliderHiddenForEdit);
    showAfterEdit(this, sliderHideButton, sliderButtonHiddenForEdit);
    // The combo box may have come up during the edit, so without a mark it is taken off
    // explicitly. This test has to come before showAfterEdit, which clears the mark.
    if (!comboHiddenForEdit)
        takeOff(screens.comboBox);
    showAfterEdit(this, screens.comboBox, comboHiddenForEdit);
    takeOff(teachButton);
    takeOff(saveButton);
    MainFrame* frame = GetMainFrame();
    // From here patternTaught is false, so a later edit does not start with a reminder about this
    // pattern.
    if (frame != nullptr)
        frame->taughtPattern = false;
    RefreshStatusText();
    overlay->EndEditAndNotify();
    if (selectedType() == Insp::kSortTool && frame != nullptr)
        UpdateOverlaysFromResults(frame->GetActiveInspBuf());
    ShowActiveFrame(false, false);
    redrawMainFrame();
}

// Opens the question and returns at once with true, so regionEditReminderDue can return its result
// directly. The choice itself is acted on in onReminderAnswer.
bool HomeScreen::askReminder(uint16_t textSid, uint16_t style) {
    messageBox->ShowSidWithCallback(kSidReminder, textSid, this, &frameOrHome(), nullptr, style);
    return true;
}

// More than a test: when a reminder is due it also opens the box, and true tells the caller to
// stop and wait for the answer.
bool HomeScreen::regionEditReminderDue() {
    const int32_t type = selectedType();
    const bool taught = patternTaught();
    if (type == Insp::kMatchTool && !taught && regionChangedSinceTeach)
        return askReminder(kSidExitWithoutTeach, kBoxYesNo);
    // For the sort tool a taught pattern is asked about before a changed region. With both true,
    // only the save question appears.
    if (type == Insp::kSortTool && taught)
        return askReminder(kSidSaveTaughtPattern, kBoxSaveAsDiscard);
    if (type == Insp::kSortTool && regionChangedSinceTeach)
        return askReminder(kSidRoiChangedWithoutTeach, kBoxOkCancel);
    return false;
}

// The selected item's tool becomes the selected tool again and the edit
// goes on.
void HomeScreen::reselectAndReArm() {
    // Neither the current layout nor the one the edit was entered from may be the node panel;
    // otherwise the selected tool is left as it is.
    if (layoutState != kLayoutNodePanel && stateBeforeRegionEdit != kLayoutNodePanel)
        overlay->ReselectTool();
    ShowActiveFrame(false, false);
    StartRoiEdit(true);
}

// Finishes the edit of the last item. With nothing selected any more the edit ends; with another
// item selected it carries on with that one. A due reminder stops both, and onReminderAnswer takes
// over.
void HomeScreen::AcceptRoiEdit() {
    if (regionEditReminderDue())
        return;
    const bool selected = overlay->SelectedIndex() >= 0;
    UpdateRoiEditButtons();
    if (!selected)
        EndRoiEdit();
    else
        reselectAndReArm();
}

// Works like the reminder check but does not look at the tool type. The taught-pattern question
// uses another box style here; onReminderAnswer has a separate kResultDiscardOther branch, which
// goes to kPatternSaveState instead of ending the edit.
void HomeScreen::DiscardRoiEdit() {
    if (patternTaught())
        askReminder(kSidSaveTaughtPattern, kBoxSaveAsDiscardOther);
    else if (regionChangedSinceTeach)
        askReminder(kSidRoiChangedWithoutTeach, kBoxOkCancel);
    else
        EndRoiEdit();
}

// Dropping the taught pattern leaves the changed mark as it was: a change
// made before the teach still has to be saved.
void HomeScreen::resetTeachState() {
    overlay->SetToolLabel(nullptr);
    overlay->SetEditItemField(true);
    screens.storedPatterns->StorePattern(false);
    screens.storedPatternsScrn->teachStarted = false;
    saveOffered = false;
    teachRequested = false;
    regionChangedSinceTeach = false;
}

// Carries on from the point where a reminder interrupted AcceptRoiEdit or DiscardRoiEdit. Yes
// accepts leaving without a teach; the other answers first put the previous selection back, and
// only the sort tool has further choices.
void HomeScreen::onReminderAnswer(int32_t result) {
    if (!teachesPatterns())
        return;
    if (result == kResultYes) {
        // The same decision as in AcceptRoiEdit, made without asking again.
        if (overlay->SelectedIndex() < 0)
            EndRoiEdit();
        else
            reselectAndReArm();
        overlay->SetToolLabel(nullptr);
        return;
    }
    // The question was about the item being left, so that item is selected again before the tool
    // type is read and the answer acted on.
    overlay->SelectItem(overlay->PreviousSelection());
    if (selectedType() != Insp::kSortTool)
        return;
    switch (result) {
    case kResultSaveAs:
        // Must be set before the call: OpenPatternSave opens the screen only when this flag is
        // true, and clears it afterwards.
        saveOffered = true;
        OpenPatternSave();
        return;
    case kResultDiscardNamed:
    case kResultOk:
        // The steps up to EndDraw form one drawing bracket, so no return may be added between the
        // two calls.
        BeginDraw();
        screens.storedPatterns->location = kNoPatternLocation;
        resetTeachState();
        EndRoiEdit();
        runOnce();
        EndDraw();
        return;
    case kResultCancel:
        overlay->Redraw();
        return;
    case kResultDiscardOther:
        // This branch does not call EndRoiEdit; it moves to the pattern save layout, and the marks
        // of the hidden controls stay set.
        screens.storedPatterns->mode = kStoredPatternsIdle;
        screens.storedPatterns->location = kNoPatternLocation;
        resetTeachState();
        runOnce();
        SetLayoutState(kPatternSaveState, 0);
        return;
    default:
        return;
    }
}

void HomeScreen::rebuildOverlayItems() {
    overlay->BuildItems(GetInspectionList().GetRunning());
}

void HomeScreen::runOnce() {
    if (MainFrame* frame = GetMainFrame())
        frame->runOneShot(false);
}

void HomeScreen::onAddMaskClicked() {
    if (!maskButtonsAct())
        return;
    SelectedToolRef& selected = GetSelectedToolRef();
    // The name is copied because SelectedToolRef::Set writes to the reference it came from. The
    // copy stays the same whatever the rebuild and the selection do to that reference.
    char16_t name[SelectedToolRef::kNameUnits] = {};
    std::char_traits<char16_t>::copy(name, selected.name, SelectedToolRef::kNameUnits);
    // For a tool type without masks this stays kNoMask, so the steps below select the tool's
    // region itself.
    int32_t maskIndex = kNoMask;
    if (hasMasks(selected.type)) {
        const int32_t result =
            selected.type == Insp::kAreaTool
                ? AreaToolSetDefaultMask(name, 0, maskIndex, kEditCtx, nullptr, kEditCtx)
                : BlemishToolSetDefaultMask(name, 0, maskIndex, kEditCtx, nullptr, kEditCtx);
        if (result == kInspAccessNoFreeMask)
            ShowMaxMasksNotice();
    }
    // The order is needed: the items are rebuilt, then the new one is selected, and only then can
    // StartRoiEdit choose buttons from the selected item. The one-shot run comes last.
    rebuildOverlayItems();
    overlay->SelectByName(name, maskIndex);
    SelectedToolRef::Set(selected, name, maskIndex, nullptr);
    StartRoiEdit(true);
    runOnce();
}

void HomeScreen::onDeleteMaskClicked() {
    if (!maskButtonsAct())
        return;
    SelectedToolRef& selected = GetSelectedToolRef();
    char16_t name[SelectedToolRef::kNameUnits] = {};
    std::char_traits<char16_t>::copy(name, selected.name, SelectedToolRef::kNameUnits);
    // extraId names the mask to remove, so it must be read before Set below replaces it with
    // kNoMask.
    if (selected.type == Insp::kAreaTool)
        AreaToolRemoveMask(name, selected.extraId, kEditCtx, nullptr, kEditCtx);
    else if (selected.type == Insp::kBlemishTool)
        BlemishToolRemoveMask(name, selected.extraId, kEditCtx, nullptr, kEditCtx);
    rebuildOverlayItems();
    // The mask no longer exists, so the selection falls back to the tool's region, for which
    // StartRoiEdit can offer Add again.
    overlay->SelectByName(name, kNoMask);
    SelectedToolRef::Set(selected, name, kNoMask, nullptr);
    StartRoiEdit(true);
    runOnce();
    redrawMainFrame();
}

void HomeScreen::onShapeClicked() {
    if (!maskButtonsAct())
        return;
    OverlayItem item;
    if (!overlay->GetSelectedItem(item))
        return;
    // item is a local copy. The new shape takes effect through the Apply call, and rebuilding the
    // items brings it back into the overlay.
    item.shapeKind = OverlayItem::NextShapeKind(item.shapeKind);
    SetShapeButtonImage(item.shapeKind);
    if (selectedType() == Insp::kAreaTool)
        ApplyOverlayToAreaToolRoi(item, 0);
    else if (selectedType() == Insp::kBlemishTool)
        ApplyOverlayToBlemishToolRoi(item, 0);
    rebuildOverlayItems();
    overlay->SetVisibility(overlay->visibilityMode);
    runOnce();
    redrawMainFrame();
}

// Runs a teach for the selected pattern tool and shows its outcome. While the overlay's editMode
// is not 0, the same button belongs to the imager window instead.
void HomeScreen::onTeachClicked() {
    if (overlay->editMode != 0) {
        onImagerWindowTeachClicked();
        return;
    }
    MainFrame* frame = GetMainFrame();
    // A click during a running teach is dropped.
    if (!teachesPatterns() || frame == nullptr || frame->teachBusy)
        return;
    teachRequested = true;
    // Set for the duration of the teach and reset to 0 below, so every outcome has to reach that
    // line.
    overlay->teachingShown = 1;
    OverlayItem item;
    // Without a selected item, kind 0 is passed. teachDone is read straight after this call
    // returns.
    frame->runTeach(overlay->GetSelectedItem(item) ? item.overlayKind : 0);
    if (!frame->teachDone) {
        overlay->SetToolLabel(GetSelectedToolRef().name);
    } else if (selectedType() == Insp::kMatchTool) {
        frame->runOneShot(false);
    } else {
        // teachesPatterns was checked above, so only the sort tool is left here. Its marks go into
        // the work pixels first, and Refresh must follow to bring them into the shown picture.
        BeginDraw();
        imageView->MarkSortTeachPattern(GetSelectedToolRef().name, frame->GetCurrentInspBuf(),
                                        nullptr, imageView->WorkPixels());
        imageView->Refresh();
        frame->Redraw();
        EndDraw();
    }
    overlay->teachingShown = 0;
    overlay->StopMessageTimer();
    redrawMainFrame();
}

// While the imager window is edited the button sets it to the whole image,
// and on the general-inspection line toggles back to the default window.
void HomeScreen::onImagerWindowTeachClicked() {
    BeginDraw();
    if (!IsTolvEdition()) {
        overlay->ResetImagerWindow();
        // Outside the Tolv edition there is no toggle: one click sets the window and the button
        // goes.
        takeOff(teachButton);
    } else if (menus->fovButtonDefault) {
        overlay->ResetImagerWindowDefault();
        teachButton->SetTexts(kSidSetMax, 0);
        menus->fovButtonDefault = false;
    } else {
        // fovButtonDefault tells what the next click does. Starting from false, this click sets
        // the whole image, captions the button kSidSetDefault and sets the flag; the following
        // click takes the branch above and reverses all three.
        overlay->ResetImagerWindow();
        teachButton->SetTexts(kSidSetDefault, 0);
        menus->fovButtonDefault = true;
    }
    redrawMainFrame();
    EndDraw();
}

void HomeScreen::onSaveClicked() {
    takeOff(saveButton);
    OpenPatternSave();
}

// Opens the stored-patterns screen for a taught sort pattern, but only if saveOffered was set
// beforehand. The flag is cleared on every path, so one offer opens the screen at most once.
void HomeScreen::OpenPatternSave() {
    if (IsTolvEdition() && selectedType() == Insp::kSortTool) {
        overlay->teachingShown = 0;
        if (saveOffered) {
            screens.storedPatternsScrn->Open(kStoreTaughtMode);
            putOn(&frameOrHome(), screens.storedPatternsScrn);
            screens.storedPatterns->location = kFirstPatternLocation;
            screens.storedPatternsScrn->SelectPattern(true);
        }
    }
    saveOffered = false;
}

void HomeScreen::onHomeClicked() {
    const int32_t type = selectedType();
    // With a changed region or a taught pattern, leaving goes through AcceptRoiEdit so that a
    // reminder can appear. Otherwise the edit is ended and the screen returns home directly.
    if (layoutState == kRoiEditState && (type == Insp::kMatchTool || type == Insp::kSortTool) &&
        (regionChangedSinceTeach || patternTaught())) {
        // Deselecting first makes AcceptRoiEdit end the edit rather than re-arm it. A match tool
        // with a taught pattern, for example, needs no reminder and goes straight to EndRoiEdit.
        overlay->SelectItem(-1);
        AcceptRoiEdit();
        RestoreHelpTopic();
        return;
    }
    overlay->EndEditAndNotify();
    ReturnHome();
}

// Borrows the Teach Pattern button for the field-of-view captions, so the two uses cannot be on
// screen together.
void HomeScreen::ShowFovButton(uint16_t sid) {
    teachButton->SetTexts(sid, 0);
    putOn(this, teachButton);
}

void HomeScreen::HideFovButton() {
    takeOff(teachButton);
}

void HomeScreen::ShowSetMaxButton(bool shown) {
    if (shown)
        ShowFovButton(kSidSetMax);
    else
        HideFovButton();
}

void HomeScreen::ShowRegionSelection(DeviceOverlayCtrl& choices) {
    screens.roiSelectionDlg->FillChoices(&choices);
    Add(screens.roiSelectionDlg);
}

// A true value makes leaving the edit ask a question for the pattern tools. StartRoiEdit,
// EndRoiEdit and resetTeachState set it back to false.
void HomeScreen::SetRegionChangedSinceTeach(bool changed) {
    regionChangedSinceTeach = changed;
}
