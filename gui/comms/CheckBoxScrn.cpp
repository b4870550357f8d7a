#include "gui/comms/CheckBoxScrn.h"

#include "shell/Layout.h"

CheckBoxScrn::CheckBoxScrn() : PegWindow(LogicalScreenRect()) {}

CheckBoxScrn::~CheckBoxScrn() = default;

void CheckBoxScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
