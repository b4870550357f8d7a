#include "platform/peg/PegPresentationManager.h"

#include "platform/peg/PegMessageQueue.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Things that log the messages they get as "name:type".
std::vector<std::string> gLog;

struct Logged : PegWindow {
    std::string name;
    bool takesKeys;
    Logged(const char* n, const PegRect& r, bool keys = true)
        : PegWindow(r), name(n), takesKeys(keys) {}
    ~Logged() override { gLog.push_back(name + ":gone"); }
    int Message(const PegMessage& m) override {
        if (IsKeyMessage(m.type) && !takesKeys)
            return PegWindow::Message(m);
        gLog.push_back(name + ":" + std::to_string(m.type));
        return 0;
    }
};

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        PegThing::SetMessageQueue(&queue);
        pm = new PegPresentationManager(PegRect(0, 0, 399, 299));
        PegThing::SetPresentation(pm);
        back = new Logged("back", PegRect(0, 0, 199, 199));
        inner = new Logged("inner", PegRect(10, 10, 99, 99), false);
        deepest = new Logged("deepest", PegRect(20, 20, 49, 49));
        front = new Logged("front", PegRect(150, 150, 299, 299));
        pm->Add(back);
        back->Add(inner);
        inner->Add(deepest);
        pm->Add(front); // on top of back
        gLog.clear();
    }
    void TearDown() override {
        delete pm;
        PegThing::SetPresentation(nullptr);
        PegThing::SetMessageQueue(nullptr);
    }

    std::string dispatched(uint16_t type, int16_t x = 0, int16_t y = 0) {
        gLog.clear();
        PegMessage m(type);
        m.payload.point = PegPoint{x, y};
        pm->Dispatch(m);
        return gLog.empty() ? "" : gLog.back();
    }

    PegMessageQueue queue;
    PegPresentationManager* pm = nullptr;
    Logged *back, *inner, *deepest, *front;
};

TEST_F(PresentationTest, PointerGoesToTheDeepestVisibleThingUnderIt) {
    struct Case {
        int16_t x, y;
        std::string to;
    } cases[] = {
        {30, 30, "deepest:10"}, {12, 12, "inner:10"}, {150, 10, "back:10"},
        {160, 160, "front:10"}, {350, 10, ""}, // the manager itself takes it
    };
    for (const Case& c : cases)
        EXPECT_EQ(dispatched(kMsgLeftDown, c.x, c.y), c.to) << c.x << ", " << c.y;
}

TEST_F(PresentationTest, CapturedPointerGoesToTheCapturingThingAnywhere) {
    pm->CapturePointer(inner);
    EXPECT_EQ(dispatched(kMsgPointerMove, 390, 290), "inner:9");
    pm->ReleasePointer(inner);
    EXPECT_EQ(dispatched(kMsgPointerMove, 30, 30), "deepest:9");
}

TEST_F(PresentationTest, KeysGoToTheFocusAndUpToParentsThatWantThem) {
    EXPECT_EQ(dispatched(kMsgKey), "");
    pm->SetInputFocus(deepest);
    EXPECT_EQ(dispatched(kMsgKey), "deepest:33");
    pm->SetInputFocus(inner); // inner hands keys on to its parent
    EXPECT_EQ(dispatched(kMsgPaste), "back:37");
}

TEST_F(PresentationTest, HiddenOrDisabledThingsGetNoInput) {
    pm->SetInputFocus(deepest);
    deepest->Enable(false);
    EXPECT_EQ(pm->InputFocus(), nullptr);
    EXPECT_EQ(dispatched(kMsgLeftDown, 30, 30), "");
    PegMessage aimed(kMsgLeftDown, 0, deepest);
    gLog.clear();
    pm->Dispatch(aimed);
    EXPECT_TRUE(gLog.empty());
    deepest->Enable(true);
    back->Remove(inner);
    EXPECT_FALSE(deepest->IsVisible());
    EXPECT_EQ(dispatched(kMsgLeftDown, 30, 30), "back:10");
    back->Add(inner);
    EXPECT_TRUE(deepest->IsVisible());
}

TEST_F(PresentationTest, AddShowsOnTopOnceAndRemoveKeepsTheThing) {
    auto* late = new Logged("late", PegRect(0, 0, 9, 9));
    pm->Add(late);
    EXPECT_EQ(gLog.back(), "late:8");
    EXPECT_EQ(pm->First(), late);
    pm->AddToEnd(late); // moved, not doubled
    EXPECT_EQ(pm->Last(), late);
    EXPECT_EQ(pm->First(), front);
    EXPECT_EQ(pm->Remove(late), late);
    EXPECT_EQ(late->Parent(), nullptr);
    EXPECT_EQ(pm->Remove(late), nullptr);
    delete late;
}

TEST_F(PresentationTest, DestroyingAThingForgetsItsFocusCaptureMessagesAndTimers) {
    pm->SetInputFocus(deepest);
    pm->CapturePointer(deepest);
    deepest->SetTimer(3, 1, 1);
    queue.Push(PegMessage(kMsgDraw, 0, deepest));
    delete inner; // with its child
    EXPECT_EQ(pm->InputFocus(), nullptr);
    EXPECT_EQ(pm->PointerOwner(), nullptr);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.TimerCount(), 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"inner:gone", "deepest:gone"}));
}

TEST_F(PresentationTest, LoopDispatchesUntilExitAndLeavesTheRest) {
    queue.Push(PegMessage(kMsgTimer, 4, front));
    PegMessage key(kMsgKey, 'k');
    pm->SetInputFocus(front);
    queue.Push(key);
    pm->Message(PegMessage(kMsgExit, 5, pm)); // handed over directly, as a close does
    queue.Push(PegMessage(kMsgDraw, 0, front));
    gLog.clear();
    EXPECT_EQ(pm->Execute(), 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"front:32", "front:33"}));
    EXPECT_EQ(queue.Count(), 1);
}

TEST_F(PresentationTest, SignalsGoStraightToTheParent) {
    deepest->SetId(3);
    gLog.clear();
    deepest->SendSignal(4);
    EXPECT_EQ(gLog, (std::vector<std::string>{"inner:" + std::to_string(128 + 16 * 3 + 4)}));
}

} // namespace

namespace {

// A window that takes itself off when told to, drawing nothing: the way
// Help's OK and a closing box leave.
struct Leaving : PegWindow {
    explicit Leaving(const PegRect& r) : PegWindow(r) { SetColor(kLeavingColor); }
    int Message(const PegMessage& m) override {
        if (m.type == kLeave && Parent() != nullptr) {
            Parent()->Remove(this);
            return 0;
        }
        return PegWindow::Message(m);
    }
    static constexpr uint16_t kLeave = 9991;
    static constexpr COLORVAL kLeavingColor = 0x07E0;
};

// The fills a pass drew over the point, in order.
std::vector<COLORVAL> fillsAt(const RecordingScreen& screen, PegPoint p) {
    std::vector<COLORVAL> colors;
    for (const DrawnFill& f : screen.fills)
        if ((f.rect & screen.ScreenRect()).Contains(p))
            colors.push_back(f.color);
    return colors;
}

} // namespace

// What a handler changes without drawing it is painted before the next
// message is taken, from the root, so what lay under a window taken off
// shows again; the next message paints nothing more.
TEST(PresentationDrawing, AWindowTakenOffIsPaintedOverBeforeTheNextMessage) {
    ToolkitHarness kit;
    constexpr COLORVAL kUnder = 0x001F;
    PegWindow* under = new PegWindow(PegRect(0, 0, 399, 299));
    under->SetColor(kUnder);
    kit.pm->Add(under);
    Leaving* help = new Leaving(PegRect(0, 0, 399, 299));
    kit.pm->Add(help);
    kit.pump();
    kit.screen.Clear();
    kit.pm->Dispatch(PegMessage(Leaving::kLeave, 0, help));
    EXPECT_EQ(help->Parent(), nullptr);
    const std::vector<COLORVAL> painted = fillsAt(kit.screen, PegPoint{200, 150});
    ASSERT_FALSE(painted.empty()) << "nothing painted where the window stood";
    EXPECT_EQ(painted.back(), kUnder);
    EXPECT_TRUE(kit.screen.PendingRect().IsEmpty());
    kit.screen.Clear();
    kit.pm->Dispatch(PegMessage(kMsgPointerMove));
    EXPECT_TRUE(kit.screen.fills.empty()) << "painted again with nothing changed";
    delete help;
}

// Keys typed while a window covers the focused control whole (Help over an
// edit box) go to that window, not to the control the user cannot see; a
// window that covers only a part of it leaves the keys to the control.
TEST_F(PresentationTest, KeysGoToAWindowThatHidesTheFocusedThingWhole) {
    pm->SetInputFocus(deepest);
    EXPECT_EQ(dispatched(kMsgKey), "deepest:" + std::to_string(kMsgKey));
    Logged* partly = new Logged("partly", PegRect(30, 30, 120, 120));
    pm->Add(partly);
    EXPECT_EQ(dispatched(kMsgKey), "deepest:" + std::to_string(kMsgKey));
    Logged* help = new Logged("help", PegRect(0, 0, 399, 299));
    pm->Add(help);
    EXPECT_EQ(dispatched(kMsgKey), "help:" + std::to_string(kMsgKey));
    delete pm->Remove(help);
    EXPECT_EQ(dispatched(kMsgKey), "deepest:" + std::to_string(kMsgKey)) << "after Help is gone";
    delete pm->Remove(partly);
}
