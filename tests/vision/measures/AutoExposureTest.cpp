#include "vision/measures/AutoExposure.h"

#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kWidth = 80;
constexpr int32_t kHeight = 60;

// A camera looking at a fixed scene: each pixel is the scene's reflectance
// times the gain (percent) times the exposure (per `exposureUnit`
// microseconds), saturating at 255.
class SimulatedCamera {
public:
    SimulatedCamera(int32_t brightestScene, double microsecondsPerUnit)
        : image(kWidth, kHeight), brightest(brightestScene), unit(microsecondsPerUnit) {}

    const VC::GrayImage& capture(int32_t gain, int32_t exposure) {
        const double factor = gain / 100.0 * exposure / unit;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                // Reflectances spread evenly over 0..brightest.
                const double scene = brightest * double(y * kWidth + x) / (kWidth * kHeight - 1);
                image.row(y)[x] = static_cast<uint8_t>(std::min(255.0, scene * factor));
            }
        return image;
    }

    double brightShare(int32_t gain, int32_t exposure) {
        const VC::GrayImage& shot = capture(gain, exposure);
        int32_t bright = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                bright += shot.row(y)[x] > 240;
        return double(bright) / (kWidth * kHeight);
    }

    VC::GrayImage image;
    int32_t brightest;
    double unit;
};

VC::AutoExposureRequest rangeRequest(int32_t gainMin, int32_t gainMax, int32_t gainStep,
                                     int32_t exposureMin, int32_t exposureMax,
                                     int32_t exposureStep) {
    VC::AutoExposureRequest r;
    r.gainMinimum = gainMin;
    r.gainMaximum = gainMax;
    r.gainStep = gainStep;
    r.exposureMinimum = exposureMin;
    r.exposureMaximum = exposureMax;
    r.exposureStep = exposureStep;
    return r;
}

struct StepRecord {
    int32_t status, gain, exposure;
};

// Starts over, then feeds each proposal back as the next capture until the
// search ends or the step limit has surely passed.
std::vector<StepRecord> runSearch(SimulatedCamera& camera, VC::AutoExposureRequest request) {
    VC::AutoExposureState state(nullptr, nullptr);
    VC::AutoExposureAnswer answer;
    request.startOver = 1;
    state.step(camera.capture(request.gain, request.exposure), request, answer);
    std::vector<StepRecord> steps{{answer.status, answer.gain, answer.exposure}};
    request.startOver = 0;
    while (answer.status == VC::kExposureContinue && steps.size() < 40) {
        request.gain = answer.gain;
        request.exposure = answer.exposure;
        state.step(camera.capture(request.gain, request.exposure), request, answer);
        steps.push_back({answer.status, answer.gain, answer.exposure});
    }
    return steps;
}

TEST(AutoExposureTest, StartOverProposesLeastGainAndLongestExposure) {
    SimulatedCamera camera(255, 1000);
    VC::AutoExposureRequest request = rangeRequest(10, 100, 1, 100, 10000, 10);
    request.gain = 50;
    request.exposure = 500;
    request.startOver = 1;
    VC::AutoExposureState state(nullptr, nullptr);
    VC::AutoExposureAnswer answer;
    state.step(camera.capture(50, 500), request, answer);
    EXPECT_EQ(answer.status, VC::kExposureContinue);
    EXPECT_EQ(answer.gain, 10);
    EXPECT_EQ(answer.exposure, 10000);
}

TEST(AutoExposureTest, NewStateIsNotStartedAndStartsOnItsFirstStep) {
    SimulatedCamera camera(255, 1000);
    VC::AutoExposureState state(nullptr, nullptr);
    EXPECT_EQ(state.lastStatus, VC::kExposureNotStarted);
    VC::AutoExposureRequest request = rangeRequest(10, 100, 1, 100, 10000, 10);
    request.gain = 40;
    request.exposure = 700;
    VC::AutoExposureAnswer answer;
    state.step(camera.capture(40, 700), request, answer);
    EXPECT_EQ(answer.status, VC::kExposureContinue);
    EXPECT_EQ(answer.gain, 10);
    EXPECT_EQ(answer.exposure, 10000);
    EXPECT_EQ(state.lastStatus, VC::kExposureContinue);
}

// The search ended within the step limit on settings that leave 1 to 20 %
// of the pixels near saturation; answers the last step.
const StepRecord& expectUsableFinish(SimulatedCamera& camera,
                                     const std::vector<StepRecord>& steps) {
    EXPECT_LE(steps.size() - 1, 30u);
    const StepRecord& last = steps.back();
    EXPECT_EQ(last.status, VC::kExposureFinished);
    const double share = camera.brightShare(last.gain, last.exposure);
    EXPECT_GE(share, 0.01);
    EXPECT_LE(share, 0.2);
    return last;
}

TEST(AutoExposureTest, ConvergesFromADarkStartByRaisingTheGain) {
    // At the first proposal (gain 10 %, 10 ms) no pixel passes 60.
    SimulatedCamera camera(60, 1000);
    const std::vector<StepRecord> steps =
        runSearch(camera, rangeRequest(10, 100, 1, 100, 10000, 10));
    const StepRecord& last = expectUsableFinish(camera, steps);
    EXPECT_GT(last.gain, 10);
    // While the gain is searched the exposure is left alone.
    for (const StepRecord& s : steps)
        EXPECT_EQ(s.exposure, 10000);
}

TEST(AutoExposureTest, ConvergesFromABrightStartByShorteningTheExposure) {
    // At the first proposal half the pixels saturate.
    SimulatedCamera camera(255, 500);
    const std::vector<StepRecord> steps =
        runSearch(camera, rangeRequest(10, 100, 1, 100, 10000, 10));
    const StepRecord& last = expectUsableFinish(camera, steps);
    EXPECT_LT(last.exposure, 10000);
}

TEST(AutoExposureTest, BlackSceneRaisesTheGainThenFailsTooDark) {
    SimulatedCamera camera(0, 1000);
    const std::vector<StepRecord> steps =
        runSearch(camera, rangeRequest(10, 100, 5, 100, 10000, 10));
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.back().status, VC::kExposureTooDark);
    for (size_t i = 1; i + 1 < steps.size(); ++i) {
        EXPECT_EQ(steps[i].status, VC::kExposureContinue);
        EXPECT_GT(steps[i].gain, steps[i - 1].gain);
    }
    // Worked by hand: each gain is (low + 1 + high) / 2 with the captured gain
    // as the new low; at 98 the bracket (2) is narrower than the step (5), the
    // gain search ends, and the exposure is already at its maximum.
    std::vector<int32_t> gains;
    for (const StepRecord& s : steps)
        gains.push_back(s.gain);
    EXPECT_EQ(gains, (std::vector<int32_t>{10, 55, 78, 89, 95, 98, 98}));
}

TEST(AutoExposureTest, SaturatedSceneWithinAStepOfShortestExposureFailsTooBright) {
    SimulatedCamera camera(255, 1);
    const std::vector<StepRecord> steps = runSearch(camera, rangeRequest(10, 100, 1, 100, 105, 10));
    EXPECT_EQ(steps.back().status, VC::kExposureTooBright);
    EXPECT_LE(steps.size() - 1, 30u);
}

TEST(AutoExposureTest, ThirtyStepsWithoutDecisionGiveTooManySteps) {
    // Always too bright, and an exposure range that halving needs 31 steps for.
    SimulatedCamera camera(255, 0.001);
    const std::vector<StepRecord> steps =
        runSearch(camera, rangeRequest(10, 100, 1, 0, INT32_MAX, 1));
    ASSERT_EQ(steps.size(), 31u) << "the start-over and 30 steps";
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ(steps[i].status, VC::kExposureContinue) << i;
    EXPECT_EQ(steps.back().status, VC::kExposureTooManySteps);
}

// A fixed gain (its bracket narrower than its step) leaves only the exposure
// search. Each step is fed the proposal of the one before.
std::vector<StepRecord> exposureSteps(uint8_t grey, int32_t firstExposure, int32_t steps) {
    VC::GrayImage image(kWidth, kHeight);
    image.fill(grey);
    VC::AutoExposureRequest request = rangeRequest(50, 50, 1, 0, 40, 10);
    VC::AutoExposureState state(nullptr, nullptr);
    VC::AutoExposureAnswer answer;
    request.startOver = 1;
    state.step(image, request, answer);
    request.startOver = 0;
    request.gain = 50;
    request.exposure = firstExposure;
    std::vector<StepRecord> records;
    for (int32_t i = 0; i < steps && answer.status == VC::kExposureContinue; ++i) {
        state.step(image, request, answer);
        records.push_back({answer.status, answer.gain, answer.exposure});
        request.exposure = answer.exposure;
    }
    return records;
}

TEST(AutoExposureTest, ExposureBracketNoWiderThanItsStepFinishes) {
    // Worked by hand, bracket 0 to 40, step 10, always too bright: the high
    // end takes 40, 20, 10; at 10 the bracket is as wide as the step.
    const std::vector<StepRecord> steps = exposureSteps(255, 40, 10);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].exposure, 20);
    EXPECT_EQ(steps[1].exposure, 10);
    EXPECT_EQ(steps[2].status, VC::kExposureFinished);
    EXPECT_EQ(steps[2].exposure, 5);
}

TEST(AutoExposureTest, OnlyPixelsAbove240CountAsNearlySaturated) {
    // At 20 of 0..40: a too dark image raises the low end (answer 30), a too
    // bright one lowers the high end (answer 10).
    const struct {
        uint8_t grey;
        int32_t exposure;
    } cases[] = {{240, 30}, {241, 10}};
    for (const auto& c : cases) {
        const std::vector<StepRecord> steps = exposureSteps(c.grey, 20, 1);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].status, VC::kExposureContinue) << int(c.grey);
        EXPECT_EQ(steps[0].exposure, c.exposure) << int(c.grey);
    }
}

TEST(AutoExposureTest, EndedSearchRepeatsItsStatusUntilStartOver) {
    SimulatedCamera camera(0, 1000);
    VC::AutoExposureRequest request = rangeRequest(10, 100, 5, 100, 10000, 10);
    VC::AutoExposureState state(nullptr, nullptr);
    VC::AutoExposureAnswer answer;
    request.startOver = 1;
    state.step(camera.capture(10, 10000), request, answer);
    request.startOver = 0;
    request.gain = 100;
    request.exposure = 10000;
    state.step(camera.capture(100, 10000), request, answer);
    ASSERT_EQ(answer.status, VC::kExposureTooDark);

    request.gain = 33;
    request.exposure = 777;
    state.step(camera.capture(33, 777), request, answer);
    EXPECT_EQ(answer.status, VC::kExposureTooDark);
    EXPECT_EQ(answer.gain, 33);
    EXPECT_EQ(answer.exposure, 777);

    request.startOver = 1;
    state.step(camera.capture(33, 777), request, answer);
    EXPECT_EQ(answer.status, VC::kExposureContinue);
    EXPECT_EQ(answer.gain, 10);
}

} // namespace
