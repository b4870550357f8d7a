#include "gui/setup/ResolutionScrn.h"

#include "shell/Layout.h"

ResolutionScrn::ResolutionScrn() : PegWindow(LogicalScreenRect()) {}

ResolutionScrn::~ResolutionScrn() = default;

void ResolutionScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
