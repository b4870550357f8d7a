// Bitmap files come from the image folder and from logs: any bytes must give
// a status, never a read or write outside a buffer, and every work buffer
// must go back to the heap.
#include "vision/base/BlockHeap.h"
#include "vision/images/BmpFile.h"
#include "vision/images/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kLargestSide = 1024;
constexpr uint32_t kHeapBytes = 16u << 20;

struct FuzzState {
    std::vector<uint8_t> heapStorage = std::vector<uint8_t>(kHeapBytes);
    BlockHeap heap;
    VC::GrayImage gray{kLargestSide, kLargestSide};
    // Room for three bytes a pixel.
    VC::GrayImage color{kLargestSide, 3 * kLargestSide};

    FuzzState() { heap.init(heapStorage.data(), kHeapBytes); }
};

FuzzState& state() {
    static FuzzState fuzzState;
    return fuzzState;
}

void decode(const uint8_t* data, int32_t length, int32_t colorModel, VC::GrayImage& image) {
    BlockHeap& heap = state().heap;
    // The file is read from a heap buffer of its exact size, as from a file.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(length > 0 ? length : 1));
    std::copy(data, data + length, copy);
    image.setSize(0, 0);
    VC::readBMPFromBuffer(copy, length, colorModel, image, image.pixels, &heap);
    std::free(copy);
    if (!heap.checkEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's diagnostic lines would only slow the run.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX)
        return 0;
    const int32_t length = static_cast<int32_t>(size);
    decode(data, length, VC::kBmpColorGray, state().gray);
    decode(data, length, VC::kBmpColorColor, state().color);
    return 0;
}
