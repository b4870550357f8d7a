/*
 * Supplies the value texts and actions of the imager and strobe menu rows. A value function reads
 * a setting and leaves its text in the shared value buffer, from which MenuCtrl::RefreshValues
 * fills the row; an action opens a slider, a radio page or a host screen. Changing the field of
 * view spans several calls: ModifyFovAction loads the window and keeps a copy, and FovDone stores
 * the edited window only if it differs from that copy.
 */
#include "shell/menu/ImagerNodes.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"

#include <iterator>

namespace {

constexpr uint16_t kExposureSid = 675;
constexpr uint16_t kGainSid = 774;
constexpr uint16_t kMicrosecondsSid = 1692; // "us"
constexpr uint16_t kMaximizeFovSid = 1176;
constexpr uint16_t kModifyFovSid = 1196;
constexpr uint16_t kSetMaxSid = 1477;
constexpr uint16_t kSetDefaultSid = 1474;
constexpr uint16_t kFullResolutionHelpSid = 871;
constexpr uint16_t kHalfResolutionHelpSid = 870;
constexpr uint16_t kFovSetSid = 724; // "FOV has been set to full FOV"
constexpr uint16_t kOkButton = 1;
constexpr uint16_t kFineSid = 707;
constexpr uint16_t kCoarseSid = 128;
constexpr uint16_t kAffectsAllSid = 1598; // "Affects all inspections"

// SavedImagerWindow hands this out by reference, so a caller that writes to it changes what
// FovDone compares with.
VC::IntBox gSavedWindow;

// ---- the running inspection's capture settings -------------------------------

int32_t getExposure(int32_t& value) {
    return InspGetExposure(value, nullptr);
}
int32_t setExposure(int32_t value, int32_t a, int32_t b) {
    // The null goes between the slider's two extra arguments, the place it also has in FovDone's
    // call of InspSetImagerWindow.
    return InspSetExposure(value, a, nullptr, b);
}
int32_t getGain(int32_t& value) {
    return InspGetGain(value, nullptr);
}
int32_t setGain(int32_t value, int32_t a, int32_t b) {
    return InspSetGain(value, a, nullptr, b);
}

const SliderNode kExposureSlider = {3, 117,   1048533,     100,        true, kMicrosecondsSid,
                                    0, false, getExposure, setExposure};
const SliderNode kGainSlider = {0, 0, 100, 1, true, 0, 0, false, getGain, setGain};

// ---- value texts ---------------------------------------------------------------

struct ModeWord {
    int32_t mode;
    uint16_t sid;
};
// The modes have gaps (0 to 2, then 16, 32, 48, 256 and 512), so TriggerValue searches this table
// instead of indexing it.
const ModeWord kTriggerWords[] = {
    {0, 680}, {1, 1102}, {2, 736}, {16, 1645}, {32, 1642}, {48, 1633}, {256, 118}, {512, 1008},
};

// Indexed by the strobe mode, so the order must match the last field of kStrobeOptions: 0 off, 1
// on, 2 exposure based.
const char16_t* const kStrobeWords[] = {u"OFF", u"ON", u"EXP"};

void showStrobeMode(SettingGetter get) {
    int32_t mode = 0;
    get(mode);
    // A mode outside 0 to 2 sets no text. The buffer then keeps what it held, which during
    // RefreshValues is the empty text left after the row before.
    if (mode >= 0 && mode < int32_t(std::size(kStrobeWords)))
        SetMenuValueText(kStrobeWords[mode]);
}

// ---- strobe options -------------------------------------------------------------

const RadioOption kStrobeOptions[] = {
    {112, 36, 1},  // "Always ON"
    {113, 35, 0},  // "Always OFF"
    {114, 678, 2}, // "Exposure Based"
};
// The 3 is the length of kStrobeOptions, written out here and in kExternalStrobe; both must follow
// when an option is added.
const RadioNode kInternalStrobe = {1106, kStrobeOptions, 3, DevSettingsGetInternalStrobeMode,
                                   DevSettingsSetInternalStrobeMode};
const RadioNode kExternalStrobe = {684, kStrobeOptions, 3, DevSettingsGetExternalStrobeMode,
                                   DevSettingsSetExternalStrobeMode};

// The strobe modes go to the device settings, not to one inspection, which is what the footnote
// tells. First-generation devices get 0 in its place.
uint16_t strobeFootnote() {
    return IsFirstGeneration() ? 0 : kAffectsAllSid;
}

// Compares both corners exactly, so a window that moved but kept its size counts as changed.
bool sameWindow(const VC::IntBox& a, const VC::IntBox& b) {
    return a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p1.x == b.p1.x && a.p1.y == b.p1.y;
}

void fovBoxClosed(const PegMessage&) {
    GetMenuHost().CloseMessageBox();
    GoBackHome();
    GetMenuHost().Redraw();
}

// Modify FOV after its demo check.
void editImagerWindow() {
    MenuHost& host = GetMenuHost();
    host.SetImagerWindowEditing(true);
    VC::IntBox shown;
    host.GetShownImagerWindow(shown);
    // The button offers the step that is left: maximum for a window smaller than the image,
    // default for a full one on the Tolv edition. A full window on another edition gets no button
    // here.
    if (!host.IsFullImageBox(shown)) {
        host.ShowFovButton(kSetMaxSid);
        host.fovButtonDefault = false;
    } else if (IsTolvEdition()) {
        host.ShowFovButton(kSetDefaultSid);
        host.fovButtonDefault = true;
    }
    if (HelpWnd* help = GetHomeLinks().helpWindow)
        help->SetBodySid(InspIsFullResolution(nullptr) ? kFullResolutionHelpSid
                                                       : kHalfResolutionHelpSid);
    host.ShowWholeImage();
    host.Redraw();
}

} // namespace

VC::IntBox& SavedImagerWindow() {
    return gSavedWindow;
}

void ExposureValue() {
    int32_t exposure = 0;
    InspGetExposure(exposure, nullptr);
    SetMenuValueText((IntToText(exposure) + u" us").c_str());
}

void ExposureAction() {
    OpenSliderNode(kExposureSlider, kExposureSid);
}

void GainValue() {
    int32_t gain = 0;
    InspGetGain(gain, nullptr);
    SetMenuValueText(IntToText(gain).c_str());
}

void GainAction() {
    OpenSliderNode(kGainSlider, kGainSid);
}

void TriggerValue() {
    // No entry of kTriggerWords has mode -1, so a read that leaves it untouched shows no word,
    // where 0 would show that of mode 0.
    int32_t mode = -1;
    DevSettingsGetTriggerMode(mode);
    for (const ModeWord& w : kTriggerWords)
        if (w.mode == mode)
            SetMenuValueSid(w.sid);
}

void TriggerAction() {
    GetMenuHost().OpenTriggerScreen();
    ScreenOpened();
}

void FocusViewAction() {
    MenuHost& host = GetMenuHost();
    host.focusView = true;
    host.SetLayoutState(kLayoutNodePanel, 0);
    // Overlay and result marks stay off while the focus view is up; FocusViewLeave turns both on
    // again.
    host.SetOverlayActive(false);
    host.SetMarkResults(false);
    host.ShowActiveFrame(1);
    host.UpdateFocusText();
    host.AddPanel(host.FocusPanel());
}

void FocusViewLeave() {
    MenuHost& host = GetMenuHost();
    host.RemovePanel(host.FocusPanel());
    host.focusView = false;
    host.SetOverlayActive(true);
    host.SetMarkResults(true);
}

void FovValue() {
    // The answer is a set of bits, of which just this one counts. The order matters too: a window
    // that is both full frame and default reads "Max".
    if (InspIsImagerWindowFullFrame(true) & kWindowAnswerBit)
        SetMenuValueText(u"Max");
    else if (InspIsImagerWindowDefault(true))
        SetMenuValueText(u"Default");
    else
        SetMenuValueText(u"Custom");
}

void ModifyFovAction() {
    MenuHost& host = GetMenuHost();
    // Loading and copying come before the demo check, so the copy matches the loaded window even
    // when the demo stops the edit.
    host.LoadImagerWindow();
    host.ReadEditedImagerWindow(gSavedWindow);
    if (!NotAvailableInDemo(kModifyFovSid))
        editImagerWindow();
}

void MaximizeFovAction() {
    // Checked here under this row's own title. The check inside ModifyFovAction would name Modify
    // FOV and come after the window had been reset.
    if (NotAvailableInDemo(kMaximizeFovSid))
        return;
    MenuHost& host = GetMenuHost();
    host.ResetImagerWindow();
    MakeFullFrameBox(gSavedWindow, InspGetResolution(nullptr));
    ModifyFovAction();
    host.ShowMessageBox(0, u"FOV", kFovSetSid, kOkButton, fovBoxClosed);
    // MenuCtrl::onRowClicked reads this flag after the action and, finding it set, does not show
    // the row's title as a status message.
    host.screenOpen = true;
}

// The comparison comes first, so an unchanged window is never sent to the store, and the mark is
// set only if the store accepts the new one. For example, a window saved as (0,0) to (639,479) and
// left as (0,0) to (639,400) differs in p1.y and is stored.
void FovDone() {
    MenuHost& host = GetMenuHost();
    host.SetImagerWindowEditing(false);
    VC::IntBox window;
    host.ReadEditedImagerWindow(window);
    host.HideFovButton();
    host.ShowWholeImage();
    // Marked, so Back saves the new window with the configuration.
    if (!sameWindow(window, gSavedWindow) &&
        InspSetImagerWindow(window, kEventOnLeave, nullptr, kEventSecond) == kInspAccessOk)
        ConfigChangedMark = 1;
}

void ResolutionValue() {
    SetMenuValueSid(InspIsFullResolution(nullptr) ? kFineSid : kCoarseSid);
}

void ResolutionAction() {
    GetMenuHost().OpenResolutionScreen();
    ScreenOpened();
}

void InternalStrobeValue() {
    showStrobeMode(DevSettingsGetInternalStrobeMode);
}

void InternalStrobeAction() {
    OpenRadioNode(kInternalStrobe, strobeFootnote());
}

void ExternalStrobeValue() {
    showStrobeMode(DevSettingsGetExternalStrobeMode);
}

void ExternalStrobeAction() {
    OpenRadioNode(kExternalStrobe, strobeFootnote());
}
