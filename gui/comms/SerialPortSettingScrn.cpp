/*
 * Lets the user pick the serial port's settings from drop-down lists laid over the second column
 * of a label table. LoadSettings shows the stored values, a choice only sets a mark in mChanged,
 * and SaveChanges later stores the marked settings. SaveChanges runs when the Status button is
 * clicked and, through StoreOnLeaving, on Home and Back. The table rows, kLists, mLists and
 * mChanged are all indexed by the Setting enum, so a new setting needs its place in each.
 */
#include "gui/comms/SerialPortSettingScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/PortStatusScrn.h"
#include "gui/comms/SettingScreen.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/TableWnd.h"

#include <string>

namespace {

constexpr uint16_t kSerialIoSid = 1462;
constexpr uint16_t kSerialHelpSid = 969;
constexpr uint16_t kStatusSid = 1553;
// Event values of a store made on leaving.
constexpr int32_t kLeaveEventA = 4;
constexpr int32_t kLeaveEventB = 1;
constexpr int32_t kBottomGap = 5;

// Only the first count entries of values are choices; the rest stay zero. The text arrays in
// makeList have the same six places and must grow along with values.
struct SettingList {
    uint16_t id;
    uint16_t labelSid; // "Baud Rate", "Data Bits", "Parity Control", "Stop Bits"
    int32_t values[6];
    int32_t count;
    int32_t listHeight;
};

// Stored parity: 0 odd, 1 even, 2 none.
constexpr SettingList kLists[SerialPortSettingScrn::kSettingCount] = {
    {kSerialBaudRateId, 62, {115200, 57600, 38400, 28800, 19200, 9600}, 6, 153},
    {kSerialDataBitsId, 520, {7, 8}, 2, 71},
    {kSerialParityId, 1275, {2, 1, 0}, 3, 92},
    {kSerialStopBitsId, 1556, {1, 2}, 2, 71},
};
// Runs parallel to the parity values 2, 1, 0 in kLists: a stored parity of 1 is found at position
// 1, which shows "Even". Reordering one without the other would show the wrong word for a stored
// value.
constexpr uint16_t kParitySids[] = {1228, 656, 1248}; // "None", "Even", "Odd"

// The position of the value in its list, or one past the end.
int32_t positionOf(const SettingList& list, int32_t value) {
    int32_t i = 0;
    while (i < list.count && list.values[i] != value)
        ++i;
    return i;
}

PegComboBox* makeList(SerialPortSettingScrn::Setting setting) {
    const SettingList& list = kLists[setting];
    // Owns the characters that pointers refers to, so it must stay unchanged until the list is
    // filled.
    std::u16string texts[6];
    const char16_t* pointers[6] = {};
    for (int32_t i = 0; i < list.count; ++i) {
        if (setting == SerialPortSettingScrn::kParity) {
            const char16_t* text = LookupSidText(kParitySids[i]);
            texts[i] = text != nullptr ? text : u"";
        } else {
            texts[i] = IntToText(list.values[i]);
        }
        pointers[i] = texts[i].c_str();
    }
    auto* combo = new PegComboBox(PegRect(), list.id);
    FillSettingList(*combo, pointers, list.count);
    return combo;
}

} // namespace

SerialPortSettingScrn::SerialPortSettingScrn()
    : mTable(new TableWnd(GetWindowBodyRect(), kSettingCount, 2)),
      mStatus(new DualTextButtonExt(kSerialStatusId, &kStandardButton, &kStandardButtonPressed,
                                    kStatusSid, 0, kStyleEnabled)) {
    SetTitleSid(kSerialIoSid);
    SetHelpTopic(kSerialIoSid, kSerialHelpSid);
    RefreshTitle();
    mTable->ClearCells(true);
    Add(mTable);
    for (int32_t s = 0; s < kSettingCount; ++s) {
        mTable->Table()->SetCellClient(s, 0, MakeSettingLabel(kLists[s].labelSid));
        mLists[s] = makeList(Setting(s));
        Add(mLists[s]);
    }
    Add(mStatus);
    layout();
}

SerialPortSettingScrn::~SerialPortSettingScrn() = default;

void SerialPortSettingScrn::Resize(const PegRect& rect) {
    SettingScrn::Resize(rect);
    layout();
}

void SerialPortSettingScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

void SerialPortSettingScrn::layout() {
    PegRect body = GetWindowBodyRect();
    body.top += 5;
    body.bottom += 8;
    const int32_t width = body.Width();
    // A body 400 wide gives columns of 190 and 202, while each list is 200 wide.
    const int32_t columns[2] = {width / 2 - 10, width / 2 + 2};
    // The table is laid out first because the lists are placed by its cell rectangles. The first
    // box gives the row height for all, as makeList builds each box with the same entry height.
    PlaceSettingTable(*mTable, body, SettingTableRowHeight(*mLists[0]), columns, 2);
    for (int32_t s = 0; s < kSettingCount; ++s)
        PlaceSettingList(*mLists[s], mTable->Table()->CellRect(s, 1), width / 2,
                         kLists[s].listHeight);
    const PegRect screen = LogicalScreenRect();
    CenterOnX(mStatus, (screen.left + screen.right) / 2);
    MoveBottomEdgeToY(mStatus, screen.bottom - kBottomGap);
}

int32_t SerialPortSettingScrn::settingOfList(uint16_t id) const {
    for (int32_t s = 0; s < kSettingCount; ++s)
        if (kLists[s].id == id)
            return s;
    return -1;
}

void SerialPortSettingScrn::LoadSettings() {
    for (bool& changed : mChanged)
        changed = false;
    UartSettings uart;
    DevSettingsGetUartSettings(uart);
    // Must follow the order of the Setting enum, which differs from the order of kStores in
    // SaveChanges.
    const int32_t stored[kSettingCount] = {uart.BaudRate, uart.DataBits, uart.DataParity,
                                           uart.StopBits};
    // A value outside its list shows no choice and stays as stored.
    for (int32_t s = 0; s < kSettingCount; ++s)
        SelectSettingPosition(*mLists[s], positionOf(kLists[s], stored[s]));
    CloseDropDowns(this);
}

void SerialPortSettingScrn::SaveChanges() {
    using Setter = int32_t (*)(int32_t, int32_t, int32_t);
    struct Store {
        Setting setting;
        Setter set;
    };
    static constexpr Store kStores[] = {
        {kBaudRate, DevSettingsSetBaudRate},
        {kStopBits, DevSettingsSetStopBits},
        {kParity, DevSettingsSetDataParity},
        {kDataBits, DevSettingsSetDataBits},
    };
    // A setting is stored only when it is marked and its list has a choice: position -1, which
    // stands for no choice, would index in front of values.
    for (const Store& store : kStores) {
        const int32_t position = mLists[store.setting]->GetSelectedIndex();
        if (mChanged[store.setting] && position >= 0)
            store.set(kLists[store.setting].values[position], kLeaveEventA, kLeaveEventB);
    }
    for (bool& changed : mChanged)
        changed = false;
    // Runs even when no setting was marked.
    SaveSystemConfig();
}

// Stores here because this way out does not pass through the Home and Back handling of
// SettingScrn.
void SerialPortSettingScrn::OpenStatus() {
    SaveChanges();
    CloseDropDowns(this);
    if (mStatusScreen != nullptr)
        mStatusScreen->Open();
    ShowScreenInstead(this, mStatusScreen);
}

int SerialPortSettingScrn::Message(const PegMessage& m) {
    // The mark is set without a comparison with the stored value. Selection signals of other
    // controls give -1 and go on to the base.
    if (IsControlSignal(m) && SignalCode(m.type) == kSignalSelectChanged) {
        const int32_t setting = settingOfList(SignalId(m.type));
        if (setting >= 0) {
            mChanged[setting] = true;
            return 0;
        }
    }
    if (m.type == SignalType(kSerialStatusId, kSignalClicked)) {
        OpenStatus();
        return 0;
    }
    return SettingScrn::Message(m);
}
