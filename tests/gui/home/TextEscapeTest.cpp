// Decoded data made displayable, against an independent python reference.

#include "shell/widgets/TextEscape.h"

#include "support/PythonOracle.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// For each size 0..40 and three inputs (every byte value in order, 40
// printable bytes, a run of control bytes) prints "size case ok text" with
// the text's units in hexadecimal, or "-" when nothing may be written.
constexpr const char* kEscapeScript = R"(
def escape(data, size):
    if size < 1:
        return None, False
    out = ''
    for b in data:
        if len(out) + 2 >= size:
            break
        if 0x20 <= b <= 0x7e:
            out += chr(b)
            continue
        piece = '\\x%02x' % b
        if len(out) + len(piece) + 1 > size:
            break
        out += piece
    else:
        return out, True
    if len(out) > 3:
        out = out[:-3] + '...'
    return out, False

inputs = [bytes(range(256)), b'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn', bytes([1, 2, 0x7f, 0x80, 0xff])]
for size in range(41):
    for n, data in enumerate(inputs):
        text, ok = escape(data, size)
        shown = '-' if text is None else ''.join('%04x' % ord(c) for c in text)
        print(size, n, int(ok), shown or '.')
)";

// The position of an input in this list is the case number printed beside it, so the order and the
// bytes have to match the script's own list; a change to one side needs the same change to the
// other. The list is built once, and the returned reference stays valid for the whole run.
const std::vector<std::vector<uint8_t>>& inputs() {
    static const std::vector<std::vector<uint8_t>> all = [] {
        std::vector<uint8_t> everyByte(256);
        for (int i = 0; i < 256; ++i)
            everyByte[i] = uint8_t(i);
        const std::string printable = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
        return std::vector<std::vector<uint8_t>>{
            everyByte, std::vector<uint8_t>(printable.begin(), printable.end()),
            {1, 2, 0x7F, 0x80, 0xFF}};
    }();
    return all;
}

// Reads up to the terminating zero, so the text must be terminated within its buffer. Each unit
// becomes four digits ('A' gives 0041), and an empty text becomes "." just as in the script.
std::string hexUnits(const char16_t* text) {
    std::string out;
    char unit[8];
    for (const char16_t* p = text; *p != 0; ++p) {
        snprintf(unit, sizeof unit, "%04x", unsigned(*p));
        out += unit;
    }
    return out.empty() ? "." : out;
}

TEST(TextEscapeTest, BytesEqualThePythonReferenceForEverySizeUpToForty) {
    const std::string expected = RunPython("escape_bytes", kEscapeScript);
    ASSERT_FALSE(expected.empty());
    std::ostringstream actual;
    for (int32_t size = 0; size <= 40; ++size) {
        for (size_t n = 0; n < inputs().size(); ++n) {
            // One unit beyond the size, which must stay untouched.
            std::vector<char16_t> out(size_t(size) + 1, u'#');
            // Each call gets a fresh buffer filled with '#', so nothing from an earlier size can
            // pass for output of this one.
            const bool ok = EscapeBytesToText(inputs()[n].data(), int32_t(inputs()[n].size()),
                                              out.data(), size);
            EXPECT_EQ(u'#', out[size_t(size)]) << "size " << size << " input " << n;
            // For size 0 the buffer still holds one unit, which tells "-" (untouched) from
            // "written"; hexUnits must not run there, as no terminator can be expected.
            actual << size << " " << n << " " << int(ok) << " "
                   << (size < 1 ? (out[0] == u'#' ? "-" : "written") : hexUnits(out.data()))
                   << "\n";
        }
    }
    // All sizes and inputs are compared as one text, line by line in the order the script prints
    // them.
    EXPECT_EQ(expected, actual.str());
}

TEST(TextEscapeTest, TheExamplesOfTheEscaping) {
    char16_t out[64];
    const uint8_t mixed[] = {0x61, 0x0A, 0x62};
    EXPECT_TRUE(EscapeBytesToText(mixed, 3, out, 32));
    EXPECT_EQ(std::u16string(u"a\\x0ab"), out);

    const std::string forty(40, 'x');
    // Copying stops at 30 units, where 30 + 2 reaches the size of 32. The last three then give way
    // to dots, which leaves 27 letters and "...".
    EXPECT_FALSE(EscapeBytesToText(reinterpret_cast<const uint8_t*>(forty.data()), 40, out, 32));
    EXPECT_EQ(std::u16string(27, u'x') + u"...", out);

    const char16_t control[] = {0x001F};
    EXPECT_TRUE(EscapeWideToText(control, 1, out, 32));
    EXPECT_EQ(std::u16string(u"\\x001f"), out);

    // A unit escape needs seven units with the terminator.
    const char16_t wide[] = {u'A', 0x0001, u'B'};
    // 'A', the six units of the escape and the terminator need eight, so seven hold just "A", too
    // short a text to take dots. The size of nine below is filled exactly: 1 + 6 + 1 and the
    // terminator.
    EXPECT_FALSE(EscapeWideToText(wide, 3, out, 7));
    EXPECT_EQ(std::u16string(u"A"), out);
    EXPECT_TRUE(EscapeWideToText(wide, 3, out, 9));
    EXPECT_EQ(std::u16string(u"A\\x0001B"), out);
}

// Null data with a count above zero, and a room of zero or less, must both return false. The first
// unit is the one checked, since even an empty text would put its terminator there.
TEST(TextEscapeTest, NoBytesOrNoRoomWritesNothing) {
    char16_t out[4] = {u'#', u'#', u'#', u'#'};
    const uint8_t one[] = {0x41};
    const char16_t unit[] = {u'A'};
    EXPECT_FALSE(EscapeBytesToText(nullptr, 3, out, 4));
    EXPECT_FALSE(EscapeBytesToText(one, 1, out, 0));
    EXPECT_FALSE(EscapeBytesToText(one, 1, out, -5));
    EXPECT_FALSE(EscapeWideToText(unit, 1, out, 0));
    EXPECT_FALSE(EscapeWideToText(nullptr, 1, out, 4));
    EXPECT_EQ(u'#', out[0]);
}

} // namespace
