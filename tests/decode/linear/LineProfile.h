#pragma once

#include "decode/linear/LinearDecoder.h"

#include <cmath>
#include <cstdint>
#include <vector>

// Profiles are built with a line length of 1: a sample is 5 x grey level, an
// edge needs 10 grey levels (amplitude 50).
constexpr int32_t kUnitLength = 1;
constexpr int32_t kBarGrey = 20;
constexpr int32_t kSpaceGrey = 200;
// Strong edges are above 80 grey levels.
constexpr int32_t kStrongThreshold = 400;

// Lays the grey levels along row `row` from column `firstColumn` on.
inline void setProfile(LinearDecoder& engine, const std::vector<int32_t>& greys,
                       int32_t firstColumn = 100, int32_t row = 50) {
    ScanLine& line = engine.line;
    line.sampleCount = static_cast<int32_t>(greys.size());
    for (int32_t i = 0; i < line.sampleCount; ++i) {
        line.samples[i] = kSampleScale * kUnitLength * greys[i];
        line.sampleRows[i] = row;
        line.sampleColumns[i] = firstColumn + i;
    }
}

// Bars and spaces of the given widths in samples, the first a bar, between
// two spaces.
inline std::vector<int32_t> barGreys(int32_t leadingSpace, const std::vector<int32_t>& widths,
                                     int32_t trailingSpace) {
    std::vector<int32_t> greys(leadingSpace, kSpaceGrey);
    for (size_t i = 0; i < widths.size(); ++i)
        greys.insert(greys.end(), widths[i], i % 2 == 0 ? kBarGrey : kSpaceGrey);
    greys.insert(greys.end(), trailingSpace, kSpaceGrey);
    return greys;
}

inline std::vector<int32_t> orderedEdges(const ScanLine& line) {
    return std::vector<int32_t>(line.ordered, line.ordered + line.orderedCount);
}

// A symbol's modules as a camera gives them: each sample the grey at its
// middle of the bars blurred by a Gaussian of `sigma` samples, between quiet
// zones of 12 modules.
inline std::vector<int32_t> blurredGreys(const std::vector<float>& modules, double samplesPerModule,
                                         double sigma, int32_t bar, int32_t space) {
    constexpr double kQuietModules = 12.0;
    std::vector<double> edges = {kQuietModules * samplesPerModule};
    for (const float m : modules)
        edges.push_back(edges.back() + m * samplesPerModule);
    const int32_t count = static_cast<int32_t>(std::ceil(edges.back() + kQuietModules * samplesPerModule));
    std::vector<int32_t> greys;
    for (int32_t i = 0; i < count; ++i) {
        const double x = i + 0.5;
        double dark = 0.0;
        for (size_t b = 0; b + 1 < edges.size(); b += 2)
            dark += 0.5 * (std::erf((edges[b + 1] - x) / (sigma * std::sqrt(2.0))) -
                           std::erf((edges[b] - x) / (sigma * std::sqrt(2.0))));
        greys.push_back(static_cast<int32_t>(std::lround(space + dark * (bar - space))));
    }
    return greys;
}

// Normal deviates of a fixed sequence for noise: Box-Muller on a linear
// congruential generator started at `state`.
inline double normalDeviate(uint32_t& state) {
    auto uniform = [&state] {
        state = state * 1103515245u + 12345u;
        return (static_cast<double>((state >> 8) & 0xFFFF) + 1.0) / 65537.0;
    };
    const double a = uniform();
    const double b = uniform();
    return std::sqrt(-2.0 * std::log(a)) * std::cos(6.283185307179586 * b);
}
