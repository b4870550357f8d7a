#include "vision/images/GradientKernels.h"

#include "vision/base/KernelSets.h"
#include "vision/geometry/EdgeWord.h"

#include <cstdint>

namespace VC {
namespace {

// The loops are written once, always inlined into each set's entry points, so
// that the compiler vectorises them for that set's instruction set.

[[gnu::always_inline]] inline int32_t weightedAcross(const uint8_t* row, int32_t i) {
    return row[i - 1] + 2 * row[i] + row[i + 1];
}

[[gnu::always_inline]] inline int32_t weightedDown(const uint8_t* top, const uint8_t* middle,
                                                   const uint8_t* bottom, int32_t i) {
    return top[i] + 2 * middle[i] + bottom[i];
}

[[gnu::always_inline]] inline void smoothedRowLoop(const uint8_t* up, const uint8_t* middle,
                                                   const uint8_t* down, int32_t count,
                                                   uint8_t* out) {
    for (int32_t i = 0; i < count; ++i) {
        // At most 16 x 255: 16-bit lanes hold it.
        const uint16_t sum = static_cast<uint16_t>(
            weightedAcross(up, i) + 2 * weightedAcross(middle, i) + weightedAcross(down, i));
        out[i] = static_cast<uint8_t>(sum >> 4);
    }
}

[[gnu::always_inline]] inline void sobelRowLoop(const uint8_t* top, const uint8_t* middle,
                                                const uint8_t* bottom, int32_t count, int16_t* gx,
                                                int16_t* gy) {
    for (int32_t i = 0; i < count; ++i) {
        gx[i] = static_cast<int16_t>(weightedDown(top, middle, bottom, i + 1) -
                                     weightedDown(top, middle, bottom, i - 1));
        gy[i] = static_cast<int16_t>(weightedAcross(bottom, i) - weightedAcross(top, i));
    }
}

[[gnu::always_inline]] inline int32_t weakCandidatesLoop(const int16_t* gx, const int16_t* gy,
                                                         int32_t count, int32_t weakSquared,
                                                         uint8_t* marks) {
    int32_t marked = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t ax = (gx[i] < 0 ? -gx[i] : gx[i]) + 1;
        const int32_t ay = (gy[i] < 0 ? -gy[i] : gy[i]) + 1;
        const uint8_t mark = ax * ax + ay * ay >= weakSquared ? 1 : 0;
        marks[i] = mark;
        marked += mark;
    }
    return marked;
}

// The CORDIC of cordicMagnitudeAngle, in 32 bits, for a batch of vectors at
// once: each rotation is one vectorised loop over the batch.
// Batches of 64 give the processor enough independent work; the rest of a
// row goes in batches of 8, one AVX2 register.
constexpr int32_t kCordicBatch = 64;
constexpr int32_t kCordicRestBatch = 8;
// Each rotation adds its angle when y is not negative and takes it off when
// it is. Summing the angles taken off and settling at the end costs one
// operation a rotation less.
constexpr int32_t kAllAnglesAdded = [] {
    int32_t sum = kCordicEighthTurn;
    for (int32_t a : kCordicAngles)
        sum += a;
    return sum;
}();

[[gnu::always_inline]] inline int32_t magnitudeOf(int32_t v) {
    return v < 0 ? -v : v;
}

// The CORDIC of a batch in the first octant: the magnitude, and the angle of
// (larger, smaller) before it is unfolded to the quadrant of (gx, gy).
template <int32_t Batch>
[[gnu::always_inline]] inline void firstOctantBatch(const int32_t* gx, const int32_t* gy,
                                                    int32_t* magnitude, int32_t* octantAngle) {
    int32_t x[Batch];
    int32_t y[Batch];
    int32_t anglesTakenOff[Batch];
    for (int32_t i = 0; i < Batch; ++i) {
        const int32_t ax = magnitudeOf(gx[i]);
        const int32_t ay = magnitudeOf(gy[i]);
        const int32_t larger = (ax > ay ? ax : ay) * kCordicInputScale;
        const int32_t smaller = (ax > ay ? ay : ax) * kCordicInputScale;
        // The first rotation, by an eighth turn; y starts at 0 or above.
        x[i] = larger + smaller;
        y[i] = smaller - larger;
        anglesTakenOff[i] = 0;
    }
#pragma GCC unroll 17
    for (int32_t k = 1; k <= kCordicRotations; ++k) {
        for (int32_t i = 0; i < Batch; ++i) {
            const int32_t negative = y[i] >> 31;
            const int32_t dx = y[i] >> k;
            const int32_t dy = x[i] >> k;
            // x grows by |y >> k| either way; y moves toward 0.
            x[i] += magnitudeOf(dx);
            if (k < kCordicRotations)
                y[i] -= (dy ^ negative) - negative;
            anglesTakenOff[i] += negative & kCordicAngles[k - 1];
        }
    }
    for (int32_t i = 0; i < Batch; ++i) {
        // x is never negative, so the divisions of the gain step are shifts.
        const int32_t v = x[i];
        int32_t length = (v >> 1) + (v >> 3) - (v >> 6) - (v >> 9);
        length -= length >> 12;
        magnitude[i] = length >> 5;
        const int32_t a = kAllAnglesAdded - 2 * anglesTakenOff[i];
        octantAngle[i] = a < 0 ? 0 : a;
    }
}

// The first-octant angle turned to the quadrant of (gx, gy), in 1/512 radian.
[[gnu::always_inline]] inline int32_t unfoldedAngle(int32_t octantAngle, int32_t gx, int32_t gy) {
    int32_t a = magnitudeOf(gy) > magnitudeOf(gx) ? kCordicQuarterTurn - octantAngle : octantAngle;
    int32_t mirrored = kCordicHalfTurn - a;
    mirrored = mirrored == kCordicHalfTurn ? -(kCordicHalfTurn + 1) : mirrored;
    a = gx < 0 ? mirrored : a;
    a = gy < 0 ? -a : a;
    return (((a * 3217) >> 10) + 512) >> 10;
}

// First-octant angles in place, unfolded.
[[gnu::always_inline]] inline void unfoldAnglesLoop(const int32_t* gx, const int32_t* gy,
                                                    int32_t count, int32_t* angle) {
    for (int32_t i = 0; i < count; ++i)
        angle[i] = unfoldedAngle(angle[i], gx[i], gy[i]);
}

template <bool Unfold, int32_t Batch>
[[gnu::always_inline]] inline void cordicBatch(const int32_t* gx, const int32_t* gy,
                                               int32_t* magnitude, int32_t* angle) {
    firstOctantBatch<Batch>(gx, gy, magnitude, angle);
    if constexpr (Unfold)
        unfoldAnglesLoop(gx, gy, Batch, angle);
}

// Fewer than Batch vectors, through a batch padded with zero vectors.
template <bool Unfold, int32_t Batch>
[[gnu::always_inline]] inline void cordicPaddedBatch(const int32_t* gx, const int32_t* gy,
                                                     int32_t count, int32_t* magnitude,
                                                     int32_t* angle) {
    int32_t x[Batch] = {};
    int32_t y[Batch] = {};
    int32_t m[Batch];
    int32_t a[Batch];
    for (int32_t i = 0; i < count; ++i) {
        x[i] = gx[i];
        y[i] = gy[i];
    }
    cordicBatch<Unfold, Batch>(x, y, m, a);
    for (int32_t i = 0; i < count; ++i) {
        magnitude[i] = m[i];
        angle[i] = a[i];
    }
}

template <bool Unfold>
[[gnu::always_inline]] inline void cordicLoop(const int32_t* gx, const int32_t* gy, int32_t count,
                                              int32_t* magnitude, int32_t* angle) {
    int32_t i = 0;
    for (; i + kCordicBatch <= count; i += kCordicBatch)
        cordicBatch<Unfold, kCordicBatch>(gx + i, gy + i, magnitude + i, angle + i);
    for (; i < count; i += kCordicRestBatch) {
        const int32_t rest = count - i < kCordicRestBatch ? count - i : kCordicRestBatch;
        cordicPaddedBatch<Unfold, kCordicRestBatch>(gx + i, gy + i, rest, magnitude + i, angle + i);
    }
}

[[gnu::always_inline]] inline void cordicPolarLoop(const int32_t* gx, const int32_t* gy,
                                                   int32_t count, int32_t* magnitude,
                                                   int32_t* angle) {
    cordicLoop<true>(gx, gy, count, magnitude, angle);
}

// The magnitude and first-octant angle of each vector.
[[gnu::always_inline]] inline void firstOctantLoop(const int32_t* gx, const int32_t* gy,
                                                   int32_t count, int32_t* magnitude,
                                                   int32_t* octantAngle) {
    cordicLoop<false>(gx, gy, count, magnitude, octantAngle);
}

[[gnu::always_inline]] inline uint16_t edgeWordOf(int32_t magnitude, int32_t angle,
                                                  EdgeThresholds thresholds) {
    const int32_t strength = magnitude >= thresholds.strong   ? 0xC000
                             : magnitude >= thresholds.medium ? 0x8000
                             : magnitude >= thresholds.weak   ? 0x4000
                                                              : 0;
    return static_cast<uint16_t>(strength == 0 ? 0 : strength | (angle & 0x0FFF));
}

[[gnu::always_inline]] inline void edgeWordsLoop(const int32_t* magnitude, const int32_t* angle,
                                                 int32_t count, EdgeThresholds thresholds,
                                                 uint16_t* words) {
    for (int32_t i = 0; i < count; ++i)
        words[i] = edgeWordOf(magnitude[i], angle[i], thresholds);
}

// The words of vectors whose first-octant CORDIC is done: the edge word
// where the mark is set, else 0.
[[gnu::always_inline]] inline void
markedWordsOfFirstOctant(const int16_t* gx, const int16_t* gy, const uint8_t* marks,
                         const int32_t* magnitude, const int32_t* octantAngle, int32_t count,
                         EdgeThresholds thresholds, uint16_t* words) {
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t word =
            edgeWordOf(magnitude[i], unfoldedAngle(octantAngle[i], gx[i], gy[i]), thresholds);
        words[i] = marks[i] != 0 ? word : 0;
    }
}

// Vectors taken a batch at a time, so that the CORDIC works in registers.
[[gnu::always_inline]] inline void markedVectorWordsLoop(const int16_t* gx, const int16_t* gy,
                                                         const uint8_t* marks, int32_t count,
                                                         EdgeThresholds thresholds,
                                                         uint16_t* words) {
    for (int32_t first = 0; first < count; first += kCordicBatch) {
        const int32_t n = count - first < kCordicBatch ? count - first : kCordicBatch;
        int32_t x[kCordicBatch];
        int32_t y[kCordicBatch];
        int32_t magnitude[kCordicBatch];
        int32_t octantAngle[kCordicBatch];
        for (int32_t i = 0; i < n; ++i) {
            x[i] = gx[first + i];
            y[i] = gy[first + i];
        }
        firstOctantLoop(x, y, n, magnitude, octantAngle);
        markedWordsOfFirstOctant(gx + first, gy + first, marks + first, magnitude, octantAngle, n,
                                 thresholds, words + first);
    }
}

// A set: every loop through the entry points of one instruction set.
template <template <auto> class Entry> constexpr GradientKernels kernelSet(const char* name) {
    return {name,
            Entry<smoothedRowLoop>::run,
            Entry<sobelRowLoop>::run,
            Entry<weakCandidatesLoop>::run,
            Entry<cordicPolarLoop>::run,
            Entry<edgeWordsLoop>::run,
            Entry<markedVectorWordsLoop>::run};
}

const GradientKernels kPortableKernels = kernelSet<Portable>("portable");

#ifdef QUELO_X86_KERNELS
const GradientKernels kAvx2Kernels = kernelSet<Avx2>("avx2");

// Every result of the first-octant CORDIC for components the Sobel of 8-bit
// pixels reaches, indexed by (larger, smaller): a lookup in place of the
// seventeen rotations gives the same words by construction.
constexpr int32_t kLargestTableComponent = 1020;
constexpr int32_t kTableEntries = (kLargestTableComponent + 1) * (kLargestTableComponent + 2) / 2;
// An entry: the magnitude (at most 1443) above the angle (about 2^17).
constexpr int32_t kOctantAngleBits = 20;
constexpr uint32_t kOctantAngleMask = (1u << kOctantAngleBits) - 1;

struct FirstOctantTable {
    // Built at the first gradient that needs it: about a millisecond of
    // CORDIC, and the first touch of its pages.
    FirstOctantTable() {
        int32_t larger[kLargestTableComponent + 1];
        int32_t smaller[kLargestTableComponent + 1];
        int32_t magnitude[kLargestTableComponent + 1];
        int32_t octantAngle[kLargestTableComponent + 1];
        for (int32_t l = 0; l <= kLargestTableComponent; ++l) {
            for (int32_t s = 0; s <= l; ++s) {
                larger[s] = l;
                smaller[s] = s;
            }
            Avx512<firstOctantLoop>::run(larger, smaller, l + 1, magnitude, octantAngle);
            uint32_t* row = entries + l * (l + 1) / 2;
            for (int32_t s = 0; s <= l; ++s)
                row[s] = static_cast<uint32_t>(magnitude[s]) << kOctantAngleBits |
                         static_cast<uint32_t>(octantAngle[s]);
        }
    }

    uint32_t entries[kTableEntries];
};

const uint32_t* firstOctantTable() {
    static const FirstOctantTable table;
    return table.entries;
}

struct TableVectors {
    __m512i larger;
    __m512i smaller;
};

// The absolute components of the vectors in the lanes, ordered. Unsigned, so
// that the absolute value of INT32_MIN counts as beyond the table.
[[gnu::target("avx512f,avx512bw,avx512vl")]] inline TableVectors
orderedComponents(__mmask16 lanes, __m512i gx, __m512i gy) {
    const __m512i ax = _mm512_maskz_abs_epi32(lanes, gx);
    const __m512i ay = _mm512_maskz_abs_epi32(lanes, gy);
    return {_mm512_maskz_max_epu32(lanes, ax, ay), _mm512_maskz_min_epu32(lanes, ax, ay)};
}

[[gnu::target("avx512f,avx512bw,avx512vl")]] inline bool beyondTable(TableVectors v) {
    return _mm512_cmpgt_epu32_mask(v.larger, _mm512_set1_epi32(kLargestTableComponent)) != 0;
}

[[gnu::target("avx512f,avx512bw,avx512vl")]] inline __m512i tableIndex(TableVectors v) {
    const __m512i next = _mm512_add_epi32(v.larger, _mm512_set1_epi32(1));
    return _mm512_add_epi32(
        _mm512_maskz_srli_epi32(kAllLanes, _mm512_mullo_epi32(v.larger, next), 1), v.smaller);
}

[[gnu::target("avx512f,avx512bw,avx512vl")]] inline void
storeEntries(__mmask16 lanes, __m512i entry, int32_t* magnitude, int32_t* octantAngle) {
    _mm512_mask_storeu_epi32(magnitude, lanes,
                             _mm512_maskz_srli_epi32(lanes, entry, kOctantAngleBits));
    _mm512_mask_storeu_epi32(octantAngle, lanes,
                             _mm512_and_si512(entry, _mm512_set1_epi32(kOctantAngleMask)));
}

// cordicPolar by gathers from the table, sixteen vectors at a time; a group
// with a component beyond the table goes through the CORDIC.
[[gnu::target("avx512f,avx512bw,avx512vl")]] void tablePolarAvx512(const int32_t* gx,
                                                                   const int32_t* gy, int32_t count,
                                                                   int32_t* magnitude,
                                                                   int32_t* angle) {
    const uint32_t* table = firstOctantTable();
    for (int32_t i = 0; i < count; i += kLanes) {
        const int32_t n = count - i;
        const __mmask16 lanes = firstLanes(n);
        const TableVectors v = orderedComponents(lanes, _mm512_maskz_loadu_epi32(lanes, gx + i),
                                                 _mm512_maskz_loadu_epi32(lanes, gy + i));
        if (beyondTable(v)) {
            Avx512<firstOctantLoop>::run(gx + i, gy + i, n < kLanes ? n : kLanes, magnitude + i,
                                         angle + i);
            continue;
        }
        const __m512i entry =
            _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, tableIndex(v), table, 4);
        storeEntries(lanes, entry, magnitude + i, angle + i);
    }
    unfoldAnglesLoop(gx, gy, count, angle);
}

// The marked vectors of a block are packed before the gathers: a gather
// costs about as much whichever of its lanes are wanted.
constexpr int32_t kPackedBlock = 256;

struct PackedBlock {
    int32_t index[kPackedBlock + kLanes];
    uint32_t entry[kPackedBlock + kLanes];
    int32_t magnitude[kPackedBlock];
    int32_t octantAngle[kPackedBlock];
};

// Packs the table indices of the marked vectors; answers how many, or -1
// when a marked vector lies beyond the table.
[[gnu::target("avx512f,avx512bw,avx512vl")]] int32_t
packMarkedIndices(const int16_t* gx, const int16_t* gy, const uint8_t* marks, int32_t count,
                  PackedBlock& b) {
    int32_t packed = 0;
    for (int32_t i = 0; i < count; i += kLanes) {
        const __mmask16 lanes = firstLanes(count - i);
        const __mmask16 marked = _mm_mask_cmpneq_epi8_mask(
            lanes, _mm_maskz_loadu_epi8(lanes, marks + i), _mm_setzero_si128());
        const TableVectors v = orderedComponents(
            marked, _mm512_maskz_cvtepi16_epi32(lanes, _mm256_maskz_loadu_epi16(lanes, gx + i)),
            _mm512_maskz_cvtepi16_epi32(lanes, _mm256_maskz_loadu_epi16(lanes, gy + i)));
        if (beyondTable(v))
            return -1;
        _mm512_storeu_si512(b.index + packed, _mm512_maskz_compress_epi32(marked, tableIndex(v)));
        packed += __builtin_popcount(marked);
    }
    _mm512_storeu_si512(b.index + packed, _mm512_setzero_si512());
    return packed;
}

// The entries of the packed indices, spread back to the marked vectors'
// places; 0 elsewhere.
[[gnu::target("avx512f,avx512bw,avx512vl")]] void unpackEntries(const uint8_t* marks, int32_t count,
                                                                int32_t packed, PackedBlock& b) {
    const uint32_t* table = firstOctantTable();
    for (int32_t j = 0; j < packed; j += kLanes)
        _mm512_storeu_si512(b.entry + j,
                            _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), kAllLanes,
                                                        _mm512_loadu_si512(b.index + j), table, 4));
    int32_t taken = 0;
    for (int32_t i = 0; i < count; i += kLanes) {
        const __mmask16 lanes = firstLanes(count - i);
        const __mmask16 marked = _mm_mask_cmpneq_epi8_mask(
            lanes, _mm_maskz_loadu_epi8(lanes, marks + i), _mm_setzero_si128());
        const __m512i entry =
            _mm512_maskz_expand_epi32(marked, _mm512_loadu_si512(b.entry + taken));
        storeEntries(lanes, entry, b.magnitude + i, b.octantAngle + i);
        taken += __builtin_popcount(marked);
    }
}

[[gnu::target("avx512f,avx512bw,avx512vl")]] void
markedVectorWordsAvx512(const int16_t* gx, const int16_t* gy, const uint8_t* marks, int32_t count,
                        EdgeThresholds thresholds, uint16_t* words) {
    PackedBlock b;
    for (int32_t first = 0; first < count; first += kPackedBlock) {
        const int32_t n = count - first < kPackedBlock ? count - first : kPackedBlock;
        const int32_t packed = packMarkedIndices(gx + first, gy + first, marks + first, n, b);
        if (packed < 0) {
            Avx512<markedVectorWordsLoop>::run(gx + first, gy + first, marks + first, n, thresholds,
                                               words + first);
            continue;
        }
        unpackEntries(marks + first, n, packed, b);
        Avx512<markedWordsOfFirstOctant>::run(gx + first, gy + first, marks + first, b.magnitude,
                                              b.octantAngle, n, thresholds, words + first);
    }
}

constexpr GradientKernels withTable(GradientKernels set) {
    set.cordicPolar = tablePolarAvx512;
    set.markedVectorWords = markedVectorWordsAvx512;
    return set;
}

const GradientKernels kAvx512Kernels = withTable(kernelSet<Avx512>("avx512"));
constexpr KernelFamily<GradientKernels> kGradientFamily{&kPortableKernels, &kAvx2Kernels,
                                                        &kAvx512Kernels};
#else
constexpr KernelFamily<GradientKernels> kGradientFamily{&kPortableKernels, nullptr, nullptr};
#endif

} // namespace

const GradientKernels& gradientKernels() {
    static const GradientKernels& chosen = kGradientFamily.fastest();
    return chosen;
}

int32_t availableGradientKernels(const GradientKernels* sets[], int32_t capacity) {
    return kGradientFamily.available(sets, capacity);
}

} // namespace VC
