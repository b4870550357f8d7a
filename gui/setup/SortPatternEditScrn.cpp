#include "gui/setup/SortPatternEditScrn.h"

#include "shell/Layout.h"

SortPatternEditScrn::SortPatternEditScrn() : PegWindow(LogicalScreenRect()) {}

SortPatternEditScrn::~SortPatternEditScrn() = default;

void SortPatternEditScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

void SortPatternEditScrn::ClearState() {}
