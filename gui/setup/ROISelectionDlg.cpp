#include "gui/setup/ROISelectionDlg.h"

ROISelectionDlg::ROISelectionDlg() {}

ROISelectionDlg::~ROISelectionDlg() = default;

// It has no children to place yet.
void ROISelectionDlg::Relayout(const PegRect&) {}

void ROISelectionDlg::FillChoices(DeviceOverlayCtrl*) {}
