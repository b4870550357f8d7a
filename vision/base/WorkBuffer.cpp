/*
 * Takes and returns raw buffers; each must go back with the heap it came from, since the buffer
 * itself records no source.
 */
#include "vision/base/WorkBuffer.h"

#include "vision/base/BlockHeap.h"

#include <cstdlib>

namespace VC {

namespace {

constexpr int64_t kLargestWorkBuffer = UINT32_MAX;

} // namespace

uint8_t* takeWorkBuffer(BlockHeap* heap, int64_t bytes) {
    // The range is checked before the cast to 32 bits, which would turn 2^32 + 16 into 16.
    if (bytes < 0 || bytes > kLargestWorkBuffer)
        return nullptr;
    void* buffer = heap != nullptr ? heap->malloc(static_cast<uint32_t>(bytes))
                                   : std::malloc(static_cast<std::size_t>(bytes));
    return static_cast<uint8_t*>(buffer);
}

void giveBackWorkBuffer(BlockHeap* heap, void* buffer) {
    if (buffer == nullptr)
        return;
    if (heap != nullptr)
        heap->free(buffer);
    else
        std::free(buffer);
}

} // namespace VC
