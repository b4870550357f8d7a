#pragma once

// The image view: the displayed inspection buffer's image in the home
// screen's image pane at zoom 0 (the whole image shrunk into the pane), 1, 2,
// 4, 8 or 16, panned around a stored centre, and scaled up as a whole when
// the window is large. The picture is prepared once per frame into a work
// buffer (the shown pyramid level in RGB565, or the overview at zoom 0),
// then cut and replicated into the pane on every render. The home screen
// shows it through its image icon.

#include "gui/home/OverlayGeometry.h"
#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegScaledBitmap.h"
#include "shell/frame/HomeScreenBase.h"
#include "vision/geometry/IntBox.h"
#include "vision/geometry/Point.h"
#include "vision/geometry/Streak.h"
#include "vision/images/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

// Near matches this far below a Match tool's threshold are still shown, on
// the image and as marks on its slider.
constexpr int32_t kNearMatchMargin = 20;

class PegIcon;
class PegThing;

constexpr int32_t kImagePaneWidth = 320;
constexpr int32_t kImagePaneHeight = 240;
constexpr int32_t kHalfImageWidth = 376;
constexpr int32_t kHalfImageHeight = 240;
constexpr int32_t kFullImageWidth = 752;
constexpr int32_t kFullImageHeight = 480;
// Every row of a full-resolution region with all ten masks cut out of it.
constexpr int32_t kRegionRunCapacity = kFullImageHeight * 11;

// The centre of the view, in the units of the shown image.
class ImageViewState {
public:
    explicit ImageViewState(bool full);

    // Converts the home and the centre when the resolution changes.
    void SetFullResolution(bool full);
    // The centre at that zoom's level: zoom 0 the half-resolution home; a
    // negative zoom leaves the outputs as they are.
    void GetCentreForZoom(float& x, float& y, int32_t zoom) const;

    bool fullResolution;
    float homeX, homeY;
    float centreX, centreY;
};

// What the view needs of the screen that shows it: the home screen.
class ImageViewHost {
public:
    virtual ~ImageViewHost() = default;

    // The thing that holds the image icon, centres it and is redrawn.
    virtual PegThing& ImageHolder() = 0;
    virtual PegIcon& ImageIcon() = 0;
    virtual void SetZoomLabel(int32_t factor) = 0;
    // The home screen's "pending shown": a pending inspection or a product
    // change is shown and has not run yet, so the old results are not
    // marked on the new image.
    virtual bool IsPendingShown() const = 0;
};

class ImageAnnotation : public ImageAnnotationBase, public OverlayViewSource {
public:
    ImageAnnotation();
    ~ImageAnnotation() override;
    ImageAnnotation(const ImageAnnotation&) = delete;
    ImageAnnotation& operator=(const ImageAnnotation&) = delete;

    // The screen it shows the picture in; none while there is none.
    void SetHost(ImageViewHost* screen) { host = screen; }

    int32_t GetZoom() const override { return zoom; }
    void SetZoom(int32_t level) override;
    bool IsFullResolution() const override { return fullResolution; }
    bool AnnotationEnabled() const override;
    PegPoint ScreenToImagePoint(int32_t x, int32_t y) const override;
    const VC::StreakList* AreaRegionRuns() const override { return &regionRuns; }
    void SetFullResolution(bool full, bool force);
    // What the overlay's geometry maps through.
    OverlayView CurrentOverlayView() const override;

    void ShowFrame(InspBuf* buffer, bool keepImage, bool skipMarks) override;
    void RenderImage(int32_t dx, int32_t dy) override;
    void Refresh();
    void RefreshPane();

    void PrepareImage(InspBuf* buffer);
    void BuildOverview(InspBuf* buffer);
    // The tools' results painted into the work buffer (with only the 16-bit
    // target of the marking functions given), their points handed to the
    // overlay control as result marks, and the home screen redrawn.
    void MarkResults(InspBuf* buffer);
    // The pattern a Sort tool is being taught, at its trained place: green
    // when the tool passes, else red. Exactly one of the targets is given.
    void MarkSortTeachPattern(const char16_t* toolName, InspBuf* buffer, uint8_t* target8,
                              COLORVAL* target16);
    // The barcode boxes and texts of the main frame's current buffer, drawn
    // by the overlay control on the barcode-reading line.
    void MarkBarcodeResults();
    COLORVAL* WorkPixels() { return work.data(); }

    void GetPaneSize(float& w, float& h) const;
    void GetZoomedImageSize(float& w, float& h) const;
    int32_t GetReplicationFactor() const;
    int32_t GetScreenScale() const;
    void GetZoomedCentre(VC::FloatPoint& out) const;
    bool IsZoomed() const { return zoom >= 1; }
    bool ShowsHalfLevel() const { return !fullResolution || zoom == 1; }
    int32_t GetShownImageWidth() const { return imageWidth; }
    int32_t GetShownImageHeight() const { return imageHeight; }
    float GetOverviewScale() const;
    VC::IntPoint ImageToOverview(const VC::IntPoint& p, bool noBorder) const;

    const ImageViewState& View() const { return *view; }
    ImageViewState& View() { return *view; }
    // What the pane shows at display scale 1, and the bitmap handed to the
    // icon at the last render.
    const COLORVAL* PanePixels() const { return pane.data(); }
    const PegBitmap* ShownBitmap() const { return shownBitmap; }
    // The 300 x 192 grey image the overview is shrunk into (the log viewer's
    // frame buttons use it for thumbnails) and the 376 x 240 one the log
    // viewer fills.
    VC::GrayImage& ShrunkImage() { return shrunk; }
    VC::GrayImage& LogViewImage() { return logViewImage; }

private:
    int32_t shownLevel() const { return ShowsHalfLevel() ? 1 : 0; }
    int32_t workForm(int32_t level) const;
    bool isWholeImage(const VC::IntBox& box) const;
    void applyScaledFullResolutionRule();
    void renderAtScaleOne(int32_t levelWidth, int32_t levelHeight, const VC::IntBox& region,
                          bool windowed, int32_t baseLevel);
    void storeCentre(int32_t x, int32_t y, bool doubled);
    void showBitmap(int32_t scale);
    void showImageIcon(bool shown);
    friend class ResultPainter;
    void markToolResults(InspBuf& buffer, bool rangeHighlight);
    void markTool(const char16_t* toolName, InspBuf& buffer, bool rangeHighlight);

    std::unique_ptr<ImageViewState> view;
    int32_t zoom = 1;
    bool fullResolution = false;
    int32_t imageWidth = kHalfImageWidth;
    int32_t imageHeight = kHalfImageHeight;

    ImageViewHost* host = nullptr;
    std::vector<COLORVAL> work;
    std::vector<COLORVAL> pane;
    std::vector<COLORVAL> scaled;
    PegBitmap displayBitmap;
    PegScaledBitmap scaledCopy;
    const PegBitmap* shownBitmap = nullptr;
    VC::GrayImage shrunk;
    VC::GrayImage windowBackground;
    VC::GrayImage logViewImage;
    VC::GrayImage overview;
    // Colour index of the marks of the tool being marked.
    int32_t markColour = 0;
    int32_t rangeMinimum = 0;
    int32_t rangeMaximum = 0;
    // The range highlight's runs.
    VC::StreakList regionRuns{kRegionRunCapacity, nullptr};
};

// The view of the main frame's home screen; none before there is one.
ImageAnnotation* ShownImageView();

// The mark colours by index: 0 black, 1 green (passed), 2 red (failed),
// 3 and above yellow (near misses and previews).
COLORVAL MarkColor16(int32_t index);
uint8_t MarkColor8(int32_t index);

// The display flags of the view.
void SetAnnotationEnabled(bool on);
bool IsAnnotationEnabled();
void SetMarkResults(bool on);
bool GetMarkResults();
void SetAreaRangePreview(bool on);
bool IsAreaRangePreview();
void SetShowAllMatches(bool on);
bool GetShowAllMatches();
bool SetParamPreview(bool on);
bool IsParamPreview();

// (0, 0) to (width - 1, height - 1).
VC::IntBox GetFullBox(const VC::GrayImage& image);
// The box at the next coarser level: x0 / 2, y0 / 2, (x1 - 1) / 2, (y1 - 1) / 2.
void HalveBox(VC::IntBox& box);
