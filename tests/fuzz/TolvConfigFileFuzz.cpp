// The general-inspection edition's program reading "CONFIG.CFG": its own
// current and first-generation files, and those of the other edition
// (ConfigFileHarness.h).
#include "tests/fuzz/ConfigFileHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::startConfigFuzz(Edition::Tolv, "Quelo_Maxo_Tolv_Emulator");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::runConfigFuzz(data, size);
}
