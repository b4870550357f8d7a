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

class DualTextButton;
class KeyboardCtrl;
class PegPrompt;
class PegTextBox;

// What the port and the address editor have alike: the yellow label of the
// edited value, the digit keyboard, the cursor keys and the red error text.
struct DigitEditorParts {
    PegPrompt* label = nullptr;
    KeyboardCtrl* keyboard = nullptr;
    DualTextButton* left = nullptr;
    DualTextButton* right = nullptr;
    PegTextBox* error = nullptr;
};
// Made and added to the editor; the error text starts hidden.
DigitEditorParts AddDigitEditorParts(PegThing* editor, uint16_t keyboardId, uint16_t leftId,
                                     uint16_t rightId);
// The label at the left of the editor row, the error text under the row,
// the keyboard below it and the cursor keys centred at the bottom.
void PlaceDigitEditorParts(const DigitEditorParts& parts);
// Shows the text of the SID as the error; SID 0 hides the error text.
void ShowEditorError(PegThing* editor, PegTextBox* error, uint16_t sid);
