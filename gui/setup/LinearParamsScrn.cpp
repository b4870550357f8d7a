#include "gui/setup/LinearParamsScrn.h"

#include "shell/Layout.h"

LinearParamsScrn::LinearParamsScrn() : PegWindow(LogicalScreenRect()) {}

LinearParamsScrn::~LinearParamsScrn() = default;

void LinearParamsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
