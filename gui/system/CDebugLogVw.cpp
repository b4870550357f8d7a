#include "gui/system/CDebugLogVw.h"

CDebugLogVw::CDebugLogVw() {}

CDebugLogVw::~CDebugLogVw() = default;
