/*
 * Lists the stored inspections and, by mode, starts one, makes one the start-up inspection,
 * deletes marked ones or edits ids and names. Open sets the mode, LoadEntries copies and sorts the
 * names, and FillList builds the rows, each carrying its slot as its value. Row actions come back
 * through Message and are turned into slots by that value, so they do not depend on the sort
 * order. Ticks for deletion take effect when the user leaves by Back or Home. The id screen and
 * the name editor report back with messages that load the list afresh.
 */
#include "gui/setup/InspectionManagementScrn.h"

#include "datastore/inspections/HomeMessageBox.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/InspectionNumberScrn.h"
#include "gui/setup/StoredInspectionScreens.h"
#include "inspection/Tool.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/InspectionNodes.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "shell/widgets/AdvListViewActionCtrl.h"
#include "shell/widgets/AdvSignals.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "vision/images/ImagePyramid.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kStartRunningSid = 1551;
constexpr uint16_t kSetAsStartupSid = 1470;
constexpr uint16_t kDeleteSid = 541;
constexpr uint16_t kDeletedSid = 542;
constexpr uint16_t kUndoDeleteSid = 1663;
constexpr uint16_t kIdSid = 1007;
constexpr uint16_t kNameSid = 1212;
constexpr uint16_t kSetNameIdSid = 1476;
constexpr uint16_t kCountSid = 1730;       // "Inspection Count: "
constexpr uint16_t kOutOfSid = 1731;       // " out of "
constexpr uint16_t kRunningMarkSid = 1732; // "Running"
constexpr uint16_t kStartupMarkSid = 1733; // "Startup"
// Context values of the start-up setting made here.
constexpr int32_t kEventA = 1;
constexpr int32_t kEventB = 1;
constexpr int32_t kNameAction = 1;
constexpr int32_t kNoSlot = -1;
// A title name this long or longer is cut to 14 characters and "..".
constexpr size_t kTitleNameCut = 16;
constexpr size_t kTitleNameKept = 14;

// Lets the static showDeleteRefusal, which gets no object passed to it, find the screen.
InspectionManagementScrn* gInstance = nullptr;

PegRect moved(PegRect r, int32_t dx, int32_t dy) {
    r.Shift(dx, dy);
    return r;
}

int32_t runningSlot() {
    return GetInspectionList().GetSlotOf(nullptr);
}

int32_t startupSlot() {
    int32_t slot = kNoSlot;
    // A failed read gives -1, the same as no slot, and so no row is taken for the start-up one.
    return DevSettingsGetStartupInspection(slot) == kDevSettingsOk ? slot : kNoSlot;
}

} // namespace

InspectionManagementScrn* InspectionManagementScrn::Instance() {
    return gInstance;
}

InspectionManagementScrn::InspectionManagementScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(MakeSetupTitle(kManagementTitleId, u"Inspection Management")),
      mList(new AdvListViewActionCtrl(GetContentRect(), kManagementListId)),
      mHelp(MakeCornerButton(kManagementHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kManagementBackId, kBackButton, kBackButtonPressed)),
      mHome(MakeCornerButton(kManagementHomeId, kHomeButton, kHomeButtonPressed)),
      mSort(MakeCornerButton(kManagementSortId, kSortByNameButton, kSortByNameButtonPressed)),
      mCount(new PegPrompt(PegRect(), u"", kManagementTitleId, kFrameNone | kJustifyLeft,
                           &kLatinFont15)) {
    SetColor(kSetupBlack);
    mCount->SetColor(kSetupBlack);
    mCount->SetTextColors(kSetupYellow, kSetupYellow);
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mList),
                            static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
                            static_cast<PegThing*>(mHome), static_cast<PegThing*>(mSort)})
        Add(child);
    // The count prompt is not added above; FillList shows it in delete mode only, which is why the
    // destructor deletes it when it has no parent.
    gInstance = this;
    layout();
}

InspectionManagementScrn::~InspectionManagementScrn() {
    if (mCount->Parent() == nullptr)
        delete mCount;
    // Cleared only if it still points here, so that destroying an older screen does not unregister
    // a newer one.
    if (gInstance == this)
        gInstance = nullptr;
}

void InspectionManagementScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

// The corner buttons sit a little further into their corners than the
// standard rectangles.
void InspectionManagementScrn::layout() {
    const PegRect help = moved(GetTopRightCornerRect(), 3, -3);
    // The sort button stands 3 pixels left of Help: with Help from 280 to 319, 40 wide, it is
    // shifted by 43 and covers 237 to 276.
    const PegRect sort = moved(help, -(help.Width() + 3), 0);
    const PegRect back = moved(GetBottomLeftCornerRect(), -2, 2);
    mHelp->Resize(help);
    mSort->Resize(sort);
    mHome->Resize(moved(GetTopLeftCornerRect(), -3, -3));
    mBack->Resize(back);
    // The title fills what is left between the bottom-left corner's right edge and the sort
    // button, 2 pixels lower at the top and higher at the bottom than Help.
    mTitle->Resize(PegRect(GetBottomLeftCornerRect().right + 1, help.top + 2, sort.left - 3,
                           help.bottom - 2));
    const PegRect list = GetContentRect();
    mList->Resize(list);
    mCount->Resize(PegRect(back.right + 5, list.bottom + 5, help.left, mReal.bottom));
}

// Also called with the unchanged mode after an id or name was edited, because the entries are
// copies and would otherwise show the old values.
void InspectionManagementScrn::Open(int32_t newMode) {
    mode = newMode;
    LoadEntries();
    FillList();
    Invalidate();
    Redraw();
}

void InspectionManagementScrn::LoadEntries() {
    InspectionNameList names;
    GetInspectionList().ListNames(names);
    // The count is capped here, and the loops over mEntries all rely on mEntryCount.
    mEntryCount = std::min(names.count, kMaxStoredInspections);
    for (int32_t i = 0; i < mEntryCount; ++i) {
        std::copy(std::begin(names.names[i]), std::end(names.names[i]), mEntries[i].name);
        mEntries[i].slot = names.slots[i];
    }
    if (mSortByName)
        std::sort(mEntries, mEntries + mEntryCount, [](const Entry& a, const Entry& b) {
            // Names that compare equal without regard to case may come out in either order, as
            // std::sort does not keep the order of equals.
            return CompareNamesIgnoringCase(a.name, b.name) < 0;
        });
    else
        std::sort(mEntries, mEntries + mEntryCount,
                  [](const Entry& a, const Entry& b) { return a.slot < b.slot; });
}

// The slot that the list marks and scrolls to. Deleting and renaming have no such slot.
int32_t InspectionManagementScrn::currentSlot() const {
    switch (mode) {
    case kManagementSelect:
        return runningSlot();
    case kManagementStartup:
        return startupSlot();
    default:
        return kNoSlot;
    }
}

void InspectionManagementScrn::FillList() {
    mList->Clear();
    AdvListViewActionInternal& list = *mList->List();
    switch (mode) {
    case kManagementSelect:
        list.AddAction(LookupSidText(kStartRunningSid));
        break;
    case kManagementStartup:
        list.AddAction(LookupSidText(kSetAsStartupSid));
        break;
    case kManagementDelete:
        list.AddAction(LookupSidText(kDeleteSid));
        list.SetTickMode(true);
        list.SetTickedTexts(LookupSidText(kDeletedSid), LookupSidText(kUndoDeleteSid));
        list.SetTickCallback(
            [this](int32_t slot, int32_t count) { return mayMark(slot, count); });
        break;
    default:
        // The order of these two matters: onIdOrNameAction takes action 1 as the name and any
        // other as the id.
        list.AddAction(LookupSidText(kIdSid));
        list.AddAction(LookupSidText(kNameSid));
        break;
    }
    SetChildVisible(this, mCount, mode == kManagementDelete);
    if (mode == kManagementDelete) {
        const std::string entries = std::to_string(mEntryCount);
        const std::string most = std::to_string(kMaxStoredInspections);
        // The digits are plain ASCII, so widening them one by one gives correct UTF-16.
        const std::u16string count = std::u16string(LookupSidText(kCountSid)) +
                                     std::u16string(entries.begin(), entries.end()) +
                                     LookupSidText(kOutOfSid) +
                                     std::u16string(most.begin(), most.end());
        mCount->DataSet(count.c_str());
    }

    const int32_t current = currentSlot();
    const int32_t running = runningSlot();
    const int32_t startup = startupSlot();
    const char16_t* currentMark =
        LookupSidText(mode == kManagementSelect ? kRunningMarkSid : kStartupMarkSid);
    for (int32_t i = 0; i < mEntryCount; ++i) {
        const int32_t slot = mEntries[i].slot;
        const char16_t* mark = u"";
        // Selecting and start-up mark just the slot they are about. The other modes show both
        // kinds of mark, and a slot that is running and also the start-up one reads as running,
        // since that is tested first.
        if (mode == kManagementSelect || mode == kManagementStartup)
            mark = slot == current ? currentMark : u"";
        else if (slot == running)
            mark = LookupSidText(kRunningMarkSid);
        else if (slot == startup)
            mark = LookupSidText(kStartupMarkSid);
        // The slot becomes the row's value; FindRowByValue and GetRowValue lead from one to the
        // other later.
        list.AddRow(mEntries[i].name, mark, slot, true);
    }
    if (current != kNoSlot)
        list.ScrollToRow(mList->FindRowByValue(current));
    UpdateList();
}

// The result points into mEntries, so it holds only until the entries are loaded or sorted again.
// Null means that no entry has the slot.
const char16_t* InspectionManagementScrn::nameOfSlot(int32_t slot) const {
    for (int32_t i = 0; i < mEntryCount; ++i)
        if (mEntries[i].slot == slot)
            return mEntries[i].name;
    return nullptr;
}

// Renews the title alone; the rows stay as they are. It needs loaded entries, since the name comes
// from them and a slot without an entry reads "Not Found".
void InspectionManagementScrn::UpdateList() {
    std::u16string title;
    int32_t slot = kNoSlot;
    switch (mode) {
    case kManagementSelect:
        // While a change is pending, the title names the inspection that is to come instead of the
        // one still running.
        if (IsProductChangePending()) {
            title = u"Pending: ";
            slot = GetPendingInspectionSlot();
        } else {
            title = u"Running: ";
            slot = runningSlot();
        }
        break;
    case kManagementStartup:
        title = u"Startup: ";
        slot = startupSlot();
        break;
    case kManagementDelete:
        title = LookupSidText(kDeleteSid);
        break;
    default:
        title = LookupSidText(kSetNameIdSid);
        break;
    }
    if (mode == kManagementSelect || mode == kManagementStartup) {
        const char16_t* found = nameOfSlot(slot);
        std::u16string name = found != nullptr ? found : u"Not Found";
        // A name of 15 characters stays whole; one of 16 or more becomes 14 characters and two
        // dots, so the name part never exceeds 16.
        if (name.size() >= kTitleNameCut)
            name = name.substr(0, kTitleNameKept) + u"..";
        title += name;
    }
    mTitle->DataSet(title.c_str());
    mTitle->Redraw();
}

// Moves the mark without building the rows again. If the running inspection has no row, the marks
// stay and just the title is renewed.
void InspectionManagementScrn::MarkRunning() {
    const int32_t row = mList->FindRowByValue(runningSlot());
    if (row >= 0) {
        mList->ClearRowValueTexts();
        mList->SetRowValueText(row, LookupSidText(kRunningMarkSid));
        mList->List()->ScrollToRow(row);
    }
    UpdateList();
}

void InspectionManagementScrn::ToggleSortOrder() {
    mSortByName = !mSortByName;
    mSort->SetReleasedBitmap(mSortByName ? &kSortByNameButton : &kSortBySlotButton);
    mSort->SetPressedBitmap(mSortByName ? &kSortByNameButtonPressed : &kSortBySlotButtonPressed);
    mSort->Redraw();
    // The sorting is done while loading, so the entries are loaded again before the rows are
    // filled.
    LoadEntries();
    FillList();
    RedrawMainFrame();
}

int InspectionManagementScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case kMsgIdScreenBack:
        Open(mode);
        return 0;
    case kMsgNameEntryClosed:
        // The rename has to come before Open, which reads the names from the store.
        CommitRename();
        Open(mode);
        return 0;
    case kMsgBoxResult:
        // A refused deletion took the list off the screen to make room for the box. Other boxes
        // leave it in place, hence the test for a parent.
        if (mList->Parent() == nullptr)
            Add(mList);
        if (R8ModalMessageBox* box = GetMenuHost().MessageBox())
            box->Close();
        return 0;
    case SignalType(kManagementHelpId, kSignalClicked):
        ShowHomeHelp();
        return 0;
    case SignalType(kManagementBackId, kSignalClicked):
        onBack();
        return 0;
    case SignalType(kManagementHomeId, kSignalClicked):
        onHome();
        return 0;
    case SignalType(kManagementSortId, kSignalClicked):
        ToggleSortOrder();
        return 0;
    case AdvSignalType(kMsgRowAction, kManagementListId):
        // The datum is the row in both cases; the payload tells which of the two actions was
        // pressed and matters only where rows have two.
        if (mode == kManagementNameId)
            onIdOrNameAction(m.datum, m.payload.value);
        else
            onRowAction(m.datum);
        return 0;
    case AdvSignalType(kMsgRowChosen, kManagementListId):
        // Choosing a row does nothing by itself; it takes one of the row's action buttons.
        return 0;
    default:
        return PegWindow::Message(m);
    }
}

// In delete mode this only renews the title: marking goes through the tick callback and the
// deletion waits for leave.
void InspectionManagementScrn::onRowAction(int32_t row) {
    const int32_t slot = mList->GetRowValue(row);
    if (mode == kManagementSelect && slot >= 0)
        startRunning(slot);
    else if (mode == kManagementStartup && slot >= 0)
        setStartup(row);
    else
        UpdateList();
}

void InspectionManagementScrn::startRunning(int32_t slot) {
    MenuHost& host = GetMenuHost();
    InspectionList& inspections = GetInspectionList();
    // The selection comes first, and the host is then told of the change. It stands even if the
    // function returns early below, in which case this screen stays open with its flags untouched.
    inspections.SelectRunningBySlot(slot);
    host.OnProductChanged();
    host.ShowPendingInspection(true);
    host.ShowWaitingForTrigger();
    // Teach and single-shot runs wait for the next inspection cycle.
    if (MainFrame* frame = GetMainFrame())
        frame->busy = true;
    host.ClearOverlayMarks();
    if (!host.UseSharedInspBuf())
        return;
    const Inspection* inspection = inspections.FindBySlot(slot);
    InspBuf* buffer = host.ActiveInspBuf();
    if (inspection != nullptr && buffer != nullptr) {
        buffer->inspection.setResolution(inspection->Resolution, true);
        // The frame is shown only when the album accepts the level of the buffer's inspection.
        if (buffer->album.setLevel(buffer->inspection.CapLevel) == VC::kPyramidOk)
            host.ShowFrame(buffer, false, true);
    }
    const bool restore = restoreStatistics;
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GoHome();
    if (restore)
        host.ShowStatPage(true);
    host.UpdateInspectionNameButton(false);
    host.UpdateInspectionNameButton(true);
    host.Redraw();
    // Both flags belong to a single visit and are cleared on each way out, so that the next
    // opening starts without them.
    openedFromHome = false;
    restoreStatistics = false;
    UpdateList();
}

void InspectionManagementScrn::setStartup(int32_t row) {
    DevSettingsSetStartupInspection(mList->GetRowValue(row), kEventA, kEventB);
    mList->ClearRowValueTexts();
    mList->SetRowValueText(row, LookupSidText(kStartupMarkSid));
    mList->List()->ScrollToRow(row);
    // The title reads the start-up slot back from the settings, so it names what is stored there,
    // not simply the row pressed.
    UpdateList();
}

void InspectionManagementScrn::onIdOrNameAction(int32_t row, int32_t action) {
    MenuHost& host = GetMenuHost();
    // Kept in a member because the rename is finished much later, in CommitRename, when the editor
    // reports that it has closed.
    mEditedSlot = mList->GetRowValue(row);
    if (action == kNameAction) {
        openNameEditor();
        return;
    }
    if (idScreen != nullptr) {
        idScreen->Open(mEditedSlot, this);
        host.AddPanel(idScreen);
    }
}

void InspectionManagementScrn::openNameEditor() {
    GetMenuHost().SetLayoutState(kLayoutNodePanel, 0);
    char16_t name[kInspNameUnits] = {};
    InspGetNameBySlotA(name, mEditedSlot);
    OpenInspectionNameEntry(name, this, kMsgNameEntryClosed);
}

void InspectionManagementScrn::CommitRename() {
    SensorNameEditScrn* entry = CloseInspectionNameEntry();
    if (entry == nullptr)
        return;
    const std::u16string text = entry->GetText();
    char16_t current[kInspNameUnits] = {};
    // The stored name is read again, since InspRename is given the old name rather than the slot.
    InspGetNameBySlotA(current, mEditedSlot);
    // An empty or unchanged name ends the edit quietly. Testing this before uniqueness spares an
    // unchanged name from being compared with the inspection that already bears it.
    if (text.empty() || text == current)
        return;
    if (!InspIsNameUnique(text.c_str())) {
        ShowNamingConflict(this);
        return;
    }
    // The store can still refuse a name; say so rather than look renamed.
    if (InspRename(text.c_str(), kEventA, current, kEventB) != kInspAccessOk)
        ShowSetupBox(this, kNoticeSid, kInvalidNameSid);
}

bool InspectionManagementScrn::mayMark(int32_t slot, int32_t count) {
    // The check tells its refusals through the home screen's box; here that
    // box has this screen as its target, which puts the list back.
    const HomeMessageBoxFunction previous = GetHomeMessageBox();
    // The hook is shared by the whole program, so it is replaced for this one check and put back
    // right after, whether the mark was allowed or refused.
    SetHomeMessageBox(showDeleteRefusal);
    const bool allowed = ConfirmInspectionDeletable(slot, count);
    SetHomeMessageBox(previous);
    return allowed;
}

void InspectionManagementScrn::showDeleteRefusal(uint16_t titleSid, uint16_t textSid) {
    if (gInstance != nullptr)
        gInstance->showRefusal(titleSid, textSid);
}

void InspectionManagementScrn::showRefusal(uint16_t titleSid, uint16_t textSid) {
    // The list comes back when the box sends its result, handled under kMsgBoxResult. The parent
    // test guards against removing it twice.
    if (mList->Parent() == this)
        Remove(mList);
    ShowSetupBox(this, titleSid, textSid);
}

void InspectionManagementScrn::DeleteMarked() {
    const AdvListViewActionInternal& list = *mList->List();
    // The number of ticks is read once, and the ticked values are slots, so each one names the
    // inspection to delete whatever the sort order.
    const int32_t marked = list.CountChecked();
    for (int32_t n = 0; n < marked; ++n)
        GetInspectionList().DeleteBySlot(list.GetCheckedValue(n));
}

// Both Back and Home pass through here, so neither of them cancels the deletion; to keep an
// inspection, its mark has to be undone first.
void InspectionManagementScrn::leave() {
    if (mode == kManagementDelete)
        DeleteMarked();
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

void InspectionManagementScrn::onBack() {
    leave();
    // When the home screen opened this one directly, its parts are put back by hand: the
    // statistics page if it was showing, the name button, and the help topic that fits the
    // selected tool.
    if (!openedFromHome) {
        GoBackHome();
    } else {
        MenuHost& host = GetMenuHost();
        if (restoreStatistics)
            host.ShowStatPage(true);
        host.UpdateInspectionNameButton(false);
        host.UpdateInspectionNameButton(true);
        host.Redraw();
        if (HelpWnd* help = GetHomeLinks().helpWindow)
            help->SetTopic(kHelpTitleSid, GetSelectedToolRef().type == Insp::kBarcodeTool
                                              ? kHomeHelpBarcodeSid
                                              : kHomeHelpSid);
    }
    openedFromHome = false;
    restoreStatistics = false;
}

void InspectionManagementScrn::onHome() {
    leave();
    GoHome();
    openedFromHome = false;
    restoreStatistics = false;
}
