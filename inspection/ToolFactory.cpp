#include "inspection/ToolFactory.h"

#include "inspection/AreaTool.h"
#include "inspection/AutoExposureTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/Inspection.h"
#include "inspection/LocateTool.h"
#include "inspection/TestTool.h"

namespace Insp {

namespace {

Tool* makeTestTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) TestTool(name, heap);
}

Tool* makeLocateTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) LocateTool(name, heap);
}

Tool* makeAreaTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) AreaTool(name, heap);
}

Tool* makeAutoExposureTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) AutoExposureTool(name, heap);
}

Tool* makeBlemishTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) BlemishTool(name, heap);
}

ToolMaker* makers() {
    static ToolMaker table[kLastToolType + 1] = {
        nullptr, makeAreaTool, makeLocateTool, nullptr, makeAutoExposureTool, makeBlemishTool,
        makeTestTool};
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
