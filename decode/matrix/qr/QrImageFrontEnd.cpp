// The stages of the image front end as the search driver runs them.
#include "decode/matrix/qr/QrImageFrontEnd.h"

#include "decode/matrix/qr/QrGrading.h"
#include "decode/matrix/qr/QrGridSampling.h"
#include "decode/matrix/qr/QrPrefilter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kOutlierModules = 4.0f;
constexpr float kMicroOutlierModules = 3.0f;
// How far outside the first corners the second round of edge points starts:
// within the quiet zone of four modules, or at the edge of one when it may
// be narrow (half a module starts the lines in a blurred edge at two pixels
// a module).
constexpr float kRefinementModules = 2.0f;
constexpr float kRelaxedRefinementModules = 1.0f;
// Modules the parallelogram's fourth corner must lie from the one found
// for a sampling from it to be worth a try.
constexpr float kLeastCornerMove = 0.5f;
constexpr int32_t kTriedVersions = 7;
constexpr int32_t kHighestEstimate = 42;

// Function modules of versions 1 to 40; a version is taken when no more
// than a third of them are wrong.
constexpr int32_t kFunctionModules[Qr::kMaxVersion] = {
    202,  235,  243,  251,  259,  267,  456,  464,  472,  480,  488,  496,  504,  707,
    715,  723,  731,  739,  747,  755,  1008, 1016, 1024, 1032, 1040, 1048, 1056, 1359,
    1367, 1375, 1383, 1391, 1399, 1407, 1760, 1768, 1776, 1784, 1792, 1800};
static_assert(sizeof kFunctionModules / sizeof kFunctionModules[0] == Qr::kMaxVersion,
              "one count a version");

// Eighths of a module, in the order they are tried.
constexpr int32_t kShifts[12][2] = {{-2, -1}, {-2, 0}, {-2, 1}, {-1, -2}, {-1, 2}, {0, -2},
                                    {0, 2},   {1, -2}, {1, 2},  {2, -1},  {2, 0},  {2, 1}};

float distance(QrPixel a, QrPixel b) { return Qr::distanceBetween(Qr::toPoint(a), Qr::toPoint(b)); }

} // namespace

int32_t QrImageFrontEnd::prefilterImage(QrDecoder& engine) { return Qr::prefilterImage(engine); }

// Marks and edges in the one set of lane buffers the finder search and the
// lines across a symbol take in turn.
Qr::ByteLaneMarks QrImageFrontEnd::byteLaneMarks() {
    Qr::ByteLaneMarks marks;
    marks.groups = laneMarks;
    for (int32_t k = 0; k < Qr::kByteLanes; ++k)
        marks.edges[k] = laneEdges + k * kQrImageSideLimit;
    return marks;
}

// The two scans of one list, each followed by the removal of chance matches.
int32_t QrImageFrontEnd::fillList(QrDecoder& engine, int32_t l) {
    // Checkpoints after each scan and after each removal.
    constexpr int32_t kChecks[2][4] = {{105, 11, 115, 13}, {135, 12, 125, 12}};
    Qr::SegmentList& list = lists[l];
    list.clear();
    list.directionKind = 2 * l;
    if (scanStraightLines(engine, 2 * l) == kQrTimedOut ||
        engine.timer->checkpoint(kChecks[l][0]))
        return kQrTimedOut;
    list.removeSingles();
    if (engine.timer->checkpoint(kChecks[l][1]))
        return kQrTimedOut;
    if (scanSlantedLines(engine, 2 * l + 1) == kQrTimedOut ||
        engine.timer->checkpoint(kChecks[l][2]))
        return kQrTimedOut;
    list.removeSingles();
    if (engine.timer->checkpoint(kChecks[l][3]))
        return kQrTimedOut;
    return list.count == 0 ? kQrStatusNothingFound : 0;
}

int32_t QrImageFrontEnd::findCandidates(QrDecoder& engine) {
    candidateCount = 0;
    singleCount = 0;
    nextJ = 1;
    nextK = 2;
    for (int32_t l = 0; l < 2; ++l) {
        const int32_t filled = fillList(engine, l);
        if (filled != 0)
            return filled;
    }
    const int32_t merged = mergeSegmentLists(engine);
    if (merged != 0)
        return merged;
    if (engine.timer->checkpoint(45))
        return kQrTimedOut;
    for (int32_t i = 0; i < candidateCount; ++i) {
        if (engine.timer->checkpoint(5))
            return kQrTimedOut;
        measureCandidateLevels(engine, candidates[i]);
        if (engine.timer->checkpoint(5001))
            return kQrTimedOut;
    }
    return 0;
}

int32_t QrImageFrontEnd::sampleTriple(QrDecoder& engine, QrQuietZone quietZone) {
    setUpFromTriple(engine);
    findOuterPoints(engine, quietZone);
    const int32_t cornered = findCorners(engine, kOutlierModules);
    if (cornered != 0)
        return cornered;
    if (refineCorners(engine, quietZone) == kQrTimedOut)
        return kQrTimedOut;
    if (engine.timer->checkpoint(61))
        return kQrTimedOut;
    const QrPoint* c = engine.corners;
    transform.set(c[1], c[2], c[0], c[3]);
    if (engine.timer->checkpoint(62))
        return kQrTimedOut;
    return findVersion(engine);
}

// Corners found again from the outer points as they stand; the corners
// already found stay unless all four are found.
int32_t QrImageFrontEnd::refitCorners(QrDecoder& engine, float outlierModules) {
    QrPoint before[4];
    std::copy(engine.corners, engine.corners + 4, before);
    const int32_t found = findCorners(engine, outlierModules);
    if (found != 0)
        std::copy(before, before + 4, engine.corners);
    return found == kQrTimedOut ? kQrTimedOut : 0;
}

// The fourth outer point comes from the other three finders as if the
// symbol were a parallelogram; seen in perspective it may fall inside the
// symbol and the lines across it stop short of its far sides. A second
// round starts from points just outside the corners found.
int32_t QrImageFrontEnd::refineCorners(QrDecoder& engine, QrQuietZone quietZone) {
    const QrPoint* c = engine.corners;
    const QrPoint middle{(c[0].x + c[1].x + c[2].x + c[3].x) / 4.0f, (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0f};
    const float modules = quietZone == QrQuietZone::Narrow ? kRelaxedRefinementModules : kRefinementModules;
    const float beyond = modules * std::sqrt(2.0f) * symbol.moduleSize;
    for (int32_t k = 0; k < 4; ++k)
        symbol.outer[k] = Qr::roundToPixel(
            Qr::clampToImage(Qr::pointBeyond(middle, c[k], beyond), engine.width, engine.height));
    return refitCorners(engine, kOutlierModules);
}

int32_t QrImageFrontEnd::findVersion(QrDecoder& engine) {
    QrWorkArea& work = *engine.work;
    const QrSymbolGeometry& s = symbol;
    const float spacing = (distance(s.finders[1], s.finders[0]) + distance(s.finders[1], s.finders[2])) / 2.0f;
    const QrPoint* c = engine.corners;
    const float outline = (Qr::distanceBetween(c[1], c[2]) + Qr::distanceBetween(c[1], c[0])) / 2.0f;
    // The corners span 7 modules more than the finder centres do.
    const float module = (outline - spacing) / 7.0f;
    if (!(module > 0.0f))
        return kQrStatusGeometry;
    int32_t estimate = static_cast<int32_t>(std::floor((spacing / module - 10.0f) * 0.25f + 0.5f));
    if (estimate > kHighestEstimate)
        return kQrStatusGeometry;
    estimate = std::clamp(estimate, 1, Qr::kMaxVersion);
    int32_t failure = kQrStatusGeometry;
    for (int32_t t = 0; t < kTriedVersions; ++t) {
        const int32_t version = estimate + (t % 2 == 1 ? -(t + 1) / 2 : t / 2);
        if (version < 1 || version > Qr::kMaxVersion)
            continue;
        work.versionBlock = 0;
        work.versionCodeRead = 0;
        const int32_t sampled = Qr::sampleGrid(engine, transform, Qr::symbolSize(version), 0, 0);
        if (sampled == kQrTimedOut)
            return kQrTimedOut;
        if (sampled != 0) {
            failure = sampled;
            continue;
        }
        failure = Qr::checkTiming(work);
        if (engine.timer->checkpoint(622))
            return kQrTimedOut;
        if (failure != 0)
            continue;
        if (version >= 7) {
            failure = Qr::readVersionInfo(work, version);
            if (engine.timer->checkpoint(623))
                return kQrTimedOut;
            if (failure != 0)
                continue;
        }
        work.version = version;
        engine.buildTemplate();
        const int32_t mismatches = Qr::countTemplateMismatches(work);
        if (3 * mismatches <= kFunctionModules[version - 1]) {
            acceptedMismatches = mismatches;
            return 0;
        }
        failure = kQrStatusGeometry;
    }
    return failure;
}

int32_t QrImageFrontEnd::resampleShifted(QrDecoder& engine) {
    int32_t fewest = acceptedMismatches;
    const int32_t* best = nullptr;
    for (const int32_t* shift : kShifts) {
        if (engine.timer->checkpoint(6401))
            return kQrTimedOut;
        const int32_t sampled = Qr::sampleGrid(engine, transform, engine.work->size, shift[0], shift[1]);
        if (sampled == kQrTimedOut)
            return kQrTimedOut;
        if (sampled != 0)
            continue;
        const int32_t mismatches = Qr::countTemplateMismatches(*engine.work);
        if (mismatches < fewest) {
            fewest = mismatches;
            best = shift;
        }
        if (engine.timer->checkpoint(65))
            return kQrTimedOut;
        if (fewest == 0)
            break;
    }
    const int32_t sampled = Qr::sampleGrid(engine, transform, engine.work->size, best ? best[0] : 0,
                                           best ? best[1] : 0);
    if (sampled != 0)
        return sampled;
    return engine.timer->checkpoint(66) ? kQrTimedOut : 0;
}

// The corner across from the corner finder is where the two sides without
// two finders meet, the sides whose lines the fewest edges fix: a side whose
// outer modules are mostly light leaves only the edges of the modules one
// in, and a line through them cuts the corner off.
int32_t QrImageFrontEnd::resampleAsParallelogram(QrDecoder& engine) {
    QrPoint* c = engine.corners;
    const QrPoint fourth = Qr::clampToImage({c[0].x + c[2].x - c[1].x, c[0].y + c[2].y - c[1].y}, engine.width,
                                            engine.height);
    if (Qr::distanceBetween(fourth, c[3]) < kLeastCornerMove * symbol.moduleSize)
        return kQrStatusGeometry;
    c[3] = fourth;
    transform.set(c[1], c[2], c[0], c[3]);
    return engine.timer->checkpoint(62) ? kQrTimedOut : findVersion(engine);
}

// The set-up put the outer points one module beyond its corners.
int32_t QrImageFrontEnd::sampleMicroQr(QrDecoder& engine) {
    std::copy(engine.corners, engine.corners + 4, setUpCorners);
    if (refitCorners(engine, kMicroOutlierModules) == kQrTimedOut)
        return kQrTimedOut;
    const QrPoint* c = engine.corners;
    transform.set(c[1], c[2], c[0], c[3]);
    return Qr::sampleGrid(engine, transform, engine.work->size, 0, 0);
}

// A Micro QR symbol has one finder, so none of its sides has a second one
// to fix its line; the corners the set-up took from the finder itself may
// be the better ones.
int32_t QrImageFrontEnd::resampleMicroFromSetUp(QrDecoder& engine) {
    if (std::equal(setUpCorners, setUpCorners + 4, engine.corners,
                   [](QrPoint a, QrPoint b) { return a.x == b.x && a.y == b.y; }))
        return kQrStatusGeometry;
    std::copy(setUpCorners, setUpCorners + 4, engine.corners);
    const QrPoint* c = engine.corners;
    transform.set(c[1], c[2], c[0], c[3]);
    return engine.timer->checkpoint(506) ? kQrTimedOut : Qr::sampleGrid(engine, transform, engine.work->size, 0, 0);
}

int32_t QrImageFrontEnd::gradeSymbol(QrDecoder& engine) { return Qr::gradeSymbol(engine, transform); }
