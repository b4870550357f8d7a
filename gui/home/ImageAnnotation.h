#pragma once

// The image view, as far as the main frame needs it for now: the displayed
// buffer's grey image at half the sensor's size in the image pane (a
// full-resolution frame is shown at every second pixel), black where the
// imager window leaves no pixels. Zoom and result marks come with the
// home screen itself.

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegThing.h"
#include "shell/HomeScreenBase.h"

#include <vector>

constexpr int32_t kImagePaneWidth = 376;
constexpr int32_t kImagePaneHeight = 240;

class ImageAnnotation : public PegThing, public ImageAnnotationBase {
public:
    explicit ImageAnnotation(const PegRect& rect);

    void Draw() override;
    void ShowFrame(InspBuf* buffer, int32_t flag, int32_t unused) override;
    int32_t GetZoom() const override { return zoom; }
    void SetZoom(int32_t level) override { zoom = level; }
    void RenderImage(int32_t dx, int32_t dy) override;

    // What the layout states set until zoom, marks and the overview land.
    void SetAnnotationEnabled(bool on) { annotationEnabled = on; }
    void SetMarkResults(bool on) { markResults = on; }
    void SetShowAllMatches(bool on) {}
    void SetFullResolution(bool full, bool force) {}
    void RefreshPane() {}

    bool annotationEnabled = true;
    bool markResults = true;
    // The next render redraws the whole pane.
    bool fullRender = false;

    // The rendered pixel at (x, y) of the pane, RGB565.
    COLORVAL PixelAt(int32_t x, int32_t y) const;

private:
    InspBuf* shown = nullptr;
    int32_t zoom = 0;
    std::vector<COLORVAL> pixels;
    PegBitmap bitmap;
};
