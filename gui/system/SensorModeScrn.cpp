#include "gui/system/SensorModeScrn.h"

#include "shell/Layout.h"

SensorModeScrn::SensorModeScrn() : PegWindow(LogicalScreenRect()) {}

SensorModeScrn::~SensorModeScrn() = default;

void SensorModeScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
