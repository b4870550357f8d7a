#include "decode/matrix/qr/QrLineSupport.h"
#include "decode/matrix/qr/QrDecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {
namespace {

constexpr int32_t kBitsSet[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

constexpr float kNearestLineToCentre = 5.0f;

// Points of a group that lines are tried through: its mean, and its first
// and last points, of which one lies on the side's edge when the group
// straddles a module step and its mean lies on neither.
constexpr int32_t kAnchors = 3;

// Lines start from large groups only: small ones are rarely pieces of the
// side, and each try counts every point.
bool startsLines(const QrPointGroup& group, int32_t largest) { return 4 * group.count >= largest; }

// The points of a group lines are tried through: ends are tried for large
// groups only, whose ends differ from their means.
struct Anchors {
    QrPoint points[kAnchors];
    int32_t tried;
};

Anchors anchorsOf(const QrPointGroup& group, int32_t largest) {
    return {{{group.sumX / group.count, group.sumY / group.count}, group.points[0], group.points[group.stored - 1]},
            group.stored > 1 && startsLines(group, largest) ? kAnchors : 1};
}

// The line through q and p as tried from q is often the very line tried
// from p, to the bit. Tried from q its normal and its length come out the
// same but for their sign, so it is the same line when q gives the dot
// product p gave, and the inside then lies on the same side of both: the
// centre's distance (the one p's line gives, but for its sign) is not 0.
bool sameBothWays(const QrLine& line, QrPoint q, QrPoint centre) {
    const float towardsCentre = line.distance(centre);
    return line.a * q.x + line.b * q.y == -line.c && (towardsCentre < 0.0f || towardsCentre > 0.0f);
}

// Every group's anchors tried, in order, and the lines from one point
// through them, found for all before any is counted, four at a time where
// the processor can.
constexpr int32_t kMostTargets = kQrMaxPointGroups * kAnchors;

struct Targets {
    int32_t first[kQrMaxPointGroups + 1]; // group g's anchors are first[g] ..
    alignas(16) float x[kMostTargets + 4];
    alignas(16) float y[kMostTargets + 4];
};

struct LinesFrom {
    alignas(16) float a[kMostTargets + 4];
    alignas(16) float b[kMostTargets + 4];
    alignas(16) float c[kMostTargets + 4];
    bool found[kMostTargets + 4]; // lineThrough gives a line
};

// lineThrough from p to targets from .. to - 1, into lines.
#ifdef __SSE2__
// Lane for lane the operations lineThrough does, in its order: exact, the
// roots of the double squares too; a lane with a coordinate not finite, for
// which the root is the library's, is left to lineThrough.
void linesFrom(QrPoint p, const Targets& targets, int32_t from, int32_t to, QrPoint inside, LinesFrom& lines) {
    const __m128 px = _mm_set1_ps(p.x);
    const __m128 py = _mm_set1_ps(p.y);
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 infinite = _mm_set1_ps(HUGE_VALF);
    auto squares = [](__m128d a, __m128d b) { return _mm_add_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b)); };
    for (int32_t k = from & ~3; k < to; k += 4) {
        __m128 a = _mm_sub_ps(_mm_load_ps(targets.y + k), py);
        __m128 b = _mm_sub_ps(px, _mm_load_ps(targets.x + k));
        const int32_t finite = _mm_movemask_ps(
            _mm_and_ps(_mm_cmplt_ps(_mm_andnot_ps(sign, a), infinite), _mm_cmplt_ps(_mm_andnot_ps(sign, b), infinite)));
        const __m128d low = _mm_sqrt_pd(squares(_mm_cvtps_pd(a), _mm_cvtps_pd(b)));
        const __m128d high = _mm_sqrt_pd(squares(_mm_cvtps_pd(_mm_movehl_ps(a, a)), _mm_cvtps_pd(_mm_movehl_ps(b, b))));
        const __m128 length = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
        const int32_t positive = _mm_movemask_ps(_mm_cmpgt_ps(length, _mm_setzero_ps()));
        a = _mm_div_ps(a, length);
        b = _mm_div_ps(b, length);
        __m128 c = _mm_xor_ps(sign, _mm_add_ps(_mm_mul_ps(a, px), _mm_mul_ps(b, py)));
        const __m128 toInside = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(a, _mm_set1_ps(inside.x)), _mm_mul_ps(b, _mm_set1_ps(inside.y))), c);
        const __m128 flip = _mm_and_ps(sign, _mm_cmpgt_ps(toInside, _mm_setzero_ps()));
        _mm_store_ps(lines.a + k, _mm_xor_ps(a, flip));
        _mm_store_ps(lines.b + k, _mm_xor_ps(b, flip));
        _mm_store_ps(lines.c + k, _mm_xor_ps(c, flip));
        for (int32_t lane = 0; lane < 4; ++lane) {
            lines.found[k + lane] = (positive >> lane) & 1;
            if (!((finite >> lane) & 1)) {
                QrLine line;
                lines.found[k + lane] = lineThrough(p, {targets.x[k + lane], targets.y[k + lane]}, inside, line);
                lines.a[k + lane] = line.a;
                lines.b[k + lane] = line.b;
                lines.c[k + lane] = line.c;
            }
        }
    }
}
#else
void linesFrom(QrPoint p, const Targets& targets, int32_t from, int32_t to, QrPoint inside, LinesFrom& lines) {
    for (int32_t k = from; k < to; ++k) {
        QrLine line;
        lines.found[k] = lineThrough(p, {targets.x[k], targets.y[k]}, inside, line);
        lines.a[k] = line.a;
        lines.b[k] = line.b;
        lines.c[k] = line.c;
    }
}
#endif

// The lines through a pair's anchors worth counting, in the order they
// are tried, from the lines found from each anchor of the first.
int32_t pairLines(const LinesFrom* fromLines, int32_t fromTried, const Anchors& to, int32_t toFirst,
                  bool triedFromTo, QrPoint centre, QrLine lines[kAnchors * kAnchors]) {
    int32_t count = 0;
    for (int32_t a = 0; a < fromTried; ++a)
        for (int32_t b = 0; b < to.tried; ++b) {
            const LinesFrom& found = fromLines[a];
            const int32_t k = toFirst + b;
            QrLine& candidate = lines[count];
            candidate = {found.a[k], found.b[k], found.c[k]};
            // A line this near the centre runs across the symbol.
            if (!found.found[k] || std::fabs(candidate.distance(centre)) < kNearestLineToCentre)
                continue;
            if (triedFromTo && sameBothWays(candidate, to.points[b], centre))
                continue;
            ++count;
        }
    return count;
}

} // namespace

bool processorRuns(SupportForm form) {
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    switch (form) {
    case SupportForm::kSse2:
        return true;
    case SupportForm::kAvx2:
        return __builtin_cpu_supports("avx2");
    case SupportForm::kAvx512:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    return form == SupportForm::kSse2;
#endif
}

void SupportPoints::addGroup(const QrPoint* points, int32_t n) {
    n = std::min(n, kQrEdgePointCapacity - count_);
    if (n <= 0)
        return;
    for (int32_t k = 0; k < n; ++k, ++count_) {
        x_[count_] = points[k].x;
        y_[count_] = points[k].y;
        if (count_ % kChunk == 0)
            groupEnds_[count_ / kChunk] = 0;
    }
    const int32_t last = count_ - 1;
    groupEnds_[last / kChunk] |= static_cast<uint8_t>(1 << (last % kChunk));
}

// The distance is a x + b y + c summed in that order, as QrLine::distance
// does, so that each lane's value is the scalar one to the bit.
#ifdef __SSE2__
SupportPoints::Sides SupportPoints::classify(int32_t chunk, const QrLine& line, float tolerance) const {
    const __m128 x = _mm_load_ps(x_ + chunk * kChunk);
    const __m128 y = _mm_load_ps(y_ + chunk * kChunk);
    const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(line.a), x), _mm_mul_ps(_mm_set1_ps(line.b), y)),
                                _mm_set1_ps(line.c));
    const int32_t beyond = _mm_movemask_ps(_mm_cmpgt_ps(d, _mm_set1_ps(tolerance)));
    const int32_t notInside = _mm_movemask_ps(_mm_cmpge_ps(d, _mm_set1_ps(-tolerance)));
    return {beyond, notInside & ~beyond};
}
#else
SupportPoints::Sides SupportPoints::classify(int32_t chunk, const QrLine& line, float tolerance) const {
    Sides sides{0, 0};
    for (int32_t i = 0; i < kChunk; ++i) {
        const float d = line.distance({x_[chunk * kChunk + i], y_[chunk * kChunk + i]});
        if (d > tolerance)
            sides.beyond |= 1 << i;
        else if (d >= -tolerance)
            sides.on |= 1 << i;
    }
    return sides;
}
#endif

int32_t SupportPoints::support(const QrLine& line, float tolerance, float outlierLimit, int32_t toBeat) const {
    int32_t on = 0;
    int32_t beyond = 0;
    auto stops = [&](int32_t left) {
        return (beyond > outlierLimit && beyond > on) || on + left - beyond <= toBeat;
    };
    if (stops(count_))
        return 0;
    for (int32_t chunk = 0; chunk * kChunk < count_; ++chunk) {
        const int32_t lanes = std::min(kChunk, count_ - chunk * kChunk);
        const Sides sides = classify(chunk, line, tolerance);
        const int32_t valid = (1 << lanes) - 1;
        // Each group's end is a point where the count may stop.
        int32_t ends = groupEnds_[chunk] & valid;
        int32_t counted = 0;
        while (ends != 0) {
            const int32_t upTo = ((ends & -ends) << 1) - 1;
            beyond += kBitsSet[sides.beyond & upTo & ~counted];
            on += kBitsSet[sides.on & upTo & ~counted];
            counted = upTo;
            ends &= ends - 1;
            if (stops(count_ - chunk * kChunk - kBitsSet[upTo]))
                return on - beyond;
        }
        beyond += kBitsSet[sides.beyond & valid & ~counted];
        on += kBitsSet[sides.on & valid & ~counted];
    }
    return on - beyond;
}

// Each point off the line lowers on + left - beyond by one and each point
// beyond it by one more, in whatever order they are counted; so the score a
// line can still reach is found blocks of points at a time, with no regard
// to groups, and its full count is that score once every block is taken.
#ifdef __SSE2__
namespace {

// A line's terms and its tolerance either side, in every lane.
struct LaneLine {
    __m128 a;
    __m128 b;
    __m128 c;
    __m128 above;
    __m128 below;
};

// Per lane of four points, as masks of -1: not inside, less twice beyond.
// One more is how far the point lowers the score a line can reach: 0 on
// the line, 1 inside, 2 beyond.
[[gnu::always_inline]] inline __m128i loweringLess(const LaneLine& line, const float* x, const float* y) {
    const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(line.a, _mm_load_ps(x)), _mm_mul_ps(line.b, _mm_load_ps(y))),
                                line.c);
    const __m128i beyond = _mm_castps_si128(_mm_cmpgt_ps(d, line.above));
    const __m128i notInside = _mm_castps_si128(_mm_cmpge_ps(d, line.below));
    return _mm_sub_epi32(_mm_sub_epi32(notInside, beyond), beyond);
}

int32_t laneSum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_cvtsi128_si32(_mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1))));
}

} // namespace

int32_t SupportPoints::reachableScore(SupportForm form, const QrLine& line, float tolerance, int32_t toBeat) const {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (form == SupportForm::kAvx512)
        return reachableScoreInAvx512(x_, y_, count_, line, tolerance, toBeat);
    if (form == SupportForm::kAvx2)
        return reachableScoreInAvx2(x_, y_, count_, line, tolerance, toBeat);
#endif
    const LaneLine lanes{_mm_set1_ps(line.a), _mm_set1_ps(line.b), _mm_set1_ps(line.c), _mm_set1_ps(tolerance),
                         _mm_set1_ps(-tolerance)};
    constexpr int32_t kBlock = kChunksABlock * kChunk;
    int32_t reachable = count_;
    int32_t first = 0;
    for (; first + kBlock <= count_; first += kBlock) {
        __m128i lowered = loweringLess(lanes, x_ + first, y_ + first);
        for (int32_t k = kChunk; k < kBlock; k += kChunk)
            lowered = _mm_add_epi32(lowered, loweringLess(lanes, x_ + first + k, y_ + first + k));
        reachable -= kBlock + laneSum(lowered);
        if (reachable <= toBeat)
            return reachable;
    }
    // The last block: its whole chunks, then the lanes of its last chunk
    // that hold points.
    __m128i lowered = _mm_setzero_si128();
    for (; first + kChunk <= count_; first += kChunk) {
        lowered = _mm_add_epi32(lowered, loweringLess(lanes, x_ + first, y_ + first));
        reachable -= kChunk;
    }
    if (first < count_) {
        const __m128i held = _mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(count_ - first));
        lowered = _mm_add_epi32(lowered, _mm_and_si128(held, loweringLess(lanes, x_ + first, y_ + first)));
        reachable -= count_ - first;
    }
    return reachable - laneSum(lowered);
}
#else
int32_t SupportPoints::reachableScore(SupportForm, const QrLine& line, float tolerance, int32_t toBeat) const {
    int32_t reachable = count_;
    for (int32_t first = 0; first < count_; first += kChunksABlock * kChunk) {
        const int32_t end = std::min(count_, first + kChunksABlock * kChunk);
        for (int32_t i = first; i < end; ++i) {
            const float d = line.distance({x_[i], y_[i]});
            reachable -= d > tolerance ? 2 : d >= -tolerance ? 0 : 1;
        }
        if (reachable <= toBeat)
            return reachable;
    }
    return reachable;
}
#endif

// A count the outliers stop is below zero and so, with toBeat -1 or more,
// cannot win; nor can a line whose points, all counted, would not lift its
// score above toBeat, as the count only falls. A line that could win is
// counted again as above.
int32_t SupportPoints::supportAboveIn(SupportForm form, const QrLine& line, float tolerance, float outlierLimit,
                                      int32_t toBeat) const {
    if (toBeat < -1)
        return support(line, tolerance, outlierLimit, toBeat);
    const int32_t reachable = reachableScore(form, line, tolerance, toBeat);
    return reachable > toBeat ? support(line, tolerance, outlierLimit, toBeat) : reachable;
}

SupportForm fastestSupportForm() {
    static const SupportForm fastest = processorRuns(SupportForm::kAvx512) ? SupportForm::kAvx512
                                       : processorRuns(SupportForm::kAvx2)   ? SupportForm::kAvx2
                                                                             : SupportForm::kSse2;
    return fastest;
}

int32_t SupportPoints::supportAbove(const QrLine& line, float tolerance, float outlierLimit, int32_t toBeat) const {
    return supportAboveIn(fastestSupportForm(), line, tolerance, outlierLimit, toBeat);
}

// The score a line can still reach only falls as its points are counted,
// and all counted it is the line's support: a count that stops at toBeat
// or less is of a line that cannot win.
int32_t SupportPoints::firstReaching(SupportForm form, const QrLine* lines, int32_t n, float tolerance,
                                     int32_t toBeat) const {
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (form == SupportForm::kAvx512)
        return firstReachingInAvx512(x_, y_, count_, lines, n, tolerance, toBeat);
#endif
    int32_t k = 0;
    while (k < n && reachableScore(form, lines[k], tolerance, toBeat) <= toBeat)
        ++k;
    return k;
}

int32_t bestLine(const QrPointGroup* groups, int32_t groupCount, const SupportPoints& points,
                 const LineSearch& search, QrDecodeTimer& timer, QrLine& line) {
    int32_t largest = 0;
    for (int32_t g = 0; g < groupCount; ++g)
        largest = std::max(largest, groups[g].count);
    Anchors anchors[kQrMaxPointGroups];
    Targets targets;
    targets.first[0] = 0;
    for (int32_t g = 0; g < groupCount; ++g) {
        anchors[g] = anchorsOf(groups[g], largest);
        int32_t k = targets.first[g];
        for (int32_t b = 0; b < anchors[g].tried; ++b, ++k) {
            targets.x[k] = anchors[g].points[b].x;
            targets.y[k] = anchors[g].points[b].y;
        }
        targets.first[g + 1] = k;
    }
    // Past the last target, room for the last four, read but not used.
    std::fill(targets.x + targets.first[groupCount], targets.x + targets.first[groupCount] + 4, 0.0f);
    std::fill(targets.y + targets.first[groupCount], targets.y + targets.first[groupCount] + 4, 0.0f);
    // Some fifty kilobytes, kept off the stack.
    static thread_local LinesFrom fromLines[kAnchors];
    const SupportForm form = fastestSupportForm();
    int32_t bestScore = INT32_MIN;
    for (int32_t i = 0; i < groupCount; ++i) {
        if (!startsLines(groups[i], largest))
            continue;
        if (timer.checkpointEvery(groupCount * 16, 6025))
            return kQrTimedOut;
        const Anchors& from = anchors[i];
        // The groups well apart from i: those up to before and from after.
        const int32_t apart = groupCount / 3;
        const int32_t before = std::max(0, i - apart + 1);
        const int32_t after = std::min(groupCount, i + std::max(apart, 1));
        for (int32_t a = 0; a < from.tried; ++a) {
            linesFrom(from.points[a], targets, 0, targets.first[before], search.centre, fromLines[a]);
            linesFrom(from.points[a], targets, targets.first[after], targets.first[groupCount], search.centre,
                      fromLines[a]);
        }
        for (int32_t j = 0; j < groupCount; ++j) {
            if (j == i || std::abs(i - j) < apart)
                continue;
            // The pair was tried from j already: a line found the same then
            // has its score then, which did not beat the best or became it.
            const bool triedFromJ = j < i && startsLines(groups[j], largest);
            QrLine candidates[kAnchors * kAnchors];
            const int32_t count =
                pairLines(fromLines, from.tried, anchors[j], targets.first[j], triedFromJ, search.centre, candidates);
            // As supportAbove, the lines that cannot win passed over in one
            // call: a count the outliers stop cannot win either once the
            // best is -1 or more.
            for (int32_t c = 0; c < count; ++c) {
                if (bestScore >= -1) {
                    c += points.firstReaching(form, candidates + c, count - c, search.tolerance, bestScore);
                    if (c == count)
                        break;
                }
                const int32_t score = points.support(candidates[c], search.tolerance, search.outlierLimit, bestScore);
                if (score > bestScore) {
                    bestScore = score;
                    line = candidates[c];
                }
            }
        }
    }
    return bestScore == INT32_MIN ? kQrSetUpFailed : 0;
}

} // namespace Qr
