#pragma once

#include "inspection/Tool.h"
#include "vision/VisionRunContext.h"
#include "vision/geometry/Transform.h"

namespace Insp {

// What a tool provides to the tools anchored to it.
constexpr int32_t kNoRelocation = 0;
constexpr int32_t kTranslationOnly = 1;
constexpr int32_t kRotationOnly = 2;
constexpr int32_t kRotationAndTranslation = 3;

constexpr int32_t kHighestToolLevel = 3;

// Edge sensitivities are percent; the edge threshold in grey levels falls as
// the sensitivity rises, to 0 at full sensitivity.
constexpr int32_t kFullSensitivity = 100;
int32_t edgeThresholdFor(int32_t sensitivity);

// A count or length of pixels taken to another level by `factor`: truncated
// toward zero, and at most the largest 32-bit count.
uint32_t scalePixelCount(uint32_t value, double factor);

// Base of the tools that work on image geometry: the pyramid level and the
// relocation by an anchor tool that stands before this one.
class SpatialTool : public Tool {
public:
    SpatialTool(const char16_t* toolName, BlockHeap* toolHeap);

    bool isSpatial() const override { return true; }
    int32_t validateParameters() override;
    void setDefaultParameters() override;
    void clearResults() override;
    void printParameters() const override;
    void printResults() const override;
    bool isEqualForRegression(const Tool& other, bool compareParameters,
                              bool compareResults) const override;
    bool dependsOn(const Tool* tool) const override;
    void requestPyramidLevels(bool* levelFlags) const override;
    int32_t copyParameters(const Tool& source, Inspection& target) override;
    int32_t copyResults(const Tool& source) override;
    // The keys of every spatial tool; a Locate tool adds its relocation type
    // and reference anchor.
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
    // The anchor this tool offers others; only the Locate tool has one.
    virtual int32_t getRelocationAnchor(VC::Anchor& anchor) const;
    // Moves the tool's level and geometry to another pyramid level when the
    // inspection's resolution changes.
    virtual int32_t changeLevel(int32_t level);

    int32_t setLevel(int32_t level);
    int32_t setRelocationType(int32_t type);
    int32_t setReferenceAnchor(const VC::Anchor& anchor);
    int32_t setAnchorTool(Tool* tool);
    VC::Anchor getReferenceAnchor() const { return myParamReferenceAnchor; }
    int32_t teach();

    // Makes the grey image of the tool's level valid: 20011 below the album's
    // base level, 20012 when it cannot be had.
    int32_t prepareGrayLevel(VC::Album& images) const;
    // The anchor tool's transform scaled from this tool's level to `level`.
    int32_t computeRelocationTransform(int32_t level, VC::Transform& transform) const;

    // Copies the path or shape and, while the context relocates, moves the
    // copy by the relocation transform for `level`.
    template <class Path>
    int32_t relocatePath(const VC::VisionRunContext& context, int32_t level, const Path& in,
                         Path& out) const {
        return relocateCopy(context, level, in, out);
    }
    template <class Shape>
    int32_t relocateShape(const VC::VisionRunContext& context, int32_t level, const Shape& in,
                          Shape& out) const {
        return relocateCopy(context, level, in, out);
    }

    int32_t myParamLevel = 0;
    VC::Anchor myParamReferenceAnchor;
    int32_t myParamRelocationType = kNoRelocation;
    Tool* myParamAnchorTool = nullptr;
    VC::Anchor myResultAnchor;
    VC::Transform myResultTransform;

private:
    template <class Geometry>
    int32_t relocateCopy(const VC::VisionRunContext& context, int32_t level, const Geometry& in,
                         Geometry& out) const {
        out = in;
        if (!context.relocationFlag)
            return 0;
        VC::Transform transform;
        const int32_t status = computeRelocationTransform(level, transform);
        if (status != 0)
            return status;
        out.transform(transform);
        return 0;
    }
};

} // namespace Insp
