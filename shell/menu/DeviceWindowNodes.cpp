/*
 * Forwards the opening and closing of the device windows to the menu host and keeps no window
 * state itself. The debug log opens as a notice box instead of a window, and touch calibration
 * opens only once the demo check lets it through.
 */
#include "shell/menu/DeviceWindowNodes.h"

#include "shell/menu/MenuHost.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kDebugLogSid = 535;
constexpr uint16_t kDebugLogNoticeSid = 536;
constexpr uint16_t kTouchCalibrationSid = 1625;

// Either answer takes the box off: the emulator keeps no debug log.
void closeBox(const PegMessage&) {
    GetMenuHost().CloseMessageBox();
}

} // namespace

void DebugLogViewOpen() {
    GetMenuHost().ShowMessageBox(kDebugLogSid, nullptr, kDebugLogNoticeSid, kBoxContinueCancel,
                                 closeBox);
    // Redrawn after the box is put up, so that this redraw can include it.
    RedrawMainFrame();
}

void DebugLogViewExit() {
    GetMenuHost().CloseDebugLog();
}

void LockViewOpen() {
    GetMenuHost().OpenDeviceLock();
}

void FirmwareUpdateViewOpen() {
    GetMenuHost().OpenFirmwareUpdate();
}

void FirmwareUpdateViewExit() {
    GetMenuHost().CloseFirmwareUpdate();
}

void TouchCalibrationViewOpen() {
    if (NotAvailableInDemo(kTouchCalibrationSid))
        return;
    GetMenuHost().OpenTouchCalibration();
}

void SensorModeViewOpen() {
    GetMenuHost().OpenSensorMode();
}
