// Inspection logs come from a sensor's drive: any bytes must be loaded or
// refused without a read outside the file, leave an image no larger than the
// log buffer's, and leave every heap empty.
#include "datastore/files/InspLogFile.h"
#include "inspection/ProductDefaults.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

InspLogBuf& logBuffer() {
    static InspLogBuf log;
    return log;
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
    logBuffer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The last byte chooses the reader's two flags; the rest is the file,
    // in a buffer of its exact size.
    const uint8_t flags = data[size - 1];
    const std::vector<uint8_t> file(data, data + size - 1);
    InspLogBuf& log = logBuffer();
    const int32_t result =
        ReadInspLog(file.data(), file.size(), log, (flags & 1) != 0, (flags & 2) != 0);
    check(result == kInspLogLoaded || result == kInspLogUnusable);
    check(log.image.width * log.image.height <= VC::kSensorWidth * VC::kSensorHeight);
    check(log.inspection.clear() == kInspOk);
    return 0;
}
