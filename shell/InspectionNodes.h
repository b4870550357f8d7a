#pragma once

// The functions of the Stored Inspections and Properties pages' nodes
// (the stored inspections, the running inspection's name and number) and
// of the Logs pages' nodes.

class Inspection;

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
