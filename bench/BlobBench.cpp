#include "support/OwnedHeap.h"
#include "vision/images/Image.h"
#include "vision/measures/BlobAnalyzer.h"

#include <benchmark/benchmark.h>

#ifdef QUELO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kFrameWidth = 752;
constexpr int32_t kFrameHeight = 480;
constexpr uint8_t kLow = 128;
constexpr uint8_t kHigh = 255;

// A busy sensor frame: noise below the range, with several hundred bright
// rectangles and ellipses in it, kept below the blob and run limits of the
// analysis so both sides measure the same blobs.
struct BusyFrame {
    BusyFrame() : pixels(size_t(kFrameWidth) * kFrameHeight) {
        std::mt19937 random(2024);
        for (uint8_t& p : pixels)
            p = static_cast<uint8_t>(random() % 100);
        for (int n = 0; n < 700; ++n) {
            const int32_t cx = random() % kFrameWidth, cy = random() % kFrameHeight;
            const int32_t rx = 2 + random() % 9, ry = 2 + random() % 7;
            const bool ellipse = random() % 2;
            const uint8_t value = static_cast<uint8_t>(kLow + random() % 128);
            for (int32_t y = std::max(0, cy - ry); y <= std::min(kFrameHeight - 1, cy + ry); ++y)
                for (int32_t x = std::max(0, cx - rx); x <= std::min(kFrameWidth - 1, cx + rx);
                     ++x) {
                    const double u = double(x - cx) / rx, v = double(y - cy) / ry;
                    if (!ellipse || u * u + v * v <= 1.0)
                        pixels[size_t(y) * kFrameWidth + x] = value;
                }
        }
    }
    std::vector<uint8_t> pixels;
};

VC::MaskedGenericShape fullFrame() {
    VC::MaskedGenericShape region;
    region.primary.setIntBox(VC::IntBox(0, 0, kFrameWidth - 1, kFrameHeight - 1));
    return region;
}

// Rasterisation, clipping, runs, labelling and output, as the Area tool runs
// it: results created and freed on the scratch heap each time.
void BM_BlobAnalyzer(benchmark::State& state) {
    BusyFrame frame;
    VC::GrayImage image(frame.pixels.data(), kFrameWidth, kFrameHeight);
    OwnedHeap first(kFirstHeapBytes), second(kSecondHeapBytes);
    VC::BlobAnalyzer analyzer(&first.heap, &second.heap);
    VC::BlobAnalysisSettings settings;
    settings.region = fullFrame();
    settings.low = kLow;
    settings.high = kHigh;
    settings.maxArea = UINT32_MAX;
    settings.keepBorderBlobs = 1;
    int32_t blobs = 0, runs = 0;
    for (auto _ : state) {
        VC::BlobAnalysisResults results;
        results.init(&second.heap, settings.region);
        if (analyzer.analyze(image, settings, results) != VC::kBlobDone || results.overflow) {
            state.SkipWithError("analysis did not finish");
            break;
        }
        blobs = results.blobs.count;
        runs = results.streaks.count;
        benchmark::DoNotOptimize(results.blobs.elements);
    }
    state.counters["blobs"] = blobs;
    state.counters["runs"] = runs;
}
BENCHMARK(BM_BlobAnalyzer)->Unit(benchmark::kMicrosecond);

#ifdef QUELO_HAVE_OPENCV
// The same work with OpenCV on one thread: range test, AND with the region's
// mask (drawn from our own runs, so both sides see the same pixels), then
// 4-connected components with their statistics.
void openCvComponents(benchmark::State& state, bool optimized, bool withStats) {
    cv::setNumThreads(1);
    cv::setUseOptimized(optimized);
    BusyFrame frame;
    const cv::Mat image(kFrameHeight, kFrameWidth, CV_8UC1, frame.pixels.data());
    VC::StreakList streaks(2000, nullptr);
    fullFrame().rasterize(streaks);
    cv::Mat regionMask = cv::Mat::zeros(kFrameHeight, kFrameWidth, CV_8UC1);
    for (int32_t i = 0; i < streaks.count; ++i)
        regionMask.row(streaks[i].row).colRange(streaks[i].start, streaks[i].end + 1) = 255;
    cv::Mat inRange, mask, labels, stats, centroids;
    int components = 0;
    for (auto _ : state) {
        cv::inRange(image, cv::Scalar(kLow), cv::Scalar(kHigh), inRange);
        cv::bitwise_and(inRange, regionMask, mask);
        components =
            withStats ? cv::connectedComponentsWithStats(mask, labels, stats, centroids, 4, CV_32S)
                      : cv::connectedComponents(mask, labels, 4, CV_32S);
        benchmark::DoNotOptimize(labels.data);
    }
    state.counters["blobs"] = components - 1; // label 0 is the background
    cv::setUseOptimized(true);
}

void BM_OpenCvComponents(benchmark::State& state) {
    openCvComponents(state, true, true);
}
BENCHMARK(BM_OpenCvComponents)->Unit(benchmark::kMicrosecond);

void BM_OpenCvComponentsUnoptimized(benchmark::State& state) {
    openCvComponents(state, false, true);
}
BENCHMARK(BM_OpenCvComponentsUnoptimized)->Unit(benchmark::kMicrosecond);

// Labels alone, without areas, boxes or centroids: a lower bound for OpenCV.
void BM_OpenCvLabelsOnly(benchmark::State& state) {
    openCvComponents(state, true, false);
}
BENCHMARK(BM_OpenCvLabelsOnly)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
