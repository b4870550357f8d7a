/*
 * Asks the exposure search kept in the run context for one step and keeps its answer as the tool's
 * results. run() makes a request and an answer record on the context's second heap, step() fills
 * the request from the legal ranges and the image's own gain and exposure, and the answer is
 * copied out before the records are deleted. The search state lives in the context, so the tool
 * itself holds the limits and the latest answer. Saving writes nothing and reports success, while
 * loading is refused.
 */
#include "inspection/AutoExposureTool.h"

#include "vision/images/Album.h"

#include <cstdio>

namespace Insp {

namespace {

// Indexed by the status number, so the order is part of the meaning: 0 prints CONTINUE and 1
// prints FINISHED (OK).
constexpr const char* kStatusTexts[] = {
    "CONTINUE",           "FINISHED (OK)",    "FAILED (Too Dark)",
    "FAILED (Too Bright", "FAILED (Unstable", "FAILED (Too Many Iterations",
};
constexpr int32_t kStatusCount = static_cast<int32_t>(sizeof kStatusTexts / sizeof *kStatusTexts);

} // namespace

AutoExposureTool::AutoExposureTool(const char16_t* toolName, BlockHeap* toolHeap)
    : SpatialTool(toolName, toolHeap) {
    setDefaultParameters();
    clearResults();
}

int32_t AutoExposureTool::validateParameters() {
    // The minimum must lie below the maximum and not equal it, so the defaults of 0 and 0 are
    // refused and a new tool is invalid until its ranges are set.
    const bool gain = myParamGainMinimum >= 0 && myParamGainMinimum < VC::kMaximumGain &&
                      myParamGainMaximum >= 0 && myParamGainMaximum <= VC::kMaximumGain &&
                      myParamGainMinimum < myParamGainMaximum;
    const bool exposure = myParamExposureMinimum >= 0 && myParamExposureMaximum >= 0 &&
                          myParamExposureMinimum < myParamExposureMaximum;
    return gain && exposure ? kToolOk : kToolInvalidParameters;
}

void AutoExposureTool::setDefaultParameters() {
    myParamGainMinimum = 0;
    myParamGainMaximum = 0;
    myParamGainStep = 0;
    myParamExposureMinimum = 0;
    myParamExposureMaximum = 0;
    myParamExposureStep = 0;
    myParamStartOver = 0;
}

void AutoExposureTool::clearResults() {
    SpatialTool::clearResults();
    // 0 is also the status that prints as CONTINUE, so a cleared tool reads like a search still
    // under way.
    myResultAutoExposureStatus = 0;
    myResultDesiredGain = 0;
    myResultDesiredExposure = 0;
}

void AutoExposureTool::printParameters() const {
    SpatialTool::printParameters();
    std::printf("    legal gain range: min=%d%%, max=%d%%, step=%d%%\n", myParamGainMinimum,
                myParamGainMaximum, myParamGainStep);
    std::printf("    legal exposure range: min=%d us, max=%d us, step=%d us\n",
                myParamExposureMinimum, myParamExposureMaximum, myParamExposureStep);
    std::printf("    start over this time: %s\n", myParamStartOver ? "yes" : "no");
}

void AutoExposureTool::printResults() const {
    SpatialTool::printResults();
    std::printf("    autoexposure status: ");
    const int32_t status = myResultAutoExposureStatus;
    // The range check keeps the index inside the table; a status of 6 or -1 is printed as a number
    // instead.
    if (status >= 0 && status < kStatusCount)
        std::printf("%s", kStatusTexts[status]);
    else
        std::printf("ERROR: Unknown Autoexposure Status (%d)", status);
    std::printf("\n");
    std::printf("    desired gain: %d%%\n", myResultDesiredGain);
    std::printf("    desired exposure: %d us\n", myResultDesiredExposure);
}

bool AutoExposureTool::isEqualForRegression(const Tool& other, bool compareParameters,
                                            bool compareResults) const {
    if (!SpatialTool::isEqualForRegression(other, compareParameters, compareResults))
        return false;
    std::printf("WARNING: AutoExposureTool::isEqualForRegression is not implemented\n");
    return true;
}

int32_t AutoExposureTool::copyParameters(const Tool& source, Inspection& target) {
    // The cast below does no check of its own, so the type must be compared first. Another kind of
    // tool copies nothing and still answers kToolOk.
    if (source.getToolType() != kAutoExposureTool)
        return kToolOk;
    const auto& s = static_cast<const AutoExposureTool&>(source);
    myParamGainMinimum = s.myParamGainMinimum;
    myParamGainMaximum = s.myParamGainMaximum;
    myParamGainStep = s.myParamGainStep;
    myParamExposureMinimum = s.myParamExposureMinimum;
    myParamExposureMaximum = s.myParamExposureMaximum;
    myParamExposureStep = s.myParamExposureStep;
    myParamStartOver = s.myParamStartOver;
    return kToolOk;
}

int32_t AutoExposureTool::copyResults(const Tool& source) {
    // Runs before the type check, so the base class gets its turn even when the source is another
    // kind of tool.
    SpatialTool::copyResults(source);
    if (source.getToolType() != kAutoExposureTool)
        return kToolOk;
    const auto& s = static_cast<const AutoExposureTool&>(source);
    myResultAutoExposureStatus = s.myResultAutoExposureStatus;
    myResultDesiredGain = s.myResultDesiredGain;
    myResultDesiredExposure = s.myResultDesiredExposure;
    return kToolOk;
}

int32_t AutoExposureTool::run(VC::Album& images, Inspection& inspection,
                              VC::VisionRunContext& context) {
    BlockHeap* scratch = context.secondHeap;
    auto* request = new (scratch) VC::AutoExposureRequest();
    auto* answer = new (scratch) VC::AutoExposureAnswer();
    // Without room for the records the step cannot be asked.
    myResultStatus = request != nullptr && answer != nullptr
                         ? step(images, context, *request, *answer)
                         : kToolOutOfMemory;
    // Reached on success and failure alike; deleting a null pointer does nothing, so after one
    // failed allocation the other record is still freed.
    delete answer;
    delete request;
    return myResultStatus;
}

int32_t AutoExposureTool::step(VC::Album& images, VC::VisionRunContext& context,
                               VC::AutoExposureRequest& request, VC::AutoExposureAnswer& answer) {
    // Must come first, because the gray levels are read below. On failure the search is not
    // stepped and the earlier answer stays in the result fields.
    const int32_t prepared = prepareGrayLevel(images);
    if (prepared != kToolOk)
        return prepared;
    request.gainMinimum = myParamGainMinimum;
    request.gainMaximum = myParamGainMaximum;
    request.gainStep = myParamGainStep;
    request.exposureMinimum = myParamExposureMinimum;
    request.exposureMaximum = myParamExposureMaximum;
    request.exposureStep = myParamExposureStep;
    // The search has to weigh the brightness against the settings that produced these pixels, so
    // they come from the album and not from the last desired values.
    request.gain = images.gain;
    request.exposure = images.exposure;
    request.startOver = myParamStartOver;
    // The state belongs to the context and not to the tool, so tools that run with the same
    // context step the same search.
    context.exposureState.step(images.gray.levels[myParamLevel], request, answer);
    myResultAutoExposureStatus = answer.status;
    myResultDesiredGain = answer.gain;
    myResultDesiredExposure = answer.exposure;
    return kToolOk;
}

// Never stored: the document holds the tool's name and type only, and a
// document with such a tool does not load.
bool AutoExposureTool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                          uint32_t& binaryLength, uint32_t& componentCount,
                                          int32_t toolNumber) const {
    // binaryLength and componentCount keep the values the caller passed in.
    return true;
}

bool AutoExposureTool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                       uint32_t& binaryLength, uint32_t& componentCount,
                                       int32_t toolNumber) const {
    return true;
}

bool AutoExposureTool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                          uint32_t binaryLength, Inspection& inspection,
                                          int32_t toolNumber) {
    return false;
}

bool AutoExposureTool::loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                                       uint32_t binaryLength, int32_t toolNumber) {
    return false;
}

} // namespace Insp
