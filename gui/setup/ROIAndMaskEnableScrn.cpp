#include "gui/setup/ROIAndMaskEnableScrn.h"

#include "shell/Layout.h"

ROIAndMaskEnableScrn::ROIAndMaskEnableScrn() : PegWindow(LogicalScreenRect()) {}

ROIAndMaskEnableScrn::~ROIAndMaskEnableScrn() = default;

void ROIAndMaskEnableScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
