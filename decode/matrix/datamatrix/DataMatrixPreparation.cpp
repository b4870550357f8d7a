/*
 * Brings the working image into the state each search path expects, changing it in place through
 * engine.rowPointers. prepareWorkingImage comes first and applies the configured filter and
 * halving; prepareStandardSearch or prepareDotPeenedSearch then ends in the same thresholding and
 * binarisation. The dot-peened path needs engine.quarterBuffer, which first holds the 2 x 2 means
 * and later the closed edge image. A false from one step ends the whole chain. The two shift
 * functions let the near-miss retry map working pixels back to the caller's.
 */
#include "decode/matrix/datamatrix/DataMatrixPreparation.h"

#include "decode/matrix/datamatrix/DataMatrixBinarisation.h"
#include "decode/matrix/datamatrix/DataMatrixDots.h"
#include "decode/matrix/datamatrix/DataMatrixImageFilters.h"
#include "decode/matrix/datamatrix/DataMatrixTileStatistics.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DataMatrix {

namespace {

// The first five are values of config.imageFilter, the next belongs to config.speedMode and the
// last to config.readMode, which is why 1 and 2 occur twice.
constexpr int32_t kBackgroundFlattening = 1;
constexpr int32_t kRecursiveUnsharp = 2;
constexpr int32_t kFiveByFiveSharpening = 3;
constexpr int32_t kAdaptiveSharpening = 4;
constexpr int32_t kTwoByTwoMaximum = 5;
constexpr int32_t kHalfResolution = 1;
constexpr int32_t kDespeckledReading = 2;
constexpr float kThresholdFraction = 0.13f;
constexpr float kMaximumFilterThresholdFraction = 0.165f;

// Keeps every second pixel of every second row, in whole groups of four.
bool halveImage(DataMatrixDecoder& engine) {
    // 103 rows become 103 / 8 * 4 = 48. Working in place is possible because row i and pixel j are
    // read from 2 * i and 2 * j, never from a place already overwritten.
    const int32_t rows = engine.rows / 8 * 4;
    const int32_t columns = engine.columns / 8 * 4;
    for (int32_t i = 0; i < rows; ++i) {
        uint8_t* row = engine.rowPointers[i];
        const uint8_t* source = engine.rowPointers[2 * i];
        for (int32_t j = 0; j < columns; ++j)
            row[j] = source[2 * j];
        if (engine.timer.workCheckpoint(columns, kWorkPerClockRead))
            return false;
    }
    // The size changes only once all rows are done, so a time-out leaves the old one.
    engine.rows = rows;
    engine.columns = columns;
    return true;
}

bool applyImageFilter(DataMatrixDecoder& engine) {
    switch (engine.config.imageFilter) {
    case kBackgroundFlattening:
        return flattenBackground(engine);
    case kRecursiveUnsharp:
        return unsharpRecursively(engine);
    case kFiveByFiveSharpening:
        return sharpenFiveByFive(engine);
    case kAdaptiveSharpening:
        return sharpenAdaptively(engine);
    // The 2 x 2 maximum also ends here, as prepareWorkingImage has already run it before the
    // halving.
    default:
        return true;
    }
}

#ifdef __SSE2__
constexpr int32_t kMeansPerStep = 8;

// Eight means from block j on: each 16-bit lane adds the pair of one row.
__m128i eightBlockMeans(const uint8_t* top, const uint8_t* bottom, int32_t j) {
    const __m128i evenBytes = _mm_set1_epi16(0x00FF);
    const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * j));
    const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * j));
    // Four bytes add up to at most 1020, which fits a 16-bit lane, and the shift by 2 rounds down
    // just as the scalar division by 4 does.
    const __m128i sums = _mm_add_epi16(
        _mm_add_epi16(_mm_and_si128(upper, evenBytes), _mm_srli_epi16(upper, 8)),
        _mm_add_epi16(_mm_and_si128(lower, evenBytes), _mm_srli_epi16(lower, 8)));
    const __m128i means = _mm_srli_epi16(sums, 2);
    return _mm_packus_epi16(means, means);
}
#endif

// The means of a row of count 2 x 2 blocks.
void blockMeansOfRow(const uint8_t* top, const uint8_t* bottom, int32_t count, uint8_t* means) {
#ifdef __SSE2__
    if (count >= kMeansPerStep) {
        for (int32_t j = 0; j < count - kMeansPerStep; j += kMeansPerStep)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(means + j), eightBlockMeans(top, bottom, j));
        // The last step is aligned to the end of the row and may overlap the one before: for 20
        // blocks the steps start at 0, 8 and 12, and blocks 12 to 15 are simply written twice.
        // This keeps reads and writes within the row without a scalar remainder.
        const int32_t last = count - kMeansPerStep;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(means + last), eightBlockMeans(top, bottom, last));
        return;
    }
#endif
    for (int32_t j = 0; j < count; ++j)
        means[j] = static_cast<uint8_t>(
            (top[2 * j] + bottom[2 * j] + top[2 * j + 1] + bottom[2 * j + 1]) / 4);
}

// The mean of each 2 x 2 block, for the dot-peened path.
bool fillQuarterImage(DataMatrixDecoder& engine) {
    // 100 rows give 49 rows of means. The rows are packed at a stride of the reduced column count,
    // not of engine.columns.
    const int32_t rows = engine.rows / 2 - 1;
    const int32_t columns = std::max(engine.columns / 2 - 1, 0);
    for (int32_t i = 0; i < rows; ++i) {
        blockMeansOfRow(engine.rowPointers[2 * i], engine.rowPointers[2 * i + 1], columns,
                        engine.quarterBuffer + static_cast<size_t>(i) * columns);
        if (engine.timer.workCheckpoint(columns, kWorkPerClockRead))
            return false;
    }
    return true;
}

bool thresholdAndBinarise(DataMatrixDecoder& engine) {
    return measureTiles(engine) && spreadThresholds(engine) && binarise(engine);
}

// The near-miss retry of the dot-peened path stretches the closed edge
// image, which the quarter-size image is no longer needed for.
void keepEdgeImage(DataMatrixDecoder& engine) {
    // Rows are now packed at engine.columns, the stride retrySourceRow reads them with, so the
    // buffer must hold rows * columns bytes. The 2 x 2 means are lost from here on.
    for (int32_t r = 0; r < engine.rows; ++r)
        std::memcpy(engine.quarterBuffer + static_cast<size_t>(r) * engine.columns,
                    engine.rowPointers[r], static_cast<size_t>(engine.columns));
}

} // namespace

bool prepareWorkingImage(DataMatrixDecoder& engine) {
    layTileGrid(engine.tileGrid, engine.rows, engine.columns);
    engine.thresholdFraction = kThresholdFraction;
    // The maximum filter runs before the halving, hence its shift counts in pixels of the image as
    // passed.
    if (engine.config.imageFilter == kTwoByTwoMaximum) {
        engine.thresholdFraction = kMaximumFilterThresholdFraction;
        if (!takeTwoByTwoMaximum(engine))
            return false;
    }
    if (engine.config.speedMode == kHalfResolution && !halveImage(engine))
        return false;
    if (!applyImageFilter(engine))
        return false;
    // Comes after the filters, so the means are those of the filtered image; without a buffer the
    // step is left out.
    if (engine.quarterBuffer != nullptr && !fillQuarterImage(engine))
        return false;
    return !engine.timer.checkpoint();
}

int32_t sharpeningShift(const DataMatrixDecoder& engine) {
    // A shift of 2 means that working pixel (r, c) stems from the caller's (r + 2, c + 2).
    if (engine.config.imageFilter == kFiveByFiveSharpening)
        return 2;
    // The adaptive filter moves the image by its level.
    return engine.config.imageFilter == kAdaptiveSharpening ? engine.sharpeningLevel : 0;
}

int32_t maximumShift(const DataMatrixDecoder& engine) {
    return engine.config.imageFilter == kTwoByTwoMaximum ? 1 : 0;
}

bool prepareStandardSearch(DataMatrixDecoder& engine) {
    if (engine.config.readMode == kDespeckledReading && !despeckle(engine))
        return false;
    return thresholdAndBinarise(engine);
}

bool prepareDotPeenedSearch(DataMatrixDecoder& engine) {
    // The edge image has to be kept after closeDots and before binarisation, since the retry
    // stretches grey levels of the closed image.
    if (!makeEdgeImage(engine) || !measureDots(engine) || !closeDots(engine))
        return false;
    keepEdgeImage(engine);
    return thresholdAndBinarise(engine);
}

} // namespace DataMatrix
