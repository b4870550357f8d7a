#pragma once

#include "inspection/FeatureFindTool.h"
#include "inspection/ToolStatistics.h"
#include "vision/pattern/FeatureFindMatch.h"
#include "vision/pattern/FeatureFindTarget.h"
#include "vision/regions/MaskedGenericShape.h"

namespace VC {
class FeatureFindResults;
class GradientImage;
} // namespace VC

namespace Insp {

// Slot 0 is the working slot that teaches; 1 to 10 hold the stored patterns.
constexpr int32_t kWorkingSlot = 0;
constexpr int32_t kFirstStoredSlot = 1;
constexpr int32_t kLastStoredSlot = 10;
constexpr int32_t kSortSlots = kLastStoredSlot + 1;

inline bool isSlot(int32_t slot) {
    return slot >= kWorkingSlot && slot <= kLastStoredSlot;
}
inline bool isStoredSlot(int32_t slot) {
    return slot >= kFirstStoredSlot && slot <= kLastStoredSlot;
}

// Sort tool statuses.
constexpr int32_t kToolNoSearchResults = 20003;
constexpr int32_t kToolNoTaughtPattern = 10900;
constexpr int32_t kSortBadSlot = 20900;
constexpr int32_t kSortNoWorkingPattern = 20901;
constexpr int32_t kSortBadName = 20902;
constexpr int32_t kSortEmptySlot = 20903;
constexpr int32_t kSortBadMatchIndex = 20905;

// One pattern of a Sort tool, on the inspection's heap.
class SortPattern : public VC::Heapable {
public:
    explicit SortPattern(BlockHeap* heap);

    // 1 to 31 units.
    int32_t setName(const char16_t* text);
    int32_t setROI(const VC::MaskedGenericShape& shape);
    // Name, region and a deep copy of the target; false when the target's
    // storage cannot be had.
    bool assign(const SortPattern& other);
    // Prints the first difference.
    bool isEqual(const SortPattern& other) const;

    char16_t name[kToolNameUnits] = {};
    VC::MaskedGenericShape region;
    VC::FeatureFindTarget target;
};

// The matches and near matches a slot keeps, on the inspection's heap.
class SortResultSet : public VC::Heapable {
public:
    static constexpr int32_t kCapacity = 25;

    explicit SortResultSet(BlockHeap* heap);

    bool hasStorage() const { return !matches.allocationFailed && !nearMatches.allocationFailed; }
    void clear();
    // False when the copies' storage cannot be had.
    bool assign(const SortResultSet& other);
    // Prints the first difference.
    bool isEqual(const SortResultSet& other) const;

    VC::MatchList matches;
    VC::MatchList nearMatches;
};

// The counts of the whole tool and of each stored slot.
struct SortStatistics {
    void reset();

    CountStatistics overall;
    IntMinMaxTracker slotCount[kLastStoredSlot];
    IntMinMaxTracker slotMeasure[kLastStoredSlot];
};

// Tells which of up to ten stored patterns each object in the image is: each
// pattern is searched on its own, then the places found are handed, best
// explained first, to the pattern that explains them, whose edges are taken
// away before the others are judged again.
class SortTool : public FeatureFindTool {
public:
    SortTool(const char16_t* toolName, BlockHeap* toolHeap);
    ~SortTool() override;

    int32_t getToolType() const override { return kSortTool; }
    int32_t validateParameters() override;
    void setDefaultParameters() override;
    void clearResults() override;
    void printParameters() const override;
    void printResults() const override;
    bool isEqualForRegression(const Tool& other, bool compareParameters,
                              bool compareResults) const override;
    // The grey level and the gradient level of every taught stored pattern.
    void requestPyramidLevels(bool* levelFlags) const override;
    int32_t copyParameters(const Tool& source, Inspection& target) override;
    int32_t copyResults(const Tool& source) override;
    int32_t run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) override;
    bool saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                            uint32_t& binaryLength, uint32_t& componentCount,
                            int32_t toolNumber) const override;
    bool saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                         uint32_t& binaryLength, uint32_t& componentCount,
                         int32_t toolNumber) const override;
    bool loadToolParameters(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                            Inspection& inspection, int32_t toolNumber) override;
    bool loadToolResults(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                         int32_t toolNumber) override;
    bool hasPatternInSlot(int32_t slot) const override;
    int32_t getSlotMatchCount(int32_t slot) const override { return getMatchCount(slot); }
    void resetStatistics() override { statistics.reset(); }
    void updateStatistics(bool passed) override;
    void copyStatistics(const Tool& source) override;
    // The stored patterns are dropped: they must be taught again.
    int32_t changeLevel(int32_t level) override;

    int32_t setPattern(int32_t slot, const SortPattern& pattern);
    int32_t commitPattern(int32_t slot);
    int32_t deletePattern(int32_t slot);
    const SortPattern* getPattern(int32_t slot) const;
    const SortResultSet* getResultSet(int32_t slot) const;

    // Slots 0 to 10; 0 and -1 for any other.
    int32_t getMatchCount(int32_t slot) const;
    int32_t getMaxQuality(int32_t slot) const;
    int32_t getMinQuality(int32_t slot) const;
    // Over the stored slots.
    int32_t getTotalMatchCount() const;
    int32_t getOverallMaxQuality() const;
    int32_t getOverallMinQuality() const;
    // The slot pattern's region placed at a match (or near match): its
    // centre on the match and turned by the match's angle.
    int32_t getMatchROI(int32_t slot, int32_t index, bool nearMatch,
                        VC::MaskedGenericShape& region) const;

    SortStatistics statistics;
    SortPattern* patterns[kSortSlots] = {};
    SortResultSet* resultSets[kSortSlots] = {};
    int32_t slotMatchCount[kSortSlots] = {};
    int32_t slotMinQuality[kSortSlots] = {};
    int32_t slotMaxQuality[kSortSlots] = {};

protected:
    SearchDefaults searchDefaults() const override;

private:
    int32_t teachWorkingPattern(VC::Album& images, VC::VisionRunContext& context,
                                VC::FeatureFindBladeParameters& parameters,
                                VC::FeatureFindResults& results);
    int32_t searchStoredPatterns(VC::Album& images, const Inspection& inspection, double start,
                                 VC::VisionRunContext& context,
                                 VC::FeatureFindBladeParameters& parameters,
                                 VC::FeatureFindResults* results);
    int32_t sortCandidates(VC::Album& images, const Inspection& inspection,
                           VC::VisionRunContext& context, const VC::FeatureFindResults* results);
    void accept(int32_t slot, const VC::FeatureFindMatch& match);
    bool timedOut(const Inspection& inspection) const;
    SortResultSet* makeResultSet(int32_t slot);
    void deletePatterns(int32_t first);
    void deleteResultSets(int32_t first);
    bool loadPattern(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                     int32_t toolNumber, int32_t slot);
    bool loadResultSet(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                       int32_t toolNumber);
};

} // namespace Insp
