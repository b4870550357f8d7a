#include "inspection/ToolFactory.h"

#include "inspection/BarcodeTool.h"
#include "inspection/Inspection.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/TestTool.h"

namespace Insp {

namespace {

Tool* makeTestTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) TestTool(name, heap);
}

Tool* makeLocateTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) LocateTool(name, heap);
}

Tool* makeMatchTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) MatchTool(name, heap);
}

Tool* makeBarcodeTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) BarcodeTool(name, heap);
}

Tool* makeSortTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) SortTool(name, heap);
}

ToolMaker* makers() {
    static ToolMaker table[kLastToolType + 1] = {
        nullptr,      nullptr, makeLocateTool,  makeMatchTool, nullptr,
        nullptr,      makeTestTool, makeBarcodeTool, makeSortTool};
    return table;
}

} // namespace

void setToolMaker(int32_t type, ToolMaker maker) {
    if (type >= kFirstToolType && type <= kLastToolType && type != kTestTool)
        makers()[type] = maker;
}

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
