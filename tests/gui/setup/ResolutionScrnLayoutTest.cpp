// The Resolution screen re-laid for another window size: its prompt and
// choices follow the title bar, as at the start size.

#include "gui/setup/ResolutionScrn.h"

#include "shell/screen/Layout.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(ResolutionScrnLayout, ThePromptAndTheChoicesFollowARelayout) {
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
    ToolkitHarness kit;
    ResolutionScrn screen;
    struct Case {
        int32_t width, height;
    } cases[] = {{320, 240}, {800, 600}, {400, 300}};
    for (const Case& c : cases) {
        SetLogicalScreenSize(c.width, c.height);
        UpdateScreenRect();
        screen.Relayout(LogicalScreenRect());
        // The title bar runs from x 39 to width - 39 and ends at y 34; the
        // prompt lies 10 below it across its width, the choices 10 below that.
        const PegRect prompt(39, 44, c.width - 39, 64);
        int32_t inPrompt = 0;
        const PegThing* fine = nullptr;
        for (PegThing* child = screen.First(); child != nullptr; child = child->Next()) {
            const PegRect r = child->Rect();
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < c.width && r.bottom < c.height)
                << c.width << " x " << c.height << ": child " << child->Id() << " at " << r.left
                << "," << r.top << "-" << r.right << "," << r.bottom;
            if (r == prompt)
                ++inPrompt;
            if (child->Id() == kResolutionFineId)
                fine = child;
        }
        EXPECT_EQ(inPrompt, 1) << c.width << " x " << c.height;
        ASSERT_NE(fine, nullptr);
        EXPECT_EQ(fine->Rect().top, 74) << c.width;
    }
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
}

} // namespace
