/*
 * Checks the size, identifier and slot arithmetic of the PROFINET module table against the global
 * device settings, edition and product line. The fixture resets that shared state before a test,
 * the test then writes settings fields directly or through the setters, and the table is asked
 * again. Answers follow the current settings, so one table object serves both editions and a test
 * may change the model halfway. Free space is 1440 bytes per direction less what the enabled
 * modules take. The last test watches the setters through recorded lock and notification calls.
 */
#include "datastore/fieldbus/ProfinetModuleTable.h"

#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "support/RecordingSettingsHooks.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// Generation 2 with Ethernet; product line 2 is the barcode-reading line,
// 1 the general-inspection line.
void setModel(Edition edition, uint32_t productLine) {
    SetEdition(edition);
    GetDeviceModelInfo().SetFields(2, 0, productLine, 1, 1, 1, 0, 2);
}

ProfinetModuleMapSettings& map() {
    return GetDeviceSettings().ProfinetModuleMapSettings;
}

class ProfinetModules : public ::testing::Test {
protected:
    // The settings and the table outlive a test, so values left by the previous one, including the
    // INT_MAX sizes of the overflow test, have to be replaced here.
    void SetUp() override {
        setModel(Edition::Marq, 2);
        GetDeviceSettings().SetDefaults();
    }
    // Puts back the edition alone. The product line and the settings stay as the test left them
    // until the next SetUp.
    void TearDown() override { SetEdition(Edition::Marq); }

    // Looks a row up without stopping the test. ASSERT_NE cannot be used in a function that
    // returns a value, so a missing item is reported by EXPECT_NE and a zeroed row is returned.
    // That row is static because the caller receives a reference.
    const ProfinetModuleRow& row(int32_t item) {
        const ProfinetModuleRow* found = table.FindItem(item);
        EXPECT_NE(found, nullptr) << item;
        static const ProfinetModuleRow none = {};
        return found != nullptr ? *found : none;
    }
    int32_t input(int32_t item) { return table.InputSize(row(item)); }
    int32_t output(int32_t item) { return table.OutputSize(row(item)); }
    int32_t ident(int32_t item) { return table.IdentNumber(row(item)); }

    ProfinetModuleTable& table = GetProfinetModuleTable();
};

// By default the inspection result takes 30 input bytes and device control 6 each way: 1440 - 30 -
// 6 = 1404 in, 1440 - 6 = 1434 out.
TEST_F(ProfinetModules, DefaultsLeave1404InAnd1434Out) {
    EXPECT_EQ(table.GetFreeInputSpace(), 1404);
    EXPECT_EQ(table.GetFreeOutputSpace(), 1434);
    EXPECT_EQ(table.GetTotalSpace(), 1440);
    EXPECT_EQ(table.GetSensorOutputModuleSize(), 32);
}

// Row order is not item order: item 7 sits between 3 and 4. Comparing the address of each row with
// first + i also requires the rows to lie side by side in one array.
TEST_F(ProfinetModules, RowsInTheirOrderWithSlotsAndNames) {
    const struct {
        int32_t item, slot, subslot;
        uint16_t sid;
        const char16_t* name;
    } expected[] = {
        {2, 1, 1, 1065, u"Inspection Result"},      {3, 1, 2, 578, u"Device Control"},
        {7, 2, 1, 1452, u"Sensor Output"},          {4, 3, 1, 69, u"Marq Compare Control"},
        {5, 4, 1, 131, u"Command Channel Request"}, {6, 4, 2, 132, u"Command Channel Response"},
    };
    // Has to stop the test on a mismatch, since the loop below does pointer arithmetic over six
    // rows.
    ASSERT_EQ(table.GetItemCount(), 6);
    const ProfinetModuleRow* first = table.FindItem(2);
    for (int32_t i = 0; i < 6; ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(&row(e.item), first + i) << "row order, item " << e.item;
        EXPECT_EQ(row(e.item).slot, e.slot) << e.item;
        EXPECT_EQ(row(e.item).subslot, e.subslot) << e.item;
        EXPECT_EQ(table.GetItemNameSid(e.item), e.sid) << e.item;
        EXPECT_EQ(std::u16string(LookupSidText(e.sid)), e.name) << e.item;
    }
    for (int32_t absent : {0, 1, 8}) {
        EXPECT_EQ(table.FindItem(absent), nullptr) << absent;
        EXPECT_FALSE(table.IsItemEnabled(absent)) << absent;
    }
}

TEST_F(ProfinetModules, EnabledItemsAddTheirBytes) {
    ProfinetModuleMapSettings& s = map();
    s.Profinet_SenOut_Enabled = s.Profinet_MarqCtrl_Enabled = 1;
    s.Profinet_CCReq_Enabled = s.Profinet_CCResp_Enabled = 1;
    s.Profinet_SenOut_ModuleSize = 64;
    s.Profinet_MARQCTRL_StringSize = 128;
    s.Profinet_CCReq_StringSize = 0;
    s.Profinet_CCResp_StringSize = 32;
    // Sums are written as payload plus fixed overhead. In this edition sensor output adds 16 bytes
    // to its module size, compare control adds 8 to its string on the output side, and both
    // command modules add 18. A command string of 0 therefore still costs 18 bytes.
    const struct {
        int32_t item, in, out;
    } sizes[] = {{2, 30, 0},      {3, 6, 6},      {7, 64 + 16, 0},
                 {4, 6, 128 + 8}, {5, 0, 0 + 18}, {6, 32 + 18, 0}};
    for (const auto& e : sizes) {
        EXPECT_TRUE(table.IsItemEnabled(e.item)) << e.item;
        EXPECT_EQ(input(e.item), e.in) << e.item;
        EXPECT_EQ(output(e.item), e.out) << e.item;
    }
    EXPECT_EQ(table.GetFreeInputSpace(), 1440 - 30 - 6 - 80 - 6 - 50);
    EXPECT_EQ(table.GetFreeOutputSpace(), 1440 - 6 - 136 - 18);

    // With the flag set the input size is a constant 408, so the change to 1024 below must have no
    // effect.
    s.Profinet_MarqMultiEnabled = 1;
    EXPECT_EQ(input(7), 408) << "the multiple-barcode map, whatever the module size";
    s.Profinet_SenOut_ModuleSize = 1024;
    EXPECT_EQ(input(7), 408);
}

// Items 4 to 7 are off by default, so clearing the two flags that start on leaves the whole table
// disabled. The identifier depends on the configured size and not on the enable flag: a request
// string of 64 still gives 0x14 while its size counts as 0.
TEST_F(ProfinetModules, DisabledItemsAddNothingButKeepTheirIdent) {
    ProfinetModuleMapSettings& s = map();
    s.Profinet_InspRst_Enabled = s.Profinet_DevCtrl_Enabled = 0;
    s.Profinet_CCReq_StringSize = 64;
    s.Profinet_MARQCTRL_StringSize = 512;
    for (int32_t item = 2; item <= 7; ++item) {
        EXPECT_FALSE(table.IsItemEnabled(item)) << item;
        EXPECT_EQ(input(item), 0) << item;
        EXPECT_EQ(output(item), 0) << item;
    }
    EXPECT_EQ(ident(5), 0x14);
    EXPECT_EQ(ident(4), 0x09);
    EXPECT_EQ(table.GetFreeInputSpace(), 1440);
    EXPECT_EQ(table.GetFreeOutputSpace(), 1440);
}

TEST_F(ProfinetModules, IdentsOfTheBarcodeReaderEdition) {
    ProfinetModuleMapSettings& s = map();
    EXPECT_EQ(ident(2), 0x102);
    EXPECT_EQ(ident(3), 0x02);
    // The identifiers step as if their digits were decimal, 0x19 to 0x20 and 0x09 to 0x10, so they
    // have to be looked up and cannot be had by adding one. Sizes without an entry, such as 200
    // and 48, give 0.
    const struct {
        int32_t size, sensorOutput, marqControl;
    } bySize[] = {{16, 0x19, 0x04},   {32, 0x20, 0x05},  {64, 0x21, 0x06},
                  {128, 0x22, 0x07},  {256, 0x23, 0x08}, {512, 0x24, 0x09},
                  {1024, 0x25, 0x10}, {200, 0, 0},       {48, 0, 0}};
    for (const auto& e : bySize) {
        s.Profinet_SenOut_ModuleSize = e.size;
        s.Profinet_MARQCTRL_StringSize = e.size;
        EXPECT_EQ(ident(7), e.sensorOutput) << e.size;
        EXPECT_EQ(ident(4), e.marqControl) << e.size;
    }
    // The module size is still 48 from the loop, which alone gives 0, so 0x26 shows that the flag
    // is considered before the size.
    s.Profinet_MarqMultiEnabled = 1;
    EXPECT_EQ(ident(7), 0x26);
    // Here 0 is a supported size with its own identifiers, while 16, valid for compare control, is
    // not.
    const struct {
        int32_t size, request, response;
    } command[] = {
        {0, 0x12, 0x50}, {32, 0x13, 0x51}, {64, 0x14, 0x52}, {128, 0x15, 0x53}, {16, 0, 0}};
    for (const auto& e : command) {
        s.Profinet_CCReq_StringSize = s.Profinet_CCResp_StringSize = e.size;
        EXPECT_EQ(ident(5), e.request) << e.size;
        EXPECT_EQ(ident(6), e.response) << e.size;
    }
}

TEST_F(ProfinetModules, CompareControlCountsOnlyOnTheBarcodeLine) {
    map().Profinet_MarqCtrl_Enabled = 1;
    EXPECT_EQ(table.GetFreeInputSpace(), 1404 - 6);
    EXPECT_EQ(table.GetFreeOutputSpace(), 1434 - (16 + 8));
    setModel(Edition::Marq, 1);
    EXPECT_EQ(ident(4), 0);
    EXPECT_EQ(table.GetFreeInputSpace(), 1404);
    EXPECT_EQ(table.GetFreeOutputSpace(), 1434);
}

// Without compare control the command modules move up from slot 4 to slot 3. Sensor output has its
// own identifier list, in which 200 is valid, and adds 4 bytes instead of 16.
TEST_F(ProfinetModules, GeneralInspectionEdition) {
    setModel(Edition::Tolv, 1);
    ProfinetModuleMapSettings& s = map();
    EXPECT_EQ(table.GetItemCount(), 5);
    EXPECT_EQ(table.FindItem(4), nullptr) << "no compare control";
    EXPECT_EQ(row(5).slot, 3);
    EXPECT_EQ(row(5).subslot, 1);
    EXPECT_EQ(row(6).slot, 3);
    EXPECT_EQ(row(6).subslot, 2);
    EXPECT_EQ(ident(2), 0x101);
    EXPECT_EQ(ident(3), 0x01);
    const struct {
        int32_t size, ident;
    } bySize[] = {{200, 0x27}, {16, 0x28},  {32, 0x29},   {64, 0x30}, {128, 0x31},
                  {256, 0x32}, {512, 0x33}, {1024, 0x34}, {408, 0}};
    for (const auto& e : bySize) {
        s.Profinet_SenOut_ModuleSize = e.size;
        EXPECT_EQ(ident(7), e.ident) << e.size;
    }
    s.Profinet_SenOut_Enabled = 1;
    s.Profinet_MarqMultiEnabled = 1;
    s.Profinet_SenOut_ModuleSize = 200;
    EXPECT_EQ(input(7), 204) << "module size + 4, the multiple-barcode flag aside";
    // Item 4 has no row in this edition, so setting its flag must leave the output space at 1434.
    s.Profinet_MarqCtrl_Enabled = 1;
    EXPECT_EQ(table.GetFreeInputSpace(), 1440 - 30 - 6 - 204);
    EXPECT_EQ(table.GetFreeOutputSpace(), 1434);
}

// Sums saturate at the int32_t limits instead of wrapping: INT_MAX + 18 stays INT_MAX. For the
// free output space, 1434 - INT_MAX still fits, and subtracting the second huge module then stops
// at INT_MIN.
TEST_F(ProfinetModules, SizesFromTheFileCannotOverflow) {
    ProfinetModuleMapSettings& s = map();
    s.Profinet_CCReq_Enabled = s.Profinet_MarqCtrl_Enabled = s.Profinet_CCResp_Enabled = 1;
    s.Profinet_SenOut_Enabled = 1;
    s.Profinet_CCReq_StringSize = s.Profinet_MARQCTRL_StringSize = INT_MAX;
    s.Profinet_CCResp_StringSize = s.Profinet_SenOut_ModuleSize = INT_MAX;
    EXPECT_EQ(output(5), INT_MAX);
    EXPECT_EQ(table.GetFreeOutputSpace(), INT_MIN);
    EXPECT_EQ(table.GetFreeInputSpace(), INT_MIN);
    // Negative sizes are not raised to 0. INT_MIN + 18 is representable, so it comes back
    // unchanged.
    s.Profinet_CCReq_StringSize = INT_MIN;
    EXPECT_EQ(output(5), INT_MIN + 18);
}

TEST_F(ProfinetModules, SettersStoreUnderTheLockAndNotify) {
    RecordingSettingsHooks hooks;
    // The lambdas capture nothing, which lets them convert to plain function pointers. That is why
    // they fetch the table themselves instead of using the fixture's member.
    const struct {
        int32_t (*set)(uint8_t);
        uint8_t (*get)();
        int32_t event;
    } cases[] = {
        {[](uint8_t v) { return GetProfinetModuleTable().SetInspectionResultEnabled(v, 3, 1); },
         [] { return GetProfinetModuleTable().GetInspectionResultEnabled(); }, 2245},
        {[](uint8_t v) { return GetProfinetModuleTable().SetDeviceControlEnabled(v, 3, 1); },
         [] { return GetProfinetModuleTable().GetDeviceControlEnabled(); }, 2246},
        {[](uint8_t v) { return GetProfinetModuleTable().SetMarqControlEnabled(v, 3, 1); },
         [] { return GetProfinetModuleTable().GetMarqControlEnabled(); }, 2247},
        {[](uint8_t v) { return GetProfinetModuleTable().SetCommandRequestEnabled(v, 3, 1); },
         [] { return GetProfinetModuleTable().GetCommandRequestEnabled(); }, 2248},
        {[](uint8_t v) { return GetProfinetModuleTable().SetCommandResponseEnabled(v, 3, 1); },
         [] { return GetProfinetModuleTable().GetCommandResponseEnabled(); }, 2249},
        {[](uint8_t v) { return GetProfinetModuleTable().SetSensorOutputEnabled(v, 3, 1); },
         [] { return GetProfinetModuleTable().GetSensorOutputEnabled(); }, 2250},
        {[](uint8_t v) { return GetProfinetModuleTable().SetMultiBarcodeEnabled(v, 3, 1); },
         [] { return GetProfinetModuleTable().GetMultiBarcodeEnabled(); }, 2251},
    };
    for (const auto& c : cases) {
        const std::string event = "text " + std::to_string(c.event);
        EXPECT_EQ(c.set(1), 0) << c.event;
        EXPECT_EQ(c.get(), 1) << c.event;
        EXPECT_EQ(c.set(0), 0) << c.event;
        EXPECT_EQ(c.get(), 0) << c.event;
        // The notification comes after the unlock, so a listener is not called with the settings
        // lock held. Taking the trace also empties it for the next check.
        EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", event + " 'Enabled'", "lock", "unlock",
                                       event + " 'Disabled'"}));
        // A nonzero lock answer refuses the lock and becomes the setter's return value. The flag
        // was just set to 0, so reading 0 after trying to store 1 proves that nothing was written,
        // and the trace shows no notification.
        hooks.lockAnswer = 6;
        EXPECT_EQ(c.set(1), 6) << c.event;
        EXPECT_EQ(c.get(), 0) << c.event << ": nothing stored";
        EXPECT_EQ(hooks.take(), Trace{"lock refused"});
        hooks.lockAnswer = 0;
    }
    EXPECT_EQ(table.SetMarqControlStringSize(64, 3, 1), 0);
    EXPECT_EQ(table.GetMarqControlStringSize(), 64);
    ASSERT_EQ(hooks.contexts.size(), 1u);
    // The setter's last two arguments arrive in the notification as its context. A size is
    // reported as an integer event, unlike the Enabled and Disabled texts of the flags.
    EXPECT_EQ(hooks.contexts[0].ctxA, 3);
    EXPECT_EQ(hooks.contexts[0].ctxB, 1);
    EXPECT_EQ(hooks.contexts[0].inspection, -1);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "int 2255=64"}));
    hooks.lockAnswer = 6;
    EXPECT_EQ(table.SetMarqControlStringSize(32, 3, 1), 6);
    EXPECT_EQ(table.GetMarqControlStringSize(), 64);
}

} // namespace
