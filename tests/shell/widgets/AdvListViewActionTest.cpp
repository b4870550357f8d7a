/*
 * Drives a list of rows with an action panel the way a finger would, and checks what it reports,
 * where its parts lie and what it draws. Touches go through the harness to the control, whose
 * messages land in the log above it; heard() turns them into tuples and empties the log, so each
 * check sees only what is new. Rectangles are asked from the list itself, which holds the rows,
 * the actions, the ticks and the one open row. Rows and actions have to be in place, and a row
 * open where its panel is meant, before points are computed, because the layout and the 8 pixel
 * shift depend on them. The last test draws on a frame buffer and compares single pixels with the
 * pictures.
 */
#include "shell/widgets/AdvListViewActionCtrl.h"

#include "platform/peg/PegScrollBar.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvSignals.h"
#include "support/FrameScreen.h"
#include "support/ScreenLog.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kId = 2008;
// Message types are spread 16 apart per control id, so this one is 16612 + 16 * 2008 = 48740 and
// the next two follow it. They still fit the 16 bits of a message type.
constexpr uint16_t kChosen = uint16_t(16612 + 16 * kId);
constexpr uint16_t kAction = uint16_t(16613 + 16 * kId);
constexpr uint16_t kRowButton = uint16_t(16614 + 16 * kId);
constexpr uint16_t kNone = 0xFFFF; // the datum while no row is open
// The frame: 360 x 200 pixels.
const PegRect kFrame(20, 40, 379, 239);

struct AdvListViewActionTest : ::testing::Test {
    void SetUp() override {
        kit.pm->Add(screen);
        screen->Add(ctrl);
    }
    AdvListViewActionInternal& list() const { return *ctrl->List(); }
    // Values start at 11, so a row's value cannot be mistaken for its index: row 2 carries 13.
    // Titles run from RowA to RowZ and then repeat. A failed ASSERT leaves only this helper, not
    // the calling test, and then skips the redraw.
    void addRows(int32_t n, bool opensActions = true) {
        for (int32_t i = 0; i < n; ++i) {
            const std::u16string title = u"Row" + std::u16string(1, char16_t(u'A' + i % 26));
            ASSERT_TRUE(list().AddRow(title.c_str(), u"v", 11 + i, opensActions));
        }
        ctrl->Redraw();
    }
    // Drawn 8 pixels right while the frame shows no bar; touched where drawn.
    int32_t shift() const { return ctrl->VerticalBar() == nullptr ? 8 : 0; }
    // A point 40 pixels from the left and halfway down the 26 pixel row. It stays clear of the
    // handle and the row buttons, which lie towards the right end, so the touch counts for the row
    // itself.
    PegPoint inRow(int32_t row) const {
        const PegRect r = list().RowRect(row);
        return PegPoint{int16_t(r.left + 40 + shift()), int16_t(r.top + 13)};
    }
    // The centre of an action, handle or row button, with the same shift as the drawing. The
    // rectangle must be asked for in the state the touch will meet, as opening a row or moving the
    // list changes it.
    PegPoint inRect(const PegRect& r) const {
        return PegPoint{int16_t(r.left + r.Width() / 2 + shift()), int16_t(r.top + r.Height() / 2)};
    }
    void touch(PegPoint p) { kit.clickAt(p.x, p.y); }
    // (type, datum, payload) of what the screen heard since the last call.
    std::vector<std::tuple<uint16_t, uint16_t, int32_t>> heard() {
        // The datum is the index of the open row, or kNone, and the payload says which row, action
        // or button was meant. A row that opens therefore appears in both.
        std::vector<std::tuple<uint16_t, uint16_t, int32_t>> h;
        for (const PegMessage& m : screen->messages)
            h.emplace_back(m.type, m.datum, m.payload.value);
        screen->messages.clear();
        return h;
    }

    // Members are built in the order they are declared, so the harness stands before the log and
    // the control are created. SetUp then joins them: the log goes under the manager and the
    // control under the log.
    ToolkitHarness kit;
    ScreenLog* screen = new ScreenLog;
    AdvListViewActionCtrl* ctrl = new AdvListViewActionCtrl(kFrame, kId);
};

using Heard = std::vector<std::tuple<uint16_t, uint16_t, int32_t>>;

TEST_F(AdvListViewActionTest, FullListAndPanelRefuseInsteadOfOverwriting) {
    for (int32_t i = 0; i < kListMaxRows; ++i)
        ASSERT_TRUE(list().AddRow(u"t", u"v", i, false)) << i;
    // The 129th row is refused as a whole: the count stays at 128, row 127 keeps its text and
    // value, and 999 cannot be found. A caller has to look at the result, since nothing else tells
    // it that the row was dropped.
    EXPECT_FALSE(list().AddRow(u"129th", u"x", 999, false));
    EXPECT_EQ(list().RowCount(), 128);
    EXPECT_EQ(std::u16string(list().RowTitle(127)), u"t") << "the last row is kept";
    EXPECT_EQ(list().GetRowValue(127), 127);
    EXPECT_EQ(list().FindRowByValue(999), -1);

    // The actions have a limit of their own, 16, which is independent of the rows already filled
    // in.
    for (int32_t i = 0; i < kListMaxActions; ++i)
        ASSERT_TRUE(list().AddAction(u"a")) << i;
    EXPECT_FALSE(list().AddAction(u"17th"));
    EXPECT_EQ(list().ActionCount(), 16);
    EXPECT_EQ(std::u16string(list().ActionLabel(15)), u"a");
}

TEST_F(AdvListViewActionTest, TextsAreCutToTheirFields) {
    const std::u16string longText(200, u'm');
    // A row is refused only when both texts are null. With a value text alone it is taken, and its
    // title then reads as an empty string rather than null.
    EXPECT_FALSE(list().AddRow(nullptr, nullptr, 1, false)) << "a row needs a text";
    ASSERT_TRUE(list().AddRow(longText.c_str(), longText.c_str(), 1, false));
    ASSERT_TRUE(list().AddRow(nullptr, u"only a value", 2, false));
    ASSERT_TRUE(list().AddAction(longText.c_str()));
    list().SetTickedTexts(longText.c_str(), longText.c_str());
    // The fields keep 63 characters of a title, 15 of a value text and 31 of an action label.
    // Longer text is cut without an error, so AddRow still returns true for 200 characters.
    EXPECT_EQ(std::u16string(list().RowTitle(0)), longText.substr(0, 63));
    EXPECT_EQ(std::u16string(list().RowValueText(0)), longText.substr(0, 15));
    EXPECT_EQ(std::u16string(list().RowTitle(1)), u"");
    EXPECT_EQ(std::u16string(list().ActionLabel(0)), longText.substr(0, 31));

    // The setters called on the control cut at the same lengths as AddRow does.
    ctrl->SetRowText(1, longText.c_str());
    ctrl->SetRowValueText(1, longText.c_str());
    EXPECT_EQ(std::u16string(list().RowTitle(1)), longText.substr(0, 63));
    EXPECT_EQ(std::u16string(list().RowValueText(1)), longText.substr(0, 15));
    // With two rows, index 2 is the first one outside and -1 lies before the start. Both setters
    // ignore such an index, and GetRowValue answers -1 for it.
    ctrl->SetRowText(2, u"outside");
    ctrl->SetRowValueText(-1, u"outside");
    EXPECT_EQ(ctrl->GetRowValue(2), -1);
    ctrl->ClearRowValueTexts();
    EXPECT_EQ(std::u16string(list().RowValueText(0)), u"");
    EXPECT_EQ(std::u16string(list().RowValueText(1)), u"");
}

TEST_F(AdvListViewActionTest, RowsActionsAndRowButtonsLieWhereTheLayoutPutsThem) {
    addRows(4);
    for (int32_t i = 0; i < 3; ++i)
        list().AddAction(u"act");
    // Rows are 26 pixels apart, and the first begins at the top of the frame. They run from 3
    // pixels inside the frame's left edge (20 + 3) to 19 pixels inside its right edge (379 - 19).
    EXPECT_EQ(list().RowRect(0), PegRect(23, 40, 360, 65));
    EXPECT_EQ(list().RowRect(1), PegRect(23, 66, 360, 91));
    // Three actions, two to a line, need two lines of 20. The list reserves this height while
    // every row is still closed, so opening a row does not change its size: 40 + 104 + 40 + 4 =
    // 188.
    EXPECT_EQ(list().Rect().bottom, 40 + 4 * 26 + 2 * 20 + 4) << "room for one panel";

    list().OpenRow(1);
    // Actions (360 - 65) / 2 = 147 wide; the first two on the right.
    EXPECT_EQ(list().ActionRect(0), PegRect(201, 94, 347, 113));
    EXPECT_EQ(list().ActionRect(1), PegRect(201, 114, 347, 133));
    EXPECT_EQ(list().ActionRect(2), PegRect(49, 94, 195, 113));
    // Row 2 would begin at 92 with everything closed. The open panel pushes it down by two lines
    // of 20 and 5 pixels of margin, to 137.
    EXPECT_EQ(list().RowRect(2).top, 94 + 2 * 20 + 3);

    // Right to left from the row's end, 35 wide and 6 apart.
    const int32_t ends[] = {319, 278, 237, 196};
    for (int32_t b = 1; b <= 4; ++b)
        EXPECT_EQ(list().RowButtonRect(1, b), PegRect(ends[b - 1] - 34, 68, ends[b - 1], 87)) << b;
    // Buttons are numbered from 1 to 4, and a number outside that gives an empty rectangle.
    EXPECT_EQ(list().RowButtonRect(1, 5), PegRect());
    EXPECT_EQ(list().HandleRect(1), PegRect(326, 66, 361, 66 + 25 - 1));
    // The handle is 25 pixels high on the open row but 26 on the others while a row is open, like
    // the pictures drawn there.
    EXPECT_EQ(list().HandleRect(0), PegRect(326, 40, 361, 40 + 26 - 1)) << "another row is open";
}

// A touch that moves up to 5 pixels still reports its row; one pixel
// more is a drag.
TEST_F(AdvListViewActionTest, FivePixelsStillTouchSixDrag) {
    addRows(3, false);
    const struct {
        int32_t dx, dy;
        bool touch;
    } cases[] = {{5, 0, true},  {0, 5, true},   {-5, -5, true}, {6, 0, false},
                 {0, 6, false}, {-6, 2, false}, {3, -6, false}};
    for (const auto& c : cases) {
        // The point is computed anew for each case, though a drag cannot have moved these three
        // rows: they fit the frame. Each axis is judged on its own, so 5 left together with 5 up
        // is still a touch, while 3 and -6 is a drag.
        const PegPoint p = inRow(1);
        kit.pressAt(p.x, p.y);
        kit.moveTo(p.x + c.dx, p.y + c.dy);
        kit.releaseAt(p.x + c.dx, p.y + c.dy);
        // These rows were added without actions, so a touch reports row 1 but opens nothing, and
        // the datum stays kNone.
        EXPECT_EQ(heard(), (c.touch ? Heard{{kChosen, kNone, 1}} : Heard{}))
            << c.dx << ", " << c.dy;
    }
}

TEST_F(AdvListViewActionTest, DragMovesTheListWithinItsHomeAndTheBarFollows) {
    addRows(20);
    ASSERT_NE(ctrl->VerticalBar(), nullptr);
    // Twenty rows of 26, one panel line of 20 kept even though no action was added, and 5 pixels
    // of margin make 545. That is more than the 200 of the frame, so there is a bar and no shift.
    const int32_t height = 20 * 26 + 20 + 4 + 1;
    EXPECT_EQ(list().Rect().Height(), height);
    // Down at the first point, then moves through the others.
    const auto drag = [&](std::initializer_list<int32_t> ys) {
        kit.pressAt(200, *ys.begin());
        for (auto y = ys.begin() + 1; y != ys.end(); ++y)
            kit.moveTo(200, *y);
        kit.releaseAt(200, *(ys.end() - 1));
    };
    // The first move only marks where the drag starts: 140 -> 100 -> 50.
    drag({150, 140, 100, 50});
    EXPECT_EQ(list().Rect().top, 40 - 90);
    EXPECT_EQ(ctrl->VerticalBar()->Value(), 90);
    EXPECT_EQ(list().RowRect(0).top, 40 - 90) << "the rows go along";
    EXPECT_EQ(heard(), Heard{}) << "a drag chooses nothing";

    // The drag asks for 334 pixels up, but only 255 are left before the bottom meets the frame's.
    // The top ends at 239 - 545 + 1 = -305, and the bar shows 40 + 305 = 345.
    drag({235, 234, -100}); // moves go on outside the frame
    EXPECT_EQ(list().Rect().bottom, 239) << "the bottom stops at the home bottom";
    EXPECT_EQ(list().Rect().top, 239 - height + 1);
    EXPECT_EQ(ctrl->VerticalBar()->Value(), height - 200);

    // From -305 the drag of 354 pixels down would reach 49, so it is held at 40.
    drag({45, 46, 400});
    EXPECT_EQ(list().Rect().top, 40) << "the top stops at the home top";
    EXPECT_EQ(ctrl->VerticalBar()->Value(), 0);

    // The bar moves the list too.
    PegMessage scroll(kMsgVerticalScroll, 0, ctrl);
    // The payload is the wanted offset from the home position, not a step: 30 puts the list's top
    // at 40 - 30.
    scroll.payload.value = 30;
    ctrl->Message(scroll);
    EXPECT_EQ(list().RowRect(0).top, 40 - 30);
}

TEST_F(AdvListViewActionTest, ShortListCannotBeDragged) {
    // Two rows and the reserved panel line come to 77 pixels, well within the 200 of the frame.
    // The home range leaves no room to move, whichever way the finger goes.
    addRows(2);
    kit.pressAt(200, 60);
    for (int32_t y : {62, 100, 20, 0})
        kit.moveTo(200, y);
    kit.releaseAt(200, 0);
    EXPECT_EQ(list().Rect().top, 40);
}

TEST_F(AdvListViewActionTest, TouchingARowOpensReportsOrClosesIt) {
    list().AddRow(u"opens", u"", 5, true);
    list().AddRow(u"reports", u"", 6, false);
    list().AddRow(u"opens too", u"", 7, true);
    list().AddAction(u"Load");
    ctrl->Redraw();
    touch(inRow(0));
    EXPECT_EQ(list().OpenRowIndex(), 0);
    EXPECT_EQ(heard(), (Heard{{kChosen, 0, 0}}));
    // Row 1 has no actions to open. Its message still names row 0 as the open row in the datum,
    // while the payload tells which row was touched.
    touch(inRow(1));
    EXPECT_EQ(heard(), (Heard{{kChosen, 0, 1}})) << "reported, the open row stays";
    EXPECT_EQ(list().OpenRowIndex(), 0);
    touch(inRow(2));
    EXPECT_EQ(heard(), (Heard{{kChosen, 2, 2}})) << "another row opens";
    touch(inRow(2));
    // Closing is reported as a choice of nothing: no open row, and -1 in place of a row index.
    EXPECT_EQ(heard(), (Heard{{kChosen, kNone, -1}})) << "touching the open row closes it";
    EXPECT_EQ(list().OpenRowIndex(), -1);
}

TEST_F(AdvListViewActionTest, ActionReleasedOnItsButtonIsUsedAndClosesTheRow) {
    addRows(3);
    list().AddAction(u"Start Running");
    list().AddAction(u"Set as Startup");
    touch(inRow(1));
    heard();
    // Both points are taken while row 1 is open, because the action rectangles lie under the open
    // row.
    const PegPoint a1 = inRect(list().ActionRect(1));
    const PegPoint a0 = inRect(list().ActionRect(0));
    kit.pressAt(a1.x, a1.y);
    // Press and release have to meet the same button. A finger that slides to another one cancels
    // the action, sends nothing and leaves the row open for a second try.
    kit.releaseAt(a0.x, a0.y);
    EXPECT_EQ(heard(), Heard{}) << "released on another button";
    EXPECT_EQ(list().OpenRowIndex(), 1);
    touch(a1);
    EXPECT_EQ(heard(), (Heard{{kAction, 1, 1}}));
    EXPECT_EQ(list().OpenRowIndex(), -1);
}

TEST_F(AdvListViewActionTest, TickModeAsksTheCallbackAndTicksOrUnticks) {
    addRows(3);
    list().AddAction(u"Delete");
    list().SetTickedTexts(u"Deleted", u"Undo Delete");
    list().SetTickMode(true);
    std::vector<std::pair<int32_t, int32_t>> asked;
    bool agree = true;
    // The callback gets the row's value and the count of ticks there would be if it agreed. The
    // second call therefore passes 2 although only one row is ticked, and its refusal leaves the
    // count at 1.
    list().SetTickCallback([&](int32_t value, int32_t count) {
        asked.emplace_back(value, count);
        return agree;
    });
    const auto useAction = [&](int32_t row) {
        touch(inRow(row));
        touch(inRect(list().ActionRect(0)));
    };
    useAction(2);
    EXPECT_TRUE(list().IsRowTicked(2));
    EXPECT_EQ(list().OpenRowIndex(), -1) << "a ticked row closes";
    EXPECT_EQ(heard(), (Heard{{kChosen, 2, 2}, {kAction, 2, 0}}));
    agree = false;
    useAction(0);
    EXPECT_FALSE(list().IsRowTicked(0));
    EXPECT_EQ(list().OpenRowIndex(), 0) << "a refused row stays open";
    EXPECT_EQ(heard(), (Heard{{kChosen, 0, 0}, {kAction, 0, 0}}))
        << "the action is told either way";
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{13, 1}, {11, 2}}));
    EXPECT_EQ(list().CountChecked(), 1);
    EXPECT_EQ(list().GetCheckedValue(0), 13);
    EXPECT_EQ(list().GetCheckedValue(1), -1);

    agree = true;
    // Row 0 is still open after the refusal, so its action can be touched again without opening
    // the row first.
    touch(inRect(list().ActionRect(0)));
    // Row 2 was ticked first, yet row 0 is listed first: the index counts ticked rows from the top
    // of the list, not in the order of ticking. An index past the last ticked row gives -1.
    EXPECT_EQ(list().GetCheckedValue(0), 11) << "in row order";
    EXPECT_EQ(list().GetCheckedValue(1), 13);
    // The ticked row offers to undo, and undoing asks nobody.
    list().OpenRow(2);
    kit.redraw();
    EXPECT_NE(kit.screen.Text(u"Undo Delete"), nullptr);
    asked.clear();
    touch(inRect(list().ActionRect(0)));
    EXPECT_FALSE(list().IsRowTicked(2));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(list().CountChecked(), 1);

    list().SetTickMode(false);
    // Outside tick mode both queries answer -1, so a caller can tell "not ticking" from "nothing
    // ticked", which would be 0.
    EXPECT_EQ(list().CountChecked(), -1) << "row 0 is still marked";
    EXPECT_EQ(list().GetCheckedValue(0), -1);
}

TEST_F(AdvListViewActionTest, ClearLeavesAnEmptyListWithoutTicks) {
    addRows(20);
    list().AddAction(u"Delete");
    list().SetTickMode(true);
    list().SetTickedTexts(u"Deleted", u"Undo");
    int32_t calls = 0;
    // The callback agrees whenever it is asked and counts the calls. Any call after Clear would
    // show in the count.
    list().SetTickCallback([&](int32_t, int32_t) { return ++calls > 0; });
    // The list is dragged 90 pixels up first, so that Clear has a position to undo.
    kit.pressAt(200, 200);
    kit.moveTo(200, 190);
    kit.moveTo(200, 100);
    kit.releaseAt(200, 100);
    ctrl->Clear();
    EXPECT_EQ(list().RowCount(), 0);
    EXPECT_EQ(list().ActionCount(), 0);
    EXPECT_EQ(list().CountChecked(), -1);
    EXPECT_EQ(list().Rect().top, 40) << "back home";
    EXPECT_EQ(ctrl->VerticalBar(), nullptr);
    // The list is filled again to show that nothing of the earlier setup is left. With no callback
    // set, the tick is made without asking, and the row's earlier ticked text is not drawn.
    addRows(1);
    list().AddAction(u"Delete");
    list().SetTickMode(true);
    touch(inRow(0));
    touch(inRect(list().ActionRect(0)));
    EXPECT_EQ(calls, 0) << "no callback is left";
    EXPECT_TRUE(list().IsRowTicked(0));
    kit.redraw();
    EXPECT_EQ(kit.screen.Text(u"Deleted"), nullptr) << "the ticked texts are gone";
}

TEST_F(AdvListViewActionTest, RowButtonModeOpensByTheHandleAndTellsTheButtons) {
    addRows(3);
    list().SetRowButtonMode(true);
    list().SetShowRowButtons(true);
    // In this mode touching a row only reports it, even though the rows were added as opening
    // ones. Opening is left to the handle, and the datum stays kNone.
    touch(inRow(1));
    EXPECT_EQ(heard(), (Heard{{kChosen, kNone, 1}})) << "the row chosen";
    touch(inRect(list().HandleRect(1)));
    EXPECT_EQ(list().OpenRowIndex(), 1);
    EXPECT_EQ(heard(), Heard{}) << "opening by the handle tells nobody";

    for (int32_t b = 1; b <= 4; ++b) {
        touch(inRect(list().RowButtonRect(1, b)));
        EXPECT_EQ(heard(), (Heard{{kRowButton, 1, b}})) << "button " << b << " and nothing else";
    }
    const PegPoint held = inRect(list().RowButtonRect(1, 3));
    kit.pressAt(held.x, held.y);
    // The button is 20 pixels high and is held at its middle, so 30 pixels lower lies well outside
    // it.
    kit.releaseAt(held.x, held.y + 30);
    EXPECT_EQ(heard(), Heard{}) << "released elsewhere";

    touch(inRow(1));
    EXPECT_EQ(heard(), (Heard{{kChosen, 1, 1}})) << "the open row chosen";
    touch(inRow(0));
    EXPECT_EQ(heard(), Heard{}) << "another row only closes the open one";
    EXPECT_EQ(list().OpenRowIndex(), -1);
    list().OpenRow(2);
    touch(inRect(list().HandleRect(0)));
    EXPECT_EQ(list().OpenRowIndex(), -1) << "any handle closes the open row";
}

// The sensors screen swaps sensors by position: the row's texts move, its
// value (the position) stays, and the open row goes with its sensor.
TEST_F(AdvListViewActionTest, MovingARowSwapsItsTextsAndTheOpenRowFollows) {
    // Values are single digits on purpose, since rows() below turns each into one character by
    // adding it to u'0'.
    list().AddRow(u"Area1", u"Area", 1, false);
    list().AddRow(u"Match1", u"Match", 2, false);
    list().AddRow(u"Sort1", u"Sort", 3, false);
    list().OpenRow(1);
    list().MoveRowUp(1);
    const auto rows = [&] {
        std::vector<std::u16string> r;
        for (int32_t i = 0; i < list().RowCount(); ++i)
            r.push_back(std::u16string(list().RowTitle(i)) + u"/" + list().RowValueText(i) + u"/" +
                        char16_t(u'0' + list().GetRowValue(i)));
        return r;
    };
    EXPECT_EQ(rows(),
              (std::vector<std::u16string>{u"Match1/Match/1", u"Area1/Area/2", u"Sort1/Sort/3"}));
    EXPECT_EQ(list().OpenRowIndex(), 0);
    // The open row is carried along both times, from 0 to 1 and then to 2, and its value becomes
    // 1, 2 and 3 in turn because values belong to positions.
    list().MoveRowDown(0);
    list().MoveRowDown(1);
    EXPECT_EQ(rows(),
              (std::vector<std::u16string>{u"Area1/Area/1", u"Sort1/Sort/2", u"Match1/Match/3"}));
    EXPECT_EQ(list().OpenRowIndex(), 2);
    const std::vector<std::u16string> before = rows();
    // The first row cannot go up, the last cannot go down, and row 3 does not exist. Each call
    // leaves the texts as they were.
    list().MoveRowUp(0);
    list().MoveRowDown(2);
    list().MoveRowUp(3);
    EXPECT_EQ(rows(), before) << "no neighbour there";
}

TEST_F(AdvListViewActionTest, OpeningARowScrollsItIntoView) {
    addRows(20);
    list().AddAction(u"Load");
    list().OpenRow(10);
    // The row and its panel (one line: 20 + 5), a pixel more, end at the
    // frame's bottom.
    EXPECT_EQ(list().RowRect(10).bottom + 1 + 25, 239);
    EXPECT_EQ(ctrl->VerticalBar()->Value(), 40 - list().Rect().top);
    list().OpenRow(0);
    EXPECT_EQ(list().Rect().top, 40) << "the first row at the top, no further";
    EXPECT_EQ(ctrl->VerticalBar()->Value(), 0);
    list().OpenRow(25);
    EXPECT_EQ(list().OpenRowIndex(), 0) << "outside the list";

    // A closed row needs no room for a panel.
    list().ScrollToRow(15);
    // Row 0 is still open above, so its panel of 25 counts in the position of row 15. Scrolling
    // alone opens and closes nothing, and an index outside the list does not move it.
    EXPECT_EQ(list().RowRect(15).bottom + 1, 239);
    EXPECT_EQ(list().OpenRowIndex(), 0);
    list().ScrollToRow(-1);
    EXPECT_EQ(list().RowRect(15).bottom + 1, 239);
}

TEST_F(AdvListViewActionTest, TextsTakeTheColoursOfTheirState) {
    list().AddRow(u"RowA", u"v", 1, true);
    list().AddRow(u"RowB", u"w", 2, true);
    list().AddRow(u"RowC", u"x", 13, true);
    list().AddAction(u"Delete");
    list().SetTickedTexts(u"Deleted", u"Undo Delete");
    list().SetTickMode(true);
    touch(inRow(2));
    touch(inRect(list().ActionRect(0)));
    ASSERT_TRUE(list().IsRowTicked(2));
    const COLORVAL yellow = 0xFFE0, white = 0xFFFF, grey = 0x8410;
    const auto colour = [&](const std::u16string& text) {
        const DrawnText* t = kit.screen.Text(text);
        // A text that was not drawn gives -1, which no 16 bit colour can equal, so it cannot pass
        // for black.
        return t != nullptr ? int32_t(t->color) : -1;
    };
    // No row open: yellow titles with white numbers, a ticked row white.
    kit.redraw();
    // The number before the title is the row's value, not its position: the third row shows 13.
    // One digit is followed by three spaces, two digits by one.
    EXPECT_EQ(colour(u"1   RowA"), yellow);
    EXPECT_EQ(colour(u"1"), white) << "the number drawn again";
    EXPECT_EQ(colour(u"13 RowC"), white);
    EXPECT_EQ(colour(u"Deleted"), white);
    EXPECT_EQ(colour(u"w"), white);
    // Row 0 open: it stays yellow, the others grey.
    list().OpenRow(0);
    kit.redraw();
    EXPECT_EQ(colour(u"1   RowA"), yellow);
    EXPECT_EQ(colour(u"2   RowB"), grey);
    EXPECT_EQ(colour(u"13 RowC"), grey);
    EXPECT_EQ(colour(u"Deleted"), white) << "a ticked value text is always white";
    EXPECT_EQ(colour(u"Delete"), yellow);
    EXPECT_EQ(colour(u"w"), grey);
    const DrawnText* first = kit.screen.Text(u"v");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->color, white) << "the open row's value";
    EXPECT_EQ(first->font, &kLatinFont12);
    // Value texts end 15 pixels inside the row's right edge at 360. The text's width is taken off
    // to get its start, and the shift of 8 is added as there is no bar.
    EXPECT_EQ(first->at.x, 360 - 15 - TextWidth(u"v", &kLatinFont12) + 8);

    list().SetNumbered(false);
    list().SetRowText(1, u"\u30C6\u30B9\u30C8");
    kit.redraw();
    ASSERT_NE(kit.screen.Text(u"RowA"), nullptr);
    EXPECT_EQ(kit.screen.Text(u"RowA")->font, &kLatinFont17);
    ASSERT_NE(kit.screen.Text(u"\u30C6\u30B9\u30C8"), nullptr);
    // The font is chosen for each text: this title lies outside the Latin characters and takes the
    // wide font, while RowA beside it keeps the Latin one.
    EXPECT_EQ(kit.screen.Text(u"\u30C6\u30B9\u30C8")->font, WideFont());
}

TEST_F(AdvListViewActionTest, PicturesHaveTheirSizes) {
    const struct {
        const PegBitmap& picture;
        int32_t width, height;
    } cases[] = {
        {kListRow, 272, 25},
        {kListRowPressed, 272, 25},
        {kListHandleClosed, 35, 25},
        {kListHandleOpen, 35, 25},
        {kListHandleOther, 35, 26},
        {kListDeleteButton, 35, 20},
        {kListRenameButtonPressed, 35, 20},
        {kListDownButton, 35, 20},
        {kListUpButtonPressed, 35, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.picture.width, c.width);
        EXPECT_EQ(c.picture.height, c.height);
    }
}

// On the frame buffer: without a bar everything is drawn 8 pixels right,
// the row pictures stretched to the row, the open row's area lighter; a
// touch lands where the thing is drawn.
TEST_F(AdvListViewActionTest, FrameShowsTheRowsEightPixelsRightWithoutABar) {
    FrameScreen frame;
    addRows(3);
    list().SetRowButtonMode(true);
    list().SetShowRowButtons(true);
    list().OpenRow(1);
    frame.draw(kit.pm);
    const auto pixel = [](const PegBitmap& b, int32_t x, int32_t y) {
        // Picture pixels are read as 16 bit colours, row after row without padding, so (x, y) lies
        // at y * width + x.
        return reinterpret_cast<const uint16_t*>(b.pixels)[y * b.width + x];
    };
    const PegRect r0 = list().RowRect(0);
    EXPECT_EQ(frame.at(r0.left + 7, r0.top + 5), 0x18C3) << "left of the shifted row";
    EXPECT_EQ(frame.at(r0.left + 8, r0.top + 5), pixel(kListRow, 0, 5));
    // The row picture (360 - 22 = 338 wide) ends where the handle begins.
    const PegRect h1 = list().HandleRect(1);
    EXPECT_EQ(frame.at(h1.left + 8, h1.top + 3), pixel(kListHandleOpen, 0, 3));
    EXPECT_EQ(frame.at(list().HandleRect(0).left + 8, r0.top + 25), pixel(kListHandleOther, 0, 25));
    EXPECT_EQ(frame.at(21 + 8, list().RowRect(1).bottom + 2), 0x3186) << "the open row's area";
    const PegRect b2 = list().RowButtonRect(1, 2);
    EXPECT_EQ(frame.at(b2.left + 8, b2.top), pixel(kListRenameButton, 0, 0));

    // The drawn button 2 reaches over where button 1 would lie unshifted.
    kit.clickAt(b2.right + 8, b2.top + 5);
    EXPECT_EQ(heard(), (Heard{{kRowButton, 1, 2}}));

    // A narrower frame: new pictures, the list at its new home.
    ctrl->Resize(PegRect(0, 30, 299, 229));
    EXPECT_EQ(list().HomeTop(), 30);
    EXPECT_EQ(list().HomeBottom(), 229);
    list().SetRowButtonMode(false);
    frame.draw(kit.pm);
    const PegRect n0 = list().RowRect(0);
    EXPECT_EQ(n0, PegRect(3, 30, 280, 55));
    // Without the row button mode the picture covers the whole row. Its last column, 271, is
    // therefore found at the row's right edge although the row is 278 wide, and the background
    // begins one pixel further.
    EXPECT_EQ(frame.at(n0.right + 8, n0.top + 5), pixel(kListRow, 271, 5));
    EXPECT_EQ(frame.at(n0.right + 9, n0.top + 5), 0x18C3);
}

} // namespace
