#pragma once

// The sensors of the running inspection in their execution order: a row
// chooses a sensor for its parameter menu; an expanded row deletes, renames
// or moves its sensor; a button adds one. What changed reaches the running
// copy of the inspection when the screen is left; nothing is saved here.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class AdvListViewActionCtrl;
class DualTextButton;
class DualTextButtonExt;
class PegPrompt;

namespace Insp {
class Tool;
}

constexpr uint16_t kSensorsTitleId = 2001;
constexpr uint16_t kSensorsHomeId = 2002;
constexpr uint16_t kSensorsHelpId = 2003;
constexpr uint16_t kSensorsBackId = 2004;
constexpr uint16_t kSensorsAddId = 2006;
// The name editor reports done under this id.
constexpr uint16_t kSensorsRenameId = 2007;
constexpr uint16_t kSensorsListId = 2008;

// The row buttons of an expanded row.
constexpr int32_t kSensorRowDelete = 1;
constexpr int32_t kSensorRowRename = 2;
constexpr int32_t kSensorRowDown = 3;
constexpr int32_t kSensorRowUp = 4;

class SensorsScrn : public PegWindow {
public:
    SensorsScrn();
    ~SensorsScrn() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // The title with the running inspection's name, the list filled again
    // and the screen laid out.
    void UpdateTitle();
    void FillList();
    // Only when something changed: the selection cleared, the overlay
    // rebuilt, the inspection taken into the shared buffer and run once,
    // the statistics refreshed.
    void ApplyChanges();
    // The name editor is done with the expanded row's sensor.
    void RenameSensor();

    PegPrompt* Title() const { return mTitle; }
    AdvListViewActionCtrl* List() const { return mList; }
    DualTextButtonExt* AddButton() const { return mAdd; }

    // Set when a sensor was added, deleted or renamed; cleared when the
    // changes are applied.
    bool changed = false;

private:
    void layout();
    void leave(bool home);
    void onSensorChosen(int32_t row);
    void onRowButton(int32_t row, int32_t button);
    void deleteSensor(int32_t row);
    void openNameEditor(int32_t row);
    void moveSensor(int32_t row, bool down);
    // The sensor of the row, matched by position; null without one.
    Insp::Tool* sensorOfRow(int32_t row) const;

    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    DualTextButtonExt* mAdd;
    AdvListViewActionCtrl* mList;
};
