#include "decode/linear/Code128.h"
#include "decode/linear/WidthDecoding.h"

namespace {

// FNC1 anywhere but first and last separates GS1 element strings.
constexpr char kGroupSeparator = 29;
// FNC4 lifts a data character into the upper half of ISO/IEC 8859-1.
constexpr int32_t kExtendedOffset = 128;

enum class Function : uint8_t { Byte, Digits, Fnc1, Fnc4, Shift, ToA, ToB, ToC, Nothing };

struct Meaning {
    Function function;
    uint8_t value; // the byte, or the digit pair of code set C
};

// What a symbol character value means in a code set (ISO/IEC 15417, Table 1).
Meaning meaningIn(Code128CodeSet set, uint8_t value) {
    if (set == Code128CodeSet::C) {
        if (value < kCode128Value100)
            return {Function::Digits, value};
        if (value == kCode128Value100)
            return {Function::ToB, 0};
        if (value == kCode128Value101)
            return {Function::ToA, 0};
        return {value == kCode128Fnc1 ? Function::Fnc1 : Function::Nothing, 0};
    }
    const bool setA = set == Code128CodeSet::A;
    if (value < kCode128Fnc3) {
        // Set A: space to underscore, then the control characters; set B:
        // space to DEL.
        const int32_t byte = setA && value >= 64 ? value - 64 : value + 32;
        return {Function::Byte, static_cast<uint8_t>(byte)};
    }
    switch (value) {
    case kCode128Shift: return {Function::Shift, 0};
    case kCode128CodeC: return {Function::ToC, 0};
    case kCode128Value100: return {setA ? Function::ToB : Function::Fnc4, 0};
    case kCode128Value101: return {setA ? Function::Fnc4 : Function::ToA, 0};
    case kCode128Fnc1: return {Function::Fnc1, 0};
    default: return {Function::Nothing, 0}; // FNC2, FNC3
    }
}

Code128CodeSet shiftedFrom(Code128CodeSet set) {
    return set == Code128CodeSet::A ? Code128CodeSet::B : Code128CodeSet::A;
}

} // namespace

bool expandCode128Text(const uint8_t* values, int32_t count, Code128CodeSet start,
                       DecodeBuffer& text) {
    text.length = 0;
    text.text[0] = '\0';
    Code128CodeSet set = start;
    bool shifted = false;
    // A doubled FNC4 extends every following character until it is doubled
    // again; a single one changes only the next.
    bool extendedLatch = false;
    bool extendNext = false;
    bool fnc1First = false;
    for (int32_t k = 0; k < count; ++k) {
        const Code128CodeSet used = shifted ? shiftedFrom(set) : set;
        shifted = false;
        const Meaning meaning = meaningIn(used, values[k]);
        switch (meaning.function) {
        case Function::Byte:
            appendDecoded(text, static_cast<char>(meaning.value +
                                                  (extendedLatch != extendNext ? kExtendedOffset : 0)));
            extendNext = false;
            break;
        case Function::Digits:
            appendDecoded(text, static_cast<char>('0' + meaning.value / 10));
            appendDecoded(text, static_cast<char>('0' + meaning.value % 10));
            break;
        case Function::Fnc1:
            if (k == 0)
                fnc1First = true;
            else if (k != count - 1)
                appendDecoded(text, kGroupSeparator);
            break;
        case Function::Fnc4:
            if (k + 1 < count && meaningIn(set, values[k + 1]).function == Function::Fnc4) {
                extendedLatch = !extendedLatch;
                ++k;
            } else {
                extendNext = true;
            }
            break;
        case Function::Shift: shifted = true; break;
        case Function::ToA: set = Code128CodeSet::A; break;
        case Function::ToB: set = Code128CodeSet::B; break;
        case Function::ToC: set = Code128CodeSet::C; break;
        case Function::Nothing: break;
        }
    }
    return fnc1First;
}
