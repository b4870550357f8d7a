#pragma once

// A host for tests: events come from a list the test fills, ticks only when
// the test queues them, and every present is recorded with a copy of the
// frame buffer. It answers only what the test put in: asked for an event
// when the list is empty, it says so and ends the test program, since a
// loop waiting on it would wait for ever (a test that wants a loop to end
// queues the Quit or Close that ends it).

#include "platform/host/Host.h"

#include <deque>
#include <vector>

class FakeHost : public Host {
public:
    struct Presented {
        HostRect rect;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint16_t> frame; // width x height
    };

    bool OpenWindow(const HostWindowSpec& spec) override;
    void ShowWindow() override { shown = true; }
    void SetTitle(const char* text) override { title = text; }
    void ClientSize(int32_t& width, int32_t& height) override;
    void Present(const uint16_t* pixels, int32_t pitch, int32_t width, int32_t height,
                 const HostRect& rect, int32_t offsetX, int32_t offsetY) override;
    void SetPointerShape(int32_t shape) override { pointerShape = shape; }
    void CaptureMouse(bool capture) override { mouseCaptured = capture; }
    uint32_t ModifierKeys() override { return modifiers; }
    HostEvent NextEvent() override;
    bool SetClipboardText(const std::u16string& text) override;
    std::u16string ClipboardText() override { return clipboard; }

    void Queue(const HostEvent& event) { events.push_back(event); }

    std::deque<HostEvent> events;
    std::vector<Presented> presents;
    std::string className;
    std::string title;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t minimumWidth = 0;
    int32_t minimumHeight = 0;
    bool shown = false;
    int32_t pointerShape = -1;
    bool mouseCaptured = false;
    uint32_t modifiers = 0;
    std::u16string clipboard;
};
