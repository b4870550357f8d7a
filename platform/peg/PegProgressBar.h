#pragma once

// A bar that fills from the left as its value goes from the minimum to the
// maximum.

#include "platform/peg/PegThing.h"

class PegProgressBar : public PegThing {
public:
    PegProgressBar(const PegRect& rect, uint16_t style = 0, int32_t minimum = 0,
                   int32_t maximum = 100, int32_t value = 0);

    void Draw() override;

    // Clamped to the range; redraws when shown.
    void Update(int32_t value);
    int32_t Value() const { return mValue; }
    // The part of the client area the bar fills.
    PegRect FilledRect() const;

private:
    int32_t mMinimum;
    int32_t mMaximum;
    int32_t mValue;
};
