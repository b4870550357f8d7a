#pragma once

// The home screen's layout states. Each picks the corner buttons and what
// the image pane shows; the home screen's layout table has a row for each.

#include <cstdint>

// The three home states the display-mode button cycles through.
constexpr int32_t kHomeAnnotatedState = 1;
constexpr int32_t kHomePlainState = 2;
constexpr int32_t kHomeStatisticsState = 3;
// A region selected on the image and edited by touch.
constexpr int32_t kRoiEditState = 4;
constexpr int32_t kMainMenuState = 5;
// A page of the inspection's set-up, with the image beside it.
constexpr int32_t kInspectionPageState = 6;
// Any other menu page; a log also loads under it.
constexpr int32_t kMenuPageState = 7;
constexpr int32_t kLogListState = 8;
// A logged frame shown; 10 and 11 are its plain and statistics views.
constexpr int32_t kLogFrameState = 9;
constexpr int32_t kPatternSaveState = 12;
// A node's panel open (a slider over the image).
constexpr int32_t kLayoutNodePanel = 13;
// A pattern taught from the stored patterns screen.
constexpr int32_t kStoredPatternTeachState = 14;

inline bool IsHomeLayoutState(int32_t state) {
    return state >= kHomeAnnotatedState && state <= kHomeStatisticsState;
}
