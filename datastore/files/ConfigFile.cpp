#include "datastore/files/ConfigFile.h"

#include "datastore/codec/RecordHeader.h"
#include "datastore/codec/TarArchive.h"
#include "datastore/codec/TempConfigFolder.h"
#include "datastore/files/LegacyConfig.h"
#include "datastore/files/LegacyConfigTolv.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"
#include "platform/host/HostFiles.h"
#include "vision/base/BlockHeap.h"
#include "vision/base/ByteReader.h"
#include "vision/base/ByteWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The largest archive 30 slots and the settings make, with room to spare;
// a longer file is not a configuration.
constexpr uint64_t kMaxConfigFileBytes = 64ull << 20;
constexpr uint64_t kMaxEmulatorIniBytes = 4096;
// Refused files kept aside side by side before saves give up.
constexpr int32_t kMaxKeptAsideFiles = 99;
constexpr uint32_t kStartupSlotDevConfigVersion = 0x010001;
constexpr uint32_t kConvertedInspVersion = 0x010003;

// Slot files, big-endian.
constexpr uint32_t kSlotHeaderBytes = 12;
constexpr uint32_t kSlotVersionOffset = 4;
constexpr uint32_t kSlotComponentCountOffset = 6;
constexpr uint32_t kSlotComponentHeaderBytes = 16;
constexpr uint32_t kSlotComponentLengthOffset = 4;
constexpr uint8_t kSlotFileVersion = 1;
constexpr uint16_t kSlotComponentCount = 2;
constexpr uint8_t kDocumentKey = 0xC8;
constexpr uint8_t kBinaryKey = 0xD2;
constexpr uint64_t kMaxSlotFileBytes = kSlotHeaderBytes + 2 * kSlotComponentHeaderBytes +
                                       uint64_t{kConfigDocumentBytes} + kConfigBinaryBytes;

constexpr const char* kSettingsImportFailed = "Error in Trelka CONFIG.CFG settings";
constexpr const char* kInspectionImportFailedMarq = "Error in Trelka CONFIG.CFG inspections";
constexpr const char* kInspectionImportFailedTolv = "Error Trelka CONFIG.CFG inspection";

// What a load leaves for the next save.
struct LoadToSave {
    // The header carried over; not filled when no header was read whole.
    ConfigHeaderTemplate header;
    // The file last read did not load whole: keep it before the first save.
    bool backupDue = false;
    // A slot file was skipped during the load in progress.
    bool slotSkipped = false;
    // The general-inspection edition keeps a converted legacy file too.
    bool legacyKept = false;
    // The emulated model was taken from the file last read.
    bool modelTaken = false;
    // The file last read is damaged (not one of another edition or model).
    bool damaged = false;
    // Something is at the path that cannot be read: nothing is written
    // over it.
    bool pathBlocked = false;
    // Saves tried since the load.
    int32_t saves = 0;
};

LoadToSave gLoadToSave;
void (*gStatusHook)(const char*) = nullptr;
ConfigSaveFailedHook gSaveFailedHook = nullptr;
ConfigSaveFault gLastSaveFault = kConfigSaveOk;
std::string gProgramFileName;

void reportStatus(const char* text) {
    if (gStatusHook != nullptr)
        gStatusHook(text);
}

bool isTolv() {
    return GetEdition() == Edition::Tolv;
}

// The program has screens and default inspections only for models of its
// own edition's line.
bool isOwnLineModel() {
    return isTolv() ? IsTolvEdition() : IsMarqProductLine();
}

uint16_t configKind() {
    return isTolv() ? kKindTolvConfig : kKindMarqConfig;
}

uint32_t productCode() {
    return isTolv() ? kTolvProductCode : kMarqProductCode;
}

// The temporary folder is emptied and removed when a read or write ends.
struct TempFolderScope {
    ~TempFolderScope() { DeleteTempConfigFolder(); }
};

struct WorkHeap : OwnedBlockHeap {
    WorkHeap() : OwnedBlockHeap(kConfigWorkHeapBytes) {}
};

// Writing.

void fillFreshTemplate() {
    ConfigHeaderTemplate& header = gLoadToSave.header;
    header = ConfigHeaderTemplate();
    VC::ByteWriter(header.bytes, kRecordKindOffset).writeU32(RecordKindWord(configKind()));
    VC::ByteWriter(header.bytes, kRecordFormatVersionOffset).writeU32(kConfigFormatVersion);
    std::memcpy(header.bytes + kConfigHeaderNameOffset, "SystemConfig", 12);
    VC::ByteWriter(header.bytes, kConfigModelCodeOffset).writeU32(GetModelCode());
    VC::ByteWriter(header.bytes, kConfigProductCodeOffset).writeU32(productCode());
    header.subVersion = kConfigSubVersion;
    header.filled = true;
}

void putSensorName(uint8_t* header) {
    char16_t name[kSensorNameUnits] = {};
    if (DevSettingsGetSensorName(name, kSensorNameUnits) != 0)
        return;
    uint32_t units = 0;
    while (units < kConfigSensorNameUnits && name[units] != 0)
        ++units;
    std::memset(header + kConfigSensorNameOffset, 0, 2 * kConfigSensorNameUnits);
    VC::ByteWriter nameUnits(header, kConfigSensorNameOffset);
    for (uint32_t i = 0; i < units; ++i)
        nameUnits.writeU16(uint16_t(name[i]));
    VC::ByteWriter(header, kConfigNameUnitSizeOffset).writeU32(2);
    // The length of what the header holds, so a reader never runs past it.
    VC::ByteWriter(header, kConfigNameLengthOffset).writeU32(units);
}

// "CONFIG.CFG.bak", then "CONFIG.CFG.bak2" ... for the n-th kept file.
std::string keptAsideName(int32_t n) {
    return n == 1 ? std::string(kSystemConfigBackupName)
                  : std::string(kSystemConfigBackupName) + std::to_string(n);
}

// Where the configuration is kept aside: a file kept before is never
// replaced (a second refused file takes the next free name), and bytes
// kept already (when there are bytes to compare) are not kept twice. Empty
// when every name is taken.
std::string keepAsideTarget(const std::vector<uint8_t>* config, bool& keptAlready) {
    keptAlready = false;
    for (int32_t n = 1; n <= kMaxKeptAsideFiles; ++n) {
        const std::string name = keptAsideName(n);
        std::vector<uint8_t> kept;
        const int32_t read = HostReadFile(name, kept, kMaxConfigFileBytes);
        if (read == kHostReadMissing)
            return name;
        if (read == kHostReadOk && config != nullptr && kept == *config) {
            keptAlready = true;
            return name;
        }
    }
    return std::string();
}

bool packMembers(TarFileList& list) {
    if (SaveDeviceSettingsFile() != 0 || !list.Add(kDevConfFileName))
        return false;
    InspectionList& inspections = GetInspectionList();
    for (int32_t slot = kFirstConfigSlot; slot <= kLastConfigSlot; ++slot) {
        if (inspections.FindBySlot(slot) == nullptr)
            continue;
        char name[kTarNameBytes];
        if (SaveInspectionSlotFile(slot) != 0 || !MakeSlotFileName(slot, name, sizeof name) ||
            !list.Add(name))
            return false;
    }
    return true;
}

// Reading.

bool isLogKind(uint16_t kind) {
    return kind == kKindInspLogV1 || kind == kKindInspLog || kind == kKindInspLogB;
}

uint32_t headerWord(const std::vector<uint8_t>& file, uint32_t offset) {
    return VC::ByteReader::wordAt(file.data(), file.size(), offset);
}

int32_t checkConfigHeader(const std::vector<uint8_t>& file) {
    const uint32_t kindWord = headerWord(file, kRecordKindOffset);
    const uint16_t kind = uint16_t(kindWord);
    // Logs pass validation unchecked; they are never configurations.
    if ((kindWord >> 16) != kRecordKindPrefix || isLogKind(kind))
        return kConfigRefused;
    if (headerWord(file, kRecordFormatVersionOffset) >= 2 ||
        headerWord(file, kRecordSubVersionOffset) >= 3)
        return kConfigRefused;
    // Each edition requires the product code it writes itself.
    if ((kind == kKindTolvConfig || kind == kKindMarqConfig) &&
        headerWord(file, kConfigProductCodeOffset) != productCode())
        return kConfigRefused;
    return kConfigLoaded;
}

// The members of the file's archive, by name.
using Members = std::vector<TarMember>;

const TarMember* findMember(const Members& members, const char* name) {
    // A name packed twice: the later one, as unpacking over it would leave.
    const auto it = std::find_if(members.rbegin(), members.rend(),
                                 [name](const TarMember& m) { return m.name == name; });
    return it != members.rend() ? &*it : nullptr;
}

int32_t loadDeviceSettings(const uint8_t* bytes, uint64_t length) {
    // A longer document is refused whole, never cut.
    if (bytes == nullptr || length == 0 || length > kConfigDocumentBytes)
        return -1;
    std::vector<char> document(bytes, bytes + length);
    document.push_back(0);
    WorkHeap work;
    auto settings = std::make_unique<DeviceSettings>();
    if (!settings->FromXml(document.data(), uint32_t(length), &work.heap))
        return -1;
    return DevSettingsCopyIn(*settings) == 0 ? 0 : -1;
}

// A slot file's bytes: a HostReadResult.
using SlotReader = int32_t (*)(const void* source, int32_t slot, std::vector<uint8_t>& bytes);

int32_t loadInspectionSlots(const void* source, SlotReader readSlot);

int32_t readSlotMember(const void* source, int32_t slot, std::vector<uint8_t>& bytes) {
    char name[kTarNameBytes];
    bytes.clear();
    const TarMember* member = MakeSlotFileName(slot, name, sizeof name)
                                  ? findMember(*static_cast<const Members*>(source), name)
                                  : nullptr;
    if (member == nullptr)
        return kHostReadMissing;
    if (member->size > kMaxSlotFileBytes)
        return kHostReadTooLong;
    bytes.assign(member->bytes, member->bytes + member->size);
    return kHostReadOk;
}

int32_t readSlotFileOfFolder(const void*, int32_t slot, std::vector<uint8_t>& bytes) {
    char name[kTarNameBytes];
    std::string path;
    if (!MakeSlotFileName(slot, name, sizeof name) || !GetTempConfigPath(name, path))
        return kHostReadCannotOpen;
    return HostReadFile(path, bytes, kMaxSlotFileBytes);
}

void takeTemplate(const std::vector<uint8_t>& file) {
    ConfigHeaderTemplate& header = gLoadToSave.header;
    std::memcpy(header.bytes, file.data(), kConfigHeaderTemplateBytes);
    header.subVersion = headerWord(file, kRecordSubVersionOffset);
    header.filled = true;
}

bool isNoStoredModel(uint32_t code) {
    return code == kNoStoredModelA || code == kNoStoredModelB;
}

// The edition's converters; the general-inspection edition's commit both
// or neither.
void importLegacy(const LegacyConfigReader& reader, int32_t& settings, int32_t& inspections) {
    if (isTolv()) {
        ImportLegacyTolvConfig(reader, settings, inspections);
        return;
    }
    settings = reader.ImportLegacySensorSettings();
    inspections = reader.ImportLegacyInspections();
}

int32_t loadLegacyConfig(const std::vector<uint8_t>& file) {
    ConfigHeaderTemplate& header = gLoadToSave.header;
    uint32_t code = headerWord(file, kConfigModelCodeOffset);
    DeviceModelInfo& model = GetDeviceModelInfo();
    if (isNoStoredModel(code)) {
        code = DefaultModelFromFileName();
        SetDeviceModel(int32_t(code));
    } else if (!model.SetFromLegacyCode(int32_t(code))) {
        header.filled = false;
        return kConfigUnreadable;
    }
    gLoadToSave.modelTaken = true;
    VC::ByteWriter(header.bytes, kConfigModelCodeOffset).writeU32(model.GetCode());
    LegacyConfigReader reader(file.data(), file.size());
    int32_t settings = 0, inspections = 0;
    importLegacy(reader, settings, inspections);
    int32_t result = kConfigConverted;
    if (settings != 0) {
        reportStatus(kSettingsImportFailed);
        result = kConfigRefused;
    }
    if (inspections != 0) {
        reportStatus(isTolv() ? kInspectionImportFailedTolv : kInspectionImportFailedMarq);
        result = kConfigRefused;
    }
    if (result == kConfigConverted) {
        // The current form of the model's own line.
        const bool tolvLine = IsTolvEdition();
        VC::ByteWriter(header.bytes, kRecordKindOffset)
            .writeU32(RecordKindWord(tolvLine ? kKindTolvConfig : kKindMarqConfig));
        VC::ByteWriter(header.bytes, kConfigProductCodeOffset)
            .writeU32(tolvLine ? kTolvProductCode : kMarqProductCode);
        header.subVersion = kConfigSubVersion;
        gLoadToSave.legacyKept = isTolv();
    } else {
        // A save must not write an archive under the legacy kind.
        header.filled = false;
    }
    return result;
}

void useDefaultSettings() {
    DevSettingsCopyIn(*std::make_unique<DeviceSettings>());
}

// Nothing of a file that cannot be used is taken: the program runs as on a
// first start, on its own model's defaults and the edition's default
// inspections, and its next save writes a fresh header.
void startOnOwnDefaults() {
    SetFirstStartModel();
    useDefaultSettings();
    InspectionList& list = GetInspectionList();
    list.Clear();
    list.CreateDefaults();
    gLoadToSave.header.filled = false;
}

int32_t loadCurrentConfig(const std::vector<uint8_t>& file) {
    uint32_t code = headerWord(file, kConfigModelCodeOffset);
    if (isNoStoredModel(code)) {
        code = DefaultModelFromFileName();
        VC::ByteWriter(gLoadToSave.header.bytes, kConfigModelCodeOffset).writeU32(code);
    }
    // A model this program does not know is a configuration it cannot use.
    if (!SetDeviceModel(int32_t(code)))
        return kConfigRefused;
    gLoadToSave.modelTaken = true;
    // Unpacked in memory: a load needs no room on the disk. An archive that
    // does not unpack loads nothing and counts as damaged.
    Members members;
    if (ReadTarMembers(file.data() + kRecordHeaderBytes, file.size() - kRecordHeaderBytes,
                       members) != kTarOk) {
        gLoadToSave.damaged = true;
        return kConfigRefused;
    }
    const TarMember* settings = findMember(members, kDevConfFileName);
    if (settings != nullptr && loadDeviceSettings(settings->bytes, settings->size) == 0)
        return loadInspectionSlots(&members, readSlotMember);
    // The inspections beside unreadable settings are still the user's: they
    // load, and the settings are the model's defaults.
    useDefaultSettings();
    std::printf("%s: %s could not be read; the device settings are the defaults.\n",
                kSystemConfigFileName, kDevConfFileName);
    std::fflush(stdout);
    loadInspectionSlots(&members, readSlotMember);
    return kConfigUnreadable;
}

int32_t loadSystemConfig() {
    std::vector<uint8_t> file;
    const int32_t read = HostReadFile(kSystemConfigFileName, file, kMaxConfigFileBytes);
    if (read == kHostReadMissing)
        return kConfigMissing;
    // A file that is there but cannot be read is never taken for a missing
    // one: it stays as it is, and nothing is saved over it.
    if (read == kHostReadCannotOpen || read == kHostReadShort) {
        gLoadToSave.pathBlocked = true;
        std::printf("%s is there but cannot be read; it is left as it is and changes are not "
                    "saved over it.\n",
                    kSystemConfigFileName);
        std::fflush(stdout);
        return kConfigUnreadable;
    }
    if (read == kHostReadTooLong || file.size() < kRecordHeaderBytes ||
        ValidateRecordHeader(file.data(), file.size()) != kRecordValid) {
        gLoadToSave.damaged = true;
        return kConfigRefused;
    }
    if (checkConfigHeader(file) != kConfigLoaded)
        return kConfigRefused;
    takeTemplate(file);
    if (uint16_t(headerWord(file, kRecordKindOffset)) == kKindLegacyConfig)
        return loadLegacyConfig(file);
    return loadCurrentConfig(file);
}

// One slot file: its document, ended by a NUL, and its binary data, which
// is read where it lies in the file.
struct SlotContents {
    std::vector<char> document;
    uint32_t documentLength = 0;
    const uint8_t* binary = nullptr;
    uint32_t binaryLength = 0;
};

// The component's bytes where they lie in the file, or nullptr when damaged.
const uint8_t* readComponent(VC::ByteReader& reader, uint8_t key, uint32_t capacity,
                             uint32_t& length) {
    const uint8_t* header = reader.take(kSlotComponentHeaderBytes);
    if (header == nullptr || header[0] != key || header[1] != key || header[2] != key)
        return nullptr;
    VC::ByteReader fields(header, kSlotComponentHeaderBytes);
    if (!fields.seek(kSlotComponentLengthOffset) || !fields.readU32BigEndian(length) ||
        length > capacity)
        return nullptr;
    return reader.take(length);
}

// The slot's contents point into the file, which must outlive them.
bool readSlotFile(const std::vector<uint8_t>& file, SlotContents& slot) {
    VC::ByteReader reader(file.data(), int64_t(file.size()));
    const uint8_t* header = reader.take(kSlotHeaderBytes);
    if (header == nullptr || header[kSlotVersionOffset] != kSlotFileVersion)
        return false;
    VC::ByteReader fields(header, kSlotHeaderBytes);
    uint16_t components = 0;
    if (!fields.seek(kSlotComponentCountOffset) || !fields.readU16BigEndian(components) ||
        components != kSlotComponentCount)
        return false;
    const uint8_t* document =
        readComponent(reader, kDocumentKey, kConfigDocumentBytes, slot.documentLength);
    if (document == nullptr)
        return false;
    slot.document.assign(document, document + slot.documentLength);
    slot.document.push_back(0);
    slot.binary = readComponent(reader, kBinaryKey, kConfigBinaryBytes, slot.binaryLength);
    return slot.binary != nullptr;
}

int32_t startupSlot() {
    int32_t slot = 0;
    if (GetDeviceSettings().DevConfigVersion != kStartupSlotDevConfigVersion ||
        DevSettingsGetStartupInspection(slot) != 0)
        return -1;
    return slot;
}

} // namespace

bool MakeSlotFileName(int32_t slot, char* buffer, int32_t capacity) {
    if (buffer == nullptr || slot < 0 || slot > 9999)
        return false;
    const int written = std::snprintf(buffer, size_t(std::max(capacity, 0)), "Insp%04d.bin", slot);
    return written > 0 && written < capacity;
}

bool KeepSystemConfigAsideIfDue() {
    if (!gLoadToSave.backupDue)
        return true;
    std::vector<uint8_t> config;
    const int32_t read = HostReadFile(kSystemConfigFileName, config, kMaxConfigFileBytes);
    if (read == kHostReadMissing) {
        gLoadToSave.backupDue = false;
        gLoadToSave.pathBlocked = false;
        return true;
    }
    // What cannot be read cannot be kept: it stays where it is.
    if (read == kHostReadCannotOpen || read == kHostReadShort)
        return false;
    bool keptAlready = false;
    const std::string target =
        keepAsideTarget(read == kHostReadOk ? &config : nullptr, keptAlready);
    if (target.empty())
        return false;
    // A copy keeps the file in place meanwhile; where there is no room for
    // one (or the file is too long to compare), a rename keeps every byte
    // without any.
    if (!keptAlready && !HostCopyFile(kSystemConfigFileName, target) &&
        !HostRenameAside(kSystemConfigFileName, target))
        return false;
    std::printf("The configuration %s is kept as %s.\n", kSystemConfigFileName, target.c_str());
    std::fflush(stdout);
    gLoadToSave.backupDue = false;
    gLoadToSave.pathBlocked = false;
    return true;
}

bool SystemConfigSavesBlocked() {
    if (gLoadToSave.pathBlocked)
        return true;
    if (!gLoadToSave.backupDue)
        return false;
    std::vector<uint8_t> config;
    const int32_t read = HostReadFile(kSystemConfigFileName, config, kMaxConfigFileBytes);
    if (read == kHostReadMissing)
        return false;
    bool keptAlready = false;
    return keepAsideTarget(read == kHostReadOk ? &config : nullptr, keptAlready).empty();
}

bool SystemConfigDamaged() {
    return gLoadToSave.damaged;
}

// Members.

int32_t SaveDeviceSettingsFile() {
    auto settings = std::make_unique<DeviceSettings>();
    if (DevSettingsCopyOut(*settings) != 0)
        return -1;
    std::vector<char> document(kConfigDocumentBytes);
    WorkHeap work;
    uint32_t length = 0;
    std::string path;
    if (!settings->ToXml(document.data(), kConfigDocumentBytes, &work.heap, length) ||
        !GetTempConfigPath(kDevConfFileName, path) ||
        !HostWriteFile(path, reinterpret_cast<const uint8_t*>(document.data()), length))
        return -1;
    return 0;
}

int32_t LoadDeviceSettingsFile() {
    std::string path;
    std::vector<uint8_t> bytes;
    if (!GetTempConfigPath(kDevConfFileName, path) ||
        HostReadFile(path, bytes, kConfigDocumentBytes) != kHostReadOk)
        return -1;
    return loadDeviceSettings(bytes.data(), bytes.size());
}

int32_t SaveInspectionSlotFile(int32_t slot) {
    const Inspection* inspection = GetInspectionList().FindBySlot(slot);
    if (inspection == nullptr)
        return 0;
    std::vector<char> document(kConfigDocumentBytes);
    std::vector<uint8_t> binary(kConfigBinaryBytes);
    WorkHeap work;
    uint32_t documentLength = 0;
    uint32_t binaryLength = 0;
    if (!inspection->saveToXml(document.data(), kConfigDocumentBytes, binary.data(),
                               kConfigBinaryBytes, &work.heap, documentLength, binaryLength,
                               false))
        return -1;
    std::vector<uint8_t> file(kSlotHeaderBytes + 2 * kSlotComponentHeaderBytes + documentLength +
                              binaryLength);
    VC::ByteWriter out(file.data());
    out.writeU32BigEndian(RecordKindWord(isTolv() ? kKindTolvSlotFile : kKindMarqSlotFile));
    const uint8_t headerRest[] = {
        kSlotFileVersion, 0, 0, kSlotComponentCount, 0xFF, 0xFF, 0xFF, 0xFF};
    out.writeBytes(headerRest, sizeof headerRest);
    const auto putComponent = [&out](uint8_t key, const uint8_t* bytes, uint32_t length) {
        const uint8_t keys[] = {key, key, key, 0};
        const uint8_t rest[] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        out.writeBytes(keys, sizeof keys);
        out.writeU32BigEndian(length);
        out.writeBytes(rest, sizeof rest);
        out.writeBytes(bytes, length);
    };
    putComponent(kDocumentKey, reinterpret_cast<const uint8_t*>(document.data()), documentLength);
    putComponent(kBinaryKey, binary.data(), binaryLength);
    char name[kTarNameBytes];
    std::string path;
    if (!MakeSlotFileName(slot, name, sizeof name) || !GetTempConfigPath(name, path))
        return -1;
    if (!HostWriteFile(path, file.data(), file.size())) {
        std::remove(path.c_str());
        return -1;
    }
    return 0;
}

int32_t LoadInspectionSlotFiles() {
    return loadInspectionSlots(nullptr, readSlotFileOfFolder);
}

namespace {

int32_t loadInspectionSlots(const void* source, SlotReader readSlot) {
    const int32_t startup = startupSlot();
    // The file's inspections replace the stored ones.
    InspectionList& list = GetInspectionList();
    list.Clear();
    SlotContents contents;
    WorkHeap work;
    int32_t result = 0;
    for (int32_t slot = kFirstConfigSlot; slot <= kLastConfigSlot; ++slot) {
        std::vector<uint8_t> file;
        const int32_t read = readSlot(source, slot, file);
        if (read == kHostReadMissing)
            continue;
        if (read != kHostReadOk || !readSlotFile(file, contents)) {
            gLoadToSave.slotSkipped = true;
            continue;
        }
        InspectionNode* node = InspectionNode::Init(GetInspectionHeapSize());
        if (node == nullptr)
            return -1;
        node->clear();
        work.heap.reset();
        uint32_t version = 0;
        if (!node->loadFromXml(contents.document.data(), contents.documentLength, contents.binary,
                               contents.binaryLength, &work.heap, false, false, version)) {
            delete node;
            return -1;
        }
        // Older documents carry no slot of their own: the file's name gives it.
        if (node->InspNum < kFirstConfigSlot || node->InspNum > kLastConfigSlot)
            node->InspNum = slot;
        if (slot == startup)
            DevSettingsSetStartupInspection(node->InspNum, 0, 0);
        if (list.Append(node) != 0) {
            delete node;
            gLoadToSave.slotSkipped = true;
            continue;
        }
        if (version < kConvertedInspVersion)
            result = kConfigConverted;
    }
    if (list.Count() == 0)
        list.CreateDefaults();
    return result;
}

} // namespace

// The configuration file.

namespace {

// Why a step failed, as the user can act on it.
ConfigSaveFault faultOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kConfigSaveDiskFull;
    case EROFS:
        return kConfigSaveReadOnly;
    case EACCES:
    case EPERM:
        return kConfigSaveNoPermission;
    default:
        return kConfigSaveDriveError;
    }
}

const char* faultText(ConfigSaveFault fault) {
    switch (fault) {
    case kConfigSaveOk:
        return "saved";
    case kConfigSaveDiskFull:
        return "the disk is full";
    case kConfigSaveReadOnly:
        return "the drive is read-only";
    case kConfigSaveNoPermission:
        return "no permission to write";
    case kConfigSaveFileInTheWay:
        return "the file in place cannot be read or kept aside";
    case kConfigSaveDriveError:
        break;
    }
    return "the drive reported an error";
}

bool writeSystemConfigFile(bool freshHeader) {
    // The file that did not load is kept first, before anything takes the
    // room a copy needs.
    if (!KeepSystemConfigAsideIfDue()) {
        // Without a failed step of the disk, the file itself is in the way.
        if (HostLastFileError() == 0)
            gLastSaveFault = kConfigSaveFileInTheWay;
        return false;
    }
    TempFolderScope scope;
    char folder[kTempFolderUnits];
    if (GetTempConfigFolder(folder, sizeof folder) != 0)
        return false;
    TarFileList list;
    if (!packMembers(list))
        return false;
    const uint64_t archiveBytes = GetTarArchiveSize(list);
    if (archiveBytes == 0 || archiveBytes > UINT32_MAX)
        return false;
    std::vector<uint8_t> file(kRecordHeaderBytes + archiveBytes);
    if (WriteTarArchive(list, file.data() + kRecordHeaderBytes, archiveBytes) != 0)
        return false;
    // Without a header read whole there is nothing to carry over: a header
    // of kind 0 would make a file no reader accepts.
    ConfigHeaderTemplate& header = gLoadToSave.header;
    if (freshHeader || !header.filled)
        fillFreshTemplate();
    VC::ByteWriter(header.bytes, kRecordPayloadLengthOffset).writeU32(uint32_t(archiveBytes));
    std::memcpy(file.data(), header.bytes, kConfigHeaderTemplateBytes);
    VC::ByteWriter(file.data(), kRecordSubVersionOffset).writeU32(header.subVersion);
    putSensorName(file.data());
    if (!SetRecordChecksum(file.data(), file.size()))
        return false;
    return HostReplaceFile(kSystemConfigFileName, file.data(), file.size());
}

} // namespace

bool WriteSystemConfigFile(bool freshHeader) {
    HostClearFileError();
    gLastSaveFault = kConfigSaveOk;
    const bool firstSave = gLoadToSave.saves++ == 0;
    if (writeSystemConfigFile(freshHeader))
        return true;
    if (gLastSaveFault == kConfigSaveOk)
        gLastSaveFault = faultOf(HostLastFileError());
    const int error = HostLastFileError();
    std::printf("%s could not be saved: %s%s%s.\n", kSystemConfigFileName,
                faultText(gLastSaveFault), error != 0 ? " - " : "",
                error != 0 ? std::strerror(error) : "");
    std::fflush(stdout);
    if (gSaveFailedHook != nullptr)
        gSaveFailedHook(gLastSaveFault, firstSave);
    return false;
}

ConfigSaveFault GetLastConfigSaveFault() {
    return gLastSaveFault;
}

void SetConfigSaveFailedHook(ConfigSaveFailedHook hook) {
    gSaveFailedHook = hook;
}

int32_t LoadSystemConfig() {
    gLoadToSave.slotSkipped = false;
    gLoadToSave.legacyKept = false;
    gLoadToSave.modelTaken = false;
    gLoadToSave.damaged = false;
    gLoadToSave.pathBlocked = false;
    gLoadToSave.saves = 0;
    const int32_t result = loadSystemConfig();
    gLoadToSave.backupDue = result == kConfigUnreadable || result == kConfigRefused ||
                            gLoadToSave.slotSkipped || gLoadToSave.legacyKept;
    // A refused or damaged header is never carried over into a file.
    if (result == kConfigRefused || gLoadToSave.damaged)
        gLoadToSave.header.filled = false;
    return result;
}

int32_t LoadSystemConfigAtStart() {
    // What a save or a read that a kill cut short left beside the file.
    RemoveLeftTempConfigFolders();
    HostRemoveLeftReplacements(HostCurrentFolder());
    int32_t result = LoadSystemConfig();
    // A file of another line's model loads, but nothing of it can run here:
    // it is not supported, and kept aside like a damaged one.
    if (result != kConfigRefused && gLoadToSave.modelTaken && !isOwnLineModel()) {
        result = kConfigUnreadable;
        gLoadToSave.modelTaken = false;
        gLoadToSave.backupDue = true;
    }
    if (result == kConfigRefused || (result == kConfigUnreadable && !gLoadToSave.modelTaken))
        startOnOwnDefaults();
    return result;
}

void SetConfigStatusHook(void (*hook)(const char* text)) {
    gStatusHook = hook;
}

const ConfigHeaderTemplate& GetConfigHeaderTemplate() {
    return gLoadToSave.header;
}

// The model.

int32_t ReadEmulatorModel(uint32_t& modelCode) {
    std::vector<uint8_t> bytes;
    const int32_t read = HostReadFile(kEmulatorIniFileName, bytes, kMaxEmulatorIniBytes);
    if (read == kHostReadMissing || read == kHostReadCannotOpen)
        return -3;
    if (read != kHostReadOk || bytes.empty())
        return -1;
    const std::string text(bytes.begin(), bytes.end());
    const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = text.c_str() + (hex ? 2 : 0);
    if (!(hex ? std::isxdigit(uint8_t(*digits)) : std::isdigit(uint8_t(*digits))))
        return -1;
    // From the text's start: after the skipped prefix strtoull would take a
    // second "0x" as part of the number.
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, hex ? 16 : 10);
    if (value > UINT32_MAX)
        return -1;
    modelCode = uint32_t(value);
    return 0;
}

bool SetFirstStartModel() {
    uint32_t code = 0;
    if (ReadEmulatorModel(code) != 0 || code == 0)
        code = DefaultModelFromFileName();
    if (SetDeviceModel(int32_t(code)) && isOwnLineModel())
        return true;
    SetDeviceModel(int32_t(DefaultModelFromFileName()));
    return false;
}

void SetProgramFileName(const char* path) {
    gProgramFileName = path != nullptr ? path : "";
}

uint32_t DefaultModelFromFileName() {
    std::string name = gProgramFileName.empty() ? HostProgramFilePath() : gProgramFileName;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    for (char& c : name)
        c = char(std::tolower(uint8_t(c)));
    return name.find("maxo") != std::string::npos ? kMaxoModelId : kBasicBoardCode;
}
