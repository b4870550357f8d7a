/*
 * Runs the module map screen: a touched grid cell opens the dialog for that item, and closing it
 * applies the choice, then saves. Pending values live in two places, the enables in the grid and
 * the sizes in mPending; LoadSettings fills both and SaveSettings compares both with the module
 * table. Since each close saves, the next dialog computes its free space from current figures. The
 * Save button does not store settings but writes the map file, which is built from the stored
 * values.
 */
#include "gui/comms/ProfinetModuleMapScrn.h"

#include "datastore/fieldbus/ProfinetModuleTable.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenFrame.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/IndustrialEthernetCustomMapScrn.h"
#include "gui/comms/IndustrialEthernetMapFile.h"
#include "gui/comms/ProfinetFloatMapSettingDialog.h"
#include "gui/comms/ProfinetMapFile.h"
#include "gui/comms/ProfinetModuleMap.h"
#include "inspection/DeviceModel.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostText.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <cstdio>

namespace {

// These ids are handled in the same switch as the dialog's kModuleCustomDataId, 2015, so they must
// stay distinct from it.
constexpr uint16_t kTitleId = 2001;
constexpr uint16_t kHelpId = 2002;
constexpr uint16_t kBackId = 2003;
constexpr uint16_t kSaveId = 2004;
constexpr uint16_t kDialogId = 2005;
constexpr uint16_t kGridId = 2006;

constexpr uint16_t kSidTitle = 1317;
constexpr uint16_t kSidHelpText = 949;
constexpr uint16_t kSidError = 642;
constexpr uint16_t kSidNoSpace = 1254;
constexpr uint16_t kSidTooSmall = 504;
constexpr uint16_t kSidSaving = 1410;
constexpr uint16_t kSidSaved = 1411;
constexpr uint16_t kSidSaveFailed = 1407;
constexpr uint16_t kSidFolder = 1674;
constexpr uint16_t kSidFileName = 1673;

constexpr COLORVAL kDimmed = (4 << 11) | (8 << 5) | 4; // red 4, green 8, blue 4
constexpr int32_t kGridGap = 5;

// The stored settings' pass-on values for the notification.
constexpr int32_t kCtxA = 3;
constexpr int32_t kCtxB = 1;

// Has to equal kChoiceDefaultMap, because pendingValue and applySensorOutput pass the stored size
// and the list value to each other unchanged on the Tolv edition.
constexpr int32_t kDefaultMapSize = 200;
constexpr int32_t kMapAutomatic = 0;
constexpr int32_t kMapCustom = 1;

// Decides which of the two free spaces an item draws on; items not named here count against the
// output space.
bool inputDirection(int32_t item) {
    return item == kProfinetInspectionResult || item == kProfinetCommandResponse ||
           item == kProfinetSensorOutput;
}

} // namespace

ProfinetModuleMapScrn::ProfinetModuleMapScrn()
    : PegWindow(LogicalScreenRect()), mTitle(MakeTitlePrompt(kTitleId, SidTextOrEmpty(kSidTitle))),
      mHelp(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      mSave(MakeCornerButton(kSaveId, kDoneButton, kDoneButtonPressed)),
      mGrid(new ProfinetModuleMap(PegRect(), kGridId)),
      mDialog(new ProfinetFloatMapSettingDialog(LogicalScreenRect(), kDialogId)),
      mBox(new R8ModalMessageBox(LogicalScreenRect())) {
    SetColor(kBlack);
    mGrid->SetColor(kBlack);
    Add(mTitle);
    Add(mHelp);
    Add(mBack);
    Add(mSave);
    Add(mGrid);
    Relayout(LogicalScreenRect());
}

ProfinetModuleMapScrn::~ProfinetModuleMapScrn() {
    // Both may be off the display when the screen goes. Only then does the screen delete them;
    // attached ones are left to their parent.
    DeleteIfDetached(mDialog);
    DeleteIfDetached(mBox);
}

void ProfinetModuleMapScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    mTitle->Resize(GetTitleBarRect());
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect bottomRight = GetBottomRightCornerRect();
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(GetBottomLeftCornerRect());
    mSave->Resize(bottomRight);
    mGrid->Resize(PegRect(topLeft.left, topLeft.bottom + kGridGap, bottomRight.right,
                          bottomRight.top - kGridGap));
    // Resized before its Relayout, which derives the body's position from the dialog's own rect.
    mDialog->Resize(rect);
    mDialog->Relayout();
    mBox->Resize(rect);
}

void ProfinetModuleMapScrn::LoadSettings() {
    // The constructor loads only the grid, so this has to run before mPending can be relied on. It
    // also discards choices that were not saved.
    const ProfinetModuleTable& t = GetProfinetModuleTable();
    mGrid->LoadFromSettings();
    mPending.multiBarcode = t.GetMultiBarcodeEnabled();
    mPending.marqControlSize = t.GetMarqControlStringSize();
    mPending.commandRequestSize = t.GetCommandRequestStringSize();
    mPending.commandResponseSize = t.GetCommandResponseStringSize();
    mPending.sensorOutputSize = t.GetSensorOutputModuleSize();
    Invalidate();
}

// ---- the dialog ----

int32_t ProfinetModuleMapScrn::availableFor(int32_t item) const {
    const ProfinetModuleTable& t = GetProfinetModuleTable();
    const ProfinetModuleRow* row = t.FindItem(item);
    const bool input = inputDirection(item);
    // The submodule's present size is added back to the free space, because the new choice
    // replaces it and does not come on top of it. An item without a row counts as 0.
    const int32_t current = row == nullptr ? 0 : input ? t.InputSize(*row) : t.OutputSize(*row);
    return (input ? t.GetFreeInputSpace() : t.GetFreeOutputSpace()) + current + 1;
}

// The list value that stands for the pending setting.
int32_t ProfinetModuleMapScrn::pendingValue(int32_t item) const {
    switch (item) {
    case kProfinetMarqControl:
        return mPending.marqControlSize;
    case kProfinetCommandRequest:
        // The stored size 0 is shown as kChoiceEnabled, since the dialog reads 0 as no selection.
        // applyChoice turns it back, so 0 becomes 2 in the list and 0 again in mPending.
        return mPending.commandRequestSize == 0 ? kChoiceEnabled : mPending.commandRequestSize;
    case kProfinetCommandResponse:
        return mPending.commandResponseSize == 0 ? kChoiceEnabled : mPending.commandResponseSize;
    case kProfinetSensorOutput:
        if (IsTolvEdition())
            return mPending.sensorOutputSize;
        // Below 16 there is no matching entry in the size list, so such a size is shown as the
        // multiple choice.
        return mPending.multiBarcode != 0 || mPending.sensorOutputSize < 16 ? kChoiceMultiple
                                                                           : kChoiceEnabled;
    default:
        return kChoiceEnabled;
    }
}

void ProfinetModuleMapScrn::openDialog(int32_t item) {
    // Only one dialog can be open at a time; further touches are ignored until closeDialog resets
    // mOpenItem. SetUp runs before the screen is dimmed, so a refused item changes nothing.
    if (mOpenItem != kProfinetNoItem || !mDialog->SetUp(item, availableFor(item)))
        return;
    SetColor(kDimmed);
    Invalidate();
    mOpenItem = item;
    // If the stored string size is not in the list, the command items fall back to position 1, the
    // 0-byte string, since position 0 would unplug them.
    const bool commandChannel = item == kProfinetCommandRequest || item == kProfinetCommandResponse;
    if (!mGrid->IsEnabled(item))
        mDialog->SelectValue(kChoiceDisabled, 0);
    else
        mDialog->SelectValue(pendingValue(item), commandChannel ? 1 : 0);
    // Comes after SelectValue and recomputes the cost, which includes this size when
    // kChoiceEnabled is chosen. A stored 408 has no entry here, so the list falls back to its
    // first size, 16.
    if (item == kProfinetSensorOutput && !IsTolvEdition())
        mDialog->SelectSize(mPending.sensorOutputSize);
    mDialog->Relayout();
    Add(mDialog);
}

void ProfinetModuleMapScrn::closeDialog() {
    if (mOpenItem == kProfinetNoItem)
        return;
    SetColor(kBlack);
    Invalidate();
    // Closing means accepting. The result is ignored on purpose of the flow: a refused choice
    // shows its error, the dialog closes all the same and the earlier size stays pending.
    applyChoice();
    CloseDropDowns(mDialog);
    if (mDialog->Parent() != nullptr)
        Remove(mDialog);
    SaveSettings();
    mOpenItem = kProfinetNoItem;
}

bool ProfinetModuleMapScrn::applyChoice() {
    // Checked before any pending value is touched, so a choice that does not fit changes neither
    // the grid nor mPending.
    if (!mDialog->Fits()) {
        showError(kSidNoSpace);
        return false;
    }
    const int32_t item = mDialog->Item();
    const int32_t v = mDialog->Value();
    switch (item) {
    case kProfinetInspectionResult:
    case kProfinetDeviceControl:
        mGrid->SetEnabled(item, v != kChoiceDisabled);
        return true;
    case kProfinetMarqControl:
        mGrid->SetEnabled(item, v != kChoiceDisabled);
        // Disabled is no size, so the last size is kept and is still there when the submodule is
        // plugged again.
        if (v != kChoiceDisabled)
            mPending.marqControlSize = v;
        return true;
    case kProfinetCommandRequest:
    case kProfinetCommandResponse: {
        mGrid->SetEnabled(item, v != kChoiceDisabled);
        int32_t& size = item == kProfinetCommandRequest ? mPending.commandRequestSize
                                                        : mPending.commandResponseSize;
        if (v != kChoiceDisabled)
            size = v == kChoiceEnabled ? 0 : v;
        return true;
    }
    case kProfinetSensorOutput:
        return applySensorOutput();
    default:
        return false;
    }
}

bool ProfinetModuleMapScrn::applySensorOutput() {
    const int32_t v = mDialog->Value();
    if (v == kChoiceDisabled) {
        mGrid->SetEnabled(kProfinetSensorOutput, false);
        if (!IsTolvEdition())
            mPending.multiBarcode = 0;
        return true;
    }
    mGrid->SetEnabled(kProfinetSensorOutput, true);
    if (!IsTolvEdition()) {
        // The flag and the size are set as a pair: the multiple choice stores 1 and 408, a single
        // one stores 0 and the size from the second list.
        mPending.multiBarcode = v == kChoiceMultiple ? 1 : 0;
        mPending.sensorOutputSize = v == kChoiceMultiple ? kChoiceMultiple : mDialog->SizeValue();
        return true;
    }
    // The default map needs no check against the custom data. Other sizes are taken only if the
    // custom map fits into them.
    if (v == kChoiceDefaultMap || DevSettingsIsSenOutModuleSizeEnough(v)) {
        mPending.sensorOutputSize = v;
        return true;
    }
    // The clearing happens before SaveSettings runs, because saveSensorOutputSize repeats the size
    // check there.
    if (mPending.sensorOutputSize == kDefaultMapSize) {
        // Leaving the default map: the custom map starts empty.
        DevSettingsClearCustomMapToolCounts();
        mPending.sensorOutputSize = v;
        return true;
    }
    showError(kSidTooSmall);
    // Puts the list back to the size that still applies, which matters when Custom Data was
    // pressed and the dialog stays open.
    mDialog->SelectValue(mPending.sensorOutputSize, 0);
    return false;
}

void ProfinetModuleMapScrn::onCustomData() {
    // A refused choice ends here with its error on display and no editor. Otherwise the size is
    // stored before the editor opens. The dialog is not closed, so its later close applies and
    // saves the choice once more.
    if (!applyChoice())
        return;
    SaveSettings();
    if (mEditor == nullptr || Presentation() == nullptr)
        return;
    mEditor->Open();
    Presentation()->Add(mEditor);
}

void ProfinetModuleMapScrn::showError(uint16_t textSid) {
    // Over everything, so the box stays when Back takes the screen off.
    PegThing* parent = Presentation() != nullptr ? static_cast<PegThing*>(Presentation()) : this;
    mBox->ShowSidWithCallback(kSidError, textSid, this, parent, nullptr, kBoxOk);
    mBox->Redraw();
}

// ---- saving ----

bool ProfinetModuleMapScrn::saveSensorOutputSize() {
    const int32_t size = mPending.sensorOutputSize;
    // False means that nothing was stored, so an unchanged size does not cause a configuration
    // save.
    if (size == GetProfinetModuleTable().GetSensorOutputModuleSize())
        return false;
    if (size != kDefaultMapSize && !DevSettingsIsSenOutModuleSizeEnough(size)) {
        // Dropped, but not in silence: the map would not hold the custom data.
        showError(kSidTooSmall);
        return false;
    }
    // The map mode follows from the size: 200 selects the automatic map, any other size the custom
    // one. Only the result of the size setter below decides whether the change counts as stored.
    DevSettingsSetIndustrialEthMap(size == kDefaultMapSize ? kMapAutomatic : kMapCustom, kCtxA,
                                   kCtxB);
    return DevSettingsSetProfinetSenOutModuleSize(size, kCtxA, kCtxB) == 0;
}

// Writes only the values that differ and saves the configuration once at the end, if at least one
// setter succeeded. Calling it again without changes therefore writes nothing.
void ProfinetModuleMapScrn::SaveSettings() {
    ProfinetModuleTable& t = GetProfinetModuleTable();
    bool stored = mGrid->SaveToSettings();
    // The setter stands to the left of the || here and in the steps below. With stored first, an
    // earlier success would short-circuit the expression and the setter would not be called.
    if (mPending.multiBarcode != t.GetMultiBarcodeEnabled())
        stored = t.SetMultiBarcodeEnabled(mPending.multiBarcode, kCtxA, kCtxB) == 0 || stored;
    if (mPending.marqControlSize != t.GetMarqControlStringSize())
        stored = t.SetMarqControlStringSize(mPending.marqControlSize, kCtxA, kCtxB) == 0 || stored;
    if (mPending.commandRequestSize != t.GetCommandRequestStringSize())
        stored = DevSettingsSetProfinetCCReqStringSize(mPending.commandRequestSize, kCtxA,
                                                       kCtxB) == 0 ||
                 stored;
    if (mPending.commandResponseSize != t.GetCommandResponseStringSize())
        stored = DevSettingsSetProfinetCCRespStringSize(mPending.commandResponseSize, kCtxA,
                                                        kCtxB) == 0 ||
                 stored;
    stored = saveSensorOutputSize() || stored;
    if (stored)
        SaveSystemConfig();
}

void ProfinetModuleMapScrn::showSaveResult(uint16_t style, const std::u16string& text) {
    mBox->ShowTextWithCallback(SidTextOrEmpty(kSidTitle), text.c_str(), this, this, nullptr,
                               style);
    mBox->Redraw();
}

bool ProfinetModuleMapScrn::WriteMapFile() {
    // Style 0 shows the box without a button while the file is written; both outcomes below
    // replace it with one that has OK.
    showSaveResult(0, SidTextOrEmpty(kSidSaving));
    const std::string folder = HostCurrentFolder();
    std::printf("Saving PROFINET Map to A:\\TARVEK\\%s\\%s\n", MapFileSensorName().c_str(),
                kProfinetMapFileName);
    // The text comes from the module table, not from mPending, so it shows the settings as last
    // stored.
    if (!WriteCrLfTextFile(folder + "/" + kProfinetMapFileName, BuildProfinetMapText())) {
        std::printf("Error saving PROFINET Map: Unable to open file '%s'\n",
                    kProfinetMapFileName);
        // The progress box gives way to the error, so no box without a button stays.
        showSaveResult(kBoxOk, SidTextOrEmpty(kSidSaveFailed));
        return false;
    }
    showSaveResult(kBoxOk, u"\n" + std::u16string(SidTextOrEmpty(kSidSaved)) + u"\n\n" +
                               SidTextOrEmpty(kSidFolder) + Utf8ToUtf16(folder.c_str()) +
                               u"\n\n" + SidTextOrEmpty(kSidFileName) +
                               Utf8ToUtf16(kProfinetMapFileName));
    std::printf("Done Saving Profinet Module Map to USB Drive\n");
    return true;
}

// ---- messages ----

void ProfinetModuleMapScrn::onBack() {
    // With a dialog open, Back acts like its close button: the choice is applied and saved, and
    // the screen stays. Only the next press leaves it.
    if (mOpenItem != kProfinetNoItem) {
        closeDialog();
        return;
    }
    SaveSettings();
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GoBackHome();
}

int ProfinetModuleMapScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case ModuleMapTouchedType(kGridId):
        openDialog(m.datum);
        return 0;
    case ModuleDialogClosedType(kDialogId):
        closeDialog();
        return 0;
    case SignalType(kHelpId, kSignalClicked):
        ShowHelpTopic(kSidTitle, kSidHelpText);
        return 0;
    case SignalType(kBackId, kSignalClicked):
        onBack();
        return 0;
    case SignalType(kSaveId, kSignalClicked):
        WriteMapFile();
        return 0;
    // Sent by the dialog's button and forwarded unchanged by the dialog's own Message.
    case SignalType(kModuleCustomDataId, kSignalClicked):
        onCustomData();
        return 0;
    case kMsgBoxResult:
        // Errors and save results both report here, as this screen is the receiver in each call
        // that shows the box.
        if (m.datum == kResultOk)
            mBox->Close();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
