/*
 * Fits imager windows to a frame, keeps the device lock and the pending inspection slot, and
 * passes file, settings and inspection calls on to the C library and the data store. The lock
 * functions all work through one pointer, which leads to a record in this file until
 * SetDeviceLockState gives another. The USB, demo mode and sensor kind calls answer fixed values
 * or do nothing.
 */
#include "datastore/system/PlatformHooks.h"

#include "datastore/files/ConfigFile.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "vision/images/ImageFocus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

DeviceLockState gOwnLockState;
DeviceLockState* gLockState = &gOwnLockState;
int32_t gPendingSlot = kNoPendingSlot;

// One edge of a box brought into 0..frame - 1: a negative edge to
// whenNegative, one past the frame to whenBeyond.
bool clampEdge(int32_t& edge, int32_t frame, int32_t whenNegative, int32_t whenBeyond) {
    if (edge >= 0 && edge <= frame - 1)
        return false;
    edge = edge < 0 ? whenNegative : whenBeyond;
    return true;
}

// A step below 1 puts no condition on the size.
int32_t remainderAgainst(int32_t size, int32_t step) {
    // Crossed edges give a size of 0 or less; the answer 0 leaves them as they are for the
    // caller's edge check to refuse.
    return step > 1 && size > 0 ? size % step : 0;
}

} // namespace

// Settles the height first, then the width: clamp both edges, fit the step, check the minimum. The
// box is changed in place even when the answer is kImagerWindowInvalid, so a caller that needs the
// old one must keep a copy.
int32_t ClampImagerWindow(VC::IntBox& box, int32_t minWidth, int32_t frameWidth, int32_t minHeight,
                          int32_t frameHeight, int32_t heightStep, int32_t widthStep) {
    int32_t& x0 = box.p0.x;
    int32_t& y0 = box.p0.y;
    int32_t& x1 = box.p1.x;
    int32_t& y1 = box.p1.y;
    // The full frame is accepted as it stands, with no step or minimum applied.
    if (x0 == 0 && y0 == 0 && x1 == frameWidth - 1 && y1 == frameHeight - 1)
        return kImagerWindowUnchanged;

    // The limits differ by one so that a box wholly outside keeps two rows at the border: in a
    // frame of 480, rows 500 to 510 become 478 and 479.
    bool adjusted = clampEdge(y0, frameHeight, 0, frameHeight - 2);
    adjusted |= clampEdge(y1, frameHeight, 1, frameHeight - 1);
    if (const int32_t r = remainderAgainst(y1 - y0 + 1, heightStep)) {
        // The height is only ever cut: rows 10 to 109 with a step of 8 are 100 rows, so y1 drops
        // by 4 to 105 and 96 rows stay.
        y1 -= r;
        adjusted = true;
    }
    // A height below one step was cut to nothing above, which left y1 at y0 - 1; it is refused
    // here.
    if (y0 >= y1 || y1 - y0 + 1 < minHeight)
        return kImagerWindowInvalid;

    adjusted |= clampEdge(x0, frameWidth, 0, frameWidth - 2);
    adjusted |= clampEdge(x1, frameWidth, 1, frameWidth - 1);
    if (const int32_t r = remainderAgainst(x1 - x0 + 1, widthStep)) {
        // With x0 = 0 and a step of 16, width 110 has r = 14 and grow = 2, so x1 goes from 109 to
        // 111 if the frame allows; width 100 has r = 4 and is cut to 96. A tie is cut too.
        const int32_t grow = widthStep - r;
        // Round to the nearer multiple, but never past the frame.
        if (grow < r && x1 + grow <= frameWidth - 1)
            x1 += grow;
        else
            x1 -= r;
        adjusted = true;
    }
    if (x0 >= x1 || x1 - x0 + 1 < minWidth)
        return kImagerWindowInvalid;
    return adjusted ? kImagerWindowAdjusted : kImagerWindowUnchanged;
}

int32_t ValidateImagerWindow(VC::IntBox& box, int32_t minWidth, int32_t minHeight,
                             int32_t heightStep, int32_t widthStep) {
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    InspGetFrameSize(frameWidth, frameHeight, nullptr);
    return ClampImagerWindow(box, minWidth, frameWidth, minHeight, frameHeight, heightStep,
                             widthStep);
}

int32_t ComputeFocusNumber(const VC::GrayImage& image, uint16_t& focusNumber) {
    return VC::computeFocusNumber(image, focusNumber);
}

void RestartSensor(int32_t) {
    // _Exit need not write out buffered streams, so without this flush output still in memory
    // could be lost.
    std::fflush(nullptr);
    std::_Exit(0);
}

bool DeleteSystemConfigFile() {
    // A file that did not load is the user's: it goes only once kept aside.
    if (!KeepSystemConfigAsideIfDue()) {
        std::printf("%s could not be kept aside and is left in place.\n", kSystemConfigFileName);
        std::fflush(stdout);
        return false;
    }
    // remove also fails when there is no such file, so the answer is then false.
    return std::remove(kSystemConfigFileName) == 0;
}

bool SaveSystemConfig() {
    return WriteSystemConfigFile(false);
}

int32_t SyncFileSystem() {
    return 0;
}

int32_t PlatformChdir(const char* path) {
    return chdir(path);
}

int32_t PlatformMkdir(const char* path) {
    // The process's umask takes bits away from 0777. A directory that already exists gives -1.
    return mkdir(path, 0777);
}

FILE* PlatformFopen(const char* path, const char* mode) {
    return std::fopen(path, mode);
}

size_t PlatformFwrite(const void* data, size_t size, size_t count, FILE* file) {
    // Counts whole items, not bytes.
    return std::fwrite(data, size, count, file);
}

int32_t PlatformFclose(FILE* file) {
    return std::fclose(file);
}

int32_t PlatformFputs(const char* text, FILE* file) {
    return std::fputs(text, file);
}

const char* GetDeviceInfoText() {
    return "";
}

int32_t GetBootNumber() {
    return 0;
}

void PlatformNoOpB() {}
void PlatformNoOpC() {}

const char* GetUsbDriveRoot() {
    return nullptr;
}

const char* GetUsbDefaultFileName() {
    return nullptr;
}

const char* GetUsbFolderPath() {
    return nullptr;
}

int32_t RefreshUsbFileList() {
    return 0;
}

int32_t GetUsbFileCount() {
    return 0;
}

int32_t GetUsbDriveCount() {
    return 0;
}

const char* GetUsbFileName(int32_t) {
    return nullptr;
}

int32_t GetUsbFileInfo(const char*, int32_t& flag1, int32_t& flag2, int32_t& flag3, int32_t& flag4,
                       int32_t& flag5, int32_t& flag6) {
    flag1 = flag2 = flag3 = flag4 = flag5 = flag6 = 1;
    return 0;
}

int32_t UsbSaveFailed() {
    return 0;
}

int32_t UsbUnexpectedError() {
    return 0;
}

void SetDeviceLockState(DeviceLockState* state) {
    // Null returns to the file's own record, so the lock functions can use gLockState unchecked.
    // Only the pointer is kept: the caller's record must outlive its use here.
    gLockState = state != nullptr ? state : &gOwnLockState;
}

bool IsLockPasswordSet() {
    // The bound keeps a passcode without a terminator from being read past its end; it counts as 5
    // and answers false.
    return strnlen(gLockState->passcode, kLockPasscodeBytes) == kLockPasscodeLength;
}

bool GetLockPassword(char* buffer) {
    if (buffer == nullptr)
        return false;
    std::memcpy(buffer, gLockState->passcode, kLockPasscodeBytes);
    return true;
}

int32_t SetLockPassword(const char* text) {
    // A null text gets length 1, which the check below turns away like any other wrong length.
    // Longer texts count as 5 at most.
    const size_t length = text != nullptr ? strnlen(text, kLockPasscodeBytes) : 1;
    if (length == 0 || length == kLockPasscodeLength) {
        // Clearing every byte first supplies the terminator after four copied characters, and is
        // all that an empty text needs.
        std::memset(gLockState->passcode, 0, kLockPasscodeBytes);
        std::memcpy(gLockState->passcode, text, length);
    }
    return 0;
}

void SetDeviceLocked(bool locked) {
    gLockState->locked = locked;
}

bool IsDeviceLocked() {
    return gLockState->locked;
}

void GetLockResetKey(LockResetKey& key) {
    key = LockResetKey();
}

bool IsDemoModeOn() {
    return false;
}

void OnLiveModeAction() {}
void OnDemoModeAction() {}
void OnSensorKindOne() {}
void OnSensorKindTwo() {}
void OnSensorKindThree() {}

bool IsSensorBusy() {
    return false;
}

int32_t GetDisplayResponseMode() {
    int32_t mode = 1;
    DevSettingsGetOptimizeDisplayResponse(mode);
    return mode;
}

int32_t SetDisplayResponseMode(int32_t value, int32_t flag) {
    // A flag of 1 is passed on as 1, any other value as 4.
    return DevSettingsSetOptimizeDisplayResponse(value, flag == 1 ? 1 : 4, 1);
}

int32_t GetPendingInspectionSlot() {
    return gPendingSlot;
}

bool IsProductChangePending() {
    // Slot 0 does not count as pending, nor does kNoPendingSlot.
    return gPendingSlot > 0;
}

void SetPendingInspectionSlot(int32_t slot) {
    gPendingSlot = slot;
}

int32_t PrepareInspBuf(const InspLogBuf& log, InspBuf& buffer) {
    return buffer.PrepareFromCapture(log);
}
