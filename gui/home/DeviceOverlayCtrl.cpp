/*
 * Keeps the list of shapes laid over the camera image, together with the selection, the marks and
 * the tool label. BuildItems fills the list from an inspection: each tool that shows an item gets
 * a main one, followed by items for its masks or sort patterns. Other methods find items by kind
 * or by tool name and mask index, and change them in place; StoreOverlayItemIntoTool carries an
 * item back to its tool. The selection is an index into the list, so whatever rebuilds or shortens
 * the list must also correct selectedIndex.
 */
#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/SystemData.h"
#include "gui/home/HomeScreen.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "vision/base/WideString.h"
#include "vision/paths/GenericPath.h"

namespace {

// The area sliders count pi as 3.1416.
constexpr float kRoiAreaPi = 3.1416f;
// The sliders may reach a tenth past the region's own area.
constexpr float kRoiAreaMargin = 1.1f;

// A null name matches nothing, not even another null.
bool sameName(const char16_t* a, const char16_t* b) {
    return a != nullptr && b != nullptr && wideStrCmp(a, b) == 0;
}

// The top-left corner of the running inspection's imager window: tools keep
// their shapes relative to it, items hold full-image coordinates.
VC::FloatPoint windowOffset() {
    // With the window's corner at (100, 50), a tool point at (10, 20) belongs at (110, 70) in an
    // item. The window is read afresh here, not taken from the copy in imagerWindow.
    VC::IntBox window;
    InspGetImagerWindow(window, nullptr, true);
    return VC::FloatPoint(float(window.p0.x), float(window.p0.y));
}

// Takes the region that SortToolApplyRoi gives for the inspection's resolution, not one from a
// stored pattern. It serves as the sort tool's main item and as the fallback for empty pattern
// slots.
OverlayItem defaultSortPatternItem(const Inspection& inspection, float dx, float dy) {
    VC::GenericShape shape;
    SortToolApplyRoi(shape, inspection.Resolution == kFullResolution);
    OverlayItem item;
    item.FromShape(shape, dx, dy);
    return item;
}

// The main item of a tool by its type; false for a tool that shows none.
bool makeMainItem(const Insp::Tool& tool, const Inspection& inspection, float dx, float dy,
                  OverlayItem& item) {
    switch (tool.getToolType()) {
    case Insp::kAreaTool:
        item.FromMaskedShape(static_cast<const Insp::AreaTool&>(tool).myParamROI, dx, dy);
        item.overlayKind = kOverlayAreaRegion;
        return true;
    case Insp::kLocateTool:
        // Both locate paths come from the same tool type, so the name decides which kind the item
        // gets. A locate tool with any other name shows no item.
        if (sameName(tool.name, kTheLocate1ToolName))
            item.overlayKind = kOverlayLocate1Path;
        else if (sameName(tool.name, kTheLocate2ToolName))
            item.overlayKind = kOverlayLocate2Path;
        else
            return false;
        item.FromPath(static_cast<const Insp::LocateTool&>(tool).myParamPath, dx, dy);
        return true;
    case Insp::kMatchTool:
        item.FromMaskedShape(static_cast<const Insp::MatchTool&>(tool).myParamPatternROI, dx, dy);
        item.overlayKind = kOverlayMatchRegion;
        return true;
    case Insp::kBlemishTool:
        item.FromMaskedShape(static_cast<const Insp::BlemishTool&>(tool).myParamROI, dx, dy);
        item.overlayKind = kOverlayBlemishRegion;
        return true;
    case Insp::kSortTool:
        item = defaultSortPatternItem(inspection, dx, dy);
        item.overlayKind = kOverlaySortRegion;
        return true;
    default:
        // A type without a case of its own still gets an item, with the shape and kind that
        // OverlayItem starts with.
        return true;
    }
}

// Decides which tools get separate mask items: only area and blemish tools do. The result points
// into the tool, so it must not be used after the tool is gone.
const VC::MaskedGenericShape* maskedRegionOf(const Insp::Tool& tool) {
    if (tool.getToolType() == Insp::kAreaTool)
        return &static_cast<const Insp::AreaTool&>(tool).myParamROI;
    if (tool.getToolType() == Insp::kBlemishTool)
        return &static_cast<const Insp::BlemishTool&>(tool).myParamROI;
    return nullptr;
}

// Tells which kinds changeShapeKind writes back to their tool at once. Locate paths and sort
// regions are not among them.
bool storesOnShapeChange(int32_t kind) {
    return kind == kOverlayAreaRegion || kind == kOverlayMatchRegion ||
           kind == kOverlayBlemishRegion;
}

} // namespace

// Picks the target by the item's kind alone, so a mask item takes the same route as the main item
// of its tool. Sort kinds and unknown kinds store nothing.
void StoreOverlayItemIntoTool(const OverlayItem& item, int32_t flag) {
    switch (item.overlayKind) {
    case kOverlayAreaRegion:
        ApplyOverlayToAreaToolRoi(item, flag);
        break;
    case kOverlayLocate1Path:
        ApplyOverlayToLocate1Path(item, flag);
        break;
    case kOverlayLocate2Path:
        ApplyOverlayToLocate2Path(item, flag);
        break;
    case kOverlayMatchRegion:
        ApplyOverlayToMatchToolRoi(item, flag);
        break;
    case kOverlayBlemishRegion:
        ApplyOverlayToBlemishToolRoi(item, flag);
        break;
    default:
        break;
    }
}

DeviceOverlayCtrl::DeviceOverlayCtrl() {
    Reset();
}

DeviceOverlayCtrl::~DeviceOverlayCtrl() {
    marks.Release();
    items.Release();
    pickList.release();
}

// Returns the view state and the flags to their starting values and drops the selection. The item
// and mark lists are not emptied here; BuildItems replaces the items.
void DeviceOverlayCtrl::Reset() {
    Resize(LogicalScreenRect());
    navigatorView = PegRect();
    navigatorFrame = PegRect();
    visibilityMode = kShowAllItems;
    pointerDown = 0;
    grabbedPart = 0;
    dragged = 0;
    panned = 0;
    itemChanged = 0;
    hitToggle = 0;
    editMode = 0;
    selectionLocked = 0;
    incompatibleLogShown = 0;
    invalidParamShown = 0;
    unselectMessageShown = 0;
    noImageShown = false;
    noMatchingLogShown = false;
    teachingShown = 0;
    teachStatusShown = 0;
    waitingForTrigger = false;
    toolLabelShown = 0;
    imageMessagesSuppressed = 0;
    enabled = 1;
    navigatorShown = 1;
    selectedIndex = -1;
    previousSelection = -1;
    LoadImagerWindow();
    toolLabel[0] = u'\0';
}

// Items.

void DeviceOverlayCtrl::BuildItems(Inspection* inspection) {
    // The selected item has to be copied before the count goes to zero, because GetSelectedItem
    // reads it from the list through the old index.
    OverlayItem selected;
    const bool hadSelection = GetSelectedItem(selected);
    items.count = 0;
    if (inspection == nullptr)
        inspection = GetInspectionList().GetRunning();
    if (inspection == nullptr) {
        selectedIndex = -1;
        return;
    }
    // Items follow the order of the inspection's tool chain, and tools that are neither sensor nor
    // locate tools are passed over.
    for (const Insp::Tool* tool = inspection->firstTool; tool != nullptr; tool = tool->next) {
        const int32_t type = tool->getToolType();
        if (Insp::isSensorTool(type) || type == Insp::kLocateTool)
            AddToolItem(tool->name, inspection);
    }
    // The old index may now name another tool's item: find the selection
    // again by what it was.
    selectedIndex = -1;
    // If the selected item stood at 3 and an item before it is gone, it is found again at 2. If
    // its tool no longer exists, the search gives -1 and nothing is selected.
    if (hadSelection)
        selectedIndex = findIndexByName(selected.toolName, selected.maskIndex);
    Redraw();
}

// Adds the items of one tool at the end of the list; a null inspection means the running one. It
// does not look for items the tool already has, so a caller that refreshes a tool must remove the
// old ones first.
void DeviceOverlayCtrl::AddToolItem(const char16_t* toolName, Inspection* inspection) {
    const VC::FloatPoint offset = windowOffset();
    if (inspection == nullptr)
        inspection = GetInspectionList().GetRunning();
    const Insp::Tool* tool = inspection != nullptr ? inspection->findToolByName(toolName) : nullptr;
    if (tool == nullptr)
        return;
    OverlayItem main;
    if (!makeMainItem(*tool, *inspection, offset.x, offset.y, main))
        return;
    // Set before the masks and patterns are added, since those take their name and kind from this
    // item.
    main.maskIndex = kOverlayOwnRegion;
    main.shown = 1;
    main.SetToolName(tool->name);
    AddItem(main);
    if (const VC::MaskedGenericShape* region = maskedRegionOf(*tool))
        addMaskItems(main, *region, offset.x, offset.y);
    if (tool->getToolType() == Insp::kSortTool)
        addSortPatternItems(main, *tool, offset.x, offset.y);
}

void DeviceOverlayCtrl::AddItem(const OverlayItem& item) {
    // A full list would overwrite its last item: the new one is dropped.
    if (items.count < items.capacity)
        items.Append(item);
}

void DeviceOverlayCtrl::addMaskItems(const OverlayItem& main, const VC::MaskedGenericShape& region,
                                     float dx, float dy) {
    if (!region.hasMasks())
        return;
    // maskIndex keeps the slot number in the region, not a running count: if slot 0 is empty and
    // slot 1 is used, the single mask item gets index 1.
    for (int32_t index = 0; index < VC::kMaskCount; ++index) {
        if (region.masks[index].getTypeId() == VC::kShapeTypeNil)
            continue;
        OverlayItem mask;
        mask.FromShape(region.masks[index], dx, dy);
        mask.maskIndex = index;
        mask.overlayKind = main.overlayKind;
        mask.shown = 1;
        mask.SetToolName(main.toolName);
        AddItem(mask);
    }
}

void DeviceOverlayCtrl::addSortPatternItems(const OverlayItem& main, const Insp::Tool& tool,
                                            float dx, float dy) {
    const auto& sort = static_cast<const Insp::SortTool&>(tool);
    // Each stored slot gets an item, so a kind can be looked up even when its slot is empty; the
    // item then keeps the main item's default region. The kind encodes the slot: slot 2 becomes
    // kOverlaySortRegion + 2. Pattern items start with shown at 0, unlike the main item.
    for (int32_t slot = Insp::kFirstStoredSlot; slot <= Insp::kLastStoredSlot; ++slot) {
        OverlayItem pattern = main;
        if (const Insp::SortPattern* stored = sort.getPattern(slot))
            pattern.FromMaskedShape(stored->region, dx, dy);
        pattern.maskIndex = kOverlayOwnRegion;
        pattern.shown = 0;
        pattern.overlayKind = slot + kOverlaySortRegion;
        AddItem(pattern);
    }
}

void DeviceOverlayCtrl::AddLocatePath(int32_t overlayKind, Inspection* inspection) {
    if (overlayKind == kOverlayLocate1Path)
        AddToolItem(kTheLocate1ToolName, inspection);
    else if (overlayKind == kOverlayLocate2Path)
        AddToolItem(kTheLocate2ToolName, inspection);
}

// Removes the first item of the kind and closes the gap by moving the later ones down. Removing
// index 1 while 3 is selected leaves 2 selected; removing the selected item itself clears the
// selection.
bool DeviceOverlayCtrl::RemoveItemOfKind(int32_t overlayKind) {
    const int32_t index = findIndexOfKind(overlayKind);
    if (index < 0)
        return false;
    for (int32_t i = index; i + 1 < items.count; ++i)
        items[i] = items[i + 1];
    --items.count;
    // The selection stays on the item it named.
    if (selectedIndex == index)
        selectedIndex = -1;
    else if (selectedIndex > index)
        --selectedIndex;
    return true;
}

// Either path may be absent, so the results are not needed.
void DeviceOverlayCtrl::RemoveLocatePaths() {
    RemoveItemOfKind(kOverlayLocate1Path);
    RemoveItemOfKind(kOverlayLocate2Path);
}

// Masks carry the kind of their main item, which AddToolItem puts in front of them, so the first
// hit is the main item.
int32_t DeviceOverlayCtrl::findIndexOfKind(int32_t overlayKind) const {
    for (int32_t i = 0; i < items.count; ++i)
        if (items[i].overlayKind == overlayKind)
            return i;
    return -1;
}

// A sort tool's patterns share name and mask index with its main item. The main item is added
// first and is therefore the one found; a pattern has to be looked up by its kind.
int32_t DeviceOverlayCtrl::findIndexByName(const char16_t* toolName, int32_t maskIndex) const {
    for (int32_t i = 0; i < items.count; ++i)
        if (items[i].maskIndex == maskIndex && sameName(items[i].toolName, toolName))
            return i;
    return -1;
}

// Needs the kind and the mask index to agree, so it can reach a single mask. out is left untouched
// when nothing fits.
bool DeviceOverlayCtrl::FindItem(int32_t overlayKind, int32_t maskIndex, OverlayItem& out) const {
    for (int32_t i = 0; i < items.count; ++i)
        if (items[i].overlayKind == overlayKind && items[i].maskIndex == maskIndex) {
            out = items[i];
            return true;
        }
    return false;
}

bool DeviceOverlayCtrl::FindItemByName(const char16_t* toolName, int32_t maskIndex,
                                       OverlayItem& out) const {
    const int32_t index = findIndexByName(toolName, maskIndex);
    if (index < 0)
        return false;
    out = items[index];
    return true;
}

bool DeviceOverlayCtrl::CopyItem(int32_t index, OverlayItem& out) const {
    if (index < 0 || index >= items.count)
        return false;
    out = items[index];
    return true;
}

// The pointer leads into the list itself: changes through it take effect at once, and it must not
// be kept across BuildItems or a removal, which put other items in its place.
OverlayItem* DeviceOverlayCtrl::FindItemPtr(const char16_t* toolName, int32_t maskIndex) {
    const int32_t index = findIndexByName(toolName, maskIndex);
    return index < 0 ? nullptr : &items[index];
}

// Overwrites the whole first item of the kind but keeps the kind, so an item copied from elsewhere
// cannot make this entry unfindable.
bool DeviceOverlayCtrl::UpdateItem(int32_t overlayKind, const OverlayItem& item) {
    const int32_t index = findIndexOfKind(overlayKind);
    if (index < 0)
        return false;
    items[index] = item;
    items[index].overlayKind = overlayKind;
    if (overlayKind == kOverlayLocate1Path || overlayKind == kOverlayLocate2Path)
        SetEllipseOutlineStale();
    return true;
}

bool DeviceOverlayCtrl::UpdateItemByName(const char16_t* toolName, int32_t maskIndex,
                                         const OverlayItem& item) {
    const int32_t index = findIndexByName(toolName, maskIndex);
    if (index < 0)
        return false;
    // Name, mask index and kind are overwritten too, so the given item must carry the right ones
    // or later searches will miss it.
    items[index] = item;
    if (item.shapeKind == kOverlayEllipse)
        SetEllipseOutlineStale();
    return true;
}

bool DeviceOverlayCtrl::SetItemEnabledByKind(int32_t overlayKind, bool shown) {
    const int32_t index = findIndexOfKind(overlayKind);
    if (index < 0)
        return false;
    items[index].shown = shown ? 1 : 0;
    return true;
}

// Changes each item of the kind, masks included, whereas SetShapeKindByName leaves out items with
// a mask index of 0 or more.
void DeviceOverlayCtrl::SetShapeKindByKind(int32_t overlayKind, int32_t shapeKind, bool flag) {
    for (int32_t i = 0; i < items.count; ++i)
        if (items[i].overlayKind == overlayKind)
            changeShapeKind(items[i], shapeKind, flag);
}

void DeviceOverlayCtrl::SetShapeKindByName(const char16_t* toolName, int32_t shapeKind,
                                           bool flag) {
    for (int32_t i = 0; i < items.count; ++i)
        if (items[i].maskIndex < 0 && sameName(items[i].toolName, toolName))
            changeShapeKind(items[i], shapeKind, flag);
}

void DeviceOverlayCtrl::changeShapeKind(OverlayItem& item, int32_t shapeKind, bool flag) {
    item.shapeKind = shapeKind;
    // A circle has no rotation and needs a square box. This is done before the store below, so
    // that the tool receives the squared corners.
    if (shapeKind == kOverlayCircle) {
        item.angle = 0.0f;
        const OverlayBox square = SquareCircleBox(item.x1, item.y1, item.x2, item.y2, 0);
        item.x1 = square.x1;
        item.y1 = square.y1;
        item.x2 = square.x2;
        item.y2 = square.y2;
    }
    // In other editions the change stays in the overlay list and no tool is written.
    if (!IsTolvEdition())
        return;
    if (storesOnShapeChange(item.overlayKind))
        StoreOverlayItemIntoTool(item, flag ? 1 : 0);
    if ((storesOnShapeChange(item.overlayKind) || item.overlayKind >= kOverlaySortRegion) &&
        shapeKind == kOverlayEllipse)
        SetEllipseOutlineStale();
}

// Gives the upper end for an area slider: the region's area plus a tenth, but no more than the
// pixels of the imager window. A rectangle from (10, 20) to (109, 69) is 100 by 50, so 5000
// becomes 5500. An unknown tool or another shape counts as area 0.
int32_t DeviceOverlayCtrl::GetRoiArea(const char16_t* toolName) const {
    const int32_t index = findIndexByName(toolName, kOverlayOwnRegion);
    int32_t area = 0;
    if (index >= 0) {
        const OverlayItem& item = items[index];
        // Corners are inclusive, hence the added 1.
        const float w = item.x2 - item.x1 + 1.0f;
        const float h = item.y2 - item.y1 + 1.0f;
        if (item.shapeKind == kOverlayRectangle)
            area = int32_t(w * h);
        else if (item.shapeKind == kOverlayCircle)
            area = int32_t(w * 0.5f * kRoiAreaPi * (w * 0.5f));
        else if (item.shapeKind == kOverlayEllipse)
            area = int32_t(w * 0.5f * kRoiAreaPi * (h * 0.5f));
    }
    const int32_t limit = int32_t(float(area) * kRoiAreaMargin);
    VC::IntBox window;
    GetImagerWindow(window);
    const int32_t windowPixels = (window.p1.x - window.p0.x + 1) * (window.p1.y - window.p0.y + 1);
    return limit < windowPixels ? limit : windowPixels;
}

// Writes editItem into the list, then applies its shape kind again to the items of that kind. The
// second step squares a circle's box and, where the edition stores shape changes, passes the
// region to the tool with flag 0.
void DeviceOverlayCtrl::SetEditItemField(bool shown) {
    editItem.shown = shown ? 1 : 0;
    UpdateItem(editItem.overlayKind, editItem);
    SetShapeKindByKind(editItem.overlayKind, editItem.shapeKind, false);
}

// Selection.

void DeviceOverlayCtrl::SelectItem(int32_t index) {
    if (selectedIndex >= items.count)
        return;
    selectedIndex = index;
    ReselectTool();
}

// Copies the selection into the shared tool reference, which SetVisibility compares names with.
// Without a selection the reference keeps its last tool.
void DeviceOverlayCtrl::ReselectTool() {
    if (hasSelection())
        SelectedToolRef::Set(GetSelectedToolRef(), items[selectedIndex].toolName,
                             items[selectedIndex].maskIndex, nullptr);
}

// A negative maskIndex accepts the tool's first item. Only the index changes here; the shared tool
// reference follows when ReselectTool is called. When nothing fits, the old selection stays.
void DeviceOverlayCtrl::SelectByName(const char16_t* toolName, int32_t maskIndex) {
    for (int32_t i = 0; i < items.count; ++i)
        if (sameName(items[i].toolName, toolName) &&
            (maskIndex < 0 || items[i].maskIndex == maskIndex)) {
            selectedIndex = i;
            Redraw();
            return;
        }
}

void DeviceOverlayCtrl::Deselect() {
    const HomeScreen* home = GetHomeScreen();
    if (home == nullptr)
        return;
    // In a home layout all items become visible again, undoing what SetVisibility hid.
    if (IsHomeLayoutState(home->LayoutState()))
        for (int32_t i = 0; i < items.count; ++i)
            items[i].displayed = 1;
    selectedIndex = -1;
}

void DeviceOverlayCtrl::StopMessageTimer() {
    unselectMessageShown = 0;
    KillTimer(kUnselectTimerId);
}

bool DeviceOverlayCtrl::GetSelectedItem(OverlayItem& out) const {
    if (!hasSelection())
        return false;
    out = items[selectedIndex];
    return true;
}

// Replaces the item in the list only; the tool is not written.
void DeviceOverlayCtrl::SetSelectedItem(const OverlayItem& item) {
    if (hasSelection())
        items[selectedIndex] = item;
}

OverlayBox DeviceOverlayCtrl::GetSelectedBox() const {
    if (!hasSelection())
        return OverlayBox();
    const OverlayItem& item = items[selectedIndex];
    return OverlayBox{item.x1, item.y1, item.x2, item.y2};
}

// Moves the corners alone; shape kind and angle stay as they are.
void DeviceOverlayCtrl::SetSelectedBox(float x1, float y1, float x2, float y2) {
    if (!hasSelection())
        return;
    OverlayItem& item = items[selectedIndex];
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
}

// Visibility, marks, label.

void DeviceOverlayCtrl::SetVisibility(int32_t mode) {
    const char16_t* selectedTool = GetSelectedToolRef().name;
    for (int32_t i = 0; i < items.count; ++i) {
        OverlayItem& item = items[i];
        const bool ofSelectedTool = wideStrCmp(item.toolName, selectedTool) == 0;
        switch (mode) {
        // Regions of all tools stay visible, but once something is selected, masks show only for
        // the selected tool. With an area tool selected, a blemish tool keeps its region and loses
        // its masks.
        case kShowAllItems:
            item.displayed = !hasSelection() || ofSelectedTool || item.maskIndex < 0;
            break;
        case kShowSelectedTool:
            item.displayed = ofSelectedTool;
            break;
        // Goes by kind alone, so the masks of area and blemish regions show as well, while match
        // and sort regions are hidden.
        case kShowRegionsWithoutPatterns:
            item.displayed = item.overlayKind == kOverlayAreaRegion ||
                             item.overlayKind == kOverlayBlemishRegion ||
                             item.overlayKind == kOverlayLocate1Path ||
                             item.overlayKind == kOverlayLocate2Path;
            break;
        default:
            return;
        }
    }
}

void DeviceOverlayCtrl::AddMark(float x, float y, float angle, bool numbered, int32_t number) {
    OverlayMark mark;
    mark.x = x;
    mark.y = y;
    mark.angle = angle;
    mark.numbered = numbered ? 1 : 0;
    mark.number = number;
    marks.Append(mark);
}

// The text is filled in only when the running inspection has more than one sensor tool; with a
// single one toolLabelShown is set but the label stays empty.
void DeviceOverlayCtrl::SetToolLabel(const char16_t* toolName) {
    toolLabelShown = toolName != nullptr && toolName[0] != u'\0';
    // Cleared first because AppendBounded adds to what the buffer holds.
    toolLabel[0] = u'\0';
    const Inspection* running = GetInspectionList().GetRunning();
    if (toolLabelShown && running != nullptr && running->getSensorToolCount() > 1)
        AppendBounded(toolLabel, kOverlayToolNameUnits, toolName);
}

void DeviceOverlayCtrl::Redraw() {
    if (MainFrame* frame = GetMainFrame())
        frame->Redraw();
}

// The imager window.

void DeviceOverlayCtrl::LoadImagerWindow() {
    VC::IntBox window;
    InspGetImagerWindow(window, nullptr, true);
    imagerWindow = OverlayBox{float(window.p0.x), float(window.p0.y), float(window.p1.x),
                              float(window.p1.y)};
}

void DeviceOverlayCtrl::GetImagerWindow(VC::IntBox& out) const {
    out = VC::IntBox(int32_t(imagerWindow.x1), int32_t(imagerWindow.y1), int32_t(imagerWindow.x2),
                     int32_t(imagerWindow.y2));
}

// Compares all corners exactly with the full frame at the current resolution: a box one pixel
// short on any side is not the full image.
bool DeviceOverlayCtrl::IsFullImageBox(const VC::IntBox& box) const {
    VC::IntBox full;
    MakeFullFrameBox(full, InspGetResolution(nullptr));
    return box.p0.x == full.p0.x && box.p0.y == full.p0.y && box.p1.x == full.p1.x &&
           box.p1.y == full.p1.y;
}
