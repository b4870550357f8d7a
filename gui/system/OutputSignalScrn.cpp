#include "gui/system/OutputSignalScrn.h"

#include "shell/Layout.h"

OutputSignalScrn::OutputSignalScrn() : PegWindow(LogicalScreenRect()) {}

OutputSignalScrn::~OutputSignalScrn() = default;

void OutputSignalScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
