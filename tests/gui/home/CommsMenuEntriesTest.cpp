// The communication and display entries of the menu open their screens
// loaded, and the screens that open one another are linked.

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "gui/comms/AdvDispSettingScrn.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/CheckBoxScrn.h"
#include "gui/comms/EthernetSettingsScrn.h"
#include "gui/comms/IPAdrEditScrn.h"
#include "gui/comms/PortEditScrn.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "support/HomeInFolder.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs menu entries by node number, or by page and row, and checks that the screen that opens is
// on the home screen and shows what the settings hold. Tests store a known setting first, open the
// entry, tap controls and then look at the screen, at ConfigChangedMark or at the settings again.
// For the logging check box the recorded hook events tell whether a store took place, so events
// caused by a test's own preparation are taken away before the screen opens.
constexpr int32_t kLogPage = 30;
constexpr int32_t kSetupRow = 1;

// Home screen fixture with tapping helpers and a recorder for the settings hooks.
struct CommsMenuEntries : HomeInFolder {
    CommsMenuEntries() : HomeInFolder("quelo-comms-menu-", u"Comms") {}
    void click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        ASSERT_TRUE(thing->IsVisible());
        const PegRect r = thing->Rect();
        kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Looks among direct children only and returns null if the id is missing, which click then
    // reports as a failure.
    static PegThing* child(PegThing* parent, uint16_t id) {
        for (PegThing* c = parent->First(); c != nullptr; c = c->Next())
            if (c->Id() == id)
                return c;
        return nullptr;
    }
    // The Setup row of the industrial Ethernet log page, as the user
    // reaches it.
    void openLoggingSetup() {
        home->Menus().ShowMenuPage(kLogPage, kPageDeeper);
        click(home->Menus().Menu()->RowButton(kSetupRow));
    }
    // The events a setter of detailed logging logs.
    std::vector<std::string> loggingStores() {
        std::vector<std::string> events;
        // Taking the events also uses up those that do not match, so a second call sees later
        // events only. The blank before the number keeps out longer numbers that merely end in the
        // same digits.
        for (const std::string& call : hooks.take())
            if (call.find(" 1909") != std::string::npos)
                events.push_back(call);
        return events;
    }

    // As a member of the derived fixture it is constructed after the home screen base and
    // destroyed before it.
    RecordingSettingsHooks hooks;
};

TEST_F(CommsMenuEntries, EachConnectionEntryOpensTheScreenOnItsChannelLoaded) {
    ChannelConnectScrn* screen = home->ScreensForTest().channelConnectScrn;
    const struct { int32_t node, channel; } cases[] = {{85, 0}, {86, 1}, {87, 2}};
    // With this one channel off, the loop meets both selections: the disabled item for it and the
    // Ethernet item for the others.
    DevSettingsSetChannelState(kImageExportChannel, kChannelOff, 0, 0);
    for (const auto& c : cases) {
        // Both values are made wrong before each opening, so they can be right afterwards only if
        // the entry itself resets them.
        screen->openedFromTriggerModes = true;
        ConfigChangedMark = 1;
        home->Menus().RunMenuNode(c.node);
        ASSERT_EQ(screen->Parent(), home) << c.node;
        EXPECT_EQ(screen->Channel(), c.channel);
        EXPECT_FALSE(screen->openedFromTriggerModes);
        EXPECT_EQ(ConfigChangedMark, 0);
        EXPECT_EQ(screen->LoadedState(), DevSettingsGetChannelState(c.channel));
        EXPECT_EQ(screen->ConnectionList()->GetSelected()->Id(),
                  c.channel == kImageExportChannel ? kConnectDisabledItem : kConnectEthernetItem);
        home->ReturnHome();
        EXPECT_EQ(screen->Parent(), nullptr);
    }
}

TEST_F(CommsMenuEntries, ThePortButtonOpensTheHomeScreensPortEditor) {
    home->Menus().RunMenuNode(85);
    click(home->ScreensForTest().channelConnectScrn->PortButton());
    PortEditScrn* editor = home->ScreensForTest().portEditScrn;
    ASSERT_NE(editor->Parent(), nullptr);
    EXPECT_EQ(editor->EditBox()->Text(), u"32100");
    // Closing the editor must uncover the connection screen, which stays a child of the home
    // screen while the editor is open.
    click(editor->BottomLeftButton());
    EXPECT_EQ(editor->Parent(), nullptr);
    EXPECT_EQ(home->ScreensForTest().channelConnectScrn->Parent(), home)
        << "back on the connection screen";
}

TEST_F(CommsMenuEntries, TheEthernetEntryLoadsTheAddressesAndItsEditorWritesTheCopy) {
    DevSettingsSetIpGateway(0x0A000001u, 0, 0);
    home->Menus().RunMenuNode(81);
    EthernetSettingsScrn* screen = home->ScreensForTest().ethernetSettingsScrn;
    ASSERT_EQ(screen->Parent(), home);
    EXPECT_EQ(screen->WorkingCopy(2), 0x0A000001u);
    click(child(screen, kEditGatewayButtonId));
    IPAdrEditScrn* editor = home->ScreensForTest().ipAdrEditScrn;
    ASSERT_NE(editor->Parent(), nullptr);
    EXPECT_EQ(editor->Octet(0)->Text(), u"10");
    click(editor->BottomLeftButton());
    EXPECT_EQ(editor->Parent(), nullptr);
}

TEST_F(CommsMenuEntries, TheAdvancedDisplayEntryLoadsTheSetting) {
    // The value 2 is shown as not ticked, so a load that took every value but 0 for ticked would
    // fail here.
    GetDeviceSettings().OptimizeDisplayResponse = 2;
    home->Menus().RunMenuNode(66);
    ASSERT_EQ(home->ScreensForTest().advDispSettingScrn->Parent(), home);
    EXPECT_FALSE(home->ScreensForTest().advDispSettingScrn->CheckBox()->IsChecked());
}

TEST_F(CommsMenuEntries, DetailedLoggingToggledTwiceMarksTheChangeAndStoresNothing) {
    DevSettingsSetIndustrialEthDetailedLogging(1, 0, 0);
    // The setter above logs an event of its own; it is dropped so that only stores made by the
    // screen are counted.
    hooks.take();
    openLoggingSetup();
    CheckBoxScrn* screen = home->ScreensForTest().checkBoxScrn;
    ASSERT_EQ(screen->Parent(), home);
    kit.pump();
    EXPECT_EQ(screen->Title()->Text(), u"Setup");
    EXPECT_EQ(screen->CheckBox()->Text(), u"Enable Detailed Logging");
    EXPECT_TRUE(screen->IsChecked());
    EXPECT_EQ(ConfigChangedMark, 0);
    // The two taps go from ticked to clear and back. The change mark stays at 1 although the value
    // is the old one again, and leaving stores nothing, because the box agrees with the setting.
    click(screen->CheckBox());
    click(screen->CheckBox());
    EXPECT_EQ(ConfigChangedMark, 1);
    click(child(screen, kOneCheckBackId));
    EXPECT_EQ(screen->Parent(), nullptr);
    bool checked = false;
    // The leave action uses up the check box result, so asking for it again gives false.
    EXPECT_FALSE(home->Menus().CheckBoxChecked(checked)) << "the leave action read it";
    EXPECT_TRUE(loggingStores().empty());
}

TEST_F(CommsMenuEntries, DetailedLoggingClearedIsStoredWhenTheUserGoesBack) {
    DevSettingsSetIndustrialEthDetailedLogging(1, 0, 0);
    hooks.take();
    openLoggingSetup();
    CheckBoxScrn* screen = home->ScreensForTest().checkBoxScrn;
    click(screen->CheckBox());
    click(child(screen, kOneCheckBackId));
    // Starts as 1, so a getter that left it untouched could not pass for a stored 0.
    uint8_t detailed = 1;
    DevSettingsGetIndustrialEthDetailedLogging(detailed);
    EXPECT_EQ(detailed, 0);
    // Exactly one event: leaving stores the change, and does so once.
    EXPECT_EQ(loggingStores().size(), 1u);
}

} // namespace
