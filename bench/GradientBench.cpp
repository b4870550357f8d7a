#include "support/OwnedHeap.h"
#include "vision/images/Gradient.h"
#include "vision/images/Image.h"
#include "vision/images/ImagePyramid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
// 480 halves to 1 row at level 8.
constexpr int32_t kLastSizedLevel = 8;
constexpr uint32_t kScratchBytes = 64 * 1024;

// A deterministic frame: grey rectangles of random size and level on a
// background, with a little noise, so edges and flat areas both occur.
std::vector<uint8_t> makeFrame() {
    std::vector<uint8_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight, 90);
    std::mt19937 random(2026);
    for (int i = 0; i < 60; ++i) {
        const int32_t x0 = static_cast<int32_t>(random() % kFrameWidth);
        const int32_t y0 = static_cast<int32_t>(random() % kFrameHeight);
        const int32_t x1 = std::min<int32_t>(kFrameWidth, x0 + 10 + random() % 120);
        const int32_t y1 = std::min<int32_t>(kFrameHeight, y0 + 10 + random() % 90);
        const uint8_t grey = static_cast<uint8_t>(random());
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                frame[y * kFrameWidth + x] = grey;
    }
    for (uint8_t& p : frame)
        p = static_cast<uint8_t>(std::min(255, p + static_cast<int>(random() % 6)));
    return frame;
}

void BM_GradientImage(benchmark::State& state) {
    std::vector<uint8_t> frame = makeFrame();
    VC::GrayImage gray(frame.data(), kFrameWidth, kFrameHeight);
    std::vector<uint16_t> words(frame.size());
    VC::GradientImage gradient(words.data(), kFrameWidth, kFrameHeight);
    OwnedHeap scratch(kScratchBytes);
    for (auto _ : state) {
        const int status = VC::computeGradientImage(gray, 40, 80, 120, gradient, &scratch.heap);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
}
BENCHMARK(BM_GradientImage)->Unit(benchmark::kMicrosecond);

void BM_PyramidBuild(benchmark::State& state) {
    std::vector<uint8_t> frame = makeFrame();
    VC::GrayPyramid pyramid;
    std::vector<std::vector<uint8_t>> buffers;
    for (int32_t n = 0; n <= kLastSizedLevel; ++n) {
        buffers.emplace_back(static_cast<size_t>(kFrameWidth >> n) * (kFrameHeight >> n));
        pyramid.levels[n].attachBuffer(buffers.back().data(), kFrameWidth >> n, kFrameHeight >> n,
                                       -1);
    }
    std::copy(frame.begin(), frame.end(), buffers[0].begin());
    for (auto _ : state) {
        pyramid.invalidateLevels();
        pyramid.setLevelValid(0, true);
        const int status = pyramid.ensureLevel(kLastSizedLevel);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(buffers.back().data());
    }
}
BENCHMARK(BM_PyramidBuild)->Unit(benchmark::kMicrosecond);

#ifdef QUELO_HAVE_OPENCV

// The same frame through OpenCV, single-threaded like the emulator.
void BM_OpenCvSobel(benchmark::State& state) {
    cv::setNumThreads(1);
    std::vector<uint8_t> frame = makeFrame();
    const cv::Mat gray(kFrameHeight, kFrameWidth, CV_8UC1, frame.data());
    cv::Mat gx, gy;
    for (auto _ : state) {
        cv::Sobel(gray, gx, CV_16S, 1, 0, 3);
        cv::Sobel(gray, gy, CV_16S, 0, 1, 3);
        benchmark::DoNotOptimize(gx.data);
        benchmark::DoNotOptimize(gy.data);
    }
    state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
}
BENCHMARK(BM_OpenCvSobel)->Unit(benchmark::kMicrosecond);

// Closer to our work: 1-2-1 smoothing, both Sobel kernels, magnitude and angle.
void BM_OpenCvSmoothSobelPolar(benchmark::State& state) {
    cv::setNumThreads(1);
    std::vector<uint8_t> frame = makeFrame();
    const cv::Mat gray(kFrameHeight, kFrameWidth, CV_8UC1, frame.data());
    cv::Mat smooth, gx, gy, fx, fy, magnitude, angle;
    for (auto _ : state) {
        cv::GaussianBlur(gray, smooth, cv::Size(3, 3), 0);
        cv::Sobel(smooth, gx, CV_16S, 1, 0, 3);
        cv::Sobel(smooth, gy, CV_16S, 0, 1, 3);
        gx.convertTo(fx, CV_32F);
        gy.convertTo(fy, CV_32F);
        cv::cartToPolar(fx, fy, magnitude, angle);
        benchmark::DoNotOptimize(magnitude.data);
        benchmark::DoNotOptimize(angle.data);
    }
    state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
}
BENCHMARK(BM_OpenCvSmoothSobelPolar)->Unit(benchmark::kMicrosecond);

void BM_OpenCvPyrDown(benchmark::State& state) {
    cv::setNumThreads(1);
    std::vector<uint8_t> frame = makeFrame();
    const cv::Mat gray(kFrameHeight, kFrameWidth, CV_8UC1, frame.data());
    std::vector<cv::Mat> levels(kLastSizedLevel + 1);
    for (auto _ : state) {
        levels[0] = gray;
        for (int32_t n = 1; n <= kLastSizedLevel; ++n)
            cv::pyrDown(levels[n - 1], levels[n],
                        cv::Size(levels[n - 1].cols / 2, levels[n - 1].rows / 2));
        benchmark::DoNotOptimize(levels.back().data);
    }
}
BENCHMARK(BM_OpenCvPyrDown)->Unit(benchmark::kMicrosecond);

#endif

} // namespace
