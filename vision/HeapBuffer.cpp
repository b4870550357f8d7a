/*
 * The stored heap pointer decides both where the bytes come from and where they return, so the two
 * always match.
 */
#include "vision/HeapBuffer.h"

#include "vision/BlockHeap.h"

#include <cstdlib>

namespace VC {

HeapBuffer::HeapBuffer(BlockHeap* heap, uint64_t bytes) : heap_(heap) {
    // The cast below would cut a larger size down to a smaller block.
    if (bytes == 0 || bytes > UINT32_MAX)
        return;
    void* raw = heap ? heap->malloc(static_cast<uint32_t>(bytes))
                     : std::malloc(static_cast<std::size_t>(bytes));
    bytes_ = static_cast<uint8_t*>(raw);
}

HeapBuffer::~HeapBuffer() {
    if (bytes_ == nullptr)
        return;
    if (heap_)
        heap_->free(bytes_);
    else
        std::free(bytes_);
}

} // namespace VC
