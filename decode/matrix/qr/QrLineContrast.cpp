// The contrast a line across a symbol shows, for the threshold of the next.
#include "decode/matrix/qr/QrLineContrast.h"

#include "decode/matrix/qr/QrDecoder.h"

namespace {

constexpr int32_t kLevels = 256;
// Pixels are counted in four tables in turn: along a run of one level each
// count would otherwise wait for the store of the one before it.
constexpr int32_t kCountTables = 4;
static_assert((kQrImageSideLimit + kCountTables - 1) / kCountTables <= UINT16_MAX, "a table's counts fit 16 bits");

using LevelCounts = uint16_t[kCountTables][kLevels];

void countLevels(const uint8_t* pixels, int32_t n, LevelCounts& counts) {
    int32_t i = 0;
    for (; i + kCountTables <= n; i += kCountTables)
        for (int32_t t = 0; t < kCountTables; ++t)
            ++counts[t][pixels[i + t]];
    for (; i < n; ++i)
        ++counts[0][pixels[i]];
}

int32_t pixelsAt(const LevelCounts& counts, int32_t level) {
    return counts[0][level] + counts[1][level] + counts[2][level] + counts[3][level];
}

} // namespace

namespace Qr {

int32_t lineContrastEstimate(const uint8_t* pixels, int32_t n) {
    static_assert(kCountTables == 4, "pixelsAt sums four tables");
    LevelCounts counts = {};
    countLevels(pixels, n, counts);
    int32_t low = 0;
    int32_t high = kLevels - 1;
    for (int32_t level = 0, running = 0; level < kLevels; ++level)
        if ((running += pixelsAt(counts, level)) * 8 >= n) {
            low = level;
            break;
        }
    for (int32_t level = kLevels - 1, running = 0; level >= 0; --level)
        if ((running += pixelsAt(counts, level)) * 8 >= n) {
            high = level;
            break;
        }
    return high - low <= 12 ? 6 : (high - low) / 2;
}

} // namespace Qr
