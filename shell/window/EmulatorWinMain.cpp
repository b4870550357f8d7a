/*
 * Keeps the running shell's state in one global and turns host events into toolkit messages.
 * StartShell builds the screen, queue and presentation manager in that order and gives the queue
 * PumpOneWindowsMessage, which fetches one host event and passes it to EmulatorWindowProc.
 * Pointer, key and paint events are queued there, while a close or a drive change goes straight to
 * the presentation manager. EndShell takes the objects down in reverse order and empties the
 * state.
 */
#include "shell/window/EmulatorWinMain.h"

#include "inspection/DeviceModel.h"
#include "platform/host/Host.h"
#include "platform/peg/PegEditBox.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/screen/L16Screen.h"
#include "shell/window/KeyTranslation.h"
#include "shell/window/UiLanguage.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int32_t kStartClientWidth = 400;
constexpr int32_t kStartClientHeight = 300;

// The host is borrowed from the caller; screen, queue and presentation are created by StartShell
// and deleted by EndShell.
struct ShellState {
    Host* host = nullptr;
    L16Screen* screen = nullptr;
    PegMessageQueue* queue = nullptr;
    PegPresentationManager* presentation = nullptr;
    std::string commandLine;
    bool hasCommandLine = false;
    PegPoint lastPointer{-1, -1};
};

ShellState gShell;

// Moves a window position into screen coordinates: with a centring offset of (10, 5), window point
// (50, 40) becomes (40, 35). Points left of or above the centred screen come out negative.
PegPoint screenPosition(const HostEvent& e) {
    const PegPoint offset = gShell.screen->CentringOffset();
    return PegPoint{int16_t(e.x - offset.x), int16_t(e.y - offset.y)};
}

// The datum holds the modifier flags stored by the latest key translation, not a fresh reading of
// the keyboard.
PegMessage pointerMessage(uint16_t type, PegPoint at) {
    PegMessage m(type, CurrentKeyState());
    m.payload.point = at;
    return m;
}

void onPointerMove(const HostEvent& e) {
    const PegPoint at = screenPosition(e);
    // The host may report a move without a change of position; such repeats add nothing to the
    // queue.
    if (at == gShell.lastPointer)
        return;
    gShell.lastPointer = at;
    gShell.queue->Fold(pointerMessage(kMsgPointerMove, at));
}

void onButton(const HostEvent& e, bool down) {
    const bool left = e.button == HostButton::Left;
    // Holding the capture from left press to left release keeps a drag's moves and its release
    // coming when the pointer leaves the window. The right button takes no capture.
    if (left)
        gShell.host->CaptureMouse(down);
    const uint16_t type =
        left ? (down ? kMsgLeftDown : kMsgLeftUp) : (down ? kMsgRightDown : kMsgRightUp);
    // A button message carries its own position and leaves lastPointer as it was, since that
    // records moves only.
    gShell.queue->Push(pointerMessage(type, screenPosition(e)));
}

int32_t onKey(const HostEvent& e, char16_t character, bool isKeyPress, uint32_t virtualKey) {
    PegMessage m;
    // An event that yields no toolkit message goes back to the desktop's default handling.
    if (!TranslateKeyMessage(m, character, isKeyPress, virtualKey, ReadModifierKeys()))
        return kEventToDefault;
    // Auto-repeats of a held key are given up when the queue is full; first presses and releases
    // take the ordinary path.
    if (e.repeat)
        gShell.queue->PushUnlessFull(m);
    else
        gShell.queue->Push(m);
    return kEventHandled;
}

void onResize(const HostEvent& e) {
    if (gShell.screen == nullptr)
        return;
    // Sizes below the minimum are raised per axis, so a 200 x 500 client area gives a 320 x 500
    // screen.
    gShell.screen->Resize(std::max(e.width, kMinimumClientWidth),
                          std::max(e.height, kMinimumClientHeight));
}

// Handed over at once, not queued; what it changed is painted before the
// next input as after a queued message.
void sendToPresentation(uint16_t type, uint16_t datum) {
    gShell.presentation->Message(PegMessage(type, datum, gShell.presentation));
    gShell.presentation->DrawPending();
}

} // namespace

int32_t EmulatorWindowProc(const HostEvent& e) {
    // The presentation manager is the last of the three objects created, so once it is set the
    // queue and screen exist too. Events that arrive while the window is still being opened get
    // the default handling.
    if (gShell.presentation == nullptr)
        return kEventToDefault;
    switch (e.kind) {
    case HostEventKind::Expose:
        gShell.queue->Push(PegMessage(kMsgDraw, 0, gShell.presentation));
        return kEventHandled;
    case HostEventKind::Resize:
        onResize(e);
        return kEventHandled;
    case HostEventKind::Close:
        // The exit message is delivered before the return, so the toolkit has seen it by the time
        // the desktop's own close handling runs.
        sendToPresentation(kMsgExit, 5);
        return kEventToDefault;
    case HostEventKind::Tick:
        gShell.queue->Tick();
        return kEventHandled;
    case HostEventKind::KeyDown:
    case HostEventKind::KeyUp:
        // Key events bring a virtual key and no character; character events below bring a
        // character and virtual key 0. The translation tells them apart by these zeros.
        return onKey(e, 0, e.kind == HostEventKind::KeyDown, e.virtualKey);
    case HostEventKind::Character:
        return onKey(e, e.unit, true, 0);
    case HostEventKind::PointerMove:
        if (gShell.screen != nullptr)
            onPointerMove(e);
        return kEventHandled;
    case HostEventKind::ButtonDown:
    case HostEventKind::ButtonUp:
        if (gShell.screen != nullptr)
            onButton(e, e.kind == HostEventKind::ButtonDown);
        return kEventHandled;
    case HostEventKind::DriveChange:
        sendToPresentation(kMsgDriveChange, 0);
        return kEventToDefault;
    default:
        return kEventToDefault;
    }
}

void PumpOneWindowsMessage() {
    if (gShell.host == nullptr)
        return;
    const HostEvent e = gShell.host->NextEvent();
    // A quit is not passed to the window procedure; queuing it as an exit message lets the modal
    // loop meet it in turn with the messages already waiting.
    if (e.kind == HostEventKind::Quit) {
        gShell.queue->Push(PegMessage(kMsgExit, 0, gShell.presentation));
        return;
    }
    EmulatorWindowProc(e);
}

bool StartShell(Host& host, const char* commandLine, CreateMainFrameFunction createMainFrame) {
    gShell = ShellState{};
    gShell.host = &host;
    // A null and an empty command line both count as none.
    gShell.hasCommandLine = commandLine != nullptr && commandLine[0] != 0;
    if (gShell.hasCommandLine)
        gShell.commandLine = commandLine;
    // Key state lives outside gShell, so it needs its own reset to keep a former run's modifiers
    // out of this one.
    ResetKeyState();

    HostWindowSpec window;
    window.className = kWindowClassName;
    window.title = GetEdition() == Edition::Tolv ? kStartWindowTitleTolv : kStartWindowTitleMarq;
    window.clientWidth = kStartClientWidth;
    window.clientHeight = kStartClientHeight;
    window.minimumWidth = kMinimumClientWidth;
    window.minimumHeight = kMinimumClientHeight;
    if (!host.OpenWindow(window)) {
        // Clearing the state makes ShellHost answer null again after a failed start.
        gShell = ShellState{};
        return false;
    }
    host.SetPointerShape(kPointerArrow);

    // Rectangles include their right and bottom edges, hence the minus one: 400 x 300 pixels span
    // 0..399 and 0..299.
    const PegRect screenRect(0, 0, kStartClientWidth - 1, kStartClientHeight - 1);
    // The order matters: each object is registered with PegThing as soon as it exists, before the
    // next one is built, and createMainFrame needs all three.
    gShell.screen = new L16Screen(host, screenRect);
    PegThing::SetScreen(gShell.screen);
    gShell.queue = new PegMessageQueue(PumpOneWindowsMessage);
    PegThing::SetMessageQueue(gShell.queue);
    gShell.presentation = new PegPresentationManager(screenRect);
    PegThing::SetPresentation(gShell.presentation);
    InstallUiLanguageHooks();
    PegEditBox::SetClipboardHost(&host);

    gShell.screen->Invalidate(gShell.presentation);
    if (createMainFrame != nullptr)
        createMainFrame(*gShell.presentation);
    gShell.screen->Invalidate(gShell.presentation->Rect());

    host.ShowWindow();
    gShell.screen->SetPointerType(kPointerArrow);
    return true;
}

void EndShell() {
    // Detached first, so the edit boxes no longer hold the host while the windows are torn down.
    PegEditBox::SetClipboardHost(nullptr);
    if (gShell.presentation != nullptr) {
        // Timers and queued messages that refer to the presentation manager must go before it is
        // deleted, and the queue must still exist for that.
        gShell.queue->KillTimers(gShell.presentation);
        gShell.queue->Purge(gShell.presentation);
        delete gShell.presentation;
        PegThing::SetPresentation(nullptr);
    }
    delete gShell.queue;
    PegThing::SetMessageQueue(nullptr);
    delete gShell.screen;
    PegThing::SetScreen(nullptr);
    gShell = ShellState{};
}

int EmulatorWinMain(Host& host, const char* commandLine, CreateMainFrameFunction createMainFrame) {
    if (!StartShell(host, commandLine, createMainFrame)) {
        // The local host reference is used because StartShell has already cleared gShell.
        const std::string why = host.WindowFailure();
        std::fprintf(stderr, "The emulator cannot open its window%s%s\n", why.empty() ? "" : ": ",
                     why.c_str());
        return 1;
    }
    gShell.presentation->Execute();
    EndShell();
    return 0;
}

Host* ShellHost() {
    return gShell.host;
}

const char* ShellCommandLine() {
    // The pointer refers to the string inside gShell and ends with EndShell or the next
    // StartShell.
    return gShell.hasCommandLine ? gShell.commandLine.c_str() : nullptr;
}

PegPoint LastPointerPosition() {
    return gShell.lastPointer;
}
