/*
 * Joins two sliders: a coarse one over the full range and, above it, a zoomed one over a small
 * window of that range around zoomCentre. Message feeds presses, moves and releases to a gesture
 * state, which zooms, unzooms or pans, and to the sliders; their change signals come back to
 * onSliderSignal, which copies the values to the other slider and signals for the control as a
 * whole. A new zoomCentre needs ApplyZoomWindow for the range, and placeZoomed where the zoomed
 * slider must move too. While a gesture stage is on, both sliders are locked.
 */
#include "shell/widgets/ZoomSliderCtrl.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/GuiHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr COLORVAL kDarkRed = 0xB800;
constexpr COLORVAL kFrameTeal = 0x05F7;
constexpr COLORVAL kHintColor = 0xFFFF;

const PegFont* const kHintFont = &kLatinFont18;
const PegFont* const kValueFont = &kLatinFont17;

// The coarse slider's band: from 41 to 6 pixels above the control's bottom.
constexpr int32_t kCoarseTopAbove = 41;
constexpr int32_t kCoarseBottomAbove = 6;
constexpr int32_t kZoomedHeight = 34;
constexpr int32_t kNarrowZoomedWidth = 15;
constexpr uint32_t kHintTicks = 16;

// Gesture thresholds, in pixels.
constexpr int32_t kZoomUpMove = 7;
// Steps count from one move to the next: more than 15 pixels down in one step drops the zoom
// gesture, more than 10 up the unzoom one. kZoomUpMove serves both ways, up to zoom and down to
// unzoom.
constexpr int32_t kCancelDownMove = 15;
constexpr int32_t kCancelUpMove = 10;
// Measured from the press, not from the last move.
constexpr int32_t kSidewaysLimit = 30;
constexpr int32_t kTrackGrabAbove = 25;
constexpr int32_t kTrackGrabBelow = 3;
constexpr int32_t kWindowGrabSide = 5;
constexpr int32_t kWindowGrabBelow = 25;
constexpr int32_t kNarrowLogWindow = 6;
constexpr int32_t kNarrowLogWiden = 10;

const char16_t kZoomHint[] = u"Drag up to zoom";
const char16_t kUnzoomHint[] = u"Drag down to unzoom";

bool moreVertical(PegPoint from, PegPoint to) {
    return std::abs(to.y - from.y) > std::abs(to.x - from.x);
}

} // namespace

// The zoomed slider starts with a range of 0 to 100 that ApplyZoomWindow replaces before it is
// shown, and it stays without a parent until SetZoomed adds it. coarseRect can run in the
// initialiser list because the base is built first.
ZoomSliderCtrl::ZoomSliderCtrl(const PegRect& rect, uint16_t id, int32_t maximum, int32_t minimum,
                               int32_t kind, int32_t handleStyle, int32_t scale)
    : PegThing(rect, id),
      mCoarse(new AdvSliderCtrl(coarseRect(), kCoarseSliderId, maximum, minimum, kind,
                                handleStyle, scale, false)),
      mZoomed(new AdvSliderCtrl(PegRect(), kZoomedSliderId, 100, 0, kind, handleStyle, scale,
                                true)) {
    for (AdvSliderCtrl* s : {mCoarse, mZoomed}) {
        s->notifyReleased = true;
        s->horizontalOnly = true;
    }
    Add(mCoarse);
    placeZoomed();
}

ZoomSliderCtrl::~ZoomSliderCtrl() {
    // The zoomed slider is a child only while zoomed.
    if (mZoomed->Parent() == nullptr)
        delete mZoomed;
}

PegRect ZoomSliderCtrl::coarseRect() const {
    return PegRect(mReal.left, mReal.bottom - kCoarseTopAbove, mReal.right,
                   mReal.bottom - kCoarseBottomAbove);
}

void ZoomSliderCtrl::Resize(const PegRect& rect) {
    Relayout(rect);
}

// The order matters: coarseRect reads the new mReal, and placeZoomed maps zoomCentre to a pixel
// through the coarse slider's new place.
void ZoomSliderCtrl::Relayout(const PegRect& rect) {
    SetRect(rect);
    mCoarse->Reposition(coarseRect());
    placeZoomed();
}

// ---- the window --------------------------------------------------------------

void ZoomSliderCtrl::ApplyZoomWindow() {
    // Turns zoomCentre into the zoomed slider's range. On a log scale the window may be a fixed
    // number of pixels on the coarse track, so it covers fewer values at the low end than at the
    // high end; else it is a fixed number of values. Near an end it slides inwards instead of
    // shrinking.
    const AdvSliderCtrl& c = *mCoarse;
    int32_t low, high;
    if (c.scale == kScaleLog && logWindowByPixels) {
        const int32_t w = std::max(1, logZoomWindow);
        const int32_t p = c.ValueToPosition(zoomCentre);
        const PegRect track = c.TrackRect();
        if (p - w / 2 < track.left) {
            low = c.minimum;
            high = c.PositionToValue(c.ValueToPosition(c.minimum) + w);
        } else if (p + w / 2 > track.right) {
            low = c.PositionToValue(c.ValueToPosition(c.maximum) - w);
            high = c.maximum;
        } else {
            low = c.PositionToValue(p - w / 2);
            high = c.PositionToValue(p + w / 2);
        }
    } else {
        // A window of at least one value, so the zoomed slider has a span.
        const int32_t w = std::max(1, zoomWindow);
        // With limits 0 and 100 and w = 20, centre 50 gives 40 to 60, centre 5 gives 0 to 20 and
        // centre 95 gives 80 to 100.
        low = zoomCentre - w / 2;
        high = zoomCentre + w / 2;
        if (low < c.minimum) {
            low = c.minimum;
            high = c.minimum + w;
        } else if (high > c.maximum) {
            low = c.maximum - w;
            high = c.maximum;
        }
    }
    // Rounding can put both ends on one value: w = 1 halves to 0, so centre 50 gives 50 to 50,
    // widened here to 50 to 51.
    if (high <= low)
        high = low + 1;
    mZoomed->minimum = low;
    mZoomed->maximum = high;
    mZoomed->UpdateLogScale();
    if (displayOffset != 0) {
        mZoomed->displayLabels = true;
        mZoomed->displayLow = low + displayOffset;
        mZoomed->displayHigh = high + displayOffset;
    }
}

void ZoomSliderCtrl::placeZoomed() {
    const int32_t top = mReal.top + TextHeight(kValueFont) - 1;
    const int32_t i = mCoarse->trackInset;
    const int32_t z = zoomWidth;
    if (z <= 0) {
        mZoomed->Reposition(
            PegRect(mReal.left, top, mReal.left + 2 * i + kNarrowZoomedWidth - 1,
                    top + kZoomedHeight - 1));
        return;
    }
    const int32_t width = z + 2 * i + 1;
    const PegRect coarse = mCoarse->Rect();
    int32_t left;
    if (zoomCentre < mCoarse->minimum) {
        left = mReal.left;
    } else if (zoomCentre > mCoarse->maximum) {
        left = mReal.right - width + 1;
    } else {
        // Centred over the value's place, then kept within the coarse slider. With z = 100 and an
        // inset of 10 the width is 121: a place of 200 gives left 140, while 390 in a coarse
        // slider ending at 400 is pulled from 330 back to 280.
        left = mCoarse->ValueToPosition(zoomCentre) - z / 2 - i;
        left = std::max(left, int32_t(coarse.left));
        left = std::min(left, coarse.right - width + 1);
    }
    mZoomed->Reposition(PegRect(left, top, left + width - 1, top + kZoomedHeight - 1));
}

// Zooming in takes its centre from the held value, so it must run while the coarse drag is still
// on. Window and values are set before the slider is added, so it appears with the right ones.
void ZoomSliderCtrl::SetZoomed(bool on) {
    if (on == zoomed)
        return;
    if (on) {
        zoomCentre = heldCoarseValue();
        ApplyZoomWindow();
        copyValues(*mCoarse, *mZoomed);
        Add(mZoomed);
        placeZoomed();
        mZoomed->handleAlignment = kAlignBottom;
        mCoarse->handleAlignment = kAlignTop;
    } else {
        Remove(mZoomed);
        mZoomed->handleAlignment = kAlignCentre;
        mCoarse->handleAlignment = kAlignCentre;
    }
    zoomed = on;
    Invalidate();
    if (Parent() != nullptr) {
        // The value is 1 both ways; the parent has to read zoomed, which is already up to date
        // here.
        PegMessage m(kMsgZoomToggled, Id(), Parent());
        m.source = this;
        m.payload.value = 1;
        Parent()->Message(m);
    }
}

// A log scale has no place for 0, so the range 0 to n is held as 1 to n + 1 and shown with an
// offset of -1: for n = 100, slider value 1 reads as 0 and 101 as 100.
void ZoomSliderCtrl::SetLogRange(int32_t n) {
    mCoarse->SetMaximum(n + 1);
    mCoarse->SetMinimum(1);
    mZoomed->extendedMinimum = 1;
    mZoomed->extendedMaximum = n + 1;
    displayOffset = -1;
    mCoarse->displayLabels = true;
    mCoarse->displayLow = 0;
    mCoarse->displayHigh = n;
    mZoomed->displayLabels = true;
}

void ZoomSliderCtrl::SetHandleStyle(int32_t style) {
    mCoarse->handleStyle = style;
    mZoomed->handleStyle = style == kHandleBarOrAlternate ? kHandleAlternate : style;
}

// The scale goes to the coarse slider alone; the zoomed one is set to linear whatever is asked
// for.
void ZoomSliderCtrl::SetScale(int32_t scale) {
    mCoarse->scale = scale;
    mCoarse->UpdateLogScale();
    mZoomed->scale = kScaleLinear;
}

// A bar drag moves two handles at once, so the one nearer to the pointer stands for it.
int32_t ZoomSliderCtrl::heldCoarseValue() const {
    if (mCoarse->dragTarget == kDragBar)
        return nearerHandleValue();
    return mCoarse->HeldValue();
}

int32_t ZoomSliderCtrl::nearerHandleValue() const {
    return nearerHandle == 2 ? mCoarse->high : mCoarse->low;
}

// 2 means the high handle, 1 the low one; at equal distance the low one wins, and the 0 that
// PointerUp leaves also reads as low.
void ZoomSliderCtrl::recordNearerHandle(int32_t x) {
    nearerHandle = std::abs(x - mCoarse->ValueToPosition(mCoarse->high)) <
                           std::abs(x - mCoarse->ValueToPosition(mCoarse->low))
                       ? 2
                       : 1;
}

// ---- messages ----------------------------------------------------------------

int ZoomSliderCtrl::Message(const PegMessage& m) {
    const bool fromSlider = m.source == mCoarse || m.source == mZoomed;
    switch (m.type) {
    case kMsgLeftDown:
        // The capture taken below brings later moves and the release here even when the press
        // began on a slider; PointerMove and PointerUp hand them on.
        PointerDown(m.payload.point);
        if (Presentation() != nullptr)
            Presentation()->CapturePointer(this);
        ForwardToParent(this, m);
        return 0;
    case kMsgPointerMove:
        // A slider passes on only moves nobody held, after it handled them.
        if (!fromSlider)
            PointerMove(m.payload.point);
        ForwardToParent(this, m);
        return 0;
    case kMsgLeftUp:
        if (!fromSlider) {
            PointerUp();
            if (Presentation() != nullptr)
                Presentation()->ReleasePointer(this);
        }
        ForwardToParent(this, m);
        return 0;
    case kMsgTimer:
        if (m.datum == kZoomHintTimer) {
            hintShown = false;
            Redraw();
            return 0;
        }
        break;
    case kMsgSliderReleased:
        Redraw();
        return 0;
    default:
        if (IsControlSignal(m) && fromSlider) {
            onSliderSignal(m);
            return 0;
        }
        break;
    }
    return PegThing::Message(m);
}

void ZoomSliderCtrl::copyValues(const AdvSliderCtrl& from, AdvSliderCtrl& to) {
    to.value = from.value;
    to.high = from.high;
    to.low = from.low;
}

void ZoomSliderCtrl::onSliderSignal(const PegMessage& m) {
    if (SignalCode(m.type) != kSliderChanged)
        return;
    // A value of 1 marks the start of a drag: the window is centred on the coarse handle taken,
    // and the control sends no change signal.
    const bool dragStart = m.payload.value == 1;
    if (m.source == mCoarse) {
        if (dragStart) {
            if (zoomed) {
                if (mCoarse->dragTarget == kDragBar)
                    recordNearerHandle(mCoarse->lastPoint.x);
                zoomCentre = heldCoarseValue();
                ApplyZoomWindow();
                placeZoomed();
            }
            mZoomed->activeHandle = mCoarse->activeHandle;
            return;
        }
        SendSignal(kSliderChanged, 0, 0);
        copyValues(*mCoarse, *mZoomed);
        if (mCoarse->dragTarget == kDragBar) {
            zoomCentre = nearerHandleValue();
            ApplyZoomWindow();
        }
        return;
    }
    if (dragStart)
        return;
    SendSignal(kSliderChanged, 0, 0);
    copyValues(*mZoomed, *mCoarse);
    if (displayOffset != 0)
        ApplyZoomWindow();
}

// ---- gestures ------------------------------------------------------------------

void ZoomSliderCtrl::showHint() {
    hintShown = true;
    SetTimer(kZoomHintTimer, kHintTicks, 0);
}

// Picks the gesture by where the press lands. Unzoomed, only a press on a handle starts one.
// Zoomed, the band round the zoomed track is tested first and starts unzooming; the window area on
// the coarse slider starts panning, but only when that slider already holds something.
void ZoomSliderCtrl::PointerDown(PegPoint p) {
    if (!zoomEnabled)
        return;
    const AdvSliderCtrl& c = *mCoarse;
    if (!zoomed) {
        const bool onHandle = c.kind == kSliderValue || c.kind == kSliderValueMarks
                                  ? c.HandleBox(c.value).Contains(p)
                                  : c.HandleBox(c.low).Contains(p) || c.HandleBox(c.high).Contains(p);
        if (!onHandle)
            return;
        gestureMode = kGestureZoomUp;
        pressPoint = lastPoint = p;
        zoomCentre = c.PositionToValue(p.x);
        ApplyZoomWindow();
        placeZoomed();
        showHint();
        return;
    }
    if (zoomedTrackBand().Contains(p)) {
        gestureMode = kGestureUnzoom;
        pressPoint = lastPoint = p;
        showHint();
        return;
    }
    if (inWindowArea(p) && c.dragTarget != kDragNone) {
        gestureMode = kGesturePan;
        panOffset = zoomCentre - c.PositionToValue(p.x);
        if (c.dragTarget == kDragBar)
            recordNearerHandle(p.x);
    }
}

// The zoomed slider's track widened for a thumb.
PegRect ZoomSliderCtrl::zoomedTrackBand() const {
    const PegRect t = mZoomed->TrackRect();
    return PegRect(t.left, t.top - kTrackGrabAbove, t.right, t.bottom + kTrackGrabBelow);
}

// The window as it lies on the coarse track, with 5 more pixels on each side and 25 below.
bool ZoomSliderCtrl::inWindowArea(PegPoint p) const {
    const AdvSliderCtrl& c = *mCoarse;
    int32_t left = c.ValueToPosition(WindowLow()) - kWindowGrabSide;
    int32_t right = c.ValueToPosition(WindowHigh()) + kWindowGrabSide;
    if (c.scale == kScaleLog && !logWindowByPixels && right - left < kNarrowLogWindow) {
        left -= kNarrowLogWiden;
        right += kNarrowLogWiden;
    }
    const PegRect t = c.TrackRect();
    return PegRect(left, t.top, right, t.bottom + kWindowGrabBelow).Contains(p);
}

// Splits the way between the tracks into stages; at least 1, so that two limits do not fall
// together when the gap is small.
int32_t ZoomSliderCtrl::gapThird() const {
    const int32_t gap = mCoarse->TrackRect().top - mZoomed->TrackRect().bottom;
    return std::max(1, gap / 3);
}

void ZoomSliderCtrl::PointerMove(PegPoint p) {
    if (zoomEnabled) {
        // Gesture handling comes first, because it sets the stage that lockSliders turns into
        // locks before the sliders see the same move.
        if (gestureMode == kGestureZoomUp)
            zoomUpMove(p);
        else if (gestureMode == kGesturePan) {
            zoomCentre = mCoarse->PositionToValue(p.x);
            ApplyZoomWindow();
            placeZoomed();
        } else if (gestureMode == kGestureUnzoom)
            unzoomMove(p);
        // Updated only after the handlers, which compare p with the previous point.
        if (gestureMode != kGestureNone)
            lastPoint = p;
    }
    lockSliders();
    if (zoomed)
        mZoomed->PointerMove(p);
    mCoarse->PointerMove(p);
    Redraw();
}

// Zooms on a quick upward step or once the pointer has climbed to the zoomed track. With the
// coarse track's top at 100 and the zoomed track's bottom at 70, gapThird is 10: y = 95 is stage
// 1, 85 stage 2 and 69 stage 3, which zooms. From 85, a step to 77 zooms at once if it goes less
// than 8 pixels sideways.
void ZoomSliderCtrl::zoomUpMove(PegPoint p) {
    if (p.y - lastPoint.y > kCancelDownMove) {
        endGesture();
        return;
    }
    const int32_t coarseTop = mCoarse->TrackRect().top;
    bool zoom = lastPoint.y - p.y > kZoomUpMove && moreVertical(lastPoint, p);
    if (!zoom) {
        if (p.y < mZoomed->TrackRect().bottom)
            gestureStage = 3;
        else if (p.y < coarseTop - gapThird())
            gestureStage = 2;
        else if (p.y < coarseTop)
            gestureStage = 1;
        else
            gestureStage = 0;
        zoom = gestureStage == 3;
    }
    if (zoom) {
        SetZoomed(true);
        endGesture();
        // Dropped after SetZoomed has read the held value, and before PointerMove passes this same
        // move on to the coarse slider.
        mCoarse->dragTarget = kDragNone;
        return;
    }
    // A sideways move keeps the gesture but goes back to stage 0, which unlocks the sliders so the
    // handle can be dragged.
    if (std::abs(p.x - pressPoint.x) > kSidewaysLimit)
        gestureStage = 0;
    const int32_t target = mCoarse->dragTarget;
    if (target == kDragValue || target == kDragLow || target == kDragHigh) {
        zoomCentre = mCoarse->HeldValue();
        ApplyZoomWindow();
        placeZoomed();
    }
}

// Mirrors zoomUpMove with stages 4 to 6 on the way down, but a sideways move ends the gesture
// here. With the same tracks, y = 75 is stage 4, 85 stage 5 and 101 stage 6, which unzooms.
void ZoomSliderCtrl::unzoomMove(PegPoint p) {
    if (std::abs(p.x - pressPoint.x) > kSidewaysLimit || lastPoint.y - p.y > kCancelUpMove) {
        endGesture();
        return;
    }
    const int32_t zoomedBottom = mZoomed->TrackRect().bottom;
    bool unzoom = p.y - lastPoint.y > kZoomUpMove && moreVertical(lastPoint, p);
    if (!unzoom) {
        if (p.y > mCoarse->TrackRect().top)
            gestureStage = 6;
        else if (p.y > zoomedBottom + gapThird())
            gestureStage = 5;
        else if (p.y > zoomedBottom)
            gestureStage = 4;
        else
            gestureStage = 0;
        unzoom = gestureStage == 6;
    }
    if (unzoom) {
        SetZoomed(false);
        endGesture();
    }
}

void ZoomSliderCtrl::endGesture() {
    gestureMode = kGestureNone;
    gestureStage = 0;
    hintShown = false;
    lockSliders();
}

void ZoomSliderCtrl::lockSliders() {
    mCoarse->locked = mZoomed->locked = gestureStage != 0;
}

void ZoomSliderCtrl::PointerUp() {
    endGesture();
    panOffset = 0;
    nearerHandle = 0;
    KillTimer(kZoomHintTimer);
    // Looks at the drag before ButtonUp is called. The coarse slider holds copies of the dragged
    // values, so the window is centred anew on the handle let go; the zoomed slider itself keeps
    // its place.
    if (zoomed && (mZoomed->dragTarget != kDragNone || mZoomed->scrollDirection != kScrollNone)) {
        zoomCentre = mZoomed->dragTarget == kDragLow    ? mCoarse->low
                     : mZoomed->dragTarget == kDragHigh ? mCoarse->high
                                                        : mCoarse->value;
        ApplyZoomWindow();
    }
    mZoomed->ButtonUp();
    mCoarse->ButtonUp();
    Redraw();
}

// ---- drawing -----------------------------------------------------------------

void ZoomSliderCtrl::Draw() {
    // Paints from back to front: funnel, zoomed slider, brackets, coarse slider, then guide and
    // texts over them. Before zooming, stages 1 and 2 show a preview; during unzooming, stages 4
    // and 5 take parts of the zoomed view away.
    const COLORVAL frame = zoomFrameRed ? kDarkRed : kFrameTeal;
    const int32_t stage = gestureStage;
    BeginDraw();
    if ((zoomed || stage >= 2) && stage != 5 && stage != 6)
        drawFunnel(frame);
    if (zoomed)
        mZoomed->Draw();
    if ((zoomed || stage == 3) && (stage < 4 || stage > 6))
        drawZoomedEnds(frame);
    if (zoomed || (gestureMode != kGestureNone && stage != 6))
        drawWindowBrackets(frame);
    mCoarse->Draw();
    if (!zoomed && stage >= 1 && stage <= 5) {
        // The fill follows the coarse slider's own drawing, which would cover it.
        const PegRect t = mCoarse->TrackRect();
        Screen()->RectFill(PegRect(mCoarse->ValueToPosition(WindowLow()), t.top + 1,
                                   mCoarse->ValueToPosition(WindowHigh()), t.bottom - 1),
                           kLightGrey);
    }
    if ((!zoomed && (stage == 1 || stage == 2 || stage == 4 || stage == 5)) ||
        (zoomed && (stage == 4 || stage == 5)))
        drawGuide(frame);
    drawTexts();
    EndDraw();
}

void ZoomSliderCtrl::drawFunnel(COLORVAL frame) {
    PegScreen& s = *Screen();
    const PegRect z = mZoomed->TrackRect();
    const int32_t coarseTop = mCoarse->TrackRect().top;
    const int32_t a = mCoarse->ValueToPosition(WindowLow());
    const int32_t b = mCoarse->ValueToPosition(WindowHigh());
    s.Line(z.left - 2, z.bottom, a - 2, coarseTop, mReal, kLightGrey, 1);
    s.Line(z.right + 2, z.bottom, b + 2, coarseTop, mReal, kLightGrey, 1);
    s.Line(z.left, z.bottom, a, coarseTop, mReal, frame, 2);
    s.Line(z.right, z.bottom, b, coarseTop, mReal, frame, 2);
}

void ZoomSliderCtrl::drawZoomedEnds(COLORVAL frame) {
    PegScreen& s = *Screen();
    const PegRect z = mZoomed->TrackRect();
    for (int32_t x : {int32_t(z.left), int32_t(z.right)}) {
        s.VerticalLine(z.top - 3, z.bottom + 3, x - 1, frame, 2);
        s.VerticalLine(z.top - 3, z.bottom + 3, x == z.left ? x - 3 : x + 2, kLightGrey, 1);
    }
}

void ZoomSliderCtrl::drawWindowBrackets(COLORVAL frame) {
    PegScreen& s = *Screen();
    const PegRect t = mCoarse->TrackRect();
    const int32_t a = mCoarse->ValueToPosition(WindowLow());
    const int32_t b = mCoarse->ValueToPosition(WindowHigh());
    for (int32_t x : {a, b}) {
        s.VerticalLine(t.top - 3, t.bottom + 5, x == a ? x - 3 : x + 2, kLightGrey, 1);
        s.VerticalLine(t.top - 3, t.bottom + 3, x - 1, frame, 2);
    }
    if (zoomed) {
        s.HorizontalLine(a, b, t.bottom + 6, kLightGrey, 1);
        s.HorizontalLine(a, b, t.bottom + 4, frame, 2);
    }
}

// A frame between the coarse window and the zoomed track, as high as the
// pointer has come between them.
void ZoomSliderCtrl::drawGuide(COLORVAL frame) {
    PegScreen& s = *Screen();
    const PegRect z = mZoomed->TrackRect();
    const PegRect t = mCoarse->TrackRect();
    if (zoomed) {
        s.RectFill(z, kLightGrey);
        s.Rectangle(z, frame, 2);
    }
    const PegRect window(mCoarse->ValueToPosition(WindowLow()), t.top,
                         mCoarse->ValueToPosition(WindowHigh()), t.bottom);
    // At least 1, as between divides by it. With t.top = 100, z.bottom = 70 and the pointer at 85,
    // done is 15 of 30, so a left edge going from 200 to 140 stands at 170.
    const int32_t span = std::max(1, int32_t(t.top) - z.bottom);
    const int32_t done = std::clamp(int32_t(t.top) - lastPoint.y, 0, span);
    auto between = [&](int32_t from, int32_t to) { return from + (to - from) * done / span; };
    const PegRect guide(between(window.left, z.left), between(window.top, z.top),
                        between(window.right, z.right), between(window.bottom, z.bottom));
    s.Rectangle(guide, frame, 2);
    s.Rectangle(PegRect(guide.left + 2, guide.top + 2, guide.right - 2, guide.bottom - 2),
                kLightGrey, 2);
}

void ZoomSliderCtrl::drawTexts() {
    PegScreen& s = *Screen();
    if (hintShown && (gestureMode == kGestureZoomUp || gestureMode == kGestureUnzoom)) {
        const char16_t* hint = gestureMode == kGestureZoomUp ? kZoomHint : kUnzoomHint;
        const int32_t x = mReal.left + (mReal.Width() - TextWidth(hint, kHintFont)) / 2;
        s.DrawText(PegPoint{int16_t(x), int16_t(mReal.bottom - TextHeight(kHintFont) + 1)}, hint,
                   kHintFont, kHintColor, 0, false);
    }
    if (!zoomed)
        return;
    const AdvSliderCtrl& z = *mZoomed;
    const bool range = z.kind == kSliderRange || z.kind == kSliderGreyRange;
    const auto inside = [&](int32_t v) { return v >= z.minimum && v <= z.maximum; };
    std::u16string text;
    // A range is shown as soon as one handle lies in the window, a single value only when it does
    // itself; otherwise the text stays empty and nothing is drawn.
    if (range && (inside(z.low) || inside(z.high)))
        text = IntToText(z.low + displayOffset) + u" - " + IntToText(z.high + displayOffset);
    else if (!range && inside(z.value))
        text = IntToText(z.value + displayOffset);
    if (text.empty())
        return;
    const PegRect t = z.TrackRect();
    const int32_t x = t.left + (t.Width() - TextWidth(text.c_str(), kValueFont)) / 2;
    s.DrawText(PegPoint{int16_t(x), int16_t(t.top - TextHeight(kValueFont))}, text.c_str(),
               kValueFont, kRed, 0, false);
}
