/*
 * Pins down helpers for zero-terminated strings of 16-bit units: length, comparison,
 * concatenation, conversion to and from bytes, and printing. Comparison is checked on hand-picked
 * pairs and then against std::u16string on random ones. Several writing tests prefill their
 * buffers with X, so that a missing terminator or an extra write shows up.
 */
#include "vision/base/WideString.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// std::u16string::compare promises just the sign of its result, so it is reduced to -1, 0 or 1
// first.
int signOf(int v) {
    return (v > 0) - (v < 0);
}

struct CmpCase {
    std::u16string a;
    std::u16string b;
    int expected;
};

TEST(WideStringTest, MeasuresUnitsBeforeTerminator) {
    EXPECT_EQ(wideStrLen(u""), 0);
    EXPECT_EQ(wideStrLen(u"abc"), 3);
    const char16_t high[] = {0xFFFF, 0x8000, 0};
    EXPECT_EQ(wideStrLen(high), 2);
}

TEST(WideStringTest, CompareAnswersOnlyMinusOneZeroOrOne) {
    // 0xFF80 must sort above z; read as a signed unit it would be -128 and sort below.
    const std::vector<CmpCase> cases = {
        {u"abc", u"abcd", -1},      {u"abcd", u"abc", 1},  {u"", u"", 0},
        {u"abc", u"abz", -1},       {u"abz", u"abc", 1},   {u"same", u"same", 0},
        {u"\xFF80", u"z", 1},       {u"Z", u"\xFF80", -1}, {u"", u"a", -1},
        {u"\x7FFF", u"\x8000", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wideStrCmp(c.a.c_str(), c.b.c_str()), c.expected) << "case " << &c - &cases[0];
}

TEST(WideStringTest, BoundedCompareStopsAfterNUnits) {
    struct Case {
        std::u16string a;
        std::u16string b;
        int32_t n;
        int expected;
    };
    // An n of 0 makes even different strings equal, and with n 5 the equal pair must stop at its
    // terminator.
    const std::vector<Case> cases = {
        {u"abX", u"abY", 2, 0}, {u"abX", u"abY", 3, -1}, {u"abc", u"xyz", 0, 0},
        {u"ab", u"abc", 3, -1}, {u"abc", u"ab", 3, 1},   {u"ab", u"ab", 5, 0},
        {u"b", u"a", 1, 1},     {u"\xFF80", u"q", 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wideStrNCmp(c.a.c_str(), c.b.c_str(), c.n), c.expected)
            << "case " << &c - &cases[0];
}

// The standard 16-bit string compares units as unsigned values too.
TEST(WideStringTest, CompareMatchesStandardStringOrderOnRandomStrings) {
    std::mt19937 random(7);
    // The alphabet leaves out zero, which would end a C string early, and straddles 0x8000, where
    // signed and unsigned order part.
    const char16_t alphabet[] = {u'A', u'B', 0x7FFF, 0x8000, 0xFF80, 0xFFFF};
    std::uniform_int_distribution<int> length(0, 4);
    std::uniform_int_distribution<int> pick(0, 5);
    auto makeString = [&] {
        std::u16string s;
        for (int i = length(random); i > 0; --i)
            s.push_back(alphabet[pick(random)]);
        return s;
    };
    for (int i = 0; i < 2000; ++i) {
        const std::u16string a = makeString();
        const std::u16string b = makeString();
        // May exceed either length; substr clamps the count, matching a compare that stops at the
        // terminator.
        const int32_t n = length(random);
        EXPECT_EQ(wideStrCmp(a.c_str(), b.c_str()), signOf(a.compare(b)));
        EXPECT_EQ(wideStrNCmp(a.c_str(), b.c_str(), n),
                  signOf(a.substr(0, n).compare(b.substr(0, n))));
    }
}

TEST(WideStringTest, CatAppendsWithTerminatorAndReturnsDestination) {
    char16_t buffer[8] = {u'a', u'b', 0, u'X', u'X', u'X', u'X', u'X'};
    EXPECT_EQ(wideStrCat(buffer, u"cd"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    EXPECT_EQ(buffer[5], u'X');
}

TEST(WideStringTest, BoundedCatWritesTerminatorOnlyWhenSourceEndedFirst) {
    char16_t full[8] = {u'a', 0, u'X', u'X', u'X', u'X', u'X', u'X'};
    wideStrNCat(full, u"cde", 3);
    // The three units land at indexes 1 to 3 with no terminator after them, so the string is built
    // from an explicit length.
    EXPECT_EQ(std::u16string(full, 5), u"acdeX");

    char16_t shorter[8] = {u'a', 0, u'X', u'X', u'X', u'X', u'X', u'X'};
    wideStrNCat(shorter, u"cde", 5);
    EXPECT_EQ(std::u16string(shorter), u"acde");
    // The terminator went to index 4, and the rest is not zero-padded as strncpy would do.
    EXPECT_EQ(shorter[5], u'X');
}

TEST(WideStringTest, BoundedCatOfFullSourceKeepsZeroAlreadyInBuffer) {
    // The 31 units fill indexes 0 to 30, and the zero at 31 comes from this initializer, not from
    // the call.
    char16_t buffer[32] = {};
    const std::u16string source(31, u'q');
    wideStrNCat(buffer, source.c_str(), 31);
    EXPECT_EQ(std::u16string(buffer), source);

    char16_t small[32];
    std::fill(std::begin(small), std::end(small), u'X');
    small[0] = 0;
    wideStrNCat(small, u"fives", 31);
    EXPECT_EQ(std::u16string(small), u"fives");
}

TEST(WideStringTest, WidensBytesAsLatinOne) {
    struct Case {
        const char* narrow;
        std::u16string wide;
    };
    // Bytes from 0x80 up must not be sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
    const std::vector<Case> cases = {
        {"", u""},
        {"Az09", u"Az09"},
        {"\xE9", u"\x00E9"},
        {"\x80\xFF", u"\x0080\x00FF"},
    };
    for (const auto& c : cases) {
        char16_t buffer[8];
        std::fill(std::begin(buffer), std::end(buffer), u'X');
        wideStrFromAscii(buffer, c.narrow);
        EXPECT_EQ(std::u16string(buffer), c.wide) << c.narrow;
    }
}

TEST(WideStringTest, NarrowsToLowBytes) {
    // High bytes are dropped: 0x0169 gives 0x69, an i, and 0xFF41 gives 0x41, an A.
    const char16_t wide[] = {u'H', 0x0169, 0xFF41, 0x00E9, 0};
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 'X');
    wideStrToAscii(buffer, wide);
    EXPECT_EQ(std::string(buffer), "HiA\xE9");
}

TEST(WideStringTest, PrintsLowBytesOrNull) {
    testing::internal::CaptureStdout();
    printWideStr(nullptr);
    printWideStr(u"Hi ");
    const char16_t wide[] = {0x0141, 0};
    printWideStr(wide);
    // The three calls run together because no newline or separator is added.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NULLHi A");
}

} // namespace
