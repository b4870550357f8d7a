/*
 * Checks a candidate's four corners against the image and shifts its sides to fit the symbol,
 * working on the corners in engine.candidate.working. passesSanityTest looks for pixels of the
 * symbol's polarity just inside the sides. refineSides moves each side outward, then back inward,
 * and cuts the moved line with the two neighbouring sides to get new corners, so each side starts
 * from the corners the one before it left. refineClockCorner moves only corner 3, by shifting the
 * two sides that meet there. Corner numbers wrap modulo 4, and side d runs from corner d to d + 1.
 */
#include "decode/matrix/datamatrix/DataMatrixEdgeSearch.h"

#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace DataMatrix {

namespace {

constexpr float kSanityMargin = 5.0f;
constexpr int32_t kSanityPoints = 8;
constexpr int32_t kSanityProbes = 6;
constexpr int32_t kLeastSanityHits = 4;
constexpr float kLeastSearchedExtent = 10.0f;
constexpr float kLeastHalfSide = 5.0f;
constexpr int32_t kLeastEdgeCount = 4;
constexpr float kLongRange = 50.0f;
constexpr float kInwardStep = 0.67f;
constexpr float kOutwardThreshold = 0.95f;
// About 13.4 pixels of length; the same figure also serves as the least cross product.
constexpr int64_t kLeastSquaredSide = 180;
// A ratio of squared lengths, so one side may be about 5.6 times as long as the other.
constexpr int64_t kMostSideRatio = 32;
constexpr int32_t kClockRange = 10;

Point corner(const DataMatrixDecoder& engine, int32_t i) {
    return engine.candidate.working[i % 4];
}

Point keptInside(const DataMatrixDecoder& engine, Point p) {
    // Leaves a pixel of border on each side. std::clamp needs its lower bound no greater than its
    // upper, so the image must have at least three rows and columns.
    return {std::clamp(p.row, 1.0f, static_cast<float>(engine.rows - 2)),
            std::clamp(p.column, 1.0f, static_cast<float>(engine.columns - 2))};
}

// Moves one end of a side step by step (r = 1, then r + r / 8 + 1) until
// the half side sampled there stops passing; returns the steps taken.
int32_t moveHalfSide(DataMatrixDecoder& engine, Point& from, Point half, Point step, int32_t steps,
                     int32_t least, bool outward) {
    const int32_t samples = static_cast<int32_t>(length(half));
    const Point origin = from;
    int32_t taken = 0;
    // Strides grow with distance: r runs 1 to 8 singly, then 10, 12, 14, 16, 19, 22. The end stays
    // at the last position sampled, even the one that failed, and the value returned is that r,
    // not the number of samples.
    for (int32_t r = 1; r <= steps; r += r / 8 + 1) {
        from = origin + step * static_cast<float>(r);
        taken = r;
        const LineSample sample = sampleLine(engine, from, half, samples);
        if (engine.timer.workCheckpoint(samples, kWorkPerClockRead))
            break;
        if (!(outward ? goesOnOutward(engine, sample, least) : goesOnInward(engine, sample, least)))
            break;
    }
    return taken;
}

// Moves the side from start along vector by steps of stepLength pixels
// along the outward direction (inward when negative) while it lies on the
// symbol (outward) or until it reaches it (inward). Returns the distance
// moved outward, 1 for an inward search, negative when the side is too
// short to search.
float searchSolidEdge(DataMatrixDecoder& engine, Point& start, Point& vector, Point outward,
                      float stepLength, float threshold, float range) {
    // Past this test outward has a component of at least 10, so the division for step cannot be by
    // zero. The negative returns leave start and vector untouched.
    if ((std::fabs(vector.row) < kLeastSearchedExtent &&
         std::fabs(vector.column) < kLeastSearchedExtent) ||
        (std::fabs(outward.row) < kLeastSearchedExtent &&
         std::fabs(outward.column) < kLeastSearchedExtent))
        return -1;
    const Point half = vector * 0.5f;
    const float halfLength = length(half);
    if (halfLength < kLeastHalfSide)
        return -2;
    // Dividing by the sum of the absolute components makes a step cover stepLength pixels of rows
    // and columns together, so a diagonal step is shorter in a straight line.
    const Point step = outward * (stepLength / (std::fabs(outward.row) + std::fabs(outward.column)));
    const int32_t steps = static_cast<int32_t>(range / std::fabs(stepLength));
    if (steps < 1)
        return -3;
    int32_t least = static_cast<int32_t>(halfLength * threshold);
    if (least < kLeastEdgeCount)
        least = 3;
    const bool outwardSearch = stepLength > 0;
    Point first = start;
    Point last = start + vector;
    // Each end is tested with its own half of the side, the second half pointing back from the far
    // end. The ends stop independently, so the side can turn as well as shift.
    const int32_t firstSteps = moveHalfSide(engine, first, half, step, steps, least, outwardSearch);
    const int32_t lastSteps =
        moveHalfSide(engine, last, half * -1.0f, step, steps, least, outwardSearch);
    start = first;
    vector = last - first;
    return outwardSearch ? std::max(firstSteps, lastSteps) * stepLength : 1.0f;
}

// A corner stands sound when its sides are long enough, not too unequal and
// meet at 45 to 135 degrees: 1; -1 when it is unsound, 0 or less when the
// angle is too sharp or too wide.
int32_t cornerSoundness(const DataMatrixDecoder& engine, int32_t d) {
    const Point at = corner(engine, d);
    const Point p = corner(engine, d + 3) - at;
    const Point q = corner(engine, d + 1) - at;
    const int64_t pr = static_cast<int64_t>(p.row), pc = static_cast<int64_t>(p.column);
    const int64_t qr = static_cast<int64_t>(q.row), qc = static_cast<int64_t>(q.column);
    const int64_t pp = pr * pr + pc * pc;
    const int64_t qq = qr * qr + qc * qc;
    // Comparing squares in 64 bits avoids roots and overflow, and the lower limit rejects sides
    // that have shrunk to almost nothing.
    if (pp > kMostSideRatio * qq || qq > kMostSideRatio * pp || pp < kLeastSquaredSide ||
        qq < kLeastSquaredSide)
        return -1;
    // Positive only when the corners run upper left, lower left, lower right, upper right with
    // rows counted downward; a folded or reversed outline fails here. Passing also rules out a
    // zero divisor below.
    const int64_t crossed = pc * qr - pr * qc;
    if (crossed < kLeastSquaredSide)
        return -1;
    // The whole-number quotient is 0 while the dot product is smaller than the cross product,
    // which gives 1. Sides (-20, 0) and (-15, 10) have a cross product of 200 and a dot product of
    // 300, so the result is 0.
    return static_cast<int32_t>(1 - std::llabs(pr * qr + pc * qc) / crossed);
}

// The corners at both ends of side d follow the moved side along their
// other sides.
void followSide(DataMatrixDecoder& engine, int32_t d, Point start, Point vector) {
    Point* c = engine.candidate.working;
    Point meeting{};
    // Both old corners are copied before either is replaced, so the second cut does not depend on
    // the first. A corner stays where it is if intersectLines reports no meeting point.
    const Point before = corner(engine, d);
    const Point after = corner(engine, d + 1);
    if (intersectLines(start, vector, before, corner(engine, d + 3) - before, meeting))
        c[d] = keptInside(engine, meeting);
    if (intersectLines(start, vector, after, corner(engine, d + 2) - after, meeting))
        c[(d + 1) % 4] = keptInside(engine, meeting);
}

// Moves the side from start along vector outward by up to range pixels and
// leaves it where its samples read the symbol's colour best; the side's far
// end moves.
void searchClockEdge(DataMatrixDecoder& engine, Point start, Point& vector, Point outward) {
    if ((std::fabs(vector.row) < kLeastSearchedExtent &&
         std::fabs(vector.column) < kLeastSearchedExtent) ||
        length(vector) < kLeastHalfSide)
        return;
    const Point step = outward * (1.0f / (std::fabs(outward.row) + std::fabs(outward.column)));
    const int32_t samples = static_cast<int32_t>(length(vector));
    int32_t best = -1;
    int32_t bestOffset = 0;
    int32_t lastOffset = 0;
    // Tries offsets 0, 2, 4 and so on up to 10, always from the original side; a tie keeps the
    // smaller offset.
    for (int32_t offset = 0; offset <= kClockRange; offset += 2) {
        const int32_t response =
            sampleLine(engine, start + step * static_cast<float>(offset), vector, samples).matching;
        if (response > best) {
            best = response;
            bestOffset = offset;
        } else if (response * 8 < best * 7) {
            break;
        }
        lastOffset = offset;
    }
    if (bestOffset != lastOffset)
        vector = vector + step * static_cast<float>(bestOffset);
}

} // namespace

bool passesSanityTest(DataMatrixDecoder& engine) {
    Candidate& candidate = engine.candidate;
    // Only a corner too near the border also resets the candidate's stage; the other failures
    // leave it alone.
    for (const Point& p : candidate.working) {
        if (!liesInside(engine, p, kSanityMargin)) {
            candidate.stage = kStageNone;
            return false;
        }
    }
    for (int32_t i = 0; i < 4; ++i) {
        const Point a = corner(engine, i);
        const Point b = corner(engine, i + 1);
        // The mean of the two sides leading away from this one, so it points across the outline
        // even when the corners are skewed.
        const Point inward = ((corner(engine, i + 3) - a) + (corner(engine, i + 2) - b)) * 0.5f;
        const float larger = extent(inward);
        if (larger < 8.0f)
            return false;
        const Point probe = inward * (1.0f / larger);
        int32_t hits = 0;
        for (int32_t k = 0; k < kSanityPoints; ++k) {
            // The points lie at 1/16, 3/16 and so on to 15/16 of the side, which keeps them off
            // the corners. Each counts once at most, on the first of its six probes that matches.
            const Point on = a + (b - a) * ((2.0f * k + 1) / 16);
            for (int32_t j = 0; j < kSanityProbes; ++j) {
                if (greyAt(engine, on + probe * static_cast<float>(j)) == engine.polarity) {
                    ++hits;
                    break;
                }
            }
        }
        // One side with half its points matching is enough.
        if (hits >= kLeastSanityHits)
            return true;
    }
    return false;
}

int32_t refineSides(DataMatrixDecoder& engine, int32_t firstSide, float step, float range,
                    float threshold) {
    if (engine.timer.checkpoint())
        return -1;
    int32_t worst = 1;
    // Starts at firstSide and always ends with side 3, so a firstSide of 2 leaves side 1 in place.
    for (int32_t d = firstSide; d < 4; ++d) {
        const Point outward = midpoint(corner(engine, d), corner(engine, d + 1)) -
                              midpoint(corner(engine, d + 2), corner(engine, d + 3));
        Point start = corner(engine, d);
        Point vector = corner(engine, d + 1) - start;
        const float found = searchSolidEdge(engine, start, vector, outward, step,
                                            kOutwardThreshold * threshold, range);
        if ((d - firstSide) % 2 == 1 && engine.timer.checkpoint())
            return -2;
        // The way back is skipped only when a range above kLongRange was used up in full.
        // Otherwise it may cover half the range plus more than the distance moved out: with range
        // 20 and 10 moved, 10 + 10 / 0.67, about 25.
        if (found < range || range <= kLongRange)
            searchSolidEdge(engine, start, vector, outward, -kInwardStep * step, threshold,
                            range / 2 + (found > 0 ? found / kInwardStep : 0));
        // Returning before followSide drops the half-searched side and keeps the corners from the
        // sides before it. Since -1 can also mean an unsound corner, the return value alone does
        // not identify a time-out.
        if (engine.timer.expired)
            return -3;
        followSide(engine, d, start, vector);
        worst = std::min(worst, cornerSoundness(engine, d));
        if (worst < 1)
            break;
    }
    return worst;
}

void refineClockCorner(DataMatrixDecoder& engine) {
    Point* c = engine.candidate.working;
    // First the side from corner 0 is shifted and cut with the line from corner 2 to 3, then the
    // side from corner 2 is cut with the line from corner 0. The second round already uses the
    // corner 3 that the first one set.
    for (int32_t i = 0; i < 2; ++i) {
        const Point from = c[2 * i];
        Point side = c[3] - from;
        const Point opposite = i == 0 ? midpoint(c[1], c[2]) : midpoint(c[0], c[1]);
        searchClockEdge(engine, from, side, midpoint(from, c[3]) - opposite);
        const Point other = c[(2 * i + 2) % 4];
        Point meeting{};
        if (intersectLines(from, side, other, c[3] - other, meeting))
            c[3] = keptInside(engine, meeting);
    }
}

} // namespace DataMatrix
