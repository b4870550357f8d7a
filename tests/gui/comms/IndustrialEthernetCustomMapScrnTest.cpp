/*
 * Tests the editor that fits chosen result fields into a limited map, and the screen that chooses
 * between maps and opens that editor. Most tests store counts and ticks first, open the editor,
 * then tick boxes or reserve tools and compare the used total, the row prompts and the
 * notifications. A change that does not fit is undone and explained in a message box. Edits reach
 * CONFIG.CFG when the editor's general page is left, and the map choice reaches the settings when
 * its own screen is left.
 */
#include "gui/comms/CustomMapFixture.h"

#include "datastore/texts/SidTexts.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/PullUpComboBox.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Notifications of the lists, as the editor receives them.
constexpr uint16_t kAreaChanged = 32614;
constexpr uint16_t kAreaRefused = 32615;

// Looks in the current folder, which is where the tests expect a save to land.
bool configExists() {
    return access("CONFIG.CFG", F_OK) == 0;
}

// Prepares settings that leave just two words free: 70 for Sort, 30 for Blemish, 8 for Match and 2
// for Area make 110. The tests call it before open(), so the editor starts from these values.
struct CheckLists : CustomMapFixture {
    // 110 of the 112 words used, one Area tool reserved: Sort 5 x 14, Blemish
    // 5 x 6, Match 2 x 4 and Area 1 x 2 (Area Range Min).
    void fillTo110() {
        DevSettingsSetCustomMapSortToolCount(5, 0, 1);
        DevSettingsSetCustomMapSortPatternMapEnabled(1, 0, 1);
        DevSettingsSetCustomMapSortMinPercentEnabled(1, 0, 1);
        DevSettingsSetCustomMapSortMaxPercentEnabled(1, 0, 1);
        // Eleven patterns, 0 to 10 inclusive; with the map, minimum and maximum fields they make
        // up the 14 words of one Sort tool.
        for (int32_t i = 0; i <= 10; ++i)
            DevSettingsSetCustomMapSortPatternEnabled(i, 1, 0, 1);
        DevSettingsSetCustomMapBlemishToolCount(5, 0, 1);
        DevSettingsSetCustomMapBlemishCountEnabled(1, 0, 1);
        DevSettingsSetCustomMapBlemishMinEdgeLengthEnabled(1, 0, 1);
        DevSettingsSetCustomMapBlemishMaxEdgeLengthEnabled(1, 0, 1);
        DevSettingsSetCustomMapMatchToolCount(2, 0, 1);
        DevSettingsSetCustomMapMatchCountEnabled(1, 0, 1);
        DevSettingsSetCustomMapMatchMinPercentEnabled(1, 0, 1);
        DevSettingsSetCustomMapMatchMaxPercentEnabled(1, 0, 1);
        DevSettingsSetCustomMapAreaToolCount(1, 0, 1);
        DevSettingsSetCustomMapAreaRangeMinEnabled(1, 0, 1);
    }
};

TEST_F(CheckLists, TickThatFillsTheMapStandsAndTheNextIsRefusedAndCleared) {
    fillTo110();
    open();
    ASSERT_EQ(editor->TotalWords(), 112);
    ASSERT_EQ(used(), u"110");

    // 110 + 2 fills the map exactly, and a full map is allowed; refusal starts above 112.
    setBox(1, 1401, true); // Area Count, 2 words
    EXPECT_TRUE(box(1, 1401)->IsChecked());
    EXPECT_EQ(used(), u"112");
    EXPECT_EQ(editor->notifications, std::vector<uint16_t>{kAreaChanged});
    EXPECT_FALSE(boxShown());

    // Cleared so that the next comparison holds the second tick's messages alone.
    editor->notifications.clear();
    setBox(1, 1403, true); // Area Range Max would make 114
    EXPECT_FALSE(box(1, 1403)->IsChecked());
    EXPECT_EQ(used(), u"112");
    EXPECT_EQ(editor->notifications, (std::vector<uint16_t>{kAreaChanged, kAreaRefused}))
        << "the totals without the box come first, then the refusal";
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(boxText(), u"Not enough space in map for 1 Area Range Max. "
                         u"Unselect something to make space.");
    EXPECT_EQ(editor->MessageBox()->Box()->TitleBox()->Text(), u"Custom IE Map");
}

TEST_F(CheckLists, CostsAndHeadersFollowTheProtocol) {
    // PROFINET counts in bytes and the others in words, so the same Area Count costs 4 there and 2
    // elsewhere. The name takes 12 words under EtherNet/IP, which is the 24 bytes of PROFINET, but
    // 11 under MODBUS, where its length field is one word shorter.
    struct Case {
        int32_t mode;
        const char16_t* header;
        const char16_t* areaCost;
        const char16_t* nameCost;
    } cases[] = {
        {kIndustrialEthModbus, u"# WORD", u"2", u"11"},
        {kIndustrialEthEtherNetIp, u"# WORD", u"2", u"12"},
        {kIndustrialEthProfinet, u"# Byte", u"4", u"24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DevSettingsSetIndustrialEthMode(c.mode, 0, 1);
        open();
        EXPECT_EQ(editor->Body(1)->HeaderPrompt()->Text(), c.header);
        EXPECT_EQ(editor->Body(0)->HeaderPrompt()->Text(), c.header);
        EXPECT_EQ(editor->Body(1)->CostPrompt(1401)->Text(), c.areaCost);
        EXPECT_EQ(editor->Body(0)->CostPrompt(1201)->Text(), c.nameCost);
        // The editor has to come off before the next round's open() can add it again.
        kit.pm->Remove(editor);
    }
}

TEST_F(CheckLists, FourByteLengthMakesTheSensorNameTwelveWordsUnderModbus) {
    DevSettingsSetIndustrialEthMode(kIndustrialEthModbus, 0, 1);
    // A value of 1 selects the four-byte length, which takes two words instead of one and turns 11
    // into 12.
    DevSettingsSetIndustrialEthStringByteLength(1, 0, 1);
    open();
    EXPECT_EQ(editor->Body(0)->CostPrompt(1201)->Text(), u"12");
}

TEST_F(CheckLists, ToggledOnAndOffAgainStoresNothing) {
    open();
    setBox(4, 2010, true);
    setBox(4, 2010, false);
    setBox(0, 1202, true);
    setBox(0, 1202, false);
    // Asks each page by itself first, so a failure names the page that wrongly sees a change. Two
    // toggles bring a box back to its loaded state, and that counts as unchanged.
    for (int32_t page = 0; page < kCustomMapPages; ++page)
        EXPECT_FALSE(editor->Body(page)->SaveSettings()) << page;
    editor->SaveSettings();
    EXPECT_FALSE(configExists());
}

TEST_F(CheckLists, ClearingAlwaysReportsTheNewCost) {
    DevSettingsSetCustomMapAreaToolCount(2, 0, 1);
    DevSettingsSetCustomMapAreaCountEnabled(1, 0, 1);
    DevSettingsSetCustomMapSensorTypeIdEnabled(1, 0, 1);
    open();
    // Fields on the general page are paid for once per reserved tool: two Area tools at 2 words
    // for the count and 1 for the type make 6, and the row shows the 3 words of a single tool.
    // Clearing the count leaves 2 x 1.
    EXPECT_EQ(used(), u"6");
    EXPECT_EQ(general()->KindRowCost(0)->Text(), u"3");
    setBox(1, 1401, false);
    EXPECT_EQ(editor->notifications, std::vector<uint16_t>{kAreaChanged});
    EXPECT_EQ(used(), u"2");
    EXPECT_EQ(general()->KindRowPrompt(0)->Text(), u"Area ( 2 )");
    EXPECT_EQ(general()->KindRowCost(0)->Text(), u"1");
}

struct MarqCheckLists : CustomMapFixture {
    MarqCheckLists() : CustomMapFixture(Edition::Marq) {}
};

// With no tool reserved, a general field has nothing to be multiplied by, so both ticks stand and
// the total remains 0.
TEST_F(MarqCheckLists, GeneralPageHasNoKindRowsAndItsFieldsCostNothingWithoutTools) {
    open();
    for (int32_t k = 0; k < kCustomMapKinds; ++k) {
        EXPECT_EQ(general()->KindRowButton(k)->Parent(), nullptr) << k;
        EXPECT_EQ(general()->KindRowPrompt(k)->Parent(), nullptr) << k;
    }
    setBox(0, 1201, true);
    setBox(0, 1202, true);
    EXPECT_TRUE(box(0, 1201)->IsChecked());
    EXPECT_TRUE(box(0, 1202)->IsChecked());
    EXPECT_EQ(used(), u"0");
}

// ---- the editor ----

using CustomMapEditor = CheckLists;

TEST_F(CustomMapEditor, ReservingMoreToolsThanFitShowsTheNewCountAndKeepsTheOld) {
    fillTo110();
    open();
    click(general()->KindRowButton(0));
    ASSERT_EQ(editor->Page(), 1);
    EXPECT_EQ(editor->KindPagesOpened(), 1);
    ASSERT_EQ(editor->ReserveBox()->GetSelectedIndex(), 1);

    // Five tools at 2 words instead of one would need 110 - 2 + 10 = 118 words. The message names
    // the 5 that was asked for, while the list and the page go back to 1.
    editor->ReserveBox()->Choose(5);
    kit.pump();
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(boxText(), u"Not enough space in map for 5 Area Sensors. "
                         u"Unselect something to make space.");
    EXPECT_EQ(editor->Body(1)->ReservedToolCount(), 1);
    EXPECT_EQ(editor->ReserveBox()->GetSelectedIndex(), 1);
    EXPECT_EQ(used(), u"110");
}

TEST_F(CustomMapEditor, ReservingWhatFitsUpdatesTheKindRow) {
    DevSettingsSetCustomMapMatchCountEnabled(1, 0, 1);
    open();
    // Page 0 is the general page, so the kind on page 3 has row 2 there. Four tools with a 2-word
    // count make the 8 words below.
    editor->ShowPage(3);
    editor->ReserveBox()->Choose(4);
    kit.pump();
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(editor->Body(3)->ReservedToolCount(), 4);
    EXPECT_EQ(general()->KindRowPrompt(2)->Text(), u"Match ( 4 )");
    EXPECT_EQ(used(), u"8");
}

TEST_F(CustomMapEditor, BackOnAKindPageSavesNothingAndOnTheGeneralPageOnlyAChange) {
    const PegRect back = GetBottomLeftCornerRect();
    open();
    kit.clickAt(back.left + 5, back.top + 5);
    EXPECT_FALSE(configExists()) << "nothing changed";

    open();
    editor->ShowPage(1);
    setBox(1, 1401, true);
    editor->ReserveBox()->Choose(2);
    kit.pump();
    kit.clickAt(back.left + 5, back.top + 5);
    EXPECT_EQ(editor->Page(), 0);
    EXPECT_EQ(editor->Parent(), kit.pm);
    EXPECT_FALSE(configExists()) << "a kind page's Back only returns to the general page";

    kit.clickAt(back.left + 5, back.top + 5);
    EXPECT_EQ(editor->Parent(), nullptr);
    // Both edits were made on the kind page and survived the return to the general page; this
    // second Back is what writes them.
    EXPECT_EQ(savedCustomMapSetting("AreaCountEnabled"), "1");
    EXPECT_EQ(savedCustomMapSetting("AreaToolCount"), "2");

    // Without a change the file stays as it is.
    std::FILE* f = std::fopen("CONFIG.CFG", "wb");
    // Any save would replace this text, so finding it afterwards proves that nothing was written,
    // which a mere check for the file could not.
    std::fputs("sentinel", f);
    std::fclose(f);
    open();
    kit.clickAt(back.left + 5, back.top + 5);
    EXPECT_EQ(readFile("CONFIG.CFG"), "sentinel");
}

} // namespace

#include "gui/comms/IndustrialEthMapScrn.h"
#include "platform/peg/PegComboBox.h"

namespace {

struct MapChoice : CustomMapFixture {
    MapChoice() { screen->SetEditor(editor); }
    // Runs before the base fixture's destructor, so the screen is off its parent and gone while
    // the toolkit still exists.
    ~MapChoice() override {
        if (screen->Parent() != nullptr)
            screen->Parent()->Remove(screen);
        delete screen;
    }
    IndustrialEthMapScrn* screen = new IndustrialEthMapScrn();
};

TEST_F(MapChoice, CustomAndHomeStoresTheChoiceWithoutSavingTheConfiguration) {
    screen->LoadSettings();
    kit.pm->Add(screen);
    EXPECT_EQ(screen->ArrowButton()->Parent(), nullptr);
    // Position 1 is the custom map. Picking it attaches the arrow button, the way into the editor,
    // and changes the description, but the stored setting waits until the screen is left.
    screen->ChoiceBox()->Choose(1);
    kit.pump();
    EXPECT_EQ(screen->ArrowButton()->Parent(), screen);
    EXPECT_EQ(screen->Description()->Text(), LookupSidText(569));
    EXPECT_EQ(DevSettingsGetIndustrialEthMap(), 0) << "stored only on leaving";
    click(screen->ArrowButton());
    ASSERT_EQ(editor->Parent(), screen);
    EXPECT_TRUE(screen->EditorOpen());

    // Home arrives as a message and must take off both the screen and the editor lying on it.
    screen->Message(PegMessage(SignalType(3, kSignalClicked))); // Home
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(editor->Parent(), nullptr);
    EXPECT_EQ(DevSettingsGetIndustrialEthMap(), 1);
    EXPECT_FALSE(configExists());
}

TEST_F(MapChoice, TheChoiceBoxIsOneRowHighAboveTheDescription) {
    // Under the title bar (bottom 34) by 5; a 22-pixel row in a 2-pixel
    // frame; the description 20 below the window body's top (50).
    for (const PegRect size :
         {PegRect(0, 0, 399, 299), PegRect(0, 0, 319, 239), PegRect(0, 0, 799, 599)}) {
        SetLogicalScreenSize(size.Width(), size.Height());
        UpdateScreenRect();
        screen->Relayout(size);
        // The row and its frame take 24 pixels, and 39 + 24 - 1 gives the bottom of 62. The
        // positions do not depend on the screen size.
        EXPECT_EQ(39, screen->ChoiceBox()->Rect().top) << size.Width();
        EXPECT_EQ(62, screen->ChoiceBox()->Rect().bottom) << size.Width();
        EXPECT_EQ(70, screen->Description()->Rect().top) << size.Width();
    }
    // The screen size is shared state. The loop uses EXPECT, which does not return on failure, so
    // this line is reached and later tests get 400 by 300 again.
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
}

TEST_F(MapChoice, ScreensGoInEitherOrderWithTheEditorOpen) {
    for (bool editorFirst : {true, false}) {
        // Local objects instead of the fixture's, because this test deletes them itself in both
        // orders.
        auto* map = new IndustrialEthMapScrn();
        auto* custom = new IndustrialEthernetCustomMapScrn();
        map->SetEditor(custom);
        map->ChoiceBox()->Choose(1);
        kit.pump();
        map->Message(PegMessage(SignalType(6, kSignalClicked)));
        ASSERT_EQ(custom->Parent(), map);
        if (editorFirst) {
            map->Remove(custom); // as the home screen takes each off
            delete custom;
            delete map;
        } else {
            // Deleting the map screen must release the open editor without deleting it; otherwise
            // the check and the delete below would touch freed memory.
            delete map;
            EXPECT_EQ(custom->Parent(), nullptr);
            delete custom;
        }
    }
}

} // namespace
