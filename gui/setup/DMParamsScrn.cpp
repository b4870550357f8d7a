#include "gui/setup/DMParamsScrn.h"

#include "shell/Layout.h"

DMParamsScrn::DMParamsScrn() : PegWindow(LogicalScreenRect()) {}

DMParamsScrn::~DMParamsScrn() = default;

void DMParamsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
