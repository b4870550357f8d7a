#pragma once

// What the sensor screens share: their title and label prompts, the help
// topic, the kind texts of the sensor tools, and the modal boxes they ask
// with.

#include <cstdint>

class PegComboBox;
class PegPrompt;
class PegTextBox;
class PegThing;

// Yellow on black, in the small font.
PegPrompt* MakeSensorLabel(uint16_t id, const char16_t* text);
// Sets the help window's topic and shows it.
void ShowSensorHelp(uint16_t titleSid, uint16_t textSid);
// The kind text of a sensor tool's type; 0 for a tool that is no sensor.
uint16_t SensorKindSid(int32_t toolType);
// An item of a kind list: its id, its text by SID.
PegPrompt* MakeKindItem(uint16_t id, uint16_t sid);
// The title of the kind screens: the title bar from the top-left corner's
// left edge.
void PlaceKindTitle(PegPrompt* title);
// The description of the chosen item (by its id) in the box; nothing while
// none is chosen.
void ShowChosenDescription(const PegComboBox* combo, PegTextBox* box,
                           uint16_t (*descriptionSid)(int32_t id));
// The label, the combo box and the description box of the kind screens: the
// label at the top of the window body, the box 2 pixels below it with room
// for its items, the description 7 pixels below the closed box down to 5
// pixels above the bottom-left corner button. Closes the open list first.
void PlaceKindColumn(PegPrompt* label, PegComboBox* combo, PegThing* description);
// Where the boxes go: over the whole frame, the corner buttons included.
PegThing* BoxParent();
// Runs the home screen's box modally over the frame; kExecuteEnded
// without one.
int32_t RunModalBox(uint16_t titleSid, const char16_t* text, uint16_t style);
