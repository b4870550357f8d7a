/*
 * Lets the user pick the industrial Ethernet protocol from a list, with a description, a trigger
 * warning and a button to a format screen that follow the choice. LoadSettings selects the stored
 * mode, showProtocol adapts the window to the selection, and SaveSettings runs on Home or Back
 * when mChanged is set. The format screen opens as a child of this window, so the same corner
 * buttons serve both, and mFormatScreenOpen decides what Back and Help mean. The two screens are
 * linked by SetFormatScreen, through which the format screen can report its own changes.
 */
#include "gui/comms/IndustrialEthConnectScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenFrame.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/IndustrialEthernetSettingScrn.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <iterator>

namespace {

constexpr uint16_t kProtocolId = 1;
constexpr uint16_t kTitleId = 2;
constexpr uint16_t kHomeId = 3;
constexpr uint16_t kHelpId = 4;
constexpr uint16_t kBackId = 5;
constexpr uint16_t kSettingsId = 6;
constexpr uint16_t kDescriptionId = 7;

constexpr uint16_t kSidConnection = 482;
constexpr uint16_t kSidConnectionHelp = 880;
constexpr uint16_t kSidIndustrialEthernet = 1038;
constexpr uint16_t kSidFormatHelp = 888;
constexpr uint16_t kSidSettings = 1468;
constexpr uint16_t kSidTriggerNeedsChannel = 1014;
// The trigger mode that takes its triggers from the industrial Ethernet channel.
constexpr int32_t kIndustrialEthTriggerMode = 512;

constexpr int32_t kListRows = 5;
constexpr int32_t kGap = 3;
constexpr int32_t kBelowHelp = 5;
constexpr int32_t kDescriptionGap = 20;
constexpr int32_t kWarningGap = 40;

// One row ties a list entry's name to its stored mode and its description. The list is filled from
// the table and selections index into it, so the order here is the order on screen. Which modes
// get the Settings button or count as another fieldbus is decided separately, in showProtocol and
// isOtherFieldbus.
struct Protocol {
    uint16_t sid;
    int32_t mode;
    uint16_t descriptionSid;
};

// In list order; the entry id is the position + 1.
const Protocol kProtocols[] = {
    {589, kIndustrialEthDisabled, 568},  {652, kIndustrialEthEtherNetIp, 565},
    {1316, kIndustrialEthProfinet, 573}, {1041, kIndustrialEthModbus, 571},
    {1009, kIndustrialEthPccc, 572},
};

// Turns a stored mode into a list position, PROFINET into 2 for example. A mode that is not in the
// table selects entry 0, disabled.
int32_t positionOf(int32_t mode) {
    for (size_t i = 0; i < std::size(kProtocols); ++i)
        if (kProtocols[i].mode == mode)
            return int32_t(i);
    return 0;
}

// Disabled is left out as well as PROFINET, so switching between PROFINET and disabled does not
// clear the tool counts in SaveSettings.
bool isOtherFieldbus(int32_t mode) {
    return mode == kIndustrialEthModbus || mode == kIndustrialEthEtherNetIp ||
           mode == kIndustrialEthPccc;
}

PegTextBox* textBox(uint16_t id, COLORVAL colour, const char16_t* text) {
    auto* box =
        new PegTextBox(PegRect(), id, uint16_t(kFrameNone | kJustifyLeft), text, 0, &kLatinFont15);
    box->SetColor(kBlack);
    box->SetTextColors(colour, colour);
    return box;
}

} // namespace

// The Settings button and the warning are created but not added: showProtocol attaches and
// detaches them as the protocol requires. An entry must be selected before showProtocol runs at
// the end.
IndustrialEthConnectScrn::IndustrialEthConnectScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(MakeTitlePrompt(kTitleId, LookupSidText(kSidConnection))),
      mHome(MakeCornerButton(kHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      mProtocol(new PegComboBox(PegRect(), kProtocolId)),
      mSettings(new DualTextButton(PegRect(), kSettingsId, &kStandardButton,
                                   &kStandardButtonPressed, kSidSettings, uint16_t(0),
                                   kStyleEnabled)),
      mDescription(textBox(kDescriptionId, kYellow, nullptr)),
      mWarning(textBox(0, kRed, LookupSidText(kSidTriggerNeedsChannel))) {
    SetColor(kBlack);
    for (size_t i = 0; i < std::size(kProtocols); ++i) {
        auto* entry =
            new PegPrompt(PegRect(0, 0, 10, 20), LookupSidText(kProtocols[i].sid), uint16_t(i + 1),
                          uint16_t(kFrameNone | kJustifyLeft), &kLatinFont17);
        entry->SetColor(kBlack);
        entry->SetTextColors(kWhite, kWhite);
        mProtocol->AddItem(entry);
    }
    mProtocol->SetSelected(0);
    Add(mTitle);
    Add(mHome);
    Add(mHelp);
    Add(mBack);
    Add(mDescription);
    Add(mProtocol);
    Relayout(LogicalScreenRect());
    showProtocol();
}

// The Settings button and the warning are deleted here if they are detached at this moment,
// because no parent would do it; attached ones are left to the window.
IndustrialEthConnectScrn::~IndustrialEthConnectScrn() {
    for (PegThing* t : {static_cast<PegThing*>(mSettings), static_cast<PegThing*>(mWarning)})
        if (t->Parent() == nullptr)
            delete t;
    // The format screen belongs to the home screen, which may have destroyed
    // it already: it is looked for among the children, never touched.
    for (PegThing* child = First(); child != nullptr; child = child->Next()) {
        // The loop ends right after Remove, since the child is then out of the list and its Next
        // link can no longer be followed.
        if (child == mFormat) {
            Remove(child);
            break;
        }
    }
}

// Links both ways, so that the format screen can call MarkFormatChanged on this one. Null just
// clears the pointer here, after which the Settings button does nothing.
void IndustrialEthConnectScrn::SetFormatScreen(IndustrialEthernetSettingScrn* screen) {
    mFormat = screen;
    if (screen != nullptr)
        screen->SetConnectScreen(this);
}

// Setting mChanged as well makes Home and Back go through SaveSettings even if the protocol was
// not touched.
void IndustrialEthConnectScrn::MarkFormatChanged() {
    mChanged = true;
    mFormatChanged = true;
}

// Brings everything that depends on the protocol in line with the list. Choosing MODBUS, for
// example, is position 3: it shows text 571 and the Settings button, and hides the warning.
void IndustrialEthConnectScrn::showProtocol() {
    // A negative index means no selection and is treated as the first entry, so the table is not
    // read out of bounds.
    const int32_t position = mProtocol->GetSelectedIndex() < 0 ? 0 : mProtocol->GetSelectedIndex();
    const int32_t mode = kProtocols[position].mode;
    mDescription->DataSet(LookupSidText(kProtocols[position].descriptionSid));
    mDescription->Invalidate();
    SetChildVisible(this, mSettings, mode == kIndustrialEthModbus || mode == kIndustrialEthPccc);
    int32_t triggerMode = 0;
    // Read afresh each time, as the trigger mode is set elsewhere. The warning needs both
    // conditions: the channel disabled and triggers expected from it.
    DevSettingsGetTriggerMode(triggerMode);
    SetChildVisible(this, mWarning,
                    mode == kIndustrialEthDisabled && triggerMode == kIndustrialEthTriggerMode);
}

void IndustrialEthConnectScrn::LoadSettings() {
    mProtocol->SetSelected(positionOf(DevSettingsGetIndustrialEthMode()));
    showProtocol();
    CloseDropDowns(this);
    mChanged = false;
}

void IndustrialEthConnectScrn::SaveSettings() {
    // Read before the new mode is stored, because the PROFINET test further down compares old with
    // new. After a store both would be equal and no switch would be seen. MODBUS to PROFINET
    // clears the tool counts, MODBUS to PCCC keeps them.
    const int32_t stored = DevSettingsGetIndustrialEthMode();
    const int32_t position = mProtocol->GetSelectedIndex() < 0 ? 0 : mProtocol->GetSelectedIndex();
    const int32_t chosen = kProtocols[position].mode;
    if (chosen != stored || !mFormatChanged)
        DevSettingsSetIndustrialEthMode(chosen, 1, 1);
    // The layouts of PROFINET and the other fieldbuses number differently.
    if ((stored == kIndustrialEthProfinet && isOtherFieldbus(chosen)) ||
        (chosen == kIndustrialEthProfinet && isOtherFieldbus(stored)))
        DevSettingsClearCustomMapToolCounts();
    mChanged = false;
    mFormatChanged = false;
}

// Also places the Settings button and the warning while they are detached, so they appear in the
// right spot when showProtocol adds them.
void IndustrialEthConnectScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(topLeft);
    mHelp->Resize(topRight);
    mBack->Resize(GetBottomLeftCornerRect());
    const int32_t top = topRight.bottom + kBelowHelp;
    // Leaves room for the Settings button and a gap on either side of it. If the help corner began
    // at 280 and the button were 60 wide, the list would end at 214 and the button would run from
    // 217 to 276.
    const int32_t right = topRight.left - kGap - kButtonWidth - kGap;
    mProtocol->Resize(
        PegRect(topLeft.right + 1, top, right, top + GetBottomRowsRect(kListRows).Height() - 1));
    mSettings->Resize(
        PegRect(right + kGap, top, right + kGap + kButtonWidth - 1, top + kButtonHeight - 1));
    const PegRect body = GetWindowBodyRect();
    mDescription->Resize(PegRect(body.left, body.top + kDescriptionGap, body.right, body.bottom));
    // Starts 20 pixels plus one text line below the description, whose box runs down to the same
    // bottom edge, so a longer description would run into the warning.
    mWarning->Resize(PegRect(body.left, body.top + TextHeight(&kLatinFont15) + kWarningGap,
                             body.right, body.bottom));
}

// Stores the format screen's values and detaches it without deleting it, so it can be opened
// again.
void IndustrialEthConnectScrn::closeFormatScreen() {
    if (mFormat != nullptr) {
        mFormat->SaveSettings();
        if (mFormat->Parent() != nullptr)
            mFormat->Parent()->Remove(mFormat);
    }
    mFormatScreenOpen = false;
}

void IndustrialEthConnectScrn::onHome() {
    // Comes before the test of mChanged, because saving the format screen can set that flag
    // through MarkFormatChanged.
    if (mFormatScreenOpen)
        closeFormatScreen();
    if (mChanged)
        SaveSettings();
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
    mChanged = false;
}

void IndustrialEthConnectScrn::onBack() {
    // With the format screen open, Back returns to the protocol list and stays there; the protocol
    // is not stored until this window itself is left.
    if (mFormatScreenOpen) {
        closeFormatScreen();
        return;
    }
    if (mChanged)
        SaveSettings();
    mChanged = false;
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (mCameFromTriggerMode) {
        // Cleared before going back, so the detour to the trigger screen holds for one visit and a
        // later Back leads home.
        mCameFromTriggerMode = false;
        GetMenuHost().ReturnToTriggerScreen();
        RedrawMainFrame();
        return;
    }
    GoBackHome();
}

void IndustrialEthConnectScrn::onSettings() {
    if (mFormat == nullptr)
        return;
    // Loaded before it is added, so that it first appears with the stored values.
    mFormat->LoadSettings();
    Add(mFormat);
    mFormatScreenOpen = true;
}

int IndustrialEthConnectScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kProtocolId, kSignalSelectChanged):
        showProtocol();
        // Marks the choice for storing on leaving; nothing is written while the user browses the
        // list.
        mChanged = true;
        return 0;
    case SignalType(kHomeId, kSignalClicked):
        onHome();
        return 0;
    case SignalType(kHelpId, kSignalClicked): {
        // The Help button stays in use while the format screen is open, so the topic depends on
        // which of the two is showing.
        const bool format = mFormatScreenOpen;
        ShowHelpTopic(format ? kSidIndustrialEthernet : kSidConnection,
                      format ? kSidFormatHelp : kSidConnectionHelp);
        return 0;
    }
    case SignalType(kBackId, kSignalClicked):
        onBack();
        return 0;
    case SignalType(kSettingsId, kSignalClicked):
        onSettings();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
