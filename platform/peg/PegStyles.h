#pragma once

// The style word of a thing: its frame, how its text is placed, whether it
// paints a background, whether a control takes input. The other bits of
// the style words the screens pass keep no meaning here.

#include <cstdint>

// Frames (one of them).
constexpr uint16_t kFrameMask = 0x001F;
constexpr uint16_t kFrameNone = 0x0001;
constexpr uint16_t kFrameThin = 0x0002;     // a one-pixel line
constexpr uint16_t kFrameRaised = 0x0004;   // light above and left, dark below and right
constexpr uint16_t kFrameRecessed = 0x0008; // the other way round
constexpr uint16_t kFrameThick = 0x0010;    // two pixels

// Where a text lies in its rectangle (left when none is set).
constexpr uint16_t kJustifyRight = 0x0020;
constexpr uint16_t kJustifyLeft = 0x0040;
constexpr uint16_t kJustifyCenter = 0x0080;
constexpr uint16_t kJustifyMask = 0x00E0;

// A text thing that paints no background of its own.
constexpr uint16_t kStyleTransparent = 0x4000;
// A control that takes input; one built without it is shown but disabled.
constexpr uint16_t kStyleEnabled = 0x8000;
