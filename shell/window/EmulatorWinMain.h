#pragma once

// The program's entry and its one window: opens the window, creates the
// screen, the message queue and the presentation manager, lets the caller
// create the main frame, runs the toolkit's modal loop and turns every host
// event into toolkit messages.

#include "platform/host/HostEvent.h"
#include "platform/peg/PegTypes.h"

#include <cstdint>

class Host;
class PegPresentationManager;

constexpr const char* kWindowClassName = "Quelo Series Emulator";
// The caption until the main frame sets its title, by edition.
constexpr const char* kStartWindowTitleMarq = "Quelo MAXO MARQ Wave2 Emulator";
constexpr const char* kStartWindowTitleTolv = "Quelo MAXO Wave2 Emulator";
constexpr int32_t kMinimumClientWidth = 320;
constexpr int32_t kMinimumClientHeight = 240;
constexpr uint16_t kMsgDriveChange = 16384; // a USB drive arrived or was removed

// Adds the main frame to the presentation manager and centres it there.
using CreateMainFrameFunction = void (*)(PegPresentationManager& presentation);

// Start-up, the modal loop and shut-down; answers the exit code: 0, or 1
// when the window cannot be opened.
int EmulatorWinMain(Host& host, const char* commandLine, CreateMainFrameFunction createMainFrame);

// The steps of EmulatorWinMain around the loop (tests drive the window
// procedure between them).
bool StartShell(Host& host, const char* commandLine, CreateMainFrameFunction createMainFrame);
void EndShell();

// Answers of the window procedure.
constexpr int32_t kEventHandled = 0;
constexpr int32_t kEventToDefault = 1; // the desktop's default handling applies

int32_t EmulatorWindowProc(const HostEvent& event);
// Waits for one host event and handles it; a quit becomes an exit message.
void PumpOneWindowsMessage();

Host* ShellHost();
// The command line when it was not empty; null otherwise.
const char* ShellCommandLine();
// The last position sent as a pointer move; (-1, -1) at start.
PegPoint LastPointerPosition();
