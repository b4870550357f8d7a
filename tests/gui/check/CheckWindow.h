#pragma once

// The window a user looks at, headless: it keeps what the screen presented
// to it, row by row, as a desktop window keeps its pixels between paints.
// It takes no events of its own (the check hands the toolkit its input).

#include "platform/host/Host.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class CheckWindow : public Host {
public:
    CheckWindow(int32_t width, int32_t height) : width(width), height(height) {}

    bool OpenWindow(const HostWindowSpec&) override { return true; }
    void ShowWindow() override {}
    void SetTitle(const char*) override {}
    void ClientSize(int32_t& w, int32_t& h) override {
        w = width;
        h = height;
    }
    void Present(const uint16_t* pixels, int32_t pitch, int32_t w, int32_t h, const HostRect& rect,
                 int32_t, int32_t) override {
        if (w != pictureWidth || h != pictureHeight) {
            pictureWidth = w;
            pictureHeight = h;
            picture.assign(size_t(w) * size_t(h), 0);
        }
        const int32_t right = std::min(rect.right, w - 1);
        if (right < rect.left)
            return;
        for (int32_t y = std::max(rect.top, 0); y <= rect.bottom && y < h; ++y)
            std::memcpy(picture.data() + size_t(y) * size_t(w) + size_t(rect.left),
                        pixels + size_t(y) * size_t(pitch) + size_t(rect.left),
                        size_t(right - rect.left + 1) * sizeof(uint16_t));
    }
    void SetPointerShape(int32_t) override {}
    void CaptureMouse(bool) override {}
    uint32_t ModifierKeys() override { return 0; }
    HostEvent NextEvent() override { return HostEvent{}; }
    bool SetClipboardText(const std::u16string& text) override {
        clipboard = text;
        return true;
    }
    std::u16string ClipboardText() override { return clipboard; }

    // What the window shows, pictureWidth x pictureHeight.
    std::vector<uint16_t> picture;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;

private:
    int32_t width;
    int32_t height;
    std::u16string clipboard;
};
