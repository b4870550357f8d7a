#include "decode/matrix/qr/QrLineSupport.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {
namespace {

constexpr int32_t kBitsSet[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

} // namespace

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

} // namespace Qr
