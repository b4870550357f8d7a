/*
 * Names a new inspection and creates it for the tool kind given to Open, which also proposes a
 * free name. The pen hands that name to a separate editor, whose signal comes back through Message
 * to OnNameEdited. Done tests the name again and goes on to CreateInspection, which adds to the
 * inspection list, refreshes the home display and detaches the screen. A refusal on the way leaves
 * the screen up with its name and kind. Open has to run first, since the constructor leaves the
 * name empty.
 */
#include "gui/setup/AddNewInspectionScrn.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/StoredInspectionScreens.h"
#include "platform/peg/PegEditBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/InspectionNodes.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <string>

#include <algorithm>

namespace {

constexpr uint16_t kNewInspectionSid = 1224;
constexpr uint16_t kAddNewSid = 17;
constexpr uint16_t kAddNewHelpSid = 784;
constexpr uint16_t kInspectionNameSid = 1061;
constexpr uint16_t kCancelSid = 107;
constexpr uint16_t kDoneSid = 610;
constexpr uint16_t kNewNameNoteSid = 18;
constexpr uint16_t kNoDemoSid = 1233;
constexpr int32_t kLabelWidth = 100;
// The prompt's text starts 1 in from its left; its last glyph may ink a
// pixel or two past its advance.
constexpr int32_t kLabelInsets = 4;
const PegFont* const kTitleFont = &kLatinFont17;
const PegFont* const kSmallFont = &kLatinFont15;
constexpr const char16_t* kCreateFailedTitle = u"Create Inspection";
constexpr const char16_t* kCreateFailedText =
    u"Unable to create inspection. System memory may be full, you may delete one or more "
    u"inspection(s) and try again.";

PegRect moved(PegRect r, int32_t dx, int32_t dy) {
    r.Shift(dx, dy);
    return r;
}

PegTextBox* noteBox() {
    auto* note = new PegTextBox(PegRect(), kAddNewNoteId, kFrameNone | kJustifyLeft,
                                LookupSidText(kNewNameNoteSid), 0, kSmallFont);
    note->SetColor(kSetupBlack);
    note->SetTextColors(kSetupYellow, kSetupYellow);
    return note;
}

} // namespace

// The controls get their places from layout at the end, which measures the label's text and so
// needs the label made first. The name field takes one unit less than the buffer in Open, leaving
// room for the closing zero.
AddNewInspectionScrn::AddNewInspectionScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(MakeSetupTitle(kAddNewTitleId, LookupSidText(kNewInspectionSid))),
      mHelp(MakeCornerButton(kAddNewHelpId, kHelpButton, kHelpButtonPressed)),
      mLabel(new PegPrompt(PegRect(), LookupSidText(kInspectionNameSid), kAddNewLabelId,
                           kFrameNone | kJustifyLeft, kSmallFont)),
      mName(new PegEditBox(PegRect(), kAddNewNameId, kFrameThin | kJustifyLeft, u"",
                           kInspNameUnits - 1, kTitleFont)),
      mPen(MakeCornerButton(kAddNewPenId, kPenButton, kPenButtonPressed)),
      mCancel(new DualTextButtonExt(kAddNewCancelId, &kStandardButton, &kStandardButtonPressed,
                                    kCancelSid, 0, kStyleEnabled)),
      mDone(new DualTextButtonExt(kAddNewDoneId, &kStandardButton, &kStandardButtonPressed,
                                  kDoneSid, 0, kStyleEnabled)),
      mNote(noteBox()) {
    SetColor(kSetupBlack);
    mLabel->SetColor(kSetupBlack);
    mLabel->SetTextColors(kSetupYellow, kSetupYellow);
    mName->SetTextColors(kSetupBlack, kSetupBlack);
    // The casts give the braced list one element type; the members point to different classes, so
    // it could not be deduced otherwise.
    for (PegThing* child :
         {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHelp),
          static_cast<PegThing*>(mLabel), static_cast<PegThing*>(mName),
          static_cast<PegThing*>(mPen), static_cast<PegThing*>(mCancel),
          static_cast<PegThing*>(mDone), static_cast<PegThing*>(mNote)})
        Add(child);
    layout();
}

AddNewInspectionScrn::~AddNewInspectionScrn() = default;

void AddNewInspectionScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

// The order matters: the title is measured from the help button, the name field ends where the
// title does, and the pen and the note are placed from the name field. Edges are inclusive, hence
// the + 1 and - 1 terms.
void AddNewInspectionScrn::layout() {
    const PegRect help = moved(GetTopRightCornerRect(), 3, -2);
    mHelp->Resize(help);
    const PegRect title(GetBottomLeftCornerRect().left - 2, help.top + 2, help.left - 1,
                        help.bottom - 2);
    mTitle->Resize(title);
    const PegRect corner = GetTopLeftCornerRect();
    const int32_t labelTop = corner.bottom + 1 + 2;
    // 100 wide, or wider where the label's text needs it (the English one
    // does in the small font); the name field gives way. The font is the
    // one the text is drawn in.
    const int32_t labelWidth =
        std::max(kLabelWidth, TextWidth(mLabel->DataGet(), mLabel->DrawFont()) + kLabelInsets);
    const PegRect label(corner.left, labelTop, corner.left + labelWidth - 1,
                        labelTop + TextHeight(mLabel->DrawFont()) + 2 - 1);
    mLabel->Resize(label);
    // Ten pixels stay free after the label: a label ending at 120 starts the field at 131. The pen
    // then follows after 5 more free pixels.
    const PegRect name(label.right + 1 + 10, label.top - 4, title.right, label.bottom + 4);
    mName->Resize(name);
    mPen->Resize(PegRect(name.right + 1 + 5, name.top + 2, name.right + 5 + kPenButton.width,
                         name.top + 2 + kPenButton.height - 1));
    mCancel->Resize(GetBottomLeftButtonRect());
    mDone->Resize(GetBottomRightButtonRect());
    mNote->Resize(PegRect(label.left + 20, name.bottom + 25, name.right, name.bottom + 75));
}

// Keeps the kind for CreateInspection and replaces the name left from an earlier use. The proposed
// name is a free one, so Done can be pressed without any editing.
void AddNewInspectionScrn::Open(int32_t kind) {
    mKind = kind;
    char16_t name[kInspNameUnits] = {};
    GetInspectionList().MakeUniqueName(name);
    mName->DataSet(name);
    layout();
}

// Shared by Done and the name editor. The box is run here, so on false the callers just stop.
bool AddNewInspectionScrn::CheckNameUnique(const char16_t* name) {
    if (InspIsNameUnique(name))
        return true;
    RunNamingConflict(this);
    return false;
}

void AddNewInspectionScrn::onDone() {
    if (CheckNameUnique(mName->DataGet()))
        CreateInspection();
}

// Does not test the name itself; onDone has done so before the call. In demo mode a box is shown,
// nothing is added and the screen stays.
void AddNewInspectionScrn::CreateInspection() {
    if (IsDemoModeOn()) {
        ShowSetupBox(this, kNewInspectionSid, kNoDemoSid);
        Redraw();
        return;
    }
    InspectionList& inspections = GetInspectionList();
    if (inspections.AddWithFreeSlot(mKind, mName->DataGet(), true, 1) != kInspAccessOk) {
        RunSetupTextBox(this, kCreateFailedTitle, kCreateFailedText);
        return;
    }
    // The new inspection is the running one by now, so the overlay items are built from GetRunning
    // before the frame is shown again.
    MenuHost& host = GetMenuHost();
    host.BuildOverlayItems(inspections.GetRunning());
    if (MainFrame* frame = GetMainFrame())
        frame->ProcessExtProdChanged();
    host.ShowPendingInspection(true);
    host.ShowWaitingForTrigger();
    host.ShowFrame(host.ActiveInspBuf(), true, true);
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GoHome();
}

// The editor reports to this window under kAddNewEditorId, an id that no control built here has,
// so Message can tell its signal from theirs.
void AddNewInspectionScrn::openNameEditor() {
    OpenInspectionNameEntry(mName->DataGet(), this, SignalType(kAddNewEditorId, kSignalEditDone));
}

void AddNewInspectionScrn::OnNameEdited() {
    SensorNameEditScrn* entry = CloseInspectionNameEntry();
    if (entry == nullptr)
        return;
    const std::u16string text = entry->GetText();
    // The order of the tests matters: an empty or unchanged text drops out first, so the conflict
    // box is kept for a new name that is already in use.
    if (!text.empty() && text != mName->Text() && CheckNameUnique(text.c_str())) {
        mName->DataSet(text.c_str());
        mName->Redraw();
    }
}

int AddNewInspectionScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kAddNewHelpId, kSignalClicked):
        if (HelpWnd* help = GetHomeLinks().helpWindow)
            help->SetTopic(kAddNewSid, kAddNewHelpSid);
        ShowHomeHelp();
        return 0;
    case SignalType(kAddNewPenId, kSignalClicked):
        openNameEditor();
        return 0;
    // Cancel adds nothing; the name stays in the field until Open replaces it.
    case SignalType(kAddNewCancelId, kSignalClicked):
        if (Parent() != nullptr)
            Parent()->Remove(this);
        GoBackHome();
        return 0;
    case SignalType(kAddNewDoneId, kSignalClicked):
        onDone();
        return 0;
    case SignalType(kAddNewEditorId, kSignalEditDone):
        OnNameEdited();
        return 0;
    case kMsgBoxResult:
        if (R8ModalMessageBox* box = GetMenuHost().MessageBox())
            box->Close();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
