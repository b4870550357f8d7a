// Inspection documents and their blocks come from stored inspection files,
// the configuration file and inspection logs: any bytes must load or be
// refused without a read outside a buffer, and clearing the inspection must
// leave its heap empty. The input is a document, a NUL byte, then its block.
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"
#include "vision/base/BlockHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kInspectionHeapBytes = 2u << 20;
constexpr uint32_t kWorkHeapBytes = 1u << 20;
constexpr uint32_t kXmlCapacity = 200000;
constexpr uint32_t kBinaryCapacity = 250000;

struct FuzzState {
    std::vector<uint8_t> workStorage = std::vector<uint8_t>(kWorkHeapBytes);
    BlockHeap work;
    Inspection inspection{kInspectionHeapBytes};
    std::vector<char> xml = std::vector<char>(kXmlCapacity);
    std::vector<uint8_t> binary = std::vector<uint8_t>(kBinaryCapacity);

    FuzzState() { work.init(workStorage.data(), kWorkHeapBytes); }
};

FuzzState& state() {
    static FuzzState fuzzState;
    return fuzzState;
}

void check(bool holds) {
    if (!holds)
        std::abort();
}

// Loads, saves what loaded, and clears: every heap must be empty again.
void loadOnce(const char* text, uint32_t textLength, const uint8_t* block, uint32_t blockLength,
              bool plainText) {
    FuzzState& s = state();
    uint32_t version = 0;
    const bool loaded = s.inspection.loadFromXml(text, textLength, block, blockLength, &s.work,
                                                 true, plainText, version);
    check(s.work.checkEmpty());
    if (loaded) {
        uint32_t xmlLength = 0;
        uint32_t binaryLength = 0;
        s.inspection.saveToXml(s.xml.data(), kXmlCapacity, s.binary.data(), kBinaryCapacity,
                               &s.work, xmlLength, binaryLength, true);
        check(s.work.checkEmpty());
    }
    check(s.inspection.clear() == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers' messages would only slow the run.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    SetProductDefaults();
    state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX)
        return 0;
    const uint8_t* end = data + size;
    const uint8_t* split = std::find(data, end, 0);
    const auto textLength = static_cast<uint32_t>(split - data);
    // Each part from a heap buffer of its exact size, as from a file.
    std::vector<char> text(data, split);
    const uint8_t* blockStart = split == end ? end : split + 1;
    std::vector<uint8_t> block(blockStart, end);
    loadOnce(text.data(), textLength, block.empty() ? nullptr : block.data(),
             static_cast<uint32_t>(block.size()), false);
    loadOnce(text.data(), textLength, block.empty() ? nullptr : block.data(),
             static_cast<uint32_t>(block.size()), true);
    return 0;
}
