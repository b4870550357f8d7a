/*
 * Tests the screen that picks the industrial Ethernet protocol and the number format screen opened
 * from it. A test stores settings, loads a screen from them, picks list positions and presses the
 * bottom-left corner, then reads the settings back. Leaving the connection screen changes the
 * settings in memory, while leaving the format screen with a different value also writes
 * CONFIG.CFG. Both screens belong to the fixture, which takes them off their parents before
 * deleting them.
 */
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "gui/comms/IndustrialEthernetSettingScrn.h"
#include "support/FakeMenuHost.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "support/SavedDeviceSetting.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// List positions of the protocols.
constexpr int32_t kDisable = 0;
// These are positions for Choose(), not the kIndustrialEth values kept in the settings; the screen
// translates between the two.
constexpr int32_t kEtherNetIp = 1;
constexpr int32_t kProfinet = 2;
constexpr int32_t kModbus = 3;
constexpr int32_t kPccc = 4;

struct ConnectionScreens : ::testing::Test {
    // The device settings outlive a single test, so they go back to their defaults here and again
    // in the destructor.
    ConnectionScreens() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kOtherProductLine);
        GetDeviceSettings().SetDefaults();
        connect->SetFormatScreen(format);
    }
    ~ConnectionScreens() override {
        // The format screen may be a child of the connection screen, so it is detached first. With
        // both free of parents, each is deleted exactly once, and the toolkit member is still
        // alive because members go after this body.
        for (PegThing* t : {static_cast<PegThing*>(format), static_cast<PegThing*>(connect)}) {
            if (t->Parent() != nullptr)
                t->Parent()->Remove(t);
        }
        delete connect;
        delete format;
        GetDeviceSettings().SetDefaults();
    }
    // Settings are loaded before the screen is added, so a test must store its values before
    // calling this.
    void open() {
        connect->LoadSettings();
        kit.pm->Add(connect);
    }
    // The pump lets the screen handle the change of selection before the test looks at the result.
    void pick(PegComboBox* list, int32_t position) {
        list->Choose(position);
        kit.pump();
    }
    // Clicks five pixels inside the corner. Both screens have their Back there, so back() acts on
    // whichever of them is showing.
    void clickCorner(const PegRect& corner) { kit.clickAt(corner.left + 5, corner.top + 5); }
    void back() { clickCorner(GetBottomLeftCornerRect()); }
    void setToolCounts(int32_t n) {
        DevSettingsSetCustomMapAreaToolCount(n, 0, 1);
        DevSettingsSetCustomMapSortToolCount(n, 0, 1);
    }
    static bool configExists() { return access("CONFIG.CFG", F_OK) == 0; }

    ToolkitHarness kit;
    WorkingFolder folder{"quelo-ie-connect-"};
    IndustrialEthConnectScrn* connect = new IndustrialEthConnectScrn();
    IndustrialEthernetSettingScrn* format = new IndustrialEthernetSettingScrn();
};

TEST_F(ConnectionScreens, BackStoresTheProtocolAndClearsToolCountsOnlyAcrossProfinet) {
    // The tool counts are cleared when a change has PROFINET on one side and another working
    // protocol on the other. Moving to or from Disable keeps the 3, and so does PCCC over MODBUS,
    // where PROFINET takes no part.
    struct Case {
        const char* name;
        int32_t stored;
        int32_t picked;
        int32_t mode;
        int32_t countsAfter;
    } cases[] = {
        {"PROFINET over MODBUS", kIndustrialEthModbus, kProfinet, kIndustrialEthProfinet, 0},
        {"EtherNet/IP over PROFINET", kIndustrialEthProfinet, kEtherNetIp, kIndustrialEthEtherNetIp,
         0},
        {"Disable over PROFINET", kIndustrialEthProfinet, kDisable, kIndustrialEthDisabled, 3},
        {"PROFINET over Disable", kIndustrialEthDisabled, kProfinet, kIndustrialEthProfinet, 3},
        {"PCCC over MODBUS", kIndustrialEthModbus, kPccc, kIndustrialEthPccc, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DevSettingsSetIndustrialEthMode(c.stored, 0, 1);
        // An earlier case may have left the counts at 0, so they are set again for each one.
        setToolCounts(3);
        open();
        pick(connect->ProtocolBox(), c.picked);
        EXPECT_TRUE(connect->Changed());
        back();
        EXPECT_EQ(connect->Parent(), nullptr);
        EXPECT_EQ(DevSettingsGetIndustrialEthMode(), c.mode);
        EXPECT_EQ(DevSettingsGetCustomMapAreaToolCount(), c.countsAfter);
        EXPECT_EQ(DevSettingsGetCustomMapSortToolCount(), c.countsAfter);
    }
    EXPECT_FALSE(configExists()) << "the protocol waits for the next save";
}

TEST_F(ConnectionScreens, DisableWithTheIndustrialEthernetTriggerWarnsAndIsStillStored) {
    DevSettingsSetIndustrialEthMode(kIndustrialEthModbus, 0, 1);
    GetDeviceSettings().TriggerMode = 512;
    open();
    EXPECT_EQ(connect->TriggerWarning()->Parent(), nullptr);
    pick(connect->ProtocolBox(), kDisable);
    // The warning is shown by attaching it to the screen and hidden by detaching it, so its parent
    // tells whether the user sees it. It does not hold back the choice, as the stored mode at the
    // end shows.
    EXPECT_EQ(connect->TriggerWarning()->Parent(), connect);
    EXPECT_EQ(connect->TriggerWarning()->TextColor(), 0xF800);
    pick(connect->ProtocolBox(), kModbus);
    EXPECT_EQ(connect->TriggerWarning()->Parent(), nullptr);
    pick(connect->ProtocolBox(), kDisable);
    back();
    EXPECT_EQ(DevSettingsGetIndustrialEthMode(), kIndustrialEthDisabled);
}

TEST_F(ConnectionScreens, SettingsButtonOnlyForModbusAndPccc) {
    open();
    const struct {
        int32_t position;
        bool shown;
    } cases[] = {{kDisable, false},
                 {kEtherNetIp, false},
                 {kProfinet, false},
                 {kModbus, true},
                 {kPccc, true}};
    for (const auto& c : cases) {
        pick(connect->ProtocolBox(), c.position);
        EXPECT_EQ(connect->SettingsButton()->Parent() == connect, c.shown) << c.position;
    }
}

TEST_F(ConnectionScreens, FormatPickedAndPickedBackSavesNothing) {
    DevSettingsSetIndustrialEthMode(kIndustrialEthModbus, 0, 1);
    open();
    const PegRect settings = connect->SettingsButton()->Rect();
    kit.clickAt(settings.left + 10, settings.top + 10);
    ASSERT_EQ(format->Parent(), connect);
    EXPECT_TRUE(connect->FormatScreenOpen());
    pick(format->FormatBox(0), 1);
    pick(format->FormatBox(0), 0);
    // Changed() remembers that something was picked, not that the value differs: going 0, 1, 0
    // leaves it true. Back still writes no file, because the final value equals the stored one.
    EXPECT_TRUE(format->Changed());
    back(); // the format screen's own Back
    EXPECT_EQ(format->Parent(), nullptr);
    EXPECT_FALSE(configExists());
    // Starts at a value no format has, so that a getter leaving it untouched cannot pass for 0.
    int32_t value = -1;
    DevSettingsGetIndustrialEth32BitFormat(value);
    EXPECT_EQ(value, 0);

    back(); // the connection screen's: the format screen was open, so it stays
    EXPECT_EQ(connect->Parent(), kit.pm);
    EXPECT_FALSE(connect->FormatScreenOpen());
}

TEST_F(ConnectionScreens, StoredFormatSavesTheConfigurationAtOnce) {
    DevSettingsSetIndustrialEthMode(kIndustrialEthPccc, 0, 1);
    format->LoadSettings();
    kit.pm->Add(format);
    pick(format->FormatBox(0), 1); // MSW | LSW
    pick(format->FormatBox(2), 1); // High Byte | Low Byte
    back();
    const std::string here = HostCurrentFolder();
    EXPECT_EQ(SavedDeviceSetting(here, "IndustrialEth32BitFormat"), "1\n");
    EXPECT_EQ(SavedDeviceSetting(here, "IndustrialEthStringFormat"), "1\n");
    // The box for the byte length was not touched, yet its 0 is in the file too. Boxes 0, 1 and 2
    // stand for the 32-bit format, the string byte length and the string format.
    EXPECT_EQ(SavedDeviceSetting(here, "IndustrialEthStringByteLength"), "0\n");
    // An unchanged screen stores nothing more, and loads what was stored.
    format->LoadSettings();
    EXPECT_EQ(format->FormatBox(0)->GetSelectedIndex(), 1);
    EXPECT_EQ(format->FormatBox(1)->GetSelectedIndex(), 0);
    EXPECT_FALSE(format->Changed());
}

} // namespace

namespace {

TEST_F(ConnectionScreens, TappingTheProtocolBoxOpensItsList) {
    open();
    const PegRect box = connect->ProtocolBox()->Rect();
    kit.clickAt(box.left + 20, box.top + 5);
    EXPECT_TRUE(connect->ProtocolBox()->IsOpen());
}

} // namespace

#include "shell/menu/MenuHost.h"
#include "shell/widgets/HomeLinks.h"

namespace {

// Kept at namespace scope so that the lambda can count without a capture.
int gGoBacks = 0;

struct TriggerScreenHost : FakeMenuHost {
    void OpenTriggerScreen() override { ++opened; }
    int opened = 0;
};

TEST_F(ConnectionScreens, BackReturnsToTheTriggerModeScreenThatOpenedIt) {
    TriggerScreenHost host;
    HomeLinks links;
    links.goBack = [] { ++gGoBacks; };
    SetHomeLinks(links);
    gGoBacks = 0;

    // The origin holds for one visit: the first Back goes to the trigger screen and uses it up, so
    // the second visit, opened without setting it again, ends in goBack.
    connect->SetCameFromTriggerMode(true);
    open();
    back();
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(gGoBacks, 0);

    open(); // from the menu now
    back();
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(gGoBacks, 1);
    // The links are shared by the whole program; left in place, they would send later tests into
    // this counter.
    SetHomeLinks(HomeLinks());
}

} // namespace
