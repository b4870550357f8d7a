#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DataMatrix {

namespace {

constexpr int32_t kLeastSamples = 5;
constexpr int32_t kLeastCountedSamples = 11;
constexpr int32_t kFixedPoint = 64;
constexpr int32_t kMaximumFilter = 5;

struct FixedSegment {
    int32_t row; // 1/64 pixel
    int32_t column;
    int32_t rowSpan;
    int32_t columnSpan;
};

int32_t keptInside(float value, int32_t size) {
    const float kept = std::clamp(value, 1.0f, static_cast<float>(size - 2));
    return static_cast<int32_t>(std::lround(kept * kFixedPoint));
}

FixedSegment fixedSegment(const DataMatrixDecoder& engine, Point start, Point vector) {
    const int32_t row = keptInside(start.row, engine.rows);
    const int32_t column = keptInside(start.column, engine.columns);
    return {row, column, keptInside(start.row + vector.row, engine.rows) - row,
            keptInside(start.column + vector.column, engine.columns) - column};
}

// The offsets span * i / steps for i = 0, 1, ..., rounded toward zero as
// the division does, taken by addition: two 64-bit divisions a sample cost
// more than the rest of the sampling.
class StepOffsets {
public:
    StepOffsets(int32_t span, int32_t steps)
        : sign_(span < 0 ? -1 : 1), whole_(sign_ * (std::abs(span) / steps)),
          part_(std::abs(span) % steps), steps_(steps) {}

    // Taken for every sample: inline in every build, instrumented ones too.
    [[gnu::always_inline]] int32_t offset() const { return offset_; }

    // The quotient grows by the whole part and a carry, the offset with it
    // on the span's side of 0.
    [[gnu::always_inline]] void advance() {
        remainder_ += part_;
        const bool carry = remainder_ >= steps_;
        offset_ += whole_ + (carry ? sign_ : 0);
        remainder_ -= carry ? steps_ : 0;
    }

private:
    int32_t sign_;
    int32_t whole_; // signed
    int32_t part_;
    int32_t steps_;
    int32_t offset_ = 0;
    int32_t remainder_ = 0;
};

// The samples of a segment in steps equal parts, one after the other.
class SegmentSamples {
public:
    SegmentSamples(const DataMatrixDecoder& engine, const FixedSegment& segment, int32_t steps)
        : engine_(engine), segment_(segment), row_(segment.rowSpan, steps),
          column_(segment.columnSpan, steps) {}

    [[gnu::always_inline]] uint8_t next() {
        const uint8_t grey = peek();
        row_.advance();
        column_.advance();
        return grey;
    }

    // The sample next() gives, without moving on.
    [[gnu::always_inline]] uint8_t peek() const {
        const int32_t row = segment_.row + row_.offset();
        const int32_t column = segment_.column + column_.offset();
        // Both ends are kept inside the image, so neither is negative.
        return engine_.rowPointers[static_cast<uint32_t>(row) / kFixedPoint]
                                  [static_cast<uint32_t>(column) / kFixedPoint];
    }

private:
    const DataMatrixDecoder& engine_;
    FixedSegment segment_;
    StepOffsets row_;
    StepOffsets column_;
};

// The samples are first compared with the polarity into a chunk of flags,
// which are then counted sixteen at a time. A flag holds 1 for a matching
// sample; flags[0] is the one before the chunk.
constexpr int32_t kFlagsPerChunk = 1024;
constexpr int32_t kFlagPadding = 16;

// The counts of matching samples and of changes, and the sums of the steps
// i and i * i at which the changes fall.
struct ChangeSums {
    int32_t matching = 0;
    int32_t changes = 0;
    int64_t stepSum = 0;
    int64_t stepSquares = 0;

    // Flags 1 to count of a chunk whose first sample is step first; the
    // flags past count are overwritten.
    void add(uint8_t* flags, int32_t count, int32_t first);
};

#ifdef __SSE2__
constexpr int32_t kVectorBytes = 16;
static_assert(kFlagPadding >= kVectorBytes, "room for the last block of flags");
// Within a chunk the steps j from its start are below 2^10: j fits the
// 16-bit lanes and each 32-bit lane adds at most 4 x 64 products j * j.
static_assert(kFlagsPerChunk <= 1024, "the sums of a chunk fit their lanes");

int32_t sumOfLanes(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(v);
}

int32_t sumOfBytes(__m128i sad) {
    return _mm_cvtsi128_si32(sad) + _mm_cvtsi128_si32(_mm_srli_si128(sad, 8));
}
#endif

void ChangeSums::add(uint8_t* flags, int32_t count, int32_t first) {
    // Sums of the steps j from the chunk's start; the step i = first + j.
    int32_t chunkChanges = 0;
    int64_t sumJ = 0;
    int64_t sumJJ = 0;
#ifdef __SSE2__
    // The padding repeats the last flag: it changes nothing and is taken
    // off the matching count.
    const int32_t blocks = (count + kVectorBytes - 1) / kVectorBytes;
    const int32_t padding = blocks * kVectorBytes - count;
    std::fill(flags + count + 1, flags + count + 1 + padding, flags[count]);
    const __m128i zero = _mm_setzero_si128();
    const __m128i sixteen = _mm_set1_epi16(kVectorBytes);
    __m128i lowSteps = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    __m128i highSteps = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
    __m128i matched = zero, changed = zero, steps = zero, squares = zero;
    for (int32_t b = 0; b < blocks; ++b) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + 1 + b * kVectorBytes));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + b * kVectorBytes));
        const __m128i change = _mm_xor_si128(now, before);
        matched = _mm_add_epi64(matched, _mm_sad_epu8(now, zero));
        changed = _mm_add_epi64(changed, _mm_sad_epu8(change, zero));
        const __m128i low = _mm_unpacklo_epi8(change, zero);
        const __m128i high = _mm_unpackhi_epi8(change, zero);
        steps = _mm_add_epi32(steps, _mm_add_epi32(_mm_madd_epi16(low, lowSteps),
                                                   _mm_madd_epi16(high, highSteps)));
        squares = _mm_add_epi32(
            squares, _mm_add_epi32(_mm_madd_epi16(_mm_mullo_epi16(low, lowSteps), lowSteps),
                                   _mm_madd_epi16(_mm_mullo_epi16(high, highSteps), highSteps)));
        lowSteps = _mm_add_epi16(lowSteps, sixteen);
        highSteps = _mm_add_epi16(highSteps, sixteen);
    }
    matching += sumOfBytes(matched) - padding * flags[count];
    chunkChanges = sumOfBytes(changed);
    sumJ = sumOfLanes(steps);
    sumJJ = sumOfLanes(squares);
#else
    for (int32_t j = 0; j < count; ++j) {
        const int32_t change = flags[j + 1] ^ flags[j];
        matching += flags[j + 1];
        chunkChanges += change;
        sumJ += change * j;
        sumJJ += static_cast<int64_t>(change * j) * j;
    }
#endif
    changes += chunkChanges;
    stepSum += static_cast<int64_t>(first) * chunkChanges + sumJ;
    stepSquares += static_cast<int64_t>(first) * first * chunkChanges + 2 * first * sumJ + sumJJ;
}

bool tooSmall(const DataMatrixDecoder& engine) {
    return engine.rows < 3 || engine.columns < 3;
}

} // namespace

bool liesInside(const DataMatrixDecoder& engine, Point point, float margin) {
    return point.row >= margin && point.row <= engine.rows - 1 - margin &&
           point.column >= margin && point.column <= engine.columns - 1 - margin;
}

LineSample sampleLine(const DataMatrixDecoder& engine, Point start, Point vector, int32_t length) {
    LineSample sample = {length, 0, 0, 0};
    if (length < kLeastSamples || tooSmall(engine))
        return sample;
    SegmentSamples samples(engine, fixedSegment(engine, start, vector), length);
    ChangeSums sums;
    uint8_t flags[kFlagsPerChunk + 1 + kFlagPadding];
    // Before the first sample stands its own colour: no change there.
    bool previous = samples.peek() == engine.polarity;
    for (int32_t first = 0; first <= length; first += kFlagsPerChunk) {
        const int32_t count = std::min(kFlagsPerChunk, length + 1 - first);
        flags[0] = previous ? 1 : 0;
        for (int32_t i = 1; i <= count; ++i)
            flags[i] = samples.next() == engine.polarity ? 1 : 0;
        sums.add(flags, count, first);
        previous = flags[count] != 0;
    }
    sample.matching = sums.matching;
    sample.changes = sums.changes;
    if (sample.changes > 0) {
        const double variance = static_cast<double>(sums.stepSquares) -
                                static_cast<double>(sums.stepSum) * sums.stepSum / sample.changes;
        sample.spread = static_cast<int32_t>(variance * 100 /
                                             (static_cast<double>(length) * length * sample.changes));
    }
    return sample;
}

int32_t countAlongLine(const DataMatrixDecoder& engine, Point start, Point direction,
                       int32_t count, uint8_t low, uint8_t high) {
    if (count < kLeastCountedSamples || tooSmall(engine))
        return 0;
    SegmentSamples samples(engine, fixedSegment(engine, start, direction), count);
    int32_t inRange = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t value = samples.next();
        inRange += value >= low && value <= high ? 1 : 0;
    }
    return inRange;
}

bool goesOnOutward(const DataMatrixDecoder& engine, const LineSample& sample, int32_t least) {
    if (sample.matching < least)
        return false;
    const int32_t limit = engine.config.imageFilter == kMaximumFilter ? sample.length / 8
                                                                      : sample.length * 106 / 256;
    return sample.spread > 2 || sample.matching >= limit;
}

bool goesOnInward(const DataMatrixDecoder& engine, const LineSample& sample, int32_t least) {
    const int32_t limit = engine.config.imageFilter == kMaximumFilter ? sample.length * 4 / 7
                                                                      : sample.length / 2;
    return least >= sample.matching || (sample.spread < 4 && sample.matching <= limit);
}

} // namespace DataMatrix
