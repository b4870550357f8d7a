// "CONFIG.CFG" comes from a USB drive: any bytes must be read or refused with
// one of the reader's answers, without a read outside a buffer, and nothing
// may be written outside the temporary folder, which is gone afterwards.
// The first input byte is a control byte: with bit 0 set the header's
// payload length and check value are made right, so the archive, the slot
// files and the legacy record behind a header are reached.
#include "datastore/codec/RecordHeader.h"
#include "datastore/files/ConfigFile.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"
#include "platform/host/HostFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string gDrive;
// libFuzzer keeps relative paths to its corpus: the drive is entered only
// for each run.
std::string gHome;

void check(bool holds) {
    if (!holds)
        std::abort();
}

void putWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers' messages would only slow the run.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    gHome = HostCurrentFolder();
    gDrive = HostMakePrivateFolder("quelo-config-fuzz-");
    if (gHome.empty() || gDrive.empty())
        return 1;
    SetProgramFileName("Quelo_Marq_Emulator");
    SetEdition(Edition::Marq);
    SetProductDefaults();
    GetInspectionList();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    std::vector<uint8_t> file(data + 1, data + size);
    if ((data[0] & 1) != 0 && file.size() >= kRecordHeaderBytes) {
        putWord(file, kRecordPayloadLengthOffset, uint32_t(file.size() - kRecordHeaderBytes));
        SetRecordChecksum(file.data(), file.size());
    }
    check(chdir(gDrive.c_str()) == 0);
    check(HostWriteFile(kSystemConfigFileName, file.data(), file.size()));
    // Each run starts from the barcode line's basic board.
    GetDeviceModelInfo().SetFromBoardCode(int32_t(kBasicBoardCode));
    const int32_t result = LoadSystemConfig();
    check(result <= kConfigLoaded && result >= kConfigConverted && result != kConfigMissing);
    check(GetInspectionList().Count() <= kMaxStoredInspections);
    check(HostListFiles(gDrive, "*") == std::vector<std::string>{kSystemConfigFileName});
    char folder[512];
    check(GetTempConfigFolder(folder, sizeof folder) == 0);
    check(HostListFiles(folder, "*").empty());
    DeleteTempConfigFolder();
    GetInspectionList().Clear();
    check(chdir(gHome.c_str()) == 0);
    return 0;
}
