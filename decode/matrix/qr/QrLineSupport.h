#pragma once

#include "decode/matrix/qr/QrDecodeTimer.h"
#include "decode/matrix/qr/QrLineGeometry.h"

#include <cstdint>

// Edge points met on one side's lines across a symbol.
constexpr int32_t kQrEdgePointCapacity = 4000;
constexpr int32_t kQrGroupPoints = 40;
// The most groups one side's edge points form.
constexpr int32_t kQrMaxPointGroups = 400;

// Neighbouring edge points of one boundary, for the line fit.
struct QrPointGroup {
    int32_t count = 0;
    float sumX = 0.0f;
    float sumY = 0.0f;
    int32_t stored = 0;
    QrPoint points[kQrGroupPoints];
};

namespace Qr {

// The instructions the lines' reachable scores are counted with (see
// SupportPoints): SSE2 (or plain C++ without it), or AVX2 or AVX-512 where
// the processor has them. Every form counts the very same.
enum class SupportForm { kSse2, kAvx2, kAvx512 };
bool processorRuns(SupportForm form);
SupportForm fastestSupportForm();

// The stored points of a side's point groups, in the order a line's
// support counts them, four at a time, so that the lines tried through the
// groups are each measured against them quickly.
class SupportPoints {
public:
    static constexpr int32_t kChunk = 4;

    void clear() { count_ = 0; }
    // Groups are added in the order they are counted; a group of no points
    // changes nothing.
    void addGroup(const QrPoint* points, int32_t n);
    int32_t count() const { return count_; }

    // Points within tolerance of the line count for it, points beyond it
    // (on its positive side) against it; points farther inside count
    // neither way. Before each group the count stops, at the score so far,
    // once the points beyond are more than the outlier limit and the points
    // on it, or once the points still to count could not lift the score
    // above toBeat.
    int32_t support(const QrLine& line, float tolerance, float outlierLimit, int32_t toBeat) const;
    // The support when it is more than toBeat, else toBeat or less: all a
    // search for the best line needs, found sooner for the many lines that
    // lose.
    int32_t supportAbove(const QrLine& line, float tolerance, float outlierLimit, int32_t toBeat) const;
    // The same in a form the processor runs.
    int32_t supportAboveIn(SupportForm form, const QrLine& line, float tolerance, float outlierLimit,
                           int32_t toBeat) const;
    // Of n lines, the first whose points, all counted, would lift its
    // score above toBeat (n if none): no line before it has support above
    // toBeat. Found in one call for the lines a search tries together.
    int32_t firstReaching(SupportForm form, const QrLine* lines, int32_t n, float tolerance, int32_t toBeat) const;

private:
    static_assert(kQrEdgePointCapacity % kChunk == 0, "whole chunks");
    // Of the chunk's points, those beyond the line and those on it.
    struct Sides {
        int32_t beyond;
        int32_t on;
    };
    Sides classify(int32_t chunk, const QrLine& line, float tolerance) const;
    // The points on the line less those beyond it, all counted; or, at the
    // first block of chunks after which that could not exceed toBeat, the
    // most it could still be.
    static constexpr int32_t kChunksABlock = 4;
    int32_t reachableScore(SupportForm form, const QrLine& line, float tolerance, int32_t toBeat) const;

    alignas(16) float x_[kQrEdgePointCapacity] = {};
    alignas(16) float y_[kQrEdgePointCapacity] = {};
    // Bit i of a chunk's entry: its point i is the last of its group.
    uint8_t groupEnds_[kQrEdgePointCapacity / kChunk] = {};
    int32_t count_ = 0;
};

// The reachable score of count points (x and y each with room for count
// rounded up to sixteen), counted sixteen at a time as in SSE2, in AVX2 or
// AVX-512: for QrLineSupport.cpp, only where the processor has it.
int32_t reachableScoreInAvx2(const float* x, const float* y, int32_t count, const QrLine& line, float tolerance,
                             int32_t toBeat);
int32_t reachableScoreInAvx512(const float* x, const float* y, int32_t count, const QrLine& line, float tolerance,
                               int32_t toBeat);
// SupportPoints::firstReaching of count points in AVX-512.
int32_t firstReachingInAvx512(const float* x, const float* y, int32_t count, const QrLine* lines, int32_t n,
                              float tolerance, int32_t toBeat);

// What the lines through a side's groups are measured by.
struct LineSearch {
    QrPoint centre; // on every line's inside
    float tolerance;
    float outlierLimit;
};

// Of the lines through two groups well apart along the side, the one with
// the most support from points (the groups' stored points, the last group
// first); the first found on a tie. Of at most kQrMaxPointGroups groups.
// Returns 0, kQrSetUpFailed when no line was tried, or kQrTimedOut.
int32_t bestLine(const QrPointGroup* groups, int32_t groupCount, const SupportPoints& points,
                 const LineSearch& search, QrDecodeTimer& timer, QrLine& line);

} // namespace Qr
