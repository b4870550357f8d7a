/*
 * Drives the screen that switches a comms channel between disabled, Ethernet and serial by
 * clicking its widgets, then reads the device settings and the saved CONFIG.CFG. A typical test
 * stores a channel state, opens the screen, picks a list item and leaves by Back or Home, which is
 * when the choice is applied. The data export and command channels compete for one serial port, so
 * leaving may first run a modal conflict box. That box reads the same message queue as the rest,
 * so its answer has to be queued before the click that leaves.
 */
#include "gui/comms/ChannelConnectScrn.h"

#include "CommsScreenTesting.h"
#include "datastore/files/ConfigFile.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "gui/comms/PortEditScrn.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Any widget that is not a prompt, a null pointer included, gives "?", so a wrong list item fails
// a text comparison instead of crashing the test.
std::u16string textOf(PegThing* thing) {
    auto* prompt = dynamic_cast<PegPrompt*>(thing);
    return prompt != nullptr ? prompt->Text() : u"?";
}

struct ChannelConnect : CommsScreenTest {
    void SetUp() override {
        // The base fixture comes up before the widgets are made and goes down after the deletes in
        // TearDown, so they are created and freed while it is in place.
        CommsScreenTest::SetUp();
        screen = new ChannelConnectScrn;
        box = new R8ModalMessageBox(LogicalScreenRect());
        screen->messageBox = box;
    }
    void TearDown() override {
        // A widget that still has a parent is left to that parent, as deleting it here as well
        // could free it twice. A test that ends with the screen removed relies on this delete.
        if (screen->Parent() == nullptr)
            delete screen;
        if (box->Parent() == nullptr)
            delete box;
        CommsScreenTest::TearDown();
    }
    // As the menu's Connection entries open it.
    void open(int32_t channel) {
        // LoadSettings works on the channel set here, so the order matters. It runs before the
        // screen is added, so the screen first appears with the stored state.
        screen->SetChannel(channel);
        screen->openedFromTriggerModes = false;
        screen->LoadSettings();
        kit.pm->Add(screen);
    }
    std::vector<std::u16string> items() const {
        std::vector<std::u16string> texts;
        for (int32_t i = 0; i < screen->ConnectionList()->Count(); ++i)
            texts.push_back(textOf(screen->ConnectionList()->Item(i)));
        return texts;
    }
    // Picks an item by its id, since its position depends on what the model offers. An id that is
    // not in the list clicks nothing, the list stays open and the second assertion reports it. A
    // failed ASSERT ends this helper but not the calling test.
    void choose(uint16_t itemId) {
        PegComboBox* combo = screen->ConnectionList();
        Click(combo);
        ASSERT_TRUE(combo->IsOpen());
        for (int32_t i = 0; i < combo->Count(); ++i)
            if (combo->Item(i)->Id() == itemId)
                Click(combo->Item(i));
        ASSERT_FALSE(combo->IsOpen());
    }
    // Back, with the conflict box answered by its left (Continue) or right
    // (Cancel) button.
    void backAnswering(uint16_t button) {
        // The box is shown once just to learn where the button lies, then closed. The click at
        // that spot waits in the queue until Back opens the box again and its loop takes it.
        // Queued afterwards it would come too late, because Back does not return before the box is
        // done.
        box->ShowSid(630, 159, kit.pm, kBoxContinueCancel);
        const PegRect r = box->Box()->Button(button)->Rect();
        box->Close();
        QueueClick(r);
        Clicked(screen, kConnectBackId);
    }

    ChannelConnectScrn* screen = nullptr;
    R8ModalMessageBox* box = nullptr;
};

// The image export channel gets no serial item even where a serial port exists, which leaves it
// with Disabled alone on a model without Ethernet. On such a model the serial choice of the
// command channel reads Enabled instead of Serial I/O.
TEST_F(ChannelConnect, OffersTheConnectionsTheModelHasAndNeverSerialOnTheImageChannel) {
    struct Case {
        const char* what;
        bool serial, ethernet;
        int32_t channel;
        std::vector<std::u16string> items;
    } cases[] = {
        {"both, data export",
         true,
         true,
         0,
         {u"Disabled", u"Ethernet [ IP Port # 32100 ]", u"Serial I/O"}},
        {"both, command",
         true,
         true,
         2,
         {u"Disabled", u"Ethernet [ IP Port # 32000 ]", u"Serial I/O"}},
        {"both, image export", true, true, 1, {u"Disabled", u"Ethernet [ IP Port # 32200 ]"}},
        {"no serial port", false, true, 0, {u"Disabled", u"Ethernet [ IP Port # 32100 ]"}},
        {"no Ethernet", true, false, 2, {u"Disabled", u"Enabled"}},
        {"no Ethernet, image export", true, false, 1, {u"Disabled"}},
    };
    for (const Case& c : cases) {
        SetModel(c.serial, c.ethernet);
        open(c.channel);
        EXPECT_EQ(items(), c.items) << c.what;
        // One screen object serves all the cases, so it is detached before open adds it again.
        screen->Parent()->Remove(screen);
    }
}

TEST_F(ChannelConnect, ShowsTheStoredStateWithItsDescriptionAndThePortButtonForEthernet) {
    // State and list position are different numbers: state 20 is Ethernet at index 1, state 10 is
    // serial at index 2 and state 0 is Disabled at index 0.
    struct Case {
        int32_t channel, state;
        int32_t selected;
        bool portButton;
        const char16_t* description;
    } cases[] = {
        {0, 20, 1, true,
         u"Sensor will transmit selected inspection data through Ethernet I/O when a trigger is "
         u"received."},
        {0, 10, 2, false,
         u"Sensor will transmit selected inspection data through Serial I/O when a trigger is "
         u"received."},
        {1, 0, 0, false,
         u"The Image Export Channel connection will be disabled and will not send data."},
        {2, 20, 1, true,
         u"A two way communication protocol enabling remote control of the sensor and access to "
         u"results using Ethernet I/0."},
    };
    for (const Case& c : cases) {
        DevSettingsSetChannelState(c.channel, c.state, 0, 0);
        open(c.channel);
        EXPECT_EQ(screen->ConnectionList()->GetSelectedIndex(), c.selected) << c.channel;
        // The button is attached to the screen or taken off it, so its parent tells whether it
        // shows.
        EXPECT_EQ(screen->PortButton()->Parent() == screen, c.portButton) << c.channel;
        EXPECT_EQ(screen->Description()->Text(), c.description) << c.channel;
        screen->Parent()->Remove(screen);
    }
}

TEST_F(ChannelConnect, ChoosingAnItemOnlyPreviewsItAndAnUnchangedStateSavesNothing) {
    open(kDataExportChannel);
    choose(kConnectDisabledItem);
    EXPECT_EQ(screen->PortButton()->Parent(), nullptr);
    EXPECT_EQ(screen->Description()->Text(),
              u"The Data Export Channel connection will be disabled and will not send data.");
    EXPECT_EQ(DevSettingsGetChannelState(kDataExportChannel), kChannelEthernet) << "a preview";
    // Ethernet is still the stored state, so choosing it again leaves Back with nothing to save.
    choose(kConnectEthernetItem);
    Click(Child(screen, kConnectBackId));
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(gHomeCounts.back, 1);
    EXPECT_FALSE(ConfigExists()) << "the state did not change";
}

TEST_F(ChannelConnect, HomeStoresAChangedStateAndSavesTheConfigurationAtOnce) {
    open(kImageExportChannel);
    choose(kConnectDisabledItem);
    Click(Child(screen, kConnectHomeId));
    EXPECT_EQ(gHomeCounts.home, 1);
    EXPECT_EQ(DevSettingsGetChannelState(kImageExportChannel), kChannelOff);
    EXPECT_EQ(SavedOf("ImageExportChannel", "ChannelState"), "0\n");
}

TEST_F(ChannelConnect, ContinueInTheConflictBoxTakesTheSerialPortFromTheOtherChannel) {
    // The takeover is checked in both directions. The first case ends with data export on serial
    // and command off, so the loop sets both states anew before it opens the screen for the
    // second.
    struct Case {
        int32_t channel, other;
        const char* node;
        const char* otherNode;
    } cases[] = {
        {kDataExportChannel, kCommandChannel, "DataExportChannel", "CommandChannel"},
        {kCommandChannel, kDataExportChannel, "CommandChannel", "DataExportChannel"},
    };
    for (const Case& c : cases) {
        DevSettingsSetChannelState(c.channel, kChannelEthernet, 0, 0);
        DevSettingsSetChannelState(c.other, kChannelSerial, 0, 0);
        open(c.channel);
        choose(kConnectSerialItem);
        backAnswering(kBoxLeftButtonId);
        EXPECT_EQ(screen->Parent(), nullptr) << c.node;
        EXPECT_EQ(DevSettingsGetChannelState(c.channel), kChannelSerial) << c.node;
        EXPECT_EQ(DevSettingsGetChannelState(c.other), kChannelOff) << c.node;
        EXPECT_EQ(SavedOf(c.node, "ChannelState"), "10\n");
        EXPECT_EQ(SavedOf(c.otherNode, "ChannelState"), "0\n");
    }
}

TEST_F(ChannelConnect, CancelInTheConflictBoxStoresNothingAndStillLeaves) {
    DevSettingsSetChannelState(kCommandChannel, kChannelSerial, 0, 0);
    // Saving first gives a file to compare with. The copy allows a byte comparison after Cancel,
    // as cmp returns 0 only for identical files.
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_EQ(std::system("cp CONFIG.CFG before.cfg"), 0);
    open(kDataExportChannel);
    choose(kConnectSerialItem);
    backAnswering(kBoxRightButtonId);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(gHomeCounts.back, 1);
    EXPECT_EQ(DevSettingsGetChannelState(kDataExportChannel), kChannelEthernet);
    EXPECT_EQ(DevSettingsGetChannelState(kCommandChannel), kChannelSerial);
    EXPECT_EQ(std::system("cmp -s CONFIG.CFG before.cfg"), 0) << "CONFIG.CFG was not written";
}

TEST_F(ChannelConnect, AWindowClosedWhileTheBoxAsksIsNoConsent) {
    DevSettingsSetChannelState(kCommandChannel, kChannelSerial, 0, 0);
    open(kDataExportChannel);
    choose(kConnectSerialItem);
    // The exit message is already waiting when the box starts its loop, so the box ends without an
    // answer. That has to count as a refusal, with both channel states kept.
    kit.queue.Push(PegMessage(kMsgExit));
    Clicked(screen, kConnectBackId);
    EXPECT_EQ(DevSettingsGetChannelState(kDataExportChannel), kChannelEthernet);
    EXPECT_EQ(DevSettingsGetChannelState(kCommandChannel), kChannelSerial);
    EXPECT_FALSE(ConfigExists());
    PegMessage left;
    ASSERT_TRUE(kit.queue.Pop(left));
    EXPECT_EQ(left.type, kMsgExit) << "left for the program's own loop";
}

TEST_F(ChannelConnect, TheCommandModeNoteShowsOnlyForADisabledCommandChannel) {
    DevSettingsSetTriggerMode(256, 0, 0);
    open(kCommandChannel);
    EXPECT_EQ(screen->TriggerNote()->Parent(), nullptr) << "Ethernet is chosen";
    choose(kConnectDisabledItem);
    EXPECT_EQ(screen->TriggerNote()->Parent(), screen);
    // The literal is exactly 42 characters long, so the comparison covers the start of the note
    // and leaves the rest of its wording open.
    EXPECT_EQ(screen->TriggerNote()->Text().substr(0, 42),
              u"Trigger mode has been configured as Comman");
    screen->Parent()->Remove(screen);
    // The trigger mode is unchanged and the choice is again Disabled, so the channel is the one
    // condition that differs.
    open(kDataExportChannel);
    choose(kConnectDisabledItem);
    EXPECT_EQ(screen->TriggerNote()->Parent(), nullptr) << "not the command channel";
}

TEST_F(ChannelConnect, ThePortButtonOpensThePortEditorOverTheScreen) {
    auto* editor = new PortEditScrn;
    screen->portEditor = editor;
    // The two windows are linked by hand in both directions: the screen needs the editor to open
    // it, and the editor needs the screen it was opened for.
    editor->connectScreen = screen;
    open(kDataExportChannel);
    Click(screen->PortButton());
    EXPECT_EQ(editor->Parent(), kit.pm);
    EXPECT_EQ(screen->Parent(), kit.pm) << "stays open under it";
    EXPECT_EQ(editor->EditBox()->Text(), u"32100");
    editor->EditBox()->DataSet(u"40000");
    Clicked(editor, kBaseBottomLeftId);
    EXPECT_EQ(editor->Parent(), nullptr);
    EXPECT_EQ(DevSettingsGetChannelTcpPort(kDataExportChannel), 40000);
    EXPECT_EQ(textOf(screen->ConnectionList()->Item(1)), u"Ethernet [ IP Port # 40000 ]");
    EXPECT_FALSE(ConfigExists()) << "the port waits for the next save";
    // TearDown deletes just the screen and the box, so the closed editor is freed here.
    delete editor;
}

TEST_F(ChannelConnect, LoadingAndLeavingCloseAnOpenList) {
    open(kDataExportChannel);
    Click(screen->ConnectionList());
    ASSERT_TRUE(screen->ConnectionList()->IsOpen());
    // Remove bypasses the Back button with the list still open, so the loading done by the next
    // open has to close it.
    screen->Parent()->Remove(screen);
    open(kDataExportChannel);
    EXPECT_FALSE(screen->ConnectionList()->IsOpen());
    Click(screen->ConnectionList());
    Clicked(screen, kConnectBackId);
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_FALSE(screen->ConnectionList()->IsOpen()) << "no list left behind on leaving";
    EXPECT_EQ(kit.pm->First(), nullptr);
}

} // namespace
