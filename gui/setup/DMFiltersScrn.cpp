#include "gui/setup/DMFiltersScrn.h"

#include "shell/Layout.h"

DMFiltersScrn::DMFiltersScrn() : PegWindow(LogicalScreenRect()) {}

DMFiltersScrn::~DMFiltersScrn() = default;

void DMFiltersScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
