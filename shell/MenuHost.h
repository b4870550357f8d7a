#pragma once

// What the menu asks of the home screen, which stands above it: the home
// screen's menus derive from MenuHost and register themselves when they are
// built. Until then (and in tests that give none) every request does nothing.

#include "platform/peg/PegThing.h"
#include "shell/ConfigChangedMark.h"
#include "shell/R8MessageBox.h"
#include "vision/geometry/IntBox.h"

#include <cstdint>

class MenuCtrl;
class MultipleRadioButtons;
class SensorNameEditScrn;
class SliderWnd;

// Modes of a page shown.
constexpr int32_t kPageBack = 0;
constexpr int32_t kPageInPlace = 1;
constexpr int32_t kPageDeeper = 2;

// Layout state of the home screen while a node's panel is open.
constexpr int32_t kLayoutNodePanel = 13;

class MenuHost {
public:
    virtual ~MenuHost() = default;

    virtual void ShowMenuPage(int32_t /*page*/, int32_t /*mode*/) {}
    virtual void ShowStatusMessage(uint16_t /*sid*/) {}
    // HomeScreen::Redraw.
    virtual void Redraw() {}
    virtual int32_t SetLayoutState(int32_t /*state*/, int32_t /*option*/) { return 0; }
    // Puts a panel of a node (slider panel, option pane, focus panel, a
    // screen) over the home screen, and takes it off again.
    virtual void AddPanel(PegThing* /*panel*/) {}
    virtual void RemovePanel(PegThing* /*panel*/) {}
    virtual MenuCtrl* Menu() { return nullptr; }
    virtual SliderWnd* SliderPanel() { return nullptr; }
    virtual MultipleRadioButtons* OptionPane() { return nullptr; }

    // The region overlay control.
    virtual void SetOverlayActive(bool /*active*/) {}
    virtual void SetOverlayVisibility(int32_t /*mode*/) {}
    // Shows the active inspection buffer again, with its results marked.
    virtual void ShowActiveFrame(int32_t /*flag*/) {}
    virtual void UpdateOverlaysFromResults() {}
    // Runs the inspection once on the current image.
    virtual void RunOneShot() {}
    virtual void SetMarkResults(bool /*on*/) {}

    // The focus view.
    virtual void UpdateFocusText() {}
    virtual PegThing* FocusPanel() { return nullptr; }

    // The imager window: the imager-window overlay control edits it, the
    // region overlay control shows it.
    virtual void LoadImagerWindow() {}
    virtual void ReadEditedImagerWindow(VC::IntBox& /*box*/) {}
    virtual void SetImagerWindowEditing(bool /*on*/) {}
    virtual void ResetImagerWindow() {}
    virtual void GetShownImagerWindow(VC::IntBox& /*box*/) {}
    virtual bool IsFullImageBox(const VC::IntBox& /*box*/) { return false; }
    virtual void ShowFovButton(uint16_t /*sid*/) {}
    virtual void HideFovButton() {}
    // HomeScreen::ResetZoom, then the image view unzoomed and rendered.
    virtual void ResetZoom() {}

    // Screens of the setup subsystem the imager nodes open.
    virtual void OpenTriggerScreen() {}
    virtual void OpenResolutionScreen() {}

    // Screens of the stored inspections the Stored Inspections and
    // Properties nodes open.
    virtual void OpenInspectionManagement(int32_t /*mode*/) {}
    virtual void OpenAddNewSensor(int32_t /*option*/) {}
    virtual void OpenAddNewInspection(int32_t /*option*/) {}
    virtual void OpenInspectionNumber() {}
    // The log windows: true when the log was loaded and its window put up.
    virtual bool OpenSystemLog() { return false; }
    virtual void CloseSystemLog() {}
    // The channel-log window takes itself off when the user leaves it.
    virtual bool OpenChannelLog(int32_t /*log*/) { return false; }
    // The home screen's text entry screen.
    virtual SensorNameEditScrn* NameEntry() { return nullptr; }

    // The home screen's message box; the callback gets the answer.
    virtual void ShowMessageBox(uint16_t /*titleSid*/, const char16_t* /*title*/,
                                uint16_t /*textSid*/, uint16_t /*style*/,
                                R8MessageBox::Callback /*callback*/) {}
    virtual void CloseMessageBox() {}

    // The status bar's parameter menus run their nodes by id, as the menu
    // rows do; they open the menu of the selected overlay item's kind (0
    // when none is selected) and stop the overlay control's timed message
    // while it is open.
    virtual void RunMenuNode(int32_t /*nodeId*/) {}
    virtual int32_t SelectedOverlayKind() { return 0; }
    virtual void StopOverlayTimer() {}

    // Set when the menu shows a page; cleared before a node's action runs.
    bool menuShown = false;
    // Set by an action that opens a screen or a message box.
    bool screenOpen = false;
    bool focusView = false;
    // Set when Modify FOV labels the FOV button "Set Default".
    bool fovButtonDefault = false;
    bool returnHomeRequest = false;
    // Set when a node is run from the status bar's parameter menu.
    bool statusBarMenuRun = false;
};

// The home screen registers itself; null gives the do-nothing host.
void SetMenuHost(MenuHost* host);
MenuHost& GetMenuHost();
