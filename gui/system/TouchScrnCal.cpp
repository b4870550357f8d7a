#include "gui/system/TouchScrnCal.h"

#include "shell/Layout.h"

TouchScrnCal::TouchScrnCal() : PegWindow(LogicalScreenRect()) {}

TouchScrnCal::~TouchScrnCal() = default;
