// Finder-pattern search: scan lines in four directions matched against the
// 1:1:3:1:1 runs of a finder, the matches clustered in two lists (rows and
// diagonals; columns and anti-diagonals), the lists merged into ranked
// candidates, and the grey levels and centre-stone outline of each.
#include "decode/matrix/qr/QrBlockEdgeDetector.h"
#include "decode/matrix/qr/QrByteLaneEdgeDetector.h"
#include "decode/matrix/qr/QrFinderMatch.h"
#include "decode/matrix/qr/QrImageFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Qr::SegmentCluster;

// A line's edges lie along it, no further than the finder matcher takes.
static_assert(kQrImageSideLimit <= Qr::kFinderEdgeLimit);

constexpr int32_t kStartThreshold = 12;
constexpr int32_t kFewestEdges = 6;
// In noise a pass in lanes costs about as much as a line found alone.
constexpr int32_t kLanesWorthPass = 2;
constexpr int32_t kShortestDiagonal = 20;
// A match's share of the timer's work between clock reads: the clock is
// read every sixteenth match, which on a noisy frame cost more than adding
// the matches.
constexpr int32_t kMatchWork = 256;
// Kinds of scan line, the anti-diagonals 3: rows and diagonals fill the
// first list, columns and anti-diagonals the second.
constexpr int32_t kRowKind = 0;
constexpr int32_t kDiagonalKind = 1;
constexpr int32_t kColumnKind = 2;

constexpr int32_t kLevelBins = 64;
constexpr int32_t kOutlineReach = 39;
constexpr int32_t kOutlineStack = 4992;
constexpr int32_t kFewestStonePixels = 8;

// The threshold follows the contrast of the lines scanned.
int32_t thresholdAfter(int32_t threshold, int32_t contrast) {
    return (15 * threshold + std::max(contrast * 6 / 16, 16)) / 16;
}

// Whether a line's edges offer a finder: whether its neighbour is scanned.
bool offersFinder(const Qr::LineEdges& found, const int16_t* lineEdges) {
    for (int32_t from = 0; from + 5 < found.count; from += 2 * Qr::kFinderPatternsAtOnce)
        if (Qr::matchFinderPatterns(lineEdges + from, found.count - from) != 0)
            return true;
    return false;
}

// A strip's line j and its neighbour lie side by side, in the order of
// their pixels along a row (rows in the order of rows), so that a load of a
// row reads them all: a neighbour lies a row above its line, or a column
// left of it, but right of a down-right diagonal, whose later lines lie to
// the left.
int32_t lineLane(int32_t kind, int32_t j) {
    return kind == kDiagonalKind ? 2 * (Qr::kStripLines - 1 - j) : 2 * j + 1;
}

int32_t neighbourLane(int32_t kind, int32_t j) {
    return kind == kDiagonalKind ? lineLane(kind, j) + 1 : lineLane(kind, j) - 1;
}

// What the lanes found for a strip's lines and their neighbours, and
// whether each line's edges offer a finder, asked only where it matters.
struct StripEdges {
    static constexpr int8_t kNotAsked = -1;

    StripEdges(int32_t scanKind, Qr::ByteLaneMarks& laneMarks) : kind(scanKind), marks(laneMarks) {}

    bool lineOffersFinder(int32_t j) {
        if (offers[j] == kNotAsked)
            offers[j] = lines[j].count >= kFewestEdges &&
                        offersFinder(lines[j], Qr::byteLaneEdges(marks, lineLane(kind, j)));
        return offers[j] != 0;
    }

    int32_t kind;
    Qr::ByteLaneMarks& marks;
    Qr::LineEdges lines[Qr::kStripLines];
    Qr::LineEdges neighbours[Qr::kStripLines];
    int8_t offers[Qr::kStripLines] = {};
};

// The lanes a pass finds, a bit each, and their thresholds.
struct LanePass {
    int32_t thresholds[Qr::kByteLanes] = {};
    uint32_t wanted = 0;

    void want(int32_t lane, int32_t threshold) {
        thresholds[lane] = threshold;
        wanted |= 1u << lane;
    }
};

void findInLanes(const Qr::ByteLanes& lanes, const LanePass& pass, StripEdges& found) {
    Qr::ByteLanes wanted = lanes;
    for (int32_t k = 0; k < Qr::kByteLanes; ++k)
        if (((pass.wanted >> k) & 1) == 0)
            wanted.length[k] = 0;
    Qr::LineEdges each[Qr::kByteLanes];
    Qr::detectByteLaneEdges(wanted, pass.thresholds, found.marks, each);
    for (int32_t j = 0; j < Qr::kStripLines; ++j) {
        if ((pass.wanted >> lineLane(found.kind, j)) & 1) {
            found.lines[j] = each[lineLane(found.kind, j)];
            found.offers[j] = StripEdges::kNotAsked;
        }
        if ((pass.wanted >> neighbourLane(found.kind, j)) & 1)
            found.neighbours[j] = each[neighbourLane(found.kind, j)];
    }
}

// The thresholds the strip's lines from j on and the neighbours scanned
// after them come to, from the threshold line j starts with (or its
// neighbour, when fromNeighbour), where each lane finds the edges found
// beforehand: a guess, so that lanes found at them are mostly taken.
LanePass expectThresholds(int32_t lines, int32_t j, bool fromNeighbour, StripEdges& found, int32_t threshold) {
    const int32_t kind = found.kind;
    LanePass expected;
    for (int32_t k = j; k < lines; ++k) {
        if (k > j || !fromNeighbour) {
            expected.want(lineLane(kind, k), threshold);
            if (found.lines[k].count < kFewestEdges)
                continue;
            threshold = thresholdAfter(threshold, found.lines[k].contrast);
            if (!found.lineOffersFinder(k))
                continue;
        }
        expected.want(neighbourLane(kind, k), threshold);
        if (found.neighbours[k].count >= kFewestEdges)
            threshold = thresholdAfter(threshold, found.neighbours[k].contrast);
    }
    return expected;
}

// Where the threshold has left a lane's span, the lanes of the strip from
// there whose spans miss the thresholds expected for them are found again
// at those, when enough of them are left to pay for a pass.
void findAgain(const Qr::ByteLanes& lanes, int32_t lines, int32_t j, bool fromNeighbour, int32_t threshold,
               StripEdges& found) {
    LanePass pass = expectThresholds(lines, j, fromNeighbour, found, threshold);
    int32_t count = 0;
    for (int32_t k = j; k < lines; ++k) {
        const int32_t line = lineLane(found.kind, k);
        const int32_t neighbour = neighbourLane(found.kind, k);
        if (((pass.wanted >> line) & 1) && found.lines[k].alike.holds(pass.thresholds[line]))
            pass.wanted &= ~(1u << line);
        if (((pass.wanted >> neighbour) & 1) &&
            (lanes.length[neighbour] == 0 || found.neighbours[k].alike.holds(pass.thresholds[neighbour])))
            pass.wanted &= ~(1u << neighbour);
        count += ((pass.wanted >> line) & 1) + ((pass.wanted >> neighbour) & 1);
    }
    if (count >= kLanesWorthPass)
        findInLanes(lanes, pass, found);
}

bool compatible(const SegmentCluster& p, const SegmentCluster& q) {
    if (p.size > 2 * q.size || q.size > 2 * p.size)
        return false;
    const int32_t dr = p.row - q.row;
    const int32_t dc = p.column - q.column;
    const int32_t smaller = std::min(p.size, q.size);
    return 2 * (dr * dr + dc * dc) <= smaller * smaller;
}

} // namespace

bool QrImageFrontEnd::scannable(const QrDecoder& engine, QrPixel start, int32_t dx, int32_t dy, int32_t n) {
    const QrPixel end{start.x + (n - 1) * dx, start.y + (n - 1) * dy};
    return n >= 2 && Qr::insideImage(start, engine.width, engine.height) &&
           Qr::insideImage(end, engine.width, engine.height);
}

int32_t QrImageFrontEnd::scanLine(QrDecoder& engine, int32_t budget, int32_t kind, QrPixel start,
                                  int32_t dx, int32_t dy, int32_t n, int32_t& threshold) {
    const int32_t matched = scanLineOf(engine, kind, start, dx, dy, n, threshold, {});
    if (matched <= 0 || budget != 1)
        return matched == kQrTimedOut ? kQrTimedOut : 0;
    return scanLineOf(engine, kind, neighbourOf(kind, start), dx, dy, n - 1, threshold, {}) == kQrTimedOut
               ? kQrTimedOut
               : 0;
}

// A finder seen on a line is most likely seen on the neighbouring line too.
QrPixel QrImageFrontEnd::neighbourOf(int32_t kind, QrPixel start) {
    if (kind == kRowKind)
        return {start.x, start.y - 1};
    return {kind == kDiagonalKind ? start.x + 1 : start.x - 1, start.y};
}

// Returns the line's matches, 0 for a line not scanned, or kQrTimedOut.
int32_t QrImageFrontEnd::scanLineOf(QrDecoder& engine, int32_t kind, QrPixel start, int32_t dx, int32_t dy,
                                    int32_t n, int32_t& threshold, KnownEdges known) {
    if (!scannable(engine, start, dx, dy, n))
        return 0;
    // The clock is read once the lines scanned since add up to a few
    // thousand pixels: read at every line it cost a twentieth of the scan.
    if (engine.timer->checkpointEvery(n, 15))
        return kQrTimedOut;
    const bool taken = known.found != nullptr && known.found->alike.holds(threshold);
    const Qr::LineEdges found =
        taken ? *known.found
              : Qr::detectEdgesByBlocks(linePixelsOf(engine, start, dx, dy, n), n, threshold, edges, kQrImageSideLimit);
    if (found.count < kFewestEdges)
        return 0;
    threshold = thresholdAfter(threshold, found.contrast);
    return addPatterns(engine, kind, start, dx, dy, found, taken ? Qr::byteLaneEdges(*known.marks, known.lane) : edges);
}

// The strip's lines and the neighbours the scan may take, each beside its
// line (see lineLane).
Qr::ByteStrip QrImageFrontEnd::pairedStrip(const QrDecoder& engine, int32_t kind, const Qr::ScanStrip& strip) {
    Qr::ByteStrip paired;
    paired.dx = strip.dx;
    paired.dy = strip.dy;
    for (int32_t j = 0; j < strip.lines; ++j) {
        paired.start[lineLane(kind, j)] = strip.start[j];
        paired.length[lineLane(kind, j)] = strip.length[j];
        const QrPixel start = neighbourOf(kind, strip.start[j]);
        if (!scannable(engine, start, strip.dx, strip.dy, strip.length[j] - 1))
            continue;
        paired.start[neighbourLane(kind, j)] = start;
        paired.length[neighbourLane(kind, j)] = strip.length[j] - 1;
    }
    return paired;
}

// The strip's lines and their neighbours found in lanes at the threshold
// they start with; each line then scanned in turn, and after a match its
// neighbour, taking the lane's edges while the threshold it has come to
// finds the same. A threshold that has moved out of one lane's span has
// mostly moved out of the later lanes' too: they are found again in lanes
// at the thresholds expected from there.
int32_t QrImageFrontEnd::scanStrip(QrDecoder& engine, int32_t kind, const Qr::ScanStrip& strip,
                                   int32_t& threshold) {
    if (strip.lines == 0)
        return 0;
    const Qr::ByteLanes lanes = Qr::readByteStrip(engine.rows, engine.width, pairedStrip(engine, kind, strip),
                                                  laneLevels, laneSteps);
    Qr::ByteLaneMarks marks = byteLaneMarks();
    StripEdges found(kind, marks);
    LanePass all;
    std::fill(all.thresholds, all.thresholds + Qr::kByteLanes, threshold);
    all.wanted = ~0u;
    findInLanes(lanes, all, found);
    for (int32_t j = 0; j < strip.lines; ++j) {
        if (!found.lines[j].alike.holds(threshold))
            findAgain(lanes, strip.lines, j, false, threshold, found);
        const int32_t matched = scanLineOf(engine, kind, strip.start[j], strip.dx, strip.dy, strip.length[j],
                                           threshold, {&found.lines[j], &marks, lineLane(kind, j)});
        if (matched <= 0) {
            if (matched == kQrTimedOut)
                return kQrTimedOut;
            continue;
        }
        if (!found.neighbours[j].alike.holds(threshold))
            findAgain(lanes, strip.lines, j, true, threshold, found);
        if (scanLineOf(engine, kind, neighbourOf(kind, strip.start[j]), strip.dx, strip.dy, strip.length[j] - 1,
                       threshold, {&found.neighbours[j], &marks, neighbourLane(kind, j)}) == kQrTimedOut)
            return kQrTimedOut;
    }
    return 0;
}

// Lines are gathered into strips of sixteen; a line the scan would not take
// changes nothing and is left out.
int32_t QrImageFrontEnd::addToStrip(QrDecoder& engine, int32_t kind, Qr::ScanStrip& strip, QrPixel start,
                                    int32_t n, int32_t& threshold) {
    if (!scannable(engine, start, strip.dx, strip.dy, n))
        return 0;
    strip.add(start, n);
    if (!strip.full())
        return 0;
    const int32_t scanned = scanStrip(engine, kind, strip, threshold);
    strip.lines = 0;
    return scanned;
}

// A row is read where it lies; other lines are gathered into linePixels.
const uint8_t* QrImageFrontEnd::linePixelsOf(const QrDecoder& engine, QrPixel start, int32_t dx, int32_t dy,
                                             int32_t n) {
    if (dy == 0)
        return engine.rows[start.y] + start.x;
    for (int32_t t = 0; t < n; ++t)
        linePixels[t] = engine.rows[start.y + t * dy][start.x + t * dx];
    return linePixels;
}

// Returns the number of matches, or -1.
int32_t QrImageFrontEnd::addPatterns(QrDecoder& engine, int32_t kind, QrPixel start, int32_t dx,
                                     int32_t dy, const Qr::LineEdges& found, const int16_t* lineEdges) {
    auto at = [&](int32_t t) { return QrPixel{start.x + t * dx, start.y + t * dy}; };
    Qr::SegmentList& list = lists[kind < kColumnKind ? 0 : 1];
    int32_t matched = 0;
    // Patterns begin where the line turns dark: on even edges.
    for (int32_t from = 0; from + 5 < found.count; from += 2 * Qr::kFinderPatternsAtOnce) {
        for (uint32_t bits = Qr::matchFinderPatterns(lineEdges + from, found.count - from); bits != 0;
             bits &= bits - 1) {
            const int32_t k = from + 2 * __builtin_ctz(bits);
            if (engine.timer->checkpointEvery(kMatchWork, 154))
                return kQrTimedOut;
            list.addSegment({at(lineEdges[k]), at(lineEdges[k + 2]), at(lineEdges[k + 3] - 1),
                             at(lineEdges[k + 5] - 1), dx != 0 && dy != 0});
            ++matched;
        }
    }
    return matched;
}

// Every second row (kind 0) or column (kind 2) across the search box.
int32_t QrImageFrontEnd::scanStraightLines(QrDecoder& engine, int32_t kind) {
    const QrSearchBox& box = engine.searchBox;
    const bool rows = kind == kRowKind;
    const int32_t first = rows ? box.top + 1 : box.left + 1;
    const int32_t last = rows ? box.bottom : box.right;
    const int32_t length = rows ? box.right - box.left : box.bottom - box.top;
    int32_t threshold = kStartThreshold;
    Qr::ScanStrip strip;
    strip.dx = rows ? 1 : 0;
    strip.dy = rows ? 0 : 1;
    for (int32_t i = first; i <= last; i += 2) {
        const QrPixel start = rows ? QrPixel{box.left, i} : QrPixel{i, box.top};
        if (addToStrip(engine, kind, strip, start, length, threshold) == kQrTimedOut)
            return kQrTimedOut;
    }
    return scanStrip(engine, kind, strip, threshold);
}

// Line i of the diagonals (kind 1) holds the pixels whose column - row is
// width - 1 - i, scanned down and right from the top row or the left
// column; line i of the anti-diagonals (kind 3) those whose column + row is
// i, scanned down and left from the top row or the right column.
int32_t QrImageFrontEnd::scanSlantedLines(QrDecoder& engine, int32_t kind) {
    const QrSearchBox& box = engine.searchBox;
    const int32_t width = box.right - box.left + 1;
    const int32_t height = box.bottom - box.top + 1;
    const bool downRight = kind == kDiagonalKind;
    int32_t threshold = kStartThreshold;
    Qr::ScanStrip strip;
    strip.dx = downRight ? 1 : -1;
    strip.dy = 1;
    for (int32_t i = kShortestDiagonal; i < width + height - 1 - kShortestDiagonal; i += 2) {
        QrPixel start;
        int32_t n = 0;
        if (downRight) {
            const int32_t offset = width - 1 - i;
            start = offset >= 0 ? QrPixel{box.left + offset, box.top} : QrPixel{box.left, box.top - offset};
            n = std::min(width - (start.x - box.left), height - (start.y - box.top));
        } else {
            start = i <= width - 1 ? QrPixel{box.left + i, box.top} : QrPixel{box.right, box.top + i - (width - 1)};
            n = std::min(start.x - box.left + 1, height - (start.y - box.top));
        }
        if (n < kShortestDiagonal)
            continue;
        if (addToStrip(engine, kind, strip, start, n, threshold) == kQrTimedOut)
            return kQrTimedOut;
    }
    return scanStrip(engine, kind, strip, threshold);
}

// Each first-list cluster takes the second-list clusters in its row band
// that lie on it: the same finder seen across.
int32_t QrImageFrontEnd::mergeCrossingClusters(QrDecoder& engine) {
    Qr::SegmentList& across = lists[1];
    for (int32_t i = 0; i < lists[0].count; ++i) {
        SegmentCluster& p = lists[0].entries[i];
        const int32_t half = p.size / 2;
        SegmentCluster* end = across.entries + across.count;
        SegmentCluster* from = std::lower_bound(across.entries, end, p.row - half,
                                                [](const SegmentCluster& c, int32_t row) { return c.row < row; });
        SegmentCluster* to = std::upper_bound(from, end, p.row + half,
                                              [](int32_t row, const SegmentCluster& c) { return row < c.row; });
        for (SegmentCluster* q = to; q-- != from;) {
            if (q->count == 0 || !compatible(p, *q))
                continue;
            p.take(*q);
            p.crossCount += q->count;
            q->count = 0;
        }
        if (i % 16 == 15 && engine.timer->checkpoint(51))
            return kQrTimedOut;
    }
    return 0;
}

// The same finder may have made neighbouring clusters in one list: each
// joins the nearest compatible one before it in column order, within its
// column band.
int32_t QrImageFrontEnd::mergeNeighbouringClusters(QrDecoder& engine) {
    Qr::SegmentList& list = lists[0];
    for (int32_t i = list.count - 1; i > 0; --i) {
        SegmentCluster& p = list.entries[i];
        const int32_t half = p.size / 2;
        SegmentCluster* from = std::lower_bound(list.entries, list.entries + i, p.column - half,
                                                [](const SegmentCluster& c, int32_t column) { return c.column < column; });
        for (SegmentCluster* q = list.entries + i; q-- != from;) {
            if (q->column > p.column + half || q->count == 0 || !compatible(p, *q))
                continue;
            q->take(p);
            p.count = 0;
            break;
        }
        if (i % 16 == 0 && engine.timer->checkpoint(52))
            return kQrTimedOut;
    }
    list.removeEmptied();
    return engine.timer->checkpoint(53) ? kQrTimedOut : 0;
}

int32_t QrImageFrontEnd::mergeSegmentLists(QrDecoder& engine) {
    Qr::SegmentList& first = lists[0];
    Qr::SegmentList& second = lists[1];
    std::sort(first.entries, first.entries + first.count,
              [](const SegmentCluster& a, const SegmentCluster& b) { return a.column < b.column; });
    std::sort(second.entries, second.entries + second.count,
              [](const SegmentCluster& a, const SegmentCluster& b) { return a.row < b.row; });
    if (mergeCrossingClusters(engine) == kQrTimedOut || mergeNeighbouringClusters(engine) == kQrTimedOut)
        return kQrTimedOut;
    if (first.count == 0)
        return kQrStatusNothingFound;
    // Most segments first; equal counts by position, so the order never
    // depends on the sort.
    std::sort(first.entries, first.entries + first.count,
              [](const SegmentCluster& a, const SegmentCluster& b) {
                  if (a.count != b.count)
                      return a.count > b.count;
                  return a.row != b.row ? a.row < b.row : a.column < b.column;
              });
    if (engine.timer->checkpoint(535))
        return kQrTimedOut;
    keepCandidates(engine);
    return 0;
}

void QrImageFrontEnd::removeCandidate(int32_t index) {
    std::copy(candidates + index + 1, candidates + candidateCount, candidates + index);
    --candidateCount;
}

void QrImageFrontEnd::keepCandidates(const QrDecoder& engine) {
    candidateCount = std::min(lists[0].count, kQrMaxCandidates);
    std::copy(lists[0].entries, lists[0].entries + candidateCount, candidates);
    const int32_t apart = engine.config.relaxedQuietZone ? 6 : 0;
    for (int32_t i = candidateCount - 1; i >= 1; --i)
        for (int32_t j = 0; j < i; ++j) {
            const int32_t chebyshev = std::max(std::abs(candidates[i].row - candidates[j].row),
                                               std::abs(candidates[i].column - candidates[j].column));
            if (chebyshev < candidates[i].size + apart) {
                removeCandidate(i);
                break;
            }
        }
    // The three strongest always stay.
    for (int32_t i = candidateCount - 1; i >= 3; --i)
        if (candidates[i].count < candidates[i].size)
            removeCandidate(i);
    candidateCount = std::min(candidateCount, 3 * (engine.config.maxCodes + 2));
}

void QrImageFrontEnd::measureCandidateLevels(const QrDecoder& engine, SegmentCluster& candidate) const {
    int32_t bins[kLevelBins] = {};
    const int32_t half = candidate.size;
    const int32_t top = std::max(candidate.row - half, 0);
    const int32_t bottom = std::min(candidate.row + half, engine.height - 1);
    const int32_t left = std::max(candidate.column - half, 0);
    const int32_t right = std::min(candidate.column + half, engine.width - 1);
    int32_t pixels = 0;
    for (int32_t r = top; r <= bottom; ++r)
        for (int32_t c = left; c <= right; ++c) {
            ++bins[engine.rows[r][c] / 4];
            ++pixels;
        }
    int32_t low = kLevelBins - 1;
    for (int32_t j = 0, running = 0; j < kLevelBins; ++j)
        if ((running += bins[j]) * 16 > pixels) {
            low = j;
            break;
        }
    int32_t high = low;
    for (int32_t k = kLevelBins - 1, running = 0; k > low; --k)
        if ((running += bins[k]) * 16 > pixels) {
            high = k;
            break;
        }
    candidate.darkLevel = static_cast<uint8_t>(4 * low);
    candidate.lightLevel = static_cast<uint8_t>(4 * high);
    candidate.threshold = static_cast<uint8_t>(4 * ((low + high) / 2));
    traceStoneOutline(engine, candidate);
}

// A stone that cannot be traced keeps an outline without area, which every
// later use of the outline refuses.
void QrImageFrontEnd::traceStoneOutline(const QrDecoder& engine, SegmentCluster& candidate) const {
    const Qr::ShortPoint centre{candidate.column, candidate.row};
    std::fill(candidate.outline, candidate.outline + 4, centre);
    const int32_t reach = std::min<int32_t>(candidate.size, kOutlineReach);
    const int32_t origin = kOutlineWindow / 2;
    StoneMask seen = {};
    Qr::ShortPoint stack[kOutlineStack];
    auto fillable = [&](int32_t x, int32_t y) {
        const int32_t dx = x - centre.x;
        const int32_t dy = y - centre.y;
        return std::abs(dx) <= reach && std::abs(dy) <= reach && x >= 0 && y >= 0 &&
               x < engine.width && y < engine.height && !seen[dy + origin][dx + origin] &&
               engine.rows[y][x] < candidate.threshold;
    };
    if (!fillable(centre.x, centre.y))
        return;
    // Every pixel of the stone passes through the stack once: a stone of
    // more pixels than it holds is left untraced.
    int32_t depth = 0;
    int32_t pushed = 1;
    stack[depth++] = centre;
    seen[origin][origin] = true;
    // Extremes in the diagonal directions and along the axes.
    Qr::ShortPoint diagonal[4] = {centre, centre, centre, centre};
    Qr::ShortPoint axis[4] = {centre, centre, centre, centre};
    int32_t filled = 0;
    while (depth > 0) {
        const Qr::ShortPoint p = stack[--depth];
        ++filled;
        if (p.x + p.y < diagonal[0].x + diagonal[0].y)
            diagonal[0] = p;
        if (p.x - p.y > diagonal[1].x - diagonal[1].y)
            diagonal[1] = p;
        if (p.x + p.y > diagonal[2].x + diagonal[2].y)
            diagonal[2] = p;
        if (p.x - p.y < diagonal[3].x - diagonal[3].y)
            diagonal[3] = p;
        if (p.y < axis[0].y)
            axis[0] = p;
        if (p.x > axis[1].x)
            axis[1] = p;
        if (p.y > axis[2].y)
            axis[2] = p;
        if (p.x < axis[3].x)
            axis[3] = p;
        const Qr::ShortPoint next[4] = {{static_cast<int16_t>(p.x + 1), p.y},
                                        {static_cast<int16_t>(p.x - 1), p.y},
                                        {p.x, static_cast<int16_t>(p.y + 1)},
                                        {p.x, static_cast<int16_t>(p.y - 1)}};
        for (const Qr::ShortPoint& q : next) {
            if (!fillable(q.x, q.y))
                continue;
            if (pushed++ == kOutlineStack)
                return;
            seen[q.y - centre.y + origin][q.x - centre.x + origin] = true;
            stack[depth++] = q;
        }
    }
    if (filled <= kFewestStonePixels)
        return;
    auto area = [](const Qr::ShortPoint* q) {
        int32_t twice = 0;
        for (int32_t i = 0; i < 4; ++i)
            twice += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
        return std::abs(twice);
    };
    const Qr::ShortPoint* chosen = area(diagonal) >= area(axis) ? diagonal : axis;
    refineStoneCorners(seen, centre, reach, chosen, candidate.outline);
}

// The extreme pixels of a small or blurred stone lie where its rounded
// corners touch the extreme, often pixels off the corner itself; the
// pixels farthest from the stone's centroid keep to the corner's direction.
// The fill reaches at most reach pixels from the centre, so only that
// square of the window is read, in the window's order.
void QrImageFrontEnd::refineStoneCorners(const StoneMask& filled, Qr::ShortPoint centre, int32_t reach,
                                         const Qr::ShortPoint* extremes, Qr::ShortPoint* corners) {
    const int32_t origin = kOutlineWindow / 2;
    const int32_t from = origin - reach;
    const int32_t to = origin + reach;
    float sumX = 0.0f;
    float sumY = 0.0f;
    int32_t count = 0;
    for (int32_t y = from; y <= to; ++y)
        for (int32_t x = from; x <= to; ++x)
            if (filled[y][x]) {
                sumX += x;
                sumY += y;
                ++count;
            }
    const float cx = sumX / count;
    const float cy = sumY / count;
    // Each extreme's direction from the centroid, and its length.
    float ex[4];
    float ey[4];
    float length[4];
    for (int32_t k = 0; k < 4; ++k) {
        ex[k] = extremes[k].x - centre.x + origin - cx;
        ey[k] = extremes[k].y - centre.y + origin - cy;
        length[k] = std::hypot(ex[k], ey[k]) + 1e-6f;
    }
    float farthest[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    std::copy(extremes, extremes + 4, corners);
    for (int32_t y = from; y <= to; ++y)
        for (int32_t x = from; x <= to; ++x) {
            if (!filled[y][x])
                continue;
            const float dx = x - cx;
            const float dy = y - cy;
            int32_t quarter = 0;
            float best = -2.0f;
            for (int32_t k = 0; k < 4; ++k) {
                const float cosine = (dx * ex[k] + dy * ey[k]) / length[k];
                if (cosine > best) {
                    best = cosine;
                    quarter = k;
                }
            }
            const float distance = dx * dx + dy * dy;
            if (distance > farthest[quarter]) {
                farthest[quarter] = distance;
                corners[quarter] = {static_cast<int16_t>(x - origin + centre.x),
                                    static_cast<int16_t>(y - origin + centre.y)};
            }
        }
}
