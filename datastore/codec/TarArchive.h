#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The archive inside "CONFIG.CFG": 512-byte entry headers, each member padded
// to (size / 512 + 1) * 512 bytes (a size that is a multiple of 512 gets one
// more zero block), ended by two zero blocks. Sensors read exactly this
// layout. Members are the plain files of the temporary folder.

// The members a configuration holds: the settings document and one slot
// file ("InspNNNN.bin") for each used slot.
constexpr const char* kDevConfFileName = "DevConf.xml";
constexpr int32_t kFirstConfigSlot = 1;
constexpr int32_t kLastConfigSlot = 30;

constexpr uint64_t kTarBlockBytes = 512;
constexpr uint64_t kTarEndBytes = 2 * kTarBlockBytes;
constexpr uint64_t kTarMaxMemberBytes = 900000;
constexpr int32_t kTarMaxFiles = 100;
constexpr int32_t kTarNameBytes = 128;

// Results of ExtractTarArchive.
enum TarResult : int32_t {
    kTarOk = 0,
    kTarPastEnd = 15,
    kTarBadMode = 16,
    kTarBadName = 17,
    kTarBadSize = 18,
    kTarCannotCreate = 19,
    kTarShortWrite = 20,
};

struct TarFileEntry {
    char name[kTarNameBytes] = {};
    uint64_t size = 0;
    uint64_t paddedSize = 0;
};

struct TarFileList {
    // False when the list is full or the name does not fit.
    bool Add(const char* name);

    int32_t count = 0;
    TarFileEntry files[kTarMaxFiles];
};

constexpr uint64_t TarPaddedSize(uint64_t size) {
    return (size / kTarBlockBytes + 1) * kTarBlockBytes;
}

// Fills each member's size from the temporary folder and answers the
// archive's length; 0 when a member cannot be found.
uint64_t GetTarArchiveSize(TarFileList& list);
// Packs the listed members into destination (of the archive's length,
// zeroed): 0, or 1 when a member cannot be read whole or does not fit.
int32_t WriteTarArchive(const TarFileList& list, uint8_t* destination, uint64_t capacity);
// A member where it lies in the archive's bytes.
struct TarMember {
    std::string name;
    const uint8_t* bytes = nullptr;
    uint64_t size = 0;
};
// The members with the checks of ExtractTarArchive, in memory: kTarOk, or
// the first check that failed (nothing listed then). The members point into
// data, which must outlive them.
int32_t ReadTarMembers(const uint8_t* data, uint64_t length, std::vector<TarMember>& members);
// Unpacks into the temporary folder. Only the member names a configuration
// holds are taken ("DevConf.xml", "InspNNNN.bin"), and a member must lie
// wholly within the data before anything of it is written.
int32_t ExtractTarArchive(const uint8_t* data, uint64_t length);
// Whether a member name is one a configuration holds.
bool IsConfigMemberName(const char* name);
