/*
 * Shows the sensor tools of the running inspection as list rows and turns row buttons into edits
 * of that inspection. A row is tied to its tool only by position: FillList and sensorOfRow walk
 * the same tool chain with the same filter, so rows and tools must change together. Deleting and
 * renaming set a flag, and ApplyChanges does the costly follow-up once, on leaving or when a
 * sensor is opened. Renaming takes two steps, as the shared name editor is opened here and reports
 * back later by a message.
 */
#include "gui/setup/SensorsScrn.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/SensorScreenParts.h"
#include "gui/setup/StoredInspectionScreens.h"
#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/AdvListViewActionCtrl.h"
#include "shell/widgets/AdvSignals.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <string>

namespace {

constexpr uint16_t kSensorsSid = 1441;
constexpr uint16_t kNewInspectionSid = 1224;
constexpr uint16_t kSensorsHelpSid = 962;
constexpr uint16_t kAddSensorSid = 20;
constexpr uint16_t kSensorsManagementSid = 1444;
constexpr uint16_t kLastSensorSid = 1203;
constexpr uint16_t kSensorNameEditSid = 1451;
constexpr uint16_t kNamingConflictSid = 1213;
constexpr int32_t kToolParameterPage = 32;

constexpr int32_t kAddWidth = 110;
constexpr int32_t kAddHeight = 30;
constexpr int32_t kAddAboveBottom = 5;
// Tool names hold 31 units; the editor takes no more.
constexpr int32_t kToolNameLength = kInspNameUnits - 1;

constexpr const char16_t* kDeleteQuestion = u"Are you sure you want to delete the sensor?";
constexpr const char16_t* kMotionNote = u"\n\nMotion setting will be disabled.";
constexpr const char16_t* kNameTaken = u"A tool with the same name already exists";

Inspection* running() {
    return GetInspectionList().GetRunning();
}

// The running inspection holds a Locate tool, and the sensor is its only
// Area or Blemish tool: the Locate tools go with it.
bool isMotionCase(const Inspection& inspection, const Insp::Tool& sensor) {
    // The Locate question goes to the inspection list and not to the inspection passed in, so the
    // caller must pass the running one.
    bool hasLocate = false;
    GetInspectionList().HasLocateTool(hasLocate, nullptr);
    return hasLocate && Insp::isAreaOrBlemishTool(sensor.getToolType()) &&
           inspection.getAreaAndBlemishToolCount() == 1;
}

// Detaches without deleting. A thing taken off has no parent to delete it, so whoever holds it
// must add it again or delete it.
void takeOff(PegThing* thing) {
    if (thing->Parent() != nullptr)
        thing->Parent()->Remove(thing);
}

} // namespace

SensorsScrn::SensorsScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(MakeSetupTitle(kSensorsTitleId, LookupSidText(kNewInspectionSid))),
      mHome(MakeCornerButton(kSensorsHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kSensorsHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kSensorsBackId, kBackButton, kBackButtonPressed)),
      mAdd(new DualTextButtonExt(PegRect(0, 0, kAddWidth - 1, kAddHeight - 1), kSensorsAddId,
                                 &kStandardButton, &kStandardButtonPressed, kAddSensorSid, 0,
                                 kStyleEnabled)),
      mList(new AdvListViewActionCtrl(GetContentRect(), kSensorsListId)) {
    SetColor(0x0000);
    mList->List()->SetRowButtonMode(true);
    mList->List()->SetShowRowButtons(true);
    Add(mTitle);
    Add(mHome);
    Add(mHelp);
    Add(mBack);
    Add(mAdd);
    Add(mList);
    layout();
}

SensorsScrn::~SensorsScrn() {
    // The list is off the screen while there is no running inspection.
    if (mList->Parent() == nullptr)
        delete mList;
}

void SensorsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

void SensorsScrn::layout() {
    const PegRect screen = LogicalScreenRect();
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(GetTopLeftCornerRect());
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(GetBottomLeftCornerRect());
    // The +1 is there because the right edge is part of the screen. On a screen from 0 to 319 this
    // gives (0 + 319 + 1 - 110) / 2 = 105, so the button covers 105 to 214 with 105 pixels free on
    // either side.
    const int32_t left = (screen.left + screen.right + 1 - kAddWidth) / 2;
    const int32_t bottom = screen.bottom - kAddAboveBottom;
    mAdd->Resize(PegRect(left, bottom - kAddHeight + 1, left + kAddWidth - 1, bottom));
    mList->Resize(GetContentRect());
}

void SensorsScrn::UpdateTitle() {
    std::u16string title = LookupSidText(kSensorsSid);
    char16_t name[kInspNameUnits] = {};
    // Without a running inspection, or when its name can't be read, the title stays the bare
    // heading.
    if (running() != nullptr && InspGetNameA(name, nullptr) == kInspAccessOk) {
        title += u": ";
        title += name;
    }
    mTitle->DataSet(title.c_str());
    FillList();
    layout();
    Invalidate();
}

void SensorsScrn::FillList() {
    // Taken off before the test, so that without a running inspection no old rows stay on the
    // screen. It is added again only after it has been filled.
    takeOff(mList);
    const Inspection* inspection = running();
    if (inspection == nullptr)
        return;
    AdvListViewActionInternal& rows = *mList->List();
    mList->Clear();
    rows.SetRowButtonMode(true);
    rows.SetShowRowButtons(true);
    int32_t position = 0;
    for (const Insp::Tool* tool = inspection->firstTool; tool != nullptr; tool = tool->next) {
        const int32_t type = tool->getToolType();
        if (!Insp::isSensorTool(type))
            continue;
        // Counts sensors only, from 1. With the tools Locate, Area, Barcode, the Area tool is row
        // 0 with position 1 and the Barcode tool row 1 with position 2.
        ++position;
        rows.AddRow(tool->name, LookupSidText(SensorKindSid(type)), position, true);
    }
    Add(mList);
}

Insp::Tool* SensorsScrn::sensorOfRow(int32_t row) const {
    const Inspection* inspection = running();
    if (inspection == nullptr || row < 0)
        return nullptr;
    int32_t n = 0;
    // n moves on only at sensor tools, as the type test comes first. For row 1 of Locate, Area,
    // Barcode, Locate is passed over, Area raises n from 0 to 1, and Barcode matches. The filter
    // must stay the same as in FillList, or a button would act on the wrong tool.
    for (Insp::Tool* tool = inspection->firstTool; tool != nullptr; tool = tool->next)
        if (Insp::isSensorTool(tool->getToolType()) && n++ == row)
            return tool;
    return nullptr;
}

void SensorsScrn::ApplyChanges() {
    if (!changed)
        return;
    SelectedToolRef::Set(GetSelectedToolRef(), u"", -1, nullptr);
    MenuHost& host = GetMenuHost();
    host.BuildOverlayItems(GetInspectionList().GetRunning());
    if (MainFrame* frame = GetMainFrame()) {
        frame->ProcessExtProdChanged();
        frame->runOneShot(false);
    }
    host.RefreshStatPage();
    // Once cleared, a further call does nothing, so both ways off this screen can call it without
    // running the inspection twice.
    changed = false;
}

void SensorsScrn::leave(bool home) {
    // Applied while the screen is still up, so the screen that follows already finds the new
    // state.
    ApplyChanges();
    takeOff(this);
    if (home) {
        GoHome();
    } else {
        GoBackHome();
    }
}

int SensorsScrn::Message(const PegMessage& m) {
    // Sent by the name editor: openNameEditor gave it this screen as target and this signal as its
    // closing message.
    if (m.type == SignalType(kSensorsRenameId, kSignalEditDone)) {
        RenameSensor();
        return 0;
    }
    if (m.type == AdvSignalType(kMsgRowChosen, kSensorsListId)) {
        // A negative value stands for no row and is dropped here, before it could set off
        // ApplyChanges.
        if (m.payload.value >= 0)
            onSensorChosen(m.payload.value);
        return 0;
    }
    if (m.type == AdvSignalType(kMsgRowButton, kSensorsListId)) {
        // For this signal the datum holds the row and the payload the button, while a chosen row
        // comes in the payload.
        onRowButton(m.datum, m.payload.value);
        return 0;
    }
    if (!IsControlSignal(m) || SignalCode(m.type) != kSignalClicked)
        return PegWindow::Message(m);
    switch (SignalId(m.type)) {
    case kSensorsHomeId:
        leave(true);
        return 0;
    case kSensorsBackId:
        leave(false);
        return 0;
    case kSensorsHelpId:
        ShowSensorHelp(kSensorsSid, kSensorsHelpSid);
        return 0;
    case kSensorsAddId:
        GetMenuHost().OpenAddNewSensor(0);
        return 0;
    default:
        return PegWindow::Message(m);
    }
}

void SensorsScrn::onSensorChosen(int32_t row) {
    // Must come before the selection is set below: ApplyChanges clears the selected tool, and the
    // parameter menu would open without the sensor just chosen.
    ApplyChanges();
    const Insp::Tool* sensor = sensorOfRow(row);
    if (sensor == nullptr)
        return;
    SelectedToolRef::Set(GetSelectedToolRef(), sensor->name, -1, nullptr);
    GetMenuHost().ShowMenuPage(kToolParameterPage, kPageDeeper);
    takeOff(this);
}

void SensorsScrn::onRowButton(int32_t row, int32_t button) {
    switch (button) {
    case kSensorRowDelete:
        deleteSensor(row);
        break;
    case kSensorRowRename:
        openNameEditor(row);
        break;
    case kSensorRowDown:
    case kSensorRowUp:
        moveSensor(row, button == kSensorRowDown);
        break;
    default:
        break;
    }
}

void SensorsScrn::deleteSensor(int32_t row) {
    // The last sensor can't be deleted. This is settled before the question, so the user isn't
    // asked in vain.
    if (mList->List()->RowCount() == 1) {
        RunModalBox(kSensorsManagementSid, LookupSidText(kLastSensorSid), kBoxOk);
        return;
    }
    const Inspection* inspection = running();
    const Insp::Tool* sensor = sensorOfRow(row);
    if (inspection == nullptr || sensor == nullptr)
        return;
    // Worked out while the sensor is still counted among the tools. The same answer adds the note
    // to the question and goes to the delete call, so the user is told what will happen.
    const bool motion = isMotionCase(*inspection, *sensor);
    std::u16string question = kDeleteQuestion;
    if (motion)
        question += kMotionNote;
    // Goes on only with a plain Yes; every other result of the box leaves the sensor alone.
    if (RunModalBox(kSensorsSid, question.c_str(), kBoxYesNo) != kResultYes)
        return;
    // A copy: the tool and its name go.
    const std::u16string name = sensor->name;
    // A refused delete leaves the inspection as it was: nothing to apply.
    if (InspDeleteTool(name.c_str(), motion, nullptr) != kInspAccessOk)
        return;
    // Filled anew because the rows behind the deleted one move up: with row 0 gone, the former row
    // 1 has to answer as row 0.
    FillList();
    changed = true;
    Redraw();
}

void SensorsScrn::openNameEditor(int32_t row) {
    const Insp::Tool* sensor = sensorOfRow(row);
    SensorNameEditScrn* entry = GetMenuHost().NameEntry();
    if (sensor == nullptr || entry == nullptr)
        return;
    // The editor belongs to the menu host and is shared, so everything it needs is set on each
    // opening, before it is added as a panel. RenameSensor releases it and puts its length limit
    // back.
    entry->SetTitle(LookupSidText(kSensorNameEditSid));
    entry->inUse = true;
    entry->target = this;
    entry->closeMessage = SignalType(kSensorsRenameId, kSignalEditDone);
    entry->SetMaxLength(kToolNameLength);
    entry->SetText(sensor->name);
    GetMenuHost().AddPanel(entry);
}

void SensorsScrn::RenameSensor() {
    SensorNameEditScrn* entry = GetMenuHost().NameEntry();
    if (entry == nullptr)
        return;
    // The text is read and the editor given back before any of the returns below, so that an
    // unchanged or refused name doesn't leave it marked in use with the short limit.
    const std::u16string text = entry->GetText();
    entry->inUse = false;
    entry->SetMaxLength(kNameEntryLength);
    // The row isn't remembered from openNameEditor but asked of the list again, so it has to stay
    // expanded while the name is edited.
    const int32_t row = mList->List()->OpenRowIndex();
    const Insp::Tool* sensor = sensorOfRow(row);
    if (sensor == nullptr || text.empty() || text == sensor->name)
        return;
    // A copy, so that the name to look for can't change while the tool is being renamed.
    const std::u16string oldName = sensor->name;
    const int32_t result = InspRenameTool(oldName.c_str(), text.c_str(), nullptr);
    if (result == kInspAccessOk) {
        // A rename keeps the order, so changing the one row's text is enough. The overlay is
        // rebuilt at once to show the new name; the rest waits for ApplyChanges.
        mList->SetRowText(row, text.c_str());
        changed = true;
        GetMenuHost().BuildOverlayItems(GetInspectionList().GetRunning());
    } else if (result == kInspAccessBadArgument) {
        RunModalBox(kNamingConflictSid, kNameTaken, kBoxOk);
    }
}

void SensorsScrn::moveSensor(int32_t row, bool down) {
    const Insp::Tool* sensor = sensorOfRow(row);
    if (sensor == nullptr)
        return;
    const int32_t result =
        down ? InspMoveToolDown(sensor->name, nullptr) : InspMoveToolUp(sensor->name, nullptr);
    // The row follows only a move that the inspection accepted. Moved on its own, it would make
    // sensorOfRow return another row's tool.
    if (result != kInspAccessOk)
        return;
    if (down)
        mList->List()->MoveRowDown(row);
    else
        mList->List()->MoveRowUp(row);
}
