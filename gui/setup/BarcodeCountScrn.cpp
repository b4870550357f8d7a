#include "gui/setup/BarcodeCountScrn.h"

BarcodeCountScrn::BarcodeCountScrn() {}

BarcodeCountScrn::~BarcodeCountScrn() = default;

void BarcodeCountScrn::SetReadCountValue(int32_t count) {
    if (count <= 10)
        readCount = count;
}
