// SYSTEM.LOG is outside input: any bytes are refused or give a log whose
// every entry can be read, converted and formatted inside its buffer.
#include "datastore/files/SysLogEvents.h"
#include "datastore/files/SystemLogFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Aborting is how a broken rule reaches libFuzzer, which then saves the input that caused it.
void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SystemLogFile log;
    const int32_t status = ReadSystemLog(std::vector<uint8_t>(data, data + size), log);
    char time[kTickTimeChars];
    if (status != kSystemLogOk) {
        check(log.entryCount == 0 && log.bytes.empty());
        return 0;
    }
    // Widened to 64 bits before the multiplication, so a huge entryCount cannot wrap to a small
    // product and pass.
    check(uint64_t{log.entryCount} * kSystemLogEntrySize + kSystemLogHeaderBytes <= size);
    FormatTicksAsTime(log.upTimer, log.tickRate, time, sizeof time);
    SystemLogEntry entry;
    for (uint32_t i = 0; i < log.entryCount; ++i) {
        check(GetSystemLogEntry(log, i, entry));
        // Converted in place: source and target are the same object, so the converter is also run
        // with both aliased.
        if (log.entryFormat == kSystemLogEntryFormatV1)
            GetLogEntryFromV1(&entry, &entry);
        char16_t name[kSystemLogNameUnits];
        SystemLogEntryName(entry, name);
        FormatTicksAsTime(SystemLogEntryEvent(entry), log.tickRate, time, sizeof time);
    }
    // One past the last index must be refused; in an empty log that is index 0.
    check(!GetSystemLogEntry(log, log.entryCount, entry));
    return 0;
}
