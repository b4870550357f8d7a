#pragma once

// "CONFIG.CFG" comes from a USB drive: any bytes must be read or refused with
// one of the reader's answers, without a read outside a buffer, and nothing
// may be written outside the temporary folder, which is gone afterwards.
// The first input byte is a control byte: with bit 0 set the header's
// payload length and check value are made right, so the archive, the slot
// files and the legacy record behind a header are reached. Each edition's
// program has a target of its own.
#include "datastore/codec/RecordHeader.h"
#include "datastore/files/ConfigFile.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"
#include "platform/host/HostFiles.h"
#include "tests/fuzz/FuzzHarness.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz {

inline std::string& configDrive() {
    static std::string drive;
    return drive;
}

inline void putWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

inline int startConfigFuzz(Edition edition, const char* programName) {
    // The readers' messages would only slow the run.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    configDrive() = subfolder("drive");
    SetProgramFileName(programName);
    SetEdition(edition);
    SetProductDefaults();
    GetInspectionList();
    return 0;
}

inline int runConfigFuzz(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    std::vector<uint8_t> file(data + 1, data + size);
    if ((data[0] & 1) != 0 && file.size() >= kRecordHeaderBytes) {
        putWord(file, kRecordPayloadLengthOffset, uint32_t(file.size() - kRecordHeaderBytes));
        SetRecordChecksum(file.data(), file.size());
    }
    const std::string& drive = configDrive();
    InFolder inDrive(drive);
    writeFile(kSystemConfigFileName, file.data(), file.size());
    // Each run starts from the model the program's name gives, as a first start.
    check(SetDeviceModel(int32_t(DefaultModelFromFileName())));
    const int32_t result = LoadSystemConfig();
    check(result <= kConfigLoaded && result >= kConfigConverted && result != kConfigMissing);
    check(GetInspectionList().Count() <= kMaxStoredInspections);
    check(HostListFiles(drive, "*") == std::vector<std::string>{kSystemConfigFileName});
    char temp[512];
    check(GetTempConfigFolder(temp, sizeof temp) == 0);
    check(HostListFiles(temp, "*").empty());
    DeleteTempConfigFolder();
    GetInspectionList().Clear();
    return 0;
}

} // namespace fuzz
