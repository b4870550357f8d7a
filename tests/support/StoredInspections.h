#pragma once

#include "datastore/inspections/InspectionList.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"

#include <cstdint>
#include <string>
#include <vector>

// The live stored-inspection list, emptied, for a model: generation 2 with
// Ethernet and an embedded display; the product line decides the heap
// (bit 1, the barcode-reading line: 48 KB; otherwise 2 MB).
constexpr uint32_t kBarcodeProductLine = 2;
constexpr uint32_t kOtherProductLine = 1;

inline InspectionList& emptyInspectionList(uint32_t productLine = kOtherProductLine,
                                           Edition edition = Edition::Marq,
                                           uint32_t generation = 2) {
    SetEdition(edition);
    GetDeviceModelInfo().SetFields(generation, 0, productLine, 1, 1, 1, 0, 2);
    InspectionList& list = GetInspectionList();
    list.Clear();
    return list;
}

// A stored inspection without tools, added through the list (and so made the
// running inspection); null when the list refused it.
inline Inspection* storeInspection(const char16_t* name, int32_t slot) {
    InspectionList& list = GetInspectionList();
    if (list.Add(Insp::kAreaTool, slot, name, false, 0) != 0)
        return nullptr;
    Inspection* inspection = list.FindBySlot(slot);
    inspection->removeAllTools();
    return inspection;
}

// An inspection of the kind (a tool type) as the list makes one for a user,
// its tools made and set up, added in a free slot and made the running one;
// its first tool of that type, or null when the list refused it.
inline Insp::Tool* addMadeInspection(int32_t kind, const char16_t* name) {
    InspectionList& list = GetInspectionList();
    if (list.AddWithFreeSlot(kind, name, false, 0) != 0 || list.GetRunning() == nullptr)
        return nullptr;
    return list.GetRunning()->findToolByType(kind);
}

// Appends a tool of the type; null when the engine refused it.
inline Insp::Tool* appendTool(Inspection& inspection, int32_t type, const char16_t* name) {
    Insp::Tool* tool = nullptr;
    return inspection.createToolAtTail(type, name, &tool) == kInspOk ? tool : nullptr;
}

// A store of chosen slots, names and tools: each inspection holds exactly
// the tools listed, in order.
struct StoredTool {
    int32_t type;
    const char16_t* name;
};
struct StoredSlot {
    int32_t slot;
    const char16_t* name;
    std::vector<StoredTool> tools;
};

// Adds the inspections to the list in order and leaves the first one
// running; false when the list or the engine refused any of them.
inline bool storeInspections(const std::vector<StoredSlot>& slots) {
    for (const StoredSlot& stored : slots) {
        Inspection* inspection = storeInspection(stored.name, stored.slot);
        if (inspection == nullptr)
            return false;
        for (const StoredTool& tool : stored.tools)
            if (appendTool(*inspection, tool.type, tool.name) == nullptr)
                return false;
    }
    return slots.empty() || GetInspectionList().SelectRunningBySlot(slots.front().slot) == 0;
}

// An ASCII name as 8-bit text, for comparing in tests.
inline std::string narrow(const char16_t* text) {
    std::string s;
    for (; *text != u'\0'; ++text)
        s += static_cast<char>(*text);
    return s;
}
