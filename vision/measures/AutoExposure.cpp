/*
 * Steers gain and exposure towards an image whose share of nearly saturated pixels lies between
 * two limits. Each step measures that share in the image just captured, narrows the bracket of the
 * setting being searched and answers its middle for the next capture. The state carries the
 * brackets, step count and last status between calls, while the request must bring the values the
 * image was taken with.
 */
#include "vision/measures/AutoExposure.h"

#include "vision/images/Image.h"

namespace VC {

namespace {

// Pixels above this count as nearly saturated.
constexpr uint8_t kSaturationLevel = 240;
// Shares of nearly saturated pixels outside which the image is too dark or
// too bright.
constexpr float kDarkShare = 0.01f;
constexpr float kBrightShare = 0.2f;

float brightPixelShare(const GrayImage& image) {
    const int64_t pixels = static_cast<int64_t>(image.width) * image.height;
    if (pixels <= 0)
        return 0.0f;
    int64_t bright = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.row(y);
        for (int32_t x = 0; x < image.width; ++x)
            bright += row[x] > kSaturationLevel;
    }
    return static_cast<float>(bright) / static_cast<float>(pixels);
}

int32_t middleOf(const ExposureBracket& bracket) {
    // The added 1 rounds a non-negative half up: 100 and 101 give 101. The 64-bit sum keeps large
    // limits from overflowing.
    return static_cast<int32_t>((static_cast<int64_t>(bracket.low) + 1 + bracket.high) / 2);
}

int64_t widthOf(const ExposureBracket& bracket) {
    return static_cast<int64_t>(bracket.high) - bracket.low;
}

} // namespace

void AutoExposureState::step(const GrayImage& image, const AutoExposureRequest& request,
                             AutoExposureAnswer& answer) {
    // Starting over only proposes the first settings; the image passed with it is not measured.
    if (request.startOver || lastStatus == kExposureNotStarted) {
        startOver(request, answer);
        return;
    }
    answer.gain = request.gain;
    answer.exposure = request.exposure;
    // A search that has ended stays so: its status is repeated with the requested values until a
    // start-over.
    if (lastStatus != kExposureContinue) {
        answer.status = lastStatus;
        return;
    }
    decide(brightPixelShare(image), request, answer);
    ++stepCount;
    // Only an undecided search is cut off, so one that finishes on the 30th step keeps its result.
    if (stepCount >= kExposureStepLimit && answer.status == kExposureContinue)
        answer.status = kExposureTooManySteps;
    lastStatus = answer.status;
}

void AutoExposureState::startOver(const AutoExposureRequest& request, AutoExposureAnswer& answer) {
    exposureBracket = {request.exposureMinimum, request.exposureMaximum, request.exposureStep};
    gainBracket = {request.gainMinimum, request.gainMaximum, request.gainStep};
    stepCount = 0;
    lastStatus = kExposureContinue;
    gainSearch = true;
    answer.status = kExposureContinue;
    // With the gain at its minimum, a first image that is too bright ends the gain search at once
    // and moves on to the exposure.
    answer.gain = request.gainMinimum;
    answer.exposure = request.exposureMaximum;
}

// The gain is searched first; the exposure only once the gain search is over.
void AutoExposureState::decide(float brightShare, const AutoExposureRequest& request,
                               AutoExposureAnswer& answer) {
    answer.status = kExposureContinue;
    if (searchGain(brightShare, request.gain, answer))
        return;
    searchExposure(brightShare, request, answer);
}

// Answers false once the gain search is over, and the same image then feeds the exposure search.
// Too dark at gain 100 in a bracket of 100 to 400 proposes 250.
bool AutoExposureState::searchGain(float brightShare, int32_t gain, AutoExposureAnswer& answer) {
    if (!gainSearch)
        return false;
    if (brightShare > kBrightShare && gain > gainBracket.low)
        gainBracket.high = gain;
    else if (brightShare < kDarkShare && gain < gainBracket.high)
        gainBracket.low = gain;
    else
        gainSearch = false;
    if (widthOf(gainBracket) < gainBracket.step)
        gainSearch = false;
    if (!gainSearch)
        return false;
    answer.gain = middleOf(gainBracket);
    return true;
}

void AutoExposureState::searchExposure(float brightShare, const AutoExposureRequest& request,
                                       AutoExposureAnswer& answer) {
    const int64_t exposure = request.exposure;
    if (brightShare > kBrightShare && exposure - request.exposureMinimum < exposureBracket.step) {
        answer.status = kExposureTooBright;
        return;
    }
    if (brightShare < kDarkShare && request.exposureMaximum - exposure < exposureBracket.step) {
        answer.status = kExposureTooDark;
        return;
    }
    if (brightShare < kDarkShare) {
        exposureBracket.low = request.exposure;
    } else if (brightShare > kBrightShare) {
        exposureBracket.high = request.exposure;
    } else {
        answer.status = kExposureFinished;
        return;
    }
    answer.exposure = middleOf(exposureBracket);
    // On finishing here, the new middle is answered without another image being measured at it.
    answer.status =
        widthOf(exposureBracket) <= exposureBracket.step ? kExposureFinished : kExposureContinue;
}

} // namespace VC
