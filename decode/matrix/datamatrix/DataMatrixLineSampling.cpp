#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
        : sign_(span < 0 ? -1 : 1), whole_(std::abs(span) / steps), part_(std::abs(span) % steps),
          steps_(steps) {}

    // Taken for every sample: inline in every build, instrumented ones too.
    [[gnu::always_inline]] int32_t offset() const { return sign_ * quotient_; }

    [[gnu::always_inline]] void advance() {
        remainder_ += part_;
        const int32_t carry = remainder_ >= steps_ ? 1 : 0;
        quotient_ += whole_ + carry;
        remainder_ -= carry * steps_;
    }

private:
    int32_t sign_;
    int32_t whole_;
    int32_t part_;
    int32_t steps_;
    int32_t quotient_ = 0;
    int32_t remainder_ = 0;
};

// The samples of a segment in steps equal parts, one after the other.
class SegmentSamples {
public:
    SegmentSamples(const DataMatrixDecoder& engine, const FixedSegment& segment, int32_t steps)
        : engine_(engine), segment_(segment), row_(segment.rowSpan, steps),
          column_(segment.columnSpan, steps) {}

    [[gnu::always_inline]] uint8_t next() {
        const int32_t row = segment_.row + row_.offset();
        const int32_t column = segment_.column + column_.offset();
        row_.advance();
        column_.advance();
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
    int64_t stepSum = 0;
    int64_t stepSquares = 0;
    bool previous = false;
    for (int32_t i = 0; i <= length; ++i) {
        const bool matching = samples.next() == engine.polarity;
        sample.matching += matching ? 1 : 0;
        // Counted without a branch: a change of colour is as likely as none.
        const int32_t changed = static_cast<int32_t>((i > 0) & (matching != previous));
        sample.changes += changed;
        stepSum += changed * i;
        stepSquares += static_cast<int64_t>(changed * i) * i;
        previous = matching;
    }
    if (sample.changes > 0) {
        const double variance =
            static_cast<double>(stepSquares) - static_cast<double>(stepSum) * stepSum / sample.changes;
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
