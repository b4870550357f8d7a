#include "gui/comms/ExportTimeoutScrn.h"

#include "shell/Layout.h"

ExportTimeoutScrn::ExportTimeoutScrn() : PegWindow(LogicalScreenRect()) {}

ExportTimeoutScrn::~ExportTimeoutScrn() = default;

void ExportTimeoutScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
