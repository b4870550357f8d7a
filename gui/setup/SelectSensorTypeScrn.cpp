/*
 * Offers either the three fixed sensor inspections or the single Live mode entry, depending on the
 * device model, and puts the chosen one into effect on Apply. Open refreshes the choices and
 * selects the entry that fits the present state. Apply turns the entry's id into an inspection
 * slot, makes a fixed inspection the running one, shows its image and may store it as the start-up
 * inspection. Leaving demo mode takes a detour: a message box asks first, and its answer comes
 * back through Message to onBoxResult.
 */
#include "gui/setup/SelectSensorTypeScrn.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/SensorScreenParts.h"
#include "gui/setup/StoredInspectionScreens.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "vision/images/ImagePyramid.h"

namespace {

constexpr uint16_t kSensorTypeSid = 1459;
constexpr uint16_t kModeSid = 1445;
constexpr uint16_t kSensorTypeHelpSid = 966;
constexpr uint16_t kModeHelpSid = 964;
constexpr uint16_t kApplySid = 38;
constexpr uint16_t kBlankSid = 0;
constexpr uint16_t kExitDemoModeSid = 660;
constexpr uint16_t kRebootAfterDemoSid = 662;
constexpr uint16_t kMatchDescriptionSid = 1175;
// The slot used when Live mode is applied outside demo mode, as that choice's id is no slot
// number.
constexpr int32_t kFirstStartupSlot = 1;

// The id serves both as the combo box entry's id and, for the fixed inspections, as the slot
// number, so changing one changes which inspection Apply starts. The second text is shown in demo
// mode.
struct Choice {
    uint16_t id;
    uint16_t textSid;
    uint16_t demoTextSid;
};
// The fixed inspections: Area in slot 3, Blemish in 2, Match in 1.
constexpr Choice kSensorTypes[] = {{3, 41, 550}, {2, 488, 553}, {1, 1174, 555}};
constexpr Choice kLiveMode = {kLiveModeChoice, 1157, 1157};

// Handed to ShowChosenDescription as a function, which keeps the ids and their descriptions in one
// place. An id without a description gives 0.
uint16_t descriptionOf(int32_t id) {
    switch (id) {
    case 1:
        return 1175;
    case 2:
        return 90;
    case 3:
        return 42;
    case kLiveModeChoice:
        return 1158;
    default:
        return 0;
    }
}

// The position of the fixed inspection of that sensor kind; -1 for another.
int32_t positionOfKind(int32_t toolType) {
    switch (toolType) {
    // The result is a position in kSensorTypes and not a slot: Area is in slot 3 but stands first,
    // so it gives 0. Reordering that table means changing these values too.
    case Insp::kAreaTool:
        return 0;
    case Insp::kBlemishTool:
        return 1;
    case Insp::kMatchTool:
        return 2;
    default:
        return -1;
    }
}

bool isFirstGenerationGeneralInspection() {
    return IsTolvEdition() && IsFirstGeneration();
}

// Every id other than 1 and 2 ends at the third hook, so this must not be called for Live mode;
// Apply calls it only after ruling that out.
void callSensorKindHook(int32_t id) {
    if (id == 1)
        OnSensorKindOne();
    else if (id == 2)
        OnSensorKindTwo();
    else
        OnSensorKindThree();
}

} // namespace

SelectSensorTypeScrn::SelectSensorTypeScrn()
    : PegWindow(LogicalScreenRect()), mTitle(MakeSetupTitle(kSensorTypeTitleId, u"")),
      mHelp(MakeCornerButton(kSensorTypeHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kSensorTypeBackId, kBackButton, kBackButtonPressed)),
      mLabel(MakeSensorLabel(kSensorTypeLabelId, LookupSidText(kBlankSid))),
      mChoices(new PegComboBox(PegRect(), kSensorTypeChoicesId)),
      mApply(new DualTextButtonExt(kSensorTypeApplyId, &kStandardButton, &kStandardButtonPressed,
                                   kApplySid, 0, kStyleEnabled)),
      mDescription(new PegTextBox(PegRect(), kSensorTypeDescriptionId, kFrameNone | kJustifyLeft,
                                  LookupSidText(kMatchDescriptionSid), 0, &kLatinFont15)) {
    SetColor(0x0000);
    mDescription->SetColor(0x0000);
    mDescription->SetTextColors(0xFFE0, 0xFFE0);
    // The combo box is added last, after the description and the Apply button that lie near its
    // list.
    Add(mTitle);
    Add(mHelp);
    Add(mBack);
    Add(mLabel);
    Add(mApply);
    Add(mDescription);
    Add(mChoices);
    // The title is created empty and the list without entries; this fills both before they are
    // placed.
    fillChoices();
    layout();
}

SelectSensorTypeScrn::~SelectSensorTypeScrn() = default;

void SelectSensorTypeScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

void SelectSensorTypeScrn::layout() {
    PlaceKindTitle(mTitle);
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(GetBottomLeftCornerRect());
    mApply->Resize(GetBottomRightButtonRect());
    PlaceKindColumn(mLabel, mChoices, mDescription);
    Invalidate();
}

// The model and the demo mode decide the choices; they are made again only
// when either changed, so the selection stays between openings.
void SelectSensorTypeScrn::fillChoices() {
    const bool sensorTypes = isFirstGenerationGeneralInspection();
    const bool demo = IsDemoModeOn();
    // The count test makes the first call fill the list, whatever the two remembered flags hold.
    if (mChoices->Count() > 0 && sensorTypes == mSensorTypes && demo == mDemoChoices)
        return;
    mSensorTypes = sensorTypes;
    mDemoChoices = demo;
    mTitle->DataSet(LookupSidText(sensorTypes ? kSensorTypeSid : kModeSid));
    mChoices->RemoveAllItems();
    if (sensorTypes) {
        for (const Choice& c : kSensorTypes)
            mChoices->AddItem(MakeKindItem(c.id, demo ? c.demoTextSid : c.textSid));
    } else {
        // On other models Live mode is the only entry, in demo mode as well.
        mChoices->AddItem(MakeKindItem(kLiveMode.id, kLiveMode.textSid));
    }
}

// The entry of the running inspection's first sensor is preselected: a Blemish tool gives position
// 1, the entry with id 2. With no running inspection, no sensor or another kind of sensor, the
// earlier selection is kept.
void SelectSensorTypeScrn::Open() {
    fillChoices();
    if (mSensorTypes) {
        const Inspection* running = GetInspectionList().GetRunning();
        const Insp::Tool* first = running != nullptr ? running->getFirstSensorTool() : nullptr;
        const int32_t position = first != nullptr ? positionOfKind(first->getToolType()) : -1;
        if (position >= 0)
            mChoices->SetSelected(position);
    } else if (!IsDemoModeOn()) {
        mChoices->SetSelected(0);
    } else if (mChoices->Count() > 1) {
        mChoices->SetSelected(1);
    }
    // Comes after the selection has been set, since the text shown is that of the selected entry.
    showDescription();
    layout();
}

void SelectSensorTypeScrn::showDescription() {
    ShowChosenDescription(mChoices, mDescription, descriptionOf);
}

// The drop-down is closed before the screen is detached, so it is not found open at the next
// showing. Going to another screen is left to the callers.
void SelectSensorTypeScrn::leave() {
    mChoices->Close();
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

// There are three ways through. Live mode in demo mode only asks the user and changes nothing yet;
// Live mode otherwise shows slot 1 without selecting a running inspection; a fixed inspection is
// selected and then shown. Without a selected entry nothing happens and the screen stays.
void SelectSensorTypeScrn::Apply() {
    const PegThing* chosen = mChoices->GetSelected();
    if (chosen == nullptr)
        return;
    const int32_t id = chosen->Id();
    const bool demo = IsDemoModeOn();
    int32_t slot = kFirstStartupSlot;
    if (id == kLiveModeChoice && demo) {
        // The box is given this screen as the receiver of its answer, so the screen stays up until
        // onBoxResult takes it off.
        if (R8ModalMessageBox* box = GetMenuHost().MessageBox())
            box->ShowSidWithCallback(kExitDemoModeSid, kRebootAfterDemoSid, this, BoxParent(),
                                     nullptr, kBoxContinueCancel);
        return;
    }
    if (id != kLiveModeChoice) {
        // The hook is told of the sensor kind before that kind's inspection is selected.
        if (demo)
            callSensorKindHook(id);
        slot = id;
        selectFixedInspection(slot);
    }
    showSlot(slot);

    MenuHost& host = GetMenuHost();
    leave();
    host.UpdateInspectionNameButton(false);
    host.UpdateInspectionNameButton(true);
    RedrawMainFrame();
    host.BuildOverlayItems(GetInspectionList().GetRunning());
    // An empty slot is no start-up inspection: the user's choice stays.
    if (GetInspectionList().FindBySlot(slot) != nullptr)
        DevSettingsSetStartupInspection(slot, 1, 1);
    GoBackHome();
}

// The running inspection is switched before the host is called, because the overlay items are
// built from whatever is running at that moment. Locate data is copied to the inspections even
// before that, so the selected one already has it.
void SelectSensorTypeScrn::selectFixedInspection(int32_t slot) {
    if (mSensorTypes)
        CopyLocateToAllInspections(IsDemoModeOn());
    GetInspectionList().SelectRunningBySlot(slot);
    MenuHost& host = GetMenuHost();
    host.OnProductChanged();
    host.ShowPendingInspection(true);
    host.ShowWaitingForTrigger();
    host.BuildOverlayItems(GetInspectionList().GetRunning());
    GoHome();
}

// The image of the slot's inspection is shown and its first sensor becomes
// the current tool; runs wait for the next inspection cycle.
void SelectSensorTypeScrn::showSlot(int32_t slot) {
    // Set before the shown buffer is altered below, and still set when this method returns.
    if (MainFrame* frame = GetMainFrame())
        frame->busy = true;
    MenuHost& host = GetMenuHost();
    host.ClearOverlayMarks();
    // For an empty slot the old marks are gone but the picture and the current tool stay as they
    // were.
    const Inspection* inspection = GetInspectionList().FindBySlot(slot);
    if (inspection == nullptr)
        return;
    if (InspBuf* buffer = host.ActiveInspBuf()) {
        // The buffer first takes the resolution of the slot's inspection; only then is the level
        // read from the buffer. The frame is shown only if the album could switch to that level.
        buffer->inspection.setResolution(inspection->Resolution, true);
        if (buffer->album.setLevel(buffer->inspection.CapLevel) == VC::kPyramidOk)
            host.ShowFrame(buffer, false, true);
    }
    const Insp::Tool* first = inspection->getFirstSensorTool();
    // An inspection without sensors leaves the current tool unchanged.
    if (first != nullptr)
        SelectedToolRef::Set(GetSelectedToolRef(), first->name, -1, inspection);
}

// The box and this screen are closed whatever the answer; only Continue goes on to the mode
// action. The demo mode is read again here, so the action fits the mode at the time of the answer
// and not when the question was asked.
void SelectSensorTypeScrn::onBoxResult(int32_t result) {
    GetMenuHost().CloseMessageBox();
    leave();
    GoBackHome();
    if (result != kResultContinue)
        return;
    if (IsDemoModeOn())
        OnDemoModeAction();
    else
        OnLiveModeAction();
}

int SelectSensorTypeScrn::Message(const PegMessage& m) {
    // The box's answer is no click of a control, so it must be caught before the test below passes
    // it to the base window.
    if (m.type == kMsgBoxResult) {
        onBoxResult(m.datum);
        return 0;
    }
    if (m.type == SignalType(kSensorTypeChoicesId, kSignalSelectChanged)) {
        // Selecting an entry changes only the description; nothing takes effect before Apply.
        showDescription();
        return 0;
    }
    if (!IsControlSignal(m) || SignalCode(m.type) != kSignalClicked)
        return PegWindow::Message(m);
    switch (SignalId(m.type)) {
    case kSensorTypeHelpId:
        // The help follows the same flag as the title, so both speak of sensor types or both of
        // the mode.
        if (mSensorTypes)
            ShowSensorHelp(kSensorTypeSid, kSensorTypeHelpSid);
        else
            ShowSensorHelp(kModeSid, kModeHelpSid);
        return 0;
    case kSensorTypeBackId:
        // Back discards the selection: nothing is stored and the running inspection stays.
        leave();
        GoBackHome();
        return 0;
    case kSensorTypeApplyId:
        Apply();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
