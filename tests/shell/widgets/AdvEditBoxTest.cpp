/*
 * Tests an edit box that keeps data units of 8 or 16 bits and shows them as text, in which a unit
 * without a displayable form becomes an escape such as \x0D. A data index and a text column are
 * therefore different things, and most tests check the mapping between them: after loading,
 * typing, hex entry, cursor keys and mouse presses. The display rules are compared with a second
 * implementation run in python. The last test draws the box into a frame buffer to check its
 * colours.
 */
#include "shell/widgets/AdvEditBox.h"

#include "platform/host/FakeHost.h"
#include "shell/screen/L16Screen.h"
#include "support/PythonOracle.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

const PegRect kBoxRect(0, 0, 399, 119);
constexpr int32_t kMargin = 2; // the text box's margin left of the text

// The display rules and the column mapping, written again in python from
// their description: the text (as hex codes), the column of every data
// index, and the unit and line-break flag of every column.
const char kDisplayOracle[] = R"(
import sys
units = [int(u, 16) for u in sys.argv[1].split(',') if u]
wide, brk, cap = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
digits = 4 if wide else 2
ranges = [(0x0101,0x0217),(0x0250,0x02AB),(0x02B0,0x02E9),(0x0300,0x0345),(0x0374,0x03F3),
          (0x0401,0x04F9),(0x0531,0x0589),(0x0591,0x05F4),(0x1100,0x11F9),(0x1E00,0x1EF9),
          (0x1F00,0x1FFE),(0x2000,0x2046),(0x20A0,0x20AC),(0x2100,0x2138),(0x2153,0x2182),
          (0x2200,0x22F1),(0x3001,0x303F),(0x3041,0x309E),(0x30A1,0x30FE),(0x3105,0x312C),
          (0x3131,0x318E),(0x3190,0x319F),(0x3300,0x33FE),(0x4E00,0x9FB0),(0xAC00,0xD7AF),
          (0xF900,0xFA2D)]
def shown(u):
    if u <= 0x100: return 0x20 <= u <= 0x7E
    return wide and any(a <= u <= b for a, b in ranges)
limit = cap + 1 - (8 if wide else 6)
text, starts, widths, breaks = '', [], [], set()
second = False
i = 0
while i < len(units) and len(text) < limit:
    u = units[i]
    starts.append(len(text))
    if shown(u):
        text += chr(u); widths.append(1); second = False
    else:
        text += '\\x' + ('%0' + str(digits) + 'X') % u; widths.append(digits + 2)
        if brk and u in (10, 13):
            partner = 23 - u
            if second: breaks.add(i); text += '\n'; second = False
            elif i + 1 < len(units) and units[i + 1] == partner: second = True
            else: breaks.add(i); text += '\n'
        else:
            second = False
    i += 1
n = i
print(' '.join('%X' % ord(c) for c in text))
print(' '.join(str(starts[k] if k < n else len(text)) for k in range(n + 1)))
out = []
for col in range(len(text) + 2):
    r = '%d' % n
    for k in range(n):
        end = starts[k] + widths[k]
        if starts[k] <= col < end: r = '%d' % k; break
        if col == end and k in breaks: r = '%d*' % (k + 1); break
    out.append(r)
print(' '.join(out))
)";

// The codes are joined by commas in hex. An empty vector gives an empty string, which the oracle
// turns into an empty list by skipping empty parts.
std::string hexList(const std::vector<uint16_t>& units) {
    std::ostringstream out;
    for (size_t i = 0; i < units.size(); ++i)
        out << (i ? "," : "") << std::hex << units[i];
    return out.str();
}

// The same three lines from the box.
std::string boxReport(const AdvEditBox& box) {
    // One line holds the codes of the text, the next the column of each data index, and the last
    // the data index of each column, starred where the column is a line break. For A, CR, LF, B
    // with breaks on, the indices map to columns 0 1 5 10 11, and column 9, the break, is reported
    // as 3*. The layout must match the oracle's prints exactly, as the strings are compared whole.
    std::ostringstream out;
    const std::u16string& text = box.Text();
    for (size_t i = 0; i < text.size(); ++i)
        out << (i ? " " : "") << std::hex << std::uppercase << int(text[i]);
    out << "\n" << std::dec;
    // The index one past the last shown unit is included; it maps to the end of the text.
    for (int32_t i = 0; i <= box.ShownUnits(); ++i)
        out << (i ? " " : "") << box.DataIndexToColumn(i);
    out << "\n";
    // Goes two columns past the text, to check that a column beyond the end yields the end index.
    for (int32_t c = 0; c < int32_t(text.size()) + 2; ++c) {
        bool onBreak = false;
        // Since C++17 the operands of << are evaluated from left to right, so ColumnToDataIndex
        // has set onBreak before it is read for the star.
        out << (c ? " " : "") << box.ColumnToDataIndex(c, &onBreak) << (onBreak ? "*" : "");
    }
    out << "\n";
    return out.str();
}

struct EditBox : ::testing::Test {
    AdvEditBox* make(int32_t capacity = 7168, bool highlights = false) {
        // The box belongs to the parent's tree once it is added; a test that makes several deletes
        // each one itself before the next.
        auto* box = new AdvEditBox(kBoxRect, 30, kFrameNone | kJustifyLeft, nullptr, 0, capacity,
                                   true, highlights);
        parent->Add(box);
        return box;
    }
    void setBytes(AdvEditBox& box, const std::vector<uint8_t>& bytes) {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(box.SetByteData(nullptr, bytes.data(), int32_t(bytes.size())));
    }
    std::vector<uint8_t> bytes(const AdvEditBox& box) {
        std::vector<uint8_t> out(size_t(box.DataLength()));
        // Starts at -1 so that a call that leaves the count alone is noticed even when the box is
        // empty.
        int32_t n = -1;
        EXPECT_TRUE(box.GetByteData(out.data(), int32_t(out.size()), &n));
        EXPECT_EQ(n, box.DataLength());
        return out;
    }
    std::vector<uint16_t> codes() const {
        std::vector<uint16_t> c;
        // Reduces each signal type to its code, so the box's id does not matter in the
        // comparisons.
        for (const PegMessage& m : parent->signals)
            c.push_back(SignalCode(m.type));
        return c;
    }
    // The x of a column on the box's first line.
    int32_t columnX(const AdvEditBox& box, int32_t column) {
        // Holds for the first line alone: the width is measured from the start of the text, not
        // from the start of a line.
        return kBoxRect.left + kMargin + TextWidth(box.DataGet(), box.DrawFont(), column);
    }

    ToolkitHarness kit;
    // Uses kit, so it must be declared after it: members are initialised in the order of their
    // declaration.
    SignalLog* parent = [this] {
        auto* p = new SignalLog;
        kit.pm->Add(p);
        return p;
    }();
};

TEST_F(EditBox, DisplayTextAndColumnsFollowTheEscapingRules) {
    // The oracle stops starting new units once the text reaches the capacity plus 1, less 6 for
    // bytes or 8 for wide units. With capacity 20 that limit is 15: four escapes of 4 columns
    // start at 0, 4, 8 and 12, and the other 16 units are not shown. A CR and LF next to each
    // other, in either order, share one break, so the eight units of the third case give five
    // breaks.
    struct Case {
        const char* name;
        std::vector<uint16_t> units;
        bool wide, breaks;
        int32_t capacity;
    } cases[] = {
        {"CR LF between letters", {'A', 0x0D, 0x0A, 'B'}, false, true, 7168},
        {"CR LF without breaks", {'A', 0x0D, 0x0A, 'B'}, false, false, 7168},
        {"lone CR, LF CR pair, lone LF", {0x0D, 'x', 0x0A, 0x0D, 0x0D, 0x0A, 0x0A, 0x0A}, false,
         true, 7168},
        {"control and high bytes", {0x05, 0xE9, 'Z', 0x7F, 0x20, 0x00}, false, true, 7168},
        {"wide characters", {'A', 0xE9, 0x4E2D, 0x0D, 0x0A, 0x0100, 0x0101, 0xFFFF, 0x3000}, true,
         true, 7168},
        {"byte data past what fits", std::vector<uint16_t>(20, 0x01), false, true, 20},
        {"wide data past what fits", std::vector<uint16_t>(12, 0x0D), true, true, 30},
        {"nothing", {}, false, true, 7168},
    };
    for (const Case& c : cases) {
        AdvEditBox* box = make(c.capacity);
        box->SetBreakAfterNewline(c.breaks);
        std::vector<char16_t> wide(c.units.begin(), c.units.end());
        wide.push_back(0);
        // Both setters take their units from the wide array here; for byte data each unit is
        // narrowed to a byte.
        ASSERT_TRUE(c.wide ? box->SetWideData(wide.data(), nullptr, int32_t(c.units.size()))
                           : box->SetByteData(wide.data(), nullptr, int32_t(c.units.size())))
            << c.name;
        std::ostringstream args;
        // The quotes keep an empty list as an argument of its own, and the bools are written as 0
        // or 1, which the oracle reads as numbers.
        args << "'" << hexList(c.units) << "' " << c.wide << ' ' << c.breaks << ' ' << c.capacity;
        EXPECT_EQ(boxReport(*box), RunPython("edit_display", kDisplayOracle, args.str()))
            << c.name;
        delete box;
    }
}

TEST_F(EditBox, ShowsTheEscapesThePartNames) {
    AdvEditBox* box = make();
    setBytes(*box, {'A', 0x0D, 0x0A, 'B'});
    EXPECT_EQ(box->Text(), u"A\\x0D\\x0A\nB");
    EXPECT_EQ(box->LineCount(), 2);
    // Changing the rule rebuilds the text from the data already loaded.
    box->SetBreakAfterNewline(false);
    EXPECT_EQ(box->Text(), u"A\\x0D\\x0AB");
    setBytes(*box, {0x05, 0xE9});
    EXPECT_EQ(box->Text(), u"\\x05\\xE9");
    const char16_t e9[] = {0xE9, 0};
    ASSERT_TRUE(box->SetWideData(e9, nullptr, 1));
    // The same value takes two digits as a byte and four as a wide unit.
    EXPECT_EQ(box->Text(), u"\\x00E9");
    EXPECT_EQ(box->EscapeDigits(), 4);
}

TEST(DisplayableCharTest, LatinPrintablesAndTheWideRangesHaveAForm) {
    // The values sit on both sides of range borders. 0xE9 is a printable Latin letter and still
    // has no form here, because from 0x7F up to 0x100 nothing counts as displayable.
    struct Case {
        char16_t c;
        bool shown;
    } cases[] = {{0x1F, false}, {0x20, true},   {0x7E, true},   {0x7F, false},  {0xE9, false},
                 {0x100, false}, {0x101, true}, {0x218, false}, {0x4E00, true}, {0x9FB0, true},
                 {0x9FB1, false}, {0xAC00, true}, {0xFA2D, true}, {0xFA2E, false}, {0xFFFF, false}};
    for (const Case& k : cases)
        EXPECT_EQ(IsDisplayableChar(k.c), k.shown) << std::hex << int(k.c);
}

TEST_F(EditBox, HexEntryTypesUnitsDigitByDigit) {
    struct Case {
        const char* name;
        bool wide;
        std::u16string typed;
        std::u16string pending; // shown before the last digit
        std::vector<uint16_t> data;
    } cases[] = {
        {"byte 41", false, u"41", u"\\x4", {0x41}},
        {"byte with a non-digit between", false, u"4g1", u"\\x4", {0x41}},
        {"byte 0a", false, u"0a", u"\\x0", {0x0A}},
        {"wide 00e9", true, u"00e9", u"\\x00E", {0xE9}},
        {"wide 4e2d", true, u"4E2D", u"\\x4E2", {0x4E2D}},
    };
    for (const Case& c : cases) {
        // Each case gets a new, empty box, set to bytes or wide units before hexEntry is switched
        // on.
        AdvEditBox* box = make();
        const char16_t none[] = {0};
        if (c.wide)
            box->SetWideData(none, nullptr, 0);
        else
            box->SetByteData(none, nullptr, 0);
        box->hexEntry = true;
        kit.pm->SetInputFocus(box);
        // Types all but the last digit. The g in "4g1" is ignored and does not end the entry, so
        // \x4 is still pending.
        kit.typeText(c.typed.substr(0, c.typed.size() - 1));
        EXPECT_TRUE(box->IsHexEntryPending()) << c.name;
        EXPECT_EQ(box->Text(), c.pending) << c.name;
        // A half-typed unit is seen in the text but is not part of the data yet.
        EXPECT_EQ(box->DataLength(), 0) << c.name;
        kit.typeText(c.typed.substr(c.typed.size() - 1));
        EXPECT_FALSE(box->IsHexEntryPending()) << c.name;
        std::vector<uint16_t> data(size_t(box->DataLength()));
        int32_t n = 0;
        // Byte data can be read as wide units too, so one vector type serves both kinds of case.
        box->GetWideData(reinterpret_cast<char16_t*>(data.data()), int32_t(data.size()), &n);
        EXPECT_EQ(data, c.data) << c.name;
        EXPECT_EQ(box->Cursor(), int32_t(box->Text().size())) << c.name;
        delete box;
    }
}

TEST_F(EditBox, HexEntryGoesInWhereTheCursorStands) {
    AdvEditBox* box = make();
    setBytes(*box, {'A', 'B'});
    box->SetCursorToDataIndex(1);
    box->hexEntry = true;
    kit.pm->SetInputFocus(box);
    kit.typeText(u"0");
    EXPECT_EQ(box->Text(), u"A\\x0B");
    // The digit is still pending, so it is not reported as an escape.
    EXPECT_EQ(box->GetEscape(0, false), -1);
    // Committing and moving together advance by one unit: 0x00 goes in at index 1 and the cursor
    // stands at 2, before the B.
    box->MoveCursor(1); // commits the one digit typed
    EXPECT_EQ(bytes(*box), (std::vector<uint8_t>{'A', 0x00, 'B'}));
    EXPECT_EQ(box->Text(), u"A\\x00B");
    EXPECT_EQ(box->GetCursorDataIndex(true), 2);
}

TEST_F(EditBox, TypingStopsOneShortOfTheCapacity) {
    AdvEditBox* box = make(80);
    std::vector<uint8_t> full(80, 'a');
    EXPECT_TRUE(box->SetByteData(nullptr, full.data(), 80));
    full.push_back('a');
    // A refused load keeps the old data, and so does a null source with a length above zero.
    EXPECT_FALSE(box->SetByteData(nullptr, full.data(), 81));
    EXPECT_EQ(box->DataLength(), 80);
    EXPECT_FALSE(box->SetByteData(nullptr, nullptr, 1));
    box->ClearData();
    kit.pm->SetInputFocus(box);
    // Loading may fill all 80 units, but typing takes 79 and drops the last one.
    kit.typeText(std::u16string(80, u'b'));
    EXPECT_EQ(box->DataLength(), 79);
}

TEST_F(EditBox, ReadingIntoTooSmallABufferCopiesNothing) {
    AdvEditBox* box = make();
    setBytes(*box, {1, 2, 3});
    uint8_t out[2] = {9, 9};
    int32_t n = -1;
    // On failure neither the buffer nor the count is written, which the values set beforehand make
    // visible.
    EXPECT_FALSE(box->GetByteData(out, 2, &n));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(n, -1);
    char16_t wide[3];
    // A buffer of exactly the data's length is enough; no room for a terminator is asked for.
    EXPECT_TRUE(box->GetWideData(wide, 3, &n));
    EXPECT_EQ(wide[2], 3);
}

TEST_F(EditBox, MarksStaySortedAndUnique) {
    AdvEditBox* box = make();
    setBytes(*box, {'a', 0x01, 'c', 'd'});
    // The data has the indices 0 to 3, so a mark at 4 is ignored, as is the second mark at 2.
    box->AddMark(4);
    box->AddMark(2);
    box->AddMark(0);
    box->AddMark(2);
    EXPECT_EQ(box->MarkCount(), 2);
    // True asks for the data index and false for the column in the text.
    EXPECT_EQ(box->GetMark(0, true), 0);
    EXPECT_EQ(box->GetMark(1, true), 2);
    EXPECT_EQ(box->GetMark(1, false), 5); // after the escape of 0x01
    EXPECT_EQ(box->GetMark(2, true), -1);
    box->SetCursorToDataIndex(1);
    EXPECT_FALSE(box->IsMarkedAtCursor());
    // Index 1 goes in between the marks at 0 and 2, so it becomes the second mark until it is
    // toggled off again.
    box->ToggleMarkAtCursor();
    EXPECT_TRUE(box->IsMarkedAtCursor());
    EXPECT_EQ(box->GetMark(1, true), 1);
    box->ToggleMarkAtCursor();
    EXPECT_EQ(box->MarkCount(), 2);
    EXPECT_EQ(box->GetMark(1, true), 2);
    box->SetCursorToDataIndex(4);
    box->ToggleMarkAtCursor(); // past the data
    EXPECT_EQ(box->MarkCount(), 2);
    // make leaves the highlight list off by default, so adding has no effect and reading gives -1.
    box->AddHighlight(1); // a box without a highlight list
    EXPECT_EQ(box->GetHighlight(0, true), -1);
}

TEST_F(EditBox, CursorKeysStepOverEscapesAsWholeUnits) {
    AdvEditBox* box = make();
    setBytes(*box, {'a', 0x01, 'b', 0x0D, 'c'});
    // "a\x01b\x0D\nc": columns a 0, \x01 1-4, b 5, \x0D 6-9, break 10, c 11.
    kit.pm->SetInputFocus(box);
    box->SetCursorToDataIndex(0);
    // Column 10, the break, and column 11 both belong to data index 4, yet the cursor stops at
    // each. At the end of the text a further step stays at 12.
    const std::vector<int32_t> rights = {1, 5, 6, 10, 11, 12, 12};
    for (int32_t expected : rights) {
        kit.pressKey(kKeyRight);
        EXPECT_EQ(box->Cursor(), expected);
    }
    const std::vector<int32_t> lefts = {11, 10, 6, 5, 1, 0, 0};
    for (int32_t expected : lefts) {
        kit.pressKey(kKeyLeft);
        EXPECT_EQ(box->Cursor(), expected);
    }
    kit.pressKey(kKeyEnd);
    // End stops before the line break. Down then lands at 12 because the second line holds just
    // the c, and Home goes to that line's start at 11.
    EXPECT_EQ(box->Cursor(), 10);
    kit.pressKey(kKeyDown);
    EXPECT_EQ(box->Cursor(), 12);
    kit.pressKey(kKeyHome);
    EXPECT_EQ(box->Cursor(), 11);
}

TEST_F(EditBox, KeysEditTheDataAndTellTheParent) {
    AdvEditBox* box = make();
    setBytes(*box, {'a', 'b'});
    kit.pm->SetInputFocus(box);
    box->SetCursorToDataIndex(1);
    parent->signals.clear();
    kit.pressKey(kKeyEnter);
    EXPECT_EQ(bytes(*box), (std::vector<uint8_t>{'a', 0x0D, 'b'}));
    EXPECT_EQ(codes(), (std::vector<uint16_t>{kSignalDataChanged}));
    EXPECT_EQ(box->Cursor(), 6); // after "\x0D" and its line break
    parent->signals.clear();
    kit.pressKey(kKeyBackspace);
    EXPECT_EQ(bytes(*box), (std::vector<uint8_t>{'a', 'b'}));
    // Backspace reports both the change and the cursor's move, in this order, while Enter above
    // reports the change alone.
    EXPECT_EQ(codes(), (std::vector<uint16_t>{kSignalDataChanged, kSignalCursorMoved}));
    EXPECT_EQ(box->Cursor(), 1);
    kit.pressKey(kKeyDelete);
    EXPECT_EQ(bytes(*box), (std::vector<uint8_t>{'a'}));
    kit.typeText(u"Z");
    EXPECT_EQ(bytes(*box), (std::vector<uint8_t>{'a', 'Z'}));
    box->SetCursorToDataIndex(0);
    EXPECT_FALSE(box->CanBackspace());
    parent->signals.clear();
    // At the start there is nothing to delete, so the data stays, but the cursor signal is still
    // sent.
    kit.pressKey(kKeyBackspace);
    EXPECT_EQ(box->DataLength(), 2);
    EXPECT_EQ(codes(), (std::vector<uint16_t>{kSignalCursorMoved}));
}

TEST_F(EditBox, ATypedCharacterReplacesTheSelection) {
    AdvEditBox* box = make();
    setBytes(*box, {'a', 0x01, 'b', 'c'});
    kit.pm->SetInputFocus(box);
    box->SetCursorToDataIndex(0);
    kit.pressKey(kKeyRight, kKeyShift);
    kit.pressKey(kKeyRight, kKeyShift);
    // Two steps select the a and the whole escape in columns 1 to 4, so the selection ends at 5
    // and the X replaces two units.
    EXPECT_EQ(box->SelectionEnd(), 5);
    kit.typeText(u"X");
    EXPECT_EQ(bytes(*box), (std::vector<uint8_t>{'X', 'b', 'c'}));
}

TEST_F(EditBox, CutAndPasteLeaveTheDataAlone) {
    AdvEditBox* box = make();
    setBytes(*box, {'a', 0x01, 'b'});
    kit.pm->SetInputFocus(box);
    box->SetCursorToDataIndex(0);
    kit.pressKey(kKeyRight, kKeyShift);
    kit.pressKey(kKeyRight, kKeyShift);
    // The third argument is the message type, so these send cut and paste instead of a key press.
    // The selection made before gives cut something it could have removed.
    kit.pressKey(0, 0, kMsgCut);
    kit.pressKey(0, 0, kMsgPaste);
    EXPECT_EQ(bytes(*box), (std::vector<uint8_t>{'a', 0x01, 'b'}));
    EXPECT_EQ(box->Text(), u"a\\x01b");
}

TEST_F(EditBox, APressSnapsOutOfAnEscape) {
    AdvEditBox* box = make();
    setBytes(*box, {'a', 0x01, 'b'});
    // "a\x01b": the escape takes columns 1 to 4.
    struct Case {
        // The press goes to the nearer end of the escape. Column 3 is 2 away from both 1 and 5 and
        // falls back to 1; column 4 goes on to 5.
        int32_t column, cursor;
    } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 5}, {5, 5}};
    for (const Case& c : cases) {
        parent->signals.clear();
        kit.pressAt(columnX(*box, c.column), 5);
        kit.releaseAt(columnX(*box, c.column), 5);
        EXPECT_EQ(box->Cursor(), c.cursor) << c.column;
        // Press and release together give one signal, even when the cursor ends up where it was.
        EXPECT_EQ(codes(), (std::vector<uint16_t>{kSignalCursorMoved}));
    }
}

TEST_F(EditBox, DataThatDoesNotFitStaysOutOfTheCursorsReach) {
    AdvEditBox* box = make(20);
    std::vector<uint8_t> data(20, 0x01);
    setBytes(*box, data);
    // Four of the 20 escapes are shown, which fill 16 columns. The cursor asked for index 20 stops
    // at column 16 and index 4, while reading still returns the full data.
    ASSERT_LT(box->ShownUnits(), 20);
    box->SetCursorToDataIndex(20);
    EXPECT_EQ(box->Cursor(), int32_t(box->Text().size()));
    EXPECT_EQ(box->GetCursorDataIndex(true), box->ShownUnits());
    EXPECT_EQ(bytes(*box), data);
}

// The box drawn on the real frame buffer: escapes green, marks grey and
// struck through, on a black background.
TEST(EditBoxFrame, EscapesAndMarksTakeTheirColours) {
    // Builds its own screen instead of using the harness, so that the pixels drawn can be read
    // back.
    FakeHost host;
    host.clientWidth = 400;
    host.clientHeight = 300;
    L16Screen screen(host, PegRect(0, 0, 399, 299));
    PegMessageQueue queue;
    // The screen and the queue are set for all PegThing objects and point to locals, so they must
    // be cleared before this function returns.
    PegThing::SetScreen(&screen);
    PegThing::SetMessageQueue(&queue);
    {
        // The inner block destroys the box while the screen and the queue are still set.
        AdvEditBox box(kBoxRect, 30, kFrameNone | kJustifyLeft, nullptr, 0, 100, false, false);
        box.SetColor(0x0000);
        box.SetTextColors(0xFFFF, 0xFFFF);
        const uint8_t data[] = {'M', 0x01, 'W'};
        box.SetByteData(nullptr, data, 3);
        box.AddMark(2);
        // The box is not added to a parent here, so the test marks it visible, invalidates the
        // whole screen and calls Draw itself.
        box.AddStatus(kThingVisible);
        screen.Invalidate(screen.ScreenRect());
        box.Draw();
        const int32_t h = box.LineHeight();
        // Counts the pixels of one exact colour within the first line, from x from up to but not
        // including to.
        const auto count = [&](int32_t from, int32_t to, COLORVAL colour) {
            int32_t n = 0;
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = from; x < to; ++x)
                    n += screen.FramePixel(x, y) == colour;
            }
            return n;
        };
        const auto x = [&](int32_t column) {
            return kMargin + TextWidth(box.DataGet(), box.DrawFont(), column);
        };
        // The 0x01 takes columns 1 to 4, so the M is column 0 and the marked W, data index 2, is
        // column 5. Besides finding its colour, the test checks that green stays out of the M and
        // white out of both the escape and the W.
        EXPECT_GT(count(x(1), x(5), 0x07E0), 0);
        EXPECT_EQ(count(x(1), x(5), 0xFFFF), 0);
        EXPECT_GT(count(x(0), x(1), 0xFFFF), 0);
        EXPECT_EQ(count(x(0), x(1), 0x07E0), 0);
        EXPECT_EQ(screen.FramePixel(x(5), 0), 0xC618); // the strike starts top left
        EXPECT_EQ(count(x(5), x(6), 0xFFFF), 0);
    }
    PegThing::SetMessageQueue(nullptr);
    PegThing::SetScreen(nullptr);
}

} // namespace
