#pragma once

// The functions of the Stored Inspections and Properties pages' nodes
// (the stored inspections, the running inspection's name and number) and
// of the Logs pages' nodes.

#include <cstdint>

class Inspection;
class PegThing;
class SensorNameEditScrn;

// Refills the home screen's inspection-time summary from the active
// inspection buffer.
void RefreshInspectionTimeSummary();
// The summary's rows and total for one inspection.
void ListInspectionTimes(const Inspection& inspection);

// Entering and leaving the inspection-log view; the trigger stops meanwhile.
void InspLogViewOpen();
void InspLogViewExit();

void SelectInspectionAction();
void StartupInspectionAction();
void AddNewInspectionAction();
void DeleteInspectionAction();
void SetNameIdAction();
void RenameInspectionAction();
void RenameInspectionLeave();
// The home screen's name entry put up for an inspection's name: at most the
// 31 characters a stored name holds, so no longer name reaches the store.
// The target (none: the home screen goes back) takes closeMessage when the
// entry closes (0: its closing signal). Closing gives the entry its own
// limit back. Both answer the entry, null when there is none.
SensorNameEditScrn* OpenInspectionNameEntry(const char16_t* name, PegThing* target,
                                            uint16_t closeMessage);
SensorNameEditScrn* CloseInspectionNameEntry();
void InspectionIdAction();

void InspLogModeAction();
void CommunicationLogsAction();
void SystemLogAction();
void SystemLogLeave();
void CommandChannelLogAction();
void DataExportLogAction();
void ImageExportLogAction();
void IndustrialEthLogAction();
void DetailedLoggingAction();
void DetailedLoggingLeave();
