#pragma once

// The grid of the PROFINET module map: slot columns S1 to S4 (S3 on models
// outside the barcode line), subslot rows SS1 and SS2, each cell showing
// whether its submodule is plugged. The enables are pending until saved.
// A touched cell is reported to the parent as message 16 x id + 16615 with
// the item id in the datum.

#include "platform/peg/PegThing.h"

#include <cstdint>

constexpr int32_t kModuleMapRows = 2;
constexpr int32_t kModuleMapMaxSlots = 4;
constexpr uint16_t ModuleMapTouchedType(uint16_t id) {
    return uint16_t(16u * id + 16615u);
}

class ProfinetModuleMap : public PegThing {
public:
    ProfinetModuleMap(const PegRect& rect, uint16_t id);

    int Message(const PegMessage& message) override;
    void Draw() override;
    void Resize(const PegRect& rect) override;

    void LoadFromSettings();
    // Stores each enable that differs; true when any did.
    bool SaveToSettings();
    // The item of the cell under the point; 1 for none.
    int32_t HitTest(PegPoint point) const;

    int32_t SlotCount() const { return mSlots; }
    // The item in a cell; 1 for an empty one.
    int32_t ItemAt(int32_t slot, int32_t row) const;
    bool IsEnabled(int32_t item) const;
    void SetEnabled(int32_t item, bool enabled);
    bool IsSlotPlugged(int32_t slot) const;
    PegRect CellRect(int32_t slot, int32_t row) const;

private:
    void layout();
    int32_t enableIndex(int32_t item) const;

    // Inspection Result, Device Control, Marq control, Command Channel
    // Request and Response, Sensor Output: items 2 to 7.
    bool mEnabled[6] = {};
    int32_t mSlots = 4;
    PegRect mCells[kModuleMapMaxSlots][kModuleMapRows];
    PegRect mSlotLabels[kModuleMapMaxSlots];
    PegRect mRowLabels[kModuleMapRows];
    PegRect mColumns[kModuleMapMaxSlots];
};
