#pragma once

// What the resolution, region and auto exposure screens share of a screen's
// frame: the Home and Help actions of the corner buttons, and rectangles
// moved by an offset.

#include "platform/peg/PegTypes.h"

#include <cstdint>

PegRect MovedRect(PegRect rect, int32_t dx, int32_t dy);
// HomeScreen::ReturnHome.
void ReturnHomeScreen();
// The help window with that topic.
void ShowSetupHelp(uint16_t titleSid, uint16_t textSid);
