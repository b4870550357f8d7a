/*
 * Checks the amplitude sort against std::stable_sort on the same entries. digitOrder splits the
 * pairs into the two parallel arrays the sort works on and joins them again afterwards; plainOrder
 * gives the expected result. Whole pairs are compared in order, so an edge parted from its
 * amplitude fails, and so do two ties that change places.
 */
#include "decode/linear/AmplitudeOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<int32_t, int32_t>; // edge, amplitude

// The plain form: a comparison sort that keeps ties.
std::vector<Entry> plainOrder(std::vector<Entry> entries) {
    // Compares amplitudes alone: the edge must not decide a tie, as the order of arrival does
    // that.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.second < b.second; });
    return entries;
}

std::vector<Entry> digitOrder(const std::vector<Entry>& entries) {
    std::vector<int32_t> edges;
    std::vector<int32_t> amplitudes;
    for (const Entry& e : entries) {
        edges.push_back(e.first);
        amplitudes.push_back(e.second);
    }
    const size_t n = entries.size();
    // One element more than needed, so the spare arrays are not empty even when there are no
    // entries.
    std::vector<int32_t> spareEdges(n + 1);
    std::vector<int32_t> spareAmplitudes(n + 1);
    sortByAmplitudeKeepingTies(edges.data(), amplitudes.data(), static_cast<int32_t>(n), spareEdges.data(),
                               spareAmplitudes.data());
    std::vector<Entry> sorted;
    // Reads the arrays passed in first, not the spare ones: the result must end up there however
    // often the sort moved the entries.
    for (size_t i = 0; i < n; ++i)
        sorted.emplace_back(edges[i], amplitudes[i]);
    return sorted;
}

// Edges numbered down from the last, as the extraction lists them.
std::vector<Entry> randomEntries(size_t count, int32_t low, int32_t high, uint32_t seed) {
    // A fixed seed repeats the same entries on each run with the same library.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> amplitude(low, high);
    std::vector<Entry> entries;
    // Edge numbers fall from count to 1, so a sort that broke ties by rising edge number would
    // differ from the expected order.
    for (size_t i = 0; i < count; ++i)
        entries.emplace_back(static_cast<int32_t>(count - i), amplitude(random));
    return entries;
}

TEST(AmplitudeOrderTest, RanksAsAComparisonSortThatKeepsTies) {
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        std::vector<Entry> entries;
    };
    std::vector<Entry> descending;
    for (int32_t i = 0; i < 300; ++i)
        descending.emplace_back(i, 1000000 - 977 * i);
    // The two span cases lie on either side of a digit limit: 5000 to 5255 differ by at most 255,
    // which fits in 8 bits, while 5256 makes a difference of 256 possible.
    const Case cases[] = {
        {"none", {}},
        {"one", {{4, 9}}},
        {"two out of order", {{1, 9}, {2, 3}}},
        {"all equal: the order kept", randomEntries(50, 7, 7, 1)},
        {"a line of noise: hundreds over 20 bits", randomEntries(400, 37600, 960000, 2)},
        {"few levels: long runs of ties", randomEntries(500, 10, 13, 3)},
        {"a span of one digit", randomEntries(200, 5000, 5255, 4)},
        {"a span just past one digit", randomEntries(200, 5000, 5256, 5)},
        {"the whole range", randomEntries(300, 0, kMost, 6)},
        {"zero and the largest", {{1, kMost}, {2, 0}, {3, kMost}, {4, 0}, {5, 1}}},
        {"descending", descending},
        {"the most edges a line holds", randomEntries(3999, 37600, 2000000, 7)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digitOrder(c.entries), plainOrder(c.entries)) << c.what;
}

} // namespace
