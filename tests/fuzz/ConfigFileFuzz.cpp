// The barcode edition's program reading "CONFIG.CFG" (ConfigFileHarness.h).
#include "tests/fuzz/ConfigFileHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::startConfigFuzz(Edition::Marq, "Quelo_Marq_Emulator");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::runConfigFuzz(data, size);
}
