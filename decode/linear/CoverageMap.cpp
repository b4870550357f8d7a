// The coverage map and the tests by which a new read is known for a code
// already found: its stretch or outline crosses a result's outline or ends in
// a marked block, or it lies at a result's place.
#include "decode/linear/LinearDecoder.h"

#include <algorithm>

namespace {

// Codes closer than five narrow elements at both ends of an edge are one code.
constexpr float kDuplicateModules = 5.0f;

bool crossesOutline(const CodeOutline& outline, ImagePoint first, ImagePoint last) {
    for (int32_t k = 0; k < kOutlineCorners; ++k)
        if (LinearDecoder::segmentsCross(first, last, outline.corners[k],
                                         outline.corners[(k + 1) % kOutlineCorners]))
            return true;
    return false;
}

} // namespace

bool LinearDecoder::segmentsCross(ImagePoint a0, ImagePoint a1, ImagePoint b0, ImagePoint b1) {
    const int64_t ar = a1.row - a0.row;
    const int64_t ac = a1.column - a0.column;
    const int64_t br = b1.row - b0.row;
    const int64_t bc = b1.column - b0.column;
    const int64_t denominator = crossProduct(ar, ac, br, bc);
    if (denominator == 0)
        return false;
    // a0 + s (a1 - a0) = b0 + t (b1 - b0), with s and t in 0..1, ends included.
    const int64_t dr = b0.row - a0.row;
    const int64_t dc = b0.column - a0.column;
    int64_t s = crossProduct(dr, dc, br, bc);
    int64_t t = crossProduct(dr, dc, ar, ac);
    int64_t d = denominator;
    if (d < 0) {
        s = -s;
        t = -t;
        d = -d;
    }
    return s >= 0 && s <= d && t >= 0 && t <= d;
}

bool LinearDecoder::segmentHitsResults(ImagePoint first, ImagePoint last) const {
    for (int32_t i = 0; i < resultCount; ++i)
        if (crossesOutline(outlineOfSlot(slots[i]), first, last))
            return true;
    return isCovered(first.row, first.column) || isCovered(last.row, last.column);
}

bool LinearDecoder::segmentHitsForeign(int32_t count, ImagePoint first, ImagePoint last) const {
    const int32_t outlines = std::clamp(count, 0, kMaxForeignOutlines);
    for (int32_t i = 0; i < outlines; ++i)
        if (crossesOutline(foreignOutlines[i], first, last))
            return true;
    return isCovered(first.row, first.column) || isCovered(last.row, last.column);
}

bool LinearDecoder::outlineHitsResults(const CodeOutline& outline) const {
    for (int32_t k = 0; k < kOutlineCorners; ++k)
        if (segmentHitsResults(outline.corners[k], outline.corners[(k + 1) % kOutlineCorners]))
            return true;
    return false;
}

bool LinearDecoder::outlineNearResult(const CodeOutline& outline) const {
    const double x = run.narrowest;
    const double limit = kDuplicateModules * kDuplicateModules * x * x;
    // Each new corner against the result's corner at the other end of the same edge.
    static constexpr int32_t kOtherEnd[kOutlineCorners] = {1, 0, 3, 2};
    for (int32_t i = 0; i < resultCount; ++i) {
        const CodeOutline found = outlineOfSlot(slots[i]);
        for (int32_t c = 0; c < kOutlineCorners; ++c)
            if (static_cast<double>(squaredDistance(outline.corners[c], found.corners[kOtherEnd[c]])) < limit)
                return true;
    }
    return false;
}

void LinearDecoder::markCoverage(const CodeOutline& outline) {
    ImagePoint blocks[kOutlineCorners];
    int32_t top = kCoverageSide;
    int32_t bottom = -1;
    int32_t left = kCoverageSide;
    int32_t right = -1;
    for (int32_t c = 0; c < kOutlineCorners; ++c) {
        blocks[c] = {outline.corners[c].row / kCoverageBlock, outline.corners[c].column / kCoverageBlock};
        top = std::min(top, blocks[c].row);
        bottom = std::max(bottom, blocks[c].row);
        left = std::min(left, blocks[c].column);
        right = std::max(right, blocks[c].column);
    }
    constexpr int32_t kGrowth = 2;
    top = std::max(top - kGrowth, 0);
    left = std::max(left - kGrowth, 0);
    bottom = std::min(bottom + kGrowth, rows / kCoverageBlock - 1);
    right = std::min(right + kGrowth, columns / kCoverageBlock - 1);
    if (top > bottom || left > right)
        return;
    // Inside when on the inner side of all four sides, each test relaxed by
    // twice the box's width and height; the inner side follows the winding.
    const int64_t slack = 2 * static_cast<int64_t>((right - left + 1) + (bottom - top + 1));
    int64_t area = 0;
    for (int32_t k = 0; k < kOutlineCorners; ++k) {
        const ImagePoint& a = blocks[k];
        const ImagePoint& b = blocks[(k + 1) % kOutlineCorners];
        area += crossProduct(a.row, a.column, b.row, b.column);
    }
    const int64_t inner = area < 0 ? -1 : 1;
    for (int32_t r = top; r <= bottom; ++r)
        for (int32_t c = left; c <= right; ++c) {
            bool inside = true;
            for (int32_t k = 0; k < kOutlineCorners && inside; ++k) {
                const ImagePoint& a = blocks[k];
                const ImagePoint& b = blocks[(k + 1) % kOutlineCorners];
                inside = inner * crossProduct(b.row - a.row, b.column - a.column, r - a.row, c - a.column) >= -slack;
            }
            if (inside)
                markCoverageBlock(r, c);
        }
}
