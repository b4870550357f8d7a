#pragma once

// The colours the screens share, in the frame buffer's RGB565.

#include "platform/peg/PegTypes.h"

constexpr COLORVAL kBlack = 0x0000;
constexpr COLORVAL kWhite = 0xFFFF;
constexpr COLORVAL kYellow = 0xFFE0;
constexpr COLORVAL kRed = 0xF800;
constexpr COLORVAL kGrey = 0x8410;
constexpr COLORVAL kLightGrey = 0xC618;
