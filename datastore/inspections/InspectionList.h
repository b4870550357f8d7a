#pragma once

#include "datastore/inspections/InspAccessCodes.h"
#include "inspection/Inspection.h"

#include <cstdint>

constexpr int32_t kMaxStoredInspections = 30;
// Estimated bytes of all tools of one inspection.
constexpr int64_t kToolMemoryLimit = 2097152;

// A stored inspection: an inspection with its links to the next older
// (`previous`) and the next newer (`next`) stored inspection.
class InspectionNode : public Inspection {
public:
    // Null when the memory for it is missing.
    static InspectionNode* Init(uint32_t heapBytes);

    InspectionNode* previous = nullptr;
    InspectionNode* next = nullptr;

private:
    explicit InspectionNode(uint32_t heapBytes) : Inspection(heapBytes) {}
};

// Orders two names as the store compares them, ignoring case: below 0, 0
// or above 0.
int32_t CompareNamesIgnoringCase(const char16_t* a, const char16_t* b);

// The names of the stored inspections in list order, for the screens.
struct InspectionNameList {
    int32_t count = 0;
    char16_t names[kMaxStoredInspections][kInspNameUnits] = {};
    int32_t slots[kMaxStoredInspections] = {};
};

// The sensor's stored inspections, at most 30, each in its own slot 1 to 30
// (its InspNum) under a unique name, oldest first: every search walks from
// the oldest, so the first match in creation order wins. It knows the
// running inspection (the one the inspection cycle copies and runs) and a
// second selection (the one the setup screens work on), neither of which may
// be deleted, and owns a working inspection used as a scratch copy. A null
// name stands for the running inspection. Results are the inspection access
// codes (InspAccessCodes.h). Adding an inspection or a tool and the defaults
// take their tools from the tool access functions: they are defined above
// them, in InspectionListAdding.cpp; the rest of the list uses only the
// result codes and the settings hooks of the data store.
class InspectionList {
public:
    // Creates the working inspection and fills the product defaults that
    // new inspections and tools take.
    InspectionList();
    ~InspectionList();
    InspectionList(const InspectionList&) = delete;
    InspectionList& operator=(const InspectionList&) = delete;

    void Clear();
    int32_t Count() const;
    bool IsFull() const;
    bool HasSlot(int32_t slot) const;
    // The oldest inspection's slot, 1 when the list is empty.
    int32_t FirstSlot() const;
    // 0 when every slot is used.
    int32_t FirstFreeSlot() const;

    // 0; 2 when not found; 10 for a null name without a running inspection.
    int32_t FindByName(Inspection*& out, const char16_t* name) const;
    int32_t FindBySlot(Inspection*& out, int32_t slot) const;
    // The inspection of the slot, or null.
    Inspection* FindBySlot(int32_t slot) const;
    // 0 when not found.
    int32_t GetSlotOf(const char16_t* name) const;
    int32_t ListNames(InspectionNameList& out) const;

    Inspection* GetRunning() const { return running; }
    Inspection* GetSecondary() const { return secondary; }
    Inspection* GetWorking() const { return working; }
    int32_t SelectRunningByName(const char16_t* name);
    int32_t SelectRunningBySlot(int32_t slot);
    int32_t SetSecondaryByName(const char16_t* name);
    int32_t SetSecondaryBySlot(int32_t slot);

    // A new inspection holding one tool of the kind (with "The Test Tool"),
    // linked in as the newest and made the running inspection. A null name
    // takes MakeUniqueName. With `notify` set the addition is announced with
    // notifyArg as its first context value.
    int32_t Add(int32_t kind, int32_t slot, const char16_t* name, bool notify, int32_t notifyArg);
    int32_t AddWithFreeSlot(int32_t kind, const char16_t* name, bool notify, int32_t notifyArg);
    int32_t AddTool(int32_t kind, Inspection* inspection);
    // Whether the estimates of the inspection's tools and one more of the
    // kind stay within kToolMemoryLimit; null asks about the running one.
    bool HasMemoryForTool(int32_t kind, const Inspection* inspection) const;

    // Links a loaded inspection in as the newest; the list owns it then. 2
    // (and the node still the caller's) when its name or slot is in use.
    int32_t Append(InspectionNode* node);

    int32_t DeleteBySlot(int32_t slot);
    int32_t DeleteByName(const char16_t* name);

    // Copies the parameters of the named (or running) inspection into target.
    int32_t CopyInspection(Inspection& target, const char16_t* name) const;
    int32_t CopyInspectionBySlot(Inspection& target, int32_t slot) const;
    // Hands the statistics of a run's copy back to the running inspection
    // unless they were reset meanwhile.
    int32_t CopyStatisticsToRunning(const Inspection* inspection);
    int32_t ClearRunning();
    int32_t HasLocateTool(bool& flag, const char16_t* name) const;
    // Copies a fragmented inspection into the working inspection.
    int32_t LoadIntoWorking(const Inspection* inspection);

    // "Inspection" followed by the first number from 1 that no stored
    // inspection's name uses, ignoring case.
    void MakeUniqueName(char16_t (&out)[kInspNameUnits]) const;
    // Gives every inspection with slot 0 or above 30 a free slot, counting on
    // from its place in the list.
    void RenumberSlots();

    int32_t CreateDefaults();
    int32_t ResetToDefaults();

    // Whether an inspection other than `except` has the name, ignoring case
    // and compared on the first 31 units.
    bool HasNameIgnoringCase(const char16_t* name, const Inspection* except = nullptr) const;

private:
    InspectionNode* findNode(const char16_t* name) const;
    InspectionNode* findNodeBySlot(int32_t slot) const;
    InspectionNode* findNode(const Inspection* inspection) const;
    int32_t deleteNode(InspectionNode* node);
    void applyResolutionDefaults(Inspection& inspection) const;
    // What a new inspection takes of the running one, before and after its
    // first tool.
    void takeRunningWindow(Inspection& inspection) const;
    void takeRunningExposure(Inspection& inspection) const;
    int32_t selectRunning(InspectionNode* node);

    Inspection* working = nullptr;
    InspectionNode* secondary = nullptr;
    InspectionNode* running = nullptr;
    InspectionNode* oldest = nullptr;
    InspectionNode* newest = nullptr;
};
