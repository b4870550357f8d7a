#pragma once

// Chooses a sensor kind: mode 0 adds a sensor of that kind to the running
// inspection, mode 1 passes the kind on to the screen that names a new
// inspection.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class DualTextButtonExt;
class PegComboBox;
class PegPrompt;
class PegTextBox;
class SensorsScrn;

constexpr uint16_t kAddSensorTitleId = 2001;
constexpr uint16_t kAddSensorHelpId = 2002;
constexpr uint16_t kAddSensorBackId = 2003;
constexpr uint16_t kAddSensorLabelId = 2004;
constexpr uint16_t kAddSensorKindsId = 2005;
constexpr uint16_t kAddSensorAddId = 2006;
constexpr uint16_t kAddSensorCancelId = 2007;
constexpr uint16_t kAddSensorNextId = 2008;
constexpr uint16_t kAddSensorDescriptionId = 2009;

constexpr int32_t kAddSensorMode = 0;
constexpr int32_t kNewInspectionMode = 1;

class AddNewSensorScrn : public PegWindow {
public:
    AddNewSensorScrn();
    ~AddNewSensorScrn() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // The title and buttons of the mode, the kinds it offers.
    void Open(int32_t mode);
    // A tool of the chosen kind for the running inspection; a box says why
    // when it does not fit.
    void AddSensor();

    PegPrompt* Title() const { return mTitle; }
    PegComboBox* KindList() const { return mKinds; }
    PegTextBox* Description() const { return mDescription; }

    int32_t mode = kAddSensorMode;
    // Refreshed and marked changed after every Add.
    SensorsScrn* sensorsScreen = nullptr;

private:
    void layout();
    void setModeButtons();
    void offerSort(bool offer);
    void selectMatch();
    void showDescription();
    void leave();
    void onAdd();
    void onNext();

    PegPrompt* mTitle;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mLabel;
    PegComboBox* mKinds;
    DualTextButtonExt* mAdd;
    DualTextButtonExt* mCancel;
    DualTextButtonExt* mNext;
    PegTextBox* mDescription;
    // The Sort item while it is out of the list; the screen owns it then.
    PegThing* mRemovedSort = nullptr;
};
