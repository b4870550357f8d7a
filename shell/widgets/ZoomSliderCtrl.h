#pragma once

// A slider over a wide range with a magnifier: above the full-range
// (coarse) slider a zoomed slider can open that spans a small window of
// values around the handle being moved. Dragging a coarse handle up opens
// it ("Drag up to zoom"), dragging down from the zoomed slider closes it
// ("Drag down to unzoom"); a funnel joins the zoomed slider to its window
// on the coarse track. The two sliders are kept in step.
//
// Once a press reached it (directly or from a slider) the zoom slider
// holds the pointer and hands each move to its gesture handling, then to
// both sliders; pointer messages go on to the parent afterwards, as
// copies with the zoom slider as source.
//
// Signals to the parent: kSliderChanged (payload 0) whenever a value
// changes; kMsgZoomToggled (datum the control id, payload 1) when the
// zoomed slider opens or closes.

#include "shell/widgets/AdvSliderCtrl.h"

#include <cstdint>

constexpr uint16_t kMsgZoomToggled = 16398;
constexpr uint16_t kZoomHintTimer = 16397;
constexpr uint16_t kCoarseSliderId = 2001;
constexpr uint16_t kZoomedSliderId = 2002;

// Gesture modes.
constexpr int32_t kGestureNone = 0;
constexpr int32_t kGestureZoomUp = 1;
constexpr int32_t kGesturePan = 2;
constexpr int32_t kGestureUnzoom = 3;

class ZoomSliderCtrl : public PegThing {
public:
    ZoomSliderCtrl(const PegRect& rect, uint16_t id, int32_t maximum, int32_t minimum,
                   int32_t kind, int32_t handleStyle, int32_t scale);
    ~ZoomSliderCtrl() override;

    int Message(const PegMessage& message) override;
    void Draw() override;
    void Resize(const PegRect& rect) override;

    void Relayout(const PegRect& rect);
    void SetZoomed(bool on);
    void SetLogRange(int32_t n);
    void SetHandleStyle(int32_t style);
    void SetScale(int32_t scale);
    void ApplyZoomWindow();

    // The gesture handling of each pointer message, without passing it on.
    void PointerDown(PegPoint p);
    void PointerMove(PegPoint p);
    void PointerUp();

    AdvSliderCtrl* Coarse() const { return mCoarse; }
    AdvSliderCtrl* Zoomed() const { return mZoomed; }
    bool IsZoomed() const { return zoomed; }
    // The value window of the zoomed slider.
    int32_t WindowLow() const { return mZoomed->minimum; }
    int32_t WindowHigh() const { return mZoomed->maximum; }

    bool zoomEnabled = true;
    bool zoomed = false;
    bool zoomFrameRed = false;
    bool hintShown = false;
    int32_t gestureMode = kGestureNone;
    int32_t gestureStage = 0;
    PegPoint pressPoint;
    PegPoint lastPoint;
    int32_t zoomWidth = 100;
    int32_t zoomWindow = 30;
    int32_t logZoomWindow = 25;
    bool logWindowByPixels = true;
    int32_t zoomCentre = 50;
    int32_t panOffset = 0;
    int32_t nearerHandle = 0;
    int32_t displayOffset = 0;

private:
    PegRect coarseRect() const;
    PegRect zoomedTrackBand() const;
    void placeZoomed();
    void showHint();
    void endGesture();
    void lockSliders();
    int32_t heldCoarseValue() const;
    int32_t nearerHandleValue() const;
    void recordNearerHandle(int32_t x);
    bool inWindowArea(PegPoint p) const;
    void zoomUpMove(PegPoint p);
    void unzoomMove(PegPoint p);
    int32_t gapThird() const;
    void onSliderSignal(const PegMessage& m);
    void copyValues(const AdvSliderCtrl& from, AdvSliderCtrl& to);

    void drawFunnel(COLORVAL frame);
    void drawZoomedEnds(COLORVAL frame);
    void drawWindowBrackets(COLORVAL frame);
    void drawGuide(COLORVAL frame);
    void drawTexts();

    AdvSliderCtrl* mCoarse;
    AdvSliderCtrl* mZoomed;
};
