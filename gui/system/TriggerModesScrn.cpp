#include "gui/system/TriggerModesScrn.h"

#include "shell/Layout.h"

TriggerModesScrn::TriggerModesScrn() : PegWindow(LogicalScreenRect()) {}

TriggerModesScrn::~TriggerModesScrn() = default;

void TriggerModesScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
