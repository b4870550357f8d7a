/*
 * Compares and prints single matches and picks the highest and lowest quality out of a list. The
 * list functions share one linear scan, firstExtreme, which is handed the comparison to use; they
 * answer either with the index it finds or with the quality stored there.
 */
#include "vision/pattern/FeatureFindMatch.h"

#include <algorithm>
#include <cstdio>

namespace VC {

bool FeatureFindMatch::isEqual(const FeatureFindMatch& other) const {
    // The fixed pose and the two flags are left out, so matches that differ only in those are
    // equal.
    return position == other.position && angle == other.angle && quality == other.quality &&
           extraEdgeStart == other.extraEdgeStart && extraEdgeCount == other.extraEdgeCount;
}

void FeatureFindMatch::print(bool withPrefix) const {
    std::printf("%s", withPrefix ? "   FeatureFindMatch: " : "   ");
    std::printf("[%3d%%] x=%.2f, y=%.2f, %.2f deg, %d extra edges starting at index %d\n", quality,
                static_cast<double>(position.x), static_cast<double>(position.y),
                static_cast<double>(angle), extraEdgeCount, extraEdgeStart);
}

namespace {

// First index whose quality wins against all others by `better`, -1 when empty.
template <class Better> int32_t firstExtreme(const MatchList& matches, int32_t n, Better better) {
    int32_t found = -1;
    // Both comparisons are strict, so the first of equals stays: qualities 70, 90, 90 give index 1
    // as the highest. An n beyond the list is cut to its count.
    for (int32_t i = 0; i < std::min(n, matches.count); ++i)
        if (found < 0 || better(matches[i].quality, matches[found].quality))
            found = i;
    return found;
}

bool higher(int32_t a, int32_t b) {
    return a > b;
}
bool lower(int32_t a, int32_t b) {
    return a < b;
}

} // namespace

int32_t maxQuality(const MatchList& matches, int32_t n) {
    const int32_t i = firstExtreme(matches, n, higher);
    return i < 0 ? 0 : matches[i].quality;
}

int32_t minQuality(const MatchList& matches, int32_t n) {
    const int32_t i = firstExtreme(matches, n, lower);
    return i < 0 ? -1 : matches[i].quality;
}

int32_t bestIndex(const MatchList& matches) {
    return firstExtreme(matches, matches.count, higher);
}

int32_t worstIndex(const MatchList& matches) {
    return firstExtreme(matches, matches.count, lower);
}

} // namespace VC
