/*
 * Lets the user pick how one channel is connected and stores the pick on leaving. SetChannel comes
 * first, because it fills the list for that channel, then LoadSettings selects the stored state in
 * it. A new pick in the list passes through SelectConnection with apply false and changes only
 * what is shown; Home and Back pass the selected item with apply true, which stores a changed
 * state and saves the configuration. mLoadedState holds the state last loaded or stored and
 * decides whether there is anything to write.
 */
#include "gui/comms/ChannelConnectScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/PortEditScrn.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <string>

namespace {


constexpr uint16_t kConnectionSid = 482;
constexpr uint16_t kDisabledSid = 590;
constexpr uint16_t kEthernetIoSid = 649;
constexpr uint16_t kSerialIoSid = 1462;
constexpr uint16_t kEnabledSid = 628;
constexpr uint16_t kEthernetSid = 648;
constexpr uint16_t kIpPortSid = 1128;
constexpr uint16_t kCommandModeNoteSid = 111;
constexpr int32_t kCommandTriggerMode = 256;

constexpr int32_t kItemHeight = 22;
constexpr int32_t kListExtra = 27;
constexpr int32_t kDescriptionLength = 1000;
constexpr int32_t kEthernetItemPosition = 1;

// Item id -> channel state; id 0 counts as off.
constexpr int32_t kItemStates[] = {kChannelOff, kChannelOff, kChannelEthernet, kChannelSerial};

// Item 3 gives serial, while an id beyond the table, such as 4, gives off instead of reading past
// its end.
int32_t stateOfItem(uint16_t id) {
    return id < std::size(kItemStates) ? kItemStates[id] : kChannelOff;
}

struct StateText {
    int32_t channel;
    int32_t state;
    uint16_t sid;
};
// The image export channel has no serial row, in keeping with FillConnectionList, which does not
// offer serial for it.
constexpr StateText kDescriptions[] = {
    {kDataExportChannel, kChannelOff, 562},       {kDataExportChannel, kChannelSerial, 564},
    {kDataExportChannel, kChannelEthernet, 563},  {kImageExportChannel, kChannelOff, 566},
    {kImageExportChannel, kChannelEthernet, 567}, {kCommandChannel, kChannelOff, 559},
    {kCommandChannel, kChannelSerial, 561},       {kCommandChannel, kChannelEthernet, 560},
};

// The channel that may hold the serial port instead of this one; -1 for
// the image export channel, which never uses it.
int32_t otherSerialChannel(int32_t channel) {
    if (channel == kDataExportChannel)
        return kCommandChannel;
    if (channel == kCommandChannel)
        return kDataExportChannel;
    return -1;
}

DualTextButton* cornerButton(uint16_t id, const PegBitmap& released, const PegBitmap& pressed) {
    return new DualTextButton(PegRect(), id, &released, &pressed, uint16_t(0), uint16_t(0),
                              kStyleEnabled);
}

PegTextBox* textBox(uint16_t id, COLORVAL colour) {
    auto* box = new PegTextBox(PegRect(), id, kFrameNone | kJustifyLeft, nullptr,
                               kDescriptionLength, &kLatinFont15);
    box->SetColor(kBlack);
    box->SetTextColors(colour, colour);
    return box;
}

} // namespace

ChannelConnectScrn::ChannelConnectScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(new PegPrompt(PegRect(), SidTextOrEmpty(kConnectionSid), kConnectTitleId,
                           kFrameNone | kJustifyCenter, &kLatinFont17)),
      mHome(cornerButton(kConnectHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(cornerButton(kConnectHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(cornerButton(kConnectBackId, kDoneButton, kDoneButtonPressed)),
      mLabel(new PegPrompt(PegRect(), SidTextOrEmpty(kConnectionSid), kConnectLabelId,
                           kFrameNone | kJustifyLeft, &kLatinFont15)),
      mCombo(new PegComboBox(PegRect(), kConnectComboId)),
      mPortButton(new DualTextButtonExt(kConnectPortId, &kCursorRightKey, &kCursorRightKeyPressed,
                                        uint16_t(0), uint16_t(0), kStyleEnabled)),
      mDescription(textBox(kConnectDescriptionId, kYellow)), mTriggerNote(textBox(0, kRed)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    mLabel->SetColor(kBlack);
    mLabel->SetTextColors(kWhite, kWhite);
    mLabel->SetAlternateFont(WideFont());
    mLabel->SetFont(&kLatinFont15);
    mTriggerNote->DataSet(SidTextOrEmpty(kCommandModeNoteSid));
    // mTriggerNote is left out here: showState adds it when it applies, and while it has no parent
    // the destructor has to free it.
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHome),
                            static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
                            static_cast<PegThing*>(mLabel), static_cast<PegThing*>(mDescription),
                            static_cast<PegThing*>(mPortButton), static_cast<PegThing*>(mCombo)})
        Add(child);
    FillConnectionList();
    layout();
}

ChannelConnectScrn::~ChannelConnectScrn() {
    // Shown only for some states.
    if (mPortButton->Parent() == nullptr)
        delete mPortButton;
    if (mTriggerNote->Parent() == nullptr)
        delete mTriggerNote;
}

void ChannelConnectScrn::Relayout(const PegRect& rect) {
    PegWindow::Resize(rect);
    layout();
}

void ChannelConnectScrn::layout() {
    const PegRect topLeft = GetTopLeftCornerRect();
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(topLeft);
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(GetBottomLeftCornerRect());
    mLabel->Resize(PegRect(5, 45, 5 + 80 - 1, 45 + kItemHeight - 1));

    const int32_t top = topLeft.bottom + 5;
    const int32_t portWidth = mPortButton->Rect().Width();
    // The port button keeps its size and is only moved. On a screen 320 wide with a button 30 wide
    // the list ends at column 269 and the button takes columns 279 to 308.
    const int32_t right = LogicalScreenWidth() - 1 - portWidth - 20;
    // The rectangle includes the opened list, so it depends on the number of items: three items
    // need 3 * 22 + 27 = 93 rows below the box. FillConnectionList therefore calls layout after it
    // has changed the items.
    const int32_t listHeight = mCombo->Count() * kItemHeight + kListExtra;
    mCombo->Resize(PegRect(90, top, right, top + mCombo->BoxHeight() + listHeight - 1));
    PegRect port = mPortButton->Rect();
    port.Shift(right + 10 - port.left, top - port.top);
    mPortButton->Resize(port);

    const PegRect body = GetWindowBodyRect();
    mDescription->Resize(PegRect(body.left, body.top + 20, body.right, body.bottom - 50));
    mTriggerNote->Resize(PegRect(body.left, body.top + 60, body.right, body.top + 60 + 80 - 1));
}

// Refilling drops the old items and with them the selection, so LoadSettings has to follow before
// the screen is used.
void ChannelConnectScrn::SetChannel(int32_t channel) {
    mChannel = channel;
    FillConnectionList();
}

void ChannelConnectScrn::FillConnectionList() {
    mCombo->RemoveAllItems();
    const auto addItem = [this](uint16_t sid, uint16_t id) {
        auto* item = new PegPrompt(PegRect(0, 0, 100, kItemHeight - 1), SidTextOrEmpty(sid), id,
                                   kFrameNone | kJustifyLeft, &kLatinFont15);
        item->SetColor(kBlack);
        item->SetTextColors(kWhite, kWhite);
        mCombo->AddItem(item);
    };
    addItem(kDisabledSid, kConnectDisabledItem);
    // Ethernet has to be added right after the disabled item, because RefreshEthernetItem finds it
    // by its position 1 and not by its id.
    if (HasEthernet())
        addItem(kEthernetIoSid, kConnectEthernetItem);
    if (HasSerialPort() && mChannel != kImageExportChannel)
        addItem(HasEthernet() ? kSerialIoSid : kEnabledSid, kConnectSerialItem);
    layout();
}

// Port 3000 turns the item into the Ethernet text followed by the port text and 3000 in square
// brackets. The item is also selected, so a caller that wants another choice has to select it
// afterwards. On a device without Ethernet position 1 can hold the serial item, which this would
// overwrite, hence the HasEthernet check in LoadSettings.
int32_t ChannelConnectScrn::RefreshEthernetItem() {
    const int32_t port = DevSettingsGetChannelTcpPort(mChannel);
    std::u16string text = SidTextOrEmpty(kEthernetSid);
    text += u" [ ";
    text += SidTextOrEmpty(kIpPortSid);
    text += u" ";
    text += IntToText(port);
    text += u" ]";
    if (auto* item = dynamic_cast<PegPrompt*>(mCombo->Item(kEthernetItemPosition))) {
        item->DataSet(text.c_str());
        mCombo->SetSelected(kEthernetItemPosition);
    }
    return port;
}

void ChannelConnectScrn::LoadSettings() {
    // A list left open on the last visit would hide the loaded choice.
    CloseDropDowns(this);
    // This comes before the loop below, because it selects the Ethernet item whatever the stored
    // state is.
    if (HasEthernet())
        mLoadedPort = RefreshEthernetItem();
    mLoadedState = DevSettingsGetChannelState(mChannel);
    SetChildVisible(this, mPortButton, mLoadedState == kChannelEthernet);
    // The match goes by item id, since positions shift: serial is at position 2 with Ethernet and
    // at 1 without it.
    for (int32_t i = 0; i < mCombo->Count(); ++i) {
        if (stateOfItem(mCombo->Item(i)->Id()) == mLoadedState) {
            mCombo->SetSelected(i);
            break;
        }
    }
    if (PegThing* selected = mCombo->GetSelected())
        showState(stateOfItem(selected->Id()));
    Invalidate();
    Redraw();
}

void ChannelConnectScrn::showState(int32_t state) {
    uint16_t sid = 0;
    for (const StateText& d : kDescriptions)
        if (d.channel == mChannel && d.state == state)
            sid = d.sid;
    mDescription->DataSet(sid != 0 ? SidTextOrEmpty(sid) : u"");
    int32_t mode = 0;
    DevSettingsGetTriggerMode(mode);
    // The note needs all three: the command channel, trigger mode 256 and a state of off. It
    // follows the state being shown, so it comes and goes while the user browses the list.
    SetChildVisible(this, mTriggerNote,
                    mChannel == kCommandChannel && mode == kCommandTriggerMode &&
                        state == kChannelOff);
}

bool ChannelConnectScrn::serialConflictAccepted() {
    R8ModalMessageBox* box = messageBox;
    if (box == nullptr)
        box = HomeMessageBox();
    if (box == nullptr)
        return false;
    const bool dataExport = mChannel == kDataExportChannel;
    // Over the whole frame, so the frame's redraws keep it shown.
    PegThing* parent =
        GetMainFrame() != nullptr ? static_cast<PegThing*>(GetMainFrame()) : Presentation();
    box->ShowSid(dataExport ? 630 : 629, dataExport ? 159 : 158, parent, kBoxContinueCancel);
    RedrawMainFrame();
    // Only Continue gives the port away: a window closed meanwhile is no
    // consent.
    return box->Execute() == kResultContinue;
}

void ChannelConnectScrn::SelectConnection(uint16_t itemId, bool apply) {
    const int32_t state = stateOfItem(itemId);
    SetChildVisible(this, mPortButton, state == kChannelEthernet);
    if (apply && state != mLoadedState) {
        const int32_t other = otherSerialChannel(mChannel);
        // The test for other being at least 0 comes first, so that -1 is not passed on as a
        // channel.
        if (state == kChannelSerial && other >= 0 &&
            DevSettingsGetChannelState(other) == kChannelSerial) {
            if (!serialConflictAccepted()) {
                // A refusal stores nothing for either channel; when the call came from leave, the
                // screen still closes.
                RedrawMainFrame();
                return;
            }
            // The other channel is switched off before this one is set to serial, so this change
            // at no point leaves both set to the port. The single save below covers both changes.
            DevSettingsSetChannelState(other, kChannelOff, 0, 1);
        }
        DevSettingsSetChannelState(mChannel, state, 0, 1);
        SaveSystemConfig();
        // Remembering the new state keeps a second call with the same item from storing and saving
        // again.
        mLoadedState = state;
    }
    showState(state);
    Invalidate();
    Redraw();
}

void ChannelConnectScrn::leave(bool home) {
    PegThing* selected = mCombo->GetSelected();
    if (selected == nullptr)
        return;
    // The pick is stored while the screen still has its parent, since the question about the
    // serial port may have to be asked first.
    SelectConnection(selected->Id(), true);
    // An open list would stay on the screen without its box.
    CloseDropDowns(this);
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (home) {
        if (GetHomeLinks().returnHome != nullptr)
            GetHomeLinks().returnHome();
    } else if (openedFromTriggerModes && backToTriggerModes != nullptr) {
        backToTriggerModes();
    } else {
        GoBackHome();
    }
}

void ChannelConnectScrn::onPortClicked() {
    if (portEditor == nullptr || Presentation() == nullptr)
        return;
    CloseDropDowns(this);
    Presentation()->Add(portEditor);
    portEditor->labelSid = kIpPortSid;
    // The editor is given the channel at each opening, because this screen may have been switched
    // to another one since.
    portEditor->SetChannel(mChannel);
    RedrawMainFrame();
}

void ChannelConnectScrn::onHelpClicked() {
    const HomeLinks& links = GetHomeLinks();
    const bool dataExport = mChannel == kDataExportChannel;
    uint16_t body = 0;
    // The topic depends on the ports and on the channel: a device with serial only shows 821 for
    // data export and 819 for the other two channels.
    if (HasSerialPort())
        body = HasEthernet() ? (dataExport ? 820 : 818) : (dataExport ? 821 : 819);
    else
        body = 818; // Ethernet only: the general text of the screen
    if (links.helpWindow != nullptr)
        links.helpWindow->SetTopic(kConnectionSid, body);
    if (links.showHelp != nullptr)
        links.showHelp();
}

int ChannelConnectScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    const uint16_t id = SignalId(m.type);
    const uint16_t code = SignalCode(m.type);
    // The list reports a selection with its own signal code, so it has to be caught before the
    // filter for clicks. The datum is used as the item id, and nothing is stored yet.
    if (id == kConnectComboId && code == kSignalSelectChanged) {
        SelectConnection(m.datum, false);
        return 0;
    }
    if (code != kSignalClicked)
        return PegWindow::Message(m);
    switch (id) {
    case kConnectHomeId:
        leave(true);
        return 0;
    case kConnectBackId:
        leave(false);
        return 0;
    case kConnectHelpId:
        onHelpClicked();
        return 0;
    case kConnectPortId:
        onPortClicked();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
