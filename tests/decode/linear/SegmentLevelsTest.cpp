/*
 * Checks the measures taken from a segment of grey levels (sum of steps, count of monotone runs,
 * low and high eighths) against slow, plain versions of the same measures. Generated segments go
 * into a SegmentLevels, either copied in and finished or read in one call, and the answers must
 * equal those of plainMeasures on the same vector. The lengths and shapes are picked around whole
 * vectors, flat stretches and the ends of the grey scale. One SegmentLevels serves a whole test,
 * so levels from an earlier segment lie under the next.
 */
#include "decode/linear/SegmentLevels.h"

#include "PlainRunWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The plain forms: a walk over the monotone runs, and a histogram's
// cumulative counts from either end.
struct PlainMeasures {
    int32_t steps;
    int32_t runs;
    int32_t low;
    int32_t high;
};

// The steps and runs come from plainRunWalk and only the two eighths are worked out here; low and
// high start at opposite ends of the scale and move inwards.
PlainMeasures plainMeasures(const std::vector<uint8_t>& v) {
    const PlainRuns runs = plainRunWalk(v);
    PlainMeasures m = {runs.steps, runs.runs, 0, 255};
    int32_t histogram[256] = {};
    for (const uint8_t value : v)
        ++histogram[value];
    const int32_t n = static_cast<int32_t>(v.size());
    // Stops at the first level with more than an eighth of the values at or below it. With 16
    // values, 8 * 2 > 16 fails and 8 * 3 > 16 holds, so low is the third smallest value; a single
    // value of 77 gives 77 for both low and high.
    for (int32_t count = 0; m.low < 255; ++m.low) {
        count += histogram[m.low];
        if (8 * count > n)
            break;
    }
    for (int32_t count = 0; m.high > 0; --m.high) {
        count += histogram[m.high];
        if (8 * count > n)
            break;
    }
    return m;
}

// The same seed gives the same levels on each run, so a failing case can be repeated.
std::vector<uint8_t> noise(int32_t count, int32_t middle, int32_t spread, uint32_t seed) {
    std::vector<uint8_t> v(static_cast<size_t>(count));
    for (uint8_t& value : v) {
        seed = seed * 1103515245u + 12345u;
        // The remainder lies in 0 to 2 * spread, so values spread evenly about the middle before
        // clamping. A middle of 128 with a spread of 200 reaches from -72 to 328, and the clamp
        // piles the excess up at 0 and 255.
        value = static_cast<uint8_t>(std::clamp(middle + static_cast<int32_t>((seed >> 16) % (2 * spread + 1)) - spread, 0, 255));
    }
    return v;
}

// Levels held for runs of 1 to 40: flat stretches across whole vectors.
std::vector<uint8_t> heldNoise(int32_t count, uint32_t seed) {
    std::vector<uint8_t> v;
    while (static_cast<int32_t>(v.size()) < count) {
        seed = seed * 1103515245u + 12345u;
        const int32_t run = 1 + static_cast<int32_t>((seed >> 16) % 40);
        // Only levels 0 to 3 occur, so neighbouring runs often share a level and join into a flat
        // stretch longer than 40.
        v.insert(v.end(), static_cast<size_t>(run), static_cast<uint8_t>((seed >> 8) % 4));
    }
    // The last run may overshoot the count and is cut here.
    v.resize(static_cast<size_t>(count));
    return v;
}

std::vector<uint8_t> bars(int32_t count, int32_t width, uint8_t dark, uint8_t light) {
    std::vector<uint8_t> v(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        v[static_cast<size_t>(i)] = (i / width) % 2 == 0 ? light : dark;
    return v;
}

TEST(SegmentLevelsTest, MeasuresAsTheRunWalkAndTheHistogramDo) {
    std::vector<uint8_t> plateaus = {10, 10, 20, 20, 20, 15, 15, 15, 30, 30, 0, 0, 0, 255, 255, 255, 254};
    std::vector<uint8_t> ramp(300);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint8_t>(i % 256);
    struct Case {
        const char* what;
        std::vector<uint8_t> levels;
    };
    const Case cases[] = {
        {"one level", {77}},
        {"flat", std::vector<uint8_t>(188, 200)},
        {"black and white extremes", {0, 255, 0, 255, 255, 0}},
        {"plateaus between turns", plateaus},
        {"a ramp wrapping round", ramp},
        {"fifteen: within one vector", noise(15, 128, 60, 1)},
        {"sixteen: one whole vector", noise(16, 128, 60, 2)},
        {"seventeen: one past a vector", noise(17, 128, 60, 3)},
        {"faint noise on a light ground", noise(188, 230, 20, 4)},
        {"noise reaching both ends of the scale", noise(120, 128, 200, 5)},
        {"bars of three", bars(188, 3, 30, 220)},
        {"a turn after a flat stretch longer than a vector", {10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
                                                              20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 5}},
        {"held levels", heldNoise(500, 8)},
        {"held levels, the last stretch flat", heldNoise(1000, 9)},
        {"bars ending dark", bars(190, 5, 0, 255)},
        {"the longest segment", noise(kMaxSegmentLevels, 100, 90, 6)},
    };
    // Declared outside the loop so that a short case follows a longer one in the same storage.
    SegmentLevels levels;
    for (const Case& c : cases) {
        std::copy(c.levels.begin(), c.levels.end(), levels.values);
        // The levels were written straight into the storage, so this call has to come before any
        // measure is taken.
        finishSegmentLevels(levels, static_cast<int32_t>(c.levels.size()));
        const PlainMeasures expected = plainMeasures(c.levels);
        EXPECT_EQ(sumOfSteps(levels), expected.steps) << c.what;
        EXPECT_EQ(monotoneRuns(levels), expected.runs) << c.what;
        const Eighths eighths = eighthsOf(levels);
        EXPECT_EQ(eighths.low, expected.low) << c.what;
        EXPECT_EQ(eighths.high, expected.high) << c.what;
    }
}

TEST(SegmentLevelsTest, ReadsLevelsInPlaceOfWhatWasReadBefore) {
    // The copies after a longer segment must not count in a shorter one.
    SegmentLevels levels;
    const std::vector<uint8_t> longer = noise(200, 40, 30, 7);
    readSegmentLevels(levels, longer.data(), static_cast<int32_t>(longer.size()));
    const std::vector<uint8_t> shorter = bars(37, 4, 10, 240);
    readSegmentLevels(levels, shorter.data(), static_cast<int32_t>(shorter.size()));
    const PlainMeasures expected = plainMeasures(shorter);
    EXPECT_EQ(sumOfSteps(levels), expected.steps);
    EXPECT_EQ(monotoneRuns(levels), expected.runs);
    EXPECT_EQ(eighthsOf(levels).low, expected.low);
    EXPECT_EQ(eighthsOf(levels).high, expected.high);
}

} // namespace
