// The Barcode tool's run beside zxing-cpp frame by frame, a row a frame kind
// and selection: every symbology selected ("every") and the tool's default
// selection ("default": Data Matrix, QR Code, all linear). The kinds are the
// frames without a code of bench/make_nocode_corpus.py (noise of four
// levels, textures, printed text, random bars, grids, gradients, labels),
// and the looks of the read comparisons' corpora (linear/..., matrix/...:
// codes clean, blurred, noisy, turned, of low contrast, and their frames
// without one); "corpora" is every frame of those two taken together.
//
// Each frame is read by ours and by zxing-cpp (every format, trying harder
// and turned) in turn, twice, and the least time of each kept. Counters:
// ms and ms_p95, our mean and 95th percentile over the kind's frames;
// zxing_ms and zxing_ms_p95, zxing-cpp's; x_zxing and x_zxing_p95, ours over
// its; read and zxing_read, the frames on which each read a code.
//
// QUELO_BENCH_FRAMES_A_KIND caps the frames of a look of the comparisons'
// corpora, spread evenly over it (default 16; 0 takes every frame).
#include "BarcodeCorpora.h"
#include "LinearYardsticks.h"

#include "inspection/ProductDefaults.h"
#include "support/BarcodeInspection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using linearframes::Frame;

enum class Corpus { nocode, linear, matrix, corpora };

struct Row {
    Corpus corpus;
    const char* look;
};

const Row kRows[] = {
    {Corpus::nocode, "noise_s5"},
    {Corpus::nocode, "noise_s10"},
    {Corpus::nocode, "noise_s20"},
    {Corpus::nocode, "noise_s40"},
    {Corpus::nocode, "texture"},
    {Corpus::nocode, "text"},
    {Corpus::nocode, "bars"},
    {Corpus::nocode, "grid"},
    {Corpus::nocode, "gradient"},
    {Corpus::nocode, "label"},
    {Corpus::linear, "sweep_sharp"},
    {Corpus::linear, "sweep_blurred_noisy"},
    {Corpus::linear, "clean"},
    {Corpus::linear, "blurred"},
    {Corpus::linear, "low"},
    {Corpus::linear, "noisy"},
    {Corpus::linear, "tight"},
    {Corpus::linear, "nothing"},
    {Corpus::matrix, "clean"},
    {Corpus::matrix, "blurred_noisy"},
    {Corpus::matrix, "turned"},
    {Corpus::matrix, "turned_low_contrast"},
    {Corpus::matrix, "near_edge"},
    {Corpus::matrix, "small_modules"},
    {Corpus::matrix, "small_low_contrast"},
    {Corpus::matrix, "noisy"},
    {Corpus::matrix, "nothing"},
    {Corpus::corpora, ""},
};

const char* corpusName(Corpus corpus) {
    switch (corpus) {
    case Corpus::nocode: return "nocode";
    case Corpus::linear: return "linear";
    case Corpus::matrix: return "matrix";
    case Corpus::corpora: break;
    }
    return "corpora";
}

// The name without its last field when that is a frame's number.
std::string withoutNumber(const std::string& name) {
    const size_t cut = name.find_last_of('_');
    if (cut == std::string::npos || cut + 1 == name.size() ||
        name.find_first_not_of("0123456789", cut + 1) != std::string::npos)
        return name;
    return name.substr(0, cut);
}

// The look a corpus script gave the frame in its name.
std::string lookOf(Corpus corpus, const std::string& name) {
    const std::string first = name.substr(0, name.find('_'));
    if (corpus == Corpus::linear) {
        if (first != "sweep")
            return first;
        return name.size() > 6 && name.compare(name.size() - 6, 6, "_sharp") == 0 ? "sweep_sharp"
                                                                                  : "sweep_blurred_noisy";
    }
    const std::string stem = withoutNumber(name);
    if (corpus == Corpus::matrix && first != "nothing")
        return stem.substr(std::min(stem.size(), first.size() + 1));
    return stem;
}

size_t framesAKind() {
    const char* value = std::getenv("QUELO_BENCH_FRAMES_A_KIND");
    return value != nullptr && value[0] != 0 ? static_cast<size_t>(std::strtoul(value, nullptr, 10)) : 16;
}

// A corpus's frames by look; those of the comparisons' corpora cut to the
// cap, spread evenly over the look (the frames stand in the order of their
// symbologies).
std::map<std::string, std::vector<const Frame*>> looksOf(Corpus corpus) {
    const std::vector<Frame>& frames = corpus == Corpus::nocode   ? bench::nocodeCorpus()
                                       : corpus == Corpus::linear ? bench::linearCorpus()
                                                                  : bench::matrixCorpus();
    std::map<std::string, std::vector<const Frame*>> all;
    for (const Frame& f : frames)
        all[lookOf(corpus, f.name)].push_back(&f);
    const size_t cap = framesAKind();
    if (corpus == Corpus::nocode || cap == 0)
        return all;
    for (auto& [look, kept] : all) {
        if (kept.size() <= cap)
            continue;
        std::vector<const Frame*> spread;
        for (size_t k = 0; k < cap; ++k)
            spread.push_back(kept[k * kept.size() / cap]);
        kept = spread;
    }
    return all;
}

std::vector<const Frame*> framesOf(const Row& row) {
    std::vector<const Frame*> frames;
    for (const Corpus corpus : {Corpus::nocode, Corpus::linear, Corpus::matrix}) {
        if (row.corpus != corpus && !(row.corpus == Corpus::corpora && corpus != Corpus::nocode))
            continue;
        for (const auto& [look, kept] : looksOf(corpus))
            if (row.corpus == Corpus::corpora || look == row.look)
                frames.insert(frames.end(), kept.begin(), kept.end());
    }
    return frames;
}

double mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

// The nearest-rank 95th percentile.
double percentile95(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

template <class Read> double leastMs(Read read, double least) {
    const auto start = std::chrono::steady_clock::now();
    read();
    return std::min(least, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

constexpr int kRounds = 2;

void runKind(benchmark::State& state, const Row& row, bool every) {
    const std::vector<const Frame*> frames = framesOf(row);
    if (frames.empty()) {
        state.SkipWithError("no frames of this kind: the build of quelo_bench draws the corpora");
        return;
    }
    barcodeinspection::BarcodeInspection b;
    const int32_t selection = every ? static_cast<int32_t>(Insp::kBarcodeSelectionBits)
                                    : static_cast<int32_t>(GetBarcodeDefaults().symbologySelection);
    if (!b.select(selection)) {
        state.SkipWithError("the inspection could not be built");
        return;
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    int32_t read = 0;
    int32_t theirRead = 0;
    for (auto _ : state) {
        for (const Frame* frame : frames) {
            double oursMs = 1e30;
            double theirsMs = 1e30;
            int32_t codes = 0;
            int32_t theirCodes = 0;
            for (int round = 0; round < kRounds; ++round) {
                oursMs = leastMs([&] { b.run(frame->pixels); }, oursMs);
                codes = b.tool->myResultBarcodeCount;
#if QUELO_HAVE_ZXING
                theirsMs = leastMs(
                    [&] {
                        theirCodes = bench::zxingReads(frame->pixels.data(), frame->rows, frame->columns,
                                                       ZXing::BarcodeFormat::Any);
                    },
                    theirsMs);
#endif
            }
            ours.push_back(oursMs);
            theirs.push_back(theirsMs);
            read += codes > 0 ? 1 : 0;
            theirRead += theirCodes > 0 ? 1 : 0;
        }
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["read"] = read;
    state.counters["ms"] = mean(ours);
    state.counters["ms_p95"] = percentile95(ours);
#if QUELO_HAVE_ZXING
    state.counters["zxing_read"] = theirRead;
    state.counters["zxing_ms"] = mean(theirs);
    state.counters["zxing_ms_p95"] = percentile95(theirs);
    state.counters["x_zxing"] = mean(ours) / mean(theirs);
    state.counters["x_zxing_p95"] = percentile95(ours) / percentile95(theirs);
#endif
}

const bool kRegistered = [] {
    for (const bool every : {true, false})
        for (const Row& row : kRows) {
            std::string name = std::string("BarcodeToolByKind/") + (every ? "every/" : "default/") +
                               corpusName(row.corpus);
            if (row.corpus != Corpus::corpora)
                name += std::string("/") + row.look;
            benchmark::RegisterBenchmark(name.c_str(), [&row, every](benchmark::State& state) {
                runKind(state, row, every);
            })->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
