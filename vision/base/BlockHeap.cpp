#include "vision/base/BlockHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using Block = BlockHeap::Block;

constexpr uint32_t kHead = 0;
constexpr uint32_t kIndexMask = ~BlockHeap::kFreeBit;
constexpr uint32_t kPayloadOffset = 8;
constexpr uint32_t kLargestOneBlockPayload = 8;
constexpr int kMapFieldWidth = 10;

const char* const kNotInitialized = "BLOCKHEAP: Heap is not initialized";
const char* const kOutsideHeap = "BLOCKHEAP: Free of a pointer outside the heap";
const char* const kNotInUse = "BLOCKHEAP: Free of an entry that is not in use";

bool isFree(const Block* base, uint32_t i) {
    return (base[i].next & BlockHeap::kFreeBit) != 0;
}
uint32_t nextEntry(const Block* base, uint32_t i) {
    return base[i].next & kIndexMask;
}
uint32_t entryBlocks(const Block* base, uint32_t i) {
    return nextEntry(base, i) - i;
}
bool isEndMarker(const Block* base, uint32_t i) {
    return base[i].next == 0;
}

// The head's otherwise unused prevFree word names the end marker, so a free can
// check its pointer against the used range in constant time.
uint32_t endMarker(const Block* base) {
    return base[kHead].prevFree;
}
void setEndMarker(Block* base, uint32_t i) {
    base[kHead].prevFree = i;
}

uint32_t blocksFor(uint32_t bytes) {
    return bytes <= kLargestOneBlockPayload ? 1 : 2 + (bytes - 9) / BlockHeap::kBlockBytes;
}

void* payloadOf(Block* base, uint32_t i) {
    return reinterpret_cast<char*>(base + i) + kPayloadOffset;
}

void unlinkFree(Block* base, uint32_t i) {
    base[base[i].prevFree].nextFree = base[i].nextFree;
    base[base[i].nextFree].prevFree = base[i].prevFree;
}

void pushFrontFree(Block* base, uint32_t i) {
    const uint32_t first = base[kHead].nextFree;
    base[first].prevFree = i;
    base[i].nextFree = first;
    base[i].prevFree = kHead;
    base[kHead].nextFree = i;
    base[i].next |= BlockHeap::kFreeBit;
}

// The size index. A free entry of two blocks or more carries, in its second
// block, the next and previous entries of its bin (the next with the free
// bit, so a stale pointer there is refused as not in use) and its stamp.
// Stamps grow with every entry put at the front of the free list; a split or
// a merge keeps an entry's place in the list and so its stamp. A larger
// stamp is thus nearer the front, and each bin is kept by size, then by
// falling stamp: the first member of a bin that fits is the one the free-list
// walk would choose.
using SizeIndex = BlockHeap::SizeIndex;
constexpr uint32_t kNoEntry = 0;
constexpr int kFirstRangePower = 7; // sizes from 128 blocks share bins
constexpr int kBinsPerPower = 8;
constexpr int kBinWordBits = 64;
// Room between stamps for single-block entries that grow in place.
constexpr uint64_t kStampGap = uint64_t{1} << 16;

int binOf(uint32_t blocks) {
    if (blocks < BlockHeap::kExactSizeBins + 2)
        return static_cast<int>(blocks) - 2;
    const int power = 31 - __builtin_clz(blocks);
    return BlockHeap::kExactSizeBins + (power - kFirstRangePower) * kBinsPerPower +
           static_cast<int>((blocks >> (power - 3)) & (kBinsPerPower - 1));
}

bool isExactBin(int bin) {
    return bin < BlockHeap::kExactSizeBins;
}

uint32_t binNext(const Block* base, uint32_t i) {
    return base[i + 1].next & kIndexMask;
}
void setBinNext(Block* base, uint32_t i, uint32_t next) {
    base[i + 1].next = next | BlockHeap::kFreeBit;
}
uint32_t binPrev(const Block* base, uint32_t i) {
    return base[i + 1].prev;
}
uint64_t stampOf(const Block* base, uint32_t i) {
    return uint64_t{base[i + 1].prevFree} << 32 | base[i + 1].nextFree;
}
void setStamp(Block* base, uint32_t i, uint64_t stamp) {
    base[i + 1].nextFree = static_cast<uint32_t>(stamp);
    base[i + 1].prevFree = static_cast<uint32_t>(stamp >> 32);
}

void markBinOccupied(SizeIndex& sizes, int bin) {
    const int word = bin / kBinWordBits;
    sizes.occupied[word] |= uint64_t{1} << (bin % kBinWordBits);
    sizes.occupiedWords |= 1u << word;
}

void markBinEmpty(SizeIndex& sizes, int bin) {
    const int word = bin / kBinWordBits;
    sizes.occupied[word] &= ~(uint64_t{1} << (bin % kBinWordBits));
    if (sizes.occupied[word] == 0)
        sizes.occupiedWords &= ~(1u << word);
}

// The first occupied bin from `bin` on, or kSizeBins.
int nextOccupiedBin(const SizeIndex& sizes, int bin) {
    int word = bin / kBinWordBits;
    uint64_t bits = sizes.occupied[word] & (~uint64_t{0} << (bin % kBinWordBits));
    if (bits == 0) {
        const uint32_t later = sizes.occupiedWords & (~0u << (word + 1));
        if (later == 0)
            return BlockHeap::kSizeBins;
        word = __builtin_ctz(later);
        bits = sizes.occupied[word];
    }
    return word * kBinWordBits + __builtin_ctzll(bits);
}

// Whether an entry of `blocks` and `stamp` belongs before the bin member.
bool ranksBefore(const Block* base, uint32_t blocks, uint64_t stamp, uint32_t member) {
    const uint32_t memberBlocks = entryBlocks(base, member);
    return blocks < memberBlocks || (blocks == memberBlocks && stamp > stampOf(base, member));
}

void addToBin(Block* base, SizeIndex& sizes, uint32_t i, uint32_t blocks, uint64_t stamp) {
    setStamp(base, i, stamp);
    const int bin = binOf(blocks);
    uint32_t prev = kNoEntry;
    uint32_t next = sizes.first[bin];
    while (next != kNoEntry && !ranksBefore(base, blocks, stamp, next)) {
        prev = next;
        next = binNext(base, next);
    }
    setBinNext(base, i, next);
    base[i + 1].prev = prev;
    if (next != kNoEntry)
        base[next + 1].prev = i;
    if (prev != kNoEntry) {
        setBinNext(base, prev, i);
        return;
    }
    sizes.first[bin] = i;
    if (next == kNoEntry)
        markBinOccupied(sizes, bin);
}

void removeFromBin(Block* base, SizeIndex& sizes, uint32_t i, uint32_t blocks) {
    const int bin = binOf(blocks);
    const uint32_t next = binNext(base, i);
    const uint32_t prev = binPrev(base, i);
    if (next != kNoEntry)
        base[next + 1].prev = prev;
    if (prev != kNoEntry) {
        setBinNext(base, prev, next);
        return;
    }
    sizes.first[bin] = next;
    if (next == kNoEntry)
        markBinEmpty(sizes, bin);
}

// An indexed entry that grew or shrank where it stands; it moves only when its
// bin or its rank in the bin changed.
void resizeInBin(Block* base, SizeIndex& sizes, uint32_t i, uint32_t oldBlocks) {
    const uint32_t blocks = entryBlocks(base, i);
    const uint64_t stamp = stampOf(base, i);
    const uint32_t prev = binPrev(base, i);
    const uint32_t next = binNext(base, i);
    if (binOf(blocks) == binOf(oldBlocks) &&
        (prev == kNoEntry || !ranksBefore(base, blocks, stamp, prev)) &&
        (next == kNoEntry || ranksBefore(base, blocks, stamp, next)))
        return;
    removeFromBin(base, sizes, i, oldBlocks);
    addToBin(base, sizes, i, blocks, stamp);
}

// A free entry, sized by its header, joins the index.
void indexFree(Block* base, SizeIndex& sizes, uint32_t i, uint64_t stamp) {
    const uint32_t blocks = entryBlocks(base, i);
    if (blocks == 1)
        ++sizes.singleBlockEntries;
    else
        addToBin(base, sizes, i, blocks, stamp);
}

// Leaves the index, indexed by that size.
void unindexFree(Block* base, SizeIndex& sizes, uint32_t i, uint32_t blocks) {
    if (blocks == 1)
        --sizes.singleBlockEntries;
    else
        removeFromBin(base, sizes, i, blocks);
}

bool hasStamp(const Block* base, uint32_t i) {
    return !isEndMarker(base, i) && entryBlocks(base, i) >= 2;
}

// New stamps from the back of the free list, in its order, skipping the
// entry whose stamp is being made.
void renumberStamps(Block* base, SizeIndex& sizes, uint32_t skipped) {
    uint64_t stamp = 0;
    for (uint32_t i = base[endMarker(base)].prevFree; i != kHead; i = base[i].prevFree) {
        if (i != skipped && hasStamp(base, i)) {
            stamp += kStampGap;
            setStamp(base, i, stamp);
        }
    }
    sizes.lastStamp = stamp;
}

uint64_t frontStamp(Block* base, SizeIndex& sizes) {
    if (sizes.lastStamp > UINT64_MAX - 2 * kStampGap)
        renumberStamps(base, sizes, kNoEntry);
    sizes.lastStamp += kStampGap;
    return sizes.lastStamp;
}

// A single-block entry that grew in place takes a stamp between those of its
// nearest stamped neighbours in the free list.
uint64_t stampInPlace(Block* base, SizeIndex& sizes, uint32_t i) {
    for (;;) {
        uint32_t after = base[i].nextFree;
        while (!isEndMarker(base, after) && !hasStamp(base, after))
            after = base[after].nextFree;
        uint32_t before = base[i].prevFree;
        while (before != kHead && !hasStamp(base, before))
            before = base[before].prevFree;
        const uint64_t low = isEndMarker(base, after) ? 0 : stampOf(base, after);
        const uint64_t high = before == kHead ? sizes.lastStamp + kStampGap : stampOf(base, before);
        if (high - low >= 2)
            return low + (high - low) / 2;
        renumberStamps(base, sizes, i);
    }
}

// An indexed free entry that changed size where it stands (a single-block
// entry only ever grows).
void reindexResized(Block* base, SizeIndex& sizes, uint32_t i, uint32_t oldBlocks) {
    if (oldBlocks != 1) {
        resizeInBin(base, sizes, i, oldBlocks);
        return;
    }
    --sizes.singleBlockEntries;
    indexFree(base, sizes, i, stampInPlace(base, sizes, i));
}

uint32_t firstSingleBlockEntry(const Block* base) {
    for (uint32_t i = base[kHead].nextFree; i != 0 && base[i].nextFree != 0; i = base[i].nextFree)
        if (entryBlocks(base, i) == 1)
            return i;
    return 0;
}

// Smallest free entry of at least `blocks`, the earliest in free-list order
// among equals; 0 when none fits. The end marker is never indexed.
uint32_t findBestFit(const Block* base, const SizeIndex& sizes, uint32_t blocks) {
    if (blocks == 1 && sizes.singleBlockEntries > 0)
        return firstSingleBlockEntry(base);
    if (sizes.occupiedWords == 0)
        return 0;
    const uint32_t wanted = std::max(blocks, 2u);
    int bin = binOf(wanted);
    if (!isExactBin(bin)) {
        for (uint32_t i = sizes.first[bin]; i != kNoEntry; i = binNext(base, i))
            if (entryBlocks(base, i) >= wanted)
                return i;
        ++bin;
    }
    bin = nextOccupiedBin(sizes, bin);
    return bin < BlockHeap::kSizeBins ? sizes.first[bin] : 0;
}

void* takeWhole(Block* base, uint32_t i) {
    unlinkFree(base, i);
    base[i].next &= kIndexMask;
    return payloadOf(base, i);
}

// The free entry keeps its lower part and its place in the free list.
void* takeUpperPart(Block* base, uint32_t i, uint32_t blocks) {
    const uint32_t used = nextEntry(base, i) - blocks;
    base[used].next = nextEntry(base, i);
    base[used].prev = i;
    base[nextEntry(base, used)].prev = used;
    base[i].next = used | BlockHeap::kFreeBit;
    return payloadOf(base, used);
}

void* takeFromTail(Block* base, int32_t blockCount, uint32_t blocks) {
    uint32_t marker = endMarker(base);
    if (static_cast<uint64_t>(blockCount) <= static_cast<uint64_t>(marker) + blocks + 1)
        return nullptr;
    if (marker == 0) {
        base[kHead].next = 1;
        base[kHead].nextFree = 1;
        marker = 1;
    }
    const uint32_t newMarker = marker + blocks;
    base[base[marker].prevFree].nextFree = newMarker;
    base[newMarker] = base[marker];
    base[marker].next = newMarker;
    base[newMarker].prev = marker;
    setEndMarker(base, newMarker);
    return payloadOf(base, marker);
}

void absorbNextIfFree(Block* base, uint32_t i) {
    const uint32_t next = nextEntry(base, i);
    if (!isFree(base, next))
        return;
    unlinkFree(base, next);
    base[i].next = nextEntry(base, next);
    base[nextEntry(base, i)].prev = i;
}

// Answers the free entry that now holds the freed blocks.
uint32_t joinPreviousOrListAsFree(Block* base, uint32_t i) {
    const uint32_t prev = base[i].prev;
    if (!isFree(base, prev)) {
        pushFrontFree(base, i);
        return i;
    }
    base[prev].next = base[i].next | BlockHeap::kFreeBit;
    base[nextEntry(base, i)].prev = prev;
    return prev;
}

// A free entry touching the end marker becomes the marker, taking the
// marker's place at the end of the free list.
bool returnToTailIfLast(Block* base, uint32_t i) {
    const uint32_t marker = nextEntry(base, i);
    if (!isEndMarker(base, marker))
        return false;
    if (base[marker].prevFree != i) {
        unlinkFree(base, i);
        const uint32_t pred = base[marker].prevFree;
        base[pred].nextFree = i;
        base[i].prevFree = pred;
    }
    base[i].nextFree = 0;
    base[i].next = 0;
    setEndMarker(base, i);
    return true;
}

// Visits every entry in address order; answers the end marker.
template <class Visit> uint32_t walkEntries(const Block* base, Visit visit) {
    uint32_t i = base[kHead].next;
    while (!isEndMarker(base, i)) {
        visit(i, entryBlocks(base, i), isFree(base, i));
        i = nextEntry(base, i);
    }
    return i;
}

struct Census {
    uint32_t usedEntries = 0;
    uint32_t freeEntries = 0;
    uint32_t usedBlocks = 0;
    uint32_t freeBlocks = 0;
    uint32_t largestUsed = 0;
    uint32_t largestFree = 0;
    uint32_t tailBlocks = 0;
};

Census takeCensus(const Block* base, int32_t blockCount) {
    Census c;
    const uint32_t marker = walkEntries(base, [&c](uint32_t, uint32_t blocks, bool free) {
        if (free) {
            ++c.freeEntries;
            c.freeBlocks += blocks;
            c.largestFree = std::max(c.largestFree, blocks);
        } else {
            ++c.usedEntries;
            c.usedBlocks += blocks;
            c.largestUsed = std::max(c.largestUsed, blocks);
        }
    });
    c.tailBlocks = static_cast<uint32_t>(blockCount) - marker;
    return c;
}

void printMapEntry(uint32_t bytes, bool free) {
    char size[24];
    const int length = std::snprintf(size, sizeof size, "%d B", static_cast<int>(bytes));
    std::putchar('[');
    for (int pad = length; pad < kMapFieldWidth; ++pad)
        std::putchar(free ? '-' : ' ');
    std::printf("%s] \n", size);
}

void printMap(const Block* base, int32_t blockCount) {
    std::printf("[   ] Full entries\n[---] Free entries\n");
    printMapEntry(base[kHead].next * BlockHeap::kBlockBytes, true);
    const uint32_t marker = walkEntries(base, [](uint32_t, uint32_t blocks, bool free) {
        printMapEntry(blocks * BlockHeap::kBlockBytes, free);
    });
    printMapEntry((static_cast<uint32_t>(blockCount) - marker) * BlockHeap::kBlockBytes, true);
    std::printf("\n");
}

void printSummary(const Block* base, int32_t blockCount) {
    const Census c = takeCensus(base, blockCount);
    const uint32_t headBlocks = base[kHead].next;
    const uint32_t freeBytes = (headBlocks + c.freeBlocks + c.tailBlocks) * BlockHeap::kBlockBytes;
    const uint32_t largestFree =
        std::max({headBlocks, c.largestFree, c.tailBlocks}) * BlockHeap::kBlockBytes;
    std::printf("     FULL      FREE\n");
    std::printf("--------- ---------\n");
    std::printf("%9d %9d Total Bytes\n", static_cast<int>(c.usedBlocks * BlockHeap::kBlockBytes),
                static_cast<int>(freeBytes));
    std::printf("%9d %9d Largest Entry (Bytes)\n",
                static_cast<int>(c.largestUsed * BlockHeap::kBlockBytes),
                static_cast<int>(largestFree));
    std::printf("%9d %9d Number of Entries\n", static_cast<int>(c.usedEntries),
                static_cast<int>(c.freeEntries + 2));
    std::printf("\n");
}

// Constant-time checks that refuse a pointer from elsewhere or a second free
// instead of letting it corrupt the entry and free lists.
bool findUsedEntry(const Block* base, int32_t blockCount, const void* payload, uint32_t& entry) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(payload);
    const uintptr_t start = reinterpret_cast<uintptr_t>(base);
    const uint64_t end = static_cast<uint64_t>(blockCount) * BlockHeap::kBlockBytes;
    if (address < start || address - start >= end ||
        (address - start) % BlockHeap::kBlockBytes != kPayloadOffset) {
        std::printf("%s\n", kOutsideHeap);
        return false;
    }
    const uint32_t i = static_cast<uint32_t>((address - start) / BlockHeap::kBlockBytes);
    const uint32_t marker = endMarker(base);
    const bool linked = i >= 1 && i < marker && !isFree(base, i) && base[i].next > i &&
                        base[i].next <= marker && base[i].prev < i &&
                        nextEntry(base, base[i].prev) == i && base[base[i].next].prev == i;
    if (!linked) {
        std::printf("%s\n", kNotInUse);
        return false;
    }
    entry = i;
    return true;
}

void* allocate(Block* base, int32_t blockCount, SizeIndex& sizes, uint32_t bytes) {
    if (base == nullptr || bytes == 0)
        return nullptr;
    const uint32_t blocks = blocksFor(bytes);
    const uint32_t fit = findBestFit(base, sizes, blocks);
    if (fit == 0)
        return takeFromTail(base, blockCount, blocks);
    const uint32_t fitBlocks = entryBlocks(base, fit);
    if (fitBlocks == blocks) {
        unindexFree(base, sizes, fit, fitBlocks);
        return takeWhole(base, fit);
    }
    // A one-block remainder loses its second block, and with it the bin links.
    if (fitBlocks - blocks == 1)
        unindexFree(base, sizes, fit, fitBlocks);
    void* payload = takeUpperPart(base, fit, blocks);
    if (fitBlocks - blocks == 1)
        ++sizes.singleBlockEntries;
    else
        resizeInBin(base, sizes, fit, fitBlocks);
    return payload;
}

bool release(Block* base, int32_t blockCount, SizeIndex& sizes, void* payload) {
    if (base == nullptr) {
        std::printf("%s\n", kNotInitialized);
        return false;
    }
    uint32_t entry = 0;
    if (!findUsedEntry(base, blockCount, payload, entry))
        return false;
    const uint32_t next = nextEntry(base, entry);
    if (isFree(base, next))
        unindexFree(base, sizes, next, entryBlocks(base, next));
    absorbNextIfFree(base, entry);
    const uint32_t prev = base[entry].prev;
    if (!isFree(base, prev)) {
        const uint64_t stamp = frontStamp(base, sizes);
        joinPreviousOrListAsFree(base, entry);
        if (!returnToTailIfLast(base, entry))
            indexFree(base, sizes, entry, stamp);
        return true;
    }
    const uint32_t prevBlocks = entryBlocks(base, prev);
    joinPreviousOrListAsFree(base, entry);
    if (returnToTailIfLast(base, prev))
        unindexFree(base, sizes, prev, prevBlocks);
    else
        reindexResized(base, sizes, prev, prevBlocks);
    return true;
}

// Traced whatever the outcome, so a trace shows the refusals too.
void traceOperation(BlockHeap& heap, const char* operation) {
    std::printf("--\n%s\n", operation);
    heap.printInfo(true);
    std::printf("--\n\n");
}

} // namespace

// A buffer without room for the head block leaves the heap uninitialised.
void BlockHeap::init(void* buffer, uint32_t bytes) {
    if (buffer != nullptr && bytes >= kBlockBytes)
        std::memset(buffer, 0, bytes);
    initZeroed(buffer, bytes);
}

void BlockHeap::initZeroed(void* buffer, uint32_t bytes) {
    if (buffer == nullptr || bytes < kBlockBytes) {
        buffer = nullptr;
        bytes = 0;
    }
    base = static_cast<Block*>(buffer);
    blockCount = static_cast<int32_t>(bytes / kBlockBytes);
    sizeBytes = bytes;
    sizes = SizeIndex{};
    furthestMarker = 0;
}

void BlockHeap::reset() {
    if (base != nullptr)
        std::memset(base, 0, touchedBytes());
    initZeroed(base, sizeBytes);
}

uint32_t BlockHeap::touchedBytes() const {
    // The head and every block up to the marker's furthest place, the
    // marker's own block included; nothing when no entry was ever made.
    return furthestMarker == 0 ? 0 : (furthestMarker + 1) * kBlockBytes;
}

void* BlockHeap::malloc(uint32_t bytes) {
    void* payload = allocate(base, blockCount, sizes, bytes);
    if (payload != nullptr)
        furthestMarker = std::max(furthestMarker, endMarker(base));
    if (trace) {
        char operation[32];
        std::snprintf(operation, sizeof operation, "Allocated %d bytes", static_cast<int>(bytes));
        traceOperation(*this, operation);
    }
    return payload;
}

bool BlockHeap::free(void* payload) {
    if (payload == nullptr)
        return false;
    const bool freed = release(base, blockCount, sizes, payload);
    if (trace)
        traceOperation(*this, "Free");
    return freed;
}

uint32_t BlockHeap::largestFreeBytes() {
    if (base == nullptr) {
        std::printf("%s\n", kNotInitialized);
        return 0;
    }
    const Census c = takeCensus(base, blockCount);
    return std::max(c.largestFree, c.tailBlocks) * kBlockBytes;
}

uint32_t BlockHeap::totalFreeBytes() {
    if (base == nullptr) {
        std::printf("%s\n", kNotInitialized);
        return 0;
    }
    const Census c = takeCensus(base, blockCount);
    return (c.freeBlocks + c.tailBlocks) * kBlockBytes;
}

float BlockHeap::fragmentation() {
    const int64_t bufferBytes = static_cast<int64_t>(blockCount) * kBlockBytes;
    if (bufferBytes <= 0)
        return 0.0f;
    const int64_t total = totalFreeBytes();
    const int64_t largest = largestFreeBytes();
    return static_cast<float>(total - largest) / static_cast<float>(bufferBytes);
}

bool BlockHeap::checkEmpty() {
    totalEntries = usedEntries = freeEntries = 0;
    totalBlocks = usedBlocks = freeBlocks = 0;
    if (base == nullptr) {
        std::printf("\n\n Heap is not initialized\n");
        return false;
    }
    const Census c = takeCensus(base, blockCount);
    usedEntries = static_cast<int32_t>(c.usedEntries);
    freeEntries = static_cast<int32_t>(c.freeEntries);
    totalEntries = usedEntries + freeEntries;
    usedBlocks = static_cast<int32_t>(c.usedBlocks);
    freeBlocks = static_cast<int32_t>(c.freeBlocks + c.tailBlocks);
    totalBlocks = usedBlocks + freeBlocks;
    return freeBlocks == totalBlocks;
}

void BlockHeap::printInfo(bool summaryOnly) {
    if (base == nullptr) {
        std::printf("%s\n", kNotInitialized);
        return;
    }
    if (!summaryOnly)
        printMap(base, blockCount);
    printSummary(base, blockCount);
}
