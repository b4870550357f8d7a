#pragma once

// The sensors whose results drive one discrete output, and whether it
// follows all or any of them: seven check boxes for the first seven sensor
// tools of the inspection shown, in a scrolling window, and the All / Any
// list in the bottom bar. Home and Back store what changed and save
// CONFIG.CFG.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegCheckBox;
class PegPrompt;
class PullUpComboBox;

constexpr uint16_t kOutputMapTitleId = 2001;
constexpr uint16_t kOutputMapHomeId = 2002;
constexpr uint16_t kOutputMapHelpId = 2003;
constexpr uint16_t kOutputMapBackId = 2004;
constexpr uint16_t kOutputMapFunctionId = 2005;
constexpr uint16_t kOutputMapWindowId = 2006;
constexpr uint16_t kOutputMapBodyId = 1000;
// Box n (1 to 7) is kOutputMapBoxId + n.
constexpr uint16_t kOutputMapBoxId = 4000;
constexpr int32_t kOutputMapSensors = 7;

// Positions of the map function list, as stored.
constexpr int32_t kOutputMapAllSelected = 0;
constexpr int32_t kOutputMapAnySelected = 1;

class OutputSignalMapInternal : public PegThing {
public:
    OutputSignalMapInternal(const PegRect& rect, uint16_t id);

    int Message(const PegMessage& message) override;
    void Draw() override;

    // The mask and the boxes from the stored map.
    void LoadMask(uint32_t mask);
    uint32_t SensorMask() const { return mMask; }
    // The names of the sensor tools of the inspection in the active
    // inspection buffer; false without a buffer.
    bool FillSensorNames();
    // The rows from the rectangle's top; the body ends below the last row.
    void Relayout(const PegRect& rect);
    int32_t RowHeight() const;

    // n from 1 to 7.
    PegCheckBox* Box(int32_t n) const { return mBoxes[n - 1]; }
    PegPrompt* Name(int32_t n) const { return mNames[n - 1]; }

private:
    uint32_t mMask = 0;
    PegCheckBox* mBoxes[kOutputMapSensors];
    PegPrompt* mNames[kOutputMapSensors];
};

class OutputSignalMapWnd : public PegWindow {
public:
    OutputSignalMapWnd(const PegRect& rect, uint16_t id);

    int Message(const PegMessage& message) override;
    // The body across the window, its rows from the top.
    void Relayout(const PegRect& rect);
    OutputSignalMapInternal* Body() const { return mBody; }

private:
    OutputSignalMapInternal* mBody;
};

class OutputSignalMapScrn : public PegWindow {
public:
    OutputSignalMapScrn();
    ~OutputSignalMapScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    // Output 1 to 3: its title, its stored map function and map.
    void SetOutput(int32_t output);
    // Stores a changed map function or map and then saves CONFIG.CFG;
    // false when nothing differed.
    bool SaveSettings();

    int32_t Output() const { return mOutput; }
    uint32_t SensorMask() const { return mWindow->Body()->SensorMask(); }
    OutputSignalMapInternal* SensorList() const { return mWindow->Body(); }
    PullUpComboBox* FunctionList() const { return mFunction; }
    PegPrompt* Title() const { return mTitle; }

    // Set while the screen stands over the output screen that opened it:
    // its Home and Back are then that screen's.
    bool leavesThroughParent = false;

private:
    void leave(bool home);

    int32_t mOutput = 1;
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mPositionHeading;
    PegPrompt* mInspectionHeading;
    OutputSignalMapWnd* mWindow;
    PullUpComboBox* mFunction;
};
