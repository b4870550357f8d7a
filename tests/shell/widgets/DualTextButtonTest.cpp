/*
 * Checks a button that carries a two-text box on top of its picture: the inset of that box, the
 * pressed look, the order of messages on a click, and the forms that centre their title. The
 * drawing and clicking tests put the button into a toolkit harness, which delivers presses and
 * records what is drawn. The last test builds menu rows in each language and requires their titles
 * to fit on one line.
 */
#include "shell/widgets/DualTextButton.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuNodeTable.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextBox.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both edges belong to the rectangle, so the row is 207 - 20 + 1 = 188 pixels wide.
const PegRect kRow(20, 40, 207, 74);

// The caller owns the button until it adds it to a parent; a test that does not add it has to
// delete it.
DualTextButton* rowButton(uint16_t id = 9) {
    return new DualTextButton(kRow, id, &kRowButton, &kRowButtonPressed, uint16_t(1250),
                              uint16_t(107), kStyleEnabled);
}

TEST(DualTextButtonTest, TextBoxLiesInsetByFiveAndTwoPixels) {
    DualTextButton* bySid = rowButton();
    // Five pixels in at the sides and two at top and bottom: 20 + 5, 40 + 2, 207 - 5, 74 - 2.
    EXPECT_EQ(bySid->TextBox()->Rect(), PegRect(25, 42, 202, 72));
    DualTextButton byString(kRow, 1, &kRowButton, &kRowButtonPressed, u"A", u"B", kStyleEnabled);
    EXPECT_EQ(byString.TextBox()->Rect(), kRow) << "until the next resize";
    // The resize applies the inset that the string form does not have after construction: (0, 0,
    // 187, 34) becomes (5, 2, 182, 32).
    byString.Resize(PegRect(0, 0, 187, 34));
    EXPECT_EQ(byString.TextBox()->Rect(), PegRect(5, 2, 182, 32));
    EXPECT_TRUE(bySid->StatusIs(kThingNoFocus));
    EXPECT_EQ(bySid->Color(), 0);
    delete bySid;
}

TEST(DualTextButtonTest, PressedButtonShowsThePressedPictureAndItsCaptionAPixelRight) {
    ToolkitHarness kit;
    DualTextButton* b = rowButton();
    kit.pm->Add(b);
    // Sets the button's own caption, which is drawn apart from the title and value of its text
    // box.
    b->DataSet(u"C");
    const int32_t width = TextWidth(u"C", b->DrawFont());
    // Centres the caption in the 188 pixels of the row: a caption 10 wide starts at 20 + 89 = 109,
    // and at 110 while pressed.
    const int32_t x = 20 + (188 - width) / 2;
    // The released state has to come first, because the press is not undone within the loop.
    for (bool pressed : {false, true}) {
        if (pressed)
            kit.pressAt(30, 50);
        // Empties the record, so that the first bitmap below comes from this redraw and not from
        // an earlier drawing.
        kit.screen.Clear();
        b->Redraw();
        ASSERT_FALSE(kit.screen.bitmaps.empty());
        EXPECT_EQ(kit.screen.bitmaps[0].pixels,
                  pressed ? kRowButtonPressed.pixels : kRowButton.pixels);
        EXPECT_EQ(kit.screen.bitmaps[0].at, (PegPoint{20, 40}));
        ASSERT_NE(kit.screen.Text(u"C"), nullptr);
        EXPECT_EQ(kit.screen.Text(u"C")->at.x, pressed ? x + 1 : x);
        EXPECT_NE(kit.screen.Text(u"OK"), nullptr) << "the text box draws itself";
    }
}

TEST(DualTextButtonTest, ReleaseGoesToTheParentBeforeTheClick) {
    ToolkitHarness kit;
    struct Parent : SignalLog {
        std::vector<uint16_t> order;
        // Notes the type before handing the message on, so the log behaves as usual and the order
        // of arrival is kept as well.
        int Message(const PegMessage& m) override {
            order.push_back(m.type);
            return SignalLog::Message(m);
        }
    };
    auto* parent = new Parent;
    kit.pm->Add(parent);
    parent->Add(rowButton(3));
    // Drops anything noted during the set-up, so the comparison covers the click alone.
    parent->order.clear();
    kit.clickAt(30, 50); // on the title's text box: the button takes it
    EXPECT_EQ(parent->order, (std::vector<uint16_t>{kMsgLeftUp, SignalType(3, kSignalClicked)}));
}

TEST(DualTextButtonTest, CentredFormsTakeTheirRectanglesAndCentreTheTitle) {
    // The form made from images takes bare pixels with a width and height, so the standard picture
    // is passed that way and must give the same rectangle as the form that takes the bitmap.
    const uint16_t* pixels = reinterpret_cast<const uint16_t*>(kStandardButton.pixels);
    struct Case {
        const char* form;
        DualTextButtonExt* button;
        // The plain form keeps the rectangle it is given. The string form is given kRow too but
        // ends at the origin, as (0, 0, 189, 36), with its right edge one more than the picture's
        // width of 188.
        PegRect rect;
        int32_t pictureWidth;
    } cases[] = {
        {"plain", new DualTextButtonExt(kRow, 1, &kRowButton, &kRowButtonPressed, 1250, 0, 0), kRow,
         188},
        {"sized by its picture",
         new DualTextButtonExt(1, &kStandardButton, &kStandardButtonPressed, 1250, 0, 0),
         PegRect(0, 0, 95, 35), 95},
        {"from images", new DualTextButtonExt(1, pixels, pixels, 95, 35, 1250, 0, 0),
         PegRect(0, 0, 95, 35), 95},
        {"from strings",
         new DualTextButtonExt(kRow, 1, &kRowButton, &kRowButtonPressed, u"A", u"B", 0),
         PegRect(0, 0, 189, 36), 188},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->Rect(), c.rect) << c.form;
        EXPECT_EQ(c.button->TextBox()->LeftText()->Style(), 0x6481) << c.form;
        EXPECT_EQ(c.button->ReleasedBitmap().width, c.pictureWidth) << c.form;
        delete c.button;
    }
}

// Every title of the menu's rows in every language, on a row made as the
// menu makes it and placed as its list places it: one line, whole.
TEST(DualTextButtonTest, MenuRowTitlesShowWholeOnOneLineInEveryLanguage) {
    // Ids are probed one by one up to this limit, and numbers without a node or a title are
    // skipped. A node with a higher id would go unchecked.
    constexpr int32_t kLastNodeId = 999;
    int32_t titles = 0;
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        SetUiLanguage(language);
        for (int32_t id = 1; id <= kLastNodeId; ++id) {
            const MenuNode* node = FindMenuNode(id);
            if (node == nullptr || node->titleSid == 0)
                continue;
            // Built after the language is set, so the title is looked up in that language.
            DualTextButton row(PegRect(0, 0, 187, 34), uint16_t(id), &kRowButton,
                               &kRowButtonPressed, node->titleSid, uint16_t(0), kStyleEnabled);
            row.SetLeftStyle(0xFFE0, &kLatinFont17);
            row.MoveBy(56, 101);
            const PegTextBox* title = row.TextBox()->LeftText();
            ++titles;
            EXPECT_EQ(title->LineCount(), 1) << "language " << language << ", text " << node->titleSid;
            // A title that is too wide is cut and still counts as one line, so the line count
            // alone would miss it; comparing with the full text finds the cut.
            EXPECT_EQ(title->LineText(0), title->Text())
                << "language " << language << ", text " << node->titleSid << ": "
                << TextWidth(title->DataGet(), title->DrawFont()) << " pixels wide in a box of "
                << title->Rect().Width();
        }
    }
    SetUiLanguage(kLanguageEnglish);
    // Guards against an empty run: if the lookups found nothing, the loop would pass without
    // checking a single title.
    EXPECT_GT(titles, 11 * 100);
}

} // namespace
