/*
 * Turns a touch on the image into a grey range and paints two aids for the setup screens. A pick
 * averages the pixels around the point, computes histogram split points for the Area region, and
 * moves both sliders' handles to the pair of split points enclosing the average. The same split
 * points are drawn as slider marks by FillIntensityHistogram. The feature preview is independent
 * of this and writes straight into a caller's pixel buffer.
 */
#include "gui/setup/IntensityPick.h"

#include "datastore/inspections/InspBuf.h"
#include "inspection/SortTool.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/menu/SliderWnd.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "vision/measures/Histogram.h"

#include <algorithm>

namespace {

// The block around the point reaches this far on each side.
constexpr int32_t kPickReach = 2;
// Split points searched over the whole grey range.
constexpr int32_t kGreyLow = 0;
constexpr int32_t kGreyHigh = 255;
// The display scale at which a feature point stays a single pixel.
constexpr int32_t kFeatureSpacing = 1;

HomeScreenBase* homeScreen() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr ? frame->GetHomeScreen() : nullptr;
}

// The split points of the buffer's image under the Area region's runs;
// false when there are none to give.
bool findSplitPoints(VC::Histogram& histogram) {
    MainFrame* frame = GetMainFrame();
    HomeScreenBase* home = homeScreen();
    InspBuf* buffer = frame != nullptr ? frame->GetActiveInspBuf() : nullptr;
    // The level indexes gray.levels below, so it is checked before use.
    if (buffer == nullptr || home == nullptr || !VC::isPyramidLevel(buffer->album.level))
        return false;
    const VC::StreakList* runs = home->ImageView().AreaRegionRuns();
    // Both the region's runs and the histogram's storage are needed; without either there is
    // nothing to count or nowhere to count it.
    if (runs == nullptr || !histogram.hasStorage())
        return false;
    const VC::GrayImage& image = buffer->album.gray.levels[buffer->album.level];
    if (VC::computeHistogram(image, *runs, histogram) != VC::kHistogramDone)
        return false;
    // The thresholds are derived from the counts just made, so computeHistogram has to succeed
    // first.
    return histogram.findThresholds() == VC::kHistogramDone && histogram.thresholdCount > 0;
}

// The first segment (e, f] of neighbouring split points that holds the
// mean; a mean of 0 takes the segment that starts at 0.
bool segmentOf(const VC::Histogram& histogram, int32_t mean, int32_t& low, int32_t& high) {
    // With split points 0, 80 and 255, a mean of 80 gives 0 to 80 and a mean of 81 gives 80 to
    // 255. Fewer than two split points form no segment, and low and high then stay untouched.
    for (int32_t i = 0; i + 1 < histogram.thresholdCount; ++i) {
        const int32_t e = histogram.thresholds[i], f = histogram.thresholds[i + 1];
        if ((e < mean && mean <= f) || (mean == 0 && e == 0)) {
            low = e;
            high = f;
            return true;
        }
    }
    return false;
}

BlockHeap* histogramHeap() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr ? frame->GetWorkHeap(kWorkHeapLarge) : nullptr;
}

} // namespace

bool AverageIntensityAt(int32_t x, int32_t y, int32_t& mean) {
    MainFrame* frame = GetMainFrame();
    HomeScreenBase* home = homeScreen();
    if (frame == nullptr || home == nullptr || frame->GetActiveInspBuf() == nullptr ||
        !home->ImageView().AnnotationEnabled())
        return false;
    VC::IntBox window;
    home->OverlayCtrl().GetImagerWindow(window);
    // Both corners belong to the window, so points on its edge are accepted.
    if (x < window.p0.x || x > window.p1.x || y < window.p0.y || y > window.p1.y)
        return false;
    const VC::GrayImage* image = frame->GetCurrentImage();
    if (image == nullptr || image->pixels == nullptr)
        return false;
    // The image's rows start at the window; a small or logged image may
    // end before the window does.
    const int32_t cx = x - window.p0.x, cy = y - window.p0.y;
    // The smaller limit wins: a window 640 wide over an image 320 wide stops at column 319.
    const int32_t lastColumn = std::min(window.p1.x - window.p0.x, image->width - 1);
    const int32_t lastRow = std::min(window.p1.y - window.p0.y, image->height - 1);
    int64_t sum = 0;
    int32_t count = 0;
    // The block is cut at the borders instead of shifted. Well inside it has 25 pixels; at the
    // image's top left corner only 9 remain.
    for (int32_t row = std::max(cy - kPickReach, 0); row <= std::min(cy + kPickReach, lastRow);
         ++row) {
        const uint8_t* line = image->row(row);
        for (int32_t col = std::max(cx - kPickReach, 0);
             col <= std::min(cx + kPickReach, lastColumn); ++col) {
            sum += line[col];
            ++count;
        }
    }
    // Happens when the point lies in the window but too far beyond a smaller image; it also
    // prevents a division by zero.
    if (count == 0)
        return false;
    mean = static_cast<int32_t>(sum / count);
    return true;
}

// A failed pick leaves the handles where they were, but the panel is still refreshed and the
// one-shot run still made.
void PickIntensityAt(int32_t x, int32_t y) {
    MenuHost& host = GetMenuHost();
    HomeScreenBase* home = homeScreen();
    SliderWnd* slider = host.SliderPanel();
    int32_t mean = 0;
    if (home != nullptr && slider != nullptr) {
        const PegPoint p = home->ImageView().ScreenToImagePoint(x, y);
        VC::Histogram histogram(histogramHeap());
        int32_t low = 0, high = 0;
        // The order matters: segmentOf needs the mean from the first call and the thresholds from
        // the second, and && stops at the first failure.
        if (AverageIntensityAt(p.x, p.y, mean) && findSplitPoints(histogram) &&
            segmentOf(histogram, mean, low, high)) {
            ZoomSliderCtrl* zoom = slider->ZoomSlider();
            // Handle positions are relative to the display offset: a split point of 80 with an
            // offset of 10 puts the handle at 70.
            const int32_t offset = zoom->displayOffset;
            for (AdvSliderCtrl* s : {zoom->Coarse(), zoom->Zoomed()}) {
                s->SetLowHandle(low - offset);
                s->SetHighHandle(high - offset);
            }
        }
    }
    if (slider != nullptr) {
        slider->UpdateValueText(false);
        slider->Redraw();
    }
    host.SetMarkResults(true);
    host.RunOneShot();
    if (MainFrame* frame = GetMainFrame())
        frame->Redraw();
}

void FillIntensityHistogram(SliderWnd* slider) {
    if (slider == nullptr)
        return;
    VC::Histogram histogram(histogramHeap());
    // Leaving here keeps the marks of the previous run, because they are cleared only once new
    // split points exist.
    if (!findSplitPoints(histogram))
        return;
    ZoomSliderCtrl* zoom = slider->ZoomSlider();
    for (AdvSliderCtrl* s : {zoom->Coarse(), zoom->Zoomed()}) {
        // Marks are added, not replaced, so without clearing they would pile up with each run.
        ClearSliderMarks(0, s);
        for (int32_t i = 0; i < histogram.thresholdCount; ++i)
            s->AddMark(histogram.thresholds[i]);
    }
}

void DrawPatternFeaturePreview(const Insp::SortPattern* pattern, uint16_t* pixels, int32_t height,
                               int32_t width) {
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    // Widened before multiplying so that large dimensions cannot overflow 32 bits.
    const int64_t size = int64_t{width} * height;
    // Filled before the pattern is examined, so a missing or invalid pattern yields a plain
    // background instead of leftover pixels.
    std::fill(pixels, pixels + size,
              width <= kPreviewLightWidth ? kPreviewLightBackground : kPreviewDarkBackground);
    if (pattern == nullptr || pattern->target.valid == 0)
        return;
    const VC::FeatureFindTarget& target = pattern->target;
    float scale = 1.0f;
    VC::IntPoint offset;
    target.computeDisplayFit(width, height, scale, offset);
    const int32_t wholeScale = static_cast<int32_t>(scale);
    // Points grow with the magnification. A scale of 0.5 gives reach 0, a single pixel; 4.7 is cut
    // to 4, giving 3 / 2 + 1 = 2 and a block of 5 by 5.
    const int32_t reach = kFeatureSpacing > scale ? 0 : (wholeScale - kFeatureSpacing) / 2 + 1;
    for (int32_t i = 0; i < target.edges.count; ++i) {
        const int32_t px = static_cast<int32_t>(target.edges[i].x * scale + offset.x);
        const int32_t py = static_cast<int32_t>(target.edges[i].y * scale + offset.y);
        // Clamping keeps writes inside the buffer. For a block wholly outside, the start exceeds
        // the end and nothing is drawn.
        for (int32_t y = std::max(py - reach, 0); y <= std::min(py + reach, height - 1); ++y)
            for (int32_t x = std::max(px - reach, 0); x <= std::min(px + reach, width - 1); ++x)
                pixels[int64_t{y} * width + x] = kPreviewFeatureColour;
    }
}
