#pragma once

// What the shell needs of the desktop: one window showing a 16-bit
// frame buffer 1:1, its events one at a time, the modifier state, the
// pointer shape and the clipboard. SdlHost is the real one; FakeHost feeds
// events from a test and records what was presented.

#include "platform/host/HostEvent.h"

#include <cstdint>
#include <string>

struct HostWindowSpec {
    const char* className = "";
    const char* title = "";
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t minimumWidth = 0;
    int32_t minimumHeight = 0;
};

// A rectangle of the frame buffer, both corners included.
struct HostRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;
};

// Pointer shapes: arrow, the four sizing arrows, I-beam, cross.
constexpr int32_t kHostPointerShapes = 7;

class Host {
public:
    virtual ~Host() = default;

    // Opens the window centred on the desktop, not yet shown.
    virtual bool OpenWindow(const HostWindowSpec& spec) = 0;
    // Why the window did not open, in words for the user; empty when unknown.
    virtual std::string WindowFailure() const { return std::string(); }
    virtual void ShowWindow() = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual void ClientSize(int32_t& width, int32_t& height) = 0;
    // Shows the rows rect.top .. rect.bottom of the frame buffer (width x
    // height pixels, pitch in pixels) at the given offset in the client area.
    virtual void Present(const uint16_t* pixels, int32_t pitch, int32_t width, int32_t height,
                         const HostRect& rect, int32_t offsetX, int32_t offsetY) = 0;
    virtual void SetPointerShape(int32_t shape) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    // Raw modifier flags (kRawShift ...).
    virtual uint32_t ModifierKeys() = 0;
    // The next event; waits for it, at most until the next tick is due.
    virtual HostEvent NextEvent() = 0;

    virtual bool SetClipboardText(const std::u16string& text) = 0;
    virtual std::u16string ClipboardText() = 0;
};
