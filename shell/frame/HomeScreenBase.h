#pragma once

// What the main frame asks of the home screen, its image view and its
// overlay control, which stand above this layer: the home screen derives
// from HomeScreenBase and the program hands the main frame a function that
// builds it.

#include "platform/peg/PegWindow.h"
#include "vision/geometry/Streak.h"

#include <cstdint>

class InspBuf;
class Inspection;
class OverlayItem;
class R8ModalMessageBox;

namespace VC {
class IntBox;
}

class ImageAnnotationBase {
public:
    virtual ~ImageAnnotationBase() = default;

    // Takes the buffer for display: prepares its picture unless keepImage,
    // marks its results unless skipMarks, and renders it.
    virtual void ShowFrame(InspBuf* buffer, bool keepImage, bool skipMarks) = 0;
    // 0 (the whole image in the pane), 1, 2, 4, 8 or 16.
    virtual int32_t GetZoom() const = 0;
    virtual void SetZoom(int32_t level) = 0;
    virtual void RenderImage(int32_t dx, int32_t dy) = 0;
    // The shown image is a full-resolution one: only that is enlarged at most
    // three times, and from zoom 2 on.
    virtual bool IsFullResolution() const = 0;
    // The display's annotation flag; a screen point as an image point at the
    // current zoom and pan; the runs of the Area tool's region as result
    // marking last laid them out (none before).
    virtual bool AnnotationEnabled() const { return false; }
    virtual PegPoint ScreenToImagePoint(int32_t x, int32_t y) const {
        return PegPoint{int16_t(x), int16_t(y)};
    }
    virtual const VC::StreakList* AreaRegionRuns() const { return nullptr; }

    // Cleared before each result is shown.
    bool markFlag = false;
};

class DeviceOverlayCtrlBase {
public:
    virtual ~DeviceOverlayCtrlBase() = default;

    virtual void Redraw() = 0;
    // False when no item is selected.
    virtual bool GetSelectedItem(OverlayItem& out) const = 0;
    // The first item of the overlay kind and mask index (-1: the tool's own
    // region or path); the output is left alone when there is none.
    virtual bool FindItem(int32_t overlayKind, int32_t maskIndex, OverlayItem& out) const = 0;
    virtual bool FindItemByName(const char16_t* toolName, int32_t maskIndex,
                                OverlayItem& out) const = 0;
    virtual void GetImagerWindow(VC::IntBox& out) const = 0;

    // What the setup screens change through the overlay: the items rebuilt
    // from an inspection (null: the running one), the result marks dropped,
    // a tool's region item stored back or given a shape kind.
    virtual void BuildItems(Inspection* /*inspection*/) {}
    virtual void ClearMarks() {}
    virtual bool UpdateItemByName(const char16_t* /*toolName*/, int32_t /*maskIndex*/,
                                  const OverlayItem& /*item*/) {
        return false;
    }
    virtual void SetShapeKindByName(const char16_t* /*toolName*/, int32_t /*shapeKind*/,
                                    bool /*flag*/) {}
    // The items under the last touch (indices into the item list), the
    // choice taken into editing, and an edit ended.
    virtual int32_t PickCount() const { return 0; }
    virtual int32_t PickAt(int32_t /*index*/) const { return -1; }
    virtual bool CopyItem(int32_t /*index*/, OverlayItem& /*out*/) const { return false; }
    virtual void SelectItem(int32_t /*index*/) {}
    virtual void ApplyEditedRoi() {}
    virtual void EndEdit() {}
    // The Sort pattern screens: the item taken into editing (false when
    // none was), an item of a kind stored back, the edit item written back
    // with its shown flag, a label drawn on an item.
    virtual bool EditedItem(OverlayItem& /*out*/) const { return false; }
    virtual bool UpdateItem(int32_t /*overlayKind*/, const OverlayItem& /*item*/) { return false; }
    virtual void SetEditItemField(bool /*shown*/) {}
    virtual void DrawItemLabel(const char16_t* /*text*/, int32_t /*overlayKind*/,
                               int32_t /*maskIndex*/) {}

    // Message flags the main frame sets: the image folder has no usable
    // file; every inspection log has another resolution than the running
    // inspection; the sensor waits for a trigger (cleared before each run).
    bool noImageShown = false;
    bool noMatchingLogShown = false;
    bool waitingForTrigger = false;
};

class HomeScreenBase : public PegWindow {
public:
    explicit HomeScreenBase(const PegRect& rect) : PegWindow(rect) {}

    // Shows the results of a run.
    virtual void UpdateOverlaysFromResults(InspBuf& buffer) = 0;
    // Re-places every screen for the logical screen rectangle.
    virtual void RelayoutScreens(const PegRect& rect) = 0;
    // 0, or 1001 for a state the layout table lacks.
    virtual int32_t SetLayoutState(int32_t state, int32_t option) = 0;
    virtual void SetToolLabel(const char16_t* name) = 0;
    virtual void SetZoomLabel(int32_t factor) = 0;
    virtual ImageAnnotationBase& ImageView() = 0;
    virtual DeviceOverlayCtrlBase& OverlayCtrl() = 0;
    // The statistics page refreshed, and redrawn when it is shown.
    virtual void RefreshStatPage() {}

    // True while a logged frame is shown: the trigger then runs nothing.
    bool logView = false;
    // The start-up boxes are shown only when there is one.
    R8ModalMessageBox* messageBox = nullptr;
};

// Builds the home screen at the frame's top-left corner.
using HomeScreenFactory = HomeScreenBase* (*)(int32_t left, int32_t top);
