/*
 * Finds blobs, areas of pixels within an intensity range, inside a region of a gray image, and
 * keeps those the analysis reports for the set area range. A run moves the region to its place in
 * the current image, hands it with the limits to the shared blob analyzer, then copies a bounded
 * part of the temporary results into the tool's own lists. Region and area limits are in pixels of
 * the tool's image level, so they change together with it. Single values are stored as XML, the
 * blob, streak and area lists as components of a binary block, and loading must mirror saving.
 */
#include "inspection/AreaTool.h"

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

// Saving and loading share these keys. A changed string makes a range in an existing file count as
// not found, and the tool then runs with the range it already had.
constexpr char kRegionKey[] = "ROI";
constexpr char kMinIntensityKey[] = "MinIntensity";
constexpr char kMaxIntensityKey[] = "MaxIntensity";
constexpr char kMinAreaKey[] = "MinBlobArea";
constexpr char kMaxAreaKey[] = "MaxBlobArea";
constexpr char kResultRegionKey[] = "ResultTransROI";
constexpr char kSmallestKey[] = "IdxSmallestBlob";
constexpr char kLargestKey[] = "IdxLargestBlob";
constexpr char kBlobCountKey[] = "ResultBlobCount";
constexpr char kAreaMinKey[] = "ResultAreaMin";
constexpr char kAreaMaxKey[] = "ResultAreaMax";

// Items of the tool's components in the binary block.
constexpr uint8_t kBlobsItem = 3;
// The item number goes into the component key together with the tool number and tool type, so the
// three lists of one tool need different items, and loading has to ask for the same item that
// saving used.
constexpr uint8_t kStreaksItem = 4;
constexpr uint8_t kAreasItem = 5;
// Record sizes as putBlob and putStreak write them: five fields of 4 bytes make 20, three of 2
// bytes make 6. A field added to a record must change the size, the writer and the reader
// together.
constexpr uint16_t kBlobBytes = 20;
constexpr uint16_t kStreakBytes = 6;

// Hole filling stays off; this is the limit the analysis is given with it.
constexpr int32_t kHoleLimit = 1000000;

// The tool keeps half of what one analysis can find.
int32_t keptBlobLimit() {
    return VC::maxBlobCount() / 2;
}

// The limit depends on the region, so it has to be asked with the region the analysis ran on, the
// transformed one, and not with the parameter.
int32_t keptStreakLimit(const VC::MaskedGenericShape& region) {
    return VC::maxStreakCountForROI(region) / 2;
}

// Only kBlobDone maps to kToolOk, and run keeps results only for kToolOk. An analysis that ended
// with a full label or blob list therefore reports its limit and leaves no blobs in the tool.
constexpr StatusMapping kAnalysisStatuses[] = {
    {VC::kBlobDone, kToolOk},
    {VC::kBlobLabelListFull, kToolStreakLimit},
    {VC::kBlobListFull, kToolBlobLimit},
    {VC::kBlobNoRegion, kToolInvalidRoi},
    {VC::kBlobMostlyOutside, kToolRoiOutOfBounds},
};

bool sameBlob(const VC::BlobRecord& a, const VC::BlobRecord& b) {
    return a.firstStreak == b.firstStreak && a.streakCount == b.streakCount && a.area == b.area &&
           a.centroid == b.centroid;
}

bool sameStreak(const VC::Streak& a, const VC::Streak& b) {
    return a.row == b.row && a.start == b.start && a.end == b.end;
}

// Returns the position after the record, so that records can be written one behind the other. The
// order of the fields is the stored format and must stay the same as in getBlob.
uint8_t* putBlob(uint8_t* p, const VC::BlobRecord& blob) {
    p = putU32(p, static_cast<uint32_t>(blob.firstStreak));
    p = putU32(p, static_cast<uint32_t>(blob.streakCount));
    p = putU32(p, static_cast<uint32_t>(blob.area));
    p = putFloat(p, blob.centroid.x);
    return putFloat(p, blob.centroid.y);
}

VC::BlobRecord getBlob(VC::ByteReader& payload) {
    VC::BlobRecord blob;
    payload.readI32BigEndian(blob.firstStreak);
    payload.readI32BigEndian(blob.streakCount);
    payload.readI32BigEndian(blob.area);
    payload.readFloatBigEndian(blob.centroid.x);
    payload.readFloatBigEndian(blob.centroid.y);
    return blob;
}

uint8_t* putStreak(uint8_t* p, const VC::Streak& streak) {
    p = putU16(p, static_cast<uint16_t>(streak.row));
    p = putU16(p, static_cast<uint16_t>(streak.start));
    return putU16(p, static_cast<uint16_t>(streak.end));
}

// The reader has only unsigned 16-bit values, so the signed ones are restored by the casts: a -1
// written by putStreak is stored as 65535 and comes back as -1.
VC::Streak getStreak(VC::ByteReader& payload) {
    uint16_t row = 0;
    uint16_t start = 0;
    uint16_t end = 0;
    payload.readU16BigEndian(row);
    payload.readU16BigEndian(start);
    payload.readU16BigEndian(end);
    return VC::Streak(static_cast<int16_t>(row), static_cast<int16_t>(start),
                      static_cast<int16_t>(end));
}

} // namespace

// The three lists start empty and are tied to the tool's heap. The two calls in the body reach
// this class's own versions even if a subclass overrides them, since virtual calls in a
// constructor go no further down.
AreaTool::AreaTool(const char16_t* toolName, BlockHeap* toolHeap)
    : SpatialTool(toolName, toolHeap), myResultBlobs(0, toolHeap), myResultStreaks(0, toolHeap),
      myResultAllBlobAreas(0, toolHeap) {
    setDefaultParameters();
    clearResults();
}

// The setters check only that a range is not inverted; the product's limits are checked here. A
// range such as 50 to 200 passes only if 50 lies within the limits for the minimum and 200 within
// those for the maximum. A region without a shape also fails.
int32_t AreaTool::validateParameters() {
    const int32_t status = SpatialTool::validateParameters();
    if (status != kToolOk)
        return status;
    const AreaDefaults& d = GetAreaDefaults();
    const bool region = myParamROI.primary.getTypeId() != VC::kShapeTypeNil;
    const bool intensities = myParamMinIntensity <= myParamMaxIntensity &&
                             d.minIntensity.contains(myParamMinIntensity) &&
                             d.maxIntensity.contains(myParamMaxIntensity);
    const bool areas = myParamMinBlobArea <= myParamMaxBlobArea &&
                       containsCount(d.minBlobArea, myParamMinBlobArea) &&
                       containsCount(d.maxBlobArea, myParamMaxBlobArea);
    return region && intensities && areas ? kToolOk : kToolInvalidParameters;
}

// These values also serve as the fallback when a file lacks a range, because loading then leaves
// the members untouched.
void AreaTool::setDefaultParameters() {
    SpatialTool::setDefaultParameters();
    const AreaDefaults& d = GetAreaDefaults();
    myParamROI = d.region;
    myParamMinIntensity = static_cast<uint8_t>(d.minIntensity.value);
    myParamMaxIntensity = static_cast<uint8_t>(d.maxIntensity.value);
    myParamMinBlobArea = static_cast<uint32_t>(d.minBlobArea.value);
    myParamMaxBlobArea = static_cast<uint32_t>(d.maxBlobArea.value);
}

// An index or area of -1 means there is none, which sets it apart from index 0, a real blob.
// keepBlobs and keepResults write these members only when they have something to store, so they
// rely on this state before a run.
void AreaTool::clearResults() {
    SpatialTool::clearResults();
    myResultTransformedROI.clearMasks();
    myResultIndexOfSmallestBlob = -1;
    myResultIndexOfLargestBlob = -1;
    myResultBlobs.release();
    myResultStreaks.release();
    myResultAllBlobAreas.release();
    myResultBlobCount = 0;
    myResultAreaMin = -1;
    myResultAreaMax = -1;
}

void AreaTool::printParameters() const {
    SpatialTool::printParameters();
    printRegion("    roi: ", myParamROI);
    std::printf("    intensity range: %d to %d\n", myParamMinIntensity, myParamMaxIntensity);
    std::printf("    area range: %d to %d\n", static_cast<int>(myParamMinBlobArea),
                static_cast<int>(myParamMaxBlobArea));
}

void AreaTool::printResults() const {
    SpatialTool::printResults();
    printRegion("    transformed roi: ", myResultTransformedROI);
    // The first number counts what the analysis found, the second what the tool kept. They differ
    // when the list was cut to its limit.
    std::printf("    blob count: %d (%d annotated)\n", myResultBlobCount, myResultBlobs.count);
    if (myResultBlobs.count > 0) {
        printBlob("    smallest blob: %d, annotated:(#%d) %f, %f, %d px\n", myResultAreaMin,
                  myResultIndexOfSmallestBlob);
        printBlob("    largest blob: %d, annotated:(#%d) %f, %f, %d px\n", myResultAreaMax,
                  myResultIndexOfLargestBlob);
    }
    std::printf("    streak count: %d\n", myResultStreaks.count);
    std::printf("    all areas count: %d\n", myResultAllBlobAreas.count);
}

// The format must take its arguments in this order: int, int, two floating-point values, int. The
// first area is that of the extreme found by the run, the last that of the blob kept at the index.
// An index outside the kept list prints nothing.
void AreaTool::printBlob(const char* format, int32_t area, int32_t index) const {
    if (index < 0 || index >= myResultBlobs.count)
        return;
    const VC::BlobRecord& blob = myResultBlobs[index];
    std::printf(format, area, index, blob.centroid.x, blob.centroid.y, blob.area);
}

bool AreaTool::isEqualForRegression(const Tool& other, bool compareParameters,
                                    bool compareResults) const {
    if (!SpatialTool::isEqualForRegression(other, compareParameters, compareResults) ||
        other.getToolType() != kAreaTool)
        return false;
    // The cast is valid because the type was compared just above. The comparisons below are joined
    // by ||, so the first difference ends the check and later ones are not reported.
    const auto& o = static_cast<const AreaTool&>(other);
    if (compareParameters &&
        (printDifference(!myParamROI.isEqual(o.myParamROI),
                         "AREA TOOL COMPARISON: myParamROI not equal\n") ||
         printDifference(myParamMinIntensity != o.myParamMinIntensity,
                         "AREA TOOL COMPARISON: myParamMinIntensity not equal\n") ||
         printDifference(myParamMaxIntensity != o.myParamMaxIntensity,
                         "AREA TOOL COMPARISON: myParamMaxIntensity not equal\n") ||
         printDifference(myParamMinBlobArea != o.myParamMinBlobArea,
                         "AREA TOOL COMPARISON: myParamMinBlobArea not equal\n") ||
         printDifference(myParamMaxBlobArea != o.myParamMaxBlobArea,
                         "AREA TOOL COMPARISON: myParamMaxBlobArea not equal\n")))
        return false;
    // With compareResults false the right side is not evaluated and the tools count as equal.
    // Execution time is not among the results compared here.
    return !(compareResults &&
             (printDifference(!myResultTransformedROI.isEqual(o.myResultTransformedROI),
                              "AREA TOOL COMPARISON: myResultTransformedROI not equal\n") ||
              printDifference(myResultIndexOfSmallestBlob != o.myResultIndexOfSmallestBlob,
                              "AREA TOOL COMPARISON: myResultIndexOfSmallestBlob not equal\n") ||
              printDifference(myResultIndexOfLargestBlob != o.myResultIndexOfLargestBlob,
                              "AREA TOOL COMPARISON: myResultIndexOfLargestBlob not equal\n") ||
              listsDiffer(myResultBlobs, o.myResultBlobs, sameBlob,
                          "AREA TOOL COMPARISON: myResultBlobs SIZES not equal\n",
                          "AREA TOOL COMPARISON: myResultBlobs[%d] not equal\n") ||
              listsDiffer(myResultStreaks, o.myResultStreaks, sameStreak,
                          "AREA TOOL COMPARISON: myResultStreaks SIZES not equal\n",
                          "AREA TOOL COMPARISON: myResultStreaks[%d] not equal\n") ||
              listsDiffer(myResultAllBlobAreas, o.myResultAllBlobAreas, sameInt,
                          "AREA TOOL COMPARISON: myResultAllBlobAreas SIZES not equal\n",
                          "AREA TOOL COMPARISON: myResultAllBlobAreas[%d] not equal\n") ||
              printDifference(myResultBlobCount != o.myResultBlobCount,
                              "AREA TOOL COMPARISON: myResultBlobCount not equal\n") ||
              printDifference(myResultAreaMin != o.myResultAreaMin,
                              "AREA TOOL COMPARISON: myResultAreaMin not equal\n") ||
              printDifference(myResultAreaMax != o.myResultAreaMax,
                              "AREA TOOL COMPARISON: myResultAreaMax not equal\n")));
}

// A source of another tool type gives only the part that SpatialTool copies, and that still counts
// as success. Between two area tools the statistics go along with the parameters.
int32_t AreaTool::copyParameters(const Tool& source, Inspection& target) {
    const int32_t status = SpatialTool::copyParameters(source, target);
    if (status != kToolOk || source.getToolType() != kAreaTool)
        return status;
    const auto& s = static_cast<const AreaTool&>(source);
    myParamROI = s.myParamROI;
    myParamMinIntensity = s.myParamMinIntensity;
    myParamMaxIntensity = s.myParamMaxIntensity;
    myParamMinBlobArea = s.myParamMinBlobArea;
    myParamMaxBlobArea = s.myParamMaxBlobArea;
    statistics = s.statistics;
    return kToolOk;
}

int32_t AreaTool::copyResults(const Tool& source) {
    SpatialTool::copyResults(source);
    if (source.getToolType() != kAreaTool)
        return kToolOk;
    const auto& s = static_cast<const AreaTool&>(source);
    myResultTransformedROI = s.myResultTransformedROI;
    myResultIndexOfSmallestBlob = s.myResultIndexOfSmallestBlob;
    myResultIndexOfLargestBlob = s.myResultIndexOfLargestBlob;
    // The single & is deliberate in effect: unlike &&, it lets all three copies run even when one
    // fails, so a failed list does not keep the others from being replaced.
    const bool copied = copyList(s.myResultBlobs, myResultBlobs) &
                        copyList(s.myResultStreaks, myResultStreaks) &
                        copyList(s.myResultAllBlobAreas, myResultAllBlobAreas);
    myResultBlobCount = s.myResultBlobCount;
    myResultAreaMin = s.myResultAreaMin;
    myResultAreaMax = s.myResultAreaMax;
    return copied ? kToolOk : kToolNoRelocationAnchor;
}

// Settings and results live only for this call, on the second heap. The results start as null
// because analyze may return before making them, and deleting null does nothing. They are deleted
// for a failed status too, since analyze can fail after creating them. The time is taken last, so
// it includes keeping the results and freeing the memory.
int32_t AreaTool::run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) {
    const double start = inspection.getTotalInspectionTime();
    auto* settings = new (context.secondHeap) VC::BlobAnalysisSettings();
    VC::BlobAnalysisResults* results = nullptr;
    myResultStatus = analyze(images, context, settings, results);
    if (myResultStatus == kToolOk)
        keepResults(*results);
    delete results;
    delete settings;
    myResultExecutionTimeMS = static_cast<float>(inspection.getTotalInspectionTime() - start);
    return myResultStatus;
}

// Runs the analysis on the level's image; the results are made on the
// scratch heap for the caller to delete.
int32_t AreaTool::analyze(VC::Album& images, VC::VisionRunContext& context,
                          VC::BlobAnalysisSettings* settings, VC::BlobAnalysisResults*& results) {
    const int32_t level = myParamLevel;
    int32_t status = prepareGrayLevel(images);
    if (status == kToolOk)
        status = relocateShape(context, level, myParamROI, myResultTransformedROI);
    if (status != kToolOk)
        return status;
    // The results are made only after the region was relocated, because init is given the
    // transformed region. Settings come from run unchecked, so this test must stay ahead of the
    // first write to them.
    results = new (context.secondHeap) VC::BlobAnalysisResults();
    if (settings == nullptr || results == nullptr ||
        !results->init(context.secondHeap, myResultTransformedROI))
        return kToolOutOfMemory;
    settings->region = myResultTransformedROI;
    settings->low = myParamMinIntensity;
    settings->high = myParamMaxIntensity;
    settings->minArea = myParamMinBlobArea;
    settings->maxArea = myParamMaxBlobArea;
    settings->keepBorderBlobs = 1;
    settings->shapeMeasures = 0;
    settings->fillHoles = 0;
    settings->holeLimit = kHoleLimit;
    settings->lastFlag = 1;
    return toolStatusFor(kAnalysisStatuses, context.blobAnalyzer.analyze(images.gray.levels[level],
                                                                         *settings, *results));
}

// A cut or lost list never passes for a whole one: the analysis' own flags
// are kept with the tool's.
void AreaTool::keepResults(const VC::BlobAnalysisResults& results) {
    // The flags are or-ed in, so one that is already set stays set.
    resultOverflow |= results.overflow ? 1 : 0;
    resultTruncated |= results.truncated ? 1 : 0;
    const int32_t count = results.blobs.count;
    myResultBlobCount = count;
    // The areas are read from the full list of the analysis, before keepBlobs cuts it, so they
    // hold for all blobs found. An index out of range leaves the area as it was, -1 after
    // clearResults.
    if (results.smallest >= 0 && results.smallest < count)
        myResultAreaMin = results.blobs[results.smallest].area;
    if (results.largest >= 0 && results.largest < count)
        myResultAreaMax = results.blobs[results.largest].area;
    keepBlobs(results);
    keepFirst(results.streaks, keptStreakLimit(myResultTransformedROI), myResultStreaks, *this);
    keepFirst(results.areas, keptBlobLimit(), myResultAllBlobAreas, *this);
}

// Keeps the first blobs up to the limit and makes both indexes refer to the kept list. When
// nothing was cut, the positions are the same in both lists and the indexes of the analysis can be
// taken over. With no blobs the indexes are not touched.
void AreaTool::keepBlobs(const VC::BlobAnalysisResults& results) {
    if (results.blobs.count == 0 ||
        !keepFirst(results.blobs, keptBlobLimit(), myResultBlobs, *this))
        return;
    const int32_t n = myResultBlobs.count;
    if (n == results.blobs.count) {
        myResultIndexOfSmallestBlob = results.smallest;
        myResultIndexOfLargestBlob = results.largest;
        return;
    }
    // An extreme that was cut takes one of the last two places, the one that
    // does not hold the other extreme.
    const int32_t smallest = results.smallest;
    // With 4 blobs kept, smallest at 7 and largest at 2, largestKept is 2 and so the smallest
    // cannot go to place 2; it goes to 3. With smallest at 7 and largest at 9, both cut, they go
    // to places 2 and 3.
    const int32_t largest = results.largest;
    const int32_t smallestKept = smallest < n ? smallest : -1;
    const int32_t largestKept = largest < n ? largest : -1;
    myResultIndexOfSmallestBlob = keptExtreme(results, smallest, n - 2, n - 1, largestKept);
    myResultIndexOfLargestBlob = keptExtreme(results, largest, n - 1, n - 2, smallestKept);
}

// Returns the index of an extreme in the kept list, or -1 if there is none. An extreme that
// survived the cut keeps its index. Otherwise its record overwrites the blob at the chosen place,
// which is then lost from the list though myResultBlobCount still includes it.
int32_t AreaTool::keptExtreme(const VC::BlobAnalysisResults& results, int32_t found, int32_t place,
                              int32_t otherPlace, int32_t otherKept) {
    const int32_t n = myResultBlobs.count;
    if (found >= 0 && found < n)
        return found;
    if (place == otherKept)
        place = otherPlace;
    place = std::max(place, 0);
    if (place >= n || found < 0 || found >= results.blobs.count)
        return -1;
    myResultBlobs[place] = results.blobs[found];
    return place;
}

// Each run with blobs adds two samples to the measure, its smallest and its largest area. A run
// without blobs adds none, so the -1 that stands for no area does not enter the figures, while its
// count of 0 does.
void AreaTool::updateStatistics(bool passed) {
    statistics.count.update(myResultBlobCount);
    if (myResultBlobCount > 0) {
        statistics.measure.update(myResultAreaMin);
        statistics.measure.update(myResultAreaMax);
    }
    statistics.update(passed, myResultExecutionTimeMS);
}

void AreaTool::copyStatistics(const Tool& source) {
    if (source.getToolType() == kAreaTool)
        statistics = static_cast<const AreaTool&>(source).statistics;
}

// The old level is read before setLevel so that the factor can compare both, and nothing is scaled
// if setLevel refuses. Lengths scale by a power of two and areas by its square: going from level 1
// to 2 gives factor 0.5 and area factor 0.25, so a minimum area of 400 becomes 100. Going back to
// level 1 gives 2 and 4.
int32_t AreaTool::changeLevel(int32_t level) {
    if (level == myParamLevel)
        return kToolOk;
    const int32_t old = myParamLevel;
    const int32_t status = setLevel(level);
    if (status != kToolOk)
        return status;
    const float factor = std::ldexp(1.0f, old - level);
    myParamROI.scaleROI(factor);
    // A tool that never relocated has no region of results to scale.
    if (myResultTransformedROI.primary.getTypeId() != VC::kShapeTypeNil)
        myResultTransformedROI.scaleROI(factor);
    const double areaFactor = static_cast<double>(factor) * factor;
    myParamMinBlobArea = scalePixelCount(myParamMinBlobArea, areaFactor);
    myParamMaxBlobArea = scalePixelCount(myParamMaxBlobArea, areaFactor);
    return kToolOk;
}

int32_t AreaTool::setROI(const VC::MaskedGenericShape& region) {
    if (region.primary.getTypeId() == VC::kShapeTypeNil)
        return kToolInvalidParameters;
    myParamROI = region;
    return kToolOk;
}

// Both ends are set in one call so that the pair is never stored inverted. Equal ends are
// accepted; a refused pair leaves the old range in place.
int32_t AreaTool::setIntensityRange(uint8_t minimum, uint8_t maximum) {
    if (maximum < minimum)
        return kToolInvalidParameters;
    myParamMinIntensity = minimum;
    myParamMaxIntensity = maximum;
    return kToolOk;
}

int32_t AreaTool::setBlobAreaRange(uint32_t minimum, uint32_t maximum) {
    if (maximum < minimum)
        return kToolInvalidParameters;
    myParamMinBlobArea = minimum;
    myParamMaxBlobArea = maximum;
    return kToolOk;
}

// The chain stops at the first step that fails, so on false the node may already hold some of the
// values. The area limits are written as signed integers and cast back to unsigned when loaded.
bool AreaTool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                  uint32_t& binaryLength, uint32_t& componentCount,
                                  int32_t toolNumber) const {
    return SpatialTool::saveToolParameters(node, binary, capacity, binaryLength, componentCount,
                                           toolNumber) &&
           addXMLMaskedShape(node, kRegionKey, myParamROI) != nullptr &&
           addXMLInt(node, kMinIntensityKey, myParamMinIntensity) != nullptr &&
           addXMLInt(node, kMaxIntensityKey, myParamMaxIntensity) != nullptr &&
           addXMLInt(node, kMinAreaKey, static_cast<int32_t>(myParamMinBlobArea)) != nullptr &&
           addXMLInt(node, kMaxAreaKey, static_cast<int32_t>(myParamMaxBlobArea)) != nullptr;
}

// The lists go to the binary block through the same item, record size and field order that
// loadToolResults uses. binaryLength and componentCount are passed by reference through the whole
// chain, so each component is added after those before it.
bool AreaTool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                               uint32_t& binaryLength, uint32_t& componentCount,
                               int32_t toolNumber) const {
    return SpatialTool::saveToolResults(node, binary, capacity, binaryLength, componentCount,
                                        toolNumber) &&
           addXMLMaskedShape(node, kResultRegionKey, myResultTransformedROI) != nullptr &&
           addXMLInt(node, kSmallestKey, myResultIndexOfSmallestBlob) != nullptr &&
           addXMLInt(node, kLargestKey, myResultIndexOfLargestBlob) != nullptr &&
           writeArrayComponent(binary, capacity, binaryLength, componentCount,
                               toolComponentKey(toolNumber, kAreaTool, kBlobsItem), kBlobBytes,
                               myResultBlobs, putBlob) &&
           writeArrayComponent(binary, capacity, binaryLength, componentCount,
                               toolComponentKey(toolNumber, kAreaTool, kStreaksItem), kStreakBytes,
                               myResultStreaks, putStreak) &&
           writeIntArray(binary, capacity, binaryLength, componentCount,
                         toolComponentKey(toolNumber, kAreaTool, kAreasItem),
                         myResultAllBlobAreas) &&
           addXMLFloat(node, "ExecutionTime", myResultExecutionTimeMS) != nullptr &&
           addXMLInt(node, kBlobCountKey, myResultBlobCount) != nullptr &&
           addXMLInt(node, kAreaMinKey, myResultAreaMin) != nullptr &&
           addXMLInt(node, kAreaMaxKey, myResultAreaMax) != nullptr;
}

bool AreaTool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                  uint32_t binaryLength, Inspection& inspection,
                                  int32_t toolNumber) {
    if (!SpatialTool::loadToolParameters(node, binary, binaryLength, inspection, toolNumber) ||
        !loadParameterRegion(kAreaTool, node, kRegionKey, myParamROI))
        return false;
    int32_t low = 0;
    int32_t high = 0;
    // The setter is called only when readRangeKeys succeeds; otherwise the current range stays and
    // loading goes on. A range that was read but is inverted, such as 200 to 100, makes the whole
    // load fail.
    if (readRangeKeys(kAreaTool, node, kMinIntensityKey, kMaxIntensityKey,
                      "%s not found. Keeping defaults.", low, high) &&
        setIntensityRange(static_cast<uint8_t>(low), static_cast<uint8_t>(high)) != kToolOk)
        return corruptRange(kAreaTool, kMinIntensityKey, kMaxIntensityKey);
    if (readRangeKeys(kAreaTool, node, kMinAreaKey, kMaxAreaKey, "%s not found. Using defaults.",
                      low, high) &&
        setBlobAreaRange(static_cast<uint32_t>(low), static_cast<uint32_t>(high)) != kToolOk)
        return corruptRange(kAreaTool, kMinAreaKey, kMaxAreaKey);
    return true;
}

// The base class loads first, and a status of kToolNotRun then ends the load with success before
// any area results are looked for. The lists must be read before the count and the areas, because
// those fall back on the loaded blobs when their keys are absent.
bool AreaTool::loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                               uint32_t binaryLength, int32_t toolNumber) {
    if (!SpatialTool::loadToolResults(node, binary, binaryLength, toolNumber))
        return false;
    if (myResultStatus == kToolNotRun)
        return true;
    if (!loadResultRegion(node, myResultTransformedROI))
        return false;
    readKeyOr(kAreaTool, node, kSmallestKey, myResultIndexOfSmallestBlob, 0);
    readKeyOr(kAreaTool, node, kLargestKey, myResultIndexOfLargestBlob, 0);
    if (!readArrayComponent(binary, binaryLength,
                            toolComponentKey(toolNumber, kAreaTool, kBlobsItem), kBlobBytes,
                            myResultBlobs, getBlob))
        return xmlLoadToolFailure(kAreaTool, "Problem loading blobs from binary.");
    if (!readArrayComponent(binary, binaryLength,
                            toolComponentKey(toolNumber, kAreaTool, kStreaksItem), kStreakBytes,
                            myResultStreaks, getStreak))
        return xmlLoadToolFailure(kAreaTool, "Problem loading blob streaks from binary.");
    if (!readIntArray(binary, binaryLength, toolComponentKey(toolNumber, kAreaTool, kAreasItem),
                      myResultAllBlobAreas))
        return xmlLoadToolFailure(kAreaTool, "Problem loading blob areas from binary.");
    readKeyOr(kAreaTool, node, kBlobCountKey, myResultBlobCount, myResultBlobs.count);
    // Stands in for a missing area key: the area of the blob at the loaded index, or -1 when the
    // index lies outside the list, as index 0 does in an empty one.
    auto areaOf = [this](int32_t index) {
        return index >= 0 && index < myResultBlobs.count ? myResultBlobs[index].area : -1;
    };
    readKeyOr(kAreaTool, node, kAreaMinKey, myResultAreaMin, areaOf(myResultIndexOfSmallestBlob));
    readKeyOr(kAreaTool, node, kAreaMaxKey, myResultAreaMax, areaOf(myResultIndexOfLargestBlob));
    return true;
}

} // namespace Insp
