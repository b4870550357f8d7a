// Triples of finder candidates that may be the three finders of one QR Code
// symbol: sizes alike, legs at about a right angle and of like length, the
// corner finder's stone turned like the legs, and quiet zones round the
// outer corners. Candidates that make no triple are kept as Micro QR finders.
#include "decode/matrix/qr/QrImageFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Qr::SegmentCluster;

constexpr int32_t kFirst = 0;
constexpr int32_t kCorner = 1;
constexpr int32_t kThird = 2;
constexpr float kAlignedCosine = 0.97f;
constexpr float kOutlineError = 2.0f; // pixels
constexpr float kShortestNeighbourDistance = 10.0f;
constexpr int32_t kMostQuietZoneDarks = 12;

// Within 3:2 of each other.
bool alike(int32_t a, int32_t b) { return 3 * a >= 2 * b && 3 * b >= 2 * a; }

QrPoint centreOf(const SegmentCluster& c) {
    return {static_cast<float>(c.column), static_cast<float>(c.row)};
}

int64_t squaredDistance(const SegmentCluster& a, const SegmentCluster& b) {
    const int64_t dx = a.column - b.column;
    const int64_t dy = a.row - b.row;
    return dx * dx + dy * dy;
}

QrPoint midpoint(const Qr::ShortPoint& p, const Qr::ShortPoint& q) {
    return {(p.x + q.x) / 2.0f, (p.y + q.y) / 2.0f};
}

// Within the cosine 0.97 of the leg, widened by how far a pixel's error at
// either end can turn a vector this short: a small stone's outline is too
// coarse to show its turn any closer.
bool aligned(QrPoint vector, float vx, float vy) {
    const float length = std::hypot(vector.x, vector.y);
    const float allowed = std::acos(kAlignedCosine) + std::atan(kOutlineError / length);
    const float dot = vector.x * vx + vector.y * vy;
    return std::fabs(dot) >= std::cos(std::min(allowed, 1.5707963f)) * length * std::hypot(vx, vy);
}

// Grey level at a point, or -1 outside the image.
int32_t pixelAt(const QrDecoder& engine, QrPoint p) {
    const QrPixel at = Qr::roundToPixel(p);
    return Qr::insideImage(at, engine.width, engine.height) ? engine.rows[at.y][at.x] : -1;
}

QrPoint along(QrPoint from, QrPoint direction, float distance) {
    return {from.x + direction.x * distance, from.y + direction.y * distance};
}

// In eighths of the finder's size from its centre: where its dark outer
// ring begins, seen along the outward direction (6 when it is not seen).
int32_t outerRingMark(const QrDecoder& engine, const SegmentCluster& finder, QrPoint direction,
                      QrPoint other) {
    const QrPoint centre = centreOf(finder);
    const float eighth = finder.size / 8.0f;
    int32_t previous = 0;
    for (int32_t step = 6; step <= 12; ++step) {
        const QrPoint p = along(centre, direction, step * eighth);
        int32_t sum = 0;
        for (float side : {0.0f, 2.0f * eighth, -2.0f * eighth})
            sum += std::max(pixelAt(engine, along(p, other, side)), 0);
        if (step > 6 && sum < previous - 10 && sum < 3 * finder.threshold)
            return step;
        previous = sum;
    }
    return 6;
}

} // namespace

int32_t QrImageFrontEnd::nextTriple(QrDecoder& engine) {
    while (candidateCount > 2) {
        const int32_t a = candidates[0].size;
        for (; nextJ < candidateCount; ++nextJ, nextK = nextJ + 1) {
            if (alike(a, candidates[nextJ].size))
                while (nextK < candidateCount) {
                    const int32_t k = nextK++;
                    if (tryTriple(engine, nextJ, k))
                        return 0;
                }
            if (engine.timer->checkpoint(58))
                return kQrTimedOut;
        }
        moveToSingles(0);
        nextJ = 1;
        nextK = 2;
    }
    return kQrStatusNothingFound;
}

bool QrImageFrontEnd::tryTriple(const QrDecoder& engine, int32_t j, int32_t k) {
    tripleIndices[0] = 0;
    tripleIndices[1] = j;
    tripleIndices[2] = k;
    triple[0] = candidates[0];
    triple[1] = candidates[j];
    triple[2] = candidates[k];
    if (!alike(candidates[k].size, candidates[0].size) || !alike(candidates[k].size, candidates[j].size))
        return false;
    orderTriple();
    if (!checkTripleGeometry(engine))
        return false;
    return engine.config.relaxedQuietZone == 1 || checkQuietZones(engine) == 0;
}

void QrImageFrontEnd::moveToSingles(int32_t index) {
    if (singleCount < kQrMaxSingleFinders)
        singles[singleCount++] = candidates[index];
    removeCandidate(index);
}

// Corner finder in the middle; the other two so that an upright symbol
// reads bottom-left, top-left, top-right.
void QrImageFrontEnd::orderTriple() {
    int32_t corner = 0;
    int64_t best = -1;
    for (int32_t i = 0; i < 3; ++i) {
        const int64_t sum = squaredDistance(triple[i], triple[(i + 1) % 3]) +
                            squaredDistance(triple[i], triple[(i + 2) % 3]);
        if (best < 0 || sum < best) {
            best = sum;
            corner = i;
        }
    }
    SegmentCluster first = triple[(corner + 1) % 3];
    SegmentCluster third = triple[(corner + 2) % 3];
    const SegmentCluster middle = triple[corner];
    const int64_t c1 = first.column - middle.column, r1 = first.row - middle.row;
    const int64_t c2 = third.column - middle.column, r2 = third.row - middle.row;
    if (c1 * r2 - c2 * r1 > 0)
        std::swap(first, third);
    triple[kFirst] = first;
    triple[kCorner] = middle;
    triple[kThird] = third;
}

bool QrImageFrontEnd::checkTripleGeometry(const QrDecoder& engine) const {
    const SegmentCluster& corner = triple[kCorner];
    const int64_t ux = triple[kFirst].column - corner.column, uy = triple[kFirst].row - corner.row;
    const int64_t vx = corner.column - triple[kThird].column, vy = corner.row - triple[kThird].row;
    const int64_t cross = ux * vy - uy * vx;
    const int64_t dot = ux * vx + uy * vy;
    if (cross < 2 * std::abs(dot))
        return false;
    const int64_t uu = ux * ux + uy * uy;
    const int64_t vv = vx * vx + vy * vy;
    const int64_t ratio = engine.config.relaxedQuietZone ? 3 : 4;
    if (uu > ratio * vv || vv > ratio * uu)
        return false;
    const int64_t spacing = corner.size + 6 * engine.config.relaxedQuietZone;
    const int64_t least = spacing * spacing;
    if (uu <= least || vv <= least || squaredDistance(triple[kFirst], triple[kThird]) <= least)
        return false;
    // The stone's sides run along the legs.
    const Qr::ShortPoint* q = corner.outline;
    const QrPoint across[2] = {
        {midpoint(q[2], q[3]).x - midpoint(q[0], q[1]).x, midpoint(q[2], q[3]).y - midpoint(q[0], q[1]).y},
        {midpoint(q[3], q[0]).x - midpoint(q[1], q[2]).x, midpoint(q[3], q[0]).y - midpoint(q[1], q[2]).y}};
    for (const QrPoint& m : across) {
        if (std::hypot(m.x, m.y) < 2.0f)
            return false;
        if (!aligned(m, static_cast<float>(ux), static_cast<float>(uy)) &&
            !aligned(m, static_cast<float>(vx), static_cast<float>(vy)))
            return false;
    }
    return true;
}

// Dark pixels counted just outside the outer corner of each finder; the
// parallelogram of the three gives the directions that lead out of the symbol.
int32_t QrImageFrontEnd::checkQuietZones(const QrDecoder& engine) const {
    const QrPoint first = centreOf(triple[kFirst]);
    const QrPoint corner = centreOf(triple[kCorner]);
    const QrPoint third = centreOf(triple[kThird]);
    const QrPoint points[4] = {first, corner, third,
                               {first.x + third.x - corner.x, first.y + third.y - corner.y}};
    int32_t darks = 0;
    for (int32_t f = 0; f < 3; ++f) {
        const SegmentCluster& finder = triple[f];
        const QrPoint at = points[f];
        const QrPoint neighbours[2] = {points[(f + 3) % 4], points[(f + 1) % 4]};
        QrPoint outward[2];
        for (int32_t i = 0; i < 2; ++i) {
            const float length = Qr::distanceBetween(neighbours[i], at);
            if (length < kShortestNeighbourDistance)
                return kQrSetUpFailed;
            outward[i] = {(at.x - neighbours[i].x) / length, (at.y - neighbours[i].y) / length};
        }
        const int32_t marks[2] = {outerRingMark(engine, finder, outward[0], outward[1]),
                                  outerRingMark(engine, finder, outward[1], outward[0])};
        const float eighth = finder.size / 8.0f;
        for (int32_t i = 0; i < 2; ++i)
            for (int32_t line = 5; line <= 8; ++line) {
                const QrPoint base = along(at, outward[i], (marks[i] + line) * eighth);
                for (int32_t step = 0; step <= marks[1 - i] + 4; ++step) {
                    const int32_t level = pixelAt(engine, along(base, outward[1 - i], step * eighth));
                    if (level >= 0 && level < finder.threshold)
                        ++darks;
                }
            }
    }
    return darks > kMostQuietZoneDarks ? kQrSetUpFailed : 0;
}

void QrImageFrontEnd::removeTriple(QrDecoder&) {
    removeCandidate(tripleIndices[2]);
    removeCandidate(tripleIndices[1]);
    removeCandidate(tripleIndices[0]);
    nextJ = 1;
    nextK = 2;
}

int32_t QrImageFrontEnd::collectSingleFinders(QrDecoder&) {
    for (int32_t i = 0; i < candidateCount && singleCount < kQrMaxSingleFinders; ++i)
        singles[singleCount++] = candidates[i];
    return singleCount;
}
