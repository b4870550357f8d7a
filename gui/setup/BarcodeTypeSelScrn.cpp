#include "gui/setup/BarcodeTypeSelScrn.h"

#include "shell/Layout.h"

BarcodeTypeSelScrn::BarcodeTypeSelScrn() : PegWindow(LogicalScreenRect()) {}

BarcodeTypeSelScrn::~BarcodeTypeSelScrn() = default;

void BarcodeTypeSelScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
