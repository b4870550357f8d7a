/*
 * Scores how well a taught pattern fits a gradient image at a given pose, and erases a match's
 * edges from the image. Each target edge is turned and shifted in fixed point to a pixel, and
 * counts as found when that pixel is an edge of nearly the same direction. scorePose works through
 * the stages and gives up early, while scoreMatch counts all edges. A table of the anchors turned
 * to a range of angles is kept between calls and rebuilt only when the anchors change;
 * prepareAnchorTable has to succeed before rotatedAnchor is used.
 */
#include "vision/pattern/FeatureFinder.h"

#include "vision/geometry/EdgeWord.h"
#include "vision/geometry/FixedPose.h"
#include "vision/geometry/FixedTrig.h"
#include "vision/images/Image.h"

#include <cstdlib>

namespace VC {

namespace {

// Differences of directions and pose angles reach this far either side.
constexpr int32_t kWrapReach = 4825;
// Indexed by difference plus kWrapReach: -4825 is entry 0, 0 is entry 4825 and 4825 is entry 9650,
// the last.
int32_t angleWrapTable[2 * kWrapReach + 1];

// Direction tolerance of a target edge by its curvature, 1/512 radian.
constexpr int32_t kLowCurvatureTolerance = 90;
constexpr int32_t kMediumCurvatureTolerance = 180;
constexpr int32_t kHighCurvatureTolerance = 405;

constexpr int32_t kPoorQualityLimit = 30;
constexpr int32_t kCoarseQualityFloor = 10;
constexpr int32_t kCoarseQualityMargin = 20;

void fillAngleWrapTable() {
    for (int32_t d = -kWrapReach; d <= kWrapReach; ++d) {
        int32_t wrapped = d;
        while (wrapped < -kAnglePi)
            wrapped += kAngleFullTurn;
        while (wrapped >= kAnglePi)
            wrapped -= kAngleFullTurn;
        angleWrapTable[d + kWrapReach] = wrapped;
    }
}

int32_t directionTolerance(uint16_t word) {
    // In degrees the tolerances are about 10 for class 3, 20 for class 2 and 45 for the rest.
    switch (edgeCurvature(word)) {
    case 3:
        return kLowCurvatureTolerance;
    case 2:
        return kMediumCurvatureTolerance;
    default:
        return kHighCurvatureTolerance;
    }
}

// A pose ready for placing edges.
struct PlacedPose {
    int64_t x;
    int64_t y;
    int64_t sine;
    int64_t cosine;
    int32_t angle;
};

PlacedPose placedPose(int32_t x, int32_t y, int32_t angle) {
    return PlacedPose{x, y, fixedSin(angle), fixedCos(angle), angle};
}

PlacedPose placedPose(const FeatureFindMatch& match) {
    // A valid fixed pose is used as it stands, which spares the conversion from floats and its
    // rounding.
    if (match.fixedPoseValid)
        return placedPose(match.fixedX, match.fixedY, match.fixedAngle);
    const FixedPose pose = makeFixedPose(match.position.x, match.position.y, match.angle);
    return placedPose(pose.x, pose.y, pose.angle);
}

// The pixel under a target edge placed at the pose, wherever it falls.
void placeEdgeAnywhere(const PlacedPose& pose, const GradientPoint& edge, int64_t& column,
                       int64_t& row) {
    // Pixels become 1/512 pixel, and the 255 moves the point from the pixel's corner to about its
    // middle, so that turning does not favour one side.
    const int64_t u = static_cast<int64_t>(edge.x) * 512 + 255;
    const int64_t v = static_cast<int64_t>(edge.y) * 512 + 255;
    // The first shift removes the scale of the sine and cosine, the second turns 1/512 pixel into
    // pixels. With cosine 512, sine 0, edge x 3 and pose x 5120: 1791 + 5120 = 6911, which is
    // column 13. The shifts round down, so a point just left of the image gets column -1 and not
    // 0.
    column = (((pose.cosine * u - pose.sine * v) >> 9) + pose.x) >> 9;
    row = (((pose.sine * u + pose.cosine * v) >> 9) + pose.y) >> 9;
}

// The pixel under a target edge placed at the pose; false outside the image.
bool placeEdge(const PlacedPose& pose, const GradientPoint& edge, const GradientImage& gradient,
               int32_t& px, int32_t& py) {
    int64_t column = 0;
    int64_t row = 0;
    placeEdgeAnywhere(pose, edge, column, row);
    // Tested in 64 bits before narrowing, so a far-off position cannot wrap round to a pixel
    // inside the image.
    if (column < 0 || row < 0 || column >= gradient.width || row >= gradient.height)
        return false;
    px = static_cast<int32_t>(column);
    py = static_cast<int32_t>(row);
    return true;
}

bool edgeFound(const PlacedPose& pose, const GradientPoint& edge, const GradientImage& gradient) {
    int32_t px = 0;
    int32_t py = 0;
    if (!placeEdge(pose, edge, gradient, px, py))
        return false;
    const uint16_t word = gradient.row(py)[px];
    if (!isEdgePixel(word))
        return false;
    // The target edge's direction turns with the pose before it is compared. Wrapping keeps two
    // directions on either side of the turn's end from looking almost a full turn apart.
    const int32_t turn =
        wrapAngleDifference(edgeDirection(edge.edge) + pose.angle - edgeDirection(word));
    return std::abs(turn) <= directionTolerance(edge.edge);
}

int32_t countFound(const PlacedPose& pose, const FeatureFindTarget& target, int32_t first,
                   int32_t end, const GradientImage& gradient) {
    int32_t found = 0;
    for (int32_t i = first; i < end; ++i)
        if (edgeFound(pose, target.edges[i], gradient))
            ++found;
    return found;
}

uint32_t percentOf(int32_t found, int32_t total) {
    // Rounds down, so 2 of 3 is 66. The product is taken in 64 bits to keep large counts from
    // overflowing, and total must not be 0.
    return static_cast<uint32_t>(static_cast<int64_t>(found) * 100 / total);
}

// The anchor turned by a about the pattern centre, in whole pixels.
GradientPoint rotateAnchor(const GradientPoint& anchor, int32_t a) {
    const int64_t c = fixedCos(a);
    const int64_t s = fixedSin(a);
    const int64_t u = static_cast<int64_t>(anchor.x) * 512 + 255;
    const int64_t v = static_cast<int64_t>(anchor.y) * 512 + 255;
    // One shift by 18 removes both scales, that of the cosine and that of the 1/512 pixel. No pose
    // is added, so the result stays relative to the pattern centre.
    const int16_t x = static_cast<int16_t>((c * u - s * v) >> 18);
    const int16_t y = static_cast<int16_t>((c * v + s * u) >> 18);
    const int32_t direction = wrapDirection(edgeDirection(anchor.edge) + a);
    return GradientPoint(x, y, withEdgeDirection(anchor.edge, direction));
}

} // namespace

int32_t featureFindCoarseQuality(int32_t q) {
    // The two branches meet without a jump: 30 gives 10, 31 gives 11 and 70 gives 50. The result
    // is never below 10.
    return q <= kPoorQualityLimit ? kCoarseQualityFloor : q - kCoarseQualityMargin;
}

int32_t wrapAngleDifference(int32_t d) {
    if (d < -kWrapReach || d > kWrapReach) {
        // The remainder keeps the sign of d and is less than a full turn in size, so one
        // correction either way is enough.
        d %= kAngleFullTurn;
        if (d < -kAnglePi)
            d += kAngleFullTurn;
        else if (d >= kAnglePi)
            d -= kAngleFullTurn;
        return d;
    }
    // The table holds zeros until a FeatureFinder has been constructed, so one must exist before
    // this is called.
    return angleWrapTable[d + kWrapReach];
}

FeatureFinder::FeatureFinder(BlockHeap* first, BlockHeap* second)
    : firstHeap(first), secondHeap(second) {
    // The table is shared by all finders; each constructor writes the same values again.
    fillAngleWrapTable();
}

FeatureFinder::~FeatureFinder() {
    releaseAnchorTable();
}

void FeatureFinder::releaseAnchorTable() {
    // prepareAnchorTable leaves both arrays set or both null, so testing for either covers the
    // pair.
    if (anchorCopy == nullptr || rotatedAnchors == nullptr)
        return;
    delete[] anchorCopy;
    delete[] rotatedAnchors;
    anchorCopy = nullptr;
    rotatedAnchors = nullptr;
    tableAnchorCount = 0;
    anchorAngleOrigin = 0;
}

bool FeatureFinder::tableMatches(const FeatureFindTarget& target) const {
    const int32_t anchors = target.anchorCount();
    // Anchors are compared by value below and not by the target's address, so a target taught
    // again in place gets a new table.
    if (tableAnchorCount != anchors || anchorCopy == nullptr)
        return false;
    for (int32_t i = 0; i < anchors; ++i) {
        const GradientPoint& a = anchorCopy[i];
        const GradientPoint& b = target.edges[target.firstAnchor + i];
        if (a.x != b.x || a.y != b.y || a.edge != b.edge)
            return false;
    }
    return true;
}

int FeatureFinder::prepareAnchorTable(const FeatureFindTarget& target) {
    const int32_t anchors = target.anchorCount();
    // Answers 0 when the table already fits or there is nothing to turn, and 1 only when memory
    // runs out. With no anchors an earlier table stays as it is.
    if (anchors <= 0 || tableMatches(target))
        return 0;
    releaseAnchorTable();
    anchorCopy = new (firstHeap) GradientPoint[anchors];
    rotatedAnchors = new (firstHeap) GradientPoint[kAnchorTableAngles * anchors];
    if (anchorCopy == nullptr || rotatedAnchors == nullptr) {
        // One of the two may have been had; deleting the null one does nothing. A null anchorCopy
        // makes tableMatches fail, so the next call tries again.
        delete[] anchorCopy;
        delete[] rotatedAnchors;
        anchorCopy = nullptr;
        rotatedAnchors = nullptr;
        return 1;
    }
    for (int32_t i = 0; i < anchors; ++i)
        anchorCopy[i] = target.edges[target.firstAnchor + i];
    // One row an angle, in steps of 1/512 radian from -kAnchorAngleOrigin up, with the anchors
    // side by side: with 3 anchors, anchor 2 of row 10 is entry 32.
    for (int32_t row = 0; row < kAnchorTableAngles; ++row)
        for (int32_t i = 0; i < anchors; ++i)
            rotatedAnchors[row * anchors + i] =
                rotateAnchor(anchorCopy[i], row - kAnchorAngleOrigin);
    tableAnchorCount = anchors;
    anchorAngleOrigin = kAnchorAngleOrigin;
    return 0;
}

const GradientPoint& FeatureFinder::rotatedAnchor(int32_t angle, int32_t anchor) const {
    // Nothing is checked here: angle + anchorAngleOrigin must lie from 0 to kAnchorTableAngles -
    // 1, and the table must have been built for the target in use.
    return rotatedAnchors[(angle + anchorAngleOrigin) * tableAnchorCount + anchor];
}

bool FeatureFinder::scorePose(const GradientImage& gradient, const FeatureFindTarget& target,
                              int32_t threshold, CandidatePose& pose, int32_t initialCount) const {
    // The stages bound the loops and divide the counts.
    if (!target.hasConsistentStages())
        return false;
    const PlacedPose placed = placedPose(pose.x, pose.y, pose.angle);
    // A negative threshold would become a huge unsigned number and reject every pose.
    const uint32_t wanted = static_cast<uint32_t>(threshold);
    const int32_t f0 = target.firstAnchor;
    // The anchors are not tested here. initialCount stands for those the caller has already found,
    // as the percentages below count them in their totals.
    int32_t found = initialCount;
    found += countFound(placed, target, target.firstPrimary, target.firstSecondary, gradient);
    // Judged on the edges tried so far: with 20 edges up to here and 60 wanted, 11 found is 55
    // percent and ends the work, even if later edges would have raised it. The consistency check
    // makes the divisor at least 1.
    if (percentOf(found, target.firstSecondary - f0) < wanted)
        return false;
    found += countFound(placed, target, target.firstSecondary, target.firstTertiary, gradient);
    if (percentOf(found, target.firstTertiary - f0) < wanted)
        return false;
    found += countFound(placed, target, target.firstTertiary, target.edges.count, gradient);
    // Written only when all stages have been counted; a pose rejected earlier keeps its old
    // quality.
    pose.quality = percentOf(found, target.edges.count - f0);
    return pose.quality >= wanted;
}

void FeatureFinder::scoreMatch(const FeatureFindTarget& target, FeatureFindMatch& match,
                               const GradientImage& gradient) const {
    // percentOf would divide by 0 for a target without edges.
    if (target.edges.count == 0) {
        match.quality = 0;
        return;
    }
    const int32_t found = countFound(placedPose(match), target, 0, target.edges.count, gradient);
    match.quality = static_cast<int32_t>(percentOf(found, target.edges.count));
}

void FeatureFinder::eraseMatchedEdges(const FeatureFindMatch& match,
                                      const FeatureFindTarget& target,
                                      GradientImage& gradient) const {
    FeatureFindMatch floatPose = match;
    // Makes placedPose use the float position and angle and not the fixed pose, which belongs to
    // the search level. The flag is cleared in a copy, so the caller's match keeps it.
    floatPose.fixedPoseValid = 0;
    const PlacedPose pose = placedPose(floatPose);
    for (int32_t i = 0; i < target.edges.count; ++i) {
        int64_t column = 0;
        int64_t row = 0;
        placeEdgeAnywhere(pose, target.edges[i], column, row);
        // Clears the 3 by 3 block round each edge. Each pixel is clipped on its own, so an edge
        // placed at column -1 still clears its neighbours in column 0.
        for (int64_t y = row - 1; y <= row + 1; ++y)
            for (int64_t x = column - 1; x <= column + 1; ++x)
                if (x >= 0 && y >= 0 && x < gradient.width && y < gradient.height)
                    gradient.row(static_cast<int32_t>(y))[x] = 0;
    }
}

} // namespace VC
