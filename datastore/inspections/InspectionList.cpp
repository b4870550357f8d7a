/*
 * Keeps the stored inspections in a doubly linked list from oldest to newest and finds them by
 * name, slot or address. The running and secondary selections point at nodes of that list, while
 * the working inspection is a separate object. Deleting one inspection refuses a selected node,
 * which keeps both pointers valid; Clear removes everything and resets them. Selecting, deleting,
 * listing names and clearing statistics take the settings lock themselves, but the plain lookups,
 * Append, the copies and RenumberSlots do not, so their callers must see to it.
 */
#include "datastore/inspections/InspectionList.h"

#include "datastore/inspections/InspAccessCodes.h"
#include "datastore/system/SettingsHooks.h"
#include "inspection/DeviceModel.h"
#include "inspection/ListLinks.h"
#include "inspection/ProductDefaults.h"
#include "inspection/Tool.h"
#include "vision/base/BlockHeap.h"
#include "vision/base/WideString.h"

#include <cstdio>
#include <new>

using settingshooks::refuse;
using settingshooks::underLock;

namespace {

// One unit less than the buffer, leaving room for the terminator. Names that differ only beyond
// this length count as equal.
constexpr int32_t kNameCompareUnits = kInspNameUnits - 1;
// The error the list reports for every failure of its own.
constexpr int32_t kListError = 5;
// Configuration-changed notifications.
constexpr int32_t kRunningInspectionSetEvent = 1762;
constexpr int32_t kInspectionDeletedEvent = 1764;
// HasLocateTool looks at the first tools only.
constexpr int32_t kLocateSearchDepth = 10;

// Upper case of the scripts the sensor's languages write names in; a
// comparison ignoring case folds both sides.
char16_t foldCase(char16_t unit) {
    auto within = [unit](char16_t low, char16_t high) { return unit >= low && unit <= high; };
    // In these Latin, Greek and Cyrillic ranges the small letter lies 0x20 higher: 0x0041 becomes
    // 0x0061 and 0x0410 becomes 0x0430. 0x00D7 is the multiplication sign, which has no small
    // form.
    if (within(u'A', u'Z') || (within(0x00C0, 0x00DE) && unit != 0x00D7) ||
        within(0x0391, 0x03AB) || within(0x0410, 0x042F))
        return static_cast<char16_t>(unit + 0x20);
    // This Cyrillic block has its small letters 0x50 higher: 0x0401 becomes 0x0451.
    if (within(0x0400, 0x040F))
        return static_cast<char16_t>(unit + 0x50);
    return unit;
}

bool equalIgnoringCase(const char16_t* a, const char16_t* b) {
    return CompareNamesIgnoringCase(a, b) == 0;
}

// Respects case, unlike the uniqueness test: a lookup needs the exact spelling, though two names
// may not differ by case alone. The name must not be null; the methods below sort that out first.
bool sameName(const Inspection& inspection, const char16_t* name) {
    return wideStrNCmp(inspection.InspName, name, kNameCompareUnits) == 0;
}

// Reads the number and name from the inspection, so it must be called while the object still
// exists.
void notifyConfigurationChanged(int32_t event, int32_t ctxA, const Inspection& inspection) {
    OnConfigurationChanged(event, ctxA, 1, inspection.InspNum, inspection.InspName);
}

void makeNumberedName(char16_t (&out)[kInspNameUnits], const char* word, int32_t number) {
    char text[kInspNameUnits];
    std::snprintf(text, sizeof text, "%s%d", word, number);
    wideStrFromAscii(out, text);
}

} // namespace

// Answers the difference of the first folded units that differ, so its sign gives an order: "Abc"
// against "abD" gives 0x63 - 0x64 = -1. A terminator in either name ends the comparison. Neither
// name may be null.
int32_t CompareNamesIgnoringCase(const char16_t* a, const char16_t* b) {
    for (int32_t i = 0; i < kNameCompareUnits; ++i) {
        const int32_t difference = int32_t(foldCase(a[i])) - int32_t(foldCase(b[i]));
        if (difference != 0 || a[i] == u'\0')
            return difference;
    }
    return 0;
}

// An inspection without its heap buffer is unusable, so both failed allocations end as null. The
// node belongs to the caller until Append accepts it.
InspectionNode* InspectionNode::Init(uint32_t heapBytes) {
    InspectionNode* node = new (std::nothrow) InspectionNode(heapBytes);
    if (node != nullptr && node->heapBuffer == nullptr) {
        delete node;
        return nullptr;
    }
    return node;
}

// The working inspection may stay null when memory is short; the list is still usable, and
// LoadIntoWorking reports the lack.
InspectionList::InspectionList() {
    working = new (std::nothrow) Inspection(GetInspectionHeapSize());
    if (working != nullptr && working->heapBuffer == nullptr) {
        delete working;
        working = nullptr;
    }
    SetProductDefaults();
}

// The working inspection is not a node, so Clear does not free it.
InspectionList::~InspectionList() {
    Clear();
    delete working;
}

// Each node is unlinked before it is deleted, since unlinking still needs its links. The
// selections are reset because they would point at freed nodes. No notification is sent.
void InspectionList::Clear() {
    while (newest != nullptr) {
        InspectionNode* node = newest;
        Insp::unlinkNode(oldest, newest, node);
        delete node;
    }
    secondary = running = nullptr;
}

int32_t InspectionList::Count() const {
    int32_t n = 0;
    for (const InspectionNode* node = oldest; node != nullptr; node = node->next)
        ++n;
    return n;
}

bool InspectionList::IsFull() const {
    return Count() >= kMaxStoredInspections;
}

bool InspectionList::HasSlot(int32_t slot) const {
    return findNodeBySlot(slot) != nullptr;
}

// The slot of the oldest inspection, which need not be the lowest number in use; an empty list
// gives 1.
int32_t InspectionList::FirstSlot() const {
    return oldest != nullptr ? oldest->InspNum : kFirstSlot;
}

// Gaps are filled first: with slots 1, 2 and 4 taken the answer is 3. Since slots start at 1, 0
// can stand for no free slot.
int32_t InspectionList::FirstFreeSlot() const {
    for (int32_t slot = kFirstSlot; slot <= kLastSlot; ++slot)
        if (!HasSlot(slot))
            return slot;
    return 0;
}

InspectionNode* InspectionList::findNode(const char16_t* name) const {
    for (InspectionNode* node = oldest; node != nullptr; node = node->next)
        if (sameName(*node, name))
            return node;
    return nullptr;
}

InspectionNode* InspectionList::findNodeBySlot(int32_t slot) const {
    for (InspectionNode* node = oldest; node != nullptr; node = node->next)
        if (node->InspNum == slot)
            return node;
    return nullptr;
}

// Compares addresses, not contents, so a copy such as the working inspection gives null.
InspectionNode* InspectionList::findNode(const Inspection* inspection) const {
    for (InspectionNode* node = oldest; node != nullptr; node = node->next)
        if (node == inspection)
            return node;
    return nullptr;
}

// The output is overwritten on failure too, with null.
int32_t InspectionList::FindByName(Inspection*& out, const char16_t* name) const {
    if (name == nullptr) {
        out = running;
        return running != nullptr ? kInspAccessOk : kInspAccessNoInspection;
    }
    out = findNode(name);
    return out != nullptr ? kInspAccessOk : kInspAccessBadArgument;
}

int32_t InspectionList::FindBySlot(Inspection*& out, int32_t slot) const {
    out = findNodeBySlot(slot);
    return out != nullptr ? kInspAccessOk : kInspAccessBadArgument;
}

Inspection* InspectionList::FindBySlot(int32_t slot) const {
    return findNodeBySlot(slot);
}

// Slot 0 means not found; a null name asks for the running inspection.
int32_t InspectionList::GetSlotOf(const char16_t* name) const {
    Inspection* inspection = nullptr;
    return FindByName(inspection, name) == kInspAccessOk ? inspection->InspNum : 0;
}

int32_t InspectionList::ListNames(InspectionNameList& out) const {
    return underLock([&]() -> int32_t {
        // The names must be emptied first, because wideStrNCat below appends to what is there.
        out = InspectionNameList();
        for (const InspectionNode* node = oldest;
             node != nullptr && out.count < kMaxStoredInspections; node = node->next) {
            wideStrNCat(out.names[out.count], node->InspName, kNameCompareUnits);
            out.slots[out.count++] = node->InspNum;
        }
        return kInspAccessOk;
    });
}

// Leaving out `except` keeps an inspection from clashing with its own name.
bool InspectionList::HasNameIgnoringCase(const char16_t* name, const Inspection* except) const {
    for (const InspectionNode* node = oldest; node != nullptr; node = node->next)
        if (node != except && equalIgnoringCase(node->InspName, name))
            return true;
    return false;
}

// Selections.

int32_t InspectionList::selectRunning(InspectionNode* node) {
    // A missing node leaves the present selection in place.
    if (node == nullptr)
        return kInspAccessBadArgument;
    // Set before the notification, so that a hook asking for the running inspection gets the new
    // one.
    running = node;
    notifyConfigurationChanged(kRunningInspectionSetEvent, 0, *node);
    return kInspAccessOk;
}

// A null name is refused here; it does not stand for the running inspection as it does in
// FindByName.
int32_t InspectionList::SelectRunningByName(const char16_t* name) {
    return underLock([&] { return selectRunning(name != nullptr ? findNode(name) : nullptr); });
}

int32_t InspectionList::SelectRunningBySlot(int32_t slot) {
    return underLock([&] { return selectRunning(findNodeBySlot(slot)); });
}

namespace {
// Unlike selectRunning, this changes the pointer without a notification.
int32_t select(InspectionNode*& selection, InspectionNode* node) {
    if (node == nullptr)
        return kInspAccessBadArgument;
    selection = node;
    return kInspAccessOk;
}
} // namespace

int32_t InspectionList::SetSecondaryByName(const char16_t* name) {
    return underLock([&] { return select(secondary, name != nullptr ? findNode(name) : nullptr); });
}

int32_t InspectionList::SetSecondaryBySlot(int32_t slot) {
    return underLock([&] { return select(secondary, findNodeBySlot(slot)); });
}

// Adding. A new inspection with its first tool, and the defaults, are made
// in InspectionListAdding.cpp, above the tool access functions.

int32_t InspectionList::Append(InspectionNode* node) {
    // Null is tested first because the other tests read the node. On refusal nothing is linked and
    // the caller still owns the node. The slot is tested only for being taken, not for its range.
    if (node == nullptr || IsFull() || HasNameIgnoringCase(node->InspName) ||
        HasSlot(node->InspNum))
        return kInspAccessBadArgument;
    Insp::linkNodeAfter(oldest, newest, newest, node);
    return kInspAccessOk;
}

// Tries numbers from 1 upwards and ignores case: with "Inspection1" and "INSPECTION2" stored, the
// result is "Inspection3".
void InspectionList::MakeUniqueName(char16_t (&out)[kInspNameUnits]) const {
    // At most 30 names are taken, so this ends by the 31st number.
    int32_t number = 1;
    do
        makeNumberedName(out, "Inspection", number++);
    while (HasNameIgnoringCase(out));
}

// Deleting.

int32_t InspectionList::deleteNode(InspectionNode* node) {
    if (node == nullptr)
        return kInspAccessBadArgument;
    // Removing a selected node would leave running or secondary pointing at freed memory, and the
    // list must keep at least one inspection.
    if (node == running || node == secondary || Count() == 1)
        return kInspAccessRefused;
    // The order matters: the node is out of the list when the hook runs, yet still alive because
    // the notification reads its number and name.
    Insp::unlinkNode(oldest, newest, node);
    notifyConfigurationChanged(kInspectionDeletedEvent, 0, *node);
    delete node;
    return kInspAccessOk;
}

int32_t InspectionList::DeleteBySlot(int32_t slot) {
    return underLock([&] { return deleteNode(findNodeBySlot(slot)); });
}

int32_t InspectionList::DeleteByName(const char16_t* name) {
    return underLock([&] { return deleteNode(name != nullptr ? findNode(name) : nullptr); });
}

// Copies and statistics.

namespace {
int32_t copyParameters(Inspection& target, const Inspection& source) {
    // Copying into itself would first clear what it copies.
    if (&target == &source)
        return kInspAccessOk;
    // Whatever code the copy fails with, the caller gets 1 and error 5 is reported. The target may
    // then be only partly copied.
    return target.copyFrom(source, kCopyParameters) == kInspOk
               ? kInspAccessOk
               : refuse(kInspAccessRefused, kListError);
}
} // namespace

// A failed lookup returns its code without reporting an error; only a failed copy reports one.
int32_t InspectionList::CopyInspection(Inspection& target, const char16_t* name) const {
    Inspection* source = nullptr;
    const int32_t found = FindByName(source, name);
    return found == kInspAccessOk ? copyParameters(target, *source) : found;
}

int32_t InspectionList::CopyInspectionBySlot(Inspection& target, int32_t slot) const {
    Inspection* source = nullptr;
    const int32_t found = FindBySlot(source, slot);
    return found == kInspAccessOk ? copyParameters(target, *source) : found;
}

int32_t InspectionList::CopyStatisticsToRunning(const Inspection* inspection) {
    if (inspection == nullptr)
        return kInspAccessBadArgument;
    // Statistics are taken over only between equal reset counts: with 4 in the running inspection
    // and 3 in the given one, the answer is 1 and the running statistics stay.
    if (running == nullptr || running->resetCount != inspection->resetCount)
        return kInspAccessRefused;
    return running->copyStatisticsFrom(inspection);
}

int32_t InspectionList::ClearRunning() {
    if (running == nullptr)
        return kInspAccessRefused;
    return underLock([&] {
        running->resetStatistics();
        return kInspAccessOk;
    });
}

// The flag is meaningful only with result 0. A Locate tool among the first ten tools sets it.
int32_t InspectionList::HasLocateTool(bool& flag, const char16_t* name) const {
    flag = false;
    Inspection* inspection = nullptr;
    const int32_t found = FindByName(inspection, name);
    if (found != kInspAccessOk)
        return found;
    int32_t depth = 0;
    for (const Insp::Tool* t = inspection->firstTool; t != nullptr && depth < kLocateSearchDepth;
         t = t->next, ++depth)
        if (t->getToolType() == Insp::kLocateTool) {
            flag = true;
            return kInspAccessOk;
        }
    // Without a hit, "no" is certain only if the loop reached the end of a list of one to nine
    // tools. An empty list, or one of ten or more, is refused: with twelve tools and Locate in
    // eleventh place, depth stops at 10 and the answer is 1.
    const bool shorterList = depth > 0 && depth < kLocateSearchDepth;
    return shorterList ? kInspAccessOk : refuse(kInspAccessRefused, kListError);
}

int32_t InspectionList::LoadIntoWorking(const Inspection* inspection) {
    if (inspection == nullptr)
        return kInspAccessBadArgument;
    if (working == nullptr)
        return refuse(kInspAccessNoFreeMask, kListError);
    // The copy is made only for an inspection whose heap is fragmented; otherwise the answer is 0
    // and the working inspection keeps what it held.
    if (inspection->heap == nullptr || inspection->heap->fragmentation() <= 0.0f)
        return kInspAccessOk;
    return copyParameters(*working, *inspection);
}

// Gives inspections with a number outside 1 to 30 a free slot, preferably their place in the list.
// Valid numbers are left alone, even if two are the same.
void InspectionList::RenumberSlots() {
    int32_t place = 1;
    for (InspectionNode* node = oldest; node != nullptr; node = node->next, ++place) {
        if (node->InspNum >= kFirstSlot && node->InspNum <= kLastSlot)
            continue;
        for (int32_t step = 0; step < kLastSlot; ++step) {
            // Starts at the node's place and wraps after 30: for the third node it tries 3, 4 and
            // so on to 30, then 1 and 2. HasSlot looks through the whole list, so a slot held by a
            // later node is not taken from it. If none is free, the number stays.
            const int32_t slot = (place - 1 + step) % kLastSlot + 1;
            if (!HasSlot(slot)) {
                node->InspNum = slot;
                break;
            }
        }
    }
}
