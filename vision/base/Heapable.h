#pragma once

#include <cstddef>

class BlockHeap;

namespace VC {

// Base of every object that lives on a BlockHeap. Creation names the heap
// (`new (heap) T(...)`, null heap: the ordinary allocator); the heap is kept in
// an 8-byte prefix in front of the object so deletion frees through it. When
// the heap is full creation yields null and the constructor does not run.
class Heapable {
public:
    static constexpr std::size_t kPrefixBytes = 8;

    static void* operator new(std::size_t size, BlockHeap* heap) noexcept;
    static void* operator new[](std::size_t size, BlockHeap* heap) noexcept;
    static void operator delete(void* object) noexcept;
    static void operator delete[](void* object) noexcept;

    // Run only when a constructor fails by exception, which our code never does.
    static void operator delete(void* object, BlockHeap* heap) noexcept;
    static void operator delete[](void* object, BlockHeap* heap) noexcept;
};

} // namespace VC
