/*
 * Runs the emulator's window shell on a fake host and checks how host events become toolkit
 * messages. Some tests queue events and let EmulatorWinMain run its loop to the end; the others
 * start the shell without the loop, hand events to EmulatorWindowProc and read the message queue
 * themselves. A recording main frame, made by a callback the shell calls at start-up, shows what
 * was delivered. Shell, edition and records are shared by the whole process, so each test has to
 * leave them ready for the next.
 */
#include "shell/window/EmulatorWinMain.h"

#include "inspection/DeviceModel.h"

#include "platform/host/FakeHost.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "shell/window/KeyTranslation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t kTestTimer = 7;

// The main frame of these tests: takes the input focus, arms a timer and
// records every message it gets.
struct Recorder : PegWindow {
    // Static, because the shell destroys the frame before the tests read what it recorded.
    static std::vector<PegMessage> received;
    static bool destroyed;
    static std::string commandLine;

    Recorder() : PegWindow(PegRect(0, 0, 399, 299)) {}
    ~Recorder() override { destroyed = true; }
    int Message(const PegMessage& m) override {
        received.push_back(m);
        return PegWindow::Message(m);
    }
};

std::vector<PegMessage> Recorder::received;
bool Recorder::destroyed = false;
std::string Recorder::commandLine;

// Called by the shell while it starts. It clears the records first, so nothing from an earlier
// test is left in them.
void createRecorder(PegPresentationManager& pm) {
    Recorder::received.clear();
    Recorder::destroyed = false;
    // The shell gives null when it kept no command line, and a std::string cannot be built from
    // null.
    Recorder::commandLine = ShellCommandLine() != nullptr ? ShellCommandLine() : "(none)";
    auto* frame = new Recorder;
    pm.Add(frame);
    pm.Center(frame);
    pm.SetInputFocus(frame);
    // Expires at the second Tick event.
    frame->SetTimer(kTestTimer, 2, 0);
}

// Show messages are left out, so the expected lists hold just what the host events caused.
std::vector<uint16_t> receivedTypes() {
    std::vector<uint16_t> types;
    for (const PegMessage& m : Recorder::received) {
        if (m.type != kMsgShow)
            types.push_back(m.type);
    }
    return types;
}

// What a user does, as host events.
HostEvent event(HostEventKind kind) {
    HostEvent e;
    e.kind = kind;
    return e;
}
HostEvent moveTo(int32_t x, int32_t y) {
    HostEvent e = event(HostEventKind::PointerMove);
    e.x = x;
    e.y = y;
    return e;
}
HostEvent button(HostEventKind kind, int32_t x, int32_t y, HostButton b = HostButton::Left) {
    HostEvent e = moveTo(x, y);
    e.kind = kind;
    e.button = b;
    return e;
}
HostEvent keyDown(uint32_t vk, bool repeat = false) {
    HostEvent e = event(HostEventKind::KeyDown);
    e.virtualKey = vk;
    e.repeat = repeat;
    return e;
}
HostEvent typed(char16_t c) {
    HostEvent e = event(HostEventKind::Character);
    e.unit = c;
    return e;
}
HostEvent resizeTo(int32_t w, int32_t h) {
    HostEvent e = event(HostEventKind::Resize);
    e.width = w;
    e.height = h;
    return e;
}

// Empties the queue as it reads, so a second call returns just what has arrived since the first.
std::vector<PegMessage> queued() {
    std::vector<PegMessage> all;
    PegMessage m;
    while (!PegThing::MessageQueue()->IsEmpty() && PegThing::MessageQueue()->Pop(m))
        all.push_back(m);
    return all;
}

// Starts the shell without running its loop: posted messages stay in the queue until a test takes
// them out.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartShell(host, "", createRecorder)); }
    void TearDown() override { EndShell(); }

    FakeHost host;
};

TEST(EmulatorWinMainTest, StartCaptionFollowsTheEdition) {
    struct Case {
        Edition edition;
        const char* caption;
    };
    for (const Case& c : {Case{Edition::Marq, "Quelo MAXO MARQ Wave2 Emulator"},
                          Case{Edition::Tolv, "Quelo MAXO Wave2 Emulator"}}) {
        SetEdition(c.edition);
        FakeHost host;
        host.Queue(event(HostEventKind::Close));
        host.Queue(event(HostEventKind::Quit));
        EXPECT_EQ(EmulatorWinMain(host, "", createRecorder), 0);
        EXPECT_EQ(host.title, c.caption);
    }
    // The edition outlives the test, and the next one expects the MARQ caption.
    SetEdition(Edition::Marq);
}

TEST(EmulatorWinMainTest, OpensItsWindowRunsUntilClosedAndCleansUp) {
    FakeHost host;
    host.Queue(event(HostEventKind::Expose));
    host.Queue(event(HostEventKind::Tick));
    // Typed between the two ticks, so the key has to arrive before the timer message.
    host.Queue(typed(u'k'));
    host.Queue(event(HostEventKind::Tick));
    host.Queue(event(HostEventKind::Close));
    host.Queue(event(HostEventKind::Quit));
    host.Queue(typed(u'z'));
    EXPECT_EQ(EmulatorWinMain(host, "DL", createRecorder), 0);

    EXPECT_EQ(host.className, "Quelo Series Emulator");
    EXPECT_EQ(host.title, "Quelo MAXO MARQ Wave2 Emulator");
    EXPECT_EQ(host.clientWidth, 400);
    EXPECT_EQ(host.clientHeight, 300);
    EXPECT_EQ(host.minimumWidth, 320);
    EXPECT_EQ(host.minimumHeight, 240);
    EXPECT_TRUE(host.shown);
    EXPECT_EQ(host.pointerShape, kPointerArrow);
    EXPECT_EQ(Recorder::commandLine, "DL");
    EXPECT_TRUE(Recorder::destroyed);
    // The Quit and the 'z' are left over.
    EXPECT_EQ(host.events.size(), 2u); // the loop ended at the close

    // The redraw reached the frame through the manager; the timer fired
    // after its second tick; the key went to the focused frame.
    const std::vector<uint16_t> want = {kMsgKey, kMsgTimer};
    EXPECT_EQ(receivedTypes(), want);
    ASSERT_FALSE(host.presents.empty());
    EXPECT_EQ(host.presents[0].rect.top, 0);
    EXPECT_EQ(host.presents[0].rect.bottom, 299);
    // The shell is fully taken down, so no pointer to the destroyed manager remains.
    EXPECT_EQ(PegThing::Presentation(), nullptr);
}

TEST(EmulatorWinMainTest, EmptyCommandLineKeepsNoCopy) {
    FakeHost host;
    host.Queue(event(HostEventKind::Quit));
    EmulatorWinMain(host, "", createRecorder);
    EXPECT_EQ(Recorder::commandLine, "(none)");
}

// Key repeats are queued one by one, unlike pointer moves, which are folded together.
TEST_F(ShellTest, HeldKeyGivesOneMessagePerRepeat) {
    EmulatorWindowProc(keyDown(kVkLeft));
    EmulatorWindowProc(keyDown(kVkLeft, true));
    EmulatorWindowProc(keyDown(kVkLeft, true));
    const auto all = queued();
    ASSERT_EQ(all.size(), 3u);
    for (const PegMessage& m : all) {
        EXPECT_EQ(m.type, kMsgKey);
        EXPECT_EQ(m.datum, kKeyLeft);
    }
}

TEST_F(ShellTest, PointerMovesToOnePlaceSendOneAndBusyMovesFoldIntoTheNewest) {
    EmulatorWindowProc(moveTo(10, 10));
    EmulatorWindowProc(moveTo(10, 10));
    EXPECT_EQ(queued().size(), 1u);
    // The moves go from (21, 31) to (25, 35); the one waiting message is updated to the last
    // point.
    for (int32_t i = 1; i <= 5; ++i)
        EmulatorWindowProc(moveTo(20 + i, 30 + i));
    const auto all = queued();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].type, kMsgPointerMove);
    EXPECT_EQ(all[0].payload.point, (PegPoint{25, 35}));
    EXPECT_EQ(LastPointerPosition(), (PegPoint{25, 35}));
}

TEST_F(ShellTest, ButtonsCaptureTheMouseAndSurviveAQueueFullOfRepeats) {
    // Ten more repeats than there are slots. The surplus repeats are dropped, yet the two
    // left-button messages, the right press, the timer and the redraw still get in after them,
    // which makes kQueueSlots + 5. Losing a button release here would leave a control pressed.
    for (int32_t i = 0; i < kQueueSlots + 10; ++i)
        EmulatorWindowProc(keyDown(kVkDown, true));
    EmulatorWindowProc(button(HostEventKind::ButtonDown, 5, 6));
    EXPECT_TRUE(host.mouseCaptured);
    EmulatorWindowProc(button(HostEventKind::ButtonUp, 7, 8));
    EXPECT_FALSE(host.mouseCaptured);
    EmulatorWindowProc(button(HostEventKind::ButtonDown, 1, 1, HostButton::Right));
    EmulatorWindowProc(event(HostEventKind::Tick));
    EmulatorWindowProc(event(HostEventKind::Tick)); // the frame's timer expires
    EmulatorWindowProc(event(HostEventKind::Expose));
    const auto all = queued();
    ASSERT_EQ(all.size(), size_t(kQueueSlots + 5));
    const uint16_t tail[] = {kMsgLeftDown, kMsgLeftUp, kMsgRightDown, kMsgTimer, kMsgDraw};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(all[kQueueSlots + i].type, tail[i]) << i;
    // The release keeps its own point and is not merged with the press at (5, 6).
    EXPECT_EQ(all[kQueueSlots + 1].payload.point, (PegPoint{7, 8}));
}

TEST_F(ShellTest, ResizeBelowTheMinimumGivesA320By240Screen) {
    // Drops what start-up recorded, so the resize stands alone below.
    Recorder::received.clear();
    EmulatorWindowProc(resizeTo(300, 200));
    EXPECT_EQ(PegThing::Screen()->Width(), 320);
    EXPECT_EQ(PegThing::Screen()->Height(), 240);
    // Rectangles include their last pixel, so a width of 320 ends at 319.
    EXPECT_EQ(PegThing::Presentation()->Rect(), PegRect(0, 0, 319, 239));
    // The frame has the message although no loop ran: a resize is delivered at once and not
    // queued.
    EXPECT_EQ(receivedTypes(), std::vector<uint16_t>{kMsgResize});
    ASSERT_FALSE(host.presents.empty());
    EXPECT_EQ(host.presents.back().height, 240);
}

TEST_F(ShellTest, AltWithSpecialKeysAndUnknownEventsGoToTheDefault) {
    host.modifiers = kRawAlt;
    // Alt+F4 must reach the host's default handling, or the user could not close the window with
    // it.
    EXPECT_EQ(EmulatorWindowProc(keyDown(kVkF1 + 3)), kEventToDefault);
    EXPECT_EQ(EmulatorWindowProc(typed(u'q')), kEventHandled);
    host.modifiers = 0;
    // A plain letter key sends nothing by itself; the message comes from the Character event, so
    // sending here too would type it twice.
    EXPECT_EQ(EmulatorWindowProc(keyDown(kVkKeyA)), kEventToDefault); // its character follows
    const auto all = queued();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].datum, u'q');
    EXPECT_EQ(all[0].payload.value, kKeyAlt);
}

TEST_F(ShellTest, PointerMessagesCarryTheFlagsOfTheLastKey) {
    host.modifiers = kRawShift;
    EmulatorWindowProc(typed(u'A'));
    // Shift is up again before the click, but the flags are refreshed by key messages alone, so
    // the click still carries Shift.
    host.modifiers = 0;
    EmulatorWindowProc(button(HostEventKind::ButtonDown, 3, 4));
    const auto all = queued();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].datum, kKeyShift);
}

} // namespace
