/*
 * Drives a slider control that pairs a coarse slider over the full range with a zoomed one over a
 * small window of it. The tests set the centre and width of the window directly, or press and move
 * the pointer through the harness to open and close the zoom. A parent window logs the signals and
 * counts the toggles, so both the sliders' state and what the outside hears are checked.
 */
#include "shell/widgets/ZoomSliderCtrl.h"

#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

const PegRect kZoomRect(50, 209, 349, 299);

// The parent: keeps the notifications and counts the zoom toggles.
struct ZoomParent : SignalLog {
    // Counts the message and still passes it on, so the log stays complete.
    int Message(const PegMessage& m) override {
        if (m.type == kMsgZoomToggled && m.datum == kSliderPanelId)
            ++toggles;
        return SignalLog::Message(m);
    }
    static constexpr uint16_t kSliderPanelId = 2;
    int32_t toggles = 0;
};

struct ZoomSliderTest : ::testing::Test {
    ZoomSliderTest() {
        kit.pm->Add(parent);
        zoom = new ZoomSliderCtrl(kZoomRect, ZoomParent::kSliderPanelId, 30000, 0, kSliderValue,
                                  kHandleAlternate, kScaleLinear);
        parent->Add(zoom);
        // The middle of the range 0 to 30000, which leaves room for a zoom window on both sides.
        zoom->Coarse()->value = 15000;
    }
    AdvSliderCtrl& coarse() { return *zoom->Coarse(); }
    AdvSliderCtrl& zoomed() { return *zoom->Zoomed(); }
    // Where a press takes the coarse value's handle.
    PegPoint coarseHandle() {
        return PegPoint{int16_t(coarse().ValueToPosition(coarse().value)),
                        int16_t(coarse().TrackCentre())};
    }

    ToolkitHarness kit;
    ZoomParent* parent = new ZoomParent;
    ZoomSliderCtrl* zoom;
};

TEST_F(ZoomSliderTest, SlidersTakeTheirBands) {
    // With the bottom at 299, the coarse slider takes rows 258 to 293.
    EXPECT_EQ(coarse().Rect(), PegRect(50, 299 - 41, 349, 299 - 6));
    EXPECT_EQ(coarse().Id(), kCoarseSliderId);
    EXPECT_EQ(zoomed().Id(), kZoomedSliderId);
    EXPECT_EQ(zoomed().Rect().top, 209 + TextHeight(&kLatinFont17) - 1);
    EXPECT_EQ(zoomed().Rect().Height(), 34);
    EXPECT_TRUE(coarse().notifyReleased && coarse().horizontalOnly);
    EXPECT_TRUE(zoomed().freeMode && zoomed().notifyReleased && zoomed().horizontalOnly);
    // The zoomed slider exists from the start but is attached to the control just while the zoom
    // is open.
    EXPECT_EQ(zoomed().Parent(), nullptr);
}

TEST_F(ZoomSliderTest, LinearWindowStaysInsideTheCoarseRange) {
    // Half the window goes to each side of the centre, and a window crossing an end is shifted,
    // not cut: 29990 with 30 would reach 30005, so it becomes 29970 to 30000. The half is rounded
    // down, so 31 gives the same 15 each way as 30. A zero or negative window becomes one unit
    // wide.
    struct Case {
        int32_t centre, window, low, high;
    } cases[] = {
        {10, 30, 0, 30},          {29990, 30, 29970, 30000}, {15000, 30, 14985, 15015},
        {15000, 31, 14985, 15015}, {100, 0, 100, 101},        {100, -4, 100, 101},
    };
    for (const Case& c : cases) {
        zoom->zoomCentre = c.centre;
        zoom->zoomWindow = c.window;
        zoom->ApplyZoomWindow();
        EXPECT_EQ(zoom->WindowLow(), c.low) << c.centre << " / " << c.window;
        EXPECT_EQ(zoom->WindowHigh(), c.high) << c.centre << " / " << c.window;
    }
}

TEST_F(ZoomSliderTest, LogarithmicWindowSpans25TrackPixels) {
    zoom->SetScale(kScaleLog);
    zoom->SetLogRange(3600);
    const AdvSliderCtrl& c = coarse();
    const PegRect t = c.TrackRect();
    // The window is measured in pixels of the coarse track, 12 to each side of the centre. At an
    // end, all 25 pixels lie on the inner side, so the window keeps its length there as well.
    struct Case {
        const char* name;
        int32_t centre, low, high;
    } cases[] = {
        {"middle", c.PositionToValue(t.left + 200), c.PositionToValue(t.left + 200 - 12),
         c.PositionToValue(t.left + 200 + 12)},
        {"at the minimum", 1, 1, c.PositionToValue(t.left + 25)},
        {"at the maximum", 3601, c.PositionToValue(t.right + 1 - 25), 3601},
    };
    for (const Case& k : cases) {
        zoom->zoomCentre = k.centre;
        zoom->ApplyZoomWindow();
        EXPECT_EQ(zoom->WindowLow(), k.low) << k.name;
        EXPECT_EQ(zoom->WindowHigh(), k.high) << k.name;
    }
    // The zoomed slider stays linear even when the coarse one is logarithmic.
    EXPECT_EQ(zoomed().scale, kScaleLinear);
}

TEST_F(ZoomSliderTest, LogRangeShowsEveryValueOneLess) {
    zoom->SetScale(kScaleLog);
    zoom->SetLogRange(3600);
    // A logarithmic scale cannot start at 0, so the values run from 1 to 3601 and the labels
    // subtract 1 to show 0 to 3600.
    EXPECT_EQ(coarse().minimum, 1);
    EXPECT_EQ(coarse().maximum, 3601);
    EXPECT_EQ(zoomed().extendedMinimum, 1);
    EXPECT_EQ(zoomed().extendedMaximum, 3601);
    EXPECT_EQ(zoom->displayOffset, -1);
    EXPECT_TRUE(coarse().displayLabels);
    EXPECT_EQ(coarse().displayLow, 0);
    EXPECT_EQ(coarse().displayHigh, 3600);
    zoom->zoomCentre = 1000;
    zoom->ApplyZoomWindow();
    EXPECT_EQ(zoomed().displayLow, zoom->WindowLow() - 1);
    EXPECT_EQ(zoomed().displayHigh, zoom->WindowHigh() - 1);
}

TEST_F(ZoomSliderTest, DraggingAHandleStraightUpBy8PixelsZoomsAtOnce) {
    const PegPoint p = coarseHandle();
    kit.pressAt(p.x, p.y);
    EXPECT_EQ(zoom->gestureMode, kGestureZoomUp);
    EXPECT_TRUE(zoom->hintShown);
    // Seven pixels are not enough; the next move, 15 pixels above the press, opens the zoom before
    // the button is released.
    kit.moveTo(p.x, p.y - 7);
    EXPECT_FALSE(zoom->IsZoomed());
    kit.moveTo(p.x, p.y - 15);
    EXPECT_TRUE(zoom->IsZoomed());
    EXPECT_EQ(parent->toggles, 1);
    EXPECT_EQ(zoomed().Parent(), zoom);
    // The default window is 30 wide here, 15 to each side of the value 15000.
    EXPECT_EQ(zoom->WindowLow(), 14985);
    EXPECT_EQ(zoom->WindowHigh(), 15015);
    EXPECT_EQ(zoom->gestureMode, kGestureNone);
    EXPECT_EQ(coarse().handleAlignment, kAlignTop);
    EXPECT_EQ(zoomed().handleAlignment, kAlignBottom);
    kit.releaseAt(p.x, p.y - 15);
    // The whole gesture was vertical, so it must not have changed the value.
    EXPECT_EQ(coarse().value, 15000);
}

TEST_F(ZoomSliderTest, ASidewaysOrDownwardMoveDropsTheGesture) {
    const PegPoint p = coarseHandle();
    const int32_t coarseTop = coarse().TrackRect().top;
    // The stage follows the pointer. Inside the track it is 0; one pixel above the track it
    // becomes 1 and locks the coarse slider; 31 pixels sideways takes it back to 0 and unlocks.
    // Moving down below that ends the gesture, so the release opens nothing.
    kit.pressAt(p.x, p.y);
    kit.moveTo(p.x, p.y - 5);
    EXPECT_EQ(zoom->gestureStage, 0);
    kit.moveTo(p.x, coarseTop - 1);
    EXPECT_EQ(zoom->gestureStage, 1);
    EXPECT_TRUE(coarse().locked);
    kit.moveTo(p.x + 31, coarseTop - 1);
    EXPECT_EQ(zoom->gestureStage, 0);
    EXPECT_FALSE(coarse().locked);
    kit.moveTo(p.x + 31, coarseTop + 16);
    EXPECT_EQ(zoom->gestureMode, kGestureNone);
    kit.releaseAt(p.x + 31, coarseTop + 16);
    EXPECT_FALSE(zoom->IsZoomed());
    EXPECT_EQ(parent->toggles, 0);
}

TEST_F(ZoomSliderTest, MovingTheZoomedHandleMovesTheCoarseOne) {
    // No press was made on the coarse slider, so the drag of its value is set by hand while the
    // zoom opens, then cleared.
    coarse().dragTarget = kDragValue;
    zoom->SetZoomed(true);
    coarse().dragTarget = kDragNone;
    const int32_t x = zoomed().ValueToPosition(zoomed().value);
    const int32_t y = zoomed().HandleBox(zoomed().value).bottom - 2;
    kit.pressAt(x, y);
    ASSERT_EQ(zoomed().dragTarget, kDragValue);
    kit.moveTo(x + 40, y);
    EXPECT_NE(zoomed().value, 15000);
    // The coarse value follows during the drag, not just at the release.
    EXPECT_EQ(coarse().value, zoomed().value);
    const auto types = parent->types();
    // The signal carries the id of the whole control, 2, and not the id of either inner slider.
    EXPECT_NE(std::find(types.begin(), types.end(), SignalType(2, kSliderChanged)), types.end());
    kit.releaseAt(x + 40, y);
    EXPECT_EQ(coarse().value, zoomed().value);
}

TEST_F(ZoomSliderTest, DraggingDownFromTheZoomedSliderCloses) {
    zoom->SetZoomed(true);
    const PegRect t = zoomed().TrackRect();
    // A press on the handle would start a value drag instead of the closing gesture.
    const int32_t x = t.left + 5; // off the handle
    kit.pressAt(x, t.bottom);
    EXPECT_EQ(zoom->gestureMode, kGestureUnzoom);
    kit.moveTo(x, t.bottom + 8);
    EXPECT_FALSE(zoom->IsZoomed());
    // One toggle for opening and one for closing.
    EXPECT_EQ(parent->toggles, 2);
    EXPECT_EQ(coarse().handleAlignment, kAlignCentre);
}

TEST_F(ZoomSliderTest, ZoomedSliderStandsOverItsWindowInsideTheControl) {
    // A left of -1 means the edge is worked out from the handle's position: 111 pixels centred on
    // it start 55 to its left. Near the ends the slider is pushed back inside the control, so at
    // the maximum it starts at 239 and ends at 349.
    struct Case {
        const char* name;
        int32_t centre, left;
    } cases[] = {
        {"middle", 15000, -1},
        {"near the minimum", 50, 50},
        {"near the maximum", 29990, 349 - 111 + 1},
        {"below the range", -10, 50},
    };
    for (const Case& c : cases) {
        coarse().value = c.centre;
        coarse().dragTarget = kDragValue;
        zoom->SetZoomed(true);
        const int32_t x = coarse().ValueToPosition(c.centre);
        const int32_t left = c.left >= 0 ? c.left : x - 50 - 5;
        EXPECT_EQ(zoomed().Rect().left, left) << c.name;
        EXPECT_EQ(zoomed().Rect().Width(), 111) << c.name;
        zoom->SetZoomed(false);
    }
    zoom->zoomWidth = 0;
    zoom->SetZoomed(true);
    // Even a zoom width of 0 leaves a slider 25 pixels wide, from 50 to 74.
    EXPECT_EQ(zoomed().Rect(), PegRect(50, zoomed().Rect().top, 50 + 24, zoomed().Rect().bottom));
}

} // namespace
