/*
 * Tests the grid of PROFINET modules and the dialog that changes one submodule. A touch on a cell
 * opens the dialog, a pick from its list updates the cost and the free space, and a press outside
 * the body closes it and applies the choice. The choice is then either saved or answered with an
 * error box. In the dialog's list the value 1 stands for disabled, and the meaning of the other
 * values depends on the item.
 */
#include "gui/comms/ProfinetMapFixture.h"

#include "gui/comms/IndustrialEthernetMapFile.h"

#include <unistd.h>

namespace {

constexpr COLORVAL kYellow = 0xFFE0;
constexpr COLORVAL kRed = 0xF800;

using ProfinetEditor = ProfinetMapFixture;

TEST_F(ProfinetEditor, InspectionResultDialogShowsItsCostAndTheFreeSpaceLeft) {
    open();
    touch(kProfinetInspectionResult);
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(screen->OpenItem(), kProfinetInspectionResult);
    EXPECT_EQ(text(dialog()->TitlePrompt()), u"Slot 1: SubSlot 1");
    // 1404 free, 30 in use by it, 1 more: 1435, less the 30 it costs.
    EXPECT_EQ(text(dialog()->CostPrompt()), u"Cost: 30 bytes");
    EXPECT_EQ(text(dialog()->FreePrompt()), u"Free Space: 1405 bytes");
    // Yellow marks a choice that fits; the free space may still go below zero, and then the cost
    // turns red.
    EXPECT_EQ(dialog()->FreePrompt()->TextColor(), kYellow);
    ASSERT_EQ(dialog()->ChoiceList()->Count(), 1) << "the result cannot be unplugged";
    EXPECT_EQ(dialog()->ChoiceList()->Item(0)->Id(), 2);
    EXPECT_EQ(dialog()->SizeList()->Parent(), nullptr);
}

TEST_F(ProfinetEditor, ZeroByteCommandRequestCosts18AndIsStoredAsSizeZero) {
    open();
    touch(kProfinetCommandRequest);
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(text(dialog()->TitlePrompt()), u"Slot 4: SubSlot 1");
    EXPECT_EQ(dialog()->Value(), 1) << "disabled at the defaults";
    // The value 2 is the entry's id and not a size: it plugs the request with no string bytes. The
    // cost is the 18 bytes that come on top of any string, so 32 bytes cost 50.
    choose(dialog()->ChoiceList(), 2);
    EXPECT_EQ(text(dialog()->CostPrompt()), u"Cost: 18 bytes");
    closeByOutsidePress();
    EXPECT_FALSE(dialogOpen());
    // With the dialog closed this falls back to 1, the same value HitTest gives for a cell without
    // a submodule.
    EXPECT_EQ(screen->OpenItem(), 1);
    EXPECT_TRUE(screen->Grid()->IsEnabled(kProfinetCommandRequest));
    // Size and enabling are separate settings, so a stored 0 does not mean unplugged.
    EXPECT_EQ(saved("Profinet_CCReq_StringSize"), "0");
    EXPECT_EQ(saved("Profinet_CCReq_Enabled"), "1");
}

TEST_F(ProfinetEditor, BackWithTheDialogOpenOnlyClosesIt) {
    open();
    touch(kProfinetDeviceControl);
    ASSERT_TRUE(dialogOpen());
    // The first Back is used up by the dialog: the screen stays and goBack is not called. The
    // second one leaves the screen.
    clickBack();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(screen->Parent(), kit.pm);
    EXPECT_EQ(gProfinetBacks, 0);
    EXPECT_EQ(access("CONFIG.CFG", F_OK), -1) << "nothing changed, nothing saved";
    clickBack();
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(gProfinetBacks, 1);
}

TEST_F(ProfinetEditor, ChoiceThatDoesNotFitShowsTheErrorAndAppliesNothing) {
    // Only an edited CONFIG.CFG holds such a size: 1414 of the 1440 output
    // bytes are then taken.
    ProfinetModuleTable& t = GetProfinetModuleTable();
    t.SetMarqControlEnabled(1, 0, 1);
    t.SetMarqControlStringSize(1400, 0, 1);
    open();
    touch(kProfinetCommandRequest);
    choose(dialog()->ChoiceList(), 32);
    EXPECT_EQ(text(dialog()->CostPrompt()), u"Cost: 50 bytes");
    // 1440 less 1414 leaves 26, and the 1 that is added in the free space makes 27. Less the 50 of
    // this choice that gives -23.
    EXPECT_EQ(text(dialog()->FreePrompt()), u"Free Space: -23 bytes");
    EXPECT_EQ(dialog()->CostPrompt()->TextColor(), kRed);
    // The dialog closes even though the choice is refused. Neither the grid nor the module table
    // may then show the request as enabled.
    closeByOutsidePress();
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(screen->MessageBox()->Box()->TitleBox()->Text(), u"Error");
    EXPECT_EQ(boxText(), LookupSidText(1254));
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(screen->Grid()->IsEnabled(kProfinetCommandRequest));
    EXPECT_EQ(screen->Pending().commandRequestSize, 32) << "the default stays";
    EXPECT_EQ(t.GetCommandRequestEnabled(), 0);
}

TEST_F(ProfinetEditor, SensorOutputChoicesOfTheBarcodeEdition) {
    open();
    touch(kProfinetSensorOutput);
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(dialog()->SizeList()->Parent(), nullptr) << "disabled: no size list";
    struct Case {
        const char* what;
        // Picked in the first list; size is then picked in the second one, where 0 means that the
        // case has none. One barcode costs 16 bytes more than its size, so 64 gives 80, whereas
        // multiple barcodes cost exactly their 408.
        int32_t value;
        int32_t size;
        const char16_t* cost;
        bool sizeList;
    } cases[] = {
        {"one barcode of 64 bytes", 2, 64, u"Cost: 80 bytes", true},
        {"multiple barcodes", 408, 0, u"Cost: 408 bytes", false},
        {"disabled", 1, 0, u"Cost: 0 bytes", false},
    };
    // The dialog stays open through the loop, so each case starts from the choice before it. The
    // size list must therefore disappear again after the first case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choose(dialog()->ChoiceList(), c.value);
        if (c.size != 0)
            choose(dialog()->SizeList(), c.size);
        EXPECT_EQ(text(dialog()->CostPrompt()), c.cost);
        EXPECT_EQ(dialog()->SizeList()->Parent() != nullptr, c.sizeList);
        EXPECT_EQ(dialog()->CustomDataButton()->Parent(), nullptr);
    }
    // The loop ended on disabled, so multiple barcodes are picked once more before the dialog is
    // closed and the choice saved.
    choose(dialog()->ChoiceList(), 408);
    closeByOutsidePress();
    EXPECT_EQ(saved("Profinet_SenOut_Enabled"), "1");
    EXPECT_EQ(saved("Profinet_MarqMultiEnabled"), "1");
    EXPECT_EQ(saved("Profinet_SenOut_ModuleSize"), "408");
}

TEST_F(ProfinetEditor, SizeTooSmallForTheCustomMapIsReportedWhenDroppedAtSave) {
    DevSettingsSetCustomMapAreaToolCount(5, 0, 1);
    DevSettingsSetCustomMapAreaCountEnabled(1, 0, 1);
    // Makes sure that the custom map needs more than 16 bytes; otherwise no error would be due.
    ASSERT_FALSE(DevSettingsIsSenOutModuleSizeEnough(16));
    open();
    touch(kProfinetSensorOutput);
    choose(dialog()->ChoiceList(), 2);
    choose(dialog()->SizeList(), 16);
    // In this edition the size is checked on closing. The enabling is saved all the same and just
    // the size is dropped, unlike a choice that does not fit the free space, where nothing is
    // applied.
    closeByOutsidePress();
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(boxText(), LookupSidText(504));
    EXPECT_EQ(saved("Profinet_SenOut_Enabled"), "1");
    EXPECT_EQ(saved("Profinet_SenOut_ModuleSize"), "32") << "the stored size stays";
}

struct OtherModelEditor : ProfinetMapFixture {
    OtherModelEditor() : ProfinetMapFixture(kOtherProductLine, Edition::Marq) {}
};

TEST_F(OtherModelEditor, ShowsThreeSlotsWithTheCommandChannelInS3) {
    open();
    ProfinetModuleMap* grid = screen->Grid();
    ASSERT_EQ(grid->SlotCount(), 3);
    EXPECT_EQ(grid->ItemAt(2, 0), kProfinetCommandRequest);
    EXPECT_EQ(grid->ItemAt(2, 1), kProfinetCommandResponse);
    // Index 3 lies past the last slot of this model and must give no item. Indexes start at 0 and
    // titles at 1, so the cell at 2, 1 is titled Slot 3: SubSlot 2.
    EXPECT_EQ(grid->ItemAt(3, 0), kProfinetNoItem);
    touch(kProfinetCommandResponse);
    EXPECT_EQ(text(dialog()->TitlePrompt()), u"Slot 3: SubSlot 2");
}

TEST_F(ProfinetEditor, GridReportsOnlyCellsThatHoldASubmodule) {
    open();
    ProfinetModuleMap* grid = screen->Grid();
    ASSERT_EQ(grid->SlotCount(), 4);
    const PegRect empty = grid->CellRect(1, 1); // S2 / SS2 holds nothing
    // Three pixels in from the corner is inside the cell. HitTest answers 1 for no item, and a
    // touch there must not open the dialog.
    EXPECT_EQ(grid->HitTest(PegPoint{int16_t(empty.left + 3), int16_t(empty.top + 3)}), 1);
    kit.clickAt(empty.left + 3, empty.top + 3);
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(grid->IsSlotPlugged(0));
    EXPECT_FALSE(grid->IsSlotPlugged(1));
}

struct TolvEditor : ProfinetMapFixture {
    TolvEditor() : ProfinetMapFixture(kOtherProductLine, Edition::Tolv) {}
    // A custom map of 10 words: 20 bytes, more than 16.
    void customMapOfTenWords() {
        DevSettingsSetCustomMapAreaToolCount(5, 0, 1);
        DevSettingsSetCustomMapAreaCountEnabled(1, 0, 1);
        // The two sizes lie on either side of the 20 bytes needed, so the test has one that is
        // refused and one it can go back to. A failed ASSERT leaves just this helper, though the
        // test still counts as failed.
        ASSERT_FALSE(DevSettingsIsSenOutModuleSizeEnough(16));
        ASSERT_TRUE(DevSettingsIsSenOutModuleSizeEnough(64));
    }
};

TEST_F(TolvEditor, TooSmallCustomSizeShowsTheBoxAndSelectsThePreviousSizeAgain) {
    customMapOfTenWords();
    GetProfinetModuleTable().SetSensorOutputEnabled(1, 0, 1);
    // Stored before open(), so the dialog starts at 64 and has a valid size to return to. In this
    // edition the list's value is the size itself.
    DevSettingsSetProfinetSenOutModuleSize(64, 0, 1);
    open();
    ASSERT_EQ(screen->Grid()->SlotCount(), 3);
    touch(kProfinetSensorOutput);
    EXPECT_EQ(dialog()->Value(), 64);
    EXPECT_NE(dialog()->CustomDataButton()->Parent(), nullptr);
    choose(dialog()->ChoiceList(), 16);
    EXPECT_EQ(text(dialog()->CostPrompt()), u"Cost: 20 bytes");
    // The size is checked as soon as the custom data button is pressed, with the dialog still
    // open. 16 is refused, and both the list and the pending size are back at 64.
    PegMessage customData(SignalType(kModuleCustomDataId, kSignalClicked));
    dialog()->Message(customData);
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(boxText(), LookupSidText(504));
    EXPECT_TRUE(dialogOpen()) << "the dialog stays";
    EXPECT_EQ(dialog()->Value(), 64);
    EXPECT_EQ(screen->Pending().sensorOutputSize, 64);
}

TEST_F(TolvEditor, DefaultMapSizeSetsTheAutomaticMap) {
    open();
    touch(kProfinetSensorOutput);
    EXPECT_EQ(dialog()->SizeList()->Parent(), nullptr);
    // The size 200 costs 204 bytes and takes the custom data button away. Closing the dialog saves
    // the size and sets the map setting to 0.
    choose(dialog()->ChoiceList(), 200);
    EXPECT_EQ(text(dialog()->CostPrompt()), u"Cost: 204 bytes");
    EXPECT_EQ(dialog()->CustomDataButton()->Parent(), nullptr);
    closeByOutsidePress();
    EXPECT_EQ(saved("Profinet_SenOut_ModuleSize"), "200");
    EXPECT_EQ(saved("IndustrialEthMap"), "0");
}

} // namespace
namespace {

TEST_F(ProfinetEditor, ChoicesArePickedByTouchAndTheSizeListShowsThePendingSize) {
    open();
    touch(kProfinetSensorOutput);
    PegComboBox* list = dialog()->ChoiceList();
    const PegRect box = list->Rect();
    // Opens the list by a real touch, unlike choose(), which selects the entry directly.
    kit.clickAt(box.left + 20, (box.top + box.bottom) / 2);
    ASSERT_TRUE(list->IsOpen());
    const PegRect entry = list->Item(1)->Rect();
    // An entry without height could not be hit, and the touch below would land elsewhere.
    ASSERT_GT(entry.bottom, entry.top) << "entries as high as their text";
    // The entry at position 1 has the id 2, one barcode, so the size list appears. It starts at
    // the pending 32 bytes, and 32 plus 16 gives the cost of 48.
    kit.clickAt(entry.left + 20, (entry.top + entry.bottom) / 2);
    EXPECT_EQ(dialog()->Value(), 2);
    ASSERT_NE(dialog()->SizeList()->Parent(), nullptr);
    EXPECT_EQ(dialog()->SizeValue(), 32);
    EXPECT_EQ(text(dialog()->CostPrompt()), u"Cost: 48 bytes");
}

} // namespace
