/*
 * Finds several taught patterns in one image and decides which pattern each place belongs to. A
 * working slot is taught from the image and committed to a stored slot; a run then either teaches
 * the working slot or searches the stored ones. The searches' finds are pooled as candidates. The
 * strongest is accepted, its edges are erased from a copy of the gradient image and the rest are
 * scored again, so that two patterns do not both claim the same edges. Patterns, result sets and
 * slot figures share the slot as index, and the tool owns the objects its slots point to.
 */
#include "inspection/SortTool.h"

#include "inspection/Inspection.h"
#include "inspection/SensorToolForms.h"
#include "vision/base/WideString.h"
#include "vision/base/WorkBuffer.h"
#include "vision/images/Album.h"
#include "vision/images/ImagePyramid.h"
#include "vision/pattern/FeatureFindBladeParameters.h"
#include "vision/pattern/FeatureFindResults.h"
#include "vision/pattern/FeatureFinder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace Insp {

namespace {

constexpr char kPrefix[] = "SORT TOOL COMPARISON: ";
// Every pattern searches with the edge thresholds the sensor was built for,
// whatever the inspection's.
constexpr int32_t kWeakThreshold = 40;
constexpr int32_t kMediumThreshold = 80;
constexpr int32_t kStrongThreshold = 120;
// With 25 matches and 25 near matches per pattern, four patterns fill this exactly.
constexpr int32_t kCandidateCapacity = 200;
// Sorting stops when less time than this is left.
constexpr double kTimeMarginMs = 7.0;
// Pi divided by 180; 90 degrees becomes about 1.5708.
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int32_t kListIndent = 16;

// Reserves at least kCapacity entries even for a short source, so the copy has the room a fresh
// result set has. A source of 3 matches still gets space for kCapacity.
bool copyMatches(const VC::MatchList& source, VC::MatchList& copy) {
    if (!copy.reset(std::max(source.count, SortResultSet::kCapacity)))
        return false;
    for (int32_t i = 0; i < source.count; ++i)
        copy.append(source[i]);
    return true;
}

// Appends while there is room; a full list raises the truncation flag.
void keep(VC::MatchList* list, const VC::FeatureFindMatch& match, uint8_t& truncated) {
    // accept passes null when the slot's result set could not be had; it has raised the allocation
    // flag by then.
    if (list == nullptr)
        return;
    if (list->isFull())
        truncated = 1;
    else
        list->append(match);
}

// Matches lie at the tool's level, the patterns one level coarser.
VC::FeatureFindMatch atPatternLevel(const VC::FeatureFindMatch& match) {
    // Halves the position on a copy, so the caller's match stays at the tool's level: (120, 80)
    // becomes (60, 40). Angle and quality carry over.
    VC::FeatureFindMatch half = match;
    half.position = VC::FloatPoint(match.position.x * 0.5f, match.position.y * 0.5f);
    half.fixedPoseValid = 0;
    return half;
}

// Edges the match found minus those it did not.
int64_t edgeScore(const VC::FeatureFindMatch& match, const VC::FeatureFindTarget& target) {
    // With 50 edges, a quality of 80 means 40 found and 10 missed, a score of 30; a quality of 40
    // would give -10 and is raised to 0. A large pattern thus outranks a small one of equal
    // quality above 50. The 64-bit count keeps the product from overflowing.
    const int64_t edges = target.edges.count;
    const int64_t found = match.quality * edges / 100;
    return std::max<int64_t>(0, 2 * found - edges);
}

// One place found for a slot's pattern while the places are sorted out.
struct Candidate : VC::Heapable {
    // Index into the tool's patterns, through which the sorting reaches the target that belongs to
    // this match.
    int32_t slot = 0;
    VC::FeatureFindMatch match;
    uint8_t used = 0;
};

using CandidateList = HeapArray<Candidate>;

} // namespace

// Patterns and result sets.

SortPattern::SortPattern(BlockHeap* heap) : target(heap, 0, 0) {}

// Accepts 1 to kToolNameLength characters and leaves the old name in place on a refusal. The name
// is emptied first because wideStrCat appends to what is there.
int32_t SortPattern::setName(const char16_t* text) {
    const int32_t length = text != nullptr ? wideStrLen(text) : 0;
    if (length < 1 || length > kToolNameLength)
        return kSortBadName;
    name[0] = u'\0';
    wideStrCat(name, text);
    return kToolOk;
}

// Refuses a region without a shape, which validateParameters would otherwise report for the whole
// tool once the pattern is stored.
int32_t SortPattern::setROI(const VC::MaskedGenericShape& shape) {
    if (shape.primary.getTypeId() == VC::kShapeTypeNil)
        return kToolInvalidParameters;
    region = shape;
    return kToolOk;
}

// Name and region are copied before the target, the only step that can report failure; on false
// the first two have already changed.
bool SortPattern::assign(const SortPattern& other) {
    if (&other == this)
        return true;
    std::memcpy(name, other.name, sizeof name);
    region = other.region;
    return target.assign(other.target);
}

// The conditions are joined by ||, so comparing stops at the first difference and prints one
// message.
bool SortPattern::isEqual(const SortPattern& other) const {
    return !(printDifference(wideStrCmp(name, other.name) != 0,
                             "SORT PATTERN COMPARISON: names not equal\n") ||
             printDifference(!region.isEqual(other.region),
                             "SORT PATTERN COMPARISON: ROIs not equal\n") ||
             printDifference(!target.isEqual(other.target),
                             "SORT PATTERN COMPARISON: Targets not equal\n"));
}

// Both lists allocate here, and a constructor cannot return a failure, so makeResultSet asks
// hasStorage afterwards.
SortResultSet::SortResultSet(BlockHeap* heap)
    : matches(kCapacity, heap), nearMatches(kCapacity, heap) {}

// Only the counts go to zero; the storage stays for the next results.
void SortResultSet::clear() {
    matches.count = 0;
    nearMatches.count = 0;
}

bool SortResultSet::assign(const SortResultSet& other) {
    return &other == this ||
           (copyMatches(other.matches, matches) && copyMatches(other.nearMatches, nearMatches));
}

// Sizes are compared first, which keeps the indexing into the other set's lists within range.
bool SortResultSet::isEqual(const SortResultSet& other) const {
    if (matches.count != other.matches.count || nearMatches.count != other.nearMatches.count) {
        std::printf("SORT RESULT SET COMPARISON: myMatches SIZES not equal\n");
        return false;
    }
    for (int32_t i = 0; i < matches.count; ++i)
        if (!matches[i].isEqual(other.matches[i])) {
            std::printf("SORT RESULT SET COMPARISON myMatches[%d] not equal\n", i);
            return false;
        }
    for (int32_t i = 0; i < nearMatches.count; ++i)
        if (!nearMatches[i].isEqual(other.nearMatches[i])) {
            std::printf("SORT RESULT SET COMPARISON myNearMatches[%d] not equal\n", i);
            return false;
        }
    return true;
}

// The slot arrays hold stored slots only, shifted down by kFirstStoredSlot as updateStatistics
// indexes them.
void SortStatistics::reset() {
    overall.reset();
    for (int32_t i = 0; i < kLastStoredSlot; ++i) {
        slotCount[i].reset();
        slotMeasure[i].reset();
    }
}

// The tool.

SortTool::SortTool(const char16_t* toolName, BlockHeap* toolHeap)
    : FeatureFindTool(toolName, toolHeap) {
    // The slot pointers must be null before this point, because makeResultSet and
    // setDefaultParameters delete what they find in them. The working pattern may be null after a
    // failed allocation, so its users check it.
    patterns[kWorkingSlot] = new (toolHeap) SortPattern(toolHeap);
    makeResultSet(kWorkingSlot);
    setDefaultParameters();
    clearResults();
}

SortTool::~SortTool() {
    deletePatterns(kWorkingSlot);
    deleteResultSets(kWorkingSlot);
}

// Reads the shared record on each call, so it follows a later SetProductDefaults.
SearchDefaults SortTool::searchDefaults() const {
    const SortDefaults& d = GetSortDefaults();
    return {d.qualityThreshold, d.rotationRangeDegrees, d.timeoutMs};
}

// Deletes from the given slot to the last. Starting at kFirstStoredSlot spares the working
// pattern; starting at kWorkingSlot takes that too. The pointers are set to null so that a later
// delete or lookup finds an empty slot.
void SortTool::deletePatterns(int32_t first) {
    for (int32_t slot = first; slot <= kLastStoredSlot; ++slot) {
        delete patterns[slot];
        patterns[slot] = nullptr;
    }
}

void SortTool::deleteResultSets(int32_t first) {
    for (int32_t slot = first; slot <= kLastStoredSlot; ++slot) {
        delete resultSets[slot];
        resultSets[slot] = nullptr;
    }
}

// Replaces the slot's set with an empty one. A set whose lists got no storage is deleted at once,
// so a non-null slot has usable lists; on null the slot is empty and its old results are gone.
SortResultSet* SortTool::makeResultSet(int32_t slot) {
    delete resultSets[slot];
    auto* set = new (heap) SortResultSet(heap);
    if (set != nullptr && !set->hasStorage()) {
        delete set;
        set = nullptr;
    }
    resultSets[slot] = set;
    return set;
}

// One stored pattern without a region fails the whole tool, whereas an untaught one is tolerated
// as long as another is usable. The region check comes before the taught check, so it decides the
// status when both apply.
int32_t SortTool::validateParameters() {
    const int32_t status = SpatialTool::validateParameters();
    if (status != kToolOk)
        return status;
    bool taught = false;
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot) {
        const SortPattern* p = patterns[slot];
        if (p == nullptr)
            continue;
        if (p->region.primary.getTypeId() == VC::kShapeTypeNil)
            return kToolInvalidParameters;
        taught = taught || p->target.isUsable();
    }
    if (!taught)
        return kToolNoTaughtPattern;
    return searchNumbersValid() ? kToolOk : kToolInvalidParameters;
}

// Stored patterns are deleted, but the working pattern keeps its name and region and loses only
// its trained target.
void SortTool::setDefaultParameters() {
    SpatialTool::setDefaultParameters();
    setDefaultSearchNumbers();
    if (patterns[kWorkingSlot] != nullptr)
        patterns[kWorkingSlot]->target.clear();
    deletePatterns(kFirstStoredSlot);
}

// Keeps the working set's storage and deletes the stored sets. A quality of -1 means no match,
// which the overall figures and the getters rely on. accept counts upwards from the zeros set
// here.
void SortTool::clearResults() {
    SpatialTool::clearResults();
    if (resultSets[kWorkingSlot] != nullptr)
        resultSets[kWorkingSlot]->clear();
    deleteResultSets(kFirstStoredSlot);
    for (int32_t slot = 0; slot < kSortSlots; ++slot) {
        slotMatchCount[slot] = 0;
        slotMinQuality[slot] = -1;
        slotMaxQuality[slot] = -1;
    }
}

void SortTool::printParameters() const {
    SpatialTool::printParameters();
    printSearchNumbers();
    printTimeout();
    std::printf("    Patterns\n");
    for (int32_t slot = 0; slot < kSortSlots; ++slot) {
        std::printf("        Slot %02d: ", slot);
        const SortPattern* p = patterns[slot];
        if (p == nullptr) {
            std::printf("Empty\n");
            continue;
        }
        std::printf("'");
        printWideStr(p->name);
        std::printf("'\n");
        printRegion("            roi: ", p->region, "                mask %d: ");
        std::printf("            target: ");
        printTarget(p->target);
    }
}

void SortTool::printResults() const {
    SpatialTool::printResults();
    // A run that did not succeed prints only the common part, even if some places were accepted
    // before it stopped.
    if (myResultStatus != kToolOk)
        return;
    std::printf("    Patterns\n");
    for (int32_t slot = 0; slot < kSortSlots; ++slot) {
        std::printf("        Slot %02d: ", slot);
        const SortResultSet* set = resultSets[slot];
        if (set == nullptr) {
            std::printf("Empty\n");
            continue;
        }
        std::printf("'");
        if (patterns[slot] != nullptr)
            printWideStr(patterns[slot]->name);
        std::printf("'\n");
        printMatchList("            matches: ", set->matches, kListIndent, true);
        printMatchList("            near matches: ", set->nearMatches, kListIndent, true);
    }
}

// Compares stored slots only; the working pattern and its results do not affect the answer. The
// tool type is checked before the cast, which would be invalid for another kind of tool.
bool SortTool::isEqualForRegression(const Tool& other, bool compareParameters,
                                    bool compareResults) const {
    if (!SpatialTool::isEqualForRegression(other, compareParameters, compareResults) ||
        other.getToolType() != kSortTool)
        return false;
    const auto& o = static_cast<const SortTool&>(other);
    if (compareParameters) {
        if (searchNumbersDiffer(o, kPrefix))
            return false;
        for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot) {
            const SortPattern* a = patterns[slot];
            const SortPattern* b = o.patterns[slot];
            // Both null or both set passes, so testing one pointer is enough before using the two
            // below.
            if ((a == nullptr) != (b == nullptr)) {
                std::printf("%sone tool has a NULL pattern (%d) tool but the other doesn't\n",
                            kPrefix, slot);
                return false;
            }
            if (a != nullptr && !a->isEqual(*b)) {
                std::printf("%spatterns (%d) not equal\n", kPrefix, slot);
                return false;
            }
        }
    }
    if (!compareResults)
        return true;
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot) {
        const SortResultSet* a = resultSets[slot];
        const SortResultSet* b = o.resultSets[slot];
        if ((a == nullptr) != (b == nullptr)) {
            std::printf("%sone tool has a NULL result set (%d) tool but the other doesn't\n",
                        kPrefix, slot);
            return false;
        }
        if (a != nullptr && !a->isEqual(*b)) {
            std::printf("%sresult set (%d) not equal\n", kPrefix, slot);
            return false;
        }
        if (slotMatchCount[slot] != o.slotMatchCount[slot] ||
            slotMinQuality[slot] != o.slotMinQuality[slot] ||
            slotMaxQuality[slot] != o.slotMaxQuality[slot]) {
            std::printf("%sresult (%d) not equal\n", kPrefix, slot);
            return false;
        }
    }
    return true;
}

// Flags are only raised here, so requests already in the array survive. The array must reach index
// kPyramidLevels plus the highest target level.
void SortTool::requestPyramidLevels(bool* levelFlags) const {
    SpatialTool::requestPyramidLevels(levelFlags);
    if (levelFlags == nullptr)
        return;
    // The gradient levels follow the grey levels in the caller's array.
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot)
        if (patterns[slot] != nullptr && patterns[slot]->target.isUsable())
            levelFlags[VC::kPyramidLevels + patterns[slot]->target.level] = true;
}

// Starts from defaults so that slots empty in the source end up empty here. A source of another
// type passes on only the common parameters. When memory runs out, the slots copied so far remain.
int32_t SortTool::copyParameters(const Tool& source, Inspection& target) {
    setDefaultParameters();
    const int32_t status = SpatialTool::copyParameters(source, target);
    if (status != kToolOk || source.getToolType() != kSortTool)
        return status;
    const auto& s = static_cast<const SortTool&>(source);
    copySearchNumbers(s);
    statistics = s.statistics;
    for (int32_t slot = kWorkingSlot; slot <= kLastStoredSlot; ++slot)
        if (s.patterns[slot] != nullptr && setPattern(slot, *s.patterns[slot]) != kToolOk)
            return kToolCopyOutOfMemory;
    return kToolOk;
}

// Clears first, so slots without a set in the source stay empty. Figures are copied before the
// sets and therefore remain even if a set cannot be had.
int32_t SortTool::copyResults(const Tool& source) {
    clearResults();
    SpatialTool::copyResults(source);
    if (source.getToolType() != kSortTool)
        return kToolOk;
    const auto& s = static_cast<const SortTool&>(source);
    std::copy(std::begin(s.slotMatchCount), std::end(s.slotMatchCount), slotMatchCount);
    std::copy(std::begin(s.slotMinQuality), std::end(s.slotMinQuality), slotMinQuality);
    std::copy(std::begin(s.slotMaxQuality), std::end(s.slotMaxQuality), slotMaxQuality);
    for (int32_t slot = kWorkingSlot; slot <= kLastStoredSlot; ++slot) {
        if (s.resultSets[slot] == nullptr)
            continue;
        // The working set survived clearResults and is reused; stored slots were emptied and need
        // a new one.
        SortResultSet* set = slot == kWorkingSlot && resultSets[slot] != nullptr
                                 ? resultSets[slot]
                                 : makeResultSet(slot);
        if (set == nullptr || !set->assign(*s.resultSets[slot])) {
            // The set is the slot's own object, so the slot must be nulled with it or the
            // destructor would delete it twice.
            delete set;
            resultSets[slot] = nullptr;
            return kToolCopyOutOfMemory;
        }
    }
    return kToolOk;
}

// Running.

int32_t SortTool::run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) {
    // Working memory comes from the second heap, not the tool's own, and is given back before the
    // run returns.
    BlockHeap* scratch = context.secondHeap;
    auto* parameters = new (scratch) VC::FeatureFindBladeParameters();
    // Whatever was taken goes back when a later one cannot be had.
    VC::FeatureFindResults results[kSortSlots];
    // Once one allocation fails the remaining ones are not tried. The results array frees itself
    // on return, but the parameters must be deleted by hand on this path and at the end.
    bool allocated = parameters != nullptr;
    for (VC::FeatureFindResults& r : results)
        allocated = allocated && r.reallocate(scratch);
    if (!allocated) {
        delete parameters;
        myResultStatus = kToolNoSearchResults;
        return myResultStatus;
    }
    const double start = inspection.getTotalInspectionTime();
    // A tool level below the album's own level asks for an image finer than the album starts with.
    if (myParamLevel < images.level) {
        myResultStatus = kToolLevelBelowBase;
    } else {
        fillSearchParameters(images, myParamLevel, *parameters);
        // Finest and coarsest are equal, so patterns are trained at exactly one level, the one
        // above the tool's: level 0 trains at 1. This is why atPatternLevel halves positions.
        parameters->finestTrainingLevel = myParamLevel + 1;
        parameters->coarsestTrainingLevel = myParamLevel + 1;
        parameters->weakThreshold = kWeakThreshold;
        parameters->mediumThreshold = kMediumThreshold;
        parameters->strongThreshold = kStrongThreshold;
        parameters->timeUsedMs = static_cast<float>(inspection.getTotalInspectionTime() - start);
        myResultStatus =
            teachFlag
                ? teachWorkingPattern(images, context, *parameters, results[kWorkingSlot])
                : searchStoredPatterns(images, inspection, start, context, *parameters, results);
    }
    delete parameters;
    myResultExecutionTimeMS = static_cast<float>(inspection.getTotalInspectionTime() - start);
    return myResultStatus;
}

int32_t SortTool::teachWorkingPattern(VC::Album& images, VC::VisionRunContext& context,
                                      VC::FeatureFindBladeParameters& parameters,
                                      VC::FeatureFindResults& results) {
    // Trains the working slot in place and keeps what the training found in the same image. Only
    // the first kCapacity matches count towards the figures: 30 found with a capacity of 25 gives
    // a count of 25 and raises the overflow flag. Cut near matches raise nothing.
    SortPattern* working = patterns[kWorkingSlot];
    if (working == nullptr)
        return kSortNoWorkingPattern;
    // The old target is dropped before training, so a failed attempt does not leave the earlier
    // pattern in place.
    working->target.clear();
    parameters.patternRegion = working->region;
    parameters.timeOutMs = -1.0f;
    context.featureFinder.train(images, parameters, working->target, results);
    takeLimitFlags(results.limits);

    const VC::MatchList& found = results.matches;
    const int32_t n = std::min(SortResultSet::kCapacity, found.count);
    // Figures are set before the result set is made and stay valid if that allocation fails. The
    // check on n keeps the quality functions off an empty list.
    slotMatchCount[kWorkingSlot] = n;
    slotMinQuality[kWorkingSlot] = n > 0 ? VC::minQuality(found, n) : -1;
    slotMaxQuality[kWorkingSlot] = n > 0 ? VC::maxQuality(found, n) : -1;
    if (found.count > SortResultSet::kCapacity)
        resultOverflow = 1;
    SortResultSet* set = makeResultSet(kWorkingSlot);
    if (set == nullptr)
        return kToolOutOfMemory;
    for (int32_t i = 0; i < n; ++i)
        set->matches.append(found[i]);
    for (int32_t i = 0; i < std::min(SortResultSet::kCapacity, results.nearMatches.count); ++i)
        set->nearMatches.append(results.nearMatches[i]);
    return featureFindToolStatus(results.status);
}

// A pattern whose search failed has no candidates; the searches' statuses
// are not the tool's.
int32_t SortTool::searchStoredPatterns(VC::Album& images, const Inspection& inspection,
                                       double start, VC::VisionRunContext& context,
                                       VC::FeatureFindBladeParameters& parameters,
                                       VC::FeatureFindResults* results) {
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot) {
        const SortPattern* p = patterns[slot];
        if (p == nullptr)
            continue;
        // Refreshed for each slot, so a later search is told the time the earlier ones have used.
        // The shared parameters also need the slot's own region each time.
        parameters.timeUsedMs = static_cast<float>(inspection.getTotalInspectionTime() - start);
        parameters.patternRegion = p->region;
        context.featureFinder.search(images, parameters, p->target, results[slot]);
        takeLimitFlags(results[slot].limits);
    }
    return sortCandidates(images, inspection, context, results);
}

bool SortTool::timedOut(const Inspection& inspection) const {
    // With a time-out of 2000 ms this turns true once the total passes 1993 ms. The clock is the
    // whole inspection's, not only this tool's run.
    return myParamTimeout - inspection.getTotalInspectionTime() < kTimeMarginMs;
}

// Files one place under its slot. Below the quality threshold it goes to the near matches and
// leaves count and qualities alone. At or above it, the place is counted even when the list is
// full or could not be had, so the count can exceed the number of kept entries.
void SortTool::accept(int32_t slot, const VC::FeatureFindMatch& match) {
    const int32_t quality = match.quality;
    SortResultSet* set = resultSets[slot] != nullptr ? resultSets[slot] : makeResultSet(slot);
    if (set == nullptr)
        resultAllocationFailed = 1;
    if (quality < myParamMatchQualityThreshold) {
        keep(set != nullptr ? &set->nearMatches : nullptr, match, resultTruncated);
        return;
    }
    // The first match sets both qualities, because the -1 left by clearResults would otherwise
    // remain the minimum.
    if (++slotMatchCount[slot] == 1) {
        slotMinQuality[slot] = quality;
        slotMaxQuality[slot] = quality;
    } else {
        slotMinQuality[slot] = std::min(slotMinQuality[slot], quality);
        slotMaxQuality[slot] = std::max(slotMaxQuality[slot], quality);
    }
    keep(set != nullptr ? &set->matches : nullptr, match, resultTruncated);
}

namespace {

// The first 25 matches of each slot, then the first 25 near matches of each;
// a full list takes each further one in its last place. Matches cut off
// raise the overflow flag.
void collectCandidates(const VC::FeatureFindResults* results, SortPattern* const* patterns,
                       CandidateList& candidates, uint8_t& overflow) {
    // Two passes put the matches of all patterns ahead of any near match, so near matches are the
    // first to suffer when the list runs full.
    for (const bool near : {false, true}) {
        for (int32_t slot = 0; slot < kSortSlots; ++slot) {
            if (patterns[slot] == nullptr)
                continue;
            const VC::MatchList& found = near ? results[slot].nearMatches : results[slot].matches;
            if (!near && found.count > SortResultSet::kCapacity)
                overflow = 1;
            for (int32_t i = 0; i < std::min(SortResultSet::kCapacity, found.count); ++i) {
                Candidate c;
                c.slot = slot;
                c.match = found[i];
                candidates.append(c);
            }
        }
    }
}

// Closes the gaps in place and keeps the order. The write index never passes the read index, so no
// unread entry is lost: with flags 0, 1, 0 the third entry moves to second place and the count
// becomes 2.
void removeUsed(CandidateList& candidates) {
    int32_t kept = 0;
    for (int32_t i = 0; i < candidates.count; ++i)
        if (!candidates[i].used)
            candidates[kept++] = candidates[i];
    candidates.count = kept;
}

} // namespace

int32_t SortTool::sortCandidates(VC::Album& images, const Inspection& inspection,
                                 VC::VisionRunContext& context,
                                 const VC::FeatureFindResults* results) {
    // Greedy assignment: take the best candidate, erase its edges, score the others on what is
    // left, drop the weak ones and repeat. Each full round removes at least the accepted
    // candidate, so the loop ends.
    BlockHeap* scratch = context.secondHeap;
    CandidateList candidates(kCandidateCapacity, scratch);
    if (candidates.allocationFailed)
        return kToolOutOfMemory;
    // Old stored sets go first; accept makes a new one for a slot when its first place arrives, so
    // a slot without places stays null.
    deleteResultSets(kFirstStoredSlot);
    collectCandidates(results, patterns, candidates, resultOverflow);
    if (candidates.count == 0)
        return kToolOk;
    // Candidates below this floor are dropped. Those at or above it but short of the tool's
    // threshold are still accepted, as near matches.
    const int32_t floor = VC::featureFindCoarseQuality(myParamMatchQualityThreshold);
    auto targetOf = [this](const Candidate& c) -> const VC::FeatureFindTarget& {
        return patterns[c.slot]->target;
    };

    // The edges the accepted places explain are taken from a copy of the
    // gradient level the patterns were searched at.
    const int32_t level = targetOf(candidates[0]).level;
    // One copied level serves every candidate, so the stored patterns must share the first one's
    // level. changeLevel keeps to this by deleting them when the scale changes.
    if (!VC::isPyramidLevel(level))
        return kToolInvalidGradientImage;
    const VC::GradientImage& source = images.gradient.levels[level];
    // Two bytes per gradient pixel. Erasing on a copy leaves the album's image unchanged for
    // whatever reads it next.
    const int64_t bytes = source.pixelCount() * 2;
    const VC::WorkBuffer buffer(scratch, bytes);
    if (buffer.data() == nullptr)
        return kToolOutOfMemory;
    std::memcpy(buffer.data(), source.pixels, static_cast<size_t>(bytes));
    VC::GradientImage work(buffer.words(), source.width, source.height);
    const VC::FeatureFinder& finder = context.featureFinder;

    while (candidates.count > 0) {
        int32_t best = 0;
        int64_t bestScore = -1;
        // The comparison is strict, so equal scores go to the earlier candidate; starting at -1
        // lets a score of 0 be chosen.
        for (int32_t i = 0; i < candidates.count; ++i) {
            const int64_t score = edgeScore(candidates[i].match, targetOf(candidates[i]));
            if (score > bestScore) {
                best = i;
                bestScore = score;
            }
        }
        // This reference is good only until removeUsed moves the entries. The test below can end
        // the loop only in the first round, since later rounds hold no candidate under the floor.
        Candidate& chosen = candidates[best];
        if (chosen.match.quality < floor)
            break;
        accept(chosen.slot, chosen.match);
        chosen.used = 1;
        // The work image lies at the patterns' level, so the match is halved first; accept was
        // given the original position.
        finder.eraseMatchedEdges(atPatternLevel(chosen.match), targetOf(chosen), work);
        for (int32_t i = 0; i < candidates.count; ++i) {
            Candidate& c = candidates[i];
            if (c.used)
                continue;
            // Only the quality is copied back. Taking the whole rescored match would leave the
            // position at half scale for the next round.
            VC::FeatureFindMatch rescored = atPatternLevel(c.match);
            finder.scoreMatch(targetOf(c), rescored, work);
            c.match.quality = rescored.quality;
            // Checked after each scoring, as one round may score many candidates. Places already
            // accepted stay in the result sets.
            if (timedOut(inspection))
                return kToolTimedOut;
        }
        for (int32_t i = 0; i < candidates.count; ++i)
            if (candidates[i].match.quality < floor)
                candidates[i].used = 1;
        removeUsed(candidates);
        if (timedOut(inspection))
            return kToolTimedOut;
    }
    return kToolOk;
}

// Slots.

int32_t SortTool::setPattern(int32_t slot, const SortPattern& pattern) {
    if (!isSlot(slot))
        return kSortBadSlot;
    // Remembers whether the object is new, so a failure removes only what this call created and an
    // existing pattern object stays in its slot.
    const bool created = patterns[slot] == nullptr;
    if (created)
        patterns[slot] = new (heap) SortPattern(heap);
    if (patterns[slot] != nullptr && patterns[slot]->assign(pattern))
        return kToolOk;
    if (created) {
        delete patterns[slot];
        patterns[slot] = nullptr;
    }
    return kToolOutOfMemory;
}

// Moves the pointer instead of copying, so the trained target needs no second allocation. The
// working slot then gets an empty pattern. If that allocation fails, the commit has still taken
// place and the working slot is null, which a further commit reports as kSortNoWorkingPattern.
int32_t SortTool::commitPattern(int32_t slot) {
    if (!isStoredSlot(slot))
        return kSortBadSlot;
    if (patterns[kWorkingSlot] == nullptr)
        return kSortNoWorkingPattern;
    delete patterns[slot];
    patterns[slot] = patterns[kWorkingSlot];
    patterns[kWorkingSlot] = new (heap) SortPattern(heap);
    return patterns[kWorkingSlot] != nullptr ? kToolOk : kToolOutOfMemory;
}

// Removes the pattern only; a result set from an earlier run stays in the slot, and getMatchROI
// then reports the slot as empty.
int32_t SortTool::deletePattern(int32_t slot) {
    if (!isStoredSlot(slot))
        return kSortBadSlot;
    if (patterns[slot] == nullptr)
        return kSortEmptySlot;
    delete patterns[slot];
    patterns[slot] = nullptr;
    return kToolOk;
}

// The tool keeps ownership, and the pointer ends with the slot's next commit, delete or reset.
// Null stands for a bad index as well as an empty slot.
const SortPattern* SortTool::getPattern(int32_t slot) const {
    return isSlot(slot) ? patterns[slot] : nullptr;
}

const SortResultSet* SortTool::getResultSet(int32_t slot) const {
    return isSlot(slot) ? resultSets[slot] : nullptr;
}

// False for the working slot even when it holds a pattern.
bool SortTool::hasPatternInSlot(int32_t slot) const {
    return isStoredSlot(slot) && patterns[slot] != nullptr;
}

int32_t SortTool::getMatchCount(int32_t slot) const {
    return isSlot(slot) ? slotMatchCount[slot] : 0;
}

// A bad index gives -1, the same as a slot without matches.
int32_t SortTool::getMaxQuality(int32_t slot) const {
    return isSlot(slot) ? slotMaxQuality[slot] : -1;
}

int32_t SortTool::getMinQuality(int32_t slot) const {
    return isSlot(slot) ? slotMinQuality[slot] : -1;
}

// The working slot's count comes from teaching and is left out.
int32_t SortTool::getTotalMatchCount() const {
    int32_t total = 0;
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot)
        total += slotMatchCount[slot];
    return total;
}

int32_t SortTool::getOverallMaxQuality() const {
    int32_t best = -1;
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot)
        best = std::max(best, slotMaxQuality[slot]);
    return best;
}

int32_t SortTool::getOverallMinQuality() const {
    // One above the highest percentage, so any real quality replaces it. Slots at 70, -1 and 85
    // give 70; if all are at -1, the 101 remains and is turned into -1.
    constexpr int32_t kNone = 101;
    int32_t worst = kNone;
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot)
        if (slotMinQuality[slot] >= 0)
            worst = std::min(worst, slotMinQuality[slot]);
    return worst <= 100 ? worst : -1;
}

// Places the pattern's region over one kept match. The output is reset first, so an error leaves
// an empty region and not the caller's old one. The index runs over kept entries, which can be
// fewer than getMatchCount says.
int32_t SortTool::getMatchROI(int32_t slot, int32_t index, bool nearMatch,
                              VC::MaskedGenericShape& region) const {
    region = VC::MaskedGenericShape();
    if (!isSlot(slot))
        return kSortBadSlot;
    const SortPattern* p = patterns[slot];
    const SortResultSet* set = resultSets[slot];
    if (p == nullptr || set == nullptr)
        return kSortEmptySlot;
    // Only the kept places can be shown.
    const VC::MatchList& list = nearMatch ? set->nearMatches : set->matches;
    if (index < 0 || index >= list.count)
        return kSortBadMatchIndex;
    const VC::FeatureFindMatch& m = list[index];
    VC::Transform t;
    // Shifts the trained centre onto the match: a centre at (100, 80) and a match at (130, 90)
    // give (30, 10). The rotation then turns about the match position.
    t.translation = VC::FloatPoint(m.position.x - p->target.centerBaseLevel.x,
                                   m.position.y - p->target.centerBaseLevel.y);
    t.rotationOrigin = m.position;
    t.rotationAngle = m.angle * kRadiansPerDegree;
    t.cosOfRotation = std::cos(t.rotationAngle);
    t.sinOfRotation = std::sin(t.rotationAngle);
    region = p->region;
    region.transform(t);
    return kToolOk;
}

// Stored patterns are deleted because they were trained for the old level; they have to be taught
// again. The working region is scaled and kept. A factor of 1 changes nothing, so the patterns
// survive.
int32_t SortTool::changeLevel(int32_t level) {
    float factor = 1.0f;
    const int32_t status = moveToLevel(level, factor);
    if (status != kToolOk || factor == 1.0f)
        return status;
    deletePatterns(kFirstStoredSlot);
    // A working region of no kind has nothing to scale.
    SortPattern* working = patterns[kWorkingSlot];
    if (working != nullptr && working->region.primary.getTypeId() != VC::kShapeTypeNil)
        working->region.scaleROI(factor);
    return kToolOk;
}

// Statistics.

void SortTool::updateStatistics(bool passed) {
    CountStatistics& overall = statistics.overall;
    const int32_t total = getTotalMatchCount();
    overall.count.update(total);
    // Without a match the qualities are -1 and would spoil the statistics. Otherwise the lowest
    // and the highest both go in, so matches at 70, 80 and 95 add 70 and 95.
    if (total > 0) {
        overall.measure.update(getOverallMinQuality());
        overall.measure.update(getOverallMaxQuality());
    }
    for (int32_t slot = kFirstStoredSlot; slot <= kLastStoredSlot; ++slot) {
        // The statistics arrays start at the first stored slot, so the slot number is shifted
        // down.
        const int32_t i = slot - kFirstStoredSlot;
        statistics.slotCount[i].update(slotMatchCount[slot]);
        if (slotMatchCount[slot] > 0) {
            statistics.slotMeasure[i].update(slotMinQuality[slot]);
            statistics.slotMeasure[i].update(slotMaxQuality[slot]);
        }
    }
    overall.update(passed, myResultExecutionTimeMS);
}

void SortTool::copyStatistics(const Tool& source) {
    // A source of another type leaves the current statistics as they are.
    if (source.getToolType() == kSortTool)
        statistics = static_cast<const SortTool&>(source).statistics;
}

} // namespace Insp
