#pragma once

// The pieces the comms setting screens share: a table of yellow labels
// with a drop-down list beside each row (the lists are the screen's own
// children laid over the table's second column, so that their choices
// reach the screen), one screen taking another's place, and the screens
// that store their changes when the user leaves them.

#include "platform/peg/PegTypes.h"
#include "shell/screens/BaseScrn.h"

#include <cstdint>

class PegComboBox;
class PegPrompt;
class PegThing;
class TableWnd;

// Every row is as high as a label in the wide font.
int32_t SettingRowHeight();

// A table row holds a label and a closed box: as high as the taller, so a
// box never covers the row below.
int32_t SettingTableRowHeight(const PegComboBox& box);

// A yellow label in the label font (the wide font where the language
// needs it).
PegPrompt* MakeSettingLabel(uint16_t sid);

// The texts as entries, each a prompt whose id is its position + 1; the
// closed box is a row and 5 pixels high.
void FillSettingList(PegComboBox& combo, const char16_t* const* texts, int32_t count);

// The closed box width wide at the top-left corner of cell, with room
// below for its open list.
void PlaceSettingList(PegComboBox& combo, const PegRect& cell, int32_t width, int32_t listHeight);

// The table over rect, each row rowHeight high and each column as wide as
// given; the cells' things follow.
void PlaceSettingTable(TableWnd& table, const PegRect& rect, int32_t rowHeight,
                       const int32_t* columnWidths, int32_t columns);

// Selects the position, or none for one outside the list.
void SelectSettingPosition(PegComboBox& combo, int32_t position);

// Takes the screen off and puts next where it stood (on the presentation
// manager when it stood nowhere), then redraws the main frame.
void ShowScreenInstead(PegThing* screen, PegThing* next);

// A screen whose Home and Back first store what the user changed and close
// its open lists.
class SettingScrn : public BaseScrn {
public:
    int Message(const PegMessage& message) override;

protected:
    virtual void StoreOnLeaving() = 0;
    // Back after the store: the home screen's Back.
    virtual void LeaveBack();
};
