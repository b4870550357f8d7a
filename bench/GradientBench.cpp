#include "Yardstick.h"
#include "support/BlockMeans.h"
#include "support/OwnedHeap.h"
#include "vision/geometry/EdgeWord.h"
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

// Deterministic frames of grey rectangles of random size and level on a
// background, with noise: a clean one (few large rectangles, edges on about
// 8% of the pixels) and a busy one (many small ones and more noise, edges on
// about 46%), so the cost of the edge pixels shows.
enum FrameKind { kCleanFrame, kBusyFrame };

std::vector<uint8_t> makeFrame(int kind = kCleanFrame) {
    const bool busy = kind == kBusyFrame;
    std::vector<uint8_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight, 90);
    std::mt19937 random(busy ? 2032 : 2026);
    const int rectangles = busy ? 2000 : 60;
    for (int i = 0; i < rectangles; ++i) {
        const int32_t x0 = static_cast<int32_t>(random() % kFrameWidth);
        const int32_t y0 = static_cast<int32_t>(random() % kFrameHeight);
        const int32_t x1 =
            std::min<int32_t>(kFrameWidth, x0 + (busy ? 3 + random() % 30 : 10 + random() % 120));
        const int32_t y1 =
            std::min<int32_t>(kFrameHeight, y0 + (busy ? 3 + random() % 30 : 10 + random() % 90));
        const uint8_t grey = static_cast<uint8_t>(random());
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                frame[y * kFrameWidth + x] = grey;
    }
    for (uint8_t& p : frame) {
        const int noise =
            busy ? static_cast<int>(random() % 21) - 10 : static_cast<int>(random() % 6);
        p = static_cast<uint8_t>(std::clamp(p + noise, 0, 255));
    }
    return frame;
}

#ifdef QUELO_HAVE_OPENCV
// Closer to our work than Sobel alone: 1-2-1 smoothing, both Sobel kernels,
// magnitude and angle.
struct OpenCvSmoothSobelPolar {
    explicit OpenCvSmoothSobelPolar(std::vector<uint8_t>& frame)
        : gray(kFrameHeight, kFrameWidth, CV_8UC1, frame.data()) {}
    void operator()() {
        cv::GaussianBlur(gray, smooth, cv::Size(3, 3), 0);
        cv::Sobel(smooth, gx, CV_16S, 1, 0, 3);
        cv::Sobel(smooth, gy, CV_16S, 0, 1, 3);
        gx.convertTo(fx, CV_32F);
        gy.convertTo(fy, CV_32F);
        cv::cartToPolar(fx, fy, magnitude, angle);
        benchmark::DoNotOptimize(magnitude.data);
        benchmark::DoNotOptimize(angle.data);
    }
    cv::Mat gray, smooth, gx, gy, fx, fy, magnitude, angle;
};
#endif

// Arg: the frame kind. x_opencv is our time over OpenCV's blur, Sobel and
// cartToPolar on the same frame.
void BM_GradientImage(benchmark::State& state) {
    std::vector<uint8_t> frame = makeFrame(static_cast<int>(state.range(0)));
    VC::GrayImage gray(frame.data(), kFrameWidth, kFrameHeight);
    std::vector<uint16_t> words(frame.size());
    VC::GradientImage gradient(words.data(), kFrameWidth, kFrameHeight);
    OwnedHeap scratch(kScratchBytes);
    auto ours = [&] {
        const int status = VC::computeGradientImage(gray, 40, 80, 120, gradient, &scratch.heap);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(words.data());
    };
    for (auto _ : state)
        ours();
    state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
    state.counters["edges"] =
        static_cast<double>(std::count_if(words.begin(), words.end(), VC::isEdgePixel)) /
        static_cast<double>(words.size());
#ifdef QUELO_HAVE_OPENCV
    cv::setNumThreads(1);
    bench::reportRatio(state, "opencv", ours, OpenCvSmoothSobelPolar(frame));
#endif
}
BENCHMARK(BM_GradientImage)->Arg(kCleanFrame)->Arg(kBusyFrame)->Unit(benchmark::kMicrosecond);

#ifdef QUELO_HAVE_OPENCV
// Halves a level into the next.
using OpenCvHalving = void (*)(const cv::Mat& finer, cv::Mat& coarser, cv::Size size);

// The like-for-like yardstick of the 2 x 2 mean: area averaging at half
// size (it rounds where we truncate); pyrDown smooths with a 5 x 5 Gaussian
// first, other work, and is the second line.
void resizeArea(const cv::Mat& finer, cv::Mat& coarser, cv::Size size) {
    cv::resize(finer, coarser, size, 0, 0, cv::INTER_AREA);
}

void pyrDown(const cv::Mat& finer, cv::Mat& coarser, cv::Size size) {
    cv::pyrDown(finer, coarser, size);
}

// Levels 1 to 8 of the frame, each halved from the one before.
struct OpenCvLevels {
    OpenCvLevels(std::vector<uint8_t>& frame, OpenCvHalving halving)
        : levels(kLastSizedLevel + 1), halve(halving) {
        levels[0] = cv::Mat(kFrameHeight, kFrameWidth, CV_8UC1, frame.data());
    }
    void operator()() {
        for (int32_t n = 1; n <= kLastSizedLevel; ++n)
            halve(levels[n - 1], levels[n],
                  cv::Size(levels[n - 1].cols / 2, levels[n - 1].rows / 2));
        benchmark::DoNotOptimize(levels.back().data);
    }
    std::vector<cv::Mat> levels;
    OpenCvHalving halve;
};
#endif

bool levelsAreMeans(const VC::GrayPyramid& pyramid) {
    for (int32_t n = 1; n <= kLastSizedLevel; ++n) {
        const VC::GrayImage& level = pyramid.levels[n];
        for (int32_t y = 0; y < level.height; ++y)
            for (int32_t x = 0; x < level.width; ++x)
                if (level.row(y)[x] != blockMean(pyramid.levels[n - 1], x, y))
                    return false;
    }
    return true;
}

// Levels 1 to 8 of a 752 x 480 frame. x_resize_area: our time over
// cv::resize INTER_AREA at half size for each level; x_pyrdown: over
// cv::pyrDown.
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
    auto ours = [&] {
        pyramid.invalidateLevels();
        pyramid.setLevelValid(0, true);
        const int status = pyramid.ensureLevel(kLastSizedLevel);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(buffers.back().data());
    };
    for (auto _ : state)
        ours();
    if (!levelsAreMeans(pyramid)) {
        state.SkipWithError("a level is not the mean of the one below");
        return;
    }
#ifdef QUELO_HAVE_OPENCV
    cv::setNumThreads(1);
    bench::reportRatio(state, "resize_area", ours, OpenCvLevels(frame, resizeArea));
    bench::reportRatio(state, "pyrdown", ours, OpenCvLevels(frame, pyrDown));
#endif
}
BENCHMARK(BM_PyramidBuild)->Unit(benchmark::kMicrosecond);

#ifdef QUELO_HAVE_OPENCV

// The same frames through OpenCV, single-threaded like the emulator.
void BM_OpenCvSobel(benchmark::State& state) {
    cv::setNumThreads(1);
    std::vector<uint8_t> frame = makeFrame(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_OpenCvSobel)->Arg(kCleanFrame)->Arg(kBusyFrame)->Unit(benchmark::kMicrosecond);

void BM_OpenCvSmoothSobelPolar(benchmark::State& state) {
    cv::setNumThreads(1);
    std::vector<uint8_t> frame = makeFrame(static_cast<int>(state.range(0)));
    OpenCvSmoothSobelPolar polar(frame);
    for (auto _ : state)
        polar();
    state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
}
BENCHMARK(BM_OpenCvSmoothSobelPolar)
    ->Arg(kCleanFrame)
    ->Arg(kBusyFrame)
    ->Unit(benchmark::kMicrosecond);

void BM_OpenCvLevels(benchmark::State& state, OpenCvHalving halving) {
    cv::setNumThreads(1);
    std::vector<uint8_t> frame = makeFrame();
    OpenCvLevels levels(frame, halving);
    for (auto _ : state)
        levels();
}
BENCHMARK_CAPTURE(BM_OpenCvLevels, ResizeArea, resizeArea)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenCvLevels, PyrDown, pyrDown)->Unit(benchmark::kMicrosecond);

#endif

} // namespace
