/*
 * Declares a spatial tool that keeps its parameters, results and statistics in public fields,
 * beside the Tool overrides that validate, copy, compare, print, store and load them. The setters
 * take the region, the edge lengths and the sensitivity and answer with a status code. A run has
 * two private helpers: search hands its results back through a pointer reference, and keepResults
 * receives them as read-only input. The pixel count among the result fields is the number that
 * getTestedCount supplies.
 */
#pragma once

#include "inspection/SpatialTool.h"
#include "inspection/ToolStatistics.h"
#include "vision/measures/Blemish.h"
#include "vision/regions/MaskedGenericShape.h"

namespace Insp {

// Blemish measure statuses the Blemish tool reports as its own.
constexpr int32_t kToolGradientFailed = 20600;
constexpr int32_t kToolSuppressionFailed = 20601;

// Finds flaws such as scratches: connected segments of edge pixels inside a
// masked region, valid when their length lies in the edge-length range. The
// Test tool's conditions test the number of pixels in valid segments.
class BlemishTool : public SpatialTool {
public:
    BlemishTool(const char16_t* toolName, BlockHeap* toolHeap);

    int32_t getToolType() const override { return kBlemishTool; }
    int32_t validateParameters() override;
    void setDefaultParameters() override;
    void clearResults() override;
    void printParameters() const override;
    void printResults() const override;
    bool isEqualForRegression(const Tool& other, bool compareParameters,
                              bool compareResults) const override;
    int32_t copyParameters(const Tool& source, Inspection& target) override;
    int32_t copyResults(const Tool& source) override;
    int32_t run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) override;
    // The capacity comes in by value while binaryLength and componentCount are references, so an
    // override can report both back to the caller. Being const, saving cannot alter the tool's own
    // fields.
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
    // Reads the stored field and computes nothing, so the answer is whatever was last written
    // there, and 0 if nothing was.
    int32_t getTestedCount() const override { return myResultPixelCount; }
    // Resets the statistics member alone; parameters and results keep their values.
    void resetStatistics() override { statistics.reset(); }
    void updateStatistics(bool passed) override;
    void copyStatistics(const Tool& source) override;
    // The region and the edge lengths follow the level.
    int32_t changeLevel(int32_t level) override;

    int32_t setROI(const VC::MaskedGenericShape& region);
    // Both bounds arrive in one call because isEdgeLengthRange judges them as a pair.
    int32_t setEdgeLengthRange(uint32_t minimum, uint32_t maximum);
    int32_t setEdgeSensitivity(int32_t percent);

    CountStatistics statistics;
    VC::MaskedGenericShape myParamROI;
    uint32_t myParamMinEdgeLength = 0;
    uint32_t myParamMaxEdgeLength = 0;
    int32_t myParamEdgeSensitivity = 0;
    // Has a field of its own beside myParamROI, so storing a region as a result need not overwrite
    // the parameter.
    VC::MaskedGenericShape myResultTransformedROI;
    int32_t myResultPixelCount = 0;
    HeapArray<VC::ShortPoint> myResultPixels;
    HeapArray<int32_t> myResultSegmentSizes;
    int32_t myResultSmallestValidSegment = 0;
    int32_t myResultLargestValidSegment = 0;

private:
    int32_t search(VC::Album& images, VC::VisionRunContext& context, VC::BlemishSettings* settings,
                   VC::BlemishResults*& results);
    void keepResults(const VC::BlemishResults& results);
    // Static, so the verdict depends on the two arguments and not on the lengths the tool
    // currently holds.
    static bool isEdgeLengthRange(uint32_t minimum, uint32_t maximum);
    static bool isSensitivity(int32_t percent);
};

} // namespace Insp
