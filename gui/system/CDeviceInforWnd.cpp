#include "gui/system/CDeviceInforWnd.h"

#include "shell/Layout.h"

CDeviceInforWnd::CDeviceInforWnd() : PegWindow(LogicalScreenRect()) {}

CDeviceInforWnd::~CDeviceInforWnd() = default;

void CDeviceInforWnd::Relayout(const PegRect& rect) {
    Resize(rect);
}
