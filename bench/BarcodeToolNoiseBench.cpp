// The Barcode tool on a frame of grey noise without a code (sigma 20), with
// every symbology selected and with the default selection (Data Matrix, QR
// Code, all linear), beside zxing-cpp reading every format it knows with
// try harder and try rotate (x_zxing: our time over its).
#include "LinearYardsticks.h"
#include "Yardstick.h"

#include "support/BarcodeInspection.h"
#include "support/NoiseFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using barcodeinspection::BarcodeInspection;

struct Kind {
    const char* name;
    int32_t bit;
};

constexpr int32_t kDefaultSelection =
    Insp::kBarcodeDataMatrix | Insp::kBarcodeQrCode | Insp::kBarcodeAllLinear;

void runOnNoise(benchmark::State& state, int32_t selection) {
    const linearframes::Frame frame = linearframes::noiseFrame(static_cast<double>(state.range(0)));
    BarcodeInspection b;
    if (!b.select(selection)) {
        state.SkipWithError("the inspection could not be built");
        return;
    }
    for (auto _ : state)
        b.run(frame.pixels);
    if (b.tool->myResultBarcodeCount != 0)
        state.SkipWithError("a code was read on noise");
#if QUELO_HAVE_ZXING
    bench::reportRatio(
        state, "zxing", [&] { b.run(frame.pixels); },
        [&] {
            bench::zxingReads(frame.pixels.data(), frame.rows, frame.columns, ZXing::BarcodeFormat::Any);
        },
        3);
#endif
}

void BarcodeToolEverySymbologyOnNoise(benchmark::State& state) {
    runOnNoise(state, static_cast<int32_t>(Insp::kBarcodeSelectionBits));
}
BENCHMARK(BarcodeToolEverySymbologyOnNoise)->Arg(20)->Unit(benchmark::kMillisecond);

// Each kind selected alone on the same frame, in the tool's order.
void BarcodeToolEachKindOnNoise(benchmark::State& state) {
    const linearframes::Frame frame = linearframes::noiseFrame(static_cast<double>(state.range(0)));
    const Kind kinds[] = {
        {"datamatrix", Insp::kBarcodeDataMatrix}, {"all_linear", Insp::kBarcodeAllLinear},
        {"imail", Insp::kBarcodeIntelligentMail}, {"code128", Insp::kBarcodeCode128},
        {"postnet", Insp::kBarcodePostnet},       {"pharmacode", Insp::kBarcodePharmacode},
        {"qr", Insp::kBarcodeQrCode},
    };
    for (auto _ : state) {
        for (const Kind& kind : kinds) {
            BarcodeInspection b;
            b.select(kind.bit);
            b.run(frame.pixels);
            state.counters[std::string("ms_") + kind.name] = b.tool->myResultExecutionTimeMS;
        }
    }
}
BENCHMARK(BarcodeToolEachKindOnNoise)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

// What each kind costs with every symbology selected: the least time of the
// whole selection less that kind's bit, beside the whole (ms_every), over a
// few rounds; the kinds after the all-linear search read the same frame.
void BarcodeToolEveryLessEachKindOnNoise(benchmark::State& state) {
    const linearframes::Frame frame = linearframes::noiseFrame(static_cast<double>(state.range(0)));
    const int32_t every = static_cast<int32_t>(Insp::kBarcodeSelectionBits);
    const Kind kinds[] = {
        {"every", 0},
        {"datamatrix", Insp::kBarcodeDataMatrix},
        {"all_linear", Insp::kBarcodeAllLinear},
        {"imail", Insp::kBarcodeIntelligentMail},
        {"postnet", Insp::kBarcodePostnet},
        {"pharmacode", Insp::kBarcodePharmacode},
        {"qr", Insp::kBarcodeQrCode},
    };
    constexpr int kRounds = 3;
    for (auto _ : state) {
        for (const Kind& kind : kinds) {
            BarcodeInspection b;
            b.select(every & ~kind.bit);
            double least = 1e30;
            for (int round = 0; round < kRounds; ++round) {
                b.run(frame.pixels);
                least = std::min(least, static_cast<double>(b.tool->myResultExecutionTimeMS));
            }
            state.counters[std::string(kind.bit == 0 ? "ms_" : "ms_less_") + kind.name] = least;
        }
    }
}
BENCHMARK(BarcodeToolEveryLessEachKindOnNoise)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

void BarcodeToolDefaultSelectionOnNoise(benchmark::State& state) {
    runOnNoise(state, kDefaultSelection);
}
BENCHMARK(BarcodeToolDefaultSelectionOnNoise)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
