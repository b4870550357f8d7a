#include "gui/setup/MarqMaskEdit.h"

#include "shell/Layout.h"

MarqMaskEdit::MarqMaskEdit() : PegWindow(LogicalScreenRect()) {}

MarqMaskEdit::~MarqMaskEdit() = default;

void MarqMaskEdit::Relayout(const PegRect& rect) {
    Resize(rect);
}
