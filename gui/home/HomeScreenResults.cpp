// What the home screen shows of a run: each tool's overlay item, the status
// icon, the parameter slider's marks and the statistics view. Also the texts
// of the edge lines, the zoom steps, the edge controls around a touch edit
// and the reaction to an external product change.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/OutputSignalMapScrn.h"
#include "gui/home/DisplayInspDetailsWnd.h"
#include "gui/home/ThingPlacement.h"
#include "gui/setup/BarcodeCountScrn.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/IntensityPick.h"
#include "gui/setup/SortPatternEditScrn.h"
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
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/InspectionNodes.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/screen/WideText.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "vision/base/WideString.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr uint16_t kSidFocus = 718;
constexpr uint16_t kSidPending = 1292;
constexpr uint16_t kSidWaitingForTrigger = 1699;
constexpr uint16_t kSidDragCancelledByProductChange = 681;
constexpr uint16_t kSidSavedBeforeProductChange = 682;
constexpr uint16_t kSidHomeAfterProductChange = 683;

constexpr int32_t kNameButtonUnits = 14;
constexpr uint16_t kNameButtonFlags = 128;
constexpr COLORVAL kNameButtonText = 0xFFFF;
constexpr int32_t kMaxZoom = 16;
constexpr int32_t kSortPatternItems = 10;

// The barcode line's status details.
constexpr int32_t kIconPlain = 0;
constexpr int32_t kIconNoRead = 1;
constexpr int32_t kIconTimedOut = 3;
constexpr int32_t kIconDataMismatch = 4;

bool sameName(const char16_t* a, const char16_t* b) {
    return a != nullptr && b != nullptr && wideStrCmp(a, b) == 0;
}

bool isPatternToolSelected() {
    const int32_t type = GetSelectedToolRef().type;
    return type == Insp::kMatchTool || type == Insp::kSortTool;
}

// Tools keep their geometry relative to the imager window; items hold
// full-image coordinates. A window that is not valid reads as the full
// frame, as it did when the items were built.
VC::FloatPoint windowOrigin(const Inspection& inspection) {
    VC::IntBox box = inspection.getFOV();
    const bool full = inspection.Resolution == kFullResolution;
    if ((IsValidImagerWindow(box, full) & kWindowAnswerBit) == 0)
        MakeFullFrameBox(box, inspection.Resolution);
    return VC::FloatPoint(static_cast<float>(box.p0.x), static_cast<float>(box.p0.y));
}

bool holdsShape(const VC::GenericShape& shape) {
    return shape.getTypeId() != VC::kShapeTypeNil;
}

struct StatusIcon {
    bool pass;
    int32_t detail;
};

// The barcode line's icon: a read failed for want of codes, or read the
// wrong data, or the reader ran out of time.
StatusIcon barcodeStatusIcon(const Inspection& inspection, const Insp::Tool& barcode) {
    const int32_t outcome = inspection.InspectionOutcome;
    if (outcome == kInspPass)
        return {true, kIconPlain};
    const auto* test = static_cast<const Insp::TestTool*>(
        inspection.findToolByNameAndType(kTheTestToolName, Insp::kTestTool));
    if (test == nullptr)
        return {false, kIconPlain};
    if (outcome == kInspExpectedError || outcome == kInspUnexpectedError)
        return {false,
                barcode.myResultStatus == Insp::kToolTimedOut ? kIconTimedOut : kIconNoRead};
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
    int32_t index = -1;
    bool nearMatch = false;
    int32_t quality = -1;
};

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
    if (buffer != nullptr)
        UpdateOverlaysFromResults(*buffer);
}

void HomeScreen::UpdateOverlaysFromResults(InspBuf& buffer) {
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
            if (!IsMarqProductLine())
                screens.statusBar->SetIcon(inspection.InspectionOutcome == kInspPass, kIconPlain);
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
    RefreshStatView();
    if (focusLineShown)
        UpdateFocusText();
}

// The pending line is up until the first run after it: that run's results
// belong to the new inspection.
void HomeScreen::removePendingLine() {
    if (isAttached(pendingLine)) {
        takeOff(pendingLine);
        if (screens.inspectionManagementScrn->IsVisible() &&
            screens.inspectionManagementScrn->mode == 0)
            screens.inspectionManagementScrn->UpdateList();
    }
    pendingShown = false;
}

bool HomeScreen::isSelectedTool(const Insp::Tool& tool) const {
    return sameName(GetSelectedToolRef().name, tool.name);
}

int32_t HomeScreen::SliderMode() const {
    return screens.sliderWindow->Mode();
}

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
    clearSliderMarks();
    for (int32_t i = 0; i < count; ++i)
        addSliderMark(values[i] + added);
}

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
    if (SliderMode() == kSliderAreaRange)
        setSliderMarks(area.myResultAllBlobAreas.elements, area.myResultAllBlobAreas.count, 0);
    if (IsAreaRangePreview() && SliderMode() == kSliderIntensityRange)
        FillIntensityHistogram(screens.sliderWindow);
}

void HomeScreen::UpdateBlemishOverlay(const Inspection& inspection, const Insp::Tool& tool) {
    const auto& blemish = static_cast<const Insp::BlemishTool&>(tool);
    updateRegionOverlay(inspection, tool, blemish.myResultTransformedROI, blemish.myParamROI,
                        blemish.myResultPixelCount);
    if (!isSelectedTool(tool))
        return;
    // The sliders count from 1.
    if (SliderMode() == kSliderEdgeLengthRange)
        setSliderMarks(blemish.myResultSegmentSizes.elements, blemish.myResultSegmentSizes.count,
                       1);
    else if (SliderMode() == kSliderBlemishCountRange)
        setSliderMarks(&blemish.myResultPixelCount, 1, 1);
}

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
    overlay->FindItem(kind, kOverlayOwnRegion, item);
    item.shapeKind = kOverlayLine;

    VC::GenericPath path;
    locate.getResultTransformedPath(path);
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

    const bool found = tool.myResultStatus == Insp::kToolOk;
    item.passed = found ? 1 : 0;
    item.edgeMarkShown = found ? 1 : 0;
    if (found) {
        VC::Transition edge;
        locate.getResultTransition(edge);
        item.edgePoint = VC::FloatPoint(locate.myResultAnchor.location.x + dx,
                                        locate.myResultAnchor.location.y + dy);
        item.edgeAngle = edge.angleInImage;
    }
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
    if (tool.myResultStatus == Insp::kToolInvalidPattern)
        overlay->SetToolLabel(tool.name);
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
        const int32_t floor = match.myParamMatchQualityThreshold - kNearMatchMargin;
        for (int32_t i = 0; i < match.myResultNearMatches.count; ++i)
            if (match.myResultNearMatches[i].quality > floor)
                addSliderMark(match.myResultNearMatches[i].quality);
    }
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
    if (percentMatch)
        clearSliderMarks();
    SetShowAllMatches(percentMatch);

    if (screens.storedPatterns->mode == kStoredPatternsBrowse) {
        if (IsHomeLayoutState(layoutState) || screens.storedPatternsScrn->teachStarted)
            overlay->SetToolLabel(tool.name);
    } else {
        bool matched = false;
        for (int32_t i = 0; i < kSortPatternItems; ++i) {
            const Insp::SortResultSet* results = sort.getResultSet(i + 1);
            matched = matched || (results != nullptr && results->matches.count > 0);
        }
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
            if (best.index < 0) {
                pattern.shown = 0;
                pattern.passed = 0;
                overlay->UpdateItem(kind, pattern);
                continue;
            }
            anyShown = true;
            overlay->SetItemEnabledByKind(kind, true);
            VC::MaskedGenericShape region;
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
            for (int32_t m = 0; m < results->matches.count; ++m)
                addSliderMark(results->matches[m].quality);
            for (int32_t m = 0; withNearMatches && m < results->nearMatches.count; ++m)
                addSliderMark(results->nearMatches[m].quality);
        }
        if (isSelectedTool(tool))
            SetShowAllMatches(percentMatch || !matched);

        OverlayItem region;
        overlay->FindItem(kOverlaySortRegion, kOverlayOwnRegion, region);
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
    overlay->Redraw();
    overlay->teachStatusShown = 0;
}

void HomeScreen::UpdateBarcodeStatus(const InspBuf& buffer, const Insp::Tool& tool) {
    removePendingLine();
    const StatusIcon icon = barcodeStatusIcon(buffer.inspection, tool);
    screens.statusBar->SetIcon(icon.pass, icon.detail);
    overlay->teachStatusShown = 0;
    const auto& barcode = static_cast<const Insp::BarcodeTool&>(tool);
    // A logged frame's codes are not those the viewer compares.
    if (isAttached(screens.barcodeDataCompareScrn) && !logView) {
        screens.barcodeDataCompareScrn->SelectResult(barcode.myParamNumBarcodesToLookFor);
        screens.barcodeDataCompareScrn->SetFrameNumber(buffer.inspection.InspFrameNumber);
    }
    screens.barcodeCountScrn->SetReadCountValue(barcode.myResultBarcodeCount);
}

// ---- the statistics view ---------------------------------------------------------

void HomeScreen::ShowStatPage(bool show) {
    if (show) {
        ShowStatisticsView();
        return;
    }
    takeStatPageOff();
    if (IsHomeLayoutState(layoutState))
        setHomeHelp();
    takeOff(resetButton);
}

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
    screens.queloStatPage->ShowPage();
    MainFrame* frame = GetMainFrame();
    if (frame != nullptr && !screens.queloStatPage->IsVisible() &&
        screens.inspectionManagementScrn->Parent() == nullptr)
        frame->Add(screens.queloStatPage);
}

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

void HomeScreen::RefreshStatPage() {
    screens.queloStatPage->Refresh();
    if (screens.queloStatPage->Parent() == nullptr)
        return;
    ShowStatisticsView();
    screens.queloStatPage->Invalidate();
    screens.queloStatPage->Redraw();
}

// ---- the edge lines' texts -------------------------------------------------------

void HomeScreen::UpdateFocusText() {
    char16_t text[64] = {};
    AppendBounded(text, 64, LookupSidText(kSidFocus));
    AppendBounded(text, 64, u" : ");
    MainFrame* frame = GetMainFrame();
    const VC::GrayImage* image = frame != nullptr ? frame->GetCurrentImage() : nullptr;
    uint16_t focus = 0;
    if (image != nullptr && ComputeFocusNumber(*image, focus) == 0) {
        const std::string number = std::to_string(focus);
        AppendBounded(text, 64, std::u16string(number.begin(), number.end()).c_str());
    } else {
        AppendBounded(text, 64, u"?");
    }
    focusLine->DataSet(text);
    redrawMainFrame();
}

const std::u16string& HomeScreen::FocusText() const {
    return focusLine->Text();
}

void HomeScreen::UpdateInspectionNameButton(bool show) {
    if (inspectionNameButton == nullptr)
        return;
    if (!show || logView) {
        takeOff(inspectionNameButton);
        redrawMainFrame();
        return;
    }
    char16_t name[kInspNameUnits] = {};
    if (InspGetNameA(name, nullptr) != kInspAccessOk)
        return;
    TruncateWithDots(name, kNameButtonUnits);
    inspectionNameButton->SetTextStrings(name, nullptr);
    inspectionNameButton->SetLeftStyle(kNameButtonText, HasWideChars(name) && WideFont() != nullptr
                                                            ? WideFont()
                                                            : &kLatinFont17);
    inspectionNameButton->SetLeftFlags(kNameButtonFlags);
    BeginDraw();
    putOn(this, inspectionNameButton);
    EndDraw();
}

void HomeScreen::ShowPendingInspection(bool show) {
    if (show && !logView) {
        pendingShown = true;
        char16_t name[kInspNameUnits] = {};
        const int32_t slot = GetInspectionList().GetSlotOf(nullptr);
        if (InspGetNameBySlotA(name, slot) != kInspAccessOk)
            wideStrFromAscii(name, "UnKnown");
        pendingLine->SetFont(HasWideChars(name) && WideFont() != nullptr ? WideFont()
                                                                           : &kLatinFont12);
        // A translation of any length must stay within the line's buffer.
        const int32_t units = int32_t(std::size(pendingText));
        pendingText[0] = u'\0';
        AppendBounded(pendingText, units, LookupSidText(kSidPending));
        AppendBounded(pendingText, units, u": \"");
        AppendBounded(pendingText, units, name);
        AppendBounded(pendingText, units, u"\"");
        pendingLine->DataSet(pendingText);
        putOn(this, pendingLine);
    } else {
        takeOff(pendingLine);
    }
    if (screens.inspectionManagementScrn->IsVisible() &&
        screens.inspectionManagementScrn->mode == 0)
        screens.inspectionManagementScrn->UpdateList();
}

void HomeScreen::ShowWaitingForTrigger() {
    if (logView) {
        takeOff(pendingLine);
        return;
    }
    putOn(this, pendingLine);
    pendingLine->DataSet(LookupSidText(kSidWaitingForTrigger));
    BeginDraw();
    pendingLine->Draw();
    redrawMainFrame();
    EndDraw();
}

void HomeScreen::ShowSortPatternName(int32_t patternNumber) {
    const Insp::SortPattern* pattern =
        SortToolGetPattern(patternNumber, GetSelectedToolRef().name, nullptr);
    if (pattern == nullptr)
        return;
    screens.statusBar->MessageLine()->DataSet(pattern->name);
    putOn(this, screens.statusBar);
    screens.statusBar->Invalidate();
    screens.statusBar->Draw();
    statusNormal = false;
}

// ---- zoom ------------------------------------------------------------------------

void HomeScreen::ZoomIn() {
    const int32_t zoom = imageView->GetZoom();
    if (zoom >= kMaxZoom)
        return;
    // A large window already enlarges a full-resolution image three times.
    if (imageView->IsFullResolution() && DisplayScale() >= 3 && zoom >= 2)
        return;
    setZoomStep(zoom == 0 ? 1 : zoom * 2);
}

void HomeScreen::ZoomOut() {
    const int32_t zoom = imageView->GetZoom();
    if (zoom <= 0 || (DisplayScale() >= 2 && zoom == 1))
        return;
    int32_t level = zoom == 1 ? 0 : zoom / 2;
    if (imageView->IsFullResolution() && DisplayScale() >= 2 && level < 2)
        level = 2;
    setZoomStep(level);
}

void HomeScreen::setZoomStep(int32_t level) {
    imageView->SetZoom(level);
    SetZoomLabel(level);
    UpdateZoomButtons(level);
}

void HomeScreen::SetZoomLabel(int32_t level) {
    const std::string text = std::to_string(level) + " x";
    zoomLabel->DataSet(std::u16string(text.begin(), text.end()).c_str());
    putOn(this, zoomLabel);
}

// The button that cannot go further shows pressed.
void HomeScreen::UpdateZoomButtons(int32_t level) {
    overlay->StopMessageTimer();
    imageView->RenderImage(0, 0);
    imageView->markFlag = true;
    zoomOutButton->SetReleasedBitmap(level == 0 ? &kZoomOutButtonPressed : &kZoomOutButton);
    zoomInButton->SetReleasedBitmap(level == kMaxZoom ? &kZoomInButtonPressed : &kZoomInButton);
    zoomInButton->Redraw();
    zoomOutButton->Redraw();
    overlay->Redraw();
}

// ---- the edge controls around a touch edit ---------------------------------------

void HomeScreen::SetHomeControlsVisible(bool visible) {
    if (FindLayoutRow(layoutState) == nullptr)
        return;
    BeginDraw();
    if (visible)
        restoreEdgeControls();
    else
        hideEdgeControls();
    EndDraw();
}

void HomeScreen::hideEdgeControls() {
    for (int32_t id : FindLayoutRow(layoutState)->pane)
        if (id != 0)
            takeOff(Control(static_cast<uint16_t>(id)));
    screens.statusBar->SetVisible(false);
    if (layoutState == kRoiEditState && isPatternToolSelected()) {
        takeOff(teachButton);
        takeOff(saveButton);
    }
    HideZoomControls();
    UpdateInspectionNameButton(false);
    takeOff(addMaskButton);
    takeOff(deleteMaskButton);
    takeOff(shapeButton);
    // Only the region being moved stays drawn; the chosen mode comes back
    // when the edit ends.
    overlay->SetVisibility(kShowSelectedTool);
}

void HomeScreen::restoreEdgeControls() {
    SetLayoutState(layoutState, 1);
    screens.statusBar->SetVisible(true);
    if (!liveOverlay->editMode && layoutState != kHomeStatisticsState)
        ShowZoomControls();
    if (layoutState == kRoiEditState && isPatternToolSelected()) {
        putOn(this, teachButton);
        if (saveOffered)
            putOn(this, saveButton);
    }
    UpdateRoiEditButtons();
    overlay->SetVisibility(overlay->visibilityMode);
}

// ---- an external product change --------------------------------------------------

void HomeScreen::OnProductChanged() {
    pendingShown = true;
    overlay->LoadImagerWindow();
    SetPendingInspectionSlot(-1);
    MainFrame* frame = GetMainFrame();
    if (frame != nullptr) {
        frame->ProcessExtProdChanged();
        frame->productChanged = true;
    }

    ShowWaitingForTrigger();
    if (layoutState == kHomeAnnotatedState || layoutState == kHomeStatisticsState)
        UpdateInspectionNameButton(true);
    showProductChangeNotice();

    if (screens.sensorNameEditScreen->inUse) {
        screens.sensorNameEditScreen->inUse = false;
        takeOff(screens.sensorNameEditScreen);
    }

    SetLayoutState(layoutState, 0);
    imageView->markFlag = true;
    screens.storedPatternsScrn->ResetForInspection();
    screens.sortPatternEditScrn->ClearState();
    screens.storedPatterns->Reset();
    screens.inspDetailsWnd->Reset();

    overlay->SetToolLabel(u"");
    overlay->BuildItems(nullptr);
    redrawMainFrame();
    if (!logView)
        showActiveFrame(true, true);
}

// Where the user was editing, the box says what became of the edit and the
// home screen comes back; elsewhere the open screens follow the new
// inspection.
void HomeScreen::showProductChangeNotice() {
    uint16_t textSid = 0;
    const bool regionEdit = layoutState == kRoiEditState;
    if (regionEdit && overlay->PointerIsDown() && overlay->Dragged()) {
        // The dragged region is not committed: the selection ends with it.
        overlay->EndEditAndNotify();
        textSid = kSidDragCancelledByProductChange;
    } else if (regionEdit || layoutState == kLayoutNodePanel ||
               layoutState == kStoredPatternTeachState || layoutState == 15) {
        textSid = kSidSavedBeforeProductChange;
    } else if (layoutState == kInspectionPageState) {
        textSid = kSidHomeAfterProductChange;
    }
    if (textSid != 0) {
        // Going home closes any box, so the notice comes up over the home
        // screen.
        ReturnHome();
        messageBox->ShowSid(kNoticeSid, textSid, Parent() != nullptr ? Parent() : this, kBoxOk);
        return;
    }
    if (isAttached(screens.inspectionManagementScrn) && screens.inspectionManagementScrn->mode == 0)
        screens.inspectionManagementScrn->MarkRunning();
    if (isAttached(screens.outputSignalMapScrn) &&
        !screens.outputSignalMapScrn->SensorList()->FillSensorNames()) {
        std::printf("Output Signal Map Screen Refresh failed\n");
        std::fflush(stdout);
    }
}
