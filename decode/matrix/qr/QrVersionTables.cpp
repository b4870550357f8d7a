/*
 * Answers lookups by version and error-correction level from constant tables, and computes the
 * version information word by polynomial division. Versions count from 1 while the tables count
 * from 0, so the lookups check their arguments first and then index with version - 1. Arguments
 * out of range give a zero count or an empty layout instead of an error, which callers have to
 * test for. Two compile-time checks tie the tables to one another and to the symbol size, so a
 * mistyped entry that upsets those sums stops the build. There is no mutable state, so calls may
 * come in any order.
 */
#include "decode/matrix/qr/QrVersionTables.h"

namespace Qr {

namespace {

// Entry v belongs to version v + 1. These totals are the cross-check for the block layouts:
// version 5 at level Q has two blocks of 15 data codewords and two of 16, 62 in all, plus 4 * 18
// for correction, which gives the 134 found here.
constexpr int32_t kTotalCodewords[kMaxVersion] = {
    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,  581,
    655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828, 1921,
    2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};

// A 4-bit codeword counts as a whole one here: M3 at level L has 11 data codewords, the last of
// them short, and 6 for correction, 17 together.
constexpr int32_t kMicroTotalCodewords[kMicroMaxVersion] = {5, 10, 17, 24};

// ISO/IEC 18004 Table 9, as {error-correction codewords per block, first
// group's blocks, their data codewords, second group's blocks, misdecode
// protection}, for L, M, Q and H.
constexpr BlockLayout kBlockLayouts[kMaxVersion][kLevelCount] = {
    {{7, 1, 19, 0, 3}, {10, 1, 16, 0, 2}, {13, 1, 13, 0, 1}, {17, 1, 9, 0, 1}},
    {{10, 1, 34, 0, 2}, {16, 1, 28, 0, 0}, {22, 1, 22, 0, 0}, {28, 1, 16, 0, 0}},
    {{15, 1, 55, 0, 1}, {26, 1, 44, 0, 0}, {18, 2, 17, 0, 0}, {22, 2, 13, 0, 0}},
    {{20, 1, 80, 0, 0}, {18, 2, 32, 0, 0}, {26, 2, 24, 0, 0}, {16, 4, 9, 0, 0}},
    {{26, 1, 108, 0, 0}, {24, 2, 43, 0, 0}, {18, 2, 15, 2, 0}, {22, 2, 11, 2, 0}},
    {{18, 2, 68, 0, 0}, {16, 4, 27, 0, 0}, {24, 4, 19, 0, 0}, {28, 4, 15, 0, 0}},
    {{20, 2, 78, 0, 0}, {18, 4, 31, 0, 0}, {18, 2, 14, 4, 0}, {26, 4, 13, 1, 0}},
    {{24, 2, 97, 0, 0}, {22, 2, 38, 2, 0}, {22, 4, 18, 2, 0}, {26, 4, 14, 2, 0}},
    {{30, 2, 116, 0, 0}, {22, 3, 36, 2, 0}, {20, 4, 16, 4, 0}, {24, 4, 12, 4, 0}},
    {{18, 2, 68, 2, 0}, {26, 4, 43, 1, 0}, {24, 6, 19, 2, 0}, {28, 6, 15, 2, 0}},
    {{20, 4, 81, 0, 0}, {30, 1, 50, 4, 0}, {28, 4, 22, 4, 0}, {24, 3, 12, 8, 0}},
    {{24, 2, 92, 2, 0}, {22, 6, 36, 2, 0}, {26, 4, 20, 6, 0}, {28, 7, 14, 4, 0}},
    {{26, 4, 107, 0, 0}, {22, 8, 37, 1, 0}, {24, 8, 20, 4, 0}, {22, 12, 11, 4, 0}},
    {{30, 3, 115, 1, 0}, {24, 4, 40, 5, 0}, {20, 11, 16, 5, 0}, {24, 11, 12, 5, 0}},
    {{22, 5, 87, 1, 0}, {24, 5, 41, 5, 0}, {30, 5, 24, 7, 0}, {24, 11, 12, 7, 0}},
    {{24, 5, 98, 1, 0}, {28, 7, 45, 3, 0}, {24, 15, 19, 2, 0}, {30, 3, 15, 13, 0}},
    {{28, 1, 107, 5, 0}, {28, 10, 46, 1, 0}, {28, 1, 22, 15, 0}, {28, 2, 14, 17, 0}},
    {{30, 5, 120, 1, 0}, {26, 9, 43, 4, 0}, {28, 17, 22, 1, 0}, {28, 2, 14, 19, 0}},
    {{28, 3, 113, 4, 0}, {26, 3, 44, 11, 0}, {26, 17, 21, 4, 0}, {26, 9, 13, 16, 0}},
    {{28, 3, 107, 5, 0}, {26, 3, 41, 13, 0}, {30, 15, 24, 5, 0}, {28, 15, 15, 10, 0}},
    {{28, 4, 116, 4, 0}, {26, 17, 42, 0, 0}, {28, 17, 22, 6, 0}, {30, 19, 16, 6, 0}},
    {{28, 2, 111, 7, 0}, {28, 17, 46, 0, 0}, {30, 7, 24, 16, 0}, {24, 34, 13, 0, 0}},
    {{30, 4, 121, 5, 0}, {28, 4, 47, 14, 0}, {30, 11, 24, 14, 0}, {30, 16, 15, 14, 0}},
    {{30, 6, 117, 4, 0}, {28, 6, 45, 14, 0}, {30, 11, 24, 16, 0}, {30, 30, 16, 2, 0}},
    {{26, 8, 106, 4, 0}, {28, 8, 47, 13, 0}, {30, 7, 24, 22, 0}, {30, 22, 15, 13, 0}},
    {{28, 10, 114, 2, 0}, {28, 19, 46, 4, 0}, {28, 28, 22, 6, 0}, {30, 33, 16, 4, 0}},
    {{30, 8, 122, 4, 0}, {28, 22, 45, 3, 0}, {30, 8, 23, 26, 0}, {30, 12, 15, 28, 0}},
    {{30, 3, 117, 10, 0}, {28, 3, 45, 23, 0}, {30, 4, 24, 31, 0}, {30, 11, 15, 31, 0}},
    {{30, 7, 116, 7, 0}, {28, 21, 45, 7, 0}, {30, 1, 23, 37, 0}, {30, 19, 15, 26, 0}},
    {{30, 5, 115, 10, 0}, {28, 19, 47, 10, 0}, {30, 15, 24, 25, 0}, {30, 23, 15, 25, 0}},
    {{30, 13, 115, 3, 0}, {28, 2, 46, 29, 0}, {30, 42, 24, 1, 0}, {30, 23, 15, 28, 0}},
    {{30, 17, 115, 0, 0}, {28, 10, 46, 23, 0}, {30, 10, 24, 35, 0}, {30, 19, 15, 35, 0}},
    {{30, 17, 115, 1, 0}, {28, 14, 46, 21, 0}, {30, 29, 24, 19, 0}, {30, 11, 15, 46, 0}},
    {{30, 13, 115, 6, 0}, {28, 14, 46, 23, 0}, {30, 44, 24, 7, 0}, {30, 59, 16, 1, 0}},
    {{30, 12, 121, 7, 0}, {28, 12, 47, 26, 0}, {30, 39, 24, 14, 0}, {30, 22, 15, 41, 0}},
    {{30, 6, 121, 14, 0}, {28, 6, 47, 34, 0}, {30, 46, 24, 10, 0}, {30, 2, 15, 64, 0}},
    {{30, 17, 122, 4, 0}, {28, 29, 46, 14, 0}, {30, 49, 24, 10, 0}, {30, 24, 15, 46, 0}},
    {{30, 4, 122, 18, 0}, {28, 13, 46, 32, 0}, {30, 48, 24, 14, 0}, {30, 42, 15, 32, 0}},
    {{30, 20, 117, 4, 0}, {28, 40, 47, 7, 0}, {30, 43, 24, 22, 0}, {30, 10, 15, 67, 0}},
    {{30, 19, 118, 6, 0}, {28, 18, 47, 31, 0}, {30, 34, 24, 34, 0}, {30, 20, 15, 61, 0}},
};

// M1 stands for error detection only: its two check codewords correct nothing.
constexpr BlockLayout kMicroBlockLayouts[kMicroMaxVersion][kLevelCount] = {
    {{2, 1, 3, 0, 2}, {}, {}, {}},
    {{5, 1, 5, 0, 3}, {6, 1, 4, 0, 2}, {}, {}},
    {{6, 1, 11, 0, 2}, {8, 1, 9, 0, 0}, {}, {}},
    {{8, 1, 16, 0, 2}, {10, 1, 14, 0, 0}, {14, 1, 10, 0, 0}, {}},
};

// Bits, not codewords, because the short last codeword makes 8 * dataCodewords() too large for M1
// and M3: M3-L has 11 data codewords but 84 bits, not 88. Zero marks a level the version lacks and
// must agree with the empty entries of kMicroBlockLayouts.
constexpr int32_t kMicroDataBits[kMicroMaxVersion][kLevelCount] = {
    {20, 0, 0, 0}, {40, 32, 0, 0}, {84, 68, 0, 0}, {128, 112, 80, 0}};

// Indexed by symbol number, so the order matters: number 5 is version 4 at level L.
constexpr MicroSymbol kMicroSymbols[kMicroSymbolNumbers] = {
    {1, kLevelL}, {2, kLevelL}, {2, kLevelM}, {3, kLevelL},
    {3, kLevelM}, {4, kLevelL}, {4, kLevelM}, {4, kLevelQ}};

// Rows are filled up with zeros, which readers skip; no real centre is 0. The largest centre, 170,
// still fits a uint8_t.
constexpr uint8_t kAlignmentCentres[kMaxVersion][kMaxAlignmentCentres] = {
    {},
    {6, 18},
    {6, 22},
    {6, 26},
    {6, 30},
    {6, 34},
    {6, 22, 38},
    {6, 24, 42},
    {6, 26, 46},
    {6, 28, 50},
    {6, 30, 54},
    {6, 32, 58},
    {6, 34, 62},
    {6, 26, 46, 66},
    {6, 26, 48, 70},
    {6, 26, 50, 74},
    {6, 30, 54, 78},
    {6, 30, 56, 82},
    {6, 30, 58, 86},
    {6, 34, 62, 90},
    {6, 28, 50, 72, 94},
    {6, 26, 50, 74, 98},
    {6, 30, 54, 78, 102},
    {6, 28, 54, 80, 106},
    {6, 32, 58, 84, 110},
    {6, 30, 58, 86, 114},
    {6, 34, 62, 90, 118},
    {6, 26, 50, 74, 98, 122},
    {6, 30, 54, 78, 102, 126},
    {6, 26, 52, 78, 104, 130},
    {6, 30, 56, 82, 108, 134},
    {6, 34, 60, 86, 112, 138},
    {6, 30, 58, 86, 114, 142},
    {6, 34, 62, 90, 118, 146},
    {6, 30, 54, 78, 102, 126, 150},
    {6, 24, 50, 76, 102, 128, 154},
    {6, 28, 54, 80, 106, 132, 158},
    {6, 32, 58, 84, 110, 136, 162},
    {6, 26, 54, 82, 110, 138, 166},
    {6, 30, 58, 86, 114, 142, 170},
};

// True when the layouts add up. A full-size version must have all four levels, since an empty
// layout would total 0 and fail the comparison.
constexpr bool layoutsMatchTotals() {
    for (int32_t v = 0; v < kMaxVersion; ++v)
        for (int32_t level = 0; level < kLevelCount; ++level)
            if (kBlockLayouts[v][level].totalCodewords() != kTotalCodewords[v])
                return false;
    for (int32_t v = 0; v < kMicroMaxVersion; ++v)
        for (int32_t level = 0; level < kLevelCount; ++level) {
            const BlockLayout& layout = kMicroBlockLayouts[v][level];
            // Both Micro QR tables must agree on which levels exist, or a caller could get data
            // bits without a block structure to read them from.
            if (layout.exists() != (kMicroDataBits[v][level] > 0))
                return false;
            // Absent levels are passed over, as their total of 0 would not match. The bits are
            // rounded up to whole codewords: for M1, (20 + 7) / 8 = 3, its data codeword count.
            if (layout.exists() && (layout.totalCodewords() != kMicroTotalCodewords[v] ||
                                    (kMicroDataBits[v][level] + 7) / 8 != layout.dataCodewords()))
                return false;
        }
    return true;
}
static_assert(layoutsMatchTotals(), "block layouts must add up to each version's codewords");

constexpr bool alignmentCentresEndAtEdge() {
    // Version 1 is left out because its row is empty: last would stay 0 and not equal 21 - 7 = 14.
    for (int32_t v = 2; v <= kMaxVersion; ++v) {
        int32_t last = 0;
        for (uint8_t centre : kAlignmentCentres[v - 1])
            if (centre != 0)
                last = centre;
        // Version 7 is 45 modules wide, so its last centre must be 38. Only the last centre is
        // checked; a wrong one in the middle of a row would pass.
        if (last != symbolSize(v) - 7)
            return false;
    }
    return true;
}
static_assert(alignmentCentresEndAtEdge(), "the last alignment centre lies 7 modules from the edge");

// Has static storage because the lookups return references to it; a local object would be gone
// when the caller reads it. Its zero ecPerBlock makes exists() false.
constexpr BlockLayout kNoLayout{};

bool validVersion(int32_t version, int32_t maxVersion) {
    return version >= 1 && version <= maxVersion;
}

bool validLevel(int32_t level) { return level >= 0 && level < kLevelCount; }

} // namespace

int32_t totalCodewords(int32_t version) {
    return validVersion(version, kMaxVersion) ? kTotalCodewords[version - 1] : 0;
}

int32_t microTotalCodewords(int32_t version) {
    return validVersion(version, kMicroMaxVersion) ? kMicroTotalCodewords[version - 1] : 0;
}

// The reference points into a constant table and stays valid for the whole run.
const BlockLayout& blockLayout(int32_t version, int32_t level) {
    if (!validVersion(version, kMaxVersion) || !validLevel(level))
        return kNoLayout;
    return kBlockLayouts[version - 1][level];
}

// A level the version lacks, such as M for version 1, passes the range checks and yields the
// table's own empty entry, so exists() is false in that case too.
const BlockLayout& microBlockLayout(int32_t version, int32_t level) {
    if (!validVersion(version, kMicroMaxVersion) || !validLevel(level))
        return kNoLayout;
    return kMicroBlockLayouts[version - 1][level];
}

int32_t microDataBits(int32_t version, int32_t level) {
    if (!validVersion(version, kMicroMaxVersion) || !validLevel(level))
        return 0;
    return kMicroDataBits[version - 1][level];
}

MicroSymbol microSymbol(int32_t symbolNumber) {
    // Failure shows in version 0 alone, since level 0 is also kLevelL.
    if (symbolNumber < 0 || symbolNumber >= kMicroSymbolNumbers)
        return {0, 0};
    return kMicroSymbols[symbolNumber];
}

// Writes the centres in ascending order and leaves entries past the returned count untouched. A
// result of 0 means version 1 or a version out of range. Version 7 gives 3: 6, 22 and 38.
int32_t alignmentCentres(int32_t version, int32_t centres[kMaxAlignmentCentres]) {
    if (!validVersion(version, kMaxVersion))
        return 0;
    int32_t count = 0;
    for (uint8_t centre : kAlignmentCentres[version - 1])
        if (centre != 0)
            centres[count++] = centre;
    return count;
}

// The version is not checked here and must fit six bits, as the division starts at bit 17. For
// version 7, 0x7000 has bit 14 as its highest; XOR with 0x1F25 << 2 = 0x7C94 leaves 0x0C94, and
// the result is 0x7C94.
int32_t versionCode(int32_t version) {
    // ISO/IEC 18004 Annex D: generator x^12 + x^11 + x^10 + x^9 + x^8 + x^5 + x^2 + 1.
    constexpr int32_t kGenerator = 0x1F25;
    int32_t remainder = version << 12;
    // Going from the top bit down matters: each XOR clears the current bit but may set lower ones,
    // which later rounds then clear. What stays is below bit 12, so it can be joined to the
    // version without overlap.
    for (int32_t bit = 17; bit >= 12; --bit)
        if (remainder & (1 << bit))
            remainder ^= kGenerator << (bit - 12);
    return (version << 12) | remainder;
}

} // namespace Qr
