#include "decode/linear/AmplitudeOrder.h"
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/ProfileTurns.h"
#include "decode/linear/SampleExtremes.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kSmallExtremaPerTimeCheck = 10;
// On texture a line has a strong edge every few samples: reading the clock
// at each cost a twentieth of the search.
constexpr int32_t kStrongEdgesPerTimeCheck = 16;
// A line with an edge for fewer samples than this places its edges again
// from windows worked out once.
constexpr int32_t kSamplesPerEdgeForWindows = 4;

struct Candidate {
    int32_t amplitude;
    int32_t edge;
};

// Which samples of the line lie on a code already found, looked up once for
// the walk and every edge placed, and kept for placing the edges again.
class LineCoverage {
public:
    explicit LineCoverage(const ScanLine& scanLine) : line(scanLine) {}

    static void lookUp(const LinearDecoder& engine, ScanLine& line) {
        if (engine.form == SearchForm::fast && engine.coverageMarked == 0) {
            line.anyCovered = 0;
            return;
        }
        bool any = false;
        for (int32_t i = 0; i < line.sampleCount; ++i) {
            line.covered[i] = engine.isCovered(line.sampleRows[i], line.sampleColumns[i]) ? 1 : 0;
            any = any || line.covered[i] != 0;
        }
        line.anyCovered = any ? 1 : 0;
    }
    bool any() const { return line.anyCovered != 0; }
    [[gnu::always_inline]] bool at(int32_t sample) const {
        return line.anyCovered != 0 && line.covered[sample] != 0;
    }

private:
    const ScanLine& line;
};

// The profile's first turn, flat runs skipped: true when it rises first.
bool risesFirst(const ScanLine& line) {
    for (int32_t i = 1; i < line.sampleCount; ++i)
        if (line.samples[i] != line.samples[0])
            return line.samples[i] > line.samples[0];
    return true;
}

// The level between the darkest and the lightest sample around an edge, as
// far on either side as the edge is long: under blur a narrow element never
// reaches the level of the wide ones beside it, and the middle of its own
// extremes moves its edges out into its neighbours. Kept within the edge's
// own rise, or the profile would not cross it. With the line's windows, the
// neighbourhood is taken a window at a time, the last window overlapping
// the one before: extremes do not mind a sample counted twice.
double neighbourhoodLevel(const ScanLine& line, const LineCoverage& coverage, const WindowExtremes* windows,
                          int32_t from, int32_t to, int32_t low, int32_t high) {
    constexpr int32_t kShortestReach = kWindowSamples - 1;
    const int32_t reach = std::max(4 * (to - from), kShortestReach);
    const int32_t begin = std::max(from - reach, 0);
    const int32_t end = std::min(to + reach, line.sampleCount - 1);
    SampleExtremes extremes = {low, high};
    const bool inWindows = windows != nullptr && !coverage.any() && end - begin >= kWindowSamples - 1 &&
                           end - (kWindowSamples - 1) < windows->count;
    if (inWindows) {
        auto take = [&](int32_t window) {
            extremes.lowest = std::min(extremes.lowest, windows->lowest[window]);
            extremes.highest = std::max(extremes.highest, windows->highest[window]);
        };
        const int32_t lastWindow = end - (kWindowSamples - 1);
        for (int32_t window = begin; window < lastWindow; window += kWindowSamples)
            take(window);
        take(lastWindow);
    } else if (begin <= end) {
        extremes = widenToSamples(extremes, line.samples, coverage.any() ? line.covered : nullptr, begin, end);
    }
    const int32_t darkest = extremes.lowest;
    const int32_t lightest = extremes.highest;
    const double margin = (static_cast<double>(high) - low) / 8.0;
    return std::clamp((static_cast<double>(darkest) + lightest) / 2.0, low + margin, high - margin);
}

// The edge between the extremum at `from` and the one at `to`: where the
// profile crosses the mid level of the two extremes, interpolated between the
// last sample on the far side and the next one strictly on the near side.
// Samples of a code already found are passed over here too, or an edge beside
// one would be placed on the code's bars.
float edgePosition(const ScanLine& line, const LineCoverage& coverage, const WindowExtremes* windows, int32_t from,
                   int32_t to, int32_t low, int32_t high, bool rising, EdgeLevel level) {
    // Inlined by force: the sanitized builds would call them for every sample.
    auto covered = [&](int32_t i) __attribute__((always_inline)) { return coverage.at(i); };
    const double mid = level == EdgeLevel::extremes ? (static_cast<double>(low) + high) / 2.0
                                                    : neighbourhoodLevel(line, coverage, windows, from, to, low, high);
    auto farSide = [&](int32_t i) __attribute__((always_inline)) {
        return !covered(i) && (rising ? line.samples[i] < mid : line.samples[i] > mid);
    };
    auto nearSide = [&](int32_t i) __attribute__((always_inline)) {
        return !covered(i) && (rising ? line.samples[i] > mid : line.samples[i] < mid);
    };
    int32_t far = to - 1;
    while (far > from && !farSide(far))
        --far;
    int32_t near = far + 1;
    while (near < to && !nearSide(near))
        ++near;
    const double farValue = line.samples[far];
    const double nearValue = line.samples[near];
    if (!nearSide(near) || nearValue == farValue)
        return static_cast<float>(far);
    return static_cast<float>(far + (mid - farValue) * (near - far) / (nearValue - farValue));
}

// The walk over the profile that turns its extrema into edges and strings
// the strong ones into the ordered edge list.
class EdgeWalk {
public:
    EdgeWalk(LinearDecoder& engine, const LineCoverage& lineCoverage, int32_t strongThreshold,
             int32_t minimumAmplitude, EdgeLevel edgeLevel)
        : decoder(engine), line(engine.line), coverage(lineCoverage), strong(strongThreshold),
          minimum(minimumAmplitude), level(edgeLevel) {
        clearCandidates();
    }

    // False when the time limit was reached.
    bool run() {
        const int32_t count = line.sampleCount;
        bool lookingForMaximum = risesFirst(line);
        // Edge 0 ends at the first extremum looked for.
        line.colourFlag = lookingForMaximum ? 0 : 1;
        if (decoder.form == SearchForm::fast && !coverage.any())
            return walkTurns(lookingForMaximum);
        int32_t low = line.samples[0];
        int32_t high = low;
        // Each sample read once, passed on from after to value to before.
        const bool anyCovered = coverage.any();
        int32_t value = line.samples[0];
        int32_t after = count > 1 ? line.samples[1] : 0;
        for (int32_t i = 1; i <= count - 2; ++i) {
            const int32_t before = value;
            value = after;
            after = line.samples[i + 1];
            if (anyCovered && coverage.at(i))
                continue;
            low = std::min(low, value);
            high = std::max(high, value);
            const bool extremum = i == count - 2 || (lookingForMaximum ? value >= before && value > after
                                                                       : value <= before && value < after);
            if (!extremum)
                continue;
            if (line.edgeCount >= kMaxEdges)
                break;
            const int32_t previous = line.extrema[line.extremumCount - 1].sampleIndex;
            line.extrema[line.extremumCount++] = {i, value};
            if (!addEdge(previous, i, low, high, lookingForMaximum))
                return false;
            lookingForMaximum = !lookingForMaximum;
            low = high = value;
            if (line.orderedCount >= kOrderedWalkLimit)
                break;
        }
        return true;
    }

private:
    // The walk above on a line without samples passed over: the turns are
    // flagged a word of samples at a time, four samples an instruction,
    // and the walk goes from one turn looked for to the next. Between two
    // turns the profile only rises or only falls (a sample not a turn goes on
    // the way its predecessor went), so the extremes of the samples between
    // are the turns' own values.
    bool walkTurns(bool lookingForMaximum) {
        const int32_t* samples = line.samples;
        // The last sample that can be a turn is one anyway.
        const int32_t last = line.sampleCount - 2;
        int32_t turnValue = samples[0];
        for (int32_t base = 1; base <= last; base += 64) {
            const int32_t end = std::min(base + 64, last + 1);
            const ProfileTurns turns = flagTurns(samples, base, end - base);
            uint64_t maxima = turns.maxima;
            uint64_t minima = turns.minima;
            if (end == last + 1) {
                maxima |= uint64_t{1} << (last - base);
                minima |= uint64_t{1} << (last - base);
            }
            uint64_t passed = 0; // the bits up to the last turn taken
            for (;;) {
                const uint64_t wanted = (lookingForMaximum ? maxima : minima) & ~passed;
                if (wanted == 0)
                    break;
                const int32_t bit = __builtin_ctzll(wanted);
                const int32_t i = base + bit;
                const int32_t value = samples[i];
                if (line.edgeCount >= kMaxEdges)
                    return true;
                const int32_t previous = line.extrema[line.extremumCount - 1].sampleIndex;
                line.extrema[line.extremumCount++] = {i, value};
                if (!addEdge(previous, i, std::min(turnValue, value), std::max(turnValue, value), lookingForMaximum))
                    return false;
                lookingForMaximum = !lookingForMaximum;
                turnValue = value;
                if (line.orderedCount >= kOrderedWalkLimit)
                    return true;
                passed = bit == 63 ? ~uint64_t{0} : (uint64_t{2} << bit) - 1;
            }
        }
        return true;
    }

    bool addEdge(int32_t from, int32_t to, int32_t low, int32_t high, bool rising) {
        const int32_t amplitude = high - low;
        if (amplitude < minimum) {
            line.edges[line.edgeCount++] = {kPlaceholderPosition, amplitude, kNoEdge, 0};
            ++placeholderRun;
            return ++smallInRow % kSmallExtremaPerTimeCheck != 0 || !decoder.timeLimitReached();
        }
        // Removing an even number of placeholders keeps the polarity of every
        // edge index; one left behind keeps bars and spaces paired.
        line.edgeCount -= placeholderRun - placeholderRun % 2;
        placeholderRun = 0;
        smallInRow = 0;
        const int32_t edge = line.edgeCount++;
        line.edges[edge] = {edgePosition(line, coverage, nullptr, from, to, low, high, rising, level), amplitude,
                            kNoEdge, 0};
        line.spans[edge] = {from, to, low, high, static_cast<uint8_t>(rising ? 1 : 0)};
        if (amplitude > strong)
            return addStrongEdge(edge);
        Candidate& candidate = candidates[edge & 1];
        if (candidate.edge == kNoEdge || amplitude > candidate.amplitude)
            candidate = {amplitude, edge};
        return true;
    }

    bool addStrongEdge(int32_t edge) {
        if (line.orderedCount == 0) {
            // An odd first edge leaves entry 0 empty, so entries keep the parity of their edges.
            line.orderedCount = edge & 1;
            append(edge);
        } else if ((edge & 1) == (line.orderedCount & 1)) {
            append(edge);
        } else if (candidates[line.orderedCount & 1].edge != kNoEdge) {
            // Two strong edges of one polarity: the strongest weaker edge of the
            // other polarity between them goes in.
            append(candidates[line.orderedCount & 1].edge);
            append(edge);
        } else {
            mergeWithLast(edge);
        }
        clearCandidates();
        return ++strongEdges % kStrongEdgesPerTimeCheck != 0 || !decoder.timeLimitReached();
    }

    void append(int32_t edge) {
        line.edges[edge].inUse = 1;
        line.ordered[line.orderedCount++] = edge;
    }

    // The stronger of the two keeps the place in the list with both amplitudes.
    void mergeWithLast(int32_t edge) {
        int32_t& last = line.ordered[line.orderedCount - 1];
        EdgeEntry& earlier = line.edges[last];
        EdgeEntry& later = line.edges[edge];
        if (earlier.amplitude > later.amplitude) {
            earlier.amplitude += later.amplitude;
            later.amplitude = 0;
            return;
        }
        later.amplitude += earlier.amplitude;
        later.inUse = 1;
        earlier.amplitude = 0;
        earlier.inUse = 0;
        last = edge;
    }

    void clearCandidates() {
        candidates[0] = candidates[1] = {minimum, kNoEdge};
    }

    LinearDecoder& decoder;
    ScanLine& line;
    const LineCoverage& coverage;
    const int32_t strong;
    const int32_t minimum;
    const EdgeLevel level;
    Candidate candidates[2];
    int32_t placeholderRun = 0;
    int32_t smallInRow = 0;
    int32_t strongEdges = 0;
};

} // namespace

bool LinearDecoder::extractEdges(int32_t strongThreshold, int32_t lineLength, EdgeLevel level) {
    std::fill_n(line.ordered, kMaxOrderedEdges, kNoEdge);
    line.orderedCount = 0;
    line.edgeCount = 0;
    line.pendingCount = 0;
    line.extremumCount = 0;
    line.listsAsExtracted = 0;
    line.admissions.count = 0;
    if (line.sampleCount <= 0)
        return false;
    line.extrema[line.extremumCount++] = {0, line.samples[0]};
    const int32_t minimum = kMinimumAmplitudePerLength * lineLength;
    LineCoverage::lookUp(*this, line);
    const LineCoverage onCodes(line);
    EdgeWalk walk(*this, onCodes, strongThreshold, minimum, level);
    if (!walk.run() || line.orderedCount < 4 || timeLimitReached())
        return false;

    // The edges left out, ranked by amplitude, for the dispatcher to admit.
    // Of equal amplitudes the later edge ranks lower, as if each edge were
    // inserted before the equal ones already listed: taken from the last
    // edge back, they keep that order through a sort that keeps ties.
    // Each edge is written at the end of the list and kept by counting it:
    // which edges are left out cannot be foreseen.
    int32_t count = 0;
    for (int32_t e = line.edgeCount - 1; e >= 0; --e) {
        EdgeEntry& edge = line.edges[e];
        edge.pendingIndex = kNoEdge;
        line.pendingEdges[count] = e;
        line.pendingAmplitudes[count] = edge.amplitude;
        count += edge.inUse == 0 && edge.amplitude >= minimum ? 1 : 0;
    }
    int32_t spareEdges[kMaxEdges];
    int32_t spareAmplitudes[kMaxEdges];
    sortByAmplitudeKeepingTies(line.pendingEdges, line.pendingAmplitudes, count, spareEdges, spareAmplitudes);
    for (int32_t p = 0; p < count; ++p)
        line.edges[line.pendingEdges[p]].pendingIndex = p;
    line.pendingCount = count;
    keepExtractedEdges();
    if (timeLimitReached())
        return false;
    line.listsAsExtracted = 1;
    return true;
}

void LinearDecoder::keepExtractedEdges() {
    ExtractedEdges& kept = line.extracted;
    std::copy_n(line.edges, line.edgeCount, kept.edges);
    std::copy_n(line.ordered, kMaxOrderedEdges, kept.ordered);
    kept.orderedCount = line.orderedCount;
    std::copy_n(line.pendingAmplitudes, line.pendingCount, kept.pendingAmplitudes);
    std::copy_n(line.pendingEdges, line.pendingCount, kept.pendingEdges);
    kept.pendingCount = line.pendingCount;
}

void LinearDecoder::restoreExtractedLists(bool keepPositions) {
    const ExtractedEdges& kept = line.extracted;
    for (int32_t e = 0; e < line.edgeCount; ++e) {
        const float position = line.edges[e].position;
        line.edges[e] = kept.edges[e];
        if (keepPositions)
            line.edges[e].position = position;
    }
    std::copy_n(kept.ordered, kMaxOrderedEdges, line.ordered);
    line.orderedCount = kept.orderedCount;
    std::copy_n(kept.pendingAmplitudes, kept.pendingCount, line.pendingAmplitudes);
    std::copy_n(kept.pendingEdges, kept.pendingCount, line.pendingEdges);
    line.pendingCount = kept.pendingCount;
    line.listsAsExtracted = 1;
}

bool LinearDecoder::placeEdgesAgain(EdgeLevel level) {
    restoreExtractedLists(false);
    const LineCoverage onCodes(line);
    const WindowExtremes* windows = nullptr;
    // The windows are worked out over every sample: they pay where edges
    // are dense, as on noise; where edges are few, each edge's neighbourhood
    // is walked on its own, to the same extremes.
    if (level == EdgeLevel::neighbourhood && !onCodes.any() &&
        kSamplesPerEdgeForWindows * line.edgeCount > line.sampleCount) {
        findWindowExtremes(line.samples, line.sampleCount, line.windows);
        windows = &line.windows;
    }
    for (int32_t e = 0; e < line.edgeCount; ++e) {
        if (line.edges[e].position == kPlaceholderPosition)
            continue;
        const EdgeSpan& span = line.spans[e];
        line.edges[e].position =
            edgePosition(line, onCodes, windows, span.from, span.to, span.low, span.high, span.rising != 0, level);
    }
    return !timeLimitReached();
}

namespace {

int32_t roundedSample(float position, int32_t sampleCount) {
    const int32_t rounded = static_cast<int32_t>(std::max(position, 0.0f) + 0.5f);
    return std::clamp(rounded, 0, std::max(sampleCount - 1, 0));
}

} // namespace

void LinearDecoder::stretchEndPoints(ImagePoint& first, ImagePoint& last) const {
    const int32_t m = run.edgeCount;
    const int32_t firstSample = roundedSample(run.edgePositions[std::min(1, m - 1)], line.sampleCount);
    const int32_t lastSample =
        roundedSample(run.edgePositions[std::max(m - 2, 0)] - 1.0f, line.sampleCount);
    first = {line.sampleRows[firstSample], line.sampleColumns[firstSample]};
    last = {line.sampleRows[lastSample], line.sampleColumns[lastSample]};
    if (run.reversed != 0)
        std::swap(first, last);
}

void LinearDecoder::measureElementExtremes(int32_t lineLength) {
    grading.elementCount = 0;
    const int32_t m = run.edgeCount;
    if (m < 2 || lineLength <= 0)
        return;
    const int32_t first = roundedSample(run.edgePositions[0], line.sampleCount);
    const int32_t last = roundedSample(run.edgePositions[m - 1] - 1.0f, line.sampleCount);
    int32_t lowest = std::numeric_limits<int32_t>::max();
    int32_t highest = std::numeric_limits<int32_t>::min();
    for (int32_t i = first; i <= last; ++i) {
        lowest = std::min(lowest, line.samples[i]);
        highest = std::max(highest, line.samples[i]);
    }
    grading.rMin = lowest / lineLength;
    grading.rMax = highest / lineLength;

    int32_t cursor = 0;
    for (int32_t k = 0; k + 1 < m; ++k) {
        const float begin = run.edgePositions[k];
        const float end = run.edgePositions[k + 1];
        while (cursor < line.extremumCount && line.extrema[cursor].sampleIndex < begin)
            ++cursor;
        Extremum low = {-1, 0};
        Extremum high = {-1, 0};
        for (int32_t e = cursor; e < line.extremumCount && line.extrema[e].sampleIndex < end; ++e) {
            const Extremum& x = line.extrema[e];
            if (low.sampleIndex < 0 || x.value < low.value)
                low = x;
            if (high.sampleIndex < 0 || x.value > high.value)
                high = x;
        }
        if (low.sampleIndex < 0) {
            // A quiet zone without an extremum takes the sample at its outer end;
            // an element without one is left out.
            if (k != 0 && k != m - 2)
                continue;
            const int32_t at = k == 0 ? first : last;
            low = high = {at, line.samples[at]};
        }
        // A space's extreme is its highest value, a bar's its lowest.
        const bool space = (run.colourFlag == 1) == (k % 2 == 0);
        const Extremum& extreme = space ? high : low;
        const Extremum& opposite = space ? low : high;
        grading.extremes[grading.elementCount] = {extreme.sampleIndex, extreme.value / lineLength};
        grading.opposites[grading.elementCount] = {opposite.sampleIndex, opposite.value / lineLength};
        ++grading.elementCount;
    }
}
