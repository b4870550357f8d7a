#pragma once

// The screen that chooses the shape of the current Area or Blemish tool's
// region and whether its masks are enabled. Changing a control does
// nothing by itself: the choices are compared with what was loaded when
// the screen is left.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegCheckBox;
class PegComboBox;
class PegPrompt;
class PegTextBox;

constexpr uint16_t kRoiMaskTitleId = 2001;
constexpr uint16_t kRoiMaskHomeId = 2002;
constexpr uint16_t kRoiMaskHelpId = 2003;
constexpr uint16_t kRoiMaskBackId = 2004;
constexpr uint16_t kRoiMaskShapeId = 2005;
constexpr uint16_t kRoiMaskLabelId = 2006;
constexpr uint16_t kRoiMaskEnableId = 2008;
constexpr uint16_t kRoiMaskNoteId = 2009;

// Shape choices, the ids of the combo box's entries.
constexpr int32_t kRoiChoiceRectangle = 1;
constexpr int32_t kRoiChoiceCircle = 2;
constexpr int32_t kRoiChoiceEllipse = 3;

class ROIAndMaskEnableScrn : public PegWindow {
public:
    ROIAndMaskEnableScrn();
    ~ROIAndMaskEnableScrn() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // The current tool's shape and mask flag into the controls.
    void LoadSettings();
    // What differs from the loaded settings reaches the tool.
    void ApplyChanges();

    int32_t LoadedShape() const { return loadedShape; }
    PegComboBox* ShapeBox() const { return mShape; }
    PegCheckBox* MaskBox() const { return mMask; }

private:
    int32_t selectedShape() const;
    void applyShape(int32_t shape);
    void applyMaskFlag(bool enabled);

    int32_t toolType = 0;
    int32_t loadedShape = -1;
    uint8_t loadedMask = 0;
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mLabel;
    PegComboBox* mShape;
    PegCheckBox* mMask;
    PegTextBox* mNote;
};
