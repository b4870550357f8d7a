#include "gui/setup/AddNewSensorScrn.h"

#include "shell/Layout.h"

AddNewSensorScrn::AddNewSensorScrn() : PegWindow(LogicalScreenRect()) {}

AddNewSensorScrn::~AddNewSensorScrn() = default;

void AddNewSensorScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
