// The home menus' part for the communication screens: Ethernet, serial
// ports, channels, data export, industrial Ethernet and the output map.

#include "gui/home/HomeMenus.h"

#include "datastore/texts/SidTexts.h"
#include "gui/comms/AdvDispSettingScrn.h"
#include "gui/comms/AdvExportSettingScrn.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/ChannelLogDetail.h"
#include "gui/comms/ChannelLogWnd.h"
#include "gui/comms/CheckBoxScrn.h"
#include "gui/comms/ConnectionTable.h"
#include "gui/comms/DataExportSelScrn.h"
#include "gui/comms/DelimitersScrn.h"
#include "gui/comms/EthernetSettingsScrn.h"
#include "gui/comms/EthernetStatusScrn.h"
#include "gui/comms/ExportTimeoutScrn.h"
#include "gui/comms/IPAdrEditScrn.h"
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "gui/comms/IndustrialEthMapScrn.h"
#include "gui/comms/IndustrialEthernetSettingScrn.h"
#include "gui/comms/IndustrialEthernetStatusScrn.h"
#include "gui/comms/OutputSignalMapScrn.h"
#include "gui/comms/PortEditScrn.h"
#include "gui/comms/ProfinetModuleMapScrn.h"
#include "gui/comms/SerialPortSettingScrn.h"
#include "gui/home/HomeScreen.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/InspectionNumberScrn.h"
#include "platform/peg/PegComboBox.h"
#include "shell/widgets/HomeLinks.h"

// The settings are loaded before the panel goes up, so that it does not first appear with the
// values of its last use. The other Open methods here that load settings keep the same order.
void HomeMenus::OpenAdvancedDisplay() {
    screens.advDispSettingScrn->LoadSettings();
    AddPanel(screens.advDispSettingScrn);
}

// The map is added straight to the window it covers, without AddPanel, and leavesThroughParent is
// set to tell the map so. A null window leaves the map untouched.
void HomeMenus::OpenOutputSignalMap(PegThing* over, int32_t output) {
    OutputSignalMapScrn* map = screens.outputSignalMapScrn;
    if (over == nullptr)
        return;
    map->SetOutput(output);
    map->leavesThroughParent = true;
    over->Add(map);
    RedrawMainFrame();
}

// Having a parent is what counts as open. Once the map is removed that test fails, so a second
// call returns false and does not write mask.
bool HomeMenus::CloseOutputSignalMap(uint32_t& mask) {
    OutputSignalMapScrn* map = screens.outputSignalMapScrn;
    if (map->Parent() == nullptr)
        return false;
    map->SaveSettings();
    // Drop-downs are closed while the map still has its parent, before it is detached, so that no
    // open list is left behind on the screen.
    CloseDropDowns(map);
    map->Parent()->Remove(map);
    // The flag is put back because the same map object is used again, and a later opening by
    // another way must not find it set.
    map->leavesThroughParent = false;
    mask = map->SensorMask();
    return true;
}

void HomeMenus::OpenEthernetSettings() {
    screens.ethernetSettingsScrn->LoadSettings();
    AddPanel(screens.ethernetSettingsScrn);
}

void HomeMenus::CloseEthernetSettings() {
    RemovePanel(screens.ethernetSettingsScrn);
}

void HomeMenus::OpenSerialSettings() {
    screens.serialPortSettingScrn->LoadSettings();
    AddPanel(screens.serialPortSettingScrn);
}

void HomeMenus::CloseSerialSettings() {
    RemovePanel(screens.serialPortSettingScrn);
}

// The channel is set before the settings are loaded, so that the load can go by it. The flag is
// reset because this one screen object is also opened from the trigger modes, and a leftover true
// would make it look as if it came from there.
void HomeMenus::OpenChannelConnect(int32_t channel) {
    ChannelConnectScrn* screen = screens.channelConnectScrn;
    screen->SetChannel(channel);
    screen->openedFromTriggerModes = false;
    screen->LoadSettings();
    AddPanel(screen);
}

void HomeMenus::OpenDataExportSelection() {
    screens.dataExportSelScrn->LoadSettings();
    AddPanel(screens.dataExportSelScrn);
}

// The value named mode is handed on as the channel, and it has to be set before Refresh for the
// screen to show that channel.
void HomeMenus::OpenDelimiters(int32_t mode) {
    screens.delimitersScrn->SetChannel(mode);
    screens.delimitersScrn->Refresh();
    AddPanel(screens.delimitersScrn);
}

void HomeMenus::CloseDelimiters() {
    RemovePanel(screens.delimitersScrn);
}

void HomeMenus::OpenAdvancedExport() {
    screens.advExportSettingScrn->LoadSettings();
    AddPanel(screens.advExportSettingScrn);
}

void HomeMenus::OpenExportTimeout() {
    screens.exportTimeoutScrn->LoadSettings();
    AddPanel(screens.exportTimeoutScrn);
}

void HomeMenus::CloseExportTimeout() {
    RemovePanel(screens.exportTimeoutScrn);
}

void HomeMenus::OpenIndustrialEthConnect() {
    screens.industrialEthConnectScrn->LoadSettings();
    AddPanel(screens.industrialEthConnectScrn);
}

void HomeMenus::OpenIndustrialEthSettings() {
    screens.industrialEthernetSettingScrn->LoadSettings();
    AddPanel(screens.industrialEthernetSettingScrn);
}

void HomeMenus::OpenIndustrialEthMap(bool profinet) {
    if (profinet) {
        screens.profinetModuleMapScrn->LoadSettings();
        AddPanel(screens.profinetModuleMapScrn);
        return;
    }
    screens.industrialEthMapScrn->LoadSettings();
    AddPanel(screens.industrialEthMapScrn);
}

// Starts at page 0 on each opening, whichever page was showing when the screen was last left.
void HomeMenus::OpenIndustrialEthStatus() {
    screens.industrialEthernetStatusScrn->ShowPage(0);
    AddPanel(screens.industrialEthernetStatusScrn);
}

int32_t HomeMenus::IndustrialEthConnectionCount() {
    return ConnectionTable::Count();
}

// The title and the box text are looked up here and passed as strings, while the help topic keeps
// its ids. Setting inUse arms CheckBoxChecked, which gives no answer without it.
void HomeMenus::OpenCheckBox(uint16_t titleSid, uint16_t helpTitleSid, uint16_t helpBodySid,
                             uint16_t textSid, bool checked) {
    CheckBoxScrn* screen = screens.checkBoxScrn;
    screen->SetTitle(LookupSidText(titleSid));
    screen->SetHelpTopic(helpTitleSid, helpBodySid);
    screen->SetCheckBoxText(LookupSidText(textSid));
    screen->SetChecked(checked);
    screen->inUse = true;
    AddPanel(screen);
}

// The detail window is handed over before Open, so the log has it from the start. When Open fails
// the method stops before AddPanel and no empty viewer appears.
bool HomeMenus::OpenChannelLog(int32_t log) {
    screens.channelLogWnd->SetDetailWindow(screens.channelLogDetail);
    if (!screens.channelLogWnd->Open(log))
        return false;
    AddPanel(screens.channelLogWnd);
    screens.channelLogWnd->Redraw();
    return true;
}

// Sets plain pointers in both directions between screens that lead to each other, such as the
// channel screen and its port editor. It runs once, from the constructor, and dereferences each
// screen it links without a null test.
void HomeMenus::linkCommsScreens() {
    screens.channelConnectScrn->portEditor = screens.portEditScrn;
    screens.portEditScrn->connectScreen = screens.channelConnectScrn;
    screens.ethernetSettingsScrn->addressEditor = screens.ipAdrEditScrn;
    screens.ethernetSettingsScrn->statusScreen = screens.ethernetStatusScrn;
    screens.ipAdrEditScrn->settingsScreen = screens.ethernetSettingsScrn;
    screens.ethernetStatusScrn->settingsScreen = screens.ethernetSettingsScrn;
    screens.inspectionManagementScrn->idScreen = screens.inspectionNumberScrn;
    // The lambda captures nothing and asks for the menu host only when it is called, so the screen
    // holds no pointer to this object.
    screens.channelConnectScrn->backToTriggerModes = [] { GetMenuHost().ReturnToTriggerScreen(); };
}

// After OpenCheckBox with checked true and no tap by the user, the first call writes true and
// returns true; the next call finds inUse cleared, returns false and leaves checked alone.
bool HomeMenus::CheckBoxChecked(bool& checked) {
    CheckBoxScrn* screen = screens.checkBoxScrn;
    if (!screen->inUse)
        return false;
    checked = screen->IsChecked();
    screen->inUse = false;
    return true;
}
