/*
 * Sorts edge and amplitude pairs with a radix sort, lowest digit first. Each pass moves the pairs
 * between the caller's arrays and the spare ones, and its stability preserves the order the lower
 * digits gave.
 */
#include "decode/linear/AmplitudeOrder.h"

#include <algorithm>

namespace {

constexpr int32_t kMostDigitBits = 8;

struct Entries {
    int32_t* edges;
    int32_t* amplitudes;
};

// One stable counting pass over the digit `shift` bits up of the amplitude
// above `base`.
void sortByDigit(const Entries& from, const Entries& to, int32_t count, int32_t base, int32_t shift,
                 uint32_t mask) {
    // Counts go one slot above their digit, so the running sums leave in starts[d] the first place
    // for digit d. Digits 2, 0, 2 give digit 0 place 0 and digit 2 places 1 and 2.
    int32_t starts[(1 << kMostDigitBits) + 1] = {};
    auto digit = [&](int32_t i) {
        return (static_cast<uint32_t>(from.amplitudes[i] - base) >> shift) & mask;
    };
    for (int32_t i = 0; i < count; ++i)
        ++starts[digit(i) + 1];
    for (uint32_t d = 1; d <= mask + 1; ++d)
        starts[d] += starts[d - 1];
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = starts[digit(i)]++;
        to.edges[at] = from.edges[i];
        to.amplitudes[at] = from.amplitudes[i];
    }
}

} // namespace

void sortByAmplitudeKeepingTies(int32_t* edges, int32_t* amplitudes, int32_t count, int32_t* spareEdges,
                                int32_t* spareAmplitudes) {
    if (count < 2)
        return;
    const auto [lowest, highest] = std::minmax_element(amplitudes, amplitudes + count);
    const int32_t base = *lowest;
    const uint32_t span = static_cast<uint32_t>(*highest - base);
    // Equal amplitudes are already in order, and __builtin_clz is undefined for 0.
    if (span == 0)
        return;
    // The fewest passes of at most 8 bits that cover the span, of equal digits.
    const int32_t bits = 32 - __builtin_clz(span);
    const int32_t passes = (bits + kMostDigitBits - 1) / kMostDigitBits;
    // A span of 1000 takes 10 bits, hence two passes of 5 bits with mask 31.
    const int32_t digitBits = (bits + passes - 1) / passes;
    const uint32_t mask = (uint32_t{1} << digitBits) - 1;
    Entries from = {edges, amplitudes};
    Entries to = {spareEdges, spareAmplitudes};
    for (int32_t pass = 0; pass < passes; ++pass) {
        sortByDigit(from, to, count, base, pass * digitBits, mask);
        std::swap(from, to);
    }
    // After an odd number of passes the sorted pairs lie in the spare arrays.
    if (from.edges != edges) {
        std::copy_n(from.edges, count, edges);
        std::copy_n(from.amplitudes, count, amplitudes);
    }
}
