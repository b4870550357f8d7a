/*
 * Checks that redrawing a single thing is clipped to the window above it, even through a parent
 * that is no window.
 */
#include "platform/peg/PegThing.h"

#include "platform/peg/PegWindow.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

// Remembers the view it was last drawn in.
struct ViewProbe : PegThing {
    explicit ViewProbe(const PegRect& r) : PegThing(r) {}
    void Draw() override {
        BeginDraw();
        seen = Screen()->View();
        EndDraw();
    }
    PegRect seen;
};

TEST(PegThingTest, ARedrawOfContentScrolledPartlyOutStaysInsideTheWindow) {
    ToolkitHarness kit;
    auto* window = new PegWindow(PegRect(10, 10, 109, 59));
    kit.pm->Add(window);
    auto* group = new PegThing(PegRect(10, 40, 109, 89)); // a holder of rows, no window
    auto* probe = new ViewProbe(PegRect(20, 50, 60, 70));
    group->Add(probe);
    window->Add(group);

    probe->Redraw();
    // The holder reaches down to 89 but the window ends at 59, so the probe's 50 to 70 is cut
    // there.
    EXPECT_EQ(probe->seen, PegRect(20, 50, 60, 59)) << "the window shows it to its bottom";

    probe->MoveBy(0, 100);
    // Emptied so that the first drawing's view cannot pass for a second.
    probe->seen = PegRect();
    probe->Redraw();
    EXPECT_EQ(probe->seen, PegRect()) << "wholly out of the window: not drawn";
}

} // namespace
