/*
 * Computes the rectangles where buttons, titles, panels and lists go, from one logical screen size
 * held in file-level variables. SetLogicalScreenSize changes only the width and height;
 * UpdateScreenRect must follow, or formulas mixing sides and sizes use old edges with new sizes.
 * The rectangles are worked out afresh on each call, so callers have to ask again after a resize.
 * Right and bottom edges are inclusive.
 */
#include "shell/screen/Layout.h"

namespace {

int32_t gWidth = kStartScreenWidth;
int32_t gHeight = kStartScreenHeight;
// The last column and row belong to the rectangle, hence the - 1.
PegRect gScreen(0, 0, kStartScreenWidth - 1, kStartScreenHeight - 1);

constexpr int32_t kCornerMargin = 5;
constexpr int32_t kButtonMargin = 5; // below the bottom-row buttons

// The screen rectangle's sides and size, as the formulas name them.
struct Sides {
    int32_t L, T, R, B, W, H;
};

Sides sides() {
    return Sides{gScreen.left, gScreen.top, gScreen.right, gScreen.bottom, gWidth, gHeight};
}

// A bottom-bar button from twentieth from to twentieth to of the width.
PegRect bottomBarButton(int32_t from, int32_t to) {
    // The width is divided before multiplying, so the remainder of W / 20 stays unused at the
    // right. At 640 wide, 1 to 5 gives 32 to 160.
    const Sides s = sides();
    const int32_t c = GetContentRect().bottom;
    // A sixth of the strip under the content is left free above and below: 43 / 6 = 7, so the
    // button runs from B - 36 to B - 7.
    const int32_t k = (s.B - c) / 6;
    return PegRect(from * (s.W / 20), c + k, to * (s.W / 20), s.B - k);
}

// A button of the bottom row, centred.
PegRect bottomCenterButton(int32_t width) {
    const Sides s = sides();
    // With R = 639 and a width of 100 this gives 319 - 50 = 269, and the button reaches 369.
    const int32_t x0 = (s.R - s.L) / 2 - width / 2;
    return PegRect(x0, s.B - kButtonMargin - kButtonHeight, x0 + width, s.B - kButtonMargin);
}

} // namespace

void SetLogicalScreenSize(int32_t width, int32_t height) {
    gWidth = width;
    gHeight = height;
}

int32_t LogicalScreenWidth() {
    return gWidth;
}
int32_t LogicalScreenHeight() {
    return gHeight;
}
void UpdateScreenRect() {
    gScreen = PegRect(0, 0, gWidth - 1, gHeight - 1);
}
PegRect LogicalScreenRect() {
    return gScreen;
}

PegRect GetTopLeftCornerRect() {
    const Sides s = sides();
    return PegRect(s.L + kCornerMargin, s.T + kCornerMargin,
                   s.L + kCornerMargin + kCornerButtonSize,
                   s.T + kCornerMargin + kCornerButtonSize);
}

PegRect GetBottomLeftCornerRect() {
    const Sides s = sides();
    return PegRect(s.L + kCornerMargin, s.B - kCornerMargin - kCornerButtonSize,
                   s.L + kCornerMargin + kCornerButtonSize, s.B - kCornerMargin);
}

PegRect GetTopRightCornerRect() {
    const Sides s = sides();
    // The + 1 makes the right-hand corners kCornerButtonSize columns wide with both edges counted;
    // the left-hand ones cover one column more.
    return PegRect(s.R - kCornerMargin - kCornerButtonSize + 1, s.T + kCornerMargin,
                   s.R - kCornerMargin, s.T + kCornerMargin + kCornerButtonSize);
}

PegRect GetBottomRightCornerRect() {
    const Sides s = sides();
    return PegRect(s.R - kCornerMargin - kCornerButtonSize + 1,
                   s.B - kCornerMargin - kCornerButtonSize, s.R - kCornerMargin,
                   s.B - kCornerMargin);
}

PegRect GetContentRect() {
    const Sides s = sides();
    // Leaves 39 rows above and 43 below, the strip that bottomBarButton divides.
    return PegRect(s.L + 2, s.T + 39, s.R - 2, s.B - 43);
}

PegRect GetTitleRect() {
    const Sides s = sides();
    return PegRect(s.L + 37, s.T + 7, s.R - 36, s.T + 7 + s.H / 6);
}

PegRect GetTitleBarRect() {
    const Sides s = sides();
    return PegRect(s.L + 39, s.T + 7, s.R - 38, s.T + 34);
}

PegRect GetCenterPanelRect() {
    const Sides s = sides();
    // At 640 x 480 this is 53 to 586 across and 80 to 319 down, leaving twice as much room below
    // as above.
    return PegRect(s.L + s.W / 12, s.T + s.H / 6, s.R - s.W / 12, s.B - 2 * (s.H / 6));
}

PegRect GetBottomBarRect() {
    const Sides s = sides();
    return PegRect(s.L + 42, s.B - 37, s.R - 41, s.B - 5);
}

PegRect GetBottomTextLineRect() {
    const Sides s = sides();
    return PegRect(s.L + 47, s.B - 17, s.R - 46, s.B - 2);
}

PegRect GetListAreaRect() {
    const Sides s = sides();
    return PegRect(3, s.T + 40, s.W - 3, s.B - 42);
}

PegRect GetBottomBarLeftButtonRect() {
    return bottomBarButton(1, 5);
}
PegRect GetBottomBarLeftCenterButtonRect() {
    return bottomBarButton(5, 9);
}
PegRect GetBottomBarCenterButtonRect() {
    // Overlaps both centre neighbours by a twentieth: at 640 wide it starts at 256, while the left
    // centre button ends at 288.
    return bottomBarButton(8, 12);
}
PegRect GetBottomBarRightCenterButtonRect() {
    return bottomBarButton(11, 15);
}
PegRect GetBottomBarRightButtonRect() {
    return bottomBarButton(15, 19);
}

PegRect GetContentUpperRect() {
    const PegRect c = GetContentRect();
    // Splits the content into sevenths down and insets it by four twenty-firsts on each side. At
    // 640 x 480, v = 56 and u = 120, giving 122 to 517 across and 95 to 206 down.
    const int32_t v = (c.bottom - c.top + 1) / 7;
    const int32_t u = 4 * ((c.right - c.left + 1) / 21);
    return PegRect(c.left + u, c.top + v, c.right - u, c.bottom - 4 * v - 6);
}

PegRect GetContentLowerRect() {
    const PegRect c = GetContentRect();
    const int32_t v = (c.bottom - c.top + 1) / 7;
    const int32_t u = 4 * ((c.right - c.left + 1) / 21);
    // Uses the same columns as the upper rectangle; at 640 x 480 it runs from 263 to 374 down.
    return PegRect(c.left + u, c.top + 4 * v, c.right - u, c.bottom - v - 6);
}

PegRect GetBottomCenterKeyRect() {
    const Sides s = sides();
    return PegRect(s.W / 2 - 35, s.B - 51, s.W / 2 + 35, s.B - 5);
}

PegRect GetAboveBottomCenterKeyRect() {
    const Sides s = sides();
    // Its bottom edge is the top row of the key rectangle, so the two share row B - 51.
    return PegRect(s.W / 2 - 60, s.B - 76, s.W / 2 + 60, s.B - 51);
}

PegRect GetMenuPanelRect() {
    const Sides s = sides();
    // Centred by halving the spare room; a panel larger than the screen starts at a negative
    // position.
    const int32_t x0 = s.L + (s.W - kMenuPanelWidth) / 2;
    const int32_t y0 = s.T + (s.H - kMenuPanelHeight) / 2;
    return PegRect(x0, y0, x0 + kMenuPanelWidth, y0 + kMenuPanelHeight);
}

PegRect GetSliderWndRect() {
    const Sides s = sides();
    return PegRect(s.L + 50, s.B - 91, s.R - 50, s.B - 1);
}

PegRect GetRightEdgeUpperButtonRect() {
    const Sides s = sides();
    return PegRect(s.R - 32, s.H / 4 + 10, s.R - 2, s.H / 4 + 40);
}

PegRect GetRightEdgeMiddleButtonRect() {
    const Sides s = sides();
    return PegRect(s.R - 32, s.H / 2, s.R - 2, s.H / 2 + 30);
}

PegRect GetRightEdgeLowerButtonRect() {
    const Sides s = sides();
    // Lies between the upper and middle buttons: at 480 high they take 130 to 160 and 240 to 270,
    // this one 165 to 235. Its height varies with the screen's, down to a single row at 200.
    return PegRect(s.R - 32, s.H / 4 + 45, s.R - 2, s.H / 2 - 5);
}

PegRect GetMessageBoxRect() {
    const Sides s = sides();
    return PegRect(s.L + 25, s.T + 20, s.R - 25, s.B - 20);
}

PegRect GetBottomCenterButtonRect() {
    return bottomCenterButton(kButtonWidth);
}
PegRect GetBottomCenterWideButtonRect() {
    return bottomCenterButton(kWideButtonWidth);
}

PegRect GetBottomLeftButtonRect() {
    const Sides s = sides();
    return PegRect(s.L + 10, s.B - kButtonMargin - kButtonHeight, s.L + 10 + kButtonWidth,
                   s.B - kButtonMargin);
}

PegRect GetBottomRightButtonRect() {
    const Sides s = sides();
    return PegRect(s.R - 10 - kButtonWidth, s.B - kButtonMargin - kButtonHeight, s.R - 10,
                   s.B - kButtonMargin);
}

PegRect GetWindowBodyRect() {
    const Sides s = sides();
    return PegRect(5, 50, s.W - 5, s.H - 50);
}

PegRect GetWindowBodyNarrowRect() {
    const Sides s = sides();
    return PegRect(10, 50, s.W - 10, s.H - 46);
}

PegRect GetBottomRowsRect(int32_t rows) {
    const Sides s = sides();
    const int32_t x0 = s.W / 2 - s.W / 4;
    // Allows 23 pixels a row plus 29: three rows on a screen 480 high start at 479 - 69 - 29 =
    // 381.
    const int32_t y0 = s.B - 23 * rows - 29;
    return PegRect(x0, y0, x0 + s.W / 2, s.B - 5);
}

PegRect GetVerticallyPlacedRect(int32_t align, int32_t width, int32_t height) {
    const Sides s = sides();
    // Align 0 starts at the middle of the screen, 1 ends there, and other values centre on it. For
    // a height of 100 on 480 the tops are 240, 140 and 190.
    const int32_t y0 = align == 0 ? s.H / 2 : align == 1 ? s.H / 2 - height : s.H / 2 - height / 2;
    return PegRect(s.L + 5, y0, s.L + 5 + width, y0 + height);
}

namespace {

int32_t gDisplayScale = 1;

} // namespace

int32_t DisplayScale() {
    return gDisplayScale;
}

void SetDisplayScale(int32_t scale) {
    // Zero and negative scales become 1, so the stored value can be used as a divisor.
    gDisplayScale = scale < 1 ? 1 : scale;
}
