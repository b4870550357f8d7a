#include "vision/paths/EdgeSearchKernels.h"

#include "vision/base/KernelSets.h"
#include "vision/images/Image.h"
#include "vision/images/QuarterPixelSampler.h"

#include <algorithm>
#include <cstdint>

namespace VC {
namespace {

// Means a block at a time: the sums and counts in one pass, then the means
// in one loop of divisions that the compiler vectorises. The quotient of two
// doubles, rounded down, is exact for numerators below 2^52 (the values are
// not negative).
constexpr int32_t kMeansAtOnce = 256;

// The values are padded with zeros, which add to neither sum nor count, so
// the windows at the ends of a row need no clipping.
[[gnu::always_inline]] inline void slidingMeansLoop(const int32_t* values, int32_t first,
                                                    int32_t last, int32_t behind, int32_t ahead,
                                                    int32_t scale, int32_t largest, int32_t none,
                                                    int32_t* out) {
    int64_t sum = 0;
    int32_t taken = 0;
    for (int32_t i = first - behind - 1; i < first + ahead; ++i) {
        sum += values[i];
        taken += values[i] != 0 ? 1 : 0;
    }
    // An empty window divides `none` by one.
    double numerators[kMeansAtOnce];
    double divisors[kMeansAtOnce];
    for (int32_t start = first; start <= last; start += kMeansAtOnce) {
        const int32_t n = std::min(kMeansAtOnce, last + 1 - start);
        const int32_t* entering = values + start + ahead;
        const int32_t* leaving = values + start - behind - 1;
        for (int32_t k = 0; k < n; ++k) {
            sum += entering[k] - leaving[k];
            taken += (entering[k] != 0 ? 1 : 0) - (leaving[k] != 0 ? 1 : 0);
            numerators[k] = taken == 0 ? none : static_cast<double>(sum * scale);
            divisors[k] = taken == 0 ? 1 : taken;
        }
        for (int32_t k = 0; k < n; ++k)
            out[start + k] = static_cast<int32_t>(numerators[k] / divisors[k]);
    }
}

[[gnu::always_inline]] inline void quarterPixelRowLoop(const GrayImage& image, int64_t x, int64_t y,
                                                       int64_t stepX, int64_t stepY, int32_t count,
                                                       uint8_t* out) {
    for (int32_t j = 0; j < count; ++j) {
        out[j] = sampleQuarterPosition(image, x >> kFineToQuarterShift, y >> kFineToQuarterShift);
        x += stepX;
        y += stepY;
    }
}

template <template <auto> class Entry> constexpr EdgeSearchKernels kernelSet(const char* name) {
    return {name, Entry<slidingMeansLoop>::run, Entry<quarterPixelRowLoop>::run};
}

const EdgeSearchKernels kPortableKernels = kernelSet<Portable>("portable");

#ifdef QUELO_X86_KERNELS
const EdgeSearchKernels kAvx2Kernels = kernelSet<Avx2>("avx2");

#define QUELO_AVX512 gnu::target("avx512f,avx512bw,avx512vl")

// Lane i: the sum of lanes 0 .. i, in four shifted adds.
[[QUELO_AVX512]] inline __m512i lanePrefixSums(__m512i v) {
    const __m512i zero = _mm512_setzero_si512();
    v = _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(kAllLanes, v, zero, kLanes - 1));
    v = _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(kAllLanes, v, zero, kLanes - 2));
    v = _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(kAllLanes, v, zero, kLanes - 4));
    return _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(kAllLanes, v, zero, kLanes - 8));
}

[[QUELO_AVX512]] inline __m512i lastLaneEverywhere(__m512i v) {
    return _mm512_maskz_permutexvar_epi32(kAllLanes, _mm512_set1_epi32(kLanes - 1), v);
}

// The vector loop keeps the sums and counts in 32-bit lanes and takes each
// quotient from a single-precision estimate, corrected by its remainder.
// Both are exact within these bounds: a window sum below 2^32, so the
// wrapped running sum is the sum; a mean below 2^21 and a count below 2^16,
// so the estimate is within one of the quotient and the remainder, taken
// modulo 2^32, is small enough to tell which way.
constexpr int64_t kWidestVectorWindow = int64_t{1} << 16;
constexpr int64_t kLargestVectorSum = (int64_t{1} << 32) - 1;
constexpr int64_t kLargestVectorMean = (int64_t{1} << 21) - 1;

bool meansFitLanes(int32_t behind, int32_t ahead, int32_t scale, int32_t largest) {
    const int64_t window = int64_t{behind} + ahead + 1;
    return behind >= 0 && ahead >= 0 && scale >= 1 && largest >= 0 &&
           window <= kWidestVectorWindow && window * largest <= kLargestVectorSum &&
           int64_t{largest} * scale <= kLargestVectorMean;
}

// floor(scale sum / taken) in the lanes where taken is not 0.
[[QUELO_AVX512]] inline __m512i windowQuotients(__mmask16 counted, __m512i sum, __m512i taken,
                                                int32_t scale) {
    const __m512 estimate =
        _mm512_maskz_div_ps(counted,
                            _mm512_mul_ps(_mm512_maskz_cvtepu32_ps(kAllLanes, sum),
                                          _mm512_set1_ps(static_cast<float>(scale))),
                            _mm512_maskz_cvtepi32_ps(kAllLanes, taken));
    const __m512i quotient = _mm512_maskz_cvttps_epi32(kAllLanes, estimate);
    const __m512i remainder = _mm512_sub_epi32(_mm512_mullo_epi32(sum, _mm512_set1_epi32(scale)),
                                               _mm512_mullo_epi32(quotient, taken));
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i lower = _mm512_mask_sub_epi32(
        quotient, _mm512_cmplt_epi32_mask(remainder, _mm512_setzero_si512()), quotient, one);
    return _mm512_mask_add_epi32(lower, _mm512_cmpge_epi32_mask(remainder, taken), lower, one);
}

[[QUELO_AVX512]] inline __m512i nonZeroOnes(__m512i v) {
    return _mm512_maskz_mov_epi32(_mm512_test_epi32_mask(v, v), _mm512_set1_epi32(1));
}

[[QUELO_AVX512]] void slidingMeansAvx512(const int32_t* values, int32_t first, int32_t last,
                                         int32_t behind, int32_t ahead, int32_t scale,
                                         int32_t largest, int32_t none, int32_t* out) {
    if (!meansFitLanes(behind, ahead, scale, largest)) {
        Avx512<slidingMeansLoop>::run(values, first, last, behind, ahead, scale, largest, none,
                                      out);
        return;
    }
    uint32_t startSum = 0;
    int32_t startTaken = 0;
    for (int32_t i = first - behind - 1; i < first + ahead; ++i) {
        startSum += static_cast<uint32_t>(values[i]);
        startTaken += values[i] != 0 ? 1 : 0;
    }
    // Each lane's window is the one before it, less the value leaving, plus
    // the one entering.
    __m512i sum = _mm512_set1_epi32(static_cast<int32_t>(startSum));
    __m512i taken = _mm512_set1_epi32(startTaken);
    for (int32_t p = first; p <= last; p += kLanes) {
        const __mmask16 lanes = firstLanes(last + 1 - p);
        const __m512i entering = _mm512_maskz_loadu_epi32(lanes, values + p + ahead);
        const __m512i leaving = _mm512_maskz_loadu_epi32(lanes, values + p - behind - 1);
        sum = _mm512_add_epi32(lastLaneEverywhere(sum),
                               lanePrefixSums(_mm512_sub_epi32(entering, leaving)));
        taken = _mm512_add_epi32(
            lastLaneEverywhere(taken),
            lanePrefixSums(_mm512_sub_epi32(nonZeroOnes(entering), nonZeroOnes(leaving))));
        const __mmask16 counted = _mm512_test_epi32_mask(taken, taken);
        const __m512i means = _mm512_mask_blend_epi32(counted, _mm512_set1_epi32(none),
                                                      windowQuotients(counted, sum, taken, scale));
        _mm512_mask_storeu_epi32(out + p, lanes, means);
    }
}

// The vector sampler holds positions, the quarter grid and pixel offsets in
// 32-bit lanes, and reads pixel pairs as 32-bit words that stay inside the
// image.
constexpr int64_t kLargestLanePosition = (int64_t{1} << 31) - 1;
constexpr int32_t kLargestLaneSide = (1 << 29) - 1;
constexpr int32_t kPairWordBytes = 4;

bool fitsLane(int64_t v) {
    return v >= -kLargestLanePosition - 1 && v <= kLargestLanePosition;
}

bool rowFitsLanes(const GrayImage& image, int64_t x, int64_t y, int64_t stepX, int64_t stepY,
                  int32_t count) {
    if (image.width > kLargestLaneSide || image.height > kLargestLaneSide ||
        image.pixelCount() < kPairWordBytes || !fitsLane(stepX) || !fitsLane(stepY))
        return false;
    const int64_t steps = count - 1;
    return fitsLane(x) && fitsLane(y) && fitsLane(x + steps * stepX) && fitsLane(y + steps * stepY);
}

struct PixelPairs {
    __m512i first;
    __m512i next;
};

// The pixel at each offset and the one after it. The word is read no later
// than the image's last four bytes and shifted down to the offset; where
// that leaves no pixel after, the next one is 0 (and weighs nothing).
[[QUELO_AVX512]] inline PixelPairs pixelPairs(const GrayImage& image, __mmask16 inside,
                                              __m512i offset) {
    const __m512i lastWord =
        _mm512_set1_epi32(static_cast<int32_t>(image.pixelCount() - kPairWordBytes));
    const __m512i read = _mm512_maskz_min_epi32(kAllLanes, offset, lastWord);
    const __m512i word =
        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), inside, read, image.pixels, 1);
    const __m512i pair = _mm512_maskz_srlv_epi32(
        kAllLanes, word, _mm512_maskz_slli_epi32(kAllLanes, _mm512_sub_epi32(offset, read), 3));
    const __m512i byte = _mm512_set1_epi32(0xFF);
    return {_mm512_and_si512(pair, byte),
            _mm512_and_si512(_mm512_maskz_srli_epi32(kAllLanes, pair, 8), byte)};
}

[[QUELO_AVX512]] inline __m512i weighedPair(__m512i firstWeight, __m512i nextWeight, PixelPairs p) {
    return _mm512_add_epi32(_mm512_mullo_epi32(firstWeight, p.first),
                            _mm512_mullo_epi32(nextWeight, p.next));
}

// sampleQuarterPosition of sixteen positions at once.
[[QUELO_AVX512]] inline __m512i quarterPixelMeans(const GrayImage& image, __mmask16 lanes,
                                                  __m512i x4, __m512i y4) {
    const __mmask16 inside = lanes & _mm512_cmpgt_epi32_mask(y4, _mm512_set1_epi32(1)) &
                             _mm512_cmplt_epi32_mask(y4, _mm512_set1_epi32(4 * image.height - 1)) &
                             _mm512_cmpge_epi32_mask(x4, _mm512_set1_epi32(2)) &
                             _mm512_cmplt_epi32_mask(x4, _mm512_set1_epi32(4 * image.width - 1));
    const __m512i two = _mm512_set1_epi32(2);
    const __m512i three = _mm512_set1_epi32(3);
    const __m512i side = _mm512_set1_epi32(kQuarterSamplesPerSide);
    const __m512i column = _mm512_sub_epi32(x4, two);
    const __m512i firstRow = _mm512_sub_epi32(y4, two);
    const __m512i nextColumnWeight = _mm512_and_si512(column, three);
    const __m512i nextRowWeight = _mm512_and_si512(firstRow, three);
    const __m512i width = _mm512_set1_epi32(image.width);
    const __m512i topOffset =
        _mm512_add_epi32(_mm512_mullo_epi32(_mm512_maskz_srai_epi32(kAllLanes, firstRow, 2), width),
                         _mm512_maskz_srai_epi32(kAllLanes, column, 2));
    const __m512i bottomOffset = _mm512_mask_add_epi32(
        topOffset, _mm512_test_epi32_mask(nextRowWeight, nextRowWeight), topOffset, width);
    const __m512i leftWeight = _mm512_sub_epi32(side, nextColumnWeight);
    const __m512i upper =
        weighedPair(leftWeight, nextColumnWeight, pixelPairs(image, inside, topOffset));
    const __m512i lower =
        weighedPair(leftWeight, nextColumnWeight, pixelPairs(image, inside, bottomOffset));
    const __m512i sum =
        _mm512_add_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(side, nextRowWeight), upper),
                         _mm512_mullo_epi32(nextRowWeight, lower));
    const __m512i mean =
        _mm512_maskz_srai_epi32(kAllLanes, _mm512_add_epi32(sum, _mm512_set1_epi32(8)), 4);
    // A black inside reads 1, apart from the 0 of outside.
    return _mm512_maskz_max_epi32(inside, mean, _mm512_set1_epi32(1));
}

[[QUELO_AVX512]] void quarterPixelRowAvx512(const GrayImage& image, int64_t x, int64_t y,
                                            int64_t stepX, int64_t stepY, int32_t count,
                                            uint8_t* out) {
    if (!rowFitsLanes(image, x, y, stepX, stepY, count)) {
        Avx512<quarterPixelRowLoop>::run(image, x, y, stepX, stepY, count, out);
        return;
    }
    const __m512i lane = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const int32_t sx = static_cast<int32_t>(stepX);
    const int32_t sy = static_cast<int32_t>(stepY);
    // Lanes past the row may wrap; they are never read.
    __m512i xs = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(x)),
                                  _mm512_mullo_epi32(lane, _mm512_set1_epi32(sx)));
    __m512i ys = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(y)),
                                  _mm512_mullo_epi32(lane, _mm512_set1_epi32(sy)));
    const __m512i groupX =
        _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(sx) * kLanes));
    const __m512i groupY =
        _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(sy) * kLanes));
    for (int32_t j = 0; j < count; j += kLanes) {
        const __mmask16 lanes = firstLanes(count - j);
        const __m512i means = quarterPixelMeans(
            image, lanes, _mm512_maskz_srai_epi32(kAllLanes, xs, kFineToQuarterShift),
            _mm512_maskz_srai_epi32(kAllLanes, ys, kFineToQuarterShift));
        _mm_mask_storeu_epi8(out + j, lanes, _mm512_maskz_cvtepi32_epi8(kAllLanes, means));
        xs = _mm512_add_epi32(xs, groupX);
        ys = _mm512_add_epi32(ys, groupY);
    }
}

#undef QUELO_AVX512

constexpr EdgeSearchKernels withLanes(EdgeSearchKernels set) {
    set.slidingMeans = slidingMeansAvx512;
    set.quarterPixelRow = quarterPixelRowAvx512;
    return set;
}

const EdgeSearchKernels kAvx512Kernels = withLanes(kernelSet<Avx512>("avx512"));
constexpr KernelFamily<EdgeSearchKernels> kEdgeSearchFamily{&kPortableKernels, &kAvx2Kernels,
                                                            &kAvx512Kernels};
#else
constexpr KernelFamily<EdgeSearchKernels> kEdgeSearchFamily{&kPortableKernels, nullptr, nullptr};
#endif

} // namespace

const EdgeSearchKernels& edgeSearchKernels() {
    static const EdgeSearchKernels& chosen = kEdgeSearchFamily.fastest();
    return chosen;
}

int32_t availableEdgeSearchKernels(const EdgeSearchKernels* sets[], int32_t capacity) {
    return kEdgeSearchFamily.available(sets, capacity);
}

} // namespace VC
