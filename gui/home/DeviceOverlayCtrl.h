#pragma once

// The transparent control over the home screen's picture: the regions,
// masks, Locate paths and Sort pattern regions of the shown inspection as
// overlay items, the selected one, the result marks the image view leaves
// with it, the imager window, and the short status messages and text labels
// drawn over the picture.

#include "datastore/inspections/OverlayItem.h"
#include "gui/home/OverlayGeometry.h"
#include "platform/peg/PegThing.h"
#include "shell/frame/HomeScreenBase.h"
#include "vision/base/HeapArray.h"
#include "vision/geometry/IntBox.h"

#include <cstdint>

class Inspection;
struct PegFont;

namespace Insp {
class Tool;
}
namespace VC {
class MaskedGenericShape;
}

constexpr int32_t kOverlayItemCapacity = 70;

// The overlay kinds of a Sort tool's stored patterns.
inline bool IsSortPatternKind(int32_t overlayKind) {
    return overlayKind >= kOverlayFirstSortPattern && overlayKind <= kOverlayLastSortPattern;
}
// Raises "Unselect ROI for Live mode" a while after a touch selection.
constexpr uint16_t kUnselectTimerId = 16393;
constexpr int32_t kOverlayMarkCapacity = 1000;
// 12 seconds at the toolkit's 50 ms tick.
constexpr uint32_t kUnselectTicks = 240;

// A touch selection stopped the trigger timer: the configuration is saved
// when that selection ends.
extern uint8_t touchEditPending;

// Visibility modes of SetVisibility.
constexpr int32_t kShowAllItems = 0;
constexpr int32_t kShowSelectedTool = 1;
constexpr int32_t kShowRegionsWithoutPatterns = 2;

// Where a label goes and how many characters fit there (0: none).
struct QuadLabelPlace {
    PegPoint anchor{0, 0};
    int32_t budget = 0;
};

// A text of n or more units becomes n units ending in ".."; below 2 units it
// is only cut.
void TruncateWithDots(char16_t* text, int32_t n);
// Appends text after what dst holds, the whole kept within capacity units
// with its terminator.
void AppendBounded(char16_t* dst, int32_t capacity, const char16_t* text);
// Stores a region or path item into its tool by its overlay kind; Sort
// items are not stored from the overlay.
void StoreOverlayItemIntoTool(const OverlayItem& item, int32_t flag);

class DeviceOverlayCtrl : public PegThing, public DeviceOverlayCtrlBase {
public:
    DeviceOverlayCtrl();
    ~DeviceOverlayCtrl() override;

    // Over the whole logical screen, every flag and mode cleared, nothing
    // selected, the window read again.
    void Reset();

    // Items. A null inspection is the running one.
    void BuildItems(Inspection* inspection) override;
    void AddToolItem(const char16_t* toolName, Inspection* inspection);
    void AddLocatePath(int32_t overlayKind, Inspection* inspection);
    bool RemoveItemOfKind(int32_t overlayKind);
    void RemoveLocatePaths();
    bool FindItem(int32_t overlayKind, int32_t maskIndex, OverlayItem& out) const override;
    bool FindItemByName(const char16_t* toolName, int32_t maskIndex,
                        OverlayItem& out) const override;
    OverlayItem* FindItemPtr(const char16_t* toolName, int32_t maskIndex);
    bool UpdateItem(int32_t overlayKind, const OverlayItem& item) override;
    bool UpdateItemByName(const char16_t* toolName, int32_t maskIndex,
                          const OverlayItem& item) override;
    bool SetItemEnabledByKind(int32_t overlayKind, bool shown);
    void SetShapeKindByKind(int32_t overlayKind, int32_t shapeKind, bool flag);
    void SetShapeKindByName(const char16_t* toolName, int32_t shapeKind, bool flag) override;
    // The upper bound of the area sliders.
    int32_t GetRoiArea(const char16_t* toolName) const;
    void GetEditItem(OverlayItem& out) const { out = editItem; }
    bool EditedItem(OverlayItem& out) const override {
        out = editItem;
        return editItem.overlayKind != 0;
    }
    void SetEditItemField(bool shown) override;
    // Appends a copy; dropped when the list is full.
    void AddItem(const OverlayItem& item);
    int32_t ItemCount() const { return items.count; }
    const OverlayItem& ItemAt(int32_t index) const { return items[index]; }
    bool CopyItem(int32_t index, OverlayItem& out) const override;

    // Selection.
    void SelectItem(int32_t index) override;
    void ReselectTool();
    void SelectByName(const char16_t* toolName, int32_t maskIndex);
    void Deselect();
    int32_t SelectedIndex() const { return selectedIndex; }
    int32_t PreviousSelection() const { return previousSelection; }
    // The unselect message goes and its timer stops.
    void StopMessageTimer();
    // Ends a selection: the unselect message and timer go, nothing stays
    // selected.
    void EndEditAndNotify();
    bool GetSelectedItem(OverlayItem& out) const override;
    void SetSelectedItem(const OverlayItem& item);
    OverlayBox GetSelectedBox() const;
    void SetSelectedBox(float x1, float y1, float x2, float y2);

    // Visibility, marks, label, drawing.
    void SetVisibility(int32_t mode);
    void ClearMarks() override { marks.count = 0; }
    void AddMark(float x, float y, float angle, bool numbered, int32_t number);
    int32_t MarkCount() const { return marks.count; }
    void SetToolLabel(const char16_t* toolName);
    const char16_t* ToolLabel() const { return toolLabel; }
    void Draw() override;
    void Redraw() override;

    // The imager window.
    void LoadImagerWindow();
    void GetImagerWindow(VC::IntBox& out) const override;
    bool IsFullImageBox(const VC::IntBox& box) const;

    // Status messages.
    void DrawCentredMessage(const char16_t* first, const char16_t* second);
    void DrawBottomBarMessage(const char16_t* text);
    void DrawTeachStatus();
    void DrawToolLabelMessage();
    void DrawSortPatternLabels();

    // Text labels, also for the image view's barcode results.
    // Corners in image pixels: upper-left, upper-right, lower-left,
    // lower-right.
    void DrawQuad(const PackedPoint corners[4], bool failed, bool dashed);
    void DrawTextLabel(int32_t number, PegPoint anchor, const char16_t* text, bool withNumber,
                       bool wideFont);
    QuadLabelPlace PlaceQuadLabel(const PackedPoint corners[4], const char16_t* text) const;
    bool IsQuadVisible(const PackedPoint corners[4]) const;
    void DrawItemLabel(const char16_t* text, int32_t overlayKind, int32_t maskIndex) override;
    static int32_t AverageCharWidth();

    int32_t teachFailureSid = 0;
    int32_t visibilityMode = kShowAllItems;
    uint8_t incompatibleLogShown = 0;
    uint8_t invalidParamShown = 0;
    uint8_t unselectMessageShown = 0;
    uint8_t teachingShown = 0;
    uint8_t teachStatusShown = 0;
    uint8_t toolLabelShown = 0;
    uint8_t imageMessagesSuppressed = 0;
    uint8_t selectionLocked = 0;
    uint8_t navigatorShown = 0;
    uint8_t enabled = 1;
    uint8_t editMode = 0;

    // Touch editing of the items and the imager window.
    int Message(const PegMessage& message) override;
    void OnPointerDown(int32_t x, int32_t y);
    void OnPointerMove(int32_t x, int32_t y);
    void OnPointerUp(int32_t x, int32_t y);
    // Drag steps: the motion since the last pointer message.
    void MoveSelected(int32_t x, int32_t y, int32_t lastX, int32_t lastY);
    void ResizeSelected(int32_t x, int32_t y, int32_t lastX, int32_t lastY, int32_t part);
    void RotateSelected(int32_t x, int32_t y, int32_t lastX, int32_t lastY);
    void MoveImagerWindow(int32_t x, int32_t y, int32_t lastX, int32_t lastY);
    void ResizeImagerWindow(int32_t x, int32_t y, int32_t lastX, int32_t lastY, int32_t part);
    // How far the point lies beyond the selected item's side, in screen
    // pixels (negative inside).
    float EdgeGrowth(int32_t x, int32_t y, int32_t side) const;
    void HitTestItems(int32_t x, int32_t y);
    // A small mask inside its own region is picked alone.
    void ResolveMaskPick();
    bool HitsSelectedTool(int32_t x, int32_t y) const;
    int32_t PickCount() const override { return pickList.count; }
    int32_t PickAt(int32_t index) const override { return pickList[index]; }
    void Pan(int32_t x, int32_t y, int32_t lastX, int32_t lastY);
    void LayoutNavigator();
    // The commit at a release; the choice dialog commits with it too.
    void ApplyEditedRoi() override;
    void BeginTouchSelection();
    void EndEdit() override;
    void SetEditMode(bool on);
    void ResetImagerWindow();
    void ResetImagerWindowDefault();
    void StoreAllItems();
    int32_t GrabbedPart() const { return grabbedPart; }
    bool PointerIsDown() const { return pointerDown != 0; }
    bool Dragged() const { return dragged != 0; }

private:
    void addMaskItems(const OverlayItem& main, const VC::MaskedGenericShape& region, float dx,
                      float dy);
    void addSortPatternItems(const OverlayItem& main, const Insp::Tool& tool, float dx, float dy);
    int32_t findIndexOfKind(int32_t overlayKind) const;
    int32_t findIndexByName(const char16_t* toolName, int32_t maskIndex) const;
    bool hasSelection() const { return selectedIndex >= 0 && selectedIndex < items.count; }
    void changeShapeKind(OverlayItem& item, int32_t shapeKind, bool flag);

    void drawItems();
    void drawItem(int32_t index);
    uint32_t itemPattern(int32_t index) const;
    void drawMarks();
    void drawNavigator();
    void drawStatusMessage();
    // The second message line's and the numbered marks' font.
    static const PegFont* smallMessageFont();

    uint8_t itemChanged = 0;
    OverlayMarkList marks{kOverlayMarkCapacity, nullptr};
    OverlayItemList items{kOverlayItemCapacity, nullptr};
    HeapArray<int32_t> pickList{kOverlayItemCapacity, nullptr};
    OverlayItem editItem;
    int32_t previousSelection = -1;
    int32_t grabbedPart = 0;
    uint8_t dragged = 0;
    int32_t selectedIndex = -1;
    int32_t pointerDown = 0;
    OverlayBox imagerWindow;
    PegRect navigatorView;
    PegRect navigatorFrame;
    PegPoint lastPoint{0, 0};
    PegPoint downPoint{-1, -1};
    uint8_t hitToggle = 0;
    uint8_t panned = 0;
    char16_t toolLabel[kOverlayToolNameUnits] = {};

    // Touch editing.
    int onRelease(const PegMessage& message);
    PegRect pictureRect() const;
    bool anyOnPicture(const VC::FloatPoint points[], int32_t count) const;
    bool regionOnPicture(const OverlayBox& screenBox, int32_t shapeKind, float angle) const;
    int32_t hitTestSelectedParts(int32_t x, int32_t y);
    bool hitsItemBody(const OverlayItem& item, const VC::FloatPoint& p) const;
    bool hitsItemForPick(const OverlayItem& item, const VC::FloatPoint& p) const;
    void resizeLine(int32_t x, int32_t y, int32_t lastX, int32_t lastY, int32_t part);
    void resizeRegion(int32_t x, int32_t y, int32_t part);
    bool tapAt(int32_t x, int32_t y);
    void openChoiceDialog();
    void commitImagerWindow();
    void showSetMaxButton(bool shown);
    void commitItem();
    void updateSliderRange(int32_t overlayKind);
    void storeImagerWindow(const VC::IntBox& box);
    void notifyParent(uint16_t type);
    void setHomeControlsVisible(bool visible);
    void restartUnselectTimer();
    void endSelection();
    void drawImagerWindow();
};
