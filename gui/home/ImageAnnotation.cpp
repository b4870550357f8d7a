#include "gui/home/ImageAnnotation.h"

#include "datastore/InspBuf.h"
#include "platform/peg/PegScreen.h"

#include <algorithm>

namespace {

COLORVAL grey565(uint8_t v) {
    return COLORVAL(((v >> 3) << 11) | ((v >> 2) << 5) | (v >> 3));
}

} // namespace

ImageAnnotation::ImageAnnotation(const PegRect& rect)
    : PegThing(rect), pixels(static_cast<size_t>(kImagePaneWidth) * kImagePaneHeight, 0) {
    bitmap.width = kImagePaneWidth;
    bitmap.height = kImagePaneHeight;
    bitmap.pixels = reinterpret_cast<uint8_t*>(pixels.data());
}

void ImageAnnotation::ShowFrame(InspBuf* buffer, int32_t flag, int32_t unused) {
    shown = buffer;
    RenderImage(0, 0);
    Invalidate();
}

void ImageAnnotation::RenderImage(int32_t dx, int32_t dy) {
    std::fill(pixels.begin(), pixels.end(), COLORVAL(0));
    if (shown == nullptr)
        return;
    const VC::Album& album = shown->album;
    const int32_t level = album.level;
    if (!album.gray.isLevelValid(level))
        return;
    const VC::GrayImage& image = album.gray.levels[level];
    const int32_t step = level == 0 ? 2 : 1;
    for (int32_t y = 0; y < kImagePaneHeight && y * step < image.height; ++y) {
        const uint8_t* row = image.row(y * step);
        COLORVAL* out = pixels.data() + static_cast<size_t>(y) * kImagePaneWidth;
        for (int32_t x = 0; x < kImagePaneWidth && x * step < image.width; ++x)
            out[x] = grey565(row[x * step]);
    }
}

COLORVAL ImageAnnotation::PixelAt(int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * kImagePaneWidth + x];
}

void ImageAnnotation::Draw() {
    BeginDraw();
    Screen()->Bitmap(PegPoint{mReal.left, mReal.top}, &bitmap);
    EndDraw();
}
