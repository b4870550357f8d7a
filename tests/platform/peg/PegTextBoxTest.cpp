/*
 * Checks how a text box breaks its text into lines, scrolls a text that is too tall and places a
 * line by its justification. The line-breaking tests compare LineText of each line and need no
 * screen; the others add a box to the harness, redraw it and look up where the fake screen
 * received each text. Box widths are derived from measured text, so the cases hold for the font's
 * real widths.
 */
#include "platform/peg/PegTextBox.h"

#include "platform/peg/PegScrollBar.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kMargins = 4; // the box keeps 2 pixels free at each side

std::vector<std::u16string> lines(const PegTextBox& box) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < box.LineCount(); ++i)
        out.push_back(box.LineText(i));
    return out;
}

// A box whose text area is exactly as wide as the sample in the font the
// box draws it with: the wide font for a text with characters above 255.
PegRect fitting(const char16_t* sample, const char16_t* text = u"") {
    bool wide = false;
    for (const char16_t* c = text; *c != 0; ++c)
        wide = wide || *c > 0xFF;
    const PegFont* font = wide ? WideFont() : &kLatinFont15;
    // The right edge is inclusive: a sample 40 pixels wide needs 44 with the margins, which is 0
    // to 43.
    return PegRect(0, 0, TextWidth(sample, font) + kMargins - 1, 99);
}

TEST(PegTextBoxTest, BreaksAtLineBreaksAndAtTheLastBlankThatFits) {
    struct Case {
        const char16_t* text;
        const char16_t* fits; // the widest line the box takes
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"aaa bbb ccc", u"aaa bbb", {u"aaa bbb", u"ccc"}},
        {u"aaa bbb ccc", u"aaa bb", {u"aaa", u"bbb", u"ccc"}},
        {u"abcdefghij", u"abcde", {u"abcde", u"fghij"}}, // a word too wide breaks anywhere
        {u"one\ntwo\r\nthree\rfour", u"three", {u"one", u"two", u"three", u"four"}},
        {u"body\n\n", u"body", {u"body", u"", u""}},
        {u"", u"x", {u""}},
        // Scripts written without blanks break beside any of their
        // characters, and keep a word of Latin letters whole.
        {u"\u8868\u793A\u3068I/O", u"\u8868\u793A\u3068I/", {u"\u8868\u793A\u3068", u"I/O"}},
        {u"I/O\u8868\u793A\u3068", u"I/O\u8868\u793A", {u"I/O\u8868\u793A", u"\u3068"}},
        {u"\u8868\u793A\u3068\u8868\u793A", u"\u8868\u793A\u3068", {u"\u8868\u793A\u3068", u"\u8868\u793A"}},
    };
    for (const Case& c : cases) {
        // The case's whole text picks the font the sample is measured in, as it does for the
        // drawing.
        PegTextBox box(fitting(c.fits, c.text), 0, kFrameNone | kJustifyLeft, c.text);
        EXPECT_EQ(lines(box), c.lines)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

TEST(PegTextBoxTest, LengthArgumentNeverCutsTheText) {
    // One word without blanks, longer than the length passed below. It has to break inside the
    // word, so no blank is lost at a break and the joined lines must equal the text.
    const std::u16string longText(2600, u'w');
    PegTextBox box(PegRect(0, 0, 199, 99), 0, kFrameNone, longText.c_str(), 1000);
    EXPECT_EQ(box.Text(), longText);
    std::u16string shown;
    for (const std::u16string& l : lines(box))
        shown += l;
    EXPECT_EQ(shown, longText);
}

TEST(PegTextBoxTest, TallTextScrollsAndANewTextStartsAtItsFirstLine) {
    ToolkitHarness kit;
    auto* box = new PegTextBox(PegRect(0, 0, 99, 49), 0, kFrameNone, u"1\n2\n3\n4\n5\n6\n7\n8");
    kit.pm->Add(box);
    box->SetScrollMode(130);
    ASSERT_NE(box->VerticalBar(), nullptr);
    // The furthest scroll position is the height of the eight lines less the 50 visible pixels.
    EXPECT_EQ(box->VerticalBar()->Maximum(), 8 * box->LineHeight() - 50);
    box->SetTopLine(2);
    EXPECT_EQ(box->TopLine(), 2);
    kit.redraw();
    ASSERT_NE(kit.screen.Text(u"3"), nullptr);
    EXPECT_EQ(kit.screen.Text(u"3")->at.y, 0) << "the first line shown is drawn at the top";
    EXPECT_EQ(kit.screen.Text(u"1"), nullptr);

    box->DataSet(u"a\nb\nc\nd\ne\nf\ng\nh");
    EXPECT_EQ(box->TopLine(), 0);
    box->DataSet(u"short");
    EXPECT_EQ(box->VerticalBar(), nullptr) << "the bar goes with the need for it";
}

TEST(PegTextBoxTest, TextIsPlacedByTheJustification) {
    ToolkitHarness kit;
    const int32_t width = TextWidth(u"mid", &kLatinFont15);
    for (uint16_t justify : {kJustifyLeft, kJustifyRight, kJustifyCenter}) {
        auto* box = new PegTextBox(PegRect(0, 0, 99, 29), 0, kFrameNone | justify, u"mid");
        kit.pm->Add(box);
        kit.redraw();
        ASSERT_NE(kit.screen.Text(u"mid"), nullptr);
        const int32_t x = kit.screen.Text(u"mid")->at.x;
        // The text area runs from 2 to 97, 96 pixels. Left adds one more pixel, right ends the
        // text at the area's edge, and centre halves what is left over: a text 20 wide would start
        // at 2 + 38 = 40.
        const int32_t expected = justify == kJustifyLeft    ? 2 + 1
                                 : justify == kJustifyRight ? 97 - width
                                                            : 2 + (96 - width) / 2;
        EXPECT_EQ(x, expected) << justify;
        // Removed before the next round, so that the search for "mid" finds the new box's text.
        delete box;
    }
}

} // namespace
