// Random input over the running home screen (the way a monkey test drives
// widgets): taps, drags and key presses, most of them aimed at a control
// that is shown, for a bounded number of events. Nothing may crash or leak
// (the sanitizers watch), after every event the window shows what a full
// redraw draws, and afterwards Home, Back, OK and Escape bring the home
// screen back within a few steps. Each edition runs with the trigger
// running and with it stopped. QUELO_MONKEY_SEED and
// QUELO_MONKEY_EVENTS choose another run; a failure prints the seed.

#include "gui/check/CheckedHome.h"
#include "gui/check/ThingNames.h"
#include "gui/check/TreeQueries.h"

#include "datastore/texts/SidTexts.h"
#include "gui/home/ThingPlacement.h"
#include "platform/peg/PegKeys.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/R8MessageBox.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDefaultSeed = 20261216;
constexpr int32_t kDefaultEvents = 2000;
// Home, Back, OK and Escape presses allowed to reach the home screen.
constexpr int32_t kStepsHome = 16;
// The questions whose yes ends the program (reset to defaults, a new
// language): the monkey answers them no.
constexpr uint16_t kEndingTitleSids[] = {686, 1349};
constexpr uint16_t kEscape = 27;
constexpr uint16_t kKeys[] = {kKeyUp,   kKeyDown,    kKeyLeft,  kKeyRight,    kKeyEnter,
                              kEscape,  kKeyBackspace, kKeyDelete, kKeyHome,   kKeyEnd,
                              kKeyPageUp, kKeyPageDown, u'a',     u'Z',        u'7',
                              u' ',     u'.',        u'\u00E9', u'\u6761'};

uint32_t envNumber(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? uint32_t(std::strtoul(text, nullptr, 10)) : fallback;
}

class Monkey {
public:
    // A box waiting in a nested loop gets the next events, or, once they
    // are spent, its answer that changes nothing.
    Monkey(CheckedHome& gui, uint32_t seed) : gui(gui), random(seed) {
        gui.WhileWaiting([this] {
            if (left <= 0)
                return answerNo();
            --left;
            step();
            return true;
        });
    }
    ~Monkey() { gui.WhileWaiting(nullptr); }
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    void Run(int32_t events) {
        for (left = events; left > 0;) {
            --left;
            step();
            for (PegThing* shown : gui.ScreensOverHome())
                seen.insert(ClassName(*shown));
            // The record of cut texts is not needed here.
            gui.Screen().cuts.clear();
        }
    }

    // Home, Back, OK and Escape, as a user leaves what is open; the steps
    // taken, or -1 when the home screen did not come back.
    int32_t GoHome() {
        for (int32_t steps = 0; steps <= kStepsHome; ++steps) {
            if (atHome())
                return steps;
            leaveOnce(steps);
        }
        return -1;
    }

    // What stands over the home screen, for the failure.
    std::string Shown() {
        std::string shown = "layout state " + std::to_string(gui.Home().LayoutState());
        for (PegThing* s : gui.ScreensOverHome()) {
            shown += "; " + Describe(*s) + " with";
            std::vector<PegThing*> controls;
            collect(*s, controls);
            for (PegThing* c : controls)
                if (IsPushButton(*c))
                    shown += " [" + Describe(*c) + "]";
        }
        return shown;
    }

    int32_t below(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random); }

    PegPoint anywhere() {
        const PegRect r = LogicalScreenRect();
        return PegPoint{int16_t(r.left + below(r.Width())), int16_t(r.top + below(r.Height()))};
    }

    // A point on a control that is shown and takes input, or anywhere.
    PegPoint target() {
        std::vector<PegThing*> controls;
        collect(gui.Presentation(), controls);
        if (controls.empty() || below(10) < 3)
            return anywhere();
        const PegRect r = VisiblePart(*controls[size_t(below(int32_t(controls.size())))]);
        return PegPoint{int16_t(r.left + below(r.Width())), int16_t(r.top + below(r.Height()))};
    }

    void collect(PegThing& thing, std::vector<PegThing*>& out) {
        for (PegThing* c = thing.First(); c != nullptr; c = c->Next()) {
            if (!c->IsVisible())
                continue;
            if (c->TakesInput() && !VisiblePart(*c).IsEmpty())
                out.push_back(c);
            collect(*c, out);
        }
    }

    R8ModalMessageBox* shownBox() {
        R8ModalMessageBox* box = gui.Home().messageBox;
        return isAttached(box) ? box : nullptr;
    }

    bool endingQuestion() {
        R8ModalMessageBox* box = shownBox();
        if (box == nullptr)
            return false;
        for (uint16_t sid : kEndingTitleSids) {
            const char16_t* title = LookupSidText(sid);
            if (title != nullptr && box->Box()->TitleBox()->Text() == title)
                return true;
        }
        return false;
    }

    // The box's answer that changes nothing: its right or only button.
    bool answerNo() {
        R8ModalMessageBox* box = shownBox();
        if (box == nullptr)
            return false;
        for (uint16_t id : {kBoxRightButtonId, kBoxCentreButtonId, kBoxLeftButtonId}) {
            DualTextButton* button = box->Box()->Button(id);
            if (button != nullptr && button->IsVisible() && !VisiblePart(*button).IsEmpty()) {
                gui.ClickAt(CentreOf(VisiblePart(*button)));
                return true;
            }
        }
        return false;
    }

    // The kinds of screen the run came upon.
    size_t ScreensSeen() const { return seen.size(); }
    // Events after which a help window was up with its OK out of reach.
    int32_t HelpStuck() const { return helpStuckCount; }

private:
    bool helpStuck() {
        HelpWnd* help = gui.Home().ScreensForTest().helpWindow;
        return isAttached(help) && VisiblePart(*help->OkButton()).IsEmpty();
    }

    void step() {
        gui.SetPlace("random event " + std::to_string(++made) + " over layout state " +
                     std::to_string(gui.Home().LayoutState()));
        if (helpStuck())
            ++helpStuckCount;
        if (endingQuestion()) {
            answerNo();
            return;
        }
        const int32_t kind = below(20);
        if (kind < 12) {
            gui.ClickAt(target());
        } else if (kind < 16) {
            drag();
        } else if (kind < 19) {
            gui.PressKey(kKeys[below(int32_t(std::size(kKeys)))]);
        } else {
            for (int32_t n = below(8); n >= 0; --n)
                gui.Tick();
        }
    }

    void drag() {
        PegPoint at = target();
        gui.PressAt(at);
        for (int32_t n = 1 + below(6); n > 0; --n) {
            at.x = int16_t(at.x + below(61) - 30);
            at.y = int16_t(at.y + below(61) - 30);
            gui.MoveTo(at);
        }
        gui.ReleaseAt(at);
    }

    bool atHome() {
        HomeScreen& home = gui.Home();
        return home.IsVisible() && home.IsHomeState() && gui.ScreensOverHome().empty();
    }

    void leaveOnce(int32_t step) {
        if (answerNo())
            return;
        HelpWnd* help = gui.Home().ScreensForTest().helpWindow;
        if (isAttached(help) && !VisiblePart(*help->OkButton()).IsEmpty()) {
            gui.ClickAt(CentreOf(VisiblePart(*help->OkButton())));
            return;
        }
        // Home sits in the top-left corner, Back in the bottom-left one, OK
        // at the bottom centre.
        switch (step % 4) {
        case 0:
            gui.ClickAt(CentreOf(GetTopLeftCornerRect()));
            break;
        case 1:
            gui.ClickAt(CentreOf(GetBottomLeftCornerRect()));
            break;
        case 2:
            gui.ClickAt(CentreOf(GetBottomCenterButtonRect()));
            break;
        default:
            gui.PressKey(kEscape);
            break;
        }
    }

    CheckedHome& gui;
    std::mt19937 random;
    int32_t helpStuckCount = 0;
    int32_t left = 0; // events still to come
    int32_t made = 0;
    std::set<std::string> seen;
};

struct MonkeyCase {
    const char* name;
    Edition edition;
    bool triggerStopped;
};

class MonkeyRun : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(MonkeyRun, RandomInputNeitherCrashesNorLeavesAScreenThatCannotBeLeft) {
    const uint32_t seed = envNumber("QUELO_MONKEY_SEED", kDefaultSeed);
    const int32_t events = int32_t(envNumber("QUELO_MONKEY_EVENTS", kDefaultEvents));
    SCOPED_TRACE("QUELO_MONKEY_SEED=" + std::to_string(seed) + " QUELO_MONKEY_EVENTS=" +
                 std::to_string(events));
    std::printf("monkey: seed %u, %d events, %s\n", seed, events, GetParam().name);
    std::fflush(stdout);
    CheckedHome gui(GuiConfig{kLanguageEnglish, kStartScreenWidth, kStartScreenHeight,
                              GetParam().edition, GetParam().triggerStopped});
    ASSERT_TRUE(gui.Started());
    Monkey monkey(gui, seed);
    monkey.Run(events);
    const int32_t steps = monkey.GoHome();
    std::printf("monkey: %zu kinds of screen met; home again in %d steps\n", monkey.ScreensSeen(),
                steps);
    EXPECT_EQ(0, monkey.HelpStuck()) << "a help window was up with its OK out of reach";
    EXPECT_GE(steps, 0) << "the home screen did not come back within " << kStepsHome
                        << " presses of Home, Back, OK and Escape: " << monkey.Shown();
    const std::vector<std::string>& differences = gui.Differences();
    EXPECT_TRUE(differences.empty()) << differences.size()
                                     << " events left the window unlike a full redraw";
    for (size_t i = 0; i < differences.size() && i < 20; ++i)
        std::printf("monkey: %s\n", differences[i].c_str());
}

INSTANTIATE_TEST_SUITE_P(Editions, MonkeyRun,
                         ::testing::Values(MonkeyCase{"barcode", Edition::Marq, false},
                                           MonkeyCase{"general", Edition::Tolv, false},
                                           MonkeyCase{"barcode_stopped", Edition::Marq, true},
                                           MonkeyCase{"general_stopped", Edition::Tolv, true}),
                         [](const ::testing::TestParamInfo<MonkeyCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
