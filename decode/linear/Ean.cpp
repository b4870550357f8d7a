// EAN-13, EAN-8 and UPC-E (ISO/IEC 15420), without add-on symbols.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/WidthDecoding.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int32_t kDigitElements = 4;
constexpr float kDigitModules = 7.0f;
constexpr int32_t kGuardElements = 3;
constexpr int32_t kCentreGuardElements = 5;
constexpr int32_t kUpcEEndGuardElements = 6;
constexpr int32_t kUpcEDigits = 6;
constexpr int32_t kMaxDigits = 12;
constexpr uint8_t kNoDigit = 255;
constexpr float kGuardPairLow = 1.5f;
constexpr float kGuardPairHigh = 2.5f;

// The digit patterns in reading order, in modules: entries 0 to 9 are set A
// read backwards (set G read forwards), entries 10 to 19 set A read forwards
// (set G read backwards, and the right-hand set).
constexpr int8_t kReadingPatterns[20][kDigitElements] = {
    {1, 1, 2, 3}, {1, 2, 2, 2}, {2, 2, 1, 2}, {1, 1, 4, 1}, {2, 3, 1, 1},
    {1, 3, 2, 1}, {4, 1, 1, 1}, {2, 1, 3, 1}, {3, 1, 2, 1}, {2, 1, 1, 3},
    {3, 2, 1, 1}, {2, 2, 2, 1}, {2, 1, 2, 2}, {1, 4, 1, 1}, {1, 1, 3, 2},
    {1, 2, 3, 1}, {1, 1, 1, 4}, {1, 3, 1, 2}, {1, 2, 1, 3}, {3, 1, 1, 2},
};
static_assert(std::size(kReadingPatterns) == 20);
constexpr int32_t kEvenSetEntries = 10;

// The e-values T1 = a + b and T2 = b + c of each entry, and X, the module
// sum of its first and third elements, which tells 1 from 7 and 2 from 8.
struct EValues {
    int8_t t1;
    int8_t t2;
    int8_t x;
};
struct EValueTable {
    EValues entries[std::size(kReadingPatterns)];
};
constexpr EValueTable makeEValues() {
    EValueTable table{};
    for (size_t i = 0; i < std::size(kReadingPatterns); ++i) {
        const int8_t* p = kReadingPatterns[i];
        table.entries[i] = {static_cast<int8_t>(p[0] + p[1]), static_cast<int8_t>(p[1] + p[2]),
                            static_cast<int8_t>(p[0] + p[2])};
    }
    return table;
}
constexpr EValueTable kEValues = makeEValues();

// The parity words (1 for a digit of the even set, the first digit in the
// top bit) that give the EAN-13 first digit and the UPC-E check digit.
constexpr uint8_t kEan13FirstDigitParity[] = {0, 11, 13, 14, 19, 25, 28, 21, 22, 26};
static_assert(std::size(kEan13FirstDigitParity) == 10);
constexpr uint8_t kUpcECheckParity[] = {56, 52, 50, 49, 44, 38, 35, 42, 41, 37};
static_assert(std::size(kUpcECheckParity) == 10);
constexpr uint8_t kAllEven6 = 63;
constexpr uint8_t kAllEven4 = 15;

int32_t digitForParity(const uint8_t* table, uint8_t word) {
    for (int32_t d = 0; d < 10; ++d)
        if (table[d] == word)
            return d;
    return -1;
}

uint8_t reverseBits(uint8_t word, int32_t bits) {
    uint8_t reversed = 0;
    for (int32_t i = 0; i < bits; ++i)
        reversed = static_cast<uint8_t>(reversed << 1 | (word >> i & 1));
    return reversed;
}

// One digit as measured, for the decodability value.
struct DigitMeasure {
    float t1;
    float t2;
    float x;
    float limit; // between the two entries an ambiguous pair may take
    uint8_t digit;
};

// What one reading of a symbol measured.
struct EanReading {
    uint8_t digits[kMaxDigits];
    DigitMeasure measures[kMaxDigits];
    int32_t digitCount = 0;
    float guardPairs[8];
    int32_t guardCount = 0;
};

// [1.5, 2.5) as 2 up to [4.5, 5.5) as 5; 0 outside.
int32_t eClass(float modules) {
    if (modules < 1.5f || modules >= 5.5f)
        return 0;
    return static_cast<int32_t>(modules + 0.5f);
}

// The entry a digit's e-values give, and whether its bar sum agrees.
struct EValueMatch {
    int32_t entry; // -1: the e-values match no entry
    bool sumFits;
};

// 1 and 7, 2 and 8 share their e-values in both sets: only the bar sum tells them apart.
bool sharesEValues(int32_t entry) {
    const int32_t digit = entry % 10;
    return digit == 1 || digit == 2 || digit == 7 || digit == 8;
}

EValueMatch eValueEntry(float t1, float t2, float x) {
    const int32_t c1 = eClass(t1);
    const int32_t c2 = eClass(t2);
    if (c1 == 0 || c2 == 0)
        return {-1, false};
    int32_t entry = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kReadingPatterns)) && entry < 0; ++i)
        if (kEValues.entries[i].t1 == c1 && kEValues.entries[i].t2 == c2)
            entry = i;
    if ((entry == 1 || entry == 2) && x > 4.0f)
        entry += 6;
    else if ((entry == 11 || entry == 12) && x <= 3.0f)
        entry += 6;
    if (entry < 0)
        return {-1, false};
    return {entry, std::fabs(x - kEValues.entries[entry].x) <= 0.5f};
}

// Each element on its own: [0.5, 1.5) as 1 up to [3.5, 4.5) as 4 modules.
int32_t widthEntry(const float* modules) {
    int8_t counts[kDigitElements];
    for (int32_t i = 0; i < kDigitElements; ++i) {
        if (modules[i] < 0.5f || modules[i] >= 4.5f)
            return -1;
        counts[i] = static_cast<int8_t>(modules[i] + 0.5f);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kReadingPatterns)); ++i)
        if (std::equal(counts, counts + kDigitElements, kReadingPatterns[i]))
            return i;
    return -1;
}

float elementsWidth(const ElementRun& run, int32_t first, int32_t count) {
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        total += run.widths[first + i];
    return total;
}

float digitWidth(const ElementRun& run, int32_t first) {
    return elementsWidth(run, first, kDigitElements);
}

// The module width over the `digits` digits that begin at element `first`.
float moduleOverDigits(const ElementRun& run, int32_t first, int32_t digits) {
    return elementsWidth(run, first, kDigitElements * digits) / (kDigitModules * digits);
}

// A digit's entry by its e-values, else by its widths (-1 when neither
// matches), and the entry its e-values alone give.
struct DigitMatch {
    int32_t entry;
    int32_t eValueEntry;
};

// The digit's elements in reading order, measured in modules of `module` samples.
DigitMatch matchDigit(const float* elements, float module, DigitMeasure& measure) {
    float m[kDigitElements];
    for (int32_t i = 0; i < kDigitElements; ++i)
        m[i] = elements[i] / module;
    measure = {m[0] + m[1], m[1] + m[2], m[0] + m[2], 0.0f, kNoDigit};
    const EValueMatch byEValues = eValueEntry(measure.t1, measure.t2, measure.x);
    return {byEValues.sumFits ? byEValues.entry : widthEntry(m), byEValues.entry};
}

// The digit at `first`, its elements read last to first when `backwards`;
// its parity bit goes into the word. `digitsModule` is the module over the
// digits of its half (of all six in UPC-E). kNoDigit when neither the
// e-values nor the widths match a pattern.
uint8_t decodeEanDigit(const ElementRun& run, bool backwards, int32_t first, float digitsModule,
                       EanReading& reading, uint8_t& parityWord) {
    float elements[kDigitElements];
    for (int32_t i = 0; i < kDigitElements; ++i)
        elements[i] = elementAt(run, backwards ? first + kDigitElements - 1 : first, i, backwards);
    DigitMeasure& measure = reading.measures[reading.digitCount];
    const DigitMatch own = matchDigit(elements, digitWidth(run, first) / kDigitModules, measure);
    int32_t entry = own.entry;
    // Where every edge stands on a whole pixel (1.5 pixels a module), a
    // digit's own width is up to a pixel off its 7 modules, which moves its
    // sums across a class limit; the module over its half is much nearer.
    if (entry < 0) {
        DigitMeasure bySide;
        const DigitMatch side = matchDigit(elements, digitsModule, bySide);
        if (side.entry >= 0) {
            entry = side.entry;
            measure = bySide;
        }
    }
    // ISO/IEC 15420 decodes a digit by its e-values, edge to similar edge,
    // which bars grown by ink spread or blur leave alone; the bar sum moves
    // with them and decides only between the digits that share e-values.
    if (entry < 0 && own.eValueEntry >= 0 && !sharesEValues(own.eValueEntry))
        entry = own.eValueEntry;
    if (entry < 0)
        return kNoDigit;
    const bool even = entry >= kEvenSetEntries;
    parityWord = static_cast<uint8_t>(parityWord << 1 | (even ? 1 : 0));
    measure.limit = even ? 3.0f : 4.0f;
    measure.digit = static_cast<uint8_t>(entry % 10);
    reading.digits[reading.digitCount++] = measure.digit;
    return measure.digit;
}

// A pair of adjacent guard elements spans 2 modules of the neighbouring digit.
bool guardPairFits(const ElementRun& run, int32_t pair, int32_t digit, EanReading* reading) {
    const float modules = (run.widths[pair] + run.widths[pair + 1]) * kDigitModules / digitWidth(run, digit);
    if (reading != nullptr && reading->guardCount < static_cast<int32_t>(std::size(reading->guardPairs)))
        reading->guardPairs[reading->guardCount++] = modules;
    return modules >= kGuardPairLow && modules < kGuardPairHigh;
}

// Where the parts of an EAN-13 or EAN-8 symbol with `half` digits a side lie.
struct EanLayout {
    int32_t leftDigits;
    int32_t centre;
    int32_t rightDigits;
    int32_t end;
};
EanLayout eanLayout(int32_t offset, int32_t half) {
    const int32_t centre = offset + kGuardElements + kDigitElements * half;
    const int32_t right = centre + kCentreGuardElements;
    return {offset + kGuardElements, centre, right, right + kDigitElements * half};
}

int32_t eanSize(int32_t half) {
    return 2 * kGuardElements + kCentreGuardElements + 2 * kDigitElements * half;
}

bool findEanGuards(const ElementRun& run, int32_t offset, int32_t half) {
    const EanLayout l = eanLayout(offset, half);
    const int32_t lastLeft = l.centre - kDigitElements;
    const int32_t lastRight = l.end - kDigitElements;
    return guardPairFits(run, offset + 1, l.leftDigits, nullptr) &&
           guardPairFits(run, offset, l.leftDigits, nullptr) &&
           guardPairFits(run, l.centre, lastLeft, nullptr) &&
           guardPairFits(run, l.centre + 1, lastLeft, nullptr) &&
           guardPairFits(run, l.centre + 2, l.rightDigits, nullptr) &&
           guardPairFits(run, l.centre + 3, l.rightDigits, nullptr) &&
           guardPairFits(run, l.end, lastRight, nullptr) && guardPairFits(run, l.end + 1, lastRight, nullptr);
}

// Records the guard pairs that grading measures.
void measureEanGuards(const ElementRun& run, int32_t offset, int32_t half, EanReading& reading) {
    const EanLayout l = eanLayout(offset, half);
    guardPairFits(run, offset + 1, l.leftDigits, &reading);
    guardPairFits(run, l.end, l.end - kDigitElements, &reading);
    for (int32_t pair = 0; pair < 4; ++pair)
        guardPairFits(run, l.centre + pair, pair < 2 ? l.centre - kDigitElements : l.rightDigits, &reading);
}

// The 3-element guard next to the first digit read and the 6-element guard
// next to the last, or the other way round for a reversed reading.
struct UpcELayout {
    int32_t shortGuard;
    int32_t longGuard;
    int32_t firstDigit;
    int32_t lastDigit;
};
UpcELayout upcELayout(int32_t offset, bool reversed) {
    if (!reversed)
        return {offset, offset + kGuardElements + kDigitElements * kUpcEDigits, offset + kGuardElements,
                offset + kGuardElements + kDigitElements * (kUpcEDigits - 1)};
    const int32_t digits = offset + kUpcEEndGuardElements;
    return {digits + kDigitElements * kUpcEDigits, offset, digits, digits + kDigitElements * (kUpcEDigits - 1)};
}
constexpr int32_t kUpcESize = kGuardElements + kDigitElements * kUpcEDigits + kUpcEEndGuardElements;

bool findUpcEGuards(const ElementRun& run, int32_t offset, bool reversed) {
    const UpcELayout l = upcELayout(offset, reversed);
    const int32_t shortDigit = reversed ? l.lastDigit : l.firstDigit;
    const int32_t longDigit = reversed ? l.firstDigit : l.lastDigit;
    for (int32_t pair = 0; pair < kGuardElements - 1; ++pair)
        if (!guardPairFits(run, l.shortGuard + pair, shortDigit, nullptr))
            return false;
    for (int32_t pair = 0; pair < kUpcEEndGuardElements - 1; ++pair)
        if (!guardPairFits(run, l.longGuard + pair, longDigit, nullptr))
            return false;
    return true;
}

// The start guard's pair of its space and second bar, and the first two
// pairs of the 6-element guard, in symbol order.
void measureUpcEGuards(const ElementRun& run, int32_t offset, bool reversed, EanReading& reading) {
    const UpcELayout l = upcELayout(offset, reversed);
    const int32_t shortDigit = reversed ? l.lastDigit : l.firstDigit;
    const int32_t longDigit = reversed ? l.firstDigit : l.lastDigit;
    guardPairFits(run, reversed ? l.shortGuard : l.shortGuard + 1, shortDigit, &reading);
    for (int32_t pair = 0; pair < 2; ++pair)
        guardPairFits(run, reversed ? l.longGuard + kUpcEEndGuardElements - 2 - pair : l.longGuard + pair,
                      longDigit, &reading);
}

// The offsets at which a symbol of `size` elements is tried: from the middle
// of the spare elements outwards, at most the limit on either side. Calls
// `attempt` until it answers true; false when no offset is allowed.
template <typename Attempt>
bool tryPlacements(int32_t count, int32_t size, int32_t spareLimit, Attempt attempt) {
    const int32_t spare = count - size;
    // In 64 bits: the limit is the caller's setting, any 32-bit value.
    if (spare < 0 || (spareLimit >= 0 && spare > 2 * static_cast<int64_t>(spareLimit)))
        return false;
    const int32_t limit = spareLimit < 0 ? spare : spareLimit;
    for (int32_t offset = spare / 2; offset >= std::max(0, spare - limit); --offset)
        if (attempt(offset))
            return true;
    for (int32_t offset = spare / 2 + 1; offset <= std::min(limit, spare); ++offset)
        if (attempt(offset))
            return true;
    return false;
}

// (10 - weighted sum mod 10) mod 10, the weights alternating from `first`.
int32_t checkDigit(const uint8_t* digits, int32_t count, int32_t first) {
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum += digits[i] * (i % 2 == 0 ? first : 4 - first);
    return (10 - sum % 10) % 10;
}

void writeDigits(DecodeBuffer& buffer, const uint8_t* digits, int32_t count) {
    char text[kMaxDigits + 1];
    for (int32_t i = 0; i < count; ++i)
        text[i] = static_cast<char>('0' + digits[i]);
    setDecodedText(buffer, text, count);
}

float guardMargin(float modules) {
    return std::min(std::fabs(modules - kGuardPairLow), std::fabs(modules - kGuardPairHigh)) / 0.5f;
}

// The smallest margin of any guard pair and digit e-value from its limits;
// the digits of ambiguous e-values also by their distance from the sum that
// tells them apart.
float decodability(const EanReading& reading) {
    float smallest = 10000.0f;
    for (int32_t g = 0; g < reading.guardCount; ++g)
        smallest = std::min(smallest, guardMargin(reading.guardPairs[g]));
    for (int32_t k = 0; k < reading.digitCount; ++k) {
        const DigitMeasure& m = reading.measures[k];
        float value = std::min(marginToLimits(m.t1, 1.5f, 5.5f), marginToLimits(m.t2, 1.5f, 5.5f));
        if (m.digit == 1 || m.digit == 2 || m.digit == 7 || m.digit == 8)
            value = std::min(value, std::fabs(m.x - m.limit) * 13.0f / 15.0f);
        smallest = std::min(smallest, value);
    }
    return smallest;
}

// Both halves of EAN-13 or EAN-8 at one offset, read as if forwards; the
// parity words tell which way the symbol lies.
int32_t decodeEanHalves(LinearDecoder& engine, WidthDecode& read, int32_t offset, int32_t half) {
    ElementRun& run = engine.run;
    const EanLayout l = eanLayout(offset, half);
    EanReading reading;
    uint8_t firstWord = 0;
    uint8_t secondWord = 0;
    const float leftModule = moduleOverDigits(run, l.leftDigits, half);
    const float rightModule = moduleOverDigits(run, l.rightDigits, half);
    for (int32_t k = 0; k < half; ++k)
        if (decodeEanDigit(run, true, l.leftDigits + kDigitElements * k, leftModule, reading, firstWord) == kNoDigit)
            return kNoSymbol;
    for (int32_t k = 0; k < half; ++k)
        if (decodeEanDigit(run, false, l.rightDigits + kDigitElements * k, rightModule, reading, secondWord) == kNoDigit)
            return kNoSymbol;

    // One half is all of the right-hand set; the other's parity gives the
    // EAN-13 first digit (EAN-8 has all of set A there).
    const bool ean13 = half == 6;
    const uint8_t allEven = ean13 ? kAllEven6 : kAllEven4;
    const bool reversed = firstWord == allEven && secondWord != allEven;
    if (!reversed && secondWord != allEven)
        return kNoSymbol;
    const uint8_t leftWord = reversed ? reverseBits(secondWord, half) : firstWord;
    const int32_t firstDigit = ean13 ? digitForParity(kEan13FirstDigitParity, leftWord) : (leftWord == 0 ? 0 : -1);
    if (firstDigit < 0)
        return kNoSymbol;

    uint8_t digits[kMaxDigits + 1];
    int32_t count = 0;
    if (ean13)
        digits[count++] = static_cast<uint8_t>(firstDigit);
    for (int32_t k = 0; k < 2 * half; ++k)
        digits[count++] = reading.digits[reversed ? 2 * half - 1 - k : k];
    const int32_t check = ean13 ? checkDigit(digits, count - 1, 1) : checkDigit(digits, count - 1, 3);
    read.checkValid = check == digits[count - 1] ? kCheckPassed : kCheckFailed;
    writeDigits(engine.decoded, digits, count);
    markSymbol(run, offset, offset + eanSize(half), reversed);
    if (engine.active.grading != 0) {
        measureEanGuards(run, offset, half, reading);
        read.decodability = decodability(reading);
    }
    return ean13 ? kEan13 : kEan8;
}

int32_t decodeEan(LinearDecoder& engine, WidthDecode& read, int32_t half) {
    const ElementRun& run = engine.run;
    int32_t guarded = -1;
    tryPlacements(run.count, eanSize(half), engine.active.spareElements, [&](int32_t offset) {
        if (!findEanGuards(run, offset, half))
            return false;
        guarded = offset;
        return true;
    });
    if (guarded < 0 || engine.timeLimitReached())
        return kNoSymbol;
    return decodeEanHalves(engine, read, guarded, half);
}

// The UPC-A number of a zero-suppressed UPC-E of number system 0, with its
// check digit (ISO/IEC 15420).
void expandUpcE(const uint8_t* d, int32_t check, uint8_t* upcA) {
    const uint8_t d6 = d[5];
    uint8_t body[10] = {};
    body[0] = d[0];
    body[1] = d[1];
    if (d6 <= 2) {
        body[2] = d6;
        body[7] = d[2];
        body[8] = d[3];
        body[9] = d[4];
    } else if (d6 == 3) {
        body[2] = d[2];
        body[8] = d[3];
        body[9] = d[4];
    } else if (d6 == 4) {
        body[2] = d[2];
        body[3] = d[3];
        body[9] = d[4];
    } else {
        std::copy(d + 2, d + 5, body + 2);
        body[9] = d6;
    }
    upcA[0] = 0;
    std::copy(body, body + 10, upcA + 1);
    upcA[11] = static_cast<uint8_t>(check);
}

bool upcACheckPasses(const uint8_t* digits) {
    return checkDigit(digits, 11, 3) == digits[11];
}

// One direction of UPC-E: the first placement whose guards and digits read.
bool decodeUpcEDirection(LinearDecoder& engine, WidthDecode& read, bool reversed) {
    ElementRun& run = engine.run;
    EanReading reading;
    uint8_t word = 0;
    int32_t placed = -1;
    tryPlacements(run.count, kUpcESize, engine.active.spareElements, [&](int32_t offset) {
        if (!findUpcEGuards(run, offset, reversed))
            return false;
        const UpcELayout l = upcELayout(offset, reversed);
        reading = EanReading{};
        word = 0;
        const float module = moduleOverDigits(run, l.firstDigit, kUpcEDigits);
        for (int32_t k = 0; k < kUpcEDigits; ++k)
            if (decodeEanDigit(run, !reversed, l.firstDigit + kDigitElements * k, module, reading, word) == kNoDigit)
                return false;
        placed = offset;
        return true;
    });
    if (placed < 0 || engine.timeLimitReached())
        return false;

    uint8_t digits[kUpcEDigits];
    for (int32_t k = 0; k < kUpcEDigits; ++k)
        digits[k] = reading.digits[reversed ? kUpcEDigits - 1 - k : k];
    const int32_t check = digitForParity(kUpcECheckParity, reversed ? reverseBits(word, kUpcEDigits) : word);
    if (check < 0)
        return false;
    uint8_t upcA[kMaxDigits];
    expandUpcE(digits, check, upcA);
    if (!upcACheckPasses(upcA))
        return false;
    read.checkValid = kCheckPassed;
    writeDigits(engine.decoded, upcA, kMaxDigits);
    markSymbol(run, placed, placed + kUpcESize, reversed);
    if (engine.active.grading != 0) {
        measureUpcEGuards(run, placed, reversed, reading);
        read.decodability = decodability(reading);
    }
    return true;
}

} // namespace

int32_t decodeEan13(LinearDecoder& engine, WidthDecode& read) {
    return decodeEan(engine, read, 6);
}

int32_t decodeEan8(LinearDecoder& engine, WidthDecode& read) {
    return decodeEan(engine, read, 4);
}

// A UPC-E is only reported with a passing check: its check digit is carried
// by the parity of the digits, and a wrong one is a misread.
int32_t decodeUpcE(LinearDecoder& engine, WidthDecode& read) {
    if (engine.run.count < kUpcESize)
        return kNoSymbol;
    if (decodeUpcEDirection(engine, read, false) || decodeUpcEDirection(engine, read, true))
        return kUpcE;
    return kNoSymbol;
}
