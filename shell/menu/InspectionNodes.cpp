/*
 * Carries out the menu rows for stored inspections, the running inspection's name and number, and
 * the logs. Simple actions hand over to the menu host. Editing is split in two: an action opens
 * the name entry or the check box, and the matching leave function reads it back and stores a
 * change. The log view is such a pair as well, with the trigger timer stopped on entry and started
 * again on exit. The time summary is rebuilt by walking the tools of the active inspection.
 */
#include "shell/menu/InspectionNodes.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/TestTool.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"

#include <string>

namespace {

constexpr uint16_t kOkButton = 1;
constexpr uint16_t kSetNameIdHelpSid = 903;
constexpr uint16_t kOutOfMemorySid = 1269;
constexpr uint16_t kListFullSid = 1059;
constexpr uint16_t kNameEditSid = 1085; // "Inspection Name Edit"
constexpr uint16_t kNamingConflictSid = 1213;
constexpr uint16_t kNameInUseSid = 1062;
constexpr uint16_t kLogSetupSid = 1469;       // "Setup"
constexpr uint16_t kDetailedLoggingSid = 632; // "Enable Detailed Logging"
constexpr uint16_t kDetailedLoggingHelpSid = 875;
constexpr int32_t kCommsLogsPage = 27;
constexpr int32_t kSerialLogsPage = 28;
// Statistics page modes and status bar modes of the live and the log view.
constexpr int32_t kStatLiveMode = 1;
constexpr int32_t kStatLogMode = 3;
constexpr int32_t kStatusBarLiveMode = 2;
constexpr int32_t kStatusBarLogMode = 4;

// What the management screen is opened for.
constexpr int32_t kManageSelect = 0;
constexpr int32_t kManageStartup = 1;
constexpr int32_t kManageDelete = 2;
constexpr int32_t kManageNameId = 3;

// Stored inspection names hold 31 units; a longer entry would be refused.
constexpr int32_t kStoredNameLength = kInspNameUnits - 1;

void closeOkBox(const PegMessage&) {
    GetMenuHost().CloseMessageBox();
}

void showOkBox(uint16_t titleSid, uint16_t textSid) {
    GetMenuHost().ShowMessageBox(titleSid, nullptr, textSid, kOkButton, closeOkBox);
}

// Used where the window behind the box failed to open: closing the box also leaves the empty
// place, while closeOkBox only takes the box off.
void closeBoxAndGoBack(const PegMessage&) {
    GetMenuHost().CloseMessageBox();
    GoBackHome();
    RedrawMainFrame();
}

// A log the window cannot open is told in a box; going on returns to the page.
void openChannelLog(int32_t log, uint16_t titleSid, uint16_t failureSid) {
    MenuHost& host = GetMenuHost();
    if (!host.OpenChannelLog(log)) {
        host.ShowMessageBox(titleSid, nullptr, failureSid, kOkButton, closeBoxAndGoBack);
        // The box counts as an open screen, so onRowClicked does not show the row's title as a
        // status message.
        host.screenOpen = true;
    }
    RedrawMainFrame();
}

void setHelpBody(uint16_t sid) {
    if (HelpWnd* help = GetHomeLinks().helpWindow)
        help->SetBodySid(sid);
}

// One screen serves all four purposes; mode is one of the kManage values.
void openManagement(int32_t mode) {
    GetMenuHost().OpenInspectionManagement(mode);
}

// The last field is the mode that gets stored, and it does not follow the order of the rows:
// passed is 2, failed 3, all 1.
const RadioOption kLogModeOptions[] = {
    {39, 592, 0},  // "Disable Logging"
    {40, 1285, 2}, // "Passed Inspections"
    {41, 695, 3},  // "Failed Inspections"
    {42, 32, 1},   // "All Inspections"
};
const RadioNode kLogModeNode = {
    kLogSetupSid, kLogModeOptions, 4, DevSettingsGetInspLogMode, DevSettingsSetInspLogMode, false};

} // namespace

void SelectInspectionAction() {
    openManagement(kManageSelect);
    setHelpBody(kSelectInspectionHelpSid);
}

void StartupInspectionAction() {
    openManagement(kManageStartup);
}

void AddNewInspectionAction() {
    MenuHost& host = GetMenuHost();
    // Checked before a screen opens, so with a full list the user sees the notice instead of
    // filling in an inspection that has no room.
    if (GetInspectionList().IsFull())
        showOkBox(kOutOfMemorySid, kListFullSid);
    else if (IsTolvEdition())
        host.OpenAddNewSensor(1);
    else
        host.OpenAddNewInspection(7);
}

void DeleteInspectionAction() {
    openManagement(kManageDelete);
}

void SetNameIdAction() {
    openManagement(kManageNameId);
    setHelpBody(kSetNameIdHelpSid);
}

SensorNameEditScrn* OpenInspectionNameEntry(const char16_t* name, PegThing* target,
                                            uint16_t closeMessage) {
    MenuHost& host = GetMenuHost();
    SensorNameEditScrn* entry = host.NameEntry();
    if (entry == nullptr)
        return nullptr;
    entry->SetTitle(LookupSidText(kNameEditSid));
    // RenameInspectionLeave goes by this flag: without it, the typed name would be ignored on
    // leaving.
    entry->inUse = true;
    entry->target = target;
    entry->closeMessage = closeMessage;
    // The limit is set before the text, so the name is put in under the limit that applies to it.
    entry->SetMaxLength(kStoredNameLength);
    entry->SetText(name);
    host.AddPanel(entry);
    return entry;
}

// Frees the entry but leaves its panel up; taking that off is the caller's part, as
// RenameInspectionLeave does.
SensorNameEditScrn* CloseInspectionNameEntry() {
    SensorNameEditScrn* entry = GetMenuHost().NameEntry();
    if (entry != nullptr) {
        entry->inUse = false;
        entry->SetMaxLength(kNameEntryLength);
    }
    return entry;
}

void RenameInspectionAction() {
    GetMenuHost().SetLayoutState(kLayoutNodePanel, 0);
    // Zero-filled, so the entry starts empty if the read writes nothing.
    char16_t name[kInspNameUnits] = {};
    InspGetNameA(name, nullptr);
    OpenInspectionNameEntry(name, nullptr, 0);
}

void RenameInspectionLeave() {
    SensorNameEditScrn* entry = GetMenuHost().NameEntry();
    if (entry == nullptr || !entry->inUse)
        return;
    // Copied out before the entry is closed, so that giving it back its own length limit cannot
    // affect the text compared and stored.
    const std::u16string text = entry->GetText();
    CloseInspectionNameEntry();
    // The name is read afresh for the comparison, and an empty or unchanged text is dropped
    // without a message. The comparison is exact: "line1" typed over "Line1" is a change and goes
    // to InspRename.
    char16_t current[kInspNameUnits] = {};
    InspGetNameA(current, nullptr);
    // The store tells a name another inspection has (ignoring case, the
    // inspection's own name aside) from one it refuses.
    if (!text.empty() && text != current) {
        const int32_t result = InspRename(text.c_str(), kEventOnLeave, nullptr, kEventSecond);
        if (result == kInspAccessBadArgument)
            showOkBox(kNamingConflictSid, kNameInUseSid);
        else if (result != kInspAccessOk)
            // The old name stays; say so rather than look renamed.
            showOkBox(kNoticeSid, kInvalidNameSid);
    }
    // Reached after a refused rename too, so the panel comes off whatever the store answered.
    GetMenuHost().RemovePanel(entry);
}

void InspectionIdAction() {
    GetMenuHost().OpenInspectionNumber();
}

void InspLogModeAction() {
    OpenRadioNode(kLogModeNode, 0);
}

void CommunicationLogsAction() {
    // Both pages need a serial port, and Ethernet only decides between them; without a serial port
    // no page is shown from here.
    if (HasEthernet() && HasSerialPort())
        GetMenuHost().ShowMenuPage(kCommsLogsPage, kPageDeeper);
    else if (HasSerialPort())
        GetMenuHost().ShowMenuPage(kSerialLogsPage, kPageDeeper);
}

void SystemLogAction() {
    if (!GetMenuHost().OpenSystemLog()) {
        GetMenuHost().screenOpen = true;
        RedrawMainFrame();
    }
}

void SystemLogLeave() {
    GetMenuHost().CloseSystemLog();
}

// The arguments are the log's number, the title of the failure box and its text.
void CommandChannelLogAction() {
    openChannelLog(1, 140, 134);
}

void DataExportLogAction() {
    openChannelLog(2, 524, 671);
}

void ImageExportLogAction() {
    openChannelLog(3, 1024, 1025);
}

void IndustrialEthLogAction() {
    openChannelLog(999, 140, 1043);
}

void RefreshInspectionTimeSummary() {
    MenuHost& host = GetMenuHost();
    host.RefreshTimeSummaryTable();
    // Without a frame or an active buffer the rows stay as the refresh above left them; the redraw
    // follows either way.
    MainFrame* frame = GetMainFrame();
    if (InspBuf* buffer = frame != nullptr ? frame->GetActiveInspBuf() : nullptr)
        ListInspectionTimes(buffer->inspection);
    host.Redraw();
}

void ListInspectionTimes(const Inspection& inspection) {
    MenuHost& host = GetMenuHost();
    // Rows from an earlier call go first, or the tools would be listed a second time.
    host.ClearTimeSummaryRows();
    // Null when the inspection has no such test tool; each row is then marked as not passed.
    const Insp::TestTool* test = inspection.getTestTool(kTheTestToolName);
    for (const Insp::Tool* tool = inspection.firstTool; tool != nullptr; tool = tool->next) {
        if (!Insp::isSensorTool(tool->getToolType()))
            continue;
        const Insp::TestCondition* condition = test != nullptr ? test->getCondition(tool) : nullptr;
        // A tool without a condition in the test tool counts as not passed, just like one whose
        // condition failed.
        const bool passed =
            condition != nullptr && condition->myResultOutcome == Insp::kOutcomePass;
        host.AddTimeSummaryRow(tool->name, tool->myResultExecutionTimeMS, passed);
    }
    // The total is the inspection's own time, not the sum of the rows, so rows of 4 and 6 may
    // stand above a total of 15.
    host.SetTimeSummaryTotal(inspection.InspName, inspection.TotalInspTime);
}

void InspLogViewOpen() {
    MenuHost& host = GetMenuHost();
    if (MainFrame* frame = GetMainFrame())
        frame->StopTriggerTimer();
    // The statistics page changes to log mode only if the viewer came up, while status bar and
    // zoom change in either case.
    if (host.ShowLogViewer())
        host.SetStatPageMode(kStatLogMode);
    host.SetStatusBarText(kInspectionLogsSid);
    host.SetStatusBarMode(kStatusBarLogMode);
    host.ResetZoom();
    host.Redraw();
}

void InspLogViewExit() {
    MenuHost& host = GetMenuHost();
    host.ResetZoom();
    host.HideLogViewer();
    host.RemoveLogViewButtons();
    host.SetStatusBarMode(kStatusBarLiveMode);
    host.RestoreStatusBar();
    if (MainFrame* frame = GetMainFrame())
        frame->StartTriggerTimer();
    // The image shown last was a logged one: run the live frame again (the
    // run does nothing without a frame).
    if (host.TakeLoggedFrameShown())
        host.RunOneShot();
    host.SetStatPageMode(kStatLiveMode);
    // Reset a second time because the one-shot run may have come in between; the live view thus
    // starts without zoom.
    host.ResetZoom();
    host.Redraw();
}

void DetailedLoggingAction() {
    uint8_t detailed = 0;
    DevSettingsGetIndustrialEthDetailedLogging(detailed);
    GetMenuHost().OpenCheckBox(kLogSetupSid, kLogSetupSid, kDetailedLoggingHelpSid,
                               kDetailedLoggingSid, detailed != 0);
    ScreenOpened();
}

void DetailedLoggingLeave() {
    uint8_t detailed = 0;
    bool checked = false;
    DevSettingsGetIndustrialEthDetailedLogging(detailed);
    // The setting is a byte and the box a bool, so both are compared as true or false: a stored 2
    // with the box still checked is no change and is not written. If the host has no answer for
    // the box, nothing is stored.
    if (GetMenuHost().CheckBoxChecked(checked) && checked != (detailed != 0))
        DevSettingsSetIndustrialEthDetailedLogging(checked ? 1 : 0, kEventOnLeave, kEventSecond);
}
