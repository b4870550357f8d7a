/*
 * Draws overlay shapes such as rectangles, ellipses, circles, locate paths and edge marks into a
 * 400 x 300 frame and checks pixels of the result, so colours, line styles, handles and highlights
 * are pinned down by coordinates. What is drawn depends on the view the registered source returns,
 * so the fixture installs a source before a test and removes it afterwards. Most tests hand their
 * calls to `drawn`, which starts from a black frame, then read pixels back. Angle texts are
 * checked on a screen that records text instead. Sampling a rectangle's perimeter needs neither
 * view nor frame and runs without the fixture.
 */
#include "gui/home/OverlayDrawing.h"

#include "support/FrameScreen.h"
#include "support/ToolkitHarness.h"
#include "vision/regions/Rectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr COLORVAL kBlack = 0x0000;
constexpr COLORVAL kGreen = 0x03C0;
constexpr COLORVAL kRed = 0x8000;
constexpr COLORVAL kBlue = 0x001F;
constexpr COLORVAL kYellow = 0xFFE0;
// Item colours for the two results. Masks must replace them with blue and grabbed parts with
// yellow, so a leftover green or red pixel shows that the replacement did not happen.
const PegColor kPassed{kGreen, kGreen, 0};
const PegColor kFailed{kRed, kRed, 0};

struct TestView : OverlayViewSource {
    OverlayView view;
    // Returns a copy of the public field, so a test may change `view` after the source is
    // registered and the next drawing already uses it.
    OverlayView CurrentOverlayView() const override { return view; }
};

// Zoomed in with the centre in the middle of a 400 x 300 screen, image
// pixels are screen pixels.
OverlayView identityView(int32_t screenScale = 1) {
    OverlayView v;
    v.zoom = 2;
    v.screenScale = screenScale;
    // Half the screen size, in image pixels. At scale 2 this is (100, 75), which the scale of 2
    // brings back to the screen's middle at (200, 150).
    v.centre = VC::FloatPoint(200.0f / float(screenScale), 150.0f / float(screenScale));
    return v;
}

// One expected pixel in screen coordinates; black entries matter as much as coloured ones, since
// they bound a line's width or a shape's extent.
struct Probe {
    int32_t x, y;
    COLORVAL colour;
};

class OverlayDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.view = identityView();
        // Registers a pointer to a member of the fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        SetOverlayViewSource(&source);
    }
    void TearDown() override { SetOverlayViewSource(nullptr); }

    // Draws on a black frame, in one pass as the overlay control does.
    void drawn(const std::function<void()>& draw) {
        // The whole control is invalidated before BeginDraw, so the pass covers all of it, and the
        // black fill wipes what an earlier case left. Without that fill a later case in a loop
        // could find the pixels of the one before.
        frame.screen->Invalidate(control.Rect());
        control.BeginDraw();
        frame.screen->RectFill(control.Rect(), kBlack);
        draw();
        control.EndDraw();
    }
    COLORVAL at(int32_t x, int32_t y) const { return frame.at(x, y); }
    // Counts pixels of exactly this colour. The right and bottom edges belong to the rectangle, so
    // (0, 0)-(399, 299) covers 400 x 300 pixels.
    int32_t count(const PegRect& r, COLORVAL colour) const {
        int32_t n = 0;
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = r.left; x <= r.right; ++x)
                n += at(x, y) == colour;
        return n;
    }
    // Truncates the point and searches the 3 x 3 block around it, which absorbs the pixel by which
    // rounding in the drawing may differ from the computed position.
    bool anyNear(double x, double y, COLORVAL colour) const {
        const int32_t cx = int32_t(x), cy = int32_t(y);
        return count(PegRect(cx - 1, cy - 1, cx + 1, cy + 1), colour) > 0;
    }
    // Uses EXPECT, so one wrong pixel does not hide the others; the message names the case and the
    // coordinates.
    void expectProbes(const std::vector<Probe>& probes, const char* what) const {
        for (const Probe& p : probes)
            EXPECT_EQ(at(p.x, p.y), p.colour) << what << " at (" << p.x << ", " << p.y << ")";
    }

    // Members are built in this order and destroyed in reverse, so the kit exists for the whole
    // life of the frame and the control.
    ToolkitHarness kit;
    FrameScreen frame;
    PegThing control{PegRect(0, 0, 399, 299)};
    TestView source;
};

// The last argument marks the item as a mask, which must come out blue although the colour passed
// in is the green or red of a result.
TEST_F(OverlayDrawingTest, MasksAreBlueAndHatchedOnlyWithAPattern) {
    // Lies 3 pixels inside the rectangle's sides, so the outline cannot reach it and a blue pixel
    // of the rectangle in here belongs to the hatch.
    const PegRect inside(103, 103, 197, 177);
    const struct {
        const char* what;
        uint32_t pattern;
        bool hatched;
    } cases[] = {{"pattern 0 sets no pixel of the hatch", kPatternSolid, false},
                 {"dashes show the hatch", kPatternDashed, true},
                 {"and dots", kPatternDotted, true}};
    for (const auto& c : cases) {
        drawn([&] {
            DrawRectangleItem(control, 100, 100, 200, 180, 0, kPassed, 1, c.pattern, 0, true);
        });
        EXPECT_EQ(count(control.Rect(), kGreen), 0) << c.what;
        // The top side is 101 pixels long; asking for just over 20 leaves room for the gaps of the
        // dashed and dotted styles.
        EXPECT_GT(count(PegRect(100, 100, 200, 100), kBlue), 20) << c.what << ": the top side";
        EXPECT_EQ(count(inside, kBlue) > 0, c.hatched) << c.what;
    }
    drawn([&] { DrawEllipseItem(control, 100, 100, 200, 180, 0, kFailed, 1, kPatternDashed, 0, true); });
    EXPECT_EQ(count(control.Rect(), kRed), 0);
    EXPECT_GT(count(inside, kBlue), 0) << "the ellipse's hatch";
    drawn([&] { DrawCircleItem(control, 100, 100, 200, 180, 0, kFailed, 1, kPatternDashed, 0, true); });
    EXPECT_EQ(count(control.Rect(), kRed), 0);
    EXPECT_GT(count(inside, kBlue), 0) << "the circle's hatch";
}

// Compares the drawing with outline points computed independently here. Neighbouring points are
// 8.8 to 9.8 pixels apart, so a segment's midpoint is at least 4.4 pixels from either end and the
// 3 x 3 search there does not pick up a dot drawn at a point.
TEST_F(OverlayDrawingTest, EllipseLineStylesFollowTheOutlinePoints) {
    // 64 points of an ellipse of semi-axes 100 and 90 about (200, 150).
    std::vector<VC::FloatPoint> p;
    for (int k = 0; k < 64; ++k)
        p.emplace_back(200 + 100 * std::cos(2 * M_PI * k / 64), 150 + 90 * std::sin(2 * M_PI * k / 64));
    // Middle of segment i, which runs from point i - 1 to point i. Adding 63 modulo 64 steps back
    // by one without going negative: segment 0 starts at point 63 and closes the outline.
    const auto mid = [&](int i) {
        const VC::FloatPoint& a = p[size_t((i + 63) % 64)];
        return VC::FloatPoint((a.x + p[size_t(i)].x) / 2, (a.y + p[size_t(i)].y) / 2);
    };
    const struct {
        const char* what;
        uint32_t pattern;
        std::function<bool(int)> midpointDrawn;
        bool dotsAtPoints;
    } cases[] = {
        {"solid", kPatternSolid, [](int) { return true; }, true},
        {"dashed: the 32 odd segments", kPatternDashed, [](int i) { return i % 2 != 0; }, true},
        {"dotted: the points only", kPatternDotted, [](int) { return false; }, true},
        {"dash and dot: even segments, odd ones a dot at the middle", kPatternDashDot,
         [](int) { return true; }, true},
        {"an unknown pattern draws nothing", 0x12345678u, [](int) { return false; }, false},
    };
    // Points are expected to be green even when dashed, because point i ends segment i and starts
    // segment i + 1, and one of those two is odd and therefore drawn.
    for (const auto& c : cases) {
        drawn([&] { DrawEllipseItem(control, 100, 60, 300, 240, 0, kPassed, 1, c.pattern, 0, false); });
        int drawnMidpoints = 0;
        for (int i = 0; i < 64; ++i) {
            const VC::FloatPoint m = mid(i);
            const bool drawnHere = anyNear(m.x, m.y, kGreen);
            drawnMidpoints += drawnHere;
            EXPECT_EQ(drawnHere, c.midpointDrawn(i)) << c.what << ", segment " << i;
            EXPECT_EQ(anyNear(p[size_t(i)].x, p[size_t(i)].y, kGreen), c.dotsAtPoints)
                << c.what << ", point " << i;
        }
        if (c.pattern == kPatternDashed) {
            EXPECT_EQ(drawnMidpoints, 32);
        }
    }
    EXPECT_FALSE(EllipseOutlineStale()) << "drawing leaves the outline for the hit tests";
}

TEST_F(OverlayDrawingTest, SolidCircleFollowsTheRadiusAPatternedOneTheBox) {
    // Box 61 x 41: radius trunc(41 / 2) = 20 about (130, 120); the inscribed
    // ellipse reaches x 160.
    const struct {
        const char* what;
        uint32_t pattern;
        std::vector<Probe> probes;
    } cases[] = {
        {"solid: the kit's circle", kPatternSolid,
         {{150, 120, kGreen}, {151, 120, kBlack}, {130, 100, kGreen}, {160, 120, kBlack}}},
        {"dashed: the ellipse of the box", kPatternDashed,
         {{160, 120, kGreen}, {150, 120, kBlack}, {161, 120, kBlack}}},
    };
    for (const auto& c : cases) {
        drawn([&] { DrawCircleItem(control, 100, 100, 160, 140, 0, kPassed, 1, c.pattern, 0, false); });
        expectProbes(c.probes, c.what);
        // The ellipse of the box has a half width of 30 and starts at x 130 - 30 = 100. The solid
        // circle starts at 130 - 20 = 110, well outside the block searched around 100.
        EXPECT_EQ(anyNear(100, 120, kGreen), c.pattern != kPatternSolid) << c.what << ", left end";
    }
}

// A width of 2 means selected here. A handle spans 4 pixels either side of its corner, so the one
// at (100, 100) covers 96 to 104; its outline takes 96 and 97, and 98 is black again. The arcs
// stop at 260 degrees, which leaves the probes at 315 degrees black.
TEST_F(OverlayDrawingTest, SelectedRectangleShowsHandlesAndRotationArcs) {
    // Handles 9 x 9, width 2, at (100, 100) and (200, 160); arcs of radius
    // 5, width 3, from 0 to 260 degrees at (200, 100) and (100, 160).
    const std::vector<Probe> selected = {
        {96, 96, kGreen},    {104, 96, kGreen},   {97, 97, kGreen},   {98, 98, kBlack},
        {204, 164, kGreen},  {196, 164, kGreen},  {202, 162, kBlack},
        {197, 97, kGreen},   {200, 95, kGreen},   {203, 103, kBlack}, // 135, 90 and 315 degrees
        {97, 157, kGreen},   {103, 163, kBlack},
    };
    drawn([&] { DrawRectangleItem(control, 100, 100, 200, 160, 0, kPassed, 2, 0, 0, false); });
    expectProbes(selected, "selected");
    // Only the width changes from 2 to 1: handles and arcs must vanish while the side at (150,
    // 100) stays.
    drawn([&] { DrawRectangleItem(control, 100, 100, 200, 160, 0, kPassed, 1, 0, 0, false); });
    expectProbes({{96, 96, kBlack}, {197, 97, kBlack}, {150, 100, kGreen}}, "not selected");
}

// The argument before the mask flag is the grabbed part, numbered as the hit tests return it: 2 to
// 5 are the top, left, bottom and right sides, 6 and 7 the upper-left and lower-right corners, 8
// and 9 the upper-right and lower-left rotation corners. Grabbing corner 7 lights both sides that
// meet there.
TEST_F(OverlayDrawingTest, HighlightsShowTheGrabbedPart) {
    drawn([&] { DrawRectangleItem(control, 100, 100, 200, 160, 0, kPassed, 2, 0, 2, false); });
    expectProbes({{150, 100, kYellow}, {150, 160, kGreen}, {100, 130, kGreen}}, "top side");
    drawn([&] { DrawRectangleItem(control, 100, 100, 200, 160, 0, kPassed, 2, 0, 7, false); });
    expectProbes({{150, 160, kYellow}, {200, 130, kYellow}, {150, 100, kGreen}}, "opposite corner");
    drawn([&] { DrawRectangleItem(control, 100, 100, 200, 160, 0, kPassed, 2, 0, 8, false); });
    // Radius 12 at 135 degrees from (200, 100): (192, 92).
    expectProbes({{192, 92, kYellow}, {150, 100, kGreen}}, "rotation corner");

    // Circle (100, 100)-(140, 140): radius 20 about (120, 120), width 3,
    // probed in its four quadrants (y up: the first is upper right).
    const struct {
        int32_t part;
        bool q1, q2, q3, q4;
    } halves[] = {{1, true, true, true, true},    {2, true, true, false, false},
                  {3, false, true, true, false},  {4, false, false, true, true},
                  {5, true, false, false, true},  {6, false, false, false, false}};
    // Part 1 lights the whole circle, 2 to 5 the half on that side, and a corner number such as 6
    // nothing. The probes sit 13 pixels across and 13 up or down from the centre, in the middle of
    // each quadrant and so away from the ends of the halves.
    for (const auto& h : halves) {
        drawn([&] { DrawCircleHighlight(control, h.part, 100, 100, 140, 140, 0); });
        EXPECT_EQ(at(133, 107) == kYellow, h.q1) << "part " << h.part;
        EXPECT_EQ(at(107, 107) == kYellow, h.q2) << "part " << h.part;
        EXPECT_EQ(at(107, 133) == kYellow, h.q3) << "part " << h.part;
        EXPECT_EQ(at(133, 133) == kYellow, h.q4) << "part " << h.part;
    }
}

TEST_F(OverlayDrawingTest, AngleTextsTruncateForRectanglesAndRoundForEllipses) {
    // The text recorder replaces the frame as the drawing target, so these calls go without
    // `drawn`. Clearing before each call makes the text count belong to that call alone.
    PegThing::SetScreen(&kit.screen); // records the texts
    kit.screen.Clear();
    DrawRectangleItem(control, 100, 100, 200, 160, 29.7f, kPassed, 2, 0, 8, false);
    // Stops the test before the indexing below if fewer texts were recorded.
    ASSERT_EQ(kit.screen.texts.size(), 2u);
    EXPECT_EQ(kit.screen.texts[0].text, u"29");
    EXPECT_EQ(kit.screen.texts[1].text, u"29");
    EXPECT_EQ(kit.screen.texts[0].color, kYellow);
    EXPECT_EQ(kit.screen.texts[0].font, OverlayAngleFont());
    kit.screen.Clear();
    // The same 29.7 degrees as above: a rectangle shows 29, an ellipse 30.
    DrawEllipseItem(control, 100, 100, 200, 160, 29.7f, kPassed, 2, 0, 9, false);
    ASSERT_EQ(kit.screen.texts.size(), 2u);
    EXPECT_EQ(kit.screen.texts[0].text, u"30");
    kit.screen.Clear();
    DrawRectangleHighlight(control, 8, 100, 100, 200, 160, 29.7f, true);
    EXPECT_TRUE(kit.screen.texts.empty()) << "noText";
    // Puts the frame's screen back as the drawing target, as the fixture had it.
    PegThing::SetScreen(frame.screen.get());
}

// The coordinates passed in are screen pixels even at scale 2; the scale only enlarges band, head
// and circle. Half the band is 13 x 300 / 301 = 12.96, so its sides at 137.04 and 162.96 truncate
// to rows 137 and 162. The head narrows from 8 either side at x 322 to 4 at x 336, halfway to the
// tip.
TEST_F(OverlayDrawingTest, LocatePathAtScreenScale2) {
    source.view = identityView(2);
    // A path from (50, 150) to (350, 150): the band's sides 13 x 2 x 300 /
    // 301 above and below, the head 16 wide with its base 27.7 before the end.
    const struct {
        const char* what;
        bool locate1;
        int32_t width, part;
        std::vector<Probe> probes;
    } cases[] = {
        {"band and arrowhead", false, 1, 0,
         {{200, 137, kGreen}, {200, 162, kGreen}, {200, 136, kBlack}, {200, 138, kBlack},
          {200, 161, kBlack}, {200, 163, kBlack}, {200, 150, kGreen}, {322, 142, kGreen},
          {322, 158, kGreen}, {322, 141, kBlack}, {322, 159, kBlack}, {350, 150, kGreen},
          {336, 146, kGreen}, {336, 154, kGreen}}},
        {"the Locate1 path's circle of radius 12", true, 1, 0,
         {{200, 138, kGreen}, {200, 139, kBlack}, {188, 145, kBlack}}},
        {"selected, start grabbed", false, 2, 6,
         {{52, 152, kYellow}, {42, 142, kYellow}, {346, 146, kGreen}, {347, 147, kBlack}}},
    };
    for (const auto& c : cases) {
        drawn([&] { DrawLineItem(control, 50, 150, 350, 150, c.locate1, kPassed, c.width, 0, c.part); });
        expectProbes(c.probes, c.what);
    }
}

// The second path is 0.5 long, from offsets 0.3 and 0.4. Open and filled heads go into the same
// frame, so a single pixel from either one breaks the count of black pixels.
TEST_F(OverlayDrawingTest, NoArrowheadForAPathShorterThanAPixel) {
    const struct {
        const char* what;
        VC::FloatPoint start, end;
    } cases[] = {{"no length", {100, 100}, {100, 100}}, {"half a pixel", {100, 100}, {100.3f, 100.4f}}};
    for (const auto& c : cases) {
        drawn([&] {
            DrawArrowHead(control, c.start, c.end, ArrowStyle{8, 0.5236f, false}, kPassed, 1, 0);
            DrawArrowHead(control, c.start, c.end, ArrowStyle{8, 0.5236f, true}, kPassed, 1, 0);
        });
        EXPECT_EQ(count(control.Rect(), kBlack), 400 * 300) << c.what;
    }
    // A long enough path does get its head. Its half width grows by about 0.29 per pixel back from
    // the tip, as with the locate path's 8 in 27.7: 3.5 at x 188 reaches row 103, 2.6 at x 191
    // does not.
    drawn([&] {
        DrawArrowHead(control, {100, 100}, {200, 100}, ArrowStyle{8, 0.5236f, true}, kPassed, 1, 0);
    });
    EXPECT_EQ(at(193, 100), kGreen) << "a filled head";
    EXPECT_EQ(at(188, 103), kGreen);
    EXPECT_EQ(at(191, 103), kBlack);
}

// At angle 0 the arms run sideways and end between 19 and 21 pixels from the centre. The pixel 6
// above the centre belongs to the circle, and 10 above there is nothing.
TEST_F(OverlayDrawingTest, EdgeMarkArmsAndCircle) {
    drawn([&] { DrawEdgeMark(control, 0.0f, VC::FloatPoint(200, 150), true); });
    expectProbes({{210, 150, kYellow}, {219, 150, kYellow}, {190, 149, kYellow}, {200, 144, kYellow},
                  {200, 140, kBlack}, {221, 150, kBlack}},
                 "mark");
}

// The list's size says how many points are wanted, and the step is the perimeter divided by it: 40
// / 16 = 2.5. Point 5 lies at distance 12.5, which is 2.5 down the right side at (10, 2.5).
TEST(SampleRectanglePerimeter, SpacesPointsEvenlyFromTheUpperLeftCorner) {
    VC::PointList list(16, nullptr);
    ASSERT_TRUE(SampleRectanglePerimeter(VC::Rectangle(VC::FloatPoint(0, 0), VC::FloatPoint(10, 10), 0), list));
    ASSERT_EQ(list.count, 16);
    for (int k = 0; k < 16; ++k) {
        // Distance 2.5 k along UL, UR, LR, LL.
        const double s = 2.5 * k;
        const double x = s <= 10 ? s : s <= 20 ? 10 : s <= 30 ? 30 - s : 0;
        const double y = s <= 10 ? 0 : s <= 20 ? s - 10 : s <= 30 ? 10 : 40 - s;
        EXPECT_NEAR(list[k].x, x, 1e-4) << k;
        EXPECT_NEAR(list[k].y, y, 1e-4) << k;
    }
    VC::PointList three(3, nullptr);
    // Three points are too few: the call fails and leaves the list empty.
    EXPECT_FALSE(SampleRectanglePerimeter(VC::Rectangle(VC::FloatPoint(0, 0), VC::FloatPoint(10, 10), 0), three));
    EXPECT_EQ(three.count, 0);
    VC::PointList four(4, nullptr);
    // The perimeter of 3 shared among four points gives a step of 0.75, which is refused.
    EXPECT_FALSE(SampleRectanglePerimeter(VC::Rectangle(VC::FloatPoint(0, 0), VC::FloatPoint(1, 0.5f), 0), four))
        << "a step below 1";
    // A side shorter than the step carries the rest to the next one.
    VC::PointList five(5, nullptr);
    // The perimeter of 20 gives a step of 4, so the points lie at distances 0, 4, 8, 12 and 16.
    ASSERT_TRUE(SampleRectanglePerimeter(VC::Rectangle(VC::FloatPoint(0, 0), VC::FloatPoint(8, 2), 0), five));
    ASSERT_EQ(five.count, 5);
    EXPECT_NEAR(five[1].x, 4, 1e-5);
    EXPECT_NEAR(five[2].x, 8, 1e-5); // exactly on the corner
    EXPECT_NEAR(five[3].x, 6, 1e-5); // 2 down the right side, then 2 along the bottom
    EXPECT_NEAR(five[3].y, 2, 1e-5);
}

} // namespace
