#pragma once

// What the tests of the communication screens share: the toolkit over a
// 400 x 300 screen, a private working folder for CONFIG.CFG, fresh device
// settings for a model with or without Ethernet and a serial port, and home
// links that count Home, Back and redraws.

#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegTextThing.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "support/SavedDeviceSetting.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

struct HomeCounts {
    int home = 0;
    int back = 0;
    int help = 0;
};
inline HomeCounts gHomeCounts;

// Generation 2, a model with the serial port and Ethernet as asked.
inline void SetPorts(bool serial, bool ethernet) {
    GetDeviceModelInfo().SetFields(2, 0, 1, serial ? 1 : 0, ethernet ? 1 : 0, 3, 0, 2);
}

struct CommsScreenTest : ::testing::Test {
    void SetUp() override {
        start = HostCurrentFolder();
        folder = HostMakePrivateFolder("quelo-comms-");
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(0, chdir(folder.c_str()));
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        SetModel(true, true);
        ConfigChangedMark = 0;
        gHomeCounts = HomeCounts();
        HomeLinks links;
        links.returnHome = [] { ++gHomeCounts.home; };
        links.goBack = [] { ++gHomeCounts.back; };
        links.showHelp = [] { ++gHomeCounts.help; };
        SetHomeLinks(links);
    }
    void TearDown() override {
        SetHomeLinks(HomeLinks());
        EXPECT_EQ(0, chdir(start.c_str()));
        EXPECT_TRUE(HostRemoveFolder(folder));
    }

    // The model, and the device settings' defaults for it.
    void SetModel(bool serial, bool ethernet) {
        SetPorts(serial, ethernet);
        GetDeviceSettings().SetDefaults();
    }
    static PegThing* Child(PegThing* parent, uint16_t id) {
        for (PegThing* c = parent->First(); c != nullptr; c = c->Next())
            if (c->Id() == id)
                return c;
        return nullptr;
    }
    void Click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        ASSERT_TRUE(thing->IsVisible());
        const PegRect r = thing->Rect();
        kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The click of a control as its parent hears it, handed over at once:
    // what the user answers in a modal box meanwhile is queued first.
    static void Clicked(PegThing* parent, uint16_t id) {
        PegThing* control = Child(parent, id);
        ASSERT_NE(control, nullptr);
        PegMessage m(SignalType(id, kSignalClicked));
        m.source = control;
        parent->Message(m);
    }
    // A press and release at the middle of the rectangle, queued.
    void QueueClick(const PegRect& r) {
        for (uint16_t type : {kMsgLeftDown, kMsgLeftUp}) {
            PegMessage m(type);
            m.payload.point =
                PegPoint{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
            kit.queue.Push(m);
        }
    }
    // Types on the on-screen keyboard's keys shown.
    void TypeOnKeys(KeyboardCtrl* keys, const std::string& text) {
        for (char c : text) {
            int32_t key = -1;
            for (int32_t i = 0; i < kKeyboardKeys; ++i)
                if (keys->KeyCharacter(i) == char16_t(c) && keys->Key(i)->IsVisible())
                    key = i;
            ASSERT_GE(key, 0) << c;
            Click(keys->Key(key));
        }
    }
    // Backspace on the keyboard until the entry is empty.
    void EmptyEntry(KeyboardCtrl* keys, const PegTextThing* entry) {
        for (int32_t i = 0; i < 20 && !entry->Text().empty(); ++i)
            Click(keys->Key(kBackspaceKeyIndex));
    }
    bool ConfigExists() const { return access((folder + "/CONFIG.CFG").c_str(), F_OK) == 0; }
    std::string Saved(const char* name) const { return SavedDeviceSetting(folder, name); }
    std::string SavedOf(const char* node, const char* name) const {
        return SavedNodeSetting(folder, node, name);
    }

    std::string start;
    std::string folder;
    ToolkitHarness kit;
};
