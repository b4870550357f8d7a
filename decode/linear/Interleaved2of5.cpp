// Interleaved 2 of 5 (ISO/IEC 16390): digit pairs, the first digit in the
// bars and the second in the spaces.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/QuietZones.h"
#include "decode/linear/TwoWidthClassification.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int32_t kStartElements = 4;
constexpr int32_t kStopElements = 3;
constexpr int32_t kPairElements = 10;
constexpr int32_t kFramingElements = kStartElements + kStopElements;
constexpr int32_t kShortestSymbol = kFramingElements + kPairElements;
constexpr int32_t kMaxPairs = (kMaxElements - kFramingElements) / kPairElements;
// An element is wide from this share of the widest of its kind in its pair.
constexpr float kWideShare = 0.7f;
constexpr double kWideUniformity = 1.02;
constexpr float kPairThresholdShare = 7.0f / 64.0f;
constexpr float kNoPairDecodability = 1000.0f;

// Each digit's five elements (1 wide), first element in the highest bit.
constexpr uint32_t kDigitWords[] = {
    0b00110, 0b10001, 0b01001, 0b11000, 0b00101, 0b10100, 0b01100, 0b00011, 0b10010, 0b01010,
};
static_assert(std::size(kDigitWords) == 10);

// The widest bar and the widest space of the digit pair at `first`, whose
// first element is a bar.
struct PairWidest {
    float bar;
    float space;
};
PairWidest widestOfPair(const float* widths, int32_t first) {
    PairWidest widest = {0.0f, 0.0f};
    for (int32_t i = 0; i < kPairElements; i += 2) {
        widest.bar = std::max(widest.bar, widths[first + i]);
        widest.space = std::max(widest.space, widths[first + i + 1]);
    }
    return widest;
}

// Elements `offset` after a bar are bars when `offset` is even.
bool isWide(float width, int32_t offset, const PairWidest& widest) {
    return width >= kWideShare * (offset % 2 == 0 ? widest.bar : widest.space);
}

// Four narrow elements compared with the pair after them.
bool isStart(const float* widths, int32_t e) {
    const PairWidest widest = widestOfPair(widths, e + kStartElements);
    for (int32_t i = 0; i < kStartElements; ++i)
        if (isWide(widths[e + i], i, widest))
            return false;
    return true;
}

// Wide bar, narrow space, narrow bar ending at `last`, compared with the
// pair before them.
bool isStop(const float* widths, int32_t last) {
    const PairWidest widest = widestOfPair(widths, last - kStopElements - kPairElements + 1);
    return isWide(widths[last - 2], 0, widest) && !isWide(widths[last - 1], 1, widest) &&
           !isWide(widths[last], 0, widest);
}

// The two digits of the pair at `first`; false when a word is no digit or
// a class within the pair is uneven.
bool decodePair(const float* widths, int32_t first, TwoWidthSums& sums, CharacterClasses& pair,
                uint8_t* digits) {
    const PairWidest widest = widestOfPair(widths, first);
    TwoWidthSums own;
    uint32_t words[2] = {0, 0};
    pair = {0, 0.0f, 0.0f, 0.0f, 1e30f};
    for (int32_t i = 0; i < kPairElements; ++i) {
        const float w = widths[first + i];
        const bool bar = i % 2 == 0;
        const bool wide = isWide(w, i, widest);
        words[bar ? 0 : 1] = words[bar ? 0 : 1] << 1 | (wide ? 1u : 0u);
        pair.total += w;
        if (wide)
            pair.narrowestWide = std::min(pair.narrowestWide, w);
        else
            pair.widestNarrow = std::max(pair.widestNarrow, w);
        for (TwoWidthSums* s : {&own, &sums})
            (wide ? (bar ? s->wideBars : s->wideSpaces) : (bar ? s->narrowBars : s->narrowSpaces)).add(w);
    }
    pair.threshold = kPairThresholdShare * pair.total;
    for (int32_t d = 0; d < 2; ++d) {
        const int32_t digit = indexOfWord(kDigitWords, static_cast<int32_t>(std::size(kDigitWords)), words[d]);
        if (digit < 0)
            return false;
        digits[d] = static_cast<uint8_t>(digit);
    }
    return own.wideBars.uniform(kWideUniformity) && own.wideSpaces.uniform(kWideUniformity) &&
           own.narrowBars.uniformNarrow() && own.narrowSpaces.uniformNarrow();
}

// One reading of the run as it lies: true with the digits, the symbol's
// place and its measures.
struct Interleaved2of5Read {
    int32_t start;
    int32_t end;
    uint8_t digits[2 * kMaxPairs];
    int32_t digitCount;
    CharacterClasses pairs[kMaxPairs];
    TwoWidthSums sums;
};

bool decodeInterleaved2of5Pass(LinearDecoder& engine, Interleaved2of5Read& reading) {
    const ElementRun& run = engine.run;
    const int32_t spareLimit = engine.active.spareElements;
    const int32_t lastStart = lastStartOffset(spareLimit, run.count, kShortestSymbol);
    int32_t start = -1;
    for (int32_t e = 0; e <= lastStart && start < 0; ++e)
        if (isStart(run.widths, e))
            start = e;
    if (start < 0 || engine.timeLimitReached())
        return false;

    const int32_t lowest = std::max(spareLimit < 0 ? 0 : run.count - spareLimit - 1, start + kShortestSymbol - 1);
    int32_t stop = -1;
    for (int32_t last = run.count - 1; last >= lowest && stop < 0; --last)
        if ((last - start - (kFramingElements - 1)) % kPairElements == 0 && isStop(run.widths, last))
            stop = last;
    if (stop < 0)
        return false;

    const int32_t pairs = (stop - start + 1 - kFramingElements) / kPairElements;
    const bool fillsRun = start == 0 && stop == run.count - 1;
    if (spareLimit < 0 && pairs == 1 && !fillsRun)
        return false;
    reading.sums = TwoWidthSums{};
    for (int32_t p = 0; p < pairs; ++p)
        if (!decodePair(run.widths, start + kStartElements + p * kPairElements, reading.sums, reading.pairs[p],
                        reading.digits + 2 * p))
            return false;
    reading.start = start;
    reading.end = stop + 1;
    reading.digitCount = 2 * pairs;
    return true;
}

// The widths between the edges of the edge table that go on from the edge
// `from` in steps of `step`, however weak, each closer than `zone` to the one
// before: what the line holds beside the symbol. Removed edges are passed
// over, and with them any edge that would not turn the other way.
int32_t elementsBeside(const ScanLine& line, int32_t from, int32_t step, float zone, float* widths,
                       int32_t room) {
    int32_t count = 0;
    if (from < 0)
        return count;
    int32_t previous = from;
    for (int32_t e = from + step; e >= 0 && e < line.edgeCount && count < room; e += step) {
        const EdgeEntry& edge = line.edges[e];
        if (isRemoved(edge) || (e - previous) % 2 == 0)
            continue;
        const float width = std::abs(edge.position - line.edges[previous].position);
        if (width >= zone)
            break;
        widths[count++] = width;
        previous = e;
    }
    return count;
}

// True when the stop, with the elements beside it that the run left out,
// however weak, reads as a digit pair. A pair may begin wide bar, narrow
// space, narrow bar, as the stop does: where glare or uneven light weakens
// the rest of the code, the run ends there, and a shorter symbol would be
// read though the code goes on beyond what seems its quiet zone.
bool stopBeginsAPair(const LinearDecoder& engine, int32_t first, int32_t end, bool reversed) {
    const ElementRun& run = engine.run;
    const float zone = quietZoneModules(kInterleaved2of5, reversed, engine.active.quietZone).trailing *
                       moduleWidth(run.widths + first, end - first, false);
    // The stop and what lies beyond it, read from the symbol outwards.
    float widths[kPairElements];
    const int32_t stopFirst = reversed ? first : end - kStopElements;
    for (int32_t i = 0; i < kStopElements; ++i)
        widths[i] = run.widths[reversed ? stopFirst + kStopElements - 1 - i : stopFirst + i];
    constexpr int32_t kBeyond = kPairElements - kStopElements;
    const int32_t stopEdge = run.edgeIndices[reversed ? first : end];
    if (elementsBeside(engine.line, stopEdge, reversed ? -1 : 1, zone, widths + kStopElements, kBeyond) < kBeyond)
        return false;
    TwoWidthSums sums;
    CharacterClasses pair;
    uint8_t digits[2];
    return decodePair(widths, 0, sums, pair, digits);
}

} // namespace

int32_t decodeInterleaved2of5(LinearDecoder& engine, WidthDecode& read) {
    ElementRun& run = engine.run;
    if (run.count < kShortestSymbol ||
        (engine.active.spareElements == 0 && (run.count - kFramingElements) % kPairElements != 0))
        return kNoSymbol;
    Interleaved2of5Read reading;
    bool reversed = false;
    if (!decodeInterleaved2of5Pass(engine, reading)) {
        if (engine.timedOut != 0)
            return kNoSymbol;
        // A symbol lying stop first reads forwards in the reversed widths.
        std::reverse(run.widths, run.widths + run.count);
        reversed = decodeInterleaved2of5Pass(engine, reading);
        std::reverse(run.widths, run.widths + run.count);
        if (!reversed)
            return kNoSymbol;
    }
    const int32_t first = reversed ? run.count - reading.end : reading.start;
    const int32_t end = reversed ? run.count - reading.start : reading.end;
    if (stopBeginsAPair(engine, first, end, reversed))
        return kNoSymbol;

    const int32_t count = reading.digitCount;
    int32_t sum = 0;
    char text[2 * kMaxPairs];
    for (int32_t k = 0; k < count; ++k) {
        text[k] = static_cast<char>('0' + reading.digits[k]);
        if (k < count - 1)
            sum += reading.digits[k] * (k % 2 == 0 ? 3 : 1);
    }
    read.checkValid = (10 - sum % 10) % 10 == reading.digits[count - 1] ? kCheckPassed : kCheckFailed;
    if (engine.active.grading != 0 &&
        !twoWidthDecodability(reading.pairs, count / 2, reading.sums, kNoPairDecodability, read.decodability))
        return kNoSymbol;
    setDecodedText(engine.decoded, text, count);
    markSymbol(run, first, end, reversed);
    return kInterleaved2of5;
}
