#pragma once

// The emulator's shell started in a working folder of its own, with the home
// screen the factory makes and the trigger stopped, so a test drives every
// run itself.

#include "platform/host/FakeHost.h"
#include "shell/frame/MainFrame.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/WorkingFolder.h"

struct ShellInFolder {
    ShellInFolder(const char* prefix, HomeScreenFactory factory) : folder(prefix) {
        SetHomeScreenFactory(factory);
        started = StartShell(host, "", CreateMainFrame) && GetMainFrame() != nullptr;
        if (started)
            GetMainFrame()->StopTriggerTimer();
    }
    ~ShellInFolder() {
        EndShell();
        SetHomeScreenFactory(nullptr);
    }

    WorkingFolder folder;
    FakeHost host;
    bool started = false;
};
