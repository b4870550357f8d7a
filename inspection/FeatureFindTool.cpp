/*
 * Holds what pattern-finding tools share: the match threshold, rotation range and time-out, with
 * their checks, defaults, copying, comparison, printing and XML storage. The ranges come from
 * searchDefaults(), and both the setters and searchNumbersValid test against them. For a search,
 * fillSearchParameters turns the numbers into finder parameters, featureFindToolStatus translates
 * the finder's status, and takeLimitFlags records which limits were hit. Free functions at the end
 * print targets and match lists.
 */
#include "inspection/FeatureFindTool.h"

#include "inspection/SensorToolForms.h"
#include "inspection/XmlValues.h"
#include "vision/images/Album.h"
#include "vision/pattern/FeatureFindBladeParameters.h"
#include "vision/pattern/FeatureFindResults.h"
#include "vision/pattern/FeatureFindTarget.h"

#include <cmath>
#include <cstdio>

namespace Insp {

namespace {

constexpr char kThresholdKey[] = "MatchQualityThr";
constexpr char kRotationKey[] = "RotationRangeDegrees";
constexpr char kTimeoutKey[] = "ToolTimeout";
// Documents older than the per-tool time-out keep it in the inspection.
constexpr char kInspectionTimeoutKey[] = "InspectionTimeout";
constexpr char kInspectionNode[] = "Inspection";

// Training and search share the numbers; these two come from finders that
// search extra edges and from trained patterns without symmetries.
constexpr int32_t kFinderExtraEdgeFailed = 6;
constexpr int32_t kFinderNoSymmetries = 7;

// A finder status that should reach the user as a tool status of its own needs a row here.
constexpr StatusMapping kFinderStatuses[] = {
    {VC::kSearchDone, kToolOk},
    {VC::kSearchNoMemory, kToolOutOfMemory},
    {VC::kSearchNoLevel, kToolInvalidGradientImage},
    {VC::kSearchInvalidTarget, kToolInvalidPattern},
    {VC::kSearchTimedOut, kToolTimedOut},
    {VC::kSearchNoRegion, kToolInvalidRoi},
    {kFinderExtraEdgeFailed, kToolExtraEdgeSearchFailed},
    {kFinderNoSymmetries, kToolNoSymmetries},
};

} // namespace

int32_t featureFindToolStatus(int32_t finderStatus) {
    return toolStatusFor(kFinderStatuses, finderStatus);
}

FeatureFindTool::FeatureFindTool(const char16_t* toolName, BlockHeap* toolHeap)
    : SpatialTool(toolName, toolHeap) {}

// Teaching is an ordinary run with teachFlag raised. The flag is lowered before the status is
// returned, so a run that reports failure does not leave the next one in teach mode.
int32_t FeatureFindTool::runTeach(VC::Album& images, Inspection& inspection,
                                  VC::VisionRunContext& context) {
    teachFlag = 1;
    const int32_t status = run(images, inspection, context);
    teachFlag = 0;
    return status;
}

// A value outside the range is refused and the old threshold stays. loadSearchNumbers relies on
// this check for values read from a document.
int32_t FeatureFindTool::setMatchQualityThreshold(int32_t percent) {
    if (!searchDefaults().qualityThreshold.contains(percent))
        return kToolInvalidParameters;
    myParamMatchQualityThreshold = percent;
    return kToolOk;
}

int32_t FeatureFindTool::setRotationRangeDegrees(float degrees) {
    if (!searchDefaults().rotationRangeDegrees.contains(degrees))
        return kToolInvalidParameters;
    myParamRotationRangeDegrees = degrees;
    return kToolOk;
}

// Accepts any value; searchNumbersValid does not look at the time-out either.
int32_t FeatureFindTool::setTimeout(float ms) {
    myParamTimeout = ms;
    return kToolOk;
}

void FeatureFindTool::setDefaultSearchNumbers() {
    const SearchDefaults d = searchDefaults();
    // Defaults also end teach mode, although the flag is not one of the search numbers.
    teachFlag = 0;
    myParamMatchQualityThreshold = d.qualityThreshold.value;
    myParamRotationRangeDegrees = d.rotationRangeDegrees.value;
    myParamTimeout = d.timeoutMs.value;
}

bool FeatureFindTool::searchNumbersValid() const {
    const SearchDefaults d = searchDefaults();
    return d.qualityThreshold.contains(myParamMatchQualityThreshold) &&
           d.rotationRangeDegrees.contains(myParamRotationRangeDegrees);
}

// Copies without checking ranges and leaves this tool's teachFlag as it is.
void FeatureFindTool::copySearchNumbers(const FeatureFindTool& source) {
    myParamMatchQualityThreshold = source.myParamMatchQualityThreshold;
    myParamRotationRangeDegrees = source.myParamRotationRangeDegrees;
    myParamTimeout = source.myParamTimeout;
}

bool FeatureFindTool::searchNumbersDiffer(const FeatureFindTool& other, const char* prefix) const {
    // The chain stops at the first call that returns true, so later differences are not examined.
    // Floats are compared exactly, with no tolerance.
    return printDifference(myParamMatchQualityThreshold != other.myParamMatchQualityThreshold,
                           prefix, "myParamMatchQualityThreshold") ||
           printDifference(myParamRotationRangeDegrees != other.myParamRotationRangeDegrees, prefix,
                           "myParamRotationRangeDegrees") ||
           printDifference(myParamTimeout != other.myParamTimeout, prefix, "myParamTimeout");
}

void FeatureFindTool::printSearchNumbers() const {
    std::printf("    match %% threshold: %d%%\n", myParamMatchQualityThreshold);
    std::printf("    rotation range: +/- %.1f deg\n",
                static_cast<double>(myParamRotationRangeDegrees));
}

void FeatureFindTool::printTimeout() const {
    std::printf("    Time out: %.1f ms\n", static_cast<double>(myParamTimeout));
}

bool FeatureFindTool::saveSearchNumbers(TiXmlElement* node) const {
    // The rotation range is stored in whole degrees with the fraction cut off, so 12.7 is written
    // as 12. If adding one element fails, the later ones are not attempted, but those already
    // added stay in the node.
    return addXMLInt(node, kThresholdKey, myParamMatchQualityThreshold) != nullptr &&
           addXMLInt(node, kRotationKey, static_cast<int32_t>(myParamRotationRangeDegrees)) !=
               nullptr &&
           addXMLFloat(node, kTimeoutKey, myParamTimeout) != nullptr;
}

bool FeatureFindTool::loadSearchNumbers(const TiXmlElement* node) {
    const int32_t type = getToolType();
    int32_t threshold = 0;
    // The setter runs only when readKey succeeds; otherwise the tool keeps its current threshold.
    // A value the setter refuses ends the load through invalidValue.
    if (readKey(type, node, kThresholdKey, threshold) &&
        setMatchQualityThreshold(threshold) != kToolOk)
        return invalidValue(type, kThresholdKey, threshold);
    int32_t degrees = 0;
    // A refusal here comes after the threshold has been stored, so a failed load can leave the
    // tool partly updated.
    if (readKey(type, node, kRotationKey, degrees) &&
        setRotationRangeDegrees(static_cast<float>(degrees)) != kToolOk)
        return invalidValue(type, kRotationKey, degrees);
    // The tool's own key takes precedence, and the enclosing inspection is consulted only when
    // that read fails. The second result is ignored, so a missing time-out does not fail the load.
    if (!readXMLFloat(node, kTimeoutKey, myParamTimeout))
        readXMLFloat(findEnclosingXMLNode(node, kInspectionNode), kInspectionTimeoutKey,
                     myParamTimeout);
    return true;
}

void FeatureFindTool::fillSearchParameters(const VC::Album& images, int32_t level,
                                           VC::FeatureFindBladeParameters& parameters) const {
    // The caller must pass a level that exists in the album, as the index is not checked here.
    const VC::GrayImage& image = images.gray.levels[level];
    parameters.regionLevel = level;
    // Searches the whole image of that level. The corners are pixel indices, hence the minus one:
    // a 640 by 480 image gives 0, 0 to 639, 479.
    parameters.searchRegion.setIntBox(VC::IntBox(0, 0, image.width - 1, image.height - 1));
    parameters.minimumQuality = static_cast<uint32_t>(myParamMatchQualityThreshold);
    // One number gives a symmetric range: 15 degrees searches from -15 to 15.
    parameters.minimumAngle = -myParamRotationRangeDegrees;
    parameters.maximumAngle = myParamRotationRangeDegrees;
    parameters.reserved = 0;
    parameters.matchFilterMode = VC::kFilterWithSymmetries;
    parameters.timeOutMs = myParamTimeout;
    parameters.timeUsedMs = 0.0f;
    parameters.matchCount = VC::FeatureFindBladeParameters::kDefaultMatchCount;
    parameters.refine = 0;
    parameters.verifying = 0;
    parameters.alternativeSearch = 0;
}

// Flags are only raised here, never lowered, so calls for several searches add up. Resetting them
// between runs has to happen elsewhere.
void FeatureFindTool::takeLimitFlags(const VC::LimitFlags& limits) {
    if (limits.overflow)
        resultOverflow = 1;
    if (limits.truncated)
        resultTruncated = 1;
    if (limits.allocationFailed)
        resultAllocationFailed = 1;
}

int32_t FeatureFindTool::moveToLevel(int32_t level, float& factor) {
    factor = 1.0f;
    if (level == myParamLevel)
        return kToolOk;
    // Remembered before setLevel, because the factor needs the level the tool is leaving.
    const int32_t old = myParamLevel;
    const int32_t status = setLevel(level);
    // Each level step is a factor of two: from level 1 to 3 gives 0.25, from 2 to 0 gives 4. On
    // failure, or when the level is unchanged, the factor stays 1, so callers can multiply by it
    // regardless.
    if (status == kToolOk)
        factor = std::ldexp(1.0f, old - level);
    return status;
}

void printTarget(const VC::FeatureFindTarget& target) {
    if (target.valid)
        std::printf("level=%d, %d symmetries, %d edges\n", target.level, target.symmetries.count,
                    target.edges.count);
    else
        std::printf("<invalid>\n");
}

// An empty list prints its marker on the label's line, whatever ownLines says.
void printMatchList(const char* label, const VC::MatchList& matches, int32_t indent,
                    bool ownLines) {
    std::printf("%s", label);
    if (matches.count == 0) {
        std::printf("<none>\n");
        return;
    }
    if (ownLines)
        std::printf("\n");
    for (int32_t i = 0; i < matches.count; ++i) {
        // Without ownLines the first match follows the label directly, and only the later ones are
        // indented.
        if (i > 0 || ownLines)
            std::printf("%*s", indent, "");
        matches[i].print(false);
    }
}

} // namespace Insp
