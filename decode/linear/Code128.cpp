#include "decode/linear/Code128.h"
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/WidthDecoding.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int32_t kCharacterElements = 6;
constexpr float kCharacterModules = 11.0f;
// Start, one data character, the check character and the 7-element stop.
constexpr int32_t kShortestSymbol = 25;
constexpr int32_t kMaxCharacters = kMaxElements / kCharacterElements;
constexpr float kBarSumTolerance = 1.75f;
constexpr int32_t kStartChecksEvery = 10;
// GS1-128 carries the AIM modifier 1.
constexpr int32_t kGs1Code128 = kCode128 | 1 << kAimModifierShift;

// Element widths in modules of the symbol characters 0 to 105 (ISO/IEC
// 15417, Table 1), then the stop's first six elements (106) and its last six
// read backwards (107), which is how a reversed symbol begins.
constexpr const char* kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "233111", "211133",
};
static_assert(std::size(kPatterns) == 108);
constexpr uint8_t kStopBackwards = 107;

// e-values (sums of adjacent elements) run from 2 to 7 modules.
constexpr int32_t kFirstEClass = 2;
constexpr int32_t kEClasses = 6;

// Each character by its four e-values, and its bar module sum.
struct Code128Table {
    uint8_t valueOf[kEClasses][kEClasses][kEClasses][kEClasses];
    uint8_t barModules[std::size(kPatterns)];
};

constexpr Code128Table makeTable() {
    Code128Table table{};
    for (auto& a : table.valueOf)
        for (auto& b : a)
            for (auto& c : b)
                for (auto& d : c)
                    d = kCode128NoValue;
    for (size_t value = 0; value < std::size(kPatterns); ++value) {
        int32_t w[kCharacterElements] = {};
        for (int32_t i = 0; i < kCharacterElements; ++i)
            w[i] = kPatterns[value][i] - '0';
        table.valueOf[w[0] + w[1] - kFirstEClass][w[1] + w[2] - kFirstEClass][w[2] + w[3] - kFirstEClass]
                     [w[3] + w[4] - kFirstEClass] = static_cast<uint8_t>(value);
        table.barModules[value] = static_cast<uint8_t>(w[0] + w[2] + w[4]);
    }
    return table;
}
constexpr Code128Table kTable = makeTable();

// One character as measured, in modules of its own width.
struct CharacterMeasure {
    float e[4];
    float bars;
    uint8_t tableBars; // the bar module sum of what it was read as
};

CharacterMeasure measureCharacter(const ElementRun& run, int32_t first, bool backwards) {
    float w[kCharacterElements];
    float total = 0.0f;
    for (int32_t i = 0; i < kCharacterElements; ++i) {
        w[i] = elementAt(run, first, i, backwards);
        total += w[i];
    }
    CharacterMeasure m{};
    const float scale = kCharacterModules / total;
    for (int32_t j = 0; j < 4; ++j)
        m.e[j] = (w[j] + w[j + 1]) * scale;
    m.bars = (w[0] + w[2] + w[4]) * scale;
    return m;
}

bool barsFit(CharacterMeasure& m, uint8_t value) {
    m.tableBars = kTable.barModules[value];
    return std::fabs(m.bars - m.tableBars) < kBarSumTolerance;
}

bool within(float value, float low, float high) {
    return value >= low && value <= high;
}

// 3 or 5 modules, the e-values that tell the three start characters apart; 0 otherwise.
int32_t threeOrFive(float e) {
    if (e > 2.5f && e < 3.5f)
        return 3;
    if (e > 4.5f && e < 5.5f)
        return 5;
    return 0;
}

// The class limits of e-values, in modules.
constexpr float kClassLimits[] = {1.4f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.6f};
static_assert(std::size(kClassLimits) == kEClasses + 1);

// The e-value's class in modules, limits belonging to the class above (or,
// with `upperInclusive`, below); -1 outside all classes.
int32_t classIndex(float e, bool upperInclusive) {
    for (int32_t i = 0; i < kEClasses; ++i) {
        const float low = kClassLimits[i];
        const float high = kClassLimits[i + 1];
        if (upperInclusive ? (e > low && e <= high) : (e >= low && e < high))
            return i;
    }
    return -1;
}

enum class Guard { Start, Stop };

// 103 to 105 for a start character, 106 for the stop's last six elements
// read backwards (its e-values 3, 2, 2, 4), else kCode128NoValue.
uint8_t matchCode128StartStop(const ElementRun& run, int32_t first, Guard guard, bool backwards,
                              CharacterMeasure& m) {
    m = measureCharacter(run, first, backwards);
    if (!within(m.e[0], 2.5f, 3.5f))
        return kCode128NoValue;
    if (guard == Guard::Stop) {
        const bool stop = within(m.e[1], 1.4f, 2.5f) && within(m.e[2], 1.4f, 2.5f) && within(m.e[3], 3.5f, 4.5f);
        return stop && barsFit(m, kStopBackwards) ? kCode128Stop : kCode128NoValue;
    }
    if (!within(m.e[1], 1.4f, 2.5f))
        return kCode128NoValue;
    const int32_t e3 = threeOrFive(m.e[2]);
    const int32_t e4 = threeOrFive(m.e[3]);
    uint8_t value = kCode128NoValue;
    if (e3 == 5 && e4 == 5)
        value = kCode128StartA;
    else if (e3 == 3 && e4 == 3)
        value = kCode128StartB;
    else if (e3 == 3 && e4 == 5)
        value = kCode128StartC;
    return value != kCode128NoValue && barsFit(m, value) ? value : kCode128NoValue;
}

// The character value 0 to 106, or kCode128NoValue. A character whose
// e-values lie on class limits is tried with the limits on either side.
uint8_t decodeCode128Character(const ElementRun& run, int32_t first, bool backwards, CharacterMeasure& m) {
    m = measureCharacter(run, first, backwards);
    for (const bool upperInclusive : {false, true}) {
        int32_t c[4];
        bool inClasses = true;
        for (int32_t j = 0; j < 4; ++j) {
            c[j] = classIndex(m.e[j], upperInclusive);
            inClasses = inClasses && c[j] >= 0;
        }
        if (!inClasses)
            continue;
        const uint8_t value = kTable.valueOf[c[0]][c[1]][c[2]][c[3]];
        if (value <= kCode128Stop && barsFit(m, value))
            return value;
    }
    return kCode128NoValue;
}

struct Code128Frame {
    int32_t start;  // the run's first element of the symbol
    int32_t last;   // and its last
    bool reversed;
    uint8_t startValue;
};

// Tries the far end of a symbol starting at frame.start, last elements first.
bool findCode128End(const ElementRun& run, int32_t spareLimit, Code128Frame& frame) {
    const int32_t lowest = spareLimit < 0 ? frame.start + kShortestSymbol - 1
                                          : std::max(frame.start + kShortestSymbol - 1,
                                                     run.count - 1 - spareLimit);
    for (int32_t e = run.count - 1; e >= lowest; --e) {
        if ((e - frame.start) % kCharacterElements != 0)
            continue;
        CharacterMeasure m;
        if (!frame.reversed) {
            if (matchCode128StartStop(run, e, Guard::Stop, true, m) == kCode128Stop) {
                frame.last = e;
                return true;
            }
            continue;
        }
        const uint8_t value = matchCode128StartStop(run, e, Guard::Start, true, m);
        if (value != kCode128NoValue) {
            frame.last = e;
            frame.startValue = value;
            return true;
        }
    }
    return false;
}

// The symbol's two ends: a start character, or a reversed stop, read
// forwards near the run's start, then the other end from the run's end.
bool findCode128Frame(LinearDecoder& engine, Code128Frame& frame) {
    const ElementRun& run = engine.run;
    const int32_t spareLimit = engine.active.spareElements;
    if (run.count < kShortestSymbol)
        return false;
    if (spareLimit == 0 && (run.count - 1) % kCharacterElements != 0)
        return false;
    const int32_t lastStart = lastStartOffset(spareLimit, run.count, kShortestSymbol);
    for (int32_t i = 0; i <= lastStart; ++i) {
        if (i > 0 && i % kStartChecksEvery == 0 && engine.timeLimitReached())
            return false;
        CharacterMeasure m;
        frame = {i, -1, false, matchCode128StartStop(run, i, Guard::Start, false, m)};
        if (frame.startValue == kCode128NoValue) {
            if (matchCode128StartStop(run, i, Guard::Stop, false, m) != kCode128Stop)
                continue;
            frame.reversed = true;
        }
        if (findCode128End(run, spareLimit, frame))
            return true;
    }
    return false;
}

Code128CodeSet startCodeSet(uint8_t startValue) {
    if (startValue == kCode128StartA)
        return Code128CodeSet::A;
    return startValue == kCode128StartB ? Code128CodeSet::B : Code128CodeSet::C;
}

// The smallest margin of any e-value from its class limits and of the bar
// sum from its tolerance, over every measured character.
float decodability(const CharacterMeasure* measures, int32_t count) {
    float smallest = 1e30f;
    for (int32_t k = 0; k < count; ++k) {
        const CharacterMeasure& m = measures[k];
        float edges = 1e30f;
        for (const float e : m.e)
            edges = std::min(edges, marginToLimits(e, 1.5f, 7.5f));
        const float bars = (kBarSumTolerance - std::fabs(m.bars - m.tableBars)) / kBarSumTolerance;
        smallest = std::min(smallest, std::min(edges, bars));
    }
    return smallest;
}

} // namespace

int32_t decodeCode128(LinearDecoder& engine, WidthDecode& read) {
    ElementRun& run = engine.run;
    Code128Frame frame;
    if (!findCode128Frame(engine, frame) || engine.timeLimitReached())
        return kNoSymbol;

    // The start, the data and check characters, and the stop measured from
    // both of its ends.
    const int32_t characters = (frame.last - frame.start - 2 * kCharacterElements) / kCharacterElements;
    CharacterMeasure measures[kMaxCharacters + 3];
    int32_t measured = 0;
    const int32_t startAt = frame.reversed ? frame.last : frame.start;
    matchCode128StartStop(run, startAt, Guard::Start, frame.reversed, measures[measured++]);

    uint8_t values[kMaxCharacters];
    // A reversed symbol is read from its end, each character backwards.
    const int32_t step = frame.reversed ? -kCharacterElements : kCharacterElements;
    int32_t first = startAt + step;
    for (int32_t k = 0; k < characters; ++k, first += step) {
        values[k] = decodeCode128Character(run, first, frame.reversed, measures[measured++]);
        if (values[k] == kCode128NoValue)
            return kNoSymbol;
    }
    if (decodeCode128Character(run, first, frame.reversed, measures[measured++]) != kCode128Stop)
        return kNoSymbol;
    const int32_t stopEnd = frame.reversed ? frame.start : frame.last;
    matchCode128StartStop(run, stopEnd, Guard::Stop, !frame.reversed, measures[measured++]);
    if (engine.timeLimitReached())
        return kNoSymbol;

    const int32_t dataCount = characters - 1;
    int32_t sum = frame.startValue;
    for (int32_t k = 0; k < dataCount; ++k)
        sum += values[k] * (k + 1);
    read.checkValid = sum % 103 == values[dataCount] ? kCheckPassed : kCheckFailed;
    const bool gs1 = expandCode128Text(values, dataCount, startCodeSet(frame.startValue), engine.decoded);
    markSymbol(run, frame.start, frame.last + 1, frame.reversed);
    if (engine.active.grading != 0)
        read.decodability = decodability(measures, measured);
    return gs1 ? kGs1Code128 : kCode128;
}
