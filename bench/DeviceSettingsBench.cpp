// The configuration file's costs that do not depend on its inspections: the
// check value over a file of configuration size, and DevConf.xml written
// and read with the buffer and heap the configuration file gives it.
#include "datastore/codec/Crc16.h"
#include "datastore/codec/RecordHeader.h"
#include "datastore/settings/DeviceSettings.h"
#include "inspection/ProductDefaults.h"
#include "support/OwnedHeap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kDocumentCapacity = 200000;
constexpr uint32_t kWorkHeapBytes = 400000;

// A configuration of 30 full slots is a few megabytes; state.range(0) bytes.
void checkValue(benchmark::State& state) {
    std::vector<uint8_t> file(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 131 + 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc16(file.data(), file.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(checkValue)->Arg(3072 + 100000)->Arg(4 << 20);

void validateConfigurationFile(benchmark::State& state) {
    const uint32_t payload = 4 << 20;
    std::vector<uint8_t> file(kRecordHeaderBytes + payload);
    const uint32_t kind = RecordKindWord(kKindMarqConfig);
    std::memcpy(file.data(), &kind, sizeof kind);
    std::memcpy(file.data() + kRecordPayloadLengthOffset, &payload, sizeof payload);
    SetRecordChecksum(file.data(), file.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ValidateRecordHeader(file.data(), file.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.size()));
}
BENCHMARK(validateConfigurationFile);

void devConfRoundTrip(benchmark::State& state) {
    SetProductDefaults();
    OwnedHeap work(kWorkHeapBytes);
    std::vector<char> document(kDocumentCapacity);
    const DeviceSettings settings;
    for (auto _ : state) {
        uint32_t length = 0;
        settings.ToXml(document.data(), kDocumentCapacity, &work.heap, length);
        DeviceSettings read;
        benchmark::DoNotOptimize(read.FromXml(document.data(), length, &work.heap));
    }
}
BENCHMARK(devConfRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
