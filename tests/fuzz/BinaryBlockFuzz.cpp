// A binary component block from a file: every walk and array read must stay
// inside it, size nothing by a length it did not check, and give all its
// memory back.
#include "inspection/BinaryBlock.h"
#include "vision/base/BlockHeap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kHeapBytes = 1u << 20;

struct FuzzState {
    std::vector<uint8_t> storage = std::vector<uint8_t>(kHeapBytes);
    BlockHeap heap;

    FuzzState() { heap.init(storage.data(), kHeapBytes); }
};

FuzzState& state() {
    static FuzzState fuzzState;
    return fuzzState;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > UINT32_MAX)
        return 0;
    // The first four bytes are the key looked for; the rest is the block.
    const Insp::ComponentKey key{data[0], data[1], data[2], data[3]};
    std::vector<uint8_t> block(data + 4, data + size);
    const auto length = static_cast<uint32_t>(block.size());
    const uint8_t* bytes = block.empty() ? nullptr : block.data();
    BlockHeap& heap = state().heap;
    Insp::BinaryFileHeader header;
    const uint8_t* first = header.decode(bytes, length);
    const uint32_t remaining = first != nullptr ? length - Insp::BinaryFileHeader::encodedSize : 0;
    {
        HeapArray<VC::GradientPoint> edges(0, &heap);
        HeapArray<VC::ShortPoint> points(0, &heap);
        HeapArray<int32_t> values(0, &heap);
        VC::MatchList matches(0, &heap);
        Insp::readGradientPointArray(first, remaining, key, edges);
        Insp::readShortPointArray(first, remaining, key, points);
        Insp::readIntArray(first, remaining, key, values);
        Insp::readMatchArray(first, remaining, key, matches);
        Insp::BinaryComponentHeader component;
        const uint8_t* payload = Insp::findComponent(first, remaining, key, component);
        if (payload != nullptr &&
            (payload < first || payload + component.payloadLength > first + remaining))
            std::abort();
    }
    if (!heap.checkEmpty())
        std::abort();
    return 0;
}
