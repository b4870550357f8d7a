#pragma once

// A combo box whose list opens above the box: the box lies at the bottom of
// its rectangle and the list fills the room above it.

#include "platform/peg/PegComboBox.h"

class PullUpComboBox : public PegComboBox {
public:
    PullUpComboBox(const PegRect& rect, uint16_t id = 0,
                   uint16_t style = kStyleEnabled | kFrameThin);

protected:
    bool ListAbove() const override { return true; }
};
