/*
 * Builds a window of fixed parts, the title and the help button, around parts that come and go
 * with the page: a chooser, a set of text boxes and four buttons. The constructor creates them all
 * and place() gives each its rectangle, but only the title and help button are added there. Open()
 * has to run before the window is usable: it hides the changing parts and brings up Cancel alone.
 * Message() turns clicks into calls on the home links, a restart, or the window's removal from its
 * parent.
 */
#include "gui/system/CFWUpdateWnd.h"

#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvChooserWnd.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kTitleId = 2;
constexpr uint16_t kRebootId = 12;
constexpr uint16_t kResumeId = 13;
constexpr uint16_t kStartId = 14;
constexpr uint16_t kHelpId = 15;
constexpr uint16_t kChooserId = 16;
constexpr uint16_t kCancelId = 17;

constexpr uint16_t kFirmwareUpdateSid = 753;
constexpr uint16_t kCancelSid = 107;
constexpr uint16_t kStartSid = 1546;
constexpr uint16_t kRebootSid = 1349;
constexpr uint16_t kResumeSid = 1386;

constexpr uint16_t kTitleStyle = 0x2581;
constexpr int32_t kResumeDrop = 40;
constexpr int32_t kTextLineHeight = 24;
constexpr int32_t kRestartReason = 1;


// The rectangle is empty because place() sizes the button at the end of the constructor.
DualTextButton* pageButton(uint16_t id, uint16_t sid) {
    return new DualTextButtonExt(PegRect(), id, &kStandardButton, &kStandardButtonPressed, sid, 0,
                                 kStyleEnabled);
}

} // namespace

CFWUpdateWnd::CFWUpdateWnd()
    : PegWindow(LogicalScreenRect(), 0, kFrameThin),
      title(new PegTextBox(PegRect(), kTitleId, kTitleStyle, LookupSidText(kFirmwareUpdateSid), 0,
                           &kLatinFont17)),
      helpButton(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      chooser(new AdvChooserWnd(GetContentRect(), kChooserId, kFrameNone)),
      cancelButton(pageButton(kCancelId, kCancelSid)), startButton(pageButton(kStartId, kStartSid)),
      rebootButton(pageButton(kRebootId, kRebootSid)),
      resumeButton(pageButton(kResumeId, kResumeSid)) {
    // The version list, the two status lines and the notices of the update
    // pages, in the order they stand in the content area.
    static constexpr PageText kTexts[kPageTexts] = {
        {7, 0, kWhite}, {3, 0, kWhite},   {4, 0, kWhite},  {5, 748, kWhite},
        {6, 712, kRed}, {8, 749, kWhite}, {10, 743, kRed}, {11, 752, kWhite},
    };
    SetColor(kBlack);
    title->SetColor(kYellow);
    title->SetTextColors(kBlack, kBlack);
    Add(title);
    Add(helpButton);
    // The order of the table matters: place() gives entry 0 the whole content area and stacks the
    // later ones as single lines. A sid of 0 passes nullptr, so that box starts without text.
    for (int32_t i = 0; i < kPageTexts; ++i) {
        const PageText& t = kTexts[i];
        pageTexts[i] =
            new PegTextBox(PegRect(), t.id, kFrameNone | kJustifyLeft,
                           t.sid != 0 ? LookupSidText(t.sid) : nullptr, 0, &kLatinFont15);
        pageTexts[i]->SetColor(kBlack);
        pageTexts[i]->SetTextColors(t.colour, t.colour);
    }
    place();
}

// What a page keeps hidden is still this window's; a shown child unlinks
// itself.
CFWUpdateWnd::~CFWUpdateWnd() {
    // The title and help button are not in this list: the constructor adds them and no page takes
    // them off.
    delete cancelButton;
    delete chooser;
    for (PegTextBox* text : pageTexts)
        delete text;
    delete startButton;
    delete rebootButton;
    delete resumeButton;
}

void CFWUpdateWnd::place() {
    const PegRect r = mReal;
    const PegRect content = GetContentRect();
    title->Resize(PegRect(r.left + 5, r.top + 6, r.right - 38, r.top + 34));
    helpButton->Resize(GetTopRightCornerRect());
    chooser->Resize(content);
    pageTexts[0]->Resize(content);
    // Rectangles include their bottom edge, hence the -1. Box 3 starts 48 below the content top
    // and ends at 71, right before box 4 at 72.
    for (int32_t i = 1; i < kPageTexts; ++i) {
        const int32_t top = content.top + (i - 1) * kTextLineHeight;
        pageTexts[i]->Resize(PegRect(content.left, top, content.right, top + kTextLineHeight - 1));
    }
    // Cancel and Reboot get the same rectangle, so a page may show only one of them. Resume sits
    // 40 lower and can stand under either.
    const PegRect centre = GetBottomCenterButtonRect();
    cancelButton->Resize(centre);
    startButton->Resize(GetBottomLeftButtonRect());
    rebootButton->Resize(centre);
    PegRect lower = centre;
    lower.Shift(0, kResumeDrop);
    resumeButton->Resize(lower);
}

// Starts by hiding whatever an earlier page left, so it can be called again at any time to return
// to the Cancel page.
void CFWUpdateWnd::Open() {
    SetChildVisible(this, chooser, false);
    for (PegTextBox* text : pageTexts)
        SetChildVisible(this, text, false);
    for (DualTextButton* button : {startButton, rebootButton, resumeButton, cancelButton})
        SetChildVisible(this, button, false);
    cancelButton->SetTexts(kCancelSid, 0);
    SetChildVisible(this, cancelButton, true);
}

// A reboot ends the program at once: what screens stored without a save
// (names, addresses) is written first, as an orderly shutdown would.
void CFWUpdateWnd::onReboot() {
    SaveSystemConfig();
    RestartSensor(kRestartReason);
}

// No branch returns early: a handled click also goes on to PegWindow::Message, whose result is the
// answer. The home links are plain callbacks that may be unset, so each is tested before the call.
int CFWUpdateWnd::Message(const PegMessage& m) {
    const HomeLinks& links = GetHomeLinks();
    if (m.type == SignalType(kHelpId, kSignalClicked)) {
        if (links.showHelp != nullptr)
            links.showHelp();
    } else if (m.type == SignalType(kCancelId, kSignalClicked)) {
        // No menu row leaves the window behind: it takes itself off.
        if (Parent() != nullptr)
            Parent()->Remove(this);
        GoBackHome();
    } else if (m.type == SignalType(kRebootId, kSignalClicked)) {
        onReboot();
    } else if (m.type == SignalType(kResumeId, kSignalClicked)) {
        if (links.returnHome != nullptr)
            links.returnHome();
    }
    return PegWindow::Message(m);
}
