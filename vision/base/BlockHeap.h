#pragma once

#include "vision/base/ZeroedBuffer.h"

#include <cstdint>
#include <vector>

// A small-block allocator laid on a buffer that its owner supplies and frees.
// The buffer is an array of 16-byte blocks addressed by 32-bit indices; the
// high bit of an entry's `next` marks it free. Best fit with splitting, free
// neighbours merged on free. Never asks the system for memory. Block 0 is the
// head: `next` the first entry, `nextFree` the first free-list member and
// `prevFree` the end marker. `free` refuses (false, with a diagnostic line) a
// pointer that is not the payload of a used entry of this heap.
class BlockHeap {
public:
    static constexpr uint32_t kBlockBytes = 16;
    static constexpr uint32_t kFreeBit = 0x80000000u;
    // Bins of the size index: one for each size of 2 to 127 blocks, then
    // eight for each power of two up to the largest heap.
    static constexpr int kExactSizeBins = 126;
    static constexpr int kSizeBins = kExactSizeBins + 21 * 8;

    // One 16-byte block: the first block of every entry carries these words.
    struct Block {
        uint32_t next;     // first block of the next entry; kFreeBit when this entry is free
        uint32_t prev;     // first block of the previous entry
        uint32_t nextFree; // free entries only: next member of the free list
        uint32_t prevFree; // free entries only: previous member of the free list
    };

    void init(void* buffer, uint32_t bytes);
    // For a buffer that holds only zeros already (from calloc): its pages are
    // left untouched, so the system maps them in only as entries use them.
    void initZeroed(void* buffer, uint32_t bytes);
    // Back to the state init leaves, clearing only the blocks entries have
    // reached since: a large heap used for little starts over cheaply.
    void reset();
    // The bytes from the buffer's start that entries have reached since the
    // heap was laid; the rest of the buffer holds what it held then.
    uint32_t touchedBytes() const;

    void* malloc(uint32_t bytes);
    bool free(void* payload);

    uint32_t largestFreeBytes();
    uint32_t totalFreeBytes();
    float fragmentation();
    bool checkEmpty();
    void printInfo(bool summaryOnly);

    Block* base = nullptr;
    int32_t blockCount = 0;
    uint32_t sizeBytes = 0;

    // Left by the last checkEmpty.
    int32_t totalEntries = 0;
    int32_t usedEntries = 0;
    int32_t freeEntries = 0;
    int32_t totalBlocks = 0;
    int32_t usedBlocks = 0;
    int32_t freeBlocks = 0;

    bool trace = false;

    // Best fit would otherwise walk the whole free list. The free entries of
    // two blocks or more are also kept in bins by size, each bin in the
    // free list's order; single-block entries, which have no room for the
    // bin links, are only counted. See BlockHeap.cpp.
    struct SizeIndex {
        uint32_t first[kSizeBins];
        uint64_t occupied[(kSizeBins + 63) / 64];
        uint32_t occupiedWords; // bit w: occupied[w] has a bin
        uint64_t lastStamp;
        uint32_t singleBlockEntries;
    };

private:
    SizeIndex sizes{};
    // The furthest the end marker has been since the heap was laid.
    uint32_t furthestMarker = 0;
};

// A block heap on a buffer of its own, for work that needs a heap only while
// it runs. The buffer is given back with what the heap wrote of it.
struct OwnedBlockHeap {
    explicit OwnedBlockHeap(uint32_t bytes) : buffer(bytes) {
        heap.initZeroed(buffer.data(), static_cast<uint32_t>(buffer.size()));
    }
    ~OwnedBlockHeap() {
        if (heap.base == static_cast<void*>(buffer.data()))
            buffer.setWrittenBytes(heap.touchedBytes());
    }
    OwnedBlockHeap(const OwnedBlockHeap&) = delete;
    OwnedBlockHeap& operator=(const OwnedBlockHeap&) = delete;
    ZeroedBuffer buffer;
    BlockHeap heap;
};
