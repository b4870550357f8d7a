#include "gui/setup/AddNewInspectionScrn.h"

#include "shell/Layout.h"

AddNewInspectionScrn::AddNewInspectionScrn() : PegWindow(LogicalScreenRect()) {}

AddNewInspectionScrn::~AddNewInspectionScrn() = default;

void AddNewInspectionScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
