#pragma once

#include <cstdint>

class Inspection;

// The stored inspections, in slots 1 to 30. Holds none yet: adding,
// deleting and the running inspection come with the inspection access
// functions.
class InspectionList {
public:
    // Fills the product defaults that new inspections and tools take.
    InspectionList();
    InspectionList(const InspectionList&) = delete;
    InspectionList& operator=(const InspectionList&) = delete;

    // The inspection of the slot, or null.
    Inspection* FindBySlot(int32_t slot) const;
};

// Empties the buffer of kInspNameUnits units and copies the name of the
// slot's inspection into it: 0, or 2 when no inspection holds the slot.
int32_t InspGetNameBySlot(char16_t* buffer, int32_t slot);
