#pragma once

// A frame with a caption at its top-left corner around controls that
// belong together (radio buttons added to one group choose among
// themselves).

#include "platform/peg/PegTextThing.h"
#include "platform/peg/PegThing.h"

class PegGroup : public PegThing, public PegTextThing {
public:
    PegGroup(const PegRect& rect, const char16_t* text, uint16_t id = 0, uint16_t style = 0);

    void Draw() override;

protected:
    void FontChanged() override { Invalidate(); }
};
