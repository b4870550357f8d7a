#include "gui/comms/AdvDispSettingScrn.h"

#include "shell/Layout.h"

AdvDispSettingScrn::AdvDispSettingScrn() : PegWindow(LogicalScreenRect()) {}

AdvDispSettingScrn::~AdvDispSettingScrn() = default;

void AdvDispSettingScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
