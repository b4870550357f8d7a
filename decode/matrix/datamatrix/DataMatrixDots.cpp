/*
 * Turns a quarter-size grey image into an edge image in place, finds small blobs in it, estimates
 * how far apart they lie and smears them until neighbours join. makeEdgeImage comes first, because
 * it shrinks the stored rows and columns that the later steps read. measureDots reduces the edges
 * to a map of 3 by 3 pixel cells, floods each marked patch into a dot and leaves a pitch and a
 * size allowance on the engine. closeDots works from the difference of those two alone. A false
 * return means that time ran out, and the image or the dots may then be half done.
 */
#include "decode/matrix/datamatrix/DataMatrixDots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DataMatrix {

namespace {

constexpr uint8_t kEdgeLevel = 24;
// The test is strict, so a cell is marked from 7 of its 9 pixels on.
constexpr int32_t kEdgePixelsOfACell = 6;
constexpr int32_t kMostDotCells = 7;
constexpr int32_t kLeastDotsForPitch = 21;
// One less than 49 squared, so a kept distance, cut to a whole number, is at most 48.
constexpr int32_t kFarthestNeighbour = 2400; // squared pixels
constexpr int32_t kNoNeighbour = 1000000;
constexpr int32_t kLeastPitch = 3;
constexpr int32_t kMostPitch = 49;
constexpr int32_t kLeastSizedDots = 7;
// A dot's diameter by its cells in the dot map.
constexpr int32_t kDiameterOfCells[17] = {0, 1, 3, 5, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12};

bool isEdgeCell(const DataMatrixDecoder& engine, int32_t i, int32_t j) {
    int32_t strong = 0;
    // The cell's pixels are centred on (3 i, 3 j). Cell 0 would read row or column -1, so callers
    // start at 1; the last cell of a map of rows / 3 ends at pixel row 3 * (rows / 3) - 2, still
    // inside the image.
    for (int32_t r = 3 * i - 1; r <= 3 * i + 1; ++r) {
        for (int32_t c = 3 * j - 1; c <= 3 * j + 1; ++c)
            strong += engine.rowPointers[r][c] > kEdgeLevel ? 1 : 0;
    }
    return strong > kEdgePixelsOfACell;
}

int32_t markDotMap(DataMatrixDecoder& engine, int32_t mapRows, int32_t mapColumns) {
    // Row and column 0 are cleared too, though the loops below never mark them, so a flood that
    // reaches them finds no old marks.
    for (int32_t i = 0; i < mapRows; ++i)
        std::memset(engine.mapRows[i], 0, static_cast<size_t>(mapColumns));
    int32_t marked = 0;
    for (int32_t i = 1; i < mapRows; ++i) {
        for (int32_t j = 1; j < mapColumns; ++j) {
            if (isEdgeCell(engine, i, j)) {
                engine.mapRows[i][j] = 1;
                ++marked;
            }
        }
    }
    return marked;
}

// Clears the marked cells four-connected to (row, column) and records them
// as a dot when there are few.
void fillDot(DataMatrixDecoder& engine, int32_t row, int32_t column, int32_t mapRows,
             int32_t mapColumns) {
    MapCell* stack = engine.regionStack;
    int32_t depth = 0;
    int32_t cells = 0;
    int32_t rowSum = 0;
    int32_t columnSum = 0;
    // A cell is cleared when it is pushed, not when it is popped, so none enters the stack twice.
    // The map itself serves as the visited list and is used up by the search.
    engine.mapRows[row][column] = 0;
    stack[depth++] = {static_cast<int16_t>(row), static_cast<int16_t>(column)};
    while (depth > 0) {
        const MapCell cell = stack[--depth];
        ++cells;
        rowSum += cell.row;
        columnSum += cell.column;
        const MapCell next[4] = {{cell.row, static_cast<int16_t>(cell.column + 1)},
                                 {cell.row, static_cast<int16_t>(cell.column - 1)},
                                 {static_cast<int16_t>(cell.row + 1), cell.column},
                                 {static_cast<int16_t>(cell.row - 1), cell.column}};
        for (const MapCell& n : next) {
            if (n.row < 0 || n.column < 0 || n.row >= mapRows || n.column >= mapColumns ||
                engine.mapRows[n.row][n.column] == 0)
                continue;
            if (depth == kRegionStackCells)
                return; // too large for a dot anyway
            engine.mapRows[n.row][n.column] = 0;
            stack[depth++] = n;
        }
    }
    if (cells > kMostDotCells)
        return;
    Dot& dot = engine.dots[engine.dotCount++];
    // Multiplying before dividing keeps thirds of a cell: map rows 4, 4 and 5 sum to 13, and 3 *
    // 13 / 3 + 1 gives 14, where a mean cut to 4 first would give 13.
    dot.row = static_cast<int16_t>(3 * rowSum / cells + 1);
    dot.column = static_cast<int16_t>(3 * columnSum / cells + 1);
    dot.cells = static_cast<int16_t>(cells);
    dot.distance = 0;
}

int32_t squaredDistance(const Dot& a, const Dot& b) {
    const int32_t dr = a.row - b.row;
    const int32_t dc = a.column - b.column;
    return dr * dr + dc * dc;
}

// Keeps the dots with a near neighbour and counts their distances.
void keepDotsWithNeighbours(DataMatrixDecoder& engine) {
    std::fill(std::begin(engine.dotDistances), std::end(engine.dotDistances), 0);
    int32_t kept = 0;
    for (int32_t i = 0; i < engine.dotCount; ++i) {
        Dot& dot = engine.dots[i];
        // A distance already set means that an earlier dot chose this one as its nearest, so it is
        // kept without a search and the pair is counted once.
        if (dot.distance == 0) {
            int32_t nearest = kNoNeighbour;
            int32_t found = -1;
            // Only later dots are searched, so the last dot stays only if an earlier one chose it.
            for (int32_t j = i + 1; j < engine.dotCount; ++j) {
                const int32_t d = squaredDistance(dot, engine.dots[j]);
                if (d < nearest) {
                    nearest = d;
                    found = j;
                }
            }
            if (found < 0 || nearest > kFarthestNeighbour)
                continue;
            const int16_t distance = static_cast<int16_t>(std::sqrt(static_cast<double>(nearest)));
            dot.distance = distance;
            engine.dots[found].distance = distance;
            ++engine.dotDistances[distance];
        }
        // kept never exceeds i, so packing in place overwrites no dot that is still to be read.
        engine.dots[kept++] = dot;
    }
    engine.dotCount = kept;
}

// Slides a window of three neighbouring distances over the histogram and returns the middle of the
// fullest one. With 4, 9 and 5 counts at distances 6, 7 and 8 and none elsewhere, the windows at
// 6, 7 and 8 hold 13, 18 and 14, so the pitch is 7. A tie keeps the smaller distance, and
// kLeastPitch stands when no window holds two counts.
int32_t dotPitch(const DataMatrixDecoder& engine) {
    const int32_t* h = engine.dotDistances;
    int32_t pitch = kLeastPitch;
    int32_t best = 1;
    int32_t total = h[0] + h[1] + h[2];
    // Each count belongs to a kept dot, so once total reaches dotCount no larger distance has
    // entries and no later window can win. The window at kMostPitch reads h[50], so the histogram
    // needs at least 51 entries.
    for (int32_t d = kLeastPitch; d <= kMostPitch && total < engine.dotCount; ++d) {
        const int32_t window = h[d - 1] + h[d] + h[d + 1];
        if (window > best) {
            best = window;
            pitch = d;
        }
        total += h[d];
    }
    return pitch;
}

// Averages the diameters of the dots whose neighbour lies within one pixel of the pitch, then adds
// half as much again.
int32_t dotSizeAllowance(const DataMatrixDecoder& engine, int32_t pitch) {
    int32_t diameters = 0;
    int32_t counted = 0;
    for (int32_t i = 0; i < engine.dotCount; ++i) {
        const Dot& dot = engine.dots[i];
        if (std::abs(dot.distance - pitch) <= 1) {
            // Recorded dots have 1 to kMostDotCells cells, which keeps the index inside the table.
            diameters += kDiameterOfCells[dot.cells];
            ++counted;
        }
    }
    // With too few dots to average, the allowance equals the pitch, which leaves closeDots no gap
    // to close.
    if (counted < kLeastSizedDots)
        return pitch;
    // Diameters summing to 38 over 7 dots average 5.4, which rounds to 5, and 5 * 3 / 2 gives 7.
    return static_cast<int32_t>(std::lround(static_cast<double>(diameters) / counted)) * 3 / 2;
}

constexpr int32_t kClosedPerBlock = 64;

#ifdef __SSE2__
constexpr int32_t kVectorBytes = 16;

// Columns c - 1, c and c + 1 cannot all be 16-byte aligned, so the load must be the unaligned
// kind.
__m128i loadBytes(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The mean of two bytes rounded down: the rounded-up one, less one where
// the sum is odd.
__m128i meanDown(__m128i a, __m128i b) {
    // For 200 and 101 the rounded-up mean is 151 and the sum is odd, so the result is 150, as
    // integer division gives in closeRow's plain loop.
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

// Sixteen closed pixels from column c on.
__m128i closeSixteen(const uint8_t* above, const uint8_t* row, const uint8_t* below, int32_t c) {
    const __m128i orthogonal =
        _mm_max_epu8(_mm_max_epu8(loadBytes(above + c), loadBytes(below + c)),
                     _mm_max_epu8(loadBytes(row + c - 1), loadBytes(row + c + 1)));
    const __m128i diagonal =
        _mm_max_epu8(_mm_max_epu8(loadBytes(above + c - 1), loadBytes(above + c + 1)),
                     _mm_max_epu8(loadBytes(below + c - 1), loadBytes(below + c + 1)));
    return meanDown(meanDown(orthogonal, diagonal), loadBytes(row + c));
}
#endif

// One row of the closing, written a row up and a column to the left, where
// no later pixel of the pass reads. In sixteens the last sixteen are closed
// first, before anything lands, and each sixteen lands left of what the
// next reads; else a block at a time into a buffer, so that the reads need
// not wait on the stores into the row above.
void closeRow(uint8_t* above, const uint8_t* row, const uint8_t* below, int32_t first,
              int32_t end) {
#ifdef __SSE2__
    if (end - first >= kVectorBytes) {
        // For columns 4 to 43 the last sixteen, 28 to 43, are worked out now; the loop then starts
        // at 4 and 20. Its second store reaches column 34 of the row above, which would spoil what
        // a later read for 28 needs.
        const __m128i last = closeSixteen(above, row, below, end - kVectorBytes);
        for (int32_t c = first; c < end - kVectorBytes; c += kVectorBytes)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(above + c - 1),
                             closeSixteen(above, row, below, c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(above + end - kVectorBytes - 1), last);
        return;
    }
#endif
    uint8_t closed[kClosedPerBlock];
    for (int32_t start = first; start < end; start += kClosedPerBlock) {
        const int32_t n = std::min(kClosedPerBlock, end - start);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t c = start + i;
            const int32_t orthogonal = std::max({above[c], below[c], row[c - 1], row[c + 1]});
            const int32_t diagonal =
                std::max({above[c - 1], above[c + 1], below[c - 1], below[c + 1]});
            // Both halvings round down, in the same order as closeSixteen, so the two paths agree:
            // maxima 200 and 101 around a pixel of 50 give 150, then 100.
            closed[i] = static_cast<uint8_t>(((orthogonal + diagonal) / 2 + row[c]) / 2);
        }
        std::memcpy(above + start - 1, closed, static_cast<size_t>(n));
    }
}

} // namespace

bool makeEdgeImage(DataMatrixDecoder& engine) {
    // The quarter-size image's size; nothing of an image of a pixel or two.
    const int32_t rows = std::max(engine.rows / 2 - 1, 0);
    const int32_t columns = std::max(engine.columns / 2 - 1, 0);
    const uint8_t* q = engine.quarterBuffer;
    // columns is also the row stride of quarterBuffer, so both sizes are derived before the stored
    // ones are replaced. A 100 by 80 image becomes 49 by 39, and a second call would halve it
    // again.
    engine.rows = rows;
    engine.columns = columns;
    for (int32_t i = 0; i < rows; ++i) {
        uint8_t* edge = engine.rowPointers[i];
        // The last row and column lack a neighbour below or to the right and stay 0.
        std::memset(edge, 0, static_cast<size_t>(columns));
        if (i + 1 < rows) {
            const uint8_t* top = q + static_cast<size_t>(i) * columns;
            const uint8_t* bottom = top + columns;
            // Halving brings the two crossed differences, at most 510 together, back into a byte.
            // A vertical step from 10 to 200 gives (190 + 190) / 2 = 190.
            for (int32_t j = 0; j + 1 < columns; ++j)
                edge[j] = static_cast<uint8_t>(
                    (std::abs(top[j] - bottom[j + 1]) + std::abs(bottom[j] - top[j + 1])) / 2);
        }
        if (engine.timer.workCheckpoint(columns, kWorkPerClockRead))
            return false;
    }
    return true;
}

bool measureDots(DataMatrixDecoder& engine) {
    // Reset first, so that finding fewer than kLeastDotsForPitch dots still returns true but
    // leaves a pitch of 0, for which closeDots makes no pass.
    engine.dotCount = 0;
    engine.dotPitch = 0;
    engine.dotSizeAllowance = 0;
    const int32_t mapRows = std::min(engine.rows / 3, engine.mapRowCount);
    const int32_t mapColumns = std::min(engine.columns / 3, engine.mapColumnCount);
    markDotMap(engine, mapRows, mapColumns);
    // fillDot adds at most one dot, so testing the count before each call keeps it within
    // kMaxDots.
    for (int32_t i = 1; i < mapRows && engine.dotCount < kMaxDots; ++i) {
        for (int32_t j = 1; j < mapColumns && engine.dotCount < kMaxDots; ++j) {
            if (engine.mapRows[i][j] == 0)
                continue;
            fillDot(engine, i, j, mapRows, mapColumns);
            if (engine.timer.workCheckpoint(64, kWorkPerClockRead))
                return false;
        }
    }
    if (engine.dotCount < kLeastDotsForPitch)
        return true;
    keepDotsWithNeighbours(engine);
    engine.dotPitch = dotPitch(engine);
    engine.dotSizeAllowance = dotSizeAllowance(engine, engine.dotPitch);
    return !engine.timer.checkpoint();
}

bool closeDots(DataMatrixDecoder& engine) {
    // A pitch of 12 with an allowance of 7 leaves a reach of 5, hence two passes; a reach below 2,
    // negative ones included, leaves the image as it is.
    const int32_t reach = engine.dotPitch - engine.dotSizeAllowance;
    const int32_t rows = engine.rows;
    const int32_t columns = engine.columns;
    for (int32_t pass = 0; pass < reach / 2; ++pass) {
        // Going down the rows is essential: row r is overwritten only while r + 1 is being closed,
        // after its last use as a source. The margin keeps the neighbour reads inside the image.
        for (int32_t r = reach + 1; r < rows - reach - 1; ++r) {
            closeRow(engine.rowPointers[r - 1], engine.rowPointers[r], engine.rowPointers[r + 1],
                     reach + 1, columns - reach - 1);
            if (engine.timer.workCheckpoint(columns, kWorkPerClockRead))
                return false;
        }
    }
    return true;
}

} // namespace DataMatrix
