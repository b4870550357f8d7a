#pragma once

// A 752 x 480 frame of grey 200 with Gaussian noise and no code, for the
// tests and the benchmarks of the linear search: at a sigma of 20 every
// segment of its grid looks like bars, though the gradients at its edges
// point every way and none gives a direction across bars.
#include "support/LinearFrames.h"

#include <algorithm>
#include <random>
#include <string>

namespace linearframes {

inline Frame noiseFrame(double sigma) {
    Frame frame;
    frame.name = "noise_sigma_" + std::to_string(static_cast<int>(sigma));
    frame.rows = 480;
    frame.columns = 752;
    std::mt19937 random(25);
    std::normal_distribution<double> noise(200.0, sigma);
    frame.pixels.resize(static_cast<size_t>(frame.rows) * frame.columns);
    for (uint8_t& p : frame.pixels)
        p = static_cast<uint8_t>(std::clamp(noise(random), 0.0, 255.0));
    return frame;
}

} // namespace linearframes
