// Every configuration and log file is validated against its header before
// it is trusted: any bytes must be answered without a read outside them,
// and a check value that was set must stay the same when set again.
#include "datastore/codec/RecordHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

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
    // From a buffer of its exact size, as read from a file.
    std::vector<uint8_t> file(data, data + size);
    const uint8_t* bytes = file.empty() ? nullptr : file.data();
    const int32_t valid = ValidateRecordHeader(bytes, size);
    check(valid == kRecordValid || valid == kRecordRefused);
    CheckLogRecordChecksum(bytes, size, 1024);
    CheckLogRecordChecksum(bytes, size, 1032);
    GetConfigHeaderKind(bytes, size);
    if (bytes == nullptr)
        return 0;
    std::vector<uint8_t> set = file;
    if (SetRecordChecksum(set.data(), size)) {
        std::vector<uint8_t> twice = set;
        check(SetRecordChecksum(twice.data(), size) && twice == set);
    }
    std::vector<uint8_t> log = file;
    SetLogRecordChecksum(log.data(), size, 1024);
    return 0;
}
