/*
 * Stands in for the desktop by keeping what it is told in public fields and handing out queued
 * events from the front. OpenWindow sets the client size, a Resize event changes it, and
 * ClientSize reports it.
 */
#include "platform/host/FakeHost.h"

#include <cstdio>
#include <cstdlib>

bool FakeHost::OpenWindow(const HostWindowSpec& spec) {
    className = spec.className;
    title = spec.title;
    clientWidth = spec.clientWidth;
    clientHeight = spec.clientHeight;
    minimumWidth = spec.minimumWidth;
    minimumHeight = spec.minimumHeight;
    return true;
}

void FakeHost::ClientSize(int32_t& width, int32_t& height) {
    width = clientWidth;
    height = clientHeight;
}

void FakeHost::Present(const uint16_t* pixels, int32_t pitch, int32_t width, int32_t height,
                       const HostRect& rect, int32_t offsetX, int32_t offsetY) {
    Presented p{rect, offsetX, offsetY, width, height, {}};
    p.frame.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        // The copy is packed without the pitch: at width 600 and pitch 640, row 1 is read from
        // index 640 and stored from index 600.
        for (int32_t x = 0; x < width; ++x)
            p.frame[size_t(y * width + x)] = pixels[size_t(y) * size_t(pitch) + size_t(x)];
    }
    presents.push_back(std::move(p));
}

HostEvent FakeHost::NextEvent() {
    if (events.empty()) {
        std::fprintf(stderr, "FakeHost: an event was asked for and the test queued none\n");
        std::fflush(stderr);
        std::abort();
    }
    HostEvent e = events.front();
    events.pop_front();
    // The size changes when the event is taken, not when it is queued, so ClientSize agrees with
    // the event being handled.
    if (e.kind == HostEventKind::Resize) {
        clientWidth = e.width;
        clientHeight = e.height;
    }
    return e;
}

bool FakeHost::SetClipboardText(const std::u16string& text) {
    clipboard = text;
    return true;
}
