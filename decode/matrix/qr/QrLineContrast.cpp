// The contrast a line across a symbol shows, for the threshold of the next.
#include "decode/matrix/qr/QrLineContrast.h"

#include "decode/matrix/qr/QrDecoder.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The quantiles are looked for a block of levels at a time, most of the
// levels below or above them being passed over whole.
constexpr int32_t kBlockLevels = 16;

int32_t pixelsInBlock(const LevelCounts& counts, int32_t first) {
#ifdef __SSE2__
    static_assert(kBlockLevels * sizeof counts[0] == 8 * sizeof(__m128i), "a block in eight registers");
    const __m128i* block = reinterpret_cast<const __m128i*>(counts[first]);
    __m128i sum = _mm_loadu_si128(block);
    for (int32_t i = 1; i < 8; ++i)
        sum = _mm_add_epi16(sum, _mm_loadu_si128(block + i));
    sum = _mm_madd_epi16(sum, _mm_set1_epi16(1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_cvtsi128_si32(_mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1))));
#else
    int32_t sum = 0;
    for (int32_t level = first; level < first + kBlockLevels; ++level)
        sum += pixelsAt(counts, level);
    return sum;
#endif
}

// The least level with an eighth of the n pixels at or below it (upwards),
// or the greatest with an eighth at or above it; otherwise.
int32_t eighthFrom(const LevelCounts& counts, int32_t n, bool upwards, int32_t otherwise) {
    const int32_t step = upwards ? 1 : -1;
    int32_t running = 0;
    for (int32_t block = upwards ? 0 : kLevels - kBlockLevels; block >= 0 && block < kLevels;
         block += step * kBlockLevels) {
        const int32_t inBlock = pixelsInBlock(counts, block);
        if ((running + inBlock) * 8 < n) {
            running += inBlock;
            continue;
        }
        for (int32_t level = upwards ? block : block + kBlockLevels - 1;; level += step)
            if ((running += pixelsAt(counts, level)) * 8 >= n)
                return level;
    }
    return otherwise;
}

} // namespace

namespace Qr {

int32_t lineContrastEstimate(const uint8_t* pixels, int32_t n) {
    LevelCounts counts = {};
    countLevels(pixels, n, counts);
    const int32_t low = eighthFrom(counts, n, true, 0);
    const int32_t high = eighthFrom(counts, n, false, kLevels - 1);
    return high - low <= 12 ? 6 : (high - low) / 2;
}

} // namespace Qr
