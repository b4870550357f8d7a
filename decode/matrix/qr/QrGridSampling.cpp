#include "decode/matrix/qr/QrGridSampling.h"

#include "decode/matrix/qr/QrDecoder.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace Qr {

namespace {

constexpr int32_t kTimingLine = 6;
constexpr int32_t kFirstVersionInfo = 7;
constexpr int32_t kVersionBits = 18;
constexpr int32_t kMostVersionDifferences = 6;

// Per row or column: halfway between the levels that the lightest and the
// darkest eighth of its samples reach.
int32_t lineThreshold(const uint8_t* samples, int32_t stride, int32_t size) {
    int32_t histogram[256] = {};
    for (int32_t i = 0; i < size; ++i)
        ++histogram[samples[i * stride]];
    const int32_t needed = size / 8;
    int32_t low = -1;
    for (int32_t level = 0, running = 0; level < 256; ++level)
        if ((running += histogram[level]) > needed) {
            low = level;
            break;
        }
    int32_t high = -1;
    for (int32_t level = 255, running = 0; level >= 0; --level)
        if ((running += histogram[level]) > needed) {
            high = level;
            break;
        }
    return high < 0 ? low / 2 : (low + high) / 2;
}

void setThresholds(QrWorkArea& work) {
    const int32_t size = work.size;
    for (int32_t r = 0; r < size; ++r) {
        const int32_t half = lineThreshold(work.samples + r * size, 1, size) / 2;
        std::fill(work.thresholds + r * size, work.thresholds + (r + 1) * size, static_cast<uint8_t>(half));
    }
    for (int32_t c = 0; c < size; ++c) {
        const int32_t half = lineThreshold(work.samples + c, size, size) / 2;
        for (int32_t r = 0; r < size; ++r)
            work.thresholds[r * size + c] = static_cast<uint8_t>(work.thresholds[r * size + c] + half);
    }
    for (int32_t i = 0; i < size * size; ++i)
        work.grid[i] = work.thresholds[i] >= work.samples[i] ? 1 : 0;
}

int32_t differences(int32_t a, int32_t b) { return static_cast<int32_t>(std::bitset<32>(a ^ b).count()); }

struct VersionMatch {
    int32_t version = 0;
    int32_t differences = kVersionBits + 1;

    bool found() const { return differences <= kMostVersionDifferences; }
};

// Bit k of a block: top right at row k / 3, column size - 11 + k % 3; the
// bottom-left block is its transpose.
VersionMatch matchVersionBlock(const QrWorkArea& work, bool bottomLeft, int32_t& read) {
    const int32_t size = work.size;
    read = 0;
    for (int32_t k = 0; k < kVersionBits; ++k) {
        const int32_t row = bottomLeft ? size - 11 + k % 3 : k / 3;
        const int32_t column = bottomLeft ? k / 3 : size - 11 + k % 3;
        read |= (work.grid[row * size + column] & 1) << k;
    }
    VersionMatch best;
    for (int32_t v = kFirstVersionInfo; v <= kMaxVersion; ++v) {
        const int32_t d = differences(read, versionCode(v));
        if (d < best.differences)
            best = {v, d};
    }
    return best;
}

} // namespace

int32_t sampleGrid(QrDecoder& engine, const PerspectiveTransform& transform, int32_t size,
                   int32_t dx, int32_t dy) {
    QrWorkArea& work = *engine.work;
    work.size = size;
    int32_t darkest = 255;
    int32_t lightest = 0;
    int64_t sum = 0;
    int32_t inside = 0;
    const float scale = 1.0f / static_cast<float>(size);
    for (int32_t r = 0; r < size; ++r) {
        for (int32_t c = 0; c < size; ++c) {
            QrPoint p;
            if (!transform.map((c + 0.5f + dx / 8.0f) * scale, (r + 0.5f + dy / 8.0f) * scale, p))
                return kQrStatusGeometry;
            const QrPixel at = roundToPixel(p);
            uint8_t& sample = work.samples[r * size + c];
            // Beyond the image the module reads light.
            if (!insideImage(at, engine.width, engine.height)) {
                sample = 255;
                continue;
            }
            sample = engine.rows[at.y][at.x];
            darkest = std::min<int32_t>(darkest, sample);
            lightest = std::max<int32_t>(lightest, sample);
            sum += sample;
            ++inside;
        }
        if (r % 2 == 1 && engine.timer->checkpoint(6214))
            return kQrTimedOut;
    }
    work.sampleContrast = inside > 0 ? lightest - darkest : 0;
    work.sampleMean = inside > 0 ? static_cast<float>(sum) / inside : 0.0f;
    setThresholds(work);
    return engine.timer->checkpoint(6215) ? kQrTimedOut : 0;
}

int32_t checkTiming(const QrWorkArea& work) {
    const int32_t size = work.size;
    int32_t rowWrong = 0;
    int32_t columnWrong = 0;
    for (int32_t i = 8; i <= size - 9; ++i) {
        const uint8_t expected = i % 2 == 0 ? 1 : 0;
        rowWrong += work.grid[kTimingLine * size + i] != expected;
        columnWrong += work.grid[i * size + kTimingLine] != expected;
    }
    const int32_t length = size - 16;
    return 4 * rowWrong > length && 4 * columnWrong > length ? kQrStatusGeometry : 0;
}

int32_t readVersionInfo(QrWorkArea& work, int32_t version) {
    int32_t read1 = 0;
    int32_t read2 = 0;
    const VersionMatch block1 = matchVersionBlock(work, false, read1);
    VersionMatch used = block1;
    work.versionBlock = block1.found() ? 1 : 0;
    if (block1.differences != 0) {
        const VersionMatch block2 = matchVersionBlock(work, true, read2);
        if (block2.found() && (!block1.found() || block2.differences < block1.differences)) {
            used = block2;
            work.versionBlock = 2;
        }
    }
    work.versionCodeRead = work.versionBlock != 0 ? versionCode(used.version) : 0;
    return work.versionBlock != 0 && used.version == version ? 0 : kQrStatusGeometry;
}

int32_t countTemplateMismatches(const QrWorkArea& work) {
    int32_t mismatches = 0;
    for (int32_t i = 0; i < work.size * work.size; ++i)
        if (work.functionTemplate[i] != kQrNoFunction && work.functionTemplate[i] != work.grid[i])
            ++mismatches;
    return mismatches;
}

} // namespace Qr
