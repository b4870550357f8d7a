#include "decode/matrix/qr/QrBlockEdgeDetector.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {
namespace {

#ifdef __SSE2__
constexpr int32_t kBlock = 16;

struct BlockBytes {
    alignas(16) uint8_t v[kBlock];
};

BlockBytes bytesOf(__m128i x) {
    BlockBytes bytes;
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes.v), x);
    return bytes;
}

__m128i splat(int32_t b) { return _mm_set1_epi8(static_cast<char>(b)); }

// Bits of the bytes that are not zero.
uint32_t nonZero(__m128i x) {
    return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128()))) & 0xFFFF;
}

// The largest byte from byte 0 up to each, and no less than from.
__m128i runningMax(__m128i x, __m128i from) {
    x = _mm_max_epu8(x, _mm_slli_si128(x, 1));
    x = _mm_max_epu8(x, _mm_slli_si128(x, 2));
    x = _mm_max_epu8(x, _mm_slli_si128(x, 4));
    x = _mm_max_epu8(x, _mm_slli_si128(x, 8));
    return _mm_max_epu8(x, from);
}

// What each step's test meets of a running value: the value after the
// steps before it.
__m128i beforeEach(__m128i running, __m128i from) { return _mm_max_epu8(_mm_slli_si128(running, 1), from); }

// The last of bits below the first n, as a step of the block, or -1.
int32_t lastBelow(uint32_t bits, int32_t n) {
    bits &= (1u << n) - 1;
    return bits == 0 ? -1 : 31 - __builtin_clz(bits);
}

// Steps t .. t + 15 worked out side by side up to the first that makes an
// edge: each step's test meets the running range, low and steepest steps
// of the steps before it in the block and the state's. Those before the
// edge are taken in at once; returns how many (16 where none makes one).
// Within them the range only widens, so their unarmed tests come first.
int32_t passToEdge(EdgeTracker& tracker, const uint8_t* pixels, int32_t t, __m128i limit) {
    const __m128i ones = splat(0xFF);
    const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + t - 1));
    const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + t));
    const __m128i high = splat(tracker.high());
    const __m128i notLow = splat(255 - tracker.low());
    const __m128i fall = splat(tracker.steepestFall());
    const __m128i rise = splat(tracker.steepestRise());
    const __m128i highs = runningMax(previous, high);
    const __m128i notLows = runningMax(_mm_xor_si128(previous, ones), notLow);
    const __m128i highBefore = beforeEach(highs, high);
    const __m128i lowBefore = _mm_xor_si128(beforeEach(notLows, notLow), ones);
    const __m128i range = _mm_sub_epi8(highBefore, lowBefore);
    const __m128i downs = _mm_subs_epu8(previous, current);
    const __m128i ups = _mm_subs_epu8(current, previous);
    const __m128i fallBefore = beforeEach(runningMax(downs, fall), fall);
    const __m128i riseBefore = beforeEach(runningMax(ups, rise), rise);
    const __m128i armed = _mm_subs_epu8(range, limit);
    // How far the level is back from the extreme the way an edge is
    // wanted, beyond a quarter of the steepest step that way.
    const bool wantFall = tracker.wantsFall();
    const __m128i steep = wantFall ? fallBefore : riseBefore;
    const __m128i back = wantFall ? _mm_subs_epu8(current, lowBefore) : _mm_subs_epu8(highBefore, current);
    const __m128i quarter = _mm_and_si128(_mm_srli_epi16(steep, 2), splat(0x3F));
    const uint32_t edges = nonZero(_mm_min_epu8(_mm_min_epu8(armed, steep), _mm_subs_epu8(back, quarter)));
    const int32_t passed = edges == 0 ? kBlock : __builtin_ctz(edges);
    if (passed == 0)
        return 0;
    const BlockBytes ranges = bytesOf(range);
    StepRun run;
    run.high = bytesOf(highs).v[passed - 1];
    run.low = 255 - bytesOf(notLows).v[passed - 1];
    const uint32_t armedSteps = nonZero(armed) & ((1u << passed) - 1);
    const int32_t firstArmed = armedSteps == 0 ? passed : __builtin_ctz(armedSteps);
    if (firstArmed < passed)
        run.narrowestArmed = ranges.v[firstArmed];
    if (firstArmed > 0)
        run.widestUnarmed = ranges.v[firstArmed - 1];
    // A step steeper than every one before it moves the steepest there.
    const int32_t lastFall = lastBelow(nonZero(_mm_subs_epu8(downs, fallBefore)), passed);
    if (lastFall >= 0) {
        run.fall = bytesOf(downs).v[lastFall];
        run.fallAt = t + lastFall;
    }
    const int32_t lastRise = lastBelow(nonZero(_mm_subs_epu8(ups, riseBefore)), passed);
    if (lastRise >= 0) {
        run.rise = bytesOf(ups).v[lastRise];
        run.riseAt = t + lastRise;
    }
    tracker.passOver(run);
    return passed;
}

bool blockAtLevel(const uint8_t* p, uint8_t level) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(block, splat(level))) == 0xFFFF;
}

// After a block passed over at the level of the pixel before it, every
// further block at that level meets the very tests its last step did
// (paper and quiet zones); returns the step to go on from.
int32_t passOverLevel(const uint8_t* pixels, int32_t t, int32_t n) {
    const uint8_t level = pixels[t - kBlock - 1];
    if (!blockAtLevel(pixels + t - kBlock, level))
        return t;
    while (t + kBlock <= n && blockAtLevel(pixels + t, level))
        t += kBlock;
    return t;
}

// The steps from 1 on in blocks, each step that makes an edge taken alone;
// returns the step to go on from.
int32_t stepByBlocks(EdgeTracker& tracker, const uint8_t* pixels, int32_t n) {
    // A byte cannot say a threshold below 0, which arms every range;
    // ranges lie within 0..255, so a clamped threshold above tests alike.
    if (tracker.threshold() < 0)
        return 1;
    const __m128i limit = splat(std::min(tracker.threshold(), 255));
    int32_t t = 1;
    while (t + kBlock <= n) {
        const int32_t passed = passToEdge(tracker, pixels, t, limit);
        t += passed;
        if (passed == kBlock) {
            t = passOverLevel(pixels, t, n);
            continue;
        }
        tracker.step(t, pixels[t - 1], pixels[t]);
        ++t;
    }
    return t;
}
#else
int32_t stepByBlocks(EdgeTracker&, const uint8_t*, int32_t) { return 1; }
#endif

} // namespace

LineEdges detectEdgesByBlocks(const uint8_t* pixels, int32_t n, int32_t threshold, int16_t* edges,
                              int32_t capacity) {
    if (n < 2)
        return {};
    EdgeTracker tracker(pixels[0], threshold, edges, capacity);
    for (int32_t t = stepByBlocks(tracker, pixels, n); t < n; ++t)
        tracker.step(t, pixels[t - 1], pixels[t]);
    return tracker.finish();
}

} // namespace Qr
