#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"

#include <algorithm>
#include <cmath>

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

uint8_t sampleAt(const DataMatrixDecoder& engine, const FixedSegment& s, int32_t step,
                 int32_t steps) {
    const int32_t row = s.row + static_cast<int32_t>(static_cast<int64_t>(s.rowSpan) * step / steps);
    const int32_t column =
        s.column + static_cast<int32_t>(static_cast<int64_t>(s.columnSpan) * step / steps);
    return engine.rowPointers[row / kFixedPoint][column / kFixedPoint];
}

bool tooSmall(const DataMatrixDecoder& engine) {
    return engine.rows < 3 || engine.columns < 3;
}

int32_t pixelIndex(float position, int32_t size) {
    if (!(position >= 0.0f))
        return 0;
    if (position >= static_cast<float>(size - 1))
        return size - 1;
    return static_cast<int32_t>(position);
}

} // namespace

uint8_t greyAt(const DataMatrixDecoder& engine, Point point) {
    return engine.rowPointers[pixelIndex(point.row, engine.rows)]
                             [pixelIndex(point.column, engine.columns)];
}

bool liesInside(const DataMatrixDecoder& engine, Point point, float margin) {
    return point.row >= margin && point.row <= engine.rows - 1 - margin &&
           point.column >= margin && point.column <= engine.columns - 1 - margin;
}

LineSample sampleLine(const DataMatrixDecoder& engine, Point start, Point vector, int32_t length) {
    LineSample sample = {length, 0, 0, 0};
    if (length < kLeastSamples || tooSmall(engine))
        return sample;
    const FixedSegment segment = fixedSegment(engine, start, vector);
    int64_t stepSum = 0;
    int64_t stepSquares = 0;
    bool previous = false;
    for (int32_t i = 0; i <= length; ++i) {
        const bool matching = sampleAt(engine, segment, i, length) == engine.polarity;
        sample.matching += matching ? 1 : 0;
        if (i > 0 && matching != previous) {
            ++sample.changes;
            stepSum += i;
            stepSquares += static_cast<int64_t>(i) * i;
        }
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
    const FixedSegment segment = fixedSegment(engine, start, direction);
    int32_t inRange = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t value = sampleAt(engine, segment, i, count);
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
