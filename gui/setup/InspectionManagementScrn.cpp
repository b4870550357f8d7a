#include "gui/setup/InspectionManagementScrn.h"

#include "shell/Layout.h"

InspectionManagementScrn::InspectionManagementScrn() : PegWindow(LogicalScreenRect()) {}

InspectionManagementScrn::~InspectionManagementScrn() = default;

void InspectionManagementScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

void InspectionManagementScrn::UpdateList() {}

void InspectionManagementScrn::MarkRunning() {}
