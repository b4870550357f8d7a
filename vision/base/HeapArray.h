/*
 * Ties a block of storage to its capacity and count, and never grows it on append. The constructor
 * and reset take storage through allocate, which records the outcome in allocationFailed; the
 * destructor, reset and release hand it back through releaseStorage. Whether T derives from
 * Heapable is settled at compile time, and taking and freeing must follow the same branch.
 */
#pragma once

#include "vision/base/BlockHeap.h"
#include "vision/base/Heapable.h"

#include <cstdint>
#include <cstdlib>
#include <type_traits>

// A fixed-capacity array on a BlockHeap (null heap: the ordinary allocator).
// Heapable element types are created as a Heapable array (constructed and
// destroyed); other types take raw heap storage. Appending to a full array
// overwrites its last element: callers that must not lose data check
// `count < capacity` first.
template <class T> class HeapArray {
public:
    HeapArray(int32_t initialCapacity, BlockHeap* storageHeap)
        : capacity(initialCapacity), heap(storageHeap) {
        allocate();
    }
    ~HeapArray() { releaseStorage(); }
    HeapArray(const HeapArray&) = delete;
    HeapArray& operator=(const HeapArray&) = delete;

    void allocate() {
        // A capacity of 0 or less is an empty array, not a failure.
        if (capacity <= 0) {
            elements = nullptr;
            allocationFailed = false;
            return;
        }
        elements = takeStorage(capacity);
        allocationFailed = elements == nullptr;
        if (allocationFailed) {
            // With capacity 0 the array reports itself full, and append ignores values because
            // elements is null.
            capacity = 0;
            count = 0;
        }
    }

    void append(const T& value) {
        if (elements == nullptr)
            return;
        if (count < capacity)
            ++count;
        elements[count - 1] = value;
    }

    bool reset(int32_t newCapacity) {
        count = 0;
        // The old storage goes back before the new is requested, so both are never held at once;
        // if the request fails, the old contents are gone.
        releaseStorage();
        allocationFailed = false;
        capacity = newCapacity;
        allocate();
        return !allocationFailed;
    }

    void release() {
        count = 0;
        releaseStorage();
        capacity = 0;
        allocationFailed = false;
    }

    bool isFull() const { return count >= capacity; }
    T& operator[](int32_t i) { return elements[i]; }
    const T& operator[](int32_t i) const { return elements[i]; }

    int32_t capacity = 0;
    int32_t count = 0;
    BlockHeap* heap = nullptr;
    bool allocationFailed = false;
    T* elements = nullptr;

private:
    static constexpr bool kHeapable = std::is_base_of<VC::Heapable, T>::value;
    static constexpr uint64_t kLargestRequest = 0xFFFFFFFFu;

    T* takeStorage(int32_t places) {
        const uint64_t bytes = static_cast<uint64_t>(places) * sizeof(T);
        // Keeps the later narrowing to 32 bits from cutting the size short.
        if (bytes + VC::Heapable::kPrefixBytes > kLargestRequest)
            return nullptr;
        if constexpr (kHeapable) {
            return new (heap) T[places];
        } else {
            // No constructor runs here, so an element must be written before it is read.
            void* raw = heap ? heap->malloc(static_cast<uint32_t>(bytes))
                             : std::malloc(static_cast<std::size_t>(bytes));
            return static_cast<T*>(raw);
        }
    }

    void releaseStorage() {
        if (elements == nullptr)
            return;
        if constexpr (kHeapable) {
            // Destroys every place up to the allocated capacity, not just the first count.
            delete[] elements;
        } else if (heap) {
            heap->free(elements);
        } else {
            std::free(elements);
        }
        // Clearing the pointer lets the destructor run after release without freeing twice.
        elements = nullptr;
    }
};
