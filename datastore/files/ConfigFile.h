#pragma once

// The archive's members and its temporary folder (GetTempConfigFolder ...).
#include "datastore/codec/TarArchive.h"
#include "datastore/codec/TempConfigFolder.h"

#include <cstdint>

// "CONFIG.CFG" in the current directory, which stands for the sensor's USB
// drive: a 3072-byte header, then a tar archive of "DevConf.xml" and one
// "InspNNNN.bin" for each used slot. A real sensor imports and exports the
// same file, so the layout is kept exactly. The archive is packed and
// unpacked through a private temporary folder that lives only during a read
// or a write.

constexpr const char* kSystemConfigFileName = "CONFIG.CFG";
// Where a configuration that did not load whole is kept before the first
// save over it; a later one, when that name holds other bytes, is kept as
// "CONFIG.CFG.bak2" and so on.
constexpr const char* kSystemConfigBackupName = "CONFIG.CFG.bak";
constexpr const char* kEmulatorIniFileName = "Emulator.ini";

constexpr uint32_t kConfigHeaderTemplateBytes = 688;
constexpr uint32_t kConfigHeaderNameOffset = 16;
constexpr uint32_t kConfigHeaderNameBytes = 256;
constexpr uint32_t kConfigSensorNameOffset = 272;
constexpr uint32_t kConfigSensorNameUnits = 128;
constexpr uint32_t kConfigModelCodeOffset = 544;
constexpr uint32_t kConfigProductCodeOffset = 548;
constexpr uint32_t kConfigNameUnitSizeOffset = 552;
constexpr uint32_t kConfigNameLengthOffset = 556;
constexpr uint32_t kConfigFormatVersion = 1;
constexpr uint32_t kConfigSubVersion = 2;
// The model code words that mean no model is stored.
constexpr uint32_t kNoStoredModelA = 0xF000;
constexpr uint32_t kNoStoredModelB = 0xF001;
constexpr uint32_t kMarqProductCode = 3;
constexpr uint32_t kTolvProductCode = 2;

// The two boards the program's file name selects.
constexpr uint32_t kMaxoModelId = 0x10107;
constexpr uint32_t kBasicBoardCode = 0x81113001;

constexpr uint32_t kConfigDocumentBytes = 200000;
constexpr uint32_t kConfigBinaryBytes = 250000;
constexpr uint32_t kConfigWorkHeapBytes = 400000;

// Results of LoadSystemConfig.
enum ConfigLoadResult : int32_t {
    kConfigLoaded = 0,
    kConfigUnreadable = -1,
    kConfigRefused = -2,
    kConfigMissing = -3,
    kConfigConverted = -4, // a legacy configuration or older inspections
};

// Writes "CONFIG.CFG" (to a temporary name, flushed and renamed over the old
// file); true when it was written whole. Without a fresh header the header
// of the file last read is carried over; when no file was read whole, a
// fresh one is written and the file that did not load is kept as
// "CONFIG.CFG.bak" first (copied, or renamed where there is no room for a
// copy). Nothing is written over a file that is there but cannot be read,
// or one that did not load and cannot be kept aside. A save that fails
// leaves the old file whole, prints why and tells the save-failed hook;
// what it should have saved stays in memory for the next save.
bool WriteSystemConfigFile(bool freshHeader);

// Why the last save failed.
enum ConfigSaveFault : int32_t {
    kConfigSaveOk = 0,
    kConfigSaveDiskFull,
    kConfigSaveReadOnly,
    kConfigSaveNoPermission,
    // The file in place cannot be read, or did not load and cannot be kept
    // aside (every backup name taken).
    kConfigSaveFileInTheWay,
    kConfigSaveDriveError,
};
ConfigSaveFault GetLastConfigSaveFault();
// Called after each save that failed, with whether it was the first save
// tried since the configuration was loaded; null for none.
using ConfigSaveFailedHook = void (*)(ConfigSaveFault fault, bool firstSave);
void SetConfigSaveFailedHook(ConfigSaveFailedHook hook);
// After the load: no save can succeed until the user moves the file (it
// cannot be read, or it must be kept aside and every backup name is taken).
bool SystemConfigSavesBlocked();
// The file last read was refused as damaged (cut short, changed, not a
// configuration at all), not as one of another edition, model or line.
bool SystemConfigDamaged();
int32_t LoadSystemConfig();
// The main frame's call at start-up. After a refused file, one unreadable
// before its model was known, or one of a model outside the edition's line
// (answered as unreadable), the program runs on the defaults of the model a
// first start takes, with the edition's default inspections.
int32_t LoadSystemConfigAtStart();
// Copies a configuration that did not load whole, or a converted legacy
// one, aside before it is replaced or deleted (renames it aside where a
// copy fails); true when nothing is due or it is kept whole. A file kept
// before is never replaced.
bool KeepSystemConfigAsideIfDue();

// The main frame's status report of the reader ("Error in Trelka CONFIG.CFG
// settings" and the like); null for none.
void SetConfigStatusHook(void (*hook)(const char* text));

// Members in the temporary folder: 0 or -1.
int32_t SaveDeviceSettingsFile();
int32_t LoadDeviceSettingsFile();
// 0 also for an empty slot.
int32_t SaveInspectionSlotFile(int32_t slot);
// 0, -1 (an inspection did not load) or -4 (older inspections converted).
int32_t LoadInspectionSlotFiles();
// "Insp" + the slot in four digits + ".bin"; false when it does not fit.
bool MakeSlotFileName(int32_t slot, char* buffer, int32_t capacity);

// "Emulator.ini" of the current directory, only read: 0, -1 (no number) or
// -3 (no file).
int32_t ReadEmulatorModel(uint32_t& modelCode);
// The Maxo board when "maxo" is part of the program's file name (any case),
// else the basic board.
uint32_t DefaultModelFromFileName();
// Sets the model a first start takes: the model file's, else the program's
// name's. False when the model file names a model this program does not
// know or one outside its edition's line; the program then runs on its
// name's model.
bool SetFirstStartModel();
// The file the name rule reads; by default the running program's own.
void SetProgramFileName(const char* path);

// The header the next write without a fresh header copies.
struct ConfigHeaderTemplate {
    uint8_t bytes[kConfigHeaderTemplateBytes] = {};
    uint32_t subVersion = 0;
    bool filled = false;
};
const ConfigHeaderTemplate& GetConfigHeaderTemplate();
