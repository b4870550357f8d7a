/*
 * Turns a symbol's corrected data codewords into text with a small state machine: the header step
 * picks the first mode, then each mode handler consumes codewords until it names the next mode,
 * the end or a failure. The handlers share one read position, so a mode that gives codewords back
 * moves that position before it returns. Output goes through one writer that keeps the last byte
 * for the terminator, and a refused write fails the whole decode. Text written before a failure
 * stays in the output.
 */
#include "decode/matrix/datamatrix/DataMatrixDataDecoder.h"

namespace DataMatrix {

namespace {

// ASCII codewords with a meaning of their own (ISO/IEC 16022, 5.2.3).
constexpr uint8_t kLastAsciiCharacter = 128;
constexpr uint8_t kPad = 129;
constexpr uint8_t kFirstDigitPair = 130;
constexpr uint8_t kLastDigitPair = 229;
constexpr uint8_t kLatchC40 = 230;
constexpr uint8_t kLatchBase256 = 231;
constexpr uint8_t kFnc1 = 232;
constexpr uint8_t kStructuredAppend = 233;
constexpr uint8_t kUpperShift = 235;
constexpr uint8_t kMacro05 = 236;
constexpr uint8_t kMacro06 = 237;
constexpr uint8_t kLatchX12 = 238;
constexpr uint8_t kLatchText = 239;
constexpr uint8_t kLatchEdifact = 240;
constexpr uint8_t kEci = 241;
constexpr uint8_t kUnlatch = 254;

constexpr uint8_t kEndOfTransmission = 4;
constexpr uint8_t kGroupSeparator = 29;
constexpr uint8_t kRecordSeparator = 30;
// Written in place of a shift-set value that has no character, so that such a value does not fail
// the symbol.
constexpr uint8_t kUnusedValue = '*';
constexpr uint8_t kUpperShiftOffset = 128;

constexpr int32_t kStructuredAppendBytes = 4;
constexpr int32_t kLargestEci = 999999;
constexpr int32_t kEdifactUnlatch = 31;
constexpr int32_t kTripletValues = 40;

const uint8_t kMacro05Header[] = {'[', ')', '>', kRecordSeparator, '0', '5', kGroupSeparator};
const uint8_t kMacro06Header[] = {'[', ')', '>', kRecordSeparator, '0', '6', kGroupSeparator};
const uint8_t kMacroTrailer[] = {kRecordSeparator, kEndOfTransmission};
static_assert(sizeof(kMacro05Header) == 7 && sizeof(kMacro06Header) == 7, "macro header");

// What to decode next. End and Invalid are outcomes rather than modes: run stops on either, and
// Invalid means failure.
enum class Mode { Ascii, C40, Text, X12, Edifact, Base256, End, Invalid };

// The data codewords, read one at a time and never past the last.
class CodewordStream {
public:
    CodewordStream(const uint8_t* data, int32_t dataCount) : codewords(data), count(dataCount) {}

    bool next(uint8_t& codeword) {
        if (position >= count)
            return false;
        codeword = codewords[position++];
        return true;
    }
    int32_t remaining() const { return count - position; }
    // Index of the next codeword.
    int32_t offset() const { return position; }
    // Does no bounds check. Callers pass 0 or an index they have already read up to, which keeps
    // position between 0 and count.
    void moveTo(int32_t index) { position = index; }

private:
    const uint8_t* codewords;
    int32_t count;
    int32_t position = 0;
};

// Appends to the decoded text, keeping room for the terminator.
class TextWriter {
public:
    explicit TextWriter(DecodedText& target) : text(target) {}

    bool append(uint8_t byte) {
        // The last byte stays free because decodeDataCodewords stores a zero at text.length after
        // a decode, a failed one included.
        if (text.length >= kTextBytes - 1)
            return false;
        text.bytes[text.length++] = byte;
        return true;
    }
    bool append(const uint8_t* bytes, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            if (!append(bytes[i]))
                return false;
        }
        return true;
    }
    // value written with exactly digits decimal digits.
    bool appendDecimal(int32_t value, int32_t digits) {
        uint8_t buffer[8];
        // Fills from the last digit back, so leading zeros appear: 5 in two digits gives 05. The
        // buffer holds eight digits; callers ask for two or six.
        for (int32_t i = digits - 1; i >= 0; --i) {
            buffer[i] = static_cast<uint8_t>('0' + value % 10);
            value /= 10;
        }
        return append(buffer, digits);
    }
    // Overwrites the last identifier byte in place. The identifier is stored before decoding
    // starts, so this works at any point and adds nothing to the length.
    void setIdentifierModifier(uint8_t digit) { text.bytes[kIdentifierBytes - 1] = digit; }

private:
    DecodedText& text;
};

// The character sets of the three modes that pack three values in two
// codewords (ISO/IEC 16022, 5.2.5 and 5.2.7).
enum class TripletSet { C40, Text, X12 };

// Lives for one stay in C40 or Text and carries over between codeword pairs, so a shift may be the
// last value of one pair and its character the first value of the next.
struct ShiftState {
    int32_t shift = 0; // 0 the basic set, 1 to 3 the shift sets
    bool upper = false;
};

constexpr int32_t kBasicSetShift3 = 2;
constexpr int32_t kShift2Fnc1 = 27;
constexpr int32_t kShift2UpperShift = 30;

// Value v of the basic set: space, digits, then letters.
uint8_t basicCharacter(int32_t value, uint8_t firstLetter) {
    if (value == 3)
        return ' ';
    // Values 4 to 13 are digits and 14 to 39 letters, so 13 gives 9 and 39 the 26th letter.
    // Callers handle 0 to 2 themselves.
    if (value < 14)
        return static_cast<uint8_t>('0' + value - 4);
    return static_cast<uint8_t>(firstLetter + value - 14);
}

// Three runs of ASCII punctuation: 0 to 14 give ! to /, 15 to 21 give : to @, and 22 to 26 give [
// to _. The upper shift value 30 is caught by the caller and does not arrive here.
uint8_t shift2Character(int32_t value) {
    if (value <= 14)
        return static_cast<uint8_t>('!' + value);
    if (value <= 21)
        return static_cast<uint8_t>(':' + value - 15);
    if (value <= 26)
        return static_cast<uint8_t>('[' + value - 22);
    if (value == kShift2Fnc1)
        return kGroupSeparator;
    return kUnusedValue;
}

// C40 maps 1 to 26 to lower case and Text maps them to upper case, each the opposite of its basic
// set. The other values are the same in both: 0 gives the grave accent and 27 to 31 give { to DEL.
uint8_t shift3Character(int32_t value, TripletSet set) {
    if (value >= 32)
        return kUnusedValue;
    if (set == TripletSet::C40 || value == 0 || value > 26)
        return static_cast<uint8_t>('`' + value);
    return static_cast<uint8_t>('A' + value - 1);
}

// X12 has no shift sets, so 0 to 2 are characters of their own here; from 3 up it shares the C40
// basic set.
uint8_t x12Character(int32_t value) {
    static const uint8_t kFirst[] = {'\r', '*', '>'};
    if (value < 3)
        return kFirst[value];
    return basicCharacter(value, 'A');
}

class DataDecoder {
public:
    DataDecoder(const uint8_t* codewords, int32_t count, DecodedText& target)
        : stream(codewords, count), out(target), text(target) {}

    // The loop ends because a mode that returns without consuming anything goes to ASCII, which
    // reads at least one codeword or reports the end. The macro trailer is added last, whichever
    // mode the data finished in.
    bool run() {
        Mode mode = decodeHeader();
        while (mode != Mode::End && mode != Mode::Invalid)
            mode = decodeMode(mode);
        if (mode == Mode::Invalid)
            return false;
        return !macroTrailerDue || out.append(kMacroTrailer, sizeof(kMacroTrailer));
    }

private:
    Mode decodeMode(Mode mode) {
        switch (mode) {
        case Mode::Ascii:
            return decodeAscii();
        case Mode::C40:
            return decodeTriplets(TripletSet::C40);
        case Mode::Text:
            return decodeTriplets(TripletSet::Text);
        case Mode::X12:
            return decodeTriplets(TripletSet::X12);
        case Mode::Edifact:
            return decodeEdifact();
        case Mode::Base256:
            return decodeBase256();
        default:
            return Mode::Invalid;
        }
    }

    // A Macro or Structured Append header stands only in the first codeword.
    Mode decodeHeader() {
        uint8_t first = 0;
        if (!stream.next(first))
            return Mode::End;
        if (first == kMacro05 || first == kMacro06) {
            macroTrailerDue = true;
            // The size of one header serves for both, which the static_assert on the two arrays
            // keeps true.
            return out.append(first == kMacro05 ? kMacro05Header : kMacro06Header,
                              sizeof(kMacro05Header))
                       ? Mode::Ascii
                       : Mode::Invalid;
        }
        if (first == kStructuredAppend)
            return decodeStructuredAppend() ? Mode::Ascii : Mode::Invalid;
        // An ordinary first codeword is data, so it is put back for the ASCII decoder to read.
        stream.moveTo(0);
        return Mode::Ascii;
    }

    // The sequence codeword holds the position in its high four bits and 17 minus the total in its
    // low four: 0x2B gives position 3 of 6. Nothing is added to the text. The data then start at
    // index 4, which decodeFnc1 needs to recognise a leading FNC1.
    bool decodeStructuredAppend() {
        uint8_t sequence = 0;
        if (!stream.next(sequence) || !stream.next(text.appendFileId1) ||
            !stream.next(text.appendFileId2))
            return false;
        text.appendTotal = static_cast<uint8_t>(17 - (sequence & 0x0F));
        text.appendPosition = static_cast<uint8_t>((sequence >> 4) + 1);
        firstDataCodeword = kStructuredAppendBytes;
        return true;
    }

    Mode decodeAscii() {
        uint8_t codeword = 0;
        while (stream.next(codeword)) {
            if (codeword <= kLastAsciiCharacter) {
                // Codeword 0 gives 255.
                if (!out.append(static_cast<uint8_t>(codeword - 1)))
                    return Mode::Invalid;
            } else if (codeword == kPad) {
                // Padding ends the data; the codewords after it are neither read nor checked.
                return Mode::End;
            } else if (codeword <= kLastDigitPair) {
                // One codeword carries two digits: 135 gives 05 and 229 gives 99.
                if (!out.appendDecimal(codeword - kFirstDigitPair, 2))
                    return Mode::Invalid;
            } else if (codeword == kLatchC40) {
                return Mode::C40;
            } else if (codeword == kLatchBase256) {
                return Mode::Base256;
            } else if (codeword == kLatchX12) {
                return Mode::X12;
            } else if (codeword == kLatchText) {
                return Mode::Text;
            } else if (codeword == kLatchEdifact) {
                return Mode::Edifact;
            } else if (codeword == kFnc1) {
                if (!decodeFnc1(stream.offset() - 1))
                    return Mode::Invalid;
            } else if (codeword == kUpperShift) {
                uint8_t shifted = 0;
                // The next codeword is an ASCII one, stored as character plus one, so adding 127
                // moves it to the upper half: 66 stands for A (65) and gives 193.
                if (!stream.next(shifted) || shifted > kLastAsciiCharacter ||
                    !out.append(static_cast<uint8_t>(shifted + 127)))
                    return Mode::Invalid;
            } else if (codeword == kEci) {
                if (!decodeEci())
                    return Mode::Invalid;
            } else {
                // Header codewords away from the first position, an unlatch outside its mode and
                // the other unassigned values end here.
                return Mode::Invalid;
            }
        }
        return Mode::End;
    }

    // FNC1 first or second in the data marks a GS1 or an industry format in
    // the identifier; elsewhere it separates fields.
    bool decodeFnc1(int32_t index) {
        if (index == firstDataCodeword) {
            out.setIdentifierModifier('2');
            return true;
        }
        if (index == firstDataCodeword + 1) {
            out.setIdentifierModifier('3');
            return true;
        }
        return out.append(kGroupSeparator);
    }

    // The first codeword's range tells how many follow: 1 to 127 none, 128 to 191 one, 192 to 207
    // two. The ranges join without a gap: 127 gives 126, 128 then 1 gives 127, and 192, 1, 1 gives
    // 16383. The text receives a backslash and six digits, so codeword 27 alone yields \000026.
    bool decodeEci() {
        uint8_t first = 0;
        if (!stream.next(first))
            return false;
        int32_t designator = 0;
        if (first >= 1 && first <= 127) {
            designator = first - 1;
        } else if (first >= 128 && first <= 191) {
            uint8_t second = 0;
            if (!nextEciCodeword(second))
                return false;
            designator = (first - 128) * 254 + (second - 1) + 127;
        } else if (first >= 192 && first <= 207) {
            uint8_t second = 0;
            uint8_t third = 0;
            if (!nextEciCodeword(second) || !nextEciCodeword(third))
                return false;
            designator = (first - 192) * 64516 + (second - 1) * 254 + (third - 1) + 16383;
        } else {
            return false;
        }
        return designator <= kLargestEci && out.append('\\') && out.appendDecimal(designator, 6);
    }

    bool nextEciCodeword(uint8_t& codeword) {
        return stream.next(codeword) && codeword != 0 && codeword != 255;
    }

    // Encoders also write the unlatch codeword as the last data codeword,
    // where a lone codeword would otherwise be read in ASCII.
    Mode decodeTriplets(TripletSet set) {
        ShiftState state;
        while (stream.remaining() >= 1) {
            uint8_t first = 0;
            stream.next(first);
            if (first == kUnlatch)
                return Mode::Ascii;
            uint8_t second = 0;
            if (!stream.next(second)) {
                // A single codeword cannot hold a triplet, so it is put back and read as ASCII.
                stream.moveTo(stream.offset() - 1);
                return Mode::Ascii;
            }
            // Three values are packed as 1600 * a + 40 * b + c + 1. Codewords 91 and 11 give
            // 23306, which splits into 14, 22 and 26, or AIM in C40. The pair 0, 0 gives -1 and is
            // rejected.
            const int32_t packed = first * 256 + second - 1;
            if (packed < 0)
                return Mode::Invalid;
            const int32_t values[3] = {packed / 1600, packed % 1600 / 40, packed % 40};
            for (int32_t value : values) {
                if (!decodeTripletValue(value, set, state))
                    return Mode::Invalid;
            }
        }
        return Mode::Ascii;
    }

    bool decodeTripletValue(int32_t value, TripletSet set, ShiftState& state) {
        // Only the first value of a triplet can reach 40, when the packed number is 64000 or more.
        if (value >= kTripletValues)
            return false;
        if (set == TripletSet::X12)
            return out.append(x12Character(value));
        uint8_t character = 0;
        switch (state.shift) {
        case 0:
            if (value <= kBasicSetShift3) {
                state.shift = value + 1;
                return true;
            }
            character = basicCharacter(value, set == TripletSet::C40 ? 'A' : 'a');
            break;
        case 1:
            character = value < 32 ? static_cast<uint8_t>(value) : kUnusedValue;
            break;
        case 2:
            // Upper shift produces no character. It returns to the basic set and stays pending
            // while a further shift is chosen, so the values 1, 30, 14 in C40 give A plus 128, or
            // 193.
            if (value == kShift2UpperShift) {
                state.shift = 0;
                state.upper = true;
                return true;
            }
            character = shift2Character(value);
            break;
        default:
            character = shift3Character(value, set);
            break;
        }
        state.shift = 0;
        if (state.upper) {
            character = static_cast<uint8_t>(character + kUpperShiftOffset);
            state.upper = false;
        }
        return out.append(character);
    }

    // Four 6-bit values in three codewords; the unlatch value returns to
    // ASCII at the first codeword it does not fill.
    Mode decodeEdifact() {
        // Codewords consumed when the unlatch is the first to fourth value. The first value ends
        // inside codeword one, the second inside codeword two, and the third and fourth inside
        // codeword three.
        static const int32_t kResumeAfter[4] = {1, 2, 3, 3};
        // With fewer than three codewords left there is no full group, and the rest is read as
        // ASCII.
        while (stream.remaining() >= 3) {
            const int32_t start = stream.offset();
            uint8_t bytes[3] = {};
            for (uint8_t& byte : bytes)
                stream.next(byte);
            const int32_t bits = bytes[0] << 16 | bytes[1] << 8 | bytes[2];
            for (int32_t place = 0; place < 4; ++place) {
                const int32_t value = bits >> (18 - 6 * place) & 0x3F;
                if (value == kEdifactUnlatch) {
                    stream.moveTo(start + kResumeAfter[place]);
                    return Mode::Ascii;
                }
                // Values below 32 stand for @ to ^ and the others for themselves. Codewords 4, 32,
                // 196 split into 1, 2, 3, 4 and give ABCD.
                if (!out.append(static_cast<uint8_t>(value < 32 ? value + 64 : value)))
                    return Mode::Invalid;
            }
        }
        return Mode::Ascii;
    }

    // Base 256 codewords are randomised by their 1-based position
    // (ISO/IEC 16022, Annex B).
    bool nextBase256(uint8_t& value) {
        // Must be taken before next() advances the offset. It counts from the first codeword of
        // the symbol, not from the start of the Base 256 run.
        const int32_t position = stream.offset() + 1;
        uint8_t codeword = 0;
        if (!stream.next(codeword))
            return false;
        // At position 2 the mask is 298 % 255 + 1 = 44, so codeword 50 gives 6, while 20 gives -24
        // and wraps to 232.
        int32_t plain = codeword - ((149 * position) % 255 + 1);
        if (plain < 0)
            plain += 256;
        value = static_cast<uint8_t>(plain);
        return true;
    }

    Mode decodeBase256() {
        uint8_t lengthField = 0;
        if (!nextBase256(lengthField))
            return Mode::Invalid;
        int32_t length = lengthField;
        if (lengthField == 0) {
            // Length 0 means that the run takes all remaining codewords.
            length = stream.remaining();
        } else if (lengthField >= 250) {
            uint8_t low = 0;
            if (!nextBase256(low))
                return Mode::Invalid;
            // Two-codeword form: 250 followed by 10 gives 260 bytes.
            length = 250 * (lengthField - 249) + low;
        }
        // Checked before the loop, so the reads in it cannot run out and their result needs no
        // test.
        if (length > stream.remaining())
            return Mode::Invalid;
        for (int32_t i = 0; i < length; ++i) {
            uint8_t byte = 0;
            nextBase256(byte);
            if (!out.append(byte))
                return Mode::Invalid;
        }
        return Mode::Ascii;
    }

    CodewordStream stream;
    TextWriter out;
    DecodedText& text;
    // Index that decodeFnc1 treats as the start of the data.
    int32_t firstDataCodeword = 0;
    bool macroTrailerDue = false;
};

} // namespace

// The text is cleared first, so nothing of an earlier symbol survives. With no codewords at all
// the call succeeds and leaves just the identifier.
bool decodeDataCodewords(const uint8_t* codewords, int32_t count, DecodedText& text) {
    text = DecodedText{};
    text.bytes[0] = ']';
    text.bytes[1] = 'd';
    text.bytes[2] = '1';
    text.length = kIdentifierBytes;
    const bool decoded = DataDecoder(codewords, count, text).run();
    text.bytes[text.length] = 0;
    return decoded;
}

} // namespace DataMatrix
