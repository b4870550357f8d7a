// The settings tables of the serial and delimiter screens: each closed
// combo box stays within its own row, so no box covers the next; the
// delimiter table's columns fit in the table.

#include "gui/comms/DelimitersScrn.h"
#include "gui/comms/SerialPortSettingScrn.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegTable.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/TableWnd.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Builds the serial port and delimiter screens at several logical screen sizes and checks where
// their children land; nothing is saved. Each round sets the logical size and updates the screen
// rectangle before the harness and the screen are made, so that the layout is computed for that
// size. The size is shared by the whole process, so each test ends by putting 400 by 300 back.
// collectCombos gathers the boxes for the overlap test by walking the tree depth first, without
// looking inside a box it has found, while shownTable looks at direct children alone.
void collectCombos(PegThing& thing, std::vector<const PegComboBox*>& out) {
    for (PegThing* c = thing.First(); c != nullptr; c = c->Next()) {
        if (const auto* combo = dynamic_cast<const PegComboBox*>(c))
            out.push_back(combo);
        else
            collectCombos(*c, out);
    }
}

TEST(SettingRows, NoClosedComboBoxCoversTheNextRow) {
    struct Case {
        const char* screen;
        std::function<PegThing*()> make;
    } cases[] = {
        {"serial port settings", [] { return new SerialPortSettingScrn(); }},
        {"delimiters", [] { return new DelimitersScrn(); }},
    };
    for (const Case& c : cases) {
        // The edges of a PegRect are inclusive: 0 to 399 is 400 pixels wide, which is the width
        // handed to the layout.
        for (const PegRect size : {PegRect(0, 0, 399, 299), PegRect(0, 0, 319, 239)}) {
            SetLogicalScreenSize(size.Width(), size.Height());
            UpdateScreenRect();
            ToolkitHarness kit(size);
            PegThing* screen = c.make();
            std::vector<const PegComboBox*> combos;
            collectCombos(*screen, combos);
            // With fewer than two boxes the pair loops below would compare nothing and the test
            // would pass without checking a thing.
            ASSERT_GE(combos.size(), 2u) << c.screen;
            for (size_t i = 0; i < combos.size(); ++i)
                for (size_t j = i + 1; j < combos.size(); ++j) {
                    const PegRect a = combos[i]->Rect(), b = combos[j]->Rect();
                    // Boxes may share the line where one row ends and the next begins.
                    const PegRect common = a & b;
                    EXPECT_TRUE(common.IsEmpty() || common.Height() == 1)
                        << c.screen << " " << size.Width() << ": boxes " << combos[i]->Id()
                        << " and " << combos[j]->Id() << " share " << common.Height() << " rows";
                }
            delete screen;
        }
    }
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
}

// Returns the first table window among the screen's own children, or null when there is none, so
// the caller has to check before using it.
TableWnd* shownTable(PegThing& screen) {
    for (PegThing* c = screen.First(); c != nullptr; c = c->Next())
        if (auto* table = dynamic_cast<TableWnd*>(c))
            return table;
    return nullptr;
}

TEST(SettingRows, DelimiterColumnsAndTheSpacingBetweenThemFillTheTable) {
    // The table runs from x 5 to 5 short of the screen's right edge; its two
    // columns share that width less the 2 pixels between them, the labels
    // are half the table width less 20 and the lists their column less 5.
    struct Case {
        // Worked for 400: the table runs from 5 to 394, 390 pixels; less 2 that leaves two columns
        // of 194, so the second starts at 5 + 194 + 2 = 201. The label is 195 - 20 = 175 wide and
        // ends at 179, the list 194 - 5 = 189 wide and ends at 389.
        int32_t width, height;
        int32_t tableRight, secondLeft, labelRight, listRight;
    } cases[] = {
        {400, 300, 394, 201, 179, 389},
        {320, 240, 314, 161, 139, 309},
        {800, 600, 794, 401, 379, 789},
    };
    for (const Case& c : cases) {
        SetLogicalScreenSize(c.width, c.height);
        UpdateScreenRect();
        ToolkitHarness kit(PegRect(0, 0, c.width - 1, c.height - 1));
        auto* screen = new DelimitersScrn();
        TableWnd* table = shownTable(*screen);
        ASSERT_NE(nullptr, table) << c.width;
        const PegTable& grid = *table->Table();
        EXPECT_EQ(5, table->Rect().left) << c.width;
        EXPECT_EQ(c.tableRight, table->Rect().right) << c.width;
        EXPECT_EQ(c.tableRight, grid.Rect().right) << c.width;
        for (int32_t r = 0; r < grid.Rows(); ++r) {
            EXPECT_EQ(c.secondLeft, grid.CellRect(r, 1).left) << c.width << " row " << r;
            EXPECT_EQ(c.tableRight, grid.CellRect(r, 1).right) << c.width << " row " << r;
            EXPECT_EQ(c.labelRight, grid.GetCellClient(r, 0)->Rect().right) << c.width;
            // The list starts flush with its cell, so the 5 pixels it is short of the column are
            // all at its right end.
            EXPECT_EQ(c.secondLeft, screen->List(r)->Rect().left) << c.width << " row " << r;
            EXPECT_EQ(c.listRight, screen->List(r)->Rect().right) << c.width << " row " << r;
        }
        delete screen;
    }
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
}

TEST(SettingRows, TheDelimiterExamplePromptShowsAtEverySize) {
    for (const PegRect size :
         {PegRect(0, 0, 399, 299), PegRect(0, 0, 319, 239), PegRect(0, 0, 799, 599)}) {
        SetLogicalScreenSize(size.Width(), size.Height());
        UpdateScreenRect();
        ToolkitHarness kit(size);
        auto* screen = new DelimitersScrn();
        // The screen is put on the presentation manager here and taken off again before it is
        // deleted, so the manager is not left with a dead child.
        kit.pm->Add(screen);
        const PegThing* example = nullptr;
        for (PegThing* c = screen->First(); c != nullptr; c = c->Next())
            if (c->Id() == kDelimitersExampleId)
                example = c;
        ASSERT_NE(nullptr, example) << size.Width();
        // The screen's topmost child there, as drawing stacks them.
        const PegPoint p{int16_t(example->Rect().left + 2), int16_t(example->Rect().top + 2)};
        const PegThing* top = screen->First();
        // Siblings are searched from First(), taken as the topmost; the first visible one over the
        // point wins. If none covers it, top ends null and the comparison fails.
        while (top != nullptr && !(top->IsVisible() && top->Rect().Contains(p)))
            top = top->Next();
        EXPECT_EQ(example, top) << size.Width() << ": the table window lies over the prompt";
        kit.pm->Remove(screen);
        delete screen;
    }
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
}

} // namespace
