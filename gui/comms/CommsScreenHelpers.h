#pragma once

// Small steps the communication screens share.

#include "platform/peg/PegTypes.h"

#include <cstdint>

class PegThing;
class R8ModalMessageBox;

// Closes every open drop-down list of the screen's controls, so a screen
// that was left with a list open shows its loaded settings, with nothing
// pressed, when it opens again.
void CloseDropDowns(PegThing* screen);

// The home screen's message box; null before the home screen is built.
R8ModalMessageBox* HomeMessageBox();

// The row of an editor or settings screen: the title rectangle moved down
// by the offset, its top 15 pixels lower still.
PegRect EditorRowRect(int32_t offset);

// The text of the SID, empty for an id without one.
const char16_t* SidTextOrEmpty(uint16_t sid);
