#include "datastore/ToolAccess.h"

#include "datastore/InspAccess.h"

// Interim body until the Barcode tool's access functions land: adds no tool.
int32_t AddBarcodeTool(Inspection*) {
    return kInspAccessOk;
}
