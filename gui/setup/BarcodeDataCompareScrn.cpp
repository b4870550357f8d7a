#include "gui/setup/BarcodeDataCompareScrn.h"

#include "shell/Layout.h"

BarcodeDataCompareScrn::BarcodeDataCompareScrn() : PegWindow(LogicalScreenRect()) {}

BarcodeDataCompareScrn::~BarcodeDataCompareScrn() = default;

void BarcodeDataCompareScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

void BarcodeDataCompareScrn::SelectResult(int32_t count) {
    resultCount = count;
}

void BarcodeDataCompareScrn::SetFrameNumber(int32_t frame) {
    frameNumber = frame;
}
