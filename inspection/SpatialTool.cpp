/*
 * Holds the pyramid level, reference anchor and anchor tool shared by tools that work on image
 * geometry, and turns an anchor tool's result into a transform for the tools placed after it.
 * setAnchorTool or copyParameters chooses the anchor. Once that anchor has run with status
 * kToolOk, computeRelocationTransform reads its transform and scales it to the wanted level, and
 * the relocation templates apply it to a path or shape. Positions depend on the pyramid level
 * while angles do not, which is why scaling touches the points alone.
 */
#include "inspection/SpatialTool.h"

#include "inspection/Inspection.h"
#include "vision/base/WideString.h"
#include "vision/images/Album.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Insp {

namespace {

constexpr float kAngleTolerance = 1e-5f;
constexpr float kDegreesPerRadian = 57.295776f;

// Angles may differ by less than 0.00001 radians. They are not wrapped, so 0 and a full turn count
// as different.
bool anchorsEqual(const VC::Anchor& a, const VC::Anchor& b) {
    return a.location == b.location && std::fabs(a.angle - b.angle) < kAngleTolerance;
}

bool transformsEqual(const VC::Transform& a, const VC::Transform& b) {
    return a.translation == b.translation && a.rotationOrigin == b.rotationOrigin &&
           std::fabs(a.rotationAngle - b.rotationAngle) < kAngleTolerance;
}

// Compares the anchors by name, because each inspection has tool objects of its own and their
// pointers would differ even for equal set-ups. Two missing anchors count as equal.
bool anchorToolsDiffer(const Tool* a, const Tool* b) {
    if ((a == nullptr) != (b == nullptr))
        return printDifference(true, "SPATIAL TOOL COMPARISON: one inspection has a NULL "
                                     "myParamAnchorTool tool but the other doesn't\n");
    return a != nullptr &&
           printDifference(!a->hasName(b->name),
                           "SPATIAL TOOL COMPARISON: inspections have myParamAnchorTool "
                           "tools with different names\n");
}

const char* relocationText(int32_t type) {
    switch (type) {
    case kNoRelocation:
        return "no relocation\n";
    case kTranslationOnly:
        return "translation only\n";
    case kRotationOnly:
        return "rotation only\n";
    case kRotationAndTranslation:
        return "rotation and translation\n";
    default:
        return nullptr;
    }
}

} // namespace

// A sensitivity of 30 gives a threshold of 70, and 100 or more gives 0. There is no upper limit: a
// sensitivity of -20 gives 120.
int32_t edgeThresholdFor(int32_t sensitivity) {
    return std::max(0, kFullSensitivity - sensitivity);
}

uint32_t scalePixelCount(uint32_t value, double factor) {
    // The limit is applied while the value is still a double, because converting a double beyond
    // the 32-bit range is undefined. For example, 10 * 0.25 = 2.5 becomes 2, and 3000000000 * 4
    // becomes 4294967295.
    return static_cast<uint32_t>(std::min(value * factor, static_cast<double>(UINT32_MAX)));
}

SpatialTool::SpatialTool(const char16_t* toolName, BlockHeap* toolHeap)
    : Tool(toolName, toolHeap) {}

// Returns 0 when both ranges hold. The anchor tool is not checked here, and kNoRelocation is a
// valid type although setRelocationType does not accept it.
int32_t SpatialTool::validateParameters() {
    const bool levelOk = myParamLevel >= 0 && myParamLevel <= kHighestToolLevel;
    const bool typeOk =
        myParamRelocationType >= kNoRelocation && myParamRelocationType <= kRotationAndTranslation;
    return levelOk && typeOk ? 0 : kToolInvalidParameters;
}

void SpatialTool::setDefaultParameters() {
    myParamLevel = 0;
    myParamReferenceAnchor = VC::Anchor();
    myParamAnchorTool = nullptr;
    myParamRelocationType = kNoRelocation;
}

void SpatialTool::clearResults() {
    Tool::clearResults();
    myResultAnchor = VC::Anchor();
    myResultTransform = VC::Transform();
}

void SpatialTool::printParameters() const {
    std::printf("    pyramid level: %d\n", myParamLevel);
    std::printf("    this tool runs relative to: ");
    if (myParamAnchorTool != nullptr) {
        printWideStr(myParamAnchorTool->name);
        std::printf("\n");
    } else {
        std::printf(" <none> (absolute)\n");
    }
    std::printf("    this tool provides: ");
    const char* text = relocationText(myParamRelocationType);
    if (text != nullptr)
        std::printf("%s", text);
    else
        std::printf("ERROR: invalid relocation type: %d\n", myParamRelocationType);
    std::printf("    reference anchor: %f, %f, %f deg\n", myParamReferenceAnchor.location.x,
                myParamReferenceAnchor.location.y,
                myParamReferenceAnchor.angle * kDegreesPerRadian);
}

void SpatialTool::printResults() const {
    std::printf("    status: ");
    printToolStatus(myResultStatus);
    if (myResultStatus == kToolOk)
        std::printf("    execution time: %f ms\n", myResultExecutionTimeMS);
    std::printf("    anchor: %f, %f, %f deg\n", myResultAnchor.location.x,
                myResultAnchor.location.y, myResultAnchor.angle * kDegreesPerRadian);
    const VC::Transform& t = myResultTransform;
    std::printf("    transform: tr(%f,%f), orig(%f,%f), angle(%f deg)\n", t.translation.x,
                t.translation.y, t.rotationOrigin.x, t.rotationOrigin.y,
                t.rotationAngle * kDegreesPerRadian);
}

bool SpatialTool::isEqualForRegression(const Tool& other, bool compareParameters,
                                       bool compareResults) const {
    if (!Tool::isEqualForRegression(other, compareParameters, compareResults))
        return false;
    // This check has to come before the cast below, which is valid just for a spatial tool.
    if (!other.isSpatial())
        return false;
    const SpatialTool& o = static_cast<const SpatialTool&>(other);
    if (compareParameters &&
        (printDifference(myParamLevel != o.myParamLevel,
                         "SPATIAL TOOL COMPARISON: myParamLevel not equal\n") ||
         printDifference(!anchorsEqual(myParamReferenceAnchor, o.myParamReferenceAnchor),
                         "SPATIAL TOOL COMPARISON: myParamReferenceAnchor not equal\n") ||
         printDifference(myParamRelocationType != o.myParamRelocationType,
                         "SPATIAL TOOL COMPARISON: myParamRelocationType not equal\n") ||
         anchorToolsDiffer(myParamAnchorTool, o.myParamAnchorTool)))
        return false;
    if (compareResults &&
        (printDifference(!anchorsEqual(myResultAnchor, o.myResultAnchor),
                         "SPATIAL TOOL COMPARISON: myResultAnchor not equal\n") ||
         printDifference(!transformsEqual(myResultTransform, o.myResultTransform),
                         "SPATIAL TOOL COMPARISON: myResultTransform not equal\n")))
        return false;
    return true;
}

// Covers the direct anchor alone. If C is anchored to B and B to A, C depends on B but reports
// nothing for A.
bool SpatialTool::dependsOn(const Tool* tool) const {
    return tool != nullptr && tool == myParamAnchorTool;
}

// Sets a flag and clears none, so several tools can add their levels to one array. The array needs
// kHighestToolLevel + 1 entries, which is 4.
void SpatialTool::requestPyramidLevels(bool* levelFlags) const {
    if (levelFlags != nullptr && myParamLevel >= 0 && myParamLevel <= kHighestToolLevel)
        levelFlags[myParamLevel] = true;
}

// The anchor is looked up by name in the target inspection, since the source's pointer belongs to
// another tool list. The anchor must therefore be in the target before the tools that refer to it
// are copied. If it is not found, the other parameters have already been taken over and the tool
// is left without an anchor.
int32_t SpatialTool::copyParameters(const Tool& source, Inspection& target) {
    if (!source.isSpatial())
        return kToolInvalidParameters;
    const SpatialTool& s = static_cast<const SpatialTool&>(source);
    myParamLevel = s.myParamLevel;
    myParamReferenceAnchor = s.myParamReferenceAnchor;
    myParamRelocationType = s.myParamRelocationType;
    myParamAnchorTool = nullptr;
    if (s.myParamAnchorTool == nullptr)
        return 0;
    // Only a spatial tool carries the transform the relocation reads.
    Tool* anchor = target.findToolByName(s.myParamAnchorTool->name);
    if (anchor == nullptr || !anchor->isSpatial())
        return kInspToolNotFound;
    myParamAnchorTool = anchor;
    return 0;
}

// A source that is not spatial still counts as success: the base results are copied, and the
// anchor and transform here keep their values.
int32_t SpatialTool::copyResults(const Tool& source) {
    Tool::copyResults(source);
    if (!source.isSpatial())
        return 0;
    const SpatialTool& s = static_cast<const SpatialTool&>(source);
    myResultAnchor = s.myResultAnchor;
    myResultTransform = s.myResultTransform;
    return 0;
}

// The default for tools without an anchor to offer: it returns an error code and leaves the
// argument untouched.
int32_t SpatialTool::getRelocationAnchor(VC::Anchor& anchor) const {
    return kToolNoRelocationAnchor;
}

int32_t SpatialTool::changeLevel(int32_t level) {
    return setLevel(level);
}

int32_t SpatialTool::setLevel(int32_t level) {
    if (level < 0 || level > kHighestToolLevel)
        return kToolInvalidParameters;
    myParamLevel = level;
    return 0;
}

// Accepts 1 to 3. Any other value, 0 included, resets the type to kNoRelocation and returns
// kToolInvalidParameters, so the earlier type is lost even though the call reports an error.
int32_t SpatialTool::setRelocationType(int32_t type) {
    if (type < kTranslationOnly || type > kRotationAndTranslation) {
        myParamRelocationType = kNoRelocation;
        return kToolInvalidParameters;
    }
    myParamRelocationType = type;
    return 0;
}

int32_t SpatialTool::setReferenceAnchor(const VC::Anchor& anchor) {
    myParamReferenceAnchor = anchor;
    return 0;
}

// Searches backwards through the tools before this one, so a later tool or the tool itself cannot
// become the anchor, and this setter cannot build a cycle. Null removes the anchor and returns 0.
// A refused tool also leaves no anchor, as the old one is dropped first.
int32_t SpatialTool::setAnchorTool(Tool* tool) {
    myParamAnchorTool = nullptr;
    if (tool == nullptr)
        return 0;
    for (Tool* earlier = previous; earlier != nullptr; earlier = earlier->previous) {
        if (earlier == tool && tool->isSpatial()) {
            myParamAnchorTool = tool;
            return 0;
        }
    }
    return kToolInvalidParameters;
}

// Makes the present position the new reference. After a successful run that is the result anchor;
// otherwise the virtual getRelocationAnchor is asked, and if it fails the reference stays as it
// was.
int32_t SpatialTool::teach() {
    if (myResultStatus == kToolOk) {
        myParamReferenceAnchor = myResultAnchor;
        return 0;
    }
    VC::Anchor anchor;
    const int32_t status = getRelocationAnchor(anchor);
    if (status == 0)
        myParamReferenceAnchor = anchor;
    return status;
}

int32_t SpatialTool::prepareGrayLevel(VC::Album& images) const {
    // Levels below the album's base are finer than the image it starts from, so they are refused
    // before any level is requested.
    if (myParamLevel < images.level)
        return kToolLevelBelowBase;
    images.gray.ensureLevel(myParamLevel);
    return images.gray.isLevelValid(myParamLevel) ? kToolOk : kToolInvalidGrayImage;
}

int32_t SpatialTool::computeRelocationTransform(int32_t level, VC::Transform& transform) const {
    // The output is reset first, so it holds a default transform both when there is no anchor
    // tool, which is a success, and when the anchor has not run well.
    transform = VC::Transform();
    if (myParamAnchorTool == nullptr)
        return 0;
    if (myParamAnchorTool->myResultStatus != kToolOk)
        return kToolAnchorNotOk;
    // The cast relies on the anchor being spatial, which setAnchorTool and copyParameters check
    // before they store one.
    transform = static_cast<const SpatialTool*>(myParamAnchorTool)->myResultTransform;
    // Each level halves the resolution, so the factor is 2 to the power of the level difference.
    // From level 2 to level 0 it is 4, and a translation of (3, 5) becomes (12, 20); from level 0
    // to level 1 it is 0.5.
    const float scale = std::ldexp(1.0f, myParamLevel - level);
    transform.translation =
        VC::FloatPoint(transform.translation.x * scale, transform.translation.y * scale);
    // The rotation origin is a position as well and needs the same factor, or the rotation would
    // turn about the wrong point. The angle stays as it is.
    transform.rotationOrigin =
        VC::FloatPoint(transform.rotationOrigin.x * scale, transform.rotationOrigin.y * scale);
    return 0;
}

} // namespace Insp
