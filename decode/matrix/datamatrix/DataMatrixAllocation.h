#pragma once

#include <cstddef>
#include <cstdint>

namespace DataMatrix {

// Every record and buffer of the engine and its handles comes from here and
// goes back through release; null when memory runs out. allocate gives
// zeroed memory; allocateScratch gives memory of any content, for buffers
// written before they are read.
void* allocate(size_t bytes);
void* allocateScratch(size_t bytes);
void release(void* memory);

// What allocate calls, returning zeroed memory (and allocateScratch too but
// for the system's own, which leaves scratch memory uncleared); tests put in
// one that fails.
using Allocator = void* (*)(size_t bytes);
extern Allocator allocator;

// An engine made for each image would take its image buffers fresh from the
// system each time, page by page: the large blocks released are kept, a few
// and bounded in bytes, for the next allocation of their size (the oldest
// make way).
constexpr size_t kLeastKeptBytes = 32 * 1024;
constexpr int32_t kMostKeptBlocks = 8;
constexpr size_t kMostKeptBytes = 32 * 1024 * 1024;

struct KeptBlockCount {
    int32_t blocks;
    size_t bytes;
};

KeptBlockCount keptBlockCount();

template <typename T>
T* allocateArray(size_t count) {
    return static_cast<T*>(allocate(count * sizeof(T)));
}

template <typename T>
T* allocateScratchArray(size_t count) {
    return static_cast<T*>(allocateScratch(count * sizeof(T)));
}

} // namespace DataMatrix
