// Postnet: tall and short bars of one width, told apart by tracing each bar
// in the image; five bars a digit between two tall frame bars.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/PostalBarTrace.h"
#include "decode/linear/WidthDecoding.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kBarsPerDigit = 5;
constexpr int32_t kMaxBars = 62;

// The lengths Postnet comes in: elements, digits (check digit included) and
// tall bars (frame bars included).
struct PostnetSize {
    int32_t elements;
    int32_t digits;
    int32_t tallBars;
};
constexpr PostnetSize kSizes[] = {{63, 6, 14}, {103, 10, 22}, {123, 12, 26}};
static_assert(std::size(kSizes) == 3);

// Each digit's five bars (1 tall), first bar in the highest bit.
constexpr uint32_t kDigitWords[] = {
    0b11000, 0b00011, 0b00101, 0b00110, 0b01001, 0b01010, 0b01100, 0b10001, 0b10010, 0b10100,
};
static_assert(std::size(kDigitWords) == 10);

const PostnetSize* sizeOf(int32_t elements) {
    for (const PostnetSize& size : kSizes)
        if (size.elements == elements)
            return &size;
    return nullptr;
}

struct TracedBars {
    PostalBarEnds ends[kMaxBars];
    int64_t lengths[kMaxBars]; // squared
    bool tall[kMaxBars];
    int32_t count;
};

// Traces every bar from its leading edge in the first half of the bars and
// from its trailing edge in the second, where the edge lies on the bar.
bool traceBars(LinearDecoder& engine, ImagePoint direction, TracedBars& bars) {
    const ScanLine& line = engine.line;
    const ElementRun& run = engine.run;
    bars.count = (run.count + 1) / 2;
    int64_t longest = 0;
    for (int32_t k = 0; k < bars.count; ++k) {
        const int32_t edge = k < bars.count / 2 ? 2 * k : 2 * k + 1;
        const ImagePoint start = sampleAt(line, run.edgePositions[edge]);
        bars.ends[k] = tracePostalBar(engine, start, direction.row, direction.column);
        bars.lengths[k] = squaredDistance(bars.ends[k].up, bars.ends[k].down);
        longest = std::max(longest, bars.lengths[k]);
        if (engine.timeLimitReached())
            return false;
    }
    if (longest == 0)
        return false;
    for (int32_t k = 0; k < bars.count; ++k)
        bars.tall[k] = static_cast<int32_t>(static_cast<double>(bars.lengths[k]) / longest + 0.4) == 1;
    return true;
}

// The bars stand on a common baseline: at the first tall bar beside a short
// one, the tall bar's end nearer the short bar's is on it. True when the
// bars point, from the baseline, to the scan direction's right, which is
// how a reversed symbol lies.
bool liesReversed(const TracedBars& bars, ImagePoint direction, bool& baselineUp) {
    for (int32_t k = 0; k + 1 < bars.count; ++k) {
        if (!bars.tall[k] || bars.tall[k + 1])
            continue;
        const PostalBarEnds& t = bars.ends[k];
        const PostalBarEnds& s = bars.ends[k + 1];
        baselineUp = squaredDistance(t.up, s.up) < squaredDistance(t.down, s.down);
        const ImagePoint base = baselineUp ? t.up : t.down;
        const ImagePoint top = baselineUp ? t.down : t.up;
        const int64_t cross = static_cast<int64_t>(top.row - base.row) * direction.column -
                              static_cast<int64_t>(top.column - base.column) * direction.row;
        return cross >= 1;
    }
    return false;
}

// The baseline and top ends of the first and the last bar in reading order.
void writeCorners(LinearDecoder& engine, const TracedBars& bars, bool reversed, bool baselineUp) {
    if (engine.resultCount >= kMaxResults)
        return;
    const PostalBarEnds& first = bars.ends[reversed ? bars.count - 1 : 0];
    const PostalBarEnds& last = bars.ends[reversed ? 0 : bars.count - 1];
    const ImagePoint corners[4] = {baselineUp ? first.up : first.down, baselineUp ? first.down : first.up,
                                   baselineUp ? last.down : last.up, baselineUp ? last.up : last.down};
    int32_t* slot = engine.slots[engine.resultCount].corners;
    for (int32_t c = 0; c < 4; ++c) {
        slot[2 * c] = corners[c].row;
        slot[2 * c + 1] = corners[c].column;
    }
}

} // namespace

int32_t decodePostnet(LinearDecoder& engine, WidthDecode& read) {
    ElementRun& run = engine.run;
    const PostnetSize* size = sizeOf(run.count);
    if (size == nullptr || !evenPitch(run, 0.4f))
        return kNoSymbol;
    const ScanLine& line = engine.line;
    const ImagePoint direction = {line.sampleRows[line.sampleCount - 1] - line.sampleRows[0],
                                  line.sampleColumns[line.sampleCount - 1] - line.sampleColumns[0]};
    TracedBars bars;
    if (!traceBars(engine, direction, bars))
        return kNoSymbol;
    const int32_t tallBars = static_cast<int32_t>(std::count(bars.tall, bars.tall + bars.count, true));
    if (tallBars != size->tallBars || !bars.tall[0] || !bars.tall[bars.count - 1])
        return kNoSymbol;
    bool baselineUp = false;
    const bool reversed = liesReversed(bars, direction, baselineUp);

    char text[kMaxBars / kBarsPerDigit];
    int32_t sum = 0;
    for (int32_t d = 0; d < size->digits; ++d) {
        uint32_t word = 0;
        for (int32_t b = 0; b < kBarsPerDigit; ++b) {
            const int32_t k = 1 + d * kBarsPerDigit + b;
            word = word << 1 | (bars.tall[reversed ? bars.count - 1 - k : k] ? 1u : 0u);
        }
        const int32_t digit = indexOfWord(kDigitWords, static_cast<int32_t>(std::size(kDigitWords)), word);
        if (digit < 0)
            return kNoSymbol;
        text[d] = static_cast<char>('0' + digit);
        sum += digit;
    }
    read.checkValid = sum % 10 == 0 ? kCheckPassed : kCheckFailed;
    setDecodedText(engine.decoded, text, size->digits);
    markSymbol(run, 0, run.count, reversed);
    writeCorners(engine, bars, reversed, baselineUp);
    return kPostnet;
}
