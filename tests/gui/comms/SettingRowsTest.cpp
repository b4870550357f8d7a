// The settings tables of the serial and delimiter screens: each closed
// combo box stays within its own row, so no box covers the next.

#include "gui/comms/DelimitersScrn.h"
#include "gui/comms/SerialPortSettingScrn.h"
#include "platform/peg/PegComboBox.h"
#include "shell/screen/Layout.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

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
        for (const PegRect size : {PegRect(0, 0, 399, 299), PegRect(0, 0, 319, 239)}) {
            SetLogicalScreenSize(size.Width(), size.Height());
            UpdateScreenRect();
            ToolkitHarness kit(size);
            PegThing* screen = c.make();
            std::vector<const PegComboBox*> combos;
            collectCombos(*screen, combos);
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

} // namespace
