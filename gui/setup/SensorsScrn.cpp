#include "gui/setup/SensorsScrn.h"

#include "shell/Layout.h"

SensorsScrn::SensorsScrn() : PegWindow(LogicalScreenRect()) {}

SensorsScrn::~SensorsScrn() = default;

void SensorsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
