/*
 * Turns bytes or UTF-16 units into display text inside a buffer of fixed size. Both functions walk
 * the input once, check the room before each piece and stop at the first that does not fit, where
 * cut marks the end and supplies the false they return.
 */
#include "shell/widgets/TextEscape.h"

#include "shell/widgets/AdvEditBox.h"

namespace {

constexpr char16_t kHexDigits[] = u"0123456789abcdef";
constexpr int32_t kDotCount = 3;
constexpr int32_t kByteEscapeUnits = 4; // \xNN
constexpr int32_t kWideEscapeUnits = 6; // \xNNNN

// The escaped text under construction: never more than size - 1 units, so
// the terminator always fits.
class EscapeWriter {
public:
    EscapeWriter(char16_t* text, int32_t size) : out(text), capacity(size) { out[0] = 0; }

    bool fits(int32_t extra) const { return length + extra <= capacity - 1; }
    void put(char16_t unit) {
        out[length++] = unit;
        out[length] = 0;
    }
    // "\x" and the value in `digits` hexadecimal digits.
    void putHex(uint32_t value, int32_t digits) {
        put(u'\\');
        put(u'x');
        // The highest digit goes first and leading zeros stay: byte 0x0A gives \x0a, with shifts 4
        // and 0.
        for (int32_t shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            put(kHexDigits[(value >> shift) & 0xF]);
    }
    // A cut text longer than three units ends in three full stops.
    bool cut() {
        // The stops replace the last three units, so ABCDEF becomes ABC... and the terminator
        // stays where it is.
        if (length > kDotCount)
            for (int32_t i = length - kDotCount; i < length; ++i)
                out[i] = u'.';
        return false;
    }
    int32_t length = 0;

private:
    char16_t* out;
    int32_t capacity;
};

} // namespace

bool EscapeBytesToText(const uint8_t* bytes, int32_t length, char16_t* out, int32_t size) {
    if (bytes == nullptr || out == nullptr || size < 1)
        return false;
    EscapeWriter text(out, size);
    for (int32_t i = 0; i < length; ++i) {
        // Plain bytes stop one unit earlier than in the wide version: with size 8 at most six go
        // in, and the seven bytes ABCDEFG give ABC...
        if (text.length + 2 >= size)
            return text.cut();
        const uint8_t byte = bytes[i];
        if (byte >= 0x20 && byte <= 0x7E) {
            text.put(char16_t(byte));
            continue;
        }
        if (!text.fits(kByteEscapeUnits))
            return text.cut();
        text.putHex(byte, 2);
    }
    return true;
}

bool EscapeWideToText(const char16_t* units, int32_t count, char16_t* out, int32_t size) {
    if (units == nullptr || out == nullptr || size < 1)
        return false;
    EscapeWriter text(out, size);
    for (int32_t i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        if (IsDisplayableChar(unit)) {
            if (!text.fits(1))
                return text.cut();
            text.put(unit);
            continue;
        }
        if (!text.fits(kWideEscapeUnits))
            return text.cut();
        text.putHex(unit, 4);
    }
    return true;
}
