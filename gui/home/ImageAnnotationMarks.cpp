/*
 * Paints tool results into the picture held in the view's work buffer and hands their positions to
 * the overlay control as marks. MarkResults clears the old marks, sets the grey range and goes
 * through markToolResults to markTool, which picks the colour and builds a short-lived
 * ResultPainter for the kind of tool found. The painter turns base-level points into buffer
 * indices, through the overview at zoom 0 and by the step otherwise. It reads markColour,
 * rangeMinimum and rangeMaximum from the view, so these must be set before it runs. Barcodes take
 * a separate path: their boxes and texts go straight to the overlay control and touch no pixels.
 */
#include "gui/home/ImageAnnotation.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "gui/home/DeviceOverlayCtrl.h"
#include "gui/home/HomeScreen.h"
#include "inspection/AreaTool.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/SliderWnd.h"
#include "shell/widgets/TextEscape.h"
#include "vision/base/WideString.h"
#include "vision/geometry/FixedPose.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMarkBlack = 0;
constexpr int32_t kMarkGreen = 1;
constexpr int32_t kMarkRed = 2;
constexpr int32_t kMarkYellow = 3;
// Both colour tables are indexed by the kMark constants, so their entries keep that order. A
// further colour also needs the upper bound in colourSlot raised.
constexpr COLORVAL kMarkColors16[] = {0x0000, 0x05E0, 0xB800, 0xFFE0};
constexpr uint8_t kMarkColors8[] = {0x00, 0x1C, 0xE0, 0xFC};

// 752 x 480: no mark index reaches past the work buffer.
constexpr int64_t kWorkIndexLimit = 360960;
constexpr int32_t kBarcodeLabelUnits = 32;

// Pulls an index to the nearest end of the tables: -1 gives black, 7 gives yellow. This keeps the
// lookups in MarkColor16 and MarkColor8 in bounds.
int32_t colourSlot(int32_t index) {
    return std::clamp(index, kMarkBlack, kMarkYellow);
}

HomeScreenBase* mainFrameHome() {
    MainFrame* frame = GetMainFrame();
    return frame != nullptr ? frame->GetHomeScreen() : nullptr;
}

// Null without a main frame or home screen, and also when the home screen's overlay control is of
// another class. Callers therefore test the result and can still paint pixels without it.
DeviceOverlayCtrl* resultOverlay() {
    HomeScreenBase* home = mainFrameHome();
    return home != nullptr ? dynamic_cast<DeviceOverlayCtrl*>(&home->OverlayCtrl()) : nullptr;
}

// Looks at the primary shape alone; masks without a primary shape do not count as a region.
bool hasShape(const VC::MaskedGenericShape& shape) {
    return shape.primary.getTypeId() != VC::kShapeTypeNil;
}

// A decoder corner in whole pixels of the full image: NaN counts as 0 and
// everything is kept to what a 16-bit coordinate holds.
int16_t cornerCoordinate(float v, int32_t origin) {
    // This has to come before the clamp, which lets NaN through, and converting NaN to an integer
    // is undefined.
    if (std::isnan(v))
        v = 0.0f;
    // Clamped as a float first, because converting an out-of-range float to an integer is
    // undefined. The second clamp covers the added origin: 32760 with an origin of 100 gives
    // 32860, kept at 32767. Fractions are cut toward zero, so 12.9 becomes 12.
    const float kept = std::clamp(v, float(INT16_MIN), float(INT16_MAX));
    return int16_t(std::clamp(int32_t(kept) + origin, int32_t(INT16_MIN), int32_t(INT16_MAX)));
}

// The corners are relative to the field of view, so its origin is added to each. The array is
// taken by reference to make the compiler insist on exactly kCornerCount elements.
void regionCorners(const Insp::CodeRegion& region, const VC::IntPoint& origin,
                   PackedPoint (&corners)[Insp::CodeRegion::kCornerCount]) {
    for (int32_t i = 0; i < Insp::CodeRegion::kCornerCount; ++i)
        corners[i] = PackPoint(cornerCoordinate(region.corners[i].x, origin.x),
                               cornerCoordinate(region.corners[i].y, origin.y));
}

} // namespace

ImageAnnotation* ShownImageView() {
    HomeScreenBase* home = mainFrameHome();
    return home != nullptr ? dynamic_cast<ImageAnnotation*>(&home->ImageView()) : nullptr;
}

COLORVAL MarkColor16(int32_t index) {
    return kMarkColors16[colourSlot(index)];
}

uint8_t MarkColor8(int32_t index) {
    return kMarkColors8[colourSlot(index)];
}

// Paints one tool's results into an 8- or 16-bit target: the overview at
// zoom 0, else the shown level, whose points are base-level points taken
// down by the step.
class ResultPainter {
public:
    ResultPainter(ImageAnnotation& imageView, InspBuf& inspBuf, uint8_t* pixels8,
                  COLORVAL* pixels16)
        : view(imageView), buffer(inspBuf), target8(pixels8), target16(pixels16),
          overview(imageView.GetZoom() == 0), overlay(resultOverlay()) {
        const VC::Album& album = buffer.album;
        // With no valid level, base stays null and both sizes stay 0, so insideBase rejects every
        // point and inRange never reads a pixel.
        if (album.gray.isLevelValid(album.level)) {
            base = &album.gray.levels[album.level];
            baseWidth = base->width;
            baseHeight = base->height;
        }
        // The step is 2 when the half level is shown but the album's base level is the full one;
        // otherwise base-level points already match the shown pixels.
        step = view.shownLevel() == 1 && album.level == 0 ? 2 : 1;
        fovOrigin = buffer.inspection.getFOV().p0;
        fovInOverview = view.ImageToOverview(fovOrigin, true);
    }

    // True when exactly one target is given. plot falls back to target8 whenever target16 is null,
    // so with neither it would write through a null pointer.
    bool usable() const { return (target8 == nullptr) != (target16 == nullptr); }

    void markArea(const Insp::AreaTool& tool, bool rangeHighlight);
    void markMatch(const Insp::MatchTool& tool);
    void markBlemish(const Insp::BlemishTool& tool, bool rangeHighlight);
    void markSort(const Insp::SortTool& tool);
    // The trained pattern at the place it was taught from.
    void drawTrainedPattern(const VC::FeatureFindTarget& target, int32_t colour);

private:
    // The limit is that of the largest image, not of the target passed in, so the caller must
    // supply a target big enough for the level being drawn.
    void plot(int64_t index, int32_t colour) {
        if (index < 0 || index >= kWorkIndexLimit)
            return;
        if (target16 != nullptr)
            target16[index] = MarkColor16(colour);
        else
            target8[index] = MarkColor8(colour);
    }
    // x and y are checked separately because an index check alone would let a point wrap: (320, 0)
    // has the same index as (0, 1).
    void plotOverview(int32_t x, int32_t y, int32_t colour) {
        if (x >= 0 && x < kImagePaneWidth && y >= 0 && y < kImagePaneHeight)
            plot(int64_t{y} * kImagePaneWidth + x, colour);
    }
    bool insideBase(int32_t x, int32_t y) const {
        return x >= 0 && x < baseWidth && y >= 0 && y < baseHeight;
    }
    // The width is divided first to get the row length of the shown level. With a 752-wide base
    // and step 2, point (101, 51) gives 376 * 25 + 50 = 9450. Callers make sure the point is
    // inside the base.
    int64_t levelIndex(int32_t x, int32_t y) const {
        return int64_t{baseWidth / step} * (y / step) + x / step;
    }
    // Where a base-level point lands in the overview, before the +2 that
    // centres a mark pixel on it.
    VC::IntPoint overviewOf(int32_t x, int32_t y) const {
        const VC::IntPoint p = view.ImageToOverview(VC::IntPoint(x, y), false);
        return VC::IntPoint(p.x + fovInOverview.x, p.y + fovInOverview.y);
    }
    // At zoom 0 the bounds are checked after mapping, against the pane; otherwise before, against
    // the base level.
    void plotPoint(int32_t x, int32_t y, int32_t colour) {
        if (overview) {
            const VC::IntPoint p = overviewOf(x, y);
            plotOverview(p.x + 2, p.y + 2, colour);
        } else if (insideBase(x, y)) {
            plot(levelIndex(x, y), colour);
        }
    }
    // The grey value comes from the base level even when the half level is shown. Both ends of the
    // range count as inside.
    bool inRange(int32_t x, int32_t y) const {
        if (base == nullptr || !insideBase(x, y))
            return false;
        const int32_t grey = base->pixels[int64_t{y} * base->width + x];
        return grey >= view.rangeMinimum && grey <= view.rangeMaximum;
    }
    void paintRun(int32_t row, int32_t x0, int32_t x1, int32_t colour, bool onlyInRange);
    void paintRangeHighlight(const Insp::AreaTool& tool);
    void drawPatternEdges(const VC::FeatureFindTarget& target, float x, float y, float angle,
                          int32_t colour);
    // Match positions are relative to the field of view; the overlay control gets them with its
    // origin added.
    void addMark(const VC::FeatureFindMatch& match, bool numbered, int32_t number) {
        if (overlay != nullptr)
            overlay->AddMark(match.position.x + float(fovOrigin.x),
                             match.position.y + float(fovOrigin.y), match.angle, numbered,
                             number);
    }

    ImageAnnotation& view;
    InspBuf& buffer;
    uint8_t* target8;
    COLORVAL* target16;
    bool overview;
    DeviceOverlayCtrl* overlay;
    const VC::GrayImage* base = nullptr;
    int32_t baseWidth = 0;
    int32_t baseHeight = 0;
    int32_t step = 1;
    VC::IntPoint fovOrigin;
    VC::IntPoint fovInOverview;
};

// A run clipped to the base level; at zoom 0 its last column is left out.
void ResultPainter::paintRun(int32_t row, int32_t x0, int32_t x1, int32_t colour,
                             bool onlyInRange) {
    // Both ends of a run are inclusive, hence baseWidth - 1 as the last column.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, baseWidth - 1);
    if (row < 0 || row >= baseHeight)
        return;
    if (overview) {
        for (int32_t x = x0; x < x1; ++x)
            if (!onlyInRange || inRange(x, row))
                plotPoint(x, row, colour);
        return;
    }
    // Rows 50 and 51 both fall on row 25 of the half level, so each shown row is painted from its
    // even base row.
    if (step == 2 && row % 2 != 0)
        return;
    const int64_t rowStart = int64_t{baseWidth / step} * (row / step);
    // c walks the columns of the shown level while x0 + i * step is the base column whose grey is
    // tested. A run from 101 to 107 at step 2 paints columns 50 to 53 and tests 101, 103, 105 and
    // 107.
    for (int32_t c = x0 / step, i = 0; c <= x1 / step; ++c, ++i)
        if (!onlyInRange || inRange(x0 + i * step, row))
            plot(rowStart + c, colour);
}

void ResultPainter::paintRangeHighlight(const Insp::AreaTool& tool) {
    const bool relocated =
        hasShape(tool.myResultTransformedROI) && tool.myResultStatus != Insp::kToolRoiOutOfBounds;
    // The region moved with the part is used if there is one and it stayed in bounds; otherwise
    // the region as configured.
    const VC::MaskedGenericShape& region = relocated ? tool.myResultTransformedROI : tool.myParamROI;
    // The runs go into the view's own list, the one AreaRegionRuns hands out, so each highlight
    // replaces what its readers see.
    VC::StreakList& runs = view.regionRuns;
    region.rasterize(runs);
    for (int32_t i = 0; i < runs.count; ++i)
        paintRun(runs[i].row, runs[i].start, runs[i].end, kMarkYellow, true);
}

void ResultPainter::markArea(const Insp::AreaTool& tool, bool rangeHighlight) {
    // The yellow highlight goes first so that the tool's own streaks paint over it.
    if (rangeHighlight)
        paintRangeHighlight(tool);
    const VC::StreakList& streaks = tool.myResultStreaks;
    for (int32_t i = 0; i < streaks.count; ++i)
        paintRun(streaks[i].row, streaks[i].start, streaks[i].end, view.markColour, false);
    // The pixels above need no overlay control; the marks at the blob centroids do.
    if (overlay == nullptr)
        return;
    for (int32_t i = 0; i < tool.myResultBlobs.count; ++i) {
        const VC::FloatPoint& c = tool.myResultBlobs[i].centroid;
        overlay->AddMark(c.x + float(fovOrigin.x), c.y + float(fovOrigin.y), 0.0f, false, 0);
    }
}

void ResultPainter::markMatch(const Insp::MatchTool& tool) {
    const VC::FeatureFindTarget& target = tool.myParamTarget;
    const VC::MatchList& matches = tool.myResultMatches;
    for (int32_t i = 0; i < matches.count; ++i) {
        drawPatternEdges(target, matches[i].position.x, matches[i].position.y, matches[i].angle,
                         view.markColour);
        addMark(matches[i], false, 0);
    }
    const VC::MatchList& near = tool.myResultNearMatches;
    const bool showAll = GetShowAllMatches();
    // With a threshold of 70 and a margin of 20, a near match of quality 51 is drawn and one of 50
    // is not. Near matches come after the real ones, so yellow covers the match colour where they
    // meet.
    if (showAll)
        for (int32_t i = 0; i < near.count; ++i)
            if (near[i].quality > tool.myParamMatchQualityThreshold - kNearMatchMargin)
                drawPatternEdges(target, near[i].position.x, near[i].position.y, near[i].angle,
                                 kMarkYellow);
    // With no match to show, the pattern is drawn in red where it was taught, provided the target
    // is valid.
    if (matches.count == 0 && !(showAll && near.count > 0) && target.valid)
        drawTrainedPattern(target, kMarkRed);
}

// The first myResultPixelCount entries are the counted pixels, in the tool's colour. Those after
// them are extras, shown in yellow while the highlight is on.
void ResultPainter::markBlemish(const Insp::BlemishTool& tool, bool rangeHighlight) {
    const HeapArray<VC::ShortPoint>& pixels = tool.myResultPixels;
    for (int32_t i = 0; i < pixels.count; ++i) {
        const bool counted = i < tool.myResultPixelCount;
        if (!counted && !rangeHighlight)
            return;
        // A negative coordinate ends the list: nothing after it is looked at.
        if (pixels[i].x < 0 || pixels[i].y < 0)
            return;
        plotPoint(pixels[i].x, pixels[i].y, counted ? view.markColour : kMarkYellow);
    }
}

void ResultPainter::markSort(const Insp::SortTool& tool) {
    // Slots are counted in a pass of their own because the first mark already needs to know
    // whether marks are numbered.
    int32_t slotsWithMatches = 0;
    for (int32_t slot = Insp::kFirstStoredSlot; slot <= Insp::kLastStoredSlot; ++slot)
        if (tool.resultSets[slot] != nullptr && tool.resultSets[slot]->matches.count > 0)
            ++slotsWithMatches;
    // Slot numbers are needed to tell patterns apart, so matches from a single slot go unnumbered.
    const bool numbered = slotsWithMatches >= 2;
    const bool showAll = GetShowAllMatches();
    const HomeScreen* home = GetHomeScreen();
    const bool percentMatchMode = home != nullptr && home->SliderMode() == kSliderPercentMatch;
    for (int32_t slot = Insp::kFirstStoredSlot; slot <= Insp::kLastStoredSlot; ++slot) {
        const Insp::SortPattern* pattern = tool.patterns[slot];
        const Insp::SortResultSet* results = tool.resultSets[slot];
        if (pattern == nullptr || results == nullptr)
            continue;
        for (int32_t i = 0; i < results->matches.count; ++i) {
            const VC::FeatureFindMatch& m = results->matches[i];
            drawPatternEdges(pattern->target, m.position.x, m.position.y, m.angle, view.markColour);
            addMark(m, numbered, slot);
        }
        if (!showAll)
            continue;
        for (int32_t i = 0; i < results->nearMatches.count; ++i) {
            const VC::FeatureFindMatch& m = results->nearMatches[i];
            drawPatternEdges(pattern->target, m.position.x, m.position.y, m.angle, kMarkYellow);
            // Near matches are drawn whenever all matches are shown, but get a numbered mark just
            // in percent-match mode or when no slot has a match.
            if (percentMatchMode || slotsWithMatches == 0)
                addMark(m, true, slot);
        }
    }
}

// Uses the taught centre as the position and an angle of 0, so the pattern appears unrotated.
void ResultPainter::drawTrainedPattern(const VC::FeatureFindTarget& target, int32_t colour) {
    drawPatternEdges(target, float(target.centerBaseLevel.x), float(target.centerBaseLevel.y),
                     0.0f, colour);
}

// Each edge point of the target, taken to the base level and placed at the
// match, becomes a 3 x 3 block.
void ResultPainter::drawPatternEdges(const VC::FeatureFindTarget& target, float x, float y,
                                     float angle, int32_t colour) {
    const VC::FixedPose pose = VC::makeFixedPose(x, y, angle);
    VC::FixedRigidTransform t;
    t.translationX = t.originX = pose.x;
    t.translationY = t.originY = pose.y;
    t.angle = pose.angle;
    t.sine = pose.sine;
    t.cosine = pose.cosine;
    // Edge points are stored at the target's level. A target at level 2 over a base at level 0
    // gives scale 4, so edge (10, -3) becomes (40, -12). The clamp keeps the shift defined and
    // leaves the scale at 1 when the target's level is the finer one.
    const int32_t scale = 1 << std::clamp(target.level - buffer.album.level, 0, 15);
    for (int32_t i = 0; i < target.edges.count; ++i) {
        const VC::GradientPoint& edge = target.edges[i];
        VC::GradientPoint p(int16_t(edge.x * scale), int16_t(edge.y * scale), edge.edge);
        p.transformBy(t);
        if (overview) {
            const VC::IntPoint q = overviewOf(p.x, p.y);
            // Offsets 1 to 3 centre the block on the same +2 that plotPoint uses.
            for (int32_t dy = 1; dy <= 3; ++dy)
                for (int32_t dx = 1; dx <= 3; ++dx)
                    plotOverview(q.x + dx, q.y + dy, colour);
            continue;
        }
        // Each pixel is checked on its own, so a block at the border is cut off instead of
        // wrapping to the next row. At step 2 the nine points fall on 2 x 2 shown pixels: columns
        // 9, 10 and 11 become 4, 5 and 5.
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (insideBase(p.x + dx, p.y + dy))
                    plot(levelIndex(p.x + dx, p.y + dy), colour);
    }
}

void ImageAnnotation::MarkResults(InspBuf* buffer) {
    if (buffer == nullptr)
        return;
    // Marks are cleared before the switches are tested, so turning annotation off also removes the
    // old ones.
    if (DeviceOverlayCtrl* overlay = resultOverlay())
        overlay->ClearMarks();
    if (IsAnnotationEnabled() && GetMarkResults()) {
        const SelectedToolRef& selected = GetSelectedToolRef();
        bool rangeHighlight = IsParamPreview();
        rangeMinimum = rangeMaximum = 0;
        if (IsAreaRangePreview() && selected.type == Insp::kAreaTool) {
            rangeHighlight = true;
            AreaToolGetIntensityRange(rangeMinimum, rangeMaximum, selected.name, nullptr);
        }
        markToolResults(*buffer, rangeHighlight);
    }
    // Redraws even when nothing was marked, so that cleared marks leave the screen.
    if (host != nullptr)
        host->ImageHolder().Redraw();
}

void ImageAnnotation::markToolResults(InspBuf& buffer, bool rangeHighlight) {
    SelectedToolRef& selected = GetSelectedToolRef();
    // selected refers to the shared selection, which may be switched to the overlay's selected
    // item below. This copy puts it back, so an early return added in between would leave the
    // wrong tool selected.
    const SelectedToolRef saved = selected;
    bool restore = false;
    DeviceOverlayCtrl* overlay = resultOverlay();
    OverlayItem item;
    if (overlay != nullptr && overlay->GetSelectedItem(item) && item.toolName[0] != 0 &&
        wideStrCmp(item.toolName, selected.name) != 0) {
        SelectedToolRef::Set(selected, item.toolName, item.maskIndex, &buffer.inspection);
        restore = true;
    }
    // A selected tool is marked alone; with none selected, every result-marked item of the overlay
    // gets its turn.
    if (selected.name[0] != 0) {
        markTool(selected.name, buffer, rangeHighlight);
    } else if (overlay != nullptr) {
        // Failed tools go last, so where marks meet they show red.
        for (const bool passed : {true, false})
            for (int32_t i = 0; i < overlay->ItemCount(); ++i) {
                // A tool's masks may be items too; taking just the item for its own region marks
                // the tool once.
                const OverlayItem& each = overlay->ItemAt(i);
                if (each.IsResultMarked() && each.maskIndex == kOverlayOwnRegion &&
                    (each.passed != 0) == passed)
                    markTool(each.toolName, buffer, rangeHighlight);
            }
    }
    if (restore)
        selected = saved;
}

void ImageAnnotation::markTool(const char16_t* toolName, InspBuf& buffer, bool rangeHighlight) {
    DeviceOverlayCtrl* overlay = resultOverlay();
    OverlayItem item;
    // Red is the fallback: it also applies when there is no overlay control or it has no item for
    // the tool.
    markColour = overlay != nullptr && overlay->FindItemByName(toolName, kOverlayOwnRegion, item) &&
                         item.passed
                     ? kMarkGreen
                     : kMarkRed;
    if (!IsTolvEdition())
        return;
    ResultPainter painter(*this, buffer, nullptr, work.data());
    const Inspection& inspection = buffer.inspection;
    // The casts rely on the lookup matching the type as well as the name. The first kind found is
    // painted and the rest are not tried.
    if (auto* area = static_cast<Insp::AreaTool*>(
            inspection.findToolByNameAndType(toolName, Insp::kAreaTool)))
        painter.markArea(*area, rangeHighlight);
    else if (auto* match = static_cast<Insp::MatchTool*>(
                 inspection.findToolByNameAndType(toolName, Insp::kMatchTool)))
        painter.markMatch(*match);
    else if (auto* blemish = static_cast<Insp::BlemishTool*>(
                 inspection.findToolByNameAndType(toolName, Insp::kBlemishTool)))
        painter.markBlemish(*blemish, rangeHighlight);
    else if (auto* sort = static_cast<Insp::SortTool*>(
                 inspection.findToolByNameAndType(toolName, Insp::kSortTool)))
        painter.markSort(*sort);
}

void ImageAnnotation::MarkSortTeachPattern(const char16_t* toolName, InspBuf* buffer,
                                           uint8_t* target8, COLORVAL* target16) {
    if (buffer == nullptr)
        return;
    const auto* sort = static_cast<const Insp::SortTool*>(
        buffer->inspection.findToolByNameAndType(toolName, Insp::kSortTool));
    if (sort == nullptr)
        return;
    // The working slot holds the pattern being taught; markSort goes through the stored slots
    // instead.
    const Insp::SortPattern* taught = sort->getPattern(Insp::kWorkingSlot);
    if (taught == nullptr || !taught->target.valid)
        return;
    ResultPainter painter(*this, *buffer, target8, target16);
    // The colour comes from the inspection's own verdict, not from an overlay item as in markTool,
    // so this works without an overlay control.
    if (painter.usable())
        painter.drawTrainedPattern(taught->target, buffer->inspection.isToolPassing(sort)
                                                       ? kMarkGreen
                                                       : kMarkRed);
}

void ImageAnnotation::MarkBarcodeResults() {
    MainFrame* frame = GetMainFrame();
    InspBuf* buffer = frame != nullptr ? frame->GetCurrentInspBuf() : nullptr;
    DeviceOverlayCtrl* overlay = resultOverlay();
    if (buffer == nullptr || overlay == nullptr)
        return;
    const Inspection& inspection = buffer->inspection;
    const auto* tool =
        static_cast<const Insp::BarcodeTool*>(inspection.findToolByType(Insp::kBarcodeTool));
    if (tool == nullptr)
        return;
    const VC::IntPoint origin = inspection.getFOV().p0;
    // A failing outcome turns the boxes to the failed style only while runState is 0.
    const bool failed = inspection.InspectionOutcome != kInspPass && buffer->runState == 0;
    PackedPoint corners[Insp::CodeRegion::kCornerCount];
    // Keeps the loop within kMaxBarcodes entries even if the tool counted more.
    const int32_t count = std::min(tool->myResultBarcodeCount, Insp::kMaxBarcodes);
    for (int32_t i = 0; i < count; ++i) {
        const Insp::Barcode* code = tool->myResultBarcodes[i];
        if (code == nullptr)
            continue;
        regionCorners(code->myRegion, origin, corners);
        overlay->DrawQuad(corners, failed, false);
        // The result-marks switch governs the texts; the boxes are drawn either way.
        if (!GetMarkResults())
            continue;
        char16_t text[kBarcodeLabelUnits] = {};
        // Wide data is preferred when the code has it; otherwise the raw bytes are escaped.
        if (code->myWideData != nullptr)
            EscapeWideToText(code->myWideData, code->myDataLength, text, kBarcodeLabelUnits);
        else
            EscapeBytesToText(code->myData, code->myDataLength, text, kBarcodeLabelUnits);
        if (text[0] == 0)
            continue;
        const QuadLabelPlace place = overlay->PlaceQuadLabel(corners, text);
        // A zero budget drops the text and leaves the box. Labels count from 1, and the flag after
        // the text is off when the tool read exactly one code.
        if (place.budget != 0)
            overlay->DrawTextLabel(i + 1, place.anchor, text, tool->myResultBarcodeCount != 1,
                                   tool->myParamUnicodeEnable);
    }
    // Bad codes get a box without text, always in the failed style, and are skipped unless their
    // region is valid.
    const int32_t bad = std::min(tool->myResultBadBarcodeCount, Insp::kMaxBarcodes);
    for (int32_t i = 0; i < bad; ++i) {
        const Insp::BadBarcode* code = tool->myResultBadBarcodes[i];
        if (code == nullptr || !code->myRegion.valid)
            continue;
        regionCorners(code->myRegion, origin, corners);
        overlay->DrawQuad(corners, true, true);
    }
}
