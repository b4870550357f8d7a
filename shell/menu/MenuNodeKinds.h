#pragma once

// The kinds of work the menu nodes' functions do, and the state they share
// (only one node's panel is open at a time).

#include "shell/menu/MenuHost.h"

#include <cstdint>

struct MenuActionState {
    int32_t lastValue = 0; // the slider value or option id last shown or stored
    int32_t low = 0;       // the last stored pair of a range slider
    int32_t high = 0;
    int32_t startLow = 0; // the pair when the range slider was opened
    int32_t startHigh = 0;
    int32_t chosenLanguage = 0; // waiting for confirmation
};
MenuActionState& GetMenuActionState();

// Event values the setters pass on with their log event: while a value is
// being changed, and when the user leaves.
constexpr int32_t kEventWhileChanging = 0;
constexpr int32_t kEventOnLeave = 1;
constexpr int32_t kEventSecond = 1;

// Access functions of one setting, running inspection or device.
using SettingGetter = int32_t (*)(int32_t& value);
using SettingSetter = int32_t (*)(int32_t value, int32_t eventA, int32_t eventB);

// Page node: shows the page one level deeper.
template <int32_t Page> void ShowPageNode() {
    GetMenuHost().ShowMenuPage(Page, kPageDeeper);
}

// Slider node.
struct SliderNode {
    int32_t mode;
    int32_t minimum, maximum, step;
    bool reportWhileDragging;
    uint16_t unitSid;   // 0: none
    int32_t timeFormat; // 0: none
    bool toolSlider;    // shows the regions and runs the inspection on a change
    SettingGetter get;
    SettingSetter set;
    int32_t logRange = 0; // 0: the linear range; else the log range 0..logRange
};
void OpenSliderNode(const SliderNode& node, uint16_t titleSid);
// The leave function of every slider node.
void LeaveSliderNode();

// Radio node.
struct RadioOption {
    uint16_t id;
    uint16_t sid;
    int32_t setting; // what choosing it stores
};
struct RadioNode {
    uint16_t titleSid;
    const RadioOption* options;
    int32_t count;
    SettingGetter get;
    SettingSetter set;
    bool takesFocus = true; // the pane gets the input focus
    int32_t changeEvent = kEventWhileChanging;
    bool storeOnChange = true; // else only the leave stores the choice
    int32_t leaveEvent = kEventOnLeave;
    bool refreshOnLeave = true;
};
// footnoteSid 0: none.
void OpenRadioNode(const RadioNode& node, uint16_t footnoteSid);
// The leave function of every radio node.
void LeaveRadioNode();

// Screen node: after the action put its screen up, the home screen knows
// a screen is open and draws it.
void ScreenOpened();

// Not available in demo mode: true when the action must stop (the box that
// says so is shown).
bool NotAvailableInDemo(uint16_t titleSid);
