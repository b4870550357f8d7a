// What the home screen shows of a run: each tool's overlay item, the status
// icon, the parameter slider's marks and the statistics view.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/ThingPlacement.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/IntensityPick.h"
#include "gui/setup/StoredPatterns.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "gui/setup/TestConditionScrn.h"
#include "gui/system/InspectionTimeSummaryScrn.h"
#include "gui/system/QueloStatPage.h"
#include "inspection/AreaTool.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/TestTool.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/InspectionNodes.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "vision/base/WideString.h"

namespace {

// Three numberings run side by side: loop index 0 to 9, the tool's slots 1 to 10, and overlay
// kinds counted up from kOverlayFirstSortPattern. Index 2 is slot 3 and the third kind.
constexpr int32_t kSortPatternItems = 10;
// The barcode line's status details.
constexpr int32_t kIconPlain = 0;
constexpr int32_t kIconNoRead = 1;
constexpr int32_t kIconTimedOut = 3;
constexpr int32_t kIconDataMismatch = 4;

// A missing name matches nothing, not even another missing name, so with no tool selected no tool
// counts as the selected one.
bool sameName(const char16_t* a, const char16_t* b) {
    return a != nullptr && b != nullptr && wideStrCmp(a, b) == 0;
}

// Tools keep their geometry relative to the imager window; items hold
// full-image coordinates. A window that is not valid reads as the full
// frame, as it did when the items were built.
VC::FloatPoint windowOrigin(const Inspection& inspection) {
    // The box is a local copy, so putting the full frame in its place leaves the inspection's own
    // window alone. With a window starting at (100, 40), a tool point at (10, 5) is drawn at (110,
    // 45).
    VC::IntBox box = inspection.getFOV();
    const bool full = inspection.Resolution == kFullResolution;
    // Just the one answer bit of the result is tested; other bits that may be set do not make the
    // window count as valid.
    if ((IsValidImagerWindow(box, full) & kWindowAnswerBit) == 0)
        MakeFullFrameBox(box, inspection.Resolution);
    return VC::FloatPoint(static_cast<float>(box.p0.x), static_cast<float>(box.p0.y));
}

bool holdsShape(const VC::GenericShape& shape) {
    return shape.getTypeId() != VC::kShapeTypeNil;
}

// The detail matters for a fail; a pass carries kIconPlain.
struct StatusIcon {
    bool pass;
    int32_t detail;
};

// A pass shows the pass picture; a fail the picture of its detail.
const PegBitmap* passPicture(bool pass) {
    return pass ? &kStatusPassIcon : nullptr;
}

// The barcode line's icon: a read failed for want of codes, or read the
// wrong data, or the reader ran out of time.
StatusIcon barcodeStatusIcon(const Inspection& inspection, const Insp::Tool& barcode) {
    // The outcome of the whole inspection is looked at first, so a pass gives the pass icon
    // without asking the tools. The narrower reasons are tried after it, and whatever fits none of
    // them ends as a plain fail.
    const int32_t outcome = inspection.InspectionOutcome;
    if (outcome == kInspPass)
        return {true, kIconPlain};
    const auto* test = static_cast<const Insp::TestTool*>(
        inspection.findToolByNameAndType(kTheTestToolName, Insp::kTestTool));
    if (test == nullptr)
        return {false, kIconPlain};
    // On an error outcome the barcode tool's own status decides: a time-out gets its own icon, and
    // the other statuses count as no read.
    if (outcome == kInspExpectedError || outcome == kInspUnexpectedError)
        return {false,
                barcode.myResultStatus == Insp::kToolTimedOut ? kIconTimedOut : kIconNoRead};
    // The fail reason is used when both the inspection and its test tool failed. Too low a count
    // shows as no read, differing strings as a data mismatch, and other reasons fall through to
    // the plain fail.
    if (outcome == kInspFail && test->myResultOutcome == Insp::kOutcomeFail) {
        const int32_t reason = inspection.getToolFailReason(&barcode);
        if (reason == Insp::kReasonTooLow)
            return {false, kIconNoRead};
        if (reason == Insp::kReasonStringsDiffer)
            return {false, kIconDataMismatch};
    }
    return {false, kIconPlain};
}

// A slot's best match, the first of equals; a near match only when it is
// strictly better.
struct SortCandidate {
    // An index of -1 means nothing was found. The quality also starts at -1, so that a near match
    // of quality 0 still beats an empty slot.
    int32_t index = -1;
    bool nearMatch = false;
    int32_t quality = -1;
};

// With a match of 80 and a near match of 80 the match is kept; a near match of 85 would replace
// it. The index refers to matches or nearMatches depending on nearMatch, so the two must be passed
// on together.
SortCandidate bestCandidate(const Insp::SortResultSet& results, bool withNearMatches) {
    SortCandidate best;
    const int32_t index = VC::bestIndex(results.matches);
    if (index >= 0)
        best = {index, false, results.matches[index].quality};
    const int32_t nearIndex = withNearMatches ? VC::bestIndex(results.nearMatches) : -1;
    if (nearIndex >= 0 && results.nearMatches[nearIndex].quality > best.quality)
        best = {nearIndex, true, results.nearMatches[nearIndex].quality};
    return best;
}

} // namespace

// ---- the result refresh ---------------------------------------------------------

void HomeScreen::UpdateOverlaysFromResults(InspBuf* buffer) {
    // A caller may have no active buffer, as ReturnHome can; the overlays then stay as they are.
    if (buffer != nullptr)
        UpdateOverlaysFromResults(*buffer);
}

// Walks the inspection's linked list of tools and hands each one to the method for its type, which
// writes the results into the overlay items. The statistics view and the focus text follow once,
// after the last tool.
void HomeScreen::UpdateOverlaysFromResults(InspBuf& buffer) {
    // The label is emptied before the loop because the match and sort updates set it again when
    // they have a tool to name. Clearing it later would wipe that out.
    overlay->SetToolLabel(u"");
    removePendingLine();
    const Inspection& inspection = buffer.inspection;
    for (const Insp::Tool* tool = inspection.firstTool; tool != nullptr; tool = tool->next) {
        switch (tool->getToolType()) {
        case Insp::kAreaTool:
            UpdateAreaOverlay(inspection, *tool);
            break;
        case Insp::kLocateTool:
            UpdateLocateOverlay(inspection, *tool);
            break;
        case Insp::kMatchTool:
            UpdateMatchOverlay(inspection, *tool);
            break;
        case Insp::kBlemishTool:
            UpdateBlemishOverlay(inspection, *tool);
            break;
        case Insp::kTestTool:
            // On the Marq product line the test tool leaves the icon alone. Elsewhere it sets a
            // plain pass or fail, and if the list also holds a barcode tool, the later of the two
            // in the list sets the icon last.
            if (!IsMarqProductLine())
                screens.statusBar->SetIcon(passPicture(inspection.InspectionOutcome == kInspPass),
                                           kIconPlain);
            break;
        case Insp::kBarcodeTool:
            UpdateBarcodeStatus(buffer, *inspection.findToolByType(Insp::kBarcodeTool));
            break;
        case Insp::kSortTool:
            UpdateSortOverlays(inspection, *tool);
            break;
        default:
            break;
        }
    }
    // This ends in redrawMainFrame, so it has to follow the loop: by then the items hold this
    // run's results.
    RefreshStatView();
    if (focusLineShown)
        UpdateFocusText();
}

// The pending line is up until the first run after it: that run's results
// belong to the new inspection.
void HomeScreen::removePendingLine() {
    // The management screen's list is updated just when that screen is visible in mode 0. A second
    // call in the same refresh, as from UpdateBarcodeStatus, finds the line gone and merely clears
    // the flag again.
    if (isAttached(pendingLine)) {
        takeOff(pendingLine);
        if (screens.inspectionManagementScrn->IsVisible() &&
            screens.inspectionManagementScrn->mode == 0)
            screens.inspectionManagementScrn->UpdateList();
    }
    pendingShown = false;
}

// Compares names, not addresses: the tool belongs to the inspection in the result buffer, while
// the selection is kept as a reference with a name.
bool HomeScreen::isSelectedTool(const Insp::Tool& tool) const {
    return sameName(GetSelectedToolRef().name, tool.name);
}

int32_t HomeScreen::SliderMode() const {
    return screens.sliderWindow->Mode();
}

// The slider has a coarse and a zoomed scale. Both are cleared and marked alike, so switching
// between them shows the same marks. With no zoom slider up there is nothing to do.
void HomeScreen::clearSliderMarks() {
    ZoomSliderCtrl* zoom = screens.sliderWindow->ZoomSlider();
    if (zoom == nullptr)
        return;
    ClearSliderMarks(0, zoom->Coarse());
    ClearSliderMarks(0, zoom->Zoomed());
}

void HomeScreen::addSliderMark(int32_t value) {
    ZoomSliderCtrl* zoom = screens.sliderWindow->ZoomSlider();
    if (zoom == nullptr)
        return;
    zoom->Coarse()->AddMark(value);
    zoom->Zoomed()->AddMark(value);
}

// The marks become the values, each raised by `added`.
void HomeScreen::setSliderMarks(const int32_t* values, int32_t count, int32_t added) {
    // The old marks go first, so a count of 0 leaves the slider empty. Values 4 and 9 with an
    // `added` of 1 give marks at 5 and 10.
    clearSliderMarks();
    for (int32_t i = 0; i < count; ++i)
        addSliderMark(values[i] + added);
}

// Shared by the area and blemish tools, whose items are drawn alike: the region first, then the
// count for the test condition screen, then the masks. The early return for a region without masks
// must stay after the count.
void HomeScreen::updateRegionOverlay(const Inspection& inspection, const Insp::Tool& tool,
                                     const VC::MaskedGenericShape& relocated,
                                     const VC::MaskedGenericShape& reference, int32_t count) {
    const VC::FloatPoint origin = windowOrigin(inspection);
    const float dx = origin.x;
    const float dy = origin.y;
    // A region relocated mostly out of the image is drawn where it was taught.
    const bool useRelocated =
        holdsShape(relocated.primary) && tool.myResultStatus != Insp::kToolRoiOutOfBounds;
    OverlayItem item;
    // The item is a local copy, so nothing changes on the overlay until UpdateItemByName writes it
    // back. If the tool has no item of its own, the region is skipped but the count and masks are
    // still handled.
    if (overlay->FindItemByName(tool.name, kOverlayOwnRegion, item)) {
        item.FromMaskedShape(useRelocated ? relocated : reference, dx, dy);
        item.relocated = useRelocated ? 1 : 0;
        item.passed = inspection.isToolPassing(&tool) ? 1 : 0;
        overlay->UpdateItemByName(tool.name, kOverlayOwnRegion, item);
    }
    if (isSelectedTool(tool) && screens.testConditionScrn->IsVisible())
        screens.testConditionScrn->SetCountValue(count);
    if (!relocated.hasMasks())
        return;
    // Mask items are found by the tool's name and the mask's index, and are changed in place
    // through the pointer, with no write-back. An index without a shape is passed over and its
    // item keeps what it had.
    for (int32_t i = 0; i < VC::kMaskCount; ++i) {
        if (!holdsShape(relocated.masks[i]))
            continue;
        if (OverlayItem* mask = overlay->FindItemPtr(tool.name, i))
            mask->FromShape(relocated.masks[i], dx, dy);
    }
}

void HomeScreen::UpdateAreaOverlay(const Inspection& inspection, const Insp::Tool& tool) {
    const auto& area = static_cast<const Insp::AreaTool&>(tool);
    updateRegionOverlay(inspection, tool, area.myResultTransformedROI, area.myParamROI,
                        area.myResultBlobCount);
    if (!isSelectedTool(tool))
        return;
    // Each blob's area becomes a mark, so the user can set the range against the blobs this run
    // found. They go in unshifted, unlike the blemish values.
    if (SliderMode() == kSliderAreaRange)
        setSliderMarks(area.myResultAllBlobAreas.elements, area.myResultAllBlobAreas.count, 0);
    // The histogram is filled again with each run while the preview is on, so that it follows the
    // current image.
    if (IsAreaRangePreview() && SliderMode() == kSliderIntensityRange)
        FillIntensityHistogram(screens.sliderWindow);
}

void HomeScreen::UpdateBlemishOverlay(const Inspection& inspection, const Insp::Tool& tool) {
    const auto& blemish = static_cast<const Insp::BlemishTool&>(tool);
    updateRegionOverlay(inspection, tool, blemish.myResultTransformedROI, blemish.myParamROI,
                        blemish.myResultPixelCount);
    // The slider shows the values of the selected tool. Without this return, a second blemish tool
    // in the list would replace its marks.
    if (!isSelectedTool(tool))
        return;
    // The sliders count from 1.
    if (SliderMode() == kSliderEdgeLengthRange)
        setSliderMarks(blemish.myResultSegmentSizes.elements, blemish.myResultSegmentSizes.count,
                       1);
    else if (SliderMode() == kSliderBlemishCountRange)
        setSliderMarks(&blemish.myResultPixelCount, 1, 1);
}

// Goes by the tool's name, since each of the two known names has an overlay kind of its own. A
// locate tool with another name is left undrawn.
void HomeScreen::UpdateLocateOverlay(const Inspection& inspection, const Insp::Tool& tool) {
    int32_t kind = 0;
    if (sameName(tool.name, kTheLocate1ToolName))
        kind = kOverlayLocate1Path;
    else if (sameName(tool.name, kTheLocate2ToolName))
        kind = kOverlayLocate2Path;
    else
        return;
    const auto& locate = static_cast<const Insp::LocateTool&>(tool);
    const VC::FloatPoint origin = windowOrigin(inspection);
    const float dx = origin.x;
    const float dy = origin.y;
    OverlayItem item;
    // The stored item is read first, so the fields not set below keep their values when it is
    // written back.
    overlay->FindItem(kind, kOverlayOwnRegion, item);
    item.shapeKind = kOverlayLine;

    VC::GenericPath path;
    locate.getResultTransformedPath(path);
    // The path found in this run is drawn when there is one and the tool's region was not out of
    // bounds; otherwise the line is drawn as it was taught and marked as not relocated.
    if (path.getTypeId() != VC::GenericPath::kNilPath &&
        tool.myResultStatus != Insp::kToolRoiOutOfBounds) {
        item.FromPath(path, dx, dy);
        item.relocated = 1;
        item.refPoint = VC::FloatPoint(locate.myResultAnchor.location.x + dx,
                                       locate.myResultAnchor.location.y + dy);
        item.refAngle = locate.myResultAnchor.angle;
    } else {
        item.FromPath(locate.myParamPath, dx, dy);
        item.relocated = 0;
        item.refPoint = locate.myParamReferenceAnchor.location;
        item.refAngle = locate.myParamReferenceAnchor.angle;
    }

    // Separate from the choice of path above: a run may have a transformed path and still not have
    // found its edge. The edge mark then stays hidden and the item shows as failed.
    const bool found = tool.myResultStatus == Insp::kToolOk;
    item.passed = found ? 1 : 0;
    item.edgeMarkShown = found ? 1 : 0;
    if (found) {
        VC::Transition edge;
        locate.getResultTransition(edge);
        // The edge is marked at the result anchor, moved from window to full-image coordinates: an
        // anchor at (12, 30) in a window starting at (100, 50) gives (112, 80). The angle comes
        // from the transition instead.
        item.edgePoint = VC::FloatPoint(locate.myResultAnchor.location.x + dx,
                                        locate.myResultAnchor.location.y + dy);
        item.edgeAngle = edge.angleInImage;
    }
    // Here the angle field serves as a switch: 1 when the tool passes on rotation as well as
    // translation, otherwise 0.
    item.angle = locate.myParamRelocationType == Insp::kRotationAndTranslation ? 1.0f : 0.0f;
    overlay->UpdateItem(kind, item);
}

void HomeScreen::UpdateMatchOverlay(const Inspection& inspection, const Insp::Tool& tool) {
    const auto& match = static_cast<const Insp::MatchTool&>(tool);
    OverlayItem item;
    overlay->FindItemByName(tool.name, kOverlayOwnRegion, item);
    if (!holdsShape(match.myParamPatternROI.primary) ||
        tool.myResultStatus == Insp::kToolRoiOutOfBounds) {
        const VC::FloatPoint origin = windowOrigin(inspection);
        item.FromMaskedShape(match.myParamPatternROI, origin.x, origin.y);
    }
    item.relocated = 0;
    // Names the tool whose pattern is invalid. The label was emptied at the start of the refresh,
    // so it goes away once a run has no such tool.
    if (tool.myResultStatus == Insp::kToolInvalidPattern)
        overlay->SetToolLabel(tool.name);
    // A tool that timed out is shown as failed, whatever isToolPassing says of it.
    item.passed = tool.myResultStatus != Insp::kToolTimedOut && inspection.isToolPassing(&tool);
    overlay->teachStatusShown = 0;
    overlay->UpdateItemByName(tool.name, kOverlayOwnRegion, item);

    if (!isSelectedTool(tool))
        return;
    if (screens.testConditionScrn->IsVisible())
        screens.testConditionScrn->SetCountValue(match.myResultMatchCount);
    const bool percentMatch = SliderMode() == kSliderPercentMatch;
    if (percentMatch) {
        clearSliderMarks();
        for (int32_t i = 0; i < match.myResultMatches.count; ++i)
            addSliderMark(match.myResultMatches[i].quality);
        // A near match gets a mark when it is strictly above this floor. Were the margin 10 and
        // the threshold 70, a quality of 61 would be marked and one of 60 left out.
        const int32_t floor = match.myParamMatchQualityThreshold - kNearMatchMargin;
        for (int32_t i = 0; i < match.myResultNearMatches.count; ++i)
            if (match.myResultNearMatches[i].quality > floor)
                addSliderMark(match.myResultNearMatches[i].quality);
    }
    // Reached for the selected tool alone, so other match tools do not switch this setting.
    SetShowAllMatches(percentMatch);
}

void HomeScreen::UpdateSortOverlays(const Inspection& inspection, const Insp::Tool& tool) {
    const auto& sort = static_cast<const Insp::SortTool&>(tool);
    const bool passed = inspection.isToolPassing(&tool);
    OverlayItem item;
    if (overlay->FindItemByName(tool.name, kOverlayOwnRegion, item)) {
        item.passed = passed ? 1 : 0;
        overlay->UpdateItemByName(tool.name, kOverlayOwnRegion, item);
    }
    const bool percentMatch = SliderMode() == kSliderPercentMatch;
    // Cleared once here, because the loop below adds marks slot by slot; clearing inside it would
    // leave just the last slot's marks.
    if (percentMatch)
        clearSliderMarks();
    SetShowAllMatches(percentMatch);

    // While stored patterns are browsed the pattern items are left untouched, and at most the
    // label is set.
    if (screens.storedPatterns->mode == kStoredPatternsBrowse) {
        if (IsHomeLayoutState(layoutState) || screens.storedPatternsScrn->teachStarted)
            overlay->SetToolLabel(tool.name);
    } else {
        // Needs a pass of its own: whether near matches count depends on all ten slots, and must
        // be known before the first one is drawn.
        bool matched = false;
        for (int32_t i = 0; i < kSortPatternItems; ++i) {
            const Insp::SortResultSet* results = sort.getResultSet(i + 1);
            matched = matched || (results != nullptr && results->matches.count > 0);
        }
        // If slot 3 has a match and slot 5 just a near match, slot 3 alone is drawn. If no slot
        // has a match, the near matches are drawn instead. With the percent match slider up they
        // are let in either way, as the user is then setting the threshold.
        const bool withNearMatches = percentMatch || !matched;
        const VC::FloatPoint origin = windowOrigin(inspection);
        const float dx = origin.x;
        const float dy = origin.y;
        bool anyShown = false;
        for (int32_t i = 0; i < kSortPatternItems; ++i) {
            const int32_t kind = kOverlayFirstSortPattern + i;
            const Insp::SortResultSet* results = sort.getResultSet(i + 1);
            const SortCandidate best =
                results != nullptr ? bestCandidate(*results, withNearMatches) : SortCandidate();
            OverlayItem pattern;
            overlay->FindItem(kind, kOverlayOwnRegion, pattern);
            // A slot with no result set, or with nothing to show, ends here. Its item must be
            // written back as hidden, or the pattern drawn for an earlier run would stay up.
            if (best.index < 0) {
                pattern.shown = 0;
                pattern.passed = 0;
                overlay->UpdateItem(kind, pattern);
                continue;
            }
            anyShown = true;
            overlay->SetItemEnabledByKind(kind, true);
            VC::MaskedGenericShape region;
            // The item is read again after SetItemEnabledByKind, so the write-back does not put an
            // older copy over what that call changed. The region asked for must be the one
            // bestCandidate chose, hence both its index and its nearMatch flag.
            if (sort.getPattern(i + 1) != nullptr &&
                sort.getMatchROI(i + 1, best.index, best.nearMatch, region) == Insp::kToolOk &&
                overlay->FindItem(kind, kOverlayOwnRegion, pattern)) {
                pattern.FromMaskedShape(region, dx, dy);
                pattern.passed = passed ? 1 : 0;
                pattern.relocated = 1;
                overlay->UpdateItem(kind, pattern);
                imageView->markFlag = true;
            }
            if (!percentMatch)
                continue;
            // `results` cannot be null at this point, since a null set gives an index of -1 and
            // has already moved on to the next slot.
            for (int32_t m = 0; m < results->matches.count; ++m)
                addSliderMark(results->matches[m].quality);
            for (int32_t m = 0; withNearMatches && m < results->nearMatches.count; ++m)
                addSliderMark(results->nearMatches[m].quality);
        }
        // For the selected tool this replaces the setting made before the loop: all matches are
        // shown as well when no slot had a real match.
        if (isSelectedTool(tool))
            SetShowAllMatches(percentMatch || !matched);

        OverlayItem region;
        overlay->FindItem(kOverlaySortRegion, kOverlayOwnRegion, region);
        // The search region stands in when no pattern could be shown, so the user still sees where
        // the tool looks. A logged frame goes without it.
        if (anyShown || logView) {
            region.shown = 0;
        } else {
            VC::GenericShape box;
            SortToolApplyRoi(box, inspection.Resolution == kFullResolution);
            region.FromShape(box, dx, dy);
            region.shown = 1;
            if (IsHomeLayoutState(layoutState))
                overlay->SetToolLabel(tool.name);
        }
        overlay->UpdateItem(kOverlaySortRegion, region);
    }
    // Comes after the pattern and region items have been written, so they appear together.
    overlay->Redraw();
    overlay->teachStatusShown = 0;
}

void HomeScreen::UpdateBarcodeStatus(const InspBuf& buffer, const Insp::Tool& tool) {
    removePendingLine();
    // The icon comes from the inspection's outcome, while the count below comes from the tool
    // itself. An inspection can thus fail with codes read.
    const StatusIcon icon = barcodeStatusIcon(buffer.inspection, tool);
    screens.statusBar->SetIcon(passPicture(icon.pass), icon.detail);
    overlay->teachStatusShown = 0;
    const auto& barcode = static_cast<const Insp::BarcodeTool&>(tool);
    // A logged frame's codes are not those the viewer compares.
    if (isAttached(screens.barcodeDataCompareScrn) && !logView) {
        screens.barcodeDataCompareScrn->SelectResult(barcode.myParamNumBarcodesToLookFor);
        screens.barcodeDataCompareScrn->SetFrameNumber(buffer.inspection.InspFrameNumber);
    }
    // Outside the log view check, so the count is set for a logged frame too.
    screens.barcodeCountScrn->SetReadCountValue(barcode.myResultBarcodeCount);
}

// ---- the statistics view ---------------------------------------------------------

void HomeScreen::ShowStatPage(bool show) {
    // Hiding does not touch layoutState. The next refresh brings the page back if the state is
    // still the statistics one.
    if (show) {
        ShowStatisticsView();
        return;
    }
    takeStatPageOff();
    if (IsHomeLayoutState(layoutState))
        setHomeHelp();
    takeOff(resetButton);
}

// At most one view is brought up to date, by precedence: the inspection details, then the time
// summary. The data compare and help screens, when visible, keep the statistics page from coming
// up over them.
void HomeScreen::ShowStatisticsView() {
    if (screens.inspDetailsWnd->IsVisible()) {
        screens.inspDetailsWnd->Refresh();
        return;
    }
    if (screens.inspectionTimeSummaryScrn->IsVisible()) {
        RefreshInspectionTimeSummary();
        return;
    }
    if (screens.barcodeDataCompareScrn->IsVisible() || screens.helpWindow->IsVisible())
        return;
    // The page gets its content before it is added to the frame. It is added just when not yet
    // visible, so repeated runs do not add it again, and not while the management screen has a
    // parent.
    screens.queloStatPage->ShowPage();
    MainFrame* frame = GetMainFrame();
    if (frame != nullptr && !screens.queloStatPage->IsVisible() &&
        screens.inspectionManagementScrn->Parent() == nullptr)
        frame->Add(screens.queloStatPage);
}

// Runs at the end of each result refresh and so also tidies up: when the layout has left the
// statistics state, the page still on screen comes off along with its reset button, and the home
// help returns.
void HomeScreen::RefreshStatView() {
    if (layoutState == kHomeStatisticsState) {
        ShowStatisticsView();
    } else if (isAttached(screens.queloStatPage)) {
        takeStatPageOff();
        setHomeHelp();
        takeOff(resetButton);
    }
    redrawMainFrame();
}

void HomeScreen::ShowResetButton(bool shown) {
    if (shown)
        putOn(this, resetButton);
    else
        takeOff(resetButton);
}

// The figures are refreshed even with the page off the screen, so they are current when it is next
// shown. Drawing is skipped unless the page has a parent.
void HomeScreen::RefreshStatPage() {
    screens.queloStatPage->Refresh();
    if (screens.queloStatPage->Parent() == nullptr)
        return;
    ShowStatisticsView();
    screens.queloStatPage->Invalidate();
    screens.queloStatPage->Redraw();
}
