/*
 * Draws a slider with one value or a low and high handle, and turns pointer drags, held scrolling
 * and step commands into new values. Message feeds the pointer handlers; ButtonDown picks what is
 * held in dragTarget, PointerMove changes it and ButtonUp lets go. ValueToPosition and
 * PositionToValue carry the scale for hit testing, dragging and drawing alike, so the track
 * rectangle and logStep must be current before either is used. In free mode the visible range
 * itself slides inside the extended limits while the pointer is held past a track end.
 */
#include "shell/widgets/AdvSliderCtrl.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "shell/screen/GreyRamp.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORVAL kGreen = 0x07E0;
constexpr COLORVAL kCyan = 0x07FF;

// Measures the labels in layoutTrack as well as drawing them, so a change of font also moves the
// track.
const PegFont* const kLabelFont = &kLatinFont12;

// A handle's hit box around its position on the track.
constexpr int32_t kBoxLeft = 10;
constexpr int32_t kBoxRight = 11;
constexpr int32_t kBoxAbove = 15;
constexpr int32_t kBoxBelow = 16;
constexpr int32_t kBoxAlignedHeight = 30;
// How far past a track end the pointer goes before free mode scrolls.
constexpr int32_t kScrollMargin = 2;
constexpr uint32_t kRepeatTicks = 1;

// Rounds towards minus infinity where C++ division rounds towards zero: -7 / 5 gives -1 with a
// remainder, the signs differ, and the result becomes -2.
int32_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return int32_t(q);
}

// At least 1, so that a small handle value still moves: 250 gives 2, and 50 gives 1 instead of 0.
int32_t onePercent(int32_t v) {
    return std::max(1, std::abs(v) / 100);
}

} // namespace

// The slider starts at half its maximum, whatever the minimum is. A logarithmic scale raises the
// minimum to 1, since zero and negative numbers have no logarithm. Without a screen at this point
// layoutTrack makes no ramp; the show message runs it again.
AdvSliderCtrl::AdvSliderCtrl(const PegRect& rect, uint16_t id, int32_t maximumValue,
                             int32_t minimumValue, int32_t sliderKind, int32_t style,
                             int32_t sliderScale, bool free)
    : PegThing(rect, id), kind(sliderKind), handleStyle(style), scale(sliderScale),
      freeMode(free), maximum(maximumValue),
      minimum(sliderScale == kScaleLog ? std::max(1, minimumValue) : minimumValue),
      extendedMaximum(maximum), extendedMinimum(minimum), value(maximumValue / 2) {
    layoutTrack();
}

// The ramp belongs to this control and goes back to the screen that created it.
AdvSliderCtrl::~AdvSliderCtrl() {
    if (mRamp != nullptr && Screen() != nullptr)
        Screen()->DestroyBitmap(mRamp);
}

// The base class takes the new rectangle first, because layoutTrack cuts the track out of mReal.
void AdvSliderCtrl::Resize(const PegRect& rect) {
    PegThing::Resize(rect);
    layoutTrack();
}

void AdvSliderCtrl::Reposition(const PegRect& rect) {
    Resize(rect);
}

// Keeps room for the end labels below the track. With a label height of 12 and the control ending
// at 100, the track ends at 85 and the labels run from 87 to 98. The log step depends on the
// track's width and the ramp on its size, so both are renewed here, after mTrack is set.
void AdvSliderCtrl::layoutTrack() {
    const int32_t labelHeight = TextHeight(kLabelFont);
    const int32_t bottom = mReal.bottom - (labelHeight + 3);
    mTrack = PegRect(mReal.left + trackInset, bottom - trackHeight, mReal.right - trackInset,
                     bottom);
    UpdateLogScale();
    if (kind == kSliderGreyRange)
        makeRamp();
}

void AdvSliderCtrl::makeRamp() {
    if (Screen() == nullptr)
        return;
    // The old bitmap must go before its pointer is overwritten, as this runs again on each layout
    // and scroll step.
    if (mRamp != nullptr)
        Screen()->DestroyBitmap(mRamp);
    mRamp = Screen()->CreateBitmap(mTrack.Width(), mTrack.Height(), false);
    // In free mode the ramp covers just the visible range, which is why scrollStep has to make it
    // anew.
    if (freeMode)
        FillRangeGradientBitmap(mRamp, minimum, maximum);
    else
        FillGradientBitmap(mRamp);
}

// Sets the natural logarithm covered by one pixel. From 1 to 1000 over 300 pixels it is about
// 0.023, so every 100 pixels multiply the value by ten. Zero marks a scale that can't be used.
// Call it after a change to the range or the track width.
void AdvSliderCtrl::UpdateLogScale() {
    // A range of no span or a track of no width has no scale to step along.
    if (trackWidth() <= 0 || maximum <= minimum || minimum < 1)
        logStep = 0;
    else
        logStep = (std::log(double(maximum)) - std::log(double(minimum))) / trackWidth();
}

// A value outside the range lands on the nearer track end, so callers that must not show it there
// check inVisibleRange first. The product is made in 64 bits to keep a wide range from
// overflowing: 128 in 0 to 255 over 100 pixels lies 50 pixels in.
int32_t AdvSliderCtrl::ValueToPosition(int32_t v) const {
    const int32_t span = maximum - minimum;
    if (span <= 0 || trackWidth() <= 0)
        return mTrack.left;
    v = std::clamp(v, minimum, maximum);
    if (scale == kScaleLog) {
        if (logStep <= 0)
            return mTrack.left;
        return mTrack.left + int32_t(std::log(double(v) / minimum) / logStep);
    }
    return mTrack.left + int32_t(int64_t(v - minimum) * trackWidth() / span);
}

int32_t AdvSliderCtrl::PositionToValue(int32_t x) const {
    if (x < mTrack.left || trackWidth() <= 0)
        return minimum;
    if (x > mTrack.right)
        return maximum;
    // Pixels count from one, so the left end can already read more than the minimum: with 0 to 200
    // over 100 pixels it gives 2. The minimum itself is returned for a point left of the track.
    const int32_t f = x - mTrack.left + 1;
    if (scale == kScaleLog)
        return int32_t(std::exp(f * logStep) * minimum);
    return minimum + int32_t(int64_t(f) * (maximum - minimum) / trackWidth());
}

// In free mode a handle scrolled out of view gets a default rectangle, not a box at the track end
// where ValueToPosition would clamp it.
PegRect AdvSliderCtrl::HandleBox(int32_t v) const {
    if (freeMode && !inVisibleRange(v))
        return PegRect();
    const int32_t x = ValueToPosition(v);
    switch (handleAlignment) {
    case kAlignTop:
        return PegRect(x - kBoxLeft, mTrack.top, x + kBoxRight, mTrack.top + kBoxAlignedHeight);
    case kAlignBottom:
        return PegRect(x - kBoxLeft, mTrack.bottom - kBoxAlignedHeight, x + kBoxRight,
                       mTrack.bottom);
    default:
        return PegRect(x - kBoxLeft, TrackCentre() - kBoxAbove, x + kBoxRight,
                       TrackCentre() + kBoxBelow);
    }
}

// Gives value also while the bar is dragged or nothing is held, even on a slider with two handles.
int32_t AdvSliderCtrl::HeldValue() const {
    switch (dragTarget) {
    case kDragLow:
        return low;
    case kDragHigh:
        return high;
    default:
        return value;
    }
}

// Free mode keeps the value as given, even out of view, and Draw then leaves the pointer out.
// Otherwise it is clamped; the inner max keeps the upper bound from falling below the lower one,
// which std::clamp does not allow.
void AdvSliderCtrl::SetValue(int32_t v) {
    value = freeMode ? v : std::clamp(v, minimum, std::max(minimum, maximum));
}

// Outside free mode a value beyond the visible range is ignored, not clamped. The distance to the
// low handle is not checked here; dragTo and StepRange apply gap.
void AdvSliderCtrl::SetHighHandle(int32_t v) {
    if (freeMode || inVisibleRange(v))
        high = v;
}

void AdvSliderCtrl::SetLowHandle(int32_t v) {
    if (freeMode || inVisibleRange(v))
        low = v;
}

// A logarithmic scale refuses zero and below and keeps its old maximum. The value, the handles and
// the extended limits are left as they were, and nothing is redrawn.
void AdvSliderCtrl::SetMaximum(int32_t v) {
    if (scale == kScaleLog && v <= 0)
        return;
    maximum = v;
    UpdateLogScale();
}

void AdvSliderCtrl::SetMinimum(int32_t v) {
    minimum = scale == kScaleLog ? std::max(v, 1) : v;
    UpdateLogScale();
}

// Turning it off pulls the extended limits back to the visible range, which leaves no room to
// scroll. Turning it on ignores a limit that would fall inside the visible range: with a maximum
// of 200, an extMaximum of 150 leaves the earlier limit in place.
void AdvSliderCtrl::SetFreeMode(bool on, int32_t extMinimum, int32_t extMaximum) {
    freeMode = on;
    if (!on) {
        extendedMinimum = minimum;
        extendedMaximum = maximum;
        return;
    }
    if (extMaximum >= maximum)
        extendedMaximum = extMaximum;
    if (extMinimum <= minimum)
        extendedMinimum = extMinimum;
}

void AdvSliderCtrl::AddMark(int32_t v) {
    // The array itself would overwrite its last mark when full.
    if (marks.count < marks.capacity)
        marks.append(v);
}

// Hands its value argument back untouched in every case. A null slider or one without marks is
// neither redrawn nor reported.
int32_t ClearSliderMarks(int32_t value, AdvSliderCtrl* slider) {
    if (slider == nullptr || slider->marks.count == 0)
        return value;
    slider->marks.count = 0;
    if (slider->notifyReleased)
        slider->NotifyReleased();
    else
        slider->Redraw();
    return value;
}

// Works in one of two ways. With notifyReleased set, the parent is called directly, before this
// returns, and nothing is redrawn here. Clearing moved then keeps ButtonUp from sending its
// closing change signal. Otherwise the control and its surroundings are redrawn. PointerMove calls
// this on each drag move too, not just on release.
void AdvSliderCtrl::NotifyReleased() {
    if (notifyReleased) {
        moved = false;
        if (Parent() != nullptr) {
            PegMessage m(kMsgSliderReleased, Id(), Parent());
            m.source = this;
            Parent()->Message(m);
        }
        return;
    }
    Invalidate();
    if (Presentation() != nullptr)
        Presentation()->Invalidate();
    RedrawMainFrame();
    Redraw();
}

// ---- pointer -------------------------------------------------------------

int AdvSliderCtrl::Message(const PegMessage& m) {
    switch (m.type) {
    case kMsgLeftDown:
        ButtonDown(m.payload.point);
        // Captured so that moves outside the control still arrive; scrolling in free mode needs
        // the pointer past the track end.
        if (Presentation() != nullptr)
            Presentation()->CapturePointer(this);
        ForwardToParent(this, m);
        return 0;
    case kMsgPointerMove:
        PointerMove(m.payload.point);
        ForwardToParent(this, m);
        return 0;
    case kMsgLeftUp:
        // The parent hears of the release first, while dragTarget still says what was held;
        // ButtonUp clears it.
        ForwardToParent(this, m);
        ButtonUp();
        if (Presentation() != nullptr)
            Presentation()->ReleasePointer(this);
        return 0;
    case kMsgTimer:
        if (m.datum == kSliderRepeatTimer) {
            scrollStep(true);
            return 0;
        }
        break;
    case kMsgShow:
        // The screen may have been absent when the constructor ran, so the track and ramp are laid
        // out again on showing.
        layoutTrack();
        break;
    default:
        break;
    }
    return PegThing::Message(m);
}

// Sends a copy that names the thing as its source, since the message passed in is const. The
// parent handles it before this returns.
void ForwardToParent(PegThing* thing, const PegMessage& message) {
    if (thing->Parent() == nullptr)
        return;
    PegMessage m = message;
    m.source = thing;
    thing->Parent()->Message(m);
}

void AdvSliderCtrl::ButtonDown(PegPoint p) {
    KillTimer(kSliderRepeatTimer);
    const int32_t before = dragTarget;
    lastPoint = p;
    if (!isRange()) {
        if (HandleBox(value).Contains(p))
            dragTarget = kDragValue;
    } else {
        dragTarget = rangeTargetAt(p);
        if (handleStyle == kHandleBarOrAlternate) {
            if (dragTarget == kDragNone)
                activeHandle = kActiveNone;
            Redraw();
        }
    }
    // Signals only when the press took hold of something new; a press that misses stays silent.
    if (dragTarget != before && dragTarget != kDragNone)
        SendSignal(kSliderChanged, 0, 1);
}

// The range handle (or the bar) a press at p takes, by the handle style.
int32_t AdvSliderCtrl::rangeTargetAt(PegPoint p) {
    const PegRect lowBox = HandleBox(low);
    const PegRect highBox = HandleBox(high);
    // Level with the handles means within the height of both boxes taken together.
    const bool level = p.y >= std::min(lowBox.top, highBox.top) &&
                       p.y <= std::max(lowBox.bottom, highBox.bottom);
    // In this style the handles can't be taken singly: a press from the low box's left edge to the
    // high box's right edge takes both.
    if (handleStyle == kHandleBar)
        return level && p.x >= lowBox.left && p.x <= highBox.right ? kDragBar : kDragNone;
    // Just the stretch strictly between the two boxes takes the bar. When the boxes touch or
    // overlap there is no such stretch, and the press goes to a handle.
    if (handleStyle == kHandleBarOrAlternate && level && p.x > lowBox.right &&
        p.x < highBox.left) {
        activeHandle = kActiveBar;
        return kDragBar;
    }
    if (handleStyle == kHandleAlternate || handleStyle == kHandleBarOrAlternate)
        return alternateHandleAt(p);
    return kDragNone;
}

// Style 1: the handle whose box holds the point, tried in turn.
int32_t AdvSliderCtrl::alternateHandleAt(PegPoint p) {
    // The first handle tried changes with each press, also with one that misses. Where the boxes
    // overlap, pressing again therefore reaches the other handle, so neither stays hidden under
    // its neighbour.
    const bool highFirst = alternate;
    alternate = !alternate;
    for (int32_t i = 0; i < 2; ++i) {
        const bool tryHigh = (i == 0) == highFirst;
        if (HandleBox(tryHigh ? high : low).Contains(p)) {
            activeHandle = tryHigh ? kActiveHigh : kActiveLow;
            return tryHigh ? kDragHigh : kDragLow;
        }
    }
    activeHandle = kActiveNone;
    return kDragNone;
}

void AdvSliderCtrl::PointerMove(PegPoint p) {
    if (locked)
        return;
    // A mostly vertical move, such as 2 across and 5 down, is dropped without updating lastPoint,
    // so the next move is measured from the same place.
    if (horizontalOnly && std::abs(p.x - lastPoint.x) < std::abs(p.y - lastPoint.y))
        return;
    if (dragTarget != kDragNone) {
        dragTo(p);
        moved = true;
        NotifyReleased();
        SendSignal(kSliderChanged, 0, 0);
    }
    // Updated after dragTo, because barDelta needs the previous point.
    lastPoint = p;
}

void AdvSliderCtrl::dragTo(PegPoint p) {
    if (dragTarget == kDragBar) {
        StepRange(barDelta(p), kStepBoth, true);
        return;
    }
    // Once scrolling takes the move, scrollStep has placed the handle, and setting it from the
    // pointer as well would undo that.
    if (startScroll(p.x))
        return;
    KillTimer(kSliderRepeatTimer);
    scrollDirection = kScrollNone;
    const int32_t at = PositionToValue(p.x);
    // Only the single value snaps to step. The range handles follow the pointer freely but stop
    // gap short of each other.
    if (dragTarget == kDragValue)
        value = std::clamp(snapped(at), minimum, std::max(minimum, maximum));
    else if (dragTarget == kDragHigh)
        high = std::max(at, low + gap);
    else if (dragTarget == kDragLow)
        low = std::min(at, high - gap);
}

// Free mode: a pointer past an end of the track that has room to scroll
// takes a scroll step at once (unless it just reversed the direction).
bool AdvSliderCtrl::startScroll(int32_t x) {
    if (!freeMode)
        return false;
    int32_t direction = kScrollNone;
    if (x > mTrack.right + kScrollMargin && maximum < extendedMaximum)
        direction = kScrollUp;
    else if (x < mTrack.left - kScrollMargin && minimum > extendedMinimum)
        direction = kScrollDown;
    if (direction == kScrollNone)
        return false;
    // On a reversal only the direction is noted here; the step is left to the repeat timer or the
    // next move.
    const bool reversed = scrollDirection != kScrollNone && scrollDirection != direction;
    scrollDirection = direction;
    if (!reversed)
        scrollStep(false);
    return true;
}

// The maximum stays reachable even when it is no multiple of step. With a step of 10 and a maximum
// of 255, 247 becomes 240 and 255 stays.
int32_t AdvSliderCtrl::snapped(int32_t v) const {
    if (v >= maximum)
        return maximum;
    if (step <= 1 || v % step == 0)
        return v;
    return std::max(minimum, floorDiv(v, step) * step);
}

int32_t AdvSliderCtrl::barDelta(PegPoint p) const {
    const int32_t dx = p.x - lastPoint.x;
    // Linear scales turn pixels into value units: 10 pixels over a track of 100 for 0 to 255 give
    // 25. Logarithmic ones keep pixels, as the same distance means a different amount for each
    // handle; moveHandle converts it.
    if (scale == kScaleLinear)
        return trackWidth() > 0 ? int32_t(int64_t(dx) * (maximum - minimum) / trackWidth()) : 0;
    if (scale == kScaleLog)
        return dx;
    return p.y;
}

void AdvSliderCtrl::scrollStep(bool fromTimer) {
    // Kept to undo the step if it would push one handle onto or past the other.
    const int32_t savedMinimum = minimum, savedMaximum = maximum;
    const int32_t savedLow = low, savedHigh = high, savedValue = value;
    int32_t* dragged = dragTarget == kDragLow    ? &low
                       : dragTarget == kDragHigh ? &high
                                                 : &value;
    if (scrollDirection == kScrollDown) {
        // Near the limit the window moves by less than step but keeps its span. From 100 to 200
        // with a step of 30 and a lower limit of 80, it becomes 80 to 180. The maximum is worked
        // out first, while the old minimum is still there.
        if (minimum - step < extendedMinimum) {
            maximum = extendedMinimum + (maximum - minimum);
            minimum = extendedMinimum;
        } else {
            minimum -= step;
            maximum -= step;
        }
        *dragged = minimum;
    } else if (scrollDirection == kScrollUp) {
        const int32_t top = std::min(extendedMaximum, maximum + step);
        // The minimum moves by the distance the maximum is about to move, so it must come before
        // the maximum is overwritten.
        minimum += top - maximum;
        maximum = top;
        *dragged = maximum;
    } else {
        return;
    }
    // Returning before SetTimer also ends the repeat.
    if (isRange() && high <= low) {
        minimum = savedMinimum;
        maximum = savedMaximum;
        low = savedLow;
        high = savedHigh;
        value = savedValue;
        return;
    }
    UpdateLogScale();
    if (kind == kSliderGreyRange)
        makeRamp();
    SendSignal(kSliderChanged, 0, 0);
    // Each completed step sets the timer for the next one; ButtonUp or a drag back onto the track
    // stops it.
    SetTimer(kSliderRepeatTimer, kRepeatTicks, 0);
    // For a step made by a pointer move, PointerMove calls NotifyReleased itself.
    if (fromTimer)
        NotifyReleased();
}

void AdvSliderCtrl::ButtonUp() {
    if (moved) {
        SendSignal(kSliderChanged, 0, 0);
        moved = false;
    }
    dragTarget = kDragNone;
    // Only the bar loses its highlight. A single handle stays active after release, so that
    // kStepActiveUp and kStepActiveDown know which one to move.
    if (activeHandle == kActiveBar) {
        activeHandle = kActiveNone;
        Redraw();
    }
    KillTimer(kSliderRepeatTimer);
    scrollDirection = kScrollNone;
    NotifyReleased();
}

// ---- range stepping --------------------------------------------------------

// Moves one handle by delta (percentSign 0) or by 1 % of itself in the
// sign's direction on a logarithmic scale stepped by buttons.
void AdvSliderCtrl::moveHandle(int32_t& handle, int32_t delta, bool dragging,
                               int32_t percentSign) const {
    // Button steps ignore delta here: a handle at 250 with sign -1 goes to 248.
    if (scale == kScaleLog && !dragging) {
        handle += percentSign * onePercent(handle);
        return;
    }
    const int32_t d = percentSign * delta;
    if (scale == kScaleLog)
        handle = PositionToValue(ValueToPosition(handle) + d);
    else
        handle += d;
}

// Works on copies of both handles and applies the limits at the end. An unknown scale or step kind
// changes nothing.
void AdvSliderCtrl::StepRange(int32_t delta, int32_t how, bool dragging) {
    if (scale != kScaleLinear && scale != kScaleLog)
        return;
    int32_t newLow = low, newHigh = high;
    int32_t lowSign = 0, highSign = 0;
    switch (how) {
    case kStepBoth:
        lowSign = highSign = 1;
        break;
    case kStepWiden:
        lowSign = -1;
        highSign = 1;
        break;
    case kStepNarrow:
        lowSign = 1;
        highSign = -1;
        break;
    case kStepActiveUp:
    case kStepActiveDown: {
        const int32_t sign = how == kStepActiveUp ? 1 : -1;
        // With no handle or the bar active, both move.
        lowSign = activeHandle == kActiveHigh ? 0 : sign;
        highSign = activeHandle == kActiveLow ? 0 : sign;
        break;
    }
    default:
        return;
    }
    if (lowSign != 0)
        moveHandle(newLow, delta, dragging, lowSign);
    if (highSign != 0)
        moveHandle(newHigh, delta, dragging, highSign);
    // The high handle is active, so it stops at low + gap. Only when the maximum leaves no room
    // does low give way: with low 100, gap 5 and maximum 103, high becomes 103 and low 98.
    if (activeHandle == kActiveHigh) {
        low = std::max(newLow, minimum);
        high = std::min(maximum, std::max(newHigh, low + gap));
        if (low > high - gap)
            low = high - gap;
    } else {
        // Here high is capped first and low keeps gap below it, then high is raised if the minimum
        // held low up. A pair pushed against the maximum narrows: 200 and 250 moved by 20 under a
        // maximum of 255 become 220 and 255.
        const int32_t cappedHigh = std::min(maximum, newHigh);
        low = std::max(minimum, std::min(newLow, cappedHigh - gap));
        high = std::max(cappedHigh, low + gap);
    }
}

// ---- drawing -----------------------------------------------------------------

void AdvSliderCtrl::Draw() {
    BeginDraw();
    drawTrack();
    if (showEndLabels)
        drawEndLabels();
    if (kind != kSliderValue) {
        if (marksMode == kMarksTicks)
            drawTicks();
        else if (marksMode == kMarksIntervals)
            drawIntervals();
    }
    if (!isRange()) {
        if (inVisibleRange(value))
            drawPointer();
    } else {
        // The plain bar style shows no active handle outside free mode.
        const bool highlight = handleStyle != kHandleBar || freeMode;
        if (inVisibleRange(low))
            drawBracket(low, false,
                        highlight && (activeHandle == kActiveLow || activeHandle == kActiveBar));
        if (inVisibleRange(high))
            drawBracket(high, true,
                        highlight && (activeHandle == kActiveHigh || activeHandle == kActiveBar));
    }
    EndDraw();
}

void AdvSliderCtrl::drawTrack() {
    PegScreen& s = *Screen();
    const int32_t c = TrackCentre();
    if (kind == kSliderValue) {
        s.Rectangle(PegRect(mTrack.left - 1, c - 2, mTrack.right + 1, c + 3), kBlack, 1);
        s.HorizontalLine(mTrack.left, mTrack.right, c - 1, kLightGrey, 3);
        s.VerticalLine(c - 1, c + 1, mTrack.left, kGrey, 3);
        return;
    }
    if (kind == kSliderGreyRange && mRamp != nullptr)
        s.Bitmap(PegPoint{mTrack.left, mTrack.top}, mRamp);
    s.Rectangle(PegRect(mTrack.left - 1, mTrack.top - 1, mTrack.right + 1, mTrack.bottom + 1),
                kBlack, 1);
    s.Rectangle(mTrack, kLightGrey, 1);
}

void AdvSliderCtrl::drawEndLabels() {
    PegScreen& s = *Screen();
    char16_t lowText[kIntTextSize], highText[kIntTextSize];
    IntToWStr(displayLabels ? displayLow : minimum, lowText);
    IntToWStr(displayLabels ? displayHigh : maximum, highText);
    const int32_t top = mTrack.bottom + 2;
    const int32_t h = TextHeight(kLabelFont);
    const int32_t lowLeft = mTrack.left - 3;
    // The maximum ends where the control does, under the track's end.
    const int32_t highRight = mReal.right;
    const int32_t highLeft = highRight - TextWidth(highText, kLabelFont) + 1;
    s.RectFill(PegRect(lowLeft, top, lowLeft + TextWidth(lowText, kLabelFont) - 1, top + h - 1),
               kBlack);
    s.RectFill(PegRect(highLeft, top, highRight, top + h - 1), kBlack);
    s.DrawText(PegPoint{int16_t(lowLeft), int16_t(top)}, lowText, kLabelFont, kYellow, kBlack,
               false);
    s.DrawText(PegPoint{int16_t(highLeft), int16_t(top)}, highText, kLabelFont, kYellow, kBlack,
               false);
}

void AdvSliderCtrl::drawTicks() {
    PegScreen& s = *Screen();
    // Clears the inside of the track, so ticks replace a grey ramp drawn before them.
    s.RectFill(PegRect(mTrack.left + 1, mTrack.top + 1, mTrack.right - 1, mTrack.bottom - 1),
               kBlack);
    const int32_t top = mTrack.top + 3, bottom = mTrack.bottom - 3;
    for (int32_t i = 0; i < marks.count; ++i) {
        const int32_t v = marks[i];
        bool lit;
        // Marks from the value upwards are lit. These are not checked for visibility, so one
        // outside the range is drawn at a track end.
        if (kind == kSliderValueMarks) {
            lit = v >= value;
        } else {
            if (!inVisibleRange(v))
                continue;
            lit = v >= low && v <= high;
        }
        const int32_t x = ValueToPosition(v);
        s.RectFill(PegRect(x - 3, top, x + 3, bottom), lit ? kGreen : kYellow);
    }
}

// Bars over the intervals between neighbouring marks, kept 8 grey levels
// off each mark so neighbouring bars stay apart.
void AdvSliderCtrl::drawIntervals() {
    PegScreen& s = *Screen();
    const int32_t c = TrackCentre();
    for (int32_t i = 0; i + 1 < marks.count; ++i) {
        const int32_t p = std::min(marks[i], marks[i + 1]);
        const int32_t q = std::max(marks[i], marks[i + 1]);
        int32_t a = p < 1 ? 1 : p + 8;
        int32_t b = q > 254 ? 254 : q - 8;
        // Marks too close for the 8 levels on each side still get a small bar about their middle:
        // 100 and 110 give 104 to 106.
        if (a >= b) {
            const int32_t m = (p + q) / 2;
            a = m - 1;
            b = m + 1;
        }
        // Outside free mode a bar that is not wholly in range is left out, not cut.
        if (!freeMode && (a < minimum || b > maximum))
            continue;
        const PegRect bar(ValueToPosition(a), c - 2, ValueToPosition(b), c + 2);
        s.RectFill(bar, kBlack);
        s.Rectangle(bar, kWhite, 1);
        // The part inside low..high, split off where the bar crosses a handle.
        const int32_t from = std::max(a, low), to = std::min(b, high);
        if (from <= to) {
            const PegRect inside(ValueToPosition(from), c - 2, ValueToPosition(to), c + 2);
            s.RectFill(inside, kGreen);
            s.Rectangle(inside, kYellow, 1);
        }
    }
}

void AdvSliderCtrl::drawPointer() {
    PegScreen& s = *Screen();
    const PegRect clip = mReal;
    const int32_t x = ValueToPosition(value);
    const int32_t c = TrackCentre();
    const int32_t top = c - 11, tip = c + 12;
    // Fills the triangle with lines that meet at the tip, darker on the left. The outline comes
    // last to cover their ends, and turns red and thicker while scrolling.
    for (int32_t dx = -4; dx <= 4; ++dx) {
        if (dx != 0)
            s.Line(x + dx, top, x, tip, clip, dx < 0 ? kGrey : kLightGrey, 1);
    }
    s.VerticalLine(top, tip, x, kLightGrey, 1);
    const bool scrolling = scrollDirection != kScrollNone;
    const COLORVAL edge = scrolling ? kRed : kBlack;
    const int32_t width = scrolling ? 3 : 1;
    s.Line(x - 4, top, x + 4, top, clip, edge, width);
    s.Line(x - 4, top, x, tip, clip, edge, width);
    s.Line(x + 4, top, x, tip, clip, edge, width);
}

void AdvSliderCtrl::drawBracket(int32_t v, bool closing, bool active) {
    PegScreen& s = *Screen();
    const PegRect clip = mReal;
    const int32_t x = ValueToPosition(v);
    const int32_t c = TrackCentre();
    // The serifs point inwards, so the pair reads as brackets around the range.
    const int32_t serif = closing ? x - 4 : x + 4;
    const bool scrolling = scrollDirection != kScrollNone;
    const struct {
        COLORVAL colour;
        int32_t width;
    } strokes[2] = {{scrolling ? kRed : kBlack, 4}, {active ? kCyan : kLightGrey, 2}};
    // The wide stroke goes first, leaving a rim around the narrow one drawn over it.
    for (const auto& stroke : strokes) {
        s.Line(x, c - 11, x, c + 11, clip, stroke.colour, stroke.width);
        s.Line(serif, c - 11, x, c - 11, clip, stroke.colour, stroke.width);
        s.Line(serif, c + 11, x, c + 11, clip, stroke.colour, stroke.width);
    }
}
