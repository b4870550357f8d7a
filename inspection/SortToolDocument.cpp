// The document form of the Sort tool: its stored patterns with their trained
// targets, and the result sets of the slots. Each slot's components are keyed
// with the Sort tool's type id and the slot as sub-index.
#include "inspection/PatternDocument.h"
#include "inspection/SortTool.h"
#include "inspection/XmlGeometry.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"

#include <algorithm>

namespace Insp {

namespace {

constexpr char kPatternListNode[] = "SortPatternList";
constexpr char kPatternNode[] = "SortPattern";
constexpr char kResultListNode[] = "SortResultList";
constexpr char kResultSetNode[] = "SortResultSet";
constexpr char kSlotKey[] = "PatternSlotNumber";
constexpr char kNameKey[] = "PatternName";
constexpr char kRegionKey[] = "PatternROI";
constexpr char kExecutionTimeKey[] = "ExecutionTime";
constexpr char kMatchCountKey[] = "ResultMatchCount";
constexpr char kMinQualityKey[] = "ResultMinQuality";
constexpr char kMaxQualityKey[] = "ResultMaxQuality";
// The item numbers keep a slot's two match arrays apart, since both keys otherwise hold the same
// tool number, type id and slot. loadResultSet builds its keys from the same two constants, so a
// changed value would leave the arrays of stored documents under keys that are no longer asked
// for.
constexpr uint8_t kMatchesItem = 8;
constexpr uint8_t kNearMatchesItem = 9;

} // namespace

// Writes the base keys and the search numbers, then one list entry for each filled stored slot.
// The first write that fails ends the save with false, and whatever was added to the node before
// it stays there.
bool SortTool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                  uint32_t& binaryLength, uint32_t& componentCount,
                                  int32_t toolNumber) const {
    if (!SpatialTool::saveToolParameters(node, binary, capacity, binaryLength, componentCount,
                                         toolNumber) ||
        !saveSearchNumbers(node))
        return false;
    TiXmlElement* list = addXMLNode(node, kPatternListNode);
    if (list == nullptr)
        return false;
    BlockOutput output{binary, capacity, binaryLength, componentCount};
    // Empty slots get no entry, so an entry's place in the list says nothing about its slot. With
    // patterns in slots 2 and 5 alone, the list has two entries, and the stored slot numbers 2 and
    // 5 are what bring them back to the right place.
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot) {
        const SortPattern* p = patterns[slot];
        if (p == nullptr)
            continue;
        TiXmlElement* entry = addXMLNode(list, kPatternNode);
        if (addXMLInt(entry, kSlotKey, slot) == nullptr ||
            addXMLWideString(entry, kNameKey, p->name) == nullptr ||
            addXMLMaskedShape(entry, kRegionKey, p->region) == nullptr ||
            !savePatternNode(entry, p->target, output, toolNumber, kSortTool, slot))
            return false;
    }
    return true;
}

// Splits the results between the two outputs: the match arrays go into the binary block under keys
// that contain the slot, while the XML entry of a set holds just the slot number that leads back
// to those keys.
bool SortTool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                               uint32_t& binaryLength, uint32_t& componentCount,
                               int32_t toolNumber) const {
    if (!SpatialTool::saveToolResults(node, binary, capacity, binaryLength, componentCount,
                                      toolNumber))
        return false;
    TiXmlElement* list = addXMLNode(node, kResultListNode);
    if (list == nullptr)
        return false;
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot) {
        const SortResultSet* set = resultSets[slot];
        // A slot without a result set is left out, which differs from a set with empty arrays:
        // that one is written and comes back as a set.
        if (set == nullptr)
            continue;
        TiXmlElement* entry = addXMLNode(list, kResultSetNode);
        if (addXMLInt(entry, kSlotKey, slot) == nullptr ||
            !writeMatchArray(binary, capacity, binaryLength, componentCount,
                             toolComponentKey(toolNumber, kSortTool, kMatchesItem, slot),
                             set->matches) ||
            !writeMatchArray(binary, capacity, binaryLength, componentCount,
                             toolComponentKey(toolNumber, kSortTool, kNearMatchesItem, slot),
                             set->nearMatches))
            return false;
    }
    if (addXMLFloat(node, kExecutionTimeKey, myResultExecutionTimeMS) == nullptr)
        return false;
    HeapArray<int32_t> values(kSortSlots, XmlSession::heap());
    // Unlike the entries above, these lists hold a value for each slot from 0 up, filled or not,
    // so the position in the list is the slot index. The one array serves all three keys, and its
    // count must go back to 0 or the next list would start with the values of the previous one.
    auto addList = [&](const char* key, const int32_t* perSlot) {
        values.count = 0;
        for (int32_t slot = 0; slot < kSortSlots; ++slot)
            values.append(perSlot[slot]);
        return addXMLIntList(node, key, values) != nullptr;
    };
    return addList(kMatchCountKey, slotMatchCount) && addList(kMinQualityKey, slotMinQuality) &&
           addList(kMaxQualityKey, slotMaxQuality);
}

// Patterns are read one at a time through the working slot: loadPattern fills the working pattern
// and commitPattern then stores it in the slot named by the entry. Entries before a failing one
// have already been committed and stay in the tool when false is returned.
bool SortTool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                  uint32_t binaryLength, Inspection& inspection,
                                  int32_t toolNumber) {
    if (!SpatialTool::loadToolParameters(node, binary, binaryLength, inspection, toolNumber) ||
        !loadSearchNumbers(node))
        return false;
    const TiXmlElement* list = findXMLNode(node, kPatternListNode);
    // A missing list is worth a warning but not a failure, so the tool loads without stored
    // patterns. A faulty entry in a list that is present does fail the load.
    if (list == nullptr) {
        xmlLoadToolWarning(kSortTool, "%s is missing.", kPatternListNode);
        return true;
    }
    for (const TiXmlElement* entry = findXMLNode(list, kPatternNode); entry != nullptr;
         entry = nextXMLNode(entry)) {
        // A pattern without its slot number has none of the stored slots.
        int32_t slot = kWorkingSlot;
        readXMLInt(entry, kSlotKey, slot);
        if (!isStoredSlot(slot))
            return xmlLoadToolFailure(kSortTool, "Pattern slot number (%d) out of bounds.", slot);
        // Refuses to replace a pattern, which catches a document that names one slot twice. It
        // also means that the slots must be empty before a load starts.
        if (patterns[slot] != nullptr)
            return xmlLoadToolFailure(kSortTool,
                                      "Pattern slot number (%d) already contains a pattern.", slot);
        if (!loadPattern(entry, binary, binaryLength, toolNumber, slot)) {
            // The target may be partly filled by now, so it is dropped from the working pattern. A
            // name or region that was already read stays there.
            if (patterns[kWorkingSlot] != nullptr)
                patterns[kWorkingSlot]->target.clear();
            return xmlLoadToolFailure(kSortTool, "Problem loading pattern into slot %d.", slot);
        }
        if (commitPattern(slot) != kToolOk)
            return xmlLoadToolFailure(kSortTool, "Error while committing read patterninto slot %d.",
                                      slot);
    }
    return true;
}

// Into the working pattern. The name is taken as it was stored, so a
// pattern committed without one still loads.
bool SortTool::loadPattern(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                           int32_t toolNumber, int32_t slot) {
    // The working pattern has to exist beforehand, as it is filled here and not created.
    SortPattern* working = patterns[kWorkingSlot];
    if (working == nullptr)
        return false;
    working->target.clear();
    // The region is read into a local first, so a failed read leaves the working pattern's own
    // region as it was.
    VC::MaskedGenericShape region;
    if (!readXMLWideString(node, kNameKey, working->name, kToolNameUnits) ||
        readXMLMaskedShape(node, kRegionKey, region) != kXmlRead)
        return false;
    working->region = region;
    // The type id and slot must be the ones that savePatternNode was given, because the components
    // are found by them.
    return loadPatternNode(node, binary, binaryLength, toolNumber, kSortTool, slot,
                           working->target);
}

bool SortTool::loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                               uint32_t binaryLength, int32_t toolNumber) {
    // Clearing comes before any reading because loadResultSet fails on a slot that still holds a
    // set.
    clearResults();
    if (!SpatialTool::loadToolResults(node, binary, binaryLength, toolNumber))
        return false;
    // For a tool that has not run, the load succeeds here, without a warning about result lists it
    // has no need of.
    if (myResultStatus == kToolNotRun)
        return true;
    const TiXmlElement* list = findXMLNode(node, kResultListNode);
    if (list == nullptr)
        xmlLoadToolWarning(kSortTool, "%s is missing.", kResultListNode);
    for (const TiXmlElement* entry = findXMLNode(list, kResultSetNode); entry != nullptr;
         entry = nextXMLNode(entry))
        if (!loadResultSet(entry, binary, binaryLength, toolNumber))
            return false;
    // At most one value a slot; a missing list leaves the cleared values.
    HeapArray<int32_t> values(kSortSlots, XmlSession::heap());
    // A list shorter than the number of slots overwrites just the first ones, and surplus values
    // are dropped. A list that cannot be read changes nothing and does not fail the load.
    auto readList = [&](const char* key, int32_t* perSlot) {
        if (readXMLIntList(node, key, values) == kXmlRead)
            std::copy(values.elements, values.elements + std::min(values.count, kSortSlots),
                      perSlot);
    };
    readList(kMatchCountKey, slotMatchCount);
    readList(kMinQualityKey, slotMinQuality);
    readList(kMaxQualityKey, slotMaxQuality);
    return true;
}

// Takes the slot number from the XML entry and uses it to find both match arrays in the binary
// block. A missing number, a slot outside the stored range and a slot named twice each fail the
// load.
bool SortTool::loadResultSet(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                             int32_t toolNumber) {
    int32_t slot = 0;
    if (!readXMLInt(node, kSlotKey, slot))
        return xmlLoadToolFailure(kSortTool, "%s is missing from %s.", kSlotKey, kResultListNode);
    if (!isStoredSlot(slot))
        return xmlLoadToolFailure(kSortTool, "%d is not a valid slot number.", slot);
    if (resultSets[slot] != nullptr)
        return xmlLoadToolFailure(kSortTool, "slot %d is not empty.", slot);
    SortResultSet* set = makeResultSet(slot);
    if (set == nullptr)
        return xmlLoadToolFailure(kSortTool, "Out of memory when loading result set.");
    if (readMatchArray(binary, binaryLength,
                       toolComponentKey(toolNumber, kSortTool, kMatchesItem, slot), set->matches) &&
        readMatchArray(binary, binaryLength,
                       toolComponentKey(toolNumber, kSortTool, kNearMatchesItem, slot),
                       set->nearMatches))
        return true;
    // A half-read set must not stay behind. The slot's pointer is reset together with the delete,
    // since it would otherwise point to freed memory and make the slot look filled.
    delete set;
    resultSets[slot] = nullptr;
    return xmlLoadToolFailure(kSortTool, "Error reading result set.");
}

} // namespace Insp
