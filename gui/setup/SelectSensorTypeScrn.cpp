#include "gui/setup/SelectSensorTypeScrn.h"

#include "shell/Layout.h"

SelectSensorTypeScrn::SelectSensorTypeScrn() : PegWindow(LogicalScreenRect()) {}

SelectSensorTypeScrn::~SelectSensorTypeScrn() = default;

void SelectSensorTypeScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
