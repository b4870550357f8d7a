// Module grids from the public encoders qrencode and zint, printed into an
// image and read through the decoder's interface.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrReedSolomon.h"

#include "QrPixelFrontEnd.h"
#include "QrSymbolTools.h"

#include <gtest/gtest.h>

#include <bitset>
#include <set>
#include <vector>
#include <string>

namespace {

using qrtest::Grid;
using qrtest::Outcome;

// These letters go to the encoder's -l option and are also compared with the result's levelLetter,
// so one index l picks the request, the grid and the expected letter.
const char kLevels[] = "LMQH";

// The row comes first, so a position indexes modules as row * size + column.
struct Position {
    int32_t row;
    int32_t column;
};

// Format information modules of ISO/IEC 18004, bit 14 first: QR Code copy 1
// round the top-left finder and copy 2 up column 8 and along row 8 on the
// right; the one Micro QR copy along row 8 and up column 8.
std::vector<Position> formatCopy(int32_t size, bool micro, int32_t copy = 1) {
    // Each branch must yield exactly 15 positions, since maskOf and writeFormatCopy take the index
    // as a bit number counted down from 14. Only copy 2 depends on size, and a Micro QR symbol
    // ignores copy.
    std::vector<Position> positions;
    if (micro) {
        for (int32_t c = 1; c <= 8; ++c)
            positions.push_back({8, c});
        for (int32_t r = 7; r >= 1; --r)
            positions.push_back({r, 8});
    } else if (copy == 1) {
        // Column 6 here and row 6 below are left out because the timing patterns run through them.
        for (int32_t c = 0; c <= 5; ++c)
            positions.push_back({8, c});
        positions.push_back({8, 7});
        positions.push_back({8, 8});
        positions.push_back({7, 8});
        for (int32_t r = 5; r >= 0; --r)
            positions.push_back({r, 8});
    } else {
        // Seven modules upwards and eight to the right: with size 25, rows 24 to 18 and columns 17
        // to 24. Row 17 of column 8 is the module that is dark in every symbol and carries no
        // format bit.
        for (int32_t r = size - 1; r >= size - 7; --r)
            positions.push_back({r, 8});
        for (int32_t c = size - 8; c < size; ++c)
            positions.push_back({8, c});
    }
    return positions;
}

// The mask as the encoder wrote it, unmasked with the format mask.
int32_t maskOf(const Grid& grid, bool micro) {
    // Bits are shifted in from bit 14 down, so the five data bits end up above ten check bits. The
    // mask number is the low three of those five, or the low two in Micro QR: an unmasked word
    // with data bits 00101 gives mask 5.
    int32_t word = 0;
    for (const Position& p : formatCopy(grid.size, micro))
        word = (word << 1) | grid.at(p.row, p.column);
    return micro ? ((word ^ 0x4445) >> 10) & 3 : ((word ^ 0x5412) >> 10) & 7;
}

// Mixed content: bytes, digits and upper-case runs, about three characters
// a version, so that every level of every version holds it.
std::string contentFor(int32_t version, char level) {
    // Versions 1 and 2 get only the short prefix, as version / 3 is 0. Version 6 adds two runs,
    // 6000018xyz and 7000021AB-CD, which makes an encoder likely to switch modes.
    std::string text = "Qr" + std::to_string(version) + level;
    for (int32_t i = 0; i < version / 3; ++i)
        text += std::to_string(1000003 * (version + i)) + (i % 2 ? "AB-CD" : "xyz");
    return text;
}

void expectRead(const Outcome& outcome, const std::u16string& text, const Grid& grid, int32_t version,
                char level, bool micro) {
    // A failed ASSERT leaves this helper but not the test that called it. These three come first
    // because results[0] and texts[0] mean something only for one decoded symbol.
    ASSERT_EQ(outcome.returned, kQrDecodeComplete);
    ASSERT_EQ(outcome.header.status, kQrStatusDecoded);
    ASSERT_EQ(outcome.header.count, 1);
    const QrDecodeResult& result = outcome.results[0];
    EXPECT_EQ(outcome.texts[0], text);
    EXPECT_EQ(result.version, version);
    EXPECT_EQ(result.symbolSize, grid.size);
    EXPECT_EQ(result.levelLetter, level);
    EXPECT_EQ(result.mask, maskOf(grid, micro));
    EXPECT_EQ(result.micro, micro ? 1 : 0);
    EXPECT_EQ(result.correctedCodewords, 0);
    EXPECT_EQ(result.pass, 1);
}

TEST(QrSymbolDecode, ReadsEveryVersionAndLevelFromQrencode) {
    // The requests name no mask, so the encoder chooses one for each symbol; the set gathers those
    // choices over all 160 symbols.
    std::set<int32_t> masks;
    for (int32_t version = 1; version <= 40; ++version) {
        std::vector<qrtest::Request> requests;
        for (int32_t l = 0; l < 4; ++l)
            requests.push_back({{"-v", std::to_string(version), "--strict-version", "-l",
                                 std::string(1, kLevels[l])},
                                contentFor(version, kLevels[l])});
        const std::vector<Grid> grids = qrtest::qrencodeAll(requests);
        for (int32_t l = 0; l < 4; ++l) {
            SCOPED_TRACE(std::to_string(version) + kLevels[l]);
            const Grid& grid = grids[l];
            // Version 1 has 21 modules a side and version 40 has 177. A different size would mean
            // the encoder had not kept to the version asked for.
            ASSERT_EQ(grid.size, 17 + 4 * version);
            expectRead(qrtest::decodeGrid(grid, false), qrtest::latin1(requests[l].data), grid,
                       version, kLevels[l], false);
            masks.insert(maskOf(grid, false));
        }
    }
    EXPECT_EQ(masks.size(), 8u) << "every data mask read";
}

TEST(QrSymbolDecode, ReadsEveryMicroQrVersionAndLevel) {
    struct MicroCase {
        int32_t version;
        char level;
        const char* text;
    };
    // Each text suits the modes its version has: digits alone in version 1, upper-case letters
    // from version 2, bytes from version 3. Version 1 has no selectable level, and its result is
    // expected to report L.
    const MicroCase cases[] = {
        {1, 'L', "12345"},  {2, 'L', "AB12CD"}, {2, 'M', "QUELO"},   {3, 'L', "Qr m3 L"},
        {3, 'M', "Qr 3M"},  {4, 'L', "Micro QR 4L"}, {4, 'M', "Micro 4M"}, {4, 'Q', "m4 Q"},
    };
    for (const MicroCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Grid grid = qrtest::qrencode(
            {"-M", "-v", std::to_string(c.version), "-l", std::string(1, c.level)}, c.text);
        ASSERT_EQ(grid.size, 9 + 2 * c.version);
        expectRead(qrtest::decodeGrid(grid, true), qrtest::latin1(c.text), grid, c.version, c.level,
                   true);
    }
}

TEST(QrSymbolDecode, ReadsEachMicroQrMask) {
    for (int32_t mask = 0; mask < 4; ++mask) {
        SCOPED_TRACE(mask);
        const Grid grid = qrtest::zint(
            {"-b", "MICROQR", "--vers=3", "--secure=1", "--mask=" + std::to_string(mask)}, "QR 3");
        // expectRead takes its expected mask from the grid itself, so without this check an
        // encoder that ignored --mask would go unnoticed.
        ASSERT_EQ(maskOf(grid, true), mask);
        expectRead(qrtest::decodeGrid(grid, true), u"QR 3", grid, 3, 'L', true);
    }
}

TEST(QrSymbolDecode, MapsTextAsItsModesDefine) {
    struct TextCase {
        const char* name;
        Grid grid;
        std::u16string expected;
    };
    const std::string digits(7089, '7');
    // The first two cases encode the same two bytes: qrencode stores them as they are and two
    // characters come back, while zint converts them to the single byte E9. In the GS1 case the
    // brackets vanish, and only the variable-length field 10 is followed by a separator, U+001D.
    const TextCase cases[] = {
        {"UTF-8 bytes stay bytes (no ECI)", qrtest::qrencode({}, "\xC3\xA9"), u"\u00C3\u00A9"},
        {"zint's Latin-1 byte", qrtest::zint({"-b", "QRCODE"}, "\xC3\xA9"), u"\u00E9"},
        {"zint's Shift_JIS Kanji", qrtest::zint({"-b", "QRCODE"}, "\xE7\x82\xB9"), u"\u70B9"},
        {"qrencode Kanji from Shift_JIS", qrtest::qrencode({"-k"}, "\x93\x5F\x81\x5F"),
         u"\u70B9\\"},
        {"GS1 separators", qrtest::zint({"-b", "QRCODE", "--gs1"}, "[01]09501101530003[10]AB12[17]251231"),
         u"010950110153000310AB12\u001D17251231"},
        {"7,089 digits of version 40-L", qrtest::qrencode({"-v", "40", "-l", "L"}, digits),
         std::u16string(7089, u'7')},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = qrtest::decodeGrid(c.grid, false);
        ASSERT_EQ(outcome.header.status, kQrStatusDecoded);
        EXPECT_EQ(outcome.texts[0], c.expected);
    }
}

TEST(QrSymbolDecode, RefusesStructuredAppendAndEci) {
    struct RefusalCase {
        const char* name;
        Grid grid;
        int32_t status;
    };
    // ECI 3 with plain letters is refused too, although its text would read the same without the
    // ECI: the designator alone decides.
    const RefusalCase cases[] = {
        {"zint ECI 26", qrtest::zint({"-b", "QRCODE", "--eci=26"}, "\xC3\xA9"), kQrStatusEci},
        {"zint ECI 3", qrtest::zint({"-b", "QRCODE", "--eci=3"}, "AB"), kQrStatusEci},
        {"zint structured append", qrtest::zint({"-b", "QRCODE", "--structapp=1,2"}, "AB"),
         kQrStatusStructuredAppend},
        {"qrencode structured append",
         qrtest::qrencodeFirstOfSeries({"-v", "1"}, std::string(60, 'A')),
         kQrStatusStructuredAppend},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = qrtest::decodeGrid(c.grid, false);
        EXPECT_EQ(outcome.returned, kQrDecodeComplete);
        EXPECT_EQ(outcome.header.status, c.status);
        ASSERT_EQ(outcome.header.count, 1);
        // The failure record marks the symbol and holds an empty text.
        EXPECT_EQ(outcome.results[0].corners[1][0], 4.0f);
        EXPECT_EQ(outcome.results[0].corners[1][1], 4.0f);
        EXPECT_EQ(outcome.results[0].textLength, 0);
    }
}

// Version 1: the first two-module column holds codewords 0 to 2, four rows
// each from the bottom up; the second holds codewords 3 to 5 from row 9 down.
const int32_t kOneModuleOfCodeword[6][2] = {{20, 20}, {16, 20}, {12, 20}, {9, 18}, {13, 18}, {17, 18}};

// The grid is taken by value, so the caller's stays intact for the next damage. Each flip hits a
// different codeword, making the number of flips the number of codeword errors; the table allows
// at most six.
Grid damaged(Grid grid, int32_t codewords) {
    for (int32_t i = 0; i < codewords; ++i) {
        uint8_t& module = grid.modules[kOneModuleOfCodeword[i][0] * grid.size + kOneModuleOfCodeword[i][1]];
        module ^= 1;
    }
    return grid;
}

TEST(QrSymbolDecode, CorrectsCodewordsUpToTheLevelsCapacity) {
    struct DamageCase {
        const char* level;
        int32_t capacity; // ISO/IEC 18004 Table 9: 1-L corrects 2, 1-M 4
    };
    // Version 1 has a single block at both levels, so all the errors fall on one correction. 1-L
    // has seven check codewords, enough in arithmetic for three errors, so its case beyond
    // capacity also checks that the decoder stops at two.
    for (const DamageCase c : {DamageCase{"L", 2}, DamageCase{"M", 4}}) {
        SCOPED_TRACE(c.level);
        const Grid grid = qrtest::qrencode({"-v", "1", "-l", c.level}, "01234567");
        const Outcome within = qrtest::decodeGrid(damaged(grid, c.capacity), false);
        ASSERT_EQ(within.header.status, kQrStatusDecoded);
        EXPECT_EQ(within.texts[0], u"01234567");
        EXPECT_EQ(within.results[0].correctedCodewords, c.capacity);

        const Outcome beyond = qrtest::decodeGrid(damaged(grid, c.capacity + 1), false);
        EXPECT_EQ(beyond.header.status, kQrStatusCorrection);
        ASSERT_EQ(beyond.header.count, 1);
        EXPECT_EQ(beyond.results[0].correctedCodewords, Qr::kUncorrectable);
    }
}

// A format word at least four bits from every codeword: no decoder may take
// it for one.
int32_t unreadableFormatWord() {
    // The loop has no bound and ends because such a word exists: the 32 codewords with everything
    // within three bits of them take up 32 * 576 = 18432 of the 32768 words.
    for (int32_t word = 0;; ++word) {
        bool far = true;
        for (int32_t data = 0; data < 32 && far; ++data) {
            // The remainder of dividing by the generator 0x537 becomes the ten check bits. For
            // data 1, 0x400 ^ 0x537 leaves 0x137, and putting the data back gives the codeword
            // 0x537.
            int32_t codeword = data << 10;
            for (int32_t bit = 14; bit >= 10; --bit)
                if (codeword & (1 << bit))
                    codeword ^= 0x537 << (bit - 10);
            codeword |= data << 10;
            // The word is returned as it is printed, with the format mask on, so the mask is taken
            // off before comparing. Codewords differ in at least seven bits, which lets a decoder
            // correct up to three; four is the first distance out of reach.
            far = std::bitset<15>((word ^ 0x5412) ^ codeword).count() >= 4;
        }
        if (far)
            return word;
    }
}

void writeFormatCopy(Grid& grid, int32_t copy, int32_t word) {
    // Changes the caller's grid in place, the first position taking bit 14. The word is written as
    // given, so it must already carry the format mask.
    const std::vector<Position> positions = formatCopy(grid.size, false, copy);
    for (size_t i = 0; i < positions.size(); ++i)
        grid.modules[positions[i].row * grid.size + positions[i].column] = (word >> (14 - i)) & 1;
}

TEST(QrSymbolDecode, ReadsTheSecondFormatCopyWhenTheFirstIsUnreadable) {
    Grid grid = qrtest::qrencode({"-v", "2", "-l", "Q"}, "FORMAT");
    writeFormatCopy(grid, 1, unreadableFormatWord());
    const Outcome outcome = qrtest::decodeGrid(grid, false);
    ASSERT_EQ(outcome.header.status, kQrStatusDecoded);
    EXPECT_EQ(outcome.texts[0], u"FORMAT");
    // The level can only have come from copy 2, as copy 1 no longer resembles any codeword.
    EXPECT_EQ(outcome.results[0].levelLetter, 'Q');

    // Copy 1 is still spoiled from above, so now neither copy can be read and the symbol is
    // refused.
    writeFormatCopy(grid, 2, unreadableFormatWord());
    EXPECT_EQ(qrtest::decodeGrid(grid, false).header.status, kQrStatusGeometry);
}

} // namespace
