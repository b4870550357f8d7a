/*
 * Checks a box that shows a title and a value side by side: where the two texts lie, which
 * colours, fonts and style words they get, and how later calls change them. Most tests walk a
 * table of cases, so a new rule usually means a new row. The box keeps a rectangle for each text,
 * and the text boxes have rectangles of their own; the two can differ until a resize, so the
 * layout test reads both. The interface language is shared state, so a test that changes it sets
 * English again.
 */
#include "shell/widgets/DualTextBox.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegTextBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The box of these tests and its numbers: width 187 (right - left), so
// 0.6 of it is 112.2, truncated 112; height 34 (bottom - top).
const PegRect kBox(10, 20, 197, 54);
const int32_t h17 = TextHeight(&kLatinFont17);
const int32_t h12 = TextHeight(&kLatinFont12);

// The same box moved 20 right and 40 down.
const PegRect kMovedBox(30, 60, 217, 94);

// Centres a font of height h in the 34 pixels of the box, then lifts the title by 2. For a font 20
// high in kBox this gives 20 + 7 - 2 = 25. The 34 is fixed here, so a box of another height needs
// another formula.
int32_t titleTop(int32_t h, int32_t boxTop = 20) {
    return boxTop + (34 - h) / 2 - 2;
}
// The same centring without the lift: a font 20 high lands at 27, two pixels below a title of that
// font.
int32_t valueTop(int32_t h, int32_t boxTop = 20) {
    return boxTop + (34 - h) / 2;
}

// The horizontal numbers come from 112, the truncated 0.6 of the width, and a margin of 3. Built
// by ids, the value starts at 10 + 112 + 3 = 125 and ends at 197; built by strings, it starts at
// 122 and ends at 197 - 3 = 194. A resize drops the margin on both sides: title from 10, value
// from 122 to 197.
TEST(DualTextBoxTest, TextRectanglesFollowTheRuleOfWhatPlacedThemLast) {
    struct Case {
        const char* when;
        bool bySid;
        // A plain function pointer, so the lambdas in the table cannot capture; they work from the
        // box they get and the constants above.
        void (*step)(DualTextBox&);
        PegRect title;
        PegRect value;      // the value rectangle the box keeps
        PegRect valueShown; // where the value's text box lies
    } cases[] = {
        {"built by ids", true, [](DualTextBox&) {}, PegRect(13, titleTop(h17), 197, 54),
         PegRect(125, valueTop(h12), 197, 54), PegRect(125, valueTop(h12), 197, 54)},
        {"built by strings", false, [](DualTextBox&) {}, PegRect(13, titleTop(h17), 197, 54),
         PegRect(122, valueTop(h12), 194, 54), PegRect(122, valueTop(h12), 194, 54)},
        {"resized", true, [](DualTextBox& b) { b.Resize(kBox); },
         PegRect(10, titleTop(h17), 197, 54), PegRect(122, valueTop(h12), 197, 54),
         PegRect(122, valueTop(h12), 197, 54)},
        {"left style after a resize", true,
         [](DualTextBox& b) {
             // The resize moves the title's left edge to 10, and the style call then brings it
             // back to 13 with the top worked out for the smaller font. The value keeps the place
             // the resize gave it.
             b.Resize(kBox);
             b.SetLeftStyle(0xF800, &kLatinFont12);
         },
         PegRect(13, titleTop(h12), 197, 54), PegRect(122, valueTop(h12), 197, 54),
         PegRect(122, valueTop(h12), 197, 54)},
        {"right style: kept, the text box stays", true,
         [](DualTextBox& b) { b.SetRightStyle(0xF800, &kLatinFont17); },
         PegRect(13, titleTop(h17), 197, 54), PegRect(122, valueTop(h17), 194, 54),
         PegRect(125, valueTop(h12), 197, 54)},
        {"right style, then a resize: the kept place is taken", true,
         [](DualTextBox& b) {
             // The style call stores 122 to 194 without moving the text box. The right edge shows
             // which rule the resize followed: 194 is the stored place, 197 would be the resize's
             // own.
             b.SetRightStyle(0xF800, &kLatinFont17);
             b.Resize(kBox);
         },
         PegRect(10, titleTop(h17), 197, 54), PegRect(122, valueTop(h17), 194, 54),
         PegRect(122, valueTop(h17), 194, 54)},
        {"right style, then a resize that moves the box", true,
         [](DualTextBox& b) {
             // The stored place follows the box: 122 and 194 become 142 and 214, which is 20
             // further right, and the top is 40 lower.
             b.SetRightStyle(0xF800, &kLatinFont17);
             b.Resize(kMovedBox);
         },
         PegRect(30, titleTop(h17, 60), 217, 94), PegRect(142, valueTop(h17, 60), 214, 94),
         PegRect(142, valueTop(h17, 60), 214, 94)},
        {"right style, then two resizes: the second one's rule", true,
         [](DualTextBox& b) {
             // The first resize uses up the stored place, so the second goes back to its own rule
             // and the right edge returns to 197. The larger font stays and still decides the top.
             b.SetRightStyle(0xF800, &kLatinFont17);
             b.Resize(kBox);
             b.Resize(kBox);
         },
         PegRect(10, titleTop(h17), 197, 54), PegRect(122, valueTop(h17), 197, 54),
         PegRect(122, valueTop(h17), 197, 54)},
    };
    for (const Case& c : cases) {
        // The casts choose the constructor that takes ids. A bare 0 would also convert to a null
        // string pointer, so ids are written as uint16_t throughout.
        DualTextBox box = c.bySid ? DualTextBox(kBox, uint16_t(1250), uint16_t(107))
                                  : DualTextBox(kBox, u"Name", u"Value");
        c.step(box);
        // First the rectangle the box keeps, then the one its text box really has. For the title
        // they agree in each case; for the value they part after a right style without a resize.
        EXPECT_EQ(box.LeftTextRect(), c.title) << c.when;
        EXPECT_EQ(box.LeftText()->Rect(), c.title) << c.when;
        EXPECT_EQ(box.RightTextRect(), c.value) << c.when;
        EXPECT_EQ(box.RightText()->Rect(), c.valueShown) << c.when;
    }
}

TEST(DualTextBoxTest, EachFormHasItsColoursAndStyleWords) {
    struct Case {
        const char* form;
        // Made with new in the table and deleted at the end of each round. The checks are EXPECT,
        // not ASSERT, so a failing one does not skip the delete.
        DualTextBox* box;
        std::u16string title, value;
        COLORVAL titleColor, valueColor;
        // The words are the base style 0x6401 with bits added: 0x40 for a title, 0x20 for a value,
        // 0x80 for a title that has no value string. The title built from two strings also lacks
        // 0x4000, which gives 0x2441.
        uint16_t titleStyle, valueStyle;
        // A null value string hides the value, while id 0 does not: it reads as two spaces and the
        // value still counts as shown.
        bool showsValue;
    } cases[] = {
        {"ids", new DualTextBox(kBox, uint16_t(1250), uint16_t(107)), u"OK", u"Cancel", 0xFFE0,
         0xFFFF, 0x6441, 0x6421, true},
        {"id 0", new DualTextBox(kBox, uint16_t(0), uint16_t(0)), u"  ", u"  ", 0xFFE0, 0xFFFF,
         0x6441, 0x6421, true},
        {"strings", new DualTextBox(kBox, u"A", u"B"), u"A", u"B", 0xFFFF, 0x05E0, 0x2441, 0x6421,
         true},
        {"no value string", new DualTextBox(kBox, u"A", nullptr), u"A", u"", 0xFFFF, 0x05E0, 0x6481,
         0x6421, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box->LeftText()->Text(), c.title) << c.form;
        EXPECT_EQ(c.box->RightText()->Text(), c.value) << c.form;
        EXPECT_EQ(c.box->LeftText()->TextColor(), c.titleColor) << c.form;
        EXPECT_EQ(c.box->RightText()->TextColor(), c.valueColor) << c.form;
        EXPECT_EQ(c.box->LeftText()->Style(), c.titleStyle) << c.form;
        EXPECT_EQ(c.box->RightText()->Style(), c.valueStyle) << c.form;
        EXPECT_EQ(c.box->ShowsValue(), c.showsValue) << c.form;
        EXPECT_EQ(c.box->BaseStyle(), 0x6401);
        EXPECT_EQ(c.box->Color(), 0xFFFF);
        delete c.box;
    }
}

TEST(DualTextBoxTest, TextOperationsReplaceHideAndBringBackTheValue) {
    DualTextBox box(kBox, uint16_t(1250), uint16_t(107));
    // Id 0 means "leave this text alone" here, unlike in the constructor, where it gives two
    // spaces.
    box.SetTexts(0, 1704);
    EXPECT_EQ(box.LeftText()->Text(), u"OK") << "id 0 keeps the title";
    EXPECT_EQ(box.RightText()->Text(), u"Yes");

    box.SetTextStrings(u"Title", nullptr);
    EXPECT_FALSE(box.ShowsValue());
    // The text reaches the value even while it is hidden; showing it again takes a string passed
    // to SetTextStrings, as below.
    box.SetSidAndString(1227, u"hidden");
    EXPECT_EQ(box.LeftText()->Text(), u"No");
    EXPECT_EQ(box.RightText()->Text(), u"hidden");
    EXPECT_FALSE(box.ShowsValue()) << "the value is not brought back";
    box.SetTextStrings(u"Title", u"back");
    EXPECT_TRUE(box.ShowsValue());
    EXPECT_EQ(box.RightText()->Text(), u"back");
}

TEST(DualTextBoxTest, LeftFlagsAreJoinedWithTheBaseStyle) {
    DualTextBox box(kBox, uint16_t(1250), uint16_t(0));
    // The flags replace the title's earlier ones instead of adding to them: 0x6401 with 0x80 is
    // 0x6481, and the 0x40 the title was built with is gone.
    box.SetLeftFlags(0x80);
    EXPECT_EQ(box.LeftText()->Style(), 0x6481);
    // One call colours both texts, although they start with different colours.
    box.SetTextColor(0x001F);
    EXPECT_EQ(box.LeftText()->TextColor(), 0x001F);
    EXPECT_EQ(box.RightText()->TextColor(), 0x001F);
}

TEST(DualTextBoxTest, ValueTakesTheLargerFontInWideFontLanguages) {
    SetUiLanguage(kLanguageJapanese);
    DualTextBox wide(kBox, uint16_t(1250), uint16_t(107));
    // Set back before the checks, so the first box must have kept the font chosen when it was
    // built. Leaving Japanese on would also change the texts that other tests expect in English.
    SetUiLanguage(kLanguageEnglish);
    DualTextBox latin(kBox, uint16_t(1250), uint16_t(107));
    EXPECT_EQ(TextHeight(wide.RightText()->GetFont()), h17);
    EXPECT_EQ(TextHeight(latin.RightText()->GetFont()), h12);
}

TEST(DualTextBoxTest, PointerReleaseGoesToTheParentFirst) {
    struct Parent : PegThing {
        std::vector<uint16_t> got;
        // Records the type and returns 0, so the list shows exactly which messages the box passed
        // up.
        int Message(const PegMessage& m) override {
            got.push_back(m.type);
            return 0;
        }
    } parent;
    auto* box = new DualTextBox(kBox, uint16_t(1250), uint16_t(107));
    parent.Add(box);
    box->Message(PegMessage(kMsgLeftUp, 0, box));
    box->Message(PegMessage(kMsgLeftDown, 0, box));
    // The release arrived and the press did not, although both were sent to the box in the same
    // way.
    EXPECT_EQ(parent.got, (std::vector<uint16_t>{kMsgLeftUp}));
}

TEST(DualTextBoxTest, ATextTooWideIsCutAfterTheLastWholeCharacterThatFits) {
    struct Case {
        const char* what;
        const char16_t* text;
        std::u16string shown;
    } cases[] = {
        {"fits", u"Short title", u"Short title"},
        {"wider than the box", u"A title of many words that no row of the menu holds whole",
         u""},
        {"a line break ends the line", u"First\nsecond", u"First"},
    };
    for (const Case& c : cases) {
        // Without a value string the title is the one text shown, and what does not fit is dropped
        // instead of wrapping to a second line.
        DualTextBox box(kBox, c.text, nullptr);
        const PegTextBox* title = box.LeftText();
        const int32_t room = title->Rect().Width() - 4; // the text box's margins
        const std::u16string line = title->LineText(0);
        EXPECT_EQ(title->LineCount(), 1) << c.what;
        // An empty expected text marks the case whose cut depends on the font's widths; it is
        // worked out below instead of being written in the table.
        if (!c.shown.empty()) {
            EXPECT_EQ(line, c.shown) << c.what;
            continue;
        }
        // The longest start of the text whose width fits, by the font's widths.
        std::u16string longest;
        // Tries each start of the text from one character up to the whole. A longer one that fits
        // overwrites the shorter, so the last one kept is the longest.
        for (size_t n = 1; n <= std::char_traits<char16_t>::length(c.text); ++n)
            if (TextWidth(c.text, title->DrawFont(), int32_t(n)) <= room)
                longest.assign(c.text, n);
        EXPECT_EQ(line, longest) << c.what;
        // Makes sure something was really cut; a text that fitted whole would pass the check above
        // and prove nothing.
        EXPECT_LT(line.size(), std::char_traits<char16_t>::length(c.text)) << c.what;
    }
}

} // namespace
