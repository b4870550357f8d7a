// A section of COMMS.LOG is outside input: any bytes are either refused or
// loaded into a log whose every query and append stays inside its ring.
#include "datastore/files/VCIChannelLog.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Loads the input as a raw log section and aborts as soon as check sees a broken promise. A
// refused section must leave the log empty at its starting capacity. An accepted one is read by
// index, counted and copied out, then appended to with the same input as payload.
void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> section(data, data + size);
    VCIChannelLog log(kChannelLogCapacity);
    const uint8_t* bytes = section.empty() ? nullptr : section.data();
    if (!log.LoadFromBytes(bytes, size)) {
        // Only a size that isn't a whole number of entries, or an empty input, may be refused.
        check(size % kChannelLogEntrySize != 0 || bytes == nullptr);
        check(log.GetCapacity() == kChannelLogCapacity && log.GetCount() == 0);
        return 0;
    }
    check(log.GetCapacity() == size / kChannelLogEntrySize);
    check(log.GetCount() <= log.GetCapacity());
    uint32_t errors = 0;
    for (uint32_t i = 0; i < log.GetCount(); ++i) {
        const ChannelLogEntry* entry = log.GetEntry(i);
        check(entry != nullptr);
        entry->IsLoginCommand();
        errors += entry->IsError() ? 1 : 0;
    }
    check(log.GetErrorCount() <= errors + 1);
    check(log.GetEntry(log.GetCount()) == nullptr);
    log.CountFlagged(0, log.GetCount());
    std::vector<uint8_t> copy(log.GetByteSize());
    check(log.CopySorted(copy.data(), copy.size()) || copy.empty());
    const uint32_t appended = log.Append(kChannelFlagRequest, 0, data, static_cast<uint32_t>(size), false);
    // Append must return the newest entry's index, so 2 when the log then holds 3, while a log
    // without capacity must refuse.
    check(log.GetCapacity() == 0 ? appended == kChannelLogRefused : appended == log.GetCount() - 1);
    log.AppendToEntry(0, 0xFFFF, data, static_cast<uint32_t>(size));
    log.AppendDroppedFrames(1, 0xFFFFFFFF);
    return 0;
}
