/*
 * Builds new stored inspections and the sets of them a product starts with or is reset to. Add
 * does the work under the lock: it checks kind, name and slot, makes a node, gives it a window and
 * its first tool, links it in as the newest and makes it the running inspection. The running
 * inspection lends its window and exposure to the next one added, so the order of adds matters,
 * and code that adds several selects the wanted inspection afterwards. The table of tool kinds
 * decides which tools can be added and how much memory they count for.
 */
#include "datastore/inspections/InspectionList.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/SettingsHooks.h"
#include "inspection/DeviceModel.h"
#include "inspection/ListLinks.h"
#include "inspection/ProductDefaults.h"
#include "inspection/Tool.h"

#include <initializer_list>

// The stored inspections' adding and defaults: a new inspection takes the
// default window of the imager and its first tool from the tool access
// functions, which read the running inspection of the live list. They stand
// above the list and SystemData; InspectionList.cpp needs neither.

using settingshooks::refuse;
using settingshooks::underLock;

namespace {

// The error the list reports for every failure of its own.
constexpr int32_t kListError = 5;
// Configuration-changed notification.
constexpr int32_t kInspectionAddedEvent = 1761;

// The kinds a new tool may be of, in the order the menus offer them, with
// the memory its parameters and results are estimated to take.
struct ToolKind {
    int32_t kind;
    // Summed by HasMemoryForTool against kToolMemoryLimit. Sort, match, blemish and area together
    // make 2015200 of 2097152 bytes and fit; barcode and sort make 2775036 and do not.
    int64_t estimateBytes;
    int32_t (*add)(Inspection*);
};
constexpr ToolKind kToolKinds[] = {
    {Insp::kAreaTool, 229656, AddAreaTool},        {Insp::kBlemishTool, 273640, AddBlemishTool},
    {Insp::kMatchTool, 236868, AddMatchTool},      {Insp::kSortTool, 1275036, AddSortTool},
    {Insp::kBarcodeTool, 1500000, AddBarcodeTool},
};

const ToolKind* findKind(int32_t kind) {
    for (const ToolKind& k : kToolKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// A kind outside the table, such as a Locate tool, counts as 0 bytes and so uses up none of the
// limit.
int64_t estimateOf(int32_t kind) {
    const ToolKind* k = findKind(kind);
    return k != nullptr ? k->estimateBytes : 0;
}

void notifyConfigurationChanged(int32_t event, int32_t ctxA, const Inspection& inspection) {
    OnConfigurationChanged(event, ctxA, 1, inspection.InspNum, inspection.InspName);
}

} // namespace

// Adding.

void InspectionList::applyResolutionDefaults(Inspection& inspection) const {
    const bool half = IsTolvEdition();
    VC::IntBox fov;
    if (half)
        MakeDefaultImagerWindow(fov, false);
    else
        MakeFullFrameBox(fov, kFullResolution);
    // Window, CapLevel and resolution belong together: CapLevel 1 goes with half resolution, 0
    // with full.
    inspection.FOV = fov;
    inspection.CapLevel = half ? 1 : 0;
    inspection.setResolution(half ? kHalfResolution : kFullResolution, false);
}

void InspectionList::takeRunningWindow(Inspection& inspection) const {
    // Without a running inspection the values from applyResolutionDefaults stay.
    if (running == nullptr)
        return;
    inspection.FOV = running->FOV;
    inspection.CapLevel = running->CapLevel;
    inspection.setResolution(running->Resolution, false);
}

void InspectionList::takeRunningExposure(Inspection& inspection) const {
    if (running == nullptr)
        return;
    inspection.Gain = running->Gain;
    inspection.Exposure = running->Exposure;
    // Set a second time, after the first tool, so that the running inspection's value stands
    // whatever adding the tool did to it.
    inspection.CapLevel = running->CapLevel;
}

int32_t InspectionList::Add(int32_t kind, int32_t slot, const char16_t* name, bool notify,
                            int32_t notifyArg) {
    // A full list goes back with its own code and without kListError; the refusals below give
    // kInspAccessBadArgument.
    if (IsFull())
        return kInspAccessListFull;
    return underLock([&]() -> int32_t {
        if (findKind(kind) == nullptr)
            return refuse(kInspAccessBadArgument, kListError);
        // Two inspections of one name or slot would hide the newer one from
        // every lookup.
        if ((name != nullptr && HasNameIgnoringCase(name)) || (slot != 0 && HasSlot(slot)))
            return refuse(kInspAccessBadArgument, kListError);
        InspectionNode* node = InspectionNode::Init(GetInspectionHeapSize());
        if (node == nullptr)
            return refuse(kInspAccessBadArgument, kListError);
        // Declared outside the block below because name points into it until setName has run.
        char16_t uniqueName[kInspNameUnits];
        if (name == nullptr) {
            MakeUniqueName(uniqueName);
            name = uniqueName;
        }
        if (node->setName(name) != kInspOk) {
            delete node;
            return refuse(kInspAccessBadArgument, kListError);
        }
        // Slot 0 is reported but not refused: the inspection is stored with InspNum 0, which
        // RenumberSlots replaces when it is called.
        if (slot == 0)
            ReportApiError(kListError);
        node->InspNum = slot;
        applyResolutionDefaults(*node);
        takeRunningWindow(*node);
        // The node is not linked yet, so a failure needs only the delete. A refusal for memory
        // also reaches the caller as kInspAccessBadArgument.
        if (AddTool(kind, node) != kInspAccessOk) {
            delete node;
            return refuse(kInspAccessBadArgument, kListError);
        }
        takeRunningExposure(*node);
        // Linked only after the steps that can refuse, so lookups never meet a half-built
        // inspection; from here the list owns the node.
        Insp::linkNodeAfter(oldest, newest, newest, node);
        if (notify)
            notifyConfigurationChanged(kInspectionAddedEvent, notifyArg, *node);
        return selectRunning(node);
    });
}

int32_t InspectionList::AddWithFreeSlot(int32_t kind, const char16_t* name, bool notify,
                                        int32_t notifyArg) {
    // FirstFreeSlot gives 0 when every slot is used, but then the list is full and Add returns
    // before it looks at the slot.
    return Add(kind, FirstFreeSlot(), name, notify, notifyArg);
}

int32_t InspectionList::AddTool(int32_t kind, Inspection* inspection) {
    const ToolKind* k = findKind(kind);
    if (inspection == nullptr || k == nullptr)
        return kInspAccessBadArgument;
    if (!HasMemoryForTool(kind, inspection))
        return kInspAccessRefused;
    return k->add(inspection);
}

bool InspectionList::HasMemoryForTool(int32_t kind, const Inspection* inspection) const {
    if (inspection == nullptr)
        inspection = running;
    if (inspection == nullptr)
        return false;
    int64_t bytes = estimateOf(kind);
    for (const Insp::Tool* t = inspection->firstTool; t != nullptr; t = t->next)
        bytes += estimateOf(t->getToolType());
    return bytes <= kToolMemoryLimit;
}

// Defaults.

int32_t InspectionList::CreateDefaults() {
    if (IsDemoEdition())
        return AddWithFreeSlot(Insp::kMatchTool, u"Inspection1", false, 0);
    if (IsMarqProductLine())
        return AddWithFreeSlot(Insp::kBarcodeTool,
                               IsFirstGeneration() ? u"Marq Inspection" : u"Inspection1", false, 0);
    if (!IsTolvEdition())
        return kInspAccessOk;
    if (!IsFirstGeneration())
        return AddWithFreeSlot(Insp::kMatchTool, u"Inspection1", false, 0);
    // Each add makes its inspection the running one, so the later two start from the window and
    // exposure of the one before. All three are tried even when one fails.
    const int32_t match = Add(Insp::kMatchTool, 1, u"Match Inspection", false, 0);
    const int32_t blemish = Add(Insp::kBlemishTool, 2, u"Blemish Inspection", false, 0);
    const int32_t area = Add(Insp::kAreaTool, 3, u"Area Inspection", false, 0);
    SelectRunningByName(u"Match Inspection");
    SetSecondaryByName(u"Match Inspection");
    // When several adds failed, the area inspection's code is returned first, then blemish, then
    // match.
    for (int32_t result : {area, blemish, match})
        if (result != kInspAccessOk)
            return result;
    return kInspAccessOk;
}

int32_t InspectionList::ResetToDefaults() {
    Clear();
    const char16_t* selected = u"Marq";
    if (IsTolvEdition()) {
        AddWithFreeSlot(Insp::kMatchTool, u"Match", true, 0);
        AddWithFreeSlot(Insp::kBlemishTool, u"Blemish", true, 0);
        AddWithFreeSlot(Insp::kAreaTool, u"Area", true, 0);
        AddWithFreeSlot(Insp::kSortTool, u"Sort", true, 0);
        selected = u"Area";
    } else {
        AddWithFreeSlot(Insp::kBarcodeTool, selected, true, 0);
    }
    // The last added inspection is running until here; on Tolv that is Sort, and the selection
    // moves to Area.
    SelectRunningByName(selected);
    return SetSecondaryByName(selected);
}
