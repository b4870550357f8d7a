#pragma once

// Putting a control up on the home screen and taking it off: a thing is
// shown while it is attached.

#include "platform/peg/PegThing.h"

inline void takeOff(PegThing* thing) {
    if (thing != nullptr && thing->Parent() != nullptr)
        thing->Parent()->Remove(thing);
}

inline void putOn(PegThing* parent, PegThing* thing) {
    if (thing != nullptr && thing->Parent() != parent)
        parent->Add(thing);
}

inline bool isAttached(const PegThing* thing) {
    return thing != nullptr && thing->Parent() != nullptr;
}
