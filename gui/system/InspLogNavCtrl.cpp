#include "gui/system/InspLogNavCtrl.h"

InspLogNavCtrl::InspLogNavCtrl() {}

InspLogNavCtrl::~InspLogNavCtrl() = default;

// It has no children to place yet.
void InspLogNavCtrl::Relayout(const PegRect&) {}

void InspLogNavCtrl::SetTarget(PegThing*) {}
