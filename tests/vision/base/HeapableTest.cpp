/*
 * Checks class-level new and delete that place objects on a chosen block heap, or use the ordinary
 * allocator for a null heap. The heap pointer sits in the eight bytes before a single object, so a
 * plain delete can return the storage without being told the heap. Static counters show whether
 * constructors and destructors ran, and the fixture resets them along with the heap.
 */
#include "vision/base/Heapable.h"

#include "vision/base/BlockHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t kBlocks = 64;

struct Probe : VC::Heapable {
    static int constructed;
    static int destroyed;
    Probe() : Probe(0) {}
    explicit Probe(int v) : value(v) { ++constructed; }
    ~Probe() { ++destroyed; }
    int value;
};
int Probe::constructed = 0;
int Probe::destroyed = 0;

// Meant for single objects: new[] may put an element count between the prefix and the first
// element.
BlockHeap* prefixHeap(const void* object) {
    BlockHeap* heap = nullptr;
    std::memcpy(&heap, static_cast<const char*>(object) - 8, sizeof heap);
    return heap;
}

class HeapableTest : public testing::Test {
protected:
    void SetUp() override {
        heap.init(buffer, sizeof buffer);
        Probe::constructed = Probe::destroyed = 0;
    }
    bool onHeap(const void* p) const {
        return p >= static_cast<const void*>(buffer) &&
               p < static_cast<const void*>(buffer + sizeof buffer);
    }

    alignas(16) unsigned char buffer[kBlocks * 16];
    BlockHeap heap;
};

TEST_F(HeapableTest, CreatesOnTheNamedHeapAndDeletesThroughIt) {
    Probe* p = new (&heap) Probe(7);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(onHeap(p));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    EXPECT_EQ(prefixHeap(p), &heap);
    EXPECT_EQ(p->value, 7);
    EXPECT_FALSE(heap.checkEmpty());
    delete p;
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_TRUE(heap.checkEmpty());
}

TEST_F(HeapableTest, NullHeapUsesTheOrdinaryAllocator) {
    Probe* p = new (nullptr) Probe(3);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(onHeap(p));
    EXPECT_EQ(prefixHeap(p), nullptr);
    delete p;
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(HeapableTest, FullHeapYieldsNullWithoutConstructing) {
    ASSERT_NE(heap.malloc(heap.largestFreeBytes() - 3 * 16), nullptr);
    // The language skips construction after a null result when operator new is declared
    // non-throwing, so constructed must stay at 0.
    EXPECT_EQ(new (&heap) Probe(1), nullptr);
    EXPECT_EQ(Probe::constructed, 0);
}

TEST_F(HeapableTest, CreatesAndDeletesArraysOnTheHeap) {
    Probe* p = new (&heap) Probe[5];
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(onHeap(p));
    EXPECT_EQ(Probe::constructed, 5);
    delete[] p;
    EXPECT_EQ(Probe::destroyed, 5);
    EXPECT_TRUE(heap.checkEmpty());
}

// Only a throwing constructor reaches the placement deletes; they say so and
// leave the storage taken.
struct Refuses : VC::Heapable {
    static int made;
    static int throwAt;
    // Throws from the throwAt-th construction since made was last zeroed.
    Refuses() {
        if (++made == throwAt)
            throw made;
    }
    ~Refuses() {}
};
int Refuses::made = 0;
int Refuses::throwAt = 0;

TEST_F(HeapableTest, ThrowingConstructorIsReportedAndFreesNothing) {
    // With throwAt 2 the array's first element is built and the second throws; the language then
    // destroys the first and calls the matching placement delete[].
    const struct {
        int throwAt;
        void (*create)(BlockHeap*);
        const char* printed;
    } cases[] = {
        {1, [](BlockHeap* h) { new (h) Refuses; }, "ERROR: Heapable::operator delete\n"},
        {2, [](BlockHeap* h) { new (h) Refuses[3]; }, "ERROR: Heapable::operator delete[]\n"},
    };
    for (const auto& c : cases) {
        // The previous case left its block taken, so the heap has to be laid out afresh.
        SetUp();
        Refuses::made = 0;
        Refuses::throwAt = c.throwAt;
        testing::internal::CaptureStdout();
        EXPECT_THROW(c.create(&heap), int);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_FALSE(heap.checkEmpty());
    }
}

TEST_F(HeapableTest, RefusesSizesThatOverflowWithThePrefix) {
    // Adding the 8-byte prefix wraps in 32 bits for the first two sizes, to 0 and 7, and in a
    // 64-bit size_t for the last, to 4.
    const std::size_t sizes[] = {0xFFFFFFF8u, 0xFFFFFFFFu,
                                 std::numeric_limits<std::size_t>::max() - 3};
    for (std::size_t size : sizes) {
        EXPECT_EQ(VC::Heapable::operator new(size, &heap), nullptr) << size;
        EXPECT_EQ(heap.totalFreeBytes(), kBlocks * 16) << size;
    }
    EXPECT_EQ(VC::Heapable::operator new(std::numeric_limits<std::size_t>::max() - 3, nullptr),
              nullptr);
}

} // namespace
