/*
 * Checks the arithmetic that ties image, display and screen coordinates together, and the hit
 * tests that turn a touch into a part number of a rectangle, ellipse, circle or line. The
 * conversions read the view from a source that the fixture registers, so a test sets `source.view`
 * first and then calls them. Two pieces of state outlive a call: the cached ellipse outline, which
 * must be marked stale when the box changes, and the toggle behind MakeOdd. Fixed examples cover
 * conversions and helpers; the last test compares random points with answers from shapely.
 */
#include "gui/home/OverlayGeometry.h"

#include "datastore/inspections/OverlayItem.h"
#include "support/PythonOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A view the test sets field by field.
struct TestView : OverlayViewSource {
    // Read afresh through CurrentOverlayView, so assigning to it between two calls changes the
    // view for the second.
    OverlayView view;
    OverlayView CurrentOverlayView() const override { return view; }
};

// The default view, and the one most examples use. Its float conversion is 0.8 x + 9.1 across and
// 0.8 y + 23.5 down, which the numbers in the tests below follow.
OverlayView halfResolutionOverview() {
    return OverlayView{}; // zoom 0, half resolution, display scale 1, 400 x 300
}

// A 752 x 480 image centred at its middle. The overview scale of 0.4 makes it as large on the
// display as the 376 x 240 half-size image at 0.8, so both overviews share one border.
OverlayView fullResolution(int32_t zoom, int32_t screenScale) {
    OverlayView v;
    v.zoom = zoom;
    v.fullResolution = true;
    v.screenScale = screenScale;
    v.overviewScale = 0.4f;
    v.shownWidth = 752;
    v.shownHeight = 480;
    v.centre = VC::FloatPoint(376.0f, 240.0f);
    return v;
}

// Works on a copy, so the view passed in stays as it was and the calls can be nested in a table of
// cases.
OverlayView withDisplayScale(OverlayView v, int32_t zoom, int32_t displayScale) {
    v.zoom = zoom;
    v.displayScale = displayScale;
    return v;
}

class OverlayGeometryTest : public ::testing::Test {
protected:
    // The registered pointer refers to a fixture member, so it is cleared in TearDown before that
    // member goes away.
    void SetUp() override { SetOverlayViewSource(&source); }
    void TearDown() override { SetOverlayViewSource(nullptr); }

    TestView source;
};

// An integer point that gtest can compare and print; the equality and stream operators exist for
// EXPECT_EQ.
struct Pair {
    int32_t x, y;
    bool operator==(const Pair& o) const { return x == o.x && y == o.y; }
};

// Stands in the same namespace as Pair, where argument-dependent lookup lets gtest find it.
std::ostream& operator<<(std::ostream& out, const Pair& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

Pair unpack(PackedPoint p) {
    return Pair{PackedX(p), PackedY(p)};
}

// Turns the two output parameters into a return value, so that every conversion fits the one
// function type used in the table of cases.
Pair imageToDisplay(Pair p) {
    Pair out{};
    ImageToDisplay(p.x, p.y, out.x, out.y);
    return out;
}

Pair displayToImage(Pair p) {
    Pair out{};
    DisplayToImage(p.x, p.y, out.x, out.y);
    return out;
}

// The integer versions truncate, so they are pinned by example rather than derived from the float
// ones. Image x 0, 1 and 2 come to 9.1, 9.9 and 10.7 in floats but all to 10 here, because the
// part below the border of 10 truncates to 0. Going there and back loses pixels too: 100 goes to
// screen x 129, which returns as 97.
TEST_F(OverlayGeometryTest, IntegerConversionsFollowTheViewsExamples) {
    const struct {
        const char* what;
        OverlayView view;
        std::function<Pair(Pair)> convert;
        Pair in, want;
    } cases[] = {
        {"the - 0.5 truncates toward zero at (0, 0)",
         halfResolutionOverview(),
         imageToDisplay,
         {0, 0},
         {10, 24}},
        {"and at (1, 1)", halfResolutionOverview(), imageToDisplay, {1, 1}, {10, 24}},
        {"and at (2, 2)", halfResolutionOverview(), imageToDisplay, {2, 2}, {10, 24}},
        {"last pixel of a half-size image",
         halfResolutionOverview(),
         imageToDisplay,
         {375, 239},
         {309, 214}},
        {"full resolution overview has the same border",
         withDisplayScale(fullResolution(0, 1), 0, 1),
         imageToDisplay,
         {0, 0},
         {10, 24}},
        {"full resolution zoom 1 halves",
         fullResolution(1, 1),
         imageToDisplay,
         {751, 479},
         {375, 239}},
        {"and doubles back, losing the odd pixel",
         fullResolution(1, 1),
         displayToImage,
         {375, 239},
         {750, 478}},
        {"half resolution zoom 1 is the identity",
         withDisplayScale(OverlayView{}, 1, 1),
         imageToDisplay,
         {375, 239},
         {375, 239}},
        {"zoom 4 is the identity",
         withDisplayScale(fullResolution(4, 2), 4, 1),
         displayToImage,
         {700, 400},
         {700, 400}},
        {"display scale 2 at zoom 0",
         withDisplayScale(OverlayView{}, 0, 2),
         imageToDisplay,
         {375, 239},
         {375, 239}},
        {"display scale 2 at full resolution zoom 1",
         withDisplayScale(fullResolution(1, 1), 1, 2),
         displayToImage,
         {375, 239},
         {375, 239}},
        {"overview to image", halfResolutionOverview(), displayToImage, {88, 102}, {97, 97}},
        {"image to screen on a 400 x 300 screen",
         halfResolutionOverview(),
         [](Pair p) { return unpack(ImageToScreen(p.x, p.y)); },
         {100, 100},
         {129, 133}},
        {"screen to image does not invert it",
         halfResolutionOverview(),
         [](Pair p) { return unpack(ScreenToImage(p.x, p.y)); },
         {129, 133},
         {97, 97}},
        // (0 - 40.5) gives display x -40, image x trunc(-49 / 0.8) = -61.
        {"a touch left of the image keeps its own y",
         halfResolutionOverview(),
         [](Pair p) { return unpack(ScreenToImage(p.x, p.y)); },
         {0, 133},
         {-61, 97}},
        {"above and left of the image",
         halfResolutionOverview(),
         [](Pair p) { return unpack(ScreenToImage(p.x, p.y)); },
         {0, 0},
         {-61, -66}},
    };
    for (const auto& c : cases) {
        // The view must be in place before the call, since the conversions take only the point and
        // fetch everything else from the source.
        source.view = c.view;
        EXPECT_EQ(c.convert(c.in), c.want) << c.what;
    }
}

TEST_F(OverlayGeometryTest, FloatConversionsAndOrigin) {
    source.view = halfResolutionOverview();
    float x = 0.0f, y = 0.0f;
    // The inverse below runs in place, with x and y as input and output, and must return to the
    // starting point within the tolerance; unlike the integer pair, the float pair does invert.
    ImageToDisplayF(0.0f, 0.0f, x, y);
    EXPECT_NEAR(x, 9.1f, 1e-4f);
    EXPECT_NEAR(y, 23.5f, 1e-4f);
    DisplayToImageF(x, y, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-4f);
    EXPECT_NEAR(y, 0.0f, 1e-4f);

    const VC::FloatPoint origin = ViewOrigin();
    EXPECT_FLOAT_EQ(origin.x, 40.5f);
    EXPECT_FLOAT_EQ(origin.y, 30.5f);
    // The far corner shows the scale: (349.6 - 49.6) / 375 = 0.8 screen pixels for each image
    // pixel.
    const OverlayBox box = ImageBoxToScreen(0.0f, 0.0f, 375.0f, 239.0f);
    EXPECT_NEAR(box.x1, 49.6f, 1e-4f); // 9.1 + 40.5
    EXPECT_NEAR(box.x2, 349.6f, 1e-3f);
    const OverlayBox back = ScreenBoxToImage(box.x1, box.y1, box.x2, box.y2);
    EXPECT_NEAR(back.x2, 375.0f, 1e-3f);
    EXPECT_NEAR(back.y2, 239.0f, 1e-3f);

    // Zoom 2 at half resolution, screen scale 2, centred at (100, 50):
    // the origin puts the centre in the middle of the screen.
    source.view.zoom = 2;
    // The origin becomes (200 - 2 x 100, 150 - 2 x 50) = (0, 50), so image point (101, 51) lands
    // at (202, 50 + 102) = (202, 152).
    source.view.screenScale = 2;
    source.view.centre = VC::FloatPoint(100.0f, 50.0f);
    const VC::FloatPoint middle = ImageToScreenF(100.0f, 50.0f);
    EXPECT_FLOAT_EQ(middle.x, 200.0f);
    EXPECT_FLOAT_EQ(middle.y, 150.0f);
    EXPECT_EQ(unpack(ImageToScreen(101, 51)), (Pair{202, 152}));

    // At full resolution the stored centre is in full-size pixels.
    source.view = fullResolution(2, 1);
    source.view.centre = VC::FloatPoint(400.0f, 300.0f);
    // The origin is (-200, -150): it goes negative when the image's upper-left corner lies off the
    // screen.
    const VC::FloatPoint o = ViewOrigin();
    EXPECT_FLOAT_EQ(o.x, 200.0f - 2.0f * 200.0f);
    EXPECT_FLOAT_EQ(o.y, 150.0f - 2.0f * 150.0f);
}

// The bounds come back as a centre and a size, where the size is the plain difference of the
// extremes: 209 - 50 = 159, not 160. Halving truncates, so the centre is 50 + 79 = 129.
TEST_F(OverlayGeometryTest, ScreenBoundsOfImagePoints) {
    source.view = halfResolutionOverview();
    // Screen points (129, 133), (50, 54), (209, 213) and (50, 213).
    const PackedPoint quad[4] = {PackPoint(100, 100), PackPoint(0, 0), PackPoint(200, 200),
                                 PackPoint(0, 200)};
    int32_t w = 0, h = 0;
    EXPECT_EQ(unpack(ScreenBoundsOfQuad(quad, w, h)), (Pair{50 + 79, 54 + 79}));
    EXPECT_EQ(w, 159);
    EXPECT_EQ(h, 159);
    EXPECT_EQ(MinScreenY(quad), 54);
    EXPECT_EQ(TopEdgeMidY(quad), 54 + (133 - 54) / 2);
    // From (129, 133) to (50, 54): the size is 79 and its truncated half 39, giving the centre (50
    // + 39, 54 + 39).
    EXPECT_EQ(unpack(ScreenBoundsOfSegment(quad[0], quad[1], w, h)), (Pair{89, 93}));
    EXPECT_EQ(w, 79);
    EXPECT_EQ(ImageRectToScreen(PegRect(0, 0, 100, 100)), PegRect(50, 54, 129, 133));
    // The way back is not exact: the corner that came from image 100 returns as 97, while the one
    // from 0 returns as 0.
    EXPECT_EQ(ScreenRectToImage(PegRect(50, 54, 129, 133)), PegRect(0, 0, 97, 97));
}

// A hit test returns 0 for a miss, 1 for the body, 2 to 5 for the top, left, bottom and right
// sides and 6 to 9 for the corners. Areas overlap, so many cases fix which part wins. The toggle
// passed by reference lets repeated touches alternate between two handles lying on top of each
// other.
TEST_F(OverlayGeometryTest, HitTestsGivePartsInTheirOrder) {
    const OverlayView overview = halfResolutionOverview();
    const OverlayView zoom2 = withDisplayScale(OverlayView{}, 2, 1);
    const OverlayView zoom1 = withDisplayScale(OverlayView{}, 1, 1);
    // Caches the outline that the large-ellipse cases rely on. They come before the first case
    // that marks it stale, so keep that order when adding cases. The box is this large so that
    // neighbouring points lie about 40 pixels apart and the middle of a segment is clear of the
    // handle at its end.
    CacheEllipseOutline(0.0f, 0.0f, 1000.0f, 600.0f, 0.0f);
    const VC::FloatPoint p9 = EllipseOutline()[9];
    const VC::FloatPoint p8 = EllipseOutline()[8];
    const VC::FloatPoint p7 = EllipseOutline()[7];
    // The inner lambda captures by value, because the box and the flags are parameters of the
    // outer one and are gone once it returns. The rectangle passed last is the 400 x 300 screen.
    const auto rect = [](OverlayBox b, float angle, bool window, bool small) {
        return [=](int32_t x, int32_t y, uint8_t& t) {
            return HitTestRectangle(b.x1, b.y1, b.x2, b.y2, x, y, angle, t, window, small,
                                    PegRect(0, 0, 399, 299));
        };
    };
    const auto ellipse = [](OverlayBox b) {
        return [=](int32_t x, int32_t y, uint8_t& t) {
            return HitTestEllipse(b.x1, b.y1, b.x2, b.y2, x, y, 0.0f, t, false,
                                  PegRect(0, 0, 399, 299));
        };
    };
    const auto circleAt = [](OverlayBox b, bool small) {
        return [=](int32_t x, int32_t y, uint8_t& t) {
            return HitTestCircle(b.x1, b.y1, b.x2, b.y2, x, y, 0.0f, t, small,
                                 PegRect(0, 0, 399, 299));
        };
    };
    const auto lineOf = [](OverlayBox b) {
        return [=](int32_t x, int32_t y, uint8_t& t) {
            return HitTestLine(b.x1, b.y1, b.x2, b.y2, x, y, t);
        };
    };
    // The sides' touch band reaches 7 pixels to either side: y 167 still hits the bottom at 160,
    // while y 92 misses the top at 100 by 8. At 90 degrees the upper-left corner's offset (-50,
    // -30) from the centre (150, 130) turns into (30, -50), which explains the touch at (180, 80).
    const struct {
        const char* what;
        OverlayView view;
        std::function<int32_t(int32_t, int32_t, uint8_t&)> hit;
        bool staleOutline;
        Pair touch;
        std::vector<int32_t> parts; // on successive calls with one toggle
    } cases[] = {
        {"a tiny rectangle's corner handles by turns",
         overview,
         rect({100, 100, 104, 104}, 0, false, false),
         false,
         {102, 102},
         {7, 6, 7}},
        {"upper-right square before the top band",
         overview,
         rect({100, 100, 200, 160}, 0, false, false),
         false,
         {200, 100},
         {8, 8}},
        {"lower-left square",
         overview,
         rect({100, 100, 200, 160}, 0, false, false),
         false,
         {95, 170},
         {9}},
        {"top, left, bottom and right bands: top",
         overview,
         rect({100, 100, 200, 160}, 0, false, false),
         false,
         {150, 106},
         {2}},
        {"left", overview, rect({100, 100, 200, 160}, 0, false, false), false, {94, 130}, {3}},
        {"bottom", overview, rect({100, 100, 200, 160}, 0, false, false), false, {150, 167}, {4}},
        {"right", overview, rect({100, 100, 200, 160}, 0, false, false), false, {207, 130}, {5}},
        {"beyond the band",
         overview,
         rect({100, 100, 200, 160}, 0, false, false),
         false,
         {150, 92},
         {0}},
        {"a mask's band is half as wide",
         overview,
         rect({100, 100, 200, 160}, 0, false, true),
         false,
         {150, 106},
         {1}},
        {"a mask's handle is smaller",
         overview,
         rect({100, 100, 200, 160}, 0, false, true),
         false,
         {190, 110},
         {1}},
        {"the corners turn with the angle: upper-left",
         overview,
         rect({100, 100, 200, 160}, 90, false, false),
         false,
         {180, 80},
         {6}},
        {"and lower-left",
         overview,
         rect({100, 100, 200, 160}, 90, false, false),
         false,
         {120, 80},
         {9}},
        {"the window's inner left handle beats the body",
         overview,
         rect({0, 0, 99, 99}, 0, true, false),
         false,
         {20, 50},
         {3}},
        {"and its bottom handle",
         overview,
         rect({0, 0, 99, 99}, 0, true, false),
         false,
         {50, 80},
         {4}},
        {"zoom 2: body with a corner off screen is not grabbed",
         zoom2,
         rect({300, 100, 450, 200}, 0, false, false),
         false,
         {350, 150},
         {0}},
        {"zoom 1: it is",
         zoom1,
         rect({300, 100, 450, 200}, 0, false, false),
         false,
         {350, 150},
         {1}},
        {"an ellipse touched at P(l + 1)",
         overview,
         ellipse({0, 0, 1000, 600}),
         false,
         {int32_t(p9.x), int32_t(p9.y)},
         {7, 7}},
        {"segment l + 1 belongs to no arc: the body",
         overview,
         ellipse({0, 0, 1000, 600}),
         false,
         {int32_t((p8.x + p9.x) / 2), int32_t((p8.y + p9.y) / 2)},
         {1}},
        {"segment l: the right arc",
         overview,
         ellipse({0, 0, 1000, 600}),
         false,
         {int32_t((p7.x + p8.x) / 2), int32_t((p7.y + p8.y) / 2)},
         {5}},
        {"a stale outline is built from the box",
         overview,
         ellipse({100, 100, 300, 200}),
         true,
         {300, 150},
         {5}},
        {"the ellipse's top arc", overview, ellipse({100, 100, 300, 200}), true, {200, 100}, {2}},
        {"circle side handles, top first",
         overview,
         circleAt({100, 100, 140, 140}, false),
         false,
         {120, 110},
         {2, 2}},
        {"circle body", overview, circleAt({100, 100, 200, 200}, false), false, {150, 150}, {1}},
        {"outside the circle's radius, inside its box",
         overview,
         circleAt({100, 100, 200, 200}, false),
         false,
         {190, 190},
         {0}},
        {"a circle of radius 0 is never hit",
         overview,
         circleAt({100, 100, 99, 99}, true),
         false,
         {110, 110},
         {0}},
        {"line ends by turns", overview, lineOf({100, 100, 110, 100}), false, {105, 100}, {7, 6}},
        {"line band", overview, lineOf({100, 100, 300, 100}), false, {200, 106}, {1}},
        {"beyond the line band", overview, lineOf({100, 100, 300, 100}), false, {200, 108}, {0}},
    };
    for (const auto& c : cases) {
        source.view = c.view;
        // Forces the next ellipse test to rebuild the outline from its own box instead of using
        // the points cached earlier.
        if (c.staleOutline)
            SetEllipseOutlineStale();
        // Starts clear for each case and is then kept across the case's calls, since the expected
        // order of parts depends on it.
        uint8_t toggle = 0;
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(c.hit(c.touch.x, c.touch.y, toggle), c.parts[i]) << c.what << ", call " << i;
    }
    // The ellipse tests above rebuilt the outline they had been told was stale, and that clears
    // the mark.
    EXPECT_FALSE(EllipseOutlineStale());
}

// All turned corners must lie inside the clip. At 45 degrees the 190 x 20 box around (105, 20)
// reaches 105 x 0.707 = 74 above its centre, to y -54. The last box has a pixel to spare at each
// side; a true 0.4 degrees would raise a corner by about 1.4 and push it out, so it passes only
// because the angle is cut to 0.
TEST_F(OverlayGeometryTest, IsShapeOnScreenUsesWholeDegrees) {
    const PegRect clip(0, 0, 399, 299);
    EXPECT_TRUE(IsShapeOnScreen(10, 10, 100, 50, 0.0f, clip));
    EXPECT_FALSE(IsShapeOnScreen(10, 10, 400, 50, 0.0f, clip));
    // 45 degrees swings the corners of a wide box out above the top.
    EXPECT_FALSE(IsShapeOnScreen(10, 10, 200, 30, 45.0f, clip));
    // 0.4 degrees counts as 0.
    EXPECT_TRUE(IsShapeOnScreen(1, 1, 398, 298, 0.4f, clip));
}

// The calls to MakeOdd and SquareCircleBox share one toggle that lives on between calls, so their
// order here is part of the expected results. The opening call tells the state by its answer: 1
// means the toggle was clear and is now set, and a second call clears it again; 3 means it has
// just been cleared.
TEST_F(OverlayGeometryTest, HelpersFollowTheirExamples) {
    // MakeOdd's toggle is the program's: bring it to clear first.
    if (MakeOdd(2) == 1)
        MakeOdd(2);
    // Even numbers go down and up by turns, 10 giving 9 and then 11. Odd numbers stay, and 0 gives
    // 1 on either turn, so the result never falls below 1 here.
    EXPECT_EQ(MakeOdd(10), 9);
    EXPECT_EQ(MakeOdd(10), 11);
    EXPECT_EQ(MakeOdd(0), 1);
    EXPECT_EQ(MakeOdd(7), 7);
    EXPECT_EQ(MakeOdd(0), 1); // up by turns from 0 as well
    // The box is 20 wide and 30 high. Dragging the top lets the height rule: the width grows to 30
    // about the same centre, 5 to 34. Part 1 is a move and changes nothing, and neither does a box
    // that is already square.
    EXPECT_EQ(SquareCircleBox(10, 10, 29, 39, 2), (OverlayBox{5, 10, 34, 39}));
    EXPECT_EQ(SquareCircleBox(10, 10, 29, 39, 1), (OverlayBox{10, 10, 29, 39}));
    EXPECT_EQ(SquareCircleBox(10, 10, 29, 29, 2), (OverlayBox{10, 10, 29, 29}));
    // W 20, H 30, MakeOdd(20) now gives 21 (toggle set by the call above).
    EXPECT_EQ(SquareCircleBox(10, 10, 29, 39, 5), (OverlayBox{10, 14, 31, 35}));

    const struct {
        float in, out;
    } snaps[] = {{5.25f, 4.25f}, {7.5f, 8.5f}, {6.5f, 4.5f}, {-3.0f, 0.0f}};
    // The whole part snaps to the nearest multiple of 4 and the fraction is kept: 5.25 becomes
    // 4.25 and 7.5 becomes 8.5. A tie goes down, as 6.5 to 4.5 shows, and -3 comes out as 0.
    for (const auto& s : snaps) {
        const OverlayBox b = SnapBoxToGrid(s.in, s.in, s.in, s.in, 4);
        EXPECT_FLOAT_EQ(b.x1, s.out) << s.in;
        EXPECT_FLOAT_EQ(b.y2, s.out) << s.in;
    }
    // A grid of 0 leaves the coordinates alone.
    EXPECT_FLOAT_EQ(SnapBoxToGrid(5.25f, 0, 0, 0, 0).x1, 5.25f);

    float radius = 0.0f;
    // Sizes count both end pixels: 41 x 21, and half the smaller one is 10.5.
    const VC::FloatPoint c = CircleFromBox(10, 20, 50, 40, radius);
    EXPECT_FLOAT_EQ(c.x, 30.0f);
    EXPECT_FLOAT_EQ(c.y, 30.0f);
    EXPECT_FLOAT_EQ(radius, 10.5f);

    // The handle functions below read this cached outline, so it has to be built first. Its 64
    // points start at the right end, and handle 7 is point 9, at about 51 degrees.
    CacheEllipseOutline(0, 0, 100, 50, 0);
    EXPECT_EQ(EllipseHandleIndex(6), 41);
    EXPECT_EQ(EllipseHandleIndex(7), 9);
    EXPECT_EQ(EllipseHandleIndex(8), 57);
    EXPECT_EQ(EllipseHandleIndex(9), 25);
    // Only the corner parts 6 to 9 have a point of their own; the body gives 0.
    EXPECT_EQ(EllipseHandleIndex(1), 0);
    const VC::FloatPoint h7 = EllipseHandlePoint(7);
    EXPECT_NEAR(h7.x, 50 + 50 * std::cos(2 * M_PI * 9 / 64), 1e-3);
    EXPECT_NEAR(h7.y, 25 + 25 * std::sin(2 * M_PI * 9 / 64), 1e-3);
    // The distance from the box's corner, taken at half a pixel beyond (100, 50), to the point on
    // the ellipse where the handle is drawn. Corner 8 has no such offset.
    const VC::FloatPoint off = EllipseHandleOffset(7, 0, 0, 100, 50, 0);
    EXPECT_NEAR(off.x, h7.x - 100.5f, 1e-3);
    EXPECT_NEAR(off.y, h7.y - 50.5f, 1e-3);
    EXPECT_FLOAT_EQ(EllipseHandleOffset(8, 0, 0, 100, 50, 0).x, 0.0f);

    // The rectangle's lower-right corner at 30 degrees: centre (150, 130),
    // offset (50, 30) turned gives (178.30, 180.98).
    EXPECT_EQ(LineHandleBox(7, 100, 100, 200, 160, kOverlayRectangle, 30),
              (OverlayBox{163, 165, 193, 195}));
    EXPECT_EQ(LineHandleBox(7, 100, 100, 200, 160, kOverlayLine, 30),
              (OverlayBox{185, 145, 215, 175}));
    EXPECT_EQ(LineHandleBox(6, 100, 100, 200, 160, kOverlayLine, 0),
              (OverlayBox{85, 85, 115, 115}));
    EXPECT_EQ(LineHandleBox(8, 100, 100, 200, 160, kOverlayLine, 0), OverlayBox());
    EXPECT_EQ(LineHandleBox(6, 100, 100, 200, 160, kOverlayCircle, 0), OverlayBox());

    // The right handle: x is the right edge and y the middle of the side, (20 + 41) / 2 = 30.5.
    const VC::FloatPoint side = CircleHandlePoint(5, 10, 20, 50, 41);
    EXPECT_FLOAT_EQ(side.x, 50.0f);
    EXPECT_FLOAT_EQ(side.y, 30.5f);
    // Screen y grows downwards, so a quarter turn leads from y 100 to 120, below the centre.
    const VC::FloatPoint polar = PolarPoint(M_PI / 2, 20, VC::FloatPoint(100, 100));
    EXPECT_NEAR(polar.x, 100.0f, 1e-5);
    EXPECT_FLOAT_EQ(polar.y, 120.0f);
}

// The segment from (0, 0) to (30, 40) is 50 long, so a step of 10 covers a fifth of it and ends at
// (6, 8). When the step is too long, the value handed back is the segment's length of 50, not the
// remaining 10. The values of -1 set before each call reveal which outputs were left unwritten.
TEST_F(OverlayGeometryTest, StepAlongSegmentCases) {
    const VC::FloatPoint a(0, 0), b(30, 40);
    const struct {
        const char* what;
        VC::FloatPoint end;
        float distance;
        bool result;
        VC::FloatPoint point;
        float leftover;
    } cases[] = {
        {"an empty segment writes nothing", a, 1.0f, false, {-1, -1}, -1.0f},
        {"longer than the segment: its length is left over", b, 60.0f, false, {-1, -1}, 50.0f},
        {"exactly the length: the end", b, 50.0f, true, {30, 40}, 0.0f},
        {"inside", b, 10.0f, true, {6, 8}, 0.0f},
    };
    for (const auto& c : cases) {
        VC::FloatPoint p(-1, -1);
        float leftover = -1.0f;
        EXPECT_EQ(StepAlongSegment(a, c.end, c.distance, p, leftover), c.result) << c.what;
        EXPECT_NEAR(p.x, c.point.x, 1e-5) << c.what;
        EXPECT_NEAR(p.y, c.point.y, 1e-5) << c.what;
        EXPECT_FLOAT_EQ(leftover, c.leftover) << c.what;
    }
}

// The selection tests against shapely on random points around random
// shapes. Points closer than a hundredth of a pixel to a boundary are left
// out: there the polygon shapely builds of an ellipse and our float
// arithmetic may fairly differ.
const char* kShapelyScript = R"PY(
import math, sys
from shapely.geometry import LineString, Point, Polygon, box
from shapely.affinity import rotate, scale

def band(a, b, span):
    (ax, ay), (bx, by) = a, b
    d = math.hypot(bx - ax, by - ay)
    ux, uy = ((bx - ax) / d, (by - ay) / d) if d > 0 else (1.0, 0.0)
    # As long as the segment + 1, centred on it, as wide as the span.
    a2 = (ax - ux * 0.5, ay - uy * 0.5)
    b2 = (bx + ux * 0.5, by + uy * 0.5)
    return LineString([a2, b2]).buffer(span / 2, cap_style=2)

def turned(g, rad, cx, cy):
    return rotate(g, rad, origin=(cx, cy), use_radians=True)

def rect_corners(x1, y1, x2, y2, rad):
    cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
    c, s = math.cos(rad), math.sin(rad)
    out = []
    for dx, dy in ((x1 - cx, y1 - cy), (x2 - cx, y1 - cy), (x2 - cx, y2 - cy), (x1 - cx, y2 - cy)):
        out.append((cx + c * dx - s * dy, cy + s * dx + c * dy))
    return out  # UL, UR, LR, LL

def ellipse_poly(x1, y1, x2, y2, rad):
    cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
    e = scale(Point(cx, cy).buffer(1.0, resolution=256), abs(x2 - x1) / 2, abs(y2 - y1) / 2)
    return turned(e, rad, cx, cy)

def circle(x1, y1, x2, y2):
    r = min(x2 - x1 + 1, y2 - y1 + 1) * 0.5
    if r <= 0:
        return None
    return Point((x1 + x2) / 2, (y1 + y2) / 2).buffer(r, resolution=256)

def shape(kind, x1, y1, x2, y2, deg, extra):
    rad = deg * 3.1416 / 180
    if kind == "rect_body":
        g = turned(box(x1 - 2, y1 - 2, x2 + 2, y2 + 2), rad, (x1 + x2) / 2, (y1 + y2) / 2)
    elif kind == "ellipse_body":
        g = ellipse_poly(x1 - 2, y1 - 2, x2 + 2, y2 + 2, rad)
    elif kind == "rect_outline":
        ul, ur, lr, ll = rect_corners(x1, y1, x2, y2, rad)
        g = band(ul, ll, 15).union(band(ul, ur, 15)).union(band(ur, lr, 15)).union(band(ll, lr, 15))
    elif kind == "ellipse_outline":
        cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
        c, s = math.cos(rad), math.sin(rad)
        pts = []
        for k in range(64):
            t = 2 * math.pi * k / 64
            dx, dy = (x2 - x1) / 2 * math.cos(t), (y2 - y1) / 2 * math.sin(t)
            pts.append((cx + c * dx - s * dy, cy + s * dx + c * dy))
        g = band(pts[-1], pts[0], 15)
        for k in range(1, 64):
            g = g.union(band(pts[k - 1], pts[k], 15))
    elif kind == "ring":
        a = 3.5 if extra else 7.0
        outer = circle(x1 - a, y1 - a, x2 + a, y2 + a)
        inner = circle(x1 + a, y1 + a, x2 - a, y2 - a)
        g = outer if inner is None else outer.difference(inner)
    elif kind == "line_band":
        g = band((x1, y1), (x2, y2), 15 * extra)
    return g, g.boundary

shapes = {}
for line in open(sys.argv[1]):
    fields = line.split()
    key = tuple(fields[:6] + fields[8:])
    if key not in shapes:
        shapes[key] = shape(fields[0], *map(float, fields[1:6]), float(fields[8]))
    g, edge = shapes[key]
    p = Point(float(fields[6]), float(fields[7]))
    if edge.distance(p) < 0.01:
        print(2)
    else:
        print(1 if g.contains(p) else 0)
)PY";

// Runs 6 kinds of test on 12 shapes with 60 points each, 4320 cases, first through our functions
// and then through the script, and compares the answers in order. The generator has a fixed seed,
// so a failure can be repeated.
TEST_F(OverlayGeometryTest, SelectionTestsAgreeWithShapely) {
    source.view = halfResolutionOverview();
    std::mt19937 random(41);
    std::uniform_real_distribution<float> corner(20.0f, 300.0f);
    std::uniform_real_distribution<float> size(8.0f, 160.0f);
    std::uniform_real_distribution<float> degrees(-180.0f, 180.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const char* kinds[] = {"rect_body",       "ellipse_body", "rect_outline",
                           "ellipse_outline", "ring",         "line_band"};
    struct Case {
        std::string kind;
        OverlayBox box;
        float angle;
        VC::FloatPoint p;
        float extra;
        bool ours;
    };
    std::vector<Case> cases;
    for (const char* kind : kinds) {
        for (int shape = 0; shape < 12; ++shape) {
            const float x1 = corner(random), y1 = corner(random);
            OverlayBox b{x1, y1, x1 + size(random), y1 + size(random)};
            // A circle's ring does not turn, and the script ignores its angle too.
            const float angle = std::string(kind) == "ring" ? 0.0f : degrees(random);
            // Odd shapes use the narrow ring of 3.5 pixels either side instead of 7; the line's
            // screen scale runs through 1, 2 and 3.
            const bool small = shape % 2 != 0;
            const int32_t scaleM = 1 + shape % 3;
            // Draws the second end independently, so lines run in all directions and may have x2
            // below x1.
            if (std::string(kind) == "line_band")
                b = OverlayBox{x1, y1, corner(random), corner(random)};
            for (int i = 0; i < 60; ++i) {
                // Spreads the points over the box and 25 pixels around it, so that misses and the
                // outer half of the bands are covered. The minimum and the absolute difference
                // allow for a line whose ends are in reverse order.
                const VC::FloatPoint p(
                    std::min(b.x1, b.x2) - 25 + unit(random) * (std::fabs(b.x2 - b.x1) + 50),
                    std::min(b.y1, b.y2) - 25 + unit(random) * (std::fabs(b.y2 - b.y1) + 50));
                Case c{kind, b, angle, p, 0.0f, false};
                const std::string k = kind;
                if (k == "rect_body") {
                    c.ours = HitTestRectangleBody(p, b, angle);
                } else if (k == "ellipse_body") {
                    c.ours = HitTestEllipseBody(p, b, angle);
                } else if (k == "rect_outline") {
                    c.ours = HitTestRectangleOutline(p, b, angle);
                } else if (k == "ellipse_outline") {
                    // The box changes from shape to shape; without this the points of an earlier
                    // ellipse would be tested.
                    SetEllipseOutlineStale();
                    c.ours = HitTestEllipseOutline(p, b, angle);
                } else if (k == "ring") {
                    c.extra = small ? 1.0f : 0.0f;
                    c.ours = HitTestCircleRing(p, b, small);
                } else {
                    // A line's touch band widens with the screen scale, to 15, 30 or 45 pixels, so
                    // the scale is set just for this call and also passed to the script through
                    // `extra`.
                    source.view.screenScale = scaleM;
                    c.extra = float(scaleM);
                    c.ours = HitTestLineBody(p, b);
                    source.view.screenScale = 0;
                }
                cases.push_back(c);
            }
        }
    }
    {
        // The enclosing block closes the file, and so flushes it, before Python opens it. Nine
        // significant digits are enough to carry a float through text unchanged, so both sides
        // judge the same point.
        std::ofstream out("selection_cases.txt");
        out.precision(9);
        for (const Case& c : cases)
            out << c.kind << " " << c.box.x1 << " " << c.box.y1 << " " << c.box.x2 << " "
                << c.box.y2 << " " << c.angle << " " << c.p.x << " " << c.p.y << " " << c.extra
                << "\n";
    }
    std::istringstream answers(
        RunPython("selection_shapely", kShapelyScript, "selection_cases.txt"));
    size_t compared = 0, inside = 0;
    for (const Case& c : cases) {
        int want = -1;
        // Answers are matched to cases by position alone, one line each. If the script fails or
        // stops early, reading fails and the test ends here instead of comparing stale values.
        ASSERT_TRUE(answers >> want) << "shapely gave no answer for case " << compared;
        // The script's mark for a point within 0.01 of a boundary, where neither answer is counted
        // as wrong.
        if (want == 2)
            continue;
        ++compared;
        inside += want;
        EXPECT_EQ(c.ours, want == 1)
            << c.kind << " box (" << c.box.x1 << ", " << c.box.y1 << ")-(" << c.box.x2 << ", "
            << c.box.y2 << ") angle " << c.angle << " point (" << c.p.x << ", " << c.p.y << ")";
    }
    // Enough points on both sides of every kind to mean something.
    EXPECT_GT(compared, cases.size() * 9 / 10);
    // Between a fifth and four fifths of the compared points must lie inside by the script's
    // answers, so agreement cannot come from points that nearly all miss or nearly all hit.
    EXPECT_GT(inside, compared / 5);
    EXPECT_LT(inside, compared * 4 / 5);
}

} // namespace
