#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A direction part below this is taken for no slope at all.
constexpr float kAxisStep = 0.9f;

int32_t signOf(int32_t value) {
    return (value > 0) - (value < 0);
}

// Rounds a border crossing by adding one half and truncating; false when it
// falls outside 0..last.
bool roundedCrossing(double value, int32_t last, int32_t& rounded) {
    if (!(value > -1.0 && value < last + 1.0))
        return false;
    rounded = static_cast<int32_t>(value + 0.5);
    return rounded >= 0 && rounded <= last;
}

int32_t pairSpan(const ImagePoint& a, const ImagePoint& b) {
    return std::max(std::abs(a.row - b.row), std::abs(a.column - b.column));
}

} // namespace

bool LinearDecoder::clipLineToImage(int32_t column, int32_t row, float columnStep, float rowStep) {
    if (std::fabs(columnStep) < kAxisStep) {
        if (column < 0 || column >= columns)
            return false;
        line.firstRow = 0;
        line.lastRow = rows - 1;
        line.firstColumn = line.lastColumn = column;
        return true;
    }
    if (std::fabs(rowStep) < kAxisStep) {
        if (row < 0 || row >= rows)
            return false;
        line.firstColumn = 0;
        line.lastColumn = columns - 1;
        line.firstRow = line.lastRow = row;
        return true;
    }

    const double slope = static_cast<double>(rowStep) / columnStep; // rows per column
    const double x = column;
    const double y = row;
    const double lastRow = rows - 1;
    const double lastColumn = columns - 1;
    ImagePoint crossings[4];
    int32_t count = 0;
    int32_t value = 0;
    if (roundedCrossing(y - x * slope, rows - 1, value))
        crossings[count++] = {value, 0};
    if (roundedCrossing(x - y / slope, columns - 1, value))
        crossings[count++] = {0, value};
    if (roundedCrossing(x + (lastRow - y) / slope, columns - 1, value))
        crossings[count++] = {rows - 1, value};
    if (roundedCrossing(y + (lastColumn - x) * slope, rows - 1, value))
        crossings[count++] = {value, columns - 1};
    if (count < 2)
        return false;

    // Through a corner the line crosses there twice: take the pair farthest apart.
    int32_t first = 0;
    int32_t last = 1;
    for (int32_t a = 0; a < count; ++a)
        for (int32_t b = a + 1; b < count; ++b)
            if (pairSpan(crossings[a], crossings[b]) > pairSpan(crossings[first], crossings[last])) {
                first = a;
                last = b;
            }
    line.firstRow = crossings[first].row;
    line.firstColumn = crossings[first].column;
    line.lastRow = crossings[last].row;
    line.lastColumn = crossings[last].column;
    return true;
}

namespace {

// Lines within about 10 degrees of an axis are sampled one pixel wide, lines
// within about 37 to 53 degrees (and any other slope where bars are dense)
// five pixels wide.
bool samplesWide(int32_t rowExtent, int32_t columnExtent, bool smallBars) {
    if (9 * columnExtent > 50 * rowExtent || 9 * rowExtent > 50 * columnExtent)
        return false;
    const bool nearDiagonal = 3 * columnExtent < 4 * rowExtent && 3 * rowExtent < 4 * columnExtent;
    return nearDiagonal || smallBars;
}

// Steps of a sampled line, from its first end point to its last.
struct LineWalk {
    int32_t rowExtent;
    int32_t columnExtent;
    int32_t rowStep;
    int32_t columnStep;

    explicit LineWalk(const ScanLine& line)
        : rowExtent(std::abs(line.lastRow - line.firstRow)),
          columnExtent(std::abs(line.lastColumn - line.firstColumn)),
          rowStep(signOf(line.lastRow - line.firstRow)),
          columnStep(signOf(line.lastColumn - line.firstColumn)) {}

    int32_t length() const { return std::max(rowExtent, columnExtent); }
};

// Where the four values beside a wide sample lie, one and two steps either
// side across the line, and how much of the two pixels nearest each is
// taken. The values between pixels are weighted by the slope, whose
// denominator is the line length, so the sum stays an integer. Worked out
// once a line: the divisions cost more than the reads.
struct AcrossTap {
    int32_t row;    // from the pixel on the line
    int32_t column;
    int32_t weight; // 0 for the second pixel of a whole step
};

struct AcrossTaps {
    AcrossTap taps[8];

    explicit AcrossTaps(const LineWalk& walk) {
        const int32_t length = walk.length();
        // Across the line, one whole pixel in the steep axis and slope pixels
        // in the other.
        const bool steep = walk.rowExtent >= walk.columnExtent;
        const int32_t acrossMinor = steep ? walk.columnExtent : walk.rowExtent;
        const int32_t acrossMajorSign = steep ? -walk.rowStep : walk.columnStep;
        const int32_t acrossMinorSign = steep ? walk.columnStep : -walk.rowStep;
        auto tap = [&](int32_t major, int32_t minor, int32_t weight) {
            return steep ? AcrossTap{minor, major, weight} : AcrossTap{major, minor, weight};
        };
        int32_t k = 0;
        for (int32_t side = -1; side <= 1; side += 2)
            for (int32_t distance = 1; distance <= 2; ++distance) {
                const int32_t major = side * distance * acrossMajorSign;
                const int32_t whole = distance * acrossMinor / length;
                const int32_t fraction = distance * acrossMinor % length;
                const int32_t minorSign = side * acrossMinorSign;
                taps[k++] = tap(major, minorSign * whole, length - fraction);
                // A whole step reads its one pixel again at no weight, so
                // every read stays within two pixels of the line.
                taps[k++] = tap(major, minorSign * (fraction > 0 ? whole + 1 : whole), fraction);
            }
    }
};

} // namespace

int32_t LinearDecoder::sampleScanLine(bool narrowFiveAcross) {
    line.sampleCount = 0;
    line.fiveAcross = 0;
    const bool endsInside = line.firstRow >= 0 && line.firstRow < rows && line.lastRow >= 0 &&
                            line.lastRow < rows && line.firstColumn >= 0 &&
                            line.firstColumn < columns && line.lastColumn >= 0 &&
                            line.lastColumn < columns;
    // A straight walk between two points inside the image stays inside it.
    if (!endsInside)
        return 0;
    const LineWalk walk(line);
    int32_t row = line.firstRow;
    int32_t column = line.firstColumn;

    if (walk.length() > 0 && samplesWide(walk.rowExtent, walk.columnExtent, line.smallBars != 0)) {
        // One step in one axis at a time; each sample is five values across
        // the line, on the scale 5 x length x grey level.
        const int32_t length = walk.length();
        const AcrossTaps taps(walk);
        auto sampleAt = [&](int32_t r, int32_t c) __attribute__((always_inline)) {
            if (r < 2 || r > rows - 3 || c < 2 || c > columns - 3)
                return kSampleScale * length * pixel(r, c);
            const uint8_t* const* around = rowPointers + r;
            int32_t sum = length * around[0][c];
            for (const AcrossTap& tap : taps.taps)
                sum += tap.weight * around[tap.row][c + tap.column];
            return sum;
        };
        // e is proportional to the signed distance from the true line.
        int32_t e = 0;
        int32_t rowsDone = 0;
        int32_t columnsDone = 0;
        const int32_t total = walk.rowExtent + walk.columnExtent;
        for (int32_t i = 0; i <= total; ++i) {
            line.samples[i] = sampleAt(row, column);
            line.sampleRows[i] = row;
            line.sampleColumns[i] = column;
            if (i == total)
                break;
            const bool columnFirst =
                rowsDone == walk.rowExtent ||
                (columnsDone < walk.columnExtent &&
                 std::abs(e + walk.rowExtent) <= std::abs(e - walk.columnExtent));
            if (columnFirst) {
                column += walk.columnStep;
                ++columnsDone;
                e += walk.rowExtent;
            } else {
                row += walk.rowStep;
                ++rowsDone;
                e -= walk.columnExtent;
            }
        }
        line.sampleCount = total + 1;
        line.fiveAcross = 1;
        return line.sampleCount;
    }

    // One sample a step of the longer axis.
    const int32_t length = std::min(walk.length(), kMaxNarrowLength);
    const bool alongColumns = walk.columnExtent >= walk.rowExtent;
    const int32_t major = alongColumns ? walk.columnExtent : walk.rowExtent;
    const int32_t minor = alongColumns ? walk.rowExtent : walk.columnExtent;
    int32_t error = major / 2;
    // Across the longer axis, the pixels two either side of the line; near
    // the border the one pixel five times.
    auto acrossAt = [&](int32_t r, int32_t c) __attribute__((always_inline)) {
        const int32_t position = alongColumns ? r : c;
        const int32_t limit = alongColumns ? rows : columns;
        if (position < 2 || position > limit - 3)
            return kSampleScale * pixel(r, c);
        int32_t sum = 0;
        for (int32_t d = -2; d <= 2; ++d)
            sum += alongColumns ? pixel(r + d, c) : pixel(r, c + d);
        return sum;
    };
    for (int32_t i = 0; i <= length; ++i) {
        line.samples[i] = length * (narrowFiveAcross ? acrossAt(row, column) : kSampleScale * pixel(row, column));
        line.sampleRows[i] = row;
        line.sampleColumns[i] = column;
        error -= minor;
        const bool minorStep = error < 0;
        if (minorStep)
            error += major;
        if (alongColumns) {
            column += walk.columnStep;
            row += minorStep ? walk.rowStep : 0;
        } else {
            row += walk.rowStep;
            column += minorStep ? walk.columnStep : 0;
        }
    }
    line.sampleCount = length + 1;
    line.fiveAcross = narrowFiveAcross ? 1 : 0;
    return line.sampleCount;
}

namespace {

// The end point moved `steps` steps of the longer axis away from the other end,
// as far as the image allows.
ImagePoint extendedEnd(const ImagePoint& end, const ImagePoint& other, int32_t steps, int32_t rows,
                       int32_t columns) {
    const int32_t rowDelta = end.row - other.row;
    const int32_t columnDelta = end.column - other.column;
    const int32_t length = std::max(std::abs(rowDelta), std::abs(columnDelta));
    ImagePoint reached = end;
    if (length == 0)
        return reached;
    for (int32_t s = 1; s <= steps; ++s) {
        const ImagePoint next = {
            end.row + static_cast<int32_t>(std::lround(static_cast<double>(s) * rowDelta / length)),
            end.column +
                static_cast<int32_t>(std::lround(static_cast<double>(s) * columnDelta / length))};
        if (next.row < 0 || next.row >= rows || next.column < 0 || next.column >= columns)
            break;
        reached = next;
    }
    return reached;
}

} // namespace

int32_t LinearDecoder::sampleSegment(int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                     int32_t lastRow, int32_t firstExtension,
                                     int32_t lastExtension, int32_t& length) {
    const ImagePoint first = {firstRow, firstColumn};
    const ImagePoint last = {lastRow, lastColumn};
    const ImagePoint from = extendedEnd(first, last, 2 * std::max(firstExtension, 0), rows, columns);
    const ImagePoint to = extendedEnd(last, first, 2 * std::max(lastExtension, 0), rows, columns);
    line.firstRow = from.row;
    line.firstColumn = from.column;
    line.lastRow = to.row;
    line.lastColumn = to.column;
    length = pairSpan(from, to);
    return sampleScanLine();
}
