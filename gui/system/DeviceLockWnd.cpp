#include "gui/system/DeviceLockWnd.h"

DeviceLockWnd::DeviceLockWnd(const PegRect& rect) : PegWindow(rect) {}

DeviceLockWnd::~DeviceLockWnd() = default;

void DeviceLockWnd::Relayout(const PegRect& rect) {
    Resize(rect);
}
