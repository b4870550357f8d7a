#include "decode/matrix/datamatrix/DataMatrixImageFilters.h"

#include "decode/matrix/datamatrix/DataMatrixAllocation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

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

// Runs the kernel over every pixel it fits around and writes each result
// reach pixels up and to the left, where no later pixel reads.
template <size_t N>
bool convolveInPlace(DataMatrixDecoder& engine, const Weight (&kernel)[N], int32_t reach) {
    for (int32_t r = reach; r < engine.rows - reach; ++r) {
        for (int32_t c = reach; c < engine.columns - reach; ++c) {
            int32_t sum = 0;
            for (const Weight& w : kernel)
                sum += w.weight * at(engine, r + w.row, c + w.column);
            engine.rowPointers[r - reach][c - reach] = clampToGrey(sum / 8);
        }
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
        for (int32_t j = 1; j <= blockColumns - 2; ++j) {
            int32_t sum = 0;
            for (int32_t r = kBlock * i - 4; r < kBlock * i + 4; ++r) {
                for (int32_t c = kBlock * j - 4; c < kBlock * j + 4; ++c)
                    sum += at(engine, r, c);
            }
            mean(i, j) = sum / (kBlock * kBlock);
        }
    }
    for (int32_t i = 1; i <= blockRows - 3; ++i) {
        for (int32_t j = 1; j <= blockColumns - 3; ++j) {
            for (int32_t k = 0; k < kBlock; ++k) {
                uint8_t* row = engine.rowPointers[kBlock * i + k];
                for (int32_t l = 0; l < kBlock; ++l) {
                    const int32_t background =
                        ((kBlock - k) * (kBlock - l) * mean(i, j) + k * (kBlock - l) * mean(i + 1, j) +
                         (kBlock - k) * l * mean(i, j + 1) + k * l * mean(i + 1, j + 1)) /
                        (kBlock * kBlock);
                    uint8_t& pixel = row[kBlock * j + l];
                    pixel = clampToGrey(2 * pixel - background);
                }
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
        forward[0] = at(engine, r, 0);
        for (int32_t c = 1; c < columns; ++c)
            forward[c] = (at(engine, r, c) + 3 * forward[c - 1]) / 4;
        if (r == 0) {
            std::memcpy(&s(0, 0), forward, sizeof(int32_t) * static_cast<size_t>(columns));
        } else {
            int32_t backward = at(engine, r, columns - 1);
            for (int32_t c = columns - 1; c >= 0; --c) {
                if (c < columns - 1)
                    backward = (at(engine, r, c) + 3 * backward) / 4;
                s(r, c) = ((backward + forward[c]) / 2 + 3 * s(r - 1, c)) / 4;
            }
        }
        inTime = !engine.timer.workCheckpoint(columns, kWorkPerClockRead);
    }
    for (int32_t c = 0; c < columns && inTime; ++c) {
        int32_t upward = s(rows - 1, c);
        for (int32_t r = rows - 2; r >= 0; --r) {
            upward = (s(r, c) + 3 * upward) / 4;
            engine.rowPointers[r][c] = clampToGrey(2 * at(engine, r, c) - (upward + s(r, c)) / 2);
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

bool takeTwoByTwoMaximum(DataMatrixDecoder& engine) {
    for (int32_t r = 1; r < engine.rows; ++r) {
        uint8_t* above = engine.rowPointers[r - 1];
        const uint8_t* row = engine.rowPointers[r];
        for (int32_t c = 1; c < engine.columns; ++c)
            above[c - 1] = std::max({above[c - 1], row[c - 1], above[c], row[c]});
        if (engine.timer.workCheckpoint(engine.columns, kWorkPerClockRead))
            return false;
    }
    return true;
}

namespace {

// One pass of the 5 x 5 despeckle, from one corner towards the other: a
// pixel far from its block's mean takes the mean. The result lands two
// pixels behind, where the pass no longer reads.
bool despecklePass(DataMatrixDecoder& engine, bool forward, int32_t limit) {
    const int32_t rows = engine.rows;
    const int32_t columns = engine.columns;
    const int32_t step = forward ? 1 : -1;
    const int32_t firstColumn = forward ? 2 : columns - 3;
    const int32_t firstRow = forward ? 2 : rows - 3;
    for (int32_t c = firstColumn; forward ? c <= columns - 3 : c >= 2; c += step) {
        for (int32_t r = firstRow; forward ? r <= rows - 3 : r >= 2; r += step) {
            int32_t sum = 0;
            for (int32_t dr = -2; dr <= 2; ++dr) {
                for (int32_t dc = -2; dc <= 2; ++dc)
                    sum += at(engine, r + dr, c + dc);
            }
            const int32_t pixel = at(engine, r, c);
            const int32_t value = std::abs(25 * pixel - sum) < limit ? pixel : sum / 25;
            engine.rowPointers[r - 2 * step][c - 2 * step] = static_cast<uint8_t>(value);
        }
        if (engine.timer.workCheckpoint(rows * 25, kWorkPerClockRead))
            return false;
    }
    return true;
}

// A pixel far from the two pixels on each side along a line takes their
// mean with itself; the line is read as it stood before.
template <typename Pixel>
void despeckleLine(int32_t count, Pixel pixel) {
    uint8_t line[kDataMatrixMaxColumns];
    for (int32_t i = 0; i < count; ++i)
        line[i] = pixel(i);
    for (int32_t i = 2; i <= count - 4; ++i) {
        const int32_t sides = line[i - 2] + line[i - 1] + line[i + 1] + line[i + 2];
        if (std::abs(4 * line[i] - sides) > 512)
            pixel(i) = static_cast<uint8_t>((sides + line[i]) / 5);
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
    for (int32_t r = 1; r <= rows - 2; ++r)
        despeckleLine(columns, [&](int32_t c) -> uint8_t& { return engine.rowPointers[r][c]; });
    for (int32_t c = 1; c <= columns - 2; ++c)
        despeckleLine(rows, [&](int32_t r) -> uint8_t& { return engine.rowPointers[r][c]; });
    return !engine.timer.checkpoint();
}

} // namespace DataMatrix
