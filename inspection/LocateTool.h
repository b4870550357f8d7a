#pragma once

#include "inspection/SpatialTool.h"
#include "vision/paths/GenericPath.h"
#include "vision/paths/PathSearch.h"

namespace Insp {

// The tool status a path search's status gives.
int32_t locateToolStatus(int32_t searchStatus);

// Finds an edge across a straight line in the image and turns it into the
// relocation anchor of the spatial tools that name this tool their anchor.
class LocateTool : public SpatialTool {
public:
    LocateTool(const char16_t* toolName, BlockHeap* toolHeap);

    int32_t getToolType() const override { return kLocateTool; }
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
    bool loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                            uint32_t binaryLength, Inspection& inspection,
                            int32_t toolNumber) override;
    bool loadToolResults(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                         int32_t toolNumber) override;
    // The middle of the search line and its direction.
    int32_t getRelocationAnchor(VC::Anchor& anchor) const override;
    // Both paths and the reference anchor's location follow the level.
    int32_t changeLevel(int32_t level) override;

    // Only a linear path is taken.
    int32_t setPath(const VC::GenericPath& path);
    int32_t setEdgeSensitivity(int32_t sensitivity);
    void setResultAnchor(const VC::Anchor& anchor) { myResultAnchor = anchor; }
    void setResultTransform(const VC::Transform& transform) { myResultTransform = transform; }
    // Copies of this run's relocated search line and of the edge found on it.
    void getResultTransformedPath(VC::GenericPath& out) const { out = myResultTransformedPath; }
    void getResultTransition(VC::Transition& out) const { out = myResultTransition; }

    VC::GenericPath myParamPath;
    int32_t myParamEdgeSensitivity = 0;
    VC::GenericPath myResultTransformedPath;
    VC::Transition myResultTransition;

private:
    int32_t search(VC::Album& images, VC::VisionRunContext& context,
                   VC::PathSearchSettings& settings, VC::LocateResults& results);
    void relocateBy(const VC::Transition& edge, const VC::Transform& own);
};

} // namespace Insp
