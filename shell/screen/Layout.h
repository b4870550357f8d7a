#pragma once

// Where each standard element of a screen goes, computed from the logical
// screen size. Screens ask again whenever they are laid out, because the
// window can be resized.

#include "platform/peg/PegTypes.h"

#include <cstdint>

// The sizes of the program's button pictures; the corner and button
// rectangles follow from them.
constexpr int32_t kCornerButtonSize = 32;
constexpr int32_t kButtonWidth = 95;
constexpr int32_t kWideButtonWidth = 188;
constexpr int32_t kButtonHeight = 35;
constexpr int32_t kMenuPanelWidth = 220;
constexpr int32_t kMenuPanelHeight = 195;

constexpr int32_t kStartScreenWidth = 400;
constexpr int32_t kStartScreenHeight = 300;

// The logical screen: its size is set at start and on every resize, then
// UpdateScreenRect recomputes the rectangle (0, 0)-(width - 1, height - 1).
void SetLogicalScreenSize(int32_t width, int32_t height);
int32_t LogicalScreenWidth();
int32_t LogicalScreenHeight();
void UpdateScreenRect();
PegRect LogicalScreenRect();

PegRect GetTopLeftCornerRect();
PegRect GetBottomLeftCornerRect();
PegRect GetTopRightCornerRect();
PegRect GetBottomRightCornerRect();
PegRect GetContentRect();
PegRect GetTitleRect();
PegRect GetTitleBarRect();
PegRect GetCenterPanelRect();
PegRect GetBottomBarRect();
PegRect GetBottomTextLineRect();
PegRect GetListAreaRect();
PegRect GetBottomBarLeftButtonRect();
PegRect GetBottomBarLeftCenterButtonRect();
PegRect GetBottomBarCenterButtonRect();
PegRect GetBottomBarRightCenterButtonRect();
PegRect GetBottomBarRightButtonRect();
PegRect GetContentUpperRect();
PegRect GetContentLowerRect();
PegRect GetBottomCenterKeyRect();
PegRect GetAboveBottomCenterKeyRect();
PegRect GetMenuPanelRect();
PegRect GetSliderWndRect();
PegRect GetRightEdgeUpperButtonRect();
PegRect GetRightEdgeMiddleButtonRect();
PegRect GetRightEdgeLowerButtonRect();
PegRect GetMessageBoxRect();
PegRect GetBottomCenterButtonRect();
PegRect GetBottomCenterWideButtonRect();
PegRect GetBottomLeftButtonRect();
PegRect GetBottomRightButtonRect();
PegRect GetWindowBodyRect();
PegRect GetWindowBodyNarrowRect();
// Room for n rows of the bottom list.
PegRect GetBottomRowsRect(int32_t rows);
// align 0: below the middle; 1: above it; otherwise centred on it.
PegRect GetVerticallyPlacedRect(int32_t align, int32_t width, int32_t height);

// How many times the 320 x 240 image pane is shown enlarged: set by the main
// frame on a resize, from the logical screen. A scale below 1 counts as 1,
// so a window smaller than the pane draws as at scale 1.
int32_t DisplayScale();
void SetDisplayScale(int32_t scale);
