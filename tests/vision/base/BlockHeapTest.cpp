/*
 * Checks a heap of 16-byte blocks against its layout rules, from hand-worked cases to long random
 * runs. The entries form a chain of block indices from the head in block 0 up to an end marker,
 * with the tail of unused blocks behind it; free entries are also linked in a list whose order
 * decides between equal sizes. heapFault walks both structures, bestFitByFreeList predicts the
 * entry to be taken, and the random tests compare every allocation with that prediction. A
 * prediction must be made before the allocation, which changes the list it reads.
 */
#include "vision/base/BlockHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Block = BlockHeap::Block;
// The tests work out their expected positions and byte counts from this size, so it has to equal
// the heap's own block size.
constexpr uint32_t kBlock = 16;

// Blocks an n-byte payload needs: the payload starts 8 bytes into its first block.
uint32_t blocksForPayload(uint32_t n) {
    // Adds the 8 header bytes and rounds up: 8 bytes give 31 / 16 = 1 block, 9 give 32 / 16 = 2,
    // 24 still 2, and 25 give 48 / 16 = 3.
    return (n + 8 + kBlock - 1) / kBlock;
}

// GoogleTest allows one capture of stdout at a time, so an action must not call captured again,
// nor dump(), which uses it.
std::string captured(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// Structural check of the heap, written from the layout rules: empty when sound.
std::string heapFault(const BlockHeap& heap) {
    const Block* b = heap.base;
    const uint32_t count = static_cast<uint32_t>(heap.blockCount);
    // A head without a successor is a heap that has not handed out anything yet: there is no end
    // marker to walk to, so an empty free list is the one thing left to check.
    if (b[0].next == 0)
        return b[0].nextFree == 0 ? "" : "unused heap with a free list";
    std::set<uint32_t> freeEntries;
    uint32_t i = b[0].next;
    bool previousFree = false;
    while (b[i].next != 0) {
        const uint32_t next = b[i].next & ~BlockHeap::kFreeBit;
        const bool free = (b[i].next & BlockHeap::kFreeBit) != 0;
        // Indices have to rise strictly and stay inside the heap. That also makes the walk end,
        // and it keeps the next line from reading outside the buffer.
        if (next <= i || next >= count)
            return "entry " + std::to_string(i) + " links outside";
        if (b[next].prev != i)
            return "entry " + std::to_string(next) + " has a wrong prev";
        // Freeing merges neighbours, so two free entries side by side mean that a merge was
        // missed.
        if (free && previousFree)
            return "two free neighbours at " + std::to_string(i);
        // A free entry in front of the end marker should have gone back to the tail, with the
        // marker moved down to its place.
        if (free && b[next].next == 0)
            return "free entry touches the end marker";
        if (free)
            freeEntries.insert(i);
        previousFree = free;
        i = next;
    }
    const uint32_t marker = i;
    // In the head, prevFree closes the free list and so names the end marker, which is the list's
    // last member even when no entry is free.
    if (b[0].prevFree != marker)
        return "head does not name the end marker";
    uint32_t member = b[0].nextFree;
    uint32_t before = 0;
    size_t members = 0;
    while (member != marker) {
        // A member must be one of the free entries met on the first walk, which also keeps the
        // index in range. Counting the members stops the loop if the list runs in a circle.
        if (member == 0 || freeEntries.count(member) == 0 || ++members > freeEntries.size())
            return "free list holds " + std::to_string(member);
        if (b[member].prevFree != before)
            return "free list back link wrong at " + std::to_string(member);
        before = member;
        member = b[member].nextFree;
    }
    if (b[marker].prevFree != before || b[marker].nextFree != 0)
        return "end marker not last in the free list";
    // The list may be well linked and still have lost an entry that the chain marks as free; the
    // counts show it.
    if (members != freeEntries.size())
        return "free entries missing from the free list";
    return "";
}

// The entry best fit must take, by walking the free list as the layout rules
// describe it: the smallest of at least `blocks`, the earliest among equals;
// 0 when only the tail is left.
uint32_t bestFitByFreeList(const BlockHeap& heap, uint32_t blocks) {
    const Block* b = heap.base;
    uint32_t best = 0;
    uint32_t bestBlocks = 0;
    // The end marker has nextFree 0, so the walk stops in front of it and the tail is not taken
    // for an entry. On a heap never used the head's nextFree is 0 and the loop does not start.
    for (uint32_t i = b[0].nextFree; i != 0 && b[i].nextFree != 0; i = b[i].nextFree) {
        const uint32_t size = (b[i].next & ~BlockHeap::kFreeBit) - i;
        // The strict comparison keeps the earlier entry when sizes are equal.
        if (size >= blocks && (best == 0 || size < bestBlocks)) {
            best = i;
            bestBlocks = size;
        }
    }
    return best;
}

// Where an allocation of `blocks` must land: the upper end of the best fit,
// or the end marker's place; 0 for none.
uint32_t expectedFirstBlock(const BlockHeap& heap, uint32_t blocks) {
    const uint32_t fit = bestFitByFreeList(heap, blocks);
    // The entry is split from above: a free entry in blocks 1 to 5 has next 6, so a request for
    // one block lands in block 5 and blocks 1 to 4 stay free.
    if (fit != 0)
        return (heap.base[fit].next & ~BlockHeap::kFreeBit) - blocks;
    const uint32_t marker = heap.base[0].next == 0 ? 1 : heap.base[0].prevFree;
    // The new entry takes the marker's place, the marker moves up to marker + blocks, and one more
    // block has to remain behind it. In a used 64-block heap with the marker at 1, 61 blocks pass
    // with 64 > 63 and 62 do not. The 64-bit sum cannot wrap.
    return static_cast<uint64_t>(heap.blockCount) > uint64_t{marker} + blocks + 1 ? marker : 0;
}

// Gives each test a heap of 64 blocks, 1024 bytes, on a buffer of its own. Calling SetUp again
// lays a fresh heap on the same buffer, which the tests that loop over cases do between them.
class BlockHeapTest : public testing::Test {
protected:
    static constexpr uint32_t kBlocks = 64;
    void SetUp() override { heap.init(buffer, sizeof buffer); }

    unsigned char* allocate(uint32_t bytes) {
        return static_cast<unsigned char*>(heap.malloc(bytes));
    }
    // Counts the head block as neither used nor free, which is right from the first allocation on.
    // On an untouched heap totalFreeBytes gives the whole 1024 bytes, and the unsigned difference
    // would wrap.
    uint32_t usedBytes() { return (kBlocks - 1) * kBlock - heap.totalFreeBytes(); }
    std::string dump() {
        return captured([this] { heap.printInfo(false); });
    }

    alignas(16) unsigned char buffer[kBlocks * kBlock];
    BlockHeap heap;
};

TEST_F(BlockHeapTest, TakesWholeBlocksForPayloadAndHeader) {
    const struct {
        uint32_t bytes;
        uint32_t blocks;
    } cases[] = {{1, 1}, {8, 1}, {9, 2}, {24, 2}, {25, 3}, {40, 3}, {41, 4}, {976, 62}};
    for (const auto& c : cases) {
        SetUp();
        ASSERT_NE(heap.malloc(c.bytes), nullptr) << c.bytes;
        // 976 bytes need 984 with the header, which is 61.5 blocks and so 62, the most a fresh
        // heap of 64 can give.
        EXPECT_EQ(usedBytes(), c.blocks * kBlock) << c.bytes;
    }
}

TEST_F(BlockHeapTest, RefusesZeroBytes) {
    EXPECT_EQ(heap.malloc(0), nullptr);
    // The refused request must not start the heap either: the head block is still counted as free.
    EXPECT_EQ(heap.largestFreeBytes(), kBlocks * kBlock);
}

TEST_F(BlockHeapTest, FreshHeapGivesAtMostAllButHeadAndEndMarker) {
    EXPECT_EQ(heap.largestFreeBytes(), kBlocks * kBlock);
    EXPECT_EQ(heap.totalFreeBytes(), kBlocks * kBlock);
    // 62 blocks less the header, 984 bytes. One byte more needs 63 blocks, and with the head that
    // leaves no place for the end marker.
    const uint32_t mostBytes = (kBlocks - 2) * kBlock - 8;
    EXPECT_EQ(heap.malloc(mostBytes + 1), nullptr);
    unsigned char* p = allocate(mostBytes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, buffer + kBlock + 8);
    EXPECT_EQ(heap.malloc(1), nullptr);
}

TEST_F(BlockHeapTest, FreeingTheLastEntryGivesItsBlocksBackToTheTail) {
    ASSERT_TRUE(heap.free(heap.malloc(100)));
    EXPECT_TRUE(heap.checkEmpty());
    // The heap is empty but no longer unused: the head now keeps its block, so 63 blocks are free
    // and not 64.
    EXPECT_EQ(heap.totalFreeBytes(), (kBlocks - 1) * kBlock);
    EXPECT_EQ(heap.largestFreeBytes(), (kBlocks - 1) * kBlock);
    EXPECT_EQ(heap.fragmentation(), 0.0f);
    EXPECT_EQ(heapFault(heap), "");
}

TEST_F(BlockHeapTest, SplitHandsOutTheUpperEndOfAFreeEntry) {
    unsigned char* big = allocate(72); // 5 blocks
    // A used entry behind the big one keeps it from going back to the tail when it is freed, so it
    // becomes a free entry that can be split.
    ASSERT_NE(allocate(8), nullptr);
    ASSERT_TRUE(heap.free(big));
    unsigned char* small = allocate(8);
    EXPECT_EQ(small, big + 4 * kBlock);
    unsigned char* rest = allocate(56); // the remaining 4 blocks, exactly
    EXPECT_EQ(rest, big);
    EXPECT_EQ(heapFault(heap), "");
}

TEST_F(BlockHeapTest, TakesTheSmallestFreeEntryThatFits) {
    unsigned char* two = allocate(24);
    ASSERT_NE(allocate(8), nullptr);
    unsigned char* four = allocate(56);
    ASSERT_NE(allocate(8), nullptr);
    ASSERT_TRUE(heap.free(two));
    ASSERT_TRUE(heap.free(four)); // now first in the free list
    // 20 bytes need two blocks. Taking the first entry that fits would cut them from the
    // four-block one at the front of the list; best fit passes it over for the exact size.
    EXPECT_EQ(allocate(20), two);
}

TEST_F(BlockHeapTest, AmongEqualFreeEntriesTakesTheOneFirstInTheFreeList) {
    unsigned char* first = allocate(24);
    ASSERT_NE(allocate(8), nullptr);
    unsigned char* second = allocate(24);
    ASSERT_NE(allocate(8), nullptr);
    ASSERT_TRUE(heap.free(first));
    ASSERT_TRUE(heap.free(second)); // freed last, so at the front
    EXPECT_EQ(allocate(24), second);
    EXPECT_EQ(allocate(24), first);
}

TEST_F(BlockHeapTest, FreeingThreeNeighboursInAnyOrderLeavesOneFreeEntry) {
    // The orders make the last free join neighbours on both sides, only above, or one side after
    // the other, so the different ways of merging are met.
    const int orders[][3] = {{0, 2, 1}, {1, 0, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const auto& order : orders) {
        SetUp();
        unsigned char* p[3] = {allocate(24), allocate(40), allocate(8)};
        // Without this used entry in block 7, freeing the three would move the end marker back and
        // leave no free entry to look at.
        ASSERT_NE(allocate(8), nullptr);
        for (int k : order)
            ASSERT_TRUE(heap.free(p[k]));
        EXPECT_FALSE(heap.checkEmpty());
        EXPECT_EQ(heap.freeEntries, 1);
        EXPECT_EQ(heap.usedEntries, 1);
        EXPECT_EQ(heapFault(heap), "");
        // 88 bytes and the header fill six blocks, the 2 + 3 + 1 of the three entries, so the
        // result must start where the first one did.
        EXPECT_EQ(allocate(88), p[0]) << "the six blocks lie in one entry";
    }
}

TEST_F(BlockHeapTest, ChecksEmptyAndLeavesTheStatistics) {
    unsigned char* a = allocate(8);
    unsigned char* b = allocate(40);
    ASSERT_NE(allocate(8), nullptr);
    ASSERT_TRUE(heap.free(a));
    ASSERT_TRUE(heap.free(b));
    // checkEmpty also counts the heap and leaves the numbers in its fields, so it has to run
    // before they are read.
    EXPECT_FALSE(heap.checkEmpty());
    EXPECT_EQ(heap.usedEntries, 1);
    EXPECT_EQ(heap.freeEntries, 1);
    // One used entry and the merged one of a and b: neither the head nor the tail counts as an
    // entry here, though the tail's blocks are in freeBlocks.
    EXPECT_EQ(heap.totalEntries, 2);
    EXPECT_EQ(heap.usedBlocks, 1);
    EXPECT_EQ(heap.freeBlocks, 4 + 58); // entries a and b, then the tail from block 6
    EXPECT_EQ(heap.totalBlocks, 64 - 1);
}

TEST_F(BlockHeapTest, DumpsTheEntryMapAndSummary) {
    ASSERT_NE(allocate(8), nullptr);     // block 1
    unsigned char* freed = allocate(40); // blocks 2-4
    ASSERT_NE(allocate(24), nullptr);    // blocks 5-6, end marker 7
    ASSERT_TRUE(heap.free(freed));
    // The dump counts the head block and the tail as free entries: 16 bytes of head, the freed 48
    // and a tail of 57 blocks or 912 bytes make the 976 bytes in 3 entries.
    EXPECT_EQ(dump(), "[   ] Full entries\n"
                      "[---] Free entries\n"
                      "[------16 B] \n"
                      "[      16 B] \n"
                      "[------48 B] \n"
                      "[      32 B] \n"
                      "[-----912 B] \n"
                      "\n"
                      "     FULL      FREE\n"
                      "--------- ---------\n"
                      "       48       976 Total Bytes\n"
                      "       32       912 Largest Entry (Bytes)\n"
                      "        2         3 Number of Entries\n"
                      "\n");
    // With true the map is left out and the summary alone is printed.
    EXPECT_EQ(captured([this] { heap.printInfo(true); }),
              "     FULL      FREE\n"
              "--------- ---------\n"
              "       48       976 Total Bytes\n"
              "       32       912 Largest Entry (Bytes)\n"
              "        2         3 Number of Entries\n"
              "\n");
}

// The trace's summary and end with one 8-byte entry on the heap.
const std::string kOneEntryTraceEnd = "     FULL      FREE\n"
                                      "--------- ---------\n"
                                      "       16      1008 Total Bytes\n"
                                      "       16       992 Largest Entry (Bytes)\n"
                                      "        1         2 Number of Entries\n"
                                      "\n"
                                      "--\n"
                                      "\n";

TEST_F(BlockHeapTest, TracesEveryAllocationAndFree) {
    heap.trace = true;
    void* p = nullptr;
    // p is kept from inside the captured call, as the next capture has to free the same entry.
    EXPECT_EQ(captured([&] { p = heap.malloc(8); }), "--\nAllocated 8 bytes\n" + kOneEntryTraceEnd);
    EXPECT_EQ(captured([&] { heap.free(p); }), "--\n"
                                               "Free\n"
                                               "     FULL      FREE\n"
                                               "--------- ---------\n"
                                               "        0      1024 Total Bytes\n"
                                               "        0      1008 Largest Entry (Bytes)\n"
                                               "        0         2 Number of Entries\n"
                                               "\n"
                                               "--\n"
                                               "\n");
}

TEST_F(BlockHeapTest, TracesAllocationsAndFreesThatDoNothingToo) {
    void* p = heap.malloc(8);
    heap.trace = true;
    // The trace repeats the size asked for, not the outcome, so a request refused for lack of room
    // reads like one that was met; the summary shows that nothing changed.
    EXPECT_EQ(captured([&] { EXPECT_EQ(heap.malloc(5000), nullptr); }),
              "--\nAllocated 5000 bytes\n" + kOneEntryTraceEnd);
    EXPECT_EQ(captured([&] { EXPECT_EQ(heap.malloc(0), nullptr); }),
              "--\nAllocated 0 bytes\n" + kOneEntryTraceEnd);
    int foreign = 0;
    EXPECT_EQ(captured([&] { EXPECT_FALSE(heap.free(&foreign)); }),
              "BLOCKHEAP: Free of a pointer outside the heap\n--\nFree\n" + kOneEntryTraceEnd);
    EXPECT_EQ(captured([&] { EXPECT_FALSE(heap.free(nullptr)); }), "") << "nothing happens";
    // Turned off so that the last free does not print into the test's own output.
    heap.trace = false;
    heap.free(p);
}

TEST_F(BlockHeapTest, StaysSilentWhenExhausted) {
    EXPECT_EQ(captured([this] { EXPECT_EQ(heap.malloc(5000), nullptr); }), "");
}

TEST(BlockHeapUninitializedTest, WithoutBufferOrHeadBlockAnswersNothingAndSaysSo) {
    const std::string notInitialized = "BLOCKHEAP: Heap is not initialized\n";
    int object = 0;
    // Each operation runs on a heap that was never initialized and on one whose init got too
    // little memory. Pointers, flags and counts are brought to a double, where 0 stands for null,
    // false or nothing.
    const struct {
        const char* operation;
        std::function<double(BlockHeap&)> run;
        std::string printed;
    } cases[] = {
        {"malloc", [](BlockHeap& h) { return h.malloc(16) == nullptr ? 0.0 : 1.0; }, ""},
        {"free", [&](BlockHeap& h) { return h.free(&object) ? 1.0 : 0.0; }, notInitialized},
        {"free null", [](BlockHeap& h) { return h.free(nullptr) ? 1.0 : 0.0; }, ""},
        {"largestFreeBytes", [](BlockHeap& h) { return h.largestFreeBytes(); }, notInitialized},
        {"totalFreeBytes", [](BlockHeap& h) { return h.totalFreeBytes(); }, notInitialized},
        {"fragmentation", [](BlockHeap& h) { return h.fragmentation(); }, ""},
        {"checkEmpty", [](BlockHeap& h) { return h.checkEmpty() ? 1.0 : 0.0; },
         "\n\n Heap is not initialized\n"},
        {"printInfo",
         [](BlockHeap& h) {
             h.printInfo(false);
             return 0.0;
         },
         notInitialized},
    };
    // One byte short of the block that the head needs, so init has to turn it down.
    unsigned char tooSmall[BlockHeap::kBlockBytes - 1];
    for (const auto& c : cases) {
        for (bool tried : {false, true}) {
            BlockHeap heap;
            if (tried)
                heap.init(tooSmall, sizeof tooSmall);
            // A value no operation gives, so the comparison with 0 shows that the call went
            // through.
            double result = -1;
            EXPECT_EQ(captured([&] { result = c.run(heap); }), c.printed) << c.operation;
            EXPECT_EQ(result, 0.0) << c.operation;
        }
    }
}

// A pointer must lie in the buffer at 8 bytes into a block, else it counts as outside; if it does,
// that block must also be the first of an entry in use. The cases break one condition at a time,
// and a refused free must leave the heap as it was.
TEST_F(BlockHeapTest, RefusesPointersThatAreNotUsedEntriesOfThisHeap) {
    const std::string outside = "BLOCKHEAP: Free of a pointer outside the heap\n";
    const std::string notInUse = "BLOCKHEAP: Free of an entry that is not in use\n";
    int elsewhere = 0;
    const struct {
        const char* what;
        std::function<void*(unsigned char* const*)> pointer;
        std::string printed;
    } cases[] = {
        {"elsewhere", [&](unsigned char* const*) { return &elsewhere; }, outside},
        {"behind the buffer", [this](unsigned char* const*) { return buffer + sizeof buffer + 8; },
         outside},
        {"inside a payload", [](unsigned char* const* p) { return p[0] + 1; }, outside},
        {"block start", [](unsigned char* const* p) { return p[0] - 8; }, outside},
        {"head", [this](unsigned char* const*) { return buffer + 8; }, notInUse},
        {"second block of an entry", [](unsigned char* const* p) { return p[3] + kBlock; },
         notInUse},
        {"listed free entry", [](unsigned char* const* p) { return p[1]; }, notInUse},
        {"entry returned to the tail", [](unsigned char* const* p) { return p[4]; }, notInUse},
        {"tail block", [this](unsigned char* const*) { return buffer + 30 * kBlock + 8; },
         notInUse},
        {"entry merged into its free neighbour",
         [this](unsigned char* const* p) {
             // Blocks 5-6 join the free blocks 2-4, so block 5 no longer starts an entry although
             // an entry once began there.
             heap.free(p[2]);
             return p[2];
         },
         notInUse},
    };
    for (const auto& c : cases) {
        SetUp();
        // blocks 1 | 2-4 | 5-6 | 7-13 | 14, then 1 and 14 freed
        unsigned char* p[5] = {allocate(8), allocate(40), allocate(24), allocate(100), allocate(8)};
        ASSERT_TRUE(heap.free(p[1]));
        ASSERT_TRUE(heap.free(p[4]));
        // Taken before the dump, because the last case changes the heap while making its pointer;
        // the dump has to show the state right before the refused call.
        void* bad = c.pointer(p);
        const std::string before = dump();
        bool result = true;
        EXPECT_EQ(captured([&] { result = heap.free(bad); }), c.printed) << c.what;
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(dump(), before) << c.what;
        EXPECT_EQ(heapFault(heap), "") << c.what;
    }
}

TEST_F(BlockHeapTest, RefusesFreeOnAHeapNeverUsed) {
    bool result = true;
    // Points to where the first payload would lie, so the place is right and there is just no
    // entry yet.
    EXPECT_EQ(captured([&] { result = heap.free(buffer + kBlock + 8); }),
              "BLOCKHEAP: Free of an entry that is not in use\n");
    EXPECT_FALSE(result);
    EXPECT_TRUE(heap.checkEmpty());
}

struct LiveAllocation {
    unsigned char* payload;
    uint32_t bytes;
    unsigned char seed;
};

// Writes a pattern that depends on the seed and the position. As 7 is odd, 256 bytes in a row all
// differ, so bytes moved or overwritten by the heap show up: seed 250 gives 250, 1, 8 and so on.
void fill(const LiveAllocation& a) {
    for (uint32_t k = 0; k < a.bytes; ++k)
        a.payload[k] = static_cast<unsigned char>(a.seed + k * 7);
}

bool intact(const LiveAllocation& a) {
    for (uint32_t k = 0; k < a.bytes; ++k)
        if (a.payload[k] != static_cast<unsigned char>(a.seed + k * 7))
            return false;
    return true;
}

// The room the layout rules leave around the live entries (block index ->
// one past their last block): free neighbours merge, so every gap between two
// entries is one free entry; the room behind the last entry is the tail.
struct Room {
    std::vector<std::pair<uint32_t, uint32_t>> gaps; // first block, blocks
    uint32_t tailStart = 0;

    // Gives 0 when no gap holds the blocks. It tells the size and not the place, because among
    // equal gaps the free-list order decides, and this model does not keep it.
    uint32_t smallestGapHolding(uint32_t blocks) const {
        uint32_t smallest = 0;
        for (const auto& gap : gaps)
            if (gap.second >= blocks && (smallest == 0 || gap.second < smallest))
                smallest = gap.second;
        return smallest;
    }
    uint32_t largestGap() const {
        uint32_t largest = 0;
        for (const auto& gap : gaps)
            largest = std::max(largest, gap.second);
        return largest;
    }
};

Room roomAround(const std::map<uint32_t, uint32_t>& entries, bool everUsed) {
    Room room;
    // Once the heap has been used, block 0 belongs to the head; before that the whole buffer
    // counts as tail, as largestFreeBytes has it.
    uint32_t cursor = everUsed ? 1 : 0;
    for (const auto& entry : entries) {
        // The map is sorted by first block, so the distance from the end of one entry to the start
        // of the next is the gap. Entries at 1-2 and 5-7 give the gap {3, 2} and a tail from 8.
        if (entry.first > cursor)
            room.gaps.push_back({cursor, entry.first - cursor});
        cursor = entry.second;
    }
    room.tailStart = cursor;
    return room;
}

TEST(BlockHeapRandomTest, KeepsAllocationsApartAndCountsFreeBytesLikeAModel) {
    constexpr uint32_t kBlocks = 4096; // 64 KB
    // The spare block leaves room to move the start up to the next multiple of 16: by 8 for an
    // address ending in 8, by nothing if it is aligned already.
    std::vector<Block> storage(kBlocks + 1);
    unsigned char* buffer = reinterpret_cast<unsigned char*>(storage.data());
    buffer += (16 - reinterpret_cast<uintptr_t>(buffer) % 16) % 16;
    BlockHeap heap;
    heap.init(buffer, kBlocks * kBlock);

    std::mt19937 random(1101);
    std::vector<LiveAllocation> live;
    std::map<uint32_t, uint32_t> entries; // first block -> one past the last, of each entry
    bool everUsed = false;
    uint64_t usedBlocks = 0;
    int failures = 0;
    for (int step = 0; step < 20000; ++step) {
        const Room room = roomAround(entries, everUsed);
        ASSERT_EQ(heap.largestFreeBytes(),
                  std::max(room.largestGap(), kBlocks - room.tailStart) * kBlock)
            << "step " << step;
        // Slightly more allocations than frees, so the heap fills up over the run and requests
        // begin to fail.
        if (live.empty() || random() % 100 < 55) {
            const uint32_t bytes = 1 + random() % 2000;
            const uint32_t blocks = blocksForPayload(bytes);
            const uint32_t bestGap = room.smallestGapHolding(blocks);
            const bool tailHolds = kBlocks > room.tailStart + blocks + 1;
            const uint32_t expected = expectedFirstBlock(heap, blocks);
            auto* payload = static_cast<unsigned char*>(heap.malloc(bytes));
            // 0 stands for no room, as block 0 is the head and never an entry. The division drops
            // the 8 header bytes.
            ASSERT_EQ(payload == nullptr ? 0 : (payload - buffer) / kBlock, expected)
                << "step " << step;
            if (payload == nullptr) {
                ++failures;
                // A failure means that no gap and no tail had the room: a tail needs two blocks
                // beyond the request, one for the end marker and one behind it.
                ASSERT_LT(heap.largestFreeBytes(), (blocks + 2) * kBlock) << "step " << step;
                ASSERT_TRUE(bestGap == 0 && !tailHolds) << "room was left at step " << step;
                continue;
            }
            ASSERT_EQ(reinterpret_cast<uintptr_t>(payload) % 8, 0u);
            ASSERT_EQ((payload - buffer) % kBlock, 8);
            const uint32_t first = static_cast<uint32_t>((payload - buffer) / kBlock);
            const uint32_t end = first + blocks;
            ASSERT_GE(first, 1u);
            // Block `end` has to exist, as the marker lies there or further up.
            ASSERT_LE(end, kBlocks - 1);
            // The first entry at or above the new one must begin behind its end, and the one
            // before it must have ended by its start. As entries do not overlap among themselves,
            // these two neighbours are enough.
            auto above = entries.lower_bound(first);
            ASSERT_TRUE(above == entries.end() || above->first >= end) << "step " << step;
            ASSERT_TRUE(above == entries.begin() || std::prev(above)->second <= first);
            if (bestGap != 0) {
                // Best fit, split from the upper end of the gap.
                const auto gap = std::find_if(room.gaps.begin(), room.gaps.end(), [&](auto g) {
                    return g.first <= first && end <= g.first + g.second;
                });
                ASSERT_NE(gap, room.gaps.end()) << "step " << step;
                ASSERT_EQ(gap->second, bestGap) << "step " << step;
                ASSERT_EQ(end, gap->first + gap->second) << "step " << step;
            } else {
                // With no gap to use, the entry starts at the tail. The very first one goes to
                // block 1, though the model's tail still starts at 0.
                ASSERT_EQ(first, std::max(room.tailStart, 1u)) << "step " << step;
            }
            entries[first] = end;
            everUsed = true;
            live.push_back({payload, bytes, static_cast<unsigned char>(random())});
            fill(live.back());
            usedBlocks += blocks;
        } else {
            const size_t pick = random() % live.size();
            // Copied before the last element takes its place in the vector, since the checks below
            // still need the payload and size.
            const LiveAllocation a = live[pick];
            live[pick] = live.back();
            live.pop_back();
            ASSERT_TRUE(intact(a)) << "step " << step;
            ASSERT_TRUE(heap.free(a.payload));
            entries.erase(static_cast<uint32_t>((a.payload - buffer) / kBlock));
            usedBlocks -= blocksForPayload(a.bytes);
            // Now and then the same pointer is freed twice. By then its block may be part of a
            // merged entry or of the tail, and it has to be refused with a message in either case.
            if (step % 10 == 0) {
                bool again = true;
                const std::string said = captured([&] { again = heap.free(a.payload); });
                ASSERT_FALSE(again) << "step " << step;
                ASSERT_EQ(said.rfind("BLOCKHEAP: ", 0), 0u);
            }
        }
        // Holds from the first step on, as an empty model always begins with an allocation and so
        // the head is in use.
        ASSERT_EQ(heap.totalFreeBytes(), (kBlocks - 1 - usedBlocks) * kBlock) << "step " << step;
        ASSERT_EQ(heapFault(heap), "") << "step " << step;
    }
    EXPECT_GT(failures, 0) << "the run should also meet a full heap";

    for (const LiveAllocation& a : live) {
        ASSERT_TRUE(intact(a));
        ASSERT_TRUE(heap.free(a.payload));
    }
    EXPECT_TRUE(heap.checkEmpty());
    EXPECT_EQ(heap.totalFreeBytes(), (kBlocks - 1) * kBlock);
    EXPECT_EQ(heap.largestFreeBytes(), (kBlocks - 1) * kBlock);
    // The largest request a used and empty heap can meet: 4093 blocks from block 1 on, with the
    // marker behind them and one block to spare.
    void* whole = heap.malloc((kBlocks - 3) * kBlock - 8);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(heap.free(whole));
    EXPECT_TRUE(heap.checkEmpty());
}

// Best fit by size against the free-list walk, on workloads that stress what
// finding it without the walk must get right: many free entries of one size
// (the free-list order decides), single-block entries, and sizes that share
// the bins of large entries.
TEST(BlockHeapRandomTest, TakesTheBlockTheFreeListWalkTakes) {
    const struct {
        const char* name;
        uint32_t heapBlocks;
        // The most entries alive at once; when it is reached, the run has to free before it can
        // allocate again.
        uint32_t liveSlots;
        std::function<uint32_t(std::mt19937&)> bytes;
    } workloads[] = {
        {"four sizes", 8192, 1500,
         [](std::mt19937& r) { return uint32_t{8} + 16 * static_cast<uint32_t>(r() % 4); }},
        {"single blocks and their neighbours", 8192, 1500,
         [](std::mt19937& r) { return 1 + static_cast<uint32_t>(r() % 24); }},
        {"large entries", 262144, 300,
         [](std::mt19937& r) { return 2000 + static_cast<uint32_t>(r() % 60000); }},
        {"mixed", 65536, 1200,
         [](std::mt19937& r) {
             return r() % 16 == 0 ? 20000 + static_cast<uint32_t>(r() % 9000)
                                  : 1 + static_cast<uint32_t>(r() % 2000);
         }},
    };
    for (const auto& w : workloads) {
        std::vector<Block> storage(w.heapBlocks);
        BlockHeap heap;
        heap.init(storage.data(), w.heapBlocks * kBlock);
        unsigned char* buffer = reinterpret_cast<unsigned char*>(storage.data());
        std::mt19937 random(32);
        std::vector<void*> live;
        for (int step = 0; step < 12000; ++step) {
            // With nothing alive an allocation is forced, as there is no entry to pick and the
            // modulo below would divide by 0.
            if (live.size() < w.liveSlots && (live.empty() || random() % 100 < 55)) {
                const uint32_t bytes = w.bytes(random);
                // Has to be asked before malloc, which takes the entry out of the list or cuts it.
                const uint32_t expected = expectedFirstBlock(heap, blocksForPayload(bytes));
                auto* payload = static_cast<unsigned char*>(heap.malloc(bytes));
                ASSERT_EQ(payload == nullptr ? 0 : (payload - buffer) / kBlock, expected)
                    << w.name << ", step " << step;
                if (payload != nullptr)
                    live.push_back(payload);
            } else {
                const size_t pick = random() % live.size();
                ASSERT_TRUE(heap.free(live[pick])) << w.name << ", step " << step;
                live[pick] = live.back();
                live.pop_back();
            }
            // heapFault walks the whole heap, so it runs on every 256th step; the position of each
            // allocation is checked every time.
            if (step % 256 == 0) {
                ASSERT_EQ(heapFault(heap), "") << w.name << ", step " << step;
            }
        }
        for (void* p : live)
            ASSERT_TRUE(heap.free(p)) << w.name;
        EXPECT_TRUE(heap.checkEmpty()) << w.name;
    }
}

// Single-block free entries have no room to note their place in the free
// list. When, one after another, they grow in place between the same two
// neighbours, each must still keep its turn.
TEST(BlockHeapRandomTest, SingleBlockEntriesThatGrowInPlaceKeepTheirTurn) {
    constexpr int kGroups = 40;
    std::vector<Block> storage(1024);
    BlockHeap heap;
    heap.init(storage.data(), 1024 * kBlock);
    // Address order: L | P U V for each group | R, each entry parted from the
    // next by a used one.
    void* first = heap.malloc(24);
    ASSERT_NE(heap.malloc(8), nullptr);
    std::vector<void*> singles, uppers;
    for (int g = 0; g < kGroups; ++g) {
        singles.push_back(heap.malloc(8));
        uppers.push_back(heap.malloc(8));
        // The used block V stops the merge of P and U from reaching the next group.
        ASSERT_NE(heap.malloc(8), nullptr);
    }
    void* last = heap.malloc(24);
    ASSERT_NE(heap.malloc(8), nullptr);
    // Free list: L, P1 ... Pn, R.
    ASSERT_TRUE(heap.free(last));
    // An entry freed goes to the front of the list, so the groups are freed from the last to the
    // first to stand in rising order.
    for (int g = kGroups - 1; g >= 0; --g)
        ASSERT_TRUE(heap.free(singles[g]));
    ASSERT_TRUE(heap.free(first));
    // Each P grows to two blocks where it stands.
    for (void* upper : uppers)
        ASSERT_TRUE(heap.free(upper));
    // The frees of the upper blocks came last, but each merged into its P, so the grown entry has
    // to keep P's place instead of moving to the front.
    ASSERT_EQ(heapFault(heap), "");
    // Two-block requests now take L, then P1 ... Pn, then R.
    std::vector<void*> order{first};
    order.insert(order.end(), singles.begin(), singles.end());
    order.push_back(last);
    for (size_t k = 0; k < order.size(); ++k) {
        ASSERT_EQ(static_cast<uint32_t>((static_cast<unsigned char*>(order[k]) -
                                         reinterpret_cast<unsigned char*>(storage.data())) /
                                        kBlock),
                  expectedFirstBlock(heap, 2))
            << k;
        // L, every grown P and R are now exactly two blocks, so size cannot decide and the list
        // order alone shows through. malloc must agree both with the walk and with the order
        // written down here.
        ASSERT_EQ(heap.malloc(24), order[k]) << k;
    }
}

} // namespace

// A heap laid on a buffer of garbage is cleared first; one on its own
// calloc'd buffer needs no clearing. Both hand out the same entries.
TEST(BlockHeapBufferTest, AGarbageBufferAndAnOwnZeroedOneGiveTheSameEntries) {
    constexpr uint32_t kBytes = 64 * kBlock;
    alignas(16) unsigned char garbage[kBytes];
    // Left in place, these bytes would read as links and as a heap already in use.
    std::memset(garbage, 0xAB, sizeof garbage);
    BlockHeap cleared;
    cleared.init(garbage, kBytes);
    OwnedBlockHeap owned(kBytes);
    ASSERT_EQ(owned.buffer.size(), kBytes);
    EXPECT_TRUE(std::all_of(owned.buffer.begin(), owned.buffer.end(), [](uint8_t b) { return b == 0; }));
    for (BlockHeap* heap : {&cleared, &owned.heap}) {
        const auto* base = reinterpret_cast<unsigned char*>(heap->base);
        const auto* first = static_cast<unsigned char*>(heap->malloc(100));
        const auto* second = static_cast<unsigned char*>(heap->malloc(1));
        // The first payload starts 8 bytes into block 1, the next entry
        // after its blocks.
        EXPECT_EQ(first - base, kBlock + 8);
        // 100 bytes take seven blocks, 1 to 7, so the second payload begins 8 bytes into block 8,
        // at offset 136.
        EXPECT_EQ(second - base, (1 + blocksForPayload(100)) * kBlock + 8);
        EXPECT_EQ(heapFault(*heap), "");
        EXPECT_TRUE(heap->free(const_cast<unsigned char*>(first)));
        EXPECT_TRUE(heap->free(const_cast<unsigned char*>(second)));
        EXPECT_TRUE(heap->checkEmpty());
    }
}

// A heap started over is the heap init leaves on the same buffer: every byte
// zero again, and the same entries handed out after. What entries wrote
// never lies beyond the bytes the heap counts as touched.
TEST(BlockHeapResetTest, StartsOverAsAFreshHeapWhateverWasLeft) {
    constexpr uint32_t kBytes = 256 * kBlock;
    struct Case {
        const char* what;
        std::vector<uint32_t> sizes; // payload bytes allocated in turn
        std::vector<size_t> freed;   // indices into sizes freed afterwards
    };
    const Case cases[] = {
        {"never used", {}, {}},
        {"one entry freed", {40}, {0}},
        {"entries left in use", {1, 100, 9, 300}, {}},
        {"holes between used entries", {24, 24, 200, 24, 64}, {1, 3}},
        {"every entry freed, the tail back at the start", {500, 8, 1000}, {2, 0, 1}},
        {"exhausted", {2000, 2000, 4000}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alignas(16) unsigned char buffer[kBytes];
        BlockHeap heap;
        heap.init(buffer, kBytes);
        std::vector<void*> payloads;
        for (uint32_t size : c.sizes) {
            void* payload = heap.malloc(size);
            // The 0xFF bytes make anything that reset leaves behind visible. In the exhausted case
            // two entries of 126 blocks leave no room for the 4000 bytes, and that payload is
            // null.
            if (payload != nullptr)
                std::memset(payload, 0xFF, size);
            payloads.push_back(payload);
        }
        for (size_t i : c.freed)
            if (payloads[i] != nullptr)
                EXPECT_TRUE(heap.free(payloads[i]));
        // Read after the frees: even when the tail is back at the start, the count has to cover
        // the bytes that entries wrote earlier, or reset would miss them.
        ASSERT_LE(heap.touchedBytes(), kBytes);
        EXPECT_TRUE(std::all_of(buffer + heap.touchedBytes(), buffer + kBytes,
                                [](unsigned char b) { return b == 0; }));
        heap.reset();
        EXPECT_TRUE(std::all_of(buffer, buffer + kBytes, [](unsigned char b) { return b == 0; }));
        EXPECT_EQ(heap.touchedBytes(), 0u);
        // Not cleared here, so the byte comparison at the end also relies on init zeroing the
        // buffer.
        alignas(16) unsigned char freshBuffer[kBytes];
        BlockHeap fresh;
        fresh.init(freshBuffer, kBytes);
        for (uint32_t size : {100u, 1u, 3000u, 16u}) {
            auto* again = static_cast<unsigned char*>(heap.malloc(size));
            auto* first = static_cast<unsigned char*>(fresh.malloc(size));
            ASSERT_EQ(again == nullptr, first == nullptr) << size;
            if (again != nullptr)
                EXPECT_EQ(again - buffer, first - freshBuffer) << size;
        }
        EXPECT_EQ(heapFault(heap), "");
        // Nothing is written to these payloads, and the links are block indices and not addresses,
        // so equal heaps on different buffers agree in every byte.
        EXPECT_EQ(std::memcmp(buffer, freshBuffer, kBytes), 0);
    }
}
