#pragma once

// The host's event record: one event of the desktop under the shell, in the
// terms the shell's window procedure takes (virtual keys, raw modifier
// flags, typed characters as UTF-16 units, the 50 ms tick).

#include <cstdint>

enum class HostEventKind {
    None,
    PointerMove,
    ButtonDown,
    ButtonUp,
    KeyDown, // one event per press and per auto-repeat
    KeyUp,
    Character, // one UTF-16 unit of typed text
    Expose,    // the window must be drawn again
    Resize,    // new client size in width, height
    Close,     // the user asks to close the window
    Quit,      // the application is to end
    Tick,      // the 50 ms timer
    DriveChange,
};

enum class HostButton { Left, Right };

struct HostEvent {
    HostEventKind kind = HostEventKind::None;
    int32_t x = 0; // pointer position in the client area
    int32_t y = 0;
    int32_t width = 0; // client size of a resize
    int32_t height = 0;
    HostButton button = HostButton::Left;
    uint32_t virtualKey = 0;
    bool repeat = false; // a key-down of a held key
    char16_t unit = 0;
};

// Raw modifier flags: keys held, locks toggled.
constexpr uint32_t kRawAlt = 0x02;
constexpr uint32_t kRawCtrl = 0x08;
constexpr uint32_t kRawShift = 0x10;
constexpr uint32_t kRawNumLock = 0x20;
constexpr uint32_t kRawScrollLock = 0x40;
constexpr uint32_t kRawCapsLock = 0x80;

// Virtual key codes, with the values of the desktop the keys are named after.
constexpr uint32_t kVkBack = 0x08;
constexpr uint32_t kVkTab = 0x09;
constexpr uint32_t kVkReturn = 0x0D;
constexpr uint32_t kVkShift = 0x10;
constexpr uint32_t kVkControl = 0x11;
constexpr uint32_t kVkMenu = 0x12; // Alt
constexpr uint32_t kVkCapital = 0x14;
constexpr uint32_t kVkEscape = 0x1B;
constexpr uint32_t kVkSpace = 0x20;
constexpr uint32_t kVkPrior = 0x21; // Page Up
constexpr uint32_t kVkNext = 0x22;  // Page Down
constexpr uint32_t kVkEnd = 0x23;
constexpr uint32_t kVkHome = 0x24;
constexpr uint32_t kVkLeft = 0x25;
constexpr uint32_t kVkUp = 0x26;
constexpr uint32_t kVkRight = 0x27;
constexpr uint32_t kVkDown = 0x28;
constexpr uint32_t kVkInsert = 0x2D;
constexpr uint32_t kVkDelete = 0x2E;
constexpr uint32_t kVkKey0 = 0x30; // '0' .. '9'
constexpr uint32_t kVkKeyA = 0x41; // 'A' .. 'Z'
constexpr uint32_t kVkF1 = 0x70;   // .. kVkF1 + 11 for F12
constexpr uint32_t kVkNumLock = 0x90;
constexpr uint32_t kVkScroll = 0x91;
