// Data masking, codeword placement, de-interleaving and the correction of
// each Reed-Solomon block.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrReedSolomon.h"

#include <algorithm>

namespace {

constexpr int32_t kFormatLine = 8;
// Vertical timing column of QR Code. placeCodewords steps over it so that each column pair stays
// two data columns wide.
constexpr int32_t kTimingColumn = 6;
// Micro QR masks 0 to 3 are these QR Code masks.
constexpr int32_t kMicroMaskPatterns[4] = {1, 4, 6, 7};

// ISO/IEC 18004 data mask conditions at row i, column j.
bool maskHolds(int32_t pattern, int32_t i, int32_t j) {
    // Row and column count from 0 at the top left corner. Case 5 holds only when i * j is a
    // multiple of 6, as both remainders must be 0. Case 4 uses integer division: i = 3, j = 4
    // gives 1 + 1 = 2, so it holds. The default takes pattern 7.
    switch (pattern) {
    case 0:
        return (i + j) % 2 == 0;
    case 1:
        return i % 2 == 0;
    case 2:
        return j % 3 == 0;
    case 3:
        return (i + j) % 3 == 0;
    case 4:
        return (i / 2 + j / 3) % 2 == 0;
    case 5:
        return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// Keeps row 8 and column 8 next to the finder patterns out of the data, whatever the function
// template says about them. Micro QR has such an area only at the top left corner.
bool inFormatArea(int32_t row, int32_t column, int32_t size, bool micro) {
    const bool nearTopLeft = (column == kFormatLine && row <= kFormatLine) ||
                             (row == kFormatLine && column <= kFormatLine);
    if (micro)
        return nearTopLeft;
    // At size 21 this adds rows 13 to 20 of column 8 and columns 13 to 20 of row 8. Row 13 of that
    // column is the dark module, which carries no data either.
    return nearTopLeft || (column == kFormatLine && row >= size - 8) ||
           (row == kFormatLine && column >= size - 8);
}

// Marks the data modules and inverts those the mask pattern selects.
void unmask(QrWorkArea& work, int32_t pattern) {
    const int32_t size = work.size;
    for (int32_t row = 0; row < size; ++row)
        for (int32_t column = 0; column < size; ++column) {
            const int32_t index = row * size + column;
            // Needs the function template of this very symbol, so the callers build it first.
            // placeCodewords later relies on the resulting dataModules.
            const bool data = work.functionTemplate[index] == kQrNoFunction &&
                              !inFormatArea(row, column, size, work.micro);
            work.dataModules[index] = data;
            // The grid changes in place, and a second run with the same pattern would invert the
            // same modules back.
            if (data && maskHolds(pattern, row, column))
                work.grid[index] ^= 1;
        }
}

// Reads the data modules in placement order, two-module columns from the
// right edge, alternately upwards and downwards, the right module first,
// passing over the vertical timing column of QR Code. Most significant bit
// first; shortCodeword (or -1) has 4 bits only, in its high half.
void placeCodewords(QrWorkArea& work, int32_t count, int32_t shortCodeword) {
    const int32_t size = work.size;
    int32_t codeword = 0;
    // bitsLeft counts down the current codeword while bit counts up its entries in
    // codewordModules. With shortCodeword at -1 the comparison never holds and each codeword takes
    // 8 bits.
    int32_t bitsLeft = codeword == shortCodeword ? 4 : 8;
    int32_t bit = 0;
    uint8_t value = 0;
    bool upward = true;
    for (int32_t right = size - 1; right > 0 && codeword < count; right -= 2) {
        // At size 21 the right columns run 20, 18, ... 8, then 5, 3, 1: column 6 is skipped and
        // column 0 is still read as the left half of the last pair. In Micro QR the loop stops
        // before column 0 instead.
        if (!work.micro && right == kTimingColumn)
            --right;
        for (int32_t k = 0; k < size && codeword < count; ++k) {
            const int32_t row = upward ? size - 1 - k : k;
            for (int32_t column = right; column >= right - 1 && codeword < count; --column) {
                const int32_t index = row * size + column;
                // A skipped module leaves the bit state alone, so a codeword can continue beyond a
                // function pattern or into the next column pair.
                if (!work.dataModules[index])
                    continue;
                value = static_cast<uint8_t>((value << 1) | (work.grid[index] & 1));
                // Remembers which grid module supplied each bit. The largest symbol, 177 by 177,
                // has indices up to 31328, which fit int16_t.
                work.codewordModules[codeword][bit++] = static_cast<int16_t>(index);
                if (--bitsLeft > 0)
                    continue;
                if (codeword == shortCodeword) {
                    // Bits abcd become abcd0000, and the four missing modules are marked -1.
                    value = static_cast<uint8_t>(value << 4);
                    std::fill(work.codewordModules[codeword] + 4, work.codewordModules[codeword] + 8, -1);
                }
                work.codewords[codeword++] = value;
                value = 0;
                bit = 0;
                bitsLeft = codeword == shortCodeword ? 4 : 8;
            }
        }
        upward = !upward;
    }
    // Reached with work left only when the grid ran out of data modules. A codeword begun but not
    // completed is also cleared here, along with the modules noted for it.
    for (; codeword < count; ++codeword) {
        work.codewords[codeword] = 0;
        std::fill(work.codewordModules[codeword], work.codewordModules[codeword] + 8, -1);
    }
}

int32_t blockDataCount(const Qr::BlockLayout& layout, int32_t block) {
    return layout.data1 + (block >= layout.blocks1 ? 1 : 0);
}

// With data1 = 15, blocks1 = 2 and four blocks, the blocks start at 0, 15, 30 and 46: block 3 is
// moved on by the one extra codeword of block 2.
int32_t blockDataOffset(const Qr::BlockLayout& layout, int32_t block) {
    return block * layout.data1 + std::max(0, block - layout.blocks1);
}

// The symbol takes one codeword from each block in turn, data first (the
// second group's longer blocks last), then check codewords the same way.
void deinterleave(QrWorkArea& work, const Qr::BlockLayout& layout) {
    const int32_t blocks = layout.blockCount();
    const int32_t dataTotal = layout.dataCodewords();
    int32_t next = 0;
    // The last round, i == data1, finds a codeword only in the longer blocks. With blocks of 15,
    // 15, 16 and 16 it takes codewords 60 and 61 for blocks 2 and 3.
    for (int32_t i = 0; i <= layout.data1; ++i)
        for (int32_t b = 0; b < blocks; ++b)
            if (i < blockDataCount(layout, b)) {
                // codewordBlocks is indexed in symbol order, the stream in block order. This line
                // must come before the next one, which advances the index.
                work.codewordBlocks[next] = static_cast<uint8_t>(b);
                work.stream[blockDataOffset(layout, b) + i] = work.codewords[next++];
            }
    for (int32_t i = 0; i < layout.ecPerBlock; ++i)
        for (int32_t b = 0; b < blocks; ++b) {
            work.codewordBlocks[next] = static_cast<uint8_t>(b);
            work.stream[dataTotal + b * layout.ecPerBlock + i] = work.codewords[next++];
        }
}

} // namespace

void QrDecoder::unmaskQr() {
    buildTemplate();
    unmask(*work, work->mask);
}

void QrDecoder::unmaskMicroQr() {
    buildMicroTemplate();
    // The & 3 keeps the index inside the table; mask 2, for example, selects pattern 6.
    unmask(*work, kMicroMaskPatterns[work->mask & 3]);
}

// Runs after the unmasking step, whose grid and dataModules it reads. Returns 0 with corrected
// data in the stream for decodeData, or a status code.
int32_t QrDecoder::readCodewords() {
    QrWorkArea& w = *work;
    const Qr::BlockLayout& layout =
        w.micro ? Qr::microBlockLayout(w.version, w.level) : Qr::blockLayout(w.version, w.level);
    if (!layout.exists())
        return kQrStatusGeometry;
    w.codewordCount = layout.totalCodewords();
    w.dataCodewordCount = layout.dataCodewords();
    // M1 and M3 end their data on a 4-bit codeword.
    const bool shortLast = w.micro && (w.version == 1 || w.version == 3);
    placeCodewords(w, w.codewordCount, shortLast ? w.dataCodewordCount - 1 : -1);
    if (timer->checkpoint(633))
        return kQrTimedOut;
    deinterleave(w, layout);
    if (timer->checkpoint(6335))
        return kQrTimedOut;

    const int32_t ec = layout.ecPerBlock;
    const int32_t dataTotal = w.dataCodewordCount;
    int32_t total = 0;
    int32_t largest = 0;
    uint8_t block[Qr::kMaxBlockCodewords];
    if (timer->checkpoint(634))
        return kQrTimedOut;
    for (int32_t b = 0; b < layout.blockCount(); ++b) {
        const int32_t dataCount = blockDataCount(layout, b);
        uint8_t* data = w.stream + blockDataOffset(layout, b);
        uint8_t* check = w.stream + dataTotal + b * ec;
        // Data and check codewords of a block lie apart in the stream, but the Reed-Solomon step
        // takes them as one run, so they are joined in a local buffer.
        std::copy(data, data + dataCount, block);
        std::copy(check, check + ec, block + dataCount);
        const int32_t corrected = Qr::rsDecodeBlock(dataCount, ec, layout.protection, block);
        // One failed block fails the symbol. Blocks corrected before it have already been written
        // back to the stream.
        if (corrected < 0) {
            w.correctedCodewords = Qr::kUncorrectable;
            w.largestBlockCorrections = -1;
            return kQrStatusCorrection;
        }
        // Corrections go to the stream only; w.codewords keeps the values as read from the grid.
        std::copy(block, block + dataCount, data);
        std::copy(block + dataCount, block + dataCount + ec, check);
        total += corrected;
        largest = std::max(largest, corrected);
        if (timer->checkpoint(6345))
            return kQrTimedOut;
    }
    w.correctedCodewords = total;
    w.largestBlockCorrections = largest;
    w.blockCapacity = layout.correctionCapacity();
    return 0;
}
