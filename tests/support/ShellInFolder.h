#pragma once

// The emulator's shell started in a working folder of its own, with the home
// screen the factory makes and the trigger stopped, so a test drives every
// run itself.

#include "platform/host/FakeHost.h"
#include "platform/host/HostEvent.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/frame/MainFrame.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/WorkingFolder.h"

// One host event through the emulator's window procedure, as the desktop
// delivers it, then every message it queued handled.
inline void SendHostEvent(HostEventKind kind, int32_t x = 0, int32_t y = 0) {
    HostEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    EmulatorWindowProc(e);
    PegMessage m;
    PegMessageQueue* queue = PegThing::MessageQueue();
    while (!queue->IsEmpty() && queue->Pop(m))
        PegThing::Presentation()->Dispatch(m);
}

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

    // A host event as the desktop sends it, and what it queued handled.
    void Send(HostEventKind kind, int32_t x = 0, int32_t y = 0) { SendHostEvent(kind, x, y); }
    // The 50 ms ticks of the host's timer.
    void Ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            Send(HostEventKind::Tick);
    }

    WorkingFolder folder;
    FakeHost host;
    bool started = false;
};
