#pragma once

// A scroll bar along the right edge (vertical) or the bottom edge
// (horizontal) of a window: an arrow at each end and a thumb on the track
// between them. Each move is handed straight to the window as
// kMsgVerticalScroll (or kMsgHorizontalScroll) with the new position in
// the payload. A bar is a part of its window (kThingSystem), not content.

#include "platform/peg/PegThing.h"

#include <cstdint>

constexpr int32_t kScrollBarWidth = 16;

class PegScrollBar : public PegThing {
public:
    explicit PegScrollBar(bool vertical);

    int Message(const PegMessage& message) override;
    void Draw() override;

    // total: the extent of the content; visible: how much the window shows.
    void SetRange(int32_t total, int32_t visible);
    // Clamped to 0 .. Maximum(); tells nobody.
    void SetValue(int32_t value);
    int32_t Value() const { return mValue; }
    int32_t Maximum() const;
    // How far one arrow click moves: to the next multiple of the step, so
    // rows of that height stay aligned with the window's edge.
    void SetStep(int32_t step) { mStep = step > 0 ? step : 1; }
    bool IsVertical() const { return mVertical; }

private:
    PegRect arrowRect(bool first) const;
    PegRect trackRect() const;
    PegRect thumbRect() const;
    // Position along the bar's axis.
    int32_t along(PegPoint p) const { return mVertical ? p.y : p.x; }
    int32_t start(const PegRect& r) const { return mVertical ? r.top : r.left; }
    int32_t length(const PegRect& r) const { return mVertical ? r.Height() : r.Width(); }
    void onDown(PegPoint p);
    void onDrag(PegPoint p);
    // Clamps, stores and tells the window.
    void moveTo(int32_t value);

    bool mVertical;
    int32_t mTotal = 0;
    int32_t mVisible = 0;
    int32_t mValue = 0;
    int32_t mStep = kScrollBarWidth;
    int32_t mDragOffset = -1; // where the thumb was taken, -1 when not dragging
};
