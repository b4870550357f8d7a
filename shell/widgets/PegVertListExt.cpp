/*
 * Sends pointer releases to the parent, or drops them without one.
 */
#include "shell/widgets/PegVertListExt.h"

int PegVertListExt::Message(const PegMessage& m) {
    if (m.type == kMsgLeftUp)
        return Parent() != nullptr ? Parent()->Message(m) : 0;
    return PegVertList::Message(m);
}
