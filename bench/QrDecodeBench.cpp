// Decoding QR Code module grids, the work that follows sampling for every
// symbol found: format, unmasking, codeword placement, Reed-Solomon
// correction of every block and the data stream. Symbols from qrencode.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrReedSolomon.h"

#include "decode/matrix/qr/QrSymbolTools.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct GridCase {
    int32_t version;
    const char* level;
    std::string data;
};

const GridCase kGridCases[] = {
    {1, "M", "01234567"},
    {10, "M", "Quelo 0123456789 ABCDEFGH quelo 0123456789"},
    {40, "L", std::string(7089, '7')},
    {40, "H", std::string(1800, 'Q')},
};

void BM_QrDecodeSymbolData(benchmark::State& state) {
    const GridCase& c = kGridCases[state.range(0)];
    const qrtest::Grid grid = qrtest::qrencode({"-v", std::to_string(c.version), "-l", c.level}, c.data);
    QrDecoder* engine = qrDecoderCreate(0, 0);
    QrWorkArea& work = *engine->work;
    work.version = c.version;
    work.size = grid.size;
    for (auto _ : state) {
        // Unmasking works on the grid in place.
        std::copy(grid.modules.begin(), grid.modules.end(), work.grid);
        benchmark::DoNotOptimize(engine->decodeSymbolData());
    }
    state.SetLabel(std::to_string(c.version) + "-" + c.level);
    qrDecoderDestroy(&engine);
}
BENCHMARK(BM_QrDecodeSymbolData)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A 40-L block (118 data, 30 check codewords) with 0 and 15 errors.
void BM_QrRsDecodeBlock(benchmark::State& state) {
    std::vector<uint8_t> clean(148, 0);
    std::vector<uint8_t> block(148);
    for (auto _ : state) {
        block = clean;
        for (int32_t i = 0; i < state.range(0); ++i)
            block[i * 9] ^= static_cast<uint8_t>(i + 1);
        benchmark::DoNotOptimize(Qr::rsDecodeBlock(118, 30, 0, block.data()));
    }
}
BENCHMARK(BM_QrRsDecodeBlock)->Arg(0)->Arg(15);

} // namespace
