#pragma once

// The toolkit's lists made to hold children that belong to someone else:
// entries go in at the ends only (inserting at a place does nothing), and
// clearing takes the entries off without destroying them, answering how
// many, while the list's own parts (its scroll bars) stay.

#include "platform/peg/PegList.h"

template <typename List> class StaticList : public List {
public:
    using List::List;

    void Insert(PegThing*, int32_t) override {}
    int32_t Clear() override { return List::RemoveAllItems(); }
};

using StaticPegList = StaticList<PegList>;
using StaticPegVertList = StaticList<PegVertList>;
using StaticPegHorzList = StaticList<PegHorzList>;
