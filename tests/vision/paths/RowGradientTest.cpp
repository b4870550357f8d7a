#include "vision/paths/RowGradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using VC::RowGradientShape;

// The classes recomputed plainly: every window's mean taken afresh from the
// samples inside the row.
bool plainMean(const std::vector<int64_t>& values, int64_t first, int64_t last, int64_t& mean) {
    const int64_t count = static_cast<int64_t>(values.size());
    int64_t sum = 0;
    int64_t taken = 0;
    for (int64_t k = std::max<int64_t>(first, 0); k <= std::min(last, count - 1); ++k) {
        if (values[k] != 0) {
            sum += values[k];
            ++taken;
        }
    }
    if (taken == 0)
        return false;
    mean = sum / taken;
    return true;
}

std::vector<int32_t> plainClasses(const std::vector<uint8_t>& samples,
                                  const RowGradientShape& shape) {
    const int64_t count = static_cast<int64_t>(samples.size());
    std::vector<int64_t> scaled(samples.begin(), samples.end());
    for (int64_t& v : scaled)
        v *= VC::kProfileScale;
    std::vector<int64_t> profile(scaled.size(), 0);
    for (int64_t k = 0; k < count; ++k)
        plainMean(scaled, k - shape.smoothingReach, k + shape.smoothingReach, profile[k]);
    std::vector<int32_t> classes(samples.size(), VC::kNoClass);
    for (int64_t k = 1; k + 1 < count; ++k) {
        int64_t after = 0;
        int64_t before = 0;
        const bool both = plainMean(profile, k + 1, k + shape.window, after) &&
                          plainMean(profile, k - shape.window, k - 1, before);
        const int64_t difference = both ? after - before : 0;
        if (difference < 0 && difference <= -shape.threshold)
            classes[k] = VC::kFallingClass;
        else if (difference > 0 && difference >= shape.threshold)
            classes[k] = VC::kRisingClass;
    }
    return classes;
}

// Steps, ramps and noise, with runs of samples outside the image (zero) at
// either end and inside.
std::vector<uint8_t> randomRow(int32_t columns, std::mt19937& random) {
    std::vector<uint8_t> row(static_cast<size_t>(columns));
    int32_t level = static_cast<int32_t>(random() % 256);
    for (uint8_t& sample : row) {
        if (random() % 9 == 0)
            level = static_cast<int32_t>(random() % 256);
        const int32_t noise = static_cast<int32_t>(random() % 7) - 3;
        sample = static_cast<uint8_t>(std::clamp(level + noise, 1, 255));
    }
    for (int gaps = 0; gaps < 2 && columns > 0; ++gaps) {
        const int32_t start = static_cast<int32_t>(random() % columns);
        const int32_t length = static_cast<int32_t>(random() % (columns / 3 + 2));
        std::fill(row.begin() + start, row.begin() + std::min(columns, start + length), 0);
    }
    if (columns > 4 && random() % 2 == 0)
        row[0] = row[1] = 0;
    return row;
}

TEST(RowGradientTest, ClassesEqualThePlainWindowMeansOnRandomRows) {
    // Reaches and windows beyond the row, a threshold of 0 and a negative
    // one, and rows of one and two samples.
    const int32_t columnCounts[] = {1, 2, 3, 5, 16, 17, 161, 333};
    const int32_t reaches[] = {0, 1, 2, 7, 400};
    const int32_t windows[] = {1, 2, 3, 6, 500};
    const int64_t thresholds[] = {0, 1, 40 * 1024, 200 * 1024, -5 * 1024};
    std::mt19937 random(32);
    for (const int32_t columns : columnCounts)
        for (const int32_t reach : reaches)
            for (const int32_t window : windows) {
                const std::vector<uint8_t> row = randomRow(columns, random);
                const RowGradientShape shape{columns, reach, window,
                                             thresholds[random() % std::size(thresholds)]};
                std::vector<int32_t> work(static_cast<size_t>(VC::rowGradientWorkValues(shape)));
                std::vector<int32_t> classes(static_cast<size_t>(columns), 99);
                VC::rowGradientClasses(row.data(), shape, work.data(), classes.data());
                ASSERT_EQ(classes, plainClasses(row, shape))
                    << columns << " columns, reach " << reach << ", window " << window
                    << ", threshold " << shape.threshold;
            }
}

TEST(RowGradientTest, MeansOfFlatRowsAreExact) {
    // Counts of 49, 98 and 103 samples: 3 x 1024 x 49 times the double
    // nearest 1 / 49 falls just short of 3 x 1024, so a quotient that is not
    // put right shows as a gradient of 1/1024 between the ends and the
    // middle of a flat row.
    const std::vector<uint8_t> row(301, 3);
    for (const auto& [reach, window] : {std::pair{24, 1}, {0, 98}, {51, 103}}) {
        const RowGradientShape shape{301, reach, window, 1};
        std::vector<int32_t> work(static_cast<size_t>(VC::rowGradientWorkValues(shape)));
        std::vector<int32_t> classes(row.size());
        VC::rowGradientClasses(row.data(), shape, work.data(), classes.data());
        EXPECT_EQ(classes, std::vector<int32_t>(row.size(), VC::kNoClass))
            << "reach " << reach << ", window " << window;
    }
}

} // namespace
