#include "gui/setup/MarqSetCompareDataScrn.h"

#include "shell/Layout.h"

MarqSetCompareDataScrn::MarqSetCompareDataScrn() : PegWindow(LogicalScreenRect()) {}

MarqSetCompareDataScrn::~MarqSetCompareDataScrn() = default;

void MarqSetCompareDataScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
