#pragma once

// The open and close actions of the device window nodes: Debug Log, Lock
// Device and Unlock Sensor, Firmware Update, Touch Calibration. The menu
// table lists these nodes grey and without actions, so the menus never run
// them; the windows stay reachable through these functions alone.

void DebugLogViewOpen();
void DebugLogViewExit();
void LockViewOpen();
void FirmwareUpdateViewOpen();
void FirmwareUpdateViewExit();
void TouchCalibrationViewOpen();
// The sensor mode screen's open action; no menu node names it.
void SensorModeViewOpen();
