/*
 * Drives the name entry screen by clicking its on-screen keys and checks the text, cursor, font
 * and page that result. Keyboard clicks end up in the edit box, and the done button takes the
 * screen off and reports to a target, or calls the goBack link when there is none. The screen is
 * created by the fixture after the logical size is set and stays the fixture's property
 * throughout, even when it has been closed.
 */
#include "shell/screens/SensorNameEditScrn.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int gBacks = 0;

struct NameEntry : ::testing::Test {
    NameEntry() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        gBacks = 0;
        HomeLinks links;
        links.goBack = [] { ++gBacks; };
        SetHomeLinks(links);
        screen = new SensorNameEditScrn;
        kit.pm->Add(screen);
    }
    // Done removes the screen from its parent but does not destroy it, so this delete is right
    // whether or not a test closed the screen.
    ~NameEntry() override {
        delete screen;
        SetHomeLinks(HomeLinks());
    }
    void click(PegThing* t) { kit.clickAt(t->Rect().left + 3, t->Rect().top + 3); }
    // A click on the keyboard key that types c on the letter page.
    void typeOnKeyboard(int32_t key) { click(screen->Keyboard()->Key(key)); }

    ToolkitHarness kit;
    SensorNameEditScrn* screen;
};

TEST_F(NameEntry, ChildrenTakeTheirPlaces) {
    PegRect done = GetBottomLeftCornerRect();
    done.Shift(-2, 2);
    PegRect corner = GetTopRightCornerRect();
    corner.Shift(3, -3);
    EXPECT_EQ(screen->Rect(), LogicalScreenRect());
    EXPECT_EQ(screen->Title()->Rect(), PegRect(done.left, corner.top, corner.right, corner.bottom));
    const PegRect edit = screen->EditBox()->Rect();
    EXPECT_EQ(edit, PegRect(done.left, corner.bottom, corner.right - 1, 300 / 2 - 10));
    // The keyboard takes the full logical width, 0 to 399, while the edit box keeps to the shifted
    // corners.
    EXPECT_EQ(screen->Keyboard()->Rect(), PegRect(0, edit.bottom, 399, done.top));
    EXPECT_EQ(screen->PageKey()->Rect().right, corner.right - 5);
    EXPECT_EQ(screen->PageKey()->Rect().Width(), 63);
    EXPECT_EQ(screen->CaseKey()->Rect().right, screen->PageKey()->Rect().left - 13);
    EXPECT_EQ(screen->EditBox()->MaxLength(), kNameEntryLength);
    EXPECT_EQ(screen->Title()->Text(), LookupSidText(585));
}

TEST_F(NameEntry, KeyboardTypesIntoTheBoxWhichRefusesThe252ndCharacter) {
    // The argument is a key index, not a character. Key 0 is typed and erased again, key 1 gives
    // the w, and the space key follows, which leaves "w ".
    typeOnKeyboard(0);
    typeOnKeyboard(kBackspaceKeyIndex);
    typeOnKeyboard(1);
    typeOnKeyboard(kSpaceKeyIndex);
    EXPECT_EQ(screen->GetText(), u"w ");
    EXPECT_TRUE(screen->changed);
    // SetText replaces what was typed. From 250 characters, key 2 adds an e as the 251st, and key
    // 3 is refused, so the e is still the last one.
    screen->SetText(std::u16string(250, u'n').c_str());
    typeOnKeyboard(2);
    typeOnKeyboard(3);
    EXPECT_EQ(screen->GetText().size(), size_t(kNameEntryLength));
    EXPECT_EQ(screen->GetText().back(), u'e');
}

TEST_F(NameEntry, ArrowsMoveTheCursor) {
    screen->SetText(u"abc");
    // SetText leaves the cursor behind the last character; two steps left and one right then give
    // 1 and 2.
    EXPECT_EQ(screen->EditBox()->Cursor(), 3);
    click(screen->LeftKey());
    click(screen->LeftKey());
    EXPECT_EQ(screen->EditBox()->Cursor(), 1);
    click(screen->RightKey());
    EXPECT_EQ(screen->EditBox()->Cursor(), 2);
    // 200 is the middle of the 400 wide screen. The left arrow covers x 147 to 170 and the right
    // one starts at 171, so they touch. The top and bottom are read from the key itself, so only
    // the horizontal place is checked.
    EXPECT_EQ(screen->LeftKey()->Rect(), PegRect(200 - 53, screen->LeftKey()->Rect().top,
                                                 200 - 30, screen->LeftKey()->Rect().bottom));
    EXPECT_EQ(screen->RightKey()->Rect().left, 200 - 29);
}

TEST_F(NameEntry, WideNamesTakeTheWideFont) {
    screen->SetText(u"\u540D\u524D");
    // Without a wide font there is nothing to compare, so the check is skipped.
    if (WideFont() != nullptr) {
        EXPECT_EQ(screen->EditBox()->GetFont(), WideFont());
    }
    // Null counts as an empty text and also brings the Latin font back.
    screen->SetText(nullptr);
    EXPECT_EQ(screen->GetText(), u"");
    EXPECT_EQ(screen->EditBox()->GetFont(), &kLatinFont17);
}

TEST_F(NameEntry, PageKeyCyclesBackToTheLettersWithTheCaseKey) {
    // The label names the page the next click brings. This screen has three pages and no hex page,
    // so the third click returns to the letters, where the case key is a child again.
    struct Step {
        const char16_t* label;
        bool caseKey;
        int32_t page;
    } steps[] = {{u"!@#..", false, kPageDigitsAndSigns},
                 {u"abc..", false, kPageSymbols},
                 {u"012..", true, kPageLetters}};
    for (const Step& s : steps) {
        click(screen->PageKey());
        EXPECT_EQ(screen->PageKey()->Text(), s.label);
        EXPECT_EQ(screen->CaseKey()->Parent() == screen, s.caseKey);
        EXPECT_EQ(screen->Keyboard()->Page(), s.page);
    }
    click(screen->CaseKey());
    EXPECT_TRUE(screen->Keyboard()->Capitals());
    click(screen->PageKey()); // the screen is destroyed with its case key off
}

TEST_F(NameEntry, DoneHandsTheNameToTheOpenerOrGoesBack) {
    struct Opener : PegThing {
        int Message(const PegMessage& m) override {
            types.push_back(m.type);
            payload = m.payload.value;
            return 0;
        }
        std::vector<uint16_t> types;
        int32_t payload = 0;
    } opener;
    screen->SetId(2010);
    screen->target = &opener;
    // The flag is set by hand to stand for typing. It travels to the target as payload 1 and is
    // cleared once the screen has closed.
    screen->changed = true;
    click(screen->DoneButton());
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(opener.types, (std::vector<uint16_t>{SignalType(2010, 9)}));
    EXPECT_EQ(opener.payload, 1);
    EXPECT_FALSE(screen->changed);
    EXPECT_EQ(gBacks, 0);

    // A closed screen has no parent and gets no clicks, so it is added again before each further
    // try.
    kit.pm->Add(screen);
    // A close message that is set replaces the signal built from the screen's id.
    screen->closeMessage = kMsgNameEntryClosed;
    click(screen->DoneButton());
    EXPECT_EQ(opener.types.back(), kMsgNameEntryClosed);

    kit.pm->Add(screen);
    // With no target the goBack link is called instead, and the screen is still taken off.
    screen->target = nullptr;
    click(screen->DoneButton());
    EXPECT_EQ(gBacks, 1);
    EXPECT_EQ(screen->Parent(), nullptr);
}

} // namespace
