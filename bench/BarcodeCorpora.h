#pragma once

// The frames of the read comparisons' corpora (bench/make_linear_corpus.py,
// bench/make_matrix_corpus.py) and of the corpus of frames without a code
// (bench/make_nocode_corpus.py) that the Barcode tool takes, 752 x 480;
// bench/CMakeLists.txt draws them before the benchmarks are built. Each is
// loaded once, when a benchmark first asks for it.
#include "support/BarcodeInspection.h"
#include "support/LinearFrames.h"

#include <vector>

namespace bench {

inline std::vector<linearframes::Frame> toolFramesOf(const char* folder) {
    std::vector<linearframes::Frame> kept;
    for (linearframes::Frame& f : linearframes::loadFrames(folder))
        if (f.rows == barcodeinspection::kHeight && f.columns == barcodeinspection::kWidth)
            kept.push_back(std::move(f));
    return kept;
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
