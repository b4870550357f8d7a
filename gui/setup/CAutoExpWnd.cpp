#include "gui/setup/CAutoExpWnd.h"

#include "shell/Layout.h"

CAutoExpWnd::CAutoExpWnd() : PegThing(LogicalScreenRect()) {}

CAutoExpWnd::~CAutoExpWnd() = default;

// The window keeps its children where Open put them.
void CAutoExpWnd::Relayout(const PegRect&) {}

void CAutoExpWnd::Open() {}
