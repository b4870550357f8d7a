/*
 * Stores the owning heap in front of each block, because a later delete receives only the object's
 * address. The allocation operators go through create, which returns the address just past the
 * prefix; the ordinary delete operators go through destroy, which steps back by the same amount
 * and reads the heap again. A null pointer in the prefix selects std::free.
 */
#include "vision/base/Heapable.h"

#include "vision/base/BlockHeap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace VC {

namespace {

static_assert(sizeof(BlockHeap*) <= Heapable::kPrefixBytes, "the heap pointer must fit the prefix");

constexpr uint64_t kLargestHeapRequest = 0xFFFFFFFFu;

void* takeStorage(std::size_t size, BlockHeap* heap) {
    const uint64_t bytes = static_cast<uint64_t>(size) + Heapable::kPrefixBytes;
    // Catches a sum that wrapped past 64 bits, which would come out smaller than size.
    if (bytes < size)
        return nullptr;
    if (heap == nullptr)
        return bytes > SIZE_MAX ? nullptr : std::malloc(static_cast<std::size_t>(bytes));
    // The heap takes a 32-bit size: 0xFFFFFFF8 plus the prefix is 2^32, which the cast below would
    // turn into 0.
    if (bytes > kLargestHeapRequest)
        return nullptr;
    return heap->malloc(static_cast<uint32_t>(bytes));
}

void* create(std::size_t size, BlockHeap* heap) {
    char* prefix = static_cast<char*>(takeStorage(size, heap));
    if (prefix == nullptr)
        return nullptr;
    // Clears the whole prefix, since a heap pointer may be narrower than its 8 bytes.
    std::memset(prefix, 0, Heapable::kPrefixBytes);
    std::memcpy(prefix, &heap, sizeof heap);
    return prefix + Heapable::kPrefixBytes;
}

void destroy(void* object) {
    if (object == nullptr)
        return;
    char* prefix = static_cast<char*>(object) - Heapable::kPrefixBytes;
    BlockHeap* heap = nullptr;
    std::memcpy(&heap, prefix, sizeof heap);
    if (heap == nullptr)
        std::free(prefix);
    else
        heap->free(prefix);
}

} // namespace

void* Heapable::operator new(std::size_t size, BlockHeap* heap) noexcept {
    return create(size, heap);
}

void* Heapable::operator new[](std::size_t size, BlockHeap* heap) noexcept {
    return create(size, heap);
}

void Heapable::operator delete(void* object) noexcept {
    destroy(object);
}

void Heapable::operator delete[](void* object) noexcept {
    destroy(object);
}

void Heapable::operator delete(void*, BlockHeap*) noexcept {
    std::printf("ERROR: Heapable::operator delete\n");
}

void Heapable::operator delete[](void*, BlockHeap*) noexcept {
    std::printf("ERROR: Heapable::operator delete[]\n");
}

} // namespace VC
