/*
 * Declares a tool that looks for blobs of pixels in an intensity range inside a masked region and
 * keeps what it found for printing, comparison, copying and storage. The settings sit in the
 * myParam fields and the outcome in the myResult fields, while the statistics stand apart from
 * both. A run takes the image album and the run context, and the private helpers handle the
 * analyzer's settings and results records, which are not among the fields. The number the tool
 * offers for testing is its kept blob count.
 */
#pragma once

#include "inspection/SpatialTool.h"
#include "inspection/ToolStatistics.h"
#include "vision/measures/BlobAnalyzer.h"
#include "vision/regions/MaskedGenericShape.h"

namespace Insp {

// Blob analysis statuses the Area tool reports as its own.
constexpr int32_t kToolStreakLimit = 20300;
constexpr int32_t kToolBlobLimit = 20301;

// Counts and measures the blobs of pixels in an intensity range inside a
// masked region; the Test tool's conditions test the blob count.
class AreaTool : public SpatialTool {
public:
    AreaTool(const char16_t* toolName, BlockHeap* toolHeap);

    int32_t getToolType() const override { return kAreaTool; }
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
    // The tested number is the kept blob count, the same one getResultBlobCount answers; the field
    // starts at 0.
    int32_t getTestedCount() const override { return myResultBlobCount; }
    void resetStatistics() override { statistics.reset(); }
    void updateStatistics(bool passed) override;
    void copyStatistics(const Tool& source) override;
    // The region follows the level; the area limits follow its square.
    int32_t changeLevel(int32_t level) override;

    int32_t setROI(const VC::MaskedGenericShape& region);
    // The limits arrive as 8-bit values, so a wider number is cut before the setter sees it: 256
    // comes in as 0.
    int32_t setIntensityRange(uint8_t minimum, uint8_t maximum);
    int32_t setBlobAreaRange(uint32_t minimum, uint32_t maximum);
    int32_t getResultBlobCount() const { return myResultBlobCount; }

    CountStatistics statistics;
    VC::MaskedGenericShape myParamROI;
    uint8_t myParamMinIntensity = 0;
    uint8_t myParamMaxIntensity = 0;
    uint32_t myParamMinBlobArea = 0;
    uint32_t myParamMaxBlobArea = 0;
    VC::MaskedGenericShape myResultTransformedROI;
    // Starts at -1, which no array index can be, because 0 would name the first blob.
    int32_t myResultIndexOfSmallestBlob = -1;
    int32_t myResultIndexOfLargestBlob = -1;
    HeapArray<VC::BlobRecord> myResultBlobs;
    VC::StreakList myResultStreaks;
    HeapArray<int32_t> myResultAllBlobAreas;
    int32_t myResultBlobCount = 0;
    // Starts at -1 and not at 0, so that a new tool does not seem to have measured an area.
    int32_t myResultAreaMin = -1;
    int32_t myResultAreaMax = -1;

private:
    // The results pointer is passed by reference, so an object can be handed back to the caller;
    // the settings pointer is a plain copy, and a new value given to it does not reach the caller.
    int32_t analyze(VC::Album& images, VC::VisionRunContext& context,
                    VC::BlobAnalysisSettings* settings, VC::BlobAnalysisResults*& results);
    void keepResults(const VC::BlobAnalysisResults& results);
    void keepBlobs(const VC::BlobAnalysisResults& results);
    int32_t keptExtreme(const VC::BlobAnalysisResults& results, int32_t found, int32_t place,
                        int32_t otherPlace, int32_t otherKept);
    void printBlob(const char* format, int32_t area, int32_t index) const;
};

} // namespace Insp
