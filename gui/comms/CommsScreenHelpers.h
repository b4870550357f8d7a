#pragma once

// Small steps the communication screens share.

#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegTypes.h"

#include <cstdint>

class PegThing;
class R8ModalMessageBox;

// The home screen's message box; null before the home screen is built.
R8ModalMessageBox* HomeMessageBox();

// The row of an editor or settings screen: the title rectangle moved down
// by the offset, its top 15 pixels lower still.
PegRect EditorRowRect(int32_t offset);

// The text of the SID, empty for an id without one.
const char16_t* SidTextOrEmpty(uint16_t sid);

// Deletes a part its screen is not showing; a shown part goes with its
// parent.
void DeleteIfDetached(PegThing* thing);
