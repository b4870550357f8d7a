/*
 * Drives the Ethernet settings screen together with the address editor and the status page it
 * leads to. The settings screen keeps working copies of the IP address, mask and gateway; the
 * editor changes a copy, and leaving the settings screen stores the copies if one has changed.
 * Writing CONFIG.CFG is a separate, later step. The three screens reach each other through
 * pointers that the fixture connects before a test opens anything.
 */
#include "gui/comms/EthernetSettingsScrn.h"

#include "CommsScreenTesting.h"
#include "datastore/files/ConfigFile.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "gui/comms/EthernetStatusScrn.h"
#include "gui/comms/IPAdrEditScrn.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "shell/widgets/TableWnd.h"
#include "support/PythonOracle.h"
#include "support/RecordingSettingsHooks.h"

#include <string>
#include <vector>

namespace {

constexpr COLORVAL kYellow = 0xFFE0;
constexpr COLORVAL kLightGrey = 0xC618;

struct EthernetSettings : CommsScreenTest {
    void SetUp() override {
        CommsScreenTest::SetUp();
        settings = new EthernetSettingsScrn;
        editor = new IPAdrEditScrn;
        status = new EthernetStatusScrn;
        // The links go both ways: the settings screen opens the other two, and they need it to
        // find their way back.
        settings->addressEditor = editor;
        settings->statusScreen = status;
        editor->settingsScreen = settings;
        status->settingsScreen = settings;
        DevSettingsSetIpAddress(0xC0A8000Au, 0, 0); // 192.168.0.10
        DevSettingsSetIpMask(0xFFFFFF00u, 0, 0);    // 255.255.255.0
        DevSettingsSetIpGateway(0xC0A80001u, 0, 0); // 192.168.0.1
        // The set-up's own calls pass 0 and 0, which stores() would reject, so they are dropped
        // from the record.
        hooks.take();
    }
    void TearDown() override {
        // Deletes the screens that have no parent; one still shown is left to its parent.
        for (PegThing* t : std::vector<PegThing*>{settings, editor, status})
            if (t->Parent() == nullptr)
                delete t;
        CommsScreenTest::TearDown();
    }
    // As the menu's Ethernet I/O entry opens it.
    void open() {
        settings->LoadSettings();
        kit.pm->Add(settings);
    }
    // Row 0 is the IP address, 1 the mask and 2 the gateway; octet 0 is the leftmost.
    std::vector<std::u16string> row(int32_t r) const {
        std::vector<std::u16string> texts;
        for (int32_t i = 0; i < 4; ++i)
            texts.push_back(settings->OctetBox(r, i)->Text());
        return texts;
    }
    // The address setters called, by their events; each passes 1 and 1.
    std::vector<std::string> stores() {
        // The contexts are checked before take() empties the record.
        for (const RecordingSettingsHooks::Context& c : hooks.contexts)
            EXPECT_TRUE(c.ctxA == 1 && c.ctxB == 1);
        std::vector<std::string> events;
        for (const std::string& call : hooks.take())
            if (call.rfind("text 192", 0) == 0)
                events.push_back(call);
        return events;
    }
    // Both signs must agree: the button is disabled and its label is light grey.
    bool statusGrey() const {
        return !settings->StatusButton()->StatusIs(kThingEnabled) &&
               settings->StatusButton()->TextBox()->LeftText()->TextColor() == kLightGrey;
    }
    // Replaces the gateway's last octet the way a user would. The old digits are removed first, so
    // the typed text is the whole octet. The closing asserts require the editor to go away even
    // when the value is not accepted.
    void editGateway(const std::string& octets) {
        Click(Child(settings, kEditGatewayButtonId));
        ASSERT_EQ(editor->Parent(), kit.pm);
        Click(editor->Octet(3));
        EmptyEntry(editor->Keyboard(), editor->Octet(3));
        TypeOnKeys(editor->Keyboard(), octets);
        Click(editor->BottomLeftButton());
        ASSERT_EQ(editor->Parent(), nullptr);
    }

    RecordingSettingsHooks hooks;
    EthernetSettingsScrn* settings = nullptr;
    IPAdrEditScrn* editor = nullptr;
    EthernetStatusScrn* status = nullptr;
};

TEST_F(EthernetSettings, ShowsTheThreeAddressesOctetByOctet) {
    open();
    EXPECT_EQ(settings->TitleLine()->Text(), u"Ethernet I/O");
    EXPECT_EQ(row(0), (std::vector<std::u16string>{u"192", u"168", u"0", u"10"}));
    EXPECT_EQ(row(1), (std::vector<std::u16string>{u"255", u"255", u"255", u"0"}));
    EXPECT_EQ(row(2), (std::vector<std::u16string>{u"192", u"168", u"0", u"1"}));
    EXPECT_FALSE(statusGrey());
    EXPECT_EQ(settings->StatusButton()->TextBox()->LeftText()->TextColor(), kYellow);
}

TEST_F(EthernetSettings, AGatewayEditAndBackStoresAllThreeAndTheNextSaveWritesThem) {
    open();
    editGateway("254");
    EXPECT_EQ(row(2), (std::vector<std::u16string>{u"192", u"168", u"0", u"254"}));
    EXPECT_TRUE(settings->IsChanged());
    EXPECT_TRUE(statusGrey()) << "the status page shows the settings, not the copies";
    EXPECT_EQ(DevSettingsGetIpGateway(), 0xC0A80001u) << "only a working copy so far";
    // The greyed button is still visible, as Click requires, but must not open the page.
    Click(settings->StatusButton());
    EXPECT_EQ(status->Parent(), nullptr) << "disabled";

    Click(settings->BottomLeftButton());
    EXPECT_EQ(settings->Parent(), nullptr);
    EXPECT_EQ(gHomeCounts.back, 1);
    // One changed octet stores all three addresses, in the order IP address, mask, gateway.
    EXPECT_EQ(stores(),
              (std::vector<std::string>{"text 1921 '192.168.0.10'", "text 1922 '255.255.255.0'",
                                        "text 1923 '192.168.0.254'"}));
    EXPECT_EQ(DevSettingsGetIpGateway(), 0xC0A800FEu);
    EXPECT_FALSE(ConfigExists()) << "stored without a save";

    ASSERT_TRUE(WriteSystemConfigFile(true));
    // The file keeps each address as a signed 32-bit number.
    const std::string expected = RunPython(folder + "/gateway", R"(import ipaddress, struct
print(struct.unpack('<i', struct.pack('<I', int(ipaddress.IPv4Address('192.168.0.254'))))[0]))");
    EXPECT_EQ(Saved("IpGWAddress"), expected);
}

TEST_F(EthernetSettings, LeavingWithUnchangedAddressesCallsNoSetter) {
    open();
    Click(Child(settings, kEditIpButtonId));
    // Opening the editor alone must not mark the addresses as changed, or Home would store them.
    Click(editor->BottomLeftButton()); // opened and left as it was
    EXPECT_FALSE(statusGrey());
    Click(settings->HomeButton());
    EXPECT_EQ(gHomeCounts.home, 1);
    EXPECT_TRUE(stores().empty());
}

TEST_F(EthernetSettings, AnInvalidEditLeavesTheCopyAsItWas) {
    open();
    // 300 is over the octet limit of 255, so the gateway keeps its old last octet, 1, and the
    // status button stays enabled.
    editGateway("300");
    EXPECT_EQ(row(2), (std::vector<std::u16string>{u"192", u"168", u"0", u"1"}));
    EXPECT_FALSE(statusGrey());
}

TEST_F(EthernetSettings, TheStatusPageShowsItsLabelsWithoutValuesAndLeadsBack) {
    open();
    Click(settings->StatusButton());
    EXPECT_EQ(settings->Parent(), nullptr);
    ASSERT_EQ(status->Parent(), kit.pm);
    EXPECT_EQ(status->TitleLine()->Text(), u"Ethernet I/O Status");
    const char16_t* labels[] = {u"Link Status", u"Speed",        u"Mode",
                                u"MAC Address", u"Packets Sent", u"Packets Received"};
    PegTable* table = status->Table()->Table();
    // Stops the test on a wrong row count, before the loop asks for cells by row. The label array
    // needs kEthernetStatusRows entries as well.
    ASSERT_EQ(table->Rows(), kEthernetStatusRows);
    for (int32_t r = 0; r < kEthernetStatusRows; ++r) {
        auto* label = dynamic_cast<PegPrompt*>(table->GetCellClient(r, 0));
        auto* value = dynamic_cast<PegPrompt*>(table->GetCellClient(r, 1));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(label->Text(), labels[r]);
        EXPECT_EQ(value->Text(), u"");
        EXPECT_EQ(table->RowHeight(r), 20);
    }
    // 0x0A000001 is 10.0.0.1. The settings screen is off the display at this point, so it shows
    // the new address only if coming back loads the settings again.
    DevSettingsSetIpAddress(0x0A000001u, 0, 0); // changed meanwhile: read again
    Click(status->BottomLeftButton());
    EXPECT_EQ(status->Parent(), nullptr);
    EXPECT_EQ(settings->Parent(), kit.pm);
    EXPECT_EQ(row(0), (std::vector<std::u16string>{u"10", u"0", u"0", u"1"}));
}

} // namespace
