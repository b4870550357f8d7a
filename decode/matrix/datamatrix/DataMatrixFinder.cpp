/*
 * Scores the four sides of a candidate quadrilateral by how near the outline a line mostly of the
 * symbol's colour lies, and takes the two best as the arms of the L if they are neighbours. The
 * corners are then renumbered in place so that c1 joins the arms. Extending the arms counts on
 * that numbering, so it has to come after the identification. Both steps read the engine's
 * polarity and change its working corners directly.
 */
#include "decode/matrix/datamatrix/DataMatrixFinder.h"

#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"

#include <algorithm>
#include <cmath>

namespace DataMatrix {

namespace {

constexpr float kFinderMargin = 4.0f;
constexpr float kLeastSide = 11.0f;
constexpr int32_t kOffsets = 7;
constexpr float kSolidShare = 0.8f;
constexpr int32_t kEarlyOffsets = 3;
constexpr int32_t kUnscored = 100;
constexpr int32_t kMostArmScore = 48;
constexpr float kProbeLength = 5.0f;
constexpr int32_t kProbePixels = 5;

// How solid side p looks just inside the quadrilateral: the inward offset
// (0 to 6) at which it is solid, or 72 less its best share of the symbol's
// colour in 64ths when it never is.
int32_t sideScore(const DataMatrixDecoder& engine, int32_t p, bool& earlySolid) {
    const Point* c = engine.candidate.working;
    const Point start = c[p];
    const Point side = c[(p + 1) % 4] - start;
    const Point inward = (c[(p + 3) % 4] - start) + (c[(p + 2) % 4] - c[(p + 1) % 4]);
    const float h = length(side);
    const float reach = length(inward);
    earlySolid = false;
    // A side this short scores 100, above the arm limit of 48, so it is never chosen; the check
    // also keeps the divisions below away from zero.
    if (h <= kLeastSide || reach <= kLeastSide)
        return kUnscored;
    const Point unit = inward * (1.0f / reach);
    const int32_t samples = static_cast<int32_t>(h);
    int32_t score = kUnscored;
    int32_t most = -1;
    for (int32_t j = 0; j < kOffsets; ++j) {
        // The steps widen going inward: offsets 0 to 6 lie at about 0, 1, 2.3, 4.1, 6.6, 10 and
        // 14.3 pixels.
        const float offset = j * std::pow(1.2f, static_cast<float>(j)) * 0.8f;
        const int32_t count = sampleLine(engine, start + unit * offset, side, samples).matching;
        if (count >= kSolidShare * h) {
            earlySolid = j <= kEarlyOffsets;
            return j;
        }
        if (count > most) {
            most = count;
            // A share of three quarters scores 72 - 48 = 24. To stay below the arm limit a side
            // needs about 40 matching samples in 100.
            score = 72 - 64 * count / samples;
        } else if (count < most - (samples / 16 + 1)) {
            // A clear drop from the best count means the line has left the arm behind, so the best
            // score so far stands.
            break;
        }
    }
    return score;
}

void renumberCorners(Candidate& candidate, int32_t firstArm) {
    Point working[4];
    Point result[4];
    for (int32_t k = 0; k < 4; ++k) {
        working[k] = candidate.working[(k + firstArm) % 4];
        result[k] = candidate.result[(k + firstArm) % 4];
    }
    std::copy(working, working + 4, candidate.working);
    std::copy(result, result + 4, candidate.result);
}

// Moves the end of one arm outward while probes towards the other arm
// still meet the symbol's colour.
bool extendArm(DataMatrixDecoder& engine, Point& end, Point cornerOfL, Point otherEnd) {
    const Point arm = end - cornerOfL;
    const Point other = otherEnd - cornerOfL;
    if (length(arm) < kProbeLength || length(other) < kProbeLength)
        return false;
    const Point along = arm * (1.0f / length(arm));
    const Point probe = other * (kProbeLength / length(other));
    // The end may move by less than a quarter of the arm's larger extent: with an extent of 40
    // pixels, by 9 at the most.
    const float reach = extent(arm) / 4;
    int32_t passed = 0;
    for (int32_t j = 1; j < reach; ++j) {
        const Point at = end + along * static_cast<float>(j);
        if (!liesInside(engine, at, 1.0f) || !liesInside(engine, at + probe, 1.0f))
            break;
        bool meets = false;
        // One pixel of the symbol's colour among the five is enough for the arm to go on.
        for (int32_t k = 0; k < kProbePixels && !meets; ++k)
            meets = greyAt(engine, at + probe * (static_cast<float>(k) / kProbePixels)) ==
                    engine.polarity;
        if (!meets)
            break;
        passed = j;
    }
    end = end + along * static_cast<float>(passed);
    return true;
}

} // namespace

bool identifyFinder(DataMatrixDecoder& engine) {
    Candidate& candidate = engine.candidate;
    std::copy(candidate.working, candidate.working + 4, candidate.result);
    int32_t scores[4];
    int32_t earlySolid = 0;
    for (int32_t p = 0; p < 4; ++p) {
        if (!liesInside(engine, candidate.working[p], kFinderMargin)) {
            candidate.stage = kStageNone;
            return false;
        }
        bool early = false;
        scores[p] = sideScore(engine, p, early);
        earlySolid += early ? 1 : 0;
    }
    // Solid all round: a filled square, not a symbol.
    if (earlySolid == 4)
        return false;
    int32_t first = -1;
    int32_t second = -1;
    for (int32_t p = 0; p < 4; ++p) {
        if (scores[p] >= kMostArmScore)
            continue;
        if (first < 0 || scores[p] < scores[first]) {
            second = first;
            first = p;
        } else if (second < 0 || scores[p] < scores[second]) {
            second = p;
        }
    }
    // Opposite sides share no corner and cannot form an L.
    if (second < 0 || (first + 2) % 4 == second)
        return false;
    // The arm that comes first going round must become c0-c1. With sides 0 and 3 chosen that is
    // side 3, and the old corner 0 becomes c1.
    renumberCorners(candidate, (first + 1) % 4 == second ? first : second);
    return true;
}

bool extendArms(DataMatrixDecoder& engine) {
    Point* c = engine.candidate.working;
    return extendArm(engine, c[0], c[1], c[2]) && extendArm(engine, c[2], c[1], c[0]);
}

} // namespace DataMatrix
