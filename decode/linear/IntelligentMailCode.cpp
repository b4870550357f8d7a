/*
 * Turns 65 bar states into ten 13-bit characters, then codewords, one large integer and finally
 * decimal text fields. decodeBars drives this: it prepares the bars for both reading directions,
 * and each attempt rebuilds the characters, tries single-bit repairs where a character has an
 * impossible weight, and accepts a reading only when its check sequence and a round trip through
 * the codewords agree. The lookup and check tables are built at compile time. All working data
 * lives in IntelligentMailState, so one object serves one decode at a time; correctionDepth has to
 * be set before decodeBars, at no more than kMaxCorrectionDepth, and writeText is meaningful after
 * decodeBars has returned true.
 */
#include "decode/linear/IntelligentMailCode.h"

#include <cstring>
#include <iterator>

namespace {

// USPS-B-3200: each bar's descender sets one bit of one character and its
// ascender one bit of another (characters A = 0 to J = 9).
struct BarBits {
    // Characters are numbered 0 to 9 and bits 0 to 12, bit 0 being the lowest.
    uint8_t descenderCharacter;
    uint8_t descenderBit;
    uint8_t ascenderCharacter;
    uint8_t ascenderBit;
};
// Indexed by bar from the left of a forward read. The 65 bars with two parts each give 130 bits,
// as many as ten characters of 13 hold. Bar 0 reads {7, 2, 4, 3}: its descender sets bit 2 of
// character H and its ascender bit 3 of character E.
constexpr BarBits kBarBits[] = {
    {7, 2, 4, 3},  {1, 10, 0, 0},  {9, 12, 2, 8}, {5, 5, 6, 11}, {8, 9, 3, 1},  {0, 1, 5, 12},
    {2, 5, 1, 8},  {4, 4, 9, 11},  {6, 3, 8, 10}, {3, 9, 7, 6},  {5, 11, 1, 4}, {8, 5, 2, 12},
    {9, 10, 0, 2}, {7, 1, 6, 7},   {3, 6, 4, 9},  {0, 3, 8, 6},  {6, 4, 2, 7},  {1, 1, 9, 9},
    {7, 10, 5, 2}, {4, 0, 3, 8},   {6, 2, 0, 4},  {8, 11, 1, 0}, {9, 8, 3, 12}, {2, 6, 7, 7},
    {5, 1, 4, 10}, {1, 12, 6, 9},  {7, 3, 8, 0},  {5, 8, 9, 7},  {4, 6, 2, 10}, {3, 4, 0, 5},
    {8, 4, 5, 7},  {7, 11, 1, 9},  {6, 0, 9, 6},  {0, 6, 4, 8},  {2, 1, 3, 2},  {5, 9, 8, 12},
    {4, 11, 6, 1}, {9, 5, 7, 4},   {3, 3, 1, 2},  {0, 7, 2, 0},  {1, 3, 4, 1},  {6, 10, 3, 5},
    {8, 7, 9, 4},  {2, 11, 5, 6},  {0, 8, 7, 12}, {4, 2, 8, 1},  {5, 10, 3, 0}, {9, 3, 0, 9},
    {6, 5, 2, 4},  {7, 8, 1, 7},   {5, 0, 4, 5},  {2, 3, 0, 10}, {6, 12, 9, 2}, {3, 11, 1, 6},
    {8, 8, 7, 9},  {5, 4, 0, 11},  {1, 5, 2, 2},  {9, 1, 4, 12}, {8, 3, 6, 6},  {7, 0, 3, 7},
    {4, 7, 7, 5},  {0, 12, 1, 11}, {2, 9, 9, 0},  {6, 8, 5, 3},  {3, 10, 8, 2},
};
static_assert(std::size(kBarBits) == kImbBars);

constexpr int32_t kCharacterBits = 13;
// Thirteen ones, so XOR with it inverts a character and AND with it keeps a table index in range.
constexpr uint16_t kAllBits = 0x1FFF;
// Table I: the 1,287 five-of-thirteen characters; Table II: the 78
// two-of-thirteen characters, codewords 1,287 on.
constexpr int32_t kTableOneSize = 1287;
// The sizes are the binomials 13 over 5 and 13 over 2; together they make 1,365, the codeword base
// below.
constexpr int32_t kTableTwoSize = 78;
// J counts in steps of two because its low codeword bit tells the orientation: 1,272 / 2 = 636
// values are left for data.
constexpr int32_t kLastCodewordBase = 636;
constexpr int32_t kCodewordBase = 1365;
// Character A carries data in codewords 0 to 658; adding 659 to such a codeword sends the eleventh
// check bit along with it.
constexpr int32_t kHighCheckOffset = 659;
// A valid J read backwards has an odd codeword below this.
constexpr int32_t kOrientationCodewords = 1272;

// Each pass clears the lowest set bit, so the loop runs once per set bit and zero gives 0.
constexpr int32_t popCount(uint32_t v) {
    int32_t n = 0;
    for (; v != 0; v &= v - 1)
        ++n;
    return n;
}

// Bit 0 moves to bit 12 and so on: 0x0003 becomes 0x1800.
constexpr uint16_t reversed13(uint16_t v) {
    uint16_t r = 0;
    for (int32_t b = 0; b < kCharacterBits; ++b)
        r = static_cast<uint16_t>(r << 1 | (v >> b & 1));
    return r;
}

// Indexed directly by the 13-bit value, so a lookup needs no search.
struct CharacterTable {
    uint16_t entries[1 << kCharacterBits];
};

// A character and its inverse, which a set check bit prints instead.
constexpr void setCharacter(CharacterTable& table, int32_t value, int32_t codeword) {
    table.entries[value] = static_cast<uint16_t>(codeword);
    // Inverting turns weights 5 and 2 into 8 and 11, so an inverse never lands on a table
    // character's own entry. Value 0x001F is codeword 0, and its inverse 0x1FE0 is stored as
    // 0x8000.
    table.entries[value ^ kAllBits] = static_cast<uint16_t>(codeword | kInvertedCharacter);
}

// The standard's table-building rule: characters of `bits` set bits in
// ascending order, each with its bit-reversed twin after it; characters that
// are their own reverse fill the table from its end.
constexpr void addTable(CharacterTable& table, int32_t bits, int32_t first, int32_t size) {
    // The two ends grow towards each other and meet exactly. For five bits, 636 mirrored pairs
    // take codewords 0 to 1,271 and the 15 self-mirrored characters take 1,286 down to 1,272.
    int32_t lower = first;
    int32_t upper = first + size - 1;
    for (int32_t c = 0; c <= kAllBits; ++c) {
        if (popCount(static_cast<uint32_t>(c)) != bits)
            continue;
        const uint16_t r = reversed13(static_cast<uint16_t>(c));
        // The pair was already entered when the loop stood at the smaller value r.
        if (r < c)
            continue;
        if (r == c) {
            setCharacter(table, c, upper--);
        } else {
            // The twins get neighbouring codewords, even then odd, which is what lets J's low bit
            // show the reading direction.
            setCharacter(table, c, lower++);
            setCharacter(table, r, lower++);
        }
    }
}

constexpr CharacterTable makeCharacterTable() {
    CharacterTable table{};
    // Values of other weights keep this mark. It cannot clash with an inverted entry, whose
    // codeword part is at most 1,364.
    for (uint16_t& e : table.entries)
        e = kNoCharacter;
    addTable(table, 5, 0, kTableOneSize);
    addTable(table, 2, kTableOneSize, kTableTwoSize);
    return table;
}
constexpr CharacterTable kCharacterTable = makeCharacterTable();
static_assert(std::size(kCharacterTable.entries) == 8192);

// USPS-B-3200: CRC-11 with generator 0xF35 and start 0x7FF over the 102
// bits, most significant first.
constexpr int32_t kDataBits = 102;
constexpr uint16_t kGenerator = 0xF35;
constexpr uint16_t kCheckStart = 0x7FF;
constexpr uint16_t kCheckMask = 0x7FF;

constexpr uint16_t bitwiseCheck(ImbValue value) {
    uint16_t fcs = kCheckStart;
    // Starts at bit 101, so the two unused top bits of the 13 bytes never enter the check.
    for (int32_t bit = kDataBits - 1; bit >= 0; --bit) {
        const bool in = (value >> bit & 1) != 0;
        const bool out = (fcs >> 10 & 1) != 0;
        // The generator has twelve bits; the mask drops the bit shifted out at the top and leaves
        // an 11-bit remainder.
        fcs = static_cast<uint16_t>(((fcs << 1) ^ (in != out ? kGenerator : 0)) & kCheckMask);
    }
    return fcs;
}

// The check is linear: that of a value is the all-zero value's check XOR the
// contributions of its bytes, one table per byte position.
constexpr uint16_t kZeroCheck = bitwiseCheck(0);
// Pins the bit-by-bit routine at compile time, since the tables below are derived from it.
static_assert(kZeroCheck == 0x6E0);

struct CheckTables {
    uint16_t byByte[kImbDataBytes][256];
};

constexpr CheckTables makeCheckTables() {
    CheckTables tables{};
    for (int32_t position = 0; position < kImbDataBytes; ++position) {
        // Position 0 is the most significant byte, with shift 96; position 12 has shift 0.
        const int32_t shift = 8 * (kImbDataBytes - 1 - position);
        uint16_t single[8] = {};
        // Finds what each single bit adds to the check. In byte 0, bits 6 and 7 would be data bits
        // 102 and 103, which do not exist and so contribute nothing.
        for (int32_t b = 0; b < 8; ++b)
            single[b] =
                shift + b < kDataBits
                    ? static_cast<uint16_t>(bitwiseCheck(static_cast<ImbValue>(1) << (shift + b)) ^
                                            kZeroCheck)
                    : 0;
        for (int32_t byte = 0; byte < 256; ++byte) {
            uint16_t sum = 0;
            for (int32_t b = 0; b < 8; ++b)
                if ((byte >> b & 1) != 0)
                    sum ^= single[b];
            tables.byByte[position][byte] = sum;
        }
    }
    return tables;
}
constexpr CheckTables kCheckTables = makeCheckTables();

// Most significant byte first, the order in which the check tables are laid out.
void toBytes(ImbValue value, uint8_t* bytes) {
    for (int32_t i = kImbDataBytes - 1; i >= 0; --i) {
        bytes[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// These are exactly the weights present in the character table, so a character that passes here is
// sure to have an entry.
bool isCharacterWeight(int32_t bits) {
    return bits == 2 || bits == 5 || bits == 8 || bits == 11;
}

// Digits of `value` written from the right into `count` places.
ImbValue takeDigits(ImbValue value, char* out, int32_t count, int32_t base = 10) {
    // Filling from the right keeps leading zeros: 42 in five places gives 00042. The buffer needs
    // count + 1 characters, and what is left of the value is returned for the next field.
    for (int32_t i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + static_cast<int32_t>(value % base));
        value /= base;
    }
    out[count] = '\0';
    return value;
}

void appendField(char* text, int32_t capacity, int32_t& length, const char* field) {
    // One place is held back for the terminator, so a field that does not fit is cut rather than
    // written past the end.
    for (const char* c = field; *c != '\0' && length < capacity - 1; ++c)
        text[length++] = *c;
    text[length] = '\0';
}

} // namespace

void barsToCharacters(const uint8_t* bars, uint16_t* characters) {
    // The bits are ORed in below, so the characters have to start from zero.
    std::memset(characters, 0, sizeof(uint16_t) * kImbCharacters);
    for (int32_t k = 0; k < kImbBars; ++k) {
        const BarBits& b = kBarBits[k];
        if ((bars[k] & kDescender) != 0)
            characters[b.descenderCharacter] |= static_cast<uint16_t>(1u << b.descenderBit);
        if ((bars[k] & kAscender) != 0)
            characters[b.ascenderCharacter] |= static_cast<uint16_t>(1u << b.ascenderBit);
    }
}

uint16_t lookupCharacter(uint16_t value) {
    return kCharacterTable.entries[value & kAllBits];
}

// Mixed-radix number with A as the most significant digit, eight digits of base 1,365 and a last
// one of base 636. With each codeword in range the value stays below 659 x 1,365^8 x 636, which is
// just under 2^102.
ImbValue codewordsToBinary(const int16_t* codewords) {
    ImbValue value = static_cast<ImbValue>(codewords[0]);
    for (int32_t i = 1; i < kImbCharacters - 1; ++i)
        value = value * kCodewordBase + static_cast<ImbValue>(codewords[i]);
    return value * kLastCodewordBase + static_cast<ImbValue>(codewords[kImbCharacters - 1]);
}

bool binaryToCodewords(ImbValue value, int16_t* codewords) {
    // Digits come off in the opposite order, J first. What remains after nine divisions is A's.
    codewords[kImbCharacters - 1] = static_cast<int16_t>(value % kLastCodewordBase);
    value /= kLastCodewordBase;
    for (int32_t i = kImbCharacters - 2; i >= 1; --i) {
        codewords[i] = static_cast<int16_t>(value % kCodewordBase);
        value /= kCodewordBase;
    }
    // A value too large for A's data range is refused; codewords 1 to 9 have been written by then,
    // but codeword 0 has not.
    if (value >= static_cast<ImbValue>(kHighCheckOffset))
        return false;
    codewords[0] = static_cast<int16_t>(value);
    return true;
}

uint16_t frameCheckSequence(ImbValue value) {
    uint8_t bytes[kImbDataBytes];
    toBytes(value, bytes);
    // Thirteen table lookups on top of the all-zero check replace 102 single-bit steps.
    uint16_t fcs = kZeroCheck;
    for (int32_t i = 0; i < kImbDataBytes; ++i)
        fcs ^= kCheckTables.byByte[i][bytes[i]];
    return fcs;
}

void IntelligentMailState::buildCharacters(const uint8_t* bars) {
    std::memcpy(currentBars, bars, kImbBars);
    barsToCharacters(bars, characters);
    // These weights describe the bars as read. The correction search changes characters but leaves
    // the counts alone.
    for (int32_t i = 0; i < kImbCharacters; ++i)
        bitCounts[i] = static_cast<uint16_t>(popCount(characters[i]));
}

bool IntelligentMailState::decodeCharacters() {
    // Results are gathered in locals and copied to the members only once all checks have passed,
    // so a failed attempt keeps the earlier reading.
    int16_t read[kImbCharacters];
    ImbCharacterResult results[kImbCharacters];
    uint16_t check = 0;
    for (int32_t i = kImbCharacters - 1; i >= 0; --i) {
        const uint16_t entry = lookupCharacter(characters[i]);
        if (entry == kNoCharacter)
            return false;
        int32_t codeword = entry & kCodewordMask;
        results[i] = {static_cast<uint8_t>((entry & kInvertedCharacter) != 0), 0, 0};
        if (i == kImbCharacters - 1) {
            // J's low bit tells the orientation: it is 0 read forwards.
            if ((codeword & 1) != 0)
                return false;
            codeword /= 2;
        } else if (i == 0 && codeword >= kHighCheckOffset) {
            // For example codeword 700 becomes 41 with the high check bit set.
            codeword -= kHighCheckOffset;
            results[i].highCheckBit = 1;
        }
        results[i].codeword = static_cast<int16_t>(codeword);
        read[i] = static_cast<int16_t>(codeword);
        // Character i printed inverted means check bit i is set: A gives bit 0 and J bit 9.
        if (results[i].inverted != 0)
            check |= static_cast<uint16_t>(1u << i);
    }
    if (results[0].highCheckBit != 0)
        check |= 1u << 10;
    const ImbValue value = codewordsToBinary(read);
    if (frameCheckSequence(value) != check)
        return false;
    int16_t again[kImbCharacters];
    // Catches codewords beyond their range, which the table alone lets through. A J of 1,280
    // halves to 640, and converting back gives 4 with a carry into I, so the arrays differ.
    if (!binaryToCodewords(value, again) || std::memcmp(again, read, sizeof(read)) != 0)
        return false;
    std::memcpy(codewords, read, sizeof(read));
    std::memcpy(characterResults, results, sizeof(results));
    frameCheck = check;
    toBytes(value, data);
    return true;
}

// Every combination of single-bit flips of the listed characters, from the
// listed character `listed` on; a flip counts only when it makes a character.
// True when a combination passed; `conflict` when two gave different values.
bool IntelligentMailState::searchCorrections(int32_t listed, bool& conflict, uint16_t* chosen) {
    if (listed == correctionCount) {
        if (!decodeCharacters())
            return false;
        // Equal data, not equal characters, decides whether two passing combinations agree.
        ImbValue value = 0;
        for (const uint8_t byte : data)
            value = value << 8 | byte;
        if (firstStored == 0) {
            firstStored = 1;
            firstData = value;
            std::memcpy(chosen, characters, sizeof(characters));
            return true;
        }
        conflict = value != firstData;
        // An equal repeat reports false as well, but the caller's `stored` still remembers the
        // first success.
        return false;
    }
    const int32_t c = correctionList[listed];
    const uint16_t original = characters[c];
    bool stored = false;
    for (int32_t bit = kCharacterBits - 1; bit >= 0 && !conflict; --bit) {
        // Flips the bit in the original, not in the previous trial, so a trial differs from the
        // read in one bit per listed character.
        const uint16_t flipped = static_cast<uint16_t>(original ^ (1u << bit));
        // Prunes the search to useful flips. A character of weight 4 has nine clear bits whose
        // setting gives weight 5, while clearing one would give weight 3, which is no character.
        if (lookupCharacter(flipped) == kNoCharacter)
            continue;
        characters[c] = flipped;
        // The recursive call stands before `|| stored` so that it runs even after a success;
        // otherwise a conflicting combination would go unnoticed.
        stored = searchCorrections(listed + 1, conflict, chosen) || stored;
    }
    characters[c] = original;
    return stored && !conflict;
}

bool IntelligentMailState::decodeWithCorrection() {
    correctionCount = 0;
    for (int32_t i = kImbCharacters - 1; i >= 0; --i) {
        // One flip turns these into weight 1 or 12, which is still no character, so there is
        // nothing to search.
        if (bitCounts[i] == 0 || bitCounts[i] == kCharacterBits)
            return false;
        if (isCharacterWeight(bitCounts[i]))
            continue;
        // Keeps the list within bounds and limits the work, as each listed character multiplies
        // the combinations by up to twelve.
        if (correctionCount == correctionDepth)
            return false;
        correctionList[correctionCount++] = i;
    }
    if (correctionCount == 0)
        return decodeCharacters();
    uint16_t restore[kImbCharacters];
    uint16_t chosen[kImbCharacters];
    std::memcpy(restore, characters, sizeof(characters));
    bool conflict = false;
    if (!searchCorrections(0, conflict, chosen)) {
        std::memcpy(characters, restore, sizeof(characters));
        return false;
    }
    std::memcpy(characters, chosen, sizeof(characters));
    // The search puts the read characters back and may have decoded a different combination last,
    // so the chosen one is decoded again to make all members match it.
    return decodeCharacters();
}

bool IntelligentMailState::decodeInOrientation(const uint8_t* bars, uint8_t isReversed) {
    buildCharacters(bars);
    reversed = isReversed;
    return decodeWithCorrection();
}

bool IntelligentMailState::decodeBars(const uint8_t* states) {
    firstStored = 0;
    for (int32_t k = 0; k < kImbBars; ++k) {
        // States above 3 have no meaning here and end the decode before an orientation is tried.
        if (states[k] > kFullBar)
            return false;
        forwardBars[k] = states[k];
        // Read from the other end, up is down: ascender and descender swap.
        const uint8_t s = states[kImbBars - 1 - k];
        reversedBars[k] = s == kAscender    ? uint8_t{kDescender}
                          : s == kDescender ? uint8_t{kAscender}
                                            : s;
    }
    buildCharacters(forwardBars);

    // Orientation shortcut: a J that reads as a character with an odd
    // codeword was read backwards; G's low bit stands in for J's bit 6.
    const uint16_t j = characters[kImbCharacters - 1];
    // The substitute serves only to guess the direction; the characters used for decoding are
    // rebuilt from the bars.
    const uint16_t substitute = static_cast<uint16_t>((j & ~(1u << 6)) | (characters[6] & 1u) << 6);
    for (const uint16_t candidate : {j, substitute}) {
        const uint16_t entry = lookupCharacter(candidate);
        if (entry == kNoCharacter || (entry & kCodewordMask) >= kOrientationCodewords)
            continue;
        // The entry's low bit is the codeword's low bit, because the inversion flag sits at bit
        // 15.
        const uint8_t backwards = (entry & 1) != 0 ? 1 : 0;
        if (decodeInOrientation(backwards != 0 ? reversedBars : forwardBars, backwards)) {
            splitFields(codewordsToBinary(codewords));
            return true;
        }
        // Only the first plausible candidate is tried; after that the full search below decides.
        break;
    }

    // Both orientations; the forward characters are rebuilt, so a failed
    // backwards shortcut does not keep the forward reading from being tried.
    if (!decodeInOrientation(forwardBars, 0)) {
        if (!decodeInOrientation(reversedBars, 1))
            return false;
        splitFields(codewordsToBinary(codewords));
        return true;
    }
    // The reversed attempt overwrites bars, characters and possibly codewords, so the forward
    // reading is saved whole and put back afterwards.
    const IntelligentMailState forward = *this;
    if (decodeInOrientation(reversedBars, 1))
        return false; // both orientations read: ambiguous
    *this = forward;
    splitFields(codewordsToBinary(codewords));
    return true;
}

// Fields are peeled off from the least significant end, the reverse of the order in which they
// were packed.
void IntelligentMailState::splitFields(ImbValue value) {
    value = takeDigits(value, fields.serialNumber, 9);
    value = takeDigits(value, fields.mailerId, 6);
    value = takeDigits(value, fields.serviceType, 3);
    fields.barcodeId[2] = '\0';
    // The second barcode identifier digit has base 5, so it runs from 0 to 4.
    fields.barcodeId[1] = static_cast<char>('0' + static_cast<int32_t>(value % 5));
    value /= 5;
    fields.barcodeId[0] = static_cast<char>('0' + static_cast<int32_t>(value % 10));
    value /= 10;
    // The routing code's length is told by the range its value lies in.
    constexpr ImbValue kElevenDigits = 1000100001;
    constexpr ImbValue kNineDigits = 100001;
    // Each length starts where the shorter ones end: 0 is no code, 1 + 100,000 = 100,001 starts
    // nine digits, and adding 1,000,000,000 starts eleven. The five digits 12345 are stored as
    // 12346, and 123456789 as 123556790.
    if (value >= kElevenDigits)
        takeDigits(value - kElevenDigits, fields.routingCode, 11);
    else if (value >= kNineDigits)
        takeDigits(value - kNineDigits, fields.routingCode, 9);
    else if (value >= 1)
        takeDigits(value - 1, fields.routingCode, 5);
    else
        fields.routingCode[0] = '\0';
}

// Needs a capacity of at least 1. The longest text has 35 characters, so 36 hold it with its
// terminator; a smaller buffer gets a cut text and the cut length.
int32_t IntelligentMailState::writeText(char* text, int32_t capacity) const {
    int32_t length = 0;
    text[0] = '\0';
    const char* parts[] = {fields.barcodeId, fields.serviceType, fields.mailerId,
                           fields.serialNumber, fields.routingCode};
    for (int32_t i = 0; i < 5; ++i) {
        // The separator is written for an empty field too, so a symbol without a routing code ends
        // in "-".
        if (i > 0)
            appendField(text, capacity, length, "-");
        appendField(text, capacity, length, parts[i]);
    }
    return length;
}
