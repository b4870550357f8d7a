#include "gui/comms/DelimitersScrn.h"

#include "shell/Layout.h"

DelimitersScrn::DelimitersScrn() : PegWindow(LogicalScreenRect()) {}

DelimitersScrn::~DelimitersScrn() = default;

void DelimitersScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
