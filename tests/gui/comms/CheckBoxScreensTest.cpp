/*
 * Checks two screens that share a one-checkbox layout but treat a change differently. The display
 * screen reads its own setting and calls the setter on leaving if the box was changed, without
 * marking or saving the configuration. The general screen is handed its title, text and state from
 * outside, marks the configuration as changed on a user's click and stores nothing itself.
 * Recording hooks capture what the setters log, so a test can also show that no setter ran.
 */
#include "gui/comms/AdvDispSettingScrn.h"
#include "gui/comms/CheckBoxScrn.h"

#include "CommsScreenTesting.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegPrompt.h"
#include "support/RecordingSettingsHooks.h"

#include <string>
#include <vector>

namespace {

struct CheckBoxScreens : CommsScreenTest {
    void SetUp() override {
        CommsScreenTest::SetUp();
        display = new AdvDispSettingScrn;
        general = new CheckBoxScrn;
        // Drops whatever was recorded during construction, so a test sees just its own calls.
        hooks.take();
    }
    void TearDown() override {
        // A screen still attached to a parent is left to that parent; deleting it here too could
        // free it twice.
        for (PegThing* t : std::vector<PegThing*>{display, general})
            if (t->Parent() == nullptr)
                delete t;
        CommsScreenTest::TearDown();
    }
    // The events the setters log (a getter's complaint about a stored
    // value is none of them).
    std::vector<std::string> stores() {
        // Taking the calls also empties the record, so each check covers what happened since the
        // last one. The rfind at position 0 is a prefix test. The text from " locked" on is cut
        // off, and a call without it is kept whole.
        std::vector<std::string> events;
        for (std::string call : hooks.take()) {
            if (call.rfind("event ", 0) != 0 && call.rfind("int ", 0) != 0)
                continue;
            events.push_back(call.substr(0, call.find(" locked")));
        }
        return events;
    }
    void openDisplay() {
        display->LoadSettings();
        kit.pm->Add(display);
        kit.pump();
    }

    RecordingSettingsHooks hooks;
    AdvDispSettingScrn* display = nullptr;
    CheckBoxScrn* general = nullptr;
};

TEST_F(CheckBoxScreens, TheDisplaySettingShowsOptimizedForAnyStoredValueButTwo) {
    const struct {
        int32_t stored;
        bool checked;
    } cases[] = {{1, true}, {2, false}, {3, true}, {0, true}, {-1, true}};
    for (const auto& c : cases) {
        // The field is written directly, because the setter would log an event and could not stand
        // for an arbitrary stored value.
        GetDeviceSettings().OptimizeDisplayResponse = c.stored;
        openDisplay();
        EXPECT_EQ(display->CheckBox()->IsChecked(), c.checked) << c.stored;
        Click(Child(display, kOneCheckBackId));
        EXPECT_EQ(display->Parent(), nullptr);
        EXPECT_TRUE(stores().empty()) << "no change, no setter: " << c.stored;
        // An odd value such as 3 or -1 shows as checked but is not rewritten as 1 when the screen
        // closes untouched.
        EXPECT_EQ(GetDeviceSettings().OptimizeDisplayResponse, c.stored);
    }
    EXPECT_EQ(gHomeCounts.back, 5);
}

TEST_F(CheckBoxScreens, TheDisplaySettingStoresAChangeOnLeavingWithoutASaveOrMark) {
    // The cases build on each other: from 1, the click unchecks the box and Back stores 2; the
    // next opening starts from that 2, and the click checks it again so that Home stores 1.
    const struct {
        uint16_t button;
        int32_t stored;
        const char* event;
    } cases[] = {{kOneCheckBackId, 2, "event 1524"}, {kOneCheckHomeId, 1, "event 1523"}};
    GetDeviceSettings().OptimizeDisplayResponse = 1;
    for (const auto& c : cases) {
        openDisplay();
        Click(display->CheckBox());
        Click(Child(display, c.button));
        EXPECT_EQ(display->Parent(), nullptr);
        EXPECT_EQ(GetDeviceSettings().OptimizeDisplayResponse, c.stored);
        EXPECT_EQ(stores(), std::vector<std::string>{c.event});
    }
    EXPECT_EQ(gHomeCounts.back, 1);
    EXPECT_EQ(gHomeCounts.home, 1);
    EXPECT_EQ(ConfigChangedMark, 0);
    EXPECT_FALSE(ConfigExists());
}

TEST_F(CheckBoxScreens, TheGeneralScreenMarksAUserChangeButNotTheStateItIsGiven) {
    general->SetTitle(u"Setup");
    general->SetCheckBoxText(u"Enable Detailed Logging");
    // The state is given before the screen is added, and neither step may count as a user change.
    general->SetChecked(true);
    kit.pm->Add(general);
    kit.pump();
    EXPECT_EQ(general->Title()->Text(), u"Setup");
    EXPECT_EQ(ConfigChangedMark, 0) << "opening changes nothing";
    Click(general->CheckBox());
    EXPECT_FALSE(general->IsChecked());
    EXPECT_EQ(ConfigChangedMark, 1);
    Click(general->CheckBox());
    EXPECT_TRUE(general->IsChecked());
    EXPECT_EQ(ConfigChangedMark, 1) << "toggled back, still marked";
    EXPECT_TRUE(stores().empty()) << "the screen stores nothing itself";
}

TEST_F(CheckBoxScreens, TheGeneralScreenShowsTheHelpItWasGivenAndLeaves) {
    general->SetHelpTopic(1469, 875);
    kit.pm->Add(general);
    Click(Child(general, kOneCheckHelpId));
    EXPECT_EQ(gHomeCounts.help, 1);
    Click(Child(general, kOneCheckBackId));
    EXPECT_EQ(general->Parent(), nullptr);
    EXPECT_EQ(gHomeCounts.back, 1);
    kit.pm->Add(general);
    Click(Child(general, kOneCheckHomeId));
    EXPECT_EQ(general->Parent(), nullptr);
    EXPECT_EQ(gHomeCounts.home, 1);
}

TEST_F(CheckBoxScreens, TheCheckBoxIsCentredUnderTheTitleAsWideAsItsText) {
    // Neither screen is opened or given any text, so both show the same default caption and title.
    for (OneCheckBoxWnd* screen :
         {static_cast<OneCheckBoxWnd*>(display), static_cast<OneCheckBoxWnd*>(general)}) {
        const PegRect box = screen->CheckBox()->Rect();
        EXPECT_EQ(box.Height(), 50);
        EXPECT_EQ(box.top, GetTopLeftCornerRect().bottom + 30);
        // The right edge is inclusive, hence the + 1: edges 100 and 299 give a centre of 200. A
        // difference of 1 is allowed for rounding when the width is odd.
        EXPECT_LE(std::abs((box.left + box.right + 1) / 2 - 200), 1);
        EXPECT_EQ(screen->CheckBox()->Text(), u"Optimize Display Response");
        EXPECT_EQ(screen->Title()->Text(), u"Advanced");
    }
}

} // namespace
