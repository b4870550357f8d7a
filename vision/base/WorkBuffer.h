#pragma once

#include <cstdint>

class BlockHeap;

namespace VC {

// A work buffer taken from a BlockHeap (null heap: the ordinary allocator);
// null when the heap has no room or the size is negative or above 32 bits.
uint8_t* takeWorkBuffer(BlockHeap* heap, int64_t bytes);
void giveBackWorkBuffer(BlockHeap* heap, void* buffer);

// Holds a work buffer for one scope and gives it back on every way out.
class WorkBuffer {
public:
    WorkBuffer(BlockHeap* bufferHeap, int64_t bytes)
        : heap(bufferHeap), buffer(takeWorkBuffer(bufferHeap, bytes)) {}
    ~WorkBuffer() { giveBackWorkBuffer(heap, buffer); }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;

    uint8_t* data() const { return buffer; }
    // The buffer as 16-bit words (heap blocks are aligned for them).
    uint16_t* words() const { return reinterpret_cast<uint16_t*>(buffer); }

private:
    BlockHeap* heap;
    uint8_t* buffer;
};

} // namespace VC
