/*
 * Shows a screen where the user picks live or demo mode from a drop-down list and reads a
 * description of the choice. The constructor builds the widgets, but the selection and description
 * are only filled in by LoadSettings, which reads the mode in force. Picking an item changes
 * nothing but the description. Back compares the choice with the current mode and, if they differ,
 * opens a message box whose answer returns through Message and may trigger the platform hook. Home
 * leaves without asking.
 */
#include "gui/system/SensorModeScrn.h"

#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <algorithm>
#include <utility>

namespace {


constexpr uint16_t kModeSid = 1445;
constexpr uint16_t kHelpSid = 964;
constexpr uint16_t kLiveModeSid = 1157;
constexpr uint16_t kDemoModeSid = 556;
constexpr uint16_t kLiveDescriptionSid = 1158;
constexpr uint16_t kDemoDescriptionSid = 557;
constexpr uint16_t kEnterDemoSid = 638;
constexpr uint16_t kEnterDemoTextSid = 156;
constexpr uint16_t kExitDemoSid = 660;
constexpr uint16_t kExitDemoTextSid = 662;

constexpr int32_t kListOpenHeight = 200;
constexpr int32_t kLineHeight = 22;
constexpr int32_t kDescriptionLength = 500;

// Works on a by-value copy, so the caller's rectangle stays as it was.
PegRect shifted(PegRect r, int32_t dx, int32_t dy) {
    r.Shift(dx, dy);
    return r;
}

// The message box hangs from the main frame when there is one, otherwise straight from the
// presentation manager.
PegThing* boxParent() {
    if (GetMainFrame() != nullptr)
        return GetMainFrame();
    return PegThing::Presentation();
}

} // namespace

SensorModeScrn::SensorModeScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(new PegPrompt(PegRect(), LookupSidText(kModeSid), kSensorModeTitleId,
                           kFrameNone | kJustifyCenter, &kLatinFont17)),
      mHelp(MakeCornerButton(kSensorModeHelpId, kHelpButton, kHelpButtonPressed)),
      mHome(MakeCornerButton(kSensorModeHomeId, kHomeButton, kHomeButtonPressed)),
      mBack(MakeCornerButton(kSensorModeBackId, kBackButton, kBackButtonPressed)),
      mLabel(new PegPrompt(PegRect(), LookupSidText(kModeSid), kSensorModeLabelId,
                           kFrameNone | kJustifyLeft, &kLatinFont15)),
      mModeList(new PegComboBox(PegRect(), kSensorModeListId)),
      mDescription(new PegTextBox(PegRect(), kSensorModeDescriptionId, kFrameNone | kJustifyLeft,
                                  nullptr, kDescriptionLength, &kLatinFont15)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    mLabel->SetColor(kBlack);
    mLabel->SetTextColors(kYellow, kYellow);
    mDescription->SetColor(kBlack);
    mDescription->SetTextColors(kYellow, kYellow);
    // The ids given here are what ConfirmChange compares, while showDescription matches on the
    // text.
    for (const auto& [sid, id] : {std::pair<uint16_t, uint16_t>{kLiveModeSid, kLiveModeItem},
                                  std::pair<uint16_t, uint16_t>{kDemoModeSid, kDemoModeItem}}) {
        auto* item = new PegPrompt(PegRect(0, 0, 100, kLineHeight - 1), LookupSidText(sid), id,
                                   kFrameNone | kJustifyLeft, &kLatinFont17);
        item->SetColor(kBlack);
        item->SetTextColors(kWhite, kWhite);
        mModeList->AddItem(item);
    }
    // The casts give the braced list one common element type, without which it would not compile.
    // The list goes in after the description because its open part covers the same area.
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHelp),
                            static_cast<PegThing*>(mHome), static_cast<PegThing*>(mBack),
                            static_cast<PegThing*>(mLabel), static_cast<PegThing*>(mDescription),
                            static_cast<PegThing*>(mModeList)})
        Add(child);
    Relayout(LogicalScreenRect());
}

SensorModeScrn::~SensorModeScrn() = default;

// Rectangle edges are inclusive, hence the -1 on heights: with rows.top at 300 the label spans 300
// to 321 and the list starts at 322.
void SensorModeScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    mTitle->Resize(GetTitleRect());
    mHelp->Resize(shifted(GetTopRightCornerRect(), 3, -3));
    mHome->Resize(shifted(GetTopLeftCornerRect(), -3, -3));
    mBack->Resize(shifted(GetBottomLeftCornerRect(), -2, 2));
    const PegRect rows = GetBottomRowsRect(2);
    const int32_t half = (rows.left + rows.right) / 2;
    mLabel->Resize(PegRect(rows.left, rows.top, half, rows.top + kLineHeight - 1));
    const int32_t listTop = rows.top + kLineHeight;
    // The rectangle covers the closed box plus 200 pixels for the opened list.
    mModeList->Resize(PegRect(rows.left, listTop, rows.right,
                              listTop + mModeList->BoxHeight() + kListOpenHeight - 1));
    // Measured from the closed box, not the open list, so the text sits 5 pixels below it and is
    // overlapped while the list is open.
    const int32_t textTop = listTop + mModeList->BoxHeight() + 5;
    const PegRect body = GetWindowBodyRect();
    // The max keeps the bottom edge from rising above the top when the body is too short.
    mDescription->Resize(
        PegRect(body.left, textTop, body.right, std::max<int32_t>(textTop, body.bottom)));
}

void SensorModeScrn::LoadSettings() {
    CloseDropDowns(this);
    // SetSelected is given the item id less one, so a change to the item ids has to be matched
    // here.
    mModeList->SetSelected(IsDemoModeOn() ? kDemoModeItem - 1 : kLiveModeItem - 1);
    showDescription();
    Invalidate();
    Redraw();
}

// With nothing selected, or an item that is not a PegPrompt, the cast yields null and the demo
// description is shown.
void SensorModeScrn::showDescription() {
    const PegPrompt* selected = dynamic_cast<const PegPrompt*>(mModeList->GetSelected());
    const bool live = selected != nullptr && selected->Text() == LookupSidText(kLiveModeSid);
    mDescription->DataSet(LookupSidText(live ? kLiveDescriptionSid : kDemoDescriptionSid));
    mDescription->Redraw();
}

// Returns true only if the box was opened, which tells onBack to stay and wait for the answer. A
// zero title marks "no change": with demo off, choosing demo gives 638 and 156, while choosing
// live leaves both at 0 and returns false.
bool SensorModeScrn::ConfirmChange() {
    const PegThing* selected = mModeList->GetSelected();
    if (selected == nullptr)
        return false;
    const bool demo = IsDemoModeOn();
    uint16_t title = 0, text = 0;
    if (selected->Id() == kDemoModeItem && !demo) {
        title = kEnterDemoSid;
        text = kEnterDemoTextSid;
    } else if (selected->Id() == kLiveModeItem && demo) {
        title = kExitDemoSid;
        text = kExitDemoTextSid;
    }
    R8ModalMessageBox* box = GetMenuHost().MessageBox();
    if (title == 0 || box == nullptr)
        return false;
    // Passing this as the receiver brings the answer back to Message as kMsgBoxResult.
    box->ShowSidWithCallback(title, text, this, boxParent(), nullptr, kBoxContinueCancel);
    RedrawMainFrame();
    return true;
}

// The parent test makes a call on an already detached screen harmless.
void SensorModeScrn::takeAway() {
    CloseDropDowns(this);
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

void SensorModeScrn::onBack() {
    // Needed here as well as in takeAway, since the confirmation path returns before takeAway
    // runs.
    CloseDropDowns(this);
    if (ConfirmChange())
        return;
    takeAway();
    GoBackHome();
}

// Home asks nothing: the choice is dropped.
void SensorModeScrn::onHome() {
    CloseDropDowns(this);
    const R8ModalMessageBox* box = GetMenuHost().MessageBox();
    // A box that has a parent is on display, so Home is ignored until it is answered.
    if (box != nullptr && box->Parent() != nullptr)
        return;
    takeAway();
    if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
}

// The switch is the platform's hook: the emulator has no demo mode to
// enter or leave.
void SensorModeScrn::onBoxResult(int32_t result) {
    // Both answers close the box and leave the screen; only Continue goes on to the hook.
    GetMenuHost().CloseMessageBox();
    takeAway();
    GoBackHome();
    if (result != kResultContinue)
        return;
    // The hook is chosen by the mode in force at this moment, not by the list selection.
    if (IsDemoModeOn())
        OnDemoModeAction();
    else
        OnLiveModeAction();
}

int SensorModeScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kSensorModeHelpId, kSignalClicked): {
        const HomeLinks& links = GetHomeLinks();
        // The topic is set before the window is shown, and each link is tested separately because
        // either may be null.
        if (links.helpWindow != nullptr)
            links.helpWindow->SetTopic(kModeSid, kHelpSid);
        if (links.showHelp != nullptr)
            links.showHelp();
        return 0;
    }
    case SignalType(kSensorModeBackId, kSignalClicked):
        onBack();
        return 0;
    case SignalType(kSensorModeHomeId, kSignalClicked):
        onHome();
        return 0;
    case SignalType(kSensorModeListId, kSignalSelectChanged):
        showDescription();
        return 0;
    case kMsgBoxResult:
        // The datum carries the button result that onBoxResult compares with kResultContinue.
        onBoxResult(m.datum);
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
