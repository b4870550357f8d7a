#include "gui/setup/QRCodeParamsScrn.h"

#include "shell/Layout.h"

QRCodeParamsScrn::QRCodeParamsScrn() : PegWindow(LogicalScreenRect()) {}

QRCodeParamsScrn::~QRCodeParamsScrn() = default;

void QRCodeParamsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
