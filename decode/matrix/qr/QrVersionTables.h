#pragma once

#include <cstdint>

// The symbol tables of ISO/IEC 18004 that the decoder reads by version and
// error-correction level: sizes, codeword counts, block structure, Micro QR
// data capacities, alignment pattern centres and version information.
namespace Qr {

constexpr int32_t kMaxVersion = 40;
constexpr int32_t kMicroMaxVersion = 4;
constexpr int32_t kMaxSymbolSize = 177;
constexpr int32_t kMaxCodewords = 3706;
constexpr int32_t kLevelCount = 4;
// Longest Reed-Solomon block of any symbol.
constexpr int32_t kMaxBlockCodewords = 255;

// Error-correction levels by index, and their letters as character codes.
constexpr int32_t kLevelL = 0;
constexpr int32_t kLevelM = 1;
constexpr int32_t kLevelQ = 2;
constexpr int32_t kLevelH = 3;
constexpr int32_t kLevelLetters[kLevelCount] = {'L', 'M', 'Q', 'H'};

// Block structure of one version and level. The second group's blocks hold
// one data codeword more than the first group's.
struct BlockLayout {
    int16_t ecPerBlock; // error-correction codewords of every block
    int16_t blocks1;    // blocks of the first group
    int16_t data1;      // data codewords of each first-group block
    int16_t blocks2;    // blocks of the second group
    // Error-correction codewords of each block kept for misdecode protection:
    // they detect errors but are not spent on correcting them.
    int16_t protection;

    constexpr bool exists() const { return ecPerBlock > 0; }
    constexpr int32_t blockCount() const { return blocks1 + blocks2; }
    constexpr int32_t dataCodewords() const { return blocks1 * data1 + blocks2 * (data1 + 1); }
    constexpr int32_t totalCodewords() const {
        return dataCodewords() + blockCount() * ecPerBlock;
    }
    // Codeword errors one block can have corrected.
    constexpr int32_t correctionCapacity() const { return (ecPerBlock - protection) / 2; }
};

constexpr int32_t symbolSize(int32_t version) { return 17 + 4 * version; }
constexpr int32_t microSymbolSize(int32_t version) { return 9 + 2 * version; }

// Total codewords (data and error correction) of a QR Code or Micro QR version.
int32_t totalCodewords(int32_t version);
int32_t microTotalCodewords(int32_t version);

// Block structure, or a layout whose exists() is false for a level the
// version does not have.
const BlockLayout& blockLayout(int32_t version, int32_t level);
const BlockLayout& microBlockLayout(int32_t version, int32_t level);

// Data bits a Micro QR symbol holds: M1 and M3 end on a 4-bit codeword.
int32_t microDataBits(int32_t version, int32_t level);

// Micro QR symbol numbers of the format information: version and level.
constexpr int32_t kMicroSymbolNumbers = 8;
struct MicroSymbol {
    int32_t version;
    int32_t level;
};
MicroSymbol microSymbol(int32_t symbolNumber);

// Row and column centres of the alignment patterns of a version; returns
// their count (0 for version 1), at most kMaxAlignmentCentres.
constexpr int32_t kMaxAlignmentCentres = 7;
int32_t alignmentCentres(int32_t version, int32_t centres[kMaxAlignmentCentres]);

// The 18-bit version information of versions 7 to 40: the version in the
// top six bits, a BCH (18, 6) remainder below.
int32_t versionCode(int32_t version);

} // namespace Qr
