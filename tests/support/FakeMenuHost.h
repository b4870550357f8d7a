/*
 * Keeps a record of the screen calls a menu makes, as short text lines in order of arrival, and
 * answers its questions from public fields that a test sets beforehand. Building the object
 * registers it as the current menu host and destroying it puts the former one back, so it must
 * live as long as the menu code under test runs. Showing a page and adding or removing a panel act
 * on the real widgets. A test drives the menu, then compares the lines it takes out with those it
 * expects; a few requests are counted or stored in fields instead, and many leave no trace.
 */
#pragma once

// Stands in for the home screen under the menu: shows pages on the menu it
// is given, puts panels on the presentation manager, and writes down what
// else it was asked ("status 0", "layout 13", "overlay active 1" ...).

#include "platform/host/HostText.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuHost.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screens/SensorNameEditScrn.h"

#include <string>
#include <vector>

class FakeMenuHost : public MenuHost {
public:
    // The registered host is read in the initializer, before the body replaces it; read
    // afterwards, it would be this object itself and the destructor could not restore the old one.
    FakeMenuHost() : previous(RegisteredMenuHost()) { SetMenuHost(this); }
    // Hosts that overlap must be destroyed in reverse order of creation. If B is built while A is
    // registered, B remembers A; were A destroyed first, B's destructor would register a host that
    // no longer exists.
    ~FakeMenuHost() override { SetMenuHost(previous); }
    // A copy would hold the same former host, and its destructor would put that one back while the
    // original still expects to be registered.
    FakeMenuHost(const FakeMenuHost&) = delete;
    FakeMenuHost& operator=(const FakeMenuHost&) = delete;

    void ShowMenuPage(int32_t page, int32_t mode) override {
        // Logged before the check for a menu, so a test without a menu still sees the request, and
        // calls made to this host while the page is built come after this line. Page 3 in mode 0
        // gives "page 3 mode 0".
        log("page " + std::to_string(page) + " mode " + std::to_string(mode));
        if (menu == nullptr)
            return;
        menu->BuildPage(page, mode);
        PegThing::Presentation()->Add(menu);
        // Set only once a page is really shown; with no menu the early return leaves the flag as
        // it was.
        menuShown = true;
    }
    // String ids are logged as decimal numbers, so an expected line holds the id's value and not
    // its text.
    void ShowStatusMessage(uint16_t sid) override { log("status " + std::to_string(sid)); }
    // The second argument is not recorded, so two calls that differ only in it give the same line.
    // The answer is 0 whatever the state.
    int32_t SetLayoutState(int32_t state, int32_t) override {
        log("layout " + std::to_string(state));
        return 0;
    }
    // Adding and removing panels writes no line; a null panel is ignored.
    void AddPanel(PegThing* panel) override {
        if (panel != nullptr)
            PegThing::Presentation()->Add(panel);
    }
    void RemovePanel(PegThing* panel) override {
        // The panel is taken from whichever parent holds it now, which need not be the
        // presentation manager; one without a parent is left alone.
        if (panel != nullptr && panel->Parent() != nullptr)
            panel->Parent()->Remove(panel);
    }
    MenuCtrl* Menu() override { return menu; }
    SliderWnd* SliderPanel() override { return slider; }
    MultipleRadioButtons* OptionPane() override { return options; }
    // to_string turns a bool into a number, so expected lines end in 1 or 0, not in true or false.
    void SetOverlayActive(bool on) override { log("overlay active " + std::to_string(on)); }
    void SetOverlayVisibility(int32_t mode) override {
        log("overlay visibility " + std::to_string(mode));
    }
    void ShowActiveFrame(int32_t flag) override { log("frame " + std::to_string(flag)); }
    void SetMarkResults(bool on) override { log("mark results " + std::to_string(on)); }
    PegThing* FocusPanel() override { return focus; }
    // Starts an edit from a copy: later changes to the edited box leave the stored one alone until
    // a test compares or assigns them.
    void LoadImagerWindow() override { edited = stored; }
    void ReadEditedImagerWindow(VC::IntBox& box) override { box = edited; }
    void SetImagerWindowEditing(bool on) override { log("fov editing " + std::to_string(on)); }
    // Only logged: neither the stored nor the edited box changes.
    void ResetImagerWindow() override { log("reset imager window"); }
    void GetShownImagerWindow(VC::IntBox& box) override { box = stored; }
    bool IsFullImageBox(const VC::IntBox& box) override {
        // Both corners belong to the box, so a frame of 752 x 480 pixels ends at 751 and 479. A
        // box ending at 752, 480 does not count as full.
        return box.p0.x == 0 && box.p0.y == 0 && box.p1.x == 751 && box.p1.y == 479;
    }
    void ShowFovButton(uint16_t sid) override { log("fov button " + std::to_string(sid)); }
    void OpenTriggerScreen() override { log("trigger screen"); }
    void OpenResolutionScreen() override { log("resolution screen"); }
    void OpenInspectionManagement(int32_t mode) override {
        log("management " + std::to_string(mode));
    }
    void OpenAddNewSensor(int32_t option) override { log("add sensor " + std::to_string(option)); }
    void OpenAddNewInspection(int32_t option) override {
        log("add inspection " + std::to_string(option));
    }
    void OpenInspectionNumber() override { log("inspection number"); }
    SensorNameEditScrn* NameEntry() override { return nameEntry; }
    // The request is logged even when logOpens makes the answer false, so a test can check both
    // the attempt and how the menu takes a refusal.
    bool OpenSystemLog() override {
        log("system log");
        return logOpens;
    }
    void CloseSystemLog() override { log("system log off"); }
    bool OpenChannelLog(int32_t n) override {
        log("channel log " + std::to_string(n));
        return logOpens;
    }
    void ShowMessageText(const char16_t* title, const char16_t* text, uint16_t style,
                         R8MessageBox::Callback callback) override {
        // A null title or text is logged as an empty one. Title "A", text "B" and style 4 give
        // "box A | B 4"; the bar sets this form apart from the box made from string ids.
        log("box " + Utf16ToUtf8(title != nullptr ? title : u"") + " | " +
            Utf16ToUtf8(text != nullptr ? text : u"") + " " + std::to_string(style));
        // No box appears and nothing is called here: the callback is kept so that a test can call
        // it itself, as if a button had been pressed. Each new box replaces the one before, even
        // with null.
        boxCallback = callback;
    }
    // The string between the two ids is not recorded. Ids 12 and 34 with style 1 give "box 12 34
    // 1".
    void ShowMessageBox(uint16_t titleSid, const char16_t*, uint16_t textSid, uint16_t style,
                        R8MessageBox::Callback callback) override {
        log("box " + std::to_string(titleSid) + " " + std::to_string(textSid) + " " +
            std::to_string(style));
        boxCallback = callback;
    }

    // The System and Communications nodes' screens.
    void SetOverlayEditLock(bool on) override { log("edit lock " + std::to_string(on)); }
    void OpenSensorType() override { log("sensor type"); }
    void OpenDeviceInformation() override { log("device information"); }
    void CloseDeviceInformation() override { log("device information off"); }
    void OpenBackupRestore(bool save) override { log(save ? "backup save" : "backup load"); }
    void OpenAdvancedDisplay() override { log("advanced display"); }
    void OpenOutputSignal(int32_t output) override { log("output " + std::to_string(output)); }
    void OpenEthernetSettings() override { log("ethernet"); }
    void CloseEthernetSettings() override { log("ethernet off"); }
    void OpenSerialSettings() override { log("serial"); }
    void CloseSerialSettings() override { log("serial off"); }
    void OpenChannelConnect(int32_t channel) override {
        log("connection " + std::to_string(channel));
    }
    void OpenDataExportSelection() override { log("data selection"); }
    void OpenDelimiters(int32_t mode) override { log("delimiters " + std::to_string(mode)); }
    void CloseDelimiters() override { log("delimiters off"); }
    void OpenAdvancedExport() override { log("advanced export"); }
    void OpenExportTimeout() override { log("export timeout"); }
    void CloseExportTimeout() override { log("export timeout off"); }
    void OpenIndustrialEthConnect() override { log("protocol"); }
    void OpenIndustrialEthSettings() override { log("ie settings"); }
    void OpenIndustrialEthMap(bool profinet) override {
        log(profinet ? "module map" : "register map");
    }
    // The 0 is part of the fixed text, not a value passed in.
    void OpenIndustrialEthStatus() override { log("ie status 0"); }
    int32_t IndustrialEthConnectionCount() override { return connections; }

    // The inspection-log view, the check-box screen and the time summary.
    bool ShowLogViewer() override {
        // Logged whether or not there are logs to view; the answer comes from viewerHasLogs, which
        // is false unless a test sets it.
        log("log viewer");
        return viewerHasLogs;
    }
    void HideLogViewer() override { log("log viewer off"); }
    void SetStatPageMode(int32_t mode) override { log("stat mode " + std::to_string(mode)); }
    void SetStatusBarText(uint16_t sid) override { log("status bar " + std::to_string(sid)); }
    void SetStatusBarMode(int32_t mode) override { log("status bar mode " + std::to_string(mode)); }
    void RemoveLogViewButtons() override { log("log buttons off"); }
    void RestoreStatusBar() override { log("status bar back"); }
    // Reading the flag clears it: after a test sets it, the first call answers true and the next
    // ones false until it is set again.
    bool TakeLoggedFrameShown() override {
        const bool shown = loggedFrameShown;
        loggedFrameShown = false;
        return shown;
    }
    // Shares one counter with ShowWholeImage, so a test sees how often the zoom was put back but
    // not by which call.
    void ResetZoom() override { ++zoomResets; }
    void ShowWholeImage() override { ++zoomResets; }
    void RunOneShot() override { ++oneShots; }
    void OpenCheckBox(uint16_t titleSid, uint16_t helpTitleSid, uint16_t helpBodySid,
                      uint16_t textSid, bool checked) override {
        log("check box " + std::to_string(titleSid) + " " + std::to_string(helpTitleSid) + " " +
            std::to_string(helpBodySid) + " " + std::to_string(textSid) + " " +
            std::to_string(checked));
        // The box counts as open from here on; no method of this class closes it, so a test that
        // needs it closed must clear the field.
        checkBoxOpen = true;
        checkBoxChecked = checked;
    }
    bool CheckBoxChecked(bool& checked) override {
        // The state is written even when no box is open; the return value tells whether it means
        // anything.
        checked = checkBoxChecked;
        return checkBoxOpen;
    }
    void RefreshTimeSummaryTable() override { log("summary table"); }
    void ClearTimeSummaryRows() override { log("summary rows cleared"); }
    void AddTimeSummaryRow(const char16_t* name, float ms, bool passed) override {
        // The name must not be null, since its length is read, and each UTF-16 unit is cut to one
        // char, so plain ASCII names come through unchanged. Times print with six decimals:
        // "Barcode1", 1.5 ms, passed gives "row Barcode1 1.500000 1".
        log("row " + std::string(name, name + std::char_traits<char16_t>::length(name)) + " " +
            std::to_string(ms) + " " + std::to_string(passed));
    }
    void SetTimeSummaryTotal(const char16_t* label, float ms) override {
        log("total " + std::string(label, label + std::char_traits<char16_t>::length(label)) + " " +
            std::to_string(ms));
    }

    // The other answers of the home screen: nothing the tests look at.
    void Redraw() override {}
    void UpdateOverlaysFromResults() override {}
    void UpdateFocusText() override {}
    void HideFovButton() override {}
    void OpenOutputSignalMap(PegThing*, int32_t) override {}
    // Answers false and leaves the output argument untouched, as do ReadCountScreen and
    // ReadBarcodeCount below; a caller may use the value only after true.
    bool CloseOutputSignalMap(uint32_t&) override { return false; }
    void CloseMessageBox() override {}
    PullUpComboBox* PullUpList() override { return nullptr; }
    void RunOneShotTeach() override {}
    bool UseSharedInspBuf() override { return false; }
    InspBuf* CurrentInspBuf() override { return nullptr; }
    InspBuf* ActiveInspBuf() override { return nullptr; }
    void ShowZoomControls(bool) override {}
    void SetAreaRangePreview(bool) override {}
    void SetParamPreview(bool) override {}
    void SetShowAllMatches(bool) override {}
    void SetShapeEditing(bool) override {}
    void AddFovButton() override {}
    int32_t RoiArea() override { return 0; }
    void ClearOverlaySelection() override {}
    bool ReshapeSelectedItem(int32_t) override { return false; }
    void RefreshToolShapes(const char16_t*, int32_t, int32_t) override {}
    void RedrawOverlay() override {}
    void ClearOverlayEditLock() override {}
    void ClearOverlayToolLabel() override {}
    void AddLocatePath(int32_t) override {}
    void RemoveLocatePath(int32_t) override {}
    int32_t EditedPatternNumber() override { return 0; }
    void OpenSensorsScreen() override {}
    void OpenRoiAndMaskScreen() override {}
    void OpenSortPassCriteria() override {}
    void OpenBarcodeTypeScreen() override {}
    void OpenCompareDataEditor() override {}
    void CloseCompareDataEditor() override {}
    bool PatternListViewWanted() override { return false; }
    void OpenPatternListView() override {}
    void OpenStoredPatterns() override {}
    bool PatternListViewStays() override { return false; }
    void ClosePatternListView() override {}
    void OpenCountScreen(uint16_t, int32_t, int32_t, int32_t, void (*)()) override {}
    bool ReadCountScreen(int32_t&, int32_t&) override { return false; }
    void CloseCountScreen() override {}
    void OpenBarcodeCountScreen(uint16_t, int32_t, int32_t, void (*)()) override {}
    bool ReadBarcodeCount(int32_t&) override { return false; }
    void CloseBarcodeCountScreen() override {}
    void OpenBarcodeParams(int32_t, uint16_t) override {}
    void ShowStatisticsPage() override {}
    // Fixed at false and independent of loggedFrameShown, which only TakeLoggedFrameShown reads.
    bool ShowsLoggedFrame() override { return false; }
    void RunMenuNode(int32_t) override {}
    int32_t SelectedOverlayKind() override { return 0; }
    void StopOverlayTimer() override {}
    void OnProductChanged() override {}
    void ShowPendingInspection(bool) override {}
    void ShowWaitingForTrigger() override {}
    void ShowStatPage(bool) override {}
    void UpdateInspectionNameButton(bool) override {}
    void ClearOverlayMarks() override {}
    void BuildOverlayItems(Inspection*) override {}
    void ShowFrame(InspBuf*, bool, bool) override {}
    // Null even after a box was asked for, since the box calls above only record the request.
    R8ModalMessageBox* MessageBox() override { return nullptr; }
    void RefreshStatPage() override {}
    void ShowResetButton(bool) override {}
    void OpenTimeSummary() override {}
    void OpenInspDetails(int32_t) override {}
    void MarkOpenedFromStatistics() override {}
    void RestoreStatPage() override {}
    void OpenDeviceLock() override {}
    void SetLiveOverlayLocked(bool) override {}
    void OpenFirmwareUpdate() override {}
    void CloseFirmwareUpdate() override {}
    void OpenTouchCalibration() override {}
    void CloseDebugLog() override {}
    void StartPatternTeach(int32_t, int32_t, bool) override {}
    void AcceptRoiEdit() override {}
    void DiscardRoiEdit() override {}
    void EndRoiEdit() override {}
    void MarkInspDetailsDirty() override {}
    void OpenChannelConnectFromTrigger() override {}
    void OpenIndustrialEthConnectFromTrigger() override {}
    // Unlike its neighbours this one leaves a line, the same "trigger screen" as a direct opening,
    // so the log cannot tell the two apart.
    void ReturnToTriggerScreen() override { OpenTriggerScreen(); }
    void OpenSensorMode() override {}
    void OpenBarcodeCompare(int32_t, int32_t, int32_t, const uint8_t*, const char16_t*,
                            int32_t) override {}
    void SetLogViewMode(bool) override {}
    void SetStatusBarString(const char16_t*) override {}
    void RequestStatPageRebuild() override {}
    void ShowLogNavigation(int32_t, int32_t) override {}
    void HideLogNavigation() override {}

    // What was asked since the last take.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        // The swap hands over the lines and leaves the record empty, so each take covers one step
        // of a test. The counters and flags are not reset: zoomResets and oneShots keep growing
        // across takes.
        taken.swap(calls);
        return taken;
    }

    // This pointer and the four below are borrowed: the destructor deletes none of them, so the
    // test must keep the objects alive while the menu can ask for them. Null stands for a home
    // screen without that part.
    MenuCtrl* menu = nullptr;
    SliderWnd* slider = nullptr;
    MultipleRadioButtons* options = nullptr;
    PegThing* focus = nullptr;
    SensorNameEditScrn* nameEntry = nullptr;
    bool logOpens = true; // what the log windows answer
    // The imager window the inspection holds, and the one being edited.
    VC::IntBox stored{0, 0, 751, 479};
    VC::IntBox edited{0, 0, 751, 479};
    // The callback of the latest box; null before the first one, or when that box was given none.
    R8MessageBox::Callback boxCallback = nullptr;
    int32_t connections = 0;
    bool viewerHasLogs = false;
    bool loggedFrameShown = false;
    int32_t zoomResets = 0;
    int32_t oneShots = 0;
    bool checkBoxOpen = false;
    bool checkBoxChecked = false;
    // Oldest first, since log appends; take empties it.
    std::vector<std::string> calls;

private:
    MenuHost* previous; // the host to give back, a home screen under the test
    void log(const std::string& call) { calls.push_back(call); }
};
