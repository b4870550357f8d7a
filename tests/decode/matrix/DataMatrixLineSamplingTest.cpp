// Samples along segments of a random image of black and white, against the
// plain form that places each sample by its own division.
#include "DataMatrixHarness.h"

#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace DataMatrixTest;

// Checks the fast sampling of pixels along a line against a plain version of the same rule, which
// works out the place of each sample from scratch. fixedInside turns an end of the segment into
// fixed point, plainSample reads one pixel, and plainLine gathers the counts that sampleLine has
// to return. The image and the segments come from one generator with a fixed seed, so a failure
// repeats at the same k.
constexpr int32_t kRows = 480;
constexpr int32_t kColumns = 752;

// The ends kept a pixel inside the image, in 1/64 pixel.
int32_t fixedInside(float value, int32_t size) {
    // Clamped before rounding: a start row of -40 becomes 1.0, so 64, and one of 519 becomes 478,
    // so 30592.
    return static_cast<int32_t>(std::lround(std::clamp(value, 1.0f, size - 2.0f) * 64));
}

// Sample i of steps from start to start + vector.
uint8_t plainSample(const GreyImage& image, DataMatrix::Point start, DataMatrix::Point vector,
                    int32_t i, int32_t steps) {
    const int32_t row = fixedInside(start.row, kRows);
    const int32_t column = fixedInside(start.column, kColumns);
    const int64_t rowSpan = fixedInside(start.row + vector.row, kRows) - row;
    const int64_t columnSpan = fixedInside(start.column + vector.column, kColumns) - column;
    // The two ends are clamped separately, so a segment running off the image is bent rather than
    // cut short. The inner division rounds towards zero for falling spans too: from 640 with a
    // span of -1, step 1 of 3 stays at 640, pixel 10, where rounding down would give pixel 9.
    return image.pixels[static_cast<size_t>((row + rowSpan * i / steps) / 64) * kColumns +
                        static_cast<size_t>((column + columnSpan * i / steps) / 64)];
}

DataMatrix::LineSample plainLine(const GreyImage& image, DataMatrix::Point start,
                                 DataMatrix::Point vector, int32_t length) {
    DataMatrix::LineSample sample = {length, 0, 0, 0};
    double sum = 0, squares = 0;
    bool previous = false;
    // Both ends are sampled, so there are length + 1 samples.
    for (int32_t i = 0; i <= length; ++i) {
        const bool matching = plainSample(image, start, vector, i, length) == 0;
        sample.matching += matching;
        if (i > 0 && matching != previous) {
            ++sample.changes;
            sum += i;
            squares += static_cast<double>(i) * i;
        }
        previous = matching;
    }
    // The spread is 100 times the variance of the changes' positions over the length squared.
    // Changes at 2 and 8 of 10 give sum 10 and squares 68, so (68 - 50) * 100 / (100 * 2) = 9.
    // Without a change it stays 0, which also avoids dividing by zero.
    if (sample.changes > 0)
        sample.spread =
            static_cast<int32_t>((squares - sum * sum / sample.changes) * 100 /
                                 (static_cast<double>(length) * length * sample.changes));
    return sample;
}

TEST(DataMatrixLineSamplingTest, SamplesAlongSegmentsAsTheirOwnDivisionsPlaceThem) {
    GreyImage image(kRows, kColumns, 0);
    uint32_t state = 7;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat soonest, so the lowest eight are dropped.
        return state >> 8;
    };
    for (uint8_t& pixel : image.pixels)
        pixel = next() % 2 ? 255 : 0;
    Engine engine;
    engine.showImage(image);
    // Segments in every direction, some running off the image, of 5 to 400
    // samples.
    for (int32_t k = 0; k < 3000; ++k) {
        const DataMatrix::Point start = {static_cast<float>(next() % 560) - 40.0f,
                                         static_cast<float>(next() % 840) - 40.0f};
        const DataMatrix::Point vector = {static_cast<float>(next() % 8001) / 10.0f - 400.0f,
                                          static_cast<float>(next() % 8001) / 10.0f - 400.0f};
        const int32_t length = 5 + static_cast<int32_t>(next() % 396);
        const DataMatrix::LineSample fast = DataMatrix::sampleLine(*engine, start, vector, length);
        const DataMatrix::LineSample plain = plainLine(image, start, vector, length);
        ASSERT_EQ(fast.matching, plain.matching) << k;
        ASSERT_EQ(fast.changes, plain.changes) << k;
        ASSERT_EQ(fast.spread, plain.spread) << k;
        // Unlike plainLine, this count leaves out the last sample, and fewer than 11 steps are
        // expected to give 0.
        int32_t white = 0;
        for (int32_t i = 0; i < length; ++i)
            white += plainSample(image, start, vector, i, length) == 255;
        ASSERT_EQ(DataMatrix::countAlongLine(*engine, start, vector, length, 200, 255),
                  length < 11 ? 0 : white)
            << k;
    }
    // The samples are counted in chunks of 1024: counts about the chunks'
    // ends, and sums of steps past a chunk.
    const int32_t longLengths[] = {1022, 1023, 1024, 1025, 2047, 2048, 2049, 3100};
    // Lengths of 1023 and 2047 fill whole chunks, as a line has one sample more than its length.
    for (const int32_t length : longLengths) {
        for (int32_t k = 0; k < 20; ++k) {
            const DataMatrix::Point start = {static_cast<float>(next() % 480),
                                             static_cast<float>(next() % 752)};
            const DataMatrix::Point vector = {static_cast<float>(next() % 9601) / 10.0f - 480.0f,
                                              static_cast<float>(next() % 15041) / 10.0f - 752.0f};
            const DataMatrix::LineSample fast = DataMatrix::sampleLine(*engine, start, vector, length);
            const DataMatrix::LineSample plain = plainLine(image, start, vector, length);
            ASSERT_EQ(fast.matching, plain.matching) << length << ", " << k;
            ASSERT_EQ(fast.changes, plain.changes) << length << ", " << k;
            ASSERT_EQ(fast.spread, plain.spread) << length << ", " << k;
        }
    }
}

} // namespace
