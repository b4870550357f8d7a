#pragma once

// The host on SDL2: one resizable window that shows the frame buffer 1:1
// through an RGB565 streaming texture of the software renderer, presented
// without vsync; the events
// of the window and the 50 ms tick, counted on the main thread with no
// catch-up bursts; a drive change for each USB drive mounted or unmounted,
// looked for at each tick (the drives under QUELO_DRIVES_ROOT when it is
// set); the clipboard. Works with SDL's x11, offscreen and dummy video
// drivers, the last two only when SDL_VIDEODRIVER names them: without a
// display the window does not open.

#include "platform/host/Host.h"

#include "platform/drives/DriveWatch.h"

#include <deque>
#include <memory>
#include <vector>

class SdlHost : public Host {
public:
    SdlHost();
    ~SdlHost() override;

    // False when SDL's video cannot start.
    bool Start();
    // The RGB565 picture the window gets when it opens; a ring by default.
    void SetWindowIcon(const uint16_t* pixels, int32_t width, int32_t height);

    bool OpenWindow(const HostWindowSpec& spec) override;
    std::string WindowFailure() const override;
    void ShowWindow() override;
    void SetTitle(const char* title) override;
    void ClientSize(int32_t& width, int32_t& height) override;
    void Present(const uint16_t* pixels, int32_t pitch, int32_t width, int32_t height,
                 const HostRect& rect, int32_t offsetX, int32_t offsetY) override;
    void SetPointerShape(int32_t shape) override;
    void CaptureMouse(bool capture) override;
    uint32_t ModifierKeys() override;
    HostEvent NextEvent() override;
    bool SetClipboardText(const std::u16string& text) override;
    std::u16string ClipboardText() override;

private:
    struct Window;
    std::unique_ptr<Window> mWindow;
    void queueTickAndDriveChanges();

    std::deque<HostEvent> mPending; // events one SDL event gave beyond the first
    std::unique_ptr<DriveWatch> mDrives; // from the start on
    uint64_t mNextTick = 0;
    bool mStarted = false;
    std::string mFailure;
    // The runtime folder made for the display libraries when the session
    // gives none; removed at the end.
    std::string mRuntimeFolder;
    std::vector<uint16_t> mIconPixels;
    int32_t mIconWidth = 0;
    int32_t mIconHeight = 0;
};
