#pragma once

// The functions of the Stored Inspections and Properties pages' nodes
// (the stored inspections, the running inspection's name and number) and
// of the Logs pages' nodes.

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
