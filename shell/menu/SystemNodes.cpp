/*
 * Connects menu rows to the device settings behind them and to the screens that edit those
 * settings. Value functions read a setting afresh and write the row's text, while Action functions
 * go through the shared MenuHost to open a screen, slider, radio list or message box; where a
 * Leave function is defined, it closes or unlocks what its Action opened. Sliders and radio lists
 * are driven by constant tables that pair a getter with a setter. Reset and language change take
 * two steps: the Action shows a box, and an answer callback later goes on or goes back, with the
 * chosen language held in MenuActionState meanwhile.
 */
#include "shell/menu/SystemNodes.h"

#include "datastore/files/ConfigFile.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/SliderWnd.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/window/ProcessExit.h"

namespace {

constexpr uint16_t kNoText = 0; // a space
constexpr uint16_t kSaveConfigurationSid = 147;
constexpr uint16_t kLoadConfigurationSid = 148;
constexpr uint16_t kResetSid = 686;         // "Reset to Defaults"
constexpr uint16_t kResetEthernetSid = 692; // what a reset clears, Ethernet included
constexpr uint16_t kResetSerialSid = 690;
constexpr uint16_t kResettingSid = 688; // "Resetting sensor configuration to defaults..."
constexpr uint16_t kFailHoldSid = 1071;
constexpr uint16_t kRebootSid = 1349; // "Reboot Sensor"
constexpr uint16_t kCloseForLanguageSid = 1707;
constexpr uint16_t kStatusSid = 1553;
constexpr uint16_t kNoConnectionSid = 1237; // "No connection detected."
constexpr uint16_t kDisabledSid = 590;
constexpr uint16_t kEnabledSid = 628;
constexpr uint16_t kSerialIoSid = 1462;
constexpr uint16_t kEthernetIoSid = 649;
constexpr uint16_t kNoBoxButtons = 0;
constexpr int32_t kCommunicationsPage = 22;
constexpr int32_t kSerialCommunicationsPage = 23;
constexpr int32_t kFailHoldMaxSeconds = 3600;
constexpr int32_t kDelimitersOutputFormat = 0;
constexpr int32_t kDelimitersOfChannel = 2;
// Event values of the Discrete I/O and image export stores.
constexpr int32_t kEventDiscreteIo = 3;
constexpr int32_t kEventImageExport = 4;

constexpr char16_t kSecondsSuffix[] = u" sec";
constexpr char16_t kActiveLanguageMark[] = u"<<   ";

void invalidateScreen() {
    if (PegPresentationManager* pm = PegThing::Presentation())
        pm->Invalidate();
}

// Has the signature of a box's answer callback, so both answer handlers can pass their message
// straight on when the user declines.
void closeBoxAndGoBack(const PegMessage&) {
    GetMenuHost().CloseMessageBox();
    GoBackHome();
}

// ---- System, Configuration, Display Settings ---------------------------------

void resetAnswered(const PegMessage& result) {
    // An answer other than Continue, such as Cancel, leaves the configuration file untouched.
    if (result.datum != kResultContinue) {
        closeBoxAndGoBack(result);
        return;
    }
    // The box says what happens while the program ends; the process ends
    // at once, so no save can write the configuration again.
    GetMenuHost().ShowMessageBox(kResetSid, nullptr, kResettingSid, kNoBoxButtons, nullptr);
    // Deleting the file is what performs the reset. It has to come before the process ends, and
    // nothing may write the configuration between the two, or the old settings would be back at
    // the next start.
    DeleteSystemConfigFile();
    EndProcessAfter(kResetWaitMs, 0);
}

// The slider offers 0 to 3600 seconds, so an hour at most. FailHoldTimeAction opens it with this
// table, and the two DevSettings functions read and store the value.
const SliderNode kFailHoldSlider = {3,
                                    0,
                                    kFailHoldMaxSeconds,
                                    1,
                                    true,
                                    0,
                                    kTimeSeconds,
                                    false,
                                    DevSettingsGetFailHoldTime,
                                    DevSettingsSetFailHoldTime,
                                    kFailHoldMaxSeconds};

// ---- Discrete I/O ------------------------------------------------------------

const RadioOption kPolarityOptions[] = {
    {119, 1310, 0}, // "Low-To-High"
    {120, 1309, 1}, // "High-To-Low"
};
// The 2 is the length of kPolarityOptions, given by hand as in the other radio nodes, so it must
// change together with the option list.
const RadioNode kPolarityNode = {1053,
                                 kPolarityOptions,
                                 2,
                                 DevSettingsGetInputPolarity,
                                 DevSettingsSetInputPolarity,
                                 true,
                                 kEventDiscreteIo,
                                 true,
                                 kEventOnLeave,
                                 false};

const RadioOption kPullupOptions[] = {
    {121, 627, 0}, // "Enable"
    {122, 589, 1}, // "Disable"
};
// The stored value runs against its name: 0 is the "Enable" option and 1 is "Disable".
// InputPullupValue follows the same mapping for the row's text.
const RadioNode kPullupNode = {
    1054, kPullupOptions,  2, DevSettingsGetActivePullup, DevSettingsSetActivePullup,
    true, kEventDiscreteIo};

const RadioOption kOutputTypeOptions[] = {
    {123, 1244, 1}, // "NPN"
    {124, 1308, 0}, // "PNP"
};
const RadioNode kOutputTypeNode = {1115, kOutputTypeOptions, 2, DevSettingsGetOutputNpnPnp,
                                   DevSettingsSetOutputNpnPnp};

struct FunctionWord {
    int32_t function;
    uint16_t sid;
};
// Maps a stored output function to its text id. The codes are powers of two but are compared for
// equality, not as a mask, so a combined value such as 3 matches no entry. Code 16 is left out
// because its text depends on the output, see OutputValueOf.
const FunctionWord kOutputFunctions[] = {
    {1, 1276}, {2, 693},  {4, 1346}, {8, 1229},   {32, 1096},
    {64, 642}, {128, 72}, {256, 73}, {512, 1453}, {1024, 1443},
};
constexpr int32_t kPatternFunction = 16;
constexpr uint16_t kPatternSids[kOutputCount] = {1513, 1514, 1515}; // "Pattern #n"

// ---- Communications ----------------------------------------------------------

constexpr int32_t kBitmapType = 1;
constexpr int32_t kJpegType = 3;

// The pane checks JPEG for every type but the bitmap.
int32_t imageType(int32_t& type) {
    // Gives the image type the getter signature a radio node needs, with the value in the
    // reference and a status as result. A stored 2, for example, comes back as 3, so the pane has
    // an option to check.
    type = DevSettingsGetExpImgType() == kBitmapType ? kBitmapType : kJpegType;
    return kDevSettingsOk;
}

const RadioOption kImageTypeOptions[] = {
    {94, 99, kBitmapType}, // "BMP"
    {95, 1133, kJpegType}, // "JPG"
};
const RadioNode kImageTypeNode = {
    1263, kImageTypeOptions,   2,     imageType,         DevSettingsSetExpImgType,
    true, kEventWhileChanging, false, kEventImageExport, true};

// Indexed directly by the stored industrial Ethernet mode, so the order must follow the mode
// values. IndustrialEthConnectionValue checks the mode before using it as an index.
const uint16_t kIndustrialEthModeSids[] = {kDisabledSid, 1193, 655, 1009, 1316};

// Takes the host's method as a member pointer, so screens that open without an argument share one
// path. Screens that need an argument call the host and then ScreenOpened themselves.
void openScreen(void (MenuHost::*open)()) {
    (GetMenuHost().*open)();
    ScreenOpened();
}

} // namespace

bool IsWideFontLanguage() {
    return LanguageNeedsWideFont();
}

void SensorTypeAction() {
    openScreen(&MenuHost::OpenSensorType);
}

void DeviceInformationAction() {
    openScreen(&MenuHost::OpenDeviceInformation);
}

void DeviceInformationLeave() {
    GetMenuHost().CloseDeviceInformation();
}

void CommunicationsAction() {
    // Ethernet is tested first, so a sensor with both ports gets the Ethernet page. With neither
    // port, nothing opens.
    if (HasEthernet())
        GetMenuHost().ShowMenuPage(kCommunicationsPage, kPageDeeper);
    else if (HasSerialPort())
        GetMenuHost().ShowMenuPage(kSerialCommunicationsPage, kPageDeeper);
}

void SaveConfigurationAction() {
    if (NotAvailableInDemo(kSaveConfigurationSid))
        return;
    // The flag is the sole difference between saving and loading, which share one screen: true
    // here, false in LoadConfigurationAction.
    GetMenuHost().OpenBackupRestore(true);
    ScreenOpened();
}

void LoadConfigurationAction() {
    if (NotAvailableInDemo(kLoadConfigurationSid))
        return;
    GetMenuHost().OpenBackupRestore(false);
    ScreenOpened();
}

void ResetToDefaultsAction() {
    if (NotAvailableInDemo(kResetSid))
        return;
    MenuHost& host = GetMenuHost();
    // Nothing is reset yet. resetAnswered does the work once the user answers; the text shown
    // depends on whether the reset also clears Ethernet settings.
    host.ShowMessageBox(kResetSid, nullptr, HasEthernet() ? kResetEthernetSid : kResetSerialSid,
                        kBoxContinueCancel, resetAnswered);
    host.screenOpen = true;
    RedrawMainFrame();
    ConfigChangedMark = 0;
}

void FailHoldTimeValue() {
    int32_t seconds = 0;
    DevSettingsGetFailHoldTime(seconds);
    // The time is shown as plain seconds without conversion to minutes, so 90 reads "90 sec".
    SetMenuValueText((IntToText(seconds) + kSecondsSuffix).c_str());
}

void FailHoldTimeAction() {
    MenuHost& host = GetMenuHost();
    invalidateScreen();
    // The overlay stays locked for as long as the slider is open. FailHoldTimeLeave releases the
    // lock, so the two functions must stay paired.
    host.SetOverlayEditLock(true);
    OpenSliderNode(kFailHoldSlider, kFailHoldSid);
    invalidateScreen();
}

void FailHoldTimeLeave() {
    LeaveSliderNode();
    GetMenuHost().SetOverlayEditLock(false);
}

void AdvancedDisplayAction() {
    openScreen(&MenuHost::OpenAdvancedDisplay);
}

void InputPolarityAction() {
    OpenRadioNode(kPolarityNode, 0);
}

void InputPullupValue() {
    int32_t pullup = 0;
    DevSettingsGetActivePullup(pullup);
    // 0 means enabled, as in kPullupOptions. The variable also starts at 0, so a getter that
    // leaves it alone makes the row read as enabled.
    SetMenuValueSid(pullup == 0 ? kEnabledSid : kDisabledSid);
}

void InputPullupAction() {
    OpenRadioNode(kPullupNode, 0);
}

void OutputTypeValue() {
    int32_t npn = 0;
    DevSettingsGetOutputNpnPnp(npn);
    // 1 shows the NPN text and other values show PNP, with the same text ids as
    // kOutputTypeOptions.
    SetMenuValueSid(npn == 1 ? 1244 : 1308);
}

void OutputTypeAction() {
    OpenRadioNode(kOutputTypeNode, 0);
}

void OutputValueOf(int32_t output) {
    int32_t mode = 0, function = 0, map = 0, mapFunction = 0, number = 0, sort = 0, width = 0;
    DevSettingsGetOutput(output, mode, function, map, mapFunction, number, sort, width);
    uint16_t sid = kNoText;
    // The pattern function is worded per output: output 2 with function 16 takes kPatternSids[1],
    // which is 1514. The range check keeps the index inside the table, and an output outside it
    // gets the blank text. The loop below has no entry for 16, so it does not replace the choice.
    if (function == kPatternFunction && output >= 1 && output <= kOutputCount)
        sid = kPatternSids[output - 1];
    for (const FunctionWord& w : kOutputFunctions)
        if (w.function == function)
            sid = w.sid;
    SetMenuValueSid(sid);
}

void OutputActionOf(int32_t output) {
    GetMenuHost().OpenOutputSignal(output);
    ScreenOpened();
}

// ---- Language ----------------------------------------------------------------

namespace {

// The rows carry the language's name in its own script.
const char16_t* const kLanguageNames[kLanguageCount] = {
    u"English",
    u"Deutsch",
    u"Fran\u00E7ais",
    u"\u65E5\u672C\u8A9E",
    u"Espa\u00F1ol",
    u"\u7B80\u4F53\u4E2D\u6587",
    u"Portugu\u00EAs",
    u"Italiano",
    u"\u7E41\u9AD4\u4E2D\u6587",
    u"\uD55C\uAD6D\uC5B4",
    u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"};

// Maps an index outside 0 to kLanguageCount - 1, negative ones included, to 0, which is English.
// Results can therefore index kLanguageNames directly.
int32_t validLanguage(int32_t language) {
    return language >= 0 && language < kLanguageCount ? language : 0;
}

int32_t storedLanguage() {
    int32_t language = 0;
    DevSettingsGetLanguageIndex(language);
    return validLanguage(language);
}

void languageAnswered(const PegMessage& result) {
    if (result.datum != kResultYes && result.datum != kResultReboot) {
        closeBoxAndGoBack(result);
        return;
    }
    // The choice comes from the shared state because the callback receives nothing but the box's
    // message. The index must be set before the configuration is written, or the file would carry
    // the old language into the next start.
    DevSettingsSetLanguageIndex(GetMenuActionState().chosenLanguage, kEventOnLeave, kEventSecond);
    // A language that was not saved would not be the next start's: the
    // program stays, and the box of the failed save says why.
    if (!WriteSystemConfigFile(false)) {
        closeBoxAndGoBack(result);
        return;
    }
    // Ends without the destructors, whose save would only repeat this one.
    EndProcessAfter(kLanguageWaitMs, 0);
}

} // namespace

void LanguageValueOf(int32_t language) {
    const int32_t l = validLanguage(language);
    // The row's title is replaced by the language's own name, and the mark is added just for the
    // stored language. A stored index out of range therefore marks the English row.
    SetMenuTitleOverride(kLanguageNames[l]);
    if (storedLanguage() == l)
        SetMenuValueText(kActiveLanguageMark);
}

void LanguageActionOf(int32_t language) {
    const int32_t l = validLanguage(language);
    MenuHost& host = GetMenuHost();
    // Picking the language already in use needs no restart, so the page is shown again in place
    // and no box appears.
    if (l == storedLanguage()) {
        host.ShowMenuPage(kLanguagePage, kPageInPlace);
        return;
    }
    // Remembered before the box opens, because languageAnswered reads it when the user confirms.
    // The setting itself stays unchanged until then.
    GetMenuActionState().chosenLanguage = l;
    host.ShowMessageBox(kRebootSid, nullptr, kCloseForLanguageSid, kBoxYesNo, languageAnswered);
    host.screenOpen = true;
    RedrawMainFrame();
}

// ---- Communications ----------------------------------------------------------

void EthernetIoAction() {
    openScreen(&MenuHost::OpenEthernetSettings);
    invalidateScreen();
}

void EthernetIoLeave() {
    GetMenuHost().CloseEthernetSettings();
}

void SerialIoAction() {
    openScreen(&MenuHost::OpenSerialSettings);
    invalidateScreen();
}

void SerialIoLeave() {
    GetMenuHost().CloseSerialSettings();
}

void ChannelValueOf(int32_t channel) {
    const int32_t state = DevSettingsGetChannelState(channel);
    uint16_t sid = kNoText;
    if (state == kChannelOff)
        sid = kDisabledSid;
    else if (state == kChannelEthernet)
        sid = kEthernetIoSid;
    else if (state == kChannelSerial && channel != kImageExportChannel)
        sid = HasEthernet() ? kSerialIoSid : kEnabledSid;
    // States without a word of their own show blank, and so does a serial state on the image
    // export channel. On a sensor without Ethernet a serial channel reads as enabled instead of
    // naming the port.
    SetMenuValueSid(sid);
}

void ChannelActionOf(int32_t channel) {
    MenuHost& host = GetMenuHost();
    host.OpenChannelConnect(channel);
    host.screenOpen = true;
    host.Redraw();
    // Cleared once the screen is open, so a mark left by an earlier edit is not taken for a change
    // made here.
    ConfigChangedMark = 0;
}

void DataToExportAction() {
    openScreen(&MenuHost::OpenDataExportSelection);
}

void OutputFormatAction() {
    GetMenuHost().OpenDelimiters(kDelimitersOutputFormat);
    ScreenOpened();
}

void DelimitersAction() {
    GetMenuHost().OpenDelimiters(kDelimitersOfChannel);
    ScreenOpened();
}

void DelimitersLeave() {
    GetMenuHost().CloseDelimiters();
}

void AdvancedExportAction() {
    openScreen(&MenuHost::OpenAdvancedExport);
}

void ImageTypeValue() {
    const int32_t type = DevSettingsGetExpImgType();
    // Reads the raw type, unlike imageType: a stored 2 leaves this row blank, although the radio
    // pane would check JPEG for it.
    SetMenuValueSid(type == kBitmapType ? 99 : type == kJpegType ? 1133 : kNoText);
}

void ImageTypeAction() {
    OpenRadioNode(kImageTypeNode, 0);
}

void IndustrialEthConnectionValue() {
    const int32_t mode = DevSettingsGetIndustrialEthMode();
    // A mode outside the known span falls back to the disabled entry, which keeps the table index
    // valid.
    const bool known = mode > kIndustrialEthDisabled && mode <= kIndustrialEthProfinet;
    SetMenuValueSid(kIndustrialEthModeSids[known ? mode : kIndustrialEthDisabled]);
}

void IndustrialEthConnectionAction() {
    openScreen(&MenuHost::OpenIndustrialEthConnect);
}

void IndustrialEthMapValue() {
    // With Profinet there is no choice between the two maps to show, so the function writes no
    // value text. IndustrialEthMapAction passes the same test to the screen.
    if (DevSettingsGetIndustrialEthMode() == kIndustrialEthProfinet)
        return;
    const int32_t map = DevSettingsGetIndustrialEthMap();
    SetMenuValueSid(map == 0 ? 538 : map == 1 ? 503 : kNoText);
}

void IndustrialEthMapAction() {
    GetMenuHost().OpenIndustrialEthMap(DevSettingsGetIndustrialEthMode() == kIndustrialEthProfinet);
    ScreenOpened();
}

void IndustrialEthStatusAction() {
    MenuHost& host = GetMenuHost();
    // The status screen opens only when there is at least one connection; with none, a box says so
    // instead.
    if (host.IndustrialEthConnectionCount() > 0) {
        openScreen(&MenuHost::OpenIndustrialEthStatus);
        return;
    }
    // Back first: the page it brings up would otherwise stand over the box.
    GoBackHome();
    // The callback merely closes the box. Going home has already happened above, so it must not be
    // repeated here, unlike in closeBoxAndGoBack.
    host.ShowMessageBox(kStatusSid, nullptr, kNoConnectionSid, kBoxOk,
                        [](const PegMessage&) { GetMenuHost().CloseMessageBox(); });
    RedrawMainFrame();
}

void IndustrialEthSettingsAction() {
    openScreen(&MenuHost::OpenIndustrialEthSettings);
}

void ExportTimeoutAction() {
    openScreen(&MenuHost::OpenExportTimeout);
}

void ExportTimeoutLeave() {
    GetMenuHost().CloseExportTimeout();
}
