#pragma once

#include <cstdint>

class BlockHeap;

namespace VC {

// Raw scratch bytes taken from a BlockHeap (null: the ordinary allocator) and
// given back when the buffer goes out of scope. Sizes are 64-bit so that an
// image of outside dimensions cannot wrap; what the heap cannot address is
// refused.
class HeapBuffer {
public:
    HeapBuffer(BlockHeap* heap, uint64_t bytes);
    ~HeapBuffer();
    HeapBuffer(const HeapBuffer&) = delete;
    HeapBuffer& operator=(const HeapBuffer&) = delete;

    bool exists() const { return bytes_ != nullptr; }
    uint8_t* bytes() const { return bytes_; }
    uint16_t* words() const { return reinterpret_cast<uint16_t*>(bytes_); }

private:
    BlockHeap* heap_;
    uint8_t* bytes_ = nullptr;
};

} // namespace VC
