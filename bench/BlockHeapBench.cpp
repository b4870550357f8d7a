#include "Yardstick.h"
#include "support/OwnedHeap.h"
#include "vision/base/BlockHeap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <type_traits>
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
template <class Allocator> class RandomSizesRandomFrees {
public:
    explicit RandomSizesRandomFrees(int slotCount) : live(slotCount, nullptr) {
        std::mt19937 random(1101);
        for (int i = 0; i < kSteps; ++i) {
            slotOf[i] = random() % slotCount;
            sizeOf[i] = 1 + random() % 2000;
        }
    }
    ~RandomSizesRandomFrees() {
        for (void* p : live)
            if (p != nullptr)
                allocator.give(p);
    }

    void step() {
        void*& slot = live[slotOf[next]];
        if (slot != nullptr) {
            allocator.give(slot);
            slot = nullptr;
        } else {
            slot = allocator.take(sizeOf[next]);
        }
        next = (next + 1) % kSteps;
    }

    Allocator allocator;

private:
    static constexpr int kSteps = 1 << 16;
    std::vector<void*> live;
    std::vector<uint32_t> slotOf = std::vector<uint32_t>(kSteps);
    std::vector<uint32_t> sizeOf = std::vector<uint32_t>(kSteps);
    int next = 0;
};

// x_system: the block heap's time over the system heap's for the same steps,
// measured in turn in the same run.
template <class Allocator> void randomSizesRandomFrees(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    RandomSizesRandomFrees<Allocator> steps(slots);
    for (auto _ : state)
        steps.step();
    state.counters["fragmentation"] = steps.allocator.fragmentation();
    state.SetItemsProcessed(state.iterations());
    if constexpr (std::is_same_v<Allocator, OnBlockHeap>) {
        RandomSizesRandomFrees<OnSystemHeap> system(slots);
        constexpr int kStepsARound = 4096;
        auto run = [](auto& s) {
            return [&s] {
                for (int i = 0; i < kStepsARound; ++i)
                    s.step();
            };
        };
        bench::reportRatio(state, "system", run(steps), run(system));
    }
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
