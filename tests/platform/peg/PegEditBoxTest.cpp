/*
 * Drives an edit box with key presses, clicks and clipboard messages and checks the text, cursor,
 * selection and posted signals that result. The fixture puts the box on a signal-logging screen
 * and gives it the focus, because keys go to the focused thing. Box and clipboard meet through a
 * host pointer set for each test.
 */
#include "platform/peg/PegEditBox.h"

#include "platform/host/FakeHost.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EditBoxTest : ::testing::Test {
    ToolkitHarness kit;
    FakeHost host;
    SignalLog* screen = new SignalLog;
    PegEditBox* box = new PegEditBox(PegRect(10, 10, 209, 39), 5, kFrameThin, u"hello", 10);

    void SetUp() override {
        kit.pm->Add(screen);
        screen->Add(box);
        kit.pm->SetInputFocus(box);
        PegEditBox::SetClipboardHost(&host);
    }
    // The host pointer is static and outlives the test, while the host is a member of the fixture,
    // so it is cleared before that member goes.
    void TearDown() override { PegEditBox::SetClipboardHost(nullptr); }

    // A key, or a key with Shift when given as a negative code.
    void keys(const std::vector<int32_t>& codes) {
        for (int32_t c : codes)
            kit.pressKey(uint16_t(c < 0 ? -c : c), c < 0 ? kKeyShift : 0);
    }
};

TEST_F(EditBoxTest, EditingKeysChangeTheTextAtTheCursor) {
    struct Case {
        const char* what;
        std::vector<int32_t> keys;
        std::u16string text;
        int32_t cursor;
    } cases[] = {
        {"typed at the end", {'!', '?'}, u"hello!?", 7},
        {"backspace after two lefts", {kKeyLeft, kKeyLeft, kKeyBackspace}, u"helo", 2},
        {"delete at the start", {kKeyHome, kKeyDelete}, u"ello", 0},
        {"a selection replaced", {kKeyLeft, kKeyLeft, -kKeyLeft, -kKeyLeft, 'X'}, u"hXlo", 2},
        {"a selection deleted", {kKeyHome, -kKeyEnd, kKeyBackspace}, u"", 0},
        {"right stops at the end", {kKeyRight, kKeyRight, 'x'}, u"hellox", 6},
        {"backspace at the start", {kKeyHome, kKeyBackspace}, u"hello", 0},
        {"delete at the end", {kKeyDelete}, u"hello", 5},
        {"keys that are no characters", {kKeyAltKey, kKeyF1, kKeyInsert}, u"hello", 5},
        {"the maximum length", {'1', '2', '3', '4', '5', '6'}, u"hello12345", 10},
    };
    for (const Case& c : cases) {
        // The cases share one box, so each first resets the text, which puts the cursor at 5. From
        // there two lefts reach 3 and two shifted lefts select 1 to 3, so 'X' replaces "el" and
        // the cursor ends at 2.
        box->DataSet(u"hello");
        keys(c.keys);
        EXPECT_EQ(box->Text(), c.text) << c.what;
        EXPECT_EQ(box->Cursor(), c.cursor) << c.what;
    }
}

TEST_F(EditBoxTest, EveryChangeIsPostedAndEnterMeansDone) {
    kit.typeText(u"ab");
    kit.pressKey(kKeyLeft);
    kit.pressKey(kKeyEnter);
    EXPECT_EQ(box->Text(), u"helloab");
    // Two typed letters post two changes, the left arrow posts nothing, and Enter posts the end of
    // editing without adding to the text.
    EXPECT_EQ(screen->types(), (std::vector<uint16_t>{SignalType(5, kSignalTextChanged),
                                                      SignalType(5, kSignalTextChanged),
                                                      SignalType(5, kSignalEditDone)}));
}

TEST_F(EditBoxTest, CutCopyAndPasteGoThroughTheClipboard) {
    keys({kKeyHome, -kKeyRight, -kKeyRight});
    EXPECT_EQ(box->SelectedText(), u"he");
    kit.pressKey(0, 0, kMsgCopy);
    EXPECT_EQ(host.clipboard, u"he");
    EXPECT_EQ(box->Text(), u"hello");
    kit.pressKey(0, 0, kMsgCut);
    EXPECT_EQ(box->Text(), u"llo");
    // The cut left the cursor at 0. Return, line feed and tab drop out, so three characters go in.
    host.clipboard = u"a\r\nb\tc";
    kit.pressKey(0, 0, kMsgPaste);
    EXPECT_EQ(box->Text(), u"abcllo") << "control characters stay out";
    EXPECT_EQ(box->Cursor(), 3);
    // Six of ten places are taken, so only the first four digits go in, at cursor 3.
    host.clipboard = u"0123456789";
    kit.pressKey(0, 0, kMsgPaste);
    EXPECT_EQ(box->Text(), u"abc0123llo") << "as much as the maximum length leaves room for";
}

TEST_F(EditBoxTest, SettingATextCutsItToTheMaximumAndPutsTheCursorAtTheEnd) {
    box->DataSet(u"0123456789abc");
    EXPECT_EQ(box->Text(), u"0123456789");
    EXPECT_EQ(box->Cursor(), 10);
    EXPECT_FALSE(box->HasSelection());
}

TEST_F(EditBoxTest, ClickTakesTheFocusAndPlacesTheCursorAtTheNearestBoundary) {
    kit.pm->SetInputFocus(nullptr);
    const int32_t textLeft = 10 + 1 + 2; // frame and margin
    const int32_t he = TextWidth(u"he", &kLatinFont15);
    const int32_t l = TextWidth(u"l", &kLatinFont15);
    // One pixel left of the third letter's middle counts for the boundary before it; one pixel
    // right of it, below, for the boundary after.
    kit.clickAt(textLeft + he + l / 2 - 1, 20);
    EXPECT_EQ(kit.pm->InputFocus(), box);
    EXPECT_EQ(box->Cursor(), 2);
    kit.clickAt(textLeft + he + l / 2 + 1, 20);
    EXPECT_EQ(box->Cursor(), 3);
    kit.clickAt(205, 20);
    EXPECT_EQ(box->Cursor(), 5);
}

TEST_F(EditBoxTest, UpAndDownGoToTheSameColumnOfTheNextLine) {
    auto* tall = new PegEditBox(PegRect(10, 50, 209, 149), 6, kFrameNone, u"abcdef\nxy\n123456");
    screen->Add(tall);
    kit.pm->SetInputFocus(tall);
    struct Step {
        int32_t key;
        int32_t cursor;
    } steps[] = {
        {kKeyUp, 9}, // the end of the shorter line
        {kKeyUp, 2}, // its column on the first line
        {kKeyUp, 2}, // nothing above
        {kKeyDown, 9}, {kKeyDown, 12}, {kKeyDown, 12}, {kKeyHome, 10},
    };
    // The cursor starts at 16, column 6 of the last line. Up lands on 9, where "xy" ends in column
    // 2, and that column is carried on: two Downs from the first line give 12, not 16.
    for (const Step& s : steps) {
        keys({s.key});
        EXPECT_EQ(tall->Cursor(), s.cursor) << s.key;
    }
    // Home left the cursor at 10, so Shift with Up selects 7 to 10, line break included.
    keys({-kKeyUp});
    EXPECT_EQ(tall->SelectedText(), u"xy\n");
}

} // namespace
