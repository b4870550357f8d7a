// The direction across the bars at a segment of a grid line: from the
// gradients at its edges where bars are dense, else from how its edges shift
// on a parallel probe line one step away.
#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kGradientClasses = 4;
// The winning gradient class needs more edges than this.
constexpr int32_t kFewestClassEdges = 15;
// Bars turn the gradients at their edges one way: the orientations, doubled
// so opposite edges agree, weighted by the gradient strength, sum to at
// least this share of the strengths. On grey noise the dense edges of a
// segment reach about a quarter at most, and most segments of noise smeared
// one way (brushed metal) stay under this; bars blurred, noisy and faint
// reach more, and every corpus keeps its reads (a faint turned Pharmacode is
// the first lost, at a half).
constexpr double kLeastCoherence = 0.4;
// Edges of a matched pair are this far apart in shift at most.
constexpr int32_t kShiftTolerance = 2;

struct GradientClass {
    int32_t count;
    double column;
    double row;
};

// How alike the gradients at a segment's edges are oriented: the length of
// the sum of their doubled angles over the sum of their strengths, 0 for
// orientations spread evenly, 1 for a single one.
class OrientationCoherence {
public:
    void add(int32_t column, int32_t row) {
        const double strength = std::sqrt(static_cast<double>(column) * column + static_cast<double>(row) * row);
        if (strength == 0.0)
            return;
        cosine += (static_cast<double>(column) * column - static_cast<double>(row) * row) / strength;
        sine += 2.0 * column * row / strength;
        strengths += strength;
    }
    double value() const { return strengths > 0.0 ? std::sqrt(cosine * cosine + sine * sine) / strengths : 0.0; }

private:
    double cosine = 0.0;
    double sine = 0.0;
    double strengths = 0.0;
};

// A probe edge matches when its width is this close to the grid edge's.
int32_t widthTolerance(int32_t width) {
    if (width <= 1)
        return 0;
    return width < 8 ? 1 : 2;
}

uint8_t polarityOf(uint8_t firstRising, int32_t index) {
    return static_cast<uint8_t>(firstRising ^ (index & 1));
}

// The walk over a segment's pixels: the running extremes since the last
// edge, and the largest steps up and down with where they were taken.
struct EdgeSearch {
    int32_t low;
    int32_t high;
    int32_t rise;
    int32_t risePosition;
    int32_t fall;
    int32_t fallPosition;
};

// The walk from pixel `from` on while one kind of edge is looked for: the
// steps the other way are not looked at, as the edge found starts them
// afresh. Written for rising edges, on the pixels negated for falling ones,
// with the extremes swapped; its updates are selections, so that on texture
// only the test for an edge branches. Returns the pixel the edge was found
// at, or one past `last`.
template <bool kRising>
int32_t followEdge(const uint8_t* pixels, int32_t from, int32_t last, int32_t threshold, EdgeSearch& walk) {
    auto oriented = [](int32_t value) { return kRising ? value : -value; };
    int32_t low = kRising ? walk.low : -walk.high;
    int32_t high = kRising ? walk.high : -walk.low;
    int32_t rise = kRising ? walk.rise : walk.fall;
    int32_t position = kRising ? walk.risePosition : walk.fallPosition;
    int32_t value = oriented(pixels[from - 1]);
    int32_t i = from;
    for (; i <= last; ++i) {
        const int32_t previous = value;
        value = oriented(pixels[i]);
        const int32_t step = value - previous;
        const bool newLow = value < low;
        low = newLow ? value : low;
        rise = newLow ? 0 : rise;
        const bool newHigh = value > high;
        high = newHigh ? value : high;
        const bool steeper = step > rise;
        rise = steeper ? step : rise;
        position = steeper ? i : position;
        if (!newHigh & (high - low > threshold) & (rise > 0))
            break;
    }
    walk.low = kRising ? low : -high;
    walk.high = kRising ? high : -low;
    if (kRising) {
        walk.rise = rise;
        walk.risePosition = position;
    } else {
        walk.fall = rise;
        walk.fallPosition = position;
    }
    return i;
}

} // namespace

int32_t LinearDecoder::findSegmentEdges(uint8_t& firstRising, int32_t first, int32_t last, int32_t linePosition,
                                        SegmentEdges& edges, int32_t threshold, bool horizontal) {
    edges.count = 0;
    firstRising = 0;
    if (last <= first)
        return 0;
    // A row is looked up once; a column's pixels are gathered first, so the
    // walk's branches wait on no read a row away. Each pixel is read once.
    uint8_t column[kMaxImageSide];
    if (!horizontal)
        for (int32_t i = first; i <= last; ++i)
            column[i] = pixel(i, linePosition);
    const uint8_t* const pixels = horizontal ? rowPointers[linePosition] : column;
    EdgeSearch walk = {pixels[first], pixels[first], 0, first, 0, first};
    // Before the first edge the kind looked for is the one whose largest
    // step so far is the larger.
    int32_t i = first + 1;
    int32_t kind = 0;
    for (; i <= last; ++i) {
        const int32_t step = pixels[i] - pixels[i - 1];
        const int32_t value = pixels[i];
        const bool newLow = value < walk.low;
        const bool newHigh = value > walk.high;
        // The steps that count are those since the extreme the edge starts from.
        if (newLow) {
            walk.low = value;
            walk.rise = 0;
        }
        if (newHigh) {
            walk.high = value;
            walk.fall = 0;
        }
        if (step > walk.rise) {
            walk.rise = step;
            walk.risePosition = i;
        }
        if (-step > walk.fall) {
            walk.fall = -step;
            walk.fallPosition = i;
        }
        const bool contrasted = walk.high - walk.low > threshold;
        if (walk.rise >= walk.fall && !newHigh && contrasted && walk.rise > 0) {
            kind = 1;
            break;
        }
        if (walk.rise < walk.fall && !newLow && contrasted && walk.fall > 0) {
            kind = -1;
            break;
        }
    }
    if (kind != 0)
        firstRising = kind > 0 ? 1 : 0;
    // An edge is taken once the profile stops climbing (or falling) past it;
    // the next edge starts from the extreme this one reached.
    while (i <= last && edges.count < kMaxSegmentEdges) {
        const bool rising = kind > 0;
        edges.edges[edges.count++] = {rising ? walk.risePosition : walk.fallPosition, 0};
        const int32_t value = pixels[i];
        const int32_t step = value - pixels[i - 1];
        if (rising)
            walk.low = value;
        else
            walk.high = value;
        walk.rise = std::max(step, 0);
        walk.risePosition = i;
        walk.fall = std::max(-step, 0);
        walk.fallPosition = i;
        kind = -kind;
        i = kind > 0 ? followEdge<true>(pixels, i + 1, last, threshold, walk)
                     : followEdge<false>(pixels, i + 1, last, threshold, walk);
    }
    for (int32_t k = 0; k < edges.count; ++k)
        edges.edges[k].width = (k + 1 < edges.count ? edges.edges[k + 1].position : last) - edges.edges[k].position;
    return edges.count;
}

int32_t LinearDecoder::matchEdgeLists(uint8_t gridFirstRising, int32_t gridCount, uint8_t probeFirstRising,
                                      int32_t probeCount) {
    const SegmentEdge* grid = search.gridEdges.edges;
    const SegmentEdge* probe = search.probeEdges.edges;
    const int32_t reach = active.step;
    search.pairCount = 0;
    int32_t from = 0;
    for (int32_t i = 0; i < gridCount && search.pairCount < kMaxEdgePairs; ++i) {
        while (from < probeCount && probe[from].position < grid[i].position - reach)
            ++from;
        const uint8_t polarity = polarityOf(gridFirstRising, i);
        for (int32_t j = from; j < probeCount && probe[j].position <= grid[i].position + reach; ++j) {
            if (polarityOf(probeFirstRising, j) != polarity ||
                std::abs(probe[j].width - grid[i].width) > widthTolerance(grid[i].width))
                continue;
            search.pairs[search.pairCount++] = {i, j};
            from = j + 1;
            break;
        }
    }
    const bool fewEdges = gridCount < kFewEdgeLimit && probeCount < kFewEdgeLimit;
    const int32_t minimum = symbologyFlags == symbologyFlag(kPharmacode) && fewEdges ? 2 : 3;
    if (search.pairCount <= minimum)
        return 0;

    // The longest run of pairs that shift alike; one odd pair is passed over,
    // two in a row end the run.
    auto shiftOf = [&](int32_t p) {
        return probe[search.pairs[p].probeEdge].position - grid[search.pairs[p].gridEdge].position;
    };
    auto runFrom = [&](int32_t start, EdgePair* collected) {
        int32_t length = 0;
        int32_t misses = 0;
        for (int32_t p = start; p < search.pairCount && misses < 2; ++p) {
            if (p != start && std::abs(shiftOf(p) - shiftOf(start)) > kShiftTolerance) {
                ++misses;
                continue;
            }
            misses = 0;
            if (collected != nullptr)
                collected[length] = search.pairs[p];
            ++length;
        }
        return length;
    };
    int32_t best = 0;
    int32_t bestStart = 0;
    for (int32_t start = 0; start < search.pairCount; ++start) {
        const int32_t length = runFrom(start, nullptr);
        if (length > best) {
            best = length;
            bestStart = start;
        }
        if (3 * best > 2 * search.pairCount)
            break;
    }
    if (best <= minimum)
        return 0;
    EdgePair kept[kMaxEdgePairs];
    search.pairCount = runFrom(bestStart, kept);
    std::copy(kept, kept + search.pairCount, search.pairs);
    return search.pairCount;
}

BarDirection LinearDecoder::estimateBarDirection(int32_t first, int32_t last, int32_t linePosition, bool horizontal,
                                                 int32_t contrast) {
    const BarDirection none = {false, {0, 0}, 0.0f, 0.0f};
    SegmentEdges& grid = search.gridEdges;
    const int32_t count = findSegmentEdges(grid.firstRising, first, last, linePosition, grid, contrast, horizontal);
    if (count < kFewestDirectionEdges)
        return none;
    auto pointAt = [&](int32_t position) {
        return horizontal ? ImagePoint{linePosition, position} : ImagePoint{position, linePosition};
    };

    if (grid.edges[count - 1].position - grid.edges[0].position < 4 * count) {
        // Dense bars: the gradients at the edges of this line and its neighbours.
        line.smallBars = 1;
        GradientClass classes[kGradientClasses] = {};
        OrientationCoherence coherence;
        for (int32_t offset = -1; offset <= 1; ++offset) {
            SegmentEdges& edges = offset == 0 ? grid : search.probeEdges;
            uint8_t rising = 0;
            const int32_t n = offset == 0 ? count
                                          : findSegmentEdges(rising, first, last, linePosition + offset, edges,
                                                             contrast, horizontal);
            if (n < 3)
                continue;
            for (int32_t k = 0; k < n; ++k) {
                const ImagePoint p = pointAt(edges.edges[k].position);
                const int32_t r = horizontal ? p.row + offset : p.row;
                const int32_t c = horizontal ? p.column : p.column + offset;
                const int32_t g1 = pixel(r + 1, c + 1) - pixel(r, c);
                const int32_t g2 = pixel(r, c + 1) - pixel(r + 1, c);
                int32_t column = g1 + g2;
                int32_t row = g1 - g2;
                if (edges.edges[k].width == 1) {
                    column *= 3;
                    row *= 3;
                } else {
                    column += pixel(r, c + 1) - pixel(r, c - 1);
                    row += pixel(r + 1, c) - pixel(r - 1, c);
                }
                if (row < 0) {
                    row = -row;
                    column = -column;
                }
                const int32_t kind = column > 0 ? (column < row ? 1 : 0) : (-column >= row ? 3 : 2);
                ++classes[kind].count;
                coherence.add(column, row);
                classes[kind].column += column;
                classes[kind].row += row;
            }
        }
        int32_t winner = 0;
        for (int32_t k = 1; k < kGradientClasses; ++k)
            if (classes[k].count > classes[winner].count)
                winner = k;
        if (classes[winner].count <= kFewestClassEdges || coherence.value() < kLeastCoherence)
            return none;
        const GradientClass& w = classes[winner];
        return {true, pointAt(grid.edges[count / 2].position), static_cast<float>(w.column / w.count),
                static_cast<float>(w.row / w.count)};
    }

    // Sparse bars: the shift of the edges on a probe line one step away.
    line.smallBars = 0;
    const int32_t step = active.step;
    const int32_t lineCount = horizontal ? rows : columns;
    for (const int32_t side : {-1, 1}) {
        const int32_t probePosition = linePosition + side * step;
        if (probePosition < 0 || probePosition >= lineCount)
            continue;
        SegmentEdges& probe = search.probeEdges;
        if (findSegmentEdges(probe.firstRising, first, last, probePosition, probe, contrast, horizontal) < 3)
            continue;
        const int32_t matched = matchEdgeLists(grid.firstRising, count, probe.firstRising, probe.count);
        if (matched <= 1)
            continue;
        double shift = 0.0;
        for (int32_t p = 0; p < matched; ++p)
            shift += grid.edges[search.pairs[p].gridEdge].position - probe.edges[search.pairs[p].probeEdge].position;
        const float t = static_cast<float>(-shift / matched * side);
        const ImagePoint point = pointAt(grid.edges[search.pairs[matched / 2].gridEdge].position);
        if (horizontal)
            return {true, point, static_cast<float>(-step), t};
        return {true, point, -t, static_cast<float>(step)};
    }
    return none;
}
