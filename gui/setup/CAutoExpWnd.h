#pragma once

// The window shown while the sensor's auto exposure sequence runs: gain,
// exposure time and a status line. Its children are made when the home
// screen is first shown.

#include "platform/peg/PegThing.h"

class CAutoExpWnd : public PegThing {
public:
    CAutoExpWnd();
    ~CAutoExpWnd() override;

    void Relayout(const PegRect& rect);
    void Open();
};
