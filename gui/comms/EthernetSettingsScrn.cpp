/*
 * Shows the IP address, subnet mask and gateway as four octet boxes each and edits copies of them,
 * not the settings themselves. LoadSettings fills mCopies from the settings, Refresh writes the
 * copies into the boxes, and ReadFields takes them back from the boxes. An edit button hands the
 * address editor a pointer to one copy. Leaving by Home or Back runs ApplyChanges, which stores
 * the copies; the status page can be opened only while copies and settings agree.
 */
#include "gui/comms/EthernetSettingsScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/EthernetStatusScrn.h"
#include "gui/comms/IPAdrEditScrn.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kEthernetIoSid = 649;
constexpr uint16_t kEthernetHelpSid = 853;
constexpr uint16_t kStatusSid = 1553;
constexpr int32_t kOctetWidth = 35;
// A box is 35 pixels wide, so 5 pixels stay free between two octets.
constexpr int32_t kOctetPitch = 40;
// Rows lie 30 pixels apart; a taller title rectangle would let them overlap.
constexpr int32_t kRowHeight = 25;

// The four boxes of a row take consecutive ids from firstOctetId on, so the first row uses 9 to
// 12. The offset is handed to EditorRowRect to find the row's place.
struct AddressRow {
    uint16_t labelSid;
    uint16_t firstOctetId;
    uint16_t buttonId;
    int32_t offset;
};
// The row number also indexes kGetters, kSetters and mCopies, so all of them must keep the order
// address, mask, gateway.
constexpr AddressRow kRows[kAddressRows] = {
    {kIpAddressSid, 9, kEditIpButtonId, 30},
    {kSubnetMaskSid, 14, kEditMaskButtonId, 60},
    {kGatewaySid, 19, kEditGatewayButtonId, 90},
};

using Getter = uint32_t (*)();
using Setter = int32_t (*)(uint32_t, int32_t, int32_t);
constexpr Getter kGetters[kAddressRows] = {DevSettingsGetIpAddress, DevSettingsGetIpMask,
                                           DevSettingsGetIpGateway};
constexpr Setter kSetters[kAddressRows] = {DevSettingsSetIpAddress, DevSettingsSetIpMask,
                                           DevSettingsSetIpGateway};

// Octet 0 is the most significant byte. For 0x0A0B0C0D octet 1 shifts by 16 to 0x0A0B and keeps
// 0x0B, which is 11.
uint32_t octetOf(uint32_t address, int32_t octet) {
    return (address >> (24 - 8 * octet)) & 0xFFu;
}

} // namespace

EthernetSettingsScrn::EthernetSettingsScrn()
    : mStatus(new DualTextButtonExt(kEthernetStatusButtonId, &kStandardButton,
                                    &kStandardButtonPressed, kStatusSid, uint16_t(0),
                                    kStyleEnabled)) {
    for (int32_t row = 0; row < kAddressRows; ++row) {
        const AddressRow& r = kRows[row];
        mLabels[row] = new PegPrompt(PegRect(), SidTextOrEmpty(r.labelSid), 0,
                                     kFrameNone | kJustifyLeft, &kLatinFont17);
        mLabels[row]->SetColor(kBlack);
        mLabels[row]->SetTextColors(kYellow, kYellow);
        Add(mLabels[row]);
        for (int32_t i = 0; i < 4; ++i) {
            PegTextBox* box = new PegTextBox(PegRect(), uint16_t(r.firstOctetId + i),
                                             kFrameNone | kJustifyRight, u"0", 4, &kLatinFont17);
            box->SetColor(kBlack);
            box->SetTextColors(kYellow, kYellow);
            mOctets[row][i] = box;
            Add(box);
        }
        mEditButtons[row] =
            new DualTextButtonExt(r.buttonId, &kCursorRightKey, &kCursorRightKeyPressed,
                                  uint16_t(0), uint16_t(0), kStyleEnabled);
        Add(mEditButtons[row]);
    }
    Add(mStatus);
    layout();
}

EthernetSettingsScrn::~EthernetSettingsScrn() = default;

void EthernetSettingsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

void EthernetSettingsScrn::layout() {
    const int32_t width = LogicalScreenWidth();
    for (int32_t row = 0; row < kAddressRows; ++row) {
        const PegRect r = EditorRowRect(kRows[row].offset);
        const int32_t bottom = std::min<int32_t>(r.bottom, r.top + kRowHeight - 1);
        const int32_t labelRight = width / 2 - 40;
        mLabels[row]->Resize(PegRect(10, r.top, labelRight, bottom));
        // At a width of 320 the label ends at 120, the octets start at 131, 171, 211 and 251, and
        // the last one ends at 285.
        int32_t left = labelRight + 1 + 10;
        for (int32_t i = 0; i < 4; ++i, left += kOctetPitch)
            mOctets[row][i]->Resize(PegRect(left, r.top, left + kOctetWidth - 1, bottom));
        PegRect button = mEditButtons[row]->Rect();
        // Taken from the last octet's new rectangle, so the boxes must be placed first. Shift
        // moves the button without changing its size, and its lower edge ends 3 pixels below the
        // row.
        const int32_t buttonLeft = mOctets[row][3]->Rect().right + 1 + 5;
        button.Shift(buttonLeft - button.left, bottom + 3 - button.bottom);
        mEditButtons[row]->Resize(button);
    }
    // Centred across the screen, with 5 pixels free below it.
    PegRect status = mStatus->Rect();
    status.Shift((width - status.Width()) / 2 - status.left,
                 LogicalScreenHeight() - 1 - 5 - status.bottom);
    mStatus->Resize(status);
}

// Overwrites the copies, so edits that were not applied are dropped. Refresh alone keeps them.
void EthernetSettingsScrn::LoadSettings() {
    SetTitleSid(kEthernetIoSid);
    SetHelpTopic(kEthernetIoSid, kEthernetHelpSid);
    for (int32_t row = 0; row < kAddressRows; ++row) {
        mCopies[row] = kGetters[row]();
        for (PegTextBox* box : mOctets[row])
            box->SetTextColors(kYellow, kYellow);
    }
    mChanged = false;
    Refresh();
}

// Must run after a copy changes and before the next ReadFields, which would otherwise bring the
// old value back from the boxes.
void EthernetSettingsScrn::Refresh() {
    RefreshTitle();
    mChanged = false;
    for (int32_t row = 0; row < kAddressRows; ++row) {
        for (int32_t i = 0; i < 4; ++i)
            mOctets[row][i]->DataSet(IntToText(int32_t(octetOf(mCopies[row], i))).c_str());
        // Compared with the settings as they are now, so an edit that is undone by hand clears the
        // mark again.
        if (mCopies[row] != kGetters[row]())
            mChanged = true;
    }
    // The status page would show the settings, not the edited copies.
    mStatus->Enable(!mChanged);
    mStatus->SetLeftStyle(mChanged ? kLightGrey : kYellow, &kLatinFont17);
    for (int32_t row = 0; row < kAddressRows; ++row) {
        mLabels[row]->DataSet(SidTextOrEmpty(kRows[row].labelSid));
        mLabels[row]->SetTextColors(kYellow, kYellow);
    }
    Invalidate();
    Redraw();
}

void EthernetSettingsScrn::ReadFields() {
    for (int32_t row = 0; row < kAddressRows; ++row) {
        uint32_t value = 0;
        // Puts the octets together, the first in the top byte: 10, 11, 12 and 13 give 0x0A0B0C0D.
        // Each box must hold 0 to 255, as Refresh writes it, since a larger number would reach
        // into the octet before it.
        for (int32_t i = 0; i < 4; ++i)
            value |= uint32_t(WStrToInt(mOctets[row][i]->DataGet())) << (24 - 8 * i);
        mCopies[row] = value;
    }
}

// If one address differs, all three are stored, so the settings take them as a set. If none
// differs, no setter is called. The result is true in both cases.
bool EthernetSettingsScrn::ApplyChanges() {
    ReadFields();
    bool differs = false;
    for (int32_t row = 0; row < kAddressRows; ++row)
        differs = differs || mCopies[row] != kGetters[row]();
    if (differs)
        for (int32_t row = 0; row < kAddressRows; ++row)
            kSetters[row](mCopies[row], 1, 1);
    return true;
}

void EthernetSettingsScrn::EditAddress(uint16_t buttonId) {
    // Brings the copies up to date with the boxes before the editor gets a pointer to one of them.
    ReadFields();
    int32_t row = -1;
    for (int32_t i = 0; i < kAddressRows; ++i)
        if (kRows[i].buttonId == buttonId)
            row = i;
    if (row < 0 || addressEditor == nullptr || Presentation() == nullptr)
        return;
    Presentation()->Add(addressEditor);
    // The label, the target and the way back are set before Open, so the editor has them when it
    // starts. The address points into this screen, which therefore has to outlive the edit; it
    // also stays attached underneath.
    addressEditor->labelSid = kRows[row].labelSid;
    addressEditor->address = &mCopies[row];
    addressEditor->settingsScreen = this;
    addressEditor->Open();
    RedrawMainFrame();
}

void EthernetSettingsScrn::OpenStatus() {
    // Tested before this screen is taken off, so that a missing status page does not leave the
    // display without either.
    if (statusScreen == nullptr || Presentation() == nullptr)
        return;
    if (Parent() != nullptr)
        Parent()->Remove(this);
    Presentation()->Add(statusScreen);
    statusScreen->settingsScreen = this;
    statusScreen->Open();
    RedrawMainFrame();
}

int EthernetSettingsScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m) || SignalCode(m.type) != kSignalClicked)
        return BaseScrn::Message(m);
    const uint16_t id = SignalId(m.type);
    switch (id) {
    case kBaseHomeId:
        // The copies are stored before the base class takes the screen off.
        ApplyChanges();
        return BaseScrn::Message(m); // takes the screen off and returns home
    case kBaseBottomLeftId:
        // Back stores as well; it does not discard the edits. The parent is tested because the
        // screen may already be detached.
        ApplyChanges();
        if (Parent() != nullptr)
            Parent()->Remove(this);
        GoBackHome();
        return 0;
    case kEthernetStatusButtonId:
        OpenStatus();
        return 0;
    case kEditIpButtonId:
    case kEditMaskButtonId:
    case kEditGatewayButtonId:
        EditAddress(id);
        return 0;
    default:
        return BaseScrn::Message(m);
    }
}
