#include "gui/comms/AdvExportSettingScrn.h"

#include "shell/Layout.h"

AdvExportSettingScrn::AdvExportSettingScrn() : PegWindow(LogicalScreenRect()) {}

AdvExportSettingScrn::~AdvExportSettingScrn() = default;

void AdvExportSettingScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
