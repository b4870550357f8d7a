// One inspection cycle with a Barcode tool selecting every symbology on a
// 752 x 480 frame: the figure the emulator's cycle time rests on. A frame
// with a Data Matrix symbol is read by the first kind tried, a QR symbol by
// the last, and a frame without a code goes through every decoder.
#include "decode/matrix/qr/QrFrameTools.h"
#include "support/BarcodeInspection.h"
#include "support/DataMatrixFrames.h"

#include <benchmark/benchmark.h>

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

} // namespace
