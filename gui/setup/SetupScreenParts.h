#pragma once

// What the setup screens share: picture-only buttons, showing a help topic,
// going home, and rectangles moved by an offset.

#include "platform/peg/PegTypes.h"

#include <cstdint>

class DualTextButton;
struct PegBitmap;

// A button of two pictures and no text, placed by its screen.
DualTextButton* MakePictureButton(uint16_t id, const PegBitmap& released, const PegBitmap& pressed);
// Sets the help window's topic and shows it.
void ShowSetupHelp(uint16_t titleSid, uint16_t bodySid);
// HomeScreen::ReturnHome.
void ReturnHomeScreen();
PegRect MovedRect(PegRect rect, int32_t dx, int32_t dy);
