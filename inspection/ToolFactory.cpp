/*
 * Creates tools from their numeric type through one table of maker functions, which setToolMaker
 * can change for later createTool calls.
 */
#include "inspection/ToolFactory.h"

#include "inspection/AreaTool.h"
#include "inspection/AutoExposureTool.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/Inspection.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/TestTool.h"

namespace Insp {

namespace {

// One maker per tool class, on the inspection's heap.
template <class T> Tool* makeTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) T(name, heap);
}

ToolMaker* makers() {
    // The index is the type id, so slot 0 stays null and the order must follow the constants: 3 is
    // MatchTool, 8 is SortTool.
    static ToolMaker table[kLastToolType + 1] = {
        nullptr,
        makeTool<AreaTool>,
        makeTool<LocateTool>,
        makeTool<MatchTool>,
        makeTool<AutoExposureTool>,
        makeTool<BlemishTool>,
        makeTool<TestTool>,
        makeTool<BarcodeTool>,
        makeTool<SortTool>,
    };
    return table;
}

} // namespace

// Ids out of range and kTestTool are ignored without a report. A null maker is stored, and
// createTool then treats that type as unknown.
void setToolMaker(int32_t type, ToolMaker maker) {
    if (type >= kFirstToolType && type <= kLastToolType && type != kTestTool)
        makers()[type] = maker;
}

// On failure the tool is null. The type is checked before the heap, so an unknown type with a null
// heap answers kInspUnknownToolType.
int32_t createTool(int32_t type, const char16_t* name, BlockHeap* heap, Tool*& tool) {
    tool = nullptr;
    if (type < kFirstToolType || type > kLastToolType || makers()[type] == nullptr)
        return kInspUnknownToolType;
    if (heap == nullptr)
        return kInspHeapFullOnCreate;
    tool = makers()[type](name, heap);
    return tool != nullptr ? 0 : kInspHeapFullOnCreate;
}

} // namespace Insp
