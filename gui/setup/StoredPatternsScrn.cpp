#include "gui/setup/StoredPatternsScrn.h"

#include "shell/Layout.h"

StoredPatternsScrn::StoredPatternsScrn() : PegWindow(LogicalScreenRect()) {}

StoredPatternsScrn::~StoredPatternsScrn() = default;

void StoredPatternsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

void StoredPatternsScrn::Open(int32_t) {}

void StoredPatternsScrn::SelectPattern(bool) {}

void StoredPatternsScrn::ResetForInspection() {}
