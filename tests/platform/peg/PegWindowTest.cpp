/*
 * Checks a window's client area, its scroll bars and the way its content moves with them. Most
 * tests fill a list with Block rows, whose positions show the scroll offset and whose counters
 * show which rows were drawn. Scrolling is driven in three ways: by a message dispatched directly,
 * by clicks on the bar's parts and by dragging the thumb. In each the window's ScrollTop is the
 * result to compare.
 */
#include "platform/peg/PegWindow.h"

#include "platform/peg/PegList.h"
#include "platform/peg/PegLook.h"
#include "platform/peg/PegScrollBar.h"
#include "platform/peg/PegStyles.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

// A content thing that counts how often it is drawn.
struct Block : PegThing {
    explicit Block(const PegRect& r) : PegThing(r) {}
    void Draw() override { ++draws; }
    int draws = 0;
};

// A shown 100 x 100 list with an automatic bar and rows of the height.
PegVertList* scrollingList(ToolkitHarness& kit, int32_t rows, int32_t height) {
    auto* list = new PegVertList(PegRect(0, 0, 99, 99));
    kit.pm->Add(list);
    list->SetScrollMode(kScrollAutoVertical);
    // Rows are 80 pixels wide, which leaves room for the bar, and end at height - 1 because
    // rectangles include their last pixel.
    for (int32_t i = 0; i < rows; ++i)
        list->Add(new Block(PegRect(0, 0, 79, height - 1)));
    return list;
}

Block* row(PegList* list, int32_t i) {
    // The cast holds for lists whose entries are Blocks, as in the tests here.
    return static_cast<Block*>(list->Item(i));
}

TEST(PegWindowTest, ClientAreaLiesInsideTheFrame) {
    struct Case {
        uint16_t style;
        int32_t inset;
    } cases[] = {
        {0, 0},           {kFrameNone, 0}, {kFrameThin, 1}, {kFrameRaised, 1}, {kFrameRecessed, 1},
        {kFrameThick, 2},
    };
    for (const Case& c : cases) {
        PegWindow w(PegRect(10, 20, 109, 119), 0, c.style);
        EXPECT_EQ(w.ClientRect(), PegRect(10 + c.inset, 20 + c.inset, 109 - c.inset, 119 - c.inset))
            << "style " << c.style;
    }
}

TEST(PegWindowTest, MovingAWindowMovesItsChildren) {
    PegWindow w(PegRect(0, 0, 99, 99));
    auto* child = new Block(PegRect(10, 10, 19, 19));
    w.Add(child);
    w.Resize(PegRect(50, 60, 149, 159));
    // The window moved by (50, 60), and the child by the same amount.
    EXPECT_EQ(child->Rect(), PegRect(60, 70, 69, 79));
}

// Rows of 35 pixels in a list 141 pixels high: four fit, the fifth needs
// the bar.
TEST(PegWindowTest, AutomaticBarAppearsOnlyWhenTheContentIsTaller) {
    ToolkitHarness kit;
    for (int32_t rows : {0, 4, 5, 9}) {
        PegVertList list(PegRect(8, 42, 207, 182));
        list.SetScrollMode(130);
        for (int32_t i = 0; i < rows; ++i)
            list.Add(new Block(PegRect(0, 0, 187, 34)));
        const bool bar = rows >= 5;
        ASSERT_EQ(list.VerticalBar() != nullptr, bar) << rows << " rows";
        EXPECT_EQ(list.ClientRect().right, bar ? 207 - kScrollBarWidth : 207) << rows;
        EXPECT_EQ(list.Count(), rows) << "the bar is no entry";
        if (bar) {
            EXPECT_TRUE(list.VerticalBar()->StatusIs(kThingSystem));
            EXPECT_EQ(list.VerticalBar()->Rect(), PegRect(192, 42, 207, 182));
            // Five rows are 175 pixels high and scroll by 175 - 141 = 34 at most; nine rows, 315
            // high, by 174.
            EXPECT_EQ(list.VerticalBar()->Maximum(), rows * 35 - 141);
        }
    }
}

TEST(PegWindowTest, VerticalModeAlwaysShowsTheBar) {
    PegVertList list(PegRect(0, 0, 99, 99));
    list.SetScrollMode(129);
    EXPECT_NE(list.VerticalBar(), nullptr);
    list.SetScrollMode(0);
    EXPECT_EQ(list.VerticalBar(), nullptr);
}

TEST(PegWindowTest, ScrollMessageMovesTheContentAndTheBarFollows) {
    ToolkitHarness kit;
    PegVertList* list = scrollingList(kit, 5, 40);
    PegMessage m(kMsgVerticalScroll, 0, list);
    m.payload.value = 70;
    kit.pm->Dispatch(m);
    EXPECT_EQ(list->ScrollTop(), 70);
    // Rows of 40 start at 0, 40 and 80, so scrolling by 70 puts row 0 at -70 and row 2 at 10.
    EXPECT_EQ(row(list, 0)->Rect().top, -70);
    EXPECT_EQ(row(list, 2)->Rect().top, 10);
    EXPECT_EQ(list->VerticalBar()->Value(), 70);

    m.payload.value = 1000; // beyond the end: as far as the content goes
    kit.pm->Dispatch(m);
    // The five rows are 200 high in a window of 100, so 1000 is cut to 100 and the last row ends
    // on the window's last line.
    EXPECT_EQ(list->ScrollTop(), 200 - 100);
    EXPECT_EQ(row(list, 4)->Rect().bottom, 99);
}

// An arrow moves to the next multiple of the step: one entry of a list (rows
// of 40), the bar's width in any other window; the track moves one window
// height (100).
TEST(PegWindowTest, BarArrowsAndTrackTellTheWindowTheNewPosition) {
    struct Case {
        const char* what;
        bool list;
        // The positions follow from each other. The list goes 0, 40, then 140 by a window height,
        // then up to 120, the multiple of 40 below 140. With a bar 16 wide the other window goes
        // 16, 116 and back to 112, which is 7 * 16.
        int32_t down, track, up;
    } cases[] = {
        {"list of rows of 40", true, 40, 140, 120},
        {"window", false, kScrollBarWidth, kScrollBarWidth + 100, 7 * kScrollBarWidth},
    };
    for (const Case& c : cases) {
        ToolkitHarness kit;
        PegWindow* window =
            c.list ? scrollingList(kit, 10, 40) : new PegWindow(PegRect(0, 0, 99, 99));
        if (!c.list) {
            kit.pm->Add(window);
            window->Add(new Block(PegRect(0, 0, 79, 399)));
            window->SetScrollMode(kScrollAutoVertical);
        }
        PegScrollBar* bar = window->VerticalBar();
        ASSERT_NE(bar, nullptr) << c.what;
        kit.clickAt(bar->Rect().left + 5, bar->Rect().bottom - 3); // down arrow
        EXPECT_EQ(window->ScrollTop(), c.down) << c.what;
        // Twenty pixels from the end is past the arrow button, which is 16 high, and still below
        // the thumb.
        kit.clickAt(bar->Rect().left + 5, bar->Rect().bottom - 20); // track below the thumb
        EXPECT_EQ(window->ScrollTop(), c.track) << c.what;
        kit.clickAt(bar->Rect().left + 5, bar->Rect().top + 3); // up arrow
        EXPECT_EQ(window->ScrollTop(), c.up) << c.what;
    }
}

TEST(PegWindowTest, DraggingTheThumbScrollsInProportion) {
    ToolkitHarness kit;
    PegVertList* list = scrollingList(kit, 4, 50);
    // Track 68 pixels from y 16, content 200 in 100: a thumb of 34 that
    // travels 34 pixels for 100 of scrolling.
    kit.pressAt(90, 20);
    // Half of the thumb's 34 pixels of travel gives half of the 100 pixels of scrolling.
    kit.moveTo(90, 20 + 17);
    EXPECT_EQ(list->ScrollTop(), 50);
    // Far beyond the track the position stops at the end of the content, and the drag goes on
    // although the pointer has left the bar.
    kit.moveTo(90, 20 + 200);
    EXPECT_EQ(list->ScrollTop(), 100);
    kit.releaseAt(90, 220);
    EXPECT_EQ(kit.pm->PointerOwner(), nullptr);
}

TEST(PegWindowTest, ContentBelowTheClientAreaIsNotDrawn) {
    ToolkitHarness kit;
    PegVertList* list = scrollingList(kit, 3, 60);
    kit.redraw();
    EXPECT_EQ(row(list, 0)->draws, 1);
    EXPECT_EQ(row(list, 1)->draws, 1);
    // Row 1 covers 60 to 119 and is partly visible; row 2 starts at 120, below the last line at
    // 99.
    EXPECT_EQ(row(list, 2)->draws, 0);
}

TEST(PegWindowTest, HorizontalListGetsABarAlongTheBottom) {
    PegHorzList list(PegRect(0, 0, 199, 59));
    list.SetScrollMode(132);
    for (int32_t i = 0; i < 3; ++i)
        list.Add(new Block(PegRect(0, 0, 79, 39)));
    ASSERT_NE(list.HorizontalBar(), nullptr);
    EXPECT_EQ(list.VerticalBar(), nullptr);
    // The bar takes the bottom 16 lines, 44 to 59. Entries 80 wide stand side by side, so the
    // third starts at 160.
    EXPECT_EQ(list.HorizontalBar()->Rect(), PegRect(0, 44, 199, 59));
    EXPECT_EQ(list.Item(2)->Rect().left, 160);
}

} // namespace
