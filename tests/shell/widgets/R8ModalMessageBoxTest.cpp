#include "shell/widgets/R8ModalMessageBox.h"

#include "platform/host/FakeHost.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegTextBox.h"
#include "platform/peg/PegTextButton.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/window/EmulatorWinMain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A screen under the box with a button the box does not cover.
struct Screen : PegWindow {
    static Screen* shown;
    std::vector<uint16_t> signals;
    PegTextButton* button;
    Screen() : PegWindow(PegRect(0, 0, 399, 299)) {
        button = new PegTextButton(PegRect(0, 0, 20, 15), u"x", 9);
        Add(button);
    }
    int Message(const PegMessage& m) override {
        if (IsSignal(m.type))
            signals.push_back(m.type);
        return PegWindow::Message(m);
    }
};
Screen* Screen::shown = nullptr;

void createScreen(PegPresentationManager& pm) {
    Screen::shown = new Screen;
    pm.Add(Screen::shown);
}

HostEvent at(HostEventKind kind, int32_t x, int32_t y) {
    HostEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

void click(FakeHost& host, int32_t x, int32_t y) {
    host.Queue(at(HostEventKind::ButtonDown, x, y));
    host.Queue(at(HostEventKind::ButtonUp, x, y));
}

class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartShell(host, "", createScreen));
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        holder = new R8ModalMessageBox(LogicalScreenRect());
    }
    void TearDown() override {
        delete holder;
        EndShell();
    }

    FakeHost host;
    R8ModalMessageBox* holder = nullptr;
};

TEST_F(ModalTest, ShownBoxSwallowsClicksOutsideItAndItsLoopReturnsTheAnswer) {
    holder->ShowText(u"Title", u"Question", Screen::shown, kBoxYesNo);
    EXPECT_EQ(holder->Parent(), Screen::shown);
    EXPECT_EQ(holder->Box()->Parent(), holder) << "added and centred when shown";
    EXPECT_EQ(holder->Box()->Rect(), GetMessageBoxRect());
    click(host, 10, 8); // the screen's button, under the holder
    const PegRect yes = holder->Box()->Button(kBoxLeftButtonId)->Rect();
    click(host, yes.left + 10, yes.top + 10);
    EXPECT_EQ(holder->Execute(), kResultYes);
    EXPECT_FALSE(holder->InModalLoop());
    EXPECT_EQ(holder->Parent(), nullptr) << "taken away";
    EXPECT_EQ(holder->Box()->ButtonStyle(), 0) << "and reset";
    EXPECT_TRUE(Screen::shown->signals.empty()) << "the click outside changed nothing";
    EXPECT_TRUE(host.events.empty());
}

// A box asked for while its window is not shown yet (the start-up box of the
// main frame): once the window is shown, the box stands in the holder and a
// press on OK reaches it.
TEST_F(ModalTest, ABoxShownInAWindowShownLaterAnswersAPointerPress) {
    PegWindow* later = new PegWindow(PegRect(0, 0, 399, 299));
    static int32_t answered;
    answered = 0;
    holder->ShowTextWithCallback(
        u"Error", u"text", nullptr, later, [](const PegMessage& m) { answered = m.datum; },
        kBoxOk);
    PegThing::Presentation()->Add(later);
    ASSERT_EQ(holder->Box()->Parent(), holder);
    EXPECT_TRUE(holder->Box()->IsVisible());
    const PegRect ok = holder->Box()->Button(kBoxCentreButtonId)->Rect();
    for (HostEventKind kind : {HostEventKind::ButtonDown, HostEventKind::ButtonUp})
        EmulatorWindowProc(at(kind, ok.left + 10, ok.top + 10));
    PegMessage m;
    while (!PegThing::MessageQueue()->IsEmpty() && PegThing::MessageQueue()->Pop(m))
        PegThing::Presentation()->Dispatch(m);
    EXPECT_EQ(answered, kResultOk);
    holder->Close();
    delete PegThing::Presentation()->Remove(later);
}

// The window closed by the user, or the program told to end: the host has
// nothing more to give, so an exit the loop kept for itself would leave the
// outer loop asking for an event that never comes.
TEST_F(ModalTest, LoopReturnsWhenTheProgramIsToEndAndLeavesTheExitForTheOuterLoop) {
    for (HostEventKind end : {HostEventKind::Close, HostEventKind::Quit}) {
        holder->ShowSid(642, 0, Screen::shown, kBoxOk);
        HostEvent e;
        e.kind = end;
        host.Queue(e);
        EXPECT_EQ(holder->Execute(), kExecuteEnded);
        EXPECT_TRUE(host.events.empty());
        PegMessage left;
        ASSERT_FALSE(PegThing::MessageQueue()->IsEmpty()) << "the exit was swallowed";
        ASSERT_TRUE(PegThing::MessageQueue()->Pop(left));
        EXPECT_EQ(left.type, kMsgExit);
        holder->Close();
    }
}

TEST_F(ModalTest, NewQuestionReplacesTextsButtonsAndCallback) {
    holder->ShowTextWithCallback(
        u"First", u"one", nullptr, Screen::shown, [](const PegMessage&) {}, kBoxYesNoCancel);
    holder->ShowText(u"Second", u"two", Screen::shown, kBoxNext);
    EXPECT_EQ(holder->Box()->TitleBox()->Text(), u"Second");
    EXPECT_EQ(holder->Box()->TextBox()->Text(), u"two");
    EXPECT_EQ(holder->Box()->Button(kBoxLeftButtonId), nullptr);
    EXPECT_NE(holder->Box()->Button(kBoxRightButtonId), nullptr);
    EXPECT_EQ(holder->Box()->GetCallback(), nullptr);
    holder->Close();
    EXPECT_EQ(holder->Parent(), nullptr);
}

} // namespace
