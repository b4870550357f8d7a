#pragma once

#include "inspection/FeatureFindTool.h"
#include "inspection/ToolStatistics.h"
#include "vision/pattern/FeatureFindMatch.h"
#include "vision/pattern/FeatureFindTarget.h"
#include "vision/regions/MaskedGenericShape.h"

namespace VC {
class FeatureFindResults;
}

namespace Insp {

// Finds a taught pattern in the whole image at its pyramid level: teaching
// trains the target from the pattern region, every other run counts the
// places where it matches well enough.
class MatchTool : public FeatureFindTool {
public:
    static constexpr int32_t kKeptMatches = 500;

    MatchTool(const char16_t* toolName, BlockHeap* toolHeap);

    int32_t getToolType() const override { return kMatchTool; }
    int32_t validateParameters() override;
    void setDefaultParameters() override;
    void clearResults() override;
    void printParameters() const override;
    void printResults() const override;
    bool isEqualForRegression(const Tool& other, bool compareParameters,
                              bool compareResults) const override;
    // The grey level and, once taught, the gradient level of the target.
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
    int32_t getTestedCount() const override { return myResultMatchCount; }
    void resetStatistics() override { statistics.reset(); }
    void updateStatistics(bool passed) override;
    void copyStatistics(const Tool& source) override;
    // A failed teach leaves the tool untaught.
    int32_t runTeach(VC::Album& images, Inspection& inspection,
                     VC::VisionRunContext& context) override;
    // The target must be taught again at the new level.
    int32_t changeLevel(int32_t level) override;

    int32_t setPatternROI(const VC::MaskedGenericShape& region);
    // A valid target is copied; any other clears the tool's (10005).
    int32_t setTarget(const VC::FeatureFindTarget& target);
    // Takes a finished search's matches: all of them counted and measured,
    // the first 500 kept, with the worst and the best of those cut off
    // copied into the last two places.
    void keepResults(const VC::FeatureFindResults& found);

    VC::MaskedGenericShape myParamPatternROI;
    VC::FeatureFindTarget myParamTarget;
    VC::MatchList myResultMatches;
    VC::MatchList myResultNearMatches;
    HeapArray<VC::ShortPoint> myResultExtraEdges;
    int32_t myResultMatchCount = 0;
    int32_t myResultPercentMatchMin = -1;
    int32_t myResultPercentMatchMax = -1;
    CountStatistics statistics;

protected:
    SearchDefaults searchDefaults() const override;

private:
    int32_t trainOrSearch(VC::Album& images, const Inspection& inspection,
                          VC::VisionRunContext& context, VC::FeatureFindBladeParameters& parameters,
                          VC::FeatureFindResults& results);
    void keepMatches(const VC::MatchList& found, VC::MatchList& kept, bool placeExtremes);
};

} // namespace Insp
