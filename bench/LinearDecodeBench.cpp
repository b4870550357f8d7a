// The linear decoder as the Barcode tool runs it on a 752 x 480 frame:
// engine and handle made and destroyed around each decode. A frame without a
// code is the slowest (every grid line in both orientations is looked at).
// Read rates and times on zint frames against other decoders:
// bench/LinearReadCompare.cpp.
#include "decode/linear/LinearDecoderApi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kRows = 480;
constexpr int32_t kColumns = 752;

std::vector<uint8_t> noiseFrame(double sigma) {
    std::mt19937 random(25);
    std::normal_distribution<double> noise(200.0, sigma);
    std::vector<uint8_t> pixels(static_cast<size_t>(kRows) * kColumns);
    for (uint8_t& p : pixels)
        p = static_cast<uint8_t>(std::clamp(noise(random), 0.0, 255.0));
    return pixels;
}

void decodeOnce(const std::vector<const uint8_t*>& rows, int32_t grading) {
    LinearDecoderHandle* engine = linearDecoderCreate(kColumns, kColumns);
    LinearDecoderHandle* handle =
        linearDecoderConfigure(engine, 10, -1, 1000, grading, 0, 0, 10, 0, 2, 0, 2, 8, -1, -1, -1, -1);
    benchmark::DoNotOptimize(linearDecoderDecode(handle, kRows, kColumns, rows.data()));
    linearDecoderDestroyHandle(&handle);
    linearDecoderDestroy(&engine);
}

// Argument: the noise of the frame, in grey levels.
void BM_LinearDecodeFrameWithoutCode(benchmark::State& state) {
    const std::vector<uint8_t> pixels = noiseFrame(static_cast<double>(state.range(0)));
    std::vector<const uint8_t*> rows;
    for (int32_t r = 0; r < kRows; ++r)
        rows.push_back(pixels.data() + static_cast<size_t>(r) * kColumns);
    for (auto _ : state)
        decodeOnce(rows, 1);
}
BENCHMARK(BM_LinearDecodeFrameWithoutCode)->Arg(0)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

// The engine record is about 2 MB, made for every run of the tool.
void BM_LinearEngineCreateDestroy(benchmark::State& state) {
    for (auto _ : state) {
        LinearDecoderHandle* engine = linearDecoderCreate(kColumns, kColumns);
        benchmark::DoNotOptimize(engine);
        linearDecoderDestroy(&engine);
    }
}
BENCHMARK(BM_LinearEngineCreateDestroy)->Unit(benchmark::kMicrosecond);

} // namespace
