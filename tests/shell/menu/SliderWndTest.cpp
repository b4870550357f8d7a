/*
 * Tests the slider panel: how times are worded, where its step buttons and value text stand, what
 * each mode sets, when changes are reported and where stray pointer input goes. The panel's zoom
 * slider holds a coarse and a zoomed slider, and several checks require the two to agree. The
 * SliderPanel fixture puts a panel on kit.pm and links a recording image pane behind it. Tests set
 * a mode first, then a step or value, and then act through clicks and drags or direct calls.
 */
#include "shell/menu/SliderWnd.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the change callback is a lambda without captures; the fixture sets it to 0 for
// each test.
int gCallbacks = 0;

// What the image pane below the panel was handed.
struct ImagePane : PegThing {
    // Returns 0 without passing anything on, so types lists just what the panel handed over.
    int Message(const PegMessage& m) override {
        types.push_back(m.type);
        return 0;
    }
    std::vector<uint16_t> types;
};
ImagePane* gPane = nullptr;

struct SliderPanel : ::testing::Test {
    SliderPanel() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        gCallbacks = 0;
        gPane = &pane;
        HomeLinks links;
        links.imagePane = [] { return static_cast<PegThing*>(gPane); };
        SetHomeLinks(links);
        kit.pm->Add(panel);
    }
    // Runs before the members are destroyed, so the link is gone before the pane it leads to.
    ~SliderPanel() override { SetHomeLinks(HomeLinks()); }

    AdvSliderCtrl& coarse() { return *panel->ZoomSlider()->Coarse(); }
    AdvSliderCtrl& zoomed() { return *panel->ZoomSlider()->Zoomed(); }
    std::u16string shown() { return panel->ValueText()->Text(); }
    // Five pixels in from the corner is well inside the step buttons, which are 25 by 25.
    void click(PegThing* button) {
        kit.clickAt(button->Rect().left + 5, button->Rect().top + 5);
    }

    ToolkitHarness kit;
    ImagePane pane;
    SliderWnd* panel = new SliderWnd;
};

TEST(SliderTimeTest, TimesReadAsTheirFormatsSay) {
    // The values sit on both sides of each change of wording. The largest unit is not folded
    // further: 3723004 ms is 62 * 60000 + 3 * 1000 + 4 and stays at 62 minutes, and 90061 s is 25
    // * 3600 + 60 + 1 and stays at 25 hours.
    struct Case {
        int32_t value, format;
        const char16_t* text;
    } cases[] = {
        {0, kTimeMilliseconds, u"0 ms"},
        {999, kTimeMilliseconds, u"999 ms"},
        {1000, kTimeMilliseconds, u"1 sec : 0 ms"},
        {59999, kTimeMilliseconds, u"59 sec : 999 ms"},
        {60000, kTimeMilliseconds, u"1m : 0s : 0ms"},
        {3723004, kTimeMilliseconds, u"62m : 3s : 4ms"},
        {59, kTimeSeconds, u"59 sec"},
        {60, kTimeSeconds, u"1 min : 0 sec"},
        {3599, kTimeSeconds, u"59 min : 59 sec"},
        {3600, kTimeSeconds, u"1 h : 0 m : 0 s"},
        {90061, kTimeSeconds, u"25 h : 1 m : 1 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSliderTime(c.value, c.format), c.text) << c.value;
}

TEST_F(SliderPanel, ButtonsAndValueTextStandAboveTheCoarseTrack) {
    const PegRect r = GetSliderWndRect();
    EXPECT_EQ(panel->Rect(), r);
    EXPECT_EQ(panel->ZoomSlider()->Rect(), r);
    // The row of buttons ends 7 above the coarse track. Each button starts 2 in from the panel's
    // side and ends at 26, and the text keeps to 29, so they do not touch.
    const int32_t bottom = coarse().TrackRect().top - 7;
    EXPECT_EQ(panel->DecreaseButton()->Rect(), PegRect(r.left + 2, bottom - 24, r.left + 26, bottom));
    EXPECT_EQ(panel->IncreaseButton()->Rect(),
              PegRect(r.right - 26, bottom - 24, r.right - 2, bottom));
    EXPECT_EQ(panel->ValueText()->Rect(), PegRect(r.left + 29, bottom - 24, r.right - 29, bottom));
    EXPECT_EQ(panel->DecreaseButton()->Id(), kSliderPanelDecreaseId);
    EXPECT_EQ(panel->IncreaseButton()->Id(), kSliderPanelIncreaseId);
}

TEST_F(SliderPanel, ModesSetBothSliders) {
    // The style and scale vary for the coarse slider only; the zoomed one is expected to have
    // style 1 and a linear scale in each row, even where the coarse one is logarithmic.
    struct Case {
        int32_t mode, kind, style, zoomedStyle, scale, marks;
        bool zoom;
        int32_t window;
    } cases[] = {
        {0, kSliderValue, 1, 1, kScaleLinear, kMarksNone, false, 30},
        {1, kSliderRange, 2, 1, kScaleLog, kMarksTicks, true, 30},
        {3, kSliderValue, 1, 1, kScaleLog, kMarksNone, false, 30},
        {5, kSliderGreyRange, 2, 1, kScaleLinear, kMarksIntervals, true, 25},
        {6, kSliderValueMarks, 1, 1, kScaleLinear, kMarksTicks, false, 10},
        {7, kSliderValue, 1, 1, kScaleLog, kMarksNone, false, 10},
        {8, kSliderValue, 1, 1, kScaleLinear, kMarksNone, false, 36},
        {9, kSliderRange, 1, 1, kScaleLog, kMarksTicks, true, 36},
        {10, kSliderRange, 1, 1, kScaleLog, kMarksTicks, true, 36},
        {42, kSliderValue, 1, 1, kScaleLinear, kMarksNone, false, 36},
    };
    // One panel goes through the rows in order, and the zoom window can carry over, so moving a
    // row may change the window it has to expect.
    for (const Case& c : cases) {
        panel->SetMode(c.mode);
        EXPECT_EQ(coarse().kind, c.kind) << c.mode;
        EXPECT_EQ(zoomed().kind, c.kind) << c.mode;
        EXPECT_EQ(coarse().handleStyle, c.style) << c.mode;
        EXPECT_EQ(zoomed().handleStyle, c.zoomedStyle) << c.mode;
        EXPECT_EQ(coarse().scale, c.scale) << c.mode;
        EXPECT_EQ(zoomed().scale, kScaleLinear) << c.mode;
        EXPECT_EQ(coarse().marksMode, c.marks) << c.mode;
        EXPECT_EQ(panel->ZoomSlider()->zoomEnabled, c.zoom) << c.mode;
        // A mode that leaves the window keeps the last one.
        EXPECT_EQ(panel->ZoomSlider()->zoomWindow, c.window) << c.mode;
        EXPECT_EQ(coarse().value, 1) << c.mode;
        EXPECT_EQ(coarse().maximum, 30000) << c.mode;
    }
}

TEST_F(SliderPanel, ValueTextShowsNumbersRangesAndTimes) {
    panel->SetMode(0);
    panel->SetUnitText(1153); // "Length"
    // The first argument is the text ID of the title, the second the value. The value text is
    // refreshed without a further call.
    panel->SetValue(77, 500);
    EXPECT_EQ(shown(), u"500  Length");
    EXPECT_EQ(panel->TitleSid(), 77);
    // The same 500 now reads as a time, 8 * 60 + 20 seconds, and the unit text no longer follows
    // it.
    panel->SetTimeFormat(kTimeSeconds, true);
    panel->UpdateValueText(false);
    EXPECT_EQ(shown(), u"8 min : 20 sec");

    panel->SetMode(9);
    panel->SetUnitText(1153);
    // Writing to the slider's fields does not touch the panel's text, so UpdateValueText has to
    // follow.
    coarse().low = 10;
    coarse().high = 200;
    panel->UpdateValueText(false);
    EXPECT_EQ(shown(), u"10 - 200  Length");
}

TEST_F(SliderPanel, UnitTextKeepsToItsRoom) {
    // Finds the first text longer than the room for the unit. 0 means none found yet, so the loop
    // ends at the first match and text 0 can never be the result.
    uint16_t longSid = 0;
    for (uint16_t sid = 0; sid < kSidCount && longSid == 0; ++sid) {
        const char16_t* t = LookupSidText(sid);
        if (t != nullptr && std::u16string(t).size() > size_t(kUnitTextUnits))
            longSid = sid;
    }
    ASSERT_NE(longSid, 0);
    panel->SetUnitText(longSid);
    EXPECT_EQ(panel->UnitText().size(), size_t(kUnitTextUnits));
    // The two blanks in front count towards the room: 2 + 61 = 63 units.
    EXPECT_EQ(panel->UnitText(), u"  " + std::u16string(LookupSidText(longSid)).substr(0, 61));
}

TEST_F(SliderPanel, CallbackRunsOnReleaseAndOnEveryClickButNotWhileDragging) {
    panel->SetMode(0);
    panel->SetValue(0, 15000);
    panel->changeCallback = [] { ++gCallbacks; };
    // The press lands where the handle already stands for 15000, so the change of value checked
    // below comes from the moves.
    const int32_t x = coarse().ValueToPosition(15000), y = coarse().TrackCentre();
    kit.pressAt(x, y);
    kit.moveTo(x + 10, y);
    kit.moveTo(x + 20, y);
    EXPECT_EQ(gCallbacks, 0);
    // The value follows the pointer during the drag; only the report waits for the release.
    EXPECT_NE(coarse().value, 15000);
    kit.releaseAt(x + 20, y);
    EXPECT_EQ(gCallbacks, 1);
    click(panel->IncreaseButton());
    EXPECT_EQ(gCallbacks, 2);
    click(panel->DecreaseButton());
    EXPECT_EQ(gCallbacks, 3);

    panel->reportWhileDragging = true;
    // Worked out again, because the first drag and the two clicks have moved the handle away from
    // x.
    const int32_t at = coarse().ValueToPosition(coarse().value);
    kit.pressAt(at, y);
    kit.moveTo(at + 10, y);
    // Only a lower bound, so the test does not fix how many reports a single move gives.
    EXPECT_GT(gCallbacks, 3);
    kit.releaseAt(at + 10, y);
}

TEST_F(SliderPanel, ButtonsStepTheValueOrTheActiveHandle) {
    panel->SetMode(0);
    panel->SetStep(5);
    panel->SetValue(0, 100);
    // One step up takes 100 to 105, and two steps down then lead to 95. The zoomed slider has to
    // follow each step of the coarse one.
    click(panel->IncreaseButton());
    EXPECT_EQ(coarse().value, 105);
    EXPECT_EQ(zoomed().value, 105);
    EXPECT_EQ(shown(), u"105");
    click(panel->DecreaseButton());
    click(panel->DecreaseButton());
    EXPECT_EQ(coarse().value, 95);

    panel->SetMode(1);
    // The step of 5 does not count on this mode's logarithmic scale: the high end goes from 300 to
    // 303, not to 305.
    panel->SetStep(5);
    // Each slider keeps its own limits and active handle, so the test writes both to start them
    // off equal.
    for (AdvSliderCtrl* s : {&coarse(), &zoomed()}) {
        s->low = 100;
        s->high = 300;
        s->activeHandle = kActiveHigh;
    }
    click(panel->IncreaseButton());
    EXPECT_EQ(coarse().high, 303); // 1 % on a logarithmic scale
    EXPECT_EQ(coarse().low, 100);
    EXPECT_EQ(shown(), u"100 - 303");
}

// Opening the zoom detaches the buttons and the text without deleting them: their pointers are
// read again afterwards, and closing the zoom puts the same objects back.
TEST_F(SliderPanel, OpeningTheZoomTakesTheButtonsAndTextOff) {
    panel->SetMode(1);
    panel->ZoomSlider()->SetZoomed(true);
    EXPECT_EQ(panel->IncreaseButton()->Parent(), nullptr);
    EXPECT_EQ(panel->DecreaseButton()->Parent(), nullptr);
    EXPECT_EQ(panel->ValueText()->Parent(), nullptr);
    panel->ZoomSlider()->SetZoomed(false);
    EXPECT_EQ(panel->IncreaseButton()->Parent(), panel);
    EXPECT_EQ(panel->ValueText()->Parent(), panel);
    // Opened again so that the delete happens while these parts have no parent that would delete
    // them as its children.
    panel->ZoomSlider()->SetZoomed(true);
    delete panel; // with its buttons off it (the leak check sees what stays)
}

TEST_F(SliderPanel, PointerInputOffTheSlidersGoesToTheImagePane) {
    panel->SetMode(0);
    const PegRect r = panel->Rect();
    // Two rows above the coarse slider, so the whole press, move and release misses it.
    const int32_t above = coarse().Rect().top - 2;
    kit.pressAt(r.left + 60, above);
    kit.moveTo(r.left + 70, above);
    kit.releaseAt(r.left + 70, above);
    EXPECT_EQ(pane.types, (std::vector<uint16_t>{kMsgLeftDown, kMsgPointerMove, kMsgLeftUp}));
    pane.types.clear();
    // The opposite case: a press on the coarse track belongs to the slider, and the pane must see
    // nothing of it.
    kit.pressAt(coarse().ValueToPosition(1), coarse().TrackCentre());
    EXPECT_TRUE(pane.types.empty());
}

} // namespace
