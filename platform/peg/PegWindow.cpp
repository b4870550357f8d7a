#include "platform/peg/PegWindow.h"

#include "platform/peg/PegScreen.h"

#include <algorithm>

PegWindow::PegWindow(const PegRect& rect, uint16_t id) : PegThing(rect, id) {}

void PegWindow::Draw() {
    BeginDraw();
    if (Screen() != nullptr)
        Screen()->RectFill(mReal, Color());
    DrawChildren();
    EndDraw();
}

void PegWindow::CreatePixelBuffer(uint8_t mode, int32_t alpha) {
    if (Screen() == nullptr)
        return;
    auto b = std::make_unique<PegPixelBuffer>();
    b->width = Screen()->Width();
    b->height = Screen()->Height();
    b->pixels.assign(size_t(b->width) * size_t(b->height), kTransparentPixel);
    for (int32_t y = 0; y < b->height; ++y)
        b->rows.push_back(b->pixels.data() + size_t(y) * size_t(b->width));
    b->mode = mode;
    b->alpha = std::clamp<int32_t>(alpha, 0, kBufferAlphaMax);
    mBuffer = std::move(b);
}
