/*
 * Looks for blemish edges in a region of the gray image and keeps the pixels and segment sizes
 * found. A run prepares the image level, relocates the taught region, passes region, length range
 * and sensitivity to the vision library's search, and copies its results from the scratch heap
 * into the tool. Setters and document loading share the same range checks, so a loaded value is
 * held to the same limits as one set by a caller. Small values are saved in the XML node and the
 * two lists in the binary block. The base class takes its part first in nearly every step, and its
 * failure ends validation, parameter copying, saving and loading.
 */
#include "inspection/BlemishTool.h"

#include "inspection/BinaryBlock.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"
#include "inspection/ResultList.h"
#include "inspection/SensorToolForms.h"
#include "inspection/XmlGeometry.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"
#include "vision/images/Album.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Insp {

namespace {

// These names are shared by saving and loading, so changing one makes the value in existing
// documents impossible to find.
constexpr char kRegionKey[] = "ROI";
constexpr char kMinLengthKey[] = "MinEdgeLength";
constexpr char kMaxLengthKey[] = "MaxEdgeLength";
constexpr char kSensitivityKey[] = "EdgeSensitivity";
constexpr char kResultRegionKey[] = "ResultTransROI";
constexpr char kPixelCountKey[] = "PixelCount";
constexpr char kSmallestKey[] = "SmallestValidSegment";
constexpr char kLargestKey[] = "LargestValidSegment";

// Items of the tool's components in the binary block.
constexpr uint8_t kPixelsItem = 6;
// Must differ from the pixel item, as the tool number and type in both keys are the same and
// findComponent stops at the first match.
constexpr uint8_t kSegmentSizesItem = 7;

// Translates the search's own status codes into the tool's, so that callers of run() see one set
// of codes.
constexpr StatusMapping kSearchStatuses[] = {
    {VC::kBlemishDone, kToolOk},
    {VC::kBlemishNoRegion, kToolInvalidRoi},
    {VC::kBlemishMostlyOutside, kToolRoiOutOfBounds},
    {VC::kBlemishNoMemory, kToolOutOfMemory},
    {VC::kBlemishGradientFailed, kToolGradientFailed},
    {VC::kBlemishSuppressionFailed, kToolSuppressionFailed},
};

} // namespace

// Both lists start empty on the tool's heap. Defaults and cleared results are then set here, so a
// new tool has usable parameters before anything is loaded.
BlemishTool::BlemishTool(const char16_t* toolName, BlockHeap* toolHeap)
    : SpatialTool(toolName, toolHeap), myResultPixels(0, toolHeap),
      myResultSegmentSizes(0, toolHeap) {
    setDefaultParameters();
    clearResults();
}

// The two bounds have separate limits in the product defaults, and the pair must also be in order;
// equal bounds are accepted.
bool BlemishTool::isEdgeLengthRange(uint32_t minimum, uint32_t maximum) {
    const BlemishDefaults& d = GetBlemishDefaults();
    return minimum <= maximum && containsCount(d.minEdgeLength, minimum) &&
           containsCount(d.maxEdgeLength, maximum);
}

bool BlemishTool::isSensitivity(int32_t percent) {
    // One unsigned comparison covers both ends: -1 becomes 4294967295 and fails just as a value
    // above full sensitivity does. The product's own range may be narrower and is tested after it.
    return static_cast<uint32_t>(percent) <= static_cast<uint32_t>(kFullSensitivity) &&
           GetBlemishDefaults().sensitivity.contains(percent);
}

int32_t BlemishTool::validateParameters() {
    const int32_t status = SpatialTool::validateParameters();
    if (status != kToolOk)
        return status;
    // Repeats the setters' checks on the stored values, because copyParameters and
    // setDefaultParameters assign the fields directly.
    const bool valid = myParamROI.primary.getTypeId() != VC::kShapeTypeNil &&
                       isEdgeLengthRange(myParamMinEdgeLength, myParamMaxEdgeLength) &&
                       isSensitivity(myParamEdgeSensitivity);
    return valid ? kToolOk : kToolInvalidParameters;
}

void BlemishTool::setDefaultParameters() {
    SpatialTool::setDefaultParameters();
    const BlemishDefaults& d = GetBlemishDefaults();
    // The starting values come from the product defaults, the same source that supplies the limits
    // for edge length and sensitivity.
    myParamROI = d.region;
    myParamMinEdgeLength = static_cast<uint32_t>(d.minEdgeLength.value);
    myParamMaxEdgeLength = static_cast<uint32_t>(d.maxEdgeLength.value);
    myParamEdgeSensitivity = d.sensitivity.value;
}

void BlemishTool::clearResults() {
    SpatialTool::clearResults();
    myResultTransformedROI.clearMasks();
    // Zero in the count and in both segment sizes stands for nothing found; updateStatistics
    // leaves zero sizes out.
    myResultPixelCount = 0;
    myResultPixels.release();
    myResultSegmentSizes.release();
    myResultSmallestValidSegment = 0;
    myResultLargestValidSegment = 0;
}

void BlemishTool::printParameters() const {
    SpatialTool::printParameters();
    printRegion("    roi: ", myParamROI);
    std::printf("    edge length range: %d to %d\n", static_cast<int>(myParamMinEdgeLength),
                static_cast<int>(myParamMaxEdgeLength));
    std::printf("    edge sensitivity: %d%%\n", myParamEdgeSensitivity);
}

void BlemishTool::printResults() const {
    SpatialTool::printResults();
    printRegion("    transformed roi: ", myResultTransformedROI);
    std::printf("    pixels in valid segments: %d\n", myResultPixelCount);
    std::printf("    smallest valid segment: %d px\n", myResultSmallestValidSegment);
    std::printf("    largest valid segment: %d px\n", myResultLargestValidSegment);
    std::printf("    segment count: %d (includes invalid segments)\n", myResultSegmentSizes.count);
}

bool BlemishTool::isEqualForRegression(const Tool& other, bool compareParameters,
                                       bool compareResults) const {
    // The type test guards the cast below: a tool of another type is unequal whichever parts are
    // to be compared.
    if (!SpatialTool::isEqualForRegression(other, compareParameters, compareResults) ||
        other.getToolType() != kBlemishTool)
        return false;
    const auto& o = static_cast<const BlemishTool&>(other);
    // The chain stops at the first difference, so later fields are neither compared nor reported.
    if (compareParameters &&
        (printDifference(!myParamROI.isEqual(o.myParamROI),
                         "BLEMISH TOOL COMPARISON: myParamROI not equal\n") ||
         printDifference(myParamMinEdgeLength != o.myParamMinEdgeLength,
                         "BLEMISH TOOL COMPARISON: myParamMinEdgeLength not equal\n") ||
         printDifference(myParamMaxEdgeLength != o.myParamMaxEdgeLength,
                         "BLEMISH TOOL COMPARISON: myParamMaxEdgeLength not equal\n") ||
         printDifference(myParamEdgeSensitivity != o.myParamEdgeSensitivity,
                         "BLEMISH TOOL COMPARISON: myParamEdgeSensitivity not equal\n")))
        return false;
    // With compareResults false the bracket is false and the answer is true. The execution time is
    // not among the values compared here, as it varies between runs that find the same thing.
    return !(
        compareResults &&
        (printDifference(!myResultTransformedROI.isEqual(o.myResultTransformedROI),
                         "BLEMISH TOOL COMPARISON: myResultTransformedROI not equal\n") ||
         printDifference(myResultPixelCount != o.myResultPixelCount,
                         "BLEMISH TOOL COMPARISON: myResultPixelCount not equal\n") ||
         listsDiffer(myResultPixels, o.myResultPixels, sameShortPoint,
                     "BLEMISH TOOL COMPARISON: myResultPixels SIZES not equal\n",
                     "BLEMISH TOOL COMPARISON: myResultPixels[%d] not equal\n") ||
         listsDiffer(myResultSegmentSizes, o.myResultSegmentSizes, sameInt,
                     "BLEMISH TOOL COMPARISON: myResultSegmentSizes SIZES not equal\n",
                     "BLEMISH TOOL COMPARISON: myResultSegmentSizes[%d] not equal\n") ||
         printDifference(myResultSmallestValidSegment != o.myResultSmallestValidSegment,
                         "BLEMISH TOOL COMPARISON: myResultSmallestValidSegment not equal\n") ||
         printDifference(myResultLargestValidSegment != o.myResultLargestValidSegment,
                         "BLEMISH TOOL COMPARISON: myResultLargestValidSegment not equal\n")));
}

int32_t BlemishTool::copyParameters(const Tool& source, Inspection& target) {
    const int32_t status = SpatialTool::copyParameters(source, target);
    // A source of another type still passes on what the base class copies, and the answer is then
    // the base's status; the blemish fields stay as they are.
    if (status != kToolOk || source.getToolType() != kBlemishTool)
        return status;
    const auto& s = static_cast<const BlemishTool&>(source);
    myParamROI = s.myParamROI;
    myParamMinEdgeLength = s.myParamMinEdgeLength;
    myParamMaxEdgeLength = s.myParamMaxEdgeLength;
    myParamEdgeSensitivity = s.myParamEdgeSensitivity;
    // The statistics travel with the parameters, not with the results.
    statistics = s.statistics;
    return kToolOk;
}

int32_t BlemishTool::copyResults(const Tool& source) {
    SpatialTool::copyResults(source);
    if (source.getToolType() != kBlemishTool)
        return kToolOk;
    const auto& s = static_cast<const BlemishTool&>(source);
    myResultTransformedROI = s.myResultTransformedROI;
    myResultPixelCount = s.myResultPixelCount;
    // A single & evaluates both sides, so the segment sizes are copied even when copying the
    // pixels failed; && would skip them.
    const bool copied = copyList(s.myResultPixels, myResultPixels) &
                        copyList(s.myResultSegmentSizes, myResultSegmentSizes);
    myResultSmallestValidSegment = s.myResultSmallestValidSegment;
    myResultLargestValidSegment = s.myResultLargestValidSegment;
    return copied ? kToolOk : kToolNoRelocationAnchor;
}

// Settings and results live on the context's second heap for the length of the run. What is to
// last is copied into the tool before they are deleted.
int32_t BlemishTool::run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) {
    // Not tested here: search() checks the pointer and answers out of memory if it is null.
    auto* settings = new (context.secondHeap) VC::BlemishSettings();
    const double start = inspection.getTotalInspectionTime();
    // Stays null when search() stops before making the results; deleting a null pointer below does
    // nothing.
    VC::BlemishResults* results = nullptr;
    myResultStatus = search(images, context, settings, results);
    // The results may be dereferenced only under this status, since an early failure can leave the
    // pointer null or the object without its memory.
    if (myResultStatus == kToolOk)
        keepResults(*results);
    delete results;
    delete settings;
    // The difference of two readings of the inspection's running time, taken after the copying and
    // deleting, so these are counted too.
    myResultExecutionTimeMS = static_cast<float>(inspection.getTotalInspectionTime() - start);
    return myResultStatus;
}

// Runs the measure on the level's image; the results are made on the scratch
// heap for the caller to delete.
int32_t BlemishTool::search(VC::Album& images, VC::VisionRunContext& context,
                            VC::BlemishSettings* settings, VC::BlemishResults*& results) {
    const int32_t level = myParamLevel;
    // The gray level must be ready and the region relocated before anything is allocated; a
    // failure in either returns with `results` still null.
    int32_t status = prepareGrayLevel(images);
    if (status == kToolOk)
        status = relocateShape(context, level, myParamROI, myResultTransformedROI);
    if (status != kToolOk)
        return status;
    // Stored through the caller's reference before any test, so run() can delete the object even
    // when init fails.
    results = new (context.secondHeap) VC::BlemishResults();
    // The order matters: init is called only once both pointers are known to be set.
    if (settings == nullptr || results == nullptr ||
        !results->init(context.secondHeap, myResultTransformedROI))
        return kToolOutOfMemory;
    // The search gets the relocated region; the taught one in myParamROI is not changed by a run.
    settings->region = myResultTransformedROI;
    settings->minEdgeLength = myParamMinEdgeLength;
    settings->maxEdgeLength = myParamMaxEdgeLength;
    // The percentage is turned into the edge threshold the search works with on each run, so only
    // the percentage has to be stored.
    settings->edgeThreshold = edgeThresholdFor(myParamEdgeSensitivity);
    return toolStatusFor(kSearchStatuses, context.blemishWorkArea.findBlemishEdges(
                                              images.gray.levels[level], *settings, *results));
}

// A cut or lost list never passes for a whole one: the measure's own flags
// are kept with the tool's.
void BlemishTool::keepResults(const VC::BlemishResults& results) {
    // Combined with OR so that a flag already set on the tool is not erased by a search that
    // reports none.
    resultOverflow |= results.overflow ? 1 : 0;
    resultTruncated |= results.truncated ? 1 : 0;
    // Taken from the search's own count and not from the length of the list kept below, which is
    // limited to a capacity; the two need not agree.
    myResultPixelCount = results.pixelCount;
    keepFirst(results.pixels, VC::kBlemishPixelCapacityHigh, myResultPixels, *this);
    keepFirst(results.segmentSizes, VC::kBlemishSegmentCapacityHigh, myResultSegmentSizes, *this);
    myResultSmallestValidSegment = results.smallestValid;
    myResultLargestValidSegment = results.largestValid;
}

void BlemishTool::updateStatistics(bool passed) {
    // Entered for a count of 0 too, so runs that find nothing still weigh in the count statistics.
    statistics.count.update(myResultPixelCount);
    // Zero means there was no valid segment and is left out, as it would drag the measure down.
    // Sizes 12 and 80 enter two samples; if both are 40, then 40 is entered twice.
    if (myResultSmallestValidSegment > 0)
        statistics.measure.update(myResultSmallestValidSegment);
    if (myResultLargestValidSegment > 0)
        statistics.measure.update(myResultLargestValidSegment);
    statistics.update(passed, myResultExecutionTimeMS);
}

void BlemishTool::copyStatistics(const Tool& source) {
    // A source of another type is ignored without a report, and the present statistics remain.
    if (source.getToolType() == kBlemishTool)
        statistics = static_cast<const BlemishTool&>(source).statistics;
}

// Moves the tool to another image level and rescales what is measured in that level's pixels. The
// sensitivity is a percentage and stays as it is.
int32_t BlemishTool::changeLevel(int32_t level) {
    if (level == myParamLevel)
        return kToolOk;
    // Read before setLevel, because the factor needs the level the present values belong to.
    const int32_t old = myParamLevel;
    const int32_t status = setLevel(level);
    // Returning here leaves region and lengths untouched, so they still match the old level.
    if (status != kToolOk)
        return status;
    // Each level up halves the scale: from level 0 to 2 the factor is 2 to the power -2, or 0.25,
    // and from 3 to 1 it is 4.
    const float factor = std::ldexp(1.0f, old - level);
    myParamROI.scaleROI(factor);
    // A tool that never relocated has no region of results to scale.
    if (myResultTransformedROI.primary.getTypeId() != VC::kShapeTypeNil)
        myResultTransformedROI.scaleROI(factor);
    // Both lengths get the same factor as the region, so that they select the same edges at the
    // new scale.
    myParamMinEdgeLength = scalePixelCount(myParamMinEdgeLength, factor);
    myParamMaxEdgeLength = scalePixelCount(myParamMaxEdgeLength, factor);
    return kToolOk;
}

int32_t BlemishTool::setROI(const VC::MaskedGenericShape& region) {
    // A region without a shape is refused here, just as validateParameters would refuse it, and
    // the old region is kept.
    if (region.primary.getTypeId() == VC::kShapeTypeNil)
        return kToolInvalidParameters;
    myParamROI = region;
    return kToolOk;
}

int32_t BlemishTool::setEdgeLengthRange(uint32_t minimum, uint32_t maximum) {
    // The pair is checked as a whole before either bound is stored, so a refused call leaves the
    // old range intact. Setting the bounds one by one could pass through a state with the minimum
    // above the maximum.
    if (!isEdgeLengthRange(minimum, maximum))
        return kToolInvalidParameters;
    myParamMinEdgeLength = minimum;
    myParamMaxEdgeLength = maximum;
    return kToolOk;
}

int32_t BlemishTool::setEdgeSensitivity(int32_t percent) {
    // Also the check for a sensitivity read from a document, where a refusal makes the load fail.
    if (!isSensitivity(percent))
        return kToolInvalidParameters;
    myParamEdgeSensitivity = percent;
    return kToolOk;
}

bool BlemishTool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                     uint32_t& binaryLength, uint32_t& componentCount,
                                     int32_t toolNumber) const {
    // The chain stops at the first value that cannot be written and answers false; what was added
    // before it stays in the node.
    return SpatialTool::saveToolParameters(node, binary, capacity, binaryLength, componentCount,
                                           toolNumber) &&
           addXMLMaskedShape(node, kRegionKey, myParamROI) != nullptr &&
           addXMLInt(node, kMinLengthKey, static_cast<int32_t>(myParamMinEdgeLength)) != nullptr &&
           addXMLInt(node, kMaxLengthKey, static_cast<int32_t>(myParamMaxEdgeLength)) != nullptr &&
           addXMLInt(node, kSensitivityKey, myParamEdgeSensitivity) != nullptr;
}

bool BlemishTool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                  uint32_t& binaryLength, uint32_t& componentCount,
                                  int32_t toolNumber) const {
    // The two lists go to the binary block under the keys loadToolResults asks for. An empty list
    // still writes its header, which lets loading tell an empty list from a missing one.
    return SpatialTool::saveToolResults(node, binary, capacity, binaryLength, componentCount,
                                        toolNumber) &&
           addXMLMaskedShape(node, kResultRegionKey, myResultTransformedROI) != nullptr &&
           addXMLInt(node, kPixelCountKey, myResultPixelCount) != nullptr &&
           addXMLInt(node, kSmallestKey, myResultSmallestValidSegment) != nullptr &&
           addXMLInt(node, kLargestKey, myResultLargestValidSegment) != nullptr &&
           writeShortPointArray(binary, capacity, binaryLength, componentCount,
                                toolComponentKey(toolNumber, kBlemishTool, kPixelsItem),
                                myResultPixels) &&
           writeIntArray(binary, capacity, binaryLength, componentCount,
                         toolComponentKey(toolNumber, kBlemishTool, kSegmentSizesItem),
                         myResultSegmentSizes) &&
           addXMLFloat(node, "ExecutionTime", myResultExecutionTimeMS) != nullptr;
}

bool BlemishTool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                     uint32_t binaryLength, Inspection& inspection,
                                     int32_t toolNumber) {
    if (!SpatialTool::loadToolParameters(node, binary, binaryLength, inspection, toolNumber) ||
        !loadParameterRegion(kBlemishTool, node, kRegionKey, myParamROI))
        return false;
    int32_t low = 0;
    int32_t high = 0;
    // When readRangeKeys answers false the setter is not called, and the range the tool already
    // has stays in force. A pair that was read but is refused fails the load. A stored -5 with 100
    // becomes 4294967291 after the cast, above the maximum, and is refused.
    if (readRangeKeys(kBlemishTool, node, kMinLengthKey, kMaxLengthKey,
                      "%s not found. Using defaults.", low, high) &&
        setEdgeLengthRange(static_cast<uint32_t>(low), static_cast<uint32_t>(high)) != kToolOk)
        return corruptRange(kBlemishTool, kMinLengthKey, kMaxLengthKey);
    int32_t sensitivity = 0;
    // Same rule as for the range: no value read means the present sensitivity is kept, while a
    // value out of range fails the load.
    if (readKey(kBlemishTool, node, kSensitivityKey, sensitivity) &&
        setEdgeSensitivity(sensitivity) != kToolOk)
        return invalidValue(kBlemishTool, kSensitivityKey, sensitivity);
    return true;
}

bool BlemishTool::loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                                  uint32_t binaryLength, int32_t toolNumber) {
    if (!SpatialTool::loadToolResults(node, binary, binaryLength, toolNumber))
        return false;
    // The status comes from the base class's part, loaded above. A tool that has not run has
    // nothing more to read, and that is a success.
    if (myResultStatus == kToolNotRun)
        return true;
    if (!loadResultRegion(node, myResultTransformedROI))
        return false;
    // These three fall back to 0, the cleared value, when the key is not found, whereas the region
    // and the lists below must load.
    readKeyOr(kBlemishTool, node, kPixelCountKey, myResultPixelCount, 0);
    readKeyOr(kBlemishTool, node, kSmallestKey, myResultSmallestValidSegment, 0);
    readKeyOr(kBlemishTool, node, kLargestKey, myResultLargestValidSegment, 0);
    // The tool number must be the one used on saving, since it is part of the key.
    if (!readShortPointArray(binary, binaryLength,
                             toolComponentKey(toolNumber, kBlemishTool, kPixelsItem),
                             myResultPixels))
        return xmlLoadToolFailure(kBlemishTool, "Problem loading edge pixels from binary.");
    if (!readIntArray(binary, binaryLength,
                      toolComponentKey(toolNumber, kBlemishTool, kSegmentSizesItem),
                      myResultSegmentSizes))
        return xmlLoadToolFailure(kBlemishTool, "Problem loading segment sizes from binary.");
    return true;
}

} // namespace Insp
