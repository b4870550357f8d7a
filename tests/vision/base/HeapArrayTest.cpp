/*
 * Exercises a fixed-capacity array that draws its storage from a block heap, or from the ordinary
 * allocator when the heap pointer is null. The fixture lays a fresh heap over its own buffer for
 * each test and zeroes the constructor and destructor counters, so totals can be compared with
 * exact numbers. Inner scopes end an array's life before the heap is checked for leftovers.
 */
#include "vision/base/HeapArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kBlocks = 64;

struct Counted : VC::Heapable {
    static int constructed;
    static int destroyed;
    Counted() { ++constructed; }
    ~Counted() { ++destroyed; }
    Counted& operator=(const Counted&) = default;
    int value = 0;
};
int Counted::constructed = 0;
int Counted::destroyed = 0;

struct Wide : VC::Heapable {
    char bytes[16];
};

class HeapArrayTest : public testing::Test {
protected:
    void SetUp() override {
        heap.init(buffer, sizeof buffer);
        Counted::constructed = Counted::destroyed = 0;
    }
    // Meaningful once the heap has served a request: an untouched heap reports all 1024 bytes
    // free, more than the 1008 counted here, and the result would wrap.
    uint32_t usedBytes() { return (kBlocks - 1) * 16 - heap.totalFreeBytes(); }

    alignas(16) unsigned char buffer[kBlocks * 16];
    BlockHeap heap;
};

TEST_F(HeapArrayTest, CapacityZeroHasNoStorageAndIgnoresAppends) {
    HeapArray<int32_t> array(0, &heap);
    EXPECT_EQ(array.elements, nullptr);
    EXPECT_FALSE(array.allocationFailed);
    array.append(5);
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(heap.totalFreeBytes(), kBlocks * 16) << "the heap was never touched";
}

TEST_F(HeapArrayTest, AppendingToAFullArrayReplacesTheLastElement) {
    HeapArray<int32_t> array(3, &heap);
    // The fourth append finds the array full and overwrites index 2, so the 3 is lost.
    for (int32_t v : {1, 2, 3, 4})
        array.append(v);
    EXPECT_EQ(array.count, 3);
    EXPECT_EQ(std::vector<int32_t>(array.elements, array.elements + 3),
              (std::vector<int32_t>{1, 2, 4}));
}

TEST_F(HeapArrayTest, TakesRawStorageFromTheHeapAndGivesItBack) {
    {
        HeapArray<int32_t> array(10, &heap);
        EXPECT_EQ(usedBytes(), 48u) << "40 payload bytes take 3 blocks";
    }
    EXPECT_TRUE(heap.checkEmpty());
}

TEST_F(HeapArrayTest, FailedAllocationLeavesAnEmptyArray) {
    HeapArray<int32_t> array(1000, &heap);
    EXPECT_TRUE(array.allocationFailed);
    EXPECT_EQ(array.elements, nullptr);
    EXPECT_EQ(array.capacity, 0);
    array.append(1);
    EXPECT_EQ(array.count, 0);
}

TEST_F(HeapArrayTest, ResetReplacesTheStorageAndReportsTheOutcome) {
    HeapArray<int32_t> array(10, &heap);
    array.append(9);
    EXPECT_TRUE(array.reset(20));
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.capacity, 20);
    EXPECT_EQ(usedBytes(), 96u) << "only the 80-byte storage is held";
    // A failed reset still gives up the old storage, so the heap ends empty and capacity drops to
    // 0.
    EXPECT_FALSE(array.reset(10000));
    EXPECT_TRUE(array.allocationFailed);
    EXPECT_EQ(array.capacity, 0);
    EXPECT_TRUE(heap.checkEmpty());
    EXPECT_TRUE(array.reset(4));
    array.release();
    EXPECT_EQ(array.elements, nullptr);
    EXPECT_EQ(array.capacity, 0);
    EXPECT_TRUE(heap.checkEmpty());
}

TEST_F(HeapArrayTest, ConstructsAndDestroysHeapableElements) {
    for (BlockHeap* storage : {&heap, static_cast<BlockHeap*>(nullptr)}) {
        // The counters are static, so the second pass would otherwise start from the first pass's
        // totals.
        SetUp();
        {
            HeapArray<Counted> array(4, storage);
            ASSERT_NE(array.elements, nullptr);
            EXPECT_EQ(Counted::constructed, 4);
        }
        EXPECT_EQ(Counted::destroyed, 4);
        EXPECT_TRUE(heap.checkEmpty());
    }
}

TEST_F(HeapArrayTest, RefusesCapacityWhoseByteSizeOverflows32Bits) {
    // In 32 bits 0x10000001 * 16 wraps to 16 and 0x20000001 * 8 wraps to 8, small requests that
    // could succeed and leave far too little storage.
    HeapArray<Wide> wide(0x10000001, &heap);
    EXPECT_TRUE(wide.allocationFailed);
    HeapArray<uint64_t> raw(0x20000001, &heap);
    EXPECT_TRUE(raw.allocationFailed);
    HeapArray<uint64_t> ordinary(0x20000001, nullptr);
    EXPECT_TRUE(ordinary.allocationFailed);
    EXPECT_EQ(heap.totalFreeBytes(), kBlocks * 16) << "no request reached the heap";
}

} // namespace
