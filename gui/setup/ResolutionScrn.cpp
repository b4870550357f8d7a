/*
 * Lets the user switch the running inspection between full and half resolution. LoadSettings
 * checks the radio button of the stored value, and OnChoice keeps the pending choice and shows a
 * note while it differs from that value. Home and Back call ApplyResolution, which stores a
 * changed choice and converts the buffer on display so that picture and overlay match it. The
 * stored resolution is read anew at each comparison instead of being remembered by the screen.
 */
#include "gui/setup/ResolutionScrn.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/SetupScreenParts.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kResolutionSid = 1379;
constexpr uint16_t kSelectResolutionSid = 1383;
constexpr uint16_t kFineSid = 707;
constexpr uint16_t kCoarseSid = 128;
constexpr uint16_t kNoteWithPatternsSid = 1381;
constexpr uint16_t kNoteSid = 1382;
constexpr uint16_t kHelpWithPatternsSid = 954;
constexpr uint16_t kHelpSid = 955;

constexpr int32_t kRadioWidth = 100;
constexpr int32_t kRadioSpacing = 120;
constexpr int32_t kNoteHeight = 90;

PegRect titleBar() {
    return GetTitleBarRect();
}

PegRect promptRect() {
    const PegRect bar = titleBar();
    return PegRect(bar.left, bar.bottom + 10, bar.right, bar.bottom + 30);
}

// The shift moves a button right from the prompt's left edge. Buttons 100 wide at a spacing of 120
// leave a gap of 20 between Fine and Coarse.
PegRect radioRect(int32_t shift) {
    const PegRect prompt = promptRect();
    const int32_t left = prompt.left + shift;
    return PegRect(left, prompt.bottom + 10, left + kRadioWidth - 1, prompt.bottom + 30);
}

} // namespace

ResolutionScrn::ResolutionScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(new PegPrompt(PegRect(), LookupSidText(kResolutionSid), kResolutionTitleId,
                           kFrameNone | kJustifyCenter, &kLatinFont17)),
      mPrompt(new PegPrompt(PegRect(), LookupSidText(kSelectResolutionSid), 0,
                            kFrameNone | kJustifyLeft, &kLatinFont15)),
      mHome(MakeCornerButton(kResolutionHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kResolutionHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kResolutionBackId, kBackButton, kBackButtonPressed)),
      mFine(new PegRadioButton(PegRect(), LookupSidText(kFineSid), kResolutionFineId)),
      mCoarse(new PegRadioButton(PegRect(), LookupSidText(kCoarseSid), kResolutionCoarseId)),
      mNote(new PegTextBox(PegRect(), 0, kFrameNone | kJustifyLeft, nullptr, 0, &kLatinFont15)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    mPrompt->SetColor(kBlack);
    mPrompt->SetTextColors(kYellow, kYellow);
    for (PegRadioButton* radio : {mFine, mCoarse})
        radio->SetTextColors(kYellow, kYellow);
    mNote->SetColor(kBlack);
    mNote->SetTextColors(kYellow, kYellow);
    // The note is left out here: OnChoice adds it once the choice differs from the stored
    // resolution.
    Add(mTitle);
    Add(mHome);
    Add(mHelp);
    Add(mBack);
    Add(mPrompt);
    Add(mFine);
    Add(mCoarse);
    Relayout(LogicalScreenRect());
}

// A note on the screen goes with the window's other children; off the screen it has no parent and
// must be deleted here.
ResolutionScrn::~ResolutionScrn() {
    if (mNote->Parent() == nullptr)
        delete mNote;
}

void ResolutionScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    mTitle->Resize(titleBar());
    mPrompt->Resize(promptRect());
    mFine->Resize(radioRect(0));
    mCoarse->Resize(radioRect(kRadioSpacing));
    mHome->Resize(GetTopLeftCornerRect());
    mHelp->Resize(GetTopRightCornerRect());
    const PegRect backRect = GetBottomLeftCornerRect();
    mBack->Resize(backRect);
    // The note's last row is 10 above the Back button. With that button's top at 200 it covers
    // rows 101 to 190, which is 90 rows with both edges counted. It is placed even while off the
    // screen, so it is in position when added.
    mNote->Resize(PegRect(rect.left + 10, backRect.top - 10 - kNoteHeight + 1, rect.right - 10,
                          backRect.top - 10));
}

void ResolutionScrn::LoadSettings() {
    // A null inspection stands for the running one here, as in the other calls on the resolution
    // in this class.
    choice = InspGetResolution(nullptr);
    (choice == kFullResolution ? mFine : mCoarse)->SetChecked(true);
    // Called with the stored value, this also takes off a note left from an earlier opening.
    OnChoice(choice);
}

// Going back to the stored resolution removes the note again. The parent tests keep the note from
// being added twice or removed when it is not there, as this may be called repeatedly with the
// same value.
void ResolutionScrn::OnChoice(int32_t flag) {
    choice = flag;
    if (choice == InspGetResolution(nullptr)) {
        if (mNote->Parent() == this)
            Remove(mNote);
        return;
    }
    // The text depends on the edition, as does the help text chosen in Message.
    mNote->DataSet(LookupSidText(IsTolvEdition() ? kNoteWithPatternsSid : kNoteSid));
    if (mNote->Parent() == nullptr)
        Add(mNote);
    mNote->Redraw();
}

// An unchanged choice skips storing and conversion, so the screen just comes off its parent.
void ResolutionScrn::ApplyResolution() {
    if (choice != InspGetResolution(nullptr)) {
        InspSetResolution(choice, true, 1, nullptr, 1);
        MainFrame* frame = GetMainFrame();
        HomeScreenBase* home = frame != nullptr ? frame->GetHomeScreen() : nullptr;
        // The mark is set once the new resolution is stored and before the shown buffer is
        // converted.
        if (home != nullptr)
            home->OverlayCtrl().waitingForTrigger = true;
        if (!GetMenuHost().UseSharedInspBuf())
            return;
        convertShownBuffer();
    }
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

// The shown buffer was run at the old resolution: it takes the new one and
// its picture the matching pyramid level.
void ResolutionScrn::convertShownBuffer() {
    MainFrame* frame = GetMainFrame();
    HomeScreenBase* home = frame != nullptr ? frame->GetHomeScreen() : nullptr;
    InspBuf* buffer = frame != nullptr ? frame->GetActiveInspBuf() : nullptr;
    if (home == nullptr || buffer == nullptr)
        return;
    // This must come before the level is worked out below, which reads the resolution back from
    // the buffer's inspection.
    buffer->inspection.setResolution(choice, true);
    DeviceOverlayCtrlBase& overlay = home->OverlayCtrl();
    // The marks were made at the old resolution, so they are cleared before the items are built
    // for the new one.
    overlay.ClearMarks();
    overlay.BuildItems(nullptr);
    // Level 0 is the full picture and level 1 the halved one: 752 x 480 becomes 376 x 240.
    const int32_t level = buffer->inspection.Resolution == kFullResolution ? 0 : 1;
    // The frame is shown only when the album could switch to that level; the overlay and the
    // statistics page are refreshed in either case.
    if (buffer->album.setLevel(level) == 0)
        home->ImageView().ShowFrame(buffer, false, true);
    overlay.BuildItems(nullptr);
    home->RefreshStatPage();
}

int ResolutionScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    const uint16_t id = SignalId(m.type), code = SignalCode(m.type);
    // Only the button being switched on counts; a signal from the one going off is not taken as a
    // choice.
    if (code == kSignalRadioOn && (id == kResolutionFineId || id == kResolutionCoarseId)) {
        OnChoice(id == kResolutionFineId ? kFullResolution : kHalfResolution);
        return 0;
    }
    if (code != kSignalClicked)
        return PegWindow::Message(m);
    switch (id) {
    case kResolutionHomeId:
        // Applied before leaving, because the pending choice is held only by this screen.
        ApplyResolution();
        ReturnHomeScreen();
        return 0;
    case kResolutionHelpId:
        ShowSetupHelp(kResolutionSid, IsTolvEdition() ? kHelpWithPatternsSid : kHelpSid);
        return 0;
    case kResolutionBackId:
        ApplyResolution();
        GoBackHome();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
