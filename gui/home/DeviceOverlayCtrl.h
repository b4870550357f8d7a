#pragma once

// The overlay control over the image pane, as far as the main frame and the
// menus need it for now: its items, the selected one, the imager window and
// the two indications it shows when the camera has no usable image. Drawing
// and editing the regions by touch come with the home screen itself.

#include "datastore/OverlayItem.h"
#include "inspection/Inspection.h"
#include "platform/peg/PegThing.h"
#include "shell/HomeScreenBase.h"
#include "vision/geometry/IntBox.h"

#include <vector>

class DeviceOverlayCtrl : public PegThing, public DeviceOverlayCtrlBase {
public:
    explicit DeviceOverlayCtrl(const PegRect& rect);

    void Draw() override;
    void Redraw() override;
    bool GetSelectedItem(OverlayItem& out) const override;
    bool FindItem(int32_t kind, int32_t toolId, OverlayItem& out) const override;
    bool FindItemByName(const char16_t* toolName, int32_t toolId, OverlayItem& out) const override;
    void GetImagerWindow(VC::IntBox& out) const override { out = imagerWindow; }

    // Takes the running inspection's imager window.
    void LoadImagerWindow();
    void AddItem(const OverlayItem& item) { items.push_back(item); }
    // An index into the items, or -1 for none.
    void SelectItem(int32_t index);

    // What the home screen asks of the control until its touch editing,
    // visibility modes and timed messages land: they change nothing yet.
    void BuildItems(Inspection& inspection) {}
    int32_t SetVisibility(int32_t mode) { return 0; }
    void EndEditAndNotify() {}
    void StopMessageTimer() {}

    // Touch selection is refused.
    bool selectionLocked = false;
    bool enabled = true;
    int32_t visibilityMode = 0;
    bool waitingForTrigger = false;
    bool teachStatusShown = false;

private:
    std::vector<OverlayItem> items;
    int32_t selected = -1;
    VC::IntBox imagerWindow{0, 0, 751, 479};
};
