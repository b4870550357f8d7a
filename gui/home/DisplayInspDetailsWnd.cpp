#include "gui/home/DisplayInspDetailsWnd.h"

#include "shell/Layout.h"

namespace {

constexpr uint16_t kDetailsFrameStyle = 2;

} // namespace

DisplayInspDetailsWnd::DisplayInspDetailsWnd()
    : PegWindow(LogicalScreenRect(), 0, kDetailsFrameStyle) {}

bool DisplayInspDetailsWnd::Refresh() {
    return false;
}

void DisplayInspDetailsWnd::Relayout(const PegRect& rect) {
    Resize(rect);
}
