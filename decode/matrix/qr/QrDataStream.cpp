// The data bit stream of the corrected data codewords, decoded segment by
// segment into UTF-16 text.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrKanjiTable.h"

namespace {

constexpr int32_t kMaxSegments = 4000;
constexpr int32_t kModeBits = 4;
constexpr char16_t kGroupSeparator = 0x1D;

// A character's position is its encoded value, so the order must not change. The assertion below
// counts the terminating zero as well.
constexpr char16_t kAlphanumeric[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
constexpr int32_t kAlphanumericCount = 45;
static_assert(sizeof kAlphanumeric / sizeof kAlphanumeric[0] == kAlphanumericCount + 1,
              "45 alphanumeric characters");

// The order matters: decodeMicroSegment casts the mode indicators 0 to 3 straight to this type,
// and the rows of both count tables follow it.
enum class Mode { Numeric, Alphanumeric, Byte, Kanji };

// QR Code mode indicators.
constexpr int32_t kModeTerminator = 0;
constexpr int32_t kModeNumeric = 1;
constexpr int32_t kModeAlphanumeric = 2;
constexpr int32_t kModeStructuredAppend = 3;
constexpr int32_t kModeByte = 4;
constexpr int32_t kModeFnc1First = 5;
constexpr int32_t kModeEci = 7;
constexpr int32_t kModeKanji = 8;
constexpr int32_t kModeFnc1Second = 9;
constexpr int32_t kMode14 = 14;
constexpr int32_t kMode15 = 15;

// Character count bits of QR Code by mode, for versions 1-9, 10-26, 27-40.
constexpr int32_t kCountBits[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};
// Micro QR character count bits by mode and version M1 to M4 (0: no such mode).
constexpr int32_t kMicroCountBits[4][4] = {{3, 4, 5, 6}, {0, 3, 4, 5}, {0, 0, 4, 5}, {0, 0, 3, 4}};

// Bounded reading of the data bits, most significant first: a read that
// would pass the limit fails and leaves the position where it was.
class BitReader {
public:
    // The limit is in bits, not bytes. The bytes are not copied and must outlive the reader.
    BitReader(const uint8_t* bytes, int32_t limitBits) : data(bytes), limit(limitBits) {}

    bool fits(int32_t bits) const { return position + bits <= limit; }
    int32_t remaining() const { return limit - position; }
    int32_t offset() const { return position; }

    // On failure value is left untouched. A request for 0 bits succeeds with 0, which M1 depends
    // on as it has no mode indicator.
    bool peek(int32_t bits, int32_t& value) const {
        if (!fits(bits))
            return false;
        value = 0;
        // Bit 10, for example, is in byte 1 and is shifted down by 5.
        for (int32_t i = position; i < position + bits; ++i)
            value = (value << 1) | ((data[i >> 3] >> (7 - (i & 7))) & 1);
        return true;
    }

    bool read(int32_t bits, int32_t& value) {
        if (!peek(bits, value))
            return false;
        position += bits;
        return true;
    }

private:
    const uint8_t* data;
    int32_t limit;
    int32_t position = 0;
};

class SegmentDecoder {
public:
    SegmentDecoder(QrWorkArea& area, BitReader& bits) : work(area), reader(bits) {}

    // Checks the whole segment before any of it is decoded, so the helpers below can ignore the
    // result of read and put needs no bounds check.
    int32_t decode(Mode mode, int32_t countBits) {
        int32_t count = 0;
        // An empty segment counts as malformed, as does a count field cut off by the limit.
        if (!reader.read(countBits, count) || count == 0)
            return kQrStatusData;
        // The count is also the number of UTF-16 units a segment writes at most, since each mode
        // yields one unit per character.
        if (count > kQrMaxTextUnits - work.textLength || !reader.fits(bitsFor(mode, count)))
            return kQrStatusData;
        switch (mode) {
        case Mode::Numeric:
            return numeric(count);
        case Mode::Alphanumeric:
            return alphanumeric(count);
        case Mode::Byte:
            return bytes(count);
        case Mode::Kanji:
            return kanji(count);
        }
        return kQrStatusData;
    }

private:
    // Eight digits take 2 * 10 + 7 = 27 bits; five alphanumeric characters take 2 * 11 + 6 = 28.
    static int32_t bitsFor(Mode mode, int32_t count) {
        switch (mode) {
        case Mode::Numeric:
            return 10 * (count / 3) + (count % 3 == 2 ? 7 : count % 3 == 1 ? 4 : 0);
        case Mode::Alphanumeric:
            return 11 * (count / 2) + 6 * (count % 2);
        case Mode::Byte:
            return 8 * count;
        case Mode::Kanji:
            return 13 * count;
        }
        return 0;
    }

    void put(char16_t unit) { work.text[work.textLength++] = unit; }

    // A group of digits in bits; values beyond the digits are malformed.
    bool digits(int32_t bits, int32_t limit) {
        int32_t value = 0;
        reader.read(bits, value);
        // Ten bits reach 1023, so 1000 to 1023 are rejected.
        if (value >= limit)
            return false;
        // Starting from the limit keeps leading zeros: value 7 with limit 1000 gives "007".
        for (int32_t place = limit / 10; place >= 1; place /= 10)
            put(static_cast<char16_t>(u'0' + value / place % 10));
        return true;
    }

    int32_t numeric(int32_t count) {
        for (; count >= 3; count -= 3)
            if (!digits(10, 1000))
                return kQrStatusData;
        if ((count == 2 && !digits(7, 100)) || (count == 1 && !digits(4, 10)))
            return kQrStatusData;
        return 0;
    }

    int32_t alphanumeric(int32_t count) {
        // Marks where this segment begins, so that translateFnc1 leaves earlier text alone.
        const int32_t start = work.textLength;
        int32_t value = 0;
        for (; count >= 2; count -= 2) {
            reader.read(11, value);
            if (value >= kAlphanumericCount * kAlphanumericCount)
                return kQrStatusData;
            // Value 462 is 10 * 45 + 12 and gives "AC".
            put(kAlphanumeric[value / kAlphanumericCount]);
            put(kAlphanumeric[value % kAlphanumericCount]);
        }
        if (count == 1) {
            reader.read(6, value);
            if (value >= kAlphanumericCount)
                return kQrStatusData;
            put(kAlphanumeric[value]);
        }
        // Affects only segments that follow the FNC1 indicator. Percent signs are paired within
        // one segment, not across two.
        if (work.fnc1)
            translateFnc1(start);
        return 0;
    }

    // ISO/IEC 18004: in an FNC1 symbol "%" stands for the group separator
    // and "%%" for a percent sign.
    void translateFnc1(int32_t start) {
        // Rewrites in place, which works because out never overtakes in. "A%B%%C" shrinks from six
        // units to five, and "%%%" becomes a percent sign followed by a separator.
        int32_t out = start;
        for (int32_t in = start; in < work.textLength; ++in) {
            if (work.text[in] != u'%') {
                work.text[out++] = work.text[in];
            } else if (in + 1 < work.textLength && work.text[in + 1] == u'%') {
                work.text[out++] = u'%';
                ++in;
            } else {
                work.text[out++] = kGroupSeparator;
            }
        }
        work.textLength = out;
    }

    // ISO/IEC 8859-1: each byte is its own character.
    int32_t bytes(int32_t count) {
        int32_t value = 0;
        for (int32_t i = 0; i < count; ++i) {
            reader.read(8, value);
            put(static_cast<char16_t>(value));
        }
        return 0;
    }

    int32_t kanji(int32_t count) {
        int32_t value = 0;
        for (int32_t i = 0; i < count; ++i) {
            reader.read(13, value);
            put(Qr::kanjiToUnicode(value));
        }
        return 0;
    }

    QrWorkArea& work;
    BitReader& reader;
};

int32_t versionRange(int32_t version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }

// One QR Code mode indicator and what follows it: 0 (done set at the
// terminator) or a failure code.
int32_t decodeQrSegment(QrWorkArea& work, BitReader& reader, SegmentDecoder& segments,
                        bool& done) {
    int32_t mode = 0;
    // Cannot fail, because decodeData checks that four bits are left before each call.
    reader.read(kModeBits, mode);
    const int32_t range = versionRange(work.version);
    switch (mode) {
    case kModeTerminator:
        done = true;
        return 0;
    case kModeNumeric:
        return segments.decode(Mode::Numeric, kCountBits[0][range]);
    case kModeAlphanumeric:
        return segments.decode(Mode::Alphanumeric, kCountBits[1][range]);
    case kModeByte:
        return segments.decode(Mode::Byte, kCountBits[2][range]);
    case kModeKanji:
        return segments.decode(Mode::Kanji, kCountBits[3][range]);
    case kModeFnc1First:
        // The indicator has no count or characters of its own; the next mode indicator follows
        // directly.
        work.fnc1 = true;
        return 0;
    case kModeFnc1Second:
        work.fnc1 = true;
        // If fewer than 8 bits remain, applicationIndicator keeps its earlier value although fnc1
        // is already set.
        return reader.read(8, work.applicationIndicator) ? 0 : kQrStatusData;
    case kModeStructuredAppend:
        // This and the next three cases end decoding with a status of their own; text from earlier
        // segments stays in the work area.
        return kQrStatusStructuredAppend;
    case kModeEci:
        return kQrStatusEci;
    case kMode14:
        return kQrStatusMode14;
    case kMode15:
        return kQrStatusMode15;
    default:
        return kQrStatusData;
    }
}

// Micro QR: mode indicators of 0 to 3 bits and terminators of 3 to 9 zero
// bits (M1 to M4); the text also ends where no terminator fits any more.
int32_t decodeMicroSegment(QrWorkArea& work, BitReader& reader, SegmentDecoder& segments,
                           bool& done) {
    const int32_t modeBits = work.version - 1;
    // The terminator is as long as a numeric mode indicator plus its count field, for M4 3 + 6 = 9
    // bits. All zeros would thus be a numeric segment of no digits, so the two cannot be confused.
    const int32_t terminatorBits = 2 * modeBits + 3;
    int32_t next = 0;
    // Ending at exactly terminatorBits loses nothing: in M4 9 bits are left then, while the
    // shortest segment, one digit, needs 3 + 6 + 4 = 13. The peek leaves the bits in place for the
    // mode read below.
    if (reader.remaining() <= terminatorBits || (reader.peek(terminatorBits, next) && next == 0)) {
        done = true;
        return 0;
    }
    int32_t mode = 0;
    reader.read(modeBits, mode);
    // Only the 3-bit indicator of M4 can exceed 3.
    if (mode > 3)
        return kQrMicroModeUnknown;
    const int32_t countBits = kMicroCountBits[mode][work.version - 1];
    if (countBits == 0)
        return kQrStatusData;
    return segments.decode(static_cast<Mode>(mode), countBits);
}

} // namespace

// Needs the stream and dataCodewordCount that readCodewords leaves behind. State from an earlier
// symbol is reset first, as segments append to the text and fnc1 stays set once seen.
int32_t QrDecoder::decodeData() {
    QrWorkArea& w = *work;
    w.textLength = 0;
    w.fnc1 = false;
    w.applicationIndicator = -1;
    // Only data codewords are read: a stream that runs on into the check
    // codewords is malformed.
    const int32_t limit = w.micro ? Qr::microDataBits(w.version, w.level) : 8 * w.dataCodewordCount;
    BitReader reader(w.stream, limit);
    SegmentDecoder segments(w, reader);
    int32_t result = 0;
    bool done = false;
    int32_t segmentCount = 0;
    while (result == 0 && !done) {
        // A QR Code stream may end without a full terminator; fewer than four bits left is a
        // normal end.
        if (!w.micro && !reader.fits(kModeBits))
            done = true;
        else
            result = w.micro ? decodeMicroSegment(w, reader, segments, done)
                             : decodeQrSegment(w, reader, segments, done);
        // Bounds the loop for streams of many tiny segments. The terminator is not counted, so
        // 4000 segments pass and the next one fails.
        if (result == 0 && !done && ++segmentCount > kMaxSegments)
            result = kQrStatusData;
    }
    // Set on failure too, to show how far reading got. A QR Code terminator has been consumed by
    // now, a Micro QR one has not.
    w.bitPosition = reader.offset();
    // The text is closed with a zero unit even after a failure. As textLength can reach
    // kQrMaxTextUnits, the buffer needs one unit more than that.
    w.text[w.textLength] = 0;
    return result;
}
