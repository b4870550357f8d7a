/*
 * Checks small helpers that turn addresses and numbers into text and back, move a thing by one of
 * its edges or its centre, and attach or detach a child. Addresses are compared with the output of
 * a Python process, so that test needs an interpreter; the others compare with values written in
 * tables.
 */
#include "shell/widgets/GuiHelpers.h"

#include "platform/peg/PegThing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>

namespace {

// Keeps the low part of each character, which is enough for the digits, dots and signs used here.
// The text must not be null and must end with a zero.
std::string narrow(const char16_t* t) {
    std::string s;
    for (; *t != 0; ++t)
        s.push_back(char(*t));
    return s;
}

TEST(GuiHelpersTest, AddressesReadAsPythonWritesThem) {
    // A fixed seed gives the same addresses on each run, so a failure can be repeated.
    std::mt19937 random(34);
    std::ostringstream args;
    std::string ours;
    const uint32_t fixed[] = {0xC0A80001u, 0, 0xFFFFFFFFu, 0x0A000102u};
    for (int32_t i = 0; i < 64; ++i) {
        const uint32_t a = i < 4 ? fixed[i] : uint32_t(random());
        char16_t buffer[kIpTextSize];
        ours += narrow(IpToWStr(a, buffer)) + "\n";
        args << ' ' << a;
    }
    EXPECT_EQ(ours.substr(0, 12), "192.168.0.1\n");
    // The addresses go in as decimal arguments, and ">I" packs each with its highest byte first.
    // One line per address comes back, in the same form as ours.
    const std::string command = std::string(QUELO_PYTHON) +
                                " -c 'import socket,struct,sys\nfor a in sys.argv[1:]: "
                                "print(socket.inet_ntoa(struct.pack(\">I\", int(a))))'" +
                                args.str();
    std::string theirs;
    // If the process cannot be started, theirs stays empty and the comparison below fails; the
    // test does not pass silently.
    if (FILE* p = popen(command.c_str(), "r")) {
        char line[64];
        while (fgets(line, sizeof line, p) != nullptr)
            theirs += line;
        pclose(p);
    }
    EXPECT_EQ(ours, theirs);
}

TEST(GuiHelpersTest, NumbersGoToTextAndBack) {
    struct Case {
        // The lowest value is written as -2147483647 - 1, because 2147483648 does not fit a 32-bit
        // int before the minus is applied.
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"}, {-7, "-7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        char16_t buffer[kIntTextSize];
        EXPECT_EQ(narrow(IntToWStr(c.value, buffer)), c.text);
        EXPECT_EQ(WStrToInt(buffer), c.value) << c.text;
    }
    // Reading stops at the first character that is not a digit, so "42abc" gives 42. Text without
    // leading digits, empty text and null give 0, and numbers out of range stop at the nearest
    // limit.
    struct Read {
        const char16_t* text;
        int32_t value;
    } reads[] = {{u"+12", 12},
                 {u"42abc", 42},
                 {u"abc", 0},
                 {u"", 0},
                 {nullptr, 0},
                 {u"99999999999", 2147483647},
                 {u"-99999999999", -2147483647 - 1},
                 {u"007", 7}};
    for (const Read& r : reads)
        EXPECT_EQ(WStrToInt(r.text), r.value);
}

TEST(GuiHelpersTest, MovesKeepTheSize) {
    struct Case {
        void (*move)(PegThing*, int32_t);
        int32_t to;
        PegRect rect;
    } cases[] = {
        {MoveToX, 50, PegRect(50, 20, 59, 39)},   {MoveRightEdgeToX, 50, PegRect(41, 20, 50, 39)},
        {MoveToY, 50, PegRect(10, 50, 19, 69)},   {MoveBottomEdgeToY, 50, PegRect(10, 31, 19, 50)},
        {CenterOnX, 50, PegRect(45, 20, 54, 39)},
    };
    for (const Case& c : cases) {
        // Ten pixels wide and twenty high, edges included. A right edge at 50 therefore puts the
        // left at 50 - 9 = 41, and centring on 50 puts it at 50 - 5 = 45.
        PegThing t(PegRect(10, 20, 19, 39));
        c.move(&t, c.to);
        EXPECT_EQ(t.Rect(), c.rect);
    }
}

TEST(GuiHelpersTest, ChildIsShownAndHiddenOnlyWithBothGiven) {
    PegThing parent;
    auto* child = new PegThing;
    SetChildVisible(&parent, child, true);
    EXPECT_EQ(child->Parent(), &parent);
    // With either pointer null the call does nothing, so the child keeps its parent.
    SetChildVisible(nullptr, child, false);
    EXPECT_EQ(child->Parent(), &parent);
    SetChildVisible(&parent, child, false);
    EXPECT_EQ(child->Parent(), nullptr);
    SetChildVisible(&parent, nullptr, true);
    // The child was detached above, so the parent no longer holds it and the test has to free it.
    delete child;
}

} // namespace
