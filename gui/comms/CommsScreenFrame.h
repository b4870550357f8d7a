#pragma once

// The frame of a communication screen: its corner buttons, its title on the
// yellow bar and its help topic.

#include "shell/widgets/DualTextButton.h"
#include <cstdint>

class PegPrompt;
struct PegBitmap;

// The title text, black and centred on the yellow bar, in the title font.
PegPrompt* MakeTitlePrompt(uint16_t id, const char16_t* text);
// A yellow label on black in the list font.
PegPrompt* MakeListPrompt(uint16_t id, uint16_t justify, const char16_t* text = u" ");
// Sets the help window's topic and shows it.
void ShowHelpTopic(uint16_t titleSid, uint16_t textSid);
