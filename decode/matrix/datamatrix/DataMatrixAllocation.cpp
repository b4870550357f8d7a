#include "decode/matrix/datamatrix/DataMatrixAllocation.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

namespace DataMatrix {

namespace {

void* zeroedAllocation(size_t bytes) {
    return std::calloc(1, bytes);
}

// Each block starts with its size, so that release knows whether to keep
// it; sixteen bytes keep the caller's part aligned as the system's blocks.
struct alignas(16) BlockHeader {
    size_t bytes; // with the header
};

// The large blocks given back, the oldest first.
struct KeptBlocks {
    std::mutex lock;
    BlockHeader* blocks[kMostKeptBlocks];
    int32_t count;
    size_t bytes;
};

KeptBlocks& keptBlocks() {
    // Never destroyed: an engine may be released while the program ends.
    static KeptBlocks* const kept = new KeptBlocks{};
    return *kept;
}

// A kept block is off limits until it is taken again.
void markKept(BlockHeader* block) {
#ifdef __SANITIZE_ADDRESS__
    ASAN_POISON_MEMORY_REGION(block + 1, block->bytes - sizeof(BlockHeader));
#else
    (void)block;
#endif
}

void markTaken(BlockHeader* block, size_t bytes) {
#ifdef __SANITIZE_ADDRESS__
    ASAN_UNPOISON_MEMORY_REGION(block + 1, bytes - sizeof(BlockHeader));
#else
    (void)block;
    (void)bytes;
#endif
}

void dropOldest(KeptBlocks& kept) {
    BlockHeader* oldest = kept.blocks[0];
    kept.bytes -= oldest->bytes;
    --kept.count;
    std::memmove(kept.blocks, kept.blocks + 1, sizeof(BlockHeader*) * static_cast<size_t>(kept.count));
    markTaken(oldest, oldest->bytes);
    std::free(oldest);
}

BlockHeader* takeKept(size_t bytes) {
    KeptBlocks& kept = keptBlocks();
    std::lock_guard<std::mutex> guard(kept.lock);
    for (int32_t i = kept.count - 1; i >= 0; --i) {
        BlockHeader* block = kept.blocks[i];
        if (block->bytes != bytes)
            continue;
        kept.bytes -= bytes;
        --kept.count;
        std::memmove(kept.blocks + i, kept.blocks + i + 1,
                     sizeof(BlockHeader*) * static_cast<size_t>(kept.count - i));
        markTaken(block, bytes);
        return block;
    }
    return nullptr;
}

// False when the block is not kept: too small or too large to be.
bool keep(BlockHeader* block) {
    if (block->bytes < kLeastKeptBytes || block->bytes > kMostKeptBytes)
        return false;
    KeptBlocks& kept = keptBlocks();
    std::lock_guard<std::mutex> guard(kept.lock);
    while (kept.count == kMostKeptBlocks || kept.bytes + block->bytes > kMostKeptBytes)
        dropOldest(kept);
    markKept(block);
    kept.blocks[kept.count++] = block;
    kept.bytes += block->bytes;
    return true;
}

// Blocks are kept only while the engine allocates through the system, so
// that an allocator put in sees every allocation.
bool keepsBlocks() {
    return allocator == zeroedAllocation;
}

void* allocateBlock(size_t bytes, bool zeroed) {
    const size_t total = sizeof(BlockHeader) + (bytes > 0 ? bytes : 1);
    BlockHeader* block = keepsBlocks() ? takeKept(total) : nullptr;
    if (block != nullptr) {
        if (zeroed)
            std::memset(block + 1, 0, total - sizeof(BlockHeader));
    } else {
        // From the system, scratch memory is not cleared: that costs as
        // much as writing it.
        block = static_cast<BlockHeader*>(keepsBlocks() && !zeroed ? std::malloc(total)
                                                                   : allocator(total));
        if (block == nullptr)
            return nullptr;
    }
    block->bytes = total;
    return block + 1;
}

} // namespace

Allocator allocator = zeroedAllocation;

void* allocate(size_t bytes) {
    return allocateBlock(bytes, true);
}

void* allocateScratch(size_t bytes) {
    return allocateBlock(bytes, false);
}

void release(void* memory) {
    if (memory == nullptr)
        return;
    BlockHeader* block = static_cast<BlockHeader*>(memory) - 1;
    if (!keepsBlocks() || !keep(block))
        std::free(block);
}

KeptBlockCount keptBlockCount() {
    KeptBlocks& kept = keptBlocks();
    std::lock_guard<std::mutex> guard(kept.lock);
    return {kept.count, kept.bytes};
}

} // namespace DataMatrix
