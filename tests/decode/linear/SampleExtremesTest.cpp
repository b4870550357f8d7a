/*
 * Checks two ways of finding the lowest and highest sample against a simple loop, plainExtremes.
 * widenToSamples widens a given pair by a stretch of samples, passing over flagged ones;
 * findWindowExtremes fills a table with the extremes of each window of kWindowSamples. The inputs
 * come from noise, which repeats for the same seed, with special values set by hand where a case
 * needs them.
 */
#include "decode/linear/SampleExtremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// As a seed, lowest = kMost and highest = kLeast give way to the first sample that counts, so the
// result depends on the samples alone.
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

// The plain form: one sample after the other.
SampleExtremes plainExtremes(SampleExtremes e, const std::vector<int32_t>& samples, const std::vector<uint8_t>& passed,
                             int32_t first, int32_t last) {
    // The last index is included. A nonzero flag of whatever value passes its sample over, and if
    // that happens to the whole stretch the seed comes back unchanged.
    for (int32_t i = first; i <= last; ++i) {
        if (!passed.empty() && passed[static_cast<size_t>(i)] != 0)
            continue;
        e.lowest = std::min(e.lowest, samples[static_cast<size_t>(i)]);
        e.highest = std::max(e.highest, samples[static_cast<size_t>(i)]);
    }
    return e;
}

std::vector<int32_t> noise(int32_t count, int32_t spread, uint32_t seed) {
    std::vector<int32_t> v(static_cast<size_t>(count));
    for (int32_t& value : v) {
        // Unsigned arithmetic wraps without undefined behaviour. The low eight bits are dropped
        // because they repeat after short periods in such a generator; with a spread of 1000, the
        // remainder 0 to 2000 becomes -1000 to 1000.
        seed = seed * 1103515245u + 12345u;
        value = static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(2 * spread + 1)) - spread;
    }
    return v;
}

TEST(SampleExtremesTest, WidensAsTheWalkOverEachSampleDoes) {
    struct Case {
        const char* what;
        std::vector<int32_t> samples;
        SampleExtremes seed;
        std::vector<uint8_t> passed; // empty: none
    };
    // Every third sample passed over, the extremes among them: only the
    // others may count.
    std::vector<int32_t> extremesPassed = noise(31, 1000, 6);
    std::vector<uint8_t> everyThird(31);
    for (size_t i = 0; i < everyThird.size(); i += 3) {
        // The flags take the values 1, 4, 7 up to 31, so a test for one particular value or bit
        // would miss some of them.
        everyThird[i] = static_cast<uint8_t>(1 + i);
        // Far outside the noise of -1000 to 1000: a single passed sample that is counted by
        // mistake changes the result.
        extremesPassed[i] = i % 2 == 0 ? 9000 : -9000;
    }
    std::vector<uint8_t> runOfPassed(29);
    // Flags samples 5 to 16, twelve in a row.
    std::fill(runOfPassed.begin() + 5, runOfPassed.begin() + 17, uint8_t{1});
    std::vector<int32_t> lowAtEnd = noise(23, 1000, 3);
    lowAtEnd.back() = -5000;
    std::vector<int32_t> highAtStart = noise(23, 1000, 4);
    highAtStart.front() = 5000;
    // Seeds matter too: {-2000, 2000} must survive noise within 1000, and with each sample passed
    // over {3, 4} must come back.
    const Case cases[] = {
        {"noise, seeds within it", noise(40, 1000, 1), {0, 0}, {}},
        {"noise, seeds beyond it", noise(40, 1000, 2), {-2000, 2000}, {}},
        {"lowest last, in the overlapping vector", lowAtEnd, {0, 0}, {}},
        {"highest first", highAtStart, {0, 0}, {}},
        {"the ends of the 32-bit range", {kMost, 0, kLeast, 7, kLeast, kMost, -1, 1, 3}, {5, 5}, {}},
        {"flat", std::vector<int32_t>(30, 42), {42, 42}, {}},
        {"seeded with the extremes", noise(30, 300000, 5), {kMost, kLeast}, {}},
        {"every third passed over, the extremes among them", extremesPassed, {0, 0}, everyThird},
        {"a run passed over, longer than vectors", noise(29, 1000, 7), {0, 0}, runOfPassed},
        {"all passed over", noise(13, 1000, 8), {3, 4}, std::vector<uint8_t>(13, 255)},
        {"none of the flags set", noise(21, 1000, 9), {0, 0}, std::vector<uint8_t>(21, 0)},
    };
    for (const Case& c : cases) {
        const int32_t n = static_cast<int32_t>(c.samples.size());
        // Every stretch: shorter than a vector, whole vectors, vectors and a rest.
        for (int32_t first = 0; first < n; ++first) {
            for (int32_t last = first; last < n; ++last) {
                const SampleExtremes expected = plainExtremes(c.seed, c.samples, c.passed, first, last);
                // Without flags the pointer is null; the last case passes an array of zeros
                // instead, which must give the same as no flags.
                const SampleExtremes got =
                    widenToSamples(c.seed, c.samples.data(), c.passed.empty() ? nullptr : c.passed.data(), first, last);
                ASSERT_EQ(got.lowest, expected.lowest) << c.what << " " << first << ".." << last;
                ASSERT_EQ(got.highest, expected.highest) << c.what << " " << first << ".." << last;
            }
        }
    }
}

// Each window against the walk over its own samples, on lines whose last
// block is whole, short by one, a single sample, and on lines too short or
// too long to keep windows for.
TEST(SampleExtremesTest, FindsEachWindowsExtremesAsTheWalkOverItDoes) {
    struct Case {
        const char* what;
        std::vector<int32_t> samples;
    };
    std::vector<int32_t> rangeEnds = noise(40, 1000, 12);
    rangeEnds[3] = kMost;
    rangeEnds[20] = kLeast;
    const Case cases[] = {
        {"one window", noise(kWindowSamples, 1000, 1)},
        {"one sample past a window", noise(kWindowSamples + 1, 1000, 2)},
        {"whole blocks", noise(5 * kWindowSamples, 1000, 3)},
        {"a block short by one", noise(5 * kWindowSamples - 1, 1000, 4)},
        {"a last block of one sample", noise(5 * kWindowSamples + 1, 1000, 5)},
        {"flat", std::vector<int32_t>(50, 42)},
        {"the ends of the 32-bit range", rangeEnds},
        {"as long as the table holds", noise(kMaxWindowedSamples, 300000, 6)},
    };
    // One table serves all the lines, so entries left by a longer line must not show in a shorter
    // one's result.
    const auto windows = std::make_unique<WindowExtremes>();
    for (const Case& c : cases) {
        const int32_t n = static_cast<int32_t>(c.samples.size());
        findWindowExtremes(c.samples.data(), n, *windows);
        // One window per possible start: a line of exactly kWindowSamples has one, a line one
        // sample longer has two.
        ASSERT_EQ(windows->count, n - kWindowSamples + 1) << c.what;
        for (int32_t start = 0; start < windows->count; ++start) {
            const SampleExtremes expected =
                plainExtremes({kMost, kLeast}, c.samples, {}, start, start + kWindowSamples - 1);
            ASSERT_EQ(windows->lowest[start], expected.lowest) << c.what << " from " << start;
            ASSERT_EQ(windows->highest[start], expected.highest) << c.what << " from " << start;
        }
    }
    // The longest line has just filled the table, so a count of 0 shows that it is reset for
    // lengths that get no windows.
    for (const int32_t n : {0, kWindowSamples - 1, kMaxWindowedSamples + 1}) {
        const std::vector<int32_t> samples = noise(n, 1000, 7);
        findWindowExtremes(samples.data(), n, *windows);
        EXPECT_EQ(windows->count, 0) << n << " samples";
    }
}

} // namespace
