/*
 * Drives the statistics table with simulated presses, moves and releases, then checks row
 * rectangles, expanded flags, action counts or drawn pixels. Each test hangs sections and their
 * rows under one root node that the table's body holds, and calls laidOut() before it reads a
 * rectangle or aims a press. Clicks and drags then move the body behind the fixed window, so later
 * points are taken from the current rectangles. Expected positions derive from rowHeight() and the
 * window's edges, which are inclusive: 40 to 239 is 200 pixels.
 */
#include "gui/system/AdvStatTableWnd.h"

#include "platform/peg/PegStyles.h"
#include "support/FrameScreen.h"
#include "support/ScreenLog.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window: 400 x 200 pixels from y = 40.
const PegRect kWindow(0, 40, 399, 239);
constexpr uint16_t kTableId = 4;

// A plain function serves as the row's action, so its count has to live outside the fixture;
// SetUp() sets it back to zero for each test.
int gActions = 0;
void countAction(StatRowNode*) {
    ++gActions;
}

// The row height: the table font's text height and 6.
int32_t rowHeight() {
    return TextHeight(&kLatinFont15) + 6;
}

struct AdvStatTableTest : ::testing::Test {
    // The body gets root while it is still empty. Sections added afterwards belong to the same
    // tree, but have usable rectangles only after laidOut().
    void SetUp() override {
        gActions = 0;
        kit.pm->Add(screen);
        screen->Add(table);
        body().SetRows(&root);
    }
    AdvStatTableInternal& body() const { return *table->Body(); }

    // The row is owned by nodes, and the parent is given its bare address. Holding it through a
    // unique_ptr keeps that address fixed while the vector grows, so references returned earlier
    // stay valid for the whole test.
    StatRowNode& row(StatRowNode& parent, int32_t kind, const char16_t* name) {
        nodes.push_back(std::make_unique<StatRowNode>(32));
        StatRowNode& n = *nodes.back();
        n.kind = kind;
        for (size_t i = 0; name[i] != 0; ++i)
            n.name[i] = name[i];
        parent.AddChild(&n);
        return n;
    }
    // The section's heading is a row too: section(2, 1) takes three row heights, section(2) only
    // one until it is expanded.
    StatRowNode& section(int32_t rows, uint8_t expanded = 0) {
        StatRowNode& s = row(root, StatRowCounts, u"Tool");
        s.expanded = expanded;
        for (int32_t r = 0; r < rows; ++r)
            row(s, StatRowValue, u"Count");
        return s;
    }
    // Layout() comes first, so that the table follows the body's new extent. Repeat this after
    // adding sections; a click that toggles one updates the rectangles without it.
    void laidOut() {
        body().Layout();
        table->FollowBody();
    }
    static PegPoint middle(const PegRect& r) {
        return PegPoint{int16_t(r.left + r.Width() / 2), int16_t(r.top + r.Height() / 2)};
    }
    void drag(int32_t x, int32_t y0, int32_t y1) {
        kit.pressAt(x, y0);
        kit.moveTo(x, y0); // the first move marks the anchor
        kit.moveTo(x, y1);
        kit.releaseAt(x, y1);
    }

    // In steps that start inside the window.
    void dragUp(int32_t by) {
        // With by = 200 the first drag runs from 200 to 50 and the second from 100 to 50, so each
        // press lands between the window's edges at 40 and 239.
        for (; by > 0; by -= 150)
            drag(200, 50 + std::min(by, 150), 50);
    }

    // Declared first, so the harness exists before the screen and table are built and outlives the
    // other members.
    ToolkitHarness kit;
    ScreenLog* screen = new ScreenLog;
    AdvStatTableWnd* table = new AdvStatTableWnd(kWindow, kTableId, kFrameNone);
    StatRowNode root{32};
    std::vector<std::unique_ptr<StatRowNode>> nodes;
};

TEST_F(AdvStatTableTest, RowsShareTheirBordersAndTheBodyEndsAtTheLastVisibleRow) {
    const int32_t h = rowHeight();
    StatRowNode& a = section(2, 1);
    StatRowNode& b = section(1);
    laidOut();
    // Each top equals the bottom of the row above, so n rows span n * h plus one border line, not
    // n * (h + 1) pixels.
    EXPECT_EQ(a.rect, PegRect(0, 40, 400, 40 + h));
    EXPECT_EQ(a.GetChildNode(0)->rect, PegRect(0, 40 + h, 400, 40 + 2 * h));
    EXPECT_EQ(a.GetChildNode(1)->rect.bottom, 40 + 3 * h);
    EXPECT_EQ(b.rect.top, 40 + 3 * h);
    EXPECT_EQ(body().Rect().bottom, 40 + 4 * h);
}

TEST_F(AdvStatTableTest, ASectionTogglesOnReleaseAndOneWithoutRowsIgnoresPresses) {
    StatRowNode& withRows = section(2);
    StatRowNode& empty = section(0);
    laidOut();
    // The point stays good for the second click, because the rows open below the heading and leave
    // it in place. The empty section does move, so its point is taken only after the collapse.
    const PegPoint p = middle(withRows.rect);
    kit.pressAt(p.x, p.y);
    EXPECT_EQ(withRows.expanded, 0) << "nothing happens on the press";
    kit.releaseAt(p.x, p.y);
    EXPECT_EQ(withRows.expanded, 1);
    EXPECT_EQ(empty.rect.top, withRows.rect.top + 3 * rowHeight()) << "its rows came in between";
    kit.clickAt(p.x, p.y);
    EXPECT_EQ(withRows.expanded, 0);

    const PegPoint q = middle(empty.rect);
    kit.clickAt(q.x, q.y);
    EXPECT_EQ(empty.expanded, 0);

    FrameScreen frame;
    frame.draw(table);
    const PegRect withIcon = AdvStatTableInternal::ExpanderRect(withRows);
    const PegRect noIcon = AdvStatTableInternal::ExpanderRect(empty);
    // 0x18C3 is the table's ground, so any other colour at this spot means an icon was drawn
    // there. The section without rows must show bare ground.
    EXPECT_NE(frame.at(withIcon.left + 7, withIcon.top + 7), 0x18C3);
    EXPECT_EQ(frame.at(noIcon.left + 7, noIcon.top + 7), 0x18C3);
}

TEST_F(AdvStatTableTest, AnArrowPressRunsItsActionUnlessItBecameADrag) {
    StatRowNode& s = section(0, 1);
    StatRowNode& action = row(s, StatRowAction, u"Time (ms)");
    action.action = countAction;
    laidOut();
    // Five pixels still count as a press and six make a drag. The axes are judged separately: (5,
    // -5) is about 7 pixels away in a straight line, yet still runs the action. The closing (0, 0)
    // shows that the drags before it leave nothing behind.
    const struct {
        int32_t dx, dy;
        int runs;
    } cases[] = {{0, 5, 1}, {5, -5, 1}, {0, 6, 0}, {-6, 0, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        gActions = 0;
        const PegPoint p = middle(AdvStatTableInternal::ArrowButtonRect(action));
        kit.pressAt(p.x, p.y);
        kit.moveTo(p.x + c.dx, p.y + c.dy);
        kit.releaseAt(p.x + c.dx, p.y + c.dy);
        EXPECT_EQ(gActions, c.runs) << c.dx << ", " << c.dy;
        EXPECT_EQ(s.expanded, 1) << "the arrow does not toggle its section";
    }
}

TEST_F(AdvStatTableTest, DragsStayWithinTheWindow) {
    section(1);
    section(1);
    laidOut();
    drag(200, 100, 40);
    EXPECT_EQ(body().Rect().top, 40) << "a body shorter than the window cannot go up";
    drag(200, 60, 150);
    EXPECT_EQ(body().Rect().top, 40) << "nor down";

    // Twenty collapsed sections make the body taller than the window, which the scrolling checks
    // below depend on.
    for (int32_t i = 0; i < 18; ++i)
        section(1);
    laidOut();
    ASSERT_GT(body().Rect().Height(), kWindow.Height());
    // A move of -30 takes the top from 40 to 10. The next one, +140, would put it at 150, but is
    // held at 40.
    drag(200, 200, 170);
    EXPECT_EQ(body().Rect().top, 10);
    EXPECT_NE(table->VerticalBar(), nullptr);
    drag(200, 60, 200);
    EXPECT_EQ(body().Rect().top, 40) << "down stops with the top at the window's top";
    // Each drag asks for 185 pixels up; together they ask for more than the body has left, so the
    // limit decides where it stops.
    drag(200, 230, 45);
    drag(200, 230, 45);
    drag(200, 230, 45);
    EXPECT_EQ(body().Rect().bottom, kWindow.bottom) << "up stops at the window's bottom";
}

TEST_F(AdvStatTableTest, AnExpandedSectionIsBroughtIntoView) {
    const int32_t h = rowHeight();
    section(1);
    StatRowNode& tall = section(12);
    for (int32_t i = 0; i < 8; ++i)
        section(1);
    StatRowNode& last = section(3);
    laidOut();
    // Scrolled to the end: the last section is the window's last row.
    drag(200, 230, 45);
    drag(200, 230, 45);
    ASSERT_EQ(last.rect.bottom, kWindow.bottom);
    // The last heading sits at the window's bottom, so its three new rows open out of sight and
    // the body has to move up by 3 * h to show them.
    kit.clickAt(200, last.rect.top + h / 2);
    ASSERT_EQ(last.expanded, 1);
    EXPECT_EQ(last.GetChildNode(2)->rect.bottom, kWindow.bottom)
        << "its last row ends at the window's bottom";

    // A section taller than the window at the window's top is aligned at its
    // top; starting inside, its end goes to the bottom.
    kit.clickAt(200, last.rect.top + h / 2);
    // Collapsing leaves the body scrolled, so it is first pulled back down to its top. Only then
    // is the distance for dragUp() measured, which is one row height here.
    drag(200, 60, 230);
    drag(200, 60, 230);
    dragUp(tall.rect.top - kWindow.top);
    ASSERT_EQ(tall.rect.top, kWindow.top);
    kit.clickAt(200, tall.rect.top + h / 2);
    ASSERT_EQ(tall.expanded, 1);
    // The heading moves one pixel below the window's top, which leaves the border line above it
    // visible.
    EXPECT_EQ(tall.rect.top - 1, kWindow.top);

    kit.clickAt(200, tall.rect.top + h / 2);
    drag(200, 60, 230);
    drag(200, 60, 230);
    // With one section above it the heading starts a row below the window's top, so there is room
    // to move up and the end is aligned instead, one pixel short of the window's bottom.
    ASSERT_EQ(tall.rect.top, kWindow.top + h);
    kit.clickAt(200, tall.rect.top + h / 2);
    EXPECT_EQ(tall.GetChildNode(11)->rect.bottom + 1, kWindow.bottom);
}

TEST_F(AdvStatTableTest, KeyPixelsShowCountsHighlightGridAndTheRowsFrame) {
    StatRowNode& passing = section(2, 1);
    passing.passed = 1;
    passing.firstCount = 12;
    passing.secondCount = 3;
    StatRowNode& failing = section(1, 1);
    failing.firstCount = 4;
    failing.secondCount = 7;
    StatRowNode& own = section(0);
    own.highlighted = 1;
    own.passed = 1;
    laidOut();
    FrameScreen frame;
    frame.draw(table);

    // Splits the right cell into its two count halves without the borders and the middle column. A
    // cell from 200 to 300 gives m = 250, so the halves are 201 to 249 and 251 to 299.
    auto parts = [](const StatRowNode& s, PegRect& first, PegRect& second) {
        const PegRect cell = AdvStatTableInternal::RightCell(s);
        const int32_t m = cell.left + (cell.right - cell.left + 1) / 2;
        first = PegRect(cell.left + 1, cell.top + 1, m - 1, cell.bottom - 1);
        second = PegRect(m + 1, cell.top + 1, cell.right - 1, cell.bottom - 1);
    };
    // Looks for a colour anywhere in the area, since the exact pixels of the digits depend on the
    // font.
    auto holds = [&](const PegRect& r, COLORVAL c) {
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = r.left; x <= r.right; ++x)
                if (frame.at(x, y) == c)
                    return true;
        return false;
    };
    PegRect first, second;
    parts(passing, first, second);
    // Sampled near the half's corner to read the background and not a digit. The half with the
    // coloured background has its digits in 0xFFFF, the other in 0xFFE0; the failing section swaps
    // the two.
    EXPECT_EQ(frame.at(first.left + 2, first.top + 1), 0x0300) << "green behind the first count";
    EXPECT_EQ(frame.at(second.left + 2, second.top + 1), 0x18C3);
    EXPECT_TRUE(holds(first, 0xFFFF));
    EXPECT_FALSE(holds(first, 0xFFE0));
    EXPECT_TRUE(holds(second, 0xFFE0));
    EXPECT_FALSE(holds(second, 0xFFFF));

    parts(failing, first, second);
    EXPECT_EQ(frame.at(second.left + 2, second.top + 1), 0xA000) << "red behind the second count";
    EXPECT_EQ(frame.at(first.left + 2, first.top + 1), 0x18C3);
    EXPECT_TRUE(holds(first, 0xFFE0));
    EXPECT_FALSE(holds(first, 0xFFFF));
    EXPECT_TRUE(holds(second, 0xFFFF));

    const PegRect left = AdvStatTableInternal::LeftCell(own);
    EXPECT_EQ(frame.at(left.left, left.top + 3), 0x4208) << "grid";
    EXPECT_EQ(frame.at(left.left + 2, left.top + 3), 0x000C) << "highlight";

    // The 2-pixel frame around a section's rows: green when it passed.
    const StatRowNode& row0 = *passing.GetChildNode(0);
    // Four pixels down is clear of the top border and the frame's upper edge, so only the frame's
    // side is measured. Column 0 is the grid line, 1 and 2 are the frame, 3 is past it.
    const int32_t y = row0.rect.top + 4;
    EXPECT_EQ(frame.at(row0.rect.left + 1, y), 0x0300);
    EXPECT_EQ(frame.at(row0.rect.left + 2, y), 0x0300);
    EXPECT_NE(frame.at(row0.rect.left + 3, y), 0x0300);
    const StatRowNode& failedRow = *failing.GetChildNode(0);
    EXPECT_EQ(frame.at(failedRow.rect.right - 2, failedRow.rect.top + 4), 0xA000);
    EXPECT_EQ(frame.at(failedRow.rect.left + 1, failedRow.rect.bottom - 1), 0xA000);

    // Below the rows: the ground.
    EXPECT_EQ(frame.at(200, kWindow.bottom - 2), 0x18C3);
}

TEST_F(AdvStatTableTest, AFreshRowHasNotPassedAndCountsZero) {
    // Counts and flag are fields of their own, whatever the value text says.
    StatRowNode fresh(1);
    const char16_t text[] = u"1234567";
    for (size_t i = 0; text[i] != 0; ++i)
        fresh.value[i] = text[i];
    fresh.passed = 1;
    fresh.firstCount = 9;
    fresh.MakeFresh();
    EXPECT_EQ(fresh.passed, 0);
    EXPECT_EQ(fresh.firstCount, 0);
    EXPECT_EQ(fresh.secondCount, 0);
    // A zero in the first place ends the text, so the digits written above no longer show.
    EXPECT_EQ(fresh.value[0], 0);
    EXPECT_EQ(fresh.rect, PegRect(0, 0, 1, 1));
}

} // namespace
