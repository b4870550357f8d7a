#pragma once

#include "inspection/SpatialTool.h"

namespace Insp {

// One step of the automatic exposure search on the captured image: from the
// gain and exposure the image was taken with and the legal ranges, the gain
// and exposure for the next capture, and whether the search goes on. It is
// never stored: its document form is an empty tool that is refused on
// reading.
class AutoExposureTool : public SpatialTool {
public:
    AutoExposureTool(const char16_t* toolName, BlockHeap* toolHeap);

    int32_t getToolType() const override { return kAutoExposureTool; }
    int32_t validateParameters() override;
    // The ranges only; the spatial defaults are not applied again.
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

    // Gain in percent, exposure in microseconds.
    int32_t myParamGainMinimum = 0;
    int32_t myParamGainMaximum = 0;
    int32_t myParamGainStep = 0;
    int32_t myParamExposureMinimum = 0;
    int32_t myParamExposureMaximum = 0;
    int32_t myParamExposureStep = 0;
    uint8_t myParamStartOver = 0;
    int32_t myResultAutoExposureStatus = 0;
    int32_t myResultDesiredGain = 0;
    int32_t myResultDesiredExposure = 0;

private:
    int32_t step(VC::Album& images, VC::VisionRunContext& context, VC::AutoExposureRequest& request,
                 VC::AutoExposureAnswer& answer);
};

} // namespace Insp
