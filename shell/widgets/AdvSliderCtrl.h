#pragma once

// The program's one slider: a horizontal track on which the user drags a
// single value or the low and high handles of a range, on a linear or a
// logarithmic scale, with value marks and, for grey-level ranges, a grey
// ramp in the track. In free mode dragging past either end scrolls the
// visible range over a wider one, repeated by a one-tick timer while the
// pointer stays out.
//
// Signals to the parent (code kSliderChanged, payload 1 when a press picks
// a new drag target, 0 for every drag step, scroll step and the release
// after a drag) and, with notifyReleased, kMsgSliderReleased instead of
// drawing itself. Pointer moves and presses go on to the parent after the
// slider handled them, releases before (as copies with the slider as
// source), so a composite can follow a drag.
//
// The fields are public: the zoom slider and the slider panel set them.

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegThing.h"
#include "vision/base/HeapArray.h"

#include <cstdint>

constexpr uint16_t kMsgSliderReleased = 16399;
constexpr uint16_t kSliderRepeatTimer = 16400;
constexpr uint16_t kSliderChanged = 9;
constexpr uint16_t kSingleSliderId = 2007;
constexpr int32_t kMaxSliderMarks = 500;

// Kinds.
constexpr int32_t kSliderValue = 0;
constexpr int32_t kSliderValueMarks = 1;
constexpr int32_t kSliderRange = 2;
constexpr int32_t kSliderGreyRange = 4;

// Handle styles: which range handle a press takes.
constexpr int32_t kHandleBar = 0;
constexpr int32_t kHandleAlternate = 1;
constexpr int32_t kHandleBarOrAlternate = 2;

constexpr int32_t kScaleLinear = 0;
constexpr int32_t kScaleLog = 1;

constexpr int32_t kMarksNone = 0;
constexpr int32_t kMarksTicks = 1;
constexpr int32_t kMarksIntervals = 3;

// Drag targets.
constexpr int32_t kDragNone = 0;
constexpr int32_t kDragValue = 1;
constexpr int32_t kDragLow = 2;
constexpr int32_t kDragHigh = 3;
constexpr int32_t kDragBar = 4;

// Active (highlighted) handles.
constexpr int32_t kActiveNone = 0;
constexpr int32_t kActiveBar = 1;
constexpr int32_t kActiveLow = 2;
constexpr int32_t kActiveHigh = 3;

// Scroll directions of free mode.
constexpr int32_t kScrollNone = 0;
constexpr int32_t kScrollDown = 1;
constexpr int32_t kScrollUp = 2;

// Handle alignments: where a handle's hit box lies on the track.
constexpr int32_t kAlignCentre = 0;
constexpr int32_t kAlignTop = 1;
constexpr int32_t kAlignBottom = 2;

// How AdvSliderCtrl::StepRange moves the handles.
constexpr int32_t kStepBoth = 0;
constexpr int32_t kStepWiden = 1;
constexpr int32_t kStepNarrow = 2;
constexpr int32_t kStepActiveUp = 3;
constexpr int32_t kStepActiveDown = 4;

class AdvSliderCtrl : public PegThing {
public:
    AdvSliderCtrl(const PegRect& rect, uint16_t id, int32_t maximum, int32_t minimum, int32_t kind,
                  int32_t handleStyle, int32_t scale, bool freeMode);
    ~AdvSliderCtrl() override;

    int Message(const PegMessage& message) override;
    void Draw() override;
    void Resize(const PegRect& rect) override;

    void SetValue(int32_t v);
    void SetHighHandle(int32_t v);
    void SetLowHandle(int32_t v);
    void SetMaximum(int32_t v);
    void SetMinimum(int32_t v);
    void UpdateLogScale();
    void Reposition(const PegRect& rect);
    void SetFreeMode(bool on, int32_t extendedMinimum, int32_t extendedMaximum);
    void AddMark(int32_t v);
    void StepRange(int32_t delta, int32_t how, bool dragging);
    void NotifyReleased();

    // The pointer handling without passing the message on (a composite
    // that holds the pointer hands its moves to its sliders).
    void ButtonDown(PegPoint p);
    void PointerMove(PegPoint p);
    void ButtonUp();

    // Track geometry and the value-position mapping.
    PegRect TrackRect() const { return mTrack; }
    int32_t TrackCentre() const { return (mTrack.top + mTrack.bottom) / 2; }
    int32_t ValueToPosition(int32_t v) const;
    int32_t PositionToValue(int32_t x) const;
    // Where a press takes the handle of the value (empty in free mode for a
    // value outside the visible range).
    PegRect HandleBox(int32_t v) const;
    // The value the drag target holds (the value, low or high handle).
    int32_t HeldValue() const;
    // The grey ramp of kind kSliderGreyRange (null for other kinds).
    const PegBitmap* RampPicture() const { return mRamp; }

    int32_t kind;
    int32_t handleStyle;
    int32_t scale;
    bool freeMode;
    int32_t maximum;
    int32_t minimum;
    int32_t extendedMaximum;
    int32_t extendedMinimum;
    int32_t value;
    int32_t high = 200;
    int32_t low = 1;
    int32_t step = 1;
    int32_t gap = 10;
    double logStep = 0;
    HeapArray<int32_t> marks{kMaxSliderMarks, nullptr};
    int32_t marksMode = kMarksTicks;
    int32_t dragTarget = kDragNone;
    int32_t activeHandle = kActiveNone;
    bool alternate = false;
    int32_t scrollDirection = kScrollNone;
    bool moved = false;
    bool showEndLabels = true;
    bool displayLabels = false;
    int32_t displayLow = 0;
    int32_t displayHigh = 0;
    bool horizontalOnly = false;
    bool locked = false;
    bool notifyReleased = false;
    int32_t handleAlignment = kAlignCentre;
    int32_t trackInset = 5;
    int32_t trackHeight = 14;
    PegPoint lastPoint;

private:
    bool isRange() const { return kind == kSliderRange || kind == kSliderGreyRange; }
    bool inVisibleRange(int32_t v) const { return v >= minimum && v <= maximum; }
    int32_t trackWidth() const { return mTrack.Width(); }
    void layoutTrack();
    void makeRamp();
    int32_t rangeTargetAt(PegPoint p);
    int32_t alternateHandleAt(PegPoint p);
    void dragTo(PegPoint p);
    bool startScroll(int32_t x);
    void scrollStep(bool fromTimer);
    int32_t snapped(int32_t v) const;
    int32_t barDelta(PegPoint p) const;
    void moveHandle(int32_t& handle, int32_t delta, bool dragging, int32_t percentSign) const;

    void drawTrack();
    void drawEndLabels();
    void drawTicks();
    void drawIntervals();
    void drawPointer();
    void drawBracket(int32_t v, bool closing, bool active);

    PegRect mTrack;
    PegBitmap* mRamp = nullptr;
};

// Hands a pointer message on to the thing's parent, as a copy with the
// thing as its source.
void ForwardToParent(PegThing* thing, const PegMessage& message);

// A change callback for sliders with marks: drops the marks and redraws the
// slider (or tells its parent), answering the value; a slider without
// marks gets the value back untouched.
int32_t ClearSliderMarks(int32_t value, AdvSliderCtrl* slider);
