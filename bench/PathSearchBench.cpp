/*
 * Times a search for one straight edge in a synthetic noisy grey frame and, where OpenCV is
 * compiled in, the same job done with OpenCV calls. The frame comes from a fixed random seed, so
 * each benchmark builds identical pixels. Both sides work on the same band, x 296 to 456 and 13
 * rows around y 240. The path settings and the OpenCV matrix state that band separately, so a
 * change to one has to be made in the other.
 */
#include "Yardstick.h"
#include "support/OwnedHeap.h"
#include "vision/images/Image.h"
#include "vision/paths/PathSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#ifdef QUELO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kFrameWidth = 752;
constexpr int32_t kFrameHeight = 480;

// A frame with a straight edge tilted 10 degrees from the vertical through
// the middle, anti-aliased over 8 x 8 sub-samples, and noise of 5 levels.
std::vector<uint8_t> makeFrame() {
    std::vector<uint8_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight);
    const double nx = std::cos(0.1745);
    const double ny = std::sin(0.1745);
    std::mt19937 random(2026);
    std::normal_distribution<double> noise(0.0, 5.0);
    for (int32_t y = 0; y < kFrameHeight; ++y)
        for (int32_t x = 0; x < kFrameWidth; ++x) {
            int inside = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    // Sub-samples sit at the centres of eighths, so pixel x covers x to x + 1. The
                    // edge passes through (376.3, 240), off the pixel grid, and the side of larger
                    // x counts as inside.
                    const double sx = x + (i + 0.5) / 8 - 376.3;
                    const double sy = y + (j + 0.5) / 8 - 240.0;
                    inside += sx * nx + sy * ny > 0 ? 1 : 0;
                }
            // Before noise, 0 sub-samples inside give 60, 32 give 110 and all 64 give 160.
            const double value = 60 + 100 * inside / 64.0 + noise(random);
            frame[static_cast<size_t>(y) * kFrameWidth + x] =
                static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
    return frame;
}

// The Locate tool's search: a path of 161 samples and 13 rows across the edge.
VC::PathSearchSettings locateSettings() {
    VC::PathSearchSettings settings;
    settings.mode = VC::kPathSearchLinearMode;
    settings.path.setLinearPath(
        VC::LinearPath(VC::FloatPoint(296, 240), VC::FloatPoint(456, 240), 13.0f, 1.0f, 1.0f));
    settings.thresholdMethod = VC::kThresholdMethodGradient;
    settings.threshold = 40;
    settings.polarity = VC::kPolarityEither;
    settings.smoothingWidth = 3;
    settings.minimumLength = 5.0f;
    return settings;
}

#ifdef QUELO_HAVE_OPENCV
// The same band by warpAffine, a 1-D Sobel per row, the strongest response
// per row refined by a parabola, and cv::fitLine through the row points.
struct OpenCvBandEdgeFit {
    // gray wraps the vector's bytes without copying them, so the frame must outlive this object
    // and keep its buffer.
    explicit OpenCvBandEdgeFit(std::vector<uint8_t>& frame)
        : gray(kFrameHeight, kFrameWidth, CV_8UC1, frame.data()) {}
    void operator()() {
        // Without WARP_INVERSE_MAP the matrix is read as image to band: (296, 234) lands on (0, 0)
        // and (456, 246) on (160, 12).
        cv::warpAffine(gray, band, toBand, cv::Size(161, 13), cv::INTER_LINEAR);
        cv::Sobel(band, gradient, CV_32F, 1, 0, 3);
        std::vector<cv::Point2f> points;
        for (int r = 0; r < gradient.rows; ++r) {
            const float* g = gradient.ptr<float>(r);
            // The search stays within columns 1 to 159 so that both neighbours of best exist for
            // the parabola.
            int best = 1;
            for (int k = 1; k < gradient.cols - 1; ++k)
                if (std::fabs(g[k]) > std::fabs(g[best]))
                    best = k;
            const float a = std::fabs(g[best - 1]);
            const float b = std::fabs(g[best]);
            const float c = std::fabs(g[best + 1]);
            // Magnitudes 40, 50 and 46 give a denominator of -14 and a shift of 0.5 * -6 / -14 =
            // 0.21 columns, towards the larger neighbour. Three equal values give 0, which must
            // not be divided by.
            const float denominator = a - 2 * b + c;
            const float shift = denominator != 0 ? 0.5f * (a - c) / denominator : 0.0f;
            points.emplace_back(best + shift, r + 0.5f);
        }
        cv::Vec4f line;
        cv::fitLine(points, line, cv::DIST_L2, 0, 0.01, 0.01);
        benchmark::DoNotOptimize(line);
    }
    cv::Mat gray;
    // Band pixel (k, r) from image (296 + k, 234 + r).
    cv::Mat toBand = (cv::Mat_<double>(2, 3) << 1, 0, -296, 0, 1, -234);
    cv::Mat band;
    cv::Mat gradient;
};
#endif

// x_opencv is our time over the OpenCV band fit's on the same frame.
void BM_FindPathTransitions(benchmark::State& state) {
    std::vector<uint8_t> frame = makeFrame();
    VC::GrayImage gray(frame.data(), kFrameWidth, kFrameHeight);
    OwnedHeap scratch(kSecondHeapBytes);
    VC::PathSearchWorkArea work;
    work.secondHeap = &scratch.heap;
    VC::LocateResults results;
    results.init(&scratch.heap);
    const VC::PathSearchSettings settings = locateSettings();
    auto ours = [&] {
        VC::findPathTransitions(work, gray, settings, results);
        benchmark::DoNotOptimize(results.transitions.count);
    };
    for (auto _ : state)
        ours();
#ifdef QUELO_HAVE_OPENCV
    cv::setNumThreads(1);
    bench::reportRatio(state, "opencv", ours, OpenCvBandEdgeFit(frame), 400);
#endif
    // results was initialised with scratch's heap, so it is released while scratch still exists.
    results.release();
}
BENCHMARK(BM_FindPathTransitions);

#ifdef QUELO_HAVE_OPENCV
void BM_OpenCvBandEdgeFit(benchmark::State& state) {
    std::vector<uint8_t> frame = makeFrame();
    cv::setNumThreads(1);
    OpenCvBandEdgeFit fit(frame);
    for (auto _ : state)
        fit();
}
BENCHMARK(BM_OpenCvBandEdgeFit);
#endif

} // namespace
