#pragma once

#include "EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Bars of the given widths (in modules, the first a bar) drawn from row
// `top` to row `bottom`, each row shifted right by `shear` pixels for every
// row below `top`; a pixel an edge passes through gets the grey of the part
// of it the bar covers. Returns the column just past the last bar on row `top`.
inline double drawBars(TestImage& image, const std::vector<float>& modules, double firstColumn,
                       double pixelsPerModule, int32_t top, int32_t bottom, double shear = 0.0,
                       uint8_t barGrey = 20) {
    std::vector<double> edges = {0.0};
    for (const float m : modules)
        edges.push_back(edges.back() + m * pixelsPerModule);
    for (int32_t r = top; r <= bottom; ++r) {
        const double origin = firstColumn + shear * (r - top);
        for (int32_t c = 0; c < image.columns; ++c) {
            double covered = 0.0;
            for (size_t b = 0; b + 1 < edges.size(); b += 2)
                covered += std::max(0.0, std::min(c + 1.0, origin + edges[b + 1]) - std::max(c + 0.0, origin + edges[b]));
            if (covered > 0.0)
                image.at(r, c) = static_cast<uint8_t>(std::lround(image.at(r, c) + covered * (barGrey - image.at(r, c))));
        }
    }
    return firstColumn + edges.back();
}
