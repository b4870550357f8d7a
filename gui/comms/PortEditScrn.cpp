/*
 * Edits one channel's TCP port in a digit box and stores it on leaving. SetChannel loads the
 * stored port; a text change in the box arrives in onEntrySignal and leads to ValidatePort, which
 * checks the range and clashes and keeps the verdict in mValid. StoreAndClose repeats that check,
 * writes only a valid port, then takes the screen down and has the connect screen renew its item.
 * mPort follows the box even when the number is refused, so it counts only together with mValid.
 */
#include "gui/comms/PortEditScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegKeys.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "shell/widgets/PegEditBoxEx.h"

namespace {

constexpr uint16_t kConnectionSid = 482;
constexpr uint16_t kPortRangeSid = 1127;
constexpr uint16_t kPortTakenSid = 1126;
constexpr int32_t kEditWidth = 100;

// The channels whose ports a channel's port must differ from.
void otherChannels(int32_t channel, int32_t (&others)[2]) {
    if (channel == kCommandChannel) {
        others[0] = kDataExportChannel;
        others[1] = kImageExportChannel;
    } else if (channel == kDataExportChannel) {
        others[0] = kCommandChannel;
        others[1] = kImageExportChannel;
    } else {
        // Any other value is treated as the image export channel; an unknown channel is not
        // reported.
        others[0] = kDataExportChannel;
        others[1] = kCommandChannel;
    }
}

} // namespace

PortEditScrn::PortEditScrn()
    : DigitEditorScrn(kPortKeyboardId, kPortLeftId, kPortRightId),
      mEdit(new PegEditBoxEx(PegRect(), kPortEditId, kFrameThin | kJustifyLeft, nullptr,
                             kPortTextLength, kFilterDigits)) {
    mEdit->SetColor(kWhite);
    mEdit->SetTextColors(kBlack, kBlack);
    mEdit->SetFont(&kLatinFont17);
    Add(mEdit);
    layout();
}

PortEditScrn::~PortEditScrn() = default;

void PortEditScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

void PortEditScrn::layout() {
    placeParts();
    const PegRect row = EditorRowRect(30);
    const int32_t left = LogicalScreenWidth() / 2 - 30;
    // Right edges are inclusive, hence the -1: on a screen 640 wide the box runs from 290 to 389,
    // which is 100 pixels.
    mEdit->Resize(PegRect(left, row.top, left + kEditWidth - 1, row.bottom));
}

void PortEditScrn::SetChannel(int32_t channel) {
    mChannel = channel;
    SetTitleSid(kConnectionSid);
    mPort = DevSettingsGetChannelTcpPort(channel);
    showError(0);
    mEdit->SetTextColors(kBlack, kBlack);
    RefreshTitle();
    showLabel();
    mEdit->DataSet(IntToText(mPort).c_str());
    if (Presentation() != nullptr)
        Presentation()->SetInputFocus(mEdit);
    Redraw();
}

void PortEditScrn::Refresh() {
    RefreshTitle();
    showLabel();
    // Filled from mPort and not from the stored setting, so a number typed and validated but not
    // yet stored survives a refresh.
    mEdit->DataSet(IntToText(mPort).c_str());
    Redraw();
}

int32_t PortEditScrn::ReadPort() const {
    return WStrToInt(mEdit->DataGet());
}

void PortEditScrn::refuse(uint16_t sid) {
    mEdit->SetTextColors(kRed, kRed);
    showError(sid);
    mEdit->Redraw();
}

void PortEditScrn::ValidatePort() {
    mPort = ReadPort();
    // Cleared first, so that both refusals below can return early and leave the port invalid. An
    // empty box reads as 0 and so ends in the range message, as 70000 does.
    mValid = false;
    // The text keeps the old lower limit of 1034; 1024 is the limit.
    if (mPort < kLowestPort || mPort > kHighestPort) {
        refuse(kPortRangeSid);
        return;
    }
    int32_t others[2];
    otherChannels(mChannel, others);
    // Only the other two channels are compared, so a channel may keep its own stored port.
    for (int32_t other : others) {
        if (DevSettingsGetChannelTcpPort(other) == mPort) {
            refuse(kPortTakenSid);
            return;
        }
    }
    showError(0);
    mEdit->SetTextColors(kBlack, kBlack);
    mEdit->Redraw();
    mValid = true;
}

void PortEditScrn::StoreAndClose() {
    // Checked again: the last key may not have been validated yet.
    ValidatePort();
    if (mValid)
        DevSettingsSetChannelTcpPort(mChannel, mPort, 1, 1);
    // The port is stored before this point, so the connect screen's refresh can pick it up.
    // Members are still read after Remove, which must therefore detach the screen without deleting
    // it.
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (connectScreen != nullptr)
        connectScreen->RefreshEthernetItem();
    RedrawMainFrame();
}

void PortEditScrn::putKey(uint16_t key) {
    mEdit->Message(PegMessage(kMsgKey, key, mEdit));
}

void PortEditScrn::onCursorLeft() {
    putKey(kKeyLeft);
    RedrawMainFrame();
}

void PortEditScrn::onCursorRight() {
    putKey(kKeyRight);
    RedrawMainFrame();
}

// Keys typed on the computer's keyboard reach the focused edit box.
bool PortEditScrn::onEntrySignal(uint16_t id, uint16_t code) {
    if (id != kPortEditId)
        return false;
    if (code == kSignalTextChanged)
        ValidatePort();
    return true;
}
