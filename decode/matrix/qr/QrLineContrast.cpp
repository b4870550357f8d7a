// The contrast a line across a symbol shows, for the threshold of the next.
#include "decode/matrix/qr/QrLineContrast.h"

#include "decode/matrix/qr/QrDecoder.h"

#include <cstring>

namespace {

constexpr int32_t kLevels = 256;
// Pixels are counted in four tables in turn: along a run of one level each
// count would otherwise wait for the store of the one before it. A level's
// four counts lie side by side, so that one load and a multiply add them.
constexpr int32_t kCountTables = 4;
static_assert(kQrImageSideLimit <= UINT16_MAX, "a level's four counts add up within 16 bits");

using LevelCounts = uint16_t[kLevels][kCountTables];

void countLevels(const uint8_t* pixels, int32_t n, LevelCounts& counts) {
    int32_t i = 0;
    for (; i + kCountTables <= n; i += kCountTables)
        for (int32_t t = 0; t < kCountTables; ++t)
            ++counts[pixels[i + t]][t];
    for (; i < n; ++i)
        ++counts[pixels[i]][0];
}

// The four 16-bit counts times 1 + 2^16 + 2^32 + 2^48: their sum in the top
// 16 bits.
int32_t pixelsAt(const LevelCounts& counts, int32_t level) {
    static_assert(sizeof counts[level] == sizeof(uint64_t), "a level's counts load as 64 bits");
    uint64_t four;
    std::memcpy(&four, counts[level], sizeof four);
    return static_cast<int32_t>((four * 0x0001000100010001ull) >> 48);
}

} // namespace

namespace Qr {

int32_t lineContrastEstimate(const uint8_t* pixels, int32_t n) {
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
