/*
 * Turns a grey camera image into the RGB565 picture on the home screen. ShowFrame is the main
 * path: it adopts the buffer's resolution, PrepareImage fills the work buffer with the overview or
 * a pyramid level, MarkResults follows, and RenderImage crops and enlarges the result for the
 * host's icon. RenderImage only reads the work buffer, so that buffer must have been prepared for
 * the current zoom and resolution. The view state keeps the centre in pixels of the current
 * resolution and is rescaled when that changes. The display switches are shared by the whole
 * program, not held per object.
 */
#include "gui/home/ImageAnnotation.h"

#include "datastore/inspections/InspBuf.h"
#include "gui/home/Rgb565.h"
#include "platform/peg/PegIcon.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "vision/images/DisplayShrink.h"

#include <algorithm>

namespace {

constexpr int32_t kPanePixels = kImagePaneWidth * kImagePaneHeight;
constexpr int32_t kWorkPixels = kFullImageWidth * kFullImageHeight;
constexpr int32_t kShrunkWidth = 300;
constexpr int32_t kShrunkHeight = 192;
constexpr int32_t kOverviewLeft = 10;
constexpr int32_t kOverviewTop = 24;
// The two scales give the same overview: position 200 in a full-resolution image and position 100
// in a half-size one both come to 80 before rounding.
constexpr float kFullOverviewScale = 0.4f;
constexpr float kHalfOverviewScale = 0.8f;
// A full-resolution image is enlarged at most three times.
constexpr int32_t kMaxFullResolutionScale = 3;
constexpr uint8_t kWhiteGrey = 255;

struct DisplayFlags {
    bool imageShown = true;
    bool markResults = true;
    bool areaRangePreview = false;
    bool showAllMatches = false;
    bool paramPreview = false;
};

// One set for all ImageAnnotation objects; constructing another one puts every switch back to its
// default.
DisplayFlags gFlags;

// The whole part n of v, then n - 1 when n is 1 or more: the overview's
// rounding of image positions.
int32_t overviewRound(float v) {
    // The conversion cuts towards zero: 0.9 and 1.2 both end as 0, 2.8 ends as 1, and -3.5 as -3.
    const int32_t n = int32_t(v);
    return n >= 1 ? n - 1 : n;
}

InspBuf* mainFrameCurrentBuffer() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr ? frame->GetCurrentInspBuf() : nullptr;
}

// Both corners belong to the box, hence the + 1: corners (0, 0) and (9, 4) give 10 * 5 = 50. The
// 64-bit arithmetic keeps large coordinates from overflowing.
int64_t boxArea(const VC::IntBox& box) {
    return (int64_t{box.p1.x} - box.p0.x + 1) * (int64_t{box.p1.y} - box.p0.y + 1);
}

} // namespace

ImageViewState::ImageViewState(bool full)
    : fullResolution(full), homeX(full ? kFullImageWidth / 2 : kHalfImageWidth / 2),
      homeY(full ? kFullImageHeight / 2 : kHalfImageHeight / 2), centreX(homeX), centreY(homeY) {}

// Rescales home and centre so that the same spot stays in the middle: centre 100 becomes 200 on
// going to full resolution. The early return is essential, since a repeated call would scale the
// values again.
void ImageViewState::SetFullResolution(bool full) {
    if (full == fullResolution)
        return;
    const float factor = full ? 2.0f : 0.5f;
    homeX *= factor;
    homeY *= factor;
    centreX *= factor;
    centreY *= factor;
    fullResolution = full;
}

// Gives the centre in enlarged pixels for a zoom. A negative zoom leaves x and y unchanged, and
// zoom 0 always gives the middle of the half-size image.
void ImageViewState::GetCentreForZoom(float& x, float& y, int32_t zoom) const {
    if (zoom < 0)
        return;
    if (zoom == 0) {
        x = kHalfImageWidth / 2;
        y = kHalfImageHeight / 2;
        return;
    }
    // At half resolution the zoom itself is the factor: centre 100 at zoom 3 gives 300. At full
    // resolution, centre 400 gives 200 at zoom 1 and 400 at any higher zoom.
    const float factor = !fullResolution ? float(zoom) : zoom == 1 ? 0.5f : 1.0f;
    x = centreX * factor;
    y = centreY * factor;
}

// The work and scaled buffers have room for a full-resolution image, so a change of resolution
// needs no new allocation. Both shrunk pictures start white.
ImageAnnotation::ImageAnnotation()
    : view(std::make_unique<ImageViewState>(false)), work(kWorkPixels, 0), pane(kPanePixels, 0),
      scaled(kWorkPixels, 0), shrunk(kShrunkWidth, kShrunkHeight),
      windowBackground(kShrunkWidth, kShrunkHeight),
      logViewImage(kHalfImageWidth, kHalfImageHeight),
      overview(kImagePaneWidth, kImagePaneHeight) {
    gFlags = DisplayFlags();
    shrunk.fill(kWhiteGrey);
    windowBackground.fill(kWhiteGrey);
    logViewImage.fill(kWhiteGrey);
}

ImageAnnotation::~ImageAnnotation() = default;

void ImageAnnotation::SetZoom(int32_t level) {
    if (level == 0) {
        // Zoom 0 shows the whole field of view, so any earlier panning is dropped.
        view->centreX = view->homeX;
        view->centreY = view->homeY;
    }
    const int32_t before = zoom;
    // The new level must be stored before ShowFrame, which reads it to decide what to prepare and
    // how to render.
    zoom = level;
    const bool stepOverOne = (before == 0 && level == 1) || (before == 1 && level == 0) ||
                             (before == 1 && level == 2) || (before == 2 && level == 1);
    // A jump such as 4 to 0 (the field of view) or 0 to 2 (a resize) changes
    // what the work buffer must hold as much as a step does.
    if (stepOverOne || workForm(before) != workForm(level)) {
        // Other changes, such as 2 to 3, leave the work buffer valid and draw nothing here; the
        // caller has to render. Without a frame ShowFrame gets null and the work buffer keeps its
        // contents.
        MainFrame* frame = GetMainFrame();
        ShowFrame(frame != nullptr ? frame->GetActiveInspBuf() : nullptr, false, false);
    }
}

// The overview, or the pyramid level the zoom shows.
int32_t ImageAnnotation::workForm(int32_t level) const {
    // -1 equals no pyramid level, so every change into or out of the overview counts as a
    // different form.
    if (level == 0)
        return -1;
    // A half-size image uses level 1 at every zoom. A full-resolution one uses level 1 at zoom 1
    // and level 0 above that.
    return !fullResolution || level == 1 ? 1 : 0;
}

void ImageAnnotation::SetFullResolution(bool full, bool force) {
    // With force the sizes are set again, but the view state has its own check and does not
    // rescale its centre a second time.
    if (full == fullResolution && !force)
        return;
    fullResolution = full;
    imageWidth = full ? kFullImageWidth : kHalfImageWidth;
    imageHeight = full ? kFullImageHeight : kHalfImageHeight;
    view->SetFullResolution(full);
}

// Taking a full-resolution frame while the pane is enlarged follows the main
// frame's resize rule; otherwise the scaled render would read the level 1
// picture of zoom 1 as a full-size image.
void ImageAnnotation::applyScaledFullResolutionRule() {
    const int32_t scale = DisplayScale();
    if (scale < 2)
        return;
    // With display scale 4 and zoom 1, the scale drops to 3 and the zoom rises to 2. The zoom is
    // written directly because SetZoom could call ShowFrame, which is already running. ShowFrame
    // applies this rule before PrepareImage so that the work buffer is filled for the new zoom.
    SetDisplayScale(std::min(scale, kMaxFullResolutionScale));
    if (zoom < 2) {
        zoom = 2;
        if (host != nullptr)
            host->SetZoomLabel(2);
    }
}

// Shows a buffer in fixed order: resolution, image, marks, rendering. A null buffer leaves the
// resolution and the work buffer as they are. keepImage reuses the work buffer as it stands.
void ImageAnnotation::ShowFrame(InspBuf* buffer, bool keepImage, bool skipMarks) {
    if (buffer != nullptr) {
        const bool full = buffer->inspection.Resolution == kFullResolution;
        if (full != fullResolution) {
            SetFullResolution(full, false);
            if (full)
                applyScaledFullResolutionRule();
        }
    }
    if (!keepImage)
        PrepareImage(buffer);
    // Marks have to come after PrepareImage, which rewrites the work buffer and would wipe them.
    // They are also left out while the host shows its pending state.
    if (!skipMarks && (host == nullptr || !host->IsPendingShown()))
        MarkResults(buffer);
    if (IsAnnotationEnabled())
        RenderImage(0, 0);
    else
        showImageIcon(false);
    if (host != nullptr)
        host->ImageHolder().Redraw();
}

void ImageAnnotation::PrepareImage(InspBuf* buffer) {
    if (buffer == nullptr)
        return;
    if (zoom == 0) {
        BuildOverview(buffer);
        return;
    }
    VC::GrayPyramid& gray = buffer->album.gray;
    const int32_t level = shownLevel();
    // On a failed level or an oversized image the work buffer keeps its former contents.
    if (gray.ensureLevel(level) != VC::kPyramidOk)
        return;
    const VC::GrayImage& image = gray.levels[level];
    if (image.pixelCount() > kWorkPixels)
        return;
    // An image smaller than the buffer fills only its front part; clearing first keeps pixels of
    // an earlier frame out of the rest.
    std::fill(work.begin(), work.end(), COLORVAL(0));
    GrayToRgb565Into(image.pixels, work.data(), image.width, image.height);
}

void ImageAnnotation::BuildOverview(InspBuf* buffer) {
    if (buffer == nullptr) {
        // Only the pane's share is filled, because at zoom 0 RenderImage reads no more than that
        // from the work buffer.
        FillPixels0001(work.data(), kPanePixels);
        return;
    }
    if (!IsAnnotationEnabled())
        return;
    const VC::Album& album = buffer->album;
    // The scale must match the resolution in which the region is measured: 0.4 for a level 0 base,
    // 0.8 for a level 1 base that was shrunk successfully.
    float s = kFullOverviewScale;
    if (album.gray.isLevelValid(album.level)) {
        const VC::GrayImage& base = album.gray.levels[album.level];
        if (album.level == 0)
            VC::shrinkImageTwoFifths(base, shrunk);
        else if (album.level == 1 && VC::shrinkImageFourFifths(base, shrunk) == VC::kShrinkOk)
            s = kHalfOverviewScale;
    }
    overview.fill(0);
    // For a windowed image the full image area is first painted with the white background, and the
    // shrunk window is then laid over it at its own place.
    if (!isWholeImage(album.region))
        overview.copyRegion(VC::IntBox(kOverviewLeft, kOverviewTop, kOverviewLeft + kShrunkWidth - 1,
                                       kOverviewTop + kShrunkHeight - 1),
                            GetFullBox(windowBackground), windowBackground);
    // A window starting at x = 100 on a level 1 base gives 100 * 0.8 = 80, rounded to 79, so left
    // becomes 10 + 79 = 89.
    const int32_t left = kOverviewLeft + overviewRound(float(album.region.p0.x) * s);
    const int32_t top = kOverviewTop + overviewRound(float(album.region.p0.y) * s);
    overview.copyRegion(VC::IntBox(left, top, left + shrunk.width - 1, top + shrunk.height - 1),
                        GetFullBox(shrunk), shrunk);
    GrayToRgb565Into(overview.pixels, work.data(), kImagePaneWidth, kImagePaneHeight);
}

// Corners are inclusive, hence the - 1. The comparison uses the current image size, so the
// resolution must already have been adopted from the buffer.
bool ImageAnnotation::isWholeImage(const VC::IntBox& box) const {
    return box.p0.x == 0 && box.p0.y == 0 && box.p1.x == imageWidth - 1 &&
           box.p1.y == imageHeight - 1;
}

// Crops the work buffer around the centre, moved by dx and dy image pixels, and hands the result
// to the icon; 0, 0 simply redraws. Region and pyramid come from the main frame's current buffer,
// not from the one last given to ShowFrame.
void ImageAnnotation::RenderImage(int32_t dx, int32_t dy) {
    InspBuf* buffer = mainFrameCurrentBuffer();
    if (buffer == nullptr)
        return;
    view->centreX += float(dx);
    view->centreY += float(dy);
    VC::Album& album = buffer->album;
    const int32_t level = shownLevel();
    if (album.gray.ensureLevel(level) != VC::kPyramidOk)
        return;
    const VC::GrayImage& levelImage = album.gray.levels[level];
    const VC::IntBox region = album.region;
    const bool windowed = !isWholeImage(region);
    // A window larger than the work buffer cannot be read from it.
    if (windowed && boxArea(region) > kWorkPixels)
        return;
    const int32_t scale = DisplayScale();
    if (zoom == 0) {
        // The overview already has the pane's size and is copied as it is. Resetting the centre
        // cancels any movement added above.
        std::copy_n(work.begin(), kPanePixels, pane.begin());
        view->centreX = view->homeX;
        view->centreY = view->homeY;
    } else if (scale == 1) {
        renderAtScaleOne(levelImage.width, levelImage.height, region, windowed, album.level);
    } else {
        // Above scale 1 the crop is made at image size into the scaled buffer, and showBitmap
        // enlarges it afterwards. The windowed form also serves whole images, whose region then
        // covers everything.
        int32_t x = 0, y = 0;
        ZoomCropWindowed16(work.data(), scaled.data(), int32_t(view->centreX),
                           int32_t(view->centreY), GetReplicationFactor(), &x, &y, imageWidth,
                           imageHeight, imageWidth, imageHeight, region.p0.x, region.p0.y,
                           region.p1.x, region.p1.y);
        storeCentre(x, y, fullResolution && scale > 2);
    }
    showBitmap(scale);
    if (host != nullptr) {
        host->ImageHolder().Center(&host->ImageIcon());
        host->ImageHolder().Redraw();
    }
}

// Fills the pane for display scale 1 and zoom 1 or more. The crop functions return the centre they
// used through x and y, which storeCentre then keeps.
void ImageAnnotation::renderAtScaleOne(int32_t levelWidth, int32_t levelHeight,
                                       const VC::IntBox& region, bool windowed,
                                       int32_t baseLevel) {
    const int32_t f = GetReplicationFactor();
    int32_t x = 0, y = 0;
    if (zoom == 1) {
        // A full-resolution image shows its half-size level here, so the
        // centre goes in halved and comes back doubled.
        const float half = fullResolution ? 0.5f : 1.0f;
        const int32_t cx = int32_t(view->centreX * half);
        const int32_t cy = int32_t(view->centreY * half);
        if (!windowed) {
            ZoomCrop16(work.data(), pane.data(), cx, cy, f, &x, &y, levelWidth, levelHeight,
                       kImagePaneWidth, kImagePaneHeight);
        } else {
            // At zoom 1 the work buffer holds the level 1 picture. A region measured on a level 0
            // base is therefore halved, on a copy, while one from a level 1 base already fits.
            VC::IntBox box = region;
            if (baseLevel == 0)
                HalveBox(box);
            ZoomCropWindowed16(work.data(), pane.data(), cx, cy, f, &x, &y, kHalfImageWidth,
                               kHalfImageHeight, kImagePaneWidth, kImagePaneHeight, box.p0.x,
                               box.p0.y, box.p1.x, box.p1.y);
        }
        storeCentre(x, y, fullResolution);
        return;
    }
    // From zoom 2 the work buffer has the current image size at either resolution, so centre and
    // region go in unscaled.
    const int32_t cx = int32_t(view->centreX);
    const int32_t cy = int32_t(view->centreY);
    if (!windowed)
        ZoomCrop16(work.data(), pane.data(), cx, cy, f, &x, &y, imageWidth, imageHeight,
                   kImagePaneWidth, kImagePaneHeight);
    else
        ZoomCropWindowed16(work.data(), pane.data(), cx, cy, f, &x, &y, imageWidth, imageHeight,
                           kImagePaneWidth, kImagePaneHeight, region.p0.x, region.p0.y,
                           region.p1.x, region.p1.y);
    storeCentre(x, y, false);
}

// A handed-back centre beyond twice the home would leave the image; the old
// one stands then.
void ImageAnnotation::storeCentre(int32_t x, int32_t y, bool doubled) {
    const float factor = doubled ? 2.0f : 1.0f;
    // Each axis is judged alone. With homeX at 100 the limit is 200: a returned 90, doubled to
    // 180, is stored, while 120 becomes 240 and is dropped, and y may still be updated.
    if (float(x) * factor <= 2.0f * view->homeX)
        view->centreX = float(x) * factor;
    if (float(y) * factor <= 2.0f * view->homeY)
        view->centreY = float(y) * factor;
}

// Wraps the rendered pixels in a bitmap and gives it to the icon. The choice between pane and
// scaled must agree with the branches in RenderImage, or a buffer that was not just filled would
// be shown.
void ImageAnnotation::showBitmap(int32_t scale) {
    // The overview has no level pixels to replicate: it is enlarged as a
    // whole, by the display scale.
    const bool fromPane = scale == 1 || zoom == 0;
    const int32_t width = fromPane ? kImagePaneWidth : imageWidth;
    const int32_t height = fromPane ? kImagePaneHeight : imageHeight;
    displayBitmap.width = uint16_t(width);
    displayBitmap.height = uint16_t(height);
    // The bitmap points straight into the vector without a copy, so neither buffer may be resized
    // while the bitmap is in use.
    displayBitmap.pixels = reinterpret_cast<uint8_t*>(fromPane ? pane.data() : scaled.data());
    int32_t k = 1;
    shownBitmap = &displayBitmap;
    if (scale > 1) {
        // A full-resolution crop is enlarged one step less: at display scale 3 it is doubled,
        // while a half-size image or the overview is tripled.
        k = fromPane || !fullResolution ? scale : scale - 1;
        scaledCopy.Make(displayBitmap, width * k, height * k);
        shownBitmap = scaledCopy.Get();
    }
    if (host != nullptr) {
        PegIcon& icon = host->ImageIcon();
        icon.Resize(PegRect(0, 0, width * k - 1, height * k - 1));
        icon.SetIcon(shownBitmap);
    }
}

// The parent checks let this be called repeatedly: the icon is neither added twice nor removed
// when it is not in the holder.
void ImageAnnotation::showImageIcon(bool shown) {
    if (host == nullptr)
        return;
    PegThing& holder = host->ImageHolder();
    PegIcon& icon = host->ImageIcon();
    if (shown && icon.Parent() != &holder)
        holder.AddToEnd(&icon);
    else if (!shown && icon.Parent() == &holder)
        holder.Remove(&icon);
}

// With the image switched off this takes the icon away, but switching it on again does not put the
// icon back; RefreshPane does that.
void ImageAnnotation::Refresh() {
    if (IsAnnotationEnabled())
        RenderImage(0, 0);
    else
        showImageIcon(false);
}

// Renders even while the image is switched off, so the picture is current when the icon returns,
// and then makes the icon follow the switch.
void ImageAnnotation::RefreshPane() {
    RenderImage(0, 0);
    showImageIcon(IsAnnotationEnabled());
    if (host != nullptr)
        host->ImageHolder().Invalidate();
    if (MainFrame* frame = GetMainFrame())
        frame->Redraw();
}

// A snapshot of everything needed to map overlay positions. It has to be taken anew after a change
// of zoom, centre, resolution or display scale.
OverlayView ImageAnnotation::CurrentOverlayView() const {
    OverlayView v;
    v.zoom = zoom;
    v.fullResolution = fullResolution;
    v.screenScale = GetScreenScale();
    v.overviewScale = GetOverviewScale();
    v.shownWidth = imageWidth;
    v.shownHeight = imageHeight;
    v.centre = VC::FloatPoint(view->centreX, view->centreY);
    v.displayScale = DisplayScale();
    v.screenWidth = LogicalScreenWidth();
    v.screenHeight = LogicalScreenHeight();
    return v;
}

void ImageAnnotation::GetPaneSize(float& w, float& h) const {
    w = kImagePaneWidth;
    h = kImagePaneHeight;
}

// Zoom counts from the half-size image at both resolutions, so zoom 0 gives a size of 0 by 0.
void ImageAnnotation::GetZoomedImageSize(float& w, float& h) const {
    w = float(zoom * kHalfImageWidth);
    h = float(zoom * kHalfImageHeight);
}

// How often each source pixel is repeated. Full-resolution pixels are half as large in zoom terms,
// so zoom 4 repeats them twice; zoom 3 also gives 1 through whole-number division.
int32_t ImageAnnotation::GetReplicationFactor() const {
    if (!fullResolution)
        return zoom;
    return zoom <= 1 ? 1 : zoom / 2;
}

int32_t ImageAnnotation::GetScreenScale() const {
    const int32_t scale = DisplayScale();
    if (!fullResolution)
        return zoom * scale;
    // The - 1 matches the enlargement in showBitmap. Multiplying before halving keeps odd zooms
    // exact: zoom 3 at scale 3 gives 3 * 2 / 2 = 3, where halving first would give 2.
    if (scale > 2)
        return zoom <= 1 ? scale - 1 : zoom * (scale - 1) / 2;
    return zoom <= 1 ? 1 : zoom / 2;
}

void ImageAnnotation::GetZoomedCentre(VC::FloatPoint& out) const {
    float factor = float(zoom);
    if (fullResolution) {
        if (zoom == 0) {
            out.x = kHalfImageWidth / 2;
            out.y = kHalfImageHeight / 2;
            return;
        }
        // The factor is cut to a whole number to agree with GetReplicationFactor: zoom 5 gives 2,
        // so centre 100 becomes 200.
        factor = zoom == 1 ? 0.5f : float(int32_t(float(zoom) * 0.5f));
    }
    out.x = view->centreX * factor;
    out.y = view->centreY * factor;
}

float ImageAnnotation::GetOverviewScale() const {
    return fullResolution ? kFullOverviewScale : kHalfOverviewScale;
}

// Maps an image position into the overview. The offset centres the scaled image in the pane;
// noBorder leaves it out and gives the position relative to the image's own corner.
VC::IntPoint ImageAnnotation::ImageToOverview(const VC::IntPoint& p, bool noBorder) const {
    const float k = GetOverviewScale();
    int32_t ox = 0, oy = 0;
    if (!noBorder) {
        ox = int32_t(float(kImagePaneWidth) - float(imageWidth) * k) / 2;
        oy = int32_t(float(kImagePaneHeight) - float(imageHeight) * k) / 2;
    }
    return VC::IntPoint(ox + overviewRound(float(p.x) * k), oy + overviewRound(float(p.y) * k));
}

// This and the following setters only store a switch and redraw nothing; the picture changes with
// a later refresh.
void SetAnnotationEnabled(bool on) {
    gFlags.imageShown = on;
}

bool IsAnnotationEnabled() {
    return gFlags.imageShown;
}

void SetMarkResults(bool on) {
    gFlags.markResults = on;
}

bool GetMarkResults() {
    return gFlags.markResults;
}

void SetAreaRangePreview(bool on) {
    gFlags.areaRangePreview = on;
}

bool IsAreaRangePreview() {
    return gFlags.areaRangePreview;
}

void SetShowAllMatches(bool on) {
    gFlags.showAllMatches = on;
}

bool GetShowAllMatches() {
    return gFlags.showAllMatches;
}

// Hands back the value just stored, so it can be used directly in an expression.
bool SetParamPreview(bool on) {
    gFlags.paramPreview = on;
    return on;
}

bool IsParamPreview() {
    return gFlags.paramPreview;
}

// The last row and column are included, as in the other boxes here.
VC::IntBox GetFullBox(const VC::GrayImage& image) {
    return VC::IntBox(0, 0, image.width - 1, image.height - 1);
}

void HalveBox(VC::IntBox& box) {
    box.p0.x /= 2;
    box.p0.y /= 2;
    // The inclusive end is reduced by one before halving, so 0 to 9, ten pixels, becomes 0 to 4,
    // five pixels. An end of 0 stays 0, because -1 / 2 is cut to 0.
    box.p1.x = (box.p1.x - 1) / 2;
    box.p1.y = (box.p1.y - 1) / 2;
}

bool ImageAnnotation::AnnotationEnabled() const {
    return IsAnnotationEnabled();
}

// ScreenToImage returns both coordinates packed in one value; this unpacks them for callers that
// work with a PegPoint.
PegPoint ImageAnnotation::ScreenToImagePoint(int32_t x, int32_t y) const {
    const PackedPoint p = ScreenToImage(x, y);
    return PegPoint{PackedX(p), PackedY(p)};
}
