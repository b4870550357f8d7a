#include "gui/setup/InspectionNumberScrn.h"

#include "shell/Layout.h"

InspectionNumberScrn::InspectionNumberScrn() : PegWindow(LogicalScreenRect()) {}

InspectionNumberScrn::~InspectionNumberScrn() = default;

void InspectionNumberScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
