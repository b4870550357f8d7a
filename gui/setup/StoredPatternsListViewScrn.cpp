/*
 * Opens the list window at the full logical screen size and lets Relayout resize it.
 */
#include "gui/setup/StoredPatternsListViewScrn.h"

#include "shell/screen/Layout.h"

StoredPatternsListViewScrn::StoredPatternsListViewScrn() : PegWindow(LogicalScreenRect()) {}

StoredPatternsListViewScrn::~StoredPatternsListViewScrn() = default;

void StoredPatternsListViewScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
