#pragma once

// A frame with a caption at its top-left corner around controls that
// belong together (radio buttons added to one group choose among
// themselves). The members' notices go on to the group's parent, whose
// controls they are.

#include "platform/peg/PegTextThing.h"
#include "platform/peg/PegThing.h"

class PegGroup : public PegThing, public PegTextThing {
public:
    PegGroup(const PegRect& rect, const char16_t* text, uint16_t id = 0, uint16_t style = 0);

    int Message(const PegMessage& message) override;
    void Draw() override;

protected:
    void FontChanged() override { Invalidate(); }
};
