/*
 * Drives the inspection list, ID, rename and add-new screens through simulated clicks, then checks
 * what they show and what they leave in the store. Most tests run on a home screen without a main
 * frame, where a new running inspection cannot take the shared buffer; the last fixture starts the
 * whole shell, so that it can, and reads the saved configuration back. A test stores inspections,
 * opens a screen from the menus, finds rows by slot and compares the global inspection list and
 * start-up setting afterwards. Posted messages have to be pumped before results are read, and many
 * edits take effect only when the screen is left.
 */
#include "datastore/inspections/InspAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/InspectionNumberScrn.h"
#include "gui/setup/PegPromptOverlap.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegEditBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Pictures.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/AdvListViewActionCtrl.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "support/HomeInFolder.h"
#include "support/ShellInFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Passing c_str makes the text end at the first null unit, so anything stored after a terminator
// is not compared.
std::string text(const std::u16string& s) {
    return narrow(s.c_str());
}

// Searches the direct children only, not their children, and gives the first match or null.
PegThing* childById(const PegThing& parent, uint16_t id) {
    for (PegThing* child = parent.First(); child != nullptr; child = child->Next())
        if (child->Id() == id)
            return child;
    return nullptr;
}

// The slot starts at 0, which is what comes back if the call does not fill it in.
int32_t startupSlot() {
    int32_t slot = 0;
    DevSettingsGetStartupInspection(slot);
    return slot;
}

// Gives the slots in the order the list holds them, not sorted: the fixture's store reads 3, 1,
// 12. Expected values have to follow that order.
std::vector<int32_t> storedSlots() {
    InspectionNameList names;
    GetInspectionList().ListNames(names);
    return std::vector<int32_t>(names.slots, names.slots + names.count);
}

// Three stored inspections, "Beta" (slot 3) running, "Gamma" (12) the
// start-up one.
struct InspectionScreensTest : HomeInFolder {
    // "alpha" is lower case on purpose: sorted by character code it would come after Beta and
    // Gamma, so its place at the top shows that the order by name ignores case.
    InspectionScreensTest()
        : HomeInFolder("inspscreens", {{3, u"Beta", {}}, {1, u"alpha", {}}, {12, u"Gamma", {}}}) {}

    void SetUp() override {
        HomeInFolder::SetUp();
        // Set after the base has stored the inspections, so slot 12 already holds Gamma when it
        // becomes the start-up one.
        ASSERT_EQ(0, DevSettingsSetStartupInspection(12, 0, 0));
    }

    // Puts the three inspections and the start-up slot back for tables whose cases move or swap
    // slots. The start-up slot is set again because it follows Gamma when that inspection moves.
    void restoreStore() {
        emptyInspectionList(productLine);
        ASSERT_TRUE(storeInspections(store));
        ASSERT_EQ(0, DevSettingsSetStartupInspection(12, 0, 0));
    }

    InspectionManagementScrn& screen() { return *home->ScreensForTest().inspectionManagementScrn; }
    AdvListViewActionInternal& list() { return *screen().List()->List(); }
    R8ModalMessageBox& box() { return *home->messageBox; }
    bool boxShown() { return box().Parent() != nullptr; }
    std::string boxText() { return text(box().Box()->TextBox()->Text()); }

    // Mode 0 chooses the running inspection, 1 the start-up one, 2 deletes, and 3 sets name or ID.
    void open(int32_t mode) {
        home->Menus().OpenInspectionManagement(mode);
        kit.pump();
    }
    void click(const PegThing& thing) {
        const PegRect& r = thing.Rect();
        kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The ASSERT ends only this helper. The failure is recorded, but the calling test goes on
    // without the click.
    void click(const PegThing& parent, uint16_t id) {
        PegThing* child = childById(parent, id);
        ASSERT_NE(nullptr, child) << id;
        click(*child);
    }
    // Opens the row (a finger on its text) and uses one of its actions.
    void useAction(int32_t row, int32_t action) {
        // The click falls 30 pixels in, on the row's text. Opening the row has to come first,
        // since the action rectangles read below belong to the open row.
        const PegRect r = list().RowRect(row);
        kit.clickAt(r.left + 30, (r.top + r.bottom) / 2);
        ASSERT_EQ(row, list().OpenRowIndex());
        const PegRect a = list().ActionRect(action);
        kit.clickAt((a.left + a.right) / 2, (a.top + a.bottom) / 2);
    }
    // Gives -1 when no row has this slot. Rows move when the list is sorted or rebuilt, so tests
    // ask again and do not keep the index.
    int32_t rowOf(int32_t slot) { return screen().List()->FindRowByValue(slot); }
    // One string per row in the form slot, title, bar, mark: "3 Beta|Running", or "1 alpha|" for a
    // row without a mark.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list().RowCount(); ++i)
            out.push_back(std::to_string(list().GetRowValue(i)) + " " +
                          narrow(list().RowTitle(i)) + "|" + narrow(list().RowValueText(i)));
        return out;
    }
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list().ActionCount(); ++i)
            out.push_back(narrow(list().ActionLabel(i)));
        return out;
    }
    std::string title() { return text(screen().Title()->Text()); }
    bool attached(const PegThing* thing) { return thing->Parent() != nullptr; }
    // Answers with the ID of the box's first child, handed to the box directly and not clicked,
    // then pumps so that the screen below has reacted when this returns.
    void answerBox() {
        ASSERT_TRUE(boxShown());
        box().OnButton(box().Box()->First()->Id());
        kit.pump();
    }
};

TEST_F(InspectionScreensTest, EachModeShowsItsTitleRowsMarksAndActions) {
    struct Case {
        int32_t mode;
        const char* title;
        std::vector<std::string> rows;
        std::vector<std::string> actions;
        bool countLine;
    } cases[] = {
        {0, "Running: Beta", {"1 alpha|", "3 Beta|Running", "12 Gamma|"}, {"Start Running"}, false},
        {1, "Startup: Gamma", {"1 alpha|", "3 Beta|", "12 Gamma|Startup"}, {"Set as Startup"},
         false},
        {2, "Delete", {"1 alpha|", "3 Beta|Running", "12 Gamma|Startup"}, {"Delete"}, true},
        {3, "Set Name / ID", {"1 alpha|", "3 Beta|Running", "12 Gamma|Startup"}, {"ID", "Name"},
         false},
    };
    for (const Case& c : cases) {
        open(c.mode);
        EXPECT_EQ(c.title, title()) << c.mode;
        EXPECT_EQ(c.rows, rows()) << c.mode;
        EXPECT_EQ(c.actions, actions()) << c.mode;
        EXPECT_EQ(c.countLine, attached(screen().CountLine())) << c.mode;
        // The text is read only in the mode that shows the line; elsewhere the line has no parent.
        if (c.countLine) {
            EXPECT_EQ("Inspection Count: 3 out of 30", text(screen().CountLine()->Text()));
        }
        // Each mode is opened from the home state, so a mark or title left from the mode before
        // would not hide a missing refresh.
        home->ReturnHome();
    }

    // Beta is now both running and start-up, but a row has room for one mark.
    ASSERT_EQ(0, DevSettingsSetStartupInspection(3, 0, 0));
    open(3);
    EXPECT_EQ("3 Beta|Running", rows()[1]) << "running and start-up: the running mark wins";
}

TEST_F(InspectionScreensTest, InspectionNameButtonOpensTheListWithTheSelectHelp) {
    ASSERT_EQ(0, home->SetLayoutState(1, 0));
    PegThing* button = home->Control(kInspectionNameButtonId);
    ASSERT_NE(nullptr, button);
    // The button object exists in other layouts too; a parent shows that this layout really has it
    // on the screen.
    ASSERT_NE(nullptr, button->Parent());
    home->Message(PegMessage(SignalType(kInspectionNameButtonId, kSignalClicked)));
    kit.pump();
    EXPECT_NE(nullptr, screen().Parent());
    EXPECT_EQ("Running: Beta", title());
    EXPECT_EQ(970, home->ScreensForTest().helpWindow->BodySid());
}

TEST_F(InspectionScreensTest, TitleNamesAreCutFromSixteenCharactersAndMissingOnesSayNotFound) {
    struct Case {
        const char16_t* name;
        int32_t startup;
        const char* title;
    } cases[] = {
        {u"ABCDEFGHIJKLMNOP", 12, "Startup: ABCDEFGHIJKLMN.."},
        {u"ABCDEFGHIJKLMNO", 12, "Startup: ABCDEFGHIJKLMNO"},
        {u"Gamma", 20, "Startup: Not Found"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(kInspAccessOk, GetInspectionList().FindBySlot(12)->setName(c.name));
        ASSERT_EQ(0, DevSettingsSetStartupInspection(c.startup, 0, 0));
        open(1);
        EXPECT_EQ(c.title, title()) << narrow(c.name);
        home->ReturnHome();
    }
}

TEST_F(InspectionScreensTest, SortButtonSwitchesBetweenNameAndSlotOrder) {
    // In the fixture both orders read alpha, Beta, Gamma. After the swap alpha is in 12 and Gamma
    // in 1, so by name gives slots 12, 3, 1 and by slot 1, 3, 12.
    ASSERT_EQ(kInspAccessOk, InspSwapSlots(1, 12));
    open(0);
    const std::vector<std::string> byName{"12 alpha|", "3 Beta|Running", "1 Gamma|"};
    EXPECT_EQ(byName, rows());
    click(*screen().SortButton());
    EXPECT_EQ((std::vector<std::string>{"1 Gamma|", "3 Beta|Running", "12 alpha|"}), rows());
    EXPECT_FALSE(screen().SortsByName());
    // Comparing the pixel pointers tells which of the two pictures the button has; it shows the
    // order in force.
    EXPECT_EQ(kSortBySlotButton.pixels, screen().SortButton()->ReleasedBitmap().pixels);
    click(*screen().SortButton());
    EXPECT_EQ(byName, rows()) << "twice gives the by-name order back";
    EXPECT_EQ(kSortByNameButton.pixels, screen().SortButton()->ReleasedBitmap().pixels);
}

TEST_F(InspectionScreensTest, StartRunningRefusedByTheBufferKeepsTheScreenOpen) {
    // Without a main frame the shared buffer cannot be taken.
    open(0);
    useAction(rowOf(12), 0);
    // A null name asks for the running inspection's slot. Gamma stays selected as running although
    // the buffer was not taken; what the refusal prevents is leaving the screen.
    EXPECT_EQ(12, GetInspectionList().GetSlotOf(nullptr));
    EXPECT_TRUE(attached(&screen()));
    EXPECT_EQ(12, startupSlot()) << "the start-up inspection stays";
    EXPECT_EQ(0, ConfigChangedMark);
}

TEST_F(InspectionScreensTest, SetAsStartupMarksTheRowAndStaysOpen) {
    open(1);
    useAction(rowOf(1), 0);
    EXPECT_EQ(1, startupSlot());
    // Only one row can be the start-up one, so the mark leaves Gamma as alpha gets it. This mode
    // does not mark the running inspection Beta.
    EXPECT_EQ((std::vector<std::string>{"1 alpha|Startup", "3 Beta|", "12 Gamma|"}), rows());
    EXPECT_EQ("Startup: alpha", title());
    EXPECT_TRUE(attached(&screen()));
    EXPECT_EQ(3, GetInspectionList().GetSlotOf(nullptr));
    EXPECT_EQ(0, ConfigChangedMark);
}

TEST_F(InspectionScreensTest, DeleteMarksOnlyWhatMayGoAndDeletesOnLeaving) {
    // Two more are stored so that the table has a second selection to refuse and two rows to
    // delete. Beta is selected as running after the storing, so that does not depend on what was
    // stored last.
    ASSERT_NE(nullptr, storeInspection(u"Delta", 7));
    ASSERT_NE(nullptr, storeInspection(u"Eps", 8));
    ASSERT_EQ(kInspAccessOk, GetInspectionList().SelectRunningBySlot(3));
    ASSERT_EQ(kInspAccessOk, GetInspectionList().SetSecondaryBySlot(8));

    struct Case {
        const char* what;
        int32_t slot;
        bool marked;
        // The second selection is refused without a box, so an unticked row alone does not mean
        // that a message was shown.
        const char* box; // the refusal's text, null for none
    } cases[] = {
        {"the running inspection", 3, false, "Unable to delete the running inspection."},
        {"the start-up inspection", 12, false, "Unable to delete the Startup inspection."},
        {"the second selection", 8, false, nullptr},
        {"another one", 1, true, nullptr},
        {"one more", 7, true, nullptr},
    };
    open(2);
    EXPECT_EQ("Inspection Count: 5 out of 30", text(screen().CountLine()->Text()));
    for (const Case& c : cases) {
        // The row is looked up afresh for each case by its slot. An allowed use only ticks the
        // row; the inspection is still stored.
        useAction(rowOf(c.slot), 0);
        EXPECT_EQ(c.marked, list().IsRowTicked(rowOf(c.slot))) << c.what;
        EXPECT_EQ(c.box != nullptr, boxShown()) << c.what;
        if (c.box != nullptr) {
            // Position 0 means the box's text begins with the expected sentence; what follows it
            // is not checked.
            EXPECT_EQ(0u, boxText().find(c.box)) << boxText();
            EXPECT_FALSE(attached(screen().List())) << c.what << ": the list is off under the box";
            answerBox();
            EXPECT_FALSE(boxShown()) << c.what;
            EXPECT_TRUE(attached(screen().List())) << c.what;
        }
    }
    EXPECT_EQ(5u, storedSlots().size()) << "nothing is deleted while the screen is shown";

    click(screen(), kManagementBackId);
    EXPECT_FALSE(attached(&screen()));
    // From the stored order 3, 1, 12, 7, 8 the ticked 1 and 7 are gone and the rest keep their
    // order.
    EXPECT_EQ((std::vector<int32_t>{3, 12, 8}), storedSlots());
    EXPECT_EQ(0, ConfigChangedMark);
}

TEST_F(InspectionScreensTest, HomeDeletesTheMarkedRowsToo) {
    open(2);
    useAction(rowOf(1), 0);
    useAction(rowOf(1), 0);
    EXPECT_FALSE(list().IsRowTicked(rowOf(1))) << "the second use undoes the mark";
    // The third use clicks the action without touching the row again, which shows that the row
    // stays open after an action. Marked, unmarked, marked: an odd number of uses leaves the row
    // to be deleted.
    const PegRect again = list().ActionRect(0);
    kit.clickAt((again.left + again.right) / 2, (again.top + again.bottom) / 2);
    EXPECT_TRUE(list().IsRowTicked(rowOf(1)));
    click(screen(), kManagementHomeId);
    EXPECT_EQ((std::vector<int32_t>{3, 12}), storedSlots());
}

TEST_F(InspectionScreensTest, RenameThroughTheEditor) {
    // The last case really renames slot 3, so it has to stay last: the ones before it expect
    // "Beta". The same spelling counts as no change, but another case of the inspection's own name
    // is refused as a conflict.
    struct Case {
        const char* what;
        const char16_t* typed;
        const char* name; // of slot 3 afterwards
        const char* box;  // text of the box shown, null for none
    } cases[] = {
        {"nothing typed", u"", "Beta", nullptr},
        {"the same name", u"Beta", "Beta", nullptr},
        {"its own name in another case", u"BETA", "Beta",
         "An inspection with the same name already exists."},
        {"another inspection's name", u"gamma", "Beta",
         "An inspection with the same name already exists."},
        {"a new name", u"Kappa", "Kappa", nullptr},
    };
    for (const Case& c : cases) {
        open(3);
        // In mode 3 action 0 is the ID and action 1 the name.
        useAction(rowOf(3), 1);
        SensorNameEditScrn& entry = *home->ScreensForTest().sensorNameEditScreen;
        ASSERT_TRUE(attached(&entry)) << c.what;
        // The name editor is shared with other uses. Renaming narrows it to 31 characters, and
        // closing it has to put the general length back, which is checked after Done for accepted
        // and refused names alike.
        EXPECT_EQ(31, entry.EditBox()->MaxLength()) << c.what << ": a stored name's length";
        entry.SetText(c.typed);
        click(*entry.DoneButton());
        EXPECT_FALSE(attached(&entry)) << c.what;
        EXPECT_FALSE(entry.inUse) << c.what;
        EXPECT_EQ(kNameEntryLength, entry.EditBox()->MaxLength()) << c.what;
        // The name is read from the store and not from the screen, so a refused name that only
        // looked unchanged in the list would be found.
        char16_t name[kInspNameUnits] = {};
        InspGetNameBySlot(name, 3);
        EXPECT_EQ(c.name, narrow(name)) << c.what;
        EXPECT_EQ(c.box != nullptr, boxShown()) << c.what;
        if (c.box != nullptr) {
            EXPECT_EQ(0u, boxText().find(c.box)) << boxText();
            EXPECT_NE(std::string::npos, boxText().find("case insensitive")) << boxText();
            answerBox();
        }
        EXPECT_NE(-1, rowOf(3)) << c.what << ": the list is rebuilt";
        EXPECT_NE(std::string::npos, rows()[size_t(rowOf(3))].find(c.name)) << c.what;
        home->ReturnHome();
    }
    EXPECT_EQ(0, ConfigChangedMark);
}

TEST_F(InspectionScreensTest, RenameEditorTakesNoMoreThanAStoredName) {
    open(3);
    useAction(rowOf(3), 1);
    SensorNameEditScrn& entry = *home->ScreensForTest().sensorNameEditScreen;
    // Forty characters go in and the first 31 are expected to fit: the limit holds for text set by
    // code as well as for typing.
    entry.SetText(u"0123456789012345678901234567890123456789");
    EXPECT_EQ(31u, entry.GetText().size());
}

TEST_F(InspectionScreensTest, IdScreenPreviewsAndCommitsSwapMoveAndNothing) {
    struct Case {
        const char* what;
        int32_t chosen;     // the ID chosen for Beta (slot 3)
        bool changedBack;   // chosen, then the current ID again
        uint16_t leaveBy;   // Back or Home
        const char* preview;
        std::vector<int32_t> slots; // alpha, Beta, Gamma afterwards
        int32_t startup;    // Gamma's slot, which is the start-up one
    } cases[] = {
        {"its own ID", 3, false, kIdBackId, "", {1, 3, 12}, 12},
        {"a used ID swaps", 12, false, kIdBackId,
         "Following changes will be made:\n\n   ID 12 - \"Beta\"\n   ID 3   - \"Gamma\"\n",
         {1, 12, 3}, 3},
        {"a free ID moves", 5, false, kIdHomeId,
         "Following changes will be made:\n\n   ID 5   - \"Beta\"\n   ID 3   - Unused",
         {1, 5, 12}, 12},
        {"changed back", 12, true, kIdBackId, "", {1, 3, 12}, 12},
    };
    for (const Case& c : cases) {
        // The cases before have moved slots, so each one starts again from alpha 1, Beta 3, Gamma
        // 12.
        restoreStore();
        open(3);
        useAction(rowOf(3), 0);
        InspectionNumberScrn& ids = *home->ScreensForTest().inspectionNumberScrn;
        ASSERT_TRUE(attached(&ids)) << c.what;
        EXPECT_EQ("3  Beta", text(ids.NameLine()->Text()));
        EXPECT_EQ(2, ids.Combo()->GetSelectedIndex());
        // The combo box has one entry per ID, counted from 0, so ID 12 is entry 11 and Beta's own
        // ID 3 is entry 2.
        ids.Combo()->Choose(c.chosen - 1);
        kit.pump();
        if (c.changedBack) {
            // Choosing the current ID again has to empty the preview and leave nothing to commit.
            ids.Combo()->Choose(2);
            kit.pump();
        }
        EXPECT_EQ(c.preview, text(ids.Preview()->Text())) << c.what;
        // The choice changes only the preview; the store is written when the screen is left by
        // Back or by Home.
        EXPECT_EQ((std::vector<int32_t>{3, 1, 12}), storedSlots()) << c.what << ": not yet";
        click(ids, c.leaveBy);
        EXPECT_FALSE(attached(&ids)) << c.what;
        InspectionList& inspections = GetInspectionList();
        // The slots are looked up by name, so the result shows where each inspection went. For the
        // swap Beta is in 12 and Gamma in 3; for the move Beta is in 5 and the others stay.
        EXPECT_EQ(c.slots, (std::vector<int32_t>{inspections.GetSlotOf(u"alpha"),
                                                  inspections.GetSlotOf(u"Beta"),
                                                  inspections.GetSlotOf(u"Gamma")}))
            << c.what;
        EXPECT_EQ(c.startup, startupSlot()) << c.what << ": the start-up slot follows Gamma";
        // Back leads to the list, which must already show the new slot; Home skips the list, so it
        // is not looked at then.
        if (c.leaveBy == kIdBackId) {
            EXPECT_TRUE(attached(&screen())) << c.what << ": back to the list";
            EXPECT_NE(-1, rowOf(c.slots[1])) << c.what << ": the list rebuilt";
        }
        EXPECT_EQ(0, ConfigChangedMark) << c.what;
        home->ReturnHome();
    }
}

TEST_F(InspectionScreensTest, IdListItemsNameEverySlot) {
    // Opened straight from the menus, without a row chosen in the list, the screen works on the
    // running inspection.
    home->Menus().OpenInspectionNumber();
    InspectionNumberScrn& ids = *home->ScreensForTest().inspectionNumberScrn;
    EXPECT_EQ("3  Beta", text(ids.NameLine()->Text())) << "the running inspection";
    struct Case {
        int32_t id;
        const char* text;
    } cases[] = {
        {1, "ID 1    \"alpha\""}, {2, "ID 2    Unused"}, {12, "ID 12  \"Gamma\""}, {30, "ID 30  Unused"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, text(ids.Item(c.id)->Text())) << c.id;
        EXPECT_EQ("ID " + std::to_string(c.id), text(ids.Item(c.id)->OverlayText()));
        EXPECT_EQ(c.id, ids.Item(c.id)->Id());
        // 0xFFE0 is yellow in RGB565: red and green full, blue zero.
        EXPECT_EQ(0xFFE0, ids.Item(c.id)->OverlayColor());
    }
    EXPECT_EQ(30, ids.Combo()->Count());
}

TEST(PegPromptOverlap, DrawsItsOverlayWhereItsOwnTextBegins) {
    ToolkitHarness kit;
    struct Case {
        uint16_t justify;
        int32_t x; // of the text's start, from the prompt's left edge
    } cases[] = {{kJustifyLeft, 1}, {kJustifyRight, -1}, {kJustifyCenter, 0}};
    for (const Case& c : cases) {
        auto* prompt = new PegPromptOverlap(PegRect(10, 20, 209, 39), u"ID 7    \"Cap\"", 7,
                                            kFrameNone | c.justify, &kLatinFont17);
        const int32_t width = TextWidth(u"ID 7    \"Cap\"", &kLatinFont17);
        // The prompt covers columns 10 to 209, which is 200 with both ends. Left starts one pixel
        // in at 11, right ends one pixel before the edge, and centre halves what the text leaves
        // free.
        const int32_t expected = c.justify == kJustifyLeft    ? 10 + 1
                                 : c.justify == kJustifyRight ? 209 - 1 - width
                                                              : 10 + (200 - width) / 2;
        EXPECT_EQ(expected, prompt->TextOrigin().x) << c.justify;
        // Rows 20 to 39 make a height of 20, and the text is centred in it whatever the horizontal
        // alignment.
        EXPECT_EQ(20 + (20 - TextHeight(&kLatinFont17)) / 2, prompt->TextOrigin().y);
        // The prompt was not added to a parent, so the test has to free it itself.
        delete prompt;
    }
}

// Add New: the default name, conflicts and a created inspection.
struct AddNewInspectionTest : HomeInFolder {
    // Slots 4 and 1 leave 2 as the lowest free slot, and the names leave 2 as the lowest free
    // number. Inspection1 in slot 4 is the running one at the start.
    AddNewInspectionTest()
        : HomeInFolder("addnewinsp", {{4, u"Inspection1", {}}, {1, u"INSPECTION3", {}}}) {}
    AddNewInspectionScrn& screen() { return *home->ScreensForTest().addNewInspectionScrn; }
    void clickDone() {
        const PegRect& r = childById(screen(), kAddNewDoneId)->Rect();
        kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

TEST_F(AddNewInspectionTest, DefaultNameIsTheLowestNumberNoStoredNameHasIgnoringCase) {
    home->Menus().OpenAddNewInspection(7);
    // Number 1 is taken, so the default fills the gap at 2 and does not continue after the highest
    // number in use.
    EXPECT_EQ("Inspection2", narrow(screen().NameField()->DataGet()));
    EXPECT_EQ(7, screen().Kind());
}

TEST_F(AddNewInspectionTest, ConflictingNameIsRefusedAndNothingIsCreated) {
    home->Menus().OpenAddNewInspection(7);
    // Differs from the stored "Inspection1" only in case, which is enough for a conflict.
    screen().NameField()->DataSet(u"inspection1");
    clickDone();
    ASSERT_NE(nullptr, home->messageBox->Parent());
    EXPECT_EQ(0u, narrow(home->messageBox->Box()->TextBox()->Text().c_str())
                      .find("An inspection with the same name already exists."));
    home->messageBox->Close();
    EXPECT_EQ(2u, storedSlots().size());
    // The refusal leaves the running inspection where it was, and the screen stays open for
    // another name.
    EXPECT_EQ(4, GetInspectionList().GetSlotOf(nullptr));
    EXPECT_NE(nullptr, screen().Parent()) << "the screen stays";
}

TEST_F(AddNewInspectionTest, CreatedInspectionRunsInTheLowestFreeSlotAndStartupStays) {
    // The start-up slot is set to an existing inspection other than the running one, so a change
    // to either the new slot or the running slot would show.
    ASSERT_EQ(0, DevSettingsSetStartupInspection(1, 0, 0));
    home->Menus().OpenAddNewInspection(7);
    clickDone();
    EXPECT_EQ(2, GetInspectionList().GetSlotOf(u"Inspection2")) << "the lowest free slot";
    EXPECT_EQ(2, GetInspectionList().GetSlotOf(nullptr)) << "runs";
    EXPECT_EQ(1, startupSlot());
    EXPECT_EQ(nullptr, screen().Parent()) << "the screen is left";
    EXPECT_EQ(0, ConfigChangedMark);
}

TEST_F(AddNewInspectionTest, NameEditorTakesAtMostAStoredNameAndANewNameOnlyWhenFree) {
    home->Menus().OpenAddNewInspection(7);
    const PegRect& pen = childById(screen(), kAddNewPenId)->Rect();
    kit.clickAt((pen.left + pen.right) / 2, (pen.top + pen.bottom) / 2);
    SensorNameEditScrn& entry = *home->ScreensForTest().sensorNameEditScreen;
    ASSERT_NE(nullptr, entry.Parent());
    // The editor opens with the name in the field, here the proposed default.
    EXPECT_EQ("Inspection2", text(entry.GetText()));
    EXPECT_EQ(31, entry.EditBox()->MaxLength());
    entry.SetText(u"Line A");
    kit.clickAt(entry.DoneButton()->Rect().left + 2, entry.DoneButton()->Rect().top + 2);
    EXPECT_EQ("Line A", narrow(screen().NameField()->DataGet()));
    EXPECT_EQ(kNameEntryLength, entry.EditBox()->MaxLength());

    kit.clickAt((pen.left + pen.right) / 2, (pen.top + pen.bottom) / 2);
    // Conflicts with the stored "INSPECTION3" when case is ignored. The editor refuses it, and the
    // field keeps the name accepted before.
    entry.SetText(u"inspection3");
    kit.clickAt(entry.DoneButton()->Rect().left + 2, entry.DoneButton()->Rect().top + 2);
    ASSERT_NE(nullptr, home->messageBox->Parent()) << "Naming Conflict";
    home->messageBox->Close();
    EXPECT_EQ("Line A", narrow(screen().NameField()->DataGet())) << "a stored name is refused";
    EXPECT_EQ(2u, storedSlots().size()) << "nothing is created before Done";
}

// The emulator's shell with the real home screen: "Start Running" takes the
// shared buffer, and the configuration written when the emulator ends holds
// the IDs, names and start-up slot the screens left.
struct InspectionScreensInShell : ::testing::Test {
    void SetUp() override {
        shell = std::make_unique<ShellInFolder>("inspshell", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
        // Cleared after the shell has started, so that only the three inspections below are
        // stored. Each has a differently named tool, by which the saved files can be told apart
        // later.
        GetInspectionList().Clear();
        ASSERT_TRUE(storeInspections({{3, u"Beta", {{Insp::kBarcodeTool, u"Code B"}}},
                                      {1, u"alpha", {{Insp::kBarcodeTool, u"Code A"}}},
                                      {12, u"Gamma", {{Insp::kBarcodeTool, u"Code G"}}}}));
        ASSERT_EQ(0, DevSettingsSetStartupInspection(12, 0, 0));
        // Called once the store is complete, so that the main frame takes up the inspections just
        // stored.
        GetMainFrame()->ProcessExtProdChanged();
    }
    void TearDown() override { shell.reset(); }

    HomeScreen& home() { return *GetHomeScreen(); }
    void pump() {
        PegMessageQueue* queue = PegThing::MessageQueue();
        PegMessage m;
        while (!queue->IsEmpty() && queue->Pop(m))
            PegThing::Presentation()->Dispatch(m);
    }
    // The queue is emptied after the press and again after the release, so whatever the press
    // posts is handled before the release arrives.
    void clickAt(int32_t x, int32_t y) {
        for (uint16_t type : {kMsgLeftDown, kMsgLeftUp}) {
            PegMessage m(type);
            m.payload.point = PegPoint{int16_t(x), int16_t(y)};
            PegThing::Presentation()->Dispatch(m);
            pump();
        }
    }
    void click(const PegRect& r) { clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void click(const PegThing& thing) { click(thing.Rect()); }
    // Takes a slot and finds its row itself, unlike the helper of the same name above, which takes
    // a row. The row has to be opened before the action's rectangle is read.
    void useAction(int32_t slot, int32_t action) {
        InspectionManagementScrn& screen = *home().ScreensForTest().inspectionManagementScrn;
        AdvListViewActionInternal& list = *screen.List()->List();
        const PegRect r = list.RowRect(screen.List()->FindRowByValue(slot));
        clickAt(r.left + 30, (r.top + r.bottom) / 2);
        click(list.ActionRect(action));
    }
    // Leaves the emulator, which saves, and reads what it wrote.
    std::string endAndRead() {
        // Ending the shell is what writes the configuration, so it comes before the reading, and
        // the home screen may not be used after it.
        EndShell();
        return ArchivedStore("CONFIG.CFG");
    }

    std::unique_ptr<ShellInFolder> shell;
};

TEST_F(InspectionScreensInShell, StartRunningTakesTheSharedBufferAndReturnsHome) {
    InspectionManagementScrn& screen = *home().ScreensForTest().inspectionManagementScrn;
    home().Menus().OpenInspectionManagement(0);
    useAction(1, 0);
    // With a main frame present the same action that was refused earlier goes through: slot 1
    // runs, the screen closes and the home state returns.
    EXPECT_EQ(1, GetInspectionList().GetSlotOf(nullptr));
    EXPECT_EQ(nullptr, screen.Parent()) << "the screen is left";
    EXPECT_TRUE(home().IsHomeState());
    // The main frame must point at the shared buffer itself, so the addresses are compared and not
    // the contents.
    EXPECT_EQ(&GetCurrentInspBuf(), GetMainFrame()->GetCurrentInspBuf());
    EXPECT_TRUE(GetMainFrame()->busy) << "teach and single shots wait for the next cycle";
    // Starting another inspection does not touch the start-up slot, which stays at Gamma's 12.
    EXPECT_EQ(12, [] {
        int32_t slot = 0;
        DevSettingsGetStartupInspection(slot);
        return slot;
    }());
}

TEST_F(InspectionScreensInShell, SavedConfigurationHoldsTheSlotsAfterASwapAndAMove) {
    home().Menus().OpenInspectionManagement(3);
    InspectionNumberScrn& ids = *home().ScreensForTest().inspectionNumberScrn;
    // Gamma (12, the start-up one) and Beta (3) swap; alpha moves to 7.
    useAction(12, 0);
    // Entry 2 is ID 3, Beta's, so leaving the screen swaps the two: Gamma to 3 and Beta to 12.
    ids.Combo()->Choose(2);
    pump();
    // Back and not Home, because the list is needed again for alpha. It also commits the swap
    // before the second change begins.
    click(*childById(ids, kIdBackId));
    useAction(1, 0);
    // Entry 6 is ID 7, which is unused, so alpha moves there and slot 1 becomes free.
    ids.Combo()->Choose(6);
    pump();
    click(*childById(ids, kIdHomeId));
    // The start-up slot went with Gamma from 12 to 3. The file names carry the new slots in four
    // digits, and each tool name is still with its own inspection, so whole inspections moved and
    // not only their names.
    EXPECT_EQ("startup 3\n"
              "Insp0003.bin Gamma: Code G\n"
              "Insp0007.bin alpha: Code A\n"
              "Insp0012.bin Beta: Code B\n",
              endAndRead());
}

} // namespace
