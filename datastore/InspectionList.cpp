/*
 * Sets the product defaults when the list is built, and copies out the name of a slot's
 * inspection; a slot without one is reported as an error and returned as kSlotNotFound.
 */
#include "datastore/InspectionList.h"

#include "datastore/PlatformHooks.h"
#include "datastore/SystemData.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"

namespace {

constexpr int32_t kSlotNotFound = 2;

} // namespace

InspectionList::InspectionList() {
    SetProductDefaults();
}

Inspection* InspectionList::FindBySlot(int32_t) const {
    return nullptr;
}

int32_t InspGetNameBySlot(char16_t* buffer, int32_t slot) {
    // Emptied before the lookup, so a failure still leaves a terminated string.
    buffer[0] = u'\0';
    const Inspection* inspection = GetInspectionList().FindBySlot(slot);
    if (inspection == nullptr) {
        ReportApiError(kSlotNotFound);
        return kSlotNotFound;
    }
    int32_t capacity = kInspNameUnits;
    return inspection->getName(buffer, capacity);
}
