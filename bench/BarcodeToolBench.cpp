// One inspection cycle with a Barcode tool selecting every symbology on a
// 752 x 480 frame: the figure the emulator's cycle time rests on. A frame
// with a Data Matrix symbol is read by the first kind tried, a QR symbol by
// the last, and a frame without a code goes through every decoder.
//
// The same over the frames of the read comparisons' corpora, beside
// zxing-cpp reading every format it knows (x_zxing: our time over its), with
// each kind's own time when the tool is asked for it alone (ms_<kind>), in
// the order the tool tries the kinds.
#include "BarcodeCorpora.h"
#include "LinearYardsticks.h"
#include "Yardstick.h"

#include "decode/matrix/qr/QrFrameTools.h"
#include "support/BarcodeInspection.h"
#include "support/DataMatrixFrames.h"
#include "support/LinearFrames.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using barcodeinspection::BarcodeInspection;
using barcodeinspection::Pixels;

Pixels blankFrame() {
    return Pixels(static_cast<size_t>(barcodeinspection::kWidth) * barcodeinspection::kHeight, 230);
}

Pixels dataMatrixFrame() {
    using namespace DataMatrixTest;
    GreyImage image(barcodeinspection::kHeight, barcodeinspection::kWidth, 230);
    const SymbolFixture* fixture = fixtureNamed("ascii_16x16");
    if (fixture != nullptr)
        drawSymbol(image, fixture->modules, uprightPlacement(fixture->modules, 200, 330, 5));
    return image.pixels;
}

Pixels qrFrame() {
    const qrtest::Image image =
        qrtest::crispFrame(qrtest::qrencode({"-v", "2", "-l", "M"}, "QUELO QR 2"), 5);
    return Pixels(image.pixels.begin(), image.pixels.end());
}

void runCycles(benchmark::State& state, const Pixels& frame, int32_t codes) {
    BarcodeInspection b;
    if (!b.select(static_cast<int32_t>(Insp::kBarcodeSelectionBits))) {
        state.SkipWithError("the inspection could not be built");
        return;
    }
    double toolMs = 0.0;
    for (auto _ : state) {
        b.run(frame);
        toolMs += b.tool->myResultExecutionTimeMS;
    }
    if (b.tool->myResultBarcodeCount != codes)
        state.SkipWithError("the frame did not read as drawn");
    state.counters["tool_ms"] = toolMs / static_cast<double>(state.iterations());
}

void BarcodeCycleDataMatrix(benchmark::State& state) {
    runCycles(state, dataMatrixFrame(), 1);
}
BENCHMARK(BarcodeCycleDataMatrix)->Unit(benchmark::kMillisecond);

void BarcodeCycleQrCode(benchmark::State& state) {
    runCycles(state, qrFrame(), 1);
}
BENCHMARK(BarcodeCycleQrCode)->Unit(benchmark::kMillisecond);

void BarcodeCycleNoCode(benchmark::State& state) {
    runCycles(state, blankFrame(), 0);
}
BENCHMARK(BarcodeCycleNoCode)->Unit(benchmark::kMillisecond);

// The comparisons' corpora, codes or none.
const std::vector<const linearframes::Frame*>& corpusFrames() {
    static const std::vector<const linearframes::Frame*> frames = [] {
        std::vector<const linearframes::Frame*> all;
        for (const std::vector<linearframes::Frame>* corpus : {&bench::linearCorpus(), &bench::matrixCorpus()})
            for (const linearframes::Frame& f : *corpus)
                all.push_back(&f);
        return all;
    }();
    return frames;
}

// Milliseconds a frame of the tool's run with this selection over the corpus.
double toolMsPerFrame(int32_t selection) {
    BarcodeInspection b;
    if (!b.select(selection))
        return -1.0;
    const auto start = std::chrono::steady_clock::now();
    for (const linearframes::Frame* frame : corpusFrames())
        b.run(frame->pixels);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ms / static_cast<double>(corpusFrames().size());
}

struct Kind {
    const char* name;
    int32_t bit;
};
// The tool's order of kinds when none was read before.
const Kind kKinds[] = {
    {"datamatrix", Insp::kBarcodeDataMatrix}, {"all_linear", Insp::kBarcodeAllLinear},
    {"imail", Insp::kBarcodeIntelligentMail}, {"code128", Insp::kBarcodeCode128},
    {"code39", Insp::kBarcodeCode39},         {"codabar", Insp::kBarcodeCodabar},
    {"i2of5", Insp::kBarcodeInterleaved2of5}, {"ean13", Insp::kBarcodeEan13},
    {"ean8", Insp::kBarcodeEan8},             {"upce", Insp::kBarcodeUpcE},
    {"postnet", Insp::kBarcodePostnet},       {"pharmacode", Insp::kBarcodePharmacode},
    {"qr", Insp::kBarcodeQrCode},
};

void BarcodeToolEverySymbologyOnCorpus(benchmark::State& state) {
    if (corpusFrames().empty()) {
        state.SkipWithError("no corpus: the build of quelo_bench draws them");
        return;
    }
    const int32_t every = static_cast<int32_t>(Insp::kBarcodeSelectionBits);
    double ms = 0.0;
    for (auto _ : state)
        ms = toolMsPerFrame(every);
    state.counters["frames"] = static_cast<double>(corpusFrames().size());
    state.counters["tool_ms"] = ms;
#if QUELO_HAVE_ZXING
    bench::reportRatio(
        state, "zxing", [&] { toolMsPerFrame(every); },
        [&] {
            for (const linearframes::Frame* frame : corpusFrames())
                bench::zxingReads(frame->pixels.data(), frame->rows, frame->columns, ZXing::BarcodeFormat::Any);
        },
        1);
#endif
    for (const Kind& kind : kKinds)
        state.counters[std::string("ms_") + kind.name] = toolMsPerFrame(kind.bit);
}
BENCHMARK(BarcodeToolEverySymbologyOnCorpus)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
