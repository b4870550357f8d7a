/*
 * Runs the editor screen with a shared edit box that the fixture owns. Attaching the box makes the
 * editor fill it through the showInEdit link; closing hands the box back empty and calls
 * readFromEdit when the data was changed. The links work on gCompareData, so a test can tell an
 * edit in the box from one that was written back. The data, the counters and the links are global,
 * so the fixture sets them anew for each test and its destructor resets the links.
 */
#include "shell/screens/EditorScrn.h"

#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The compare data the setup screens would keep.
std::vector<uint8_t> gCompareData;
int32_t gReads = 0;
int32_t gExternalClears = 0;
int32_t gHelps = 0;

struct Editor : ::testing::Test {
    Editor() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        gCompareData = {'A', 'B', 'C'};
        gReads = gExternalClears = gHelps = 0;
        CompareDataLinks links;
        // The data goes in as bytes, so the first argument, the wide source, stays null.
        links.showInEdit = [](AdvEditBox& shared) {
            shared.SetByteData(nullptr, gCompareData.data(), int32_t(gCompareData.size()));
        };
        links.readFromEdit = [](AdvEditBox& shared, int32_t) {
            ++gReads;
            // The resize comes first because GetByteData copies nothing into a buffer that is too
            // small.
            gCompareData.resize(size_t(shared.DataLength()));
            shared.GetByteData(gCompareData.data(), int32_t(gCompareData.size()), nullptr);
        };
        links.clearExternalChange = [] { ++gExternalClears; };
        SetCompareDataLinks(links);
        HomeLinks home;
        home.helpWindow = &help;
        home.showHelp = [] { ++gHelps; };
        SetHomeLinks(home);
        kit.pm->Add(editor);
        editor->AttachEditBox(&box);
    }
    // The editor is deleted here, while the box, the help window and the toolkit still exist:
    // members are destroyed only after this body has run.
    ~Editor() override {
        delete editor;
        SetCompareDataLinks(CompareDataLinks());
        SetHomeLinks(HomeLinks());
    }
    void click(PegThing* t) { kit.clickAt(t->Rect().left + 3, t->Rect().top + 3); }
    std::u16string position() { return editor->PositionPrompt()->Text(); }
    std::u16string length() { return editor->LengthPrompt()->Text(); }
    std::u16string hexPrompt() { return editor->Keyboard()->TitleLine()->Text(); }

    ToolkitHarness kit;
    HelpWnd help{PegRect(0, 0, 399, 299)};
    AdvEditBox box{PegRect(0, 0, 99, 99), kSharedEditBoxId, kFrameNone, nullptr, 0,
                   kSharedEditCapacity, true, false};
    EditorScrn* editor = new EditorScrn;
};

TEST_F(Editor, AttachingFillsTheSharedBoxWithTheCompareData) {
    EXPECT_EQ(box.Parent(), editor);
    EXPECT_EQ(box.Id(), kEditorEditId);
    EXPECT_EQ(box.Color(), 0xFFFF);
    EXPECT_EQ(box.ScrollMode(), 138);
    EXPECT_EQ(box.DataLength(), 3);
    EXPECT_EQ(gExternalClears, 1);
    // Positions count from one: the cursor stands after the third byte, at data index 3, which is
    // shown as 4.
    EXPECT_EQ(position(), u"Position: 4");
    EXPECT_EQ(length(), u"Length: 3");
}

TEST_F(Editor, ChildrenTakeTheirPlaces) {
    PegRect corner = GetTopRightCornerRect();
    corner.Shift(3, -3);
    PegRect close = GetBottomLeftCornerRect();
    close.Shift(-2, 2);
    const int32_t half = (corner.left - close.left) / 2;
    EXPECT_EQ(editor->PositionPrompt()->Rect(),
              PegRect(close.left, corner.top, close.left + half, corner.bottom));
    EXPECT_EQ(editor->LengthPrompt()->Rect(),
              PegRect(corner.left - half - 10, corner.top, corner.left - 10, corner.bottom));
    const PegRect edit(close.left, corner.bottom, corner.right - 1, 300 / 2 - 10);
    EXPECT_EQ(box.Rect(), edit);
    EXPECT_EQ(editor->Keyboard()->Rect(), PegRect(edit.left, edit.bottom, edit.right, close.top));
    // 81 is three times 27, and the height left over is split into four gaps. y0 lies three steps,
    // of 27 and one gap each, below the edit box.
    const int32_t y0 = edit.bottom + 3 * (27 + (close.top - 81 - edit.bottom) / 4);
    // Rects include their last pixel, so the 62 and 24 make a button 63 wide and 25 high, whose
    // top is halfway between y0 and 275.
    EXPECT_EQ(editor->PageButton()->Rect(),
              PegRect(corner.right - 5 - 62, y0 + (300 - 25 - y0) / 2, corner.right - 5,
                      y0 + (300 - 25 - y0) / 2 + 24));
    EXPECT_EQ(editor->CaseButton()->Rect().right, editor->PageButton()->Rect().left - 13);
}

TEST_F(Editor, PageButtonCyclesThroughFourPages) {
    // Each row is the state after one more click. The title names the page that the next click
    // brings: with the digits showing it reads "!@#..", the page of symbols. The fourth click is
    // back at the letters, the one page with a case button.
    struct Step {
        const char16_t* title;
        bool caseButton;
        int32_t keyboardPage;
        bool hexEntry;
    } steps[] = {{u"!@#..", false, kPageDigitsAndSigns, false},
                 {u"HEX", false, kPageSymbols, false},
                 {u"abc..", false, kPageHex, true},
                 {u"012..", true, kPageLetters, false}};
    for (const Step& s : steps) {
        click(editor->PageButton());
        EXPECT_EQ(editor->PageButton()->Text(), s.title);
        EXPECT_EQ(editor->CaseButton()->Parent() == editor, s.caseButton) << editor->KeyboardPage();
        EXPECT_EQ(editor->Keyboard()->Page(), s.keyboardPage);
        EXPECT_EQ(box.hexEntry, s.hexEntry);
    }
}

TEST_F(Editor, PromptsFollowTheCursorAndTheHexEntryShowsTheCode) {
    // Three clicks lead from the letters over digits and symbols to the hex page.
    for (int32_t i = 0; i < 3; ++i)
        click(editor->PageButton());
    ASSERT_TRUE(box.hexEntry);
    EXPECT_EQ(hexPrompt(), u""); // the cursor stands after the last unit
    box.SetCursorToDataIndex(0);
    box.MoveCursor(1);
    EXPECT_EQ(position(), u"Position: 2");
    EXPECT_EQ(hexPrompt(), u"Value: \\x42 = B");
    // The digits 0 and 1 make the byte 0x01, which goes in at data index 1 and gives A, 0x01, B,
    // C. The cursor then stands at index 2, shown as position 3.
    click(editor->Keyboard()->HexKey(0));
    click(editor->Keyboard()->HexKey(1));
    // The store keeps its old bytes while the editor is open; they are replaced on closing.
    EXPECT_EQ(gCompareData, (std::vector<uint8_t>{'A', 'B', 'C'}));
    EXPECT_EQ(length(), u"Length: 4");
    EXPECT_EQ(position(), u"Position: 3");
    box.SetCursorToDataIndex(1);
    box.MoveCursor(0);
    // 0x01 has no displayable form, so the prompt ends after the escape, without the "= B" part
    // seen above.
    EXPECT_EQ(hexPrompt(), u"Value: \\x01");
}

TEST_F(Editor, KeyboardBackspaceCommitsAPendingEntryFirst) {
    for (int32_t i = 0; i < 3; ++i)
        click(editor->PageButton());
    click(editor->Keyboard()->HexKey(7));
    ASSERT_TRUE(box.IsHexEntryPending());
    // The single digit 7 is first committed as a whole byte, and that byte is then deleted, so ABC
    // remains.
    click(editor->Keyboard()->HexBackspace());
    EXPECT_FALSE(box.IsHexEntryPending());
    EXPECT_EQ(box.DataLength(), 3);
    EXPECT_EQ(box.Text(), u"ABC");
}

TEST_F(Editor, ClosingWritesBackOnlyAChange) {
    struct Target : PegThing {
        int Message(const PegMessage& m) override {
            types.push_back(m.type);
            return 0;
        }
        std::vector<uint16_t> types;
    } target;
    editor->SetId(77);
    editor->notifyTarget = &target;
    click(editor->PageButton()); // moving around changes nothing
    box.MoveCursor(-1);
    PegRect closeRect = GetBottomLeftCornerRect();
    closeRect.Shift(-2, 2);
    kit.clickAt(closeRect.left + 5, closeRect.top + 5);
    // Neither the page change nor the cursor move counts as a change, so nothing is read back, yet
    // the box is still released and emptied.
    EXPECT_EQ(gReads, 0);
    EXPECT_EQ(box.Parent(), nullptr);
    EXPECT_EQ(box.DataLength(), 0);
    EXPECT_EQ(editor->Parent(), nullptr);
    EXPECT_EQ(target.types, (std::vector<uint16_t>{SignalType(77, 9)}));

    // The same editor is opened again. Attaching reloads ABC with the cursor at the end, and the
    // keyboard is still on the digits, so its key 0 appends a 1.
    kit.pm->Add(editor);
    editor->AttachEditBox(&box);
    click(editor->Keyboard()->Key(0));
    EXPECT_TRUE(editor->Modified());
    kit.clickAt(closeRect.left + 5, closeRect.top + 5);
    EXPECT_EQ(gReads, 1);
    EXPECT_EQ(gCompareData, (std::vector<uint8_t>{'A', 'B', 'C', '1'}));
}

TEST_F(Editor, HelpShowsTheEditTopic) {
    PegRect helpRect = GetTopRightCornerRect();
    helpRect.Shift(3, -3);
    kit.clickAt(helpRect.left + 5, helpRect.top + 5);
    EXPECT_EQ(help.TitleSid(), 619);
    EXPECT_EQ(help.BodySid(), 850);
    EXPECT_EQ(gHelps, 1);
}

} // namespace
