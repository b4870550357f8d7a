#include "gui/system/CFWUpdateWnd.h"

#include "shell/Layout.h"

CFWUpdateWnd::CFWUpdateWnd() : PegWindow(LogicalScreenRect()) {}

CFWUpdateWnd::~CFWUpdateWnd() = default;
