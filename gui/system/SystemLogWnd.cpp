#include "gui/system/SystemLogWnd.h"

#include "shell/Layout.h"

SystemLogWnd::SystemLogWnd() : PegWindow(LogicalScreenRect()) {}

SystemLogWnd::~SystemLogWnd() = default;

void SystemLogWnd::Relayout(const PegRect& rect) {
    Resize(rect);
}
