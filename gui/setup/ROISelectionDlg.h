#pragma once

// The dialog that lets the user pick one item when a touch on the image
// hits several regions, masks or paths.

#include "platform/peg/PegThing.h"

class DeviceOverlayCtrl;

class ROISelectionDlg : public PegThing {
public:
    ROISelectionDlg();
    ~ROISelectionDlg() override;

    void Relayout(const PegRect& rect);
    // One choice for each item under the last tap.
    void FillChoices(DeviceOverlayCtrl* overlay);
};
