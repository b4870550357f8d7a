// Pharmacode: narrow and wide bars weighted by powers of two, read in the
// direction the configuration names; there is no check character.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/WidthDecoding.h"

#include <algorithm>
#include <cstdio>

namespace {

// Elements alternate bar and space starting with a bar, so 5 elements are three bars and two
// spaces, and 32 elements hold 16 bars.
constexpr int32_t kFewestElements = 5;
constexpr int32_t kMostElements = 32;
constexpr int32_t kNarrowValue = 1;
constexpr int32_t kWideValue = 2;
constexpr double kWideUniformity = 1.02;
constexpr double kSpaceUniformity = 1.2;

// The configured reading directions.
enum PharmacodeDirection : int32_t {
    kLeftToRight = 0,
    kTopToBottom = 1,
    kRightToLeft = 2,
    kBottomToTop = 3,
    // The two Both values orient the run like their plain counterparts, then add the opposite
    // reading as a second number.
    kLeftToRightBoth = 4,
    kTopToBottomBoth = 5,
};

// Every space is at least 0.6 of the widest.
bool spacesEven(const ElementRun& run, float widestSpace) {
    // Spaces sit at the odd indexes. With a widest space of 10, a space of 6 gives 1.0 and passes,
    // while 5 gives 0.9, truncates to 0 and fails the run.
    for (int32_t i = 1; i < run.count; i += 2)
        if (static_cast<int32_t>(run.widths[i] / widestSpace + 0.4f) != 1)
            return false;
    return true;
}

struct BarClasses {
    int32_t values[kMostElements / 2 + 1];
    int32_t count;
    WidthStats narrow;
    WidthStats wide;
    WidthStats spaces;
    // Indexed directly by kNarrowValue and kWideValue, so entry 0 goes unused.
    float narrowest[3]; // by value
    float widest[3];
};

BarClasses classifyBars(const ElementRun& run, float widestBar, float widestSpace) {
    BarClasses bars{};
    // The huge start value lets the first bar of each value set the minimum; it stays in place for
    // a value no bar has.
    bars.narrowest[kNarrowValue] = bars.narrowest[kWideValue] = 1e30f;
    const bool allNarrow = widestBar <= 0.7f * widestSpace;
    for (int32_t i = 0; i < run.count; ++i) {
        const float w = run.widths[i];
        if (i % 2 == 1) {
            bars.spaces.add(w);
            continue;
        }
        // The comparison with the spaces settles codes whose bars are all alike: bars of 2 beside
        // spaces of 4 are narrow (limit 2.8), though each equals the widest bar. Bars of 6 beside
        // the same spaces exceed both limits, 3.6 and 2.8, and are wide.
        const bool narrow = allNarrow || w <= 0.6f * widestBar || w <= 0.7f * widestSpace;
        const int32_t value = narrow ? kNarrowValue : kWideValue;
        bars.values[bars.count++] = value;
        (narrow ? bars.narrow : bars.wide).add(w);
        bars.narrowest[value] = std::min(bars.narrowest[value], w);
        bars.widest[value] = std::max(bars.widest[value], w);
    }
    return bars;
}

// The bars and spaces keep to two bar widths and one space width.
bool consistent(const BarClasses& bars) {
    // Compared only when both kinds occur, since an empty kind still holds its start values.
    // Narrow bars of 2 to 2.5 allow wide bars from 5 to 12.
    if (bars.narrow.count > 0 && bars.wide.count > 0 &&
        (bars.widest[kWideValue] > 6.0f * bars.narrowest[kNarrowValue] ||
         bars.narrowest[kWideValue] < 2.0f * bars.widest[kNarrowValue]))
        return false;
    const double space = bars.spaces.mean();
    // The negated range also rejects a mean that is not a number. A lone bar of a kind is not held
    // against the spaces.
    if (bars.narrow.count > 1 && !(space >= bars.narrow.mean() && space <= 6.0 * bars.narrow.mean()))
        return false;
    if (bars.wide.count > 1 && !(space >= bars.wide.mean() / 3.0 && space <= 3.0 * bars.wide.mean()))
        return false;
    return bars.wide.uniform(kWideUniformity) && bars.narrow.uniformNarrow() &&
           bars.spaces.uniform(kSpaceUniformity);
}

// Each bar read doubles what was read before it.
uint32_t valueOf(const BarClasses& bars, bool reversed) {
    uint32_t value = 0;
    // Bars 1, 1, 2 give 1, 3, 8; reversed they give 2, 5, 11. Sixteen wide bars reach 131070, well
    // within 32 bits.
    for (int32_t k = 0; k < bars.count; ++k)
        value = 2 * value + static_cast<uint32_t>(bars.values[reversed ? bars.count - 1 - k : k]);
    return value;
}

ImagePoint edgePoint(const LinearDecoder& engine, int32_t edge) {
    const ScanLine& line = engine.line;
    const int32_t sample = std::clamp(static_cast<int32_t>(engine.run.edgePositions[edge] + 0.5f), 0,
                                      std::max(line.sampleCount - 1, 0));
    return {line.sampleRows[sample], line.sampleColumns[sample]};
}

// True when the run meets the bars against the configured reading order.
bool readsReversed(const LinearDecoder& engine, int32_t direction) {
    const ImagePoint first = edgePoint(engine, 0);
    // A run of count elements has count + 1 edges, so this index is the far side of the last
    // element.
    const ImagePoint last = edgePoint(engine, engine.run.count);
    switch (direction) {
    case kTopToBottom:
    case kTopToBottomBoth: return last.row < first.row;
    case kRightToLeft: return last.column > first.column;
    case kBottomToTop: return last.row > first.row;
    // Also covers both left-to-right settings and unknown values. Equal coordinates count as not
    // reversed.
    default: return last.column < first.column;
    }
}

} // namespace

// Every rejection comes before the first write to the decoded text or `read`, so a failed attempt
// leaves both as they were.
int32_t decodePharmacode(LinearDecoder& engine, WidthDecode& read) {
    ElementRun& run = engine.run;
    if (run.count < kFewestElements || run.count > kMostElements)
        return kNoSymbol;
    float widestBar = 0.0f;
    float widestSpace = 0.0f;
    for (int32_t i = 0; i < run.count; ++i) {
        float& widest = i % 2 == 0 ? widestBar : widestSpace;
        widest = std::max(widest, run.widths[i]);
    }
    if (!spacesEven(run, widestSpace))
        return kNoSymbol;
    const BarClasses bars = classifyBars(run, widestBar, widestSpace);
    if (!consistent(bars))
        return kNoSymbol;

    const int32_t direction = engine.active.pharmacodeDirection;
    const bool reversed = readsReversed(engine, direction);
    char text[kTextCapacity];
    int32_t length = std::snprintf(text, sizeof text, "%u", valueOf(bars, reversed));
    // Bars 1, 1, 2 met in the configured order yield "8 11".
    if (direction == kLeftToRightBoth || direction == kTopToBottomBoth)
        length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), " %u",
                                valueOf(bars, !reversed));
    setDecodedText(engine.decoded, text, length);
    markSymbol(run, 0, run.count, reversed);
    // With no check character to fail, an accepted run always reports a passed check.
    read.checkValid = kCheckPassed;
    if (engine.active.grading != 0)
        read.decodability = 1.0f;
    return kPharmacode;
}
