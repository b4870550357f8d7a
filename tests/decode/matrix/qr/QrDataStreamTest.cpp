/*
 * Feeds hand-built bit streams straight to the decoder's data stage, with no image, error
 * correction or codeword reading before it. bits() packs value and width pairs into bytes,
 * decode() lays them in the engine's work area together with the version, level and symbol kind,
 * runs decodeData(), and copies out the result, text and application indicator. The tables then
 * compare these with what each row expects. All decodes of one test share one engine, so decode()
 * has to set its inputs anew each time.
 */
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrVersionTables.h"

#include "QrSymbolTools.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

using qrtest::BitWriter;

// Each pair is a value and its width in bits, appended in order: {5, 4} adds 0101. The widths must
// be those the version calls for, as nothing here checks them.
BitWriter bits(std::initializer_list<std::pair<int32_t, int32_t>> fields) {
    BitWriter writer;
    for (const auto& field : fields)
        writer.put(field.first, field.second);
    return writer;
}

struct Decoded {
    int32_t result;
    std::u16string text;
    int32_t applicationIndicator;
};

class QrDataStream : public ::testing::Test {
protected:
    void TearDown() override { qrDecoderDestroy(&engine); }

    // Decodes the stream as the data of a symbol whose data codewords are
    // dataCodewords (0: as many as the bits fill); the stream goes on with
    // check-like bytes of all ones, which must never be read.
    Decoded decode(const BitWriter& stream, int32_t version, bool micro = false,
                   int32_t level = Qr::kLevelL, int32_t dataCodewords = 0) {
        QrWorkArea& work = *engine->work;
        // The fill must come before the copy: it also wipes what a longer stream of an earlier
        // decode left behind the new one.
        std::fill(work.stream, work.stream + Qr::kMaxCodewords, 0xFF);
        std::copy(stream.bytes.begin(), stream.bytes.end(), work.stream);
        work.version = version;
        work.micro = micro;
        work.level = level;
        // The count is in whole codewords, so a stream that ends inside a byte counts that byte
        // too. A smaller count passed in cuts the stream short without changing its bytes.
        work.dataCodewordCount =
            dataCodewords > 0 ? dataCodewords : static_cast<int32_t>(stream.bytes.size());
        // The result is taken first because the text, its length and the indicator are read from
        // the work area that this call fills.
        const int32_t result = engine->decodeData();
        return {result, std::u16string(work.text, work.textLength), work.applicationIndicator};
    }

    // Google Test builds a new fixture for each test, so every test gets its own engine and
    // TearDown releases it.
    QrDecoder* engine = qrDecoderCreate(0, 0);
};

// Mode indicators of full QR codes, 4 bits wide. Micro QR numbers its modes from 0 in fewer bits,
// so the Micro rows write plain numbers instead.
constexpr int32_t kNumeric = 1;
constexpr int32_t kAlpha = 2;
constexpr int32_t kByte = 4;
constexpr int32_t kKanji = 8;
constexpr int32_t kEnd = 0;

struct Case {
    const char* name;
    BitWriter stream;
    int32_t version;
    int32_t expectedResult;
    std::u16string expectedText;
};

TEST_F(QrDataStream, DecodesAndRefusesQrCodeSegments) {
    // An alphanumeric pair is first * 45 + second: 10 * 45 + 12 = 462 gives back 10 (A) and 12
    // (C). A Kanji value is high * 192 + low, counted from 0x8140: 0x0D9F = 18 * 192 + 31, so
    // 0x8140 + 0x121F = 0x935F. The rows above a limit use the first value that still fits the
    // field's width but stands for no character.
    const Case cases[] = {
        {"digits in groups of three, two and one",
         bits({{kNumeric, 4}, {7, 10}, {12, 10}, {345, 10}, {6, 4}, {kEnd, 4}}), 1, 0, u"0123456"},
        {"a group of three above 999",
         bits({{kNumeric, 4}, {3, 10}, {1000, 10}, {kEnd, 4}}), 1, kQrStatusData, u""},
        {"a group of two above 99", bits({{kNumeric, 4}, {2, 10}, {100, 7}, {kEnd, 4}}), 1,
         kQrStatusData, u""},
        {"a single digit above 9", bits({{kNumeric, 4}, {1, 10}, {10, 4}, {kEnd, 4}}), 1,
         kQrStatusData, u""},
        {"alphanumeric pair and single",
         bits({{kAlpha, 4}, {3, 9}, {10 * 45 + 12, 11}, {41, 6}, {kEnd, 4}}), 1, 0, u"AC-"},
        {"alphanumeric pair above 2024", bits({{kAlpha, 4}, {2, 9}, {2025, 11}, {kEnd, 4}}), 1,
         kQrStatusData, u""},
        {"alphanumeric single above 44", bits({{kAlpha, 4}, {1, 9}, {45, 6}, {kEnd, 4}}), 1,
         kQrStatusData, u""},
        {"a percent sign stays without FNC1",
         bits({{kAlpha, 4}, {2, 9}, {10 * 45 + 38, 11}, {kEnd, 4}}), 1, 0, u"A%"},
        {"byte 0xE9 as ISO/IEC 8859-1", bits({{kByte, 4}, {1, 8}, {0xE9, 8}, {kEnd, 4}}), 1, 0,
         u"\u00E9"},
        {"Kanji 0x935F", bits({{kKanji, 4}, {1, 8}, {0x0D9F, 13}, {kEnd, 4}}), 1, 0, u"\u70B9"},
        {"Kanji 0x815F is the reverse solidus",
         bits({{kKanji, 4}, {1, 8}, {0x1F, 13}, {kEnd, 4}}), 1, 0, u"\\"},
        {"Kanji 0x8160 and 0x817C", bits({{kKanji, 4}, {2, 8}, {0x20, 13}, {0x3C, 13}, {kEnd, 4}}),
         1, 0, u"\u301C\u2212"},
        {"Kanji 0x8540, undefined", bits({{kKanji, 4}, {1, 8}, {4 * 192, 13}, {kEnd, 4}}), 1, 0,
         u"\uFFFD"},
        {"a count of 0", bits({{kNumeric, 4}, {0, 10}, {kEnd, 4}}), 1, kQrStatusData, u""},
        {"structured append", bits({{3, 4}, {0, 16}}), 1, kQrStatusStructuredAppend, u""},
        {"ECI", bits({{7, 4}, {26, 8}}), 1, kQrStatusEci, u""},
        {"mode 14", bits({{14, 4}, {0, 12}}), 1, kQrStatusMode14, u""},
        {"mode 15", bits({{15, 4}, {0, 12}}), 1, kQrStatusMode15, u""},
        {"mode 6", bits({{6, 4}, {0, 12}}), 1, kQrStatusData, u""},
        {"version 9 counts digits in 10 bits", bits({{kNumeric, 4}, {3, 10}, {123, 10}, {kEnd, 4}}),
         9, 0, u"123"},
        {"version 10 counts digits in 12 bits",
         bits({{kNumeric, 4}, {3, 12}, {123, 10}, {kEnd, 4}}), 10, 0, u"123"},
        {"version 27 counts bytes in 16 bits", bits({{kByte, 4}, {1, 16}, {'Q', 8}, {kEnd, 4}}), 27,
         0, u"Q"},
        {"padding after the terminator is not read",
         bits({{kAlpha, 4}, {1, 9}, {10, 6}, {kEnd, 4}, {0, 1}, {0xEC, 8}, {0x11, 8}}), 1, 0, u"A"},
        {"fewer than four bits left end the text",
         bits({{kNumeric, 4}, {2, 10}, {12, 7}, {7, 3}}), 1, 0, u"12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.stream, c.version);
        EXPECT_EQ(decoded.result, c.expectedResult);
        // Refused rows are held to their status alone; what the text contains after a refusal is
        // left open.
        if (c.expectedResult == 0) {
            EXPECT_EQ(decoded.text, c.expectedText);
        }
    }
}

TEST_F(QrDataStream, StopsAtTheDataCodewords) {
    // Three data codewords hold 24 bits; three bytes need 36.
    const BitWriter stream = bits({{kByte, 4}, {3, 8}, {'A', 8}, {'B', 8}, {'C', 8}});
    // The header takes 12 of the 24 bits, so the first byte fits and the second does not; the
    // whole symbol is refused rather than cut to "A". Five codewords hold 40 bits, enough for all
    // 36.
    EXPECT_EQ(decode(stream, 1, false, Qr::kLevelL, 3).result, kQrStatusData);
    EXPECT_EQ(decode(stream, 1, false, Qr::kLevelL, 5).text, u"ABC");
}

// With FNC1 a lone percent sign becomes the separator U+001D and a doubled one a single percent
// sign. The doubled one here is split over two pairs, so the translation has to look past the pair
// being decoded.
TEST_F(QrDataStream, TranslatesPercentInFnc1Symbols) {
    // "A%B%%C": pairs (A, %), (B, %), (%, C).
    const int32_t a = 10, b = 11, c = 12, percent = 38;
    const Decoded first = decode(bits({{5, 4}, {kAlpha, 4}, {6, 9}, {a * 45 + percent, 11},
                                       {b * 45 + percent, 11}, {percent * 45 + c, 11}, {kEnd, 4}}),
                                 1);
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(first.text, u"A\u001DB%C");

    // Mode 9 carries an 8-bit application indicator, which must come out beside the text and not
    // in it. Here the doubled percent sign lies within one pair.
    const Decoded second =
        decode(bits({{9, 4}, {37, 8}, {kAlpha, 4}, {2, 9}, {percent * 45 + percent, 11}, {kEnd, 4}}), 1);
    EXPECT_EQ(second.result, 0);
    EXPECT_EQ(second.text, u"%");
    EXPECT_EQ(second.applicationIndicator, 37);
}

// Mode 5 is the shortest segment, 4 bits with no count or data, so 4000 of them take just 2000
// bytes. The terminator after them must not push the count over the limit.
TEST_F(QrDataStream, RefusesMoreThan4000Segments) {
    BitWriter allowed;
    BitWriter tooMany;
    for (int32_t i = 0; i < 4000; ++i) {
        allowed.put(5, 4);
        tooMany.put(5, 4);
    }
    allowed.put(kEnd, 4);
    tooMany.put(5, 4);
    EXPECT_EQ(decode(allowed, 40).result, 0);
    EXPECT_EQ(decode(tooMany, 40).result, kQrStatusData);
}

struct MicroCase {
    const char* name;
    BitWriter stream;
    int32_t version;
    int32_t level;
    int32_t expectedResult;
    std::u16string expectedText;
};

TEST_F(QrDataStream, DecodesMicroQrSegments) {
    // The mode field is version - 1 bits wide and the terminator 2 * version + 1, so M2 has 1 and
    // 5 bits, M4 3 and 9. The M1 row ends after 3 + 10 + 7 = 20 bits, halfway through its third
    // codeword. In the M2-L row 35 of 40 bits are used, and the five ones left must not be taken
    // for a segment.
    const MicroCase cases[] = {
        {"M1 12345: 3-bit count, no mode bits, filling its 20 bits",
         bits({{5, 3}, {123, 10}, {45, 7}}), 1, Qr::kLevelL, 0, u"12345"},
        {"M2 alphanumeric behind a 1-bit mode and its 5-bit terminator",
         bits({{1, 1}, {2, 3}, {10 * 45 + 11, 11}, {0, 5}, {0xFF, 8}}), 2, Qr::kLevelL, 0, u"AB"},
        {"M2-L ends where only a terminator would fit",
         bits({{0, 1}, {9, 4}, {123, 10}, {456, 10}, {789, 10}, {31, 5}}), 2, Qr::kLevelL, 0,
         u"123456789"},
        {"M3 byte", bits({{2, 2}, {1, 4}, {0xE9, 8}, {0, 7}}), 3, Qr::kLevelM, 0, u"\u00E9"},
        {"M4 Kanji", bits({{3, 3}, {1, 4}, {0x0D9F, 13}, {0, 9}}), 4, Qr::kLevelL, 0, u"\u70B9"},
        {"M4 mode value above 3", bits({{4, 3}, {1, 4}, {0, 9}}), 4, Qr::kLevelL,
         kQrMicroModeUnknown, u""},
        {"M3 count of 0", bits({{1, 2}, {0, 4}, {1, 7}}), 3, Qr::kLevelL, kQrStatusData, u""},
    };
    for (const MicroCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.stream, c.version, true, c.level);
        EXPECT_EQ(decoded.result, c.expectedResult);
        if (c.expectedResult == 0) {
            EXPECT_EQ(decoded.text, c.expectedText);
        }
    }
}

} // namespace
