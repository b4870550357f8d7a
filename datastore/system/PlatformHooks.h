#pragma once

#include "datastore/system/PlatformBasics.h"
#include "datastore/system/SettingsHooks.h"
#include "vision/geometry/IntBox.h"

#include <cstdint>
#include <cstdio>

class InspBuf;
class InspLogBuf;

namespace VC {
class GrayImage;
}

// The calls the sensor logic makes to its platform: the settings lock shared
// with other tasks, the system log, the USB drive, the device lock, the
// imager's limits. The emulator answers each with a fixed value, an empty
// body or a thin layer over the desktop's files; the calls stay in place so
// that a platform can fill them. The settings lock, the event log and the
// error report (SettingsHooks.h), and the answers that need nothing of the
// data store (PlatformBasics.h), stand below the rest of it; the calls here
// use the configuration file, the settings and the inspections.

// Imager (its exposure limits are in PlatformBasics.h).
enum ImagerWindowFit : int32_t {
    kImagerWindowUnchanged = 0,
    kImagerWindowAdjusted = 1,
    kImagerWindowInvalid = 2,
};
// Fits a box (both corners included) to a frame: corners into the frame, the
// height a multiple of heightStep, the width a multiple of widthStep.
int32_t ClampImagerWindow(VC::IntBox& box, int32_t minWidth, int32_t frameWidth, int32_t minHeight,
                          int32_t frameHeight, int32_t heightStep, int32_t widthStep);
// ClampImagerWindow on the whole frame of the running inspection's
// resolution.
int32_t ValidateImagerWindow(VC::IntBox& box, int32_t minWidth, int32_t minHeight,
                             int32_t heightStep, int32_t widthStep);
int32_t ComputeFocusNumber(const VC::GrayImage& image, uint16_t& focusNumber);

// System and files.
// Ends the program with exit code 0 where the sensor would reboot; no
// destructor runs, so nothing saved after a restore or an update undoes it.
[[noreturn]] void RestartSensor(int32_t reason);
// Deletes "CONFIG.CFG" in the current directory; true when it was deleted.
// A file that did not load whole is kept aside first, and left in place
// when that fails.
bool DeleteSystemConfigFile();
// Writes "CONFIG.CFG" now, keeping the stored header; true when written.
bool SaveSystemConfig();
int32_t SyncFileSystem();
int32_t PlatformChdir(const char* path);
int32_t PlatformMkdir(const char* path);
FILE* PlatformFopen(const char* path, const char* mode);
size_t PlatformFwrite(const void* data, size_t size, size_t count, FILE* file);
int32_t PlatformFclose(FILE* file);
// The text without its terminator.
int32_t PlatformFputs(const char* text, FILE* file);
const char* GetDeviceInfoText();
int32_t GetBootNumber();
void PlatformNoOpB();
void PlatformNoOpC();

// USB drive: the emulator has none in this sense.
const char* GetUsbDriveRoot();
const char* GetUsbDefaultFileName();
const char* GetUsbFolderPath();
int32_t RefreshUsbFileList();
int32_t GetUsbFileCount();
int32_t GetUsbDriveCount();
const char* GetUsbFileName(int32_t index);
// Sets all six flags to 1: every file counts as found and compatible.
int32_t GetUsbFileInfo(const char* fileName, int32_t& flag1, int32_t& flag2, int32_t& flag3,
                       int32_t& flag4, int32_t& flag5, int32_t& flag6);
int32_t UsbSaveFailed();
int32_t UsbUnexpectedError();

// Device lock. The passcode and the locked flag belong to the main frame,
// which points the hooks at its own record; until then they use one of
// their own.
constexpr int32_t kLockPasscodeLength = 4;
constexpr int32_t kLockPasscodeBytes = kLockPasscodeLength + 1;
struct DeviceLockState {
    char passcode[kLockPasscodeBytes] = {};
    bool locked = false;
};
void SetDeviceLockState(DeviceLockState* state);

constexpr int32_t kLockResetKeyBytes = 8;
struct LockResetKey {
    char text[kLockResetKeyBytes] = {};
};

bool IsLockPasswordSet();
// False for a null buffer; else copies the passcode into at least
// kLockPasscodeBytes bytes.
bool GetLockPassword(char* buffer);
// Only a 4-character or an empty text is taken (empty removes the passcode).
int32_t SetLockPassword(const char* text);
void SetDeviceLocked(bool locked);
bool IsDeviceLocked();
// The emulator has no reset key: an empty key, which never matches what the
// user enters, so a forgotten passcode cannot be cleared.
void GetLockResetKey(LockResetKey& key);

// Demo mode and sensor kinds: the emulator runs live.
bool IsDemoModeOn();
void OnLiveModeAction();
void OnDemoModeAction();
void OnSensorKindOne();
void OnSensorKindTwo();
void OnSensorKindThree();
bool IsSensorBusy();

// Conversions the screens share (IntToDecimalText and AsciiToWide are in
// PlatformBasics.h).
int32_t GetDisplayResponseMode();
int32_t SetDisplayResponseMode(int32_t value, int32_t flag);

// The inspection slot a pending product change selects; -1 when none.
constexpr int32_t kNoPendingSlot = -1;
int32_t GetPendingInspectionSlot();
bool IsProductChangePending();
void SetPendingInspectionSlot(int32_t slot);

// Makes `buffer` ready to run the image of `log` (InspBuf::PrepareFromCapture).
int32_t PrepareInspBuf(const InspLogBuf& log, InspBuf& buffer);
