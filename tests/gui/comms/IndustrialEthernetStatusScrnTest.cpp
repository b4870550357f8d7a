/*
 * Tests the table of connection records and the status screen that lays one record out as rows of
 * label and value. Two tests work on the table alone; the others run through a fixture that picks
 * the protocol mode, puts one record in the table, shows the page and reads the rows back.
 * Settings, table, home links and the back counter are global, so the fixture sets them up before
 * a test and resets settings, table and links after it.
 */
#include "gui/comms/IndustrialEthernetStatusScrn.h"
#include "gui/comms/ConnectionTable.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/SystemData.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/HomeLinks.h"
#include "support/PythonOracle.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Counts calls of goBack. The lambda captures nothing, so the count lives outside the fixture and
// is zeroed in its constructor.
int gBacks = 0;

ConnectionRecord record(int32_t kind, int32_t id) {
    ConnectionRecord r;
    r.kind = kind;
    r.connectionId = id;
    const uint8_t address[4] = {192, 168, 0, 10};
    std::memcpy(r.originatorAddress, address, 4);
    r.sessionId = 77;
    return r;
}

struct ConnectionStatus : ::testing::Test {
    ConnectionStatus() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        GetDeviceSettings().SetDefaults();
        ConnectionTable::Reset();
        gBacks = 0;
        HomeLinks links;
        links.goBack = [] { ++gBacks; };
        SetHomeLinks(links);
        screen = new IndustrialEthernetStatusScrn();
    }
    // Runs while the harness member still exists, so the screen can be taken off its parent before
    // it is deleted. The parent is null when a test has already left the screen by Back.
    ~ConnectionStatus() override {
        SetHomeLinks(HomeLinks());
        if (screen->Parent() != nullptr)
            screen->Parent()->Remove(screen);
        delete screen;
        ConnectionTable::Reset();
        GetDeviceSettings().SetDefaults();
    }
    // The record goes in at index 2 with the lower ones free, yet page 0 is asked for and is
    // expected to show it. Mode and record are set before ShowPage. A test may call this several
    // times without taking the screen off; each call replaces the same record.
    void show(int32_t mode, const ConnectionRecord& r) {
        DevSettingsSetIndustrialEthMode(mode, 0, 1);
        ConnectionTable::Replace(2, r);
        screen->ShowPage(0);
        kit.pm->Add(screen);
        kit.pump();
    }
    // Collects the labels in row order, so one comparison checks their number, text and order.
    std::vector<std::u16string> labels() const {
        std::vector<std::u16string> out;
        for (int32_t row = 0; row < screen->RowsShown(); ++row)
            out.push_back(screen->RowLabel(row));
        return out;
    }

    ToolkitHarness kit;
    WorkingFolder folder{"quelo-ie-status-"};
    IndustrialEthernetStatusScrn* screen = nullptr;
};

TEST(ConnectionTable, StartsWithFiveFreeRecordsAndChangesByFlipping) {
    ConnectionTable::Reset();
    EXPECT_EQ(ConnectionTable::Count(), 0);
    ConnectionRecord r = record(kConnectionModbus, 9);
    // The record passed in is a filled Modbus one, so the two checks below prove that a refused
    // read overwrites it with a free record of id -1.
    EXPECT_FALSE(ConnectionTable::GetByIndex(5, r));
    EXPECT_EQ(r.kind, kConnectionFree);
    EXPECT_EQ(r.connectionId, -1);

    // Index 4 is the last valid one and 5 is refused. Writing 4 and then 0 makes two changes in a
    // row: had the second started from a stale copy, the count would be 1.
    ASSERT_TRUE(ConnectionTable::Replace(4, record(kConnectionModbus, 9)));
    ASSERT_TRUE(ConnectionTable::Replace(0, record(kConnectionProfinet, 3)));
    EXPECT_FALSE(ConnectionTable::Replace(5, record(kConnectionModbus, 1)));
    EXPECT_EQ(ConnectionTable::Count(), 2) << "the first change was carried into the second";
    ASSERT_TRUE(ConnectionTable::FindById(9, r));
    EXPECT_EQ(r.kind, kConnectionModbus);
    // The record still holds connection 9 from the lookup before, so the check on its kind shows
    // that a failed lookup clears it.
    EXPECT_FALSE(ConnectionTable::FindById(10, r));
    EXPECT_EQ(r.kind, kConnectionFree);
    ConnectionTable::Reset();
}

TEST(ConnectionTable, FormatsAddressesAsPythonDoesAndRefusesShortBuffers) {
    ConnectionRecord r = record(kConnectionEtherNetIp, 1);
    const uint8_t t2o[4] = {10, 0, 255, 1};
    std::memcpy(r.t2oAddress, t2o, 4);
    const std::string reference =
        RunPython("ip-format",
                  "import ipaddress\n"
                  "print(ipaddress.IPv4Address(bytes([192, 168, 0, 10])))\n"
                  "print(ipaddress.IPv4Address(bytes([10, 0, 255, 1])))\n",
                  "");
    char text[16];
    ASSERT_TRUE(ConnectionTable::FormatAddress(r, text, sizeof text, 0));
    std::string both = std::string(text) + "\n";
    ASSERT_TRUE(ConnectionTable::FormatAddress(r, text, sizeof text, 1));
    both += std::string(text) + "\n";
    EXPECT_EQ(both, reference);

    char small[15] = "untouched";
    EXPECT_FALSE(ConnectionTable::FormatAddress(r, small, sizeof small, 0));
    EXPECT_STREQ(small, "untouched");
    EXPECT_FALSE(ConnectionTable::FormatAddress(r, nullptr, 16, 0));
}

TEST_F(ConnectionStatus, EachConnectionKindShowsTheRowsOfItsLayout) {
    ConnectionRecord eipIo = record(kConnectionEtherNetIp, 1);
    eipIo.t2oAddress[0] = 192;
    eipIo.t2oAddress[3] = 20;
    struct Case {
        const char* what;
        // The mode counts as well as the record: the same EtherNet/IP record shows as PCCC in one
        // mode and as EIP in the other.
        int32_t mode;
        ConnectionRecord r;
        const char16_t* type;
        int32_t rows;
    } cases[] = {
        {"Modbus", kIndustrialEthModbus, record(kConnectionModbus, 1), u"Modbus", 2},
        {"PCCC", kIndustrialEthPccc, record(kConnectionEtherNetIp, 1), u"PCCC", 3},
        {"EtherNet/IP, T2O 0.0.0.0", kIndustrialEthEtherNetIp, record(kConnectionEtherNetIp, 1),
         u"EIP", 3},
        {"EtherNet/IP with I/O", kIndustrialEthEtherNetIp, eipIo, u"EIP", 10},
        {"PROFINET", kIndustrialEthProfinet, record(kConnectionProfinet, 1), u"PROFINET", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(c.mode, c.r);
        EXPECT_EQ(screen->RowsShown(), c.rows);
        EXPECT_EQ(screen->RowValue(0), c.type);
        EXPECT_EQ(screen->RowLabel(0), u"Connect Type");
    }
    // PROFINET was the last case of the loop, so its four rows are still on the screen. The
    // EtherNet/IP record has to be shown again before its rows are checked.
    EXPECT_EQ(labels(), (std::vector<std::u16string>{u"Connect Type", u"PLC Name", u"Session ID",
                                                     u"MAC Address"}));
    show(kIndustrialEthEtherNetIp, eipIo);
    EXPECT_EQ(screen->RowLabel(3), u"T2O IP Address");
    EXPECT_EQ(screen->RowValue(3), u"192.0.0.20");
    EXPECT_EQ(screen->RowValue(1), u"192.168.0.10");
}

TEST_F(ConnectionStatus, ProfinetShowsTheMacAndAPlcNameCutAtItsField) {
    ConnectionRecord r = record(kConnectionProfinet, 1);
    // Chosen for the format: 0x07 must keep its leading zero, and the letters must come out in
    // upper case.
    const uint8_t mac[6] = {0x00, 0x1B, 0xa2, 0x0f, 0xFF, 0x07};
    std::memcpy(r.macAddress, mac, 6);
    // Ten bytes and no terminator: the name ends with its field.
    std::memcpy(r.plcName, "PLC-STATIO", 10);
    show(kIndustrialEthProfinet, r);
    EXPECT_EQ(screen->RowValue(1), u"PLC-STATIO");
    EXPECT_EQ(screen->RowValue(2), u"77");
    EXPECT_EQ(screen->RowValue(3), u"00:1B:A2:0F:FF:07");
}

TEST_F(ConnectionStatus, BackOnTheDetailPageLeavesTheScreen) {
    show(kIndustrialEthModbus, record(kConnectionModbus, 1));
    // Handed straight to the screen instead of touching the button. The screen must detach itself
    // and call goBack once; the fixture still deletes it.
    PegMessage back(SignalType(2004, kSignalClicked));
    screen->Message(back);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(gBacks, 1);
}

} // namespace
