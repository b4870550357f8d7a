#pragma once

// The frames of the read comparisons' corpora (bench/make_linear_corpus.py,
// bench/make_matrix_corpus.py) and of the corpus of frames without a code
// (bench/make_nocode_corpus.py) that the Barcode tool takes, 752 x 480;
// bench/CMakeLists.txt draws them before the benchmarks are built. Each is
// loaded once, when a benchmark first asks for it.
#include "ChildRead.h"
#include "LinearYardsticks.h"

#include "support/BarcodeInspection.h"
#include "support/LinearFrames.h"

#include <vector>

namespace bench {

// zxing-cpp's own assertions stop it on a few frames of the camera looks
// (EAN-8 and UPC-E under glare and uneven light); the benchmarks read it in
// their own process, beside ours, so those frames are left out of them,
// found once by reading each frame in a child process.
inline std::vector<linearframes::Frame> toolFramesOf(const char* folder) {
    std::vector<linearframes::Frame> kept;
    for (linearframes::Frame& f : linearframes::loadFrames(folder))
        if (f.rows == barcodeinspection::kHeight && f.columns == barcodeinspection::kWidth)
            kept.push_back(std::move(f));
#if QUELO_HAVE_ZXING
    const std::vector<ChildRead> reads = readEachInChildren(
        kept.size(),
        [&](size_t i) {
            zxingReads(kept[i].pixels.data(), kept[i].rows, kept[i].columns, ZXing::BarcodeFormat::Any);
            return std::vector<std::string>{};
        },
        false);
    std::vector<linearframes::Frame> survived;
    for (size_t i = 0; i < kept.size(); ++i)
        if (!reads[i].died)
            survived.push_back(std::move(kept[i]));
    return survived;
#else
    return kept;
#endif
}

inline const std::vector<linearframes::Frame>& linearCorpus() {
    static const std::vector<linearframes::Frame> frames = toolFramesOf(QUELO_BENCH_LINEAR_CORPUS);
    return frames;
}

inline const std::vector<linearframes::Frame>& matrixCorpus() {
    static const std::vector<linearframes::Frame> frames = toolFramesOf(QUELO_BENCH_MATRIX_CORPUS);
    return frames;
}

inline const std::vector<linearframes::Frame>& nocodeCorpus() {
    static const std::vector<linearframes::Frame> frames = toolFramesOf(QUELO_BENCH_NOCODE_CORPUS);
    return frames;
}

} // namespace bench
