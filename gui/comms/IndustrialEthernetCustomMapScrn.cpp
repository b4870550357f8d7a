/*
 * Runs the five-page map editor, where page 0 holds the general fields and pages 1 to 4 hold one
 * sensor kind each. Open reads the settings into the lists, and edits stay in the lists until
 * SaveSettings stores them. Signals from the lists and the reserve box arrive in Message, which
 * changes page, recounts the words or explains a refusal. The word count is compared with mTotal,
 * and the general page's rows are refreshed by messages sent to its window. WriteMapFile builds
 * its text from stored settings, so SaveSettings has to run before it.
 */
#include "gui/comms/IndustrialEthernetCustomMapScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenFrame.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/IndustrialEthernetCustomMapCheckLists.h"
#include "gui/comms/IndustrialEthernetMapFile.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostText.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint16_t kTitleId = 1000;
constexpr uint16_t kHelpId = 1002;
constexpr uint16_t kBackId = 1003;
constexpr uint16_t kSaveId = 1004;
constexpr uint16_t kReservePromptId = 1010;
constexpr uint16_t kReserveId = 1011;
constexpr uint16_t kUsageLabelId = 1012;

constexpr uint16_t kSidTitle = 505;
constexpr uint16_t kSidHelpText = 886;
constexpr uint16_t kSidWord = 1703;
constexpr uint16_t kSidUsed = 1693;
constexpr uint16_t kSidTotal = 1616;
constexpr uint16_t kSidReserve = 1373;
constexpr uint16_t kSidSensors = 1441;
constexpr uint16_t kSidNoSpace = 1235;
constexpr uint16_t kSidUnselect = 1670;
constexpr uint16_t kSidAllSelected = 33;
constexpr uint16_t kSidSaveTitle = 1406;
constexpr uint16_t kSidSaveFailed = 1407;
constexpr uint16_t kSidSaving = 1408;
constexpr uint16_t kSidSaved = 1409;
constexpr uint16_t kSidFolder = 1674;
constexpr uint16_t kSidFileName = 1673;
constexpr const char16_t* kBoxTitle = u"Custom IE Map";

constexpr COLORVAL kOverfull = 0xB800;
const PegFont* const kListFont = &kLatinFont15;

constexpr int32_t kReserveGap = 30;
constexpr int32_t kReserveWidth = 50;
constexpr int32_t kReserveRise = 5;
constexpr int32_t kReserveItemHeight = 23;
constexpr int32_t kReserveListExtra = 15;
constexpr int32_t kListsOverhang = 8;
constexpr int32_t kListsRightCut = 15;

// Page n signals with id kFirstWindowId + n, so the pages take 1005 to 1009. A sixth page would
// collide with kReservePromptId.
constexpr uint16_t kFirstWindowId = 1005;

void setText(PegPrompt* p, const std::u16string& text) {
    p->DataSet(text.c_str());
    p->Invalidate();
}

// The two extra pixels are part of the width that placeBottomPrompts uses to lay the three prompts
// side by side.
int32_t textWidth(const PegPrompt* p) {
    return TextWidth(p->DataGet(), p->DrawFont()) + 2;
}

// Joins the looked-up texts with single spaces, and puts none in front of the first.
std::u16string sids(std::initializer_list<uint16_t> list) {
    std::u16string text;
    for (uint16_t sid : list) {
        if (!text.empty())
            text += u' ';
        text += LookupSidText(sid);
    }
    return text;
}

// The refused box's field in words, and which reserved count the box shows.
struct RefusedField {
    uint16_t box;
    int32_t kind; // -1: the sum of the four counts
    std::initializer_list<uint16_t> words;
};

// The kind is zero-based while pages start at 1, so box 1401 with kind 0 takes its count from
// Body(1). onRefused stops at the first match, which makes the order free as long as box ids stay
// unique.
const RefusedField kRefusedFields[] = {
    {1201, -1, {1448}},
    {1202, -1, {1460}},
    {1401, 0, {41, 497}},
    {1402, 0, {39, 1183}},
    {1403, 0, {39, 1177}},
    {1601, 1, {89, 497}},
    {1602, 1, {89, 1183, 614}},
    {1603, 1, {89, 1177, 614}},
    {1801, 2, {1174, 497}},
    {1802, 2, {1174, 1183, 1294}},
    {1803, 2, {1174, 1177, 1294}},
    {2001, 3, {1535, 1286, 1172}},
    {2004, 3, {1535, 1183, 1294}},
    {2005, 3, {1535, 1177, 1294}},
    {2006, 3, {1535, 1286, 497}},
};
// These ten boxes differ only by a number, so onRefused computes it instead of listing them: 2007
// gives 1 and 2016 gives 10.
constexpr uint16_t kFirstSortPatternBox = 2007;
constexpr uint16_t kLastSortPatternBox = 2016;
constexpr uint16_t kSortCountBox = 2006;

} // namespace

IndustrialEthernetCustomMapScrn::IndustrialEthernetCustomMapScrn()
    : PegWindow(LogicalScreenRect()), mTitle(MakeTitlePrompt(kTitleId, LookupSidText(kSidTitle))),
      mHelp(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      mSave(MakeCornerButton(kSaveId, kDoneButton, kDoneButtonPressed)),
      mUsageLabel(MakeListPrompt(kUsageLabelId, kJustifyLeft)),
      mUsed(MakeListPrompt(0, kJustifyLeft)), mTotalLabel(MakeListPrompt(0, kJustifyLeft)),
      mReservePrompt(MakeListPrompt(kReservePromptId, kJustifyRight, LookupSidText(kSidReserve))),
      mReserve(new PullUpComboBox(PegRect(), kReserveId)),
      mKindLabel(MakeListPrompt(kReservePromptId, kJustifyLeft)),
      mBox(new R8ModalMessageBox(LogicalScreenRect())) {
    SetColor(kBlack);
    const PegRect lists = GetWindowBodyRect();
    mWindows[0] = new IndustrialEthernetCustomMapCheckListWnd(lists, this);
    mWindows[1] = new IndustrialEthernetCustomMapAreaCheckListWnd(lists, this);
    mWindows[2] = new IndustrialEthernetCustomMapBlemishCheckListWnd(lists, this);
    mWindows[3] = new IndustrialEthernetCustomMapMatchCheckListWnd(lists, this);
    mWindows[4] = new IndustrialEthernetCustomMapSortCheckListWnd(lists, this);
    // There is one item more than kCustomMapMaxTools because zero tools is also a choice. Item ids
    // start at 1, one above the count they show, and Message likewise takes 1 off the reported
    // datum.
    for (int32_t count = 0; count <= kCustomMapMaxTools; ++count) {
        PegPrompt* item =
            MakeListPrompt(uint16_t(count + 1), kJustifyCenter, IntToText(count).c_str());
        mReserve->AddItem(item);
    }
    Add(mTitle);
    Add(mHelp);
    Add(mBack);
    // mPage starts at 0, so the controls shown here must be those of page 0. Otherwise the first
    // ShowPage would hide the wrong set.
    showPageControls(0, true);
    Relayout(LogicalScreenRect());
}

// Controls that are shown by turns may be outside the window when it is destroyed, so each goes
// through DeleteIfDetached. mBack is not listed because it is added once and nothing here hides
// it. A new control toggled with SetChildVisible belongs in this list.
IndustrialEthernetCustomMapScrn::~IndustrialEthernetCustomMapScrn() {
    for (IndustrialEthernetCustomMapBaseCheckListWnd* w : mWindows)
        DeleteIfDetached(w);
    for (PegThing* t :
         std::initializer_list<PegThing*>{mTitle, mHelp, mSave, mUsageLabel, mUsed, mTotalLabel,
                                          mReservePrompt, mReserve, mKindLabel, mBox})
        DeleteIfDetached(t);
}

// There is no range check, so page must lie between 0 and kCustomMapPages - 1.
IndustrialEthernetMapBaseCheckListInternal*
IndustrialEthernetCustomMapScrn::Body(int32_t page) const {
    return mWindows[page]->Body();
}

// The unit and the limit are read first and the lists loaded next, because the word count and its
// colour depend on them.
void IndustrialEthernetCustomMapScrn::Open() {
    mWords = DevSettingsGetIndustrialEthMode() != kIndustrialEthProfinet;
    mTotal = DevSettingsGetIndustrialEthMapLimit();
    for (IndustrialEthernetCustomMapBaseCheckListWnd* w : mWindows)
        w->Body()->LoadSettings();
    setText(mUsageLabel, (mWords ? std::u16string(LookupSidText(kSidWord)) : u"Byte") + u" " +
                             LookupSidText(kSidUsed) + u" ");
    // The limit is kept in words and doubled only for display: a limit of 100 words reads 200
    // under PROFINET, where the label says Byte.
    setText(mTotalLabel, u" / " + std::u16string(LookupSidText(kSidTotal)) + u" " +
                             IntToText(mWords ? mTotal : 2 * mTotal));
    UpdateWordsUsed();
    CloseDropDowns(this);
    ShowPage(0);
}

void IndustrialEthernetCustomMapScrn::SaveSettings() {
    bool stored = false;
    // The call stands to the left of the || so that each list is saved. With stored first,
    // short-circuiting would skip the lists after the first one that changed.
    for (IndustrialEthernetCustomMapBaseCheckListWnd* w : mWindows)
        stored = w->Body()->SaveSettings() || stored;
    if (stored)
        SaveSystemConfig();
}

// A reserved tool costs its kind's words plus the general words. With 4 general words and 6 for
// the kind, two tools take 2 * (4 + 6) = 20. A kind with no reserved tools costs nothing, and the
// general fields alone cost nothing either. The result is in words whatever the protocol.
int32_t IndustrialEthernetCustomMapScrn::GetWordsUsed() const {
    const int32_t general = Body(0)->GetWordsPerTool();
    int32_t words = 0;
    for (int32_t page = 1; page < kCustomMapPages; ++page)
        words += Body(page)->ReservedToolCount() * (general + Body(page)->GetWordsPerTool());
    return words;
}

void IndustrialEthernetCustomMapScrn::UpdateWordsUsed() {
    const int32_t used = GetWordsUsed();
    setText(mUsed, IntToText(mWords ? used : 2 * used));
    // Both sides are in words, not in the doubled display value. A map filled exactly to the limit
    // keeps the normal colour.
    const COLORVAL colour = used > mTotal ? kOverfull : kYellow;
    mUsed->SetTextColors(colour, colour);
    // A new number can change the width of mUsed, so the whole group is centred again.
    placeBottomPrompts();
}

// Centres the three prompts as one group, but never starts left of the bar. For a bar from 0 to
// 639 and widths 80, 30 and 90, x starts at 319 - 100 = 219 and the prompts cover 219-298, 299-328
// and 329-418. The - 1 is there because right edges are inclusive.
void IndustrialEthernetCustomMapScrn::placeBottomPrompts() {
    const PegRect bar = GetBottomBarRect();
    const int32_t widths[] = {textWidth(mUsageLabel), textWidth(mUsed), textWidth(mTotalLabel)};
    const int32_t group = widths[0] + widths[1] + widths[2];
    int32_t x = std::max<int32_t>(bar.left, (bar.left + bar.right) / 2 - group / 2);
    PegPrompt* prompts[] = {mUsageLabel, mUsed, mTotalLabel};
    for (int32_t i = 0; i < 3; ++i) {
        prompts[i]->Resize(PegRect(x, bar.top, x + widths[i] - 1, bar.bottom));
        x += widths[i];
    }
    Invalidate(bar);
}

// Page 0 has the usage prompts and Save, and the kind pages share the one reserve box and its
// labels. ShowPage therefore hides the old page before it shows the new one, as the reverse order
// would hide controls that two kind pages share.
void IndustrialEthernetCustomMapScrn::showPageControls(int32_t page, bool show) {
    SetChildVisible(this, mWindows[page], show);
    SetChildVisible(this, mSave, show && page == 0);
    PegThing* const general[] = {mUsageLabel, mUsed, mTotalLabel};
    PegThing* const kind[] = {mReservePrompt, mReserve, mKindLabel};
    for (PegThing* t : page == 0 ? general : kind)
        SetChildVisible(this, t, show);
}

void IndustrialEthernetCustomMapScrn::ShowPage(int32_t page) {
    page = std::clamp(page, 0, kCustomMapPages - 1);
    if (page != mPage)
        showPageControls(mPage, false);
    showPageControls(page, true);
    if (page == 0) {
        // Counts and field choices may have changed on a kind page, so the general page gets fresh
        // rows each time it is shown.
        sendKindRows();
        UpdateWordsUsed();
    } else {
        const int32_t kind = page - 1;
        // The list owns the reserved count and the shared box only mirrors it, so the box is set
        // anew for each kind.
        mReserve->SetSelected(Body(page)->ReservedToolCount());
        setText(mKindLabel, sids({CustomMapKindAt(kind).kindSid, kSidSensors}));
    }
    // Set last, since the hiding step above still needs the page being left.
    mPage = page;
    Invalidate();
}

void IndustrialEthernetCustomMapScrn::ShowHeaderButtons(bool show) {
    SetChildVisible(this, mHelp, show);
    SetChildVisible(this, mTitle, show);
    // Save comes back only on the general page, so restoring the header on a kind page doesn't
    // bring it up.
    SetChildVisible(this, mSave, show && mPage == 0);
}

// The message's rectangle serves as three numbers: the kind's body id, its tool count and the
// words one tool takes, general fields included. Each is narrowed to 16 bits. The window's Message
// is called directly, so the row is handled before this returns.
void IndustrialEthernetCustomMapScrn::sendKindRow(int32_t kind, int32_t count) {
    IndustrialEthernetMapBaseCheckListInternal* body = Body(kind + 1);
    PegMessage m(kMsgKindRowUpdate, kKindRowUpdateDatum, mWindows[0]);
    m.payload.rect.left = int16_t(CustomMapKindAt(kind).bodyId);
    m.payload.rect.top = int16_t(count);
    m.payload.rect.right = int16_t(Body(0)->GetWordsPerTool() + body->GetWordsPerTool());
    mWindows[0]->Message(m);
}

void IndustrialEthernetCustomMapScrn::sendKindRows() {
    for (int32_t kind = 0; kind < kCustomMapKinds; ++kind)
        sendKindRow(kind, Body(kind + 1)->ReservedToolCount());
}

// From a kind page Back leads to the general page and stores nothing. From the general page it
// stores the edits and leaves, without writing the map file.
void IndustrialEthernetCustomMapScrn::onBack() {
    if (mPage != 0) {
        ShowPage(0);
        return;
    }
    SaveSettings();
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GoBackHome();
}

void IndustrialEthernetCustomMapScrn::onReserve(int32_t count) {
    // The general page has no reserved count, and mPage - 1 would be an invalid kind here.
    if (mPage == 0) {
        UpdateWordsUsed();
        return;
    }
    IndustrialEthernetMapBaseCheckListInternal* body = Body(mPage);
    const int32_t kept = body->ReservedToolCount();
    // The new count is set on trial because GetWordsUsed reads it from the list. With a limit of
    // 100, 40 words in other kinds and 10 per tool, going from 5 to 7 tools gives 110, so 5 is put
    // back in both the list and the box. A count that fills the map exactly is accepted.
    body->SetReservedToolCount(count);
    if (GetWordsUsed() > mTotal) {
        body->SetReservedToolCount(kept);
        mReserve->SetSelected(kept);
        const uint16_t kindSid = CustomMapKindAt(mPage - 1).kindSid;
        showNoSpace(IntToText(count) + u" " + LookupSidText(kindSid) + u" " +
                    LookupSidText(kSidSensors));
        UpdateWordsUsed();
        return;
    }
    sendKindRow(mPage - 1, count);
    UpdateWordsUsed();
}

void IndustrialEthernetCustomMapScrn::showNoSpace(const std::u16string& what) {
    const std::u16string text = std::u16string(LookupSidText(kSidNoSpace)) + u" " + what + u". " +
                                LookupSidText(kSidUnselect);
    mBox->ShowText(kBoxTitle, text.c_str(), this, kBoxOk);
    mBox->Execute();
}

// Looks for the box in the table, then in the numbered range, and falls back to a general text for
// other ids. Box 2009, for example, gets number 3 and the count of kind 3.
void IndustrialEthernetCustomMapScrn::onRefused(uint16_t boxId) {
    int32_t allCounts = 0;
    for (int32_t page = 1; page < kCustomMapPages; ++page)
        allCounts += Body(page)->ReservedToolCount();
    auto countOf = [&](int32_t kind) {
        return kind < 0 ? allCounts : Body(kind + 1)->ReservedToolCount();
    };
    for (const RefusedField& f : kRefusedFields) {
        if (boxId == f.box) {
            showNoSpace(IntToText(countOf(f.kind)) + u" " + sids(f.words));
            return;
        }
    }
    if (boxId >= kFirstSortPatternBox && boxId <= kLastSortPatternBox) {
        const std::u16string what = sids({1535, 1286}) + u" " + IntToText(boxId - kSortCountBox) +
                                    u" " + LookupSidText(497);
        showNoSpace(IntToText(countOf(3)) + u" " + what);
        return;
    }
    showNoSpace(LookupSidText(kSidAllSelected));
}

// Unlike showNoSpace this doesn't call Execute; the answer comes back to Message as kMsgBoxResult.
// The box is redrawn at once because WriteMapFile goes straight on to its file work.
void IndustrialEthernetCustomMapScrn::showResult(uint16_t style, const std::u16string& text) {
    mBox->ShowTextWithCallback(LookupSidText(kSidSaveTitle), text.c_str(), this, this, nullptr,
                               style);
    mBox->Redraw();
}

void IndustrialEthernetCustomMapScrn::WriteMapFile() {
    showResult(0, LookupSidText(kSidSaving));
    // The header stays hidden after this returns. Both outcomes end in a box with an OK button,
    // and Message restores the header when that is pressed.
    ShowHeaderButtons(false);
    const std::string folder = HostCurrentFolder();
    std::string text;
    int32_t status = BuildIEMapText(text);
    // Nothing is written unless the build succeeded, so an overfull layout never reaches the file.
    if (status == kIEMapOk)
        status = WriteIEMapFile(folder, text);
    if (status != kIEMapOk) {
        if (status == kIEMapOverfull)
            std::printf("Error saving Custom IE Map: the layout is larger than the map\n");
        else if (status == kIEMapNoMemory)
            std::printf("Error allocating memory\n");
        else
            std::printf("Error saving Custom IE Map: Unable to open file '%s'\n", kIEMapFileName);
        // The progress box gives way to the error, so no box without a button stays.
        showResult(kBoxOk, LookupSidText(kSidSaveFailed));
        return;
    }
    const std::u16string saved = u"\n" + std::u16string(LookupSidText(kSidSaved)) + u"\n\n" +
                                 LookupSidText(kSidFolder) + Utf8ToUtf16(folder.c_str()) + u"\n\n" +
                                 LookupSidText(kSidFileName) + Utf8ToUtf16(kIEMapFileName);
    showResult(kBoxOk, saved);
    std::printf("Done Saving Custom Map to USB Drive\n");
}

void IndustrialEthernetCustomMapScrn::PopulateCustomMap() {
    std::printf("IndustrialEthernetCustomMapScrn::PopulateCustomMap: not implemented\n");
}

// Places hidden controls as well as visible ones, so ShowPage can switch pages without a new
// layout.
void IndustrialEthernetCustomMapScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    mTitle->Resize(GetTitleBarRect());
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(GetBottomLeftCornerRect());
    mSave->Resize(GetBottomRightCornerRect());
    const PegRect body = GetWindowBodyRect();
    const PegRect lists(body.left, body.top - kListsOverhang, body.right - kListsRightCut,
                        body.bottom + kListsOverhang);
    for (IndustrialEthernetCustomMapBaseCheckListWnd* w : mWindows)
        w->Relayout(lists);
    const PegRect bar = GetBottomBarRect();
    const int32_t centre = (bar.left + bar.right) / 2;
    mReservePrompt->Resize(PegRect(bar.left, bar.top, centre - kReserveGap, bar.bottom));
    // Room for the choices 0 to kCustomMapMaxTools, one row each. The box's rectangle then starts
    // this far above the bar and ends at the bar's bottom, so it spans both list and field.
    const int32_t listHeight = (kCustomMapMaxTools + 1) * kReserveItemHeight + kReserveListExtra;
    mReserve->Resize(PegRect(centre - kReserveWidth / 2, bar.top - kReserveRise - listHeight,
                             centre + kReserveWidth / 2 - 1, bar.bottom));
    mKindLabel->Resize(PegRect(centre + kReserveGap, bar.top, bar.right, bar.bottom));
    placeBottomPrompts();
}

int IndustrialEthernetCustomMapScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kHelpId, kSignalClicked):
        ShowHelpTopic(kSidTitle, kSidHelpText);
        return 0;
    case SignalType(kBackId, kSignalClicked):
        onBack();
        return 0;
    case SignalType(kSaveId, kSignalClicked):
        SaveSettings();
        WriteMapFile();
        return 0;
    case SignalType(kReserveId, kSignalSelectChanged):
        // Datum 1 stands for zero tools. The clamp keeps other values within the counts a list may
        // be given.
        onReserve(std::clamp<int32_t>(m.datum - 1, 0, kCustomMapMaxTools));
        return 0;
    case kMsgBoxResult:
        if (m.datum == kResultOk) {
            mBox->Close();
            ShowHeaderButtons(true);
        }
        return 0;
    default:
        break;
    }
    for (int32_t page = 0; page < kCustomMapPages; ++page) {
        // Each id owns a block of 16 signal codes, so subtracting the block's start leaves the
        // list's own code. Codes outside the list range belong to another page or control, and the
        // loop moves on.
        const int32_t base = kMsgFirstSignal + 16 * (kFirstWindowId + page);
        const int32_t code = int32_t(m.type) - base;
        if (code < kCheckListOpenKind || code > kCheckListRefused)
            continue;
        if (page == 0 && code < kCheckListOpenKind + kCustomMapKinds) {
            ++mKindPagesOpened;
            ShowPage(code - kCheckListOpenKind + 1);
        } else if (code == kCheckListChanged) {
            // A general field changes the cost of a tool in each kind, so the four rows are
            // resent. A change on a kind page touches only its own row.
            if (page == 0)
                sendKindRows();
            else
                sendKindRow(page - 1, Body(page)->ReservedToolCount());
            UpdateWordsUsed();
        } else if (code == kCheckListRefused) {
            onRefused(uint16_t(m.payload.value));
        }
        return 0;
    }
    return PegWindow::Message(m);
}
