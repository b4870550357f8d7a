#pragma once

#include "vision/base/BlockHeap.h"
#include "vision/base/Heapable.h"

#include <cstdint>

namespace VC {

class GrayImage;

// Statuses of an exposure step.
constexpr int32_t kExposureContinue = 0;
constexpr int32_t kExposureFinished = 1;
constexpr int32_t kExposureTooDark = 2;
constexpr int32_t kExposureTooBright = 3;
constexpr int32_t kExposureTooManySteps = 5;
// Held by a state that no start-over has begun yet; never answered.
constexpr int32_t kExposureNotStarted = -1;

// Steps of one search before it gives up.
constexpr int32_t kExposureStepLimit = 30;

// What the captured image was taken with, and the legal ranges (gain in
// percent, exposure in microseconds).
struct AutoExposureRequest : public Heapable {
    int32_t gainMinimum = 0;
    int32_t gainMaximum = 0;
    int32_t gainStep = 0;
    int32_t exposureMinimum = 0;
    int32_t exposureMaximum = 0;
    int32_t exposureStep = 0;
    int32_t gain = 0;
    int32_t exposure = 0;
    uint8_t startOver = 0;
};

// The proposal for the next capture.
struct AutoExposureAnswer : public Heapable {
    int32_t status = kExposureContinue;
    int32_t gain = 0;
    int32_t exposure = 0;
};

struct ExposureBracket {
    int32_t low = 0;
    int32_t high = 0;
    int32_t step = 0;
};

// A search for a gain, then an exposure, at which the image is neither too
// dark nor too bright: each step narrows a bracket around the captured value.
class AutoExposureState {
public:
    AutoExposureState(BlockHeap* firstHeap, BlockHeap* secondHeap)
        : heap(firstHeap), scratchHeap(secondHeap) {}

    // A state that was never started begins its search as on a start-over.
    void step(const GrayImage& image, const AutoExposureRequest& request,
              AutoExposureAnswer& answer);

    BlockHeap* heap = nullptr;
    BlockHeap* scratchHeap = nullptr;
    ExposureBracket exposureBracket;
    ExposureBracket gainBracket;
    int32_t stepCount = 0;
    int32_t lastStatus = kExposureNotStarted;
    bool gainSearch = false;

private:
    void startOver(const AutoExposureRequest& request, AutoExposureAnswer& answer);
    void decide(float brightShare, const AutoExposureRequest& request, AutoExposureAnswer& answer);
    bool searchGain(float brightShare, int32_t gain, AutoExposureAnswer& answer);
    void searchExposure(float brightShare, const AutoExposureRequest& request,
                        AutoExposureAnswer& answer);
};

} // namespace VC
