#pragma once

// The Information window of the system menu: seven lines about the device
// and its name, which the user edits here. The name is stored when the
// user goes back, without a save: it reaches CONFIG.CFG with the next one.

#include "platform/peg/PegWindow.h"

class DualTextButton;
class PegEditBox;
class PegPrompt;
class PegTextBox;
class TableWnd;

constexpr int32_t kInfoRows = 7;
// What the device name setter takes; the field holds no more, so an edit
// is never refused after the user made it.
constexpr int32_t kDeviceNameFieldLength = 250;

class CDeviceInforWnd : public PegWindow {
public:
    CDeviceInforWnd();
    ~CDeviceInforWnd() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    void Refresh();
    void BuildInfoLines();
    void CommitName();

    TableWnd* Table() const { return table; }
    PegEditBox* NameField() const { return nameField; }
    DualTextButton* EditButton() const { return editButton; }
    DualTextButton* BackButton() const { return backButton; }
    DualTextButton* HelpButton() const { return helpButton; }

private:
    void place();
    void sizeTable();
    void openNameEditor();
    void takeEditedName();

    PegPrompt* title;
    DualTextButton* helpButton;
    TableWnd* table;
    PegTextBox* nameLabel;
    PegEditBox* nameField;
    DualTextButton* editButton;
    DualTextButton* backButton;
    PegTextBox* footer;
};
