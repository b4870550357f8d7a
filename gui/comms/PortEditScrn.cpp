#include "gui/comms/PortEditScrn.h"

#include "datastore/DevSettingsAccess.h"
#include "datastore/SidTexts.h"
#include "gui/comms/ChannelConnectScrn.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegKeys.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/DualTextButton.h"
#include "shell/GuiHelpers.h"
#include "shell/HomeLinks.h"
#include "shell/KeyboardCtrl.h"
#include "shell/Layout.h"
#include "shell/PegEditBoxEx.h"

namespace {

constexpr COLORVAL kBlack = 0x0000;
constexpr COLORVAL kWhite = 0xFFFF;
constexpr COLORVAL kRed = 0xF800;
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
        others[0] = kDataExportChannel;
        others[1] = kCommandChannel;
    }
}

} // namespace

PortEditScrn::PortEditScrn()
    : mEdit(new PegEditBoxEx(PegRect(), kPortEditId, kFrameThin | kJustifyLeft, nullptr,
                             kPortTextLength, kFilterDigits)) {
    // Only the bottom-left button, which is Back.
    Remove(HomeButton());
    Remove(HelpButton());
    mEdit->SetColor(kWhite);
    mEdit->SetTextColors(kBlack, kBlack);
    mEdit->SetFont(&kLatinFont17);
    Add(mEdit);
    const DigitEditorParts parts = AddDigitEditorParts(this, kPortKeyboardId, kPortLeftId,
                                                       kPortRightId);
    mLabel = parts.label;
    mKeyboard = parts.keyboard;
    mLeft = parts.left;
    mRight = parts.right;
    mError = parts.error;
    layout();
}

PortEditScrn::~PortEditScrn() {
    delete HomeButton();
    delete HelpButton();
    if (mError->Parent() == nullptr)
        delete mError;
}

void PortEditScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

void PortEditScrn::layout() {
    PlaceDigitEditorParts({mLabel, mKeyboard, mLeft, mRight, mError});
    const PegRect row = EditorRowRect(30);
    const int32_t left = LogicalScreenWidth() / 2 - 30;
    mEdit->Resize(PegRect(left, row.top, left + kEditWidth - 1, row.bottom));
}

void PortEditScrn::SetChannel(int32_t channel) {
    mChannel = channel;
    SetTitleSid(kConnectionSid);
    mPort = DevSettingsGetChannelTcpPort(channel);
    ShowEditorError(this, mError, 0);
    mEdit->SetTextColors(kBlack, kBlack);
    RefreshTitle();
    const char16_t* label = LookupSidText(labelSid);
    mLabel->DataSet(label != nullptr ? label : u"");
    mEdit->DataSet(IntToText(mPort).c_str());
    if (Presentation() != nullptr)
        Presentation()->SetInputFocus(mEdit);
    Redraw();
}

void PortEditScrn::Refresh() {
    RefreshTitle();
    const char16_t* label = LookupSidText(labelSid);
    mLabel->DataSet(label != nullptr ? label : u"");
    mEdit->DataSet(IntToText(mPort).c_str());
    Redraw();
}

int32_t PortEditScrn::ReadPort() const {
    return WStrToInt(mEdit->DataGet());
}

void PortEditScrn::showError(uint16_t sid) {
    mEdit->SetTextColors(kRed, kRed);
    ShowEditorError(this, mError, sid);
    mEdit->Redraw();
}

void PortEditScrn::ValidatePort() {
    mPort = ReadPort();
    mValid = false;
    // The text keeps the old lower limit of 1034; 1024 is the limit.
    if (mPort < kLowestPort || mPort > kHighestPort) {
        showError(kPortRangeSid);
        return;
    }
    int32_t others[2];
    otherChannels(mChannel, others);
    for (int32_t other : others) {
        if (DevSettingsGetChannelTcpPort(other) == mPort) {
            showError(kPortTakenSid);
            return;
        }
    }
    ShowEditorError(this, mError, 0);
    mEdit->SetTextColors(kBlack, kBlack);
    mEdit->Redraw();
    mValid = true;
}

void PortEditScrn::StoreAndClose() {
    // Checked again: the last key may not have been validated yet.
    ValidatePort();
    if (mValid)
        DevSettingsSetChannelTcpPort(mChannel, mPort, 1, 1);
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (connectScreen != nullptr)
        connectScreen->RefreshEthernetItem();
    RedrawMainFrame();
}

void PortEditScrn::putKey(uint16_t key) {
    mEdit->Message(PegMessage(kMsgKey, key, mEdit));
}

int PortEditScrn::Message(const PegMessage& m) {
    if (m.type == kMsgKey || m.type == kMsgKeyRelease) {
        ValidatePort();
        return BaseScrn::Message(m);
    }
    if (!IsControlSignal(m))
        return BaseScrn::Message(m);
    const uint16_t id = SignalId(m.type);
    const uint16_t code = SignalCode(m.type);
    if (id == kPortKeyboardId && (code == kSignalKeyTyped || code == kSignalKeyBackspace)) {
        putKey(code == kSignalKeyTyped ? m.datum : kKeyBackspace);
        ValidatePort();
        return 0;
    }
    // Keys typed on the computer's keyboard reach the focused edit box.
    if (id == kPortEditId && code == kSignalTextChanged) {
        ValidatePort();
        return 0;
    }
    if (code != kSignalClicked)
        return BaseScrn::Message(m);
    switch (id) {
    case kPortLeftId:
    case kPortRightId:
        putKey(id == kPortLeftId ? kKeyLeft : kKeyRight);
        RedrawMainFrame();
        return 0;
    case kBaseBottomLeftId:
        StoreAndClose();
        return 0;
    default:
        return BaseScrn::Message(m);
    }
}
