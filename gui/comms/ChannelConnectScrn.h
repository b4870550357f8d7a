#pragma once

// How one channel of the sensor is connected: off, over Ethernet (with its
// TCP port) or over the serial port. One screen serves the data export,
// the image export and the command channel; a changed state is stored and
// CONFIG.CFG saved when the user leaves it.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegComboBox;
class PegPrompt;
class PegTextBox;
class PortEditScrn;
class R8ModalMessageBox;

constexpr uint16_t kConnectComboId = 1;
constexpr uint16_t kConnectTitleId = 5;
constexpr uint16_t kConnectHomeId = 6;
constexpr uint16_t kConnectHelpId = 7;
constexpr uint16_t kConnectBackId = 8;
constexpr uint16_t kConnectPortId = 9;
constexpr uint16_t kConnectDescriptionId = 10;
constexpr uint16_t kConnectLabelId = 11;

// Items of the connection list.
constexpr uint16_t kConnectDisabledItem = 1;
constexpr uint16_t kConnectEthernetItem = 2;
constexpr uint16_t kConnectSerialItem = 3;

class ChannelConnectScrn : public PegWindow {
public:
    ChannelConnectScrn();
    ~ChannelConnectScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    // Channel 0 data export, 1 image export, 2 command.
    void SetChannel(int32_t channel);
    void FillConnectionList();
    void LoadSettings();
    // The Ethernet item names the channel's current port; answers the port.
    int32_t RefreshEthernetItem();
    void SelectConnection(uint16_t itemId, bool apply);

    int32_t Channel() const { return mChannel; }
    int32_t LoadedState() const { return mLoadedState; }
    int32_t LoadedPort() const { return mLoadedPort; }
    PegComboBox* ConnectionList() const { return mCombo; }
    DualTextButton* PortButton() const { return mPortButton; }
    PegTextBox* Description() const { return mDescription; }
    PegTextBox* TriggerNote() const { return mTriggerNote; }

    // Set by the trigger modes screen, cleared by the menu entries: Back
    // then returns there through backToTriggerModes.
    bool openedFromTriggerModes = false;
    void (*backToTriggerModes)() = nullptr;
    // The port editor the port button opens.
    PortEditScrn* portEditor = nullptr;
    // The box that asks before the serial port is taken from the other
    // channel; the home screen's when none is given.
    R8ModalMessageBox* messageBox = nullptr;

private:
    void layout();
    void showState(int32_t state);
    bool serialConflictAccepted(int32_t otherChannel);
    void leave(bool home);
    void onPortClicked();
    void onHelpClicked();

    int32_t mChannel = 0;
    int32_t mLoadedState = 0;
    int32_t mLoadedPort = 0;

    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mLabel;
    PegComboBox* mCombo;
    DualTextButton* mPortButton;
    PegTextBox* mDescription;
    PegTextBox* mTriggerNote;
};
