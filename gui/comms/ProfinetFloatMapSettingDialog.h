#pragma once

// The dialog over the module map that plugs, unplugs and sizes one
// submodule: the choices, what the current one costs and the space left in
// the submodule's direction, yellow while it fits and red when it does not.
// A press outside its body or its close button reports the close to the
// parent as message 16 x id + 16616.

#include "platform/peg/PegThing.h"

#include <cstdint>

class DualTextButton;
class PegComboBox;
class PegIcon;
class PegPrompt;

constexpr uint16_t ModuleDialogClosedType(uint16_t id) {
    return uint16_t(16u * id + 16616u);
}
constexpr uint16_t kModuleDialogCloseId = 2012;
constexpr uint16_t kModuleChoiceListId = 2013;
constexpr uint16_t kModuleSizeListId = 2014;
constexpr uint16_t kModuleCustomDataId = 2015;
// The choice values that are no size.
constexpr int32_t kChoiceDisabled = 1;
constexpr int32_t kChoiceEnabled = 2;     // also the 0-byte string size
constexpr int32_t kChoiceMultiple = 408;  // multiple barcodes, 408 bytes
constexpr int32_t kChoiceDefaultMap = 200;

class ProfinetFloatMapSettingDialog : public PegThing {
public:
    ProfinetFloatMapSettingDialog(const PegRect& rect, uint16_t id);
    ~ProfinetFloatMapSettingDialog() override;

    int Message(const PegMessage& message) override;

    // Title, name, direction, base cost, available bytes and choices for the
    // item; false when the module table has no such item.
    bool SetUp(int32_t item, int32_t available);
    // The entry of the value; the fallback entry when none has it.
    void SelectValue(int32_t value, int32_t fallback);
    void SelectSize(int32_t size);
    int32_t Item() const { return mItem; }
    // The values of the chosen entries, 0 for none.
    int32_t Value() const;
    int32_t SizeValue() const;
    int32_t Cost() const { return mCost; }
    int32_t Available() const { return mAvailable; }
    bool Fits() const { return mAvailable - mCost >= 0; }
    void UpdateCost();
    void Relayout();

    PegComboBox* ChoiceList() const { return mChoices; }
    PegComboBox* SizeList() const { return mSizes; }
    PegPrompt* CostPrompt() const { return mCostText; }
    PegPrompt* FreePrompt() const { return mFreeText; }
    PegPrompt* TitlePrompt() const { return mTitle; }
    DualTextButton* CustomDataButton() const { return mCustomData; }
    PegRect BodyRect() const;

private:
    void addChoices(int32_t item);
    void showVariableControls();
    void reportClose();

    int32_t mItem = 1;
    int32_t mBase = 0;
    int32_t mCost = 0;
    int32_t mAvailable = 0;

    PegIcon* mBody;
    PegPrompt* mTitle;
    DualTextButton* mClose;
    PegPrompt* mDirection;
    PegPrompt* mCostText;
    PegPrompt* mName;
    PegComboBox* mChoices;
    PegComboBox* mSizes;
    PegPrompt* mFreeText;
    DualTextButton* mCustomData;
};
