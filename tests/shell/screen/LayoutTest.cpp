/*
 * Checks the screen layout functions against a table of formulas written out independently. Each
 * table entry pairs a call with a formula; the main test sets a screen size, runs both and
 * compares the rectangles as text. The layout functions take their screen from shared state, so a
 * size must be set before they are called. Two more tests pin a few results to literal numbers and
 * show when the shared rectangle changes.
 */
#include "shell/screen/Layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each layout function beside its formula, written out with the numbers
// as they stand (L, T, R, B the screen rectangle's sides, W and H its size).
struct Formula {
    const char* name;
    // Takes no screen argument: the result depends on the size in force when it is called, not
    // when the table is built.
    std::function<PegRect()> function;
    std::function<PegRect(int L, int T, int R, int B, int W, int H)> expected;
};

std::vector<Formula> formulas() {
    // Edges are counted in twentieths of the width, and W / 20 is truncated before it is
    // multiplied. At 1024 wide the unit is 51, so bottomBar(15, 19) runs from 765 to 969, where
    // multiplying first would give 768 to 972. The inner lambda must capture by value, because
    // from and to are gone once the outer one returns.
    auto bottomBar = [](int from, int to) {
        return [=](int L, int T, int R, int B, int W, int H) {
            const int C = B - 43;
            // B - C is 43 by construction, so k is 7 at any screen size and the buttons span B -
            // 36 to B - 7.
            const int k = (B - C) / 6;
            return PegRect(from * (W / 20), C + k, to * (W / 20), B - k);
        };
    };
    // Splits the content rectangle, whose sides are repeated here as cl, ct, cr and cb, into an
    // upper and a lower part. At 400 x 300 the content is (2, 39)-(397, 256), so v = 218 / 7 = 31
    // and u = 4 * 18 = 72. That gives (74, 70)-(325, 126) for the upper part and (74, 163)-(325,
    // 219) for the lower.
    auto contentPart = [](bool upper) {
        return [=](int L, int T, int R, int B, int W, int H) {
            const int cl = L + 2, ct = T + 39, cr = R - 2, cb = B - 43;
            const int v = (cb - ct + 1) / 7, u = 4 * ((cr - cl + 1) / 21);
            return upper ? PegRect(cl + u, ct + v, cr - u, cb - 4 * v - 6)
                         : PegRect(cl + u, ct + 4 * v, cr - u, cb - v - 6);
        };
    };
    return {
        {"TopLeftCorner", GetTopLeftCornerRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 5, T + 5, L + 37, T + 37);
         }},
        {"BottomLeftCorner", GetBottomLeftCornerRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 5, B - 37, L + 37, B - 5);
         }},
        {"TopRightCorner", GetTopRightCornerRect,
         [](int L, int T, int R, int B, int W, int H) {
             // The right-hand corners start at R - 36, so right minus left is 31 here against 32
             // for the left-hand corners.
             return PegRect(R - 36, T + 5, R - 5, T + 37);
         }},
        {"BottomRightCorner", GetBottomRightCornerRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(R - 36, B - 37, R - 5, B - 5);
         }},
        {"Content", GetContentRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 2, T + 39, R - 2, B - 43);
         }},
        {"Title", GetTitleRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 37, T + 7, R - 36, T + 7 + H / 6);
         }},
        {"TitleBar", GetTitleBarRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 39, T + 7, R - 38, T + 34);
         }},
        {"CenterPanel", GetCenterPanelRect,
         [](int L, int T, int R, int B, int W, int H) {
             // The bottom margin is twice the truncated sixth, which can differ from a third: at a
             // height of 479 it is 2 * 79 = 158, while 479 / 3 is 159.
             return PegRect(L + W / 12, T + H / 6, R - W / 12, B - 2 * (H / 6));
         }},
        {"BottomBar", GetBottomBarRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 42, B - 37, R - 41, B - 5);
         }},
        {"BottomTextLine", GetBottomTextLineRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 47, B - 17, R - 46, B - 2);
         }},
        {"ListArea", GetListAreaRect,
         [](int L, int T, int R, int B, int W, int H) {
             // The right side is taken from W, not R; as R is W - 1, it lies at R - 2.
             return PegRect(3, T + 40, W - 3, B - 42);
         }},
        {"BottomBarLeftButton", GetBottomBarLeftButtonRect, bottomBar(1, 5)},
        {"BottomBarLeftCenterButton", GetBottomBarLeftCenterButtonRect, bottomBar(5, 9)},
        {"BottomBarCenterButton", GetBottomBarCenterButtonRect, bottomBar(8, 12)},
        {"BottomBarRightCenterButton", GetBottomBarRightCenterButtonRect, bottomBar(11, 15)},
        {"BottomBarRightButton", GetBottomBarRightButtonRect, bottomBar(15, 19)},
        {"ContentUpper", GetContentUpperRect, contentPart(true)},
        {"ContentLower", GetContentLowerRect, contentPart(false)},
        {"BottomCenterKey", GetBottomCenterKeyRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(W / 2 - 35, B - 51, W / 2 + 35, B - 5);
         }},
        {"AboveBottomCenterKey", GetAboveBottomCenterKeyRect,
         [](int L, int T, int R, int B, int W, int H) {
             // Ends on B - 51, the row where the bottom centre key begins, so the two must move
             // together.
             return PegRect(W / 2 - 60, B - 76, W / 2 + 60, B - 51);
         }},
        {"MenuPanel", GetMenuPanelRect,
         [](int L, int T, int R, int B, int W, int H) {
             const int x0 = L + (W - 220) / 2, y0 = T + (H - 195) / 2;
             return PegRect(x0, y0, x0 + 220, y0 + 195);
         }},
        {"SliderWnd", GetSliderWndRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 50, B - 91, R - 50, B - 1);
         }},
        {"RightEdgeUpperButton", GetRightEdgeUpperButtonRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(R - 32, H / 4 + 10, R - 2, H / 4 + 40);
         }},
        {"RightEdgeMiddleButton", GetRightEdgeMiddleButtonRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(R - 32, H / 2, R - 2, H / 2 + 30);
         }},
        {"RightEdgeLowerButton", GetRightEdgeLowerButtonRect,
         [](int L, int T, int R, int B, int W, int H) {
             // Lies between the other two right-edge buttons and stretches with the screen. At a
             // height of 300 it covers 120 to 145, with the upper button at 85 to 115 and the
             // middle one at 150 to 180.
             return PegRect(R - 32, H / 4 + 45, R - 2, H / 2 - 5);
         }},
        {"MessageBox", GetMessageBoxRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 25, T + 20, R - 25, B - 20);
         }},
        {"BottomCenterButton", GetBottomCenterButtonRect,
         [](int L, int T, int R, int B, int W, int H) {
             // Both halves are truncated separately, and R - L is one less than the width. At 640
             // wide this is 319 - 47 = 272; starting from W / 2 would give 273.
             const int x0 = (R - L) / 2 - 95 / 2;
             return PegRect(x0, B - 40, x0 + 95, B - 5);
         }},
        {"BottomCenterWideButton", GetBottomCenterWideButtonRect,
         [](int L, int T, int R, int B, int W, int H) {
             const int x0 = (R - L) / 2 - 188 / 2;
             return PegRect(x0, B - 40, x0 + 188, B - 5);
         }},
        {"BottomLeftButton", GetBottomLeftButtonRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 10, B - 40, L + 105, B - 5);
         }},
        {"BottomRightButton", GetBottomRightButtonRect,
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(R - 105, B - 40, R - 10, B - 5);
         }},
        {"WindowBody", GetWindowBodyRect,
         [](int L, int T, int R, int B, int W, int H) { return PegRect(5, 50, W - 5, H - 50); }},
        {"WindowBodyNarrow", GetWindowBodyNarrowRect,
         [](int L, int T, int R, int B, int W, int H) { return PegRect(10, 50, W - 10, H - 46); }},
        {"BottomRows(3)", [] { return GetBottomRowsRect(3); },
         [](int L, int T, int R, int B, int W, int H) {
             // Each row adds 23 pixels at the top while the bottom stays put. Three rows on a
             // 300-pixel-high screen start at 299 - 69 - 29 = 201.
             const int x0 = W / 2 - W / 4;
             return PegRect(x0, B - 23 * 3 - 29, x0 + W / 2, B - 5);
         }},
        {"VerticallyPlaced(0, 40, 20)", [] { return GetVerticallyPlacedRect(0, 40, 20); },
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 5, H / 2, L + 45, H / 2 + 20);
         }},
        {"VerticallyPlaced(1, 40, 20)", [] { return GetVerticallyPlacedRect(1, 40, 20); },
         [](int L, int T, int R, int B, int W, int H) {
             return PegRect(L + 5, H / 2 - 20, L + 45, H / 2);
         }},
        {"VerticallyPlaced(2, 40, 21)", [] { return GetVerticallyPlacedRect(2, 40, 21); },
         [](int L, int T, int R, int B, int W, int H) {
             // Mode 2 centres on the middle line, where mode 0 hangs below it and mode 1 stands on
             // it. The odd height shows the rounding: 21 / 2 = 10 rows go above and 11 below.
             return PegRect(L + 5, H / 2 - 10, L + 45, H / 2 + 11);
         }},
    };
}

// Comparing these strings checks all four sides at once and makes a failure print the coordinates.
std::string text(const PegRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Both calls are needed: the first alone leaves the screen rectangle at its old size.
void setScreen(int32_t width, int32_t height) {
    SetLogicalScreenSize(width, height);
    UpdateScreenRect();
}

TEST(LayoutTest, EveryFunctionFollowsItsFormulaOnEachScreenSize) {
    // The odd pair 641 x 479 brings out truncation that round sizes can hide.
    const int sizes[][2] = {{400, 300}, {320, 240}, {1024, 768}, {641, 479}};
    for (const auto& size : sizes) {
        setScreen(size[0], size[1]);
        // Sides are inclusive, hence the - 1. With L and T at 0, a formula that omits them gives
        // the same result as one that adds them.
        const int L = 0, T = 0, R = size[0] - 1, B = size[1] - 1;
        for (const Formula& f : formulas()) {
            EXPECT_EQ(text(f.function()), text(f.expected(L, T, R, B, size[0], size[1])))
                << f.name << " at " << size[0] << " x " << size[1];
        }
    }
    // The size outlives the test, so the starting one is put back for whatever runs next.
    setScreen(kStartScreenWidth, kStartScreenHeight);
}

TEST(LayoutTest, WorkedExamples) {
    setScreen(640, 480);
    EXPECT_EQ(text(GetBottomCenterButtonRect()), "(272, 439)-(367, 474)");
    EXPECT_EQ(text(GetMenuPanelRect()), "(210, 142)-(430, 337)");
    setScreen(400, 300);
    EXPECT_EQ(text(GetBottomRowsRect(3)), "(100, 201)-(300, 294)");
}

TEST(LayoutTest, ScreenRectFollowsTheSizeOnlyWhenUpdated) {
    setScreen(400, 300);
    SetLogicalScreenSize(800, 600);
    // The new size is already set, yet the rectangle still ends at 399, 299 until the update.
    EXPECT_EQ(LogicalScreenRect(), PegRect(0, 0, 399, 299));
    UpdateScreenRect();
    EXPECT_EQ(LogicalScreenRect(), PegRect(0, 0, 799, 599));
    setScreen(kStartScreenWidth, kStartScreenHeight);
}

} // namespace
