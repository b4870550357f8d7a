#pragma once

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DevSettingsStore.h"
#include "datastore/system/SettingsHooks.h"
#include "datastore/system/SystemData.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"

#include <cstdint>

// What the inspection and tool access functions share: the lookups that
// report a failure, the change under the lock and the events logged with the
// inspection's number.
namespace inspaccess {

using devsettings::inRange;
using settingshooks::refuse;
using settingshooks::underLock;

inline InspectionList& list() {
    return GetInspectionList();
}

// The named (null: running) inspection; a failed lookup reports `error` and
// answers the lookup's code.
inline int32_t findInspection(const char16_t* name, int32_t error, Inspection*& inspection) {
    const int32_t found = list().FindByName(inspection, name);
    return found == kInspAccessOk ? found : refuse(found, error);
}

inline int32_t findInspectionBySlot(int32_t slot, int32_t error, Inspection*& inspection) {
    const int32_t found = list().FindBySlot(inspection, slot);
    return found == kInspAccessOk ? found : refuse(found, error);
}

// Runs change(inspection) on the named inspection under the lock.
template <class Change>
int32_t changeInspection(const char16_t* name, int32_t error, Change change) {
    return underLock([&]() -> int32_t {
        Inspection* inspection = nullptr;
        const int32_t found = findInspection(name, error, inspection);
        return found == kInspAccessOk ? change(*inspection) : found;
    });
}

// The tool of that name and type: null when it is missing.
template <class ToolKind = Insp::Tool>
ToolKind* findTool(const Inspection& inspection, const char16_t* toolName, int32_t type) {
    return static_cast<ToolKind*>(inspection.findToolByNameAndType(toolName, type));
}

// Runs change(inspection, tool) under the lock on the named tool of the
// named inspection: 2 for a null tool name, the lookup's code (with
// `error`), 1 when the inspection has no such tool.
template <class ToolKind, class Change>
int32_t changeTool(const char16_t* toolName, int32_t type, const char16_t* name, int32_t error,
                   Change change) {
    if (toolName == nullptr)
        return kInspAccessBadArgument;
    return changeInspection(name, error, [&](Inspection& inspection) -> int32_t {
        ToolKind* tool = findTool<ToolKind>(inspection, toolName, type);
        return tool != nullptr ? change(inspection, *tool) : kInspAccessRefused;
    });
}

inline void logEvent(int32_t event, int32_t ctxA, int32_t ctxB, const Inspection& inspection) {
    LogSystemEvent(event, ctxA, ctxB, inspection.InspNum);
}

inline void logInt(int32_t event, int32_t ctxA, int32_t ctxB, const Inspection& inspection,
                   int32_t value) {
    LogSystemEventInt(event, ctxA, ctxB, inspection.InspNum, value);
}

inline void logText(int32_t event, int32_t ctxA, int32_t ctxB, const Inspection& inspection,
                    const char16_t* text) {
    LogSystemEventText(event, ctxA, ctxB, inspection.InspNum, text);
}

} // namespace inspaccess
