/*
 * Drives the paged menu list as a user would and checks its rows, pictures, scrolling, help topics
 * and stored values. Pages open through the fake host or directly through BuildPage(), and a click
 * on a row travels as a signal from its button to the menu, which runs the row's node. The node
 * may open a pane, the slider or another page. The chosen row of each level is kept in a row
 * memory outside the menu object, so the fixture resets it before every test. The remaining tests
 * cover the text buffers and the main menu's buttons.
 */
#include "shell/menu/MenuCtrl.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScrollBar.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "support/FakeMenuHost.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Index, counted from 0, of the Imager page's row for node 53, which opens the Strobe page.
constexpr int32_t kStrobeRow = 5;

struct Menu : ::testing::Test {
    Menu() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kBarcodeProductLine);
        storeInspection(u"Menu", 1);
        ConfigChangedMark = 0;
        host.menu = menu;
        host.slider = slider;
        HomeLinks links;
        links.helpWindow = help;
        SetHomeLinks(links);
        // The row memory outlives the fixture, so without this a test would start on the level
        // where the one before it ended.
        MainMenu::ResetPageStack();
    }
    ~Menu() override {
        // Clears the link to the help window before that window can be deleted below.
        SetHomeLinks(HomeLinks());
        for (PegThing* t : std::vector<PegThing*>{menu, slider, help})
            if (t->Parent() == nullptr)
                delete t;
    }

    // Goes one level deeper each time, even to a page that is already shown. A test that needs the
    // first level again has to call ResetPageStack().
    void open(int32_t page) { host.ShowMenuPage(page, kPageDeeper); }
    void back() { host.ShowMenuPage(menu->ParentPage(), kPageBack); }
    // What the row's button posts when it is clicked.
    void click(int32_t row) {
        // The signal waits in the queue until pump() delivers it. Unlike clickAt(), this also
        // reaches rows scrolled out of view: the strobe row starts at 5 * 35 = 175 pixels in a
        // list that shows 142.
        menu->RowButton(row)->PostSignal(kSignalClicked);
        kit.pump();
    }
    bool menuShown() const { return menu->Parent() != nullptr; }
    // Returns the address of the pixels, so tests compare which bitmap a button uses and not its
    // contents.
    const uint8_t* picture(int32_t row) const {
        return menu->RowButton(row)->ReleasedBitmap().pixels;
    }
    std::u16string value(int32_t row) const {
        return menu->RowButton(row)->TextBox()->RightText()->Text();
    }
    std::vector<int32_t> rowIds() const {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < menu->RowCount(); ++i)
            ids.push_back(menu->RowNodeId(i));
        return ids;
    }
    // Empties the host's record and keeps only the calls that begin with "status" or "page". The
    // others are lost for later checks.
    std::vector<std::string> statuses() {
        std::vector<std::string> s;
        for (const std::string& call : host.take())
            if (call.rfind("status", 0) == 0 || call.rfind("page", 0) == 0)
                s.push_back(call);
        return s;
    }

    ToolkitHarness kit;
    FakeMenuHost host;
    MenuCtrl* menu = new MenuCtrl;
    SliderWnd* slider = new SliderWnd;
    HelpWnd* help = new HelpWnd(PegRect(0, 0, 399, 299));
};

TEST_F(Menu, ScrollBarShowsFromFiveRows) {
    const PegRect pane = menu->Rect();
    open(kStrobePage);
    EXPECT_EQ(menu->RowCount(), 2);
    EXPECT_EQ(menu->List()->Rect().left, pane.left + 16);
    EXPECT_EQ(menu->List()->VerticalBar(), nullptr);

    open(kImagerPage);
    EXPECT_EQ(menu->RowCount(), 8);
    EXPECT_EQ(menu->List()->Rect().left, pane.left + 8);
    EXPECT_NE(menu->List()->VerticalBar(), nullptr);
    EXPECT_EQ(menu->List()->Rect(),
              PegRect(pane.left + 8, pane.top + 42, pane.right - 12, pane.bottom - 12));

    // Rows added to a shown page: the bar comes with the fifth.
    open(kStrobePage);
    for (int32_t rows = 3; rows <= 5; ++rows) {
        menu->List()->Add(new DualTextButton(PegRect(0, 0, 187, 34), 0, &kRowButton,
                                             &kRowButtonPressed, uint16_t(0), uint16_t(0), 0));
        menu->UpdateScrollBar();
        const bool bar = rows >= 5;
        // Without a bar the list stands at 17 after UpdateScrollBar(), but at 16 on a page just
        // built, as checked above. With a bar it is 8 both ways.
        EXPECT_EQ(menu->List()->Rect().left, pane.left + (bar ? 8 : 17)) << rows;
        EXPECT_EQ(menu->List()->VerticalBar() != nullptr, bar) << rows;
    }
}

// The Imager page's 8 rows of 35 pixels stand 280 pixels high in a list
// that shows 142 (rows 94 to 235: top + 42 to bottom - 12 of the panel at
// (90, 52)-(310, 247)), so it scrolls 138 pixels at most: each tap brings
// the next row to the top (35, 70, 105) and the fourth stops at 138 with
// the last row in view.
TEST_F(Menu, EachTapOnTheArrowScrollsOneRow) {
    open(kImagerPage);
    ASSERT_EQ(menu->RowCount(), 8);
    const PegRect client = menu->List()->ClientRect();
    ASSERT_EQ(client, PegRect(98, 94, 298 - kScrollBarWidth, 235));
    PegScrollBar* bar = menu->List()->VerticalBar();
    ASSERT_NE(bar, nullptr);
    const PegRect last = menu->RowButton(7)->Rect();
    const int32_t expectedTops[] = {35, 70, 105, 138};
    int32_t taps = 0;
    // The limit of 20 ends the loop if the arrow does nothing.
    while (menu->RowButton(7)->Rect().bottom > client.bottom && taps < 20) {
        kit.clickAt(bar->Rect().left + 8, bar->Rect().bottom - 4);
        // min() keeps the index inside the four expected values if more taps are needed than
        // planned.
        EXPECT_EQ(menu->List()->ScrollTop(), expectedTops[std::min(taps, 3)]) << "tap " << taps;
        ++taps;
    }
    EXPECT_EQ(taps, 4);
    EXPECT_EQ(menu->RowButton(7)->Rect().bottom, client.bottom);
    EXPECT_EQ(menu->RowButton(7)->Rect().top, last.top - 138);

    // Up again: row by row, each on the list's top edge.
    for (int32_t top : {105, 70, 35, 0}) {
        kit.clickAt(bar->Rect().left + 8, bar->Rect().top + 4);
        EXPECT_EQ(menu->List()->ScrollTop(), top);
        EXPECT_EQ(menu->RowButton(top / 35)->Rect().top, client.top);
    }
}

TEST_F(Menu, BackHighlightsTheRowChosenOnThatLevel) {
    open(kImagerPage);
    ASSERT_EQ(MenuRowMemory().Depth(), 1);
    ASSERT_EQ(menu->RowNodeId(kStrobeRow), 53);
    click(kStrobeRow);
    EXPECT_EQ(menu->CurrentPage(), kStrobePage);
    EXPECT_EQ(MenuRowMemory().Depth(), 2);
    // Row 0 of the Strobe page opens an option pane, which has to be removed before going back.
    click(0);
    EXPECT_EQ(MenuRowMemory().At(2), 0);
    host.RemovePanel(host.OptionPane());

    back();
    EXPECT_EQ(menu->CurrentPage(), kImagerPage);
    EXPECT_EQ(MenuRowMemory().Depth(), 1);
    // Going back clears the memory of the level just left, while level 1 still holds the strobe
    // row and highlights it.
    EXPECT_EQ(MenuRowMemory().At(2), -1);
    EXPECT_EQ(menu->List()->GetSelectedIndex(), kStrobeRow);
    // Row 0 is left out because it is grey and has a picture of its own.
    for (int32_t row = 1; row < menu->RowCount(); ++row)
        EXPECT_EQ(picture(row),
                  row == kStrobeRow ? kRowButtonHighlighted.pixels : kRowButton.pixels)
            << row;

    // The main menu forgets every level.
    MainMenu::ResetPageStack();
    open(kImagerPage);
    EXPECT_EQ(menu->List()->GetSelectedIndex(), -1);
    EXPECT_EQ(picture(kStrobeRow), kRowButton.pixels);
}

TEST_F(Menu, GreyRowIsShownGreyAndDoesNothing) {
    open(kImagerPage);
    ASSERT_EQ(menu->RowNodeId(0), 28);
    DualTextButton* grey = menu->RowButton(0);
    // The button carries 0xFFFF in place of its node number 28, so a click does not name the node.
    EXPECT_EQ(grey->Id(), 0xFFFF);
    EXPECT_EQ(picture(0), kRowButtonDisabled.pixels);
    EXPECT_EQ(grey->TextBox()->LeftText()->TextColor(), 0xC618);
    host.take();
    kit.clickAt(grey->Rect().left + 2, grey->Rect().top + 1);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(statuses(), std::vector<std::string>{});

    // On the first level it is made like any other row, and still does nothing.
    MainMenu::ResetPageStack();
    // kPageInPlace adds no level, unlike open(), so the page is built on the first level that the
    // reset left.
    menu->BuildPage(kImagerPage, kPageInPlace);
    EXPECT_EQ(menu->RowButton(0)->Id(), 28);
    EXPECT_EQ(picture(0), kRowButton.pixels);
    host.take();
    click(0);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(statuses(), std::vector<std::string>{});
}

// A row that brings up the slider puts its title, 675, in the status line and the help. A row that
// leads to another page leaves status 0 instead.
TEST_F(Menu, ClickRunsTheNodeAndNamesItUnlessItOpenedSomething) {
    open(kImagerPage);
    host.take();
    DualTextButton* exposure = menu->RowButton(1);
    kit.clickAt(exposure->Rect().left + 2, exposure->Rect().top + 1);
    EXPECT_FALSE(menuShown());
    EXPECT_NE(slider->Parent(), nullptr);
    EXPECT_EQ(statuses(), std::vector<std::string>{"status 675"});
    EXPECT_EQ(help->TitleSid(), 675);
    EXPECT_EQ(MenuRowMemory().Remembered(), 1);

    host.RemovePanel(slider);
    open(kImagerPage);
    host.take();
    click(kStrobeRow);
    EXPECT_EQ(statuses(), (std::vector<std::string>{"page 6 mode 2", "status 0", "status 0"}));
}

TEST_F(Menu, OnlyNotificationsClickARow) {
    open(kImagerPage);
    menu->List()->SetSelected(kStrobeRow);
    host.take();
    // Copy (Ctrl+C) and a program type share the click's low bits.
    for (uint16_t type : {kMsgCopy, uint16_t(kMsgFirstUser + 4), uint16_t(16612 + 16 * 53)}) {
        // The source is the strobe row's own button and that row is selected, so only the message
        // type can keep the node from running.
        PegMessage m(type, 0, menu);
        m.source = menu->RowButton(kStrobeRow);
        menu->Message(m);
    }
    EXPECT_EQ(menu->CurrentPage(), kImagerPage);
    EXPECT_EQ(statuses(), std::vector<std::string>{});
}

TEST_F(Menu, PageTheTableLacksShowsNoRowsOfThePageBefore) {
    open(kImagerPage);
    // A page that is missing from the table still counts as a level: its parent is the Imager
    // page, and going back returns to depth 1.
    menu->BuildPage(12, kPageDeeper);
    EXPECT_EQ(menu->RowCount(), 0);
    EXPECT_EQ(rowIds(), std::vector<int32_t>{});
    EXPECT_EQ(menu->Title()->Text(), u"");
    EXPECT_EQ(menu->ParentPage(), kImagerPage);
    back();
    EXPECT_EQ(menu->RowCount(), 8);
    EXPECT_EQ(MenuRowMemory().Depth(), 1);
}

TEST_F(Menu, ToolPageOfAToolWithoutOneIsEmptyUnderTheToolsName) {
    Inspection* inspection = GetInspectionList().GetRunning();
    ASSERT_NE(appendTool(*inspection, Insp::kLocateTool, u"Edge"), nullptr);
    // The tool page takes its title from the tool selected here by name. A Locate tool has no page
    // of its own, so only the name is left to show.
    SelectedToolRef::Set(GetSelectedToolRef(), u"Edge", -1, nullptr);
    open(kImagerPage);
    open(kToolPage);
    EXPECT_EQ(menu->RowCount(), 0);
    EXPECT_EQ(menu->Title()->Text(), u"Edge");
    EXPECT_EQ(help->TitleSid(), kHelpTitleSid);
    EXPECT_EQ(help->BodySid(), 874); // the barcode line's
}

TEST_F(Menu, DepthStaysWithinTheStack) {
    // Going back on the first level must not take the depth below 0.
    for (int32_t i = 0; i < 3; ++i)
        menu->BuildPage(kImagerPage, kPageBack);
    EXPECT_EQ(MenuRowMemory().Depth(), 0);
    for (int32_t i = 0; i < 30; ++i) {
        open(kStrobePage);
        click(1);
        host.RemovePanel(host.OptionPane());
    }
    EXPECT_EQ(MenuRowMemory().Depth(), kMenuLevels - 1);
    // At the limit, a deeper page lands on the same level again, where row 1 was remembered a
    // moment ago. The -1 shows that this row is forgotten and not highlighted on the new page.
    menu->BuildPage(kStrobePage, kPageDeeper);
    EXPECT_EQ(menu->List()->GetSelectedIndex(), -1);
}

TEST_F(Menu, RowsShowTheStoredValues) {
    ASSERT_EQ(InspSetExposure(5000, 0, nullptr, 1), kInspAccessOk);
    ASSERT_EQ(InspSetGain(40, 0, nullptr, 1), kInspAccessOk);
    open(kImagerPage);
    EXPECT_EQ(value(1), u"5000 us");
    EXPECT_EQ(value(2), u"40");

    // Each line offers its own trigger modes.
    struct Trigger {
        uint32_t productLine;
        int32_t mode;
        uint16_t sid;
    } triggers[] = {{kOtherProductLine, 0, 680},     {kOtherProductLine, 1, 1102},
                    {kOtherProductLine, 2, 736},     {kBarcodeProductLine, 16, 1645},
                    {kBarcodeProductLine, 32, 1642}, {kBarcodeProductLine, 48, 1633},
                    {kBarcodeProductLine, 256, 118}, {kBarcodeProductLine, 512, 1008}};
    for (const Trigger& t : triggers) {
        // Emptying the list also removes the running inspection, so a new one is stored before the
        // mode is set.
        emptyInspectionList(t.productLine);
        storeInspection(u"Trigger", 1);
        ASSERT_EQ(DevSettingsSetTriggerMode(t.mode, 0, 0), kDevSettingsOk) << t.mode;
        // Updates the rows already shown. The page is not opened again after the product line
        // changes.
        menu->RefreshValues();
        EXPECT_EQ(value(3), LookupSidText(t.sid)) << t.mode;
    }
}

constexpr int32_t kLastPageId = 99;
constexpr int32_t kTextMargin = 2; // a text box leaves it free at each side

// Measures only the first line, in the font the box draws with. The test checks separately that
// this line holds the whole text.
int32_t shownWidth(const PegTextBox* t) {
    return TextWidth(t->LineText(0).c_str(), t->DrawFont());
}

// Also true for an empty text, where the search finds nothing either.
bool blank(const std::u16string& text) {
    return text.find_first_not_of(u' ') == std::u16string::npos;
}

// Every page of the menu in every language, with the values of a new sensor:
// each row's title and value show whole on one line, and the title ends
// before the value begins.
TEST_F(Menu, TitlesAndValuesShowWholeAndApartInEveryLanguage) {
    int32_t rows = 0;
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        SetUiLanguage(language);
        for (int32_t page = 1; page <= kLastPageId; ++page) {
            if (FindMenuPage(page) == nullptr)
                continue;
            // Every page starts from an empty stack, so the many pages of this loop do not pile up
            // to the depth limit.
            MainMenu::ResetPageStack();
            host.ShowMenuPage(page, kPageDeeper);
            for (int32_t r = 0; r < menu->RowCount(); ++r) {
                ++rows;
                const DualTextBox* box = menu->RowButton(r)->TextBox();
                const PegTextBox* title = box->LeftText();
                const PegTextBox* value = box->RightText();
                const std::string where = "language " + std::to_string(language) + ", page " +
                                          std::to_string(page) + ", row " + std::to_string(r);
                EXPECT_EQ(title->LineText(0), title->Text()) << where << ": the title is cut";
                if (!box->ShowsValue() || blank(value->Text()))
                    continue;
                EXPECT_EQ(value->LineText(0), value->Text()) << where << ": the value is cut";
                // The title starts at its box's left edge and the value ends at its box's right
                // edge. With 60 pixels of title in a box from 20, the title ends at 20 + 2 + 60 =
                // 82; with 30 pixels of value in a box up to 200, the value starts at 200 - 2 - 30
                // = 168.
                const int32_t titleEnd = title->Rect().left + kTextMargin + shownWidth(title);
                const int32_t valueStart = value->Rect().right - kTextMargin - shownWidth(value);
                EXPECT_LT(titleEnd, valueStart) << where << ": the title runs into the value";
            }
        }
    }
    // The language is shared by all tests, so it is set back for those that follow.
    SetUiLanguage(kLanguageEnglish);
    // More than 1100 rows must have been checked, so the test cannot pass by skipping pages it did
    // not find.
    EXPECT_GT(rows, 11 * 100);
}

TEST_F(Menu, HelpTopicIsThePagesOrTheDefault) {
    open(kImagerPage);
    EXPECT_EQ(help->TitleSid(), 1015);
    EXPECT_EQ(help->BodySid(), 876);
    open(kLockedPage);
    EXPECT_EQ(help->TitleSid(), 1163);
    EXPECT_EQ(help->BodySid(), 874);
    // A page without its own help text gets a default that depends on the product line: 874 for
    // barcode, 873 for the other.
    emptyInspectionList(kOtherProductLine);
    open(kLockedPage);
    EXPECT_EQ(help->BodySid(), 873);
}

// An unknown node number is refused with false. For node 29, RunNode() opens the slider and keeps
// the node's leave function, which OnRowSelected() then calls to take the slider away again.
TEST_F(Menu, RunNodeMakesTheLeaveFunctionTheCallback) {
    open(kImagerPage);
    EXPECT_FALSE(menu->RunNode(12345));
    ASSERT_TRUE(menu->RunNode(29));
    EXPECT_NE(slider->Parent(), nullptr);
    EXPECT_EQ(help->TitleSid(), 675);
    menu->OnRowSelected();
    EXPECT_EQ(slider->Parent(), nullptr);
}

TEST(MenuValueTest, TextsAreCutToTheirBuffers) {
    const std::u16string longText(80, u'x');
    SetMenuValueText(longText.c_str());
    // The last unit of the buffer is for the terminator, so one unit less than its size is kept.
    EXPECT_EQ(std::u16string(MenuValues().value), longText.substr(0, kMenuTextUnits - 1));
    // A pair of surrogates is kept whole or left out.
    std::u16string paired(kMenuTextUnits - 2, u'a');
    // The character takes two units, so the text is kMenuTextUnits long with room for one less.
    // The cut would fall inside the pair, so both halves go and only the letters stay.
    paired += u"\U0001F600";
    SetMenuTitleOverride(paired.c_str());
    EXPECT_EQ(std::u16string(MenuValues().titleOverride), paired.substr(0, kMenuTextUnits - 2));
    SetMenuValueText(nullptr);
    EXPECT_EQ(MenuValues().value[0], 0);
    // The override is shared as well and would otherwise remain set for later tests.
    SetMenuTitleOverride(u"");
}

TEST_F(Menu, MainMenuButtonsOpenTheirPagesWhileShown) {
    auto* main = new MainMenu;
    const PegRect panel = GetMenuPanelRect();
    struct Place {
        uint16_t id;
        int32_t left, top;
    } places[] = {{2, 35, 40}, {1, 140, 40}, {3, 35, 120}, {4, 140, 120}};
    for (const Place& p : places) {
        PegThing* button = nullptr;
        for (PegThing* c = main->First(); c != nullptr; c = c->Next())
            if (c->Id() == p.id)
                button = c;
        ASSERT_NE(button, nullptr) << p.id;
        // Rectangles include both edges, so 45 more on each side gives buttons of 46 by 46 pixels.
        EXPECT_EQ(button->Rect(), PegRect(panel.left + p.left, panel.top + p.top,
                                          panel.left + p.left + 45, panel.top + p.top + 45));
    }
    struct Case {
        uint16_t id;
        int32_t page;
    } cases[] = {{kMainMenuImagerId, 1},
                 {kMainMenuLogsId, 2},
                 {kMainMenuSystemId, 5},
                 {kMainMenuInspectionId, 4}};
    for (const Case& c : cases) {
        // Opening a page takes the main menu off the screen, so it is added again for each case.
        kit.pm->Add(main);
        host.take();
        main->Message(PegMessage(SignalType(c.id, kSignalClicked), 0, main));
        EXPECT_EQ(main->Parent(), nullptr) << c.id;
        EXPECT_EQ(host.take().front(), "page " + std::to_string(c.page) + " mode 2") << c.id;
    }
    // Off the screen it opens nothing.
    main->Message(PegMessage(SignalType(kMainMenuImagerId, kSignalClicked), 0, main));
    EXPECT_EQ(host.take(), std::vector<std::string>{});
    // The last case left it without a parent, so the test has to delete it itself.
    delete main;
}

} // namespace
