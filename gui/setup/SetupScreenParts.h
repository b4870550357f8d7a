#pragma once

// What the barcode setup screens share: their picture-only buttons and
// showing a help topic.

#include <cstdint>

class DualTextButton;
struct PegBitmap;

// A button of two pictures and no text, placed by its screen.
DualTextButton* MakePictureButton(uint16_t id, const PegBitmap& released, const PegBitmap& pressed);
// Sets the help window's topic and shows it.
void ShowSetupHelp(uint16_t titleSid, uint16_t bodySid);
