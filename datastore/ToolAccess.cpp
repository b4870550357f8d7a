#include "datastore/ToolAccess.h"

#include "datastore/InspAccess.h"

// Interim bodies: they add no tool and change nothing, so that the list and
// the inspection functions link before the tool kinds' own setup replaces
// them here.

int32_t AddAreaTool(Inspection*) {
    return kInspAccessOk;
}

int32_t AddBlemishTool(Inspection*) {
    return kInspAccessOk;
}

int32_t AddMatchTool(Inspection*) {
    return kInspAccessOk;
}

int32_t AddSortTool(Inspection*) {
    return kInspAccessOk;
}

int32_t InspSetLocateMode(int32_t, bool, int32_t, const char16_t*, int32_t) {
    return kInspAccessOk;
}
