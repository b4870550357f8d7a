#include "gui/system/InspectionTimeSummaryScrn.h"

#include "shell/Layout.h"

InspectionTimeSummaryScrn::InspectionTimeSummaryScrn() : PegWindow(LogicalScreenRect()) {}

InspectionTimeSummaryScrn::~InspectionTimeSummaryScrn() = default;

void InspectionTimeSummaryScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
