// DevConf.xml comes from the configuration file and from inspection logs:
// any bytes must be read or refused without a read outside the buffer, a
// record that was read must write a document that reads back the same, and
// every heap must be empty again.
#include "datastore/settings/DeviceSettings.h"
#include "inspection/ProductDefaults.h"
#include "vision/base/BlockHeap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kWorkHeapBytes = 400000;
constexpr uint32_t kDocumentCapacity = 200000;

struct FuzzState {
    std::vector<uint8_t> workStorage = std::vector<uint8_t>(kWorkHeapBytes);
    BlockHeap work;
    std::vector<char> first = std::vector<char>(kDocumentCapacity);
    std::vector<char> second = std::vector<char>(kDocumentCapacity);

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
    if (size == 0 || size > kDocumentCapacity)
        return 0;
    FuzzState& s = state();
    // From a buffer of its exact size, as read from a file.
    std::vector<char> text(data, data + size);
    DeviceSettings settings;
    const bool read = settings.FromXml(text.data(), static_cast<uint32_t>(size), &s.work);
    check(s.work.checkEmpty());
    check(settings.SensorName[kSensorNameLength] == u'\0');
    if (!read)
        return 0;
    uint32_t firstLength = 0;
    check(settings.ToXml(s.first.data(), kDocumentCapacity, &s.work, firstLength));
    DeviceSettings again;
    check(again.FromXml(s.first.data(), firstLength, &s.work));
    uint32_t secondLength = 0;
    check(again.ToXml(s.second.data(), kDocumentCapacity, &s.work, secondLength));
    check(firstLength == secondLength &&
          std::memcmp(s.first.data(), s.second.data(), firstLength) == 0);
    check(s.work.checkEmpty());
    return 0;
}
