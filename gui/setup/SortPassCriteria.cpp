#include "gui/setup/SortPassCriteria.h"

#include "shell/Layout.h"

SortPassCriteria::SortPassCriteria() : PegWindow(LogicalScreenRect()) {}

SortPassCriteria::~SortPassCriteria() = default;

void SortPassCriteria::Relayout(const PegRect& rect) {
    Resize(rect);
}
