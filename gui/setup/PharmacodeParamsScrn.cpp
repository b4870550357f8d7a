#include "gui/setup/PharmacodeParamsScrn.h"

#include "shell/Layout.h"

PharmacodeParamsScrn::PharmacodeParamsScrn() : PegWindow(LogicalScreenRect()) {}

PharmacodeParamsScrn::~PharmacodeParamsScrn() = default;

void PharmacodeParamsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
