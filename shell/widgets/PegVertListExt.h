#pragma once

// A vertical list that hands pointer releases to its parent only (the
// screen decides what a release on its list means); RemoveAllItems takes
// the entries off without destroying them, for the caller keeps them.

#include "platform/peg/PegList.h"

class PegVertListExt : public PegVertList {
public:
    using PegVertList::PegVertList;

    int Message(const PegMessage& message) override;
};
