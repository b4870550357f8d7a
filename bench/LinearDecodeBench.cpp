// The linear decoder as the Barcode tool runs it on a 752 x 480 frame:
// engine and handle made and destroyed around each decode. A frame without a
// code is the slowest (every grid line in both orientations is looked at).
// Each line of a frame without a code prints, beside our time, our plain
// form's time (x_plain: the engine doing every step, as before the fast
// forms) and zxing-cpp's and zbar's for every linear code on the same frame
// (x_zxing, x_zbar: our time over theirs). Read rates and times on zint
// frames against other decoders: bench/LinearReadCompare.cpp.
#include "LinearYardsticks.h"
#include "Yardstick.h"

#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderApi.h"
#include "decode/linear/LinearDecoderHandle.h"
#include "support/NoiseFrame.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using linearframes::Frame;

struct FrameRows {
    explicit FrameRows(const Frame& f) : frame(f) {
        for (int32_t r = 0; r < frame.rows; ++r)
            rows.push_back(frame.pixels.data() + static_cast<size_t>(r) * frame.columns);
    }
    Frame frame;
    std::vector<const uint8_t*> rows;
};

int32_t decodeOnce(const FrameRows& image, int32_t symbology = -1, SearchForm form = SearchForm::fast) {
    LinearDecoderHandle* engine = linearDecoderCreate(752, 752);
    LinearDecoderHandle* handle =
        linearDecoderConfigure(engine, 10, symbology, 1000, 1, 0, 0, 10, 0, 2, 0, 2, 8, -1, -1, -1, -1);
    handle->engine->form = form;
    const int32_t answer = linearDecoderDecode(handle, image.frame.rows, image.frame.columns, image.rows.data());
    linearDecoderDestroyHandle(&handle);
    linearDecoderDestroy(&engine);
    return answer;
}

// Argument: the noise of the frame, in grey levels.
void BM_LinearDecodeFrameWithoutCode(benchmark::State& state) {
    const FrameRows image(linearframes::noiseFrame(static_cast<double>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeOnce(image));
    // A few rounds: the plain form takes long on the noisiest frame.
    const int rounds = state.range(0) >= 20 ? 3 : 20;
    bench::reportRatio(
        state, "plain", [&] { decodeOnce(image); }, [&] { decodeOnce(image, -1, SearchForm::plain); }, rounds);
#if QUELO_HAVE_ZXING
    bench::reportRatio(
        state, "zxing", [&] { decodeOnce(image); },
        [&] {
            bench::zxingReads(image.frame.pixels.data(), image.frame.rows, image.frame.columns,
                              ZXing::BarcodeFormat::LinearCodes);
        },
        rounds);
#endif
#if QUELO_HAVE_ZBAR
    bench::reportRatio(
        state, "zbar", [&] { decodeOnce(image); },
        [&] { bench::zbarReads(image.frame.pixels.data(), image.frame.rows, image.frame.columns); }, rounds);
#endif
}
BENCHMARK(BM_LinearDecodeFrameWithoutCode)->Arg(0)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

// The postal search scores every 32 x 32 block of the frame. Argument: the
// symbology, 8 Postnet or 9 Intelligent Mail; the frame's noise is 20.
void BM_PostalSearchFrameWithoutCode(benchmark::State& state) {
    const FrameRows image(linearframes::noiseFrame(20.0));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeOnce(image, static_cast<int32_t>(state.range(0))));
}
BENCHMARK(BM_PostalSearchFrameWithoutCode)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

// The engine record is about 2 MB, made for every run of the tool.
void BM_LinearEngineCreateDestroy(benchmark::State& state) {
    for (auto _ : state) {
        LinearDecoderHandle* engine = linearDecoderCreate(752, 752);
        benchmark::DoNotOptimize(engine);
        linearDecoderDestroy(&engine);
    }
}
BENCHMARK(BM_LinearEngineCreateDestroy)->Unit(benchmark::kMicrosecond);

} // namespace
