#pragma once

// One row of the communication log list in full: its data as characters or
// as hexadecimal values, its time, length and icon, with buttons to step to
// the neighbouring rows. It shows the row as the list shows it and does not
// read the log again.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class AdvEditBox;
class DualTextButton;
class PegIcon;
class PegPrompt;
class TableWnd;

class ChannelLogDetail : public PegWindow {
public:
    ChannelLogDetail();
    ~ChannelLogDetail() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    void SetRow(TableWnd* list, int32_t row);
    void Refresh();
    // The mode button is not offered for the industrial Ethernet log.
    void ShowModeButton(bool shown);

    int32_t Row() const { return row; }
    // Set: the data as it is; clear: hexadecimal.
    bool ShowsCharacters() const { return showCharacters; }
    AdvEditBox* DataBox() const { return dataBox; }
    PegIcon* Icon() const { return icon; }
    PegPrompt* TimeLine() const { return timeLine; }
    PegPrompt* LengthLine() const { return lengthLine; }
    PegPrompt* PositionText() const { return position; }
    DualTextButton* ModeButton() const { return modeButton; }

private:
    void place();
    void step(int32_t by);

    TableWnd* list = nullptr;
    int32_t row = 0;
    bool showCharacters = true;

    DualTextButton* homeButton;
    PegPrompt* title;
    DualTextButton* helpButton;
    DualTextButton* backButton;
    DualTextButton* previousButton;
    DualTextButton* nextButton;
    PegPrompt* position;
    DualTextButton* modeButton;
    AdvEditBox* dataBox;
    PegIcon* icon;
    PegPrompt* timeLine;
    PegPrompt* lengthLine;
};
