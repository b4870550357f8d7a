// COMMS.LOG is outside input: the section a header names is found only
// when it lies inside the file, and then loads into the channel log.
#include "datastore/files/CommsLogFile.h"
#include "datastore/files/VCIChannelLog.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // From a buffer of its exact size, as read from a file.
    const std::vector<uint8_t> file(data, data + size);
    const uint8_t* bytes = file.empty() ? nullptr : file.data();
    for (int32_t type :
         {kCommandChannelLog, kDataExportLog, kImageExportLog, kIndustrialEthernetLog}) {
        CommsLogSection section;
        if (!FindCommsLogSection(bytes, size, type, section))
            continue;
        check(section.size > 0 && section.start + section.size <= size);
        VCIChannelLog log(kChannelLogCapacity);
        if (log.LoadFromBytes(bytes + section.start, section.size))
            log.CountFlagged(0, log.GetCount());
    }
    return 0;
}
