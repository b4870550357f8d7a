#pragma once

#include <cstddef>

namespace DataMatrix {

// Every record and buffer of the engine and its handles comes zeroed from
// here and goes back through release; null when memory runs out.
void* allocate(size_t bytes);
void release(void* memory);

// What allocate calls; tests put in one that fails.
using Allocator = void* (*)(size_t bytes);
extern Allocator allocator;

template <typename T>
T* allocateArray(size_t count) {
    return static_cast<T*>(allocate(count * sizeof(T)));
}

} // namespace DataMatrix
