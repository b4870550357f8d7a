/*
 * Checks how an edit box with a character filter treats typed keys, pasted text and pointer
 * presses. The mode given to the constructor decides what gets in; typing and pasting are held to
 * it by different routes, so both are tested on a box that has the input focus. A press moves the
 * cursor and is reported to the parent during the same dispatch.
 */
#include "shell/widgets/PegEditBoxEx.h"

#include "platform/host/FakeHost.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Asks Accepts directly, so neither focus nor a toolkit is needed. Character i of a row answers
// for key i, so a new key needs a new column in every row. The three filters let Backspace and the
// six keys from Page Up to Right through, but refuse Enter, Delete, Home and End. Modes 0 and 7
// filter nothing.
TEST(PegEditBoxExTest, FilterModesLetThroughTheirCharactersAndTheEditingKeys) {
    struct Key {
        const char* name;
        uint16_t code;
    };
    const Key keys[] = {{"7", u'7'},
                        {"0", u'0'},
                        {"a", u'a'},
                        {"Z", u'Z'},
                        {"z", u'z'},
                        {"-", u'-'},
                        {"blank", u' '},
                        {"e acute", 0xE9},
                        {"Backspace", kKeyBackspace},
                        {"Enter", kKeyEnter},
                        {"Delete", kKeyDelete},
                        {"Home", kKeyHome},
                        {"End", kKeyEnd},
                        {"Page Up", kKeyPageUp},
                        {"Page Down", kKeyPageDown},
                        {"Up", kKeyUp},
                        {"Down", kKeyDown},
                        {"Left", kKeyLeft},
                        {"Right", kKeyRight}};
    // One row per mode: what passes, by the keys above in order.
    struct Mode {
        int32_t mode;
        const char* passes; // 1: passes, 0: refused
    } modes[] = {
        {kFilterLetters, "0011100010000111111"},
        {kFilterLettersAndDigits, "1111100010000111111"},
        {kFilterDigits, "1100000010000111111"},
        {0, "1111111111111111111"},
        {7, "1111111111111111111"},
    };
    for (const Mode& m : modes) {
        PegEditBoxEx box(PegRect(0, 0, 99, 19), 1, 0, u"", 20, m.mode);
        for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i)
            EXPECT_EQ(box.Accepts(keys[i].code), m.passes[i] == '1')
                << "mode " << m.mode << ", " << keys[i].name;
    }
}

TEST(PegEditBoxExTest, RefusedKeysChangeNothing) {
    ToolkitHarness kit;
    auto* box = new PegEditBoxEx(PegRect(0, 0, 99, 19), 1, 0, u"12", 20, kFilterDigits);
    kit.pm->Add(box);
    kit.pm->SetInputFocus(box);
    // The 7 goes in at the end and the 'a' is refused. Left then puts the cursor before the 7,
    // where a Delete that got through would leave "12".
    kit.typeText(u"7a");
    kit.pressKey(kKeyLeft);
    kit.pressKey(kKeyDelete);
    EXPECT_EQ(box->Text(), u"127");
    EXPECT_EQ(box->Cursor(), 2) << "Left passed, Delete did not";
}

// A paste is not a way round the filter; an editing key's code (U+025C to
// U+0261 for Page Up to Right) pasted as a character is refused too.
TEST(PegEditBoxExTest, PasteKeepsOnlyWhatTheFilterLetsThrough) {
    struct Case {
        int32_t mode;
        const char16_t* kept;
    } const cases[] = {
        {kFilterLetters, u"abZ"},
        {kFilterLettersAndDigits, u"1ab2Z"},
        {kFilterDigits, u"12"},
        {0, u"1.a\u025cb-2 Z\u00e9"},
    };
    FakeHost host;
    // The clipboard host is shared by all edit boxes and is a local here, so it is taken away
    // again before the function ends; otherwise later boxes would hold a dangling pointer.
    PegEditBox::SetClipboardHost(&host);
    // Holds a sample of each kind. Even mode 0 drops the tab, though it keeps U+025C, which the
    // three filters refuse.
    host.clipboard = u"1.a\u025cb-2\t Z\u00e9";
    for (const Case& c : cases) {
        ToolkitHarness kit;
        auto* box = new PegEditBoxEx(PegRect(0, 0, 199, 19), 1, 0, u"", 20, c.mode);
        kit.pm->Add(box);
        kit.pm->SetInputFocus(box);
        kit.pressKey(0, 0, kMsgPaste);
        EXPECT_EQ(box->Text(), c.kept) << "mode " << c.mode;
    }
    PegEditBox::SetClipboardHost(nullptr);
}

TEST(PegEditBoxExTest, PressTellsTheParentAtOnceThatTheCursorMoved) {
    ToolkitHarness kit;
    struct Parent : PegWindow {
        std::vector<PegMessage> got;
        // Starts at -1, which is no cursor position, so a 0 later proves that the signal came and
        // that the cursor had already moved by then.
        int32_t cursorWhenTold = -1;
        PegEditBoxEx* box = nullptr;
        Parent() : PegWindow(PegRect(0, 0, 399, 299)) {}
        int Message(const PegMessage& m) override {
            if (IsSignal(m.type)) {
                got.push_back(m);
                cursorWhenTold = box->Cursor();
            }
            return 0;
        }
    };
    auto* parent = new Parent;
    kit.pm->Add(parent);
    // The pointer is set before the box is added, because the handler follows it on any signal.
    parent->box = new PegEditBoxEx(PegRect(10, 10, 209, 29), 12, 0, u"abcdef", 20, 0);
    parent->Add(parent->box);
    PegMessage down(kMsgLeftDown);
    down.payload.point = PegPoint{13, 15}; // before the first character
    // A single dispatch with no queue run afterwards, so a signal that had merely been posted
    // would not have arrived yet.
    kit.pm->Dispatch(down);
    ASSERT_EQ(parent->got.size(), 1u) << "straight to the handler, not queued";
    EXPECT_EQ(parent->got[0].type, SignalType(12, kSignalCursorMoved));
    EXPECT_EQ(parent->got[0].datum, 12);
    EXPECT_EQ(parent->got[0].payload.value, 1);
    EXPECT_EQ(parent->cursorWhenTold, 0);

    // The button is still down from the press, so this move is a drag across the text.
    PegMessage move(kMsgPointerMove);
    move.payload.point = PegPoint{200, 15};
    kit.pm->Dispatch(move);
    EXPECT_FALSE(parent->box->HasSelection()) << "dragging selects nothing";
}

} // namespace
