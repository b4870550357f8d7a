/*
 * Lets the user pick a sensor kind for one of two uses set by Open: adding a sensor to the running
 * inspection, or starting a new inspection. The mode decides the title and which pair of buttons
 * is attached; Sort leaves the list when the running inspection already has one. Add calls
 * InspAddTool and marks the sensors screen as changed, while Next passes the kind on to the menu
 * host. The ids of the list items are the tool types, so the choice is read straight from them.
 */
#include "gui/setup/AddNewSensorScrn.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/SensorScreenParts.h"
#include "gui/setup/SensorsScrn.h"
#include "gui/setup/StoredInspectionScreens.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <iterator>

namespace {

constexpr uint16_t kAddASensorSid = 16;
constexpr uint16_t kAddNewSid = 17;
constexpr uint16_t kAddSensorSid = 20;
constexpr uint16_t kAddSensorHelpSid = 785;
constexpr uint16_t kSelectSensorTypeSid = 1431;
constexpr uint16_t kAddSid = 13;
constexpr uint16_t kCancelSid = 107;
constexpr uint16_t kNextSid = 1226;
constexpr uint16_t kNewNameNoteSid = 18;
constexpr uint16_t kSortOnlySensorSid = 1205;
constexpr uint16_t kSortOnlyOnAddNewSid = 1206;
constexpr uint16_t kDoesNotFitSid = 1204;

struct Kind {
    uint16_t toolType;
    uint16_t textSid;
    uint16_t descriptionSid;
};
// Barcode sensors come only with barcode inspections.
constexpr Kind kKinds[] = {
    {Insp::kAreaTool, 41, 42},
    {Insp::kBlemishTool, 488, 90},
    {Insp::kMatchTool, 1174, 1175},
    {Insp::kSortTool, 1535, 1537},
};
// Position in kKinds, so it has to follow any change in the table's order. Sort stands after
// Match, so taking Sort out leaves Match at 2.
constexpr int32_t kMatchItem = 2;

// Handed to ShowChosenDescription as its lookup: kMatchTool gives 1175, and a type that is not in
// the table gives 0.
uint16_t descriptionOf(int32_t toolType) {
    for (const Kind& k : kKinds)
        if (k.toolType == toolType)
            return k.descriptionSid;
    return 0;
}

bool holdsSort(const Inspection* inspection) {
    return inspection != nullptr && inspection->findToolByType(Insp::kSortTool) != nullptr;
}

DualTextButtonExt* textButton(uint16_t id, uint16_t sid) {
    return new DualTextButtonExt(id, &kStandardButton, &kStandardButtonPressed, sid, 0,
                                 kStyleEnabled);
}

} // namespace

AddNewSensorScrn::AddNewSensorScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(MakeSetupTitle(kAddSensorTitleId, LookupSidText(kAddSensorSid))),
      mHelp(MakeCornerButton(kAddSensorHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kAddSensorBackId, kBackButton, kBackButtonPressed)),
      mLabel(MakeSensorLabel(kAddSensorLabelId, LookupSidText(kSelectSensorTypeSid))),
      mKinds(new PegComboBox(PegRect(), kAddSensorKindsId)),
      mAdd(textButton(kAddSensorAddId, kAddSid)),
      mCancel(textButton(kAddSensorCancelId, kCancelSid)),
      mNext(textButton(kAddSensorNextId, kNextSid)),
      mDescription(new PegTextBox(PegRect(), kAddSensorDescriptionId, kFrameNone | kJustifyLeft,
                                  LookupSidText(kNewNameNoteSid), 0, &kLatinFont15)) {
    SetColor(0x0000);
    mDescription->SetColor(0x0000);
    mDescription->SetTextColors(0xFFE0, 0xFFE0);
    for (const Kind& k : kKinds)
        mKinds->AddItem(MakeKindItem(k.toolType, k.textSid));
    mKinds->SetSelected(kMatchItem);
    Add(mTitle);
    Add(mHelp);
    Add(mLabel);
    Add(mDescription);
    Add(mKinds);
    setModeButtons();
    layout();
}

AddNewSensorScrn::~AddNewSensorScrn() {
    // The Sort item belongs to this screen while it is out of the list; otherwise the pointer is
    // null and delete does nothing.
    delete mRemovedSort;
    // The buttons of the other mode are off the screen.
    for (PegThing* button : {static_cast<PegThing*>(mBack), static_cast<PegThing*>(mAdd),
                             static_cast<PegThing*>(mCancel), static_cast<PegThing*>(mNext)})
        if (button->Parent() == nullptr)
            delete button;
}

void AddNewSensorScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

// Places the detached buttons as well, so a change of mode finds them ready. Add and Next share
// one rectangle, which works because setModeButtons shows one of them at a time.
void AddNewSensorScrn::layout() {
    PlaceKindTitle(mTitle);
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(GetBottomLeftCornerRect());
    mAdd->Resize(GetBottomRightButtonRect());
    mCancel->Resize(GetBottomLeftButtonRect());
    mNext->Resize(GetBottomRightButtonRect());
    PlaceKindColumn(mLabel, mKinds, mDescription);
    Invalidate();
}

void AddNewSensorScrn::setModeButtons() {
    const bool adding = mode == kAddSensorMode;
    SetChildVisible(this, mAdd, adding);
    SetChildVisible(this, mBack, adding);
    SetChildVisible(this, mCancel, !adding);
    SetChildVisible(this, mNext, !adding);
}

void AddNewSensorScrn::Open(int32_t openMode) {
    // Any value but kNewInspectionMode counts as adding a sensor.
    mode = openMode == kNewInspectionMode ? kNewInspectionMode : kAddSensorMode;
    mTitle->DataSet(LookupSidText(mode == kAddSensorMode ? kAddASensorSid : kAddNewSid));
    setModeButtons();
    if (mode == kNewInspectionMode) {
        offerSort(true);
        selectMatch();
    } else {
        // Without a running inspection the title and buttons have already switched, but the list
        // and the description stay as they were.
        const Inspection* running = GetInspectionList().GetRunning();
        if (running == nullptr)
            return;
        // A second Sort sensor is never offered.
        if (holdsSort(running)) {
            // Sort may have been the selected item, so Match is selected once it is out. Where
            // Sort is offered below, the earlier choice is kept.
            offerSort(false);
            selectMatch();
        } else {
            offerSort(true);
        }
    }
    showDescription();
    layout();
}

// mRemovedSort holds the state: null while Sort is in the list, otherwise the item itself. A
// repeated call with the same value therefore changes nothing, and the item is not added twice.
void AddNewSensorScrn::offerSort(bool offer) {
    if (offer && mRemovedSort != nullptr) {
        mKinds->AddItem(mRemovedSort);
        mRemovedSort = nullptr;
    } else if (!offer && mRemovedSort == nullptr) {
        // Count is read again each round because the removal shortens the list: with Sort at 3 of
        // 4 items, the count falls to 3, i goes on to 4 and the loop ends.
        for (int32_t i = 0; i < mKinds->Count(); ++i)
            if (mKinds->Item(i)->Id() == Insp::kSortTool)
                mRemovedSort = mKinds->RemoveItem(mKinds->Item(i));
    }
}

void AddNewSensorScrn::selectMatch() {
    mKinds->SetSelected(kMatchItem);
}

void AddNewSensorScrn::showDescription() {
    ShowChosenDescription(mKinds, mDescription, descriptionOf);
}

void AddNewSensorScrn::AddSensor() {
    const PegThing* chosen = mKinds->GetSelected();
    if (mode != kAddSensorMode || chosen == nullptr)
        return;
    const int32_t kind = chosen->Id();
    if (InspAddTool(kind, nullptr) == kInspAccessOk)
        return;
    // What the running inspection holds is looked at first. Adding Area where a Sort sensor exists
    // gives 1205, adding Sort where there is none gives 1206, and a refused Blemish without any
    // Sort gives 1204.
    uint16_t why = kDoesNotFitSid;
    if (holdsSort(GetInspectionList().GetRunning()))
        why = kSortOnlySensorSid;
    else if (kind == Insp::kSortTool)
        why = kSortOnlyOnAddNewSid;
    RunModalBox(kAddSensorSid, LookupSidText(why), kBoxOk);
}

void AddNewSensorScrn::leave() {
    mKinds->Close();
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

void AddNewSensorScrn::onAdd() {
    AddSensor();
    // Whether or not the store took it, the list is read again.
    if (sensorsScreen != nullptr) {
        sensorsScreen->UpdateTitle();
        sensorsScreen->changed = true;
    }
    // AddSensor reports nothing back, so the screen is left after a refusal as well.
    leave();
}

void AddNewSensorScrn::onNext() {
    const PegThing* chosen = mKinds->GetSelected();
    if (chosen == nullptr)
        return;
    const int32_t kind = chosen->Id();
    leave();
    GetMenuHost().OpenAddNewInspection(kind);
    RedrawMainFrame();
}

int AddNewSensorScrn::Message(const PegMessage& m) {
    if (m.type == SignalType(kAddSensorKindsId, kSignalSelectChanged)) {
        showDescription();
        return 0;
    }
    // The selection signal is handled above because this test lets just clicks through to the
    // switch; other messages go to the base window.
    if (!IsControlSignal(m) || SignalCode(m.type) != kSignalClicked)
        return PegWindow::Message(m);
    switch (SignalId(m.type)) {
    case kAddSensorHelpId:
        ShowSensorHelp(kAddSensorSid, kAddSensorHelpSid);
        return 0;
    // Back and Cancel do the same work; each mode shows one of them.
    case kAddSensorBackId:
    case kAddSensorCancelId:
        leave();
        GoBackHome();
        return 0;
    case kAddSensorAddId:
        onAdd();
        return 0;
    case kAddSensorNextId:
        onNext();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
