// Touch editing on the overlay: the pointer state machine, picking, the
// commit at a release, and the selection's end with its pending save.

#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/system/PlatformHooks.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/IntensityPick.h"
#include "platform/peg/PegMessage.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "vision/base/WideString.h"

#include <cmath>
#include <cstdlib>

// Raised by BeginTouchSelection when a tap lands on at least one item. endSelection saves the
// system configuration only while it is set, then clears it.
uint8_t touchEditPending = 0;

namespace {

// Measured on each axis by itself, in the pointer's own coordinates, not as a distance.
constexpr int32_t kTapTolerance = 5;
// A mask is picked alone when it, and all masks of its tool, cover at most
// this share of the tool's region.
constexpr int32_t kMaskPickPercent = 75;

// Clip rectangle handed to the hit tests; without a main frame the whole logical screen stands in
// for it.
PegRect mainFrameRect() {
    MainFrame* f = GetMainFrame();
    return f != nullptr ? f->Rect() : LogicalScreenRect();
}

} // namespace

// Messages.

int DeviceOverlayCtrl::Message(const PegMessage& message) {
    const PegPoint p = message.payload.point;
    HomeScreen* home = GetHomeScreen();
    SliderWnd* slider = home != nullptr ? &home->SliderPanel() : nullptr;
    // The slider panel counts as shown only while it has a parent.
    const bool sliderShown = slider != nullptr && slider->Parent() != nullptr;
    switch (message.type) {
    case kMsgPointerMove:
        if (enabled) {
            BeginDraw();
            OnPointerMove(p.x, p.y);
            EndDraw();
        }
        // A slider drag goes on over the picture; the zoom slider moves
        // both its sliders.
        if (sliderShown && slider->ZoomSlider() != nullptr)
            slider->ZoomSlider()->PointerMove(p);
        return 0;
    case kMsgLeftDown:
        if (enabled) {
            BeginDraw();
            OnPointerDown(p.x, p.y);
            EndDraw();
        }
        return 0;
    case kMsgLeftUp:
        return onRelease(message);
    case kMsgTimer:
        if (message.datum != kUnselectTimerId)
            return PegThing::Message(message);
        // The timer raises the message flag and leaves the selection itself alone. The next press
        // with a selection, or restartUnselectTimer, lowers the flag again.
        unselectMessageShown = 1;
        Redraw();
        return 0;
    default:
        return PegThing::Message(message);
    }
}

// Handles a release in one of three ways: it takes an intensity from the picture, ends a touch on
// the overlay, or ends a touch on the overlay and then a zoom slider gesture as well.
int DeviceOverlayCtrl::onRelease(const PegMessage& message) {
    const PegPoint p = message.payload.point;
    HomeScreen* home = GetHomeScreen();
    // Dragged and panned must both be clear, so letting go after a drag or pan does not take a
    // range.
    if (IsAreaRangePreview() && !dragged && !panned && home != nullptr && home->SliderHidden()) {
        // A touch on the picture takes the Area tool's range from the pixels.
        PickIntensityAt(p.x, p.y);
        home->ShowSlider();
        if (enabled)
            OnPointerUp(p.x, p.y);
        // Cleared after OnPointerUp on purpose: while the lock stands, that call neither picks an
        // item nor commits an item edit, so the touch that chose a pixel does not also change the
        // selection.
        selectionLocked = 0;
        SetMarkResults(true);
        return 0;
    }
    if (enabled) {
        BeginDraw();
        OnPointerUp(p.x, p.y);
        EndDraw();
    }
    SliderWnd* slider = home != nullptr ? &home->SliderPanel() : nullptr;
    if (slider == nullptr || slider->Parent() == nullptr || slider->ZoomSlider() == nullptr)
        return 0;
    ZoomSliderCtrl* zoom = slider->ZoomSlider();
    // Neither slider is held and no gesture runs, so the release concerned the picture alone and
    // the slider panel is not told.
    if (zoom->Coarse()->dragTarget == kDragNone && zoom->Zoomed()->dragTarget == kDragNone &&
        zoom->gestureMode == kGestureNone)
        return 0;
    // The gesture ends before both sliders report their release; the panel then gets the same
    // message, and its result becomes the result here.
    zoom->PointerUp();
    zoom->Coarse()->NotifyReleased();
    zoom->Zoomed()->NotifyReleased();
    return slider->Message(message);
}

// The pointer state machine.

void DeviceOverlayCtrl::OnPointerDown(int32_t x, int32_t y) {
    // A press stops the unselect countdown so that it cannot run out under the finger.
    // ApplyEditedRoi starts it anew at the release if a selection remains.
    if (hasSelection()) {
        unselectMessageShown = 0;
        KillTimer(kUnselectTimerId);
    }
    // OnPointerMove drags only while this is 1, and OnPointerUp takes a release as a tap only if
    // it is set.
    pointerDown = 1;
    // Both points start equal. lastPoint then follows every move, while downPoint stays put to
    // measure how far the release lies from the press.
    lastPoint = downPoint = PegPoint{int16_t(x), int16_t(y)};
    // In edit mode the imager window is the only thing that can be grabbed; the return keeps the
    // press from reaching the items.
    if (editMode) {
        const OverlayBox w = ImageBoxToScreen(imagerWindow.x1, imagerWindow.y1, imagerWindow.x2,
                                              imagerWindow.y2);
        grabbedPart =
            HitTestRectangle(w.x1, w.y1, w.x2, w.y2, x, y, 0.0f, hitToggle, true, false,
                             mainFrameRect());
        if (grabbedPart != kPartNone)
            setHomeControlsVisible(false);
        Redraw();
        return;
    }
    // A locked selection cannot be grabbed, but the press still goes on to the navigator below.
    if (hasSelection() && !selectionLocked) {
        if (MainFrame* f = GetMainFrame())
            f->StopTriggerTimer();
        grabbedPart = hitTestSelectedParts(x, y);
        // HitsSelectedTool covers every item that carries the selected tool's name, so the
        // controls also hide for a press on that tool's region or mask when no part of the
        // selected item was grabbed.
        if (HitsSelectedTool(x, y) || grabbedPart != kPartNone)
            setHomeControlsVisible(false);
        if (grabbedPart != kPartNone) {
            Redraw();
            return;
        }
    }
    // Reached when no part was grabbed, which is when a move over a zoomed picture may pan.
    if (HomeScreen* home = GetHomeScreen())
        if (home->ImageView().GetZoom() != 0)
            LayoutNavigator();
    Redraw();
}

// Needs a valid selectedIndex, which the caller checks with hasSelection. The stored box is in
// image coordinates and is converted first, since the touch point is in screen coordinates.
int32_t DeviceOverlayCtrl::hitTestSelectedParts(int32_t x, int32_t y) {
    const OverlayItem& item = items[selectedIndex];
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    const bool mask = item.maskIndex >= 0;
    const PegRect clip = mainFrameRect();
    switch (item.shapeKind) {
    case kOverlayRectangle:
        return HitTestRectangle(b.x1, b.y1, b.x2, b.y2, x, y, item.angle, hitToggle, false, mask,
                                clip);
    case kOverlayLine:
        return HitTestLine(b.x1, b.y1, b.x2, b.y2, x, y, hitToggle);
    case kOverlayEllipse:
        return HitTestEllipse(b.x1, b.y1, b.x2, b.y2, x, y, item.angle, hitToggle, mask, clip);
    case kOverlayCircle:
        return HitTestCircle(b.x1, b.y1, b.x2, b.y2, x, y, item.angle, hitToggle, mask, clip);
    default:
        // An unknown shape leaves the grabbed part as it was.
        return grabbedPart;
    }
}

// Hands each handler the new point together with lastPoint, so a drag is applied in steps: x going
// from 100 to 104 to 109 arrives as 100 to 104, then 104 to 109, not as one move from the press.
void DeviceOverlayCtrl::OnPointerMove(int32_t x, int32_t y) {
    if (pointerDown == 1 && enabled) {
        bool handled = true;
        switch (grabbedPart) {
        case kPartBody:
            if (editMode)
                MoveImagerWindow(x, y, lastPoint.x, lastPoint.y);
            else
                MoveSelected(x, y, lastPoint.x, lastPoint.y);
            break;
        case kPartTop:
        case kPartLeft:
        case kPartBottom:
        case kPartRight:
        case kPartFirstCorner:
        case kPartOppositeCorner:
            if (editMode)
                ResizeImagerWindow(x, y, lastPoint.x, lastPoint.y, grabbedPart);
            else
                ResizeSelected(x, y, lastPoint.x, lastPoint.y, grabbedPart);
            break;
        case kPartRotateUR:
        case kPartRotateLL:
            // The imager window has no rotation, so these parts do nothing in edit mode and the
            // move does not count as a drag.
            if (editMode)
                handled = false;
            else
                RotateSelected(x, y, lastPoint.x, lastPoint.y);
            break;
        default: {
            // Nothing is grabbed: the move may pan a zoomed picture while the slider is visible,
            // but it does not set dragged.
            handled = false;
            HomeScreen* home = GetHomeScreen();
            if (home != nullptr && !home->SliderHidden() && home->ImageView().GetZoom() != 0)
                Pan(x, y, lastPoint.x, lastPoint.y);
            break;
        }
        }
        if (handled) {
            Redraw();
            dragged = 1;
            panned = 0;
        }
    }
    // Kept up to date even when no button is down or nothing was handled, so the next step starts
    // from the true last position.
    lastPoint = PegPoint{int16_t(x), int16_t(y)};
}

void DeviceOverlayCtrl::OnPointerUp(int32_t x, int32_t y) {
    // Has to run before grabbedPart is reset, because the grabbed part is one of the two reasons
    // the press may have hidden the controls.
    if (HitsSelectedTool(x, y) || grabbedPart != kPartNone)
        setHomeControlsVisible(true);
    grabbedPart = kPartNone;
    // Taken before tapAt can change selectedIndex; ApplyEditedRoi compares the two to decide
    // whether the parent must hear of a change.
    previousSelection = selectedIndex;
    // A slightly shaky touch still counts as a tap. With a press at (100, 100), a release at (105,
    // 96) is still even if dragged is set; at (106, 100) it is still only if nothing was dragged
    // or panned.
    const bool still = (!dragged && !panned) || (std::abs(x - downPoint.x) <= kTapTolerance &&
                                                 std::abs(y - downPoint.y) <= kTapTolerance);
    // A release whose press went to a button over the picture (the status
    // bar's tool button hands it on) is no tap: it must not end the
    // selection whose parameter menu that button opens.
    const bool pressedHere = pointerDown != 0;
    // tapAt stands last because it changes the selection and must run for a real tap only. When it
    // returns false the choice dialog is in charge, and the commit below is skipped.
    if (!selectionLocked && !editMode && pressedHere && still && !tapAt(x, y))
        return;
    ApplyEditedRoi();
    downPoint = PegPoint{-1, -1};
}

// False when the tap opened the choice dialog, which commits itself.
bool DeviceOverlayCtrl::tapAt(int32_t x, int32_t y) {
    // The hits are collected, then possibly narrowed to one mask. No hit ends the selection, one
    // hit becomes the selection, and several open the choice dialog.
    HitTestItems(x, y);
    ResolveMaskPick();
    if (pickList.count == 0) {
        Deselect();
        return true;
    }
    if (pickList.count == 1) {
        selectedIndex = pickList[0];
        BeginTouchSelection();
        const OverlayItem& item = items[selectedIndex];
        // For sort patterns the tool reference is set at once, even if the same item was tapped
        // again; ApplyEditedRoi sets it only when the index changed. The number passed on counts
        // from kOverlaySortRegion as 0.
        if (IsSortPatternKind(item.overlayKind)) {
            SelectedToolRef::Set(GetSelectedToolRef(), item.toolName, item.maskIndex, nullptr);
            if (HomeScreen* home = GetHomeScreen())
                home->ShowSortPatternName(item.overlayKind - kOverlaySortRegion);
        }
        editItem = item;
        return true;
    }
    // The old selection goes, but touchEditPending stays set, so a later endSelection still saves.
    BeginTouchSelection();
    Deselect();
    openChoiceDialog();
    return false;
}

// tapAt returns false after this call, so ApplyEditedRoi does not run; the pointer state it would
// reset is reset here instead.
void DeviceOverlayCtrl::openChoiceDialog() {
    // The dialog now holds the touch: moves over the picture must not pan
    // or drag while it is open.
    pointerDown = 0;
    grabbedPart = kPartNone;
    dragged = 0;
    HomeScreen* home = GetHomeScreen();
    if (home != nullptr)
        home->ShowRegionSelection(*this);
}

// Picking.

void DeviceOverlayCtrl::HitTestItems(int32_t x, int32_t y) {
    // Emptied before the enabled check, so a disabled overlay yields no hits rather than those of
    // an earlier touch.
    pickList.count = 0;
    if (!enabled)
        return;
    const VC::FloatPoint p(static_cast<float>(x), static_cast<float>(y));
    for (int32_t i = 0; i < items.count; ++i) {
        const OverlayItem& item = items[i];
        if (!item.displayed || !item.shown || !hitsItemForPick(item, p))
            continue;
        // Once the list is full, each further hit replaces the last entry. With room for 4, hits
        // on items 0, 1, 2, 3 and 7 leave 0, 1, 2 and 7.
        if (pickList.count < pickList.capacity)
            pickList.append(i);
        else
            pickList[pickList.count - 1] = i;
    }
}

bool DeviceOverlayCtrl::hitsItemForPick(const OverlayItem& item, const VC::FloatPoint& p) const {
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    // Zoomed in on a region larger than the view, only its outline picks
    // it, so a touch inside picks what lies within.
    const int32_t zoom = CurrentOverlayView().zoom;
    // At zoom 1 or less the body counts. Above that, it counts only if IsShapeOnScreen accepts the
    // shape for the main frame's rectangle.
    const bool body = zoom <= 1 || IsShapeOnScreen(b.x1, b.y1, b.x2, b.y2, item.angle,
                                                   mainFrameRect());
    switch (item.shapeKind) {
    case kOverlayRectangle:
        return body ? HitTestRectangleBody(p, b, item.angle)
                    : HitTestRectangleOutline(p, b, item.angle);
    case kOverlayEllipse:
        return body ? HitTestEllipseBody(p, b, item.angle)
                    : HitTestEllipseOutline(p, b, item.angle);
    case kOverlayCircle:
        return body ? HitTestCircleBody(p, b) : HitTestCircleRing(p, b, item.maskIndex >= 0);
    case kOverlayLine:
        return HitTestLineBody(p, b);
    default:
        return false;
    }
}

// Cuts the list to a single mask if the touch hit exactly one mask, every hit belongs to that
// mask's tool, the tool's region was hit too, and both shares are small enough. Each early return
// leaves the list as it is, so the user gets the choice dialog.
void DeviceOverlayCtrl::ResolveMaskPick() {
    if (pickList.count < 2)
        return;
    int32_t mask = -1;
    for (int32_t i = 0; i < pickList.count; ++i) {
        if (items[pickList[i]].maskIndex < 0)
            continue;
        // Two masks under the finger are ambiguous, so no mask is preferred.
        if (mask >= 0)
            return;
        mask = pickList[i];
    }
    if (mask < 0)
        return;
    const char16_t* tool = items[mask].toolName;
    int32_t main = -1;
    for (int32_t i = 0; i < pickList.count; ++i) {
        const OverlayItem& item = items[pickList[i]];
        if (wideStrCmp(item.toolName, tool) != 0)
            return;
        if (item.maskIndex < 0)
            main = pickList[i];
    }
    if (main < 0)
        return;
    const float regionArea = items[main].Area();
    // Guards the divisions below; written as a negation so that a NaN area is turned away too.
    if (!(regionArea > 0.0f))
        return;
    // The fraction is dropped before the comparison: for a region of 1000, a mask of 750.9 counts
    // as 750, which is exactly 75 percent and still passes.
    const int32_t maskArea = int32_t(items[mask].Area());
    if (float(maskArea) / regionArea * 100.0f > float(kMaskPickPercent))
        return;
    int32_t allMasks = 0;
    // Adds up all the tool's masks, not just the one hit, because together they may leave little
    // of the region to touch. With a region of 1000 and masks of 400 and 380, the sum is 78
    // percent and the list stays as it is, though the mask hit covers just 40.
    for (int32_t i = 0; i < items.count; ++i)
        if (items[i].maskIndex >= 0 && wideStrCmp(items[i].toolName, tool) == 0)
            allMasks = int32_t(float(allMasks) + items[i].Area());
    if (float(allMasks) / regionArea * 100.0f > float(kMaskPickPercent))
        return;
    pickList[0] = mask;
    pickList.count = 1;
}

// Matches by tool name, so the region and all masks of the selected tool count. Unlike
// HitTestItems, it ignores the displayed and shown flags.
bool DeviceOverlayCtrl::HitsSelectedTool(int32_t x, int32_t y) const {
    if (!enabled)
        return false;
    const char16_t* selected = GetSelectedToolRef().name;
    const VC::FloatPoint p(static_cast<float>(x), static_cast<float>(y));
    for (int32_t i = 0; i < items.count; ++i)
        if (wideStrCmp(items[i].toolName, selected) == 0 && hitsItemBody(items[i], p))
            return true;
    return false;
}

// Tests the body at any zoom, whereas hitsItemForPick may fall back to the outline.
bool DeviceOverlayCtrl::hitsItemBody(const OverlayItem& item, const VC::FloatPoint& p) const {
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    switch (item.shapeKind) {
    case kOverlayRectangle:
        return HitTestRectangleBody(p, b, item.angle);
    case kOverlayEllipse:
        return HitTestEllipseBody(p, b, item.angle);
    case kOverlayCircle:
        return HitTestCircleBody(p, b);
    case kOverlayLine:
        return HitTestLineBody(p, b);
    default:
        return false;
    }
}

// The commit.

void DeviceOverlayCtrl::ApplyEditedRoi() {
    // Must precede the reset of dragged below, which is part of the condition.
    if (dragged && editMode && itemChanged)
        commitImagerWindow();
    navigatorShown = 0;
    panned = 0;
    Redraw();
    dragged = 0;
    lastPoint = PegPoint{0, 0};
    pointerDown = 0;
    // The pointer state above is reset even under a lock; the item commit, the timer and the
    // messages are not reached.
    if (selectionLocked)
        return;
    if (itemChanged)
        commitItem();
    if (hasSelection())
        restartUnselectTimer();
    // A tap on the item already selected ends here: the timer was restarted, but the parent gets
    // no message.
    if (selectedIndex == previousSelection)
        return;
    if (hasSelection()) {
        const OverlayItem& item = items[selectedIndex];
        // Set before the parent is told, so a parent that reads the selected tool finds the new
        // one.
        SelectedToolRef::Set(GetSelectedToolRef(), item.toolName, item.maskIndex, nullptr);
        notifyParent(kMsgRegionSelected);
        MainFrame* f = GetMainFrame();
        HomeScreen* home = GetHomeScreen();
        if (f != nullptr && home != nullptr && f->GetActiveInspBuf() != nullptr)
            home->ImageView().ShowFrame(f->GetActiveInspBuf(), false, false);
        // Asked again because the parent's handler and ShowFrame have run since the first check,
        // and selectedIndex must be valid to be used as an index.
        if (hasSelection())
            editItem = items[selectedIndex];
    } else {
        notifyParent(kMsgSelectionCleared);
    }
}

void DeviceOverlayCtrl::restartUnselectTimer() {
    unselectMessageShown = 0;
    // The running timer is stopped first, so the countdown starts over at its full length.
    KillTimer(kUnselectTimerId);
    SetTimer(kUnselectTimerId, kUnselectTicks, 0);
}

// Delivers the message by a direct call, so the parent has handled it when this returns. Without a
// parent it is dropped.
void DeviceOverlayCtrl::notifyParent(uint16_t type) {
    PegThing* parent = Parent();
    if (parent == nullptr)
        return;
    PegMessage message(type, Id(), parent);
    message.source = this;
    message.payload.value = 0;
    parent->Message(message);
}

void DeviceOverlayCtrl::setHomeControlsVisible(bool visible) {
    if (HomeScreen* home = GetHomeScreen())
        home->SetHomeControlsVisible(visible);
}

// The selection's start and end.

void DeviceOverlayCtrl::BeginTouchSelection() {
    // The trigger timer stays off during the edit; endSelection turns it on again.
    if (MainFrame* f = GetMainFrame())
        f->StopTriggerTimer();
    touchEditPending = 1;
}

void DeviceOverlayCtrl::EndEdit() {
    Deselect();
    endSelection();
}

// Restarts the trigger timer in any case, but saves only after a touch selection. The flag is
// cleared before the save, so a second call does not save again.
void DeviceOverlayCtrl::endSelection() {
    if (MainFrame* f = GetMainFrame())
        f->StartTriggerTimer();
    if (!touchEditPending)
        return;
    touchEditPending = 0;
    SaveSystemConfig();
}

void DeviceOverlayCtrl::EndEditAndNotify() {
    StopMessageTimer();
    EndEdit();
    setHomeControlsVisible(true);
}

void DeviceOverlayCtrl::SetEditMode(bool on) {
    editMode = on ? 1 : 0;
    // A part grabbed on an item must not carry over to the imager window, or the other way round,
    // since OnPointerMove picks its target by editMode.
    grabbedPart = kPartNone;
    // Switching off, or switching on with nothing selected, needs no more. Otherwise the selection
    // ends as in EndEdit, including the pending save.
    if (!on || !hasSelection())
        return;
    Deselect();
    endSelection();
}
