#include "gui/system/LogViewerWnd.h"

namespace {

// Under the top corner row, across the screen less a margin.
PegRect viewerRect(const PegRect& screen) {
    const int32_t top = screen.top + (screen.Height() + 1) / 8 + 5;
    return PegRect(screen.left + 5, top, screen.right - 5, top + 142);
}

} // namespace

LogViewerWnd::LogViewerWnd(const PegRect& rect) : PegThing(viewerRect(rect)) {}

LogViewerWnd::~LogViewerWnd() = default;

void LogViewerWnd::Relayout(const PegRect& rect) {
    Resize(viewerRect(rect));
}

void LogViewerWnd::ShowSensorOnlyNotice() {}
