#include "decode/matrix/datamatrix/DataMatrixImageFilters.h"

#include "decode/matrix/datamatrix/DataMatrixAllocation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DataMatrix {

namespace {

constexpr int32_t kBlock = 8;
constexpr int32_t kLevels = 257;
constexpr int32_t kFarStep = 5;
constexpr int32_t kLeastEdgeLevel = 11;

uint8_t clampToGrey(int32_t value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

int32_t at(const DataMatrixDecoder& engine, int32_t r, int32_t c) {
    return engine.rowPointers[r][c];
}

// A kernel of weights by offset; its sum is 8.
struct Weight {
    int8_t row;
    int8_t column;
    int8_t weight;
};

// A kernel's sums over grey values stay within 16 bits, so they are summed
// sixteen bits a lane.
template <size_t N> constexpr bool sumsFitSixteenBits(const Weight (&kernel)[N]) {
    int32_t positive = 0;
    int32_t negative = 0;
    for (const Weight& w : kernel)
        (w.weight > 0 ? positive : negative) += w.weight;
    return positive * 255 <= INT16_MAX && negative * 255 >= INT16_MIN;
}

#ifdef __SSE2__
constexpr int32_t kVectorBytes = 16;
constexpr int32_t kHalfVector = 8;

__m128i loadBytes(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void storeBytes(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Sixteen results of the kernel centred from column centre on: the sums in
// two halves of eight lanes, over 8 and cut to grey values.
template <size_t N>
__m128i convolveSixteen(const uint8_t* const (&window)[5], const Weight (&kernel)[N],
                        int32_t centre) {
    const __m128i zero = _mm_setzero_si128();
    __m128i low = zero;
    __m128i high = zero;
    for (const Weight& w : kernel) {
        const __m128i grey = loadBytes(window[w.row + 2] + centre + w.column);
        const __m128i weight = _mm_set1_epi16(w.weight);
        low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(grey, zero), weight));
        high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(grey, zero), weight));
    }
    // A negative sum shifted down stays negative and is cut to 0, as its
    // quotient is.
    return _mm_packus_epi16(_mm_srai_epi16(low, 3), _mm_srai_epi16(high, 3));
}
#endif

// One row of the kernel's results over the rows of window (rows -2 to 2
// around the centres' row), landing on target, reach columns left of each
// centre. Target is the window's row -reach: a result there is written
// after every read of the pixels under it. In sixteens the last sixteen are
// taken first, before anything lands, and each sixteen lands left of what
// the next reads.
template <size_t N>
void convolveRow(const uint8_t* const (&window)[5], const Weight (&kernel)[N], int32_t reach,
                 int32_t width, uint8_t* target) {
#ifdef __SSE2__
    if (width >= kVectorBytes) {
        const __m128i last = convolveSixteen(window, kernel, width - kVectorBytes + reach);
        for (int32_t j = 0; j < width - kVectorBytes; j += kVectorBytes)
            storeBytes(target + j, convolveSixteen(window, kernel, j + reach));
        storeBytes(target + width - kVectorBytes, last);
        return;
    }
#endif
    for (int32_t j = 0; j < width; ++j) {
        int32_t sum = 0;
        for (const Weight& w : kernel)
            sum += w.weight * window[w.row + 2][j + reach + w.column];
        target[j] = clampToGrey(sum / 8);
    }
}

// Runs the kernel over every pixel it fits around and writes each result
// reach pixels up and to the left, where no later pixel reads.
template <size_t N>
bool convolveInPlace(DataMatrixDecoder& engine, const Weight (&kernel)[N], int32_t reach) {
    uint8_t* const* rows = engine.rowPointers;
    const int32_t width = engine.columns - 2 * reach;
    for (int32_t r = reach; r < engine.rows - reach; ++r) {
        const uint8_t* window[5] = {};
        for (int32_t k = -reach; k <= reach; ++k)
            window[k + 2] = rows[r + k];
        convolveRow(window, kernel, reach, width, rows[r - reach]);
        if (engine.timer.checkpoint())
            return false;
    }
    return true;
}

constexpr Weight kFiveByFive[] = {
    {0, 0, 28},   {-1, 0, 1},   {1, 0, 1},    {0, -1, 1},   {0, 1, 1},
    {-1, -2, -1}, {-1, 2, -1},  {1, -2, -1},  {1, 2, -1},   {-2, -1, -1},
    {-2, 1, -1},  {2, -1, -1},  {2, 1, -1},   {-2, 0, -2},  {2, 0, -2},
    {0, -2, -2},  {0, 2, -2},   {-2, -2, -2}, {-2, 2, -2},  {2, -2, -2},
    {2, 2, -2}};

constexpr Weight kThreeByThree[] = {{0, 0, 16},  {-1, -1, -1}, {-1, 0, -1}, {-1, 1, -1},
                                    {0, -1, -1}, {0, 1, -1},   {1, -1, -1}, {1, 0, -1},
                                    {1, 1, -1}};

constexpr Weight kFiveByFiveWide[] = {
    {0, 0, 36},   {-1, -1, -1}, {-1, 1, -1},  {1, -1, -1},  {1, 1, -1},   {-2, 0, -2},
    {2, 0, -2},   {0, -2, -2},  {0, 2, -2},   {-1, -2, -2}, {-1, 2, -2},  {1, -2, -2},
    {1, 2, -2},   {-2, -1, -2}, {-2, 1, -2},  {2, -1, -2},  {2, 1, -2}};

static_assert(sumsFitSixteenBits(kFiveByFive) && sumsFitSixteenBits(kThreeByThree) &&
              sumsFitSixteenBits(kFiveByFiveWide));

// Histograms of the image's edges over its central half.
struct EdgeHistograms {
    uint32_t (&steps)[kLevels];    // the larger neighbour step, along each axis
    uint32_t (&extrema)[kLevels];  // the same where the pixel is a local extremum
    uint32_t (&far)[kLevels];      // the larger step over five pixels
};

void addAxis(EdgeHistograms& h, int32_t before, int32_t centre, int32_t after) {
    const int32_t first = before - centre;
    const int32_t second = centre - after;
    const int32_t larger = std::max(std::abs(first), std::abs(second));
    ++h.steps[larger];
    if ((first > 0 && second < 0) || (first < 0 && second > 0))
        ++h.extrema[larger];
}

void fillEdgeHistograms(const DataMatrixDecoder& engine, EdgeHistograms& h) {
    const int32_t rows = engine.rows;
    const int32_t columns = engine.columns;
    for (int32_t r = rows / 4; r < 3 * rows / 4 && r + kFarStep < rows; r += 2) {
        for (int32_t c = columns / 4; c < 3 * columns / 4 && c + kFarStep < columns; c += 2) {
            const int32_t centre = at(engine, r, c);
            addAxis(h, at(engine, r - 1, c), centre, at(engine, r + 1, c));
            addAxis(h, at(engine, r, c - 1), centre, at(engine, r, c + 1));
            ++h.far[std::max(std::abs(at(engine, r - kFarStep, c) - at(engine, r + kFarStep, c)),
                             std::abs(at(engine, r, c - kFarStep) - at(engine, r, c + kFarStep)))];
        }
    }
}

// The level, going down from top, at which the histogram's sum first
// passes the count; 0 when it never does.
int32_t levelReaching(const uint32_t (&histogram)[kLevels], int32_t top, uint32_t count,
                      bool orMore) {
    uint32_t sum = 0;
    for (int32_t level = top; level >= 0; --level) {
        sum += histogram[level];
        if (orMore ? sum >= count : sum > count)
            return level;
    }
    return 0;
}

} // namespace

namespace {

// The sum of the block of kBlock x kBlock pixels from (top, left).
int32_t blockSum(const DataMatrixDecoder& engine, int32_t top, int32_t left) {
    int32_t sum = 0;
#ifdef __SSE2__
    static_assert(kBlock == kHalfVector, "a block's row is one half vector");
    __m128i sums = _mm_setzero_si128();
    for (int32_t r = top; r < top + kBlock; ++r) {
        const __m128i grey =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(engine.rowPointers[r] + left));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(grey, _mm_setzero_si128()));
    }
    sum = _mm_cvtsi128_si32(sums);
#else
    for (int32_t r = top; r < top + kBlock; ++r) {
        const uint8_t* row = engine.rowPointers[r] + left;
        for (int32_t c = 0; c < kBlock; ++c)
            sum += row[c];
    }
#endif
    return sum;
}

// A row of a block's pixels less its background, blended along the row
// from leftMean to rightMean: each is the upper and the lower mean blended
// by the row's place in the block, kBlock times a mean.
void flattenBlockRow(uint8_t* pixels, int32_t leftMean, int32_t rightMean) {
#ifdef __SSE2__
    // Means blended by k stay within 8 x 255 and the background's
    // numerator within 64 x 255: 16 bits.
    const __m128i towardsRight = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i fromLeft = _mm_sub_epi16(_mm_set1_epi16(kBlock), towardsRight);
    const __m128i background = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_set1_epi16(static_cast<int16_t>(leftMean)), fromLeft),
                      _mm_mullo_epi16(_mm_set1_epi16(static_cast<int16_t>(rightMean)), towardsRight)),
        6);
    const __m128i grey = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels)), _mm_setzero_si128());
    const __m128i flat = _mm_sub_epi16(_mm_slli_epi16(grey, 1), background);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(flat, flat));
#else
    for (int32_t l = 0; l < kBlock; ++l) {
        const int32_t background = ((kBlock - l) * leftMean + l * rightMean) / (kBlock * kBlock);
        pixels[l] = clampToGrey(2 * pixels[l] - background);
    }
#endif
}

} // namespace

bool flattenBackground(DataMatrixDecoder& engine) {
    const int32_t blockRows = engine.rows / kBlock;
    const int32_t blockColumns = engine.columns / kBlock;
    if (blockRows < 4 || blockColumns < 4)
        return true;
    auto* means = allocateArray<int32_t>(static_cast<size_t>(blockRows) * blockColumns);
    if (means == nullptr)
        return false;
    const auto mean = [&](int32_t i, int32_t j) -> int32_t& { return means[i * blockColumns + j]; };
    for (int32_t i = 1; i <= blockRows - 2; ++i) {
        for (int32_t j = 1; j <= blockColumns - 2; ++j)
            mean(i, j) = blockSum(engine, kBlock * i - 4, kBlock * j - 4) / (kBlock * kBlock);
    }
    // The background of pixel (k, l) of block (i, j) is the four means
    // around weighted by nearness: ((8 - k) (8 - l) m(i, j) + k (8 - l)
    // m(i + 1, j) + (8 - k) l m(i, j + 1) + k l m(i + 1, j + 1)) / 64.
    for (int32_t i = 1; i <= blockRows - 3; ++i) {
        for (int32_t j = 1; j <= blockColumns - 3; ++j) {
            for (int32_t k = 0; k < kBlock; ++k) {
                flattenBlockRow(engine.rowPointers[kBlock * i + k] + kBlock * j,
                                (kBlock - k) * mean(i, j) + k * mean(i + 1, j),
                                (kBlock - k) * mean(i, j + 1) + k * mean(i + 1, j + 1));
            }
        }
        // Out of time: the image stays as flattened so far.
        if (engine.timer.workCheckpoint(blockColumns * kBlock * kBlock, kWorkPerClockRead))
            break;
    }
    release(means);
    return true;
}

bool unsharpRecursively(DataMatrixDecoder& engine) {
    const int32_t rows = engine.rows;
    const int32_t columns = engine.columns;
    if (rows == 0 || columns == 0)
        return true;
    auto* smooth = allocateArray<int32_t>(static_cast<size_t>(rows) * columns);
    auto* forward = allocateArray<int32_t>(static_cast<size_t>(columns));
    if (smooth == nullptr || forward == nullptr) {
        release(smooth);
        release(forward);
        return false;
    }
    const auto s = [&](int32_t r, int32_t c) -> int32_t& {
        return smooth[static_cast<size_t>(r) * columns + c];
    };
    bool inTime = true;
    for (int32_t r = 0; r < rows && inTime; ++r) {
        const uint8_t* row = engine.rowPointers[r];
        forward[0] = row[0];
        for (int32_t c = 1; c < columns; ++c)
            forward[c] = (row[c] + 3 * forward[c - 1]) / 4;
        if (r == 0) {
            std::memcpy(&s(0, 0), forward, sizeof(int32_t) * static_cast<size_t>(columns));
        } else {
            const int32_t* above = &s(r - 1, 0);
            int32_t* smoothRow = &s(r, 0);
            int32_t backward = row[columns - 1];
            for (int32_t c = columns - 1; c >= 0; --c) {
                if (c < columns - 1)
                    backward = (row[c] + 3 * backward) / 4;
                smoothRow[c] = ((backward + forward[c]) / 2 + 3 * above[c]) / 4;
            }
        }
        inTime = !engine.timer.workCheckpoint(columns, kWorkPerClockRead);
    }
    for (int32_t c = 0; c < columns && inTime; ++c) {
        int32_t upward = s(rows - 1, c);
        for (int32_t r = rows - 2; r >= 0; --r) {
            upward = (s(r, c) + 3 * upward) / 4;
            uint8_t& pixel = engine.rowPointers[r][c];
            pixel = clampToGrey(2 * pixel - (upward + s(r, c)) / 2);
        }
        engine.rowPointers[rows - 1][c] = clampToGrey(s(rows - 1, c));
        inTime = !engine.timer.workCheckpoint(rows, kWorkPerClockRead);
    }
    release(smooth);
    release(forward);
    return inTime;
}

bool sharpenFiveByFive(DataMatrixDecoder& engine) {
    return convolveInPlace(engine, kFiveByFive, 2);
}

bool sharpenAdaptively(DataMatrixDecoder& engine) {
    engine.sharpeningLevel = 0;
    if (engine.rows / 4 <= 4 || engine.columns / 4 <= 4)
        return true;
    auto& histograms = engine.sharpeningHistograms;
    for (auto& histogram : histograms)
        std::fill(std::begin(histogram), std::end(histogram), 0u);
    EdgeHistograms h = {histograms[0], histograms[1], histograms[2]};
    fillEdgeHistograms(engine, h);
    const int32_t edge = levelReaching(h.far, kLevels - 2, 5, true);
    if (edge < kLeastEdgeLevel + 1)
        return false;
    const int32_t steps = levelReaching(h.steps, edge, 4, false);
    const int32_t extrema = levelReaching(h.extrema, edge, 9, false);
    int32_t level = 0;
    if (extrema < edge / 3)
        level = extrema * 1.44f > steps || steps < edge / 3 ? 2 : 1;
    if (engine.timer.checkpoint())
        return false;
    engine.sharpeningLevel = level;
    if (level == 1)
        return convolveInPlace(engine, kThreeByThree, 1);
    if (level == 2)
        return convolveInPlace(engine, kFiveByFiveWide, 2);
    return true;
}

namespace {

// The brighter of each pixel of a and the one at its right, for count
// pixels; out is not a.
void takeBrighterOfPairs(const uint8_t* a, int32_t count, uint8_t* out) {
#ifdef __SSE2__
    if (count >= kVectorBytes) {
        const __m128i last = _mm_max_epu8(loadBytes(a + count - kVectorBytes),
                                          loadBytes(a + count - kVectorBytes + 1));
        for (int32_t c = 0; c < count - kVectorBytes; c += kVectorBytes)
            storeBytes(out + c, _mm_max_epu8(loadBytes(a + c), loadBytes(a + c + 1)));
        storeBytes(out + count - kVectorBytes, last);
        return;
    }
#endif
    for (int32_t c = 0; c < count; ++c)
        out[c] = a[c] > a[c + 1] ? a[c] : a[c + 1];
}

// The brighter of a and b, pixel by pixel.
void takeBrighter(const uint8_t* a, const uint8_t* b, int32_t count, uint8_t* out) {
    int32_t c = 0;
#ifdef __SSE2__
    for (; c + kVectorBytes <= count; c += kVectorBytes)
        storeBytes(out + c, _mm_max_epu8(loadBytes(a + c), loadBytes(b + c)));
#endif
    for (; c < count; ++c)
        out[c] = a[c] > b[c] ? a[c] : b[c];
}

} // namespace

bool takeTwoByTwoMaximum(DataMatrixDecoder& engine) {
    uint8_t columnMaxima[kDataMatrixMaxColumns];
    for (int32_t r = 1; r < engine.rows; ++r) {
        uint8_t* above = engine.rowPointers[r - 1];
        // The brighter of each column's pair first: the row above is then
        // written from pixels no longer read.
        takeBrighter(above, engine.rowPointers[r], engine.columns, columnMaxima);
        takeBrighterOfPairs(columnMaxima, engine.columns - 1, above);
        if (engine.timer.workCheckpoint(engine.columns, kWorkPerClockRead))
            return false;
    }
    return true;
}

namespace {

constexpr int32_t kDespeckleSide = 5;
constexpr int32_t kDespeckleArea = kDespeckleSide * kDespeckleSide;
// How far four times a pixel may lie from the sum of the four beside it on
// a line.
constexpr int32_t kLineSpeckleStep = 512;

// Quotients by 25 of block sums and by 5 of line sums as the high half of
// a 16-bit product (and a further halving for 25), exact over the sums'
// ranges.
constexpr uint16_t kTwentyFifthTimes131072 = 5243;
constexpr uint16_t kFifthTimes65536 = 13108;

constexpr bool dividesExactly(uint32_t multiplier, int32_t shift, uint32_t divisor, uint32_t most) {
    for (uint32_t x = 0; x <= most; ++x)
        if ((x * multiplier) >> shift != x / divisor)
            return false;
    return true;
}

static_assert(dividesExactly(kTwentyFifthTimes131072, 17, kDespeckleArea, kDespeckleArea * 255));
static_assert(dividesExactly(kFifthTimes65536, 16, 5, 5 * 255));

// The sums of each column's five pixels, for count columns.
void sumColumnsOfFive(const uint8_t* const (&block)[kDespeckleSide], int32_t count,
                      uint16_t* sums) {
    int32_t x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; x + kVectorBytes <= count; x += kVectorBytes) {
        __m128i low = zero;
        __m128i high = zero;
        for (const uint8_t* row : block) {
            const __m128i grey = loadBytes(row + x);
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(grey, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(grey, zero));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x + kHalfVector), high);
    }
#endif
    for (; x < count; ++x)
        sums[x] = static_cast<uint16_t>(block[0][x] + block[1][x] + block[2][x] + block[3][x] +
                                        block[4][x]);
}

#ifdef __SSE2__
// Eight despeckle values from block j on.
__m128i despeckleEight(const uint16_t* columnSums, const uint8_t* centres, int32_t j,
                       __m128i limit) {
    __m128i sum = _mm_setzero_si128();
    for (int32_t k = 0; k < kDespeckleSide; ++k)
        sum = _mm_add_epi16(sum,
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(columnSums + j + k)));
    const __m128i pixel = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(centres + j)), _mm_setzero_si128());
    const __m128i difference =
        _mm_sub_epi16(_mm_mullo_epi16(pixel, _mm_set1_epi16(kDespeckleArea)), sum);
    const __m128i near =
        _mm_and_si128(_mm_cmplt_epi16(difference, limit),
                      _mm_cmpgt_epi16(difference, _mm_sub_epi16(_mm_setzero_si128(), limit)));
    const __m128i mean =
        _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(kTwentyFifthTimes131072)), 1);
    return _mm_or_si128(_mm_and_si128(near, pixel), _mm_andnot_si128(near, mean));
}
#endif

// The despeckle of a row of 5 x 5 blocks whose five rows start at the
// block's left column: a pixel far from its block's mean takes the mean.
void despeckleBlocks(const uint8_t* const (&block)[kDespeckleSide], int32_t count, int32_t limit,
                     uint8_t* values) {
    uint16_t columnSums[kDataMatrixMaxColumns];
    sumColumnsOfFive(block, count + kDespeckleSide - 1, columnSums);
    const uint8_t* centres = block[2] + 2;
#ifdef __SSE2__
    if (count >= kHalfVector) {
        const __m128i limits = _mm_set1_epi16(static_cast<int16_t>(limit));
        const auto land = [&](int32_t j) {
            const __m128i eight = despeckleEight(columnSums, centres, j, limits);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(values + j),
                             _mm_packus_epi16(eight, eight));
        };
        for (int32_t j = 0; j < count - kHalfVector; j += kHalfVector)
            land(j);
        land(count - kHalfVector);
        return;
    }
#endif
    for (int32_t j = 0; j < count; ++j) {
        const int32_t sum = columnSums[j] + columnSums[j + 1] + columnSums[j + 2] +
                            columnSums[j + 3] + columnSums[j + 4];
        const int32_t pixel = centres[j];
        values[j] = static_cast<uint8_t>(
            std::abs(kDespeckleArea * pixel - sum) < limit ? pixel : sum / kDespeckleArea);
    }
}

// Block columns a pass goes through in time: the pass checks the time after
// each column of blocks. True in *inTime when the time is not up.
int32_t blockColumnsInTime(DataMatrixDecoder& engine, bool& inTime) {
    const int32_t blockColumns = std::max(engine.columns - (kDespeckleSide - 1), 0);
    inTime = true;
    for (int32_t k = 0; k < blockColumns; ++k) {
        if (engine.timer.workCheckpoint(engine.rows * kDespeckleArea, kWorkPerClockRead)) {
            inTime = false;
            return k + 1;
        }
    }
    return blockColumns;
}

// One pass of the 5 x 5 despeckle, from one corner towards the other, column
// by column: each block's result lands two pixels behind its centre, where
// the pass no longer reads, so every block reads the image as it stood
// before the pass. That lets the pass go by rows, each row of results
// landing on the row of blocks' last row behind it; a pass out of time
// leaves the columns it went through.
bool despecklePass(DataMatrixDecoder& engine, bool forward, int32_t limit) {
    bool inTime = true;
    const int32_t count = blockColumnsInTime(engine, inTime);
    if (count == 0)
        return inTime;
    const int32_t rows = engine.rows;
    const int32_t behind = forward ? 2 : -2; // from a result to its block's centre
    const int32_t firstColumn = forward ? 0 : engine.columns - count;
    uint8_t values[kDataMatrixMaxColumns];
    for (int32_t k = 0; k < rows - (kDespeckleSide - 1); ++k) {
        const int32_t row = forward ? k : rows - 1 - k;
        const uint8_t* block[kDespeckleSide];
        for (int32_t i = 0; i < kDespeckleSide; ++i)
            block[i] = engine.rowPointers[row + behind - 2 + i] + firstColumn + behind - 2;
        despeckleBlocks(block, count, limit, values);
        std::memcpy(engine.rowPointers[row] + firstColumn, values, static_cast<size_t>(count));
    }
    return inTime;
}

#ifdef __SSE2__
// Eight despeckle values of the lines, from 16-bit lanes.
__m128i despeckleAcrossEight(const __m128i (&line)[kDespeckleSide]) {
    const __m128i sides =
        _mm_add_epi16(_mm_add_epi16(line[0], line[1]), _mm_add_epi16(line[3], line[4]));
    const __m128i pixel = line[2];
    const __m128i difference = _mm_sub_epi16(_mm_slli_epi16(pixel, 2), sides);
    const __m128i bound = _mm_set1_epi16(kLineSpeckleStep);
    const __m128i far =
        _mm_or_si128(_mm_cmpgt_epi16(difference, bound),
                     _mm_cmplt_epi16(difference, _mm_sub_epi16(_mm_setzero_si128(), bound)));
    const __m128i mean =
        _mm_mulhi_epu16(_mm_add_epi16(sides, pixel), _mm_set1_epi16(kFifthTimes65536));
    return _mm_or_si128(_mm_and_si128(far, mean), _mm_andnot_si128(far, pixel));
}

__m128i despeckleAcrossSixteen(const uint8_t* const (&line)[kDespeckleSide], int32_t i) {
    const __m128i zero = _mm_setzero_si128();
    __m128i low[kDespeckleSide];
    __m128i high[kDespeckleSide];
    for (int32_t k = 0; k < kDespeckleSide; ++k) {
        const __m128i grey = loadBytes(line[k] + i);
        low[k] = _mm_unpacklo_epi8(grey, zero);
        high[k] = _mm_unpackhi_epi8(grey, zero);
    }
    return _mm_packus_epi16(despeckleAcrossEight(low), despeckleAcrossEight(high));
}
#endif

// A pixel far from the two pixels on each side along a line takes their
// mean with itself; the lines run along line[0] to line[4], the pixel's
// line being line[2], and are read as they stood before: values is none of
// them.
void despeckleAcrossLines(const uint8_t* const (&line)[kDespeckleSide], int32_t count,
                          uint8_t* values) {
#ifdef __SSE2__
    if (count >= kVectorBytes) {
        for (int32_t i = 0; i < count - kVectorBytes; i += kVectorBytes)
            storeBytes(values + i, despeckleAcrossSixteen(line, i));
        storeBytes(values + count - kVectorBytes,
                   despeckleAcrossSixteen(line, count - kVectorBytes));
        return;
    }
#endif
    for (int32_t i = 0; i < count; ++i) {
        const int32_t sides = line[0][i] + line[1][i] + line[3][i] + line[4][i];
        const int32_t pixel = line[2][i];
        values[i] = static_cast<uint8_t>(
            std::abs(4 * pixel - sides) > kLineSpeckleStep ? (sides + pixel) / 5 : pixel);
    }
}

// Each row from the second to the last but one, along the row: pixels 2 to
// columns - 4.
void despeckleAlongRows(DataMatrixDecoder& engine) {
    const int32_t count = engine.columns - 5;
    uint8_t line[kDataMatrixMaxColumns];
    for (int32_t r = 1; r <= engine.rows - 2 && count > 0; ++r) {
        uint8_t* row = engine.rowPointers[r];
        std::memcpy(line, row, static_cast<size_t>(engine.columns));
        const uint8_t* const shifted[kDespeckleSide] = {line, line + 1, line + 2, line + 3,
                                                        line + 4};
        despeckleAcrossLines(shifted, count, row + 2);
    }
}

// Each column from the second to the last but one, along the column: rows 2
// to rows - 4, taken a row at a time; the two rows above are kept as they
// stood before.
void despeckleAlongColumns(DataMatrixDecoder& engine) {
    const int32_t first = 1;
    const int32_t count = engine.columns - 2;
    if (count <= 0 || engine.rows < 6)
        return;
    uint8_t before[3][kDataMatrixMaxColumns];
    std::memcpy(before[0], engine.rowPointers[0], static_cast<size_t>(engine.columns));
    std::memcpy(before[1], engine.rowPointers[1], static_cast<size_t>(engine.columns));
    for (int32_t r = 2; r <= engine.rows - 4; ++r) {
        uint8_t* row = engine.rowPointers[r];
        uint8_t* kept = before[r % 3];
        std::memcpy(kept, row, static_cast<size_t>(engine.columns));
        const uint8_t* const line[kDespeckleSide] = {
            before[(r - 2) % 3] + first, before[(r - 1) % 3] + first, kept + first,
            engine.rowPointers[r + 1] + first, engine.rowPointers[r + 2] + first};
        despeckleAcrossLines(line, count, row + first);
    }
}

} // namespace

bool despeckle(DataMatrixDecoder& engine) {
    const int32_t rows = engine.rows;
    const int32_t columns = engine.columns;
    if (rows < 10 && columns < 10)
        return true;
    if (!despecklePass(engine, true, 4335) || !despecklePass(engine, false, 4590))
        return false;
    despeckleAlongRows(engine);
    despeckleAlongColumns(engine);
    return !engine.timer.checkpoint();
}

} // namespace DataMatrix
