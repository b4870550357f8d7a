/*
 * Checks a slider with one value or a low and a high handle, from its arithmetic up to its pixels.
 * The conversions between value and position are compared with a second version of the formulas,
 * run in Python. The drag tests press and move through the harness on a slider under a logging
 * parent, and read its public fields after each step. The frame tests draw a slider without a
 * parent on a real 16 bit screen and look at single pixels. In the constructor the maximum comes
 * before the minimum.
 */
#include "shell/widgets/AdvSliderCtrl.h"

#include "platform/host/FakeHost.h"
#include "shell/screen/L16Screen.h"
#include "support/PythonOracle.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr COLORVAL kBlack = 0x0000, kLightGrey = 0xC618, kYellow = 0xFFE0, kGreen = 0x07E0;

// A slider 400 pixels wide: its track runs from x = 5 to 394 (390 pixels).
const PegRect kSliderRect(0, 0, 399, 59);
constexpr int32_t kL = 5, kR = 394;

int32_t trackBottom() {
    // The end labels take the height of their font and 3 pixels more below the track. Deriving it
    // from the font keeps the test right if that height changes.
    return kSliderRect.bottom - (TextHeight(&kLatinFont12) + 3);
}

// The scale formulas, written again in python: value to position and
// position to value on a track from L to R.
const char kScaleOracle[] = R"(
import math, sys
L, R, lo, hi, log = (int(a) for a in sys.argv[1:6])
w = R - L + 1
step = (math.log(hi) - math.log(lo)) / w if log else 0
def pos(v):
    v = min(max(v, lo), hi)
    return L + (int(math.log(v / lo) / step) if log else (v - lo) * w // (hi - lo))
def val(x):
    if x < L: return lo
    if x > R: return hi
    f = x - L + 1
    return int(math.exp(f * step) * lo) if log else lo + f * (hi - lo) // w
vs = [int(a) for a in sys.argv[6].split(',')]
xs = [int(a) for a in sys.argv[7].split(',')]
print(' '.join(str(pos(v)) for v in vs))
print(' '.join(str(val(x)) for x in xs))
)";

std::string joined(const std::vector<int32_t>& values, const char* separator) {
    std::ostringstream out;
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? separator : "") << values[i];
    return out.str();
}

TEST(AdvSliderCtrlTest, TrackLiesAboveTheEndLabels) {
    AdvSliderCtrl s(kSliderRect, kSingleSliderId, 100, 0, kSliderValue, kHandleAlternate,
                    kScaleLinear, false);
    EXPECT_EQ(s.TrackRect(), PegRect(kL, trackBottom() - 14, kR, trackBottom()));
    // The value starts midway between the ends. The handles start at 1 and 200 whatever the
    // maximum is, so 200 stands here although the slider ends at 100.
    EXPECT_EQ(s.value, 50);
    EXPECT_EQ(s.high, 200);
    EXPECT_EQ(s.low, 1);
}

TEST(AdvSliderCtrlTest, TheEndLabelsStayInsideTheControl) {
    // As the slider panel lays it: 300 pixels wide, away from the screen's
    // edges, with maxima of one to seven digits.
    const PegRect rect(50, 257, 349, 292);
    for (int32_t maximum : {9, 100, 3600, 33000, 1048533}) {
        // A new harness for each maximum, so that the texts looked up were drawn by this slider
        // and not by the one before.
        ToolkitHarness kit;
        AdvSliderCtrl s(rect, kSingleSliderId, maximum, 0, kSliderValue, kHandleAlternate,
                        kScaleLinear, false);
        // This slider is never added to a parent, so the test marks it visible itself before
        // drawing.
        s.AddStatus(kThingVisible);
        s.Draw();
        std::u16string text;
        for (char c : std::to_string(maximum))
            text += char16_t(c);
        const DrawnText* label = kit.screen.Text(text);
        ASSERT_NE(label, nullptr) << maximum;
        EXPECT_LE(label->at.x + TextWidth(text.c_str(), label->font) - 1, rect.right) << maximum;
        const DrawnText* low = kit.screen.Text(u"0");
        ASSERT_NE(low, nullptr) << maximum;
        EXPECT_GE(low->at.x, rect.left) << maximum;
    }
}

TEST(AdvSliderCtrlTest, PositionsAndValuesFollowTheLinearAndLogarithmicScales) {
    struct Case {
        const char* name;
        int32_t minimum, maximum, scale;
    } cases[] = {
        {"linear 0..30000", 0, 30000, kScaleLinear},
        {"linear -50..77", -50, 77, kScaleLinear},
        {"logarithmic 1..3601", 1, 3601, kScaleLog},
        {"logarithmic 10..100000", 10, 100000, kScaleLog},
    };
    // The points lie on both sides of each track end (4, 5, 6 and 393, 394, 395) and at the edges
    // of the control.
    const std::vector<int32_t> xs = {0, 4, 5, 6, 50, 100, 199, 200, 333, 393, 394, 395, 399};
    for (const Case& c : cases) {
        AdvSliderCtrl s(kSliderRect, kSingleSliderId, c.maximum, c.minimum, kSliderValue,
                        kHandleAlternate, c.scale, false);
        std::vector<int32_t> vs = {c.minimum - 5, c.minimum, c.maximum, c.maximum + 9};
        // Squares spread the samples unevenly: on 0..30000 they begin 208, 833, 1875. Most of them
        // fall near the low end, where the logarithmic scale changes fastest.
        for (int32_t i = 1; i < 12; ++i)
            vs.push_back(c.minimum + int32_t(int64_t(c.maximum - c.minimum) * i * i / 144));
        std::vector<int32_t> positions, values;
        for (int32_t v : vs)
            positions.push_back(s.ValueToPosition(v));
        for (int32_t x : xs)
            values.push_back(s.PositionToValue(x));
        std::ostringstream args;
        // The comparison prints as 1 or 0, which the script reads back with int() to choose the
        // scale.
        args << kL << ' ' << kR << ' ' << c.minimum << ' ' << c.maximum << ' '
             << (c.scale == kScaleLog) << ' ' << joined(vs, ",") << ' ' << joined(xs, ",");
        // Each print in the script ends its line, so the expected text needs a newline after both
        // lists.
        EXPECT_EQ(joined(positions, " ") + "\n" + joined(values, " ") + "\n",
                  RunPython("slider_scale", kScaleOracle, args.str()))
            << c.name;
    }
}

TEST(AdvSliderCtrlTest, NoSpanOrNoTrackNeverDividesByZero) {
    struct Case {
        const char* name;
        PegRect rect;
        int32_t minimum, maximum, scale;
    } cases[] = {
        {"linear, no span", kSliderRect, 40, 40, kScaleLinear},
        {"logarithmic, no span", kSliderRect, 40, 40, kScaleLog},
        {"logarithmic, maximum below minimum", kSliderRect, 40, 5, kScaleLog},
        {"linear, track of width 0", PegRect(0, 0, 9, 59), 0, 100, kScaleLinear},
        {"logarithmic, track of negative width", PegRect(0, 0, 4, 59), 1, 100, kScaleLog},
    };
    for (const Case& c : cases) {
        AdvSliderCtrl s(c.rect, kSingleSliderId, c.maximum, c.minimum, kSliderValue,
                        kHandleAlternate, c.scale, false);
        // Where no scale can be formed, even the maximum sits at the left end of the track, and
        // that end reads back as the minimum.
        EXPECT_EQ(s.ValueToPosition(c.maximum), s.TrackRect().left) << c.name;
        EXPECT_EQ(s.PositionToValue(s.TrackRect().left), s.minimum) << c.name;
        if (c.scale == kScaleLog) {
            EXPECT_EQ(s.logStep, 0.0) << c.name;
        }
    }
}

TEST(AdvSliderCtrlTest, SettersKeepTheirLimits) {
    AdvSliderCtrl log(kSliderRect, kSingleSliderId, 1000, 5, kSliderRange, kHandleAlternate,
                      kScaleLog, false);
    log.SetMinimum(0);
    // A logarithmic scale has no place for zero, so the minimum is raised to 1. A maximum of -3 is
    // ignored instead, and the old one stays.
    EXPECT_EQ(log.minimum, 1);
    log.SetMaximum(-3);
    EXPECT_EQ(log.maximum, 1000);
    // A high handle past the maximum is refused and keeps its starting 200, whereas SetValue
    // further down clamps 5000 to 1000.
    log.SetHighHandle(1001);
    EXPECT_EQ(log.high, 200);
    log.SetHighHandle(900);
    EXPECT_EQ(log.high, 900);
    log.SetValue(5000);
    EXPECT_EQ(log.value, 1000);

    AdvSliderCtrl free(kSliderRect, kSingleSliderId, 100, 0, kSliderRange, kHandleAlternate,
                       kScaleLinear, true);
    // In free mode the handle may pass the visible maximum, here 150 on a slider that ends at 100.
    free.SetHighHandle(150);
    EXPECT_EQ(free.high, 150);
    free.SetFreeMode(true, 10, 50); // neither end widens the range
    EXPECT_EQ(free.extendedMinimum, 0);
    EXPECT_EQ(free.extendedMaximum, 100);
    free.SetFreeMode(true, -20, 400);
    EXPECT_EQ(free.extendedMinimum, -20);
    EXPECT_EQ(free.extendedMaximum, 400);
    // Leaving free mode brings the extended range back to the slider's own ends, whatever is
    // passed along.
    free.SetFreeMode(false, 0, 0);
    EXPECT_EQ(free.extendedMaximum, 100);
}

TEST(AdvSliderCtrlTest, IgnoresThe501stMark) {
    AdvSliderCtrl s(kSliderRect, kSingleSliderId, 1000, 0, kSliderValueMarks, kHandleAlternate,
                    kScaleLinear, false);
    // The values 0 to 499 fill the 500 places. The last call, with 500, changes neither the count
    // nor the last mark.
    for (int32_t i = 0; i < 501; ++i)
        s.AddMark(i);
    EXPECT_EQ(s.marks.count, kMaxSliderMarks);
    EXPECT_EQ(s.marks[kMaxSliderMarks - 1], 499);
    // The first argument is handed back unchanged, while the marks of the slider in the second are
    // emptied.
    EXPECT_EQ(ClearSliderMarks(7, &s), 7);
    EXPECT_EQ(s.marks.count, 0);
}

struct SliderDrag : ::testing::Test {
    AdvSliderCtrl* add(int32_t maximum, int32_t minimum, int32_t kind, int32_t style,
                       bool free = false) {
        auto* s = new AdvSliderCtrl(kSliderRect, kSingleSliderId, maximum, minimum, kind, style,
                                    kScaleLinear, free);
        // Once added, the slider gets its touches through the parent, and its signals are
        // collected there for payloads().
        parent->Add(s);
        return s;
    }
    int32_t centre(const AdvSliderCtrl& s) const { return s.TrackCentre(); }
    // Code 9 payloads the parent heard, in order.
    std::vector<int32_t> payloads() const {
        std::vector<int32_t> p;
        for (const PegMessage& m : parent->signals) {
            if (m.type == SignalType(kSingleSliderId, kSliderChanged))
                p.push_back(m.payload.value);
        }
        return p;
    }

    ToolkitHarness kit;
    // This initialiser uses kit, so it has to be declared after it: members are built in the order
    // of declaration.
    SignalLog* parent = [this] {
        auto* p = new SignalLog;
        kit.pm->Add(p);
        return p;
    }();
};

TEST_F(SliderDrag, SnapsToTheStepBelowAndTakesTheMaximumPastTheEnd) {
    // 0..395 over 390 pixels: x = 61 is the value 57.
    AdvSliderCtrl* s = add(395, 0, kSliderValue, kHandleAlternate);
    s->step = 10;
    const int32_t y = centre(*s);
    kit.pressAt(s->ValueToPosition(s->value), y);
    EXPECT_EQ(s->dragTarget, kDragValue);
    kit.moveTo(61, y);
    // The step rounds down, from 57 to 50. Past the end the maximum is taken as it is: 395 is no
    // multiple of 10 and would otherwise never be reached.
    EXPECT_EQ(s->value, 50);
    kit.moveTo(kR + 4, y);
    EXPECT_EQ(s->value, 395);
    kit.releaseAt(kR + 4, y);
    EXPECT_EQ(s->dragTarget, kDragNone);
    // A press, two moves and a release leave four payloads, the first 1 and the rest 0. They are
    // not the slider's value, which has to be read from the slider.
    EXPECT_EQ(payloads(), (std::vector<int32_t>{1, 0, 0, 0}));
}

TEST_F(SliderDrag, RangeHandlesKeepTheGap) {
    // With 390 values on 390 pixels a value v lies at x = 5 + v, so moves in pixels are moves in
    // value.
    AdvSliderCtrl* s = add(390, 0, kSliderRange, kHandleAlternate);
    s->low = 100;
    s->high = 200;
    const int32_t y = centre(*s);
    kit.pressAt(s->ValueToPosition(100), y);
    EXPECT_EQ(s->dragTarget, kDragLow);
    EXPECT_EQ(s->activeHandle, kActiveLow);
    kit.moveTo(350, y);
    // The finger is far past the high handle, but the low one stops 10 below it, at 190. It does
    // not push the high handle along.
    EXPECT_EQ(s->low, 190);
    kit.releaseAt(350, y);

    kit.pressAt(s->ValueToPosition(200), y);
    EXPECT_EQ(s->dragTarget, kDragHigh);
    kit.moveTo(20, y);
    // The low handle now stands at 190, so the high one already is at the smallest gap and cannot
    // go down at all.
    EXPECT_EQ(s->high, 200);
    kit.releaseAt(20, y);
}

TEST_F(SliderDrag, BarMovesBothHandlesByTheSpanTheMoveCovers) {
    AdvSliderCtrl* s = add(390, 0, kSliderRange, kHandleBar);
    s->low = 100;
    s->high = 200;
    const int32_t y = centre(*s);
    // 150 lies between the handles, where this style takes hold of the bar rather than of either
    // handle.
    kit.pressAt(s->ValueToPosition(150), y);
    EXPECT_EQ(s->dragTarget, kDragBar);
    kit.moveTo(s->ValueToPosition(150) + 30, y);
    EXPECT_EQ(s->low, 130);
    EXPECT_EQ(s->high, 230);
    kit.moveTo(s->ValueToPosition(150) + 400, y);
    // Against the end the low handle comes up to the gap below the high one.
    EXPECT_EQ(s->high, 390);
    EXPECT_EQ(s->low, 380);
}

TEST_F(SliderDrag, VerticalMovesOfAHorizontalOnlySliderAndMovesOfALockedOneChangeNothing) {
    AdvSliderCtrl* s = add(390, 0, kSliderValue, kHandleAlternate);
    s->horizontalOnly = true;
    const int32_t x = s->ValueToPosition(s->value), y = centre(*s);
    kit.pressAt(x, y);
    // 5 across and 12 down is mostly a vertical move, so the value stays midway at 195. The next
    // move goes sideways at the same height and does count.
    kit.moveTo(x + 5, y + 12);
    EXPECT_EQ(s->value, 195);
    kit.moveTo(x + 12, y + 12);
    EXPECT_NE(s->value, 195);
    const int32_t moved = s->value;
    // The lock is set in the middle of the drag and works at once: later moves leave the value
    // alone although the finger is still down.
    s->locked = true;
    kit.moveTo(x + 60, y + 12);
    EXPECT_EQ(s->value, moved);
}

TEST_F(SliderDrag, NotifyReleasedTellsTheParentInsteadOfDrawing) {
    AdvSliderCtrl* s = add(390, 0, kSliderValue, kHandleAlternate);
    s->notifyReleased = true;
    int32_t released = 0;
    struct Listener : PegThing {
        int32_t* count;
        explicit Listener(int32_t* c) : count(c) {}
        int Message(const PegMessage& m) override {
            // Other messages reach this parent as well, so only the release message carrying this
            // slider's id is counted.
            if (m.type == kMsgSliderReleased && m.datum == kSingleSliderId)
                ++*count;
            return 0;
        }
    };
    Listener listener(&released);
    // The slider has to change parents, as the message goes to whichever one holds it at the time.
    parent->Remove(s);
    listener.Add(s);
    s->NotifyReleased();
    EXPECT_EQ(released, 1);
    // It is taken out before it is deleted, so that the listener, which lives on the stack, does
    // not go on holding a dead child.
    listener.Remove(s);
    delete s;
}

TEST_F(SliderDrag, FreeModeScrollsPastTheEndAndRepeatsWhileHeld) {
    AdvSliderCtrl* s = add(100, 0, kSliderValue, kHandleAlternate, true);
    // The slider shows 0..100 but may scroll up to 1000.
    s->SetFreeMode(true, 0, 1000);
    s->step = 10;
    const int32_t y = centre(*s);
    kit.pressAt(s->ValueToPosition(s->value), y);
    kit.moveTo(kR + 2, y); // within the margin: no scroll
    EXPECT_EQ(s->maximum, 100);
    // One pixel beyond the margin the visible range moves by one step, from 0..100 to 10..110, and
    // the value goes along with the new maximum.
    kit.moveTo(kR + 3, y);
    EXPECT_EQ(s->maximum, 110);
    EXPECT_EQ(s->minimum, 10);
    EXPECT_EQ(s->value, 110);
    // The finger does not move here: the tick of the queue alone repeats the scroll. After the
    // release the same tick and pump change nothing, which shows that the repeat was stopped.
    kit.queue.Tick();
    kit.pump();
    EXPECT_EQ(s->maximum, 120);
    kit.releaseAt(kR + 3, y);
    kit.queue.Tick();
    kit.pump();
    EXPECT_EQ(s->maximum, 120);
    EXPECT_EQ(s->scrollDirection, kScrollNone);
}

TEST(AdvSliderCtrlTest, StepRangeMovesTheHandlesAsAsked) {
    struct Case {
        const char* name;
        // How to read a row: the handles start at 100 and 300 on 1..1000, and the last two numbers
        // are where they should end.
        int32_t scale, how, active, delta;
        bool dragging;
        int32_t low, high;
    } cases[] = {
        {"linear both up", kScaleLinear, kStepBoth, kActiveNone, 5, false, 105, 305},
        {"linear widen", kScaleLinear, kStepWiden, kActiveNone, 5, false, 95, 305},
        {"linear narrow", kScaleLinear, kStepNarrow, kActiveNone, 5, false, 105, 295},
        {"linear high up", kScaleLinear, kStepActiveUp, kActiveHigh, 5, false, 100, 305},
        {"linear low down", kScaleLinear, kStepActiveDown, kActiveLow, 5, false, 95, 300},
        {"linear both down", kScaleLinear, kStepActiveDown, kActiveBar, 5, false, 95, 295},
        {"linear high past maximum", kScaleLinear, kStepActiveUp, kActiveHigh, 900, false, 100,
         1000},
        {"linear low into high", kScaleLinear, kStepActiveUp, kActiveLow, 250, false, 290, 300},
        {"log both up by 1 %", kScaleLog, kStepBoth, kActiveNone, 5, false, 101, 303},
        {"log widen by 1 %", kScaleLog, kStepWiden, kActiveNone, 5, false, 99, 303},
        {"log high down by 1 %", kScaleLog, kStepActiveDown, kActiveHigh, 5, false, 100, 297},
        {"other scale", 7, kStepBoth, kActiveNone, 5, false, 100, 300},
    };
    for (const Case& c : cases) {
        AdvSliderCtrl s(kSliderRect, kSingleSliderId, 1000, 1, kSliderRange, kHandleAlternate,
                        c.scale, false);
        s.low = 100;
        s.high = 300;
        s.activeHandle = c.active;
        s.StepRange(c.delta, c.how, c.dragging);
        EXPECT_EQ(s.low, c.low) << c.name;
        EXPECT_EQ(s.high, c.high) << c.name;
    }
}

// A slider drawn on the real frame buffer.
struct SliderFrame : ::testing::Test {
    SliderFrame() {
        // The size is set before the screen is built on the host, and matches the rectangle passed
        // to it.
        host.clientWidth = 400;
        host.clientHeight = 300;
        screen = new L16Screen(host, PegRect(0, 0, 399, 299));
        PegThing::SetScreen(screen);
        PegThing::SetMessageQueue(&queue);
    }
    ~SliderFrame() override {
        // The queue and the screen are shared by all things through static pointers. They are
        // cleared before the screen is deleted and the queue goes with the fixture, so that no
        // later test finds a dead one.
        PegThing::SetMessageQueue(nullptr);
        PegThing::SetScreen(nullptr);
        delete screen;
    }
    void draw(AdvSliderCtrl& s) {
        // With no parent to do it, the helper marks the whole screen for drawing and makes the
        // slider visible itself.
        screen->Invalidate(screen->ScreenRect());
        s.AddStatus(kThingVisible);
        s.Draw();
    }

    FakeHost host;
    L16Screen* screen;
    PegMessageQueue queue;
};

TEST_F(SliderFrame, MarksAtOrAboveTheValueAreGreenOnABlackTrack) {
    AdvSliderCtrl s(kSliderRect, kSingleSliderId, 390, 0, kSliderValueMarks, kHandleAlternate,
                    kScaleLinear, false);
    s.value = 200;
    s.AddMark(50);
    s.AddMark(300);
    draw(s);
    const PegRect t = s.TrackRect();
    EXPECT_EQ(screen->FramePixel(t.left - 1, t.top - 1), kBlack);
    EXPECT_EQ(screen->FramePixel(t.left, t.top + 5), kLightGrey);
    EXPECT_EQ(screen->FramePixel(t.left + 20, t.top + 5), kBlack);
    // Marks 7 wide, 6 shorter than the track, centred on their position.
    const int32_t y = t.top + 3;
    // The mark for 50 is centred on x = 55 and covers 52 to 58, so the pixel 4 to the right is
    // track again. The handle, at 205, is clear of both marks.
    EXPECT_EQ(screen->FramePixel(s.ValueToPosition(50) - 3, y), kYellow);
    EXPECT_EQ(screen->FramePixel(s.ValueToPosition(50) + 3, t.bottom - 3), kYellow);
    EXPECT_EQ(screen->FramePixel(s.ValueToPosition(50) + 4, y), kBlack);
    // 300 is not below the value of 200, so this mark is green, while the one at 50 stays yellow.
    EXPECT_EQ(screen->FramePixel(s.ValueToPosition(300), y), kGreen);
}

TEST_F(SliderFrame, AGreyRangeShowsTheRampInItsTrack) {
    AdvSliderCtrl s(kSliderRect, kSingleSliderId, 255, 0, kSliderGreyRange, kHandleAlternate,
                    kScaleLinear, false);
    s.marksMode = kMarksIntervals;
    s.low = 300; // both handles outside the range: only the ramp is drawn
    s.high = 400;
    draw(s);
    const PegRect t = s.TrackRect();
    const int32_t n = t.Width();
    // The columns begin at 1 and end at n - 2 because the first and last belong to the border.
    for (int32_t i : {1, 37, 128, n - 2}) {
        const int32_t level = i * 256 / n;
        // The level keeps its top 5 bits, and 0x0841 adds one step of red and blue and two of
        // green, which has 6 bits in this format. Column 128 of 390 gives level 84, then 10, and
        // so the colour 0x528A.
        EXPECT_EQ(screen->FramePixel(t.left + i, t.top + 6), COLORVAL((level >> 3) * 0x0841))
            << "column " << i;
    }
}

} // namespace
