#pragma once

// The navigation bar of the log view ("<", position, ">"), which tells a
// target window to step through the logged frames.

#include "platform/peg/PegThing.h"

class InspLogNavCtrl : public PegThing {
public:
    InspLogNavCtrl();
    ~InspLogNavCtrl() override;

    void Relayout(const PegRect& rect);
    // The window that gets the steps; none is ignored.
    void SetTarget(PegThing* target);
};
