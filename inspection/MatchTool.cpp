/*
 * Runs a pattern tool that either trains its target from a region of the image or searches the
 * image for that target. The run passes the tool's settings to the shared feature finder and, if
 * that succeeds, copies the finder's scratch results into lists on the tool's own heap. Counts and
 * qualities are taken from the full result, while the stored lists are capped. Those results then
 * feed statistics, regression comparison, copying and saving. Failed teaching and a real change of
 * level both drop the target, so the tool has to be taught again before it can search.
 */
#include "inspection/MatchTool.h"

#include "inspection/BinaryBlock.h"
#include "inspection/Inspection.h"
#include "inspection/PatternDocument.h"
#include "inspection/ResultList.h"
#include "inspection/SensorToolForms.h"
#include "inspection/XmlGeometry.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"
#include "vision/images/Album.h"
#include "vision/images/ImagePyramid.h"
#include "vision/pattern/FeatureFindBladeParameters.h"
#include "vision/pattern/FeatureFindResults.h"

#include <algorithm>
#include <cstdio>

namespace Insp {

namespace {

constexpr char kPrefix[] = "MATCH TOOL COMPARISON: ";
constexpr char kRegionKey[] = "PatternROI";
constexpr char kMatchCountKey[] = "ResultMatchCount";
constexpr char kMinQualityKey[] = "ResultMinQuality";
constexpr char kMaxQualityKey[] = "ResultMaxQuality";
constexpr char kExecutionTimeKey[] = "ExecutionTime";
// These item numbers go into the component keys of the binary blocks. Saving and loading must use
// the same ones, and they must stay distinct, or a list would be looked up under the wrong key.
constexpr uint8_t kMatchesItem = 8;
constexpr uint8_t kNearMatchesItem = 9;
constexpr uint8_t kExtraEdgesItem = 10;
// The Match tool's target is pattern 0 of its document.
constexpr int32_t kPatternNumber = 0;
// Indents of the second and later lines of the printed lists.
constexpr int32_t kMatchesIndent = 13;
// Each indent is the length of the label printed before its list: four blanks plus "matches: "
// make 13, four blanks plus "near matches: " make 18. Change them together with the labels in
// printResults.
constexpr int32_t kNearMatchesIndent = 18;

// Wraps the member comparison as a plain function, the form in which listsDiffer is given its
// element test.
bool sameMatch(const VC::FeatureFindMatch& a, const VC::FeatureFindMatch& b) {
    return a.isEqual(b);
}

} // namespace

// The lists start empty on the tool's heap. Defaults and clearing are called here because a base
// constructor cannot reach this class's overrides; by now the members they touch exist.
MatchTool::MatchTool(const char16_t* toolName, BlockHeap* toolHeap)
    : FeatureFindTool(toolName, toolHeap), myParamTarget(toolHeap, 0, 0),
      myResultMatches(0, toolHeap), myResultNearMatches(0, toolHeap),
      myResultExtraEdges(0, toolHeap) {
    setDefaultParameters();
    clearResults();
}

// The values are matched by position: quality threshold, rotation range in degrees, then timeout
// in milliseconds. Reordering the fields of SearchDefaults would silently mix them up.
SearchDefaults MatchTool::searchDefaults() const {
    const MatchDefaults& d = GetMatchDefaults();
    return {d.qualityThreshold, d.rotationRangeDegrees, d.timeoutMs};
}

// The first failure decides the status: the base checks, then the region and search numbers, then
// the target. A tool with both a nil region and an unusable target therefore reports invalid
// parameters, not an invalid pattern.
int32_t MatchTool::validateParameters() {
    const int32_t status = SpatialTool::validateParameters();
    if (status != kToolOk)
        return status;
    if (myParamPatternROI.primary.getTypeId() == VC::kShapeTypeNil || !searchNumbersValid())
        return kToolInvalidParameters;
    return myParamTarget.isUsable() ? kToolOk : kToolInvalidPattern;
}

// Clearing the target means that going back to defaults also discards what was taught.
void MatchTool::setDefaultParameters() {
    SpatialTool::setDefaultParameters();
    setDefaultSearchNumbers();
    myParamPatternROI = GetMatchDefaults().patternRegion;
    myParamTarget.clear();
}

// Only the counts of the lists are set to zero. The quality limits become -1, which means "no
// match measured", because updateStatistics accepts 0 as a real quality.
void MatchTool::clearResults() {
    SpatialTool::clearResults();
    myResultMatches.count = 0;
    myResultNearMatches.count = 0;
    myResultExtraEdges.count = 0;
    myResultMatchCount = 0;
    myResultPercentMatchMin = -1;
    myResultPercentMatchMax = -1;
}

void MatchTool::printParameters() const {
    SpatialTool::printParameters();
    printSearchNumbers();
    printRegion("    pattern roi: ", myParamPatternROI);
    std::printf("    target: ");
    printTarget(myParamTarget);
    printTimeout();
}

void MatchTool::printResults() const {
    SpatialTool::printResults();
    printMatchList("    matches: ", myResultMatches, kMatchesIndent, false);
    printMatchList("    near matches: ", myResultNearMatches, kNearMatchesIndent, false);
    std::printf("    extra edges: %d\n", myResultExtraEdges.count);
}

// The type is checked before the cast, so a tool of another kind compares as unequal instead of
// being read as a MatchTool.
bool MatchTool::isEqualForRegression(const Tool& other, bool compareParameters,
                                     bool compareResults) const {
    if (!SpatialTool::isEqualForRegression(other, compareParameters, compareResults) ||
        other.getToolType() != kMatchTool)
        return false;
    const auto& o = static_cast<const MatchTool&>(other);
    if (compareParameters &&
        (printDifference(!myParamPatternROI.isEqual(o.myParamPatternROI), kPrefix,
                         "myParamPatternROI") ||
         printDifference(!myParamTarget.isEqual(o.myParamTarget), kPrefix, "myParamTarget") ||
         searchNumbersDiffer(o, kPrefix)))
        return false;
    // Each check yields true on a difference and the chain stops at the first one, so later
    // members are not compared or reported. The execution time is left out here, as it varies
    // between otherwise equal runs.
    return !(compareResults &&
             (listsDiffer(myResultMatches, o.myResultMatches, sameMatch,
                          "MATCH TOOL COMPARISON: myResultMatches SIZES not equal\n",
                          "MATCH TOOL C OMPARISON: myResultMatches[%d] not equal\n") ||
              listsDiffer(myResultNearMatches, o.myResultNearMatches, sameMatch,
                          "MATCH TOOL COMPARISON: myResultNearMatches SIZES not equal\n",
                          "MATCH TOOL COMPARISON: myResultNearMatches[%d] not equal\n") ||
              listsDiffer(myResultExtraEdges, o.myResultExtraEdges, sameShortPoint,
                          "MATCH TOOL COMPARISON: myResultExtraEdges SIZES not equal\n",
                          "MATCH TOOL COMPARISON: myResultExtraEdges[%d] not equal\n") ||
              printDifference(myResultMatchCount != o.myResultMatchCount, kPrefix,
                              "myResultMatchCount") ||
              printDifference(myResultPercentMatchMin != o.myResultPercentMatchMin, kPrefix,
                              "myResultPercentMatchMin") ||
              printDifference(myResultPercentMatchMax != o.myResultPercentMatchMax, kPrefix,
                              "myResultPercentMatchMax")));
}

// The flag array must have room for the gradient levels behind the kPyramidLevels grey ones: a
// target at level 2 sets index kPyramidLevels + 2. An unusable target sets nothing, so its level
// is not used as an index.
void MatchTool::requestPyramidLevels(bool* levelFlags) const {
    SpatialTool::requestPyramidLevels(levelFlags);
    // The gradient levels follow the grey levels in the caller's array.
    if (levelFlags != nullptr && myParamTarget.isUsable())
        levelFlags[VC::kPyramidLevels + myParamTarget.level] = true;
}

// A source of another type contributes just the base parameters and still returns success. The
// target is assigned last because it can run out of memory; in that case the region, search
// numbers and statistics have already been replaced.
int32_t MatchTool::copyParameters(const Tool& source, Inspection& target) {
    const int32_t status = SpatialTool::copyParameters(source, target);
    if (status != kToolOk || source.getToolType() != kMatchTool)
        return status;
    const auto& s = static_cast<const MatchTool&>(source);
    myParamPatternROI = s.myParamPatternROI;
    copySearchNumbers(s);
    statistics = s.statistics;
    return myParamTarget.assign(s.myParamTarget) ? kToolOk : kToolCopyOutOfMemory;
}

int32_t MatchTool::copyResults(const Tool& source) {
    SpatialTool::copyResults(source);
    if (source.getToolType() != kMatchTool)
        return kToolOk;
    const auto& s = static_cast<const MatchTool&>(source);
    myResultMatchCount = s.myResultMatchCount;
    myResultPercentMatchMin = s.myResultPercentMatchMin;
    myResultPercentMatchMax = s.myResultPercentMatchMax;
    // The chain stops at the first list that cannot be copied, leaving the later lists as they
    // were, although the count and quality limits above are already the source's.
    const bool copied = copyList(s.myResultMatches, myResultMatches) &&
                        copyList(s.myResultNearMatches, myResultNearMatches) &&
                        copyList(s.myResultExtraEdges, myResultExtraEdges);
    return copied ? kToolOk : kToolCopyOutOfMemory;
}

// Parameters and results are allocated on the context's second heap and released before returning,
// so whatever must outlive the run has to be copied by keepResults. The elapsed time is stored for
// failed runs too.
int32_t MatchTool::run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) {
    const double start = inspection.getTotalInspectionTime();
    BlockHeap* scratch = context.secondHeap;
    auto* parameters = new (scratch) VC::FeatureFindBladeParameters();
    VC::FeatureFindResults results;
    if (parameters == nullptr || !results.reallocate(scratch))
        myResultStatus = kToolOutOfMemory;
    else
        myResultStatus = trainOrSearch(images, inspection, context, *parameters, results);
    delete parameters;
    myResultExecutionTimeMS = static_cast<float>(inspection.getTotalInspectionTime() - start);
    return myResultStatus;
}

// Training and searching share the same settings, and teachFlag picks between them. Results are
// kept only on success; after a failure the lists, count and quality limits still hold what they
// held before the run.
int32_t MatchTool::trainOrSearch(VC::Album& images, const Inspection& inspection,
                                 VC::VisionRunContext& context,
                                 VC::FeatureFindBladeParameters& parameters,
                                 VC::FeatureFindResults& results) {
    // The album holds nothing finer than its own base level, so a tool set to a lower level number
    // is refused before any work is done.
    if (myParamLevel < images.level)
        return kToolLevelBelowBase;
    fillSearchParameters(images, myParamLevel, parameters);
    parameters.finestTrainingLevel = myParamLevel;
    // Training spans two neighbouring levels: a tool at level 1 gets 1 as the finest and 2 as the
    // coarsest.
    parameters.coarsestTrainingLevel = myParamLevel + 1;
    parameters.patternRegion = myParamPatternROI;
    parameters.weakThreshold = inspection.WeakThreshold;
    parameters.mediumThreshold = inspection.MediumThreshold;
    parameters.strongThreshold = inspection.StrongThreshold;
    if (teachFlag)
        context.featureFinder.train(images, parameters, myParamTarget, results);
    else
        context.featureFinder.search(images, parameters, myParamTarget, results);
    // The limit flags are taken before the status is examined, so they are recorded for a failed
    // search as well.
    takeLimitFlags(results.limits);
    const int32_t status = featureFindToolStatus(results.status);
    if (status == kToolOk)
        keepResults(results);
    return status;
}

// Count, minimum and maximum come from the full list, before keepMatches shortens it. With 620
// matches the count is 620 although 500 are stored, so the count must not be used as a bound for
// indexing myResultMatches.
void MatchTool::keepResults(const VC::FeatureFindResults& found) {
    const VC::MatchList& matches = found.matches;
    myResultMatchCount = matches.count;
    myResultPercentMatchMin = matches.count > 0 ? VC::minQuality(matches, matches.count) : -1;
    myResultPercentMatchMax = matches.count > 0 ? VC::maxQuality(matches, matches.count) : -1;
    keepMatches(matches, myResultMatches, true);
    keepMatches(found.nearMatches, myResultNearMatches, false);
    // No extra edge is kept.
    myResultExtraEdges.count = 0;
    // Since the edges are dropped, finding even one marks the result as truncated.
    if (found.extraEdges.count > 0)
        resultTruncated = 1;
}

// The places of the worst and the best are those the display marks.
void MatchTool::keepMatches(const VC::MatchList& found, VC::MatchList& kept, bool placeExtremes) {
    // At most kKeptMatches entries are copied, in the order found, and a shorter copy is flagged
    // as truncated. If the list cannot be allocated, another flag is set and the run's status
    // stays unchanged.
    const int32_t n = std::min(kKeptMatches, found.count);
    if (n < found.count)
        resultTruncated = 1;
    if (!kept.reset(n)) {
        resultAllocationFailed = 1;
        return;
    }
    for (int32_t i = 0; i < n; ++i)
        kept.append(found[i]);
    // Nothing was cut off when n equals the found count, so there is nothing to bring back. The
    // test for zero keeps the index n - 1 below from becoming -1.
    if (!placeExtremes || n == found.count || n == 0)
        return;
    const int32_t worst = VC::worstIndex(found);
    // An extreme is copied only if it lies beyond the kept part. With 620 found and 500 kept, a
    // worst match at 610 goes to place 498 and a best match at 505 to place 499, replacing the
    // entries there; a best match at 3 is already kept and stays put.
    if (worst >= n)
        kept[std::max(n - 2, 0)] = found[worst];
    const int32_t best = VC::bestIndex(found);
    if (best >= n)
        kept[n - 1] = found[best];
}

// Training writes straight into myParamTarget, so after a failure the target is cleared rather
// than left in an unknown state.
int32_t MatchTool::runTeach(VC::Album& images, Inspection& inspection,
                            VC::VisionRunContext& context) {
    const int32_t status = FeatureFindTool::runTeach(images, inspection, context);
    if (status != kToolOk)
        myParamTarget.clear();
    return status;
}

// A factor of 1 means the scale did not change, so the target survives. Otherwise the target no
// longer fits the new scale and is cleared, while the region is only rescaled and can serve for
// the next teaching.
int32_t MatchTool::changeLevel(int32_t level) {
    float factor = 1.0f;
    const int32_t status = moveToLevel(level, factor);
    if (status != kToolOk || factor == 1.0f)
        return status;
    myParamTarget.clear();
    myParamPatternROI.scaleROI(factor);
    return kToolOk;
}

// A nil region is refused and the old one stays. The target is not touched, so a new region does
// not retrain the pattern by itself.
int32_t MatchTool::setPatternROI(const VC::MaskedGenericShape& region) {
    if (region.primary.getTypeId() == VC::kShapeTypeNil)
        return kToolInvalidParameters;
    myParamPatternROI = region;
    return kToolOk;
}

int32_t MatchTool::setTarget(const VC::FeatureFindTarget& target) {
    // An inconsistent target counts as invalid: the search could not use it.
    if (!target.isUsable()) {
        myParamTarget.clear();
        return kToolInvalidParameters;
    }
    // Running out of memory is reported apart from an invalid target, so a caller can tell the two
    // failures apart.
    return myParamTarget.assign(target) ? kToolOk : kToolOutOfMemory;
}

// Call this after a run, as it reads that run's results. The count is recorded even when it is
// zero, but qualities only when there are matches, which keeps the -1 marker out of the measure.
// Three matches from 72 to 95 add 3 to the count statistics and both 72 and 95 to the measure; a
// single match adds its quality twice.
void MatchTool::updateStatistics(bool passed) {
    statistics.count.update(myResultMatchCount);
    if (myResultMatchCount > 0) {
        if (myResultPercentMatchMin >= 0)
            statistics.measure.update(myResultPercentMatchMin);
        if (myResultPercentMatchMax >= 0)
            statistics.measure.update(myResultPercentMatchMax);
    }
    statistics.update(passed, myResultExecutionTimeMS);
}

void MatchTool::copyStatistics(const Tool& source) {
    if (source.getToolType() == kMatchTool)
        statistics = static_cast<const MatchTool&>(source).statistics;
}

// The steps are chained, so the first failure ends the save and returns false; nodes or blocks
// written before it are not taken back here.
bool MatchTool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                   uint32_t& binaryLength, uint32_t& componentCount,
                                   int32_t toolNumber) const {
    BlockOutput output{binary, capacity, binaryLength, componentCount};
    return SpatialTool::saveToolParameters(node, binary, capacity, binaryLength, componentCount,
                                           toolNumber) &&
           addXMLMaskedShape(node, kRegionKey, myParamPatternROI) != nullptr &&
           saveSearchNumbers(node) &&
           savePatternNode(node, myParamTarget, output, toolNumber, kMatchTool, kPatternNumber);
}

// The lists go to the binary block under keys made of tool number, tool type and item, while the
// scalars go to the XML node. loadToolResults has to build the same keys.
bool MatchTool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                uint32_t& binaryLength, uint32_t& componentCount,
                                int32_t toolNumber) const {
    return SpatialTool::saveToolResults(node, binary, capacity, binaryLength, componentCount,
                                        toolNumber) &&
           writeMatchArray(binary, capacity, binaryLength, componentCount,
                           toolComponentKey(toolNumber, kMatchTool, kMatchesItem),
                           myResultMatches) &&
           writeMatchArray(binary, capacity, binaryLength, componentCount,
                           toolComponentKey(toolNumber, kMatchTool, kNearMatchesItem),
                           myResultNearMatches) &&
           writeShortPointArray(binary, capacity, binaryLength, componentCount,
                                toolComponentKey(toolNumber, kMatchTool, kExtraEdgesItem),
                                myResultExtraEdges) &&
           addXMLInt(node, kMatchCountKey, myResultMatchCount) != nullptr &&
           addXMLInt(node, kMinQualityKey, myResultPercentMatchMin) != nullptr &&
           addXMLInt(node, kMaxQualityKey, myResultPercentMatchMax) != nullptr &&
           addXMLFloat(node, kExecutionTimeKey, myResultExecutionTimeMS) != nullptr;
}

// Values are loaded directly into the members, so a failure part way leaves the earlier ones
// already changed.
bool MatchTool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                   uint32_t binaryLength, Inspection& inspection,
                                   int32_t toolNumber) {
    return SpatialTool::loadToolParameters(node, binary, binaryLength, inspection, toolNumber) &&
           loadParameterRegion(kMatchTool, node, kRegionKey, myParamPatternROI) &&
           loadSearchNumbers(node) &&
           loadPatternNode(node, binary, binaryLength, toolNumber, kMatchTool, kPatternNumber,
                           myParamTarget);
}

bool MatchTool::loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                                uint32_t binaryLength, int32_t toolNumber) {
    if (!SpatialTool::loadToolResults(node, binary, binaryLength, toolNumber))
        return false;
    // The status is tested after the base class has loaded its part. A tool that has not run needs
    // no result blocks, so their absence is not treated as an error.
    if (myResultStatus == kToolNotRun)
        return true;
    if (!readMatchArray(binary, binaryLength,
                        toolComponentKey(toolNumber, kMatchTool, kMatchesItem), myResultMatches))
        return xmlLoadToolFailure(kMatchTool, "Problem loading matches from binary.");
    if (!readMatchArray(binary, binaryLength,
                        toolComponentKey(toolNumber, kMatchTool, kNearMatchesItem),
                        myResultNearMatches))
        return xmlLoadToolFailure(kMatchTool, "Problem loading near matches from binary.");
    if (!readShortPointArray(binary, binaryLength,
                             toolComponentKey(toolNumber, kMatchTool, kExtraEdgesItem),
                             myResultExtraEdges))
        return xmlLoadToolFailure(kMatchTool, "Problem loading extra edges from binary.");
    // The fallback values are worked out from the loaded lists, which is why the lists are read
    // first. They cover just the kept matches: where a run found 620 and kept 500, the fallback
    // count is 500.
    const int32_t kept = myResultMatches.count;
    readKeyOr(kMatchTool, node, kMatchCountKey, myResultMatchCount, kept);
    readKeyOr(kMatchTool, node, kMinQualityKey, myResultPercentMatchMin,
              kept > 0 ? VC::minQuality(myResultMatches, kept) : -1);
    readKeyOr(kMatchTool, node, kMaxQualityKey, myResultPercentMatchMax,
              kept > 0 ? VC::maxQuality(myResultMatches, kept) : -1);
    return true;
}

} // namespace Insp
