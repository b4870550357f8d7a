#pragma once

// The dialog that lets the user pick one item when a touch on the image
// hits several regions, masks or paths: one entry per item under the
// touch, the chosen one taken into editing when the pointer is released.

#include "platform/peg/PegThing.h"

#include <cstdint>
#include <string>

class DeviceOverlayCtrlBase;
class OverlayItem;
class PegIcon;
class PegPrompt;
class PegTextBox;
class PegVertListExt;

constexpr uint16_t kRoiChoiceTextId = 1;
constexpr uint16_t kRoiChoiceListId = 2;
// An entry's id is its item's index in the overlay's item list plus this.
constexpr uint16_t kRoiChoiceFirstId = 200;
constexpr int32_t kRoiChoiceCapacity = 69;
// The list's scroll bar strip at its right edge takes no choice.
constexpr int32_t kRoiChoiceScrollStrip = 16;

// The entry text of an overlay item: the tool's name (the Locate tools'
// edges by their own names), a Sort pattern's number after it, or a mask's
// number and its tool's name.
std::u16string RoiChoiceText(const OverlayItem& item);

class ROISelectionDlg : public PegThing {
public:
    ROISelectionDlg();
    ~ROISelectionDlg() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // One choice for each item under the last tap.
    void FillChoices(DeviceOverlayCtrlBase* overlay);

    int32_t Chosen() const { return chosen; }
    PegVertListExt* List() const { return mList; }

private:
    void onRelease(const PegMessage& message);

    DeviceOverlayCtrlBase* mOverlay = nullptr;
    int32_t chosen = -1;
    PegIcon* mFrame;
    PegTextBox* mText;
    PegVertListExt* mList;
    PegPrompt* mItems[kRoiChoiceCapacity] = {};
};
