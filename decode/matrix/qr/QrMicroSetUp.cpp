// A Micro QR symbol from its one finder: the finder's outer border found by
// walking out from its centre stone, the symbol's corner told by the two
// timing patterns that leave it, the format information read from the
// image, and the symbol's corners extrapolated from the finder's.
#include "decode/matrix/qr/QrFormat.h"
#include "decode/matrix/qr/QrImageFrontEnd.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kLeastContrast = 5;
constexpr float kShortestNormal = 0.1f;
constexpr float kStartBeyondStone = 2.5f;
constexpr int32_t kBorderSamples = 20;
constexpr int32_t kBorderRounds = 3;
constexpr float kFinderModules = 7.0f;

QrPoint plus(QrPoint a, QrPoint b) { return {a.x + b.x, a.y + b.y}; }
QrPoint minus(QrPoint a, QrPoint b) { return {a.x - b.x, a.y - b.y}; }
QrPoint times(QrPoint a, float f) { return {a.x * f, a.y * f}; }
float cross(QrPoint a, QrPoint b) { return a.x * b.y - a.y * b.x; }

bool insideMargin(QrPixel p, const QrDecoder& engine) {
    return p.x >= 1 && p.y >= 1 && p.x <= engine.width - 1 && p.y <= engine.height - 1;
}

int32_t level(const QrDecoder& engine, QrPixel p) { return engine.rows[p.y][p.x]; }

// The outer border of one side of the finder: two points on it.
struct Border {
    QrPoint a;
    QrPoint b;
};

struct MicroFinder {
    const Qr::SegmentCluster& candidate;
    int32_t jump; // a step into the light at the finder's edge
    QrPoint outline[4];
    QrPoint normals[4]; // outward, of unit length
    Border borders[4];
    QrPoint corners[4]; // corner k between borders k - 1 and k
};

// Outward from start, a pixel a step, until the walk or its companion comes
// out of the dark ring into the light: lighter than the darkest level it has
// passed by more than the jump, and lighter than the threshold. Measured from
// the darkest level, not the previous step, as a soft edge climbs in steps
// smaller than the jump. False when it leaves the image or meets no edge
// within the finder's size.
bool walkToEdge(const QrDecoder& engine, const MicroFinder& f, QrPoint start, QrPoint normal,
                QrPixel offset, QrPoint& stop) {
    int32_t darkest[2] = {255, 255};
    for (int32_t step = 0; step < f.candidate.size; ++step) {
        const QrPoint p = plus(start, times(normal, static_cast<float>(step)));
        const QrPixel walk = Qr::roundToPixel(p);
        const QrPixel companion{walk.x + offset.x, walk.y + offset.y};
        if (!insideMargin(walk, engine) || !insideMargin(companion, engine))
            return false;
        const int32_t now[2] = {level(engine, walk), level(engine, companion)};
        for (int32_t i = 0; i < 2; ++i)
            if (now[i] - darkest[i] > f.jump && now[i] > f.candidate.threshold) {
                stop = p;
                return true;
            }
        darkest[0] = std::min(darkest[0], now[0]);
        darkest[1] = std::min(darkest[1], now[1]);
    }
    return false;
}

bool findBorders(const QrDecoder& engine, MicroFinder& f) {
    const Qr::ShortPoint* q = f.candidate.outline;
    const float size = f.candidate.size;
    for (int32_t k = 0; k < 4; ++k) {
        const QrPoint& qk = f.outline[k];
        const QrPoint& q1 = f.outline[(k + 1) % 4];
        const QrPoint& q2 = f.outline[(k + 2) % 4];
        const QrPoint& qp = f.outline[(k + 3) % 4];
        const QrPoint n = times(minus(plus(qk, q1), plus(q2, qp)), 1.0f / (2.0f * size));
        if (n.x * n.x + n.y * n.y < kShortestNormal)
            return false;
        f.normals[k] = times(n, 1.0f / std::hypot(n.x, n.y));
        const QrPixel d{(q[(k + 3) % 4].x + q[k].x - q[(k + 1) % 4].x - q[(k + 2) % 4].x) / 8,
                        (q[(k + 3) % 4].y + q[k].y - q[(k + 1) % 4].y - q[(k + 2) % 4].y) / 8};
        const QrPoint nearK = plus(qk, times(minus(qk, qp), 1.0f / kStartBeyondStone));
        const QrPoint nearNext = plus(q1, times(minus(q1, q2), 1.0f / kStartBeyondStone));
        if (!walkToEdge(engine, f, nearK, f.normals[k], d, f.borders[k].a) ||
            !walkToEdge(engine, f, nearNext, f.normals[k], {-d.x, -d.y}, f.borders[k].b))
            return false;
    }
    return true;
}

void intersectBorders(MicroFinder& f) {
    for (int32_t k = 0; k < 4; ++k) {
        const Border& before = f.borders[(k + 3) % 4];
        f.corners[k] = Qr::intersectTwoPointLines(before.a, before.b, f.borders[k].a, f.borders[k].b);
    }
}

// Neighbouring outer corners lie between one and four centre runs apart.
bool cornersSpaced(const MicroFinder& f) {
    const int32_t size = f.candidate.size;
    for (int32_t k = 0; k < 4; ++k) {
        const QrPixel a = Qr::roundToPixel(f.corners[k]);
        const QrPixel b = Qr::roundToPixel(f.corners[(k + 1) % 4]);
        const int64_t dx = a.x - b.x;
        const int64_t dy = a.y - b.y;
        const int64_t squared = dx * dx + dy * dy;
        if (squared < int64_t{size} * size || squared > 16 * int64_t{size} * size)
            return false;
    }
    return true;
}

// The line of least squares through the points, as two points on it as far
// apart as the first and last.
void fitBorder(const QrPoint* points, int32_t count, Border& border) {
    QrPoint mean;
    QrPoint direction;
    if (!Qr::fitLine(points, count, mean, direction))
        return;
    const float span = Qr::distanceBetween(points[0], points[count - 1]);
    border = {mean, plus(mean, times(direction, span))};
}

// The grey level between pixels, interpolated from the four around.
float levelAt(const QrDecoder& engine, QrPoint p) {
    const int32_t x = std::clamp(static_cast<int32_t>(std::floor(p.x)), 0, engine.width - 2);
    const int32_t y = std::clamp(static_cast<int32_t>(std::floor(p.y)), 0, engine.height - 2);
    const float fx = std::clamp(p.x - x, 0.0f, 1.0f);
    const float fy = std::clamp(p.y - y, 0.0f, 1.0f);
    const uint8_t* top = engine.rows[y];
    const uint8_t* bottom = engine.rows[y + 1];
    return (1 - fy) * ((1 - fx) * top[x] + fx * top[x + 1]) + fy * ((1 - fx) * bottom[x] + fx * bottom[x + 1]);
}

// Where the level rises through the threshold near the border, sought
// along its normal from two pixels inside to two outside.
bool crossingNear(const QrDecoder& engine, const MicroFinder& f, QrPoint onBorder, QrPoint normal,
                  QrPoint& crossing) {
    constexpr float kReach = 2.0f;
    constexpr float kStep = 0.25f;
    const float threshold = f.candidate.threshold;
    float before = levelAt(engine, plus(onBorder, times(normal, -kReach)));
    for (float t = -kReach + kStep; t <= kReach; t += kStep) {
        const float now = levelAt(engine, plus(onBorder, times(normal, t)));
        if (before < threshold && now >= threshold) {
            crossing = plus(onBorder, times(normal, t - kStep * (now - threshold) / (now - before)));
            return true;
        }
        before = now;
    }
    return false;
}

// The walks stop on whole pixels, two to a border: each border is put
// through the threshold crossings at 20 points along it, and the corners
// are found again, for up to three rounds.
int32_t adjustBorders(QrDecoder& engine, MicroFinder& f) {
    for (int32_t round = 0; round < kBorderRounds; ++round) {
        for (int32_t k = 0; k < 4; ++k) {
            const QrPoint from = f.corners[k];
            const QrPoint to = f.corners[(k + 1) % 4];
            QrPoint found[kBorderSamples];
            int32_t count = 0;
            for (int32_t i = 0; i < kBorderSamples; ++i) {
                const float t = 0.1f + 0.8f * i / (kBorderSamples - 1);
                if (crossingNear(engine, f, plus(from, times(minus(to, from), t)), f.normals[k], found[count]))
                    ++count;
            }
            if (count >= kBorderSamples / 2)
                fitBorder(found, count, f.borders[k]);
        }
        intersectBorders(f);
        if (engine.timer->checkpoint(503))
            return kQrTimedOut;
    }
    return 0;
}

// A timing module of a small symbol is only a few pixels across and the
// test point may miss its centre by a pixel: the darkest of the point and
// its four neighbours inside the image.
int32_t darkestAround(const QrDecoder& engine, QrPixel p) {
    int32_t darkest = level(engine, p);
    const QrPixel around[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
    for (const QrPixel& q : around)
        if (Qr::insideImage(q, engine.width, engine.height))
            darkest = std::min(darkest, level(engine, q));
    return darkest;
}

// The finder's corner at the symbol's corner: the one from which both
// neighbouring corners lead on to a dark module 8 of a timing pattern.
// Sets corner, rowward and columnward (the corners along row 0 and column
// 0); false when a test point leaves the image or no corner fits.
bool findSymbolCorner(const QrDecoder& engine, const MicroFinder& f, const QrPoint inner[4],
                      int32_t& corner, int32_t& rowward, int32_t& columnward) {
    for (int32_t s = 0; s < 4; ++s) {
        bool dark = true;
        for (int32_t n : {(s + 1) % 4, (s + 3) % 4}) {
            const QrPixel test = Qr::roundToPixel(plus(inner[n], times(minus(inner[n], inner[s]), 1.0f / 3.0f)));
            if (!Qr::insideImage(test, engine.width, engine.height))
                return false;
            dark = dark && darkestAround(engine, test) < f.candidate.threshold;
        }
        if (!dark)
            continue;
        corner = s;
        rowward = (s + 1) % 4;
        columnward = (s + 3) % 4;
        // Row 0 runs to the right of column 0 in an upright symbol.
        if (cross(minus(inner[rowward], inner[s]), minus(inner[columnward], inner[s])) < 0)
            std::swap(rowward, columnward);
        return true;
    }
    return false;
}

// The format bits as printed, bit 14 first, each module found in eighths
// along row 8 and column 8 from the centres of the finder's corner modules.
int32_t readMicroFormatWord(const QrDecoder& engine, const MicroFinder& f, const QrPoint inner[4],
                            int32_t corner, int32_t rowward, int32_t columnward) {
    const QrPoint s = inner[corner];
    const QrPoint row8Start = plus(s, times(minus(inner[columnward], s), 8.0f / 6.0f));
    const QrPoint column8Start = plus(s, times(minus(inner[rowward], s), 8.0f / 6.0f));
    const QrPoint farEnd = plus(s, times(minus(inner[(corner + 2) % 4], s), 8.0f / 6.0f));
    Qr::ModulePosition positions[Qr::kFormatBits];
    Qr::formatPositions(0, true, 0, positions);
    int32_t word = 0;
    for (const Qr::ModulePosition& m : positions) {
        const QrPoint p = m.row == 8 ? plus(row8Start, times(minus(farEnd, row8Start), m.column / 8.0f))
                                     : plus(column8Start, times(minus(farEnd, column8Start), m.row / 8.0f));
        const QrPixel at = Qr::roundToPixel(p);
        const bool dark = Qr::insideImage(at, engine.width, engine.height) &&
                          level(engine, at) < f.candidate.threshold;
        word = (word << 1) | (dark ? 1 : 0);
    }
    return word;
}

} // namespace

int32_t QrImageFrontEnd::setUpMicroQr(QrDecoder& engine, int32_t index) {
    const Qr::SegmentCluster& candidate = singles[index];
    MicroFinder f{candidate, (candidate.lightLevel - candidate.darkLevel) / 4, {}, {}, {}, {}};
    if (f.jump < kLeastContrast)
        return kQrSetUpFailed;
    for (int32_t k = 0; k < 4; ++k)
        f.outline[k] = {static_cast<float>(candidate.outline[k].x), static_cast<float>(candidate.outline[k].y)};
    if (!findBorders(engine, f))
        return kQrSetUpFailed;
    intersectBorders(f);
    if (engine.timer->checkpoint(502))
        return kQrTimedOut;
    if (!cornersSpaced(f))
        return kQrSetUpFailed;
    for (QrPoint& c : f.corners)
        c = Qr::clampToImage(c, engine.width, engine.height);
    if (!cornersSpaced(f))
        return kQrSetUpFailed;
    if (adjustBorders(engine, f) == kQrTimedOut)
        return kQrTimedOut;

    // Centres of the finder's corner modules.
    QrPoint inner[4];
    for (int32_t k = 0; k < 4; ++k)
        inner[k] = plus(f.corners[k], times(minus(f.corners[(k + 2) % 4], f.corners[k]), 1.0f / 14.0f));
    int32_t corner = 0;
    int32_t rowward = 0;
    int32_t columnward = 0;
    if (!findSymbolCorner(engine, f, inner, corner, rowward, columnward))
        return kQrSetUpFailed;
    if (engine.decodeMicroFormat(readMicroFormatWord(engine, f, inner, corner, rowward, columnward)) != 0)
        return kQrSetUpFailed;

    const float modules = static_cast<float>(engine.work->size);
    const QrPoint c1 = f.corners[corner];
    auto extend = [&](int32_t k) { return plus(c1, times(minus(f.corners[k], c1), modules / kFinderModules)); };
    QrPoint* c = engine.corners;
    c[1] = c1;
    c[2] = extend(rowward);
    c[0] = extend(columnward);
    c[3] = extend((corner + 2) % 4);

    QrSymbolGeometry& s = symbol;
    s.finders[1] = {candidate.column, candidate.row};
    s.centreRun = candidate.size;
    s.moduleSize = candidate.size / 3.0f;
    s.darkLevel = candidate.darkLevel;
    s.lightLevel = candidate.lightLevel;
    const float module = (Qr::distanceBetween(c1, f.corners[rowward]) + Qr::distanceBetween(c1, f.corners[columnward])) /
                         (2.0f * kFinderModules);
    const QrPoint middle = times(plus(plus(c[0], c[1]), plus(c[2], c[3])), 0.25f);
    QrPoint sum{};
    for (int32_t k = 0; k < 4; ++k) {
        s.outer[k] = Qr::roundToPixel(Qr::clampToImage(Qr::pointBeyond(middle, c[k], std::sqrt(2.0f) * module),
                                                       engine.width, engine.height));
        sum = plus(sum, Qr::toPoint(s.outer[k]));
    }
    s.centre = times(sum, 0.25f);
    return 0;
}
