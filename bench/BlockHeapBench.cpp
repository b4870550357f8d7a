#include "support/OwnedHeap.h"
#include "vision/base/BlockHeap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// On a vision run context's first heap.
class OnBlockHeap {
public:
    OnBlockHeap() : buffer(kFirstHeapBytes / 16) { heap.init(buffer.data(), kFirstHeapBytes); }
    void* take(uint32_t bytes) { return heap.malloc(bytes); }
    void give(void* p) { heap.free(p); }
    float fragmentation() { return heap.fragmentation(); }

private:
    std::vector<BlockHeap::Block> buffer;
    BlockHeap heap;
};

class OnSystemHeap {
public:
    void* take(uint32_t bytes) { return std::malloc(bytes); }
    void give(void* p) { std::free(p); }
    float fragmentation() { return 0.0f; }
};

// Small objects freed in the reverse order of creation, as a measure's work lists are.
template <class Allocator> void lifoSmallObjects(benchmark::State& state) {
    Allocator allocator;
    constexpr int kObjects = 64;
    void* objects[kObjects];
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i)
            objects[i] = allocator.take(16 + (i * 13) % 49);
        benchmark::DoNotOptimize(objects);
        for (int i = kObjects - 1; i >= 0; --i)
            allocator.give(objects[i]);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// Random sizes of 1 to 2000 bytes into a pool of slots; a taken slot is freed.
template <class Allocator> void randomSizesRandomFrees(benchmark::State& state) {
    Allocator allocator;
    const int slots = static_cast<int>(state.range(0));
    constexpr int kSteps = 1 << 16;
    std::mt19937 random(1101);
    std::vector<uint32_t> slotOf(kSteps), sizeOf(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        slotOf[i] = random() % slots;
        sizeOf[i] = 1 + random() % 2000;
    }
    std::vector<void*> live(slots, nullptr);
    int step = 0;
    for (auto _ : state) {
        void*& slot = live[slotOf[step]];
        if (slot != nullptr) {
            allocator.give(slot);
            slot = nullptr;
        } else {
            slot = allocator.take(sizeOf[step]);
        }
        step = (step + 1) % kSteps;
    }
    state.counters["fragmentation"] = allocator.fragmentation();
    for (void* p : live)
        if (p != nullptr)
            allocator.give(p);
    state.SetItemsProcessed(state.iterations());
}

// An inspection's tools created one after another, each with its record,
// region work lists and a few small parts, run with short-lived scratch
// objects, then deleted in the order of creation.
template <class Allocator> void toolCreationPattern(benchmark::State& state) {
    Allocator allocator;
    constexpr int kTools = 20;
    constexpr uint32_t kParts[] = {600, 16000, 64, 64, 4000, 48, 48, 320};
    constexpr int kPartCount = sizeof kParts / sizeof kParts[0];
    std::vector<void*> parts(kTools * kPartCount);
    for (auto _ : state) {
        for (int t = 0; t < kTools; ++t) {
            for (int k = 0; k < kPartCount; ++k)
                parts[t * kPartCount + k] = allocator.take(kParts[k]);
            for (int s = 0; s < 8; ++s) {
                void* scratch = allocator.take(24 + 40 * s);
                benchmark::DoNotOptimize(scratch);
                allocator.give(scratch);
            }
        }
        for (void* p : parts)
            allocator.give(p);
    }
    state.SetItemsProcessed(state.iterations() * kTools * (kPartCount + 8));
}

BENCHMARK_TEMPLATE(lifoSmallObjects, OnBlockHeap);
BENCHMARK_TEMPLATE(lifoSmallObjects, OnSystemHeap);
BENCHMARK_TEMPLATE(randomSizesRandomFrees, OnBlockHeap)->Arg(64)->Arg(512)->Arg(2048);
BENCHMARK_TEMPLATE(randomSizesRandomFrees, OnSystemHeap)->Arg(64)->Arg(512)->Arg(2048);
BENCHMARK_TEMPLATE(toolCreationPattern, OnBlockHeap);
BENCHMARK_TEMPLATE(toolCreationPattern, OnSystemHeap);

} // namespace
