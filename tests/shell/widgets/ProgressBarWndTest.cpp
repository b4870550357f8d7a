/*
 * Checks the stepping window's limits and callback, and the width of the bar's fill.
 */
#include "shell/widgets/ProgressBarWnd.h"

#include "platform/peg/PegProgressBar.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> gCalls;

TEST(ProgressBarWndTest, StepsStayWithinOneToSevenAndEachCallsTheCallback) {
    ToolkitHarness kit;
    auto* w = new ProgressBarWnd;
    kit.pm->Add(w);
    w->CreateControls();
    EXPECT_EQ(w->Rect(), PegRect(60, 70, 260, 239));
    EXPECT_EQ(w->Value(), 3);
    gCalls.clear();
    w->SetCallback([](int32_t v) { gCalls.push_back(v); });
    // From 3, the fifth step up stays at 7 but still calls the callback, hence the second 7.
    for (int32_t i = 0; i < 5; ++i)
        kit.clickAt(230, 200); // up
    kit.clickAt(80, 200);      // down
    EXPECT_EQ(gCalls, (std::vector<int32_t>{4, 5, 6, 7, 7, 6}));
    for (int32_t i = 0; i < 7; ++i)
        kit.clickAt(80, 200);
    EXPECT_EQ(w->Value(), 1);
    EXPECT_EQ(gCalls.back(), 1);
}

TEST(ProgressBarWndTest, BarFillsInProportionToTheValue) {
    // The inside is 63 to 257, 195 pixels. Value 4 is 3 of 6 steps: 195 * 3 / 6 = 97, so the fill
    // ends at 159.
    PegProgressBar bar(PegRect(62, 222, 258, 237), 0, 1, 7, 1);
    EXPECT_TRUE(bar.FilledRect().IsEmpty());
    bar.Update(4);
    EXPECT_EQ(bar.FilledRect(), PegRect(63, 223, 63 + 195 * 3 / 6 - 1, 236));
    bar.Update(99);
    EXPECT_EQ(bar.Value(), 7);
    EXPECT_EQ(bar.FilledRect().right, 257);
}

} // namespace
