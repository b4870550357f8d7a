#pragma once

// What the stored-inspection screens share: their colours, the title
// prompt, the boxes they show through the home screen's one message box,
// and the name editor opened for a stored inspection's name.

#include "platform/peg/PegTypes.h"

#include <cstdint>

class PegPrompt;
class PegThing;
class SensorNameEditScrn;

constexpr COLORVAL kSetupBlack = 0x0000;
constexpr COLORVAL kSetupYellow = 0xFFE0;
constexpr COLORVAL kSetupWhite = 0xFFFF;
constexpr COLORVAL kSetupGrey = 0x8410;

// Black on yellow in the title font.
PegPrompt* MakeSetupTitle(uint16_t id, const char16_t* text);

// HomeScreen::ShowHelp and HomeScreen::ReturnHome.
void ShowHomeHelp();
void GoHome();

// An OK box with the target told of its answer (which closes it), over the
// target; nothing without the home screen's box.
void ShowSetupBox(PegThing* target, uint16_t titleSid, uint16_t textSid);
// The same box run modally: answers when it was closed.
void RunSetupBox(PegThing* parent, uint16_t titleSid, uint16_t textSid);
void RunSetupTextBox(PegThing* parent, const char16_t* title, const char16_t* text);
// "Naming Conflict": the name is another inspection's, ignoring case.
void ShowNamingConflict(PegThing* target);
void RunNamingConflict(PegThing* parent);

// A stored name holds 31 characters: the editor takes no more, so no
// longer name reaches the store; closing gives the editor its own limit
// back.
void OpenNameEntryForInspection(SensorNameEditScrn& entry, const char16_t* name);
void CloseNameEntryForInspection(SensorNameEditScrn& entry);
