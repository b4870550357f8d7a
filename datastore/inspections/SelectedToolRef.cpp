/*
 * Resolves the tool name the user chose to a tool of an inspection and fills the selection record
 * from it. Set looks the tool up under its real name, after the localized edge names are mapped to
 * the Locate tools, but stores the name as chosen together with the tool's type.
 */
#include "datastore/inspections/SelectedToolRef.h"

#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "vision/base/WideString.h"

namespace {

// "Edge 1" and "Edge 2" in the current language.
constexpr uint16_t kEdge1Sid = 612;
constexpr uint16_t kEdge2Sid = 613;

bool isSidText(const char16_t* name, uint16_t sid) {
    const char16_t* text = LookupSidText(sid);
    return text != nullptr && wideStrCmp(name, text) == 0;
}

const char16_t* toolNameFor(const char16_t* name) {
    if (isSidText(name, kEdge1Sid))
        return kTheLocate1ToolName;
    if (isSidText(name, kEdge2Sid))
        return kTheLocate2ToolName;
    return name;
}

const Insp::Tool* findSelected(const char16_t* name, const Inspection* inspection) {
    const int32_t length = name != nullptr ? wideStrLen(name) : 0;
    // A name of 31 units passes and one of 32 does not, which leaves room for the terminator when
    // Set copies it.
    if (length < 1 || length >= SelectedToolRef::kNameUnits)
        return nullptr;
    if (inspection == nullptr) {
        Inspection* running = nullptr;
        if (GetInspectionList().FindByName(running, nullptr) != 0)
            return nullptr;
        inspection = running;
    }
    return inspection->findToolByName(toolNameFor(name));
}

} // namespace

void SelectedToolRef::Set(SelectedToolRef& record, const char16_t* name, int32_t extraId,
                          const Inspection* inspection) {
    // Stored even when no tool is found, so an emptied record still carries the caller's id.
    record.extraId = extraId;
    const Insp::Tool* tool = findSelected(name, inspection);
    record.name[0] = u'\0';
    record.type = 0;
    if (tool == nullptr)
        return;
    wideStrCat(record.name, name);
    record.type = tool->getToolType();
}

SelectedToolRef& GetSelectedToolRef() {
    static SelectedToolRef record;
    return record;
}
