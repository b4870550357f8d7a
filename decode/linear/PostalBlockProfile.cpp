#include "decode/linear/PostalBlockProfile.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A line of points from the centre (row, column): the first at (row16,
// column16) sixteenths from it, each next one step of (rowStep16,
// columnStep16) on.
struct LatticeLine {
    int32_t row16;
    int32_t column16;
    int32_t rowStep16;
    int32_t columnStep16;
};

// Hands each point's pixel to take(k, pixel) in turn, k from 0; a row's
// pointer is looked up once while the line stays on that row.
template <typename Take>
[[gnu::always_inline]] inline void forEachOnLine(const uint8_t* const* rowPointers, int32_t row,
                                                 int32_t column, LatticeLine line, int32_t count,
                                                 Take take) {
    int32_t lastRow = -1;
    const uint8_t* pixels = nullptr;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t r = row + line.row16 / kDirectionSixteenths;
        if (r != lastRow) {
            lastRow = r;
            pixels = rowPointers[r];
        }
        take(k, pixels[column + line.column16 / kDirectionSixteenths]);
        line.row16 += line.rowStep16;
        line.column16 += line.columnStep16;
    }
}

} // namespace

void blockProfileSums(const uint8_t* const* rowPointers, int32_t row, int32_t column,
                      int32_t rowPart, int32_t columnPart, int32_t (&sums)[kProfileSamples]) {
    // Sample (i, j) lies a = 2i - 16 along the row and b = 2j - 16 across it:
    // (rowPart a - columnPart b, columnPart a + rowPart b) sixteenths from the
    // centre. The inner line runs the way that changes row the least; the
    // sums are of integers, so their order does not matter.
    const int32_t rp = rowPart;
    const int32_t cp = columnPart;
    // The square reaches 16 pixels either side of the centre.
    const int32_t half = kProfileSamples - 1;
    std::fill_n(sums, kProfileSamples, 0);
    if (std::abs(cp) <= std::abs(rp)) {
        for (int32_t i = 0; i < kProfileSamples; ++i) {
            const int32_t a = 2 * i - half;
            int32_t sum = 0;
            forEachOnLine(rowPointers, row, column,
                          {rp * a + cp * half, cp * a - rp * half, -2 * cp, 2 * rp},
                          kProfileSamples, [&sum](int32_t, int32_t pixel) { sum += pixel; });
            sums[i] = sum;
        }
        return;
    }
    for (int32_t j = 0; j < kProfileSamples; ++j) {
        const int32_t b = 2 * j - half;
        forEachOnLine(rowPointers, row, column,
                      {-rp * half - cp * b, -cp * half + rp * b, 2 * rp, 2 * cp}, kProfileSamples,
                      [&sums](int32_t i, int32_t pixel) { sums[i] += pixel; });
    }
}

void rowProfile(const uint8_t* const* rowPointers, int32_t row, int32_t column, int32_t rowPart,
                int32_t columnPart, int32_t (&greys)[kRowSamples]) {
    const int32_t half = (kRowSamples - 1) / 2;
    forEachOnLine(rowPointers, row, column,
                  {-rowPart * half, -columnPart * half, rowPart, columnPart}, kRowSamples,
                  [&greys](int32_t i, int32_t pixel) { greys[i] = pixel; });
}
