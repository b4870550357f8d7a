/*
 * Answers the configuration calls with fixed results; only the load touches the disk, to see
 * whether CONFIG.CFG opens, and reads nothing from it.
 */
#include "datastore/ConfigFileStandIn.h"

#include <cstdio>

int32_t LoadSystemConfigAtStart() {
    std::FILE* f = std::fopen("CONFIG.CFG", "rb");
    if (f == nullptr)
        return -3;
    std::fclose(f);
    return 0;
}

bool WriteSystemConfigFile(bool) {
    return true;
}

bool SaveSystemConfig() {
    return WriteSystemConfigFile(false);
}

int32_t ReadEmulatorModel(int32_t&) {
    return -3;
}

uint32_t DefaultModelFromFileName() {
    return 0x10107;
}
