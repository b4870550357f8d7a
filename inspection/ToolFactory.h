#pragma once

#include <cstdint>

class BlockHeap;

namespace Insp {

class Tool;

// Makes a tool of one kind on the heap; null when the heap is full.
using ToolMaker = Tool* (*)(const char16_t* name, BlockHeap* heap);

// Installs the maker of a tool type (1 to 8). Every kind's maker is in place
// from the start; the Test tool's cannot be replaced.
void setToolMaker(int32_t type, ToolMaker maker);

// 0 with the new tool; 20003 for a type without a maker; 20004 when the heap
// is full.
int32_t createTool(int32_t type, const char16_t* name, BlockHeap* heap, Tool*& tool);

} // namespace Insp
